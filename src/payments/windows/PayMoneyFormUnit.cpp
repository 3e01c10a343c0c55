/*
 * Runs the list window for payments or receipts: the family given to the constructor picks the
 * tables, captions and pickers, and the rest of the code is shared. The constructor builds the
 * controls, queries and field descriptions, and FormShow then applies the rights and asks for a
 * first find condition. A tree selection sets RegionCode and a find sets FindCondition;
 * OpenPayments joins the two into one statement and reloads the grid. Adding, editing, moving,
 * approving, deleting and printing work on that same Query, so its state and its check, insert and
 * edit arrays are shared between these actions and the record dialog.
 */
#include "payments/windows/PayMoneyFormUnit.h"

#include "payments/layouts/PaymentLayoutFormsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "payments/layouts/PaymentLayoutFormsUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "payments/windows/PaymentPrintUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"

#include <QLayout>
#include <QPushButton>

namespace {

// RegionCode holds this value before a tree node is chosen and again after the selection is lost.
// OpenPayments decides by the node's level whether to filter by region, so with no node selected
// this code puts no region condition on the list.
const QString kRoot = QStringLiteral("G001");

} // namespace

// The order of the steps matters. The region and configuration queries must be open before the
// payment query and the descriptions are built from them, and the find dialog must exist before
// InitFieldDescriptions hands it the fields. No payments are listed here; that waits for FormShow.
TPayMoneyForm::TPayMoneyForm(TPaymentFamily family, QWidget *owner)
    : TQXDForm(owner), Names(PaymentNames(family))
{
    const bool purchase = family == TPaymentFamily::Purchase;
    // The object name is used as a key further on: SetUpListGrid gets it for the grid, and
    // button_printClick uses it as the report key and as the start of the report binding. Changing
    // the text changes all of these together.
    setObjectName(purchase ? QStringLiteral("StockPayMoneyForm") : QStringLiteral("SellPayMoneyForm"));
    setWindowTitle(purchase ? u8("产品采购付款管理窗口") : u8("产品销售收款管理窗口"));
    SizeToMainClient();

    button_add->setText(u8("增加F5"));
    button_edit->setText(u8("编辑F6"));
    button_delete->setText(u8("删除F7"));
    button_save->setText(u8("保存F8"));
    button_cancel->setText(u8("取消F9"));
    button_find->setText(u8("查找F10"));
    Button_Other->setText(u8("移动"));
    Button_Other->show();
    button_check->setText(u8("审核"));
    button_check->show();
    button_print->setText(u8("打印F11"));
    button_close->setText(u8("关闭F12"));
    for (auto *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    Button_Set = AddToolButton(QStringLiteral("Button_Set"), u8("设 置"));
    Button_Set->OnClick = [this](QObject *s) { Button_SetClick(s); };
    // The close button stays last.
    button_close->parentWidget()->layout()->removeWidget(button_close);
    button_close->parentWidget()->layout()->addWidget(button_close);

    TListBodyStyle look;
    look.SelectRows = true;
    look.StripName = QStringLiteral("Panel3");
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    Label1 = body.Title;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetCaption(u8("查找条件："));
    DBGrid1 = body.Grid;
    PanelShow = body.Busy;
    Panel6 = body.StripArea;
    Panel3 = body.Strip;
    SpeedButton2 = body.AddButton(QStringLiteral("SpeedButton2"), purchase ? u8("相关产品采购单据") : u8("相关产品销售单据"));
    SpeedButton4 = body.AddButton(QStringLiteral("SpeedButton4"), u8("相关电子文档资料"));
    SpeedButton1 = body.AddButton(QStringLiteral("SpeedButton1"), purchase ? u8("相关厂商资料") : u8("相关客户资料"));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton2Click(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton1Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton4Click(); }));

    ComposeName = Names.RightsGroup;
    ProgramName = Names.RightsProgram;
    GetMoneyDecimals(Names.PriceKey, PriceDecimals, PriceRule);
    GetMoneyDecimals(Names.MoneyKey, MoneyDecimals, MoneyRule);

    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(purchase ? QStringLiteral("QyProviderRegion") : QStringLiteral("QyClientRegion"));
    QyRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  ") + Names.RegionTable);
    QyRegion->OpenData();
    // The payment and partner configurations get their first-run rows when empty.
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(PaymentConfigMember(Names), *QyFieldName);
    // Runs before QyPartnerFieldName is opened, so that rows written here on a first run are
    // already in the result that query reads.
    SeedPartnerFieldRows(Names);
    QyPartnerFieldName = std::make_unique<TQXQuery>(this);
    QyPartnerFieldName->SetName(purchase ? QStringLiteral("QyProviderFieldName") : QStringLiteral("QyClientFieldName"));
    QyPartnerFieldName->SQL().SetText(QStringLiteral("SELECT  *  FROM  %1 ORDER BY FIELD_ORDER").arg(Names.PartnerFieldTable));
    QyPartnerFieldName->OpenData();

    DBGrid1->SetDataSource(DS.get());
    SetUpListGrid(DBGrid1, Query, objectName(),
                  purchase ? QStringLiteral("SYS_STOCK_PAY_MONEY_TABLE") : QStringLiteral("SYS_SELL_PAY_MONEY_TABLE"));
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *f, TCellAttr &canvas, const TGridDrawState &state) {
        DBGrid1ApplyCellAttr(f, canvas, state);
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::handled(this, [this] { DBGrid1DblClick(); }));

    AutoPayId = GetSettingFlag(Names.NumberingSetting);
    // UpStatus must exist before the next call, which takes it by reference and fills it together
    // with UpdateSQL1. The two are kept apart so that a status change can be written with its own
    // statements.
    UpStatus = std::make_unique<TUpdateSQL>();
    SetPaymentUpdateStatements(Names, *UpdateSQL1, *UpStatus);
    PreparePaymentQuery(Names, *Query, *UpdateSQL1, QyRegion.get());

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = Names.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // Called for a find field that offers a choice; value and id are passed by reference for the
    // picked text and its key. A field that matches none of the tests below leaves both as they
    // were.
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field, TSqlCondition &) {
        // The number at the end of the field name selects the remembered list. For a purchase, the
        // _TEXT_FIELD column with 2 appended matches at n = 2 and opens the list
        // PickStockPayTextField2.
        for (int n = 1; n <= 4; ++n)
            if (field == Names.Column("_TEXT_FIELD") + QString::number(n))
                PickRememberedValue((Names.Family == TPaymentFamily::Purchase ? QStringLiteral("PickStockPayTextField")
                                                                             : QStringLiteral("PickSellPayTextField")) +
                                        QString::number(n),
                                    value, id, PaymentTextCaption(Names, n));
        if (field == Names.Column("_EMPLOYEE_NAME"))
            SelectEmployeeForFind(Employees(), value, id);
        // The picked kind is the key of the client kind, a bound value of the condition.
        if (field == QLatin1String("CLIENT_KIND_NAME"))
            PickClientKind(value, id);
    };
    FindText = u8("查找条件：");

    InitFieldDescriptions();

    // The callback can fire while the tree is being filled. Loading is still true at that time, so
    // QXTreeViewChange notes the node but does not open the list.
    SetUpListTree(QXTreeView, Names.RegionCaption, purchase ? ProviderRegionTreeTexts : ClientRegionTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    RegionCode = kRoot;

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
}

TPayMoneyForm::~TPayMoneyForm()
{
    // Called from the destructor body because the queries and pickers held by the unique_ptr
    // members still exist here; they are destroyed after the body ends.
    FormDestroy();
}

// Creates the region picker on first use and keeps it, so moving a payment and the record dialog
// share one instance. The form is also its Qt parent, but the unique_ptr member is destroyed
// before the QWidget base deletes its children, so the picker is deleted once.
TSelectCodeTreeForm *TPayMoneyForm::Picker()
{
    if (!RegionPicker) {
        if (Names.Family == TPaymentFamily::Purchase)
            RegionPicker = std::make_unique<TSelectProviderRegionForm>(this);
        else
            RegionPicker = std::make_unique<TSelectClientRegionForm>(this);
    }
    return RegionPicker.get();
}

// Created on first use like the region picker, and shared by the find dialog and the record
// dialog. The caller gets a borrowed pointer and must not delete it.
TSelectEmployeeForm *TPayMoneyForm::Employees()
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    return EmployeePicker.get();
}

// Rebuilds the field descriptions from the configuration rows and leaves Query closed, since its
// field list is being replaced. Whoever calls this must open the list afterwards: FormShow does so
// after the constructor, and Button_SetClick calls OpenPayments itself.
void TPayMoneyForm::InitFieldDescriptions()
{
    Query->CloseData();
    QyFieldName->First();
    Descriptions = BuildPaymentDescriptions(Names, ReadFieldRows(QyFieldName.get()), TPaymentList::Management,
                                            QyPartnerFieldName.get());
    applyDescriptions();
}

// Query, grid and find dialog get the same field list, so a column shown in the grid is also known
// to the query and to the find. Updating one without the others would let them drift apart.
void TPayMoneyForm::applyDescriptions()
{
    Query->SetFieldsData(Descriptions.Fields);
    DBGrid1->SetFieldsData(Descriptions.Fields);
    FindFormDialog->SetFields(Descriptions.Fields);
}

void TPayMoneyForm::FormShow()
{
    TQXDForm::FormShow();
    DS->ButtonCheck = button_check;
    DS->RightCheck = Rights.Verify;
    button_check->setEnabled(Rights.Verify);
    Button_Set->setVisible(IsAdministrator);
    // 移动 writes the payment's region: like an add, while browsing and with the add right.
    DS->ButtonOther = Button_Other;
    DS->RightOther = Rights.Add;
    Button_Other->setEnabled(Rights.Add);
    // The three arrays stay in members and are not just passed on, because OpenEditDialog needs
    // them again to restore the query after the dialog has set its own.
    CheckData = PaymentChecks(Names, AutoPayId, true, true);
    InsertData = PaymentInsertValues(Names, AutoPayId);
    EditData = PaymentEditValues();
    Query->SetCheckData(CheckData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    PrepareQuery(QyRegion.get());
    if (Names.Family == TPaymentFamily::Purchase && !PartnerCard(Names.Family))
        SpeedButton1->setEnabled(false); // the provider card comes with the provider register

    QXTreeView->BuildRoot();
    // Loading is still true here, so selecting the root does not open the list before a find
    // condition exists. m_selected is set directly as well, so OpenPayments has its node even if
    // the selection raises no change.
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        m_selected = QXTreeView->Root();
    }
    QString text;
    if (FindFormDialog->AskCondition(FindCondition, text)) {
        FindText = u8("查找条件：") + text;
    } else {
        // Nothing is listed until a find.
        FindCondition = TSqlCondition(QStringLiteral("A.%1 = ?").arg(Names.RecordKey), {Names.RecordKey});
        SortClause = QStringLiteral(" ORDER BY A.%1,A.%2").arg(Names.Column("_DATE"), Names.Column("_ID"));
        FindText = u8("查找条件：不显示资料");
    }
    OpenPayments();
}

// Loads the list for the current region, find condition and sort order. Clearing Loading first
// lets later tree selections load on their own.
void TPayMoneyForm::OpenPayments()
{
    Loading = false;
    // Selecting the region already on screen costs no reload. A caller that changed something
    // other than the region, such as the find condition, must clear LoadedCode first or nothing
    // happens.
    if (Query->Active() && LoadedCode == RegionCode)
        return;
    const TDataSetState state = Query->State();
    // A reload would throw away a row that is being entered or changed. Returning before
    // LoadedCode is set means that a later call for the new region is not mistaken for one already
    // loaded.
    if (state == dsEdit || state == dsInsert)
        return;
    // No selected node counts as level 0, where tree stays empty and the find condition alone
    // limits the list. At level 2, for instance, the family's region condition is built from
    // RegionCode and 2, on the table alias A.
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    TSqlCondition tree;
    if (level >= 1)
        tree = Names.Family == TPaymentFamily::Purchase ? ProviderRegionLevelCondition(RegionCode, level, QStringLiteral("A"))
                                                         : ClientRegionLevelCondition(RegionCode, level, QStringLiteral("A"));
    LoadedCode = RegionCode;
    AskListOrder(SortClause, Descriptions.SortCaptions, Descriptions.SortFields, SortColumns(Descriptions.Fields),
                 QStringLiteral(" ORDER BY A.%1,A.%2").arg(Names.Column("_DATE"), Names.Column("_ID")),
                 QStringLiteral("A"));
    // The list statement must already have its WHERE clause, since the condition is attached with
    // AND. With both a find and a region the text is the statement, AND, the joined condition,
    // then the sort clause; with neither, just the statement and the sort clause. The bound values
    // come from the same joined condition, so they keep the order of its question marks.
    const TSqlCondition where = FindCondition.andWith(tree);
    ReloadListGrid(DBGrid1, Query,
                   TSqlCondition(PaymentListSql(Names) + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.sql()) +
                                     SortClause,
                                 where.values()),
                   [this] { ArrangePaymentFields(*Query, Descriptions.Fields); },
                   [this] { Label1->SetCaption(FindText); });
}

void TPayMoneyForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    // Losing the selection closes the list. LoadedCode can stay as it is, because OpenPayments
    // skips a load only while the query is active.
    if (!node) {
        Query->CloseData();
        RegionCode = kRoot;
        RegionName.clear();
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    RegionName = QXTreeView->GetNodeName(node);
    if (!Loading)
        OpenPayments();
}

void TPayMoneyForm::button_findClick(QObject *)
{
    QString text;
    // A cancelled find returns before the caption, sort order or loaded region is touched, so the
    // present list stays.
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    FindText = u8("查找条件：") + text;
    // The region has usually not changed after a find, so without this OpenPayments would take the
    // list as already loaded and ignore the new condition.
    LoadedCode.clear();
    SortClause.clear();
    OpenPayments();
}

// Runs the record dialog on this window's own Query, so what it posts goes through the same
// dataset the grid shows. The dialog borrows the pickers and queries from this form and lives only
// until the end of this method.
void TPayMoneyForm::OpenEditDialog(bool add)
{
    Query->SetUpdateObject(UpdateSQL1);
    TEditPayMoneyForm dialog(Names.Family, this);
    dialog.EditDataSet = Query;
    dialog.UpdateSQL = UpdateSQL1;
    dialog.StatusUpdateSQL = UpStatus.get();
    dialog.PrintFields = Descriptions.Prints;
    dialog.Rights = Rights;
    dialog.FieldDataSet = QyFieldName.get();
    dialog.RegionPicker = Picker();
    dialog.EmployeePicker = Employees();
    dialog.AddOnShow = add;
    dialog.AutoPayId = AutoPayId;
    // The region selected in the tree goes along by code and name; with no node selected that is
    // the root code and an empty name.
    dialog.RegionId = RegionCode;
    dialog.RegionName = RegionName;
    dialog.PartnerFieldQuery = QyPartnerFieldName.get();
    dialog.RegionQuery = QyRegion.get();
    dialog.MoneyDecimals = MoneyDecimals;
    dialog.MoneyRule = MoneyRule;
    ForceFocus(&dialog);
    try {
        dialog.ShowModal();
    } catch (...) {
        Query->SetCheckData(CheckData);
        Query->SetInsertData(InsertData);
        Query->SetEditData(EditData);
        throw;
    }
    // The dialog gave the query its own arrays: this window's come back.
    Query->SetCheckData(CheckData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
}

void TPayMoneyForm::button_addClick(QObject *)
{
    // An empty list is accepted here, unlike in the edit and delete handlers, because adding needs
    // no current row.
    if (!Query->Active() || !Rights.Add)
        return;
    OpenEditDialog(true);
}

void TPayMoneyForm::button_editClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Edit)
        return;
    OpenEditDialog(false);
}

void TPayMoneyForm::DBGrid1DblClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    OpenEditDialog(false);
}

void TPayMoneyForm::button_deleteClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Delete)
        return;
    DeletePayment(Names, *Query);
}

void TPayMoneyForm::button_checkClick(QObject *)
{
    if (!Rights.Verify)
        return;
    AskPaymentStatus(this, Names, *Query, UpStatus.get(), UpdateSQL1);
}

// Moves the current payment to another region by writing its region column. The right, the row and
// the status are tested before the picker opens, so the user is not asked for a region that could
// not be written.
void TPayMoneyForm::Button_OtherClick(QObject *)
{
    if (!Rights.Add)
        return;
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有资金收支记录"));
        return;
    }
    // The row as stored, when another window changed its status (its write checks it again).
    if (QString stored; Query->StoredStatusChanged(stored))
        Query->RereadRow();
    if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() != kPaymentNotApproved) {
        ShowPrompt(u8("状态是\"已审核\"的记录不能移动"));
        return;
    }
    TSelectCodeTreeForm *picker = Picker();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    if (picker->NodeID == Query->FieldByName(Names.RegionColumn)->AsString())
        return; // already there: nothing written
    // Internal is raised for this one write and lowered on both ways out. If a failed post left it
    // on, the user's next ordinary edit would run under it.
    Query->Internal = true;
    try {
        Query->ModifyData();
        Query->FieldByName(Names.RegionColumn)->SetAsString(picker->NodeID);
        Query->PostData();
    } catch (...) {
        Query->Internal = false;
        // The failure may come from ModifyData, before the row is in edit state, so the edit is
        // cancelled only when there is one. The exception then goes on to the caller.
        if (Query->State() == dsEdit)
            Query->CancelData();
        throw;
    }
    Query->Internal = false;
}

// The payment field layout; after a change every user's stored columns of this window and of
// the payment pick windows go, and the list is built again from the new layout.
void TPayMoneyForm::Button_SetClick(QObject *)
{
    if (!EditPaymentLayout(Names.Family, *QyFieldName))
        return;
    WhileListBusy(PanelShow, [this] {
        // Closing and opening again reads the layout rows just saved, which InitFieldDescriptions
        // needs. The payment query is closed before the grid's stored columns are cleared, and is
        // opened again only once the new descriptions are in place.
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid1->ClearLayoutAllUsers();
        ClearPaymentGridLayouts(Names.Family);
        InitFieldDescriptions();
        LoadedCode.clear();
        OpenPayments();
    });
}

void TPayMoneyForm::button_printClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Print)
        return;
    const bool p = Names.Family == TPaymentFamily::Purchase;
    TPaymentPrint print;
    print.ReportKey = objectName();
    print.Title = p ? u8("设置产品采购付款报表(报表模版)") : u8("设置产品销售收款明细报表(报表模版)");
    print.ExportName = p ? u8("产品采购付款报表") : u8("产品销售收款明细报表");
    // Built from the object name, so for purchases it reads StockPayMoneyForm.Query and for sales
    // SellPayMoneyForm.Query.
    print.Binding = objectName() + QStringLiteral(".Query");
    RunPaymentPrint(print, Descriptions.Prints, *Query, DBGrid1, Rights);
}

void TPayMoneyForm::SpeedButton2Click()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    const bool purchase = Names.Family == TPaymentFamily::Purchase;
    // A payment can exist without a bill. The empty key is caught here, so the user gets a message
    // in place of a bill window with nothing to show.
    if (Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString().isEmpty()) {
        ShowPrompt(purchase ? u8("该付款记录没有采购单据资料") : u8("该收款记录没有销售单据资料"));
        return;
    }
    if (purchase)
        ShowPurchaseBill(Query, SpeedButton2);
    else
        ShowSaleBill(Query, SpeedButton2);
}

void TPayMoneyForm::SpeedButton1Click()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    const QString key = Query->FieldByName(Names.PartnerKey)->AsString();
    if (key.isEmpty()) {
        ShowPrompt(Names.Family == TPaymentFamily::Purchase ? u8("该付款记录没有厂商资料") : u8("该收款记录没有客户资料"));
        return;
    }
    // This refers to the family's entry in a shared table. An entry that holds no function tests
    // as false, and calling it would throw, hence the test before use.
    TPartnerCard &card = PartnerCard(Names.Family);
    if (!card)
        return;
    // Keeps the button disabled while the modal card is open. The object's lifetime ends the hold,
    // so it also ends when the card throws.
    const ui::TDisabledWhile held(SpeedButton1);
    card(Names, this, key, QyPartnerFieldName.get());
}

void TPayMoneyForm::SpeedButton4Click()
{
    TAttachmentOpening opening;
    opening.Button = SpeedButton4;
    opening.OwnerRows = Query;
    opening.Refusal = Names.NoDocumentsOfEmpty;
    // Without a current row the call is still made, with an empty owner key and empty headings;
    // the refusal text set above goes along for that case.
    if (Query->Active() && !Query->IsEmpty()) {
        opening.OwnerKey = Query->FieldByName(Names.RecordKey)->AsString();
        opening.HeadingText1 = Query->FieldByName(Names.Column("_DATE"))->AsString();
        opening.HeadingText2 = Query->FieldByName(Names.PartnerColumn("_NAME"))->AsString();
    }
    opening.Rights = Rights;
    OpenAttachmentList(AttachmentMember(Names.AttachmentStem, TAttachmentKind::Document), opening);
}

void TPayMoneyForm::DBGrid1ApplyCellAttr(TField *, TCellAttr &canvas, const TGridDrawState &state)
{
    // The row drawn, not the current one.
    auto value = [&](const QString &name) { return Query->RowValue(state.Row, Query->FieldByName(name)); };
    if (value(QStringLiteral("STATUS")).toString() == kPaymentNotApproved)
        PaintRowColour(canvas, state, QColor(255, 210, 255)); // $FFD2FF
    // Tested apart from the status, so an unapproved payment of -50 gets both the row colour and
    // red text. An amount of 0, or an empty one, which converts to 0, keeps the normal text
    // colour.
    if (value(Names.Column("_MONEY")).toDouble() < 0)
        canvas.FontColor = Qt::red;
}
