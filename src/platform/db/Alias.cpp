/*
 * Finds, reads and writes the INI file that maps an alias to a directory. The readers check that
 * the file exists before opening it, and readers and writer share one case-blind section search.
 */
#include "platform/db/Alias.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace db {
namespace {

// Returns the section name as spelled in the file, since that spelling builds the key; empty when
// none matches.
QString findGroup(QSettings &ini, const QString &alias)
{
    const QStringList groups = ini.childGroups();
    for (const QString &g : groups) {
        if (g.compare(alias, Qt::CaseInsensitive) == 0)
            return g;
    }
    return QString();
}

} // namespace

QString aliasFilePath()
{
    const QString env = qEnvironmentVariable("DUZAZOR_ALIAS_FILE");
    if (!env.isEmpty())
        return env;
    // Reached only when the first variable is unset or empty; an empty XDG_CONFIG_HOME also falls
    // back to the home folder.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/duzazor/alias.ini");
}

bool aliasExists(const QString &alias)
{
    const QString file = aliasFilePath();
    if (!QFileInfo::exists(file))
        return false;
    QSettings ini(file, QSettings::IniFormat);
    return !findGroup(ini, alias).isEmpty();
}

QString aliasPath(const QString &alias)
{
    const QString file = aliasFilePath();
    if (!QFileInfo::exists(file))
        return QString();
    QSettings ini(file, QSettings::IniFormat);
    const QString group = findGroup(ini, alias);
    if (group.isEmpty())
        return QString();
    return ini.value(group + QStringLiteral("/PATH")).toString();
}

bool writeAlias(const QString &alias, const QString &directory, const QString &aliasFile)
{
    QDir().mkpath(QFileInfo(aliasFile).absolutePath());
    QSettings ini(aliasFile, QSettings::IniFormat);
    // Writing "VIROZORO" over an existing [ViroZoro] updates that section instead of adding a
    // second one.
    QString group = findGroup(ini, alias);
    if (group.isEmpty())
        group = alias;
    ini.setValue(group + QStringLiteral("/PATH"), directory);
    // QSettings delays its writing, so the status tells of a failed write only after this.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace db
