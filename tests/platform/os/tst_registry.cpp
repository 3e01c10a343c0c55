#include "platform/os/Registry.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QRect>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
// The registry of one test: its own INI file in the test's folder.
class RegistryScope
{
public:
    RegistryScope() { os::setRegistryFile(dir.filePath("registry.ini")); }
    ~RegistryScope() { os::setRegistryFile(QString()); }
    TempDataDir dir;
};
} // namespace

TEST(Registry, ValuesWrittenAreReadBackInTheTestsOwnScope)
{
    RegistryScope scope;
    {
        os::RegistryKey key;
        ASSERT_TRUE(key.isOpen());
        EXPECT_TRUE(key.writeString("VAZiviImes", QStringLiteral("中文 (简体) - 微软拼音")));
        EXPECT_TRUE(key.writeString("VAZiviData", "D:\\backup\\"));
        EXPECT_TRUE(key.writeString("VAZiviColor", "12615680"));
        EXPECT_TRUE(key.writeString("SetRepSumItemMoneyList", "2"));
        EXPECT_TRUE(key.writeString("VAZiviEmpty", ""));
        EXPECT_TRUE(key.writeString("a, list", "one, two"));
    }
    os::RegistryKey key; // a new opening reads what the file holds
    EXPECT_EQ(key.readString("VAZiviImes"), QStringLiteral("中文 (简体) - 微软拼音"));
    EXPECT_EQ(key.readString("VAZiviData"), "D:\\backup\\");
    EXPECT_EQ(key.readString("VAZiviColor"), "12615680");
    EXPECT_EQ(key.readString("SetRepSumItemMoneyList"), "2");
    EXPECT_TRUE(key.hasValue("VAZiviEmpty"));
    EXPECT_EQ(key.readString("VAZiviEmpty"), "");
    EXPECT_EQ(key.readString("a, list"), "one, two");
    EXPECT_TRUE(QFile::exists(scope.dir.filePath("registry.ini")));
}

TEST(Registry, NamesWithSeparatorsAreOneValueEach)
{
    RegistryScope scope;
    os::RegistryKey key;
    EXPECT_TRUE(key.writeString("a\\b", "1"));
    EXPECT_TRUE(key.writeString("a/b", "2"));
    EXPECT_TRUE(key.writeString("a%2Fb", "3"));
    EXPECT_EQ(key.readString("a\\b"), "1");
    EXPECT_EQ(key.readString("a/b"), "2");
    EXPECT_EQ(key.readString("a%2Fb"), "3");
    EXPECT_EQ(key.readString("a"), "");
}

TEST(Registry, MissingAndWrongTypeValuesReadAsEmpty)
{
    RegistryScope scope;
    {
        // Values of other kinds, as another program or an older copy might leave them.
        QSettings raw(scope.dir.filePath("registry.ini"), QSettings::IniFormat);
        raw.beginGroup("HKEY_LOCAL_MACHINE/SOFTWARE/REVAZIRORU");
        raw.setValue("VAZiviColor", QStringList{"1", "2"});
        raw.setValue("VAZiviData", QByteArray("\x01\x02", 2));
        raw.setValue("DORIzov", QRect(1, 2, 3, 4));
        raw.setValue("VAZiviImes/sub", "a sub-key, not a value");
    }
    os::RegistryKey key;
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.readString("nothing here"), "");
    EXPECT_FALSE(key.hasValue("nothing here"));
    EXPECT_EQ(key.readString("VAZiviColor"), "");
    EXPECT_EQ(key.readString("VAZiviData"), "");
    EXPECT_EQ(key.readString("DORIzov"), "");
    EXPECT_EQ(key.readString("VAZiviImes"), "");
}

TEST(Registry, DeletedValueIsGone)
{
    RegistryScope scope;
    os::RegistryKey key;
    key.writeString("DORIzov", "/pictures/back.jpg");
    EXPECT_TRUE(key.deleteValue("DORIzov"));
    EXPECT_FALSE(key.hasValue("DORIzov"));
    EXPECT_TRUE(key.deleteValue("DORIzov")) << "deleting a missing value is no failure";
    EXPECT_EQ(os::RegistryKey().readString("DORIzov"), "");
}

TEST(Registry, KeyThatCannotBeCreatedIsNotOpen)
{
    RegistryScope scope;
    // The registry file would need a folder where a plain file stands.
    QFile blocker(scope.dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    os::setRegistryFile(scope.dir.filePath("blocker/registry.ini"));
    os::RegistryKey key;
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(key.writeString("VAZiviImes", "x"));
    EXPECT_EQ(key.readString("VAZiviImes"), "");
}

TEST(Registry, EnvironmentVariableChoosesTheFile)
{
    TempDataDir dir;
    const QByteArray old = qgetenv("DUZAZOR_REGISTRY_FILE");
    qputenv("DUZAZOR_REGISTRY_FILE", dir.filePath("env.ini").toUtf8());
    EXPECT_EQ(os::registryFile(), dir.filePath("env.ini"));
    os::RegistryKey().writeString("VAZiviImes", "x");
    EXPECT_TRUE(QFile::exists(dir.filePath("env.ini")));
    os::setRegistryFile(dir.filePath("set.ini"));
    EXPECT_EQ(os::registryFile(), dir.filePath("set.ini")) << "the setter wins";
    os::setRegistryFile(QString());
    if (old.isEmpty())
        qunsetenv("DUZAZOR_REGISTRY_FILE");
    else
        qputenv("DUZAZOR_REGISTRY_FILE", old);
}
