#pragma once
#include "Fun/QXDialogLinks.h"
#include "Fun/SqlConditionUnit.h"

#include <QList>
#include <QString>

// The pickers that the find dialogs' value buttons open (their PopupWindow handlers call
// them with Value, ID and a caption or alias): the remembered values of a spare text field,
// the client, provider, gift-name and client-kind name pickers, the tree pickers with their
// subtree conditions, the phone conditions and the stock-limit value chooser. Typed texts
// are matched as text: bound as values, with "%" and "_" meaning themselves. A failing
// statement raises the engine's error after the pick window is freed.

// Captions of the client and provider number and name fields, set by the client and
// provider windows from their field layouts (empty at start: the grid shows the column name).
extern QString ClientIdCaption;
extern QString ClientNameCaption;
extern QString ProviderIdCaption;
extern QString ProviderNameCaption;

// ---- Remembered-value pickers ------------------------------------------------------------
// One design for the 110 value-list tables QX_<stem>_TEXT_FIELD<n>_TABLE: the pick window
// lists the field's remembered values that contain the typed text, sorted. On OK `ID` becomes
// "0" and `Value` the chosen value; on cancel both stay; with nothing found the prompt
// "不能找到符合查找条件的" + caption, both unchanged.

struct TValueListPicker
{
    QString Name;   // "PickProductTextField1"
    QString Table;  // "QX_ENDPRODUCT_TEXT_FIELD1_TABLE"
    QString Column; // "ENDPRODUCT_TEXT_FIELD1"
};

// The families: picker name stem, value-list table stem, column stem, count.
#define QX_VALUE_LIST_FAMILIES(X)                                                      \
    X(PickProductTextField, "QX_ENDPRODUCT", "ENDPRODUCT", 6)                          \
    X(PickEmployeeTextField, "QX_EMPLOYEE", "EMPLOYEE", 12)                            \
    X(PickProviderTextField, "QX_PROVIDER", "PROVIDER", 6)                             \
    X(PickStockBillTextField, "QX_STOCK_BILL", "BILL", 4)                              \
    X(PickStockTextField, "QX_STOCK", "STOCK", 2)                                      \
    X(PickDetailTextField, "QX_DETAIL", "DETAIL", 2)                                   \
    X(PickProviderProductTextField, "QX_PENDPRODUCT", "ENDPRODUCT", 3)                 \
    X(PickStockPayTextField, "QX_STOCK_PAY", "STOCK_PAY", 4)                           \
    X(PickProviderTruckTextField, "QX_PTRUCK", "TRUCK", 12)                            \
    X(PickProviderDemandTextField, "QX_PDEMAND", "DEMAND", 12)                         \
    X(PickClientTextField, "QX_CLIENT", "CLIENT", 6)                                   \
    X(PickClientTruckTextField, "QX_CTRUCK", "TRUCK", 12)                              \
    X(PickClientDemandTextField, "QX_CDEMAND", "DEMAND", 12)                           \
    X(PickClientProductTextField, "QX_CENDPRODUCT", "ENDPRODUCT", 3)                   \
    X(PickSellPayTextField, "QX_SELL_PAY", "SELL_PAY", 4)                              \
    X(PickSellBillTextField, "QX_SELL_BILL", "BILL", 4)                                \
    X(PickSellTextField, "QX_SELL", "SELL", 2)                                         \
    X(PickBillTextField, "QX_BILL", "BILL", 4)

// Every member, in the order of the families.
const QList<TValueListPicker> &ValueListPickers();
// The member of that name (any letter case), or nullptr.
const TValueListPicker *FindValueListPicker(const QString &name);

void PickValueListValue(const TValueListPicker &picker, QString &Value, QString &ID,
                        const QString &caption);
// By the member's name; an unknown name raises EDatabaseError.
void PickRememberedValue(const QString &pickerName, QString &Value, QString &ID,
                         const QString &caption);

// The members by name: PickProductTextField1 (Value, ID, caption) ... PickBillTextField4.
#define QX_PICKER_MEMBER(Stem, n)                                                      \
    inline void Stem##n(QString &Value, QString &ID, const QString &caption)           \
    {                                                                                  \
        PickRememberedValue(QStringLiteral(#Stem #n), Value, ID, caption);             \
    }
#define QX_PICKERS_2(Stem) QX_PICKER_MEMBER(Stem, 1) QX_PICKER_MEMBER(Stem, 2)
#define QX_PICKERS_3(Stem) QX_PICKERS_2(Stem) QX_PICKER_MEMBER(Stem, 3)
#define QX_PICKERS_4(Stem) QX_PICKERS_3(Stem) QX_PICKER_MEMBER(Stem, 4)
#define QX_PICKERS_6(Stem) QX_PICKERS_4(Stem) QX_PICKER_MEMBER(Stem, 5) QX_PICKER_MEMBER(Stem, 6)
#define QX_PICKERS_12(Stem)                                                            \
    QX_PICKERS_6(Stem) QX_PICKER_MEMBER(Stem, 7) QX_PICKER_MEMBER(Stem, 8)             \
    QX_PICKER_MEMBER(Stem, 9) QX_PICKER_MEMBER(Stem, 10) QX_PICKER_MEMBER(Stem, 11)    \
    QX_PICKER_MEMBER(Stem, 12)
#define QX_PICKER_FAMILY(Stem, table, column, count) QX_PICKERS_##count(Stem)
QX_VALUE_LIST_FAMILIES(QX_PICKER_FAMILY)
#undef QX_PICKER_FAMILY

// ---- Name pickers: 0 after a pick, 1 when nothing was found or the window was cancelled ---
int PickClientByName(QString &Value, QString &ID);
int PickProviderByName(QString &Value, QString &ID);
int PickGiftName(QString &Value, QString &ID);  // ID "G"
int PickClientKind(QString &Value, QString &ID); // every kind, whatever is typed

// ---- Tree pickers: 0 on OK, 1 when cancelled ------------------------------------------------
// The caller's picker window (kept between calls); `name` gets the node's name, `condition`
// the subtree condition on the alias's code column.
int PickClientRegionCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                              const QString &alias);
int PickProductTypeCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                             const QString &alias);
int PickProviderRegionCondition(TTreePickerLink &picker, QString &name,
                                TSqlCondition &condition, const QString &alias);
int PickIntoTypeCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                          const QString &alias);

// ---- Phone conditions: 0 on OK, 1 when cancelled --------------------------------------------
// The typed number as a blank-separated word of the phone text (the stored text has a blank
// before and after it): "(COL LIKE ? ESCAPE '\' OR COL LIKE ? ESCAPE '\')" with "% n %" and
// "% n" bound. An alias that is not a plain name raises EConvertError.
int AskClientPhoneCondition(QString &Value, TSqlCondition &condition, const QString &alias);
int AskProviderPhoneCondition(QString &Value, TSqlCondition &condition, const QString &alias);

// ---- Stock-limit value choosers ---------------------------------------------------------
// Either the product's stock column (Value = the stock caption, ID = "ENDPRODUCT_NUMBER") or
// the text typed into the number window (Value = ID = the text as typed; the find dialog
// takes it only when it reads as a number).
void PickMinNumberValue(QString &Value, QString &ID, const QString &fieldCaption,
                        const QString &stockCaption);
void PickMaxNumberValue(QString &Value, QString &ID, const QString &fieldCaption,
                        const QString &stockCaption);

// A typed text as a LIKE pattern that matches it literally under ESCAPE '\'.
QString EscapeLikeText(const QString &text);
