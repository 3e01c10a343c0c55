#include "component/grid/FooterSums.h"

#include "Fun/QXFun.h"
#include "platform/data/Field.h"
#include "platform/data/TextFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kExactLimit = 1000000000000000LL; // 10^15: sums held exactly below this

qint64 pow10i(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// The digits of a plain decimal text ("-12.50"): the integer mantissa and the number of
// decimals. False for texts with an exponent or more than 15 digits.
bool parseDecimal(const char *s, size_t len, qint64 &mantissa, int &decimals)
{
    size_t i = 0;
    bool neg = false;
    if (i < len && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    qint64 m = 0;
    int digits = 0;
    int dec = -1;
    for (; i < len; ++i) {
        const char c = s[i];
        if (c == '.') {
            if (dec >= 0)
                return false;
            dec = 0;
        } else if (c >= '0' && c <= '9') {
            if (digits > 0 || c != '0')
                ++digits;
            if (digits > 15)
                return false;
            m = m * 10 + (c - '0');
            if (dec >= 0)
                ++dec;
        } else {
            return false;
        }
    }
    mantissa = neg ? -m : m;
    decimals = dec < 0 ? 0 : dec;
    return true;
}

// Characters after the "." of a number's text, as the footer counts decimals.
int decimalsOfText(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

// The general text of a value as the field gives it (FloatToStr), with the integer mantissa
// and decimals when it is a plain decimal of at most 15 digits.
struct ValueText
{
    bool plain = false;
    qint64 mantissa = 0;
    int decimals = 0;
    QString text; // set only when not plain
};

ValueText integerText(qint64 n)
{
    ValueText out;
    if (n > -kExactLimit && n < kExactLimit) {
        out.plain = true;
        out.mantissa = n;
        return out;
    }
    out.text = QString::number(n);
    return out;
}

ValueText doubleText(double d)
{
    ValueText out;
    const double a = std::fabs(d);
    // Most stored amounts have few decimals: the first count of decimals whose integer
    // reads back as the same double is the shortest text's (a digit string of at most
    // 15 digits, which FloatToStr writes the same way).
    if (a >= 1e-4 && a < 1e14) {
        double p = 1;
        for (int k = 0; k <= 8; ++k, p *= 10) {
            const double t = d * p;
            if (std::fabs(t) >= 1e15)
                break;
            const qint64 m = std::llround(t);
            if (double(m) / p == d) {
                out.plain = true;
                out.mantissa = m;
                out.decimals = k;
                return out;
            }
        }
    }
    // In this range FloatToStr writes fixed notation; the shortest round-trip digits are
    // its digits when they are at most 15.
    if (d == 0 || (a >= 1e-4 && a < 1e15)) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (r.ec == std::errc() &&
            parseDecimal(buf, size_t(r.ptr - buf), out.mantissa, out.decimals)) {
            out.plain = true;
            return out;
        }
    }
    out.text = textformat::FloatToStr(d);
    return out;
}

ValueText valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return integerText(v.toLongLong());
    case QMetaType::Double:
        return doubleText(v.toDouble());
    default: {
        ValueText out;
        out.text = v.toString();
        return out;
    }
    }
}

// A stored value reads as its variant would (texts and bytes as their UTF-8 text).
ValueText valueText(const TColumnValue &v)
{
    if (v.variant)
        return valueText(*v.variant);
    switch (v.stored.tag) {
    case TRowData::Int:
        return integerText(v.stored.asInt());
    case TRowData::Double:
        return doubleText(v.stored.asDouble());
    default: {
        ValueText out;
        out.text = v.stored.asText();
        return out;
    }
    }
}

// A rounded sum's text ("12.50") as an exact scaled integer at `decimals` decimals.
bool scaledOf(const QString &text, int decimals, qint64 &scaled)
{
    const QByteArray b = text.toLatin1();
    qint64 m = 0;
    int d = 0;
    if (!parseDecimal(b.constData(), size_t(b.size()), m, d) || d > decimals)
        return false;
    const qint64 f = pow10i(decimals - d);
    if (m > kExactLimit / f || m < -kExactLimit / f)
        return false;
    scaled = m * f;
    return true;
}

// The kept sums are whole numbers of ten-thousandths.
constexpr double kKeptScale = 10000;

// The integer a double is at `scale` (10^m) when it is one exactly: when the double read back
// from that integer is the same double, its text has at most m decimals. NaN otherwise.
inline double wholeAt(double d, double scale)
{
    constexpr double kRoundBias = 6755399441055744.0; // 1.5 * 2^52: adding it rounds
    const double t = d * scale;
    const double w = (t + kRoundBias) - kRoundBias;
    return std::fabs(t) < double(kExactLimit) && w / scale == d
               ? w
               : std::numeric_limits<double>::quiet_NaN();
}

// A stored number as a whole number of ten-thousandths; false for a value with more decimals
// (or not a number) and for one beyond the limit of the exact sums.
bool keptUnits(const TRowData::Value &v, qint64 &x)
{
    if (v.tag == TRowData::Double) {
        const double w = wholeAt(v.asDouble(), kKeptScale);
        x = qint64(w);
        return w == w;
    }
    if (v.tag != TRowData::Int)
        return false;
    const qint64 n = v.asInt();
    const qint64 bound = kExactLimit / qint64(kKeptScale);
    x = n * qint64(kKeptScale);
    return n > -bound && n < bound;
}

} // namespace

// ---- footer sums ---------------------------------------------------------------------------

void TFooterSums::PassInOrder(TDataSet *ds, std::vector<Item> &items)
{
    struct Acc
    {
        bool exact = true;
        qint64 scaled = 0; // the sum times 10^m while exact
        double value = 0;  // the sum otherwise
    };
    std::vector<Acc> acc(items.size());
    for (Item &it : items)
        it.value = 0;
    if (!ds || !ds->Active())
        return;
    int m = 0; // the most decimals seen, shared by every sum, at most 8
    double scale = 1;     // 10^m
    qint64 tinyBelow = 0; // an exact sum under this (in units of 10^-m) is under 1e-4
    auto sumOf = [&](const Acc &a) {
        return a.exact ? double(a.scaled) / double(pow10i(m)) : a.value;
    };
    auto raise = [&](int to) {
        if (to <= m)
            return;
        const qint64 f = pow10i(to - m);
        for (Acc &a : acc) {
            if (!a.exact)
                continue;
            if (a.scaled > kExactLimit / f || a.scaled < -kExactLimit / f) {
                a.value = double(a.scaled) / double(pow10i(m));
                a.exact = false;
            } else {
                a.scaled *= f;
            }
        }
        m = to;
        scale = double(pow10i(m));
        tinyBelow = m > 4 ? pow10i(m - 4) : 0;
    };

    // One pass over the rows reads every summed and counted field; a count of every row
    // needs no values.
    std::vector<TField *> fields;
    std::vector<size_t> read; // the items whose field is read, in the order of `fields`
    for (size_t k = 0; k < items.size(); ++k) {
        const Item &it = items[k];
        if (it.kind != TFooterKind::Sum && it.kind != TFooterKind::Count)
            continue;
        if (it.field) {
            read.push_back(k);
            fields.push_back(it.field);
        } else if (it.kind == TFooterKind::Count) {
            items[k].value = ds->ViewRowCount();
        }
    }
    if (fields.empty())
        return;
    const size_t n = fields.size();
    ds->ReadColumns(fields, [&](int, int count, const TColumnValue *values) {
        for (const TColumnValue *row = values; row != values + size_t(count) * n; row += n) {
            for (size_t f = 0; f < n; ++f) {
                Item &it = items[read[f]];
                Acc &a = acc[read[f]];
                const TColumnValue &v = row[f];
                if (v.IsNull())
                    continue;
                if (it.kind == TFooterKind::Count) {
                    it.value += 1;
                    continue;
                }
                // Most values have no more decimals than the sums hold already: such a value
                // is an exact integer at the current scale and is added as it is, without
                // working out its own decimals (which could only be fewer and raise nothing).
                // A tiny sum, whose text has an exponent, takes the general way below.
                if (a.exact && !v.variant && v.stored.tag == TRowData::Double &&
                    (a.scaled == 0 || a.scaled <= -tinyBelow || a.scaled >= tinyBelow)) {
                    const double d = v.stored.asDouble();
                    const double t = d * scale;
                    if (std::fabs(t) < double(kExactLimit)) {
                        const qint64 x = qint64(t < 0 ? t - 0.5 : t + 0.5);
                        const qint64 r = a.scaled + x;
                        if (double(x) / scale == d && r > -kExactLimit && r < kExactLimit) {
                            a.scaled = r;
                            continue;
                        }
                    }
                }
                const ValueText vt = valueText(v);
                const int d1 = vt.plain ? vt.decimals : decimalsOfText(vt.text);
                // The current sum's general text has at most m decimals, except written with
                // an exponent (tiny sums), where the characters after "." are counted as they
                // are.
                int d2 = 0;
                const double s = sumOf(a);
                if (s != 0 && std::fabs(s) < 1e-4)
                    d2 = decimalsOfText(textformat::FloatToStr(s));
                raise(std::min(8, std::max({m, d1, d2})));

                if (a.exact && vt.plain && vt.decimals <= m) {
                    const qint64 x = vt.mantissa * pow10i(m - vt.decimals);
                    const qint64 r = a.scaled + x;
                    if (x > -kExactLimit && x < kExactLimit && r > -kExactLimit &&
                        r < kExactLimit) {
                        a.scaled = r;
                        continue;
                    }
                }
                // The general case: round the double sum by the text rule.
                const double x = vt.plain ? double(vt.mantissa) / double(pow10i(vt.decimals))
                                          : StrToMoney(vt.text);
                const QString rounded = RoundToText(m, QString(), s + x);
                qint64 scaled = 0;
                if (a.exact && scaledOf(rounded, m, scaled)) {
                    a.scaled = scaled;
                } else {
                    a.exact = false;
                    a.value = StrToMoney(rounded);
                }
            }
        }
        return true;
    });
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k].kind == TFooterKind::Sum)
            items[k].value = sumOf(acc[k]);
}

TFooterSums::~TFooterSums()
{
    if (m_dataSet)
        m_dataSet->RemoveRowsWatcher(this);
}

void TFooterSums::Recalculate(TDataSet *ds, std::vector<Item> &items)
{
    if (!WholePass(ds, items, nullptr))
        PassInOrder(ds, items);
}

// With every summed value a whole number of ten-thousandths and all of them together below the
// limit of the exact sums, every addition of the rule is exact and no sum on its way is tiny
// (its text has no exponent): the rule's sums are the exact sums, whatever the order of the
// rows and however many decimals the rule has reached, and they are added up as integers.
bool TFooterSums::WholePass(TDataSet *ds, std::vector<Item> &items, std::vector<Kept> *kept)
{
    if (!ds || ds->State() != dsBrowse)
        return false;
    struct Column
    {
        int column;
        bool sum;
        qint64 scaled = 0, size = 0, filled = 0;
    };
    std::vector<Column> columns;
    for (const Item &it : items) {
        if ((it.kind != TFooterKind::Sum && it.kind != TFooterKind::Count) || !it.field)
            continue;
        if (it.field->FieldKind() != fkData || it.field->FieldNo() < 0)
            return false;
        columns.push_back({it.field->FieldNo(), it.kind == TFooterKind::Sum});
    }
    const int rows = ds->ViewRowCount();
    for (int i = 0; i < rows; ++i) {
        // The row a little further on is asked for early: rows read after edits lie apart.
        if (i + 16 < rows)
            __builtin_prefetch(ds->ShownRow(i + 16));
        const TRowData *row = ds->ShownRow(i);
        if (!row)
            return false;
        for (Column &c : columns) {
            const TRowData::Value v = row->value(c.column);
            if (v.tag == TRowData::Null)
                continue;
            ++c.filled;
            if (!c.sum)
                continue;
            qint64 x = 0;
            if (!keptUnits(v, x))
                return false;
            c.scaled += x;
            c.size += x < 0 ? -x : x;
            if (c.size >= kExactLimit)
                return false;
        }
    }
    if (kept)
        kept->clear();
    size_t next = 0;
    for (Item &it : items) {
        qint64 scaled = 0, size = 0;
        double count = 0;
        if ((it.kind == TFooterKind::Sum || it.kind == TFooterKind::Count) && it.field) {
            const Column &c = columns[next++];
            scaled = c.scaled;
            size = c.size;
            count = double(c.filled);
        } else if (it.kind == TFooterKind::Count) {
            count = rows;
        }
        it.value = it.kind == TFooterKind::Sum ? double(scaled) / kKeptScale
                   : it.kind == TFooterKind::Count ? count
                                                   : 0;
        if (kept)
            kept->push_back({it.field, it.kind, it.field ? it.field->FieldNo() : -1, scaled, size,
                             count});
    }
    return true;
}

bool TFooterSums::Matches(const std::vector<Item> &items) const
{
    if (items.size() != m_kept.size())
        return false;
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k].field != m_kept[k].field || items[k].kind != m_kept[k].kind)
            return false;
    return true;
}

void TFooterSums::Update(TDataSet *ds, std::vector<Item> &items)
{
    m_lastFromKept = false;
    if (ds != m_dataSet) {
        if (m_dataSet)
            m_dataSet->RemoveRowsWatcher(this);
        m_dataSet = ds;
        m_keeping = false;
        if (ds)
            ds->AddRowsWatcher(this);
    }
    const bool browse = ds && ds->State() == dsBrowse;
    if (browse && m_keeping && Matches(items)) {
        for (size_t k = 0; k < items.size(); ++k) {
            const Kept &kept = m_kept[k];
            if (kept.kind == TFooterKind::Sum)
                items[k].value = double(kept.scaled) / kKeptScale;
            else if (kept.kind == TFooterKind::Count)
                items[k].value = kept.field ? kept.count : ds->ViewRowCount();
        }
        m_lastFromKept = true;
        return;
    }
    if (browse) {
        m_keeping = WholePass(ds, items, &m_kept);
        if (!m_keeping)
            PassInOrder(ds, items);
        return;
    }
    // A row in edit shows values not stored yet: the sums kept stand for the stored rows.
    PassInOrder(ds, items);
}

void TFooterSums::RowChanged(const TRowData *before, const TRowData *after)
{
    if (!m_keeping)
        return;
    std::vector<Kept> next = m_kept;
    for (Kept &k : next) {
        if (!k.field)
            continue;
        for (int side = 0; side < 2; ++side) {
            const TRowData *row = side ? after : before;
            if (!row)
                continue;
            const TRowData::Value v = row->value(k.column);
            if (v.tag == TRowData::Null)
                continue;
            const int sign = side ? 1 : -1;
            if (k.kind == TFooterKind::Count) {
                k.count += sign;
                continue;
            }
            qint64 x = 0;
            if (!keptUnits(v, x)) {
                m_keeping = false;
                return;
            }
            k.scaled += sign * x;
            k.magnitude += sign * (x < 0 ? -x : x);
            if (k.magnitude >= kExactLimit) {
                m_keeping = false;
                return;
            }
        }
    }
    m_kept.swap(next);
}

void TFooterSums::RowsReset()
{
    m_keeping = false;
}

void TFooterSums::DataSetDestroyed(TDataSet *)
{
    m_dataSet = nullptr;
    m_keeping = false;
}
