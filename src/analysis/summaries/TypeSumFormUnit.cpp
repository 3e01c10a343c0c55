/*
 * Sums bill lines over a tree of product types and shows them either as one row per type or as one
 * row per product, as two radio buttons choose. The type rows are copied from a grouped statement
 * into an in-memory set by BuildTypeSum; the product rows are read straight through Query by
 * OpenProductSum. Both work from the selected tree node and the shared FindCondition, and each
 * keeps the node it was last built for, so switching modes on an unchanged node costs no new
 * query. The constructor prepares sets, grids and tree; FormShow then builds the column lists,
 * asks for the first find and clears Creating, until which a tree change merely records its node.
 */
#include "analysis/summaries/TypeSumFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/QXTreeUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/products/SelectShowEndproductFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/ListPrintUnit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString kRoot = QStringLiteral("G001");
const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kFindPrefix = QStringLiteral("查找条件：");
// The drill-down button's left in the strip: alone (type mode), or with the stock button.
constexpr int kTypeModeLeft = 325;
// Also the margin that PlaceButtons leaves on both sides of the button pair, so changing it
// changes the width of the strip too.
constexpr int kProductModeLeft = 256;

// The static inside the function is made at the first call, so InstallProductListOpener can be
// called during start-up whatever the order in which other globals are built. One opener is shared
// by all windows of this kind.
std::function<void(TQXQuery *, QPushButton *)> &productListOpener()
{
    static std::function<void(TQXQuery *, QPushButton *)> opener = &ShowProductDetails;
    return opener;
}

QString typeField() { return QStringLiteral("ENDPRODUCT_TYPE_ID"); }

} // namespace

// Replaces the opener for windows already open as well, since it is read at the click. An empty
// function is allowed: SpeedButton5Click then shows the product card.
void InstallProductListOpener(std::function<void(TQXQuery *, QPushButton *)> opener)
{
    productListOpener() = std::move(opener);
}

TTypeSumForm::TTypeSumForm(const TSumMember &member, QWidget *owner)
    : TQXAnalyzeForm(owner), Member(member), QyTypeSum(std::make_unique<TMemoryDataSet>()),
      QyFieldNameMaster(std::make_unique<TQXQuery>(this)), QyFieldNameDetail(std::make_unique<TQXQuery>(this)),
      QyPartnerFieldName(std::make_unique<TQXQuery>(this))
{
    // Member.Lines is dereferenced here without a test, as Member.Tree is further down, so both
    // must be set before the window is made.
    const TSumLines &lines = *Member.Lines;
    setObjectName(Member.FormKey);
    setWindowTitle(Member.Caption);
    SizeToMainClient();
    ComposeName = Member.ComposeName;
    ProgramName = Member.ProgramName;
    button_analyze->hide();
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };

    // The layouts, seeded when empty.
    SeedBillLayouts(lines.Family);
    // The partner layout is optional. Other seed rows replace the defaults in this local copy
    // alone; later calls of PartnerLayout give the plain description again. Seeding has to come
    // before the layout queries are opened below, or they would read tables that are still empty.
    if (lines.PartnerLayout) {
        TFieldMember partner = lines.PartnerLayout();
        if (lines.PartnerSeedRows)
            partner.DefaultRows = lines.PartnerSeedRows();
        SeedDefaultRows(partner);
    }
    if (!lines.MoneyDecimalsKey.isEmpty())
        GetMoneyDecimals(lines.MoneyDecimalsKey, MoneyDecimals, MoneyRule);
    // The order by FIELD_ORDER matters beyond display: ArrangeFields walks the line layout row by
    // row and gives out field positions in that sequence.
    QyFieldNameMaster->SetStatement(TSqlCondition(QStringLiteral("SELECT  *  FROM  ") + BillHeaderLayoutTable(lines.Family) +
                                                  QStringLiteral(" ORDER BY FIELD_ORDER")));
    QyFieldNameDetail->SetStatement(TSqlCondition(QStringLiteral("SELECT  *  FROM  ") + BillLineLayoutTable(lines.Family) +
                                                  QStringLiteral(" ORDER BY FIELD_ORDER")));
    QyFieldNameMaster->Open();
    QyFieldNameDetail->Open();
    // Without a partner layout this query stays closed, and Layouts tells the two cases apart by
    // its Active state.
    if (lines.PartnerLayout)
        OpenFieldConfiguration(lines.PartnerLayout(), *QyPartnerFieldName);
    // Stays open as long as the window, because the name field of the type rows and TypeName both
    // look names up in it.
    QyEndProductType = OpenSql(kDb, QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));

    // The type rows, of the scratch table's shape: the type, its name, the sums and the copies.
    QyTypeSum->SetName(QStringLiteral("QyTypeSum"));
    // A lookup field: the name is found through the type code, so AppendTypeRow writes the code
    // and leaves the name alone.
    TField *name = QyTypeSum->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkLookup);
    name->SetKeyFields(typeField());
    name->SetLookupDataSet(QyEndProductType.get());
    name->SetLookupKeyFields(typeField());
    name->SetLookupResultField(QStringLiteral("ENDPRODUCT_TYPE_NAME"));
    QyTypeSum->AddField(typeField(), ftString, 16);
    for (const QString &f : lines.Sums + lines.Spares)
        QyTypeSum->AddField(f, ftFloat);
    // Only the name is needed here; the expression is worked out by the database, in the statement
    // that SumList builds.
    for (const auto &[f, expression] : lines.ComputedSums)
        QyTypeSum->AddField(f, ftFloat);
    if (lines.Costs)
        for (const char *f : {"SELL_COST_MONEY", "SELL_GAIN_MONEY"})
            QyTypeSum->AddField(QString::fromLatin1(f), ftFloat);
    // Calculated fields hold no data of their own. The copies handler below fills them for each
    // row, and the same fields are added to Query further down so that one handler can serve both
    // sets.
    for (const QString &f : lines.Shown)
        QyTypeSum->AddField(f, ftFloat, 0, fkCalculated);
    for (const TSumLines::TRounded &r : lines.Rounded)
        QyTypeSum->AddField(r.Shown, ftFloat, 0, fkCalculated);
    // The rounded sums are rounded in the type rows; a product row shows its sum as summed.
    auto copies = [this, &lines](TDataSet *set) {
        // Shown and Sums are paired by position, so Shown must not be longer than Sums and a new
        // entry has to go to the same index in both.
        for (int i = 0; i < lines.Shown.size(); ++i)
            set->FieldByName(lines.Shown[i])->SetAsString(set->FieldByName(lines.Sums[i])->AsString());
        // The handler is attached to both sets and tells them apart by address. It reads the lines
        // description long after the constructor has returned, so the object behind Member.Lines
        // must outlive the sets.
        const bool typeRows = set == QyTypeSum.get();
        for (const TSumLines::TRounded &r : lines.Rounded) {
            const QString summed = set->FieldByName(r.Summed)->AsString();
            set->FieldByName(r.Shown)->SetAsString(typeRows ? RoundToText(MoneyDecimals, MoneyRule, StrToMoney(summed))
                                                            : summed);
        }
    };
    QyTypeSum->OnCalcFields = copies;
    DSTypeSum = std::make_unique<TQXDataSource>(this, QyTypeSum.get());
    for (const QString &f : lines.Shown)
        Query->AddField(f, ftFloat, 0, fkCalculated);
    for (const TSumLines::TRounded &r : lines.Rounded)
        Query->AddField(r.Shown, ftFloat, 0, fkCalculated);
    Query->OnCalcFields = copies;
    Query->SqlType = SqlDialect;

    auto *host = new QWidget(ClientArea);
    ClientLayout->addWidget(host, 1);
    TListBodyStyle style;
    style.BusyPanel = false;
    style.SelectRows = true;
    const TListBody body = BuildListBody(host, style);
    QXTreeView = body.Tree;
    if (Member.TreeColor.isValid()) {
        QXTreeView->SetOwnColor(Member.TreeColor);
        QXTreeView->viewport()->setCursor(Qt::PointingHandCursor);
    }
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    DBGrid1->SetDataSource(DSTypeSum.get());
    SetUpListGrid(DBGrid1, nullptr, Member.TypeGridForm, lines.GridLayoutTable);
    DBGrid2 = new TQXNDBGrid(body.Grid->parentWidget());
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->SetDataSource(DS.get());
    SetUpListGrid(DBGrid2, Query, Member.ProductGridForm, lines.GridLayoutTable);
    // Puts the product grid directly below the type grid with the same stretch. As ShowGrid keeps
    // one of them hidden, they appear to share one place.
    if (auto *right = qobject_cast<QVBoxLayout *>(body.Grid->parentWidget()->layout()))
        right->insertWidget(right->indexOf(DBGrid1) + 1, DBGrid2, 1);
    DBGrid2->hide();
    for (TQXNDBGrid *g : {DBGrid1, DBGrid2}) {
        g->SetColor(ui::fromQColor(QColor(0xCB, 0x97, 0xFF)));
        g->SetFixedColor(ui::fromQColor(QColor(0x46, 0xC2, 0xFF)));
        g->SetFooterColor(ui::clYellow);
    }
    // The buttons' panel, centred under the grids: the lines button alone in type mode, the
    // stock product button right beside it in product mode.
    SpeedButton4 = body.AddButton(QStringLiteral("SpeedButton4"), lines.LinesButton);
    SpeedButton5 = body.AddButton(QStringLiteral("SpeedButton5"), u8("产品库存资料"));
    // The strip holds the buttons where the mode puts them (PlaceButtons), wide enough for both
    // side by side at the product mode's left; it stays centred under the grids, also where its
    // area is narrower than it.
    body.Strip->setObjectName(QStringLiteral("Panel7"));
    m_strip = body.Strip;
    // The same 137 is passed to PlaceStripButtons and used for the second button's left in
    // PlaceButtons; the three must change together.
    for (QPushButton *b : {SpeedButton4, SpeedButton5})
        b->setFixedWidth(137);
    connect(SpeedButton4, &QPushButton::clicked, ui::handled(SpeedButton4, [this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QPushButton::clicked, ui::handled(SpeedButton5, [this] { SpeedButton5Click(); }));

    auto *radios = new QWidget(host->parentWidget());
    radios->setObjectName(QStringLiteral("Panel4"));
    auto *radioLayout = new QHBoxLayout(radios);
    RadioButton3 = new QRadioButton(u8("按产品类别汇总"), radios);
    RadioButton4 = new QRadioButton(u8("按产品名称汇总"), radios);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    // Type mode is the starting mode. Checking a button from code does not emit clicked in Qt, so
    // this builds no rows.
    RadioButton3->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioButton3);
    group->addButton(RadioButton4);
    radioLayout->addStretch(1);
    radioLayout->addWidget(RadioButton3);
    radioLayout->addWidget(RadioButton4);
    radioLayout->addStretch(1);
    ClientLayout->addWidget(radios);
    // A click on the button that is already checked arrives here too; the build methods then find
    // their node unchanged and just show the grid again.
    connect(RadioButton3, &QRadioButton::clicked, ui::handled(RadioButton3, [this] { RadioButton3Click(); }));
    connect(RadioButton4, &QRadioButton::clicked, ui::handled(RadioButton4, [this] { RadioButton4Click(); }));

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = lines.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // The dialog hands over references, so whatever the handler writes into them is the answer to
    // the popup; leaving them untouched means nothing was picked.
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field, TSqlCondition &condition) {
        FindFormDialogPopupWindow(value, id, field, condition);
    };

    SetUpListTree(QXTreeView, Member.RootCaption, *Member.Tree, [this](TTreeNode *node) { QXTreeViewChange(node); });
    NodeId = kRoot;
}

TTypeSumForm::~TTypeSumForm()
{
    // The clean-up runs while the grids still exist: Qt deletes child widgets later, in the base
    // class destructor, and the layout could not be saved from there.
    FormDestroy();
    DBGrid1->SaveLayout();
}

bool TTypeSumForm::TypeMode() const
{
    // The radio button is the only record of the mode; there is no separate flag to keep in step
    // with it.
    return RadioButton3->isChecked();
}

TLineQueryLayouts TTypeSumForm::Layouts() const
{
    TLineQueryLayouts l;
    l.Master = ReadFieldRows(QyFieldNameMaster.get());
    l.Detail = ReadFieldRows(QyFieldNameDetail.get());
    // The partner rows are left empty when the member has no partner layout, since its query was
    // never opened.
    if (QyPartnerFieldName->Active())
        l.Partner = ReadFieldRows(QyPartnerFieldName.get());
    l.LedgerMoney = FinancialFormat;
    l.MoneyRight = Rights.Currency;
    l.Specification = GetSettingFlag(QStringLiteral("产品规格字段"));
    return l;
}

// Builds the columns from the default layout rows instead of the layout queries, so it needs no
// window. The money right and the specification flag keep the initial values of the structure.
TSumColumns FreshSumColumns(const TSumLines &lines)
{
    TLineQueryLayouts l;
    l.Master = BillHeaderDefaultRows(lines.Family);
    l.Detail = BillLineDefaultRows(lines.Family);
    if (lines.PartnerLayout)
        l.Partner = lines.PartnerLayout().DefaultRows;
    l.LedgerMoney = FinancialFormat;
    return BuildSumColumns(lines.Columns(), l);
}

// The fields of both row kinds in the order of the line layout (one running position shared by
// both), or those of the type rows alone from the first position; fields the layout does not
// name keep their places.
void TTypeSumForm::ArrangeFields()
{
    // The position is counted over both sets together. With layout rows X and Y present in both, X
    // goes to 0 in Query and 1 in the type rows, and Y to 2 and 3. With TypeRowsOrderedAlone the
    // type rows get 0 and 1 and Query is not touched.
    int at = 0;
    const bool typeRowsAlone = Member.Lines->TypeRowsOrderedAlone;
    for (const TFieldConfigRow &row : ReadFieldRows(QyFieldNameDetail.get()))
        for (TDataSet *set : {static_cast<TDataSet *>(Query), static_cast<TDataSet *>(QyTypeSum.get())}) {
            if (typeRowsAlone && set == Query)
                continue;
            // A layout row without a field in the set uses up no position. The minimum keeps the
            // shared count, which can run past the end of the smaller set, within the valid range.
            if (TField *f = set->FindField(row.FieldName))
                set->MoveField(f, std::min(at++, set->FieldCount() - 1));
        }
    auto placeBehind = [this](const QString &name, const QString &behind) {
        for (TDataSet *set : {static_cast<TDataSet *>(Query), static_cast<TDataSet *>(QyTypeSum.get())}) {
            TField *f = set->FindField(name), *after = set->FindField(behind);
            // Taking a field out shifts those behind it. A field at 2 to go behind one at 5 moves
            // to 5, because the other slides down to 4; a field at 7 to go behind one at 3 moves
            // to 4.
            if (f && after)
                set->MoveField(f, f->Index() < after->Index() ? after->Index() : after->Index() + 1);
        }
    };
    // The rounded sums behind the sums they round beside.
    for (const TSumLines::TRounded &r : Member.Lines->Rounded)
        placeBehind(r.Shown, r.After);
    // The cost and the profit right behind the amount with tax, at every build: the layout
    // names neither, so the running position alone would leave them wherever the last build
    // put them.
    if (Member.Lines->Costs) {
        placeBehind(QStringLiteral("SELL_COST_MONEY"), QStringLiteral("NDETAIL_SELL_TAX_SHOULD_MONEY"));
        // The profit is placed relative to the cost, so the cost must already be in its final
        // place.
        placeBehind(QStringLiteral("SELL_GAIN_MONEY"), QStringLiteral("SELL_COST_MONEY"));
    }
}

void TTypeSumForm::FormShow()
{
    TQXAnalyzeForm::FormShow();
    // The layouts are read at each show, and the column lists made from them must be ready before
    // the grids, the find dialog and the first build use them.
    const TLineQueryLayouts layouts = Layouts();
    Columns = BuildSumColumns(Member.Lines->Columns(), layouts);
    // Entries the window cannot pick are not offered.
    std::erase_if(Columns.Product, [this](const TFieldsData &d) { return Member.NotSearched.contains(d.FieldName); });
    Query->SetFieldsData(Columns.Product);
    DBGrid2->SetFieldsData(Columns.Product);
    DBGrid1->SetFieldsData(Columns.Type);
    FindFormDialog->SetFields(Columns.Product);
    PlaceButtons();
    // Selecting the root sets off QXTreeViewChange while Creating still holds, so the node is
    // recorded but no rows are loaded before the user has been asked for a find.
    QXTreeView->BuildRoot();
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
    if (!AskFind()) {
        // Nothing shows until a find is made.
        FindCondition = TSqlCondition(QStringLiteral("A.ENDPRODUCT_TYPE_ID = 'GENDPRODUCT_TYPE_ID'"));
        QX3DLabel1->SetCaption(kFindPrefix + u8("不显示资料"));
    }
    // From here on a tree change loads data. The build below also runs after a cancelled find, so
    // the type set is open and its grid columns are laid out in either case.
    Creating = false;
    BuildTypeSum();
}

bool TTypeSumForm::AskFind()
{
    QString text;
    // The dialog works on a copy that starts from the current find. A cancelled dialog therefore
    // leaves both the condition in force and its caption as they were.
    TSqlCondition found = FindCondition;
    if (!FindFormDialog->AskCondition(found, text))
        return false;
    FindCondition = found;
    QX3DLabel1->SetCaption(kFindPrefix + text);
    return true;
}

void TTypeSumForm::button_findClick(QObject *)
{
    if (!AskFind())
        return;
    // Resets both remembered nodes, not just that of the current mode: the find applies to both,
    // and the hidden mode has to rebuild when it is next entered.
    TypeNodeId = ProductNodeId = Member.Marker;
    if (TypeMode()) {
        BuildTypeSum();
    } else {
        // Clearing the order makes OpenProductSum ask for it again. A find made in type mode keeps
        // the order chosen earlier.
        ProductOrder.clear();
        OpenProductSum();
    }
}

void TTypeSumForm::PlaceButtons()
{
    // 256 * 2 + 2 * 137 gives 786. In product mode the pair ends at 530 and leaves 256 on the
    // right; in type mode the single button runs from 325 to 462 and leaves 324, so both cases
    // look centred.
    constexpr int width = kProductModeLeft * 2 + 2 * 137;
    if (TypeMode())
        PlaceStripButtons(m_strip, {{SpeedButton4, kTypeModeLeft}}, 2, 137, width);
    else
        PlaceStripButtons(m_strip, {{SpeedButton4, kProductModeLeft}, {SpeedButton5, kProductModeLeft + 137}},
                          2, 137, width);
    // The lines open once their list is registered (the sale lines: by the sale bill views).
    SpeedButton4->setEnabled(HasLedgerLineListOpener(Member.Lines->LineList));
}

void TTypeSumForm::ShowGrid(bool typeRows)
{
    // The tool bar's moves stay on the product rows (Query) in either mode.
    DBGrid1->setVisible(typeRows);
    DBGrid2->setVisible(!typeRows);
}

void TTypeSumForm::RadioButton3Click()
{
    // The flag only swaps the two steps, which shows while a build takes time. Both calls are
    // needed either way, as the second button belongs to product mode.
    if (Member.TypeRowsBeforeButtons) {
        BuildTypeSum();
        PlaceButtons();
        return;
    }
    PlaceButtons();
    BuildTypeSum();
}

void TTypeSumForm::RadioButton4Click()
{
    // The clicked signal comes after the button's state has changed, so TypeMode already answers
    // false for both calls.
    PlaceButtons();
    OpenProductSum();
}

void TTypeSumForm::QXTreeViewChange(TTreeNode *node)
{
    // With no node the selection falls back to the root at level 0, which later builds take as no
    // tree restriction.
    if (!node) {
        Query->CloseData();
        NodeId = kRoot;
        NodeLevel = 0;
        NodeName = CurrentCompanyName;
        return;
    }
    NodeId = QXTreeView->GetNodeID(node);
    NodeName = QXTreeView->GetNodeName(node);
    NodeLevel = TQXTreeView::Level(node);
    if (Creating)
        return;
    // Both are called without a test because each returns at once unless its own mode is on, so a
    // tree change loads one kind of rows.
    BuildTypeSum();
    OpenProductSum();
}

QString TTypeSumForm::SumList() const
{
    // The order of this list is a contract: plain sums, computed sums, then cost and profit.
    // BuildTypeSum reads the result by position and AppendTypeRow matches it to field names in the
    // same order, so a change here must be made there too.
    const TSumLines &lines = *Member.Lines;
    QStringList out;
    for (const QString &f : lines.Sums)
        out << QStringLiteral("SUM(A.%1) AS %1").arg(f);
    // The expression is inserted as it stands, so it must carry its own table aliases, A for the
    // lines or B for the bills. Passing both arguments in one call keeps a percent sign in the
    // expression from being taken as a placeholder.
    for (const auto &[f, expression] : lines.ComputedSums)
        out << QStringLiteral("SUM(%1) AS %2").arg(expression, f);
    // Example: one line with receivable 100, cost price 6 and number 10, and one with receivable
    // 50 and no cost price. SUM skips the missing product, so the cost is 60 and the profit 150 -
    // 60 = 90. COALESCE covers a group in which no line has a cost price; without it cost and
    // profit would both be null.
    if (lines.Costs) {
        // The cost at each line's cost price; a line without one adds nothing, as in the line
        // queries (cost 0, the receivable as profit), so both windows agree on the same lines.
        const QString cost = QStringLiteral("COALESCE(SUM(A.DETAIL_SELL_COST_PRICE * A.DETAIL_SELL_NUMBER),0)");
        out << cost + QStringLiteral(" AS SELL_COST_MONEY");
        out << QStringLiteral("SUM(A.DETAIL_STAX_SHOULD_MONEY) - ") + cost + QStringLiteral(" AS SELL_GAIN_MONEY");
    }
    return out.join(QLatin1Char(','));
}

// The statement's head over the lines and their bills, and the conditions behind it.
static TSqlCondition linesWhere(const TSumLines &lines, const QString &select, const TSqlCondition &where,
                                const QString &tail)
{
    // Only the values of the condition are bound, so neither the select part nor the tail may
    // contain a placeholder. Conditions must use the aliases A and B given here, and lines without
    // a matching bill drop out through the join.
    return TSqlCondition(select + QStringLiteral(" FROM ") + lines.DetailTable + QStringLiteral(" A,") +
                             lines.MasterTable + QStringLiteral(" B WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID") +
                             (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.sql()) + tail,
                         where.values());
}

TSqlCondition TTypeSumForm::ProductStatement() const
{
    // With the specification setting off, the name stands in for ENDPRODUCT_STANDARD so that the
    // result keeps the same columns, and the standard leaves the grouping: two lines that differ
    // in it alone fall into one row.
    const bool spec = GetSettingFlag(QStringLiteral("产品规格字段"));
    const QString head = QStringLiteral("SELECT A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,") +
                         (spec ? QStringLiteral("A.ENDPRODUCT_STANDARD") : QStringLiteral("A.ENDPRODUCT_NAME AS ENDPRODUCT_STANDARD")) +
                         QStringLiteral(",A.ENDPRODUCT_UNIT,") + SumList();
    const QString group = spec ? QStringLiteral(" GROUP BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,A.ENDPRODUCT_STANDARD,A.ENDPRODUCT_UNIT ")
                               : QStringLiteral(" GROUP BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,A.ENDPRODUCT_UNIT ");
    return linesWhere(*Member.Lines, head, TreeCondition.andWith(FindCondition), group + ProductOrder);
}

TSqlCondition TTypeSumForm::TypeStatement(const TSqlCondition &where) const
{
    // Top-level types are the first three characters of the code.
    const QString key = Member.TypeRows == TTypeRows::TopLevelTypes ? QStringLiteral("SUBSTR(A.ENDPRODUCT_TYPE_ID,1,3)")
                                                                     : QStringLiteral("A.ENDPRODUCT_TYPE_ID");
    // The key is column 0 and the sums follow from column 1, as BuildTypeSum expects. For
    // top-level types the codes 001002 and 001005 both give 001, so their lines are added up in
    // one row.
    return linesWhere(*Member.Lines, QStringLiteral("SELECT ") + key + QStringLiteral(" AS ENDPRODUCT_TYPE_ID,") + SumList(),
                      where, QStringLiteral(" GROUP BY ") + key + QStringLiteral(" ORDER BY ") + key);
}

void TTypeSumForm::OpenProductSum()
{
    if (TypeMode())
        return;
    // The rows are reused while the node is the same. A find gets past this test by resetting
    // ProductNodeId.
    if (Query->Active() && ProductNodeId == NodeId) {
        ShowGrid(false);
        return;
    }
    // Kept in a member because SpeedButton4Click must later restrict the lines to the node these
    // rows were built for.
    TreeCondition = NodeLevel > 0 ? Member.TreeCondition(NodeId, NodeLevel, Member.TreeAlias) : TSqlCondition();
    ProductNodeId = NodeId;
    // Asked once, and again after a find made in this mode; cancelled: the default order.
    AskListOrder(ProductOrder, Columns.SortCaptions, Columns.SortItems, Columns.SortItems,
                 !Member.Lines->DefaultProductOrder.isEmpty()
                     ? Member.Lines->DefaultProductOrder
                     : QStringLiteral(" ORDER BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,%1,%2")
                           .arg(Member.Lines->Sums[0], Member.Lines->Sums[2]));
    // The destructor switches to the product grid on every way out, so a failed open still leaves
    // the grid that fits the chosen mode.
    struct Shown
    {
        TTypeSumForm *w;
        ~Shown() { w->ShowGrid(false); }
    } shown{this};
    Query->CloseData();
    Query->SetStatement(ProductStatement());
    Query->OpenData();
    ArrangeFields();
    // Without the setting this column merely repeats the product name, so it is hidden.
    if (!GetSettingFlag(QStringLiteral("产品规格字段")))
        Query->FieldByName(QStringLiteral("ENDPRODUCT_STANDARD"))->SetVisible(false);
    // Comes last so that the grid picks up the field order and visibility set just before.
    DBGrid2->ApplyColumns();
}

QString TTypeSumForm::TypeName(const QString &code) const
{
    return QyEndProductType->Lookup(typeField(), code, QStringLiteral("ENDPRODUCT_TYPE_NAME")).toString();
}

void TTypeSumForm::AppendTypeRow(const QString &type, const QVariantList &sums)
{
    QyTypeSum->Append();
    try {
        QyTypeSum->FieldByName(typeField())->SetAsString(type);
        const TSumLines &lines = *Member.Lines;
        // Rebuilds the column order of SumList, so that sums[i] belongs to columns[i]. The caller
        // must supply at least as many values as there are names here.
        QStringList columns = lines.Sums;
        for (const auto &[f, expression] : lines.ComputedSums)
            columns << f;
        if (lines.Costs)
            columns << QStringLiteral("SELL_COST_MONEY") << QStringLiteral("SELL_GAIN_MONEY");
        // A null sum is not written, so the field stays null instead of turning into 0.
        for (int i = 0; i < columns.size(); ++i)
            if (!sums[i].isNull())
                QyTypeSum->FieldByName(columns[i])->SetAsFloat(sums[i].toDouble());
        QyTypeSum->Post();
    } catch (...) {
        // Drops the half-filled row, so the set is left with complete rows when the error goes on
        // to BuildTypeSum.
        QyTypeSum->Cancel();
        throw;
    }
}

void TTypeSumForm::BuildTypeSum()
{
    if (!TypeMode())
        return;
    if (QyTypeSum->Active() && TypeNodeId == NodeId) {
        ShowGrid(true);
        return;
    }
    // The node counts as built from here on: a failed build keeps the rows made so far until
    // the node changes or a find is made.
    TypeNodeId = NodeId;
    // Stored apart from TreeCondition, since the two modes can have been built for different
    // nodes.
    TypeTreeCondition = NodeLevel > 0 ? Member.TreeCondition(NodeId, NodeLevel, Member.TreeAlias) : TSqlCondition();
    // Closing and creating anew empties the set while keeping its field definitions.
    QyTypeSum->Close();
    QyTypeSum->CreateDataSet();
    TQXThread progress(this);
    progress.SetProgressBar1(false);
    progress.SetProgressBar2(false);
    progress.Start();
    // Declared after progress and so destroyed before it, which keeps the reference valid. It runs
    // on normal return and on errors alike: the progress display stops and the rows made so far
    // are shown.
    struct Finish
    {
        TTypeSumForm *w;
        TQXThread &progress;
        ~Finish()
        {
            progress.Stop();
            ArrangeOnce();
        }
        void ArrangeOnce()
        {
            // Moves the fields first, then applies captions and formats, and lets the grid read
            // the columns last, when both are settled.
            w->ArrangeFields();
            ApplyFieldsData(*w->QyTypeSum, w->Columns.Type);
            w->QyTypeSum->First();
            w->DBGrid1->ApplyColumns();
            w->ShowGrid(true);
        }
    } finish{this, progress};
    const TSumLines &lines = *Member.Lines;
    // Must equal the number of entries SumList makes. With 3 sums, 1 computed sum and costs it is
    // 6, read from result columns 1 to 6.
    const int columns = int(lines.Sums.size() + lines.ComputedSums.size()) + (lines.Costs ? 2 : 0);
    // One grouped statement gives every row; the rows are then put in the tree's order.
    struct TRow
    {
        QString type;
        QVariantList sums;
    };
    std::vector<TRow> rows;
    std::vector<QString> children;
    try {
        // For top-level types the children of the root are listed whichever node is selected; the
        // node then limits the sums through TypeTreeCondition alone. Otherwise the children of the
        // selected node give the order.
        const QString parent = Member.TypeRows == TTypeRows::TopLevelTypes ? kRoot : NodeId;
        const std::unique_ptr<TQuery> list = OpenSqlFocus(
            kDb, QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME,ORDER_ID FROM BOM_ENDPRODUCT_TYPE_TABLE "
                                "WHERE PRIOR_ID = :P ORDER BY ORDER_ID"),
            this, {parent});
        for (list->First(); !list->Eof(); list->Next())
            children.push_back(list->FieldByName(typeField())->AsString());
        TQuery sums;
        sums.SetStatement(TypeStatement(TypeTreeCondition.andWith(FindCondition)));
        sums.Open();
        for (sums.First(); !sums.Eof(); sums.Next()) {
            TRow r{sums.Fields(0)->AsString(), {}};
            // Nulls are carried along as empty variants, which AppendTypeRow recognises and skips.
            for (int i = 1; i <= columns; ++i)
                r.sums << (sums.Fields(i)->IsNull() ? QVariant() : QVariant(sums.Fields(i)->AsFloat()));
            rows.push_back(std::move(r));
        }
    } catch (...) {
        ForceFocus(this);
        throw;
    }
    if (!children.empty()) {
        progress.SetMax1(int(children.size()));
        progress.SetProgressBar1(true);
    }
    // Relies on a sub-type's code beginning with its parent's code: 001002 is under 001, and a
    // type also counts as under itself.
    auto under = [](const QString &type, const QString &code) {
        return type.size() >= code.size() && type.startsWith(code);
    };
    try {
        if (Member.TypeRows == TTypeRows::OwnAndChildTypes) {
            // The node's own lines come first. They need a step of their own because the node's
            // code does not begin with the longer code of a child.
            const QString own = NodeLevel > 0 ? NodeId : kRoot;
            for (const TRow &r : rows)
                if (r.type == own)
                    AppendTypeRow(r.type, r.sums);
        }
        int k = 0;
        // The outer loop gives the tree's order, the inner one keeps the code order of the
        // statement within a child. If 002 stands before 001 in the tree, the rows run 002,
        // 002001, 001, 001003. A child without lines adds no row, and the scan repeats for each
        // child.
        for (const QString &child : children) {
            progress.SetPosition1(++k);
            for (const TRow &r : rows)
                if (Member.TypeRows == TTypeRows::TopLevelTypes ? r.type == child : under(r.type, child))
                    AppendTypeRow(r.type, r.sums);
        }
    } catch (...) {
        // The failed row is cancelled already; the rows before it stay.
        ForceFocus(this);
        throw;
    }
}

void TTypeSumForm::SpeedButton4Click()
{
    const bool typeRows = TypeMode();
    TDataSet *shown = typeRows ? static_cast<TDataSet *>(QyTypeSum.get()) : static_cast<TDataSet *>(Query);
    // An inactive or empty set has no current row from which to take the product or type.
    if (!shown->Active() || shown->IsEmpty())
        return;
    if (!HasLedgerLineListOpener(Member.Lines->LineList))
        return;
    auto value = [shown](const char *f) { return shown->FieldByName(QString::fromLatin1(f))->AsString(); };
    TSqlCondition condition;
    QString title;
    if (typeRows) {
        // The lines of the row's type and all its sub-types, within the node the rows were
        // built for, under the find.
        condition = ProductTypeCodeCondition(value("ENDPRODUCT_TYPE_ID"), QStringLiteral("A"))
                        .andWith(TypeTreeCondition)
                        .andWith(FindCondition);
        title = u8("产品类别:") + value("ENDPRODUCT_TYPE_NAME");
    } else {
        // Mirrors the grouping of ProductStatement. With the setting off the row covers all
        // specifications, and its standard column holds the name, so filtering on it would lose
        // lines.
        const bool spec = GetSettingFlag(QStringLiteral("产品规格字段"));
        QString product = QStringLiteral("A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ?");
        // The values stand in the order of the question marks in the text, and the standard is
        // appended to both at once.
        QVariantList values{value("ENDPRODUCT_ID"), value("ENDPRODUCT_NAME")};
        title = ProductIdCaption + QLatin1Char(':') + value("ENDPRODUCT_ID") + QStringLiteral("  ") + ProductNameCaption +
                QLatin1Char(':') + value("ENDPRODUCT_NAME");
        if (spec) {
            product += QStringLiteral(" AND A.ENDPRODUCT_STANDARD = ?");
            values << value("ENDPRODUCT_STANDARD");
            title += QStringLiteral("  ") + ProductStandardCaption + QLatin1Char(':') + value("ENDPRODUCT_STANDARD");
        }
        // Uses the stored tree condition and the find, so the lines opened come from the same
        // selection as the sum in the row.
        condition = TreeCondition.andWith(FindCondition).andWith(TSqlCondition(product, values));
    }
    // Keeps the button disabled until this method ends, by return or by error, so a second click
    // cannot open the list again meanwhile.
    const ui::TDisabledWhile held(SpeedButton4);
    TLedgerLineListRequest request;
    request.Kind = Member.Lines->LineList;
    request.Condition = condition;
    request.DateCaption = title;
    request.PrintRight = Rights.Print;
    OpenLedgerLineList(request);
}

void TTypeSumForm::SpeedButton5Click()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // The installed opener is used only with the specification setting off; otherwise, or when it
    // is empty, the product card is shown.
    if (!GetSettingFlag(QStringLiteral("产品规格字段")) && productListOpener())
        productListOpener()(Query, SpeedButton5);
    else
        ShowProductCard(Query, SpeedButton5, true);
}

void TTypeSumForm::FindFormDialogPopupWindow(QString &value, QString &id, QString &field, TSqlCondition &condition)
{
    const TSumLines &lines = *Member.Lines;
    if (field == Member.PickerField && Member.MakePicker) {
        // Made at the first use and kept, so later picks reuse the same dialog.
        if (!m_picker)
            m_picker = Member.MakePicker();
        TCodeTreePickerLink link(*m_picker);
        ForceFocus(link.Dialog());
        // On cancel value and condition keep what they held before.
        if (link.Dialog()->exec() != QDialog::Accepted)
            return;
        condition = Member.PickerCondition(link.NodeID(), link.SelectedLevel(), Member.PickerAlias);
        value = link.NodeName();
    } else if (Member.ClientKind && field == QLatin1String("CLIENT_KIND_NAME")) {
        PickClientKind(value, id);
    } else if (field == lines.TextField + QLatin1Char('1') || field == lines.TextField + QLatin1Char('2')) {
        // The last character of the field name picks the text field: a name ending in 2 opens the
        // picker whose key ends in 2 and, for the InOut family, takes the caption at index 1.
        const int n = field.right(1).toInt();
        PickRememberedValue(lines.TextPicker + field.right(1), value, id,
                            lines.Family == TBillFamily::InOut
                                ? IntoOutDetailTextFieldCaption[n == 2 ? 1 : 0]
                                : BillLineTextCaption(lines.Family == TBillFamily::Sale ? 1 : 0, n));
    } else if (!lines.BillTextPicker.isEmpty() && field.startsWith(QLatin1String("BILL_TEXT_FIELD"))) {
        // BILL_TEXT_FIELD3 gives picker 3 and caption index 2. A name that does not end in a digit
        // converts to 0 and is raised to 1, so the caption index stays within 0 to 3.
        const int n = std::clamp(field.right(1).toInt(), 1, 4);
        PickRememberedValue(lines.BillTextPicker + QString::number(n), value, id, IntoOutBillTextFieldCaption[n - 1]);
    } else if (field == QLatin1String("BILL_EMPLOYEE_NAME")) {
        if (!m_employees)
            m_employees = std::make_unique<TSelectEmployeeForm>(this);
        TSelectEmployeeForm::SelectEmployeeCondition(m_employees.get(), value, condition);
    } else if (field == lines.PartnerNameEntry && lines.PickPartnerByName) {
        lines.PickPartnerByName(value, id);
    }
}

void TTypeSumForm::button_printClick(QObject *)
{
    // The mode is read once and then picks report, design, export name, columns, set and grid
    // together; they have to belong to the same kind of rows, or the printed columns would not
    // match the data.
    const bool typeRows = TypeMode();
    TListPrint print{typeRows ? Member.TypeReport : Member.ProductReport,
                     typeRows ? Member.TypeDesign : Member.ProductDesign,
                     Member.FormKey,
                     typeRows ? Member.TypeExport : Member.ProductExport,
                     typeRows ? Columns.TypePrint : Columns.ProductPrint,
                     Rights,
                     typeRows ? static_cast<TDataSet *>(QyTypeSum.get()) : static_cast<TDataSet *>(Query),
                     typeRows ? DBGrid1 : DBGrid2,
                     RunPrintChooser};
    print.NumberRows = true;
    print.TotalMarks = Member.Lines->TotalMarks;
    print.BindingKey = QStringLiteral("D");
    PrintList(print);
}
