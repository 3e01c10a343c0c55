#include "registers/partners/SelectPartnerFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/PartnerListUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "shell/codetables/CodeTableFormsSupport.h"

TSelectPartnerForm::TSelectPartnerForm(const TPartnerMember &partner, QWidget *owner)
    : TQXAppPopForm(owner), Partner(partner)
{
    setWindowTitle(partner.PickerCaption);
    setFixedSize(900, 520);
    button_check = AddButton(QStringLiteral("button_check"), u8("审核"), true,
                             [this](QObject *s) { button_cancelClick(s); });
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_Ok->setText(u8("确定"));
    Button_Print->hide();

    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(partner.WithKind ? QStringLiteral("QyClientRegion") : QStringLiteral("QyProviderRegion"));
    QyRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  ") + partner.RegionTable);
    if (partner.WithKind) {
        QyClientKindName = std::make_unique<TQXQuery>(this);
        QyClientKindName->SetName(QStringLiteral("QyClientKindName"));
        QyClientKindName->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));
    }

    DBGrid->FormName = partner.PickerFormKey;
    DBGrid->LayoutTable = partner.PickerLayoutTable;
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    Query->DBNGride = DBGrid;
    // The right mouse button brings the default columns back.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        ColourPartnerRow(Query, canvas, state);
    };

    CheckData = PartnerChecks(partner);
    Query->SetCheckData(CheckData);
    ComposeName = partner.RightsGroup;
    ProgramName = partner.RightsProgram;

    // The same first-run rows as every window of the partner.
    OwnFieldName = std::make_unique<TQXQuery>(this);
    OwnFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(partner.Fields(), *OwnFieldName);
    QyFieldName = OwnFieldName.get();

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = partner.Say("客户资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->PopupWindow = [&partner](QString &value, QString &id, QString &field,
                                             TSqlCondition &condition) {
        if (field == partner.Column("_PHONE"))
            partner.AskPhoneCondition(value, condition, QString());
        else if (field.startsWith(partner.Column("_TEXT_FIELD")))
            PickRememberedValue(partner.TextFieldPicker + field.right(1), value, id,
                                partner.CaptionOr(field, QString()));
    };
    AutoNumbering = GetSettingFlag(partner.AutoNumberSetting);

    DefinePartnerListFields(partner, Query, QyRegion.get(), QyClientKindName.get());
    UpStatus = std::make_unique<TUpdateSQL>();
    SetPartnerUpdateStatements(partner, *UpdateSQL1, *UpStatus);
    OrderPartnerListFields(Query, OwnFieldName.get(), 2);
    BuildPartnerDescriptions(partner, OwnFieldName.get(), false, FieldsData, SortCaptions, SortFields);
    CaptionPartnerChecks(partner, CheckData);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

TSelectPartnerForm::~TSelectPartnerForm() = default;

TSelectClientForm::TSelectClientForm(QWidget *owner) : TSelectPartnerForm(ClientPartner(), owner)
{
    setObjectName(QStringLiteral("SelectClientForm"));
}

void TSelectClientForm::FormShow()
{
    TSelectPartnerForm::FormShow();
    FindClients();
}

TSelectProviderForm::TSelectProviderForm(QWidget *owner) : TSelectPartnerForm(ProviderPartner(), owner)
{
    setObjectName(QStringLiteral("SelectProviderForm"));
}

// The generated and forced values, and the lookup sources open; before the first find, which
// the provider's opener runs before showing.
void TSelectPartnerForm::PrepareValues()
{
    if (m_prepared)
        return;
    m_prepared = true;
    InsertData = PartnerInsertData(Partner, AutoNumbering);
    if (AutoNumbering)
        CheckData[0].CheckAlways = true;
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    QyRegion->OpenData();
    if (QyClientKindName)
        QyClientKindName->OpenData();
}

void TSelectPartnerForm::FormShow()
{
    TQXAppPopForm::FormShow();
    button_check->setEnabled(Rights.Verify);
    PrepareValues();
}

void TSelectPartnerForm::FindPartners()
{
    PrepareValues();
    if (!FindFormDialog->Execute()) {
        FindCondition = TSqlCondition(QStringLiteral("%1 ='BILL_RECORD_ID'").arg(Partner.RecordKey()));
        SortClause = QStringLiteral(" ORDER BY ") + Partner.NumberColumn();
    } else {
        FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    }
    RefreshList();
}

void TSelectPartnerForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    SortClause.clear();
    RefreshList();
}

void TSelectPartnerForm::RefreshList()
{
    if (SortClause.isEmpty() && SortCaptions.size() >= 2)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY ") + Partner.NameColumn();
    DBGrid->setEnabled(false);
    try {
        Query->CloseData();
        Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM %1 ").arg(Partner.Table) +
                                              FindCondition.whereClause() + SortClause,
                                          FindCondition.values()));
        Query->OpenData();
    } catch (...) {
        DBGrid->setEnabled(true);
        throw;
    }
    DBGrid->setEnabled(true);
    if (Query->Active())
        DBGrid->ApplyColumns();
}

void TSelectPartnerForm::OpenEditWindow(bool add)
{
    const std::unique_ptr<TEditPartnerForm> edit = Partner.MakeEditWindow(this);
    TEditPartnerForm &window = *edit;
    window.EditDataSet = Query;
    window.Rights = Rights;
    window.FieldDataSet = QyFieldName;
    window.CheckData = &CheckData;
    window.RegionPicker = RegionPicker;
    window.EmployeePicker = EmployeePicker;
    window.StatusUpdate = UpStatus.get();
    window.RowUpdate = UpdateSQL1;
    window.OpenForAdd = add;
    window.OpenForEdit = !add;
    ForceFocus(&window);
    window.ShowModal();
}

void TSelectPartnerForm::button_addClick(QObject *)
{
    OpenEditWindow(true);
}

void TSelectPartnerForm::button_editClick(QObject *)
{
    if (Query->Active() && !Query->IsEmpty())
        OpenEditWindow(false);
}

void TSelectPartnerForm::button_deleteClick(QObject *)
{
    Query->SetUpdateObject(UpdateSQL1);
    // The register's delete: the same refusals (gifts included) and one transaction.
    DeleteCurrentPartner(Partner, Query);
}

void TSelectPartnerForm::button_cancelClick(QObject *)
{
    if (Query->State() == dsEdit || Query->State() == dsInsert)
        Query->CancelData();
    if (!Query->Active() || Query->IsEmpty())
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(u8("已审核"));
    const QString current = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return;
    Query->SetUpdateObject(UpStatus.get());
    try {
        Query->SetBillStatus(dialog.QXComboBox1->currentText());
    } catch (...) {
        Query->SetUpdateObject(UpdateSQL1);
        throw;
    }
    Query->SetUpdateObject(UpdateSQL1);
}

void TSelectPartnerForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(Partner.Say("必须选择一个客户"));
        return;
    }
    done(QDialog::Accepted);
}

void TSelectPartnerForm::DBGridDblClick(QObject *sender)
{
    button_OkClick(sender);
}
