#pragma once
#include "platform/data/RowBlocks.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <vector>

// One row's values in one allocation: a count, an offset table and the values, each a tag
// byte followed by its bytes (integers and doubles as 8 bytes, texts as UTF-8). A row is never
// changed in place: posting an edit builds a new one. This keeps a fetched result close to
// the size of its raw text. A row may lie in its data set's row blocks; freeing such a row
// does nothing, its room goes with the blocks.
class TRowData
{
public:
    enum Tag : uint8_t { Null = 0, Int = 1, Double = 2, Text = 3, Blob = 4 };

    struct Value
    {
        Tag tag = Null;
        const char *data = nullptr;
        int size = 0;

        qint64 asInt() const { qint64 v; std::memcpy(&v, data, 8); return v; }
        double asDouble() const { double v; std::memcpy(&v, data, 8); return v; }
        QString asText() const { return QString::fromUtf8(data, size); }
        QByteArray asBytes() const { return QByteArray(data, size); }
        QVariant toVariant() const;
    };

    int count() const { return int(m_count & kCountMask); }
    Value value(int i) const
    {
        const uint32_t *offs = offsets();
        const char *p = payload() + offs[i];
        Value v;
        v.tag = Tag(uint8_t(*p));
        v.data = p + 1;
        v.size = int(offs[i + 1] - offs[i]) - 1;
        return v;
    }
    QVariant variant(int i) const { return value(i).toVariant(); }

    // Size of the row in bytes, as allocated.
    size_t bytes() const { return headerBytes(count()) + offsets()[count()]; }

    static void destroy(TRowData *row)
    {
        if (row && !(row->m_count & kInBlocks))
            ::operator delete(row);
    }
    // A row from variants: null, integer, double, bool (as integer), text, bytes; in
    // `blocks` when given.
    static TRowData *fromVariants(const std::vector<QVariant> &values,
                                  TRowBlocks *blocks = nullptr);

private:
    friend class TRowBuilder;
    static size_t headerBytes(uint32_t count) { return sizeof(uint32_t) * (count + 2); }
    const uint32_t *offsets() const { return &m_count + 1; }
    const char *payload() const
    {
        return reinterpret_cast<const char *>(this) + headerBytes(count());
    }

    // The count of values; the top bit marks a row that lies in row blocks.
    static constexpr uint32_t kInBlocks = 0x80000000u, kCountMask = 0x7fffffffu;
    uint32_t m_count;
};

// Builds rows value by value, reusing its scratch space between rows.
class TRowBuilder
{
public:
    void reset() { m_offsets.clear(); m_payload.clear(); }
    void addNull() { start(TRowData::Null); }
    void addInt(qint64 v) { start(TRowData::Int); append(&v, 8); }
    void addDouble(double v) { start(TRowData::Double); append(&v, 8); }
    void addText(const char *utf8, int size) { start(TRowData::Text); append(utf8, size); }
    void addText(const QString &s) { QByteArray b = s.toUtf8(); addText(b.constData(), int(b.size())); }
    void addBlob(const void *data, int size) { start(TRowData::Blob); append(data, size); }
    void addVariant(const QVariant &v);
    // The row, in `blocks` when given and it fits there, else on the heap.
    TRowData *finish(TRowBlocks *blocks = nullptr);

private:
    void start(TRowData::Tag tag)
    {
        m_offsets.push_back(uint32_t(m_payload.size()));
        m_payload.push_back(char(tag));
    }
    void append(const void *p, int n)
    {
        // Grown and copied into: a range insert costs several times more for the few bytes
        // of a value.
        const size_t at = m_payload.size();
        m_payload.resize(at + size_t(n));
        if (n > 0)
            std::memcpy(m_payload.data() + at, p, size_t(n));
    }

    std::vector<uint32_t> m_offsets;
    std::vector<char> m_payload;
};
