#pragma once
#include "platform/data/RowBlocks.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <memory>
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
    void reset() { m_offsets.clear(); m_size = 0; }
    void addNull() { start(TRowData::Null, 0); }
    void addInt(qint64 v) { start(TRowData::Int, 8); put(&v, 8); }
    void addDouble(double v) { start(TRowData::Double, 8); put(&v, 8); }
    void addText(const char *utf8, int size) { start(TRowData::Text, size); put(utf8, size); }
    // The text encoded straight into the row, with no UTF-8 copy in between.
    void addText(const QString &s);
    void addBlob(const void *data, int size) { start(TRowData::Blob, size); put(data, size); }
    void addVariant(const QVariant &v);
    // The row, in `blocks` when given and it fits there, else on the heap.
    TRowData *finish(TRowBlocks *blocks = nullptr);

private:
    // A value's tag, with room made for it and `bytes` more.
    void start(TRowData::Tag tag, int bytes)
    {
        m_offsets.push_back(uint32_t(m_size));
        if (m_size + 1 + size_t(bytes) > m_capacity)
            grow(1 + size_t(bytes));
        m_payload[m_size++] = char(tag);
    }
    // Copied into room made by start: no growing, no zero filling first.
    void put(const void *p, int n)
    {
        if (n > 0)
            std::memcpy(m_payload.get() + m_size, p, size_t(n));
        m_size += size_t(n);
    }
    void grow(size_t more);

    std::vector<uint32_t> m_offsets;
    std::unique_ptr<char[]> m_payload;
    size_t m_size = 0, m_capacity = 0;
};
