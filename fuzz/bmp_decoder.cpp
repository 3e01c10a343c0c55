// libFuzzer target for the BMP reader: the header check and the decode behind it. With
// DUZAZOR_FUZZ_SEEDS=<folder> it first writes seed bitmaps there (24-bit, 8-bit with a palette,
// 32-bit top-down, 1-bit).
#include "FuzzSeeds.h"
#include "platform/image/Picture.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>

namespace {

QByteArray bmpOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzseeds::writeIfAsked([](const fuzzseeds::Save &save) {
        QImage colour(7, 5, QImage::Format_RGB888);
        colour.fill(Qt::blue);
        save("rgb24.bmp", bmpOf(colour));
        save("indexed8.bmp", bmpOf(colour.convertToFormat(QImage::Format_Indexed8)));
        save("argb32.bmp", bmpOf(colour.convertToFormat(QImage::Format_ARGB32)));
        save("mono.bmp", bmpOf(colour.convertToFormat(QImage::Format_Mono)));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const QImage image = image::decodeBmp(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (!image.isNull()) {
        volatile QRgb last = image.pixel(image.width() - 1, image.height() - 1);
        (void)last;
    }
    return 0;
}
