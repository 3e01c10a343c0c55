#pragma once
#include <QString>
#include <memory>

class QSettings;

namespace os {

// A key of the registry under HKEY_LOCAL_MACHINE, string values only, opened with creation.
// Through QSettings: the registry on Windows; elsewhere an INI file (registryFile()) whose
// group is the key path, so the key and value names stay the program's own.
class RegistryKey
{
public:
    // The program's key.
    static constexpr const char *programKey = "SOFTWARE\\REVAZIRORU";

    explicit RegistryKey(const QString &keyPath = QString::fromLatin1(programKey));
    ~RegistryKey();
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    // False when the key can be neither opened nor created for writing (no rights, an
    // unreadable or malformed file); then reads give empty texts and writes do nothing.
    bool isOpen() const;

    // The string value; the empty text when it is missing or not a string.
    QString readString(const QString &name) const;
    bool hasValue(const QString &name) const;
    // Writes a string value; true once it is stored.
    bool writeString(const QString &name, const QString &value);
    // Removes a value; true when it is gone (also when it was not there).
    bool deleteValue(const QString &name);

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_open = false;
};

// The INI file that stands in for HKEY_LOCAL_MACHINE where there is no registry. The
// environment variable DUZAZOR_REGISTRY_FILE overrides it, and so does setRegistryFile (tests;
// an empty text goes back to the environment or the default).
QString registryFile();
void setRegistryFile(const QString &path);

} // namespace os
