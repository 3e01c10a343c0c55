#pragma once
#include <QString>
#include <QStringView>

namespace text {

// Whether two names (of fields, columns, tables) are the same but for case, as
// QString::compare with Qt::CaseInsensitive has it. Names of another length differ; ASCII
// letters are folded here, unit by unit, so that most names that differ are told at their first
// units; a name with any other character is left to Qt's folding.
inline bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t p = x[i], q = y[i];
        if (p == q)
            continue;
        if (p >= 0x80 || q >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if ((p | 0x20) != (q | 0x20) || (p | 0x20) < u'a' || (p | 0x20) > u'z')
            return false;
    }
    return true;
}

// The name in upper case, as QString::toUpper has it; a name of ASCII without a small letter
// (as most are) is handed back as it is, shared, without Qt's case tables.
inline QString upperName(const QString &name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'a' && u <= u'z'))
            return name.toUpper();
    }
    return name;
}

} // namespace text
