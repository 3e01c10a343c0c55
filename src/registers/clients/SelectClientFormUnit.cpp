/*
 * Shows the client list in a grid, lets the user search, edit, delete and approve clients, and
 * ends with Accepted once a row is chosen. The constructor prepares the queries, field
 * descriptions, update statements and find dialog; FormShow then applies what depends on the
 * user's rights and the numbering setting, and runs the first search. A search leaves its result
 * in FindCondition and SortClause, from which RefreshClientList builds the statement and reopens
 * Query. The edit window works on that same Query, so its changes need no copying back. UpdateSQL1
 * is the normal update object of Query; the approval step swaps in UpStatus for one write and puts
 * UpdateSQL1 back.
 */
#include "registers/clients/SelectClientFormUnit.h"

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
#include "registers/clients/ClientListUnit.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/clients/EditClientFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

TSelectClientForm::TSelectClientForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectClientForm"));
    setWindowTitle(u8("客户选择编辑窗口"));
    setFixedSize(900, 520);
    // The approval button runs button_cancelClick, which in this window changes a client's status.
    button_check = AddButton(QStringLiteral("button_check"), u8("审核"), true,
                             [this](QObject *s) { button_cancelClick(s); });
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_Ok->setText(u8("确定"));
    Button_Print->hide();

    // The region and kind queries get their SQL here and are opened in FormShow. They must exist
    // before DefineClientListFields below, which receives both.
    QyClientRegion = std::make_unique<TQXQuery>(this);
    QyClientRegion->SetName(QStringLiteral("QyClientRegion"));
    QyClientRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_REGION_TABLE"));
    QyClientKindName = std::make_unique<TQXQuery>(this);
    QyClientKindName->SetName(QStringLiteral("QyClientKindName"));
    QyClientKindName->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));

    DBGrid->FormName = QStringLiteral("SelectClientForm");
    DBGrid->LayoutTable = QStringLiteral("SYS_SELECT_CLIENT_TABLE");
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    Query->DBNGride = DBGrid;
    // The right mouse button brings the default columns back.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        ColourClientRow(Query, canvas, state);
    };

    CheckData = ClientChecks();
    Query->SetCheckData(CheckData);
    ComposeName = u8("产品销售管理");
    ProgramName = u8("客户资料录入编辑");

    // The same first-run rows as every client window.
    OwnFieldName = std::make_unique<TQXQuery>(this);
    OwnFieldName->SetName(QStringLiteral("QyFieldName"));
    // The configuration has to be open before OrderClientListFields and BuildClientDescriptions
    // use it further down.
    OpenFieldConfiguration(ClientFieldMember(), *OwnFieldName);
    // QyFieldName is a plain pointer to the query that OwnFieldName owns; OpenEditWindow hands it
    // on, and it must not be deleted through this pointer.
    QyFieldName = OwnFieldName.get();

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("客户资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // The phone field has its own condition dialog, while a text field offers remembered values
    // under a key ending in the field's last character: CLIENT_TEXT_FIELD3 uses
    // PickClientTextField3. Other fields are left unchanged.
    FindFormDialog->PopupWindow = [](QString &value, QString &id, QString &field, TSqlCondition &condition) {
        if (field == QLatin1String("CLIENT_PHONE"))
            AskClientPhoneCondition(value, condition, QString());
        else if (field.startsWith(QLatin1String("CLIENT_TEXT_FIELD")))
            PickRememberedValue(QStringLiteral("PickClientTextField") + field.right(1), value, id,
                                ClientFieldCaption(field));
    };
    AutoNumbering = GetSettingFlag(u8("客户资料管理"));

    DefineClientListFields(Query, QyClientRegion.get(), QyClientKindName.get());
    UpStatus = std::make_unique<TUpdateSQL>();
    // Fills two sets of statements: UpdateSQL1 for adding, editing and deleting rows, UpStatus for
    // the approval step.
    SetClientUpdateStatements(*UpdateSQL1, *UpStatus);
    OrderClientListFields(Query, OwnFieldName.get(), 2);
    BuildClientDescriptions(OwnFieldName.get(), false, FieldsData, SortCaptions, SortFields);
    CaptionClientChecks(CheckData);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

// Defined here, where TQXQuery and TUpdateSQL are complete types, as unique_ptr needs in order to
// delete them.
TSelectClientForm::~TSelectClientForm() = default;

void TSelectClientForm::FormShow()
{
    TQXAppPopForm::FormShow();
    button_check->setEnabled(Rights.Verify);
    InsertData = ClientInsertData(AutoNumbering);
    if (AutoNumbering)
        CheckData[0].CheckAlways = true;
    // SetAuditValues fills an insert and an edit array. The insert values come from
    // ClientInsertData above, so that half is dropped.
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // The region and kind tables are opened before FindClients opens the client list that draws on
    // them.
    QyClientRegion->OpenData();
    QyClientKindName->OpenData();
    FindClients();
}

// The search made when the window opens. If the dialog is cancelled, the record id is compared
// with a fixed text instead of a user's condition, and the preset sort clause keeps
// RefreshClientList from asking for an order.
void TSelectClientForm::FindClients()
{
    if (!FindFormDialog->Execute()) {
        FindCondition = TSqlCondition(QStringLiteral("CLIENT_RECORD_ID ='BILL_RECORD_ID'"));
        SortClause = QStringLiteral(" ORDER BY CLIENT_ID");
    } else {
        FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    }
    RefreshClientList();
}

void TSelectClientForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    // An empty clause makes RefreshClientList offer the sort order again for the new result.
    // Cancelling the dialog returns earlier and keeps the old list, condition and order.
    SortClause.clear();
    RefreshClientList();
}

void TSelectClientForm::RefreshClientList()
{
    // With fewer than two sort captions there is nothing to choose, so the dialog is skipped and
    // the order by name below applies.
    if (SortClause.isEmpty() && SortCaptions.size() >= 2)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY CLIENT_NAME");
    // The grid is disabled while its data set is closed and reopened. The catch block enables it
    // again before passing the error on, so a failed query does not leave it locked.
    DBGrid->setEnabled(false);
    try {
        Query->CloseData();
        // The clause is appended directly, so a SortClause must begin with a space, as " ORDER BY
        // CLIENT_ID" does. The condition's values travel beside the text and must stay in step
        // with whereClause.
        Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM QX_CLIENT_TABLE ") +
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

// The window lives on the stack and borrows the query, checks, pickers and update objects of this
// form. That holds because ShowModal returns before they can go away. Exactly one of OpenForAdd
// and OpenForEdit is true.
void TSelectClientForm::OpenEditWindow(bool add)
{
    TEditClientForm window(this);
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

void TSelectClientForm::button_addClick(QObject *)
{
    OpenEditWindow(true);
}

void TSelectClientForm::button_editClick(QObject *)
{
    if (Query->Active() && !Query->IsEmpty())
        OpenEditWindow(false);
}

void TSelectClientForm::button_deleteClick(QObject *)
{
    // Selects the row statements explicitly, since the approval step uses another update object on
    // this query.
    Query->SetUpdateObject(UpdateSQL1);
    // The register's delete: the same refusals (gifts included) and one transaction.
    DeleteCurrentClient(Query, ClientListTitles());
}

void TSelectClientForm::button_cancelClick(QObject *)
{
    // A pending edit or insert is dropped first, so that the status write does not carry
    // half-entered values along.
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
    // Choosing the status the client already has counts as no change: with STATUS at 已审核, picking
    // 已审核 again writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return;
    // The status statements apply to this one write. UpdateSQL1 is restored on success and on
    // failure alike; otherwise the next ordinary save would go out through the status statements.
    Query->SetUpdateObject(UpStatus.get());
    try {
        Query->SetBillStatus(dialog.QXComboBox1->currentText());
    } catch (...) {
        Query->SetUpdateObject(UpdateSQL1);
        throw;
    }
    Query->SetUpdateObject(UpdateSQL1);
}

void TSelectClientForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个客户"));
        return;
    }
    // Query stays open on the chosen row when the window closes.
    done(QDialog::Accepted);
}

void TSelectClientForm::DBGridDblClick(QObject *sender)
{
    // Goes through the OK handler, so a double click in an empty list gives the same prompt.
    button_OkClick(sender);
}
