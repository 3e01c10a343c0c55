/*
 * Packs variants into rows and unpacks them again. A builder gathers tagged values in a scratch
 * buffer with their offsets beside them, then finish copies both into one exactly sized piece and
 * empties the builder for the next row. Dates come back as text, since a row has no tag for them.
 */
#include "platform/data/RowData.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <new>

QVariant TRowData::Value::toVariant() const
{
    switch (tag) {
    case Null:
        return QVariant();
    case Int:
        return QVariant(asInt());
    case Double:
        return QVariant(asDouble());
    case Text:
        return QVariant(asText());
    case Blob:
        return QVariant(asBytes());
    }
    return QVariant();
}

TRowData *TRowData::fromVariants(const std::vector<QVariant> &values, TRowBlocks *blocks)
{
    // One builder for the thread: every posted row is built in the same scratch space.
    thread_local TRowBuilder b;
    // finish empties the builder too, but a row abandoned by an exception would leave its values
    // behind.
    b.reset();
    for (const QVariant &v : values)
        b.addVariant(v);
    return b.finish(blocks);
}

void TRowBuilder::addVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        addNull();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        addInt(v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        addInt(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        addDouble(v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        addBlob(b.constData(), int(b.size()));
        break;
    }
    case QMetaType::QDate:
        addText(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case QMetaType::QDateTime:
        // Fractions of a second are dropped.
        addText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        break;
    case QMetaType::QString:
        addText(*static_cast<const QString *>(v.constData()));
        break;
    default:
        addText(v.toString());
        break;
    }
}

void TRowBuilder::addText(const QString &s)
{
    // At most three UTF-8 bytes for each UTF-16 unit.
    const size_t most = size_t(s.size()) * 3;
    m_offsets.push_back(uint32_t(m_size));
    if (m_size + 1 + most > m_capacity)
        grow(1 + most);
    m_payload[m_size++] = char(TRowData::Text);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(m_payload.get() + m_size, s);
    // Only what the encoder wrote counts: "é" had three bytes reserved and uses two.
    m_size = size_t(end - m_payload.get());
}

void TRowBuilder::grow(size_t more)
{
    size_t capacity = m_capacity ? m_capacity : 256;
    // With 250 bytes used and 300 more wanted, 256 doubles to 1024, as 512 is below 550.
    while (capacity < m_size + more)
        capacity *= 2;
    auto bigger = std::make_unique<char[]>(capacity);
    if (m_size)
        std::memcpy(bigger.get(), m_payload.get(), m_size);
    m_payload = std::move(bigger);
    m_capacity = capacity;
}

TRowData *TRowBuilder::finish(TRowBlocks *blocks)
{
    const uint32_t count = uint32_t(m_offsets.size());
    const size_t header = TRowData::headerBytes(count);
    // An integer and a null need a 16 byte header and 9 + 1 bytes of payload, 26 in all, with
    // offsets 0, 9 and 10.
    const size_t size = header + m_size;
    void *mem = blocks ? blocks->Allocate(size) : nullptr;
    const bool inBlocks = mem != nullptr;
    if (!mem)
        mem = ::operator new(size);
    auto *row = static_cast<TRowData *>(mem);
    // destroy reads this mark to decide whether to free the row, so it must run before the blocks
    // are cleared.
    row->m_count = count | (inBlocks ? TRowData::kInBlocks : 0);
    uint32_t *offs = reinterpret_cast<uint32_t *>(static_cast<char *>(mem) + sizeof(uint32_t));
    for (uint32_t i = 0; i < count; ++i)
        offs[i] = m_offsets[i];
    // The closing offset gives the last value its size and bytes() the payload's length.
    offs[count] = uint32_t(m_size);
    if (m_size)
        std::memcpy(static_cast<char *>(mem) + header, m_payload.get(), m_size);
    reset();
    return row;
}
