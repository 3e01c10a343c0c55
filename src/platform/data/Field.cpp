/*
 * Converts field values between the form kept in rows, typed variants and text. A field holds no
 * value itself: reads ask the data set for the edited, raw or stored value, and writes end in its
 * SetFieldValue. Most typed reads go through Value and TypedValue, most writes through SetValue
 * and ToStored, with shortcuts for common cases that must give the same result as the long way.
 * Controls use GetText and SetText, which add formats and handlers on top. Changes of look are
 * announced to the data set before and after they are made.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/TextFormat.h"
#include "platform/text/Gbk.h"
#include "platform/base/Exceptions.h"

using namespace textformat;

TField::TField(TDataSet *dataSet, const QString &fieldName, TFieldType type, int size,
               TFieldKind kind)
    : m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(type), m_size(size), m_kind(kind)
{
}

int TField::Index() const
{
    // The position is not cached but searched for in the data set's list, so it stays right after
    // fields are moved; -1 means the list does not hold this field.
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i) == this)
            return i;
    return -1;
}

void TField::SetIndex(int index)
{
    m_dataSet->MoveField(this, index);
}

void TField::changed(bool layout)
{
    // Second half of a pair: a setter calls FieldLookChanging while the old value is still in
    // place, assigns, and then comes here. Setters return early on an equal value, so that the
    // data set is not told of a change that is none.
    if (layout)
        m_dataSet->FieldLookChanged();
}

void TField::SetDisplayLabel(const QString &label)
{
    if (label == m_displayLabel)
        return;
    m_dataSet->FieldLookChanging(this);
    m_displayLabel = label;
    changed(true);
}

void TField::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_dataSet->FieldLookChanging(this);
    m_visible = visible;
    changed(true);
}

int TField::DisplayWidth() const
{
    // A width of zero or less counts as not set, and one is derived from the type: a string field
    // of size 30 gives 30, one without a size gives 20.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_dataType) {
    case ftString:
        return m_size > 0 ? m_size : 20;
    case ftInteger:
        return 11;
    case ftBoolean:
        return 5;
    case ftDateTime:
        return 18;
    default:
        return 10;
    }
}

void TField::SetDisplayWidth(int width)
{
    // Compared with the width that was set, not with the derived one that DisplayWidth may return.
    if (width == m_displayWidth)
        return;
    m_dataSet->FieldLookChanging(this);
    m_displayWidth = width;
    changed(true);
}

void TField::SetDisplayFormat(const QString &format)
{
    if (format == m_displayFormat)
        return;
    m_dataSet->FieldLookChanging(this);
    m_displayFormat = format;
    changed(true);
}

Qt::Alignment TField::Alignment() const
{
    // An alignment that was set wins; otherwise numbers go to the right and everything else to the
    // left.
    if (m_alignmentSet)
        return m_alignment;
    return (m_dataType == ftInteger || m_dataType == ftFloat) ? Qt::AlignRight : Qt::AlignLeft;
}

bool TField::CanModify() const
{
    if (m_readOnly)
        return false;
    // A calculated field cannot be changed at all, while a lookup field follows the data set just
    // as a data field does.
    if (m_kind != fkData)
        return m_kind == fkLookup && m_dataSet->CanModify();
    return m_dataSet->CanModify();
}

// --- values -------------------------------------------------------------------------------

QVariant TField::TypedValue(const QVariant &stored) const
{
    // Null comes out as an invalid variant, which is what callers test for with isValid. Stored
    // text that cannot be read as the field's number or date gives the same result instead of an
    // exception, so a bad value in a row reads as empty.
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (m_dataType) {
    case ftString:
    case ftMemo:
        return stored.typeId() == QMetaType::Double ? QVariant(FloatToStr(stored.toDouble()))
                                                    : QVariant(stored.toString());
    case ftInteger:
        if (stored.typeId() == QMetaType::QString) {
            qint64 v = 0;
            return TryStrToInt(stored.toString(), v) ? QVariant(v) : QVariant();
        }
        return QVariant(stored.toLongLong());
    case ftFloat:
        if (stored.typeId() == QMetaType::QString) {
            double v = 0;
            return TryStrToFloat(stored.toString(), v) ? QVariant(v) : QVariant();
        }
        return QVariant(stored.toDouble());
    case ftBoolean:
        if (stored.typeId() == QMetaType::QString) {
            // Text counts as true only when it is "1" or "true" in any case; other text, such as
            // "yes", reads as false. A stored number is true when it is not zero.
            const QString s = stored.toString();
            return QVariant(s == QLatin1String("1") || s.compare(QLatin1String("true"),
                                                                 Qt::CaseInsensitive) == 0);
        }
        return QVariant(stored.toLongLong() != 0);
    case ftDate: {
        QDate d;
        if (stored.typeId() == QMetaType::QDate)
            return stored;
        return StoredToDate(stored.toString(), d) ? QVariant(d) : QVariant();
    }
    case ftDateTime: {
        QDateTime d;
        if (stored.typeId() == QMetaType::QDateTime)
            return stored;
        return StoredToDateTime(stored.toString(), d) ? QVariant(d) : QVariant();
    }
    case ftBlob:
        return QVariant(stored.toByteArray());
    case ftUnknown:
        break;
    }
    return stored;
}

// The form a typed value is kept in, in rows and edit buffers.
QVariant TField::ToStored(const QVariant &typed) const
{
    // The counterpart of TypedValue: null is kept as an invalid variant, dates become text and
    // booleans the integers 1 and 0. Strings are accepted for numbers and dates as well, which is
    // how typed text gets here from SetAsString.
    if (!typed.isValid() || typed.isNull())
        return QVariant();
    switch (m_dataType) {
    case ftString: {
        QString s = typed.typeId() == QMetaType::Double ? FloatToStr(typed.toDouble())
                                                        : typed.toString();
        // A text longer than the field's width is cut to it, as the edit controls do.
        if (m_size > 0 && gbk::byteLength(s) > m_size)
            s = gbk::cutToBytes(s, m_size);
        return QVariant(s);
    }
    case ftMemo:
        return QVariant(typed.toString());
    case ftInteger:
        if (typed.typeId() == QMetaType::QString)
            return QVariant(StrToInt(typed.toString()));
        // Rounded, not truncated: 2.4 is stored as 2 and 2.5 as 3.
        if (typed.typeId() == QMetaType::Double)
            return QVariant(qint64(qRound64(typed.toDouble())));
        return QVariant(typed.toLongLong());
    case ftFloat:
        if (typed.typeId() == QMetaType::QString)
            return QVariant(StrToFloat(typed.toString()));
        return QVariant(typed.toDouble());
    case ftBoolean:
        return QVariant(qint64(typed.toBool() ? 1 : 0));
    case ftDate:
        if (typed.typeId() == QMetaType::QString)
            return QVariant(DateToStored(StrToDate(typed.toString())));
        // A date field drops the time of day here; the other way round, a plain date given to a
        // date-time field below is stored as midnight.
        if (typed.typeId() == QMetaType::QDateTime)
            return QVariant(DateToStored(typed.toDateTime().date()));
        return QVariant(DateToStored(typed.toDate()));
    case ftDateTime:
        if (typed.typeId() == QMetaType::QString)
            return QVariant(DateTimeToStored(StrToDateTime(typed.toString())));
        if (typed.typeId() == QMetaType::QDate)
            return QVariant(DateTimeToStored(QDateTime(typed.toDate(), QTime(0, 0))));
        return QVariant(DateTimeToStored(typed.toDateTime()));
    case ftBlob:
        return QVariant(typed.toByteArray());
    case ftUnknown:
        break;
    }
    return typed;
}

bool TField::IsNull() const
{
    // Looks at the stored value without converting it. Text that cannot be read as a number in an
    // integer field is therefore not null here, although Value returns an invalid variant for it.
    TRowData::Value raw;
    if (m_dataSet->GetFieldRaw(this, raw))
        return raw.tag == TRowData::Null;
    const QVariant v = m_dataSet->GetFieldValue(this);
    return !v.isValid() || v.isNull();
}

void TField::Clear()
{
    m_dataSet->SetFieldValue(this, QVariant());
}

QVariant TField::Value() const
{
    // A value being edited is usually stored in its field's own type already: handed over as
    // it is, no conversion.
    if (const QVariant *edited = m_dataSet->EditedValue(this)) {
        // The type has to match exactly. A date being edited, for instance, is kept as text and
        // must go through TypedValue below to come out as a QDate.
        const int type = edited->typeId();
        if (((m_dataType == ftString || m_dataType == ftMemo) && type == QMetaType::QString) ||
            (m_dataType == ftInteger && type == QMetaType::LongLong) ||
            (m_dataType == ftFloat && type == QMetaType::Double))
            return *edited;
    }
    return TypedValue(m_dataSet->GetFieldValue(this));
}

void TField::SetValue(const QVariant &value)
{
    // The conversion runs first, so when it throws, the data set has not been touched.
    m_dataSet->SetFieldValue(this, ToStored(value));
}

QString TField::AsString() const
{
    // The type check is what makes the cast valid: constData points to a QString only when the
    // variant holds one. The text is returned without building another variant.
    if (const QVariant *edited = m_dataSet->EditedValue(this);
        edited && (m_dataType == ftString || m_dataType == ftMemo) &&
        edited->typeId() == QMetaType::QString)
        return *static_cast<const QString *>(edited->constData());
    TRowData::Value raw;
    if (m_dataSet->GetFieldRaw(this, raw)) {
        // The common case of a browsed row: no variant in between.
        if (raw.tag == TRowData::Null)
            return QString();
        if (raw.tag == TRowData::Text && (m_dataType == ftString || m_dataType == ftMemo))
            return raw.asText();
        // A shortcut is taken only when the raw tag fits the field's type. Text in an integer
        // field matches none of them and goes the long way through Value at the end, where it is
        // parsed first.
        if (raw.tag == TRowData::Int && m_dataType == ftInteger)
            return QString::number(raw.asInt());
        if (raw.tag == TRowData::Double && m_dataType == ftFloat)
            return FloatToStr(raw.asDouble());
        // A stored date is already in the short date format when that is "yyyy-mm-dd".
        if (raw.tag == TRowData::Text && m_dataType == ftDate && raw.size == 10 &&
            FormatSettings().ShortDateFormat == QLatin1String("yyyy-mm-dd"))
            return raw.asText();
    }
    return StringOf(Value());
}

QString TField::StringOf(const QVariant &v) const
{
    if (!v.isValid())
        return QString();
    switch (m_dataType) {
    case ftInteger:
        return QString::number(v.toLongLong());
    case ftFloat:
        return FloatToStr(v.toDouble());
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftDate: {
        // The usual format is the stored one: written without a local date and time.
        const QDate d = v.toDate();
        static const QString stored = QStringLiteral("yyyy-mm-dd");
        // The shortcut holds only for a valid date in the years 1 to 9999 and while the short date
        // format equals the stored one; any other case goes through FormatDateTime.
        if (d.isValid() && d.year() >= 1 && d.year() <= 9999 && FormatSettings().ShortDateFormat == stored)
            return textformat::DateToStored(d);
        return FormatDateTime(FormatSettings().ShortDateFormat, QDateTime(d, QTime(0, 0)));
    }
    case ftDateTime:
        return FormatDateTime(FormatSettings().ShortDateFormat + QLatin1Char(' ') +
                                  FormatSettings().LongTimeFormat,
                              v.toDateTime());
    case ftBlob:
        // Latin-1 maps each byte to one character, so the text is as long as the blob has bytes.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

void TField::SetAsString(const QString &text)
{
    switch (m_dataType) {
    case ftString:
        // Stored as ToStored stores it, without a variant in between.
        m_dataSet->SetFieldValue(this, QVariant(m_size > 0 && gbk::byteLength(text) > m_size
                                                    ? gbk::cutToBytes(text, m_size)
                                                    : text));
        return;
    case ftInteger:
    case ftFloat:
    case ftDate:
    case ftDateTime:
        // Blank text, spaces included, means null for numbers and dates and is not parsed. A
        // string field above stores empty text as text instead.
        if (text.trimmed().isEmpty()) {
            Clear();
            return;
        }
        break;
    case ftBoolean: {
        // Only truly empty text clears the field. Spaces alone are trimmed to nothing further
        // down, match neither word nor digit, and end in the exception; " TRUE " is accepted.
        if (text.isEmpty()) {
            Clear();
            return;
        }
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            SetAsBoolean(true);
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                 t == QLatin1String("0"))
            SetAsBoolean(false);
        else
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
        return;
    }
    default:
        break;
    }
    SetValue(QVariant(text));
}

qint64 TField::AsInteger() const
{
    TRowData::Value raw;
    // The shortcut serves integer fields whose raw value is null or an integer; anything else
    // falls through to Value. Null reads as 0 either way, so a caller that must tell the two apart
    // needs IsNull.
    if (m_dataSet->GetFieldRaw(this, raw) && m_dataType == ftInteger) {
        if (raw.tag == TRowData::Null)
            return 0;
        if (raw.tag == TRowData::Int)
            return raw.asInt();
    }
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    switch (m_dataType) {
    case ftString:
    case ftMemo:
        return StrToInt(v.toString());
    case ftFloat:
        // Rounded as in ToStored, so 2.5 reads as 3.
        return qRound64(v.toDouble());
    case ftBoolean:
        return v.toBool() ? 1 : 0;
    case ftInteger:
        return v.toLongLong();
    default:
        throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    }
}

void TField::SetAsInteger(qint64 value)
{
    SetValue(m_dataType == ftFloat ? QVariant(double(value)) : QVariant(value));
}

double TField::AsFloat() const
{
    TRowData::Value raw;
    // Integer fields share this shortcut, since their raw value only needs widening to double.
    if (m_dataSet->GetFieldRaw(this, raw) && (m_dataType == ftFloat || m_dataType == ftInteger)) {
        if (raw.tag == TRowData::Null)
            return 0;
        if (raw.tag == TRowData::Double)
            return raw.asDouble();
        if (raw.tag == TRowData::Int)
            return double(raw.asInt());
    }
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    switch (m_dataType) {
    case ftString:
    case ftMemo:
        return StrToFloat(v.toString());
    case ftInteger:
        return double(v.toLongLong());
    case ftFloat:
        return v.toDouble();
    case ftBoolean:
        return v.toBool() ? 1 : 0;
    default:
        throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    }
}

void TField::SetAsFloat(double value)
{
    if (m_dataType == ftString || m_dataType == ftMemo)
        SetValue(QVariant(FloatToStr(value)));
    else
        SetValue(QVariant(value));
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    // Tested before the type, so a null number gives an invalid date-time, while a number that has
    // a value ends in the exception below.
    if (!v.isValid())
        return QDateTime();
    switch (m_dataType) {
    case ftDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case ftDateTime:
        return v.toDateTime();
    case ftString:
    case ftMemo:
        return StrToDateTime(v.toString());
    default:
        throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    }
}

void TField::SetAsDateTime(const QDateTime &value)
{
    // An invalid date-time stands for no date and is stored as null, which AsDateTime hands back
    // as an invalid one again.
    if (!value.isValid()) {
        Clear();
        return;
    }
    if (m_dataType == ftString || m_dataType == ftMemo)
        SetValue(QVariant(FormatDateTime(FormatSettings().ShortDateFormat, value)));
    else
        SetValue(QVariant(value));
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    // Text fields know only the words "true" and "false" in any case, with empty text as false.
    // Anything else throws, "1" included, unlike the text of a boolean field, which TypedValue
    // reads.
    if (m_dataType == ftString || m_dataType == ftMemo) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
    }
    return v.toBool();
}

void TField::SetAsBoolean(bool value)
{
    // Written as the words that AsBoolean reads back; a boolean field gets 1 or 0 from ToStored
    // instead.
    if (m_dataType == ftString || m_dataType == ftMemo)
        SetValue(QVariant(value ? QStringLiteral("True") : QStringLiteral("False")));
    else
        SetValue(QVariant(value));
}

QString TField::FormatValue(const QVariant &stored, bool displayText) const
{
    // Takes a stored value, not a typed one, so that it can format values other than the current
    // one. Null and unreadable values give empty text whatever the format.
    const QVariant v = TypedValue(stored);
    if (!v.isValid())
        return QString();
    const QString &format = displayText ? m_displayFormat : m_editFormat;
    switch (m_dataType) {
    case ftInteger:
        return format.isEmpty() ? QString::number(v.toLongLong())
                                : FormatFloat(format, double(v.toLongLong()));
    case ftFloat:
        return format.isEmpty() ? FloatToStr(v.toDouble()) : FormatFloat(format, v.toDouble());
    case ftDate: {
        // 1 January 1900 is the stored empty date: shown (and printed) as no date at all.
        if (displayText && v.toDate() == QDate(1900, 1, 1))
            return QString();
        // Edit text still shows 1900-01-01 as a date, since the check above is for display text
        // only.
        const QString f = format.isEmpty() ? FormatSettings().ShortDateFormat : format;
        return FormatDateTime(f, QDateTime(v.toDate(), QTime(0, 0)));
    }
    case ftDateTime: {
        const QString f = format.isEmpty() ? FormatSettings().ShortDateFormat + QLatin1Char(' ') +
                                                 FormatSettings().LongTimeFormat
                                           : format;
        return FormatDateTime(f, v.toDateTime());
    }
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftMemo:
        return v.toString();
    case ftBlob:
        // The content of a blob is not shown: display gets a marker, and edit text stays empty.
        return displayText ? QStringLiteral("(BLOB)") : QString();
    default:
        return v.toString();
    }
}

QString TField::GetText(bool displayText) const
{
    QString text;
    // String fields have no use for the formats, so without a handler the faster AsString gives
    // the same text. With a handler they take the general way below.
    if (m_dataType == ftString && !OnGetText) {
        text = AsString();
        return text;
    }
    text = FormatValue(m_dataSet->GetFieldValue(this), displayText);
    // The handler gets the text already formatted and may replace it through the reference;
    // whatever it leaves there is returned. The cast is needed because handlers take a non-const
    // field.
    if (OnGetText)
        OnGetText(const_cast<TField *>(this), text, displayText);
    return text;
}

void TField::SetText(const QString &text)
{
    // A handler takes over completely: the text is not assigned to the field unless the handler
    // does so itself.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

QVariant TField::OldValue() const
{
    // Converted like Value, so old text that cannot be read comes out as invalid; OldStoredValue
    // below returns it as the data set gives it.
    return TypedValue(m_dataSet->GetOldValue(this));
}

QVariant TField::OldStoredValue() const
{
    return m_dataSet->GetOldValue(this);
}
