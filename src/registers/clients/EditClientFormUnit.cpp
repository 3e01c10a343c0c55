#include "registers/clients/EditClientFormUnit.h"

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
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderWidth = 777;
const QString kRoot = QStringLiteral("G001");

bool editing(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

} // namespace

TEditClientForm::TEditClientForm(QWidget *owner) : TFieldEditForm(ClientFieldMember(), owner)
{
    setObjectName(QStringLiteral("EditClientForm"));
    setWindowTitle(u8("客户资料录入编辑窗口"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(32);
    Label24 = new TQX3DLabel(Panel4);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->SetCaption(u8("查找条件："));
    Label24->setGeometry(15, 6, kHeaderWidth, 20);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Panel4);

    // The field panel: the points at its right, the status strip along its bottom.
    Panel1->setFixedHeight(203);
    IntegralLabel = new QLabel(u8("客户积分"), Panel1);
    IntegralLabel->setObjectName(QStringLiteral("IntegralLabel"));
    QPalette blue = IntegralLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    IntegralLabel->setPalette(blue);
    IntegralLabel->adjustSize();
    IntegralLabel->move(664 - IntegralLabel->width(), 162);
    QXDBEdit_CLIENT_INTEGRAL = new TQXDBEdit(Panel1);
    QXDBEdit_CLIENT_INTEGRAL->setObjectName(QStringLiteral("QXDBEdit_CLIENT_INTEGRAL"));
    QXDBEdit_CLIENT_INTEGRAL->SetDataField(QStringLiteral("CLIENT_INTEGRAL"));
    QXDBEdit_CLIENT_INTEGRAL->SetDataSource(DS.get());
    ui::setTag(QXDBEdit_CLIENT_INTEGRAL, 3); // read-only, outside the tab order
    QXDBEdit_CLIENT_INTEGRAL->SetReadOnly(true);
    QXDBEdit_CLIENT_INTEGRAL->setFocusPolicy(Qt::NoFocus);
    QXDBEdit_CLIENT_INTEGRAL->setGeometry(666, 158, 135, 20);
    StatusStrip = new QLabel(Panel1);
    StatusStrip->setObjectName(QStringLiteral("StatusStrip"));
    StatusStrip->setAlignment(Qt::AlignCenter);
    StatusStrip->setAutoFillBackground(true);
    StatusStrip->setGeometry(0, 180, 807, 23);

    // The button panel: two rows; the print button is the region choice, OK the approval.
    Panel2->setFixedHeight(72);
    delete Panel2->layout();
    Button_Print->setText(u8("客户区域"));
    Button_Print->OnClick = [this](QObject *) { PickRegion(); };
    button_Ok->setText(u8("审核[F3]"));
    button_Change = new TQXPanelButton(QStringLiteral("button_Change"), u8("数据更改"), Panel2);
    // The points change log is a window of its own, not here yet.
    button_Change->setEnabled(false);
    struct Place { TQXPanelButton *button; int left, top; };
    for (const Place &p : {Place{Button_add, 138, 9}, Place{button_edit, 214, 9},
                           Place{button_delete, 290, 9}, Place{button_save, 366, 9},
                           Place{button_cancel, 442, 9}, Place{Button_Print, 518, 9},
                           Place{button_Ok, 594, 9}, Place{button1_first, 176, 36},
                           Place{button1_prior, 252, 36}, Place{button1_next, 328, 36},
                           Place{button1_last, 404, 36}, Place{button_Change, 480, 36},
                           Place{button_close, 556, 36}})
        p.button->setGeometry(p.left, p.top, 76, 27);

    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    setFixedSize(807, 307);
}

TEditClientForm::~TEditClientForm() = default;

void TEditClientForm::CentreOnMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main || !main->isVisible())
            continue;
        const QRect m = main->frameGeometry();
        move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2), 50);
        return;
    }
    move(x(), 50);
}

void TEditClientForm::UseRowUpdate()
{
    if (EditDataSet && RowUpdate)
        EditDataSet->SetUpdateObject(RowUpdate);
}

QString TEditClientForm::CurrentRegion() const
{
    QString code;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        code = EditDataSet->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString();
    return code.isEmpty() ? RegionId : code;
}

void TEditClientForm::ShowRegionHeader()
{
    const QString code = CurrentRegion();
    Label24->SetCaption(code.isEmpty() || code == kRoot ? QString() : GetClientRegionPathName(code));
}

void TEditClientForm::ShowStatusStrip()
{
    QString status;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        status = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    StatusStrip->setText(status);
    QPalette palette = StatusStrip->palette();
    palette.setColor(QPalette::Window, status == u8("未审核") ? QColor(Qt::red)
                                                              : palette.color(QPalette::Button));
    StatusStrip->setPalette(palette);
}

void TEditClientForm::DSStateChange()
{
    ShowStatusStrip();
    Button_Print->setEnabled(button_save->isEnabled());
    // Approval only while browsing, by the verify right.
    button_Ok->setEnabled(Rights.Verify && EditDataSet && EditDataSet->State() == dsBrowse);
}

void TEditClientForm::FormShow()
{
    TFieldEditForm::FormShow();
    CentreOnMainWindow();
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
    DSStateChange();
    if (editing(EditDataSet))
        CodeEdit()->setFocus();
}

void TEditClientForm::Button_addClick(QObject *sender)
{
    UseRowUpdate();
    if (!EditDataSet || !EditDataSet->Active())
        return;
    TFieldEditForm::Button_addClick(sender);
    if (!editing(EditDataSet))
        return;
    if (RegionId.isEmpty() || RegionId == kRoot) {
        PickRegion();
        ShowRegionHeader();
    }
    EditDataSet->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->SetAsString(RegionId);
    HandCheckControl(CodeEdit());
    CodeEdit()->setFocus();
}

void TEditClientForm::button_editClick(QObject *sender)
{
    UseRowUpdate();
    TFieldEditForm::button_editClick(sender);
    if (editing(EditDataSet))
        CodeEdit()->setFocus();
}

void TEditClientForm::button_deleteClick(QObject *)
{
    UseRowUpdate();
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // The same delete as the opener's list: its refusals, then everything in one transaction.
    try {
        DeleteCurrentClient(EditDataSet, ClientListTitles());
    } catch (...) {
        ShowStatusStrip();
        throw;
    }
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditClientForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    ShowStatusStrip();
}

void TEditClientForm::button_OkClick(QObject *)
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty())
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(u8("已审核"));
    const QString current = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString chosen = dialog.QXComboBox1->currentText();
    if (chosen == current)
        return;
    try {
        if (StatusUpdate)
            EditDataSet->SetUpdateObject(StatusUpdate);
        EditDataSet->SetBillStatus(chosen);
    } catch (...) {
        UseRowUpdate();
        throw;
    }
    UseRowUpdate();
    ShowStatusStrip();
}

void TEditClientForm::button1_firstClick(QObject *sender)
{
    TFieldEditForm::button1_firstClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditClientForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditClientForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditClientForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowStatusStrip();
    ShowRegionHeader();
}

void TEditClientForm::PickFieldValue(const QString &fieldName)
{
    if (fieldName == QLatin1String("CLIENT_KIND_NAME"))
        ChooseClientKind();
    else if (fieldName == QLatin1String("CLIENT_EMPLOYEE_NAME"))
        PickEmployee();
}

void TEditClientForm::PickRegion()
{
    if (!RegionPicker)
        return;
    ForceFocus(RegionPicker);
    if (RegionPicker->exec() != QDialog::Accepted)
        return;
    const QString id = RegionPicker->NodeID;
    QString rowRegion;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty())
        rowRegion = EditDataSet->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString();
    if (id.isEmpty() || id == rowRegion)
        return;
    if (editing(EditDataSet)) {
        EditDataSet->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->SetAsString(id);
        if (TField *name = EditDataSet->FindField(QStringLiteral("CLIENT_REGION_NAME")))
            name->SetAsString(RegionPicker->NodeName);
    }
    RegionId = id;
    Label24->SetCaption(GetClientRegionPathName(id));
}

void TEditClientForm::ChooseClientKind()
{
    if (!editing(EditDataSet))
        return;
    QString name, id;
    if (PickClientKind(name, id) != 0)
        return;
    EditDataSet->FieldByName(QStringLiteral("CLIENT_KIND_ID"))->SetAsString(id);
    if (TField *field = EditDataSet->FindField(QStringLiteral("CLIENT_KIND_NAME")))
        field->SetAsString(name);
}

void TEditClientForm::PickEmployee()
{
    if (!editing(EditDataSet) || !EmployeePicker)
        return;
    QString name;
    if (EmployeePicker(name))
        EditDataSet->FieldByName(QStringLiteral("CLIENT_EMPLOYEE_NAME"))->SetAsString(name);
}
