/*
 * Builds an archive from small parts: dataPart joins blocks, fileRecord puts a name and a time in
 * front of them, header goes before the records, and the caller closes the whole with le(0).
 * Lengths and counts are four-byte little-endian integers written ahead of what they measure. The
 * remaining functions make repeatable random bytes and read, write or date files on disk.
 */
#pragma once
// Archive bytes built by hand from the format's table, for comparing with what the component
// writes and for making damaged archives.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>
#include <zlib.h>

#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace archivebytes {

inline QByteArray le(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<int32_t>(v, b.data());
    return b;
}

inline QByteArray header(const QByteArray &title, int32_t totalSize, int32_t fileCount)
{
    return le(int32_t(title.size())) + title + le(totalSize) + le(fileCount);
}

inline QByteArray zlibStream(const QByteArray &piece, int level)
{
    uLongf size = compressBound(uLong(piece.size()));
    QByteArray out(qsizetype(size), '\0');
    // size goes in as the room in out and comes back as the bytes written, so the resize cuts off
    // the unused tail.
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(piece.constData()), uLong(piece.size()), level);
    out.resize(qsizetype(size));
    return out;
}

inline QByteArray deflatedBlock(const QByteArray &piece, int level = 1)
{
    const QByteArray z = zlibStream(piece, level);
    return le(int32_t(z.size())) + z;
}

inline QByteArray storedBlock(const QByteArray &piece)
{
    // The minus sign marks a block kept uncompressed: "abc" becomes FD FF FF FF, which is -3, and
    // then the three letters.
    return le(-int32_t(piece.size())) + piece;
}

inline const QByteArray &magic()
{
    // The explicit length keeps the zero byte; without it the array would end after three
    // characters.
    static const QByteArray m("EC2\0", 4);
    return m;
}

inline QByteArray dataPart(const QList<QByteArray> &blocks)
{
    QByteArray out = magic();
    for (const QByteArray &b : blocks)
        out += b;
    return out + le(0);
}

inline QByteArray fileRecord(const QByteArray &name, int32_t dosTime, const QByteArray &data)
{
    return le(int32_t(name.size())) + name + le(dosTime) + data;
}

inline QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(gen.generate() & 0xFF);
    return b;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool setTime(const QString &path, const QDateTime &t)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(t, QFileDevice::FileModificationTime);
}

} // namespace archivebytes
