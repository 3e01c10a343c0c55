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

// True for the extensions of JPEG files (".jpg", ".jpeg", ".jpe", ".jfif"; any case).
bool isJpegName(const QString &name);

// Loads a picture file. The format comes from the extension of `typeName` (the file name itself
// when it is empty): JPEG through decodeJpeg, others through Qt. The error names the file.
QImage loadPicture(const QString &fileName, const QString &typeName = QString(),
                   QString *error = nullptr);

} // namespace image
