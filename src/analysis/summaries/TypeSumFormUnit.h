#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/QXStockUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "analysis/ledger/LedgerDrillDownUnit.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QColor>
#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class TFindFormDialog;
class TMemoryDataSet;
class TQX3DLabel;
class TQXNDBGrid;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
struct TCodeTreeMember;
struct TFieldMember;
using TTreeNode = class QTreeWidgetItem;

// The summaries of bill lines in two modes, one grid in place of the other: one row per product
// type ("按产品类别汇总") or one row per product ("按产品名称汇总"), over the lines of a tree
// node (product types or partner regions) and the find condition. A member record says which
// lines, which tree, which type rows and which texts.

// The list of stock products of one code and name (the product button while products are not
// told apart by specification): the product detail view ShowProductDetails unless another is
// installed; with none installed that button opens the product card.
void InstallProductListOpener(std::function<void(TQXQuery *source, QPushButton *button)> opener);

enum class TTypeRows {
    // The node's own type, then every type with lines under each child, child by child.
    OwnAndChildTypes,
    // One row per top-level product type with lines, its whole subtree summed.
    TopLevelTypes,
};

// The lines a summary adds up.
struct TSumLines
{
    TBillFamily Family;
    QString DetailTable, MasterTable;
    // The summed line columns, each under its own name, and the copies the grids show.
    QStringList Sums, Shown;
    // Sums of expressions over the lines (name, expression), after Sums.
    std::vector<std::pair<QString, QString>> ComputedSums;
    // Shown copies of sums (shown, summed), each placed behind the field After: rounded by
    // the money decimals of MoneyDecimalsKey in the type rows, as summed in the product rows.
    struct TRounded
    {
        QString Shown, Summed, After;
    };
    std::vector<TRounded> Rounded;
    QString MoneyDecimalsKey;
    // Number columns of the type rows' shape that no statement fills.
    QStringList Spares;
    // The cost of the lines and the profit on them (the sale lines), under the money right.
    bool Costs = false;
    const TSumColumnMember &(*Columns)() = nullptr;
    const TFieldMember &(*PartnerLayout)() = nullptr; // none: the lines have no partner
    // The rows the summary writes into an empty partner layout (none: the layout's own).
    std::vector<TFieldConfigRow> (*PartnerSeedRows)() = nullptr;
    QString GridLayoutTable;
    QString FindCaption;
    QString LinesButton; // "产品采购明细资料"
    QString PartnerNameEntry; // the find entry picked by name
    int (*PickPartnerByName)(QString &value, QString &id) = nullptr;
    QString TextField, TextPicker; // "STOCK_TEXT_FIELD", "PickStockTextField": + "1" / "2"
    // The line list behind a row (the ledger's registry of line lists: a button stays
    // disabled while its list is not registered).
    TLedgerLineList LineList = TLedgerLineList::Purchase;
    // The bill text fields' picker (+ "1" to "4"; empty: none), the in/out bills'.
    QString BillTextPicker;
    // The product rows' order when none is chosen (empty: code, name, the first and third sums).
    QString DefaultProductOrder;
    QStringList TotalMarks{QStringLiteral("NDETAIL")}; // exported columns given their totals
    // The line layout orders the type rows' fields alone, from the first position (else the
    // fields of both row kinds, with one running position).
    bool TypeRowsOrderedAlone = false;
};

struct TSumMember
{
    QString FormKey, Caption, ComposeName, ProgramName;
    const TSumLines *Lines = nullptr;
    const TCodeTreeMember *Tree = nullptr;
    QString RootCaption;
    TSqlCondition (*TreeCondition)(const QString &code, int level, const QString &alias) = nullptr;
    QString TreeAlias;
    QString Marker; // the last-built node after a find: no node has it
    TTypeRows TypeRows = TTypeRows::OwnAndChildTypes;
    QString TypeGridForm, ProductGridForm;
    // Printing: report keys, design titles, export names of the type and product rows.
    QString TypeReport, ProductReport, TypeDesign, ProductDesign, TypeExport, ProductExport;
    // The find dialog's tree picker: its field, its window, its subtree condition and alias.
    QString PickerField;
    std::function<std::unique_ptr<TSelectCodeTreeForm>()> MakePicker;
    TSqlCondition (*PickerCondition)(const QString &code, int level, const QString &alias) = nullptr;
    QString PickerAlias;
    // Find entries the window cannot pick (its tree chooses them).
    QStringList NotSearched;
    // The client kind entry of the sale summaries.
    bool ClientKind = false;
    // "按产品类别汇总" builds the type rows before it places the buttons (else after).
    bool TypeRowsBeforeButtons = false;
    // The tree's own colour, with a hand cursor (invalid: the framework's look).
    QColor TreeColor;
};

class TTypeSumForm : public TQXAnalyzeForm
{
    Q_OBJECT
public:
    TTypeSumForm(const TSumMember &member, QWidget *owner);
    ~TTypeSumForm() override;

    const TSumMember &Member;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1, *DBGrid2; // type rows, product rows
    QPushButton *SpeedButton4, *SpeedButton5;
    QRadioButton *RadioButton3, *RadioButton4;
    std::unique_ptr<TMemoryDataSet> QyTypeSum;
    std::unique_ptr<TQXDataSource> DSTypeSum;
    std::unique_ptr<TQuery> QyEndProductType; // the type names
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    // The layouts: header, lines, partner.
    std::unique_ptr<TQXQuery> QyFieldNameMaster, QyFieldNameDetail, QyPartnerFieldName;
    TSumColumns Columns;
    // Runs the report chooser (tests drive it); empty: shown modally.
    std::function<void(class TSelectPrintTableForm &)> RunPrintChooser;

    QString NodeId, NodeName, TypeNodeId, ProductNodeId;
    int NodeLevel = 0;
    TSqlCondition FindCondition, TreeCondition;
    // The subtree condition of TypeNodeId, the node the type rows were built for.
    TSqlCondition TypeTreeCondition;
    QString ProductOrder;
    bool Creating = true;
    int MoneyDecimals = 2;
    QString MoneyRule;

    bool TypeMode() const;
    void FormShow() override;
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);
    void RadioButton3Click();
    void RadioButton4Click();
    void QXTreeViewChange(TTreeNode *node);
    void OpenProductSum();
    void BuildTypeSum();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void FindFormDialogPopupWindow(QString &value, QString &id, QString &field, TSqlCondition &condition);

    // The statements (benchmarks and tests read them): the product rows under the tree and the
    // find condition, and the grouped sums the type rows are made of.
    TSqlCondition ProductStatement() const;
    TSqlCondition TypeStatement(const TSqlCondition &where) const;

private:
    TLineQueryLayouts Layouts() const;
    void PlaceButtons();
    void ShowGrid(bool typeRows);
    bool AskFind();
    QString SumList() const;
    void AppendTypeRow(const QString &type, const QVariantList &sums);
    void ArrangeFields();
    QString TypeName(const QString &code) const;

    QWidget *m_strip = nullptr; // the drill-down buttons' strip
    std::unique_ptr<TSelectCodeTreeForm> m_picker;
    std::unique_ptr<TSelectEmployeeForm> m_employees;
};

// The columns of a summary's lines on a fresh installation: over the default layout rows,
// products told apart by code and name, without the columns that only users with the money
// right see (a first-run template prints for every user).
TSumColumns FreshSumColumns(const TSumLines &lines);

// The members.
const TSumMember &StockEndproductTypeSumMember();
const TSumMember &StockProviderRegionSumMember();
const TSumMember &SellEndproductTypeSumMember();
const TSumMember &SellClientRegionSumMember();
const TSumMember &IntOutSumMember();
const TSumMember &IntOutTypeSumMember();

// "产品采购分类统计报表窗口", "产品采购分区统计报表窗口", "产品销售分类统计报表窗口",
// "产品销售分区统计报表窗口".
class TStockEndproductTypeSumForm : public TTypeSumForm
{
public:
    explicit TStockEndproductTypeSumForm(QWidget *owner = nullptr)
        : TTypeSumForm(StockEndproductTypeSumMember(), owner) {}
};
class TStockProviderRegionSumForm : public TTypeSumForm
{
public:
    explicit TStockProviderRegionSumForm(QWidget *owner = nullptr)
        : TTypeSumForm(StockProviderRegionSumMember(), owner) {}
};
class TSellEndproductTypeSumForm : public TTypeSumForm
{
public:
    explicit TSellEndproductTypeSumForm(QWidget *owner = nullptr)
        : TTypeSumForm(SellEndproductTypeSumMember(), owner) {}
};
class TSellClientRegionSumForm : public TTypeSumForm
{
public:
    explicit TSellClientRegionSumForm(QWidget *owner = nullptr)
        : TTypeSumForm(SellClientRegionSumMember(), owner) {}
};

// "产品入出库明细统计报表窗口", "产品入出库分类统计报表窗口".
class TIntOutSumForm : public TTypeSumForm
{
public:
    explicit TIntOutSumForm(QWidget *owner = nullptr) : TTypeSumForm(IntOutSumMember(), owner) {}
};
class TIntOutTypeSumForm : public TTypeSumForm
{
public:
    explicit TIntOutTypeSumForm(QWidget *owner = nullptr) : TTypeSumForm(IntOutTypeSumMember(), owner) {}
};
