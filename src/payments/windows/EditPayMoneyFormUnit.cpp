/*
 * Runs the dialog in which one purchase payment or sale receipt is entered, changed, approved,
 * deleted and printed. The constructor fixes the family and places the buttons; FormShow then
 * expects the rights and data sets to be set, hands the data set its insert, check and edit values
 * and lays out the fields. From there the current record of EditDataSet is the shared state: the
 * pickers write columns into it, the save checks read them back, and the caption and status bar
 * are redrawn from it. Approval and deletion are left to the shared payment rules.
 */
#include "payments/windows/EditPayMoneyFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentLayoutUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "payments/windows/PaymentPrintUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Counts as no region: an add that meets this id falls back on the current row's region, and a
// save refuses it.
const QString kRoot = QStringLiteral("G001");

// A null data set counts as not editing, so the commands that ask this first need no null check of
// their own.
bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

// Writes a value into a stored (or joined) column of the row; a looked-up column follows its key.
void setText(TDataSet *ds, const QString &field, const QString &value)
{
    // A column the row does not have is passed over without a message.
    if (TField *f = ds->FindField(field); f && f->FieldKind() == fkData)
        f->SetAsString(value);
}

// A null data set and a missing column both read as empty text, so the save checks refuse them
// just as they refuse an empty value.
QString text(TDataSet *ds, const QString &field)
{
    TField *f = ds ? ds->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

} // namespace

// The base class is constructed before Names, so it takes its names from the family directly.
TEditPayMoneyForm::TEditPayMoneyForm(TPaymentFamily family, QWidget *owner)
    : TFieldEditForm(PaymentFieldMember(PaymentNames(family), TPaymentPanel::Dialog), owner),
      Names(PaymentNames(family))
{
    const bool purchase = family == TPaymentFamily::Purchase;
    setObjectName(purchase ? QStringLiteral("EditStockPayMoneyForm") : QStringLiteral("EditSellPayMoneyForm"));
    setWindowTitle(purchase ? u8("产品采购付款资料录入编辑窗口") : u8("产品销售收款资料录入编辑窗口"));

    const TBanner banner = AddBanner(QStringLiteral("Label24"), 777);
    Panel4 = banner.Strip;
    Label24 = banner.Label;
    Label24->SetCaption(u8("查找条件："));

    // The field panel (162 high, the receipt dialog's 173) with the status bar at its bottom.
    const int panelHeight = purchase ? 162 : 173;
    Panel1->setFixedHeight(panelHeight);
    Panel3 = new QLabel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    // Keeps the bar 24 high at the panel's lower edge: its top is 138 in the payment dialog (162 -
    // 24) and 149 in the receipt dialog (173 - 24).
    Panel3->setGeometry(0, panelHeight - 24, 807, 24);

    Panel2->setFixedHeight(97);
    // The base's layout would move the buttons again and undo the fixed places given below.
    // Deleting a layout leaves its widgets alive.
    delete Panel2->layout();
    Button_Type = new TQXPanelButton(QStringLiteral("Button_Type"), purchase ? u8("厂商区域选择") : u8("客户区域选择"), Panel2);
    Button_Type->OnClick = [this](QObject *) { Button_TypeClick(); };
    Button_Provider = new TQXPanelButton(purchase ? QStringLiteral("Button_Provider") : QStringLiteral("Button_Client"),
                                         purchase ? u8("厂商资料") : u8("客户资料"), Panel2);
    Button_Provider->OnClick = [this](QObject *) { Button_ProviderClick(); };
    Button_add->setText(u8("增加[F5]"));
    Button_Print->setText(u8("打印[F11]"));
    Button_Print->OnClick = [this](QObject *) { Button_PrintClick(); };
    // The base's OK button serves as the approval command here, which is why the Verify right
    // governs it.
    button_Ok->setText(u8("审核[F3]"));
    button1_first->setText(u8("首条"));
    button1_prior->setText(u8("前条"));
    button1_next->setText(u8("下条"));
    button1_last->setText(u8("末条"));
    if (button_find)
        button_find->hide();
    struct Place
    {
        QWidget *button;
        int left, top, width;
    };
    // Two rows, at 12 and 48. From 214 on the buttons stand edge to edge in steps of 76, so the
    // last of the upper row ends at 746, inside the width of 807.
    for (const Place &p : {Place{Button_Type, 24, 12, 96}, Place{Button_Provider, 124, 12, 86},
                           Place{Button_add, 214, 12, 76}, Place{button_edit, 290, 12, 76},
                           Place{button_delete, 366, 12, 76}, Place{button_save, 442, 12, 76},
                           Place{button_cancel, 518, 12, 76}, Place{Button_Print, 594, 12, 76},
                           Place{button_Ok, 670, 12, 76}, Place{button1_first, 214, 48, 76},
                           Place{button1_prior, 290, 48, 76}, Place{button1_next, 366, 48, 76},
                           Place{button1_last, 442, 48, 76}, Place{button_close, 518, 48, 76}})
        p.button->setGeometry(p.left, p.top, p.width, 27);

    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    // Both heights are the field panel plus 129 (162 + 129 = 291, 173 + 129 = 302), so a change of
    // the panel height has to be made here too.
    setFixedSize(807, purchase ? 291 : 302);
}

TEditPayMoneyForm::~TEditPayMoneyForm() = default;

void TEditPayMoneyForm::FormShow()
{
    TFieldEditForm::FormShow();
    // The rights are not known to the constructor, so the data source and the approval button get
    // them at each show.
    DS->Button_Check = button_Ok;
    DS->RightCheck = Rights.Verify;
    button_Ok->setEnabled(Rights.Verify);
    // A null caption makes the next ShowProviderCaption write its line even when the partner is
    // the one it showed last.
    Label24->SetCaption(QString());
    Button_Provider->setText(Names.Family == TPaymentFamily::Purchase ? u8("厂商资料") : u8("客户资料"));
    move(x(), 50);
    if (EditDataSet) {
        // AutoPayId goes into both the insert values and the checks, so it has to be set before
        // the dialog is shown.
        m_inserts = PaymentInsertValues(Names, AutoPayId);
        m_checks = PaymentChecks(Names, AutoPayId, true, false);
        m_edits = PaymentEditValues();
        EditDataSet->SetInsertData(m_inserts);
        EditDataSet->SetCheckData(m_checks);
        EditDataSet->SetEditData(m_edits);
    }
    if (FieldDataSet) {
        FieldDataSet->First();
        LayoutFields();
        if (FieldDataSet->IsEmpty())
            TidyLayout(); // an empty configuration shows labels 1 and 2 only
    }
    // The add comes after the insert values and the field layout, since the new row needs both. It
    // writes the caption itself.
    if (AddOnShow)
        Button_addClick(Button_add);
    else
        ShowProviderCaption();
    ShowStatus();
}

void TEditPayMoneyForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // Read before the base adds the row, because afterwards the current row is the new one. With
    // RegionId G001 and a current row in G001002, the new payment gets G001002; if that row has no
    // usable region either, the save asks for one.
    QString id = RegionId, name = RegionName;
    if (id.isEmpty() || id == kRoot) {
        id = text(EditDataSet, Names.RegionColumn);
        name = text(EditDataSet, Names.RegionNameColumn);
    }
    TFieldEditForm::Button_addClick(sender);
    // The base may not have started a row; then there is nothing to write the region into.
    if (!editing(EditDataSet))
        return;
    setText(EditDataSet, Names.RegionColumn, id);
    setText(EditDataSet, Names.RegionNameColumn, name);
    ShowProviderCaption();
}

// Stops at the first missing value and leaves the record in edit, so the user can fill it in and
// save again.
void TEditPayMoneyForm::button_saveClick(QObject *sender)
{
    if (!editing(EditDataSet))
        return;
    // The checks read the record (the save command has had the controls hand their text over).
    if (text(EditDataSet, Names.Column("_DATE")).trimmed().isEmpty()) {
        ShowPrompt(u8("付款日期字段必须输入"));
        return;
    }
    // Tests for a missing amount only; its size is not looked at here.
    if (text(EditDataSet, Names.Column("_MONEY")).trimmed().isEmpty()) {
        ShowPrompt(u8("付款金额字段必须输入"));
        return;
    }
    if (text(EditDataSet, Names.PartnerKey).isEmpty()) {
        ShowPrompt(Names.ChoosePartner);
        return;
    }
    const QString region = text(EditDataSet, Names.RegionColumn);
    if (region.isEmpty() || region == kRoot) {
        ShowPrompt(Names.ChooseRegion);
        return;
    }
    // Names TQXBasePopEditShowForm, so any save step that TFieldEditForm has of its own does not
    // run.
    TQXBasePopEditShowForm::button_saveClick(sender);
    ShowProviderCaption();
}

// Replaces the base's delete instead of extending it. The result is not needed: whether the row
// went or stayed, the bar and the caption are drawn again from the row that is now current.
void TEditPayMoneyForm::button_deleteClick(QObject *)
{
    if (!EditDataSet || !Rights.Delete)
        return;
    DeletePayment(Names, *EditDataSet);
    afterMove();
}

void TEditPayMoneyForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    afterMove();
}

// The caption and the status bar are not bound to the data, so each move is followed by afterMove,
// which draws them from the row reached.
void TEditPayMoneyForm::button1_firstClick(QObject *s) { TFieldEditForm::button1_firstClick(s); afterMove(); }
void TEditPayMoneyForm::button1_priorClick(QObject *s) { TFieldEditForm::button1_priorClick(s); afterMove(); }
void TEditPayMoneyForm::button1_nextClick(QObject *s) { TFieldEditForm::button1_nextClick(s); afterMove(); }
void TEditPayMoneyForm::button1_lastClick(QObject *s) { TFieldEditForm::button1_lastClick(s); afterMove(); }

void TEditPayMoneyForm::afterMove()
{
    ShowStatus();
    ShowProviderCaption();
}

// StatusUpdateSQL does the status write and UpdateSQL is the one put back on the query afterwards.
// No bill writer is passed, so the default one updates the bill's paid amount. The bar is read
// again whatever the outcome.
void TEditPayMoneyForm::button_OkClick(QObject *)
{
    if (!EditDataSet || !Rights.Verify)
        return;
    AskPaymentStatus(this, Names, *EditDataSet, StatusUpdateSQL, UpdateSQL);
    ShowStatus();
}

// The partner button has two roles, told by its text: while editing it picks a partner or bill for
// the record, otherwise it shows the partner's card. The region button works only while editing.
void TEditPayMoneyForm::DSStateChange()
{
    ShowStatus();
    const bool edit = editing(EditDataSet);
    const bool purchase = Names.Family == TPaymentFamily::Purchase;
    Button_Type->setEnabled(edit);
    Button_Provider->setText(edit ? (purchase ? u8("厂商选择") : u8("客户选择"))
                                  : (purchase ? u8("厂商资料") : u8("客户资料")));
    // While editing it picks through the member's bill picker (paying by bill) or partner
    // picker: off when that picker is not there.
    const bool picks = Names.ByBill() ? bool(UnpaidBillPicker(Names.Family)) : bool(PartnerPicker(Names.Family));
    Button_Provider->setEnabled(!edit || picks);
}

void TEditPayMoneyForm::Button_TypeClick()
{
    if (!editing(EditDataSet) || !RegionPicker)
        return;
    ForceFocus(RegionPicker);
    if (RegionPicker->exec() != QDialog::Accepted)
        return;
    // The choice is kept in the dialog as well as in the record, so the next add starts with the
    // same region.
    RegionId = RegionPicker->NodeID;
    RegionName = RegionPicker->NodeName;
    setText(EditDataSet, Names.RegionColumn, RegionId);
    setText(EditDataSet, Names.RegionNameColumn, RegionName);
    ShowProviderCaption();
}

void TEditPayMoneyForm::Button_ProviderClick()
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty())
        return;
    // Turns the button on again at every return below, and also when a picker throws. While it is
    // off, a second click cannot open another window.
    struct Enable
    {
        QWidget *button;
        ~Enable() { button->setEnabled(true); }
    } enable{Button_Provider};
    Button_Provider->setEnabled(false);
    if (!editing(EditDataSet)) {
        // Without a card installed for the family the click does nothing.
        if (TPartnerCard &card = PartnerCard(Names.Family))
            card(Names, this, text(EditDataSet, Names.PartnerKey), PartnerFieldQuery);
        return;
    }
    // The record is written only after a picker has returned true, so a cancelled pick leaves it
    // as it was.
    TBillChoice chosen;
    if (Names.ByBill()) {
        TUnpaidBillPicker &picker = UnpaidBillPicker(Names.Family);
        if (!picker)
            return;
        TBillPickRequest request;
        request.Owner = this;
        request.PartnerFields = PartnerFieldQuery;
        request.Regions = RegionQuery;
        request.Statement = UnpaidBillStatement(Names, QString()); // the bills of every partner
        if (!picker(Names, request, chosen))
            return;
        for (const QString &f : {QStringLiteral("BILL_RECORD_ID"), Names.PartnerKey, Names.PartnerColumn("_ID"),
                                 Names.PartnerColumn("_NAME"), Names.RegionColumn, Names.RegionNameColumn})
            setText(EditDataSet, f, chosen.value(f));
        // The amount follows the chosen bill: one typed earlier is replaced by the proposal worked
        // out from the bill's total and paid amount.
        setText(EditDataSet, Names.Column("_MONEY"),
                ProposedPayment(StrToMoney(chosen.value(Names.BillTotal)), StrToMoney(chosen.value(Names.BillPaid)),
                                MoneyDecimals, MoneyRule));
    } else {
        TPartnerPicker &picker = PartnerPicker(Names.Family);
        TPartnerPickRequest request;
        request.Owner = this;
        request.PartnerFields = PartnerFieldQuery;
        request.Regions = RegionQuery;
        request.RegionPicker = RegionPicker;
        request.EmployeePicker = EmployeePicker;
        if (!picker || !picker(Names, request, chosen))
            return;
        // The picker's values are keyed by the record's own column names. The partner's region
        // comes along, and setText passes over those columns that are looked up by key.
        for (const char *suffix : {"_RECORD_ID", "_ID", "_NAME", "_RELATION_NAME", "_PHONE", "_ADD",
                                   "_REGION_ID", "_REGION_NAME"})
            setText(EditDataSet, Names.PartnerColumn(suffix), chosen.value(Names.PartnerColumn(suffix)));
    }
    ShowProviderCaption();
}

// The employee name is the one field picked here; a request for another field, or one outside
// editing, is ignored.
void TEditPayMoneyForm::PickFieldValue(const QString &fieldName)
{
    if (fieldName != Names.Column("_EMPLOYEE_NAME") || !editing(EditDataSet) || !EmployeePicker)
        return;
    QString name;
    if (TSelectEmployeeForm::PickEmployeeName(EmployeePicker, name))
        setText(EditDataSet, fieldName, name);
}

void TEditPayMoneyForm::ShowProviderCaption()
{
    const QString region = text(EditDataSet, Names.RegionColumn);
    const QString id = text(EditDataSet, Names.PartnerColumn("_ID"));
    const QString name = text(EditDataSet, Names.PartnerColumn("_NAME"));
    // The line is left alone only when the region is empty or unchanged, the partner's id and name
    // are the same and a caption has been set. A move from region G001001 to G001002 with the same
    // partner therefore writes it again.
    if (region.isEmpty() || region == m_shownRegion) {
        if (id == m_shownId && name == m_shownName && !Label24->Caption().isNull())
            return;
    }
    m_shownRegion = region;
    m_shownId = id;
    m_shownName = name;
    // With captions 编号 and 名称, id P7 and name N, the line is "编号:P7  名称:N". If one of the two is
    // empty, its part and the gap are left out; if both are, the caption is cleared.
    QString line;
    if (!id.isEmpty())
        line = PartnerFieldCaption(Names, PartnerFieldQuery, Names.PartnerColumn("_ID")) + QLatin1Char(':') + id;
    if (!name.isEmpty()) {
        if (!line.isEmpty())
            line += QStringLiteral("  ");
        line += PartnerFieldCaption(Names, PartnerFieldQuery, Names.PartnerColumn("_NAME")) + QLatin1Char(':') + name;
    }
    Label24->SetCaption(line);
}

void TEditPayMoneyForm::ShowStatus()
{
    const QString status = text(EditDataSet, QStringLiteral("STATUS"));
    Panel3->setText(status);
    QPalette p = Panel3->palette();
    // The normal colour has to be set back explicitly, or the red of an unapproved row would stay
    // after a move to an approved one. An empty status, as with no row, also gets the normal
    // colour.
    p.setColor(QPalette::Window, status == kPaymentNotApproved ? QColor(Qt::red) : palette().color(QPalette::Button));
    Panel3->setPalette(p);
}

void TEditPayMoneyForm::Button_PrintClick()
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || !Rights.Print)
        return;
    const bool p = Names.Family == TPaymentFamily::Purchase;
    TPaymentPrint print;
    print.ReportKey = p ? QStringLiteral("EditStockPayMoneyForm") : QStringLiteral("EditSellPayMoneyForm");
    print.Title = p ? u8("设置采购付款单据打印(报表模版)") : u8("设置销售收款单据打印(报表模版)");
    print.ExportName = windowTitle();
    // Built from the object name, for example EditStockPayMoneyForm.Query, so renaming the dialog
    // object changes the binding of its reports.
    print.Binding = objectName() + QStringLiteral(".Query");
    print.DetailFlags = false;
    RunPaymentPrint(print, PrintFields, *EditDataSet, nullptr, Rights);
}
