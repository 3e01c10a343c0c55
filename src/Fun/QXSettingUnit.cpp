#include "Fun/QXSettingUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXTreeUnit.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QStringList>

#include <cmath>

bool TaxByProductType = false;
bool DiscountByClientKind = false;

namespace {

db::Database &database()
{
    return db::Database::instance();
}

int roundToInt(double value)
{
    return int(std::lround(value));
}

// The row's AUTO_ID; an invalid QVariant when the setting has no row.
QVariant storedSetting(const QString &name)
{
    db::Statement st = database().prepare(
        QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = :NAME_ID"));
    st.bind(QStringLiteral("NAME_ID"), name);
    if (!st.step())
        return {};
    return st.text(0); // a NULL value reads as the empty text
}

} // namespace

QString GetSetting(const QString &name)
{
    return storedSetting(name).toString();
}

bool GetSettingFlag(const QString &name)
{
    return GetSetting(name) == QStringLiteral("是");
}

bool SaveSetting(const QString &name, const QString &value)
{
    try {
        const bool present = database()
                                 .value(QStringLiteral("SELECT COUNT(NAME_ID) FROM SYS_ID_TABLE "
                                                       "WHERE NAME_ID = :NAME_ID"),
                                        {{QStringLiteral("NAME_ID"), name}})
                                 .toLongLong() > 0;
        const QString sql = present
            ? QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = :AUTO_ID WHERE NAME_ID = :NAME_ID")
            : QStringLiteral("INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES (:NAME_ID, :AUTO_ID)");
        database().exec(sql, {{QStringLiteral("NAME_ID"), name}, {QStringLiteral("AUTO_ID"), value}});
    } catch (const EDatabaseError &) {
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
    db::Statement st = database().prepare(QStringLiteral(
        "SELECT DECIMAL_NUMBER, SET_ABANDON FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :FORM_NAME"));
    st.bind(QStringLiteral("FORM_NAME"), windowKey);
    if (!st.step()) {
        decimals = 1;
        rule = QStringLiteral("四舍五入");
        return;
    }
    decimals = roundToInt(StrToMoney(st.text(0)));
    rule = st.text(1);
}

QString GetSellTax(const QString &windowKey)
{
    db::Statement st = database().prepare(
        QStringLiteral("SELECT SELL_TAX FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :FORM_NAME"));
    st.bind(QStringLiteral("FORM_NAME"), windowKey);
    if (!st.step())
        return QStringLiteral("0");
    if (st.isNull(0))
        return QString();
    const QVariant v = st.value(0);
    return v.typeId() == QMetaType::QString ? v.toString() : FloatToText(v.toDouble());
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

    db::Statement st = database().prepare(QStringLiteral(
        "SELECT DECIMAL_NUMBER FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ENDPRODUCT_UNIT = :UNIT"));
    st.bind(QStringLiteral("UNIT"), unit);
    const QString text = st.step() ? st.text(0) : QStringLiteral("2");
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
    CurrentWorkingDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void LoadProgramSwitches()
{
    TaxByProductType = GetSettingFlag(QStringLiteral("税率按产品类别"));
    DiscountByClientKind = GetSettingFlag(QStringLiteral("客户产品类别折扣"));
    LoadIntegralSettings();
}

QString FloatToText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // 'g' writes plain digits for every magnitude from 1e-4 to below 1e15.
    return QString::number(value, 'g', 15);
}
