// Text and date helpers: tokens, wrapping by GBK bytes, replacing, typed dates.
#include "Fun/QXFun.h"

#include "platform/text/Gbk.h"

#include <QDate>

#include <vector>

QString GetToken(const QString &text, const QString &separator, int n)
{
    if (n == 0)
        return QString();
    if (separator.isEmpty())
        return n == -1 ? text : QString();
    QStringView copy(text);
    int cuts = 0;
    for (;;) {
        const qsizetype pos = copy.indexOf(separator);
        if (pos < 0)
            return n == -1 ? copy.toString() : QString();
        copy = copy.mid(pos + separator.size());
        if (++cuts == n) {
            const qsizetype next = copy.indexOf(separator);
            return (next < 0 ? copy : copy.left(next)).toString();
        }
    }
}

bool HasOddHighBytes(const QString &text, int count)
{
    const QByteArray bytes = gbk::encode(text);
    const qsizetype end = qMin<qsizetype>(qMax(count, 0), bytes.size());
    int high = 0;
    for (qsizetype i = 0; i < end; ++i)
        if (static_cast<unsigned char>(bytes.at(i)) > 159)
            ++high;
    return high % 2 == 1;
}

// Every n + 1-th byte position of the growing text (the inserted CR LF count as positions)
// gets a line break: before that byte when it starts a two-byte character, before its
// character when it is a second byte, and one byte earlier when it is a one-byte character
// after another one. Plain letters thus break after n - 1 of them, Chinese lines keep n
// bytes, and no character is split: a one-byte character after a two-byte one breaks where
// it stands, as the bytes in front of it end a character.
QString WrapGbkText(const QString &text, int n)
{
    if (n < 2 || text.isEmpty()) // smaller widths would never end
        return text;
    // One unit per character (a surrogate pair is one) with its width in GBK bytes.
    struct Unit
    {
        qsizetype pos;
        int len;
        int width;
    };
    std::vector<Unit> units;
    units.reserve(text.size() + text.size() / n * 2 + 2);
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const int len = pair ? 2 : 1;
        units.push_back({i, len, pair ? 4 : gbk::charByteLength(text.at(i))});
        i += len;
    }
    constexpr qsizetype kBreak = -1; // marks an inserted CR LF (two bytes)
    qsizetype total = gbk::byteLength(text);
    qsizetype breaks = 0;
    // Start byte (1-based) of each unit is found by walking; texts here are short notes.
    for (qsizetype at = n + 1; at <= total; at += n + 1) {
        qsizetype start = 1;
        size_t u = 0;
        while (start + (units[u].pos == kBreak ? 2 : units[u].width) <= at) {
            start += units[u].pos == kBreak ? 2 : units[u].width;
            ++u;
        }
        const int width = units[u].pos == kBreak ? 2 : units[u].width;
        size_t insertAt;
        if (start == at && width >= 2 && units[u].pos != kBreak)
            insertAt = u;              // the character starts here: the line keeps n bytes
        else if (start < at)
            insertAt = u;              // inside a character: before its first byte
        else if (units[u - 1].pos != kBreak && units[u - 1].width == 1)
            insertAt = u - 1;          // a one-byte character: one byte earlier
        else
            insertAt = u;              // the byte before ends a character: break here
        units.insert(units.begin() + qsizetype(insertAt), Unit{kBreak, 0, 2});
        total += 2;
        ++breaks;
    }
    QString out;
    out.reserve(text.size() + 2 * breaks);
    for (const Unit &unit : units) {
        if (unit.pos == kBreak)
            out += QStringLiteral("\r\n");
        else
            out += QStringView(text).mid(unit.pos, unit.len);
    }
    return out;
}

// The first occurrence is replaced again and again, the search starting anew each time, so an
// occurrence that a replacement makes with the text in front of it is replaced too ("aab",
// "ab" -> "b" gives "b"). Where that would never end (`to` holds `from`, or the replacements
// keep making `from`: "aab", "ab" -> "bbaa"), the text is replaced in one pass instead.
QString ReplaceAll(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return text;
    QString once = text;
    once.replace(from, to, Qt::CaseSensitive);
    if (to.contains(from))
        return once;
    // Nothing before the first occurrence can hold `from` after it is replaced, except what
    // overlaps the replacement: the next search starts there.
    const qsizetype longest = 8 * (text.size() + to.size()) + 64;
    const qsizetype steps = (text.size() + 1) * (text.size() + 1) + 64;
    QString out = text;
    qsizetype done = 0;
    for (qsizetype at = out.indexOf(from); at >= 0;
         at = out.indexOf(from, qMax<qsizetype>(0, at - from.size() + 1))) {
        if (++done > steps || out.size() > longest)
            return once;
        out.replace(at, from.size(), to);
    }
    return out;
}

bool IsDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t.at(i) < u'0' || t.at(i) > u'9')
            return false;
    const int year = t.left(4).toInt();
    return year >= 1 && QDate(year, t.mid(5, 2).toInt(), t.mid(8, 2).toInt()).isValid();
}

bool CheckDateText(const QString &text, const QString &caption)
{
    if (text.isEmpty())
        return false;
    if (IsDateText(text))
        return true;
    ShowPrompt(QStringLiteral("错误的") + caption + QStringLiteral(",正确的") + caption
               + QStringLiteral("格式是:\"2000-09-18\" "));
    return false;
}
