#pragma once
#include <QString>

// The alias file stands in for the engine's configuration: an INI file with one section per
// alias and the key PATH naming the alias's directory, for example
//   [ViroZoro]
//   PATH=/home/user/.local/share/duzazor/db
// It is the file named by the environment variable DUZAZOR_ALIAS_FILE, else
// ${XDG_CONFIG_HOME:-~/.config}/duzazor/alias.ini.
namespace db {

inline const QString kAliasName = QStringLiteral("ViroZoro");
inline const QString kDatabaseName = QStringLiteral("ZIVavuRiroRizi");

QString aliasFilePath();
// Whether the alias file has the alias (names compare without regard to case).
bool aliasExists(const QString &alias);
// The alias's directory; empty when the file or the alias is missing.
QString aliasPath(const QString &alias);
// Writes (or replaces) the alias in the alias file, creating the file and its folder.
// Returns false when the file cannot be written.
bool writeAlias(const QString &alias, const QString &directory,
                const QString &aliasFile = aliasFilePath());

} // namespace db
