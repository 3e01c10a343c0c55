/*
 * Turns picture files and bytes into QImages and reports refused data as a null image with a
 * reason. loadPicture chooses by extension: JPEG and BMP files are read whole and given to
 * decodeJpeg or decodeBmp, other formats go to QImageReader. decodeJpeg wraps decode, which drives
 * libjpeg and receives its fatal errors by longjmp; the malloc'd pixels then pass to the QImage
 * without a copy. decodeBmp has bmpHeaderFits compare the header with the limits and the data's
 * length before Qt sees the bytes. No state is kept between calls.
 */
#include "platform/image/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace image {

namespace {

// Limits that keep a hostile file from taking the machine: the decoded picture may take at most
// 256 MiB (Qt's own default for its readers), the decoder's work memory at most 512 MiB, and a
// progressive file at most 1000 scans.
constexpr size_t kMaxPictureBytes = size_t(256) * 1024 * 1024;
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
constexpr int kMaxScans = 1000;

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back into
// the decoding function, which then frees what it holds. Nothing in that function has a
// destructor, so the jump skips none.
struct ErrorManager {
    // Has to stay the first member: libjpeg knows only the address of pub, and the callbacks cast
    // that address back to ErrorManager to reach jump and message.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings that mean the picture data itself is broken (a truncated file, bad entropy codes)
// count as errors; harmless ones (stray bytes between markers, unknown JFIF versions) are
// ignored, as picture viewers do.
void emitMessage(j_common_ptr info, int level)
{
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped here.
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        errorExit(info);
    default:
        ++info->err->num_warnings;
        break;
    }
}

// Replaces libjpeg's default, which prints to stderr.
void outputMessage(j_common_ptr) {}

// libjpeg calls this repeatedly while it works, so a small file asking for a costly pass per scan
// can be stopped midway. Scan 1000 still passes, 1001 jumps out just as errorExit does.
void progressMonitor(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        std::snprintf(reinterpret_cast<ErrorManager *>(info->err)->message, JMSG_LENGTH_MAX,
                      "Too many scans in a progressive JPEG");
        std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
    }
}

// What decode hands back. On success the caller owns pixels and must release them with free; on
// failure pixels stays null and message holds the reason.
struct Decoded {
    unsigned char *pixels = nullptr; // malloc'd, bytesPerLine * height
    int width = 0;
    int height = 0;
    size_t bytesPerLine = 0;
    int channels = 0;   // 1 grey, 3 RGB, 4 CMYK
    bool inverted = false; // Adobe CMYK is stored inverted
    char message[JMSG_LENGTH_MAX] = {};
};

// The decoding itself, in plain C style because of the jumps (see ErrorManager).
bool decode(const unsigned char *data, unsigned long size, Decoded *out)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    // Both pointers change after setjmp; without volatile their values would be indeterminate
    // after a jump, and the error branch could free a wrong address.
    unsigned char *volatile pixels = nullptr;
    unsigned char *volatile cmykLine = nullptr; // one CMYK scan line before its conversion
    // Leaves info.mem null, which jpeg_destroy_decompress checks, so the error branch also works
    // when jpeg_create_decompress itself fails.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.emit_message = emitMessage;
    errors.pub.output_message = outputMessage;
    errors.message[0] = '\0';

    // Zero on the direct call, nonzero when a callback or a check below jumps back. It must be
    // armed before the first libjpeg call that can fail; free accepts pointers that are still
    // null.
    if (setjmp(errors.jump)) {
        std::free(pixels);
        std::free(cmykLine);
        std::memcpy(out->message, errors.message, sizeof out->message);
        jpeg_destroy_decompress(&info);
        return false;
    }

    jpeg_create_decompress(&info);
    // The memory manager exists only after jpeg_create_decompress, which also clears most of info,
    // so limits and progress set earlier would be lost.
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    progress.progress_monitor = progressMonitor;
    info.progress = &progress;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);

    // The output colour space has to be set between jpeg_read_header, which fills in a default,
    // and jpeg_start_decompress. libjpeg turns YCCK into CMYK but neither into RGB, so these
    // pictures are converted line by line below.
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        out->channels = 1;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        out->channels = 4;
        out->inverted = info.saw_Adobe_marker;
        break;
    default:
        info.out_color_space = JCS_RGB;
        out->channels = 3;
        break;
    }

    const size_t width = info.image_width;
    const size_t height = info.image_height;
    // Rows are padded to a multiple of 4 bytes: an RGB width of 5 gives 15 + 3 = 18, cut down to
    // 16. CMYK counts 3 bytes a pixel because the buffer receives the converted RGB.
    const size_t bytesPerLine = (width * size_t(out->channels == 4 ? 3 : out->channels) + 3) & ~size_t(3);
    // Checked before the buffer is allocated. In RGB, 10000 x 10000 needs 300,000,000 bytes, over
    // the limit of 268,435,456; 9000 x 9000 needs 243,000,000 and passes.
    if (width == 0 || height == 0 || width > 65500 || height > 65500
        || bytesPerLine * height > kMaxPictureBytes) {
        std::snprintf(errors.message, JMSG_LENGTH_MAX, "Picture too large: %zu x %zu", width,
                      height);
        std::longjmp(errors.jump, 1);
    }

    jpeg_start_decompress(&info);
    // The buffer is sized from the header's figures, so wider rows or more components than
    // expected would be written past its end.
    if (int(info.output_components) != out->channels || info.output_width != width
        || info.output_height != height) {
        std::snprintf(errors.message, JMSG_LENGTH_MAX, "Unexpected decoder output");
        std::longjmp(errors.jump, 1);
    }
    pixels = static_cast<unsigned char *>(std::calloc(height, bytesPerLine));
    if (out->channels == 4)
        cmykLine = static_cast<unsigned char *>(std::malloc(width * 4));
    if (!pixels || (out->channels == 4 && !cmykLine)) {
        std::snprintf(errors.message, JMSG_LENGTH_MAX, "Out of memory");
        std::longjmp(errors.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        unsigned char *line = pixels + size_t(info.output_scanline) * bytesPerLine;
        JSAMPROW row = out->channels == 4 ? cmykLine : line;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (out->channels == 4) {
            for (size_t x = 0; x < width; ++x) {
                unsigned c = cmykLine[4 * x], m = cmykLine[4 * x + 1], y = cmykLine[4 * x + 2],
                         k = cmykLine[4 * x + 3];
                // After this step 255 means no ink. Each colour is then scaled by black: plain
                // CMYK with c 0 and k 127 becomes 255 and 128, giving red 255 * 128 / 255 = 128.
                if (!out->inverted) {
                    c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
                }
                line[3 * x] = (unsigned char)(c * k / 255);
                line[3 * x + 1] = (unsigned char)(m * k / 255);
                line[3 * x + 2] = (unsigned char)(y * k / 255);
            }
        }
    }
    std::free(cmykLine);
    // jpeg_finish_decompress can still raise an error, and the error branch would free this line a
    // second time if the pointer were kept.
    cmykLine = nullptr;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    out->pixels = pixels;
    out->width = int(width);
    out->height = int(height);
    out->bytesPerLine = bytesPerLine;
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &bytes, QString *error)
{
    Decoded decoded;
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Empty JPEG data");
        return {};
    }
    if (!decode(reinterpret_cast<const unsigned char *>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()), &decoded)) {
        if (error)
            *error = QString::fromLocal8Bit(decoded.message);
        return {};
    }
    const QImage::Format format =
        decoded.channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // The image works on the buffer in place and frees it through the cleanup function when its
    // last copy goes.
    QImage image(decoded.pixels, decoded.width, decoded.height, qsizetype(decoded.bytesPerLine),
                 format, [](void *pixels) { std::free(pixels); }, decoded.pixels);
    // A null image has not taken over the buffer, so it is freed here.
    if (image.isNull()) {
        std::free(decoded.pixels);
        if (error)
            *error = QStringLiteral("Out of memory");
    }
    return image;
}

namespace {

// Built byte by byte, so byte order and alignment of the machine do not matter: 36 04 00 00 in hex
// gives 0x436, or 1078.
quint32 le32(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 le16(const uchar *p) { return quint16(p[0] | p[1] << 8); }

// The header's promise, checked against the limits and the file's own length.
bool bmpHeaderFits(const QByteArray &bytes, QString &why)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 26 || p[0] != 'B' || p[1] != 'M') {
        why = QStringLiteral("Not a BMP file");
        return false;
    }
    const quint32 offset = le32(p + 10);
    const quint32 headerSize = le32(p + 14);
    // 64 bits wide, so that negating a height of -2147483648 below cannot overflow.
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // OS/2 core header
        if (n < 26) {
            why = QStringLiteral("Truncated BMP header");
            return false;
        }
        width = le16(p + 18);
        height = le16(p + 20);
        bits = le16(p + 24);
    } else if (headerSize >= 40 && n >= 14 + 40) {
        width = qint32(le32(p + 18));
        height = qint32(le32(p + 22));
        bits = le16(p + 28);
        compression = le32(p + 30);
    } else {
        why = QStringLiteral("Truncated BMP header");
        return false;
    }
    if (height < 0)
        height = -height; // rows from the top
    if (width <= 0 || height <= 0) {
        why = QStringLiteral("BMP of no size");
        return false;
    }
    // Decoded as 32-bit pixels: refused past the limit of every picture.
    if (width > 65535 || height > 65535 || quint64(width) * quint64(height) * 4 > kMaxPictureBytes) {
        why = QStringLiteral("BMP too large (%1 x %2)").arg(width).arg(height);
        return false;
    }
    // The pixel rows start after the headers, the colour masks and the palette, and within
    // the file.
    quint64 before = 14 + quint64(headerSize);
    if (headerSize == 40 && (compression == 3 || compression == 6))
        before += compression == 3 ? 12 : 16;
    // With no colour count given, an 8-bit picture has 256 entries of 4 bytes, so after a 40-byte
    // header its pixels start at 14 + 40 + 1024 = 1078 or later. Entries after the 12-byte header
    // take 3 bytes: 14 + 12 + 768 = 794.
    if (bits > 0 && bits <= 8) {
        const quint32 used = headerSize >= 40 && n >= 50 ? le32(p + 46) : 0;
        const quint64 colours = used > 0 && used < (1u << bits) ? used : (1u << bits);
        before += colours * (headerSize == 12 ? 3 : 4);
    }
    if (offset < before) {
        why = QStringLiteral("BMP pixel data inside the header");
        return false;
    }
    if (offset > quint64(n)) {
        why = QStringLiteral("BMP pixel data missing");
        return false;
    }
    // Uncompressed rows must lie in the file.
    if ((compression == 0 || compression == 3 || compression == 6) && bits > 0) {
        // Rows fill whole 32-bit words: 5 pixels of 24 bits are 120 bits, rounded up to 4 words or
        // 16 bytes. The subtraction cannot wrap, as an offset beyond n was refused above.
        const quint64 row = ((quint64(width) * quint64(bits) + 31) / 32) * 4;
        if (row * quint64(height) > quint64(n) - offset) {
            why = QStringLiteral("BMP pixel data truncated");
            return false;
        }
    }
    return true;
}

} // namespace

QImage decodeBmp(const QByteArray &bytes, QString *error)
{
    QString why;
    if (!bmpHeaderFits(bytes, why)) {
        if (error)
            *error = why;
        return {};
    }
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull() && error)
        *error = QStringLiteral("Damaged BMP file");
    return image;
}

bool isBmpName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("bmp") || suffix == QLatin1String("dib");
}

bool isJpegName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
           || suffix == QLatin1String("jpe") || suffix == QLatin1String("jfif");
}

QImage loadPicture(const QString &fileName, const QString &typeName, QString *error)
{
    // A file a.tmp with the typeName "logo.JPG" is thus decoded as JPEG, while errors still name
    // a.tmp.
    const QString &named = typeName.isEmpty() ? fileName : typeName;
    const auto fail = [&](const QString &detail) {
        if (error)
            *error = QStringLiteral("图片文件 %1 不能装载 (%2)").arg(fileName, detail);
        return QImage();
    };

    if (isJpegName(named)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        QString detail;
        const QImage image = decodeJpeg(file.readAll(), &detail);
        return image.isNull() ? fail(detail) : image;
    }

    if (isBmpName(named)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        QString detail;
        const QImage image = decodeBmp(file.readAll(), &detail);
        return image.isNull() ? fail(detail) : image;
    }
    QImageReader reader(fileName, QFileInfo(named).suffix().toLower().toLatin1());
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return image;
}

} // namespace image
