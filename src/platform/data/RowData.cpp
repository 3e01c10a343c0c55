#include "platform/data/RowData.h"

#include <QDate>
#include <QDateTime>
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
    TRowBuilder b;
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
        addText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        break;
    default:
        addText(v.toString());
        break;
    }
}

TRowData *TRowBuilder::finish(TRowBlocks *blocks)
{
    const uint32_t count = uint32_t(m_offsets.size());
    const size_t header = TRowData::headerBytes(count);
    const size_t size = header + m_payload.size();
    void *mem = blocks ? blocks->Allocate(size) : nullptr;
    const bool inBlocks = mem != nullptr;
    if (!mem)
        mem = ::operator new(size);
    auto *row = static_cast<TRowData *>(mem);
    row->m_count = count | (inBlocks ? TRowData::kInBlocks : 0);
    uint32_t *offs = reinterpret_cast<uint32_t *>(static_cast<char *>(mem) + sizeof(uint32_t));
    for (uint32_t i = 0; i < count; ++i)
        offs[i] = m_offsets[i];
    offs[count] = uint32_t(m_payload.size());
    if (!m_payload.empty())
        std::memcpy(static_cast<char *>(mem) + header, m_payload.data(), m_payload.size());
    reset();
    return row;
}
