#include "subrecords/lists/SubrecordEditFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "subrecords/lists/SubrecordListMemberUnit.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kNotApproved = QString::fromUtf8("未审核");
const QString kApproved = QString::fromUtf8("已审核");

} // namespace

bool AskSubrecordStatus(QWidget *owner, TQXQuery *rows)
{
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(kNotApproved);
    dialog.QXComboBox1->addItem(kApproved);
    const QString current = rows->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return false;
    rows->SetBillStatus(dialog.QXComboBox1->currentText());
    return true;
}

TSubrecordEditForm::TSubrecordEditForm(const TSubrecordListMember &member, QWidget *owner)
    : TFieldEditForm(member.EditFields(), owner), Member(member)
{
    setObjectName(member.EditWindowName);
    setWindowTitle(*member.Title + u8("资料录入编辑窗口"));
    // The heading strip: the panel fills it, the label stands inset at (3, 9).
    const TBanner banner = AddBanner(QStringLiteral("Label24"), 777);
    banner.Panel->SetFlat(16761414);
    banner.Panel->SetShadowColor(4194368);
    banner.Panel->setGeometry(0, 0, 807, 32);
    Label24 = banner.Label;
    Label24->SetTransparent(true);
    Label24->SetLightColor(ui::clWhite);
    Label24->SetDarkColor(ui::clBlack);
    Label24->setGeometry(3, 9, 777, 16);
    const int slotHeight = 232 - member.EditButtonBarHeight;
    Panel1->setFixedHeight(slotHeight);
    StatusBar = new QLabel(Panel1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAlignment(Qt::AlignCenter);
    StatusBar->setAutoFillBackground(true);
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar->setGeometry(0, slotHeight - 25, 807, 24);
    Panel2->setFixedHeight(member.EditButtonBarHeight);
    // 审核 is the data source's check button: usable while browsing, with the verify right.
    button_Ok->setText(u8("审核[F3]"));
    button_Ok->show();
    DS->Button_Check = button_Ok;
    DS->OnStateChange = [this](TDataSource *) { ShowStatus(); };
    Button_Print->hide();
    // Two rows in the button bar; the print button stands nowhere (F11 does nothing).
    ButtonPlaces.PanelHeight = member.EditButtonBarHeight;
    const std::pair<TQXPanelButton *, int> upper[] = {{Button_add, 176},    {button_edit, 252},
                                                      {button_delete, 328}, {button_save, 404},
                                                      {button_cancel, 480}, {button_Ok, 556}};
    for (const auto &[button, left] : upper)
        ButtonPlaces.Set(button, left, 9);
    const std::pair<TQXPanelButton *, int> lower[] = {{button1_first, 213}, {button1_prior, 289},
                                                      {button1_next, 365},  {button1_last, 441},
                                                      {button_close, 517}};
    for (const auto &[button, left] : lower)
        ButtonPlaces.Set(button, left, 36);
    setFixedSize(807, 264);
}

TSubrecordEditForm::~TSubrecordEditForm() = default;

QWidget *TSubrecordEditForm::FirstSlotControl() const
{
    // The control a row put in slot 1, of any kind: the one with tab order 1 in view, the
    // latest placed when two rows name slot 1.
    const TPlacedControl *first = nullptr;
    for (const TPlacedControl &placed : Layout().Controls())
        if (placed.Bound && placed.InView && placed.TabOrder == 1 && (!first || placed.Raised > first->Raised))
            first = &placed;
    return first ? FieldControl(first->FieldName, first->Kind) : nullptr;
}

void TSubrecordEditForm::ShowHeading()
{
    const bool client = Member.OwnerStem == QLatin1String("CLIENT");
    auto captionOr = [](const QString &caption, const char *fallback) {
        return caption.isEmpty() ? u8(fallback) : caption;
    };
    Label24->SetCaption(captionOr(client ? ClientIdCaption : ProviderIdCaption, client ? "客户编号" : "厂商编号") +
                        QLatin1Char(':') + OwnerId + QStringLiteral("  ") +
                        captionOr(client ? ClientNameCaption : ProviderNameCaption, client ? "客户名称" : "厂商名称") +
                        QLatin1Char(':') + OwnerName);
}

void TSubrecordEditForm::ShowStatus()
{
    QString status;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        status = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    StatusBar->setText(status);
    QPalette palette = StatusBar->palette();
    palette.setColor(QPalette::Window, status == kNotApproved ? QColor(Qt::red) : palette.color(QPalette::Button));
    StatusBar->setPalette(palette);
}

void TSubrecordEditForm::FocusFirstSlot()
{
    // Without a control in slot 1 the focus stays where it is.
    if (QWidget *first = FirstSlotControl())
        first->setFocus();
}

void TSubrecordEditForm::FormShow()
{
    TFieldEditForm::FormShow();
    CentreOnMainWindow();
    LayoutFields();
    if (QWidget *first = FirstSlotControl())
        HandCheckControl(first);
    ShowHeading();
    ShowStatus();
    // Adding on show needs the add right, as the add button does.
    if (AddOnShow && Rights.Add)
        Button_addClick(this);
    if (EditOnShow && Rights.Edit)
        button_editClick(this);
}

void TSubrecordEditForm::Button_addClick(QObject *sender)
{
    TFieldEditForm::Button_addClick(sender);
    ShowHeading();
    ShowStatus();
    FocusFirstSlot();
}

void TSubrecordEditForm::button_editClick(QObject *sender)
{
    TFieldEditForm::button_editClick(sender);
    FocusFirstSlot();
}

void TSubrecordEditForm::button_saveClick(QObject *sender)
{
    // Slot 1 must hold a value; without a control there, nothing is asked.
    if (QWidget *first = FirstSlotControl(); first && EditDataSet &&
                                             (EditDataSet->State() == dsEdit || EditDataSet->State() == dsInsert)) {
        if (first->property("text").toString().trimmed().isEmpty()) {
            const QLabel *label = SlotLabel(1);
            ShowPromptFor(this, u8("必须输入") + (label ? label->text() : QString()));
            first->setFocus();
            return;
        }
    }
    TQXBasePopEditShowForm::button_saveClick(sender);
    ShowStatus();
}

void TSubrecordEditForm::button_deleteClick(QObject *)
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || !Rights.Delete)
        return;
    if (DeleteRow)
        DeleteRow();
    ShowStatus();
}

void TSubrecordEditForm::button_OkClick(QObject *)
{
    // A row being typed is never approved (nor dropped): save or cancel it first.
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || !Rights.Verify ||
        EditDataSet->State() == dsEdit || EditDataSet->State() == dsInsert)
        return;
    AskSubrecordStatus(this, EditDataSet);
    ShowStatus();
}

void TSubrecordEditForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    ShowStatus();
}

void TSubrecordEditForm::button1_firstClick(QObject *sender)
{
    TFieldEditForm::button1_firstClick(sender);
    ShowHeading();
    ShowStatus();
}

void TSubrecordEditForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowHeading();
    ShowStatus();
}

void TSubrecordEditForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowHeading();
    ShowStatus();
}

void TSubrecordEditForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowHeading();
    ShowStatus();
}
