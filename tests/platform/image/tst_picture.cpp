/*
 * Decodes pictures made on the spot, from memory and from files, and checks what comes back. JPEGs
 * come from makeJpeg, bitmaps from QImage or, where the header has to lie, from bmpWith, so no
 * sample pictures are needed. A good picture is judged by its size and a few pixels; a refused one
 * must be a null image, and nearly all refusals are also checked for an error text. The
 * loadPicture tests write the bytes to a temporary directory first, because that function works
 * from a path and a type name.
 */
#include "platform/image/Picture.h"
#include "support/JpegMaker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testjpeg::makeJpeg;

// A failed ASSERT leaves only this helper, not the calling test, and it requires a function that
// returns void.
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
        // The sample points lie well inside the red left and blue right sides. JPEG is lossy, so
        // the colours are checked against bounds and not for equality.
        const QColor left = image.pixelColor(4, 11), right = image.pixelColor(32, 11);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
    // CMYK pictures come out as RGB.
    const QImage cmyk = image::decodeJpeg(makeJpeg(20, 10, 4));
    ASSERT_FALSE(cmyk.isNull());
    EXPECT_EQ(cmyk.size(), QSize(20, 10));
    EXPECT_GT(cmyk.pixelColor(2, 5).red(), 200);
    EXPECT_LT(cmyk.pixelColor(2, 5).blue(), 60);
    EXPECT_GT(cmyk.pixelColor(17, 5).blue(), 200);
    EXPECT_LT(cmyk.pixelColor(17, 5).red(), 60);

    const QImage grey = image::decodeJpeg(makeJpeg(16, 9, 1));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(16, 9));
    // One component must stay one byte per pixel and not be widened to RGB.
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
    // Counted from the marker, height is at bytes 5 and 6 and width at 7 and 8, high byte first.
    // FF DC is 65500, so the header claims over four billion pixels while the data stays that of a
    // 64 x 48 picture.
    huge[sof + 5] = char(0xff); huge[sof + 6] = char(0xdc);
    huge[sof + 7] = char(0xff); huge[sof + 8] = char(0xdc);
    QByteArray garbled = good;
    // Spoils every seventh byte of the second half, where FF would introduce a marker. The last
    // two bytes, the place of the end marker, are left alone, so the damage is not mistaken for a
    // cut file.
    for (qsizetype i = garbled.size() / 2; i < garbled.size() - 2; i += 7)
        garbled[i] = char(0xff);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The second entry begins with the PNG signature. Truncated data has a complete header and
    // part of the picture, and must still be refused rather than returned half filled.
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
    // The path ends in .tmp, so the format can come only from the type name, whose extension is in
    // capitals.
    QImage image = image::loadPicture(copy, QStringLiteral("产品照片.JPG"), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(40, 30));

    const QString bmp = dir.filePath("图.bmp");
    QImage drawn(12, 7, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    ASSERT_TRUE(drawn.save(bmp, "BMP"));
    // With an empty type name the extension of the path decides. BMP loses nothing, so the colour
    // can be compared exactly.
    image = image::loadPicture(bmp, QString(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(12, 7));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::green));

    const QString broken = dir.filePath("坏.jpeg");
    writeFile(broken, makeJpeg(40, 30, 3).left(100));
    EXPECT_TRUE(image::loadPicture(broken, QString(), &error).isNull());
    // The message has to name the file, here with a Chinese character in its path.
    EXPECT_TRUE(error.contains(broken)) << error.toStdString();

    // A bitmap named as a JPEG is read as one, and refused.
    EXPECT_TRUE(image::loadPicture(bmp, QStringLiteral("x.jpg"), &error).isNull());
    EXPECT_TRUE(image::loadPicture(dir.filePath("没有.jpg"), QString(), &error).isNull());
    EXPECT_TRUE(error.contains(dir.filePath("没有.jpg")));

    EXPECT_TRUE(image::isJpegName(QStringLiteral("a.JPEG")));
    EXPECT_TRUE(image::isJpegName(QStringLiteral("c:/照片/a.jpe")));
    EXPECT_FALSE(image::isJpegName(QStringLiteral("a.bmp")));
    // The word alone is no extension; the dot is needed.
    EXPECT_FALSE(image::isJpegName(QStringLiteral("jpg")));
}

namespace {

// A BMP header (file header and a 40-byte info header) with the given claims, and `pixels`
// bytes of pixel data behind it.
QByteArray bmpWith(qint32 width, qint32 height, quint16 bits, int pixels, quint32 offset = 54)
{
    QByteArray b(54, '\0');
    // BMP numbers are little-endian: 5000, or 0x1388, is written as 88 13 00 00.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(54 + pixels));
    put32(10, offset);
    put32(14, 40);
    put32(18, quint32(width));
    // A negative height means rows stored from the top down. The conversion to unsigned keeps its
    // two's complement bits, so -2 becomes FE FF FF FF.
    put32(22, quint32(height));
    b[26] = 1;
    // Only the low byte is written, enough for the depths of 8 and 24 used here. The fields not
    // set stay zero, which for the compression field means uncompressed.
    b[28] = char(bits);
    return b + QByteArray(pixels, '\x40');
}

} // namespace

TEST(Picture, BmpHeadersThatPromiseTooMuchAreRefusedBeforeDecoding)
{
    // Rows are padded to four bytes: 2 pixels of 24 bits take 6, padded to 8, so two rows need
    // exactly the 16 given. For 8 bits a palette of 256 * 4 = 1024 bytes comes first and two rows
    // need 8, hence 1032. An offset of 54 + 1000 lies within the file but still inside the
    // palette, so only a check against the palette can refuse it.
    const struct {
        const char *what;
        QByteArray bytes;
        bool decoded;
    } cases[] = {
        {"2 x 2, 24 bits", bmpWith(2, 2, 24, 16), true},
        {"top-down rows", bmpWith(2, -2, 24, 16), true},
        {"60000 x 60000", bmpWith(60000, 60000, 24, 16), false},
        {"70000 wide", bmpWith(70000, 1, 24, 16), false},
        {"rows the file does not hold", bmpWith(100, 100, 24, 16), false},
        {"no size", bmpWith(0, 5, 24, 16), false},
        {"pixel data beyond the end", bmpWith(2, 2, 24, 16, 5000), false},
        {"pixel data inside the header", bmpWith(2, 2, 24, 16, 30), false},
        {"pixel data over the palette", bmpWith(2, 2, 8, 1040, 54 + 1000), false},
        {"pixel data after the palette", bmpWith(2, 2, 8, 1032, 54 + 1024), true},
        {"truncated header", bmpWith(2, 2, 24, 16).left(30), false},
        {"not a BMP", QByteArray("GIF89a"), false},
    };
    for (const auto &c : cases) {
        QString error;
        const QImage image = image::decodeBmp(c.bytes, &error);
        EXPECT_EQ(!image.isNull(), c.decoded) << c.what << " " << error.toStdString();
        if (!c.decoded) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
    }
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.BMP");
    writeFile(huge, bmpWith(60000, 60000, 24, 16));
    QString error;
    EXPECT_TRUE(image::loadPicture(huge, QString(), &error).isNull());
    // The claimed size must appear in the message, which shows that the refusal rests on the
    // header and that loadPicture passes the reason on.
    EXPECT_TRUE(error.contains("60000")) << error.toStdString();
}
