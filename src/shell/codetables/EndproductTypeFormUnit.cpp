/*
 * Extends the code-tree window for product types with two pages: the tax rate and the client-kind
 * discounts of a level-1 type. QXPageControl1Change points ActionQuery at the visible page's
 * query, and the button handlers branch on it: the tree's own row goes to TCodeTreeForm, a page's
 * row straight to TQXDForm. Both page queries are keyed by the level-1 ancestor of the selected
 * node and load only while their page is visible. An open row on one page locks the tree, so the
 * type cannot change under it. A batch button moves the products of one type to another.
 */
#include "shell/codetables/EndproductTypeFormUnit.h"
#include "platform/ui/Controls.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/forms/QXPageControlUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

static const TProgramWindowRegistrar registrar(QStringLiteral("EndproductTypeForm"),
                                               OwnedWindow<TEndproductTypeForm>);

namespace {

// The entries follow the member order of TCodeTreeFormMember, so a new one has to be added at the
// same place in both. The 40 limits the note of the type itself; the notes on the two pages take
// 80.
const TCodeTreeFormMember kProductTypeMember{
    &ProductTypeTree,
    &ProductTypeTreeTexts,
    "产品类别资料录入编辑窗口",
    "产品类别资料录入编辑",
    "产品类别",
    "产品类别",
    40,
    "SELECT ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE ",
    "SELECT  *  FROM  BOM_ENDPRODUCT_TYPE_TABLE WHERE  ENDPRODUCT_TYPE_ID = :CODE",
    &DeleteProductType};

// ShowFirstLevel binds the parameter by name, so this statement and the discount statement both
// have to call it ENDPRODUCT_TYPE_ID.
const char kTaxSql[] = "SELECT  *  FROM   QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE WHERE "
                       "ENDPRODUCT_TYPE_ID = :ENDPRODUCT_TYPE_ID ";
// The discount rows with the name of their client kind, which the grid shows first.
const char kDiscountSql[] =
    "SELECT C.CLIENT_KIND_NAME, K.* FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE K "
    "LEFT JOIN QX_CLIENT_KIND_TABLE C ON C.CLIENT_KIND_ID = K.CLIENT_KIND_ID "
    "WHERE K.ENDPRODUCT_TYPE_ID = :ENDPRODUCT_TYPE_ID ORDER BY K.CLIENT_KICKBACK_RATE";

// A new row counts as being edited too, so it is protected from a reload in the same way.
bool editing(const TDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// A page's query: cached updates through its own update object, coloured by its data source.
void SetUpPageQuery(TEndproductTypeForm *form, TQXQuery *query, TUpdateSQL *update,
                    TQXDataSource *source, const char *name, const char *table)
{
    query->SetName(QString::fromLatin1(name));
    query->SetCachedUpdates(true);
    query->SetUpdateObject(update);
    query->SetStatusEditValue(QStringLiteral("未审核"));
    query->SqlType = SqlDialect;
    query->SetTableName(QString::fromLatin1(table));
    query->QXDS = source;
    // Both page sources drive the same tool bar buttons as the main row. That is why FormShow has
    // to give them the rights as well.
    source->ButtonAdd = form->button_add;
    source->ButtonEdit = form->button_edit;
    source->ButtonDelete = form->button_delete;
    source->ButtonCancel = form->button_cancel;
    source->ButtonSave = form->button_save;
    source->ActiveColor = true;
    form->QXChild->AddDataSet(query);
    form->QXChild->AddDataSource(source);
}

// A percentage: a number of at most 5 characters before its "%" sign.
TQXLDBComboEdit *RateEdit(QWidget *parent)
{
    auto *edit = new TQXLDBComboEdit(parent);
    edit->SetEditType(etFloat);
    edit->SetButtonCaption(QStringLiteral("%"));
    edit->SetButtonWidth(12);
    // Five characters hold 12.75 or 100.0, but not 100.25.
    edit->setMaxLength(5);
    return edit;
}

QGroupBox *Explanation(QWidget *parent, const char *title, const QStringList &lines)
{
    auto *box = new QGroupBox(u8(title), parent);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(lines.join(QLatin1Char('\n')), box);
    label->setWordWrap(true);
    layout->addWidget(label);
    return box;
}

} // namespace

// The base constructor has already built the tree, the type panel and the main query. This one
// moves the panel onto a page and adds a query, an update object and a data source for each of the
// two other pages.
TEndproductTypeForm::TEndproductTypeForm(QWidget *owner)
    : TCodeTreeForm(owner, kProductTypeMember),
      QyEndproductTaxRate(std::make_unique<TQXQuery>(this)),
      UpdateTaxRate(std::make_unique<TUpdateSQL>()), QyClient(std::make_unique<TQXQuery>(this)),
      UpdateClient(std::make_unique<TUpdateSQL>())
{
    setObjectName(QStringLiteral("EndproductTypeForm"));
    button_print->hide();
    Button_Other->setText(u8("批处理"));
    Button_Other->show();
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };

    // The type panel becomes the first of three pages.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    // The layout can be cast to QVBoxLayout because TCodeTreeForm gives Panel1 one; changing it
    // there means changing it here and in FormShow.
    panelLayout->removeWidget(TypePanel);
    QXPageControl1 = new TQXPageControl(Panel1);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    // Index 0 puts the pages above the stretch that the base constructor added at the end of the
    // layout.
    panelLayout->insertWidget(0, QXPageControl1, 1);
    TabSheetType = new QWidget;
    auto *typeLayout = new QVBoxLayout(TabSheetType);
    TypePanel->setParent(TabSheetType);
    typeLayout->addWidget(TypePanel);
    typeLayout->addStretch(1);
    TabSheetTax = new QWidget;
    TabSheetDiscount = new QWidget;
    QXPageControl1->addTab(TabSheetType, u8("产品类别"));
    QXPageControl1->addTab(TabSheetTax, u8("产品税率"));
    QXPageControl1->addTab(TabSheetDiscount, u8("客户优惠折扣"));

    DSTaxRate = std::make_unique<TQXDataSource>(TabSheetTax, QyEndproductTaxRate.get());
    DSClient = std::make_unique<TQXDataSource>(TabSheetDiscount, QyClient.get());
    SetUpPageQuery(this, QyEndproductTaxRate.get(), UpdateTaxRate.get(), DSTaxRate.get(),
                   "QyEndproductTaxRate", "QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE");
    SetUpPageQuery(this, QyClient.get(), UpdateClient.get(), DSClient.get(), "QyClient",
                   "QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE");
    // Returns the edit in its own type, so that creating, binding and assigning fit into one
    // expression for the different edit classes.
    auto bound = [](auto *edit, TDataSource *source, const char *field) {
        edit->SetDataSource(source);
        edit->SetDataField(QString::fromLatin1(field));
        return edit;
    };

    // Page "产品税率".
    {
        auto *layout = new QVBoxLayout(TabSheetTax);
        auto *form = new QFormLayout;
        TaxTypeEdit = new QLineEdit(TabSheetTax);
        // Not bound to a field: RefreshTaxPage writes the name of the level-1 type into it.
        TaxTypeEdit->setReadOnly(true);
        TaxRateEdit = bound(RateEdit(TabSheetTax), DSTaxRate.get(), "ENDPRODUCT_TAX_RATE");
        TaxNoteEdit = bound(new TQXDBEdit(TabSheetTax), DSTaxRate.get(), "NOTE");
        TaxNoteEdit->setMaxLength(80);
        form->addRow(u8("产品类别"), TaxTypeEdit);
        form->addRow(u8("税率"), TaxRateEdit);
        form->addRow(u8("备注"), TaxNoteEdit);
        layout->addLayout(form);
        CheckBox2 = new QCheckBox(u8("启用产品类别税率"), TabSheetTax);
        layout->addWidget(CheckBox2);
        layout->addWidget(Explanation(TabSheetTax, "产品税率说明",
                                      {u8("产品税率只能对应一级产品类别节点,一级产品类别的下级产品类别的产品"),
                                       u8("都是该税率,")}));
        layout->addStretch(1);
    }
    // Page "客户优惠折扣".
    {
        auto *layout = new QVBoxLayout(TabSheetDiscount);
        auto *top = new QFormLayout;
        DiscountTypeEdit = new QLineEdit(TabSheetDiscount);
        // Filled by RefreshDiscountPage, like its counterpart on the tax page.
        DiscountTypeEdit->setReadOnly(true);
        top->addRow(u8("产品类别"), DiscountTypeEdit);
        layout->addLayout(top);
        DiscountGrid = new TQXNDBGrid(TabSheetDiscount);
        DiscountGrid->SetDataSource(DSClient.get());
        layout->addWidget(DiscountGrid, 1);
        auto *form = new QFormLayout;
        QXDBComboEdit1 = bound(new TQXDBComboEdit(TabSheetDiscount), DSClient.get(),
                               "CLIENT_KIND_NAME");
        // The kind comes from the pick list behind the edit's "..." button only, so its
        // number always goes with it.
        ui::setTag(QXDBComboEdit1, 2); // read-only in every state, by the data source
        QXDBComboEdit1->SetGlyphKind(gkEllipsis);
        QXDBComboEdit1->OnButtonClick = [this](QObject *) { QXDBComboEdit1ButtonClick(); };
        KickbackRateEdit = bound(RateEdit(TabSheetDiscount), DSClient.get(),
                                 "CLIENT_KICKBACK_RATE");
        DiscountNoteEdit = bound(new TQXDBEdit(TabSheetDiscount), DSClient.get(), "NOTE");
        DiscountNoteEdit->setMaxLength(80);
        form->addRow(u8("客户类别"), QXDBComboEdit1);
        form->addRow(u8("优惠折扣"), KickbackRateEdit);
        form->addRow(u8("备注"), DiscountNoteEdit);
        layout->addLayout(form);
        CheckBox3 = new QCheckBox(u8("启用客户产品类别优惠"), TabSheetDiscount);
        layout->addWidget(CheckBox3);
        layout->addWidget(Explanation(
            TabSheetDiscount, "客户优惠折扣说明",
            {u8("优惠折扣只能对应一级产品类别节点,该产品类别下的下级产品类别也按"),
             u8("一级产品类别的优惠折扣销售"), u8("客户类别的优惠折扣的优先级低于产品类别的优惠折扣"),
             u8("就是如果有该客户的客户优惠销售价格就按客户优惠销售价格销售产品"),
             u8("产品类别的优惠折扣的优先级低于产品的客户优惠销售价格")}));
    }
    // Connected to clicked and not to toggled, so the setChecked calls in FormShow do not write
    // the settings back that they have just read.
    connect(CheckBox2, &QCheckBox::clicked, ui::handled(CheckBox2, [this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::clicked, ui::handled(CheckBox3, [this] { CheckBox3Click(); }));

    // The rows of the two pages.
    m_taxFields =
        WithAuditFields({CodeTableField("ENDPRODUCT_TYPE_ID", "产品类别", "C"),
                         CodeTableField("ENDPRODUCT_TAX_RATE", "税率", "N", "", true, TaxRateEdit),
                         CodeTableField("NOTE", "备注", "C")});
    // Index 0 is the type code. It is set by the AfterInsert handler and named on the page by
    // TaxTypeEdit, so it is not shown as a field.
    m_taxFields[0].Visible = false;
    QyEndproductTaxRate->SetFieldsData(m_taxFields);
    // Handed over before they are filled; FormShow puts the audit values into these members. The
    // discount arrays below work the same way.
    QyEndproductTaxRate->SetInsertData(m_taxInsert);
    QyEndproductTaxRate->SetEditData(m_taxEdit);
    // The row is found by its OLD_ key, the value it was read with, while the SET part writes the
    // current one.
    UpdateTaxRate->ModifySQL().SetLines(
        {"UPDATE QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE",
         "SET ENDPRODUCT_TYPE_ID = :ENDPRODUCT_TYPE_ID,",
         "  ENDPRODUCT_TAX_RATE = :ENDPRODUCT_TAX_RATE,",
         "  NOTE = :NOTE, EDIT_NAME = :EDIT_NAME, EDIT_DATE = :EDIT_DATE,",
         "  CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE",
         "WHERE ENDPRODUCT_TYPE_ID = :OLD_ENDPRODUCT_TYPE_ID"});
    UpdateTaxRate->InsertSQL().SetLines(
        {"INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE",
         "(ENDPRODUCT_TYPE_ID, ENDPRODUCT_TAX_RATE, NOTE, EDIT_NAME, EDIT_DATE, CREATE_NAME,",
         "  CREATE_DATE)",
         "VALUES (:ENDPRODUCT_TYPE_ID, :ENDPRODUCT_TAX_RATE, :NOTE, :EDIT_NAME, :EDIT_DATE,",
         "  :CREATE_NAME, :CREATE_DATE)"});
    UpdateTaxRate->DeleteSQL().SetLines({"DELETE FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE",
                                         "WHERE ENDPRODUCT_TYPE_ID = :OLD_ENDPRODUCT_TYPE_ID"});
    QyEndproductTaxRate->AfterInsert = [this](TDataSet *) { QyEndproductTaxRateAfterInsert(); };

    m_discountFields = WithAuditFields(
        {CodeTableField("CLIENT_KIND_NAME", "客户类别", "C", "", true, QXDBComboEdit1),
         CodeTableField("CLIENT_KICKBACK_RATE", "优惠折扣", "N", "", true, KickbackRateEdit),
         CodeTableField("NOTE", "备注", "C")},
        {CodeTableField("CLIENT_KIND_ID", "客户类别编号", "C"),
         CodeTableField("ENDPRODUCT_TYPE_ID", "产品类别", "C")});
    // The three fields of the page and the four audit fields take indices 0 to 6, so the two key
    // fields of the second list are at 7 and 8. Adding a field to the first list or to the audit
    // fields moves them.
    m_discountFields[7].Visible = false;
    m_discountFields[8].Visible = false;
    QyClient->SetFieldsData(m_discountFields);
    QyClient->SetInsertData(m_discountInsert);
    QyClient->SetEditData(m_discountEdit);
    m_discountChecks.resize(1);
    // Both conditions together allow one discount per client kind within a type; the same kind may
    // have another rate under another type.
    m_discountChecks[0].Conditions[0] = {"CLIENT_KIND_ID", "CLIENT_KIND_ID", "", "", "C"};
    m_discountChecks[0].Conditions[1] = {"ENDPRODUCT_TYPE_ID", "ENDPRODUCT_TYPE_ID", "", "", "C"};
    m_discountChecks[0].KeyField = QStringLiteral("CLIENT_KIND_ID");
    m_discountChecks[0].SelectSql =
        "SELECT CLIENT_KIND_ID FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE WHERE ";
    m_discountChecks[0].Message = u8("该产品类别已有该客户类别优惠扣率记录,记录重复");
    m_discountChecks[0].MustNotExist = true;
    m_discountChecks[0].Control = QXDBComboEdit1;
    QyClient->SetCheckData(m_discountChecks);
    // CLIENT_KIND_NAME is missing from these statements on purpose of the table's layout: it comes
    // from the join in kDiscountSql, and only CLIENT_KIND_ID is stored here.
    UpdateClient->ModifySQL().SetLines(
        {"UPDATE QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE",
         "SET CLIENT_KIND_ID = :CLIENT_KIND_ID, ENDPRODUCT_TYPE_ID = :ENDPRODUCT_TYPE_ID,",
         "  CLIENT_KICKBACK_RATE = :CLIENT_KICKBACK_RATE, NOTE = :NOTE, EDIT_NAME = :EDIT_NAME,",
         "  EDIT_DATE = :EDIT_DATE, CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE",
         "WHERE CLIENT_KIND_ID = :OLD_CLIENT_KIND_ID",
         "  AND ENDPRODUCT_TYPE_ID = :OLD_ENDPRODUCT_TYPE_ID"});
    // Both key columns have to be filled before the insert runs: the type by QyClientAfterInsert,
    // the client kind by the pick list.
    UpdateClient->InsertSQL().SetLines(
        {"INSERT INTO QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE",
         "(CLIENT_KIND_ID, ENDPRODUCT_TYPE_ID, CLIENT_KICKBACK_RATE, NOTE, EDIT_NAME, EDIT_DATE,",
         "  CREATE_NAME, CREATE_DATE)",
         "VALUES (:CLIENT_KIND_ID, :ENDPRODUCT_TYPE_ID, :CLIENT_KICKBACK_RATE, :NOTE, :EDIT_NAME,",
         "  :EDIT_DATE, :CREATE_NAME, :CREATE_DATE)"});
    UpdateClient->DeleteSQL().SetLines(
        {"DELETE FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE",
         "WHERE CLIENT_KIND_ID = :OLD_CLIENT_KIND_ID",
         "  AND ENDPRODUCT_TYPE_ID = :OLD_ENDPRODUCT_TYPE_ID"});
    QyClient->AfterInsert = [this](TDataSet *) { QyClientAfterInsert(); };

    // All three sources lead to the same handler. It asks AnyEditing, which looks at every query
    // of the window, so the end of an edit on one page cannot unlock the tree while another row is
    // open.
    DSTaxRate->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    DSClient->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    // Page changes are refused while a page's row is edited, and away from the type page
    // while it shows no row.
    QXPageControl1->DataSource1 = DS.get();
    QXPageControl1->DataSource2 = DSTaxRate.get();
    QXPageControl1->DataSource3 = DSClient.get();
    QXPageControl1->QyMaster = Query;
    QXPageControl1->InstallGuard();
    // The first page is chosen before the signal is connected, so QXPageControl1Change does not
    // run for it.
    QXPageControl1->setCurrentIndex(0);
    connect(QXPageControl1, &QTabWidget::currentChanged,
            ui::handled(QXPageControl1, [this](int) { QXPageControl1Change(); }));
}

// FormDestroy is called here as well as in the base destructor, because by then the page queries,
// their update objects and their data sources are already destroyed.
TEndproductTypeForm::~TEndproductTypeForm()
{
    FormDestroy();
}

void TEndproductTypeForm::FormShow()
{
    TCodeTreeForm::FormShow();
    // Each page has its own insert and edit arrays, so their audit values are set apart from those
    // the base has filled for the main row.
    SetAuditValues(m_taxInsert, m_taxEdit);
    SetAuditValues(m_discountInsert, m_discountEdit);
    for (TQXQuery *query : {QyEndproductTaxRate.get(), QyClient.get()})
        PrepareQuery(query);
    // The pages' sources share the tool bar: they know the rights before their first state
    // change, or it would take the buttons away.
    for (TQXDataSource *source : {DSTaxRate.get(), DSClient.get()}) {
        source->RightAdd = Rights.Add;
        source->RightEdit = Rights.Edit;
        source->RightDelete = Rights.Delete;
        source->RightPrint = Rights.Print;
        source->RightCheck = Rights.Verify;
        ApplyRightsToDataSource(source);
    }
    // The names have to match those CheckBox2Click and CheckBox3Click save under, or a switch
    // would not come back after the window is reopened.
    TaxRateByProductType = GetSettingFlag(u8("税率按产品类别"));
    KindDiscountByProductType = GetSettingFlag(u8("客户产品类别折扣"));
    CheckBox2->setChecked(TaxRateByProductType);
    CheckBox3->setChecked(KindDiscountByProductType);
    if (!IsAdministrator) {
        // Only the type panel: no tax or discount page, no switches. The pages go first, so
        // the window never has to make room for both at once.
        QXPageControl1->hide();
        auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
        // The hidden page control stays on its first page, so RefreshTaxPage and
        // RefreshDiscountPage return at once and do not open their queries for these users.
        TypePanel->setParent(Panel1);
        panelLayout->insertWidget(0, TypePanel);
        // Qt hides a widget when its parent changes, so the panel has to be shown again.
        TypePanel->show();
    }
    // The batch move has no right of its own here; it follows the add button, as it does in
    // QXPageControl1Change.
    Button_Other->setEnabled(button_add->isEnabled());
}

// Used by the base class to lock the tree, so an open tax or discount row locks it just like an
// open type row.
bool TEndproductTypeForm::AnyEditing() const
{
    return TCodeTreeForm::AnyEditing() || editing(QyEndproductTaxRate.get())
           || editing(QyClient.get());
}

// True only for a level-1 node itself. For a node on level 3 this is false, while FirstLevelCode
// still returns the code of its level-1 ancestor; so the pages show the values that apply to a
// subtype, but adding there is refused.
bool TEndproductTypeForm::FirstLevelSelected() const
{
    return CurrentNode && TQXTreeView::Level(CurrentNode) == 1;
}

QString TEndproductTypeForm::FirstLevelCode() const
{
    // The root and "no node" have no level-1 type above them, so the result is empty for both.
    if (!CurrentNode || TQXTreeView::Level(CurrentNode) < 1)
        return {};
    return QXTreeView->GetFirstLevelID(CurrentNode);
}

void TEndproductTypeForm::QXTreeViewChange(TTreeNode *node)
{
    // The base goes first, because it sets CurrentNode, from which both refresh methods find the
    // level-1 type.
    TCodeTreeForm::QXTreeViewChange(node);
    RefreshTaxPage();
    RefreshDiscountPage();
}

namespace {

// Reopens a page's query on the level-1 type unless it shows that type or is being edited.
void ShowFirstLevel(TQXQuery *query, const char *sql, const QString &code, QString &shown)
{
    // `shown` is kept per page. Moving between two subtypes of the same level-1 type therefore
    // leaves the rows as they are, and an open row is not closed by a refresh.
    if (editing(query) || (query->Active() && shown == code))
        return;
    query->CloseData();
    query->SQL().SetText(QString::fromUtf8(sql));
    query->ParamByName(QStringLiteral("ENDPRODUCT_TYPE_ID")).SetAsString(code);
    query->OpenData();
    // Recorded only after a successful open, so a failed one is tried again.
    shown = code;
}

} // namespace

// Does nothing while another page is visible, which saves a query per selected node.
// QXPageControl1Change calls it when the page appears and so catches up with selections made in
// the meantime.
void TEndproductTypeForm::RefreshTaxPage()
{
    if (QXPageControl1->currentWidget() != TabSheetTax)
        return;
    // The code is tested first, so the name is asked for only when a node below the root is
    // selected.
    TaxTypeEdit->setText(FirstLevelCode().isEmpty() ? QString()
                                                    : QXTreeView->GetFirstLevelName(CurrentNode));
    ShowFirstLevel(QyEndproductTaxRate.get(), kTaxSql, FirstLevelCode(), m_taxCode);
}

// Works like RefreshTaxPage, with its own remembered code, so the two pages can be at different
// types until each is shown again.
void TEndproductTypeForm::RefreshDiscountPage()
{
    if (QXPageControl1->currentWidget() != TabSheetDiscount)
        return;
    DiscountTypeEdit->setText(FirstLevelCode().isEmpty()
                                  ? QString()
                                  : QXTreeView->GetFirstLevelName(CurrentNode));
    ShowFirstLevel(QyClient.get(), kDiscountSql, FirstLevelCode(), m_discountCode);
}

void TEndproductTypeForm::QXPageControl1Change()
{
    QWidget *page = QXPageControl1->currentWidget();
    // The add, edit, delete and save handlers branch on this pointer, so it has to change together
    // with the page. Any page other than the two added ones falls back to the main query.
    ActionQuery = page == TabSheetTax        ? QyEndproductTaxRate.get()
                  : page == TabSheetDiscount ? QyClient.get()
                                             : Query;
    NavigateDataSet = ActionQuery;
    if (page == TabSheetType) {
        Button_Other->setEnabled(button_add->isEnabled());
        button_print->setEnabled(Rights.Print);
    } else {
        // The batch move works on the selected type itself, so it is offered on the type page
        // only.
        Button_Other->setEnabled(false);
        button_print->setEnabled(false);
    }
    // Loads the main row only if it does not show the selected code already; the two calls below
    // do the same for whichever page is now visible.
    OpenCurrent(false);
    RefreshTaxPage();
    RefreshDiscountPage();
}

void TEndproductTypeForm::QyEndproductTaxRateAfterInsert()
{
    // The key is the level-1 ancestor's code and not CurrentCode, because button_editClick can
    // start this insert while a subtype is selected. With a level-3 node selected the rate is
    // stored for the level-1 type above it.
    QyEndproductTaxRate->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))
        ->SetAsString(FirstLevelCode());
}

void TEndproductTypeForm::QyClientAfterInsert()
{
    // button_addClick lets an insert through only on a level-1 node, so for it this is the code of
    // the selected node.
    QyClient->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(FirstLevelCode());
}

void TEndproductTypeForm::button_addClick(QObject *sender)
{
    if (ActionQuery == Query) {
        TCodeTreeForm::button_addClick(sender);
        return;
    }
    // From here on TQXDForm is called directly. The tree class's version would work out a code and
    // an order number for a new child type, which the rows of the pages do not have.
    if (ActionQuery == QyEndproductTaxRate.get()) {
        if (!FirstLevelSelected()) {
            ShowPrompt(u8("只能给一级产品类别设置税率"));
            return;
        }
        // One rate per type: a type that has its row edits it.
        if (QyEndproductTaxRate->Active() && !QyEndproductTaxRate->IsEmpty())
            TQXDForm::button_editClick(sender);
        else
            TQXDForm::button_addClick(sender);
        return;
    }
    // What is left is the discount page. A type may have several discounts there, so add does not
    // turn into edit as it does for the tax rate.
    if (!FirstLevelSelected()) {
        ShowPrompt(u8("只能给一级产品类别设置客户优惠折扣"));
        return;
    }
    TQXDForm::button_addClick(sender);
}

void TEndproductTypeForm::button_editClick(QObject *sender)
{
    if (ActionQuery == Query) {
        TCodeTreeForm::button_editClick(sender);
        return;
    }
    if (!CurrentNode) {
        ShowPrompt(u8("必须选择一个节点"));
        return;
    }
    if (TQXTreeView::Level(CurrentNode) == 0)
        return;
    // The counterpart of the switch in button_addClick: editing a tax rate that does not exist yet
    // starts a new row, so either button leads to the single row of the type.
    if (ActionQuery == QyEndproductTaxRate.get() && QyEndproductTaxRate->Active()
        && QyEndproductTaxRate->IsEmpty())
        TQXDForm::button_addClick(sender);
    else
        TQXDForm::button_editClick(sender);
}

void TEndproductTypeForm::button_deleteClick(QObject *sender)
{
    if (ActionQuery == Query) {
        TCodeTreeForm::button_deleteClick(sender);
        return;
    }
    if (!CurrentNode) {
        ShowPrompt(u8("必须选择一个节点"));
        return;
    }
    // Only the page's row is concerned, so the tree class's delete, which also removes the node,
    // is passed over.
    TQXDForm::button_deleteClick(sender);
}

void TEndproductTypeForm::button_saveClick(QObject *sender)
{
    // The tree class's save returns at once when the main query is not being edited, so a page's
    // row sent there would stay unsaved. It would also have no node to add or rename.
    if (ActionQuery == Query)
        TCodeTreeForm::button_saveClick(sender);
    else
        TQXDForm::button_saveClick(sender);
}

void TEndproductTypeForm::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    // The flag changes only once the setting is stored, so the running window does not work with a
    // value that was not saved.
    if (!SaveSetting(u8("税率按产品类别"), on ? u8("是") : u8("否")))
        return;
    TaxRateByProductType = on;
}

void TEndproductTypeForm::CheckBox3Click()
{
    const bool on = CheckBox3->isChecked();
    // Follows the same order as CheckBox2Click: store first, then change the flag.
    if (!SaveSetting(u8("客户产品类别折扣"), on ? u8("是") : u8("否")))
        return;
    KindDiscountByProductType = on;
}

void TEndproductTypeForm::QXDBComboEdit1ButtonClick()
{
    // The "..." button may be clicked while no row is open; there would be nothing to write the
    // picked kind to.
    if (!editing(QyClient.get()))
        return;
    QString name, id;
    // Any result other than 0 means that no kind is to be taken over, and both fields keep their
    // values.
    if (PickClientKind(name, id) != 0)
        return;
    // Number and name are set together: the number is what is stored and checked for duplicates,
    // the name is what the required edit and the grid show.
    QyClient->FieldByName(QStringLiteral("CLIENT_KIND_ID"))->SetAsString(id);
    QyClient->FieldByName(QStringLiteral("CLIENT_KIND_NAME"))->SetAsString(name);
    KickbackRateEdit->setFocus();
}

void TEndproductTypeForm::Button_OtherClick(QObject *)
{
    // The root is refused like a missing selection, because it is not a product type whose
    // products could be moved.
    if (!CurrentNode || TQXTreeView::Level(CurrentNode) == 0) {
        ShowPrompt(u8("必须选择一个节点"));
        return;
    }
    if (!AskYesNo(u8("是否将该产品类别下的产品全部移动到其他产品类别下")))
        return;
    // A new picker each time, so it shows the types as this window has left them.
    TSelectEndproductTypeForm picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The selected type's own products; those of its subtypes stay where they are.
    const QString oldCode = CurrentCode;
    const QString newCode = picker.NodeID;
    TQXThread progress;
    progress.Caption = u8("正在移动......");
    progress.SetProgressBar1(true);
    // The end of the bar has to match the number of times the move reports a step, since each
    // report advances it by one.
    progress.SetMax1(ProductTypeMoveSteps());
    progress.Start();
    progress.SetPosition1(0);
    int step = 0;
    try {
        // The callback captures `step` and `progress` by reference, so it may be used only while
        // this call is running.
        MoveProductTypeProducts(oldCode, newCode, [&] { progress.SetPosition1(++step); });
    } catch (...) {
        // The progress display is stopped on the failing path too, before the same exception is
        // passed on to whoever handles the click.
        progress.Stop();
        throw;
    }
    progress.Stop();
}
