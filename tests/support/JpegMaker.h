#pragma once
// JPEG pictures made with libjpeg's compressor, for the picture tests and the fuzz seeds.
#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace testjpeg {

// Colour pictures: the left half red, the right half blue; with four components in CMYK stored
// inverted, as Adobe applications write it (libjpeg marks such files with the Adobe marker).
// Greyscale (one component): a ramp from black on the left to white on the right. Optionally progressive, or with a restart
// marker every `restartRows` rows of blocks.
inline QByteArray makeJpeg(int width, int height, int components, bool progressive = false,
                           int restartRows = 0)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.restart_in_rows = restartRows;
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    QByteArray line(width * components, '\0');
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        if (components == 1) {
            line[x] = char(x * 255 / std::max(1, width - 1));
        } else if (components == 4) { // inverted CMYK: 255 is no ink
            line[4 * x] = char(left ? 255 : 0);
            line[4 * x + 1] = 0;
            line[4 * x + 2] = char(left ? 0 : 255);
            line[4 * x + 3] = char(255);
        } else {
            line[3 * x] = char(left ? 255 : 0);
            line[3 * x + 1] = 0;
            line[3 * x + 2] = char(left ? 0 : 255);
        }
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(line.data());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

} // namespace testjpeg
