/*
 * Lists the payments of one partner or of one bill and lets the user add, change, approve, find
 * and print them. The constructor builds the controls and callbacks; FormShow then applies what
 * the opener has set, such as rights, rows and regions, lays out the fields and loads the list.
 * LayoutFields and LoadPayments are the two steps repeated later: the first after a change of the
 * field configuration, the second also after a search. PartnerRow or BillRow supplies the header,
 * the list's filter and the keys of a new payment.
 */
#include "payments/windows/SelectPayMoneyEditFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/SelectDateUnit.h"
#include "payments/layouts/PaymentLayoutFormsUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "payments/windows/PaymentPrintUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// What the four windows of the design differ in besides the member's names.
struct TPickWindowTexts
{
    const char *objectName;
    const char *caption;
};

// The object name is more than a label: Button_PrintClick joins it with ".Query" to make the name
// that print templates bind the list under, so renaming a window cuts it off from stored
// templates.
TPickWindowTexts textsOf(TPaymentFamily family, TPaymentBinding binding)
{
    const bool purchase = family == TPaymentFamily::Purchase;
    if (binding == TPaymentBinding::Partner)
        return purchase ? TPickWindowTexts{"SelectProviderStockMneyEditForm", "产品采购付款资料录入编辑窗口"}
                        : TPickWindowTexts{"SelectClientSellMneyEditForm", "产品销售收款资料录入编辑窗口"};
    return purchase ? TPickWindowTexts{"SelectProviderBillStockMneyEditForm", "产品采购单据付款资料录入编辑窗口"}
                    : TPickWindowTexts{"SelectClientBillSellMneyEditForm", "产品销售单据收款资料录入编辑窗口"};
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, bool red)
{
    auto *l = new QLabel(text, parent);
    l->move(left, top);
    if (red)
        l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// These labels are placed by hand, outside any layout, and most start empty, so without adjustSize
// a new text would be cut off at the old size.
void setLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

// A number as plain text: general format, up to 15 significant digits, no separators.
QString plain(double value) { return QString::number(value, 'g', 15); }

} // namespace

// PartnerRow, BillRow and RegionQuery are not used directly here; the callbacks read them when
// they run, so the opener can set them after construction. The initialiser of m_layout uses Names,
// which therefore has to be declared before it in the class.
TSelectPayMoneyEditForm::TSelectPayMoneyEditForm(TPaymentFamily family, TPaymentBinding binding,
                                                 QWidget *owner)
    : TQXAppPopForm(owner), Names(PaymentNames(family)), Binding(binding),
      m_layout(std::make_unique<TFieldLayout>(PaymentFieldMember(Names, panel())))
{
    const TPickWindowTexts texts = textsOf(family, binding);
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(u8(texts.caption));
    setFixedSize(813, 460);
    ComposeName = Names.RightsGroup;
    ProgramName = Names.RightsProgram;

    // Header, record panel, then the base's grid.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    Panel4 = new QWidget(ClientPanel);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // The bill window has a second line of labels at top 31, hence the taller header.
    Panel4->setFixedHeight(binding == TPaymentBinding::Bill ? 53 : 30);
    clientLayout->insertWidget(0, Panel4);
    // The header's face, carrying its lines of labels.
    QXPanel1 = new TQXPanel(Panel4);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->SetFlat(ui::clBtnFace);
    auto *face = new QVBoxLayout(Panel4);
    face->setContentsMargins(0, 0, 0, 0);
    face->addWidget(QXPanel1);
    Label800 = label(QXPanel1, QString(), 6, 8, false);
    Label100 = label(QXPanel1, QString(), 69, 8, true);
    Label900 = label(QXPanel1, QString(), 222, 8, false);
    Label1100 = label(QXPanel1, QString(), 285, 8, true);
    // The amount labels exist in the bill window only. ShowHeader and button_addClick touch them
    // under the same test on the binding, and new code has to do so too.
    if (binding == TPaymentBinding::Bill) {
        const bool p = family == TPaymentFamily::Purchase;
        Label300 = label(QXPanel1, p ? u8("采购金额:") : u8("销售金额:"), 6, 31, false);
        Label200 = label(QXPanel1, QString(), 69, 31, true);
        Label400 = label(QXPanel1, p ? u8("已付金额:") : u8("已收金额:"), 222, 31, false);
        Label500 = label(QXPanel1, QString(), 285, 31, true);
        Label700 = label(QXPanel1, p ? u8("未付金额:") : u8("未收金额:"), 443, 31, false);
        Label600 = label(QXPanel1, QString(), 507, 31, true);
        // The fixed width holds against the adjustSize in setLabel, so this label stays 70 wide
        // whatever the amount.
        Label600->setFixedWidth(70);
    }
    PanelRecord = new QWidget(ClientPanel);
    PanelRecord->setObjectName(QStringLiteral("Panel3"));
    PanelRecord->setFixedHeight(binding == TPaymentBinding::Bill ? 140 : 148);
    clientLayout->insertWidget(1, PanelRecord);
    Panel3->hide();
    PanelShow = StackBusyPanel(DBGrid);

    m_widgets = std::make_unique<TFieldWidgets>(PanelRecord, *m_layout, true, false);
    // Control i of the layout belongs to widget i. The reference is good only inside the
    // constructor, because LayoutFields replaces m_layout; the callbacks below therefore capture
    // the field name by value.
    const auto &controls = m_layout->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_widgets->Widget(i));
        const QString field = controls[i].FieldName;
        if (controls[i].Kind == TFieldControlKind::Number)
            if (auto *e = qobject_cast<QLineEdit *>(m_widgets->Widget(i)))
                // The receipt amount of a client's window takes 20 characters, the others 12.
                e->setMaxLength(family == TPaymentFamily::Sale && binding == TPaymentBinding::Partner &&
                                        field == Names.Column("_MONEY")
                                    ? 20
                                    : 12);
        if (!edit)
            continue;
        // A button click opens the chooser whatever the field holds and drops the stay answer.
        // OnSelect passes that answer back to the edit, and for a date it opens the chooser only
        // while the field is empty.
        if (controls[i].Kind == TFieldControlKind::Date) {
            edit->OnButtonClick = [this, field](QObject *) { bool stay = false; pickDate(field, false, stay); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { pickDate(field, true, stay); };
        } else if (controls[i].Kind == TFieldControlKind::Picker) {
            edit->OnButtonClick = [this](QObject *) { PickEmployee(); };
        } else {
            edit->OnButtonClick = [this, field](QObject *) { bool stay = false; chooseTextValue(field, stay); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { chooseTextValue(field, stay); };
        }
    }
    // No data source is passed yet; LayoutFields applies the layout again with DS.
    m_widgets->Apply(*m_layout, nullptr);

    button_Ok->setText(u8("审核[F3]"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    button_File = AddButton(QStringLiteral("button_File"), u8("电子文档"), true,
                            [this](QObject *s) { button_FileClick(s); });
    Button_Set = AddButton(QStringLiteral("Button_Set"), u8("设置"), true,
                           [this](QObject *s) { Button_SetClick(s); });
    Button_Bill = AddButton(QStringLiteral("Button_Bill"), u8("单据明细"), true,
                            [this](QObject *) { Button_BillClick(); });
    Button_Bill->setVisible(binding == TPaymentBinding::Partner);
    // Two rows of buttons, placed by FormShow once it knows which of 设置 and 单据明细 show.
    delete Panel2->layout();
    // With its layout gone the panel no longer moves the buttons that PlaceButtons sets. The
    // second row ends at 35 + 27 = 62, inside the 70.
    Panel2->setFixedHeight(70);
    DS->Button_Check = button_Ok;
    // Usable only while browsing: a layout change or the bill view would drop or move past a
    // payment being typed.
    DS->SpeedButton1 = button_File;
    DS->SpeedButton2 = Button_Set;
    DS->SpeedButton3 = Button_Bill;
    // 关闭 as well: off while a payment is typed, so F12 does nothing then.
    DS->Button_Close = button_close;

    // Fills the decimals and the rounding rule by reference; they round the proposed payment, the
    // owed amount after a status change and the bill's paid amount.
    GetMoneyDecimals(Names.MoneyKey, MoneyDecimals, MoneyRule);
    GetMoneyDecimals(Names.PriceKey, PriceDecimals, PriceRule);
    const bool purchase = family == TPaymentFamily::Purchase;
    // Chosen by family alone, so the bill window stores its columns under the same name and table
    // as the partner window, and a change of columns in one shows in the other.
    DBGrid->FormName = purchase ? QStringLiteral("SelectProviderStockMneyEditForm")
                                : QStringLiteral("SelectClientSellMneyEditForm");
    DBGrid->LayoutTable = purchase ? QStringLiteral("SYS_SELECT_STOCK_MONEY_TABLE")
                                   : QStringLiteral("SYS_SELECT_SELL_MONEY_TABLE");
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    Query->DBNGride = DBGrid;
    // Qt emits customContextMenuRequested only under this policy. No menu is built: the right
    // click itself calls RestoreDefaultLayout.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        // The status is read for the row being painted, not for the current record, which may be a
        // different one. Rows with any status but the unapproved one keep their normal colours.
        if (Query->RowValue(state.Row, Query->FieldByName(QStringLiteral("STATUS"))).toString() != kPaymentNotApproved)
            return;
        PaintRowColour(canvas, state, QColor(0xD0, 0xFF, 0xDC)); // $DCFFD0
    };

    UpStatus = std::make_unique<TUpdateSQL>();
    // Both statement sets are filled together: UpdateSQL1 goes to the query, and button_OkClick
    // later hands UpStatus and UpdateSQL1 to AskPaymentStatus.
    SetPaymentUpdateStatements(Names, *UpdateSQL1, *UpStatus);
    PreparePaymentQuery(Names, *Query, *UpdateSQL1);

    // The three configurations this window reads get their first-run rows when empty.
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(PaymentConfigMember(Names), *QyFieldName);
    SeedBillFieldRows(Names);
    // Read once per window; FormShow builds the checks and insert values from it, so a changed
    // setting takes effect in the next window created.
    AutoPayId = GetSettingFlag(Names.NumberingSetting);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = Names.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // Gives the find dialog a list to choose a value from. Text field 2 of a purchase payment, for
    // example, uses the list PickStockPayTextField2. A field that matches none of the tests leaves
    // value and id as they came.
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field, TSqlCondition &) {
        for (int n = 1; n <= 4; ++n)
            if (field == Names.Column("_TEXT_FIELD") + QString::number(n))
                PickRememberedValue((Names.Family == TPaymentFamily::Purchase ? QStringLiteral("PickStockPayTextField")
                                                                             : QStringLiteral("PickSellPayTextField")) +
                                        QString::number(n),
                                    value, id, PaymentTextCaption(Names, n));
        if (field == Names.Column("_EMPLOYEE_NAME"))
            SelectEmployeeForFind(EmployeePicker, value, id);
        if (field == QLatin1String("CLIENT_KIND_NAME"))
            PickClientKind(value, id);
    };

    // A new payment takes its keys from the opener's row at the moment of the insert. They include
    // the key LoadPayments filters by; without it the payment would be missing from the list at
    // the next load.
    if (binding == TPaymentBinding::Partner)
        Query->AfterInsert = [this](TDataSet *ds) {
            if (PartnerRow)
                ds->FieldByName(Names.PartnerKey)->SetAsString(PartnerRow->FieldByName(Names.PartnerKey)->AsString());
        };
    else
        Query->AfterInsert = [this](TDataSet *ds) {
            if (!BillRow)
                return;
            for (const QString &f : {Names.PartnerKey, Names.RegionColumn, QStringLiteral("BILL_RECORD_ID")})
                ds->FieldByName(f)->SetAsString(BillRow->FieldByName(f)->AsString());
        };
}

// Defined here because the unique_ptr members can be destroyed only where their types are
// complete.
TSelectPayMoneyEditForm::~TSelectPayMoneyEditForm() = default;

// Besides guarding the pickers, this tells button_addClick whether the base's add really opened a
// record.
bool TSelectPayMoneyEditForm::editing() const
{
    return Query->State() == dsEdit || Query->State() == dsInsert;
}

QWidget *TSelectPayMoneyEditForm::FieldControl(const QString &fieldName, TFieldControlKind kind) const
{
    return m_widgets->Widget(*m_layout, fieldName, kind);
}

QLabel *TSelectPayMoneyEditForm::SlotLabel(int slot) const { return m_widgets->Label(slot); }

// The partner captions come from the layout the opener hands over: the partner layout, or the
// bill header layout of the bill management lists (which has no partner number row, so the
// number goes uncaptioned). Without one, the member's partner layout table.
TDataSet *TSelectPayMoneyEditForm::partnerLayout() const
{
    return PartnerFieldQuery;
}

// Computed from the current m_layout, so it is right only after LayoutPaymentPanel has filled it.
int TSelectPayMoneyEditForm::PanelHeight() const
{
    return PaymentPanelHeight(*m_layout, panel(), Names);
}

// The order matters: visibility before PlaceButtons, which reads it; the region lookup before
// LayoutFields, which describes the fields; the checks and values before LoadPayments, which opens
// the query.
void TSelectPayMoneyEditForm::FormShow()
{
    TQXAppPopForm::FormShow();
    button_Ok->setEnabled(Rights.Verify);
    DS->RightCheck = Rights.Verify;
    const bool byBill = Binding == TPaymentBinding::Partner && Names.ByBill();
    if (byBill && !UnpaidBillPicker(Names.Family)) {
        // A payment by bill is added through the member's bill picker: without one, 新增 is off.
        DS->RightAdd = false;
        button_add->setEnabled(false);
    }
    Button_Bill->setVisible(byBill);
    Button_Set->setVisible(IsAdministrator);
    PlaceButtons();
    // The constructor prepared the query before the opener could hand over its regions. It is
    // prepared again with them, but only while the region name field is missing, so showing the
    // window again does not repeat it.
    if (RegionQuery && !Query->FindField(Names.RegionNameColumn))
        PreparePaymentQuery(Names, *Query, *UpdateSQL1, RegionQuery);
    LayoutFields();
    CheckData = PaymentChecks(Names, AutoPayId, false, false);
    InsertData = PaymentInsertValues(Names, AutoPayId);
    EditData = PaymentEditValues();
    Query->SetCheckData(CheckData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    LoadPayments();
}

// Row one: the commands from left 99 on, 76 apart; row two: 设置 or 单据明细 at 288, then
// 审核 and 关闭 (at 327 and 403 when neither shows).
void TSelectPayMoneyEditForm::PlaceButtons()
{
    constexpr int kTop1 = 8, kTop2 = 35, kWidth = 76, kHeight = 27;
    // Eight buttons run from 99 to 99 + 8 * 76 = 707, within the window's 813.
    int left = 99;
    for (QWidget *b : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                       static_cast<QWidget *>(button_delete), static_cast<QWidget *>(button_save),
                       static_cast<QWidget *>(button_cancel), static_cast<QWidget *>(button_find),
                       static_cast<QWidget *>(Button_Print), static_cast<QWidget *>(button_File)}) {
        b->setGeometry(left, kTop1, kWidth, kHeight);
        left += kWidth;
    }
    // isVisibleTo answers for the buttons even while the window itself is not on screen yet. Three
    // buttons then span 288 to 516 and two span 327 to 479, either way centred under the first
    // row, whose middle is 403.
    const bool shifted = Button_Set->isVisibleTo(this) || Button_Bill->isVisibleTo(this);
    Button_Set->setGeometry(288, kTop2, kWidth, kHeight);
    Button_Bill->setGeometry(288, kTop2, kWidth, kHeight);
    button_Ok->setGeometry(shifted ? 364 : 327, kTop2, kWidth, kHeight);
    button_close->setGeometry(shifted ? 440 : 403, kTop2, kWidth, kHeight);
}

void TSelectPayMoneyEditForm::Button_BillClick()
{
    // The bill of the current payment (a payment without one shows an empty bill).
    if (Names.Family == TPaymentFamily::Purchase)
        ShowPurchaseBill(Query, Button_Bill);
    else
        ShowSaleBill(Query, Button_Bill);
}

// Rebuilds what depends on the field configuration: the panel, its height, and the descriptions
// shared by query, grid and find dialog. The three must get the same Fields, or columns, data and
// search drift apart. Both callers load the payments afterwards.
void TSelectPayMoneyEditForm::LayoutFields()
{
    // Every layout starts from a new pass, its slot register empty.
    m_layout = std::make_unique<TFieldLayout>(PaymentFieldMember(Names, panel()));
    QyFieldName->First();
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(QyFieldName.get());
    LayoutPaymentPanel(*m_layout, panel(), rows);
    m_widgets->Apply(*m_layout, DS.get());
    PanelRecord->setFixedHeight(PanelHeight());
    Descriptions = BuildPaymentDescriptions(Names, rows, TPaymentList::Partner, partnerLayout());
    Query->SetFieldsData(Descriptions.Fields);
    DBGrid->SetFieldsData(Descriptions.Fields);
    FindFormDialog->SetFields(Descriptions.Fields);
}

// The payment field layout; after a change every user's stored columns of the payment windows
// go, and the panel and the list are built again from the new layout.
void TSelectPayMoneyEditForm::Button_SetClick(QObject *)
{
    if (!EditPaymentLayout(Names.Family, *QyFieldName))
        return;
    // The configuration is reopened first so that LayoutFields reads the new rows, and the
    // payments are closed before their field descriptions are replaced. LoadPayments comes last
    // and applies the columns to the grid.
    WhileListBusy(PanelShow, [this] {
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid->ClearLayoutAllUsers();
        ClearPaymentGridLayouts(Names.Family);
        LayoutFields();
        LoadPayments();
    });
}

void TSelectPayMoneyEditForm::ShowHeader(bool roundOwed)
{
    // The captions are read from the partner layout here, whoever set them last.
    setLabel(Label800, PartnerFieldCaption(Names, partnerLayout(), Names.PartnerColumn("_ID")));
    setLabel(Label900, PartnerFieldCaption(Names, partnerLayout(), Names.PartnerColumn("_NAME")));
    // The cast gives both branches one pointer type. Without an open row the captions are still
    // set, but the values keep their last text.
    TDataSet *row = Binding == TPaymentBinding::Bill ? static_cast<TDataSet *>(BillRow) : PartnerRow;
    if (!row || !row->Active())
        return;
    setLabel(Label100, row->FieldByName(Names.PartnerColumn("_ID"))->AsString());
    setLabel(Label1100, row->FieldByName(Names.PartnerColumn("_NAME"))->AsString());
    if (Binding == TPaymentBinding::Bill) {
        setLabel(Label200, plain(StrToMoney(row->FieldByName(Names.BillTotal)->AsString())));
        setLabel(Label500, plain(StrToMoney(row->FieldByName(Names.BillPaid)->AsString())));
        // As listed, plain; after a status change rounded by the bill window's decimals.
        const double owed = StrToMoney(row->FieldByName(Names.BillOwed)->AsString());
        // This text is also data: button_addClick copies it into the amount of a new payment, so
        // it has to stay a bare number without unit or separators.
        setLabel(Label600, roundOwed ? RoundToText(MoneyDecimals, MoneyRule, owed) : plain(owed));
    }
}

// Runs on show, after a search and after a layout change. SortClause and FindCondition are
// members, so the chosen order and the last search survive each reload.
void TSelectPayMoneyEditForm::LoadPayments()
{
    ShowHeader();
    Query->CloseData();
    // The order is asked for only when there is a choice and none has been made. If the clause is
    // still empty afterwards, the default of date, then number, fills it, so the question does not
    // come back while this window lives. The clause needs its leading space because it is appended
    // straight to the condition.
    if (SortClause.isEmpty() && Descriptions.SortCaptions.size() > 1)
        SelectSortOrder(Descriptions.SortCaptions, Descriptions.SortFields, QString(), SortClause,
                        u8("排序方式选择"), SortColumns(Descriptions.Fields));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY A.%1,A.%2").arg(Names.Column("_DATE"), Names.Column("_ID"));
    TSqlCondition where;
    // With no row set the condition stays and binds an empty key, rather than falling away and
    // listing everybody's payments.
    if (Binding == TPaymentBinding::Bill)
        where = TSqlCondition(QStringLiteral("A.BILL_RECORD_ID = ?"),
                              {BillRow ? BillRow->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString() : QString()});
    else
        where = TSqlCondition(QStringLiteral("A.%1 = ?").arg(Names.PartnerKey),
                              {PartnerRow ? PartnerRow->FieldByName(Names.PartnerKey)->AsString() : QString()});
    const TSqlCondition condition = where.andWith(FindCondition);
    DBGrid->setEnabled(false);
    try {
        // "AND " is appended directly, so the text from PaymentListSql must already contain a
        // WHERE condition and end with a separator. The sort clause comes last and has no
        // placeholders, so the values match the condition's question marks in order.
        Query->SetStatement(TSqlCondition(PaymentListSql(Names) + QStringLiteral("AND ") + condition.sql() + SortClause,
                                          condition.values()));
        Query->OpenData();
        ArrangePaymentFields(*Query, Descriptions.Fields);
    } catch (...) {
        // The grid must be enabled again on failure too, or it would stay dead after one failed
        // load; the error still goes on to the caller.
        DBGrid->setEnabled(true);
        throw;
    }
    DBGrid->setEnabled(true);
    if (Query->Active())
        DBGrid->ApplyColumns();
}

// Three ways to add: for the window's own bill with the owed amount proposed, for a partner
// without a bill, or for a bill picked from the partner's unpaid ones.
void TSelectPayMoneyEditForm::button_addClick(QObject *sender)
{
    if (!Query->Active())
        return;
    if (Binding == TPaymentBinding::Bill) {
        TQXAppPopForm::button_addClick(sender);
        // The base may have opened no record, and writing a field is allowed only while one is
        // being edited.
        if (editing())
            Query->FieldByName(Names.Column("_MONEY"))->SetAsString(Label600->text());
        return;
    }
    if (!Names.ByBill()) {
        TQXAppPopForm::button_addClick(sender);
        return;
    }
    TUnpaidBillPicker &picker = UnpaidBillPicker(Names.Family);
    if (!picker)
        return;
    TBillPickRequest request;
    request.Owner = this;
    request.PartnerFields = PartnerFieldQuery;
    request.Regions = RegionQuery;
    request.Statement = UnpaidBillStatement(Names, PartnerRow ? PartnerRow->FieldByName(Names.PartnerKey)->AsString() : QString());
    request.OnePartner = true;
    TBillChoice bill;
    // Off while the picker is open, so that a second add cannot start behind it.
    button_add->setEnabled(false);
    bool chosen = false;
    try {
        chosen = picker(Names, request, bill);
    } catch (...) {
        button_add->setEnabled(Rights.Add); // back after a failed pick, too
        throw;
    }
    button_add->setEnabled(Rights.Add); // also after a cancelled pick
    if (!chosen)
        return;
    // The bill is picked before the record is opened, so a cancelled pick leaves no half-filled
    // payment behind.
    TQXAppPopForm::button_addClick(sender);
    if (!editing())
        return;
    // AfterInsert has set only the partner key by now; the rest comes from the chosen bill.
    // FindField lets a column that the query lacks be passed over.
    for (const QString &f : {QStringLiteral("BILL_RECORD_ID"), Names.PartnerKey, Names.PartnerColumn("_ID"),
                             Names.PartnerColumn("_NAME"), Names.RegionColumn})
        if (TField *field = Query->FindField(f))
            field->SetAsString(bill.value(f));
    Query->FieldByName(Names.Column("_MONEY"))
        ->SetAsString(ProposedPayment(StrToMoney(bill.value(Names.BillTotal)), StrToMoney(bill.value(Names.BillPaid)),
                                      MoneyDecimals, MoneyRule));
}

void TSelectPayMoneyEditForm::button_saveClick(QObject *sender)
{
    // Where payments go by bill, one without a bill is refused before the base saves; the record
    // stays open with what was typed.
    if (Binding == TPaymentBinding::Partner && Names.ByBill() && editing() &&
        Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString().isEmpty()) {
        ShowPrompt(Names.ByBillRefusal);
        return;
    }
    TQXAppPopForm::button_saveClick(sender);
}

void TSelectPayMoneyEditForm::button_deleteClick(QObject *)
{
    if (!Rights.Delete)
        return;
    DeletePayment(Names, *Query);
}

// In the bill window a status change also alters what the bill has been paid, so a callback writes
// that into BillRow, and the header is read again only when the status did change. The partner
// window has no bill row to keep in step.
void TSelectPayMoneyEditForm::button_OkClick(QObject *)
{
    if (!Rights.Verify)
        return;
    if (Binding == TPaymentBinding::Partner) {
        AskPaymentStatus(this, Names, *Query, UpStatus.get(), UpdateSQL1);
        return;
    }
    if (!BillRow)
        return;
    if (AskPaymentStatus(this, Names, *Query, UpStatus.get(), UpdateSQL1, [this] {
            return WriteBillRowPaidAmount(Names, *BillRow, MoneyDecimals, MoneyRule);
        }) == TStatusChange::Changed)
        ShowHeader(true);
}

void TSelectPayMoneyEditForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    // A cancelled dialog returns above and keeps the earlier search; choosing all data clears it.
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    LoadPayments();
}

void TSelectPayMoneyEditForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Print)
        return;
    const bool p = Names.Family == TPaymentFamily::Purchase;
    TPaymentPrint print;
    // These keys must match the ones registered in PaymentPrintUnit.cpp. The bill and partner
    // windows of a family share a key, while the binding name differs with the object name.
    print.ReportKey = p ? QStringLiteral("SelectProviderStockMney") : QStringLiteral("SelectClientSellMneyEdit");
    print.Title = p ? u8("设置厂商产品采购付款报表(报表模版)") : u8("设置客户产品销售收款报表(报表模版)");
    print.ExportName = p ? u8("厂商产品采购付款报表") : u8("客户产品销售收款报表");
    print.Binding = objectName() + QStringLiteral(".Query");
    RunPaymentPrint(print, Descriptions.Prints, *Query, DBGrid, Rights);
}

void TSelectPayMoneyEditForm::button_FileClick(QObject *)
{
    TAttachmentOpening opening;
    opening.Button = button_File;
    opening.OwnerRows = Query;
    opening.Refusal = Names.NoDocumentsOfEmpty;
    // For an empty list the key and headings stay empty, and the refusal text set above goes along
    // for that case.
    if (Query->Active() && !Query->IsEmpty()) {
        opening.OwnerKey = Query->FieldByName(Names.RecordKey)->AsString();
        opening.HeadingText1 = Query->FieldByName(Names.Column("_DATE"))->AsString();
        opening.HeadingText2 = Query->FieldByName(Names.PartnerColumn("_NAME"))->AsString();
    }
    opening.Rights = Rights;
    OpenAttachmentList(AttachmentMember(Names.AttachmentStem, TAttachmentKind::Document), opening);
}

void TSelectPayMoneyEditForm::PickEmployee()
{
    if (!editing() || !EmployeePicker)
        return;
    // Department mode: OK needs a department node; the employee is the list's current row,
    // none when the department's list is empty.
    EmployeePicker->AllowNoEmployee = true;
    ForceFocus(EmployeePicker);
    if (EmployeePicker->exec() != QDialog::Accepted)
        return;
    TDataSet *list = EmployeePicker->Query_Select.get();
    // Accepting a department without employees writes an empty name, which clears an employee
    // entered earlier.
    Query->FieldByName(Names.Column("_EMPLOYEE_NAME"))
        ->SetAsString(list->Active() && !list->IsEmpty()
                          ? list->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString()
                          : QString());
}

void TSelectPayMoneyEditForm::chooseTextValue(const QString &field, bool &stay)
{
    stay = false;
    if (!editing())
        return;
    // The field's last character is its number, so a name ending in "_TEXT_FIELD3" gives 3 and the
    // caption of text 3. The table name is built from the whole field name, between "QX_" and
    // "_TABLE".
    int n = field.right(1).toInt();
    TSelectEditForm editor(this);
    editor.Rights = Rights;
    if (!editor.SetEditTable(field, PaymentTextCaption(Names, n),
                             QStringLiteral("QX_%1_TABLE").arg(field)))
        return;
    ForceFocus(&editor);
    if (editor.exec() != QDialog::Accepted) {
        // Only a cancelled choice asks the edit to stay; a table that could not be set up lets the
        // user move on.
        stay = true;
        return;
    }
    Query->FieldByName(field)->SetAsString(editor.Query->FieldByName(field)->AsString());
}

void TSelectPayMoneyEditForm::pickDate(const QString &field, bool onlyWhenEmpty, bool &stay)
{
    stay = false;
    if (!editing())
        return;
    // The control's text is tested rather than the field's value, so a date typed but not yet
    // stored counts as filled in.
    auto *edit = qobject_cast<QLineEdit *>(FieldControl(field, TFieldControlKind::Date));
    const QString shown = edit ? edit->text().trimmed() : QString();
    if (onlyWhenEmpty && !shown.isEmpty())
        return;
    const QString date = PickDate(shown, CurrentWorkingDate);
    if (date.isEmpty()) {
        // An empty result means no date was chosen. The field is left as it is, and only the
        // OnSelect route, which passes onlyWhenEmpty as true, asks to stay.
        stay = onlyWhenEmpty;
        return;
    }
    Query->FieldByName(field)->SetAsString(date);
}
