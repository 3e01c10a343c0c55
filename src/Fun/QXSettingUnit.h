#pragma once
#include <QList>
#include <QString>

// The configuration read from the database: named settings in SYS_ID_TABLE, the decimals,
// rounding rule and default tax rate per window key in QX_DECIMAL_TABLE, the quantity
// decimals per product unit, the working date and the sale-point rules. A failing read raises
// the engine's error to the caller (and on to the application exception handler).

// ---- Named settings -----------------------------------------------------------------------

// AUTO_ID of the setting; the empty text when there is no row.
QString GetSetting(const QString &name);
// True only when the setting is exactly "是"; a missing row, "" and "否" are off.
bool GetSettingFlag(const QString &name);
// Writes the value (update when the row is there, else insert; never a second row). On
// failure shows "参数保存过程发生错误" and returns false; the stored value is unchanged.
[[nodiscard]] bool SaveSetting(const QString &name, const QString &value);

// The initial password of a new user: the setting "DefaultUserPassword" as stored, "864" (its
// shipped value) when the row is missing or empty.
QString GetDefaultUserPassword();

// How a setting is read.
enum class TSettingKind {
    Switch, // GetSettingFlag
    Number, // StrToMoney of the text, rounded to an integer; the default when the row is missing
    Title   // the text; its own name when missing or empty
};

struct TSettingInfo
{
    const char *name;        // NAME_ID
    TSettingKind kind;
    int missingNumber;       // Number: the value of a missing row
};

// Every setting the program reads, with the value a missing row gives.
const QList<TSettingInfo> &KnownSettings();

// A Number setting: the default of KnownSettings() when the row is missing (0 for a name not
// in the list), else StrToMoney of the stored text rounded to an integer (empty gives 0).
int GetSettingNumber(const QString &name);
// A Title setting: the stored text, or the name itself when missing or empty.
QString GetSettingTitle(const QString &name);

// ---- Decimals per window ------------------------------------------------------------------

// Window keys of QX_DECIMAL_TABLE read by the program.
namespace DecimalKey {
inline const QString PurchaseAmount = QStringLiteral("产品采购单据"); // also purchase tax rate
inline const QString PurchasePrice = QStringLiteral("产品采购单价");
inline const QString SaleAmount = QStringLiteral("产品销售单据");     // also sale tax rate
inline const QString SalePrice = QStringLiteral("产品销售单价");
inline const QString InOutAmount = QStringLiteral("产品入出库单据");
inline const QString InOutPrice = QStringLiteral("产品入出库单价");
inline const QString StockAmount = QStringLiteral("库存产品金额");
inline const QString StockPrice = QStringLiteral("库存产品单价");
inline const QString PurchaseLineTax = QStringLiteral("产品采购单"); // line queries by type
inline const QString SaleLineTax = QStringLiteral("产品销售单");
inline const QString InOutTax = QStringLiteral("产品入出库金额");
} // namespace DecimalKey

// DECIMAL_NUMBER (read with StrToMoney, rounded) and SET_ABANDON of the window key; 1 and
// "四舍五入" when the key has no row.
void GetMoneyDecimals(const QString &windowKey, int &decimals, QString &rule);
// SELL_TAX of the window key as text; "0" when the key has no row, "" when it is blank.
QString GetSellTax(const QString &windowKey);

// ---- Quantity decimals per unit -----------------------------------------------------------

// DECIMAL_NUMBER of the unit, 2 when it has no row. Each unit is read once and kept for the
// run (exact text comparison), so a change made during the run is seen after a restart.
int GetUnitDecimals(const QString &unit);
// Empties the kept unit decimals (the main window does so when it goes).
void ClearUnitDecimalsCache();

// ---- Working date and start-up switches ---------------------------------------------------

// CurrentWorkingDate := today, "yyyy-mm-dd".
void LoadWorkingDate();

// Switches several windows read, held for the run. Loaded at start-up by LoadProgramSwitches
// and again by the windows that change them.
extern bool TaxRateByProductType;      // "税率按产品类别"
extern bool KindDiscountByProductType; // "客户产品类别折扣"

// Loads TaxRateByProductType, KindDiscountByProductType and the points rules
// (LoadIntegralSettings), so that they hold from the first bill of the run.
void LoadProgramSwitches();

// A number in the plain text form the bill windows hand to stock posting: up to 15
// significant digits, no separators, no exponent for ordinary amounts ("2.5", "-58.5", "0").
QString FloatToText(double value);

// ---- Sale points --------------------------------------------------------------------------
// The point rules, held for the run (QX_SET_INTEGRAL_TABLE and the setting "积分设置").
extern int MoneyPerPoint;       // BUY_MONEY_INTEGRAL, 0 at start
extern int MinPointsAmount;     // BUY_MIN_INTEGRAL, 0 at start
extern QString PointDecimals;   // USE_DECIMAL_INTEGRAL: "是" for points with 2 decimals
extern bool PointsEnabled;      // "积分设置"

// Loads PointsEnabled and the rules; without a rules row the rules keep their values.
void LoadIntegralSettings();

// The points a sale amount earns: "" without points (switched off, or MoneyPerPoint 0); "0"
// below MinPointsAmount (by absolute value); else amount / MoneyPerPoint with 2 decimals, or
// the rounded amount divided with the fraction cut off. A return gives negative points.
QString SalePoints(double amount);
