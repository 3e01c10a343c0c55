#pragma once
#include <QColor>
#include <QString>

// The program-wide variables: one value each for the whole run. The start-up, logon,
// enrolment and settings code writes them; every window reads them.

// The SQL dialect handed to every query and condition builder.
enum TSqlType { urStandard };

extern QString CurrentUserId;       // USE_ID of the logged-on user ("G001" until logon)
extern QString CurrentUserName;     // USE_NAME, written into CREATE_NAME, EDIT_NAME, VERIFY_NAME
extern bool IsAdministrator;        // SYS_USER is "是"
extern QString CurrentCompanyName;  // COMPANY_NAME of the company row "G001"
extern QString CurrentWorkingDate;  // "yyyy-mm-dd"
extern QString DatabaseFolder;      // the directory of the alias "ViroZoro"
extern QString DataFolder;          // DatabaseFolder without its last component
extern QString TempFolder;          // the system's folder for temporary files
extern QString CurrentImeName;      // the input method the edit controls switch to

extern QColor DefaultBrowseColor;   // data controls in browse state
extern QColor DefaultFocusColor;    // the control that has the focus
extern QColor DefaultEditColor;     // data controls in edit state
extern QColor DefaultLabelColor;    // labels of the windows' framework component
extern QString FontLanguage;        // "GB"
extern TSqlType SqlDialect;
extern int ChildShowMode;           // 90: windows stay on top unless NotTopShow is set

extern int MainClientWidth;         // the main window's client size once maximised
extern int MainClientHeight;

// Switches read from the settings at start.
extern int SaleReceiptMode;         // "销售收款方式": 0 cash sales, 1 receipts by bill
extern int PurchasePaymentMode;     // "采购付款方式": the same values
extern int CostPriceMethod;         // "成本价格方式": 0 to 3
extern int InPriceMode;             // "入库价格方式": 0 cost price, 1 sale price
extern int OutPriceMode;            // "出库价格方式"
extern bool FinancialFormat;        // money columns drawn ledger-style
extern bool DateDescending;         // lists sorted by date newest first
extern bool StockOutReminder;       // "启动出库大于库存提醒"

extern QString ProductIdCaption;    // captions of the product and employee code and name
extern QString ProductNameCaption;
extern QString EmployeeIdCaption;
extern QString EmployeeNameCaption;
extern QString UnitCaption;         // "单位"
extern QString StatusBarText;       // first panel of the main window's status bar

extern bool AliasMissing;           // the alias check at start failed
extern bool JustEnrolled;           // the first-run enrolment ran in this run

// Nesting counters of the menu lock (LockMainMenu, LockSecondMenu).
extern int MainMenuLockCount;
extern int MainMenuLockCount2;
extern int SecondMenuLockCount;
extern int SecondMenuLockCount2;

// Sets every variable to its value at start (done once before any window exists).
void InitProgramVariables();
