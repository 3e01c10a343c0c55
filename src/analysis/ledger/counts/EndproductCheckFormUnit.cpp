/*
 * Lists the stock counts beside a tree of product types and opens the dialog that edits, adds or
 * approves one. The constructor builds the columns, statements and pickers' hooks; FormShow then
 * applies the money right, asks for a find condition and loads the list. Tree and find both end in
 * BuildCheckQuery, which joins FindCondition with the chosen type and uses LastTypeId to tell
 * whether a reload is due. The edit dialog works on this window's own Query, pickers and rounding.
 * Approval swaps the query's update object for the status one and puts the full one back.
 */
#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "analysis/ledger/LedgerListColumnsUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "registers/products/ProductListUnit.h"

#include "analysis/ledger/counts/EditEndproductCheckFormUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QHBoxLayout>
#include <QTime>
#include <QVBoxLayout>

// A static object, so the window is registered under its name when the program starts, before any
// window exists.
static const TProgramWindowRegistrar registrar(QStringLiteral("EndproductCheckForm"),
                                               OwnedWindow<TEndproductCheckForm>);

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kRoot = QStringLiteral("G001");
const QString kRootName = QStringLiteral("产品类别");
const QString kTable = QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE");
const QString kUnapproved = QStringLiteral("未审核");
// The leading blank matters, because the text is joined directly to the end of the where clause.
const QString kDefaultOrder =
    QStringLiteral(" ORDER BY ENDPRODUCT_CHECK_ID,ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD");

// One list serves both the fields of the query and the column list of the save statements, so a
// new table column is added here once. A caption and a place in the grid come from
// StockCountColumns.
const QList<std::pair<const char *, TFieldType>> &countColumns()
{
    static const QList<std::pair<const char *, TFieldType>> columns = {
        {"ENDPRODUCT_CHECK_ID", ftString}, {"ENDPRODUCT_TYPE_ID", ftString},
        {"ENDPRODUCT_ID", ftString},       {"ENDPRODUCT_NAME", ftString},
        {"ENDPRODUCT_STANDARD", ftString}, {"ENDPRODUCT_UNIT", ftString},
        {"CHECK_DATE", ftDate},            {"CHECK_TIME", ftString},
        {"BEHOVE_NUMBER", ftFloat},        {"BEHOVE_NUMBER_NEW", ftFloat},
        {"FACT_NUMBER", ftFloat},          {"FACT_NUMBER_NEW", ftFloat},
        {"CHECK_NUMBER", ftFloat},         {"CHECK_NUMBER_NEW", ftFloat},
        {"CHECK_PRICE", ftFloat},          {"CHECK_MONEY", ftFloat},
        {"CHECK_EMPLOYEE_NAME", ftString}, {"NOTE", ftString},
        {"STATUS", ftString},              {"VERIFY_NAME", ftString},
        {"VERIFY_DATE", ftDate},           {"CREATE_NAME", ftString},
        {"CREATE_DATE", ftDate},           {"EDIT_NAME", ftString},
        {"EDIT_DATE", ftDate}};
    return columns;
}

// The width of a text column as the table declares it.
} // namespace

// Builds the grid, print and sort lists from the product captions. The window calls it with the
// stored captions and the print key with the default ones, so it must not depend on an open
// window. The result also follows the global settings FinancialFormat and DateDescending at the
// time of the call.
TLedgerListColumns StockCountColumns(const TLedgerProductCaptions &c)
{
    TLedgerListColumns out;
    TFieldsDataArray &FieldsData = out.Fields;
    auto add = [&FieldsData](const QString &field, const QString &caption, const char *type, int width,
                      const char *footer, const char *find, bool required = false, bool visible = true,
                      bool ledger = false) {
        TFieldsData d;
        d.FieldName = field;
        d.DisplayName = caption;
        d.FieldType = QString::fromLatin1(type);
        // A hidden column always gets width -2, whatever width was passed; HideMoneyColumns uses
        // the same value.
        d.Width = visible ? width : -2;
        d.FooterKind = u8(footer);
        d.FindType = QString::fromLatin1(find);
        d.Required = required;
        d.Visible = visible;
        // Needs both the column's flag and the global setting. It runs after the width was set, so
        // 21 replaces the 0 passed for CHECK_MONEY.
        if (ledger && FinancialFormat) {
            d.LedgerMoney = true;
            d.DigitCount = 11;
            d.Width = 21;
        }
        FieldsData.push_back(d);
    };
    auto f = [](const char *s) { return QString::fromLatin1(s); };
    add(f("STATUS"), u8("状态"), "C", 0, "合计:", "B", true);
    // Works on the column added last, so it has to stay directly behind the STATUS line.
    FieldsData.back().Choices = u8("已审核;未审核");
    add(f("ENDPRODUCT_CHECK_ID"), u8("盘点编号"), "C", 0, "@Count", "T", true);
    add(f("CHECK_DATE_TIME"), u8("盘点时间"), "C", 0, "", "");
    // The visible date and time is a calculated field and has no find kind. This hidden column
    // takes its place in the find dialog, since only a stored column can be used in a condition.
    add(f("CHECK_DATE"), u8("盘点时间"), "D", 0, "", "D", false, false);
    add(f("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), "C", 0, "", "", true);
    add(f("ENDPRODUCT_ID"), c.Id, "C", 16, "", "T", true);
    add(f("ENDPRODUCT_NAME"), c.Name, "C", 20, "", "T");
    // An empty caption means that the installation has no such column; grid, print list and sort
    // list all leave it out.
    if (!c.Spec.isEmpty())
        add(f("ENDPRODUCT_STANDARD"), c.Spec, "C", 20, "", "T");
    add(f("ENDPRODUCT_UNIT"), c.Unit, "C", 0, "", "T");
    add(f("BEHOVE_NUMBER"), u8("应有数量"), "N", 0, "@Sum", "T");
    add(f("FACT_NUMBER"), u8("实有数量"), "N", 0, "@Sum", "T");
    add(f("CHECK_NUMBER"), u8("盈亏数量"), "N", 0, "@Sum", "T");
    add(f("CHECK_PRICE"), u8("产品单价"), "N", 0, "", "T");
    add(f("CHECK_MONEY"), u8("盈亏金额"), "N", 0, "@Sum", "T", false, true, true);
    if (!c.Second.isEmpty())
        for (auto [field, head] : {std::pair{"BEHOVE_NUMBER_NEW", "应有"}, std::pair{"FACT_NUMBER_NEW", "实有"},
                                   std::pair{"CHECK_NUMBER_NEW", "盈亏"}})
            add(f(field), u8(head) + c.Second, "C", 20, "", "");
    // The find kind differs from the other text columns; this is the field for which the find
    // dialog's PopupWindow opens the employee picker.
    add(f("CHECK_EMPLOYEE_NAME"), u8("盘点人员"), "C", 0, "", "DT");
    add(f("NOTE"), u8("备注"), "C", 0, "", "T");
    add(f("CREATE_NAME"), u8("建档人员"), "C", 0, "", "T");
    add(f("CREATE_DATE"), u8("建档日期"), "D", 0, "", "D");
    add(f("EDIT_NAME"), u8("修改人员"), "C", 0, "", "T");
    add(f("EDIT_DATE"), u8("修改日期"), "D", 0, "", "D");
    add(f("VERIFY_NAME"), u8("审核人员"), "C", 0, "", "T");
    add(f("VERIFY_DATE"), u8("审核日期"), "D", 0, "", "D");
    add(f("ENDPRODUCT_TYPE_ID"), u8("产品类别编号"), "C", 0, "", "", false, false);
    add(f("CHECK_TIME"), u8("盘点时间"), "C", 0, "", "", false, false);
    // The type number and the bare time are helper columns and are not printed. CHECK_DATE is
    // printed although hidden in the grid, under a caption of its own, because its grid caption is
    // the same as that of CHECK_DATE_TIME.
    for (const TFieldsData &d : FieldsData)
        if (d.FieldName != QLatin1String("ENDPRODUCT_TYPE_ID") && d.FieldName != QLatin1String("CHECK_TIME"))
            out.Print.push_back({d.FieldName, d.FieldName == QLatin1String("CHECK_DATE") ? u8("盘点日期") : d.DisplayName,
                                   QStringLiteral("D"), true, true});
    // Captions and fields belong together by position. Anything added to one list must be added to
    // the other at the same place, or a chosen caption would sort by another field.
    out.SortCaptions = {u8("盘点编号"), u8("盘点日期"), c.Id, c.Name};
    // The direction is part of the field text, so code comparing sort fields by name has to expect
    // "CHECK_DATE DESC".
    out.SortFields = {f("ENDPRODUCT_CHECK_ID"), DateDescending ? f("CHECK_DATE DESC") : f("CHECK_DATE"),
                  f("ENDPRODUCT_ID"), f("ENDPRODUCT_NAME")};
    if (!c.Spec.isEmpty()) {
        out.SortCaptions << c.Spec;
        out.SortFields << f("ENDPRODUCT_STANDARD");
    }
    out.SortCaptions << u8("应有数量") << u8("实有数量") << u8("盈亏数量") << u8("盈亏金额");
    out.SortFields << f("BEHOVE_NUMBER") << f("FACT_NUMBER") << f("CHECK_NUMBER") << f("CHECK_MONEY");
    return out;
}

// The count list prints under its key with a fresh installation's product captions.
static const TReportKeyRegistrar printKey(QStringLiteral("EndproductCheckForm"), [] {
    return WithMoneyTotals(StockCountColumns(DefaultLedgerProductCaptions()).Print);
});

TEndproductCheckForm::TEndproductCheckForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("EndproductCheckForm"));
    setWindowTitle(u8("库存产品盘点资料管理窗口"));
    SizeToMainClient();
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品盘点资料管理");
    button_check->setText(u8("审核"));
    button_check->show();
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last)})
        b->show();

    QXTreeView = new TQXTreeView(Panel1);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setFixedWidth(220);
    auto *right = new QWidget(Panel1);
    QX3DLabel1 = new TQX3DLabel(right);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    DBGrid1 = new TQXNDBGrid(right);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFooterColor(ui::clYellow);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(QX3DLabel1);
    rightLayout->addWidget(DBGrid1, 1);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(QXTreeView);
    panelLayout->addWidget(right, 1);

    // Read once per window; the edit dialog takes this rounding through Counts for its linked
    // figures.
    GetMoneyDecimals(DecimalKey::StockAmount, Rounding.MoneyDecimals, Rounding.MoneyRule);
    GetMoneyDecimals(DecimalKey::StockPrice, Rounding.PriceDecimals, Rounding.PriceRule);
    const TLedgerProductCaptions captions = StoredLedgerProductCaptions();
    // The captions are kept as fields because the edit dialog tests SpecCaption and SecondCaption
    // for empty to decide which edits to show.
    ProductIdCaption = captions.Id;
    ProductNameCaption = captions.Name;
    SpecCaption = captions.Spec;
    SecondCaption = captions.Second;

    // The type names are read once into a map, so that the calculated name needs no query for each
    // row. A type added while the window is open has no name here until the window is opened
    // again.
    TQXQuery types;
    types.SQL().SetText(QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    types.OpenData();
    for (types.First(); !types.Eof(); types.Next())
        m_typeNames.insert(types.FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString(),
                           types.FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->AsString());
    types.CloseData();

    for (const auto &[name, type] : countColumns())
        Query->AddField(QString::fromLatin1(name), type, type == ftString ? ledgercolumns::TextSize(name) : 0);
    // Calculated fields are not in the table; OnCalcFields fills them for each row. They are added
    // apart from countColumns, which keeps them out of the save statements.
    m_typeName = Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkCalculated);
    m_dateTime = Query->AddField(QStringLiteral("CHECK_DATE_TIME"), ftString, 30, fkCalculated);
    m_typeId = Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    Query->OnCalcFields = [this](TDataSet *) {
        // An unknown or empty type number gives an empty name instead of failing.
        const auto name = m_typeNames.constFind(m_typeId->AsString());
        m_typeName->SetAsString(name != m_typeNames.cend() ? *name : QString());
        // "2024-03-15" and "08:30" become "2024-03-15 08:30".
        m_dateTime->SetAsString(Query->FieldByName(QStringLiteral("CHECK_DATE"))->AsString() + QLatin1Char(' ') +
                                Query->FieldByName(QStringLiteral("CHECK_TIME"))->AsString());
    };

    TLedgerListColumns listColumns = StockCountColumns(captions);
    FieldsData = std::move(listColumns.Fields);
    PrintFields = std::move(listColumns.Print);
    SortCaptions = std::move(listColumns.SortCaptions);
    SortFields = std::move(listColumns.SortFields);
    // Puts the query's fields in the order of the column list. The position advances only when a
    // field is found, so a column without a field leaves no gap. Fields not in the list, such as
    // the second quantities without a caption, end up behind the others.
    int at = 0;
    for (const TFieldsData &d : FieldsData)
        if (TField *field = Query->FindField(d.FieldName))
            Query->MoveField(field, at++);
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);

    SetUpListGrid(DBGrid1, Query, QStringLiteral("EndproductCheckForm"), QStringLiteral("SYS_ENDPRODUCT_CHECK_TABLE"));
    DBGrid1->SetDataSource(DS.get());
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, ui::handled(DBGrid1, [this] { DBGrid1DblClick(); }));

    // The product must be registered (code, name and standard), the number new.
    CheckData = ProductCountChecks();
    Query->SetCheckData(CheckData);

    Query->SetTableName(kTable);
    Query->ActiveStatus = true;
    QStringList columns;
    for (const auto &[name, type] : countColumns()) {
        const QString c = QString::fromLatin1(name);
        // The names and dates of creation and editing are not passed as plain columns. VERIFY_NAME
        // and VERIFY_DATE do not match either prefix and stay in the list.
        if (!c.startsWith(QLatin1String("CREATE_")) && !c.startsWith(QLatin1String("EDIT_")))
            columns << c;
    }
    SetCodeTableStatements(*UpdateSQL1, kTable, columns, QStringLiteral("ENDPRODUCT_CHECK_ID"));
    UpStatus = std::make_unique<TUpdateSQL>();
    // The status statements are set up with the full object as a source, so UpdateSQL1 has to have
    // its statements first.
    SetProductCountStatusStatements(*UpStatus, *UpdateSQL1);
    // Presets only; the user can change both in the dialog. They are set after the insert because
    // the new row must exist before its fields can be written.
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(QStringLiteral("CHECK_DATE"))->SetAsString(CurrentWorkingDate);
        Query->FieldByName(QStringLiteral("CHECK_TIME"))->SetAsString(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    };

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("库存产品盘点资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->SetFields(FieldsData);
    // Called for a field of the find dialog; for all fields but the employee it returns with value
    // and condition untouched.
    FindFormDialog->PopupWindow = [this](QString &value, QString &, QString &field, TSqlCondition &condition) {
        if (field != QLatin1String("CHECK_EMPLOYEE_NAME"))
            return;
        // Created on first use and shared with OpenCountDialog, whichever of the two comes first.
        if (!EmployeePicker)
            EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
        // Value and condition go back to the dialog, which shows the picked name; the field's
        // find kind compares CHECK_EMPLOYEE_NAME with that name (the condition's employee
        // number, which a count does not keep, is not used).
        TSelectEmployeeForm::SelectEmployeeCondition(EmployeePicker.get(), value, condition);
    };

    TypeId = kRoot;
    TypeName = kRootName;
    SetUpListTree(QXTreeView, kRootName, ProductTypeTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
}

TEndproductCheckForm::~TEndproductCheckForm()
{
    // Called in the destructor's body, while the members of this class still exist.
    FormDestroy();
}

// The unit price of a count is the product's cost price: without the money right neither it
// nor the money of the difference is shown, found, sorted by or printed.
void TEndproductCheckForm::HideMoneyColumns()
{
    const auto money = [](const QString &field) {
        return field == QLatin1String("CHECK_PRICE") || field == QLatin1String("CHECK_MONEY");
    };
    for (TFieldsData &d : FieldsData)
        if (money(d.FieldName)) {
            // Clearing the find kind and the footer is needed besides hiding: otherwise the
            // amounts could still be searched for, or their sum read in the footer.
            d.Visible = false;
            d.Width = -2;
            d.FindType.clear();
            d.FooterKind.clear();
        }
    // Query, grid and find dialog were given the list in the constructor, so the changed one has
    // to be handed to each again.
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
    PrintFields.removeIf([&](const TPrintFields &p) { return money(p.FieldName); });
    // Runs backwards so that removing an entry does not shift those still to be checked, and
    // removes from both lists to keep them paired by position.
    for (qsizetype i = SortFields.size() - 1; i >= 0; --i)
        if (money(SortFields[i])) {
            SortFields.removeAt(i);
            SortCaptions.removeAt(i);
        }
}

// Prepares the values that the query adds on saving: the unapproved status, the audit values and a
// new count number for an insert, and EditData for an edit. The list is built anew on each call,
// so repeated calls do not pile up entries.
void TEndproductCheckForm::SetInsertValues()
{
    LoadWorkingDate();
    TInsertDataArray audit;
    SetAuditValues(audit, EditData);
    InsertData = {GivenValue("STATUS", kUnapproved)};
    for (const TInsertData &d : audit)
        InsertData.push_back(d);
    InsertData.push_back(NumberedValue(QStringLiteral("ENDPRODUCT_CHECK_ID"), u8("盘点编号")));
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
}

void TEndproductCheckForm::FormShow()
{
    TQXDForm::FormShow();
    // Has to come before the find dialog and the sort question below, so that neither offers the
    // price or the money.
    if (!Rights.Currency)
        HideMoneyColumns();
    SetInsertValues();
    // The values are renewed before each insert and edit, since the window can stay open for long
    // and the working date and audit values must belong to the moment of the change.
    Query->BeforeInsert = [this](TDataSet *) { SetInsertValues(); };
    Query->BeforeEdit = [this](TDataSet *) { SetInsertValues(); };
    QXTreeView->BuildRoot();
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
    if (QString text; FindFormDialog->AskCondition(FindCondition, text)) {
        QX3DLabel1->SetCaption(u8("查找条件：") + text);
    } else {
        // Cancelling the find dialog compares the type number with the column's own name as a
        // text, which is no type number, so no rows come. The query is still opened, and adding a
        // count needs it active.
        FindCondition = TSqlCondition(QStringLiteral("ENDPRODUCT_TYPE_ID ='ENDPRODUCT_TYPE_ID'"));
        QX3DLabel1->SetCaption(u8("查找条件：不显示资料"));
        SortClause = kDefaultOrder;
    }
    BuildCheckQuery();
}

void TEndproductCheckForm::BuildCheckQuery()
{
    // From the first load on, a change in the tree reloads the list. While the flag is set,
    // QXTreeViewChange only records the selected type.
    SuppressTreeChange = false;
    // Selecting the type already shown costs no reload. Callers that need one for the same type,
    // as after a find, clear LastTypeId first.
    if (Query->Active() && LastTypeId == TypeId)
        return;
    TSqlCondition typeCondition;
    // An empty LastTypeId marks the first load or a new find: the condition then covers all types,
    // whatever node is selected. Only a later move to another node narrows it. For example, a find
    // with type A selected shows hits of all types; selecting B then shows the hits in B.
    if (!LastTypeId.isEmpty() && LastTypeId != TypeId) {
        const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
        // Levels outside 1 to 4 add no type condition, and neither does a missing node, which
        // counts as level 0.
        if (level >= 1 && level <= 4)
            typeCondition = ProductTypeLevelCondition(TypeId, level, QString());
    }
    LastTypeId = TypeId;
    // The tree narrows the last find instead of replacing it.
    const TSqlCondition where = FindCondition.andWith(typeCondition);
    AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData), kDefaultOrder);
    Query->CloseData();
    // The values travel beside the text and have to come from the same condition object, so that
    // they fit its where clause. The sort clause goes last, as SQL requires.
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_CHECK_TABLE  ") + where.whereClause() +
                                          SortClause,
                                      where.values()));
    Query->OpenData();
}

void TEndproductCheckForm::QXTreeViewChange(TTreeNode *node)
{
    // Stored before BuildCheckQuery runs, which takes the level of the type from this node.
    m_selected = node;
    if (!node) {
        // Without a node the list is closed and the type falls back to the root. LastTypeId is
        // left alone; the closed query is enough to make the next BuildCheckQuery load.
        Query->CloseData();
        TypeId = kRoot;
        TypeName = kRootName;
        return;
    }
    TypeId = QXTreeView->GetNodeID(node);
    TypeName = QXTreeView->GetNodeName(node);
    if (!SuppressTreeChange)
        BuildCheckQuery();
}

void TEndproductCheckForm::button_findClick(QObject *)
{
    QString text;
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    QX3DLabel1->SetCaption(u8("查找条件：") + text);
    // Forces the reload for an unchanged type and drops the type condition; see BuildCheckQuery.
    // The emptied sort clause discards the order of the previous find.
    LastTypeId.clear();
    SortClause.clear();
    BuildCheckQuery();
}

// Adding and editing both come here: the dialog itself starts the insert or the edit. The pickers
// are kept for the life of this window, so they are created only once, and they must exist before
// the dialog uses them through Counts.
void TEndproductCheckForm::OpenCountDialog(bool fromButton)
{
    // Saving from the dialog has to write the whole row, so the full update object is set before
    // it opens.
    Query->SetUpdateObject(UpdateSQL1);
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    if (!ProductPicker)
        ProductPicker = std::make_unique<TSelectEndproductEditForm>(this);
    TEditEndproductCheckForm dialog(this);
    dialog.Counts = this;
    dialog.EditDataSet = Query;
    dialog.Rights = Rights;
    if (fromButton)
        button_add->setEnabled(false);
    // Enables the add button again on every way out, an exception included. That happens only if
    // the button was disabled here and the user may add; without the right it stays disabled.
    struct Again
    {
        QWidget *b;
        bool on;
        ~Again()
        {
            if (on)
                b->setEnabled(true);
        }
    } again{button_add, fromButton && Rights.Add};
    ForceFocus(&dialog);
    dialog.ShowModal();
}

void TEndproductCheckForm::button_addClick(QObject *)
{
    if (!Query->Active() || !Rights.Add)
        return;
    OpenCountDialog(true);
}

void TEndproductCheckForm::button_editClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Edit)
        return;
    OpenCountDialog(true);
}

void TEndproductCheckForm::DBGrid1DblClick()
{
    // The flag stops a second double click from opening another dialog on the same query while the
    // first is open.
    if (m_inDoubleClick || !Query->Active() || Query->IsEmpty())
        return;
    m_inDoubleClick = true;
    // Holds a reference to the member, so the flag is cleared even if the dialog throws; left set,
    // it would block double clicks for good.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inDoubleClick};
    OpenCountDialog(false);
}

// Shared by this window and the edit dialog, hence the query and both update objects come as
// arguments. True is returned only when a new status was handed to the query; an empty list, a
// cancelled dialog and an unchanged status give false.
bool TEndproductCheckForm::ApproveCount(QWidget *owner, TQXQuery *query, TUpdateSQL *status,
                                        TUpdateSQL *full, bool preset)
{
    if (!query->Active() || query->IsEmpty())
        return false;
    const QString current = query->FieldByName(QStringLiteral("STATUS"))->AsString();
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(kUnapproved);
    dialog.QXComboBox1->addItem(u8("已审核"));
    // Only the list window presets the dialog with the row's status.
    if (preset)
        dialog.CurrentStatus = current;
    // While the dialog is open and the status is written, the query saves through the status
    // object. Restore puts the full object back on each return and on an exception; otherwise the
    // next edit would be saved with the status statements.
    query->SetUpdateObject(status);
    struct Restore
    {
        TQXQuery *q;
        TUpdateSQL *u;
        ~Restore() { q->SetUpdateObject(u); }
    } restore{query, full};
    ForceFocus(&dialog);
    // Choosing the status the row already has counts as no change, so approver and date are not
    // written again.
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return false;
    // Only the status, the approver and the date: no other table is written.
    query->SetBillStatus(dialog.QXComboBox1->currentText());
    return true;
}

void TEndproductCheckForm::button_checkClick(QObject *sender)
{
    TQXDForm::button_checkClick(sender);
    if (!Rights.Verify || !Query->Active() || Query->IsEmpty())
        return;
    ApproveCount(this, Query, UpStatus.get(), UpdateSQL1, true);
}

QColor TEndproductCheckForm::RowColour(int row) const
{
    // The grid may ask for a row that the query does not have, for instance below the last one;
    // the invalid colour returned then stands for no colouring.
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    // Counts still waiting for approval are shown in pink, the others in the normal colour.
    return status == kUnapproved ? QColor(255, 210, 255) : QColor();
}

void TEndproductCheckForm::button_printClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // PrintFields has already lost the price and the money in HideMoneyColumns if the right is
    // missing, so the report needs no check of its own.
    TListPrint print{QStringLiteral("EndproductCheckForm"), u8("设置产品库存盘点报表(报表模版)"),
                     QStringLiteral("EndproductCheckForm"), u8("库房产品盘点报表"), PrintFields, Rights,
                     Query, DBGrid1};
    // The shortened mark occurs in BEHOVE_NUMBER as well as in BEHOVE_NUMBER_NEW; CHECK_PRICE
    // contains neither mark, as a sum of unit prices would mean nothing.
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBE")};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    print.Owner = this;
    PrintList(print);
}
