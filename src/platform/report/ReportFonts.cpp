/*
 * Maps font families to installed ones, so that text still draws on a machine without the design's
 * fonts. installedFont goes through installedFamily, which caches its answers and turns to
 * cjkFallback for a missing or empty family.
 */
#include "platform/report/ReportFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace report {

namespace {

QString cjkFallback()
{
    // The static runs the search once per process; an empty result means that no Simplified
    // Chinese family was found.
    static const QString family = [] {
        const QStringList preferred = {"WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                       "Noto Serif CJK SC", "Source Han Sans SC",
                                       "AR PL UMing CN", "WenQuanYi Zen Hei"};
        for (const QString &name : preferred) {
            if (QFontDatabase::hasFamily(name))
                return name;
        }
        // Any family that writes Simplified Chinese.
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return chinese.isEmpty() ? QString() : chinese.first();
    }();
    return family;
}

} // namespace

QString installedFamily(const QString &family)
{
    // The cache is shared by all callers, so the lock is held from the lookup to the insert.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(family);
    if (it != cache.constEnd())
        return *it;
    // Stays as the answer when there is no fallback either.
    QString result = family;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        const QString fallback = cjkFallback();
        if (!fallback.isEmpty())
            result = fallback;
    }
    cache.insert(family, result);
    return result;
}

QFont installedFont(const QFont &font)
{
    QFont f = font;
    // Replaces the family list only; size, weight and style are kept.
    f.setFamilies({installedFamily(font.family())});
    return f;
}

} // namespace report
