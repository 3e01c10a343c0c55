#pragma once
#include "Fun/SqlConditionUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "platform/data/Field.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class TField;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectPrintTableForm;
class TLineQueryForm;
struct TBillListMember;
struct TCellAttr;
struct TCodeTreeMember;
struct TGridDrawState;
using TTreeNode = class QTreeWidgetItem;

// A field of a line query's data set: stored, calculated, or a name looked up by LookupKey
// (the product type's from the product types, any other from the member's region table).
struct TLineQueryField
{
    QString Name;
    TFieldType Type = ftString;
    int Size = 0;
    TFieldKind Kind = fkData;
    QString LookupKey;
};

// A value the find dialog asks the window to pick for one of its entries.
enum class TLineQueryPick {
    ProductType,    // the product-type tree picker: the subtree condition on A.ENDPRODUCT_TYPE_ID
    ProviderRegion, // the provider-region tree picker: the subtree on B.PROVIDER_REGION_ID
    ClientRegion,   // the client-region tree picker: the subtree on B.CLIENT_REGION_ID
    Employee,       // the employee picker: the condition on the handling employee
    LineText,       // the values stored for a line text field (TextPicker + the field's digit)
    ClientKind,     // the client kinds (the builder compares the kind's code)
    ClientByName,   // the clients by name
    BillText,       // the values stored for a bill text field (the in/out bills')
    IntoType,       // the in/out type tree picker: the subtree on B.INTO_TYPE_ID
    ProviderByName, // the providers by name
    EmployeeName,   // the employee picker: the chosen name as the value
};

// A button of the link bar under the grid of a member that has its own (the per-partner sums).
struct TLineQueryLink
{
    QString Name, Caption; // "SpeedButton2", "付款明细资料"
    // The click on a list that is not empty (the button is held disabled meanwhile).
    std::function<void(TLineQueryForm &form)> Click;
    // Whether the window it opens exists yet (none: always).
    std::function<bool()> Available;
};

// What a member with a grouped statement adds: one row per group of the statement's rows
// (per partner, per in/out type), the columns and layouts of its own, its own link bar.
struct TLineQueryGrouping
{
    QString GroupBy;            // " GROUP BY B.PROVIDER_ID,B.PROVIDER_NAME,B.PROVIDER_RECORD_ID"
    // The list of a cancelled first find: a condition no row meets, and its order.
    QString Nothing, NothingSort;
    // Default rows of the layouts the member reads, written into empty tables at creation.
    std::function<void()> Seed;
    // The descriptions, printable fields and sort choices over the bill family's layouts and
    // the rows of the summed records' own layout (SummedLayout's); the default field order
    // (none: the fields' declared order).
    std::function<TBillListColumns(const TBillListLayouts &layouts, const std::vector<TFieldConfigRow> &summed)>
        BuildColumns;
    std::function<const TFieldMember &()> SummedLayout; // none: no layout of their own
    std::function<void(TLineQueryForm &form)> ArrangeFields;
    std::vector<TLineQueryLink> Links;
    // A row whose value of this field is below 0 is drawn in red (empty: no colours).
    QString RedBelowZero;
    // The spreadsheet totals: the columns whose name holds one of these.
    QStringList TotalMarks;
    // Print opens the report chooser on an empty list too (otherwise nothing happens).
    bool PrintsEmpty = false;
    // The find dialog offers an entry only when its name is a column of the table its
    // qualifier stands for (alias, table).
    std::vector<std::pair<QString, QString>> FindTables;
};

// What one line query differs in. The window (TLineQueryForm) lists the rows of Statement
// narrowed by the find condition and by the subtree of the selected tree node, sorted by the
// user's choice, with the columns of Columns. Further members (grouped statements, in/out
// lines) add what they need here, each with a default that leaves the others unchanged.
struct TLineQueryMember
{
    // Window, rights and layout storage.
    QString FormName;         // "StockProviderRegionQueryForm": the form key and the grid's layout name
    QString Caption;          // "产品采购分区查询管理窗口"
    QString ComposeName, ProgramName; // the rights pair
    QString GridLayoutTable;  // "SYS_STOCK_REGION_QUERY_TABLE"
    QString GridLayoutName;   // the columns stored under another form's name (empty: FormName)
    QString FindCaption;      // "产品采购明细" (the dialog adds "查找窗口")
    int TitleHeight = 0;      // the find text's strip (0: as high as its text)
    int StripHeight = 0;      // the buttons' strip, its buttons as high (0: as high as they are)

    // The bill family: layouts and their default rows, the partner, its card, the region
    // table, the row colours, the document owner and the decimals keys.
    const TBillListMember *Bills = nullptr;
    // The partner layout's default rows where this window's differ from the family's (empty:
    // the family's).
    std::vector<TFieldConfigRow> PartnerDefaults;

    // The rows: the fixed head of the statement (the joins and their conditions), the data
    // set's fields in their declared order (a column of the statement not among them never
    // shows) and the calculated copies of stored values (shown, stored).
    QString Statement;
    std::vector<TLineQueryField> Fields;
    std::vector<std::pair<QString, QString>> ShownCopies;
    // Calculated copies of stored amounts rounded by the money decimals (the in/out costs).
    std::vector<std::pair<QString, QString>> RoundedCopies;
    // The default order of the fields (none: ArrangeLineQueryFields).
    void (*Arrange)(const TLineQueryLayouts &layouts, TDataSet &query) = nullptr;
    // The cost amount and profit of a sale line (SELL_COST_MONEY, SELL_GAIN_MONEY), computed
    // with the currency right only and placed with the cost price behind the amount with tax.
    bool SaleCosts = false;
    QString DefaultSort = QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID");
    // Made visible after every opening, whatever the layouts say.
    QStringList AlwaysShown;

    // The tree on the left and the condition of a node's subtree on TreeAlias's code column.
    QString TreeRootName;     // "厂商区域"
    const TCodeTreeMember *Tree = nullptr;
    TSqlCondition (*TreeCondition)(const QString &code, int level, const QString &alias) = nullptr;
    QString TreeAlias;
    // The tree's own background (invalid: the tree's default) and its hand cursor.
    QColor TreeColor;
    bool TreeHandCursor = false;

    // Columns, built at creation or, where they depend on the currency right, at first show.
    const TLineQueryColumnMember *Columns = nullptr;
    bool ColumnsAtShow = false;

    // The find dialog's pickers by entry.
    std::vector<std::pair<QString, TLineQueryPick>> Pickers;
    QString TextPicker; // "PickStockTextField"
    // The picker's title for text field n (none: the line text field's caption).
    std::function<QString(int n)> TextPickerCaption;

    // A grouped statement (none: one row per line).
    const TLineQueryGrouping *Grouping = nullptr;

    // Drill-downs: the bill of the current row (none: the button stays disabled), the
    // documents' refusal on an empty list.
    std::function<void(TLineQueryForm &form, QPushButton *button)> OpenBill;
    QString BillButtonCaption, PartnerButtonCaption; // "相关产品采购单据", "相关厂商资料" (none: no button)
    QString NoDocuments;

    // Printing.
    QString ReportKey, PrintTitle, ExportName;
    QStringList TotalMarks{QStringLiteral("NDETAIL")}; // exported columns given their totals
};

// The line query window: a module window with the member's code tree on the left, the find
// text above the grid, the lines found with their column sums, and four drill-downs from the
// current line (bill, documents, partner card, product card), or a grouped member's own link
// bar. The window reads only; it writes default rows into empty layout tables and, through its
// grid, the user's columns.
class TLineQueryForm : public TQXDForm
{
    Q_OBJECT
public:
    TLineQueryForm(const TLineQueryMember &member, QWidget *owner);
    ~TLineQueryForm() override;

    const TLineQueryMember &Member;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *Panel6, *Panel3;
    QPushButton *SpeedButton2; // the bill
    QPushButton *SpeedButton4; // the documents
    QPushButton *SpeedButton1; // the partner card
    QPushButton *SpeedButton5; // the product card
    TFindFormDialog *FindFormDialog;

    // The lookup sources and the layouts the drill-downs hand on.
    std::unique_ptr<TQXQuery> QyRegion, QyEndProductType, QyPartnerFieldName;

    TBillListLayouts Layouts;
    TBillListColumns Columns;
    // The find dialog's descriptions (it keeps a reference): the stored columns searched.
    TFieldsDataArray FindFields;
    // The find condition (empty: none), the node selected and the node the list was built for.
    TSqlCondition FindCondition;
    QString CurrentNodeId, CurrentNodeName, BuiltNodeId;
    TTreeNode *CurrentNode = nullptr;
    int MoneyDecimals = 1;
    QString MoneyRule;

    std::unique_ptr<TSelectCodeTreeForm> TreePicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;
    // Runs the report chooser (tests drive it); empty: shown modally.
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    void FormShow() override;
    void ArrangeFields();
    void BuildFixedColumns();
    // Builds the statement (find, subtree, sort) and opens it; nothing when the list is open
    // for the selected node already.
    void OpenLineQuery();
    void QXTreeViewChange(TTreeNode *node);
    void button_findClick(QObject *sender);
    void FindFormDialogPopupWindow(QString &value, QString &id, QString &field, TSqlCondition &condition);
    void QueryCalcFields();
    void DBGrid1ApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);
    void button_printClick(QObject *sender);
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton5Click();

    // The statement the list was last opened with.
    TSqlCondition Statement() const { return m_statement; }
    // The rows behind the current row of a grouped list: its key column equal to the row's
    // value, under the find condition; the tree node does not narrow them.
    TSqlCondition CurrentRowCondition(const QString &keyColumn) const;
    // The link bar's button of that name (grouped members), null when none.
    QPushButton *LinkButton(const QString &name) const;
    bool Creating() const { return m_creating; }

private:
    TLineQueryLayouts lineLayouts() const;
    bool m_creating = true;
    bool m_columnsBuilt = false;
    // The fields the calculation reads and writes, found once: shown copies and rounded copies
    // (shown, stored); quantity, cost price, amount with tax, cost amount, profit.
    std::vector<std::pair<TField *, TField *>> m_copies, m_rounded;
    std::array<TField *, 5> m_costs{};
    TSqlCondition m_statement;
    std::vector<QPushButton *> m_links;
};

// A member's columns over the given layouts (the cost columns with `moneyRight`) and, for a
// grouped member, the rows of its summed records' layout.
TLineQueryLayouts LineQueryLayoutsOf(const TBillListLayouts &layouts, bool moneyRight);
TBillListColumns LineQueryColumns(const TLineQueryMember &member, const TBillListLayouts &layouts, bool moneyRight,
                                  const std::vector<TFieldConfigRow> &summed);
// The columns on a fresh installation: over the default rows, without the columns that only
// users with the money right see (a first-run template prints for every user).
TBillListColumns FreshLineQueryColumns(const TLineQueryMember &member);

// The members.
const TLineQueryMember &PurchaseRegionLineQuery();
const TLineQueryMember &PurchaseTypeLineQuery();
const TLineQueryMember &SaleTypeLineQuery();
const TLineQueryMember &SaleRegionLineQuery();
const TLineQueryMember &InOutProductTypeLineQuery();
const TLineQueryMember &InOutIntoTypeLineQuery();
// The per-partner sums: payments per provider, receipts per client, sale bills per client,
// purchase bills per provider.
const TLineQueryMember &PurchasePaymentSum();
const TLineQueryMember &SaleReceiptSum();
const TLineQueryMember &SaleBillSum();
const TLineQueryMember &PurchaseBillSum();
// The in/out bill headers per in/out type.
const TLineQueryMember &InOutBillSum();
