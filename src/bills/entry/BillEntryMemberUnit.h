#pragma once
#include "Fun/QXStockUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/BillPanelsUnit.h"

#include <QString>

#include <array>
#include <functional>

class TDataSet;
struct TBillTotalsColumns;

// What one kind of bill entry window (purchase, sale; the in/out bills join the same way)
// differs in: its names, texts and the few rules of its own. The window, its panels, its
// arithmetic, save, totals and approval are one design over these tables.
struct TBillEntryMember
{
    TBillFamily Family = TBillFamily::Purchase;
    TBillPanelNames Panels;
    // Panels of their own (in/out); none: the bill panels of `Panels`.
    TFieldMember (*HeaderPanel)() = nullptr;
    TFieldMember (*LinePanel)() = nullptr;
    QString FormCaption;  // "产品采购单据录入编辑窗口"
    QString FormName;     // the window's object name
    QString GridFormName; // the key of the grid's per-user layout
    // The set of program-wide text-field captions (BillHeaderTextCaption) and the stem of the
    // line's text fields ("STOCK_TEXT_FIELD" made the member's by Name).
    int CaptionKind = 0;
    QString LineTextStem = QStringLiteral("STOCK_TEXT_FIELD");
    QString MasterTable, DetailTable;
    QString ReceiptType, ReturnType; // "采购入库", "采购退货": any type but the first is a return
    QString NewReceiptItem, NewReturnItem;
    QString ReceiptTitle, ReturnTitle;
    QString ReceiptBillWord, ReturnBillWord, ReceiptLineWord, ReturnLineWord;
    QString StartBillWord, StartLineWord;
    int TitleWidth = 810;
    // The partner of the header: its record id column, its name column, its picker's region.
    QString PartnerRecordId, PartnerName, PartnerId, PartnerRegionId, PartnerRegionName;
    QStringList PartnerCopied; // columns the fixed partner's row gives a new bill
    QString PayTable;          // payments or receipts of a bill: its partner stays
    QString PrintKey, PrintNewText;
    int MasterPrintFrom = 48;  // entry of the first header print field
    QString NoLineCostMessage;
    QString GridLayoutTable;
    QString CostPriceColumn;
    QString CostPriceHint; // the price box's button
    // The line columns of the eleven boxes (TLineBox order; "" for a calculated one) and the
    // fields the boxes are filled from (shown positive).
    std::array<QString, LineBoxCount> BoxColumns, BoxShown, BoxNames;
    // Two column sets (in/out): a bill not of the receipt type keeps its figures, positive, in
    // these columns and its cost price in ReturnCostPriceColumn; the columns of the other set
    // hold 0. Empty: one set, a return's figures negated.
    std::array<QString, LineBoxCount> ReturnBoxColumns;
    QString ReturnCostPriceColumn;
    bool TwoColumnSets() const { return !ReturnBoxColumns[0].isEmpty(); }
    // The price and tax-rate boxes are plain boxes over their bound twins like the others
    // (in/out, whose twins show values derived from the stored ones); else they are the
    // bound edits themselves.
    bool PlainPriceAndRate = false;
    // The in/out line arithmetic (TBillLineRounding::inOutRules).
    bool InOutRules = false;
    // Every new line takes the default tax rate, its box placed or not (in/out); else only
    // while the rate box is placed.
    bool DefaultTaxRateAlways = false;
    // The save of the typed boxes (texts in TLineBox order) into the line's columns for the
    // bill type; none: the one-set rule (the boxes with the sign of the bill type).
    std::function<void(TDataSet &line, const QString &billType,
                       const std::array<QString, LineBoxCount> &texts)>
        WriteLine;
    // The product column whose value a pick proposes as the price for the bill type; none:
    // the sale price under SaleRules, else the cost price.
    std::function<QString(const QString &billType)> ProposedPrice;
    // Enter in the header's spare dates checks their text first (else only a blank one
    // opens the picker, in/out).
    bool SpareDatesCheckedOnEnter = true;
    // The header column a new bill takes the window's NewBillRegionId into (the partner's
    // region; the in/out type).
    QString NewBillTreeColumn;
    // A unit price column without a footer sum (the sale price).
    bool PriceWithoutFooter = false;
    // Sale: the money decimals enter the line arithmetic, the pick prices for the client and
    // the bill's points follow its totals.
    bool SaleRules = false;
    const TBillTotalsColumns *Totals = nullptr;
    // A bill kept by a delete answered No (no lines to choose from) has its totals brought up
    // to its lines too (in/out); else only a bill whose delete choice was closed.
    bool TotalsWhenDeleteDeclined = false;
    // Save refusals ("%1": the partner's or the product field's current caption).
    QString PartnerMissing, PartnerUnrecorded, ProductIdMissing, ProductNameMissing;
    const QString *PartnerCaption = nullptr;
    // The bill type whose lines may ask the stock question (the one taking goods out).
    QString StockOutType;
    // The decimals keys of its money and prices.
    QString MoneyKey, PriceKey;

    bool IsReceipt(const QString &billType) const { return billType == ReceiptType; }
    // The line column of a box and the cost-price column on a bill of `billType`.
    const QString &BoxColumn(TLineBox box, const QString &billType) const;
    const QString &CostColumn(const QString &billType) const;
    // Purchase name made the member's (STOCK -> SELL, PROVIDER -> CLIENT).
    QString Name(const char *purchaseName) const;
};

const TBillEntryMember &PurchaseEntryMember();
const TBillEntryMember &SaleEntryMember();
// The warehouse in/out bills: no partner, positive figures kept in the in- or out-columns
// (bills/entry/members/InOutBillUnit.h), the stock question on "出库单据".
const TBillEntryMember &InOutEntryMember();
