#pragma once
#include <QByteArray>
#include <QString>

// GBK, the 8-bit code page of every stored or exchanged 8-bit text, and byte widths in it.
// Encoded, ASCII and the euro sign (0x80) are one byte, every other character two; a
// character GBK cannot hold is written as '?'.
namespace gbk {

QByteArray encode(const QString &text, bool *ok = nullptr);
QString decode(const QByteArray &bytes, bool *ok = nullptr);

// Width of a text in GBK bytes: 1 for ASCII, 2 for any other character (the euro sign and
// characters GBK cannot hold included), as the database's width check counts.
int byteLength(const QString &text);
int charByteLength(QChar c);

// Longest prefix of `text` that fits in `maxBytes`, never splitting a character.
QString cutToBytes(const QString &text, int maxBytes);

bool isEncodable(const QString &text);

// Order of the GBK bytes of two texts (<0, 0, >0): the order users of the code page see.
int compare(const QString &a, const QString &b);
// The same on UTF-8 bytes, for a database collation.
int compareUtf8(const void *a, int aLen, const void *b, int bLen);

} // namespace gbk
