/*
 * Runs the window in which one client or provider is picked from a grid, with the differences
 * between the two taken from the TPartnerMember given to the constructor. The constructor wires
 * buttons, columns, checks and sort lists; PrepareValues later adds generated values and opens the
 * lookups. FindPartners and button_findClick settle FindCondition and SortClause, and RefreshList
 * turns these two into the statement behind the grid. Adding and editing hand Query, UpdateSQL1
 * and CheckData to a modal edit window, so both windows work on the same row. The client form
 * searches in FormShow, while the provider form waits for its opener to call the search.
 */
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
#include "shell/popforms/QXPanelButtonUnit.h"


TSelectPartnerForm::TSelectPartnerForm(const TPartnerMember &partner, QWidget *owner)
    : TQXAppPopForm(owner), Partner(partner)
{
    setWindowTitle(partner.PickerCaption);
    setFixedSize(900, 520);
    // This button runs button_cancelClick, so a pending edit is dropped before the approval
    // starts.
    button_check = AddButton(QStringLiteral("button_check"), u8("审核"), true,
                             [this](QObject *s) { button_cancelClick(s); });
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_Ok->setText(u8("确定"));
    Button_Print->hide();
    // The commands in one row, the choice and the close under them.
    SetButtonRows(Panel2, {{button_add, button_edit, button_delete, button_save, button_cancel, button_check,
                            button_find},
                           {button_Ok, button_close}});

    TPartnerListParts parts = SetUpPartnerList(partner, TPartnerWindow::Picker, this, Query, DBGrid,
                                               partner.PickerFormKey, partner.PickerLayoutTable,
                                               *UpdateSQL1);
    // The parts move into members so that they live as long as the form. QyFieldName is a plain
    // pointer into OwnFieldName and owns nothing, which is why an opener can point it at another
    // dataset.
    QyRegion = std::move(parts.Regions);
    QyClientKindName = std::move(parts.Kinds);
    OwnFieldName = std::move(parts.FieldNames);
    QyFieldName = OwnFieldName.get();
    UpStatus = std::move(parts.Status);
    FindFormDialog = parts.Find;

    CheckData = PartnerChecks(partner);
    Query->SetCheckData(CheckData);
    ComposeName = partner.RightsGroup;
    ProgramName = partner.RightsProgram;
    AutoNumbering = GetSettingFlag(partner.AutoNumberSetting);

    OrderPartnerListFields(Query, OwnFieldName.get(), 2);
    // FieldsData is filled here from the field configuration, and the query, the grid and the find
    // dialog receive it below, so this call has to come before those three.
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
    // The base show prepares the values and sets the approval button first; the find dialog comes
    // last, and cancelling it leaves the window open with an empty list.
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
    // Both FindPartners and FormShow call this, and whichever comes first does the work. For a
    // provider that is the find before the show; for a client it is the show, and the call from
    // the find returns here.
    if (m_prepared)
        return;
    m_prepared = true;
    InsertData = PartnerInsertData(Partner, AutoNumbering);
    // Automatic numbering forces the first check on, which requires PartnerChecks to have returned
    // at least one entry with the number's check in front.
    if (AutoNumbering)
        CheckData[0].CheckAlways = true;
    // SetAuditValues fills an insert and an edit array, but InsertData already comes from
    // PartnerInsertData, so the insert half is dropped.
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
    // After a cancel the key column is compared with the literal text BILL_RECORD_ID, which
    // matches no row unless a key holds exactly that text. The query still opens, so the grid gets
    // its columns and adding works. Setting SortClause here keeps RefreshList from asking for an
    // order on an empty list.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text)) {
        FindCondition = TSqlCondition(QStringLiteral("%1 ='BILL_RECORD_ID'").arg(Partner.RecordKey()));
        SortClause = QStringLiteral(" ORDER BY ") + Partner.NumberColumn();
    }
    RefreshList();
}

void TSelectPartnerForm::button_findClick(QObject *)
{
    // Unlike FindPartners, a cancel here leaves the rows already listed in place.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text))
        return;
    // An empty clause makes RefreshList ask for the order again; a plain refresh keeps the order
    // chosen earlier.
    SortClause.clear();
    RefreshList();
}

void TSelectPartnerForm::RefreshList()
{
    // With fewer than two sortable columns there is nothing to choose, so the question is skipped.
    if (SortClause.isEmpty() && SortCaptions.size() >= 2)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    // Covers both the skipped question and a sort dialog that left the clause empty: the list is
    // then ordered by name.
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY ") + Partner.NameColumn();
    // The grid is disabled while its dataset closes and reopens. The catch block enables it again
    // before rethrowing, otherwise a failed query would leave it dead.
    DBGrid->setEnabled(false);
    try {
        Query->CloseData();
        // The condition's text goes between the table name and the order, and its values travel
        // separately as parameters. The spacing matters: the table name is followed by a blank,
        // and each ORDER BY clause brings its own leading one.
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
    // The edit window is destroyed when this method returns. It holds pointers to this form's
    // query, checks and update objects, so it must not outlive the form.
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
    window.Opener = TPartnerWindow::Picker;
    ForceFocus(&window);
    window.ShowModal();
}

void TSelectPartnerForm::button_addClick(QObject *)
{
    OpenEditWindow(true);
}

void TSelectPartnerForm::button_editClick(QObject *)
{
    // Editing needs a current row; adding has no such condition and also works on an empty list.
    if (Query->Active() && !Query->IsEmpty())
        OpenEditWindow(false);
}

void TSelectPartnerForm::button_deleteClick(QObject *)
{
    Query->SetUpdateObject(UpdateSQL1);
    // The picker's own refusals in its order, then everything in one transaction.
    DeleteCurrentPartner(Partner, TPartnerWindow::Picker, Query);
}

void TSelectPartnerForm::button_cancelClick(QObject *)
{
    if (Query->State() == dsEdit || Query->State() == dsInsert)
        Query->CancelData();
    ApproveCurrentPartner(Query, UpStatus.get(), UpdateSQL1, this);
}

void TSelectPartnerForm::button_OkClick(QObject *)
{
    // Refusing here is what lets the opener read the current row after an accepted result without
    // testing for an empty list.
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
