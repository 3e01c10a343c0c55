// libFuzzer target for the JPEG decoder. With DUZAZOR_FUZZ_SEEDS=<folder> it first writes seed
// pictures there (baseline colour, progressive colour, greyscale, with restart markers).
#include "FuzzSeeds.h"
#include "platform/image/Picture.h"

#include "../tests/support/JpegMaker.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzseeds::writeIfAsked([](const fuzzseeds::Save &save) {
        save("baseline.jpg", testjpeg::makeJpeg(24, 16, 3));
        save("progressive.jpg", testjpeg::makeJpeg(24, 16, 3, true));
        save("grey.jpg", testjpeg::makeJpeg(9, 7, 1));
        save("restarts.jpg", testjpeg::makeJpeg(32, 32, 3, false, 1));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const QImage image = image::decodeJpeg(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (!image.isNull()) {
        // Read the last pixel, so that a wrong buffer size shows.
        volatile QRgb last = image.pixel(image.width() - 1, image.height() - 1);
        (void)last;
    }
    return 0;
}
