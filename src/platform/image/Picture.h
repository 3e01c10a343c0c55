#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures for the picture windows: JPEG decoded with libjpeg called directly, every other
// format through Qt's image readers.
namespace image {

// Decodes JPEG bytes. A damaged picture (truncated, corrupt data, impossible sizes) gives a
// null image and, in `error`, the decoder's reason; it never ends the program.
QImage decodeJpeg(const QByteArray &bytes, QString *error = nullptr);

// Decodes BMP bytes. The header is read first: a picture whose size would take more than
// 256 MiB, or whose pixel data the file cannot hold, is refused before anything is allocated;
// then Qt's reader decodes it. A null image and the reason in `error` on failure.
QImage decodeBmp(const QByteArray &bytes, QString *error = nullptr);

// True for the extensions of BMP files (".bmp", ".dib"; any case).
bool isBmpName(const QString &name);

// True for the extensions of JPEG files (".jpg", ".jpeg", ".jpe", ".jfif"; any case).
bool isJpegName(const QString &name);

// Loads a picture file. The format comes from the extension of `typeName` (the file name itself
// when it is empty): JPEG through decodeJpeg, others through Qt. The error names the file.
QImage loadPicture(const QString &fileName, const QString &typeName = QString(),
                   QString *error = nullptr);

} // namespace image
