#include "platform/image/Picture.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

// A JPEG made with libjpeg's compressor: the left half red, the right half blue (or a grey
// ramp for one component), optionally progressive.
QByteArray makeJpeg(int width, int height, int components, bool progressive = false)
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
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    QByteArray line(width * components, '\0');
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            if (components == 1) {
                line[x] = char(x * 255 / std::max(1, width - 1));
            } else {
                const bool left = x < width / 2;
                line[3 * x] = char(left ? 255 : 0);
                line[3 * x + 1] = 0;
                line[3 * x + 2] = char(left ? 0 : 255);
            }
        }
        JSAMPROW row = reinterpret_cast<JSAMPROW>(line.data());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Picture, AJpegDecodesToItsSizeAndColours)
{
    for (bool progressive : {false, true}) {
        QString error;
        const QImage image = image::decodeJpeg(makeJpeg(37, 23, 3, progressive), &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(37, 23));
        const QColor left = image.pixelColor(4, 11), right = image.pixelColor(32, 11);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
    const QImage grey = image::decodeJpeg(makeJpeg(16, 9, 1));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(16, 9));
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_LT(qGray(grey.pixel(0, 4)), 30);
    EXPECT_GT(qGray(grey.pixel(15, 4)), 225);
}

TEST(Picture, DamagedJpegsGiveAnError)
{
    const QByteArray good = makeJpeg(64, 48, 3);
    // A size past any limit in the frame header (SOF0: FF C0, length, precision, height, width).
    QByteArray huge = good;
    const qsizetype sof = huge.indexOf(QByteArray::fromHex("ffc0"));
    ASSERT_GE(sof, 0);
    huge[sof + 5] = char(0xff); huge[sof + 6] = char(0xdc);
    huge[sof + 7] = char(0xff); huge[sof + 8] = char(0xdc);
    QByteArray garbled = good;
    for (qsizetype i = garbled.size() / 2; i < garbled.size() - 2; i += 7)
        garbled[i] = char(0xff);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a JPEG", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
        {"header only", good.left(20)},
        {"truncated data", good.left(good.size() * 2 / 3)},
        {"garbled data", garbled},
        {"impossible size", huge},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(image::decodeJpeg(c.bytes, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(Picture, LoadPictureTakesTheFormatFromTheTypeName)
{
    QTemporaryDir dir;
    // The attachment windows pass a copy under a temporary name and the title as the type name.
    const QString copy = dir.filePath("attach.tmp");
    writeFile(copy, makeJpeg(40, 30, 3));
    QString error;
    QImage image = image::loadPicture(copy, QStringLiteral("产品照片.JPG"), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(40, 30));

    const QString bmp = dir.filePath("图.bmp");
    QImage drawn(12, 7, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    ASSERT_TRUE(drawn.save(bmp, "BMP"));
    image = image::loadPicture(bmp, QString(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(12, 7));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::green));

    const QString broken = dir.filePath("坏.jpeg");
    writeFile(broken, makeJpeg(40, 30, 3).left(100));
    EXPECT_TRUE(image::loadPicture(broken, QString(), &error).isNull());
    EXPECT_TRUE(error.contains(broken)) << error.toStdString();

    // A bitmap named as a JPEG is read as one, and refused.
    EXPECT_TRUE(image::loadPicture(bmp, QStringLiteral("x.jpg"), &error).isNull());
    EXPECT_TRUE(image::loadPicture(dir.filePath("没有.jpg"), QString(), &error).isNull());
    EXPECT_TRUE(error.contains(dir.filePath("没有.jpg")));

    EXPECT_TRUE(image::isJpegName(QStringLiteral("a.JPEG")));
    EXPECT_TRUE(image::isJpegName(QStringLiteral("c:/照片/a.jpe")));
    EXPECT_FALSE(image::isJpegName(QStringLiteral("a.bmp")));
    EXPECT_FALSE(image::isJpegName(QStringLiteral("jpg")));
}
