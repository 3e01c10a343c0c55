/*
 * Builds and drives the window that edits one client or provider, with the differences between the
 * two read from the partner member. FormShow lays out the fields, settles the region and then
 * starts the add or the edit that the opener asked for. The commands that change a row attach the
 * row update object first, hand the work to the base form or to the shared partner functions, and
 * then refresh what the window shows. The region comes from the current row, with RegionId as the
 * fallback, so the header can differ from the region kept for later adds.
 */
#include "registers/partners/EditPartnerFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXButtonUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "registers/points/SelectClientChangeFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The label starts at 15 in a window 807 wide, so 777 leaves 15 free on the right as well.
constexpr int kHeaderWidth = 777;
// The root of the region tree. It counts as no region at all here: the header stays blank for it
// and the window asks for a real one.
const QString kRoot = QStringLiteral("G001");

// A null data set counts as not being edited, so callers need no test of their own.
bool editing(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

} // namespace

// The partner is kept by reference and read long after construction, so it must outlive the
// window.
TEditPartnerForm::TEditPartnerForm(const TPartnerMember &partner, QWidget *owner)
    : TFieldEditForm(partner.Fields(), owner), Partner(partner)
{
    setWindowTitle(partner.EditCaption);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(32);
    Label24 = new TQX3DLabel(Panel4);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->SetCaption(u8("查找条件："));
    Label24->setGeometry(15, 6, kHeaderWidth, 20);
    // The cast relies on the base form using a vertical box layout; index 0 puts the header above
    // what the base has placed.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Panel4);

    // The field panel: the client's points at its right, the status strip along its bottom.
    Panel1->setFixedHeight(partner.EditPanelHeight);
    // For partners without points these pointers and button_Change stay null, so later code has to
    // test them before use.
    if (partner.WithPoints) {
        IntegralLabel = new QLabel(u8("客户积分"), Panel1);
        IntegralLabel->setObjectName(QStringLiteral("IntegralLabel"));
        QPalette blue = IntegralLabel->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        IntegralLabel->setPalette(blue);
        IntegralLabel->adjustSize();
        // The text is aligned by its right edge: it ends at 664, two pixels before the edit at
        // 666. The width is only right after adjustSize.
        IntegralLabel->move(664 - IntegralLabel->width(), 162);
        QXDBEdit_CLIENT_INTEGRAL = new TQXDBEdit(Panel1);
        QXDBEdit_CLIENT_INTEGRAL->setObjectName(QStringLiteral("QXDBEdit_CLIENT_INTEGRAL"));
        QXDBEdit_CLIENT_INTEGRAL->SetDataField(partner.Column("_INTEGRAL"));
        QXDBEdit_CLIENT_INTEGRAL->SetDataSource(DS.get());
        ui::setTag(QXDBEdit_CLIENT_INTEGRAL, 3); // read-only, outside the tab order
        QXDBEdit_CLIENT_INTEGRAL->SetReadOnly(true);
        QXDBEdit_CLIENT_INTEGRAL->setFocusPolicy(Qt::NoFocus);
        QXDBEdit_CLIENT_INTEGRAL->setGeometry(666, 158, 135, 20);
    }
    StatusStrip = new QLabel(Panel1);
    StatusStrip->setObjectName(QStringLiteral("StatusStrip"));
    StatusStrip->setAlignment(Qt::AlignCenter);
    StatusStrip->setAutoFillBackground(true);
    StatusStrip->setGeometry(0, partner.EditStripTop, 807, partner.EditStripHeight);

    // The button panel: two rows; the print button is the region choice, OK the approval.
    Panel2->setFixedHeight(72);
    // The buttons are placed by hand below; a layout left in the panel would move them again.
    // Deleting a layout does not delete the widgets it arranged.
    delete Panel2->layout();
    Button_Print->setText(partner.Say("客户区域"));
    Button_Print->OnClick = [this](QObject *) { PickRegion(); };
    button_Ok->setText(u8("审核[F3]"));
    // The order here must match EditSecondRowLefts. With points there are six buttons, the change
    // button standing before the close button; without them there are five, and close takes the
    // fifth position.
    std::vector<TQXPanelButton *> second{button1_first, button1_prior, button1_next, button1_last};
    if (partner.WithPoints) {
        button_Change = new TQXPanelButton(QStringLiteral("button_Change"), u8("数据更改"), Panel2);
        button_Change->OnClick = [this](QObject *) {
            // Held while the log is up, also when it fails.
            struct Again
            {
                QWidget *b;
                ~Again() { b->setEnabled(true); }
            } again{button_Change};
            button_Change->setEnabled(false);
            OpenClientPointsLog(this, EditDataSet, Rights);
        };
        second.push_back(button_Change);
    }
    second.push_back(button_close);
    // Seven buttons of 76 run from 138 to 670, which leaves 137 on the right of the 807.
    int left = 138;
    for (TQXPanelButton *b : {Button_add, button_edit, button_delete, button_save, button_cancel,
                              Button_Print, button_Ok}) {
        b->setGeometry(left, 9, 76, 27);
        left += 76;
    }
    // Both lengths bound the loop, so a button without a configured position is left where it is
    // and a surplus position is ignored.
    for (std::size_t i = 0; i < second.size() && i < partner.EditSecondRowLefts.size(); ++i)
        second[i]->setGeometry(partner.EditSecondRowLefts[i], 36, 76, 27);

    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    setFixedSize(807, partner.EditHeight);
}

TEditPartnerForm::~TEditPartnerForm() = default;

TEditClientForm::TEditClientForm(QWidget *owner) : TEditPartnerForm(ClientPartner(), owner)
{
    setObjectName(QStringLiteral("EditClientForm"));
}

TEditProviderForm::TEditProviderForm(QWidget *owner) : TEditPartnerForm(ProviderPartner(), owner)
{
    setObjectName(QStringLiteral("EditProviderForm"));
}

void TEditPartnerForm::UseRowUpdate()
{
    // Approval is handed both StatusUpdate and RowUpdate, so add, edit and delete each put the
    // row's own object back before they write. Without a RowUpdate the data set keeps the one it
    // has.
    if (EditDataSet && RowUpdate)
        EditDataSet->SetUpdateObject(RowUpdate);
}

QString TEditPartnerForm::CurrentRegion() const
{
    // The row's own region wins. RegionId answers when the data set is missing, closed or empty,
    // or when the row's region field is blank.
    QString code;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        code = EditDataSet->FieldByName(RegionKey())->AsString();
    return code.isEmpty() ? RegionId : code;
}

void TEditPartnerForm::ShowRegionHeader()
{
    const QString code = CurrentRegion();
    Label24->SetCaption(code.isEmpty() || code == kRoot ? QString() : Partner.RegionPath(code));
}

void TEditPartnerForm::ShowStatusStrip()
{
    // With no row the text stays empty and the strip takes the plain button colour.
    QString status;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        status = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    StatusStrip->setText(status);
    QPalette palette = StatusStrip->palette();
    // Only the Window role is changed, so the Button role still holds the normal colour and a
    // strip that was red for one row turns back for the next.
    palette.setColor(QPalette::Window, status == u8("未审核") ? QColor(Qt::red)
                                                              : palette.color(QPalette::Button));
    StatusStrip->setPalette(palette);
}

void TEditPartnerForm::DSStateChange()
{
    ShowStatusStrip();
    // Follows the save button, not the data set, so button_save must already be up to date when
    // this runs.
    Button_Print->setEnabled(button_save->isEnabled());
    // Approval only while browsing, by the verify right; the points change log with it.
    button_Ok->setEnabled(Rights.Verify && EditDataSet && EditDataSet->State() == dsBrowse);
    if (button_Change)
        button_Change->setEnabled(button_Ok->isEnabled());
}

void TEditPartnerForm::FormShow()
{
    // The region is settled before the add starts, because Button_addClick writes RegionId into
    // the new row. If the choice is dismissed and RegionId is still empty or the root, the add
    // asks once more.
    TFieldEditForm::FormShow();
    CentreOnMainWindow(50);
    LayoutFields();
    const QString code = CurrentRegion();
    if (code.isEmpty() || code == kRoot)
        PickRegion();
    else
        ShowRegionHeader();
    if (OpenForAdd)
        Button_addClick(this);
    if (OpenForEdit)
        button_editClick(this);
    // Called directly as well, so that the buttons are right even if opening caused no state
    // change.
    DSStateChange();
    if (editing(EditDataSet))
        CodeEdit()->setFocus();
}

void TEditPartnerForm::Button_addClick(QObject *sender)
{
    UseRowUpdate();
    if (!EditDataSet || !EditDataSet->Active())
        return;
    TFieldEditForm::Button_addClick(sender);
    // The base form may not have started an insert; then there is no new row to give a region to.
    if (!editing(EditDataSet))
        return;
    if (RegionId.isEmpty() || RegionId == kRoot) {
        PickRegion();
        ShowRegionHeader();
    }
    // Needed when RegionId was known beforehand. After a fresh pick PickRegion has already written
    // the same code, and writing it again changes nothing.
    EditDataSet->FieldByName(RegionKey())->SetAsString(RegionId);
    // The header names the region the new row goes under.
    ShowRegionHeader();
    HandCheckControl(CodeEdit());
    CodeEdit()->setFocus();
}

void TEditPartnerForm::button_editClick(QObject *sender)
{
    UseRowUpdate();
    TFieldEditForm::button_editClick(sender);
    if (editing(EditDataSet))
        CodeEdit()->setFocus();
}

void TEditPartnerForm::button_deleteClick(QObject *)
{
    UseRowUpdate();
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // The same delete as the opener's list: its refusals, then everything in one transaction.
    try {
        DeleteCurrentPartner(Partner, Opener, EditDataSet);
    } catch (...) {
        // The strip is redrawn for whichever row is current after the failure, and the exception
        // still reaches the caller.
        ShowStatusStrip();
        throw;
    }
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditPartnerForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    ShowStatusStrip();
    // A region picked for the cancelled edit is no longer the row's.
    ShowRegionHeader();
}

void TEditPartnerForm::button_OkClick(QObject *)
{
    // The strip is redrawn only when the approval reports success.
    if (ApproveCurrentPartner(EditDataSet, StatusUpdate, RowUpdate, this))
        ShowStatusStrip();
}

void TEditPartnerForm::button1_firstClick(QObject *sender)
{
    // DSStateChange does not touch the header, and moving between rows is not in itself a state
    // change, so this and the three moves below refresh strip and header themselves.
    TFieldEditForm::button1_firstClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditPartnerForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditPartnerForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditPartnerForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditPartnerForm::PickFieldValue(const QString &fieldName)
{
    // Decides by column name; a column other than these two is ignored. The kind is tested only
    // for partners that have one.
    if (Partner.WithKind && fieldName == Partner.Column("_KIND_NAME"))
        ChooseClientKind();
    else if (fieldName == Partner.Column("_EMPLOYEE_NAME"))
        PickEmployee();
}

void TEditPartnerForm::PickRegion()
{
    if (!RegionPicker)
        return;
    ForceFocus(RegionPicker);
    if (RegionPicker->exec() != QDialog::Accepted)
        return;
    const QString id = RegionPicker->NodeID;
    QString rowRegion;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        rowRegion = EditDataSet->FieldByName(RegionKey())->AsString();
    // No choice, or the region the row already has, leaves the row, RegionId and the header as
    // they were.
    if (id.isEmpty() || id == rowRegion)
        return;
    // Only a row under edit is changed. While browsing, the choice just sets RegionId and the
    // header, and the header returns to the row's own region at the next move.
    if (editing(EditDataSet)) {
        EditDataSet->FieldByName(RegionKey())->SetAsString(id);
        // The region name is optional in the data set, unlike the region code, hence FindField and
        // the null test.
        if (TField *name = EditDataSet->FindField(Partner.RegionName()))
            name->SetAsString(RegionPicker->NodeName);
    }
    RegionId = id;
    Label24->SetCaption(Partner.RegionPath(id));
}

void TEditPartnerForm::ChooseClientKind()
{
    if (!editing(EditDataSet))
        return;
    QString name, id;
    // Zero means a kind was picked; any other result leaves the row alone.
    if (PickClientKind(name, id) != 0)
        return;
    EditDataSet->FieldByName(Partner.Column("_KIND_ID"))->SetAsString(id);
    if (TField *field = EditDataSet->FindField(Partner.Column("_KIND_NAME")))
        field->SetAsString(name);
}

void TEditPartnerForm::PickEmployee()
{
    // The opener may leave EmployeePicker unset, and calling an empty std::function would throw.
    if (!editing(EditDataSet) || !EmployeePicker)
        return;
    QString name;
    if (EmployeePicker(name))
        EditDataSet->FieldByName(Partner.Column("_EMPLOYEE_NAME"))->SetAsString(name);
}
