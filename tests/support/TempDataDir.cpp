/*
 * Sets up a folder with its own alias file and points DUZAZOR_ALIAS_FILE at it until destruction.
 */
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>

TempDataDir::TempDataDir()
    : m_dir(QDir::tempPath() + "/duzazor-test-XXXXXX")
{
    // qgetenv gives an empty array for both an unset and an empty variable; the flag lets the
    // destructor tell them apart.
    m_hadAliasFile = qEnvironmentVariableIsSet("DUZAZOR_ALIAS_FILE");
    m_oldAliasFile = qgetenv("DUZAZOR_ALIAS_FILE");
    QDir().mkpath(databaseDir());
    QFile alias(aliasFile());
    if (alias.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        alias.write("[ViroZoro]\nPATH=");
        alias.write(QFile::encodeName(databaseDir()));
        alias.write("\n");
    }
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(aliasFile()));
}

TempDataDir::~TempDataDir()
{
    if (m_hadAliasFile)
        qputenv("DUZAZOR_ALIAS_FILE", m_oldAliasFile);
    else
        qunsetenv("DUZAZOR_ALIAS_FILE");
}
