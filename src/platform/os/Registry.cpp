/*
 * Keeps string values under one key path in a QSettings object that lives as long as the
 * RegistryKey. On Windows this is the native registry; elsewhere it is an INI file found through
 * registryFile(), with the key path as its group. The constructor settles once whether the key is
 * usable, and the calls on values test that result before they touch the settings.
 */
#include "platform/os/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace os {

namespace {

QString &fileOverride()
{
    static QString path;
    return path;
}

// QSettings reads '/' and '\' in a key as sub-key separators; value names keep them as
// escapes, so any name is one value.
QString valueKey(const QString &name)
{
    QString key = name;
    // The percent sign is replaced first, or the escapes added below would be escaped again:
    // "a/b%" becomes "a/b%25" and then "a%2Fb%25".
    key.replace(QLatin1Char('%'), QLatin1String("%25"));
    key.replace(QLatin1Char('/'), QLatin1String("%2F"));
    key.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return key;
}

} // namespace

QString registryFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    const QString env = qEnvironmentVariable("DUZAZOR_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/duzazor/registry.ini");
}

void setRegistryFile(const QString &path)
{
    fileOverride() = path;
}

RegistryKey::RegistryKey(const QString &keyPath)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
#ifdef Q_OS_WIN
    m_settings = std::make_unique<QSettings>(QLatin1String("HKEY_LOCAL_MACHINE\\") + keyPath,
                                             QSettings::NativeFormat);
#else
    const QString file = registryFile();
    // The folder is made on opening, as a key is created when missing.
    QDir().mkpath(QFileInfo(file).absolutePath());
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    m_settings->beginGroup(QLatin1String("HKEY_LOCAL_MACHINE/") + group);
#endif
    m_open = m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::isOpen() const
{
    return m_open;
}

QString RegistryKey::readString(const QString &name) const
{
    if (!m_open)
        return QString();
    const QVariant v = m_settings->value(valueKey(name));
    // QSettings returns an INI value with an unquoted comma as a string list, so such a value
    // reads as empty text although hasValue() finds it.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool RegistryKey::hasValue(const QString &name) const
{
    return m_open && m_settings->contains(valueKey(name));
}

bool RegistryKey::writeString(const QString &name, const QString &value)
{
    if (!m_open)
        return false;
    m_settings->setValue(valueKey(name), value);
    // setValue() changes only the copy in memory; sync() writes it out, so that the status tested
    // next covers the write itself.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool RegistryKey::deleteValue(const QString &name)
{
    if (!m_open)
        return false;
    m_settings->remove(valueKey(name));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace os
