#include "Fun/QXSettingUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Alias.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

bool TaxRateByProductType = false;
bool KindDiscountByProductType = false;
int MoneyPerPoint = 0;
int MinPointsAmount = 0;
QString PointDecimals;
bool PointsEnabled = false;

namespace {

int roundToInt(double value)
{
    return int(std::lround(value));
}

// The row's AUTO_ID; an invalid QVariant when the setting has no row. The name is read beside
// the value, so that an empty value is told from a missing row.
QVariant storedSetting(const QString &name)
{
    const QVariant row = GetSqlRow(
        db::kDatabaseName, QStringLiteral("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ?"),
        {name});
    return row.isNull() ? QVariant() : QVariant(row.toList().at(1).toString());
}

} // namespace

QString GetSetting(const QString &name)
{
    return storedSetting(name).toString();
}

QString GetDefaultUserPassword()
{
    const QString stored = GetSetting(QStringLiteral("DefaultUserPassword"));
    return stored.isEmpty() ? QStringLiteral("864") : stored;
}

bool GetSettingFlag(const QString &name)
{
    return GetSetting(name) == QStringLiteral("是");
}

bool SaveSetting(const QString &name, const QString &value)
{
    const bool present = storedSetting(name).isValid();
    const bool saved = present
        ? ExecSql(db::kDatabaseName,
                  QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = ? WHERE NAME_ID = ?"),
                  {value, name})
        : ExecSql(db::kDatabaseName,
                  QStringLiteral("INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES (?, ?)"),
                  {name, value});
    if (!saved) {
        ShowPrompt(QStringLiteral("参数保存过程发生错误"));
        return false;
    }
    return true;
}

const QList<TSettingInfo> &KnownSettings()
{
    using K = TSettingKind;
    static const QList<TSettingInfo> settings = {
        {"员工编号", K::Switch, 0},
        {"产品编号", K::Switch, 0},
        {"客户资料管理", K::Switch, 0},
        {"厂商资料管理", K::Switch, 0},
        {"产品销售单", K::Switch, 0},
        {"销售收款编号", K::Switch, 0},
        {"产品采购单", K::Switch, 0},
        {"采购付款编号", K::Switch, 0},
        {"产品入出库单据", K::Switch, 0},
        {"客户礼品赠送管理", K::Switch, 0},
        {"产品规格字段", K::Switch, 0},
        {"台帐型号规格", K::Switch, 0},
        {"非财务格式", K::Switch, 0},
        {"日期升序排序", K::Switch, 0},
        {"销售收款方式", K::Number, 1},
        {"采购付款方式", K::Number, 1},
        {"成本价格方式", K::Number, 0},
        {"入库价格方式", K::Number, 0},
        {"出库价格方式", K::Number, 0},
        {"税率按产品类别", K::Switch, 0},
        {"客户产品类别折扣", K::Switch, 0},
        {"整页打印", K::Switch, 0},
        {"启动最小库存提醒", K::Switch, 0},
        {"启动最大库存提醒", K::Switch, 0},
        {"启动出库大于库存提醒", K::Switch, 0},
        {"不自动数据备份", K::Switch, 0},
        {"积分设置", K::Switch, 0},
        {"GENDPRODUCT_MONTH_DATE", K::Number, 0},
        {"厂商联系人员", K::Title, 0},
        {"厂商相关事物", K::Title, 0},
        {"客户联系人员", K::Title, 0},
        {"客户相关事物", K::Title, 0},
    };
    return settings;
}

int GetSettingNumber(const QString &name)
{
    const QVariant stored = storedSetting(name);
    if (stored.isValid())
        return roundToInt(StrToMoney(stored.toString()));
    for (const TSettingInfo &info : KnownSettings()) {
        if (name == QString::fromUtf8(info.name))
            return info.missingNumber;
    }
    return 0;
}

QString GetSettingTitle(const QString &name)
{
    const QString title = GetSetting(name);
    return title.isEmpty() ? name : title;
}

void GetMoneyDecimals(const QString &windowKey, int &decimals, QString &rule)
{
    const QVariant row = GetSqlRow(
        db::kDatabaseName,
        QStringLiteral("SELECT DECIMAL_NUMBER, SET_ABANDON FROM QX_DECIMAL_TABLE WHERE FORM_NAME = ?"),
        {windowKey});
    if (row.isNull()) {
        decimals = 1;
        rule = QStringLiteral("四舍五入");
        return;
    }
    const QVariantList columns = row.toList();
    decimals = roundToInt(StrToMoney(columns.at(0).toString())); // blank reads as 0
    rule = columns.at(1).toString();
}

QString GetSellTax(const QString &windowKey)
{
    // The key is read beside the rate, so that a blank rate is told from a missing row.
    const QVariant row = GetSqlRow(
        db::kDatabaseName,
        QStringLiteral("SELECT FORM_NAME, SELL_TAX FROM QX_DECIMAL_TABLE WHERE FORM_NAME = ?"),
        {windowKey});
    if (row.isNull())
        return QStringLiteral("0");
    const QVariant tax = row.toList().at(1);
    if (tax.isNull())
        return QString();
    return tax.typeId() == QMetaType::QString ? tax.toString() : FloatToText(tax.toDouble());
}

namespace {
// Unit names and their decimals texts, appended together.
QStringList &unitNames()
{
    static QStringList names;
    return names;
}
QStringList &unitDecimals()
{
    static QStringList decimals;
    return decimals;
}
} // namespace

int GetUnitDecimals(const QString &unit)
{
    QStringList &names = unitNames();
    QStringList &decimals = unitDecimals();
    const qsizetype at = names.indexOf(unit); // exact, case-sensitive
    if (at >= 0)
        return roundToInt(StrToMoney(decimals.at(at)));

    const QVariant row = GetSqlRow(db::kDatabaseName,
                                   QStringLiteral("SELECT ENDPRODUCT_UNIT, DECIMAL_NUMBER FROM "
                                                  "QX_ENDPRODUCT_UNIT_TABLE WHERE ENDPRODUCT_UNIT = ?"),
                                   {unit});
    const QString text = row.isNull() ? QStringLiteral("2") : row.toList().at(1).toString();
    names.append(unit);
    decimals.append(text);
    return roundToInt(StrToMoney(text));
}

void ClearUnitDecimalsCache()
{
    unitNames().clear();
    unitDecimals().clear();
}

void LoadWorkingDate()
{
    // Reading the local date asks the system for its time zone each time (a file looked at),
    // which a loop of many appends feels: the date is read again once a second has passed
    // since it was read, or at once when local midnight has (or the clock went back).
    static QDate today;
    static qint64 readAt = 0, validUntil = 0; // milliseconds since the epoch
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= validUntil || now < readAt) {
        today = QDate::currentDate();
        const qint64 midnight = QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        readAt = now;
        validUntil = std::min(now + 1000, midnight);
    }
    CurrentWorkingDate = textformat::DateToStored(today);
}

void LoadProgramSwitches()
{
    TaxRateByProductType = GetSettingFlag(QStringLiteral("税率按产品类别"));
    KindDiscountByProductType = GetSettingFlag(QStringLiteral("客户产品类别折扣"));
    LoadIntegralSettings();
}

QString FloatToText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // As printf's %.15g: plain digits for every magnitude from 1e-4 to below 1e15, no
    // trailing zeros.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

void LoadIntegralSettings()
{
    PointsEnabled = GetSettingFlag(QStringLiteral("积分设置"));
    const QVariant row = GetSqlRow(db::kDatabaseName,
                                   QStringLiteral("SELECT BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
                                                  "USE_DECIMAL_INTEGRAL FROM QX_SET_INTEGRAL_TABLE"));
    if (row.isNull())
        return;
    const QVariantList columns = row.toList();
    // Whole numbers, halves to the even neighbour.
    MoneyPerPoint = int(RoundEven(StrToMoney(columns.at(0).toString())));
    MinPointsAmount = int(RoundEven(StrToMoney(columns.at(1).toString())));
    PointDecimals = columns.at(2).toString();
}

QString SalePoints(double amount)
{
    if (!PointsEnabled || MoneyPerPoint == 0)
        return {};
    if (std::fabs(amount) < MinPointsAmount)
        return QStringLiteral("0");
    if (PointDecimals == QStringLiteral("是"))
        return QString::number(amount / MoneyPerPoint, 'f', 2);
    const long long whole = RoundEven(amount); // halves to the even neighbour
    return QString::number(whole / MoneyPerPoint); // integer division cuts towards zero
}
