#pragma once
#include "Fun/QXStockUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "registers/fields/FieldConfigUnit.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TBillEntryForm;
class TBillListForm;
class TDataSet;
class TDataSetUpdateObject;
class TQXQuery;
struct TCodeTreeMember;
class TSelectCodeTreeForm;

// A money column of the list: the header column, the line layout field that must be laid out
// for it to be listed, its caption (empty: that line field's caption) and its name in the bill
// prints (empty: the column itself).
struct TBillListMoneyColumn
{
    QString Column, LineField, Caption, BillPrintName;
};

// The row colours of a list by status and kind (receipt kind or any other): the background of
// a cell that is not selected and the font of a selected one; an invalid colour leaves the
// grid's own.
struct TBillRowColours
{
    QColor UnapprovedReceipt, UnapprovedOther, ApprovedReceipt, ApprovedOther;
    QColor SelectedUnapprovedReceipt, SelectedUnapprovedOther, SelectedApprovedReceipt,
        SelectedApprovedOther;
};

// A value shown whatever the bill's kind: taken from one column on a receipt-kind bill and
// from another on every other bill (the in/out bills' direction-free amounts).
struct TBillKindValue
{
    QString Field, OnReceipt, Otherwise;
};

// What one family of bill lists (purchase, sale, in/out) differs in: its tables and columns,
// the partner it joins (provider or client; none for in/out bills) and the tree the bills are
// filed under (the partner's regions or the in/out types), its captions, messages, settings
// and the default rows of its layouts. The list window, the column builder and the delete
// cascade read everything family-specific from here.
struct TBillListMember
{
    TBillFamily Family = TBillFamily::Purchase;

    // Window and rights.
    QString FormName;    // "StockEndproductForm": grid layout key, print binding
    QString Caption;     // "产品采购单据管理窗口"
    QString ComposeName; // "产品采购管理"
    QString ProgramName; // "产品采购单据管理"
    QString FindCaption; // "产品采购单据"
    QString GridLayoutTable;     // "SYS_STOCK_ENDPRODUCT_TABLE"
    QString LineGridLayoutTable; // "SYS_STOCK_ENDPRODUCT_DETAIL_TABLE"
    bool SecondMenuLock = false; // the sale window locks the menu group of kind 1
    // While its entry window is open the sale list holds all three of its openers (增加F5,
    // 编辑F6 and 单据产品明细资料); the others hold the one pressed.
    bool EntryHoldsEveryOpener = false;

    // Tables.
    QString MasterTable, DetailTable, PayTable;
    QString AttachmentStem; // "STOCK": the bill's document rows
    // The sale delete and the delete from one provider's bills also clear the documents of
    // bills gone.
    bool SweepOrphanDocuments = false;

    // The partner (none: the bills are filed under the tree's code column of the header).
    QString PartnerStem;      // "PROVIDER" / "CLIENT": the column prefix
    QString PartnerTable;     // "QX_PROVIDER_TABLE"
    QString RegionTable;      // "QX_PROVIDER_REGION_TABLE" / "QX_INTO_TYPE_TABLE"
    QString RegionRootName;   // "厂商区域"
    // The tree's code and name columns in the header and the tree table ("INTO_TYPE_ID",
    // "INTO_TYPE_NAME"); empty: the partner's region columns.
    QString TreeIdField, TreeNameField;
    // The tree name's column described after the bill date when the header layout lacks it.
    QString TreeNameCaption;
    QString HeaderAlias = QStringLiteral("A"); // of the header table in the list statement
    const TCodeTreeMember *RegionTree = nullptr;
    // The region picker handed to the entry window, and the one of the move command (the sale
    // move may file a bill under the root itself).
    std::function<std::unique_ptr<TSelectCodeTreeForm>(QWidget *owner)> MakeRegionPicker, MakeMovePicker;
    // The condition of a region node's subtree on the alias's region column.
    TSqlCondition (*RegionCondition)(const QString &code, int level, const QString &alias) = nullptr;
    QString ReceiptType, ReturnType; // "采购入库", "采购退货"

    // Columns of the header: the seven money columns in their order (cost, money, discount,
    // actual, tax, amount due, paid), the calculated unpaid amount and the shown-positive
    // names of each (cost has none computed).
    QString CostMoney, Money, Kickback, Should, Tax, TaxShould, Paid, Owe;
    QString NMoney, NKickback, NShould, NTax, NTaxShould, NPaid, NOwe, NCost;
    // The line layout's fields whose captions head the money columns (money ... amount due).
    QStringList LineCaptionFields;
    QString LineQuantityField; // "NDETAIL_STOCK_NUMBER": the line layout must hold it
    // Extra header columns of the family (the sale bill's points), after the paid amount.
    QStringList ExtraNumberColumns;
    // The money columns after the bill date, in their order; the fields moved right behind the
    // bill date (in their order); the calculated values chosen by the bill's kind.
    std::vector<TBillListMoneyColumn> MoneyColumns;
    QStringList AfterDateFields;
    std::vector<TBillKindValue> KindValues;
    // Every stored header column in the design order of the list (empty: derived, see
    // HeaderColumns).
    QStringList StoredHeaderColumns;
    // The bill number's footer counts the bills (else the bill type's does).
    bool CountOnBillId = false;
    // The bill type column's width in characters (0: the field's own width).
    int BillTypeWidth = 8;
    // The header layout's fields take their places in layout order behind STATUS and BILL_TYPE.
    bool LayoutOrdersFields = false;
    TBillRowColours RowColours;
    // The grid's own colour, its title row's and its footer's (invalid: the grid's default).
    QColor GridColor, GridFixedColor, GridFooterColor;

    // Layouts.
    QString MasterLayoutTable, DetailLayoutTable, PartnerLayoutTable;
    std::vector<TFieldConfigRow> MasterDefaults, DetailDefaults, PartnerDefaults;
    // The partner layout's caption of a field when that layout has no row at all (purchase:
    // the built-in provider captions; sale: none).
    QString (*BuiltInPartnerCaption)(const QString &fieldName) = nullptr;
    // The partner's kind offered as a find-only entry after the name (the client kind).
    QString PartnerKindField, PartnerKindKey;
    // Where a missing partner phone column gets its find kind "BS": after the bill date
    // (purchase) or after the partner name (sale).
    bool PhoneSearchableAfterDate = true;
    // Header layout rows of the paid and unpaid amounts are left out without payments (sale).
    bool SkipPaymentRowsWithoutPayments = false;
    QString DefaultPaidCaption, DefaultUnpaidCaption; // "已付金额", "未付金额"
    int (*PaymentMode)() = nullptr; // 1 payments per bill, 0 none
    // The list of one partner's bills: the partner's number and name are described hidden and
    // not printed (the title names the partner), the columns the layout lacks are not added,
    // the unit is searched as text, and the sort is asked only with two sortable fields.
    bool OnePartner = false;
    // The partner's number and name rows of the header layout are searched through find-only
    // entries on the partner's record id ("LS"), their own find kinds cleared (one
    // provider's purchase bills).
    bool PartnerKeyFindEntries = false;
    // A find whose list cannot be opened leaves the list on its former rows and condition
    // (one provider's purchase bills); otherwise the list stays empty.
    bool FailedFindKeepsRows = false;
    QString DefaultSort = QStringLiteral(" ORDER BY A.BILL_ID,A.BILL_DATE");

    // Settings.
    QString AutoNumberSetting; // "产品采购单"
    QString MoneyDecimalsKey, PriceDecimalsKey;
    QString TaxRateKey; // of the default tax rate (empty: the money decimals' key)

    // Program-wide captions the family publishes.
    void (*PublishHeaderCaption)(const QString &field, const QString &caption) = nullptr;
    void (*PublishPartnerCaption)(const QString &field, const QString &caption) = nullptr;
    void (*PublishPaymentCaptions)(const QString &paid, const QString &unpaid) = nullptr;

    // The move to another tree node runs the header's checks before it posts (in/out); the
    // others post it without them.
    bool MoveChecked = false;
    // Messages.
    QString NoBillToMove, OnlyUnapprovedMove, PaymentsRefuseDelete, NoPartnerCard,
        NoBillDocuments, NoBillPayments, PaymentRightsRefusal, PartnerRequired;
    QString SettingsHeaderChoice, SettingsLineChoice;
    QString PaymentComposeName, PaymentProgramName;
    // The payments window of a bill captions the partner from the partner layout (sale), not
    // from the bill header layout.
    bool PaymentsOverPartnerLayout = false;

    // Printing.
    QString PrintKey, PrintTitle, ExportName;
    int ExportColumnLimit = 48; // 0: every print field
    // The export's column totals: under the columns whose field name contains one of these.
    QStringList ExportTotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("BILL_NUMBER")};

    // The list query's update objects, generated values and checks, and the entry window's
    // lines (the entry side's configuration routine of the family).
    void (*SetUpQueries)(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                         bool autoNumber) = nullptr;

    // Find dialog pickers: the phone condition on the partner alias, the partner by name
    // (none: no picker), the remembered values of the header text fields ("PickStockBillTextField").
    int (*AskPhone)(QString &value, TSqlCondition &condition, const QString &alias) = nullptr;
    int (*PickPartnerByName)(QString &value, QString &id) = nullptr;
    int (*PickPartnerKind)(QString &value, QString &id) = nullptr;
    QString TextFieldPicker;
    // Approved bills with an unpaid amount drawn in the owed font (sale, receipts per bill).
    bool OwedFontOnApproved = false;

    // The layout windows of the family: shown modally over the layout's data set, true when
    // the layout was changed (none: "设置" offers nothing yet).
    std::function<bool(QWidget *owner, TQXQuery &layout)> EditHeaderLayout, EditLineLayout;

    // The partner's card over the partner layout (read-only).
    std::function<void(QWidget *owner, const QString &recordId, TDataSet *layout)> OpenPartnerCard;

    // The entry window of the family, shown modally over the list (none: the open commands
    // stay disabled).
    std::function<void(TBillListForm &list)> OpenEntryWindow;
    // The family's entry window, made for a list that fills and shows it itself.
    std::function<std::unique_ptr<TBillEntryForm>(QWidget *owner)> MakeEntryWindow;

    // The list of one partner's bills (OnePartner): its window's name (the entry window's
    // print binding finds the list query under it), the caption of its payments button, the
    // program-wide caption of the partner's number or name in its title (with the default)
    // and how the partner's row shows what an approval changed in it (written through the
    // register's update object of those columns alone).
    QString WindowName;
    QString PayButtonCaption;
    QString (*PartnerTitleCaption)(const QString &field) = nullptr;
    void (*RefreshPartner)(TQXQuery &partner, TDataSetUpdateObject *update) = nullptr;

    // Derived names.
    bool HasPartner() const { return !PartnerStem.isEmpty(); }
    // The header's tree code column and the tree's name column.
    QString TreeId() const { return TreeIdField.isEmpty() ? PartnerRegionId() : TreeIdField; }
    QString TreeName() const { return TreeNameField.isEmpty() ? PartnerRegionName() : TreeNameField; }
    QString PartnerId() const { return PartnerStem + QStringLiteral("_ID"); }
    QString PartnerName() const { return PartnerStem + QStringLiteral("_NAME"); }
    QString PartnerRecordId() const { return PartnerStem + QStringLiteral("_RECORD_ID"); }
    QString PartnerRegionId() const { return PartnerStem + QStringLiteral("_REGION_ID"); }
    QString PartnerRegionName() const { return PartnerStem + QStringLiteral("_REGION_NAME"); }
    QString PartnerRelation() const { return PartnerStem + QStringLiteral("_RELATION_NAME"); }
    QString PartnerPhone() const { return PartnerStem + QStringLiteral("_PHONE"); }
    QString PartnerAddress() const { return PartnerStem + QStringLiteral("_ADD"); }
    // "(BILL_STTAX_SHOULD_MONEY - BILL_STOCK_PAY_MONEY)": the unpaid amount in a find.
    QString UnpaidExpression() const
    {
        return QStringLiteral("(") + TaxShould + QStringLiteral(" - ") + Paid + QStringLiteral(")");
    }
    // The header's stored columns, in the design order of the list's fields.
    QStringList HeaderColumns() const;
};

// The members.
const TBillListMember &PurchaseBillListMember();
const TBillListMember &SaleBillListMember();
// The in/out bills under the in/out types.
const TBillListMember &InOutBillListMember();
// The sale bills of one client.
const TBillListMember &ClientSaleBillListMember();
// The purchase bills of one provider.
const TBillListMember &ProviderPurchaseBillListMember();
// The read-only lists of one provider's purchase bills and one client's sale bills behind a
// summary row.
const TBillListMember &ProviderPurchaseBillViewMember();
const TBillListMember &ClientSaleBillViewMember();
