/*
 * Runs the ledger window: a month is picked, its table is listed by find condition and product
 * type, and rows are added, edited, approved, deleted, printed or followed to their bills.
 * MonthText, MonthTable, StartDate and EndDate describe the month shown and change together in
 * TakeMonth and ShowNoMonth, which also point the update statements at the right table.
 * BuildLedgerQuery then composes the SELECT from FindCondition, the selected tree node and
 * SortClause. LastTypeId tells it whether the list has to be read again, so callers set it before
 * the call. Actions on rows first check the rights, HasRows and TemplateShown.
 */
#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "analysis/ledger/LedgerListColumnsUnit.h"
#include "Fun/QuerySetupUnit.h"

#include "analysis/ledger/CostWriteBackUnit.h"
#include "analysis/ledger/EditEndproductCostMonthFormUnit.h"
#include "analysis/ledger/LedgerDrillDownUnit.h"
#include "analysis/ledger/LedgerMonthFormsUnit.h"
#include "analysis/ledger/LedgerMonthUnit.h"
#include "analysis/ledger/SelectSumCostFormUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"
#include "Fun/QXStockUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The same name is repeated below as object name, list grid name and report key, so a change here
// has to consider those places too.
static const TProgramWindowRegistrar registrar(QStringLiteral("EndproductCostMonthForm"),
                                               OwnedWindow<TEndproductCostMonthForm>);

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kRoot = QStringLiteral("G001");
const QString kRootName = QStringLiteral("产品类别");
const QString kDefaultOrder = QStringLiteral(" ORDER BY ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD");
const QString kNoData = QStringLiteral("没有数据");

// The stored columns of a ledger row, in table order.
const QList<std::pair<const char *, TFieldType>> &ledgerColumns()
{
    // The constructor builds both the dataset fields and the column lists of the INSERT and UPDATE
    // statements from this one list. A name added here is therefore written on each save and must
    // exist in every month table as well as in the template table.
    static const QList<std::pair<const char *, TFieldType>> columns = {
        {"ENDPRODUCT_COST_ID", ftString}, {"ENDPRODUCT_COST_MONTH", ftString},
        {"ENDPRODUCT_TYPE_ID", ftString}, {"ENDPRODUCT_ID", ftString},
        {"ENDPRODUCT_NAME", ftString}, {"ENDPRODUCT_STANDARD", ftString},
        {"ENDPRODUCT_UNIT", ftString}, {"PRIOR_ENDPRODUCT_NUMBER", ftFloat},
        {"PRIOR_ENDPRODUCT_PRICE", ftFloat}, {"PRIOR_ENDPRODUCT_MONEY", ftFloat},
        {"PRIOR_ENDPRODUCT_NUMBER1", ftFloat}, {"INTO_STOCK_NUMBER", ftFloat},
        {"INTO_STOCK_MONEY", ftFloat}, {"INTO_STOCK_NUMBER1", ftFloat},
        {"OUT_SELL_NUMBER", ftFloat}, {"OUT_SELL_MONEY", ftFloat},
        {"OUT_SELL_NUMBER1", ftFloat}, {"INTO_OTHER_NUMBER", ftFloat},
        {"INTO_OTHER_MONEY", ftFloat}, {"INTO_OTHER_NUMBER1", ftFloat},
        {"OUT_OTHER_NUMBER", ftFloat}, {"OUT_OTHER_MONEY", ftFloat},
        {"OUT_OTHER_NUMBER1", ftFloat}, {"TODAY_ENDPRODUCT_NUMBER", ftFloat},
        {"TODAY_ENDPRODUCT_PRICE", ftFloat}, {"TODAY_ENDPRODUCT_MONEY", ftFloat},
        {"TODAY_ENDPRODUCT_NUMBER1", ftFloat}, {"NOTE", ftString},
        {"STATUS", ftString}, {"CREATE_NAME", ftString},
        {"EDIT_NAME", ftString}, {"VERIFY_NAME", ftString},
        {"CREATE_DATE", ftDate}, {"EDIT_DATE", ftDate},
        {"VERIFY_DATE", ftDate}};
    return columns;
}

// Pairs each calculated price field with the prefix of its movement. QueryCalcFields appends
// _NUMBER and _MONEY to the prefix, so INTO_STOCK leads to INTO_STOCK_MONEY divided by
// INTO_STOCK_NUMBER.
const std::pair<const char *, const char *> kPriceOf[] = {{"INTO_STOCK_PRICE", "INTO_STOCK"},
                                                          {"OUT_SELL_PRICE", "OUT_SELL"},
                                                          {"INTO_OTHER_PRICE", "INTO_OTHER"},
                                                          {"OUT_OTHER_PRICE", "OUT_OTHER"}};

// The width of a text column as the table declares it.
} // namespace

// Builds the window in an order that matters: captions before the column descriptions, the query's
// fields before they are arranged by those descriptions, and the kept update texts before
// PointUpdateSqlAtMonthTable copies them. No month is chosen yet, so the template table stands in
// until FormShow asks for one.
TEndproductCostMonthForm::TEndproductCostMonthForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("EndproductCostMonthForm"));
    setWindowTitle(u8("库存产品进出平衡台帐管理窗口"));
    SizeToMainClient();
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品进出平衡台帐");

    Button_Other->setText(u8("设置"));
    button_check->setText(u8("审核"));
    button_check->show();
    // The inherited close button becomes the batch button here, which is why button_closeClick
    // holds the batch choice and the added button_closeNew closes the window.
    button_close->setText(u8("批处理"));
    button_closeNew = AddToolButton(QStringLiteral("button_closeNew"), u8("关闭F12"));
    button_closeNew->OnClick = [this](QObject *) { close(); };
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last)})
        b->show();

    // The tree with the period above it on the left; the condition, the grid and the
    // drill-down bar on the right.
    auto *left = new QWidget(Panel1);
    left->setFixedWidth(220);
    QX3DLabel2 = new TQX3DLabel(left);
    QX3DLabel2->setObjectName(QStringLiteral("QX3DLabel2"));
    QX3DLabel2->SetAlignment(Qt::AlignCenter);
    SpeedButton2 = new QPushButton(u8("产品台帐年月"), left);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    QXTreeView = new TQXTreeView(left);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(SpeedButton2);
    leftLayout->addWidget(QX3DLabel2, 0, Qt::AlignHCenter); // the period, centred
    leftLayout->addWidget(QXTreeView, 1);
    auto *right = new QWidget(Panel1);
    QX3DLabel1 = new TQX3DLabel(right);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    QX3DLabel1->SetCaption(u8("查找条件："));
    DBGrid1 = new TQXNDBGrid(right);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFooterColor(ui::clYellow);
    Panel6 = new QWidget(right);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel3 = new QWidget(Panel6);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *bar = new QHBoxLayout(Panel3);
    bar->setContentsMargins(0, 2, 0, 2);
    auto drill = [this, bar](const char *name, const char *caption) {
        auto *b = new QPushButton(u8(caption), Panel3);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    SpeedButton3 = drill("SpeedButton3", "采购入库明细资料");
    SpeedButton1 = drill("SpeedButton1", "销售出库明细资料");
    SpeedButton4 = drill("SpeedButton4", "其它入出库明细资料");
    SpeedButton6 = drill("SpeedButton6", "产品入出库明细资料");
    SpeedButton5 = drill("SpeedButton5", "产品库存资料");
    // The bar stays centred in its panel.
    auto *centre = new QHBoxLayout(Panel6);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(Panel3);
    centre->addStretch(1);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(QX3DLabel1, 0, Qt::AlignHCenter); // the condition, centred
    rightLayout->addWidget(DBGrid1, 1);
    rightLayout->addWidget(Panel6);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(left);
    panelLayout->addWidget(right, 1);

    Rounding = TLedgerRounding::Load();
    // The stored flag has the opposite sense: when it is set, the drill-down lists leave the
    // standard out of the product comparison.
    CompareStandard = !GetSettingFlag(QStringLiteral("台帐型号规格"));

    const TLedgerProductCaptions captions = StoredLedgerProductCaptions();
    ProductIdCaption = captions.Id;
    ProductNameCaption = captions.Name;
    SpecCaption = captions.Spec;
    SecondCaption = captions.Second;
    UnitCaption = captions.Unit;

    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(QStringLiteral(
        "SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    // The type names are read once into a hash, so QueryCalcFields needs no database access for
    // each row. A type added while the window is open is not in the hash.
    QyEndProductType->OpenData();
    for (QyEndProductType->First(); !QyEndProductType->Eof(); QyEndProductType->Next())
        m_typeNames.insert(QyEndProductType->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString(),
                           QyEndProductType->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->AsString());

    // The stored columns, the type name and the four unit prices of the movements.
    for (const auto &[name, type] : ledgerColumns())
        Query->AddField(QString::fromLatin1(name), type, type == ftString ? ledgercolumns::TextSize(name) : 0);
    // The type name and the movement prices are fkCalculated and missing from ledgerColumns, so
    // they are filled by QueryCalcFields and do not appear in the INSERT or UPDATE texts.
    m_typeName = Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkCalculated);
    for (const auto &[price, movement] : kPriceOf)
        Query->AddField(QString::fromLatin1(price), ftString, 30, fkCalculated);
    m_typeId = Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };

    // Needs the captions set above. The field order, the grid and the find dialog below all work
    // from the FieldsData it fills.
    BuildDescriptions();
    int at = 0;
    // Brings the query's fields into the order of the descriptions. The position advances only for
    // a field that was found, so a described column without a field leaves no gap; a stored column
    // without a description, such as the standard when it has no caption, remains a field of the
    // query.
    for (const TFieldsData &d : FieldsData)
        if (TField *field = Query->FindField(d.FieldName))
            Query->MoveField(field, at++);
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);

    SetUpListGrid(DBGrid1, Query, QStringLiteral("EndproductCostMonthForm"), QStringLiteral("SYS_ENDPRODUCT_COST_MONTH_TABLE"));
    DBGrid1->SetDataSource(DS.get());
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                      const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid1, [this] { DBGrid1DblClick(); }));

    // The update objects as designed, naming the template table; each month gets copies.
    QStringList columns, values;
    // Each column gives its name and a parameter of the same name, so NOTE yields NOTE and :NOTE.
    // Filling both lists in one loop keeps the columns and values of the INSERT paired by
    // position.
    for (const auto &[name, type] : ledgerColumns()) {
        const QString c = QString::fromLatin1(name);
        columns << c;
        values << QLatin1Char(':') + c;
    }
    // Id and month together identify a row, and the modify and delete texts share this condition.
    const QString byOld = querysetup::OldKeyCondition(
        {QStringLiteral("ENDPRODUCT_COST_ID"), QStringLiteral("ENDPRODUCT_COST_MONTH")});
    const QString key = QStringLiteral("WHERE ") + byOld;
    KeptModify = querysetup::ModifyLines(QStringLiteral("QX_ENDPRODUCT_COST_TABLE"), columns, byOld);
    KeptInsert = {QStringLiteral("INSERT INTO QX_ENDPRODUCT_COST_TABLE"),
                  QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  QStringLiteral("VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')')};
    KeptDelete = {QStringLiteral("DELETE FROM QX_ENDPRODUCT_COST_TABLE"), key};
    KeptStatusModify = querysetup::ModifyLines(
        QStringLiteral("QX_ENDPRODUCT_COST_TABLE"),
        querysetup::WithApproval({QStringLiteral("ENDPRODUCT_COST_ID"), QStringLiteral("ENDPRODUCT_COST_MONTH")}),
        byOld);
    UpStatus = std::make_unique<TUpdateSQL>();

    // Before saving: the product has no other row in the month, and the key is new.
    std::vector<std::pair<const char *, const char *>> productFields{{"ENDPRODUCT_ID", "C"},
                                                                     {"ENDPRODUCT_NAME", "C"}};
    // The standard helps to tell products apart only when the installation has a caption for it.
    // With the caption, code A and name B may appear once with standard S1 and once with S2;
    // without it, the second row counts as a duplicate.
    if (!SpecCaption.isEmpty())
        productFields.push_back({"ENDPRODUCT_STANDARD", "C"});
    const TCheckData product = querysetup::MakeCheck(productFields, {}, "ENDPRODUCT_ID", true,
                                                     "有该年月、该产品的成本的核算记录,记录重复");
    TCheckData number = querysetup::MakeCheck({{"ENDPRODUCT_COST_ID", "C"}}, {}, "ENDPRODUCT_COST_ID",
                                              true, "纪录编号重复");
    number.CheckAlways = true;
    CheckData = {product, number};
    Query->SetCheckData(CheckData);
    // Only unapproved rows are edited or deleted.
    Query->ActiveStatus = true;
    // MonthTable has to be set before the call below, which reads it to replace the template name
    // in the kept texts.
    MonthTable = kLedgerTemplateTable;
    Query->SetTableName(kLedgerTemplateTable);
    PointUpdateSqlAtMonthTable();

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("库存产品进出平衡台帐");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->SetFields(FieldsData);

    TypeId = kRoot;
    TypeName = kRootName;
    SetUpListTree(QXTreeView, kRootName, ProductTypeTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
    connect(SpeedButton2, &QPushButton::clicked, this, ui::handled(SpeedButton2, [this] { SpeedButton2Click(); }));
    const std::pair<QPushButton *, TLedgerLineList> lists[] = {
        {SpeedButton3, TLedgerLineList::Purchase}, {SpeedButton1, TLedgerLineList::Sale},
        {SpeedButton4, TLedgerLineList::OtherInOut}, {SpeedButton6, TLedgerLineList::AllMovements}};
    // button and kind are structured bindings of the loop, so the handler below takes copies of
    // them by init capture. The kind travels as an int, which OpenLineList turns back into the
    // enum.
    for (auto [button, kind] : lists) {
        // A list whose window is not part of the program stays disabled.
        button->setEnabled(HasLedgerLineListOpener(kind));
        connect(button, &QPushButton::clicked, this,
                ui::handled(button, [this, b = button, k = kind] { OpenLineList(int(k), b); }));
    }
    connect(SpeedButton5, &QPushButton::clicked, this, ui::handled(SpeedButton5, [this] { SpeedButton5Click(); }));
    QXThread = std::make_unique<TQXThread>(this);
}

TEndproductCostMonthForm::~TEndproductCostMonthForm()
{
    // Runs in the destructor's body, while the members such as the pickers, the queries and the
    // progress thread still exist.
    FormDestroy();
}

// Wraps the window's captions for LedgerMonthColumns and moves the parts of the result into the
// members, so the list, the report fields and the sort choices come from one description.
void TEndproductCostMonthForm::BuildDescriptions()
{
    TLedgerProductCaptions captions{ProductIdCaption, ProductNameCaption, SpecCaption,
                                    SecondCaption,    UnitCaption,        ProductStandardCaption};
    TLedgerListColumns columns = LedgerMonthColumns(captions);
    FieldsData = std::move(columns.Fields);
    PrintFields = std::move(columns.Print);
    SortCaptions = std::move(columns.SortCaptions);
    SortFields = std::move(columns.SortFields);
}

// The ledger month prints under its key with a fresh installation's product captions.
static const TReportKeyRegistrar printKey(QStringLiteral("EndproductCostMonthForm"), [] {
    return WithMoneyTotals(LedgerMonthColumns(DefaultLedgerProductCaptions()).Print);
});

// Describes the ledger columns once for the list, the find dialog, the report and the sort choice.
// Columns depend on the captions: an empty Spec drops the standard, and an empty Second drops the
// _NUMBER1 column of the opening, the movements and the closing. The function uses no window, so
// the report registration above can call it with default captions.
TLedgerListColumns LedgerMonthColumns(const TLedgerProductCaptions &c)
{
    TLedgerListColumns out;
    TFieldsDataArray &FieldsData = out.Fields;
    auto add = [&FieldsData](const QString &field, const QString &caption, const char *type, int width,
                      const char *footer, const char *find, bool required = false,
                      bool visible = true, bool ledger = false) {
        TFieldsData d;
        d.FieldName = field;
        d.DisplayName = caption;
        d.FieldType = QString::fromLatin1(type);
        // A hidden column gets the width -2 whatever width was passed. For money columns under
        // FinancialFormat the block below replaces the width once more, with 21.
        d.Width = visible ? width : -2;
        d.FooterKind = u8(footer);
        d.FindType = QString::fromLatin1(find);
        d.Required = required;
        d.Visible = visible;
        if (ledger && FinancialFormat) {
            d.LedgerMoney = true;
            d.DigitCount = 11;
            d.Width = 21;
        }
        FieldsData.push_back(d);
    };
    auto f = [](const char *s) { return QString::fromLatin1(s); };
    add(f("STATUS"), u8("状态"), "C", 0, "合计:", "B", true);
    // back() is the STATUS column only because this line directly follows its add; a column added
    // in between would receive the choices instead.
    FieldsData.back().Choices = u8("已审核;未审核");
    add(f("ENDPRODUCT_COST_MONTH"), u8("成本年月"), "C", 0, "", "", true, false);
    add(f("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), "C", 0, "", "", true);
    add(f("ENDPRODUCT_ID"), c.Id, "C", 16, "@Count", "T", true);
    add(f("ENDPRODUCT_NAME"), c.Name, "C", 20, "", "T");
    if (!c.Spec.isEmpty())
        add(f("ENDPRODUCT_STANDARD"), c.Spec, "C", 20, "", "T");
    add(f("ENDPRODUCT_UNIT"), c.Unit, "C", 0, "", "T");
    // Adds a second-quantity column only if the installation has a caption for it. The caption is
    // the heading plus that text, for example "期初" and "件数" giving "期初件数".
    auto second = [&](const char *field, const char *head) {
        if (!c.Second.isEmpty())
            add(f(field), u8(head) + c.Second, "C", 20, "", "");
    };
    add(f("PRIOR_ENDPRODUCT_NUMBER"), u8("期初数量"), "N", 0, "@Sum", "T");
    add(f("PRIOR_ENDPRODUCT_PRICE"), u8("期初成本价"), "N", 0, "", "");
    add(f("PRIOR_ENDPRODUCT_MONEY"), u8("期初金额"), "N", 0, "@Sum", "T", false, true, true);
    second("PRIOR_ENDPRODUCT_NUMBER1", "期初");
    // Each prefix yields its columns side by side: OUT_SELL gives OUT_SELL_NUMBER, OUT_SELL_PRICE
    // and OUT_SELL_MONEY, then OUT_SELL_NUMBER1 if there is a second caption. Quantity and money
    // have a sum in the footer, while the unit price has none, as adding up prices would mean
    // nothing.
    for (auto [movement, caption] : {std::pair{"INTO_STOCK", "采购入库"}, std::pair{"OUT_SELL", "销售出库"},
                                     std::pair{"INTO_OTHER", "其它入库"}, std::pair{"OUT_OTHER", "其它出库"}}) {
        const QString m = f(movement);
        add(m + f("_NUMBER"), u8(caption), "N", 0, "@Sum", "T");
        add(m + f("_PRICE"), u8(caption) + u8("价"), "N", 0, "", "");
        add(m + f("_MONEY"), u8(caption) + u8("金额"), "N", 0, "@Sum", "T", false, true, true);
        if (!c.Second.isEmpty())
            add(m + f("_NUMBER1"), u8(caption) + c.Second, "C", 20, "", "");
    }
    add(f("TODAY_ENDPRODUCT_NUMBER"), u8("期末数量"), "N", 0, "@Sum", "T");
    add(f("TODAY_ENDPRODUCT_PRICE"), u8("期末成本价"), "N", 0, "", "");
    add(f("TODAY_ENDPRODUCT_MONEY"), u8("期末金额"), "N", 0, "@Sum", "T", false, true, true);
    second("TODAY_ENDPRODUCT_NUMBER1", "期末");
    add(f("NOTE"), u8("备注"), "C", 0, "", "T");
    add(f("CREATE_NAME"), u8("建档人员"), "C", 0, "", "T");
    add(f("CREATE_DATE"), u8("建档日期"), "D", 0, "", "D");
    add(f("EDIT_NAME"), u8("修改人员"), "C", 0, "", "T");
    add(f("EDIT_DATE"), u8("修改日期"), "D", 0, "", "D");
    add(f("VERIFY_NAME"), u8("审核人员"), "C", 0, "", "T");
    add(f("VERIFY_DATE"), u8("审核日期"), "D", 0, "", "D");
    add(f("ENDPRODUCT_TYPE_ID"), u8("产品类别编号"), "C", 0, "", "", false, false);
    add(f("ENDPRODUCT_COST_ID"), u8("纪录编号"), "C", 0, "", "", false, false);

    // Runs after the last add so that it sees the full list. The two internal ids are left out,
    // but the month is kept although the list hides it. The standard prints under c.Standard if
    // that is not empty, otherwise under its list caption.
    for (const TFieldsData &d : FieldsData)
        if (d.FieldName != QLatin1String("ENDPRODUCT_TYPE_ID") && d.FieldName != QLatin1String("ENDPRODUCT_COST_ID"))
            out.Print.push_back({d.FieldName,
                                 d.FieldName == QLatin1String("ENDPRODUCT_STANDARD") && !c.Standard.isEmpty()
                                     ? c.Standard
                                     : d.DisplayName,
                                 QStringLiteral("D"), true, true});

    // Captions and fields are matched by position, so each addition to one list needs its partner
    // at the same place in the other. That is why the standard is appended to both inside one
    // condition.
    out.SortCaptions = {c.Id, c.Name};
    out.SortFields = {f("ENDPRODUCT_ID"), f("ENDPRODUCT_NAME")};
    if (!c.Spec.isEmpty()) {
        out.SortCaptions << c.Spec;
        out.SortFields << f("ENDPRODUCT_STANDARD");
    }
    out.SortCaptions << u8("期初数量") << u8("期初金额") << u8("期末数量") << u8("期末金额");
    out.SortFields << f("PRIOR_ENDPRODUCT_NUMBER") << f("PRIOR_ENDPRODUCT_MONEY")
                   << f("TODAY_ENDPRODUCT_NUMBER") << f("TODAY_ENDPRODUCT_MONEY");
    return out;
}

// Prepares rights and insert values, then asks for the month and the find condition before the
// list is read. If either dialog is cancelled, ShowNoMonth puts the window back to the template
// table, even when a month had already been taken. BuildLedgerQuery closes each of these paths.
void TEndproductCostMonthForm::FormShow()
{
    TQXDForm::FormShow();
    Button_Other->setVisible(IsAdministrator);
    // Approval and the product picker's rights follow this window's. "批处理" stays enabled:
    // its batch approval refuses without the verify right, its batch deletion does nothing
    // without the delete right.
    DS->ButtonCheck = nullptr;
    button_check->setEnabled(Rights.Verify);

    SetInsertValues();
    // The values are built again for each insert and edit, since the working date and the audit
    // values may have changed after the window was opened.
    Query->BeforeInsert = [this](TDataSet *) { SetInsertValues(); };
    Query->BeforeEdit = [this](TDataSet *) { SetInsertValues(); };

    QXTreeView->BuildRoot();
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());

    // The month at once; then the find.
    TSelectEditEndproductCostMonthForm picker(this);
    picker.Rights = Rights;
    ForceFocus(&picker);
    if (picker.exec() == QDialog::Accepted) {
        TakeMonth(picker.MonthText, picker.StartDate, picker.EndDate);
        if (QString text; FindFormDialog->AskCondition(FindCondition, text)) {
            QX3DLabel1->SetCaption(u8("查找条件：") + text);
        } else {
            ShowNoMonth();
        }
    } else {
        ShowNoMonth();
    }
    BuildLedgerQuery();
}

// Collects what the query fills in by itself: the unapproved status, the audit values and the
// row's key. InsertData is assigned anew on each call, so repeated calls do not pile up entries,
// and it is handed to the query after the key has been added.
void TEndproductCostMonthForm::SetInsertValues()
{
    // The working date is taken again before every insert and edit.
    LoadWorkingDate();
    TInsertDataArray audit;
    SetAuditValues(audit, EditData);
    InsertData = {GivenValue("STATUS", kLedgerUnapproved)};
    for (const TInsertData &d : audit)
        InsertData.push_back(d);
    TInsertData key{QStringLiteral("ENDPRODUCT_COST_ID"), u8("纪录编号"), {}, 12, QString(), nullptr,
                    QStringLiteral("T"), QStringLiteral("E")};
    // Reports an id as taken when the SELECT finds a row with it. MonthTable is read at the time
    // of the call, so the test runs against the month then shown, not the one shown when the
    // lambda was made.
    key.InUse = [this](const QString &id) {
        return db::Database::instance()
            .value(QStringLiteral("SELECT ENDPRODUCT_COST_ID FROM %1 WHERE ENDPRODUCT_COST_ID = :ID")
                       .arg(SqlName::table(MonthTable).text()),
                   {{QStringLiteral("ID"), id}})
            .isValid();
    };
    InsertData.push_back(key);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
}

void TEndproductCostMonthForm::FormKeyDown(QKeyEvent *key)
{
    // F12 closes; "批处理" sits where the close button is and has no key.
    if (key->key() == Qt::Key_F12) {
        ClickThroughButton(button_closeNew, this, this);
        return;
    }
    TQXDForm::FormKeyDown(key);
}

// Returns the window to the state without a month: template table, no period, no find condition
// and the default order. It does not read the list; callers follow it with BuildLedgerQuery.
void TEndproductCostMonthForm::ShowNoMonth()
{
    MonthText.clear();
    MonthTable = kLedgerTemplateTable;
    StartDate.clear();
    EndDate.clear();
    SortClause = kDefaultOrder;
    FindCondition = TSqlCondition();
    QX3DLabel1->SetCaption(u8("查找条件：不显示资料"));
    QX3DLabel2->SetCaption(QString());
    SpeedButton2->setText(u8("产品台帐年月"));
    PointUpdateSqlAtMonthTable();
}

// Takes over a picked or newly calculated month. The table name is derived from the month text,
// and the update statements are pointed at it at once, so a save cannot reach the table of the
// month shown before. The find condition stays in force, and reading the list is left to the
// caller.
void TEndproductCostMonthForm::TakeMonth(const QString &monthText, const QString &start,
                                         const QString &end)
{
    MonthText = monthText;
    MonthTable = CostMonthTableName(monthText);
    StartDate = start;
    EndDate = end;
    QX3DLabel2->SetCaption(start + QStringLiteral("<--->") + end);
    SpeedButton2->setText(u8("产品核算年月: ") + monthText);
    PointUpdateSqlAtMonthTable();
}

bool TEndproductCostMonthForm::HasRows() const
{
    return Query->Active() && !Query->IsEmpty();
}

// True while no real month is shown. Adding, editing, deleting and approving stop on it, which
// keeps their changes out of the template table.
bool TEndproductCostMonthForm::TemplateShown() const
{
    return MonthText.isEmpty() || MonthTable == kLedgerTemplateTable;
}

// Points the modify, insert and delete texts and the duplicate checks at MonthTable. Replacing
// works on copies: were the kept texts changed themselves, the template name would be gone after
// the first month and a second month could not be put in.
void TEndproductCostMonthForm::PointUpdateSqlAtMonthTable()
{
    // Restored from the designed texts first, so another month can be pointed at again.
    const QString table = SqlName::table(MonthTable).text();
    auto pointed = [&table](const QStringList &kept) {
        QStringList lines = kept;
        for (QString &l : lines)
            l.replace(kLedgerTemplateTable, table);
        return lines;
    };
    UpdateSQL1->ModifySQL().SetLines(pointed(KeptModify));
    UpdateSQL1->InsertSQL().SetLines(pointed(KeptInsert));
    UpdateSQL1->DeleteSQL().SetLines(pointed(KeptDelete));
    for (TCheckData &c : CheckData)
        c.SelectTable = MonthTable;
}

// Only the modify text is pointed here. The insert and delete texts are taken from UpdateSQL1 as
// they stand, so PointUpdateSqlAtMonthTable must have run for the same month before.
void TEndproductCostMonthForm::PointStatusSqlAtMonthTable()
{
    const QString table = SqlName::table(MonthTable).text();
    QStringList lines = KeptStatusModify;
    for (QString &l : lines)
        l.replace(kLedgerTemplateTable, table);
    UpStatus->ModifySQL().SetLines(lines);
    UpStatus->InsertSQL().SetLines(UpdateSQL1->InsertSQL().Lines());
    UpStatus->DeleteSQL().SetLines(UpdateSQL1->DeleteSQL().Lines());
}

// Reads the list for the current month, find condition and product type. LastTypeId steers it:
// equal to TypeId with the query open, nothing is done; empty, the list is read without a type
// condition; any other value, the selected type is applied. Callers use this by clearing it or by
// storing a text that differs from the type ids.
void TEndproductCostMonthForm::BuildLedgerQuery()
{
    // Ends a suppression set by button_addClick, before the early return, so later clicks in the
    // tree are followed again in either case.
    SuppressTreeChange = false;
    if (Query->Active() && LastTypeId == TypeId)
        return;
    TSqlCondition typeCondition;
    // After a find LastTypeId is empty, so the search covers the whole month whatever node is
    // selected. With LastTypeId at the root and a node of level 2 selected, the type condition for
    // level 2 is added. A level outside 1 to 4 adds none.
    if (!LastTypeId.isEmpty() && LastTypeId != TypeId) {
        const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
        if (level >= 1 && level <= 4)
            typeCondition = ProductTypeLevelCondition(TypeId, level, QString());
    }
    LastTypeId = TypeId;
    // The find condition and the type condition are joined, and their values travel with the text
    // into the statement as parameters.
    const TSqlCondition where = FindCondition.andWith(typeCondition);
    AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData), kDefaultOrder);
    Query->SetTableName(MonthTable);
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM ") + SqlName::table(MonthTable).text() +
                                          QLatin1Char(' ') + where.whereClause() + SortClause,
                                      where.values()));
    Query->OpenData();
}

// Runs the statement already held by the query again and returns to the row with the given id. An
// empty key skips the search, as after a batch deletion, where the former row may be gone.
void TEndproductCostMonthForm::ReopenAt(const QString &key)
{
    Query->CloseData();
    Query->OpenData();
    if (!key.isEmpty())
        Query->Locate(QStringLiteral("ENDPRODUCT_COST_ID"), key);
}

// Notes the selected node and its type, then reads the list unless suppressed. The node is stored
// even under suppression, so BuildLedgerQuery later judges the level by the current selection.
// Without a node the query is closed and the type falls back to the root.
void TEndproductCostMonthForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    if (!node) {
        Query->CloseData();
        TypeId = kRoot;
        TypeName = kRootName;
        return;
    }
    TypeId = QXTreeView->GetNodeID(node);
    TypeName = QXTreeView->GetNodeName(node);
    if (!SuppressTreeChange)
        BuildLedgerQuery();
}

void TEndproductCostMonthForm::SpeedButton2Click()
{
    // The picker may drop the shown month's table: nothing may hold it meanwhile.
    const QString key = HasRows() ? Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_ID"))->AsString() : QString();
    Query->CloseData();
    TSelectEditEndproductCostMonthForm picker(this);
    picker.Rights = Rights;
    ForceFocus(&picker);
    if (picker.exec() == QDialog::Accepted) {
        TakeMonth(picker.MonthText, picker.StartDate, picker.EndDate);
        // This text is not empty and differs from the type ids, so BuildLedgerQuery applies the
        // selected product type to the new month, too.
        LastTypeId = QStringLiteral("GENDPRODUCT_COST_MONTH");
        BuildLedgerQuery();
        return;
    }
    TLedgerMonth month;
    // Reached when the picker was not accepted. The shown month may have been deleted in it, so
    // the month is looked up again, and only if it is gone does the window fall back to the
    // template table. In the other cases the old list is opened again at its former row.
    if (!MonthText.isEmpty() && picker.MonthDeleted && !FindLedgerMonth(MonthText, month)) {
        ShowNoMonth();
        QX3DLabel1->SetCaption(u8("查找条件："));
        LastTypeId = QStringLiteral("GENDPRODUCT_MONTH");
        BuildLedgerQuery();
        return;
    }
    ReopenAt(key);
}

void TEndproductCostMonthForm::button_findClick(QObject *)
{
    QString text;
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    QX3DLabel1->SetCaption(u8("查找条件：") + text);
    // Clearing LastTypeId makes the find run over all product types, and clearing SortClause drops
    // the order of the previous list before AskListOrder is called.
    LastTypeId.clear();
    SortClause.clear();
    BuildLedgerQuery();
}

// Offers two ways to add: calculating the whole month through TSelectSumCostForm, or entering a
// single product. The first may produce another month and therefore changes the window's month,
// condition and tree selection; the second needs a month to be shown already, though it may have
// no rows yet.
void TEndproductCostMonthForm::button_addClick(QObject *)
{
    if (!Rights.Add)
        return;
    const int choice = SelectOneOfTwo(u8("用期末加权计算全部产品的库存"), u8("增加单个产品的库存"),
                                      u8("操作选择窗口"));
    if (choice == 1) {
        Query->CloseData(); // the run may rebuild the month shown
        TSelectSumCostForm run(this);
        run.Rounding = Rounding;
        ForceFocus(&run);
        // After a cancelled run the query is opened again with its former statement, since it was
        // closed before the dialog.
        if (run.exec() != QDialog::Accepted) {
            Query->OpenData();
            return;
        }
        if (run.MonthTable.isEmpty() || run.MonthTable == kLedgerTemplateTable) {
            ShowPrompt(kNoData);
            return;
        }
        TakeMonth(run.MonthText, run.StartDate, run.EndDate);
        LastTypeId = QStringLiteral("产品核算年月");
        FindCondition = TSqlCondition();
        QX3DLabel1->SetCaption(u8("查找条件："));
        // Moving the tree to the root calls QXTreeViewChange, which would read the list at once.
        // Suppressing that leaves a single read, the BuildLedgerQuery below, which also lifts the
        // suppression.
        SuppressTreeChange = true;
        if (QXTreeView->Root())
            QXTreeView->setCurrentItem(QXTreeView->Root());
        // Set here as well, because the change handler is not called if the root was the current
        // node already.
        TypeId = kRoot;
        m_selected = QXTreeView->Root();
        BuildLedgerQuery();
    } else if (choice == 2) {
        if (MonthText.isEmpty()) {
            ShowPrompt(u8("必须选择一个成本年月"));
            return;
        }
        if (TemplateShown() || !Query->Active()) {
            ShowPrompt(kNoData);
            return;
        }
        PointUpdateSqlAtMonthTable();
        OpenRowDialog(true);
    }
}

// The statements are pointed at the month's table before the dialog opens, as it works on this
// window's query and saves through the same update object.
void TEndproductCostMonthForm::button_editClick(QObject *)
{
    if (!Rights.Edit || !HasRows())
        return;
    if (TemplateShown()) {
        ShowPrompt(kNoData);
        return;
    }
    PointUpdateSqlAtMonthTable();
    OpenRowDialog(false);
}

void TEndproductCostMonthForm::DBGrid1DblClick()
{
    // The checks of "编辑F6"; a double-click while the dialog opens is ignored.
    if (m_inDoubleClick)
        return;
    m_inDoubleClick = true;
    // The destructor clears the flag on every way out, including an exception from the dialog;
    // otherwise double-clicks would be ignored from then on.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inDoubleClick};
    if (button_edit->isEnabled())
        button_editClick(this);
}

void TEndproductCostMonthForm::button_deleteClick(QObject *sender)
{
    if (!Rights.Delete || !HasRows())
        return;
    if (TemplateShown()) {
        ShowPrompt(kNoData);
        return;
    }
    PointUpdateSqlAtMonthTable();
    TQXDForm::button_deleteClick(sender);
}

// The two pickers are made at the first call and kept for later ones, while the row dialog lives
// only for this call. The dialog gets this window's query itself, so its changes appear in the
// list without a transfer. The fields are set before ShowModal, because the dialog's FormShow
// reads Ledger and AddAtOnce.
void TEndproductCostMonthForm::OpenRowDialog(bool add)
{
    if (!TypePicker)
        TypePicker = std::make_unique<TSelectEndproductTypeForm>(this);
    if (!ProductPicker)
        ProductPicker = std::make_unique<TSelectEndproductEditForm>(this);
    TEditEndproductCostMonthForm dialog(this);
    dialog.Ledger = this;
    dialog.EditDataSet = Query;
    dialog.Rights = Rights;
    dialog.AddAtOnce = add;
    ForceFocus(&dialog);
    dialog.ShowModal();
}

// Explains the effect of an approval on cost prices, which exists only under method 2. A single
// approval passes true and gets the general text; the batch passes false and gets only the note
// for a month that is not the latest.
void TEndproductCostMonthForm::ApprovalPrompts(bool first)
{
    if (CostPriceMethod != 2)
        return;
    if (first)
        ShowPrompt(u8("审核状态为 已审核 时用期末价格修改库存产品的成本价格,审核状态为 未审核 时用期初价格修改库存产品的成本价格,"
                      "同时审核时也会用期末成本价格修改本期的入出库单据的产品成本价格"));
    if (!IsLatestLedgerMonth(MonthText))
        ShowPrompt(u8("有大于该年月的其他年月库存成本数据,只有最后一个月的库存成本数据,审核状态为 已审核 时用期末价格修改库存产品的成本价格,"
                      "审核状态为 未审核 时用期初价格修改库存产品的成本价格"));
}

// Changes the status of the query's current row, for both the ledger window and the row dialog.
// True means that the status was changed and the list read again; false covers an empty query, a
// cancelled dialog, the same status chosen again and a failed write-back.
bool ApproveCurrentLedgerRow(QWidget *owner, TQXQuery *query, const QString &monthText,
                             bool withPrompts, const std::function<void()> &prompts)
{
    if (!query->Active() || query->IsEmpty())
        return false;
    if (withPrompts && prompts)
        prompts();
    const QString current = query->FieldByName(QStringLiteral("STATUS"))->AsString();
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(kLedgerUnapproved);
    dialog.QXComboBox1->addItem(kLedgerApproved);
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return false;
    // Status and write-back in one transaction: a failure has shown its message and
    // changed nothing.
    const QString key = query->FieldByName(QStringLiteral("ENDPRODUCT_COST_ID"))->AsString();
    if (!ApproveLedgerRow(monthText, key, dialog.QXComboBox1->currentText() == kLedgerApproved))
        return false;
    // ApproveLedgerRow writes to the database past the dataset, so the query is read again to show
    // the new status. The key was taken before closing, which allows the return to the same row.
    query->CloseData();
    query->OpenData();
    query->Locate(QStringLiteral("ENDPRODUCT_COST_ID"), key);
    return true;
}

void TEndproductCostMonthForm::button_checkClick(QObject *)
{
    if (!Rights.Verify || !HasRows() || TemplateShown())
        return;
    ApproveCurrentLedgerRow(this, Query, MonthText, true, [this] { ApprovalPrompts(true); });
}

// Serves the button labelled "批处理". Each batch checks its own right, since the button itself is
// not tied to one; any answer other than 1 or 2 ends without action.
void TEndproductCostMonthForm::button_closeClick(QObject *)
{
    if (!HasRows() || TemplateShown())
        return;
    ApprovalPrompts(false);
    const int choice = SelectOneOfTwo(u8("批量审核记录"), u8("批量删除记录"), u8("操作选择窗口"));
    if (choice == 1)
        BatchApprove();
    else if (choice == 2)
        BatchDelete();
}

// Sets one status for the rows in the list, which means those left by the find condition and the
// type, not necessarily the whole month. The dialog starts with the status of the current row, but
// accepting that same status still runs the batch, because other rows may differ; rows already in
// it are skipped by ApproveLedgerRows.
void TEndproductCostMonthForm::BatchApprove()
{
    if (!Rights.Verify) {
        ShowPrompt(u8("您没有审核权限,不能批审核"));
        return;
    }
    if (!AskYesNo(u8("是否开始审核全部记录")))
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(kLedgerUnapproved);
    dialog.QXComboBox1->addItem(kLedgerApproved);
    dialog.CurrentStatus = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The keys are gathered before the work starts, so the batch depends neither on the cursor nor
    // on a later change of the list.
    QStringList keys;
    TField *key = Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_ID"));
    for (int row = 0; row < Query->ViewRowCount(); ++row)
        keys << Query->RowText(row, key, false);
    // One transaction: every row with its write-back, or none (the progress window offers
    // no stop button, as the batch cannot stop half-way). The bar follows the rows.
    QXThread->Caption = u8("正在审核......");
    QXThread->ShowStopButton = false;
    QXThread->SetProgressBar1(true);
    QXThread->SetMax1(int(keys.size()));
    QXThread->SetPosition1(0);
    QXThread->Start();
    Query->DisableControls();
    bool done = false;
    // ApproveLedgerRows raises an error if a row has disappeared. The handler switches the
    // controls on again and ends the progress window before passing the error on; without it the
    // list would stay frozen behind a progress display.
    try {
        done = ApproveLedgerRows(MonthText, keys, dialog.QXComboBox1->currentText() == kLedgerApproved,
                                 [this](int rows) { QXThread->SetPosition1(rows); });
    } catch (...) {
        Query->EnableControls();
        QXThread->Stop();
        throw;
    }
    Query->EnableControls();
    QXThread->Stop();
    // After a failure nothing was stored, so the list still fits and is not read again. After
    // success it returns to the row that was current.
    if (done)
        ReopenAt(key->AsString());
}

// Deletes the unapproved rows of the list in one transaction. The first failing step ends the loop
// and Commit is then not called, so the rows deleted before it are not committed either.
void TEndproductCostMonthForm::BatchDelete()
{
    if (!Rights.Delete)
        return;
    if (!AskYesNo(u8("是开始否删除全部记录")))
        return;
    QStringList keys;
    TField *key = Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_ID"));
    TField *status = Query->FieldByName(QStringLiteral("STATUS"));
    for (int row = 0; row < Query->ViewRowCount(); ++row)
        if (Query->RowText(row, status, false) != kLedgerApproved)
            keys << Query->RowText(row, key, false);
    QXThread->Caption = u8("正在删除......");
    QXThread->ShowStopButton = false;
    QXThread->SetProgressBar1(true);
    QXThread->SetMax1(int(keys.size()));
    QXThread->SetPosition1(0);
    QXThread->Start();
    // The unapproved rows shown go together; approved ones stay. The bar follows the rows.
    TTransactionSteps steps;
    const QString table = SqlName::table(MonthTable).text();
    bool ok = true;
    for (int i = 0; i < keys.size(); ++i) {
        const QString &k = keys[i];
        // The status is tested again in the statement, because a row may have been approved by
        // someone else after the list was read; such a row is not deleted.
        if (!steps.Exec(u8("数据删除过程发生错误"),
                        QStringLiteral("DELETE FROM %1 WHERE ENDPRODUCT_COST_ID = :ID AND "
                                       "ENDPRODUCT_COST_MONTH = :M AND STATUS <> :S")
                            .arg(table),
                        {{QStringLiteral("ID"), k}, {QStringLiteral("M"), MonthText},
                         {QStringLiteral("S"), kLedgerApproved}})) {
            ok = false;
            break;
        }
        QXThread->SetPosition1(i + 1);
    }
    if (ok)
        ok = steps.Commit();
    QXThread->Stop();
    // The list is read again after success and failure alike, so it shows what is stored.
    ReopenAt(QString());
}

// Fills the calculated fields of one row: the type name from the hash, empty for an unknown type,
// and for a row being edited the four movement prices. Money 100 and quantity 3 give 33.33; with a
// quantity of 0 the price is cleared, which also avoids the division.
void TEndproductCostMonthForm::QueryCalcFields()
{
    const auto name = m_typeNames.constFind(m_typeId->AsString());
    m_typeName->SetAsString(name != m_typeNames.cend() ? *name : QString());
    // Money / quantity to 2 decimals, only for the row in edit or insert; empty for a
    // quantity of 0. Rows only browsed leave the four prices empty.
    if (!Query->CalculatingEditedRow())
        return;
    for (const auto &[price, movement] : kPriceOf) {
        const QString m = QString::fromLatin1(movement);
        const double quantity = StrToMoney(Query->FieldByName(m + QStringLiteral("_NUMBER"))->AsString());
        TField *target = Query->FieldByName(QString::fromLatin1(price));
        if (quantity != 0)
            target->SetAsString(RoundToText(2, u8("四舍五入"),
                                            StrToMoney(Query->FieldByName(m + QStringLiteral("_MONEY"))->AsString()) / quantity));
        else
            target->Clear();
    }
}

// Unapproved rows get a pink background. An invalid QColor stands for no colour of its own and is
// also the answer for a closed query or a row outside the view, which can be asked for while the
// grid is being repainted.
QColor TEndproductCostMonthForm::RowColour(int row) const
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status == kLedgerUnapproved ? QColor(255, 210, 255) : QColor();
}

void TEndproductCostMonthForm::button_printClick(QObject *)
{
    // An open query without rows may still be printed; only a closed one or a missing print right
    // stops here.
    if (!Query->Active() || !Rights.Print)
        return;
    TListPrint print{QStringLiteral("EndproductCostMonthForm"), u8("设置产品成本报表(报表模版)"),
                     QStringLiteral("EndproductCostMonthForm"), MonthText + u8("产品成本报表"),
                     PrintFields, Rights, Query, DBGrid1};
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBE")};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    print.Owner = this;
    PrintList(print);
}

void TEndproductCostMonthForm::Button_OtherClick(QObject *)
{
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    TSetEndproductMonthDateForm dialog(this);
    ForceFocus(&dialog);
    dialog.exec();
}

// ---- Drill-downs --------------------------------------------------------------------------

void TEndproductCostMonthForm::OpenLineList(int kind, QPushButton *button)
{
    if (!HasRows())
        return;
    const auto list = TLedgerLineList(kind);
    auto text = [this](const char *f) { return Query->FieldByName(QString::fromLatin1(f))->AsString(); };
    TLedgerLineListRequest request;
    request.Kind = list;
    // The list of other in/out lines compares the standard whenever it has a caption, regardless
    // of the setting behind CompareStandard, which the other lists follow. The request carries the
    // same choice in its condition and in its flag, so both must come from this variable.
    const bool standard = list == TLedgerLineList::OtherInOut ? !SpecCaption.isEmpty() : CompareStandard;
    request.Product = {text("ENDPRODUCT_ID"), text("ENDPRODUCT_NAME"), text("ENDPRODUCT_STANDARD")};
    request.CompareStandard = standard;
    request.Start = StartDate;
    request.End = EndDate;
    request.Condition = LedgerPeriodCondition(request.Product, standard, StartDate, EndDate);
    request.DateCaption = LedgerDateRangeCaption(StartDate, EndDate);
    request.PrintRight = Rights.Print;
    SeedLedgerListLayouts(list);
    // The other in/out lines' button stays as it is while its list is up.
    const bool hold = list != TLedgerLineList::OtherInOut;
    if (hold)
        button->setEnabled(false);
    // Enables the button again when the method is left, also after an exception. A button that was
    // not disabled here is left alone, which is what held records.
    struct Again
    {
        QPushButton *b;
        bool held;
        ~Again()
        {
            if (held)
                b->setEnabled(true);
        }
    } again{button, hold};
    OpenLedgerLineList(request);
}

void TEndproductCostMonthForm::SpeedButton5Click()
{
    if (!HasRows())
        return;
    // The card belongs to another program of the menu, so the browse right is asked for that
    // program and the current user, not taken from this window's Rights.
    const TRightData rights = QXChild->GetRights(QStringLiteral("产品库房管理"), QStringLiteral("库存产品资料录入编辑"),
                                                 CurrentUserId);
    if (!rights.Browse) {
        ShowPromptFor(nullptr, u8("您没有在程序\"库存产品资料录入编辑\"中的权限"));
        return;
    }
    // The card seeds the product layout through the product member's one routine.
    ShowProductCard(Query, SpeedButton5);
}
