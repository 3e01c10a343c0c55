/*
 * Shows and changes a single gift row in a dataset that belongs to the opener, so the window and
 * the opener's list stand on the same current row. The base class does the dataset work; the
 * overrides here check the input before a save and bring the client header and status panel up to
 * date after each command. That second step is needed because both are plain labels, filled
 * through Value rather than bound to fields. EditDataSet and Rights have to be set before
 * FormShow, which hands the dataset to the edit panel.
 */
#include "registers/points/SelectClientGiftShowEditFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/clients/SelectClientFormUnit.h"
#include "registers/clients/ShowClientFormUnit.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/GiftEditPanelUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The client columns a gift row of the list carries besides its own CLIENT_RECORD_ID.
const char *const kClientColumns[] = {"CLIENT_RECORD_ID", "CLIENT_ID", "CLIENT_NAME",
                                      "CLIENT_RELATION_NAME", "CLIENT_PHONE", "CLIENT_ADD",
                                      "CLIENT_REGION_ID", "CLIENT_REGION_NAME"};

// A null dataset counts as not editing, so callers need no check of their own before the opener
// has handed one in.
bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

} // namespace

TSelectClientGiftShowEditForm::TSelectClientGiftShowEditForm(QWidget *owner) : TQXBasePopEditShowForm(owner)
{
    setObjectName(QStringLiteral("SelectClientGiftShowEditForm"));
    setWindowTitle(u8("客户礼品赠送资料编辑显示窗口"));
    resize(720, 300);
    button_Ok->setText(u8("审核[F3]"));
    Button_Print->hide();
    Button_Client = new TQXPanelButton(QStringLiteral("Button_Client"), u8("客户资料"), Panel2);
    Button_Client->OnClick = [this](QObject *) { Button_ClientClick(); };
    // Two rows of buttons, the commands over the moves, so that the window stays narrow
    // enough for a small screen.
    SetButtonRows(Panel2, {{Button_add, button_edit, button_delete, button_save, button_cancel, button_Ok,
                            button_close},
                           {button1_first, button1_prior, button1_next, button1_last, Button_Client}});

    auto *fields = new QVBoxLayout(Panel1);
    auto *head = new QHBoxLayout;
    ClientIdLabel = new QLabel(Panel1);
    ClientNameLabel = new QLabel(Panel1);
    head->addWidget(new QLabel(u8("客户编号:"), Panel1));
    head->addWidget(ClientIdLabel);
    head->addSpacing(24);
    head->addWidget(new QLabel(u8("客户名称:"), Panel1));
    head->addWidget(ClientNameLabel, 1);
    fields->addLayout(head);
    // No gift dataset exists yet, hence the null; FormShow supplies it through SetGifts. Rights go
    // in as a function because the opener fills them after construction, and a copy taken here
    // would hold the defaults.
    Edits = new TGiftEditPanel(Panel1, DS.get(), nullptr, [this] { return Rights; });
    fields->addLayout(Edits->Layout);
    StatusPanel = new QLabel(Panel1);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its Window colour, and the red set in RefreshStatus
    // would stay invisible.
    StatusPanel->setAutoFillBackground(true);
    StatusPanel->setMinimumHeight(24);
    fields->addWidget(StatusPanel);
    fields->addStretch(1);

    // One button has two roles, and its caption has to follow the same editing() test that
    // Button_ClientClick branches on. 审核 is enabled in browse state only, which keeps a status
    // change apart from a row with unsaved input.
    DS->OnStateChange = [this](TDataSource *) {
        RefreshStatus();
        Button_Client->setText(editing(EditDataSet) ? u8("客户选择") : u8("客户资料"));
        button_Ok->setEnabled(Rights.Verify && EditDataSet && EditDataSet->State() == dsBrowse);
    };
}

TSelectClientGiftShowEditForm::~TSelectClientGiftShowEditForm() = default;

// Gives an empty string for no dataset, a closed or empty one and an unknown column alike; callers
// cannot tell these from a blank field.
QString TSelectClientGiftShowEditForm::Value(const char *field) const
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty())
        return {};
    const TField *f = EditDataSet->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

void TSelectClientGiftShowEditForm::FormShow()
{
    // The numbering switch only decides the focus after add: the number stays typed.
    Edits->SetGifts(EditDataSet);
    TQXBasePopEditShowForm::FormShow();
    button_Ok->setEnabled(Rights.Verify);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::RefreshHeader()
{
    ClientIdLabel->setText(Value("CLIENT_ID"));
    ClientNameLabel->setText(Value("CLIENT_NAME"));
}

void TSelectClientGiftShowEditForm::RefreshStatus()
{
    const QString status = Value("STATUS");
    StatusPanel->setText(status);
    QPalette palette = StatusPanel->palette();
    // Only the Window role is ever changed, so the Button role keeps the neutral colour to return
    // to when the next gift is not red.
    palette.setColor(QPalette::Window, status == kGiftNotGiven ? QColor(Qt::red)
                                                               : palette.color(QPalette::Button));
    StatusPanel->setPalette(palette);
}

void TSelectClientGiftShowEditForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // The new gift is for the client of the current one.
    QList<std::pair<QString, QString>> client;
    // The client is copied out as text before the base adds the row: afterwards Value would read
    // the new, blank gift. From an empty list the copies are empty too, and button_saveClick then
    // insists on a client being picked.
    for (const char *f : kClientColumns)
        client.append({QString::fromLatin1(f), Value(f)});
    TQXBasePopEditShowForm::Button_addClick(sender);
    // The base call may end without an insert; going on would write the client into the existing
    // gift.
    if (EditDataSet->State() != dsInsert)
        return;
    for (const auto &[field, value] : client)
        if (TField *f = EditDataSet->FindField(field))
            f->SetAsString(value);
    RefreshHeader();
    if (AutoNumbering)
        Edits->DateEdit->setFocus();
    else
        Edits->GiftIdEdit->setFocus();
}

// Another gift, or none, is current after a delete; with none, Value returns empty text and the
// labels go blank.
void TSelectClientGiftShowEditForm::button_deleteClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_deleteClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::button_saveClick(QObject *sender)
{
    if (!editing(EditDataSet))
        return;
    // Refused only when both the field and the box are blank. A number just typed may not have
    // reached the field yet: field empty, box "12" passes.
    if (Value("GIFT_ID").trimmed().isEmpty() && Edits->GiftIdEdit->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须输入赠送编号"));
        Edits->GiftIdEdit->setFocus();
        return;
    }
    if (Edits->DateEdit->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须输入赠送日期"));
        Edits->DateEdit->setFocus();
        return;
    }
    // The client has no input box to focus; it is set through Button_Client while the row is in
    // edit.
    if (Value("CLIENT_ID").isEmpty()) {
        ShowPrompt(u8("必须选择一个客户"));
        return;
    }
    TQXBasePopEditShowForm::button_saveClick(sender);
}

// Cancelling drops a client copied in by an add or picked during the edit, so the header has to be
// read again from the row that is now current.
void TSelectClientGiftShowEditForm::button_cancelClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_cancelClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::button_OkClick(QObject *)
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || !Rights.Verify)
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(kGiftNotGiven);
    dialog.QXComboBox1->addItem(kGiftGiven);
    // Remembered before the dialog opens, so that accepting it with the status unchanged writes
    // nothing.
    const QString current = Value("STATUS");
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() == QDialog::Accepted && dialog.QXComboBox1->currentText() != current)
        ChangeGiftStatus(EditDataSet, RowUpdate, StatusUpdate, dialog.QXComboBox1->currentText());
    RefreshStatus();
}

// The four moves share this order: the base moves first, then the labels are read. The other way
// round they would show the client of the gift just left.
void TSelectClientGiftShowEditForm::button1_firstClick(QObject *sender)
{
    TQXBasePopEditShowForm::button1_firstClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::button1_priorClick(QObject *sender)
{
    TQXBasePopEditShowForm::button1_priorClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::button1_nextClick(QObject *sender)
{
    TQXBasePopEditShowForm::button1_nextClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::button1_lastClick(QObject *sender)
{
    TQXBasePopEditShowForm::button1_lastClick(sender);
    RefreshHeader();
    RefreshStatus();
}

void TSelectClientGiftShowEditForm::Button_ClientClick()
{
    // Held over the whole call, including the modal windows opened below, and released on every
    // return path.
    const ui::TDisabledWhile held(Button_Client);
    if (!editing(EditDataSet)) {
        if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty()) {
            ShowPrompt(u8("没有客户礼品赠送记录"));
            return;
        }
        TShowClientForm card(this);
        card.ClientRecordId = Value("CLIENT_RECORD_ID");
        card.FieldDataSet = FieldDataSet;
        ForceFocus(&card);
        card.ShowModal();
        return;
    }
    TSelectClientForm picker(this);
    if (FieldDataSet)
        picker.QyFieldName = FieldDataSet;
    picker.RegionPicker = RegionPicker;
    picker.EmployeePicker = EmployeePicker;
    ForceFocus(&picker);
    if (picker.exec() != QDialog::Accepted)
        return;
    // Copies the same columns that an add carries over. A column missing on either side is
    // skipped, but an empty value is copied, so nothing of the former client stays behind in it.
    // The change remains part of the open edit until the row is saved or cancelled.
    for (const char *f : kClientColumns) {
        TField *to = EditDataSet->FindField(QString::fromLatin1(f));
        const TField *from = picker.Query->FindField(QString::fromLatin1(f));
        if (to && from)
            to->SetAsString(from->AsString());
    }
    RefreshHeader();
}
