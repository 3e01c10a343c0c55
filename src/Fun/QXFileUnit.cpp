/*
 * Defines the program-wide variables and gives them their starting values. The definitions carry
 * no values; InitProgramVariables assigns them all, and the constant `initialised` at the end runs
 * it while the program's static objects are being built. A static object in another file may be
 * built earlier and must not count on these values.
 */
#include "Fun/QXFileUnit.h"
#include "Fun/CompanyContactUnit.h"

// Definitions in one file are initialised from top to bottom, so a new QString belongs above
// `initialised`; below it, it would be assigned before it was constructed.
QString CurrentUserId;
QString CurrentUserName;
bool IsAdministrator;
QString CurrentCompanyName;
QString CurrentCompanyPhone;
QString CurrentCompanyFax;
QString CurrentCompanyAddress;
QString CurrentWorkingDate;
QString DatabaseFolder;
QString DataFolder;
QString TempFolder;
QString CurrentImeName;

QColor DefaultBrowseColor;
QColor DefaultFocusColor;
QColor DefaultEditColor;
QColor DefaultLabelColor;
QString FontLanguage;
TSqlType SqlDialect;
int ChildShowMode;

int MainClientWidth;
int MainClientHeight;

int SaleReceiptMode;
int PurchasePaymentMode;
int CostPriceMethod;
int InPriceMode;
int OutPriceMode;
bool FinancialFormat;
bool DateDescending;
bool StockOutReminder;

QString ProductIdCaption;
QString ProductNameCaption;
QString EmployeeIdCaption;
QString EmployeeNameCaption;
QString UnitCaption;
QString StatusBarText;

bool AliasMissing;
bool JustEnrolled;

int MainMenuLockCount;
int MainMenuLockCount2;
int SecondMenuLockCount;
int SecondMenuLockCount2;

// Each variable defined above is assigned here, so another call would also reset the logged-on
// user and the menu lock counters.
void InitProgramVariables()
{
    CurrentUserId = QStringLiteral("G001");
    CurrentUserName = QStringLiteral("未登录用户");
    IsAdministrator = false;
    CurrentCompanyName = QStringLiteral("未登记单位");
    CurrentCompanyPhone.clear();
    CurrentCompanyFax.clear();
    CurrentCompanyAddress.clear();
    CurrentWorkingDate.clear();
    DatabaseFolder.clear();
    DataFolder.clear();
    TempFolder.clear();
    CurrentImeName.clear();

    // The hex notes give the bytes as blue, green, red, the reverse of QColor's arguments: $F1FAFE
    // is blue 241, green 250, red 254.
    DefaultBrowseColor = QColor(254, 250, 241); // $F1FAFE
    DefaultFocusColor = QColor(199, 247, 248);  // $F8F7C7
    DefaultEditColor = QColor(238, 253, 253);   // $FDFDEE
    DefaultLabelColor = QColor(190, 253, 183);  // $B7FDBE
    FontLanguage = QStringLiteral("GB");
    SqlDialect = urStandard;
    ChildShowMode = 90;

    MainClientWidth = 0;
    MainClientHeight = 0;

    // Both modes start as receipts or payments by bill, not cash, until the settings are read.
    SaleReceiptMode = 1;
    PurchasePaymentMode = 1;
    CostPriceMethod = 0;
    InPriceMode = 0;
    OutPriceMode = 0;
    FinancialFormat = false;
    DateDescending = false;
    StockOutReminder = false;

    ProductIdCaption.clear();
    ProductNameCaption.clear();
    EmployeeIdCaption.clear();
    EmployeeNameCaption.clear();
    UnitCaption = QStringLiteral("单位");
    StatusBarText = QStringLiteral("晴川duzazor");

    AliasMissing = false;
    JustEnrolled = false;

    MainMenuLockCount = 0;
    MainMenuLockCount2 = 0;
    SecondMenuLockCount = 0;
    SecondMenuLockCount2 = 0;
}

namespace {
// The values hold from the start, before any window exists.
const bool initialised = (InitProgramVariables(), true);
} // namespace
