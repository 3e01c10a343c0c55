#pragma once
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test: the database folder, the alias file and any files the test makes.
// Everything is removed when the object goes. While it lives, the environment variable
// DUZAZOR_ALIAS_FILE points at its own alias file, so no test touches the user's data.
class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir &) = delete;
    TempDataDir &operator=(const TempDataDir &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Folder the alias "ViroZoro" names in this test's alias file.
    QString databaseDir() const { return filePath("db"); }
    QString aliasFile() const { return filePath("alias.ini"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldAliasFile;
    bool m_hadAliasFile = false;
};
