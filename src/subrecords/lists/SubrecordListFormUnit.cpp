/*
 * Shows, edits, deletes, searches and prints the sub-record rows of one partner, driven by a
 * member description that supplies table, column and caption names. The constructor wires buttons,
 * grid, find dialog and SQL statements; the opener then fills in the partner, and FormShow stamps
 * user and date, writes the heading and loads the rows. RunQuery is the one place the SELECT is
 * built, from FieldsData, FindCondition and SortClause, so searching and layout changes store
 * their part and call it again. The edit window works directly on this window's Query, field rows
 * and checks, and deletes through DeleteCurrentRow.
 */
#include "subrecords/lists/SubrecordListFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/members/AttachmentMembers.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "subrecords/lists/SubrecordEditFormUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <exception>

namespace {

// Compared with the STATUS column letter for letter and also written into new rows, so the
// deletion test, the row colour and the insert value all hang on this one text.
const QString kNotApproved = QString::fromUtf8("未审核");
constexpr ui::TColor kEvenRowColour = 16765695;

// Width, Required, Choices and FooterKind keep their defaults here; a caller that needs them sets
// them afterwards, as the status column does.
TFieldsData description(const QString &field, const char *caption, const char *type, const char *find)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = u8(caption);
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.Visible = true;
    return d;
}

// The "D" must stay equal to the BindingKey set in Button_PrintClick, as both name the list's rows
// as the source of the field.
TPrintFields printField(const TFieldsData &d, bool master)
{
    return {d.FieldName, d.DisplayName, QStringLiteral("D"), master, true};
}

} // namespace

TSubrecordListForm::TSubrecordListForm(const TSubrecordListMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    const TSubrecordListMember &m = Member;
    setObjectName(m.WindowName);
    setWindowTitle(*m.Title + u8("录入编辑窗口"));
    setFixedSize(900, 520);
    button_Ok->setText(u8("设置"));
    button_check = AddButton(QStringLiteral("button_check"), u8("审核"), false, nullptr);
    button_File = AddButton(QStringLiteral("button_File"), u8("电子文档"), true,
                            [this](QObject *) { AttachmentClick(false); });
    // Both attachment buttons share one handler, and the flag alone picks pictures (true) or
    // documents (false).
    button_Picture = AddButton(QStringLiteral("button_Picture"), u8("图片资料"), true,
                               [this](QObject *) { AttachmentClick(true); });
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    // "审核" and "取消[F9]" both cancel a pending edit and then ask for the status.
    button_check->OnClick = [this](QObject *s) { button_cancelClick(s); };
    DS->ButtonCheck = button_check;
    // Usable only while browsing.
    DS->Button_First = button_Ok;
    // The slots DS names after first, last and next hold other buttons here: settings, documents
    // and, for some members, pictures. Code that goes by the slot names would reach the wrong
    // button.
    DS->Button_Last = button_File;
    // Without this flag the picture button is not handed to DS, so its enabled state does not
    // follow the browsing state through this slot.
    if (m.PictureWhileBrowsing)
        DS->Button_Next = button_Picture;
    // Two rows at the bottom.
    ButtonPlaces.PanelHeight = 62;
    // Both rows use a pitch of 76. Seven buttons run from 180 to 636 above, and five from 256 to
    // 560 below, on the second line at top 31.
    const std::pair<TQXPanelButton *, int> upper[] = {
        {button_add, 180},    {button_edit, 256},  {button_delete, 332}, {button_save, 408},
        {button_cancel, 484}, {Button_Print, 560}, {button_check, 636}};
    for (const auto &[button, left] : upper)
        ButtonPlaces.Set(button, left, 4);
    const std::pair<TQXPanelButton *, int> lower[] = {
        {button_Ok, 256}, {button_File, 332}, {button_Picture, 408}, {button_find, 484}, {button_close, 560}};
    for (const auto &[button, left] : lower)
        ButtonPlaces.Set(button, left, 31);

    // The partner over the list.
    Label24 = new TQX3DLabel(Panel3);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->setFixedHeight(28);
    Label24->SetColor(13815051);
    auto *title = new QVBoxLayout(Panel3);
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(Label24);

    SetUpListGrid(DBGrid, Query, m.WindowName, m.GridLayoutTable);
    DBGrid->HasFieldOrder = true;
    DBGrid->SetColor(14744728);
    DBGrid->SetFixedColor(16761414);
    DBGrid->SetFooterColor(9699327);
    // The status colour is tried first and the stripe comes second. Rows count from 0, so Row % 2
    // == 1 picks the second, fourth and sixth row; a selected row gets no stripe.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        const QColor status = RowColour(state.Row);
        if (status.isValid())
            PaintRowColour(canvas, state, status);
        else if (!state.Selected && state.Row % 2 == 1)
            canvas.Brush = ui::toQColor(kEvenRowColour); // the grid's even rows
    };

    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(m.Fields(), *QyFieldName);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = *m.Title;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // Only the spare text columns offer remembered values. The part after the stem becomes the end
    // of the picker's key: with the stem DEMAND_TEXT_FIELD, the field DEMAND_TEXT_FIELD12 gives
    // PickerStem + "12". For other fields the value is left as it was.
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field, TSqlCondition &) {
        const QString stem = Member.Column("_TEXT_FIELD");
        if (field.startsWith(stem))
            PickRememberedValue(Member.PickerStem + field.mid(stem.size()), value, id,
                                Member.TextFieldCaption(field));
    };

    // Rows are written by the pair (owner, record id) as they were read.
    const QStringList columns = m.Columns();
    Query->SetTableName(m.Table);
    Query->ActiveStatus = true;
    // DeleteCurrentRow leans on this rule: for a row in another status it calls DeleteData just to
    // have the query refuse it and say why.
    Query->SetStatusEditValue(kNotApproved);
    // The condition uses the old key values, so a row is still found when its key fields have been
    // changed in the edit buffer.
    querysetup::SetModifyStatement(*UpdateSQL1, m.Table, columns,
                                   querysetup::OldKeyCondition({m.OwnerKey(), m.RecordKey()}));
    QStringList markers;
    // Each marker is a colon and the column name, such as ":STATUS". Names and markers come from
    // the same list, so the 32 columns and 32 values of the INSERT keep the same order.
    for (const QString &c : columns)
        markers << QLatin1Char(':') + c;
    UpdateSQL1->InsertSQL().SetLines({QStringLiteral("INSERT INTO ") + m.Table + QStringLiteral(" (") +
                                          columns.join(QLatin1Char(',')) + QLatin1Char(')'),
                                      QStringLiteral("VALUES (") + markers.join(QLatin1Char(',')) + QLatin1Char(')')});
    UpdateSQL1->DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + m.Table,
                                      QStringLiteral("WHERE ") +
                                          querysetup::OldKeyCondition({m.OwnerKey(), m.RecordKey()})});
    // OwnerRecordId is read when a row is inserted, not when this is set up; the opener fills it
    // in only after the constructor has run. Without the owner key the new row would not match the
    // owner condition of RunQuery.
    Query->AfterInsert = [this](TDataSet *) {
        LoadWorkingDate();
        Query->FieldByName(Member.OwnerKey())->SetAsString(OwnerRecordId);
    };

    // Needs the opened QyFieldName and the existing FindFormDialog, and has to come before the
    // checks below, because it publishes the number's caption that their message uses.
    BuildFieldDescriptions();
    // The number check's message takes the number's caption as loaded now.
    TCheckData number;
    number.Conditions[0] = {m.NumberColumn(), m.NumberColumn(), {}, {}, QStringLiteral("C")};
    number.SelectTable = m.Table;
    number.KeyField = m.NumberColumn();
    number.MustNotExist = true;
    // An empty number is not compared, so several rows without a number do not count as duplicates
    // of each other.
    number.SkipIfEmpty = true;
    number.Message = *m.IdCaption + u8("重复");
    TCheckData record;
    record.Conditions[0] = {m.RecordKey(), m.RecordKey(), {}, {}, QStringLiteral("C")};
    record.SelectTable = m.Table;
    record.KeyField = m.RecordKey();
    record.MustNotExist = true;
    record.CheckAlways = true;
    record.Message = u8("纪录编号重复");
    // OpenEditWindow hands out the address of this member, so the edit window uses the same two
    // checks as the query.
    CheckData = {number, record};
    Query->SetCheckData(CheckData);
    RunEditWindow = [](TSubrecordEditForm &window) { window.ShowModal(); };
}

TSubrecordListForm::~TSubrecordListForm() = default;

// Runs in the constructor and again after a layout change, which is why all four lists are emptied
// first. Status comes first, then the configured rows, then six record-keeping fields; n
// configured rows give n + 7 entries in both FieldsData and PrintFields.
void TSubrecordListForm::BuildFieldDescriptions()
{
    FieldsData.clear();
    PrintFields.clear();
    SortCaptions.clear();
    SortFields.clear();
    TFieldsData status = description(QStringLiteral("STATUS"), "状态", "C", "B");
    status.Width = 8;
    status.Required = true;
    status.Choices = u8("未审核;已审核");
    status.FooterKind = u8("合计");
    FieldsData.push_back(status);
    PrintFields.push_back(printField(status, true));
    for (const TFieldConfigRow &row : ReadFieldRows(QyFieldName.get())) {
        TFieldsData d;
        d.FieldName = row.FieldName;
        d.DisplayName = row.DisplayName;
        d.Width = row.DisplayWidth;
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FindType = row.FindType;
        d.Visible = true;
        FieldsData.push_back(d);
        // Passes the configured caption on to the member, from where TextFieldCaption, the number
        // check's message and other readers of the shared captions take it.
        Member.PublishCaption(row.FieldName, row.DisplayName);
        // Captions and fields grow together, so an index in one list names the same field in the
        // other. Status and the six record-keeping fields are not added here, so they are not
        // offered for sorting.
        if (OfferedForSorting(row)) {
            SortCaptions << row.DisplayName;
            SortFields << row.FieldName;
        }
        PrintFields.push_back(printField(d, true));
    }
    for (const TFieldsData &d :
         {description(QStringLiteral("VERIFY_NAME"), "审核人员", "C", "T"),
          description(QStringLiteral("VERIFY_DATE"), "审核日期", "D", "D"),
          description(QStringLiteral("CREATE_NAME"), "建档人员", "C", "T"),
          description(QStringLiteral("CREATE_DATE"), "建档日期", "D", "D"),
          description(QStringLiteral("EDIT_NAME"), "修改人员", "C", "T"),
          description(QStringLiteral("EDIT_DATE"), "修改日期", "D", "D")}) {
        FieldsData.push_back(d);
        PrintFields.push_back(printField(d, true));
    }
    // Query, grid and find dialog get the same list, so a layout change has to reach all three.
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

void TSubrecordListForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The user and the working date as they are now, for the life of the window.
    TInsertData id;
    // The new row's key is generated from these settings, and InUse looks through the whole table,
    // not just this partner's rows, because the key must not repeat in the table.
    id.FieldName = Member.RecordKey();
    id.Kind = QStringLiteral("T");
    id.Width = 12;
    id.Prefix = QStringLiteral("A");
    // Two rows added within one second take the next free second.
    id.InUse = [this](const QString &key) {
        return db::Database::instance()
                   .value(QStringLiteral("SELECT COUNT(*) FROM ") + Member.Table + QStringLiteral(" WHERE ") +
                              Member.RecordKey() + QStringLiteral(" = :ID"),
                          {{"ID", key}})
                   .toLongLong() > 0;
    };
    auto given = [](const char *field, const QString &value) {
        TInsertData d;
        d.FieldName = QString::fromLatin1(field);
        d.Kind = QStringLiteral("A");
        d.Value = value;
        return d;
    };
    // New rows start as not approved, whatever rights the user has; approval is a separate step
    // through the status dialog.
    InsertData = {id, given("CREATE_NAME", CurrentUserName), given("CREATE_DATE", CurrentWorkingDate),
                  given("STATUS", kNotApproved)};
    EditData = {{QStringLiteral("EDIT_NAME"), {}, CurrentUserName}, {QStringLiteral("EDIT_DATE"), {}, CurrentWorkingDate}};
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    Query->OperatorName = CurrentUserName;
    Query->WorkingDate = CurrentWorkingDate;
    // The right is applied to the button at once and also given to DS, which holds the same button
    // and follows the state of the rows.
    button_check->setEnabled(Rights.Verify);
    DS->RightCheck = Rights.Verify;

    auto captionOr = [](const QString &caption, const char *fallback) {
        return caption.isEmpty() ? u8(fallback) : caption;
    };
    // A stem other than CLIENT takes the provider captions. An empty caption falls back to the
    // fixed word, so number 105 with no caption loaded reads "客户编号:105" for a client.
    const bool client = Member.OwnerStem == QLatin1String("CLIENT");
    Label24->SetCaption(captionOr(client ? ClientIdCaption : ProviderIdCaption, client ? "客户编号" : "厂商编号") +
                        QLatin1Char(':') + OwnerId + QStringLiteral("  ") +
                        captionOr(client ? ClientNameCaption : ProviderNameCaption, client ? "客户名称" : "厂商名称") +
                        QLatin1Char(':') + OwnerName);
    if (!IsAdministrator) {
        button_Ok->hide();
        ButtonPlaces.Set(button_Ok, 256, 31);
        if (Member.LowerRowClosesUp) {
            // Four buttons in place of five start half a pitch further right, 256 + 38 = 294, and
            // stand at 294, 370, 446 and 522. The row keeps its middle at 446.
            int left = 294;
            for (TQXPanelButton *button : {button_File, button_Picture, button_find, button_close}) {
                ButtonPlaces.Set(button, left, 31);
                left += 76;
            }
        }
    }
    // Comes last because it needs the opener's OwnerRecordId, and because it may first ask for the
    // sort order.
    RunQuery();
}

void TSubrecordListForm::RunQuery()
{
    // Asked once in the window's life; fewer than two sortable fields order by number.
    const QString fallback = QStringLiteral(" ORDER BY ") + Member.NumberColumn();
    // A chosen order or the fallback leaves SortClause filled, so later runs skip the question. If
    // the choice leaves it empty, the fallback applies from then on.
    if (SortClause.isEmpty() && SortCaptions.size() >= 2)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"), Member.Columns());
    if (SortClause.isEmpty())
        SortClause = fallback;
    // STATUS first, then the configured fields in slot order, then the rest in table order.
    const QStringList table = Member.Columns();
    // STATUS is put in by hand, and the contains tests keep a field from being selected twice. A
    // configured field that the table does not have is dropped. The record-keeping columns are
    // held back here and added by the second loop, along with the keys and unconfigured columns.
    QStringList columns{QStringLiteral("STATUS")};
    for (const TFieldsData &d : FieldsData)
        if (!columns.contains(d.FieldName) && table.contains(d.FieldName) &&
            !d.FieldName.startsWith(QLatin1String("VERIFY_")) && !d.FieldName.startsWith(QLatin1String("EDIT_")) &&
            !d.FieldName.startsWith(QLatin1String("CREATE_")))
            columns << d.FieldName;
    for (const QString &c : table)
        if (!columns.contains(c))
            columns << c;
    // The owner condition stands first and the user's search is joined to it with AND, so a search
    // stays within this partner's rows. The values travel with the conditions and are bound, not
    // written into the text.
    const TSqlCondition owner(Member.OwnerKey() + QStringLiteral(" = ?"), {OwnerRecordId});
    const TSqlCondition where = owner.andWith(FindCondition);
    const TSqlCondition statement(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                      QStringLiteral(" FROM ") + Member.Table + QStringLiteral(" WHERE ") +
                                      where.sql() + SortClause,
                                  where.values());
    ReloadListGrid(DBGrid, Query, statement, {}, {});
}

void TSubrecordListForm::button_OkClick(QObject *)
{
    // FormShow already hides this button from other users; the handler tests for itself and does
    // not rely on that.
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    bool changed = false;
    {
        // The dialog edits through QyFieldName itself. The inner block ends its life before that
        // query is closed and reopened below, so Changed must be copied out first.
        std::unique_ptr<TSetFieldForm> settings = Member.MakeSettings(nullptr);
        settings->FieldData = QyFieldName.get();
        settings->exec();
        changed = settings->Changed;
    }
    // Done even when the layout did not change, since the title is read through a pointer and the
    // button should show its present text.
    if (TitleButton)
        TitleButton->setText(*Member.Title);
    if (!changed)
        return;
    // The busy panel stands over the grid while the columns are rebuilt; it is made the first
    // time, as only an administrator's layout change shows it.
    if (!PanelShow)
        PanelShow = MakeBusyPanel(DBGrid->parentWidget());
    PanelShow->setGeometry(DBGrid->geometry());
    PanelShow->show();
    PanelShow->raise();
    // Hides the panel when the function is left, also when a query below throws.
    struct TBack
    {
        QWidget *panel;
        ~TBack() { panel->hide(); }
    } back{PanelShow};
    {
        // Closing and reopening reads the new configuration. The list's own query is closed too,
        // so the grid shows no rows while its columns are replaced.
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid->ClearLayoutAllUsers();
        // Every user's stored layout of the list goes; a failing step is passed over.
        (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"), QStringLiteral("DELETE FROM ") + Member.GridLayoutTable);
        try {
            const std::unique_ptr<TQuery> users = OpenSql(
                QStringLiteral("ZIVavuRiroRizi"), u8("SELECT USE_ID FROM SYS_USER_TABLE where  STOP_RIGHT ='有效'"));
            // Adds one row per user found, carrying the list's GridUpdateName. An exception while
            // the users are read ends the loop but not the rebuild, which goes on below.
            for (users->First(); !users->Eof(); users->Next())
                (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"),
                              QStringLiteral("INSERT INTO SYS_DBGRID_UPDATE_TABLE (USE_ID, DBGRID_NAME) VALUES (:U, :N)"),
                              {users->FieldByName(QStringLiteral("USE_ID"))->AsString(), Member.GridUpdateName});
        } catch (const std::exception &) {
        }
        BuildFieldDescriptions();
        // SortClause is still set, so the rows return in the order chosen earlier without a second
        // question, and the current search stays in force.
        RunQuery();
    }
}

void TSubrecordListForm::OpenEditWindow(bool add)
{
    // The window lives on the stack and borrows this form's query, field rows and checks, so
    // RunEditWindow must return only when the window is finished with. Everything it needs is set
    // before that call.
    TSubrecordEditForm window(Member);
    window.EditDataSet = Query;
    window.Rights = Rights;
    window.FieldDataSet = QyFieldName.get();
    window.CheckData = &CheckData;
    window.OwnerId = OwnerId;
    window.OwnerName = OwnerName;
    (add ? window.AddOnShow : window.EditOnShow) = true;
    window.DeleteRow = [this] { DeleteCurrentRow(); };
    ForceFocus(&window);
    RunEditWindow(window);
}

void TSubrecordListForm::button_addClick(QObject *)
{
    if (!Query->Active() || !Rights.Add)
        return;
    OpenEditWindow(true);
}

void TSubrecordListForm::button_editClick(QObject *)
{
    // Adding works on an empty list, but editing needs a current row, hence the extra IsEmpty test
    // compared with button_addClick.
    if (!Query->Active() || Query->IsEmpty() || !Rights.Edit)
        return;
    OpenEditWindow(false);
}

void TSubrecordListForm::button_deleteClick(QObject *)
{
    // DeleteCurrentRow does not look at the right, so a caller has to test it first.
    if (!Rights.Delete)
        return;
    DeleteCurrentRow();
}

bool TSubrecordListForm::DeleteCurrentRow()
{
    if (!Query->Active() || Query->IsEmpty())
        return false;
    if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() != kNotApproved) {
        Query->DeleteData(); // refuses with the status rule's message
        return false;
    }
    if (!AskYesNo(u8("请确认是否删除")))
        return false;
    // Read before the deletion, as the current row is a different one, or none, afterwards.
    const QString recordId = Query->FieldByName(Member.RecordKey())->AsString();
    // The row's documents and pictures and the row go in one transaction; their copies go
    // only after it is committed.
    // The engine's refusal of the row itself reaches the exception handler once everything has
    // gone back.
    attachments::TOwnerDeleteFailure failure = attachments::TOwnerDeleteFailure::None;
    std::exception_ptr refused;
    const bool deleted = attachments::DeleteOwnerWithAttachments(
        Member.AttachmentStem, recordId,
        [this, &refused] {
            // The user has already answered the question above, so the query is told not to ask
            // again.
            Query->NoDeleteConfirm = true;
            try {
                Query->DeleteData();
            } catch (const std::exception &) {
                // The exception is kept rather than passed through the attachment code. Returning
                // false makes that code fail the deletion in its ordinary way, and the exception
                // is thrown again below, after the rows have been refreshed.
                refused = std::current_exception();
                return false;
            }
            return true;
        },
        &failure, attachments::TOrphanSweep::CopiesOnly);
    if (refused) {
        Query->DisableControls();
        Query->Refresh();
        Query->EnableControls();
        std::rethrow_exception(refused);
    }
    if (!deleted) {
        using F = attachments::TOwnerDeleteFailure;
        // Only failures in the documents or the pictures get a message here; another failure
        // refreshes the rows and returns false without one.
        if (failure == F::Documents)
            ShowPrompt(u8("该") + *Member.Title + u8("的电子文档记录删除过程发生错误"));
        else if (failure == F::Pictures)
            ShowPrompt(u8("该") + *Member.Title + u8("的图片资料记录删除过程发生错误"));
        // The row is read again as the table holds it.
        Query->DisableControls();
        Query->Refresh();
        Query->EnableControls();
        return false;
    }
    return true;
}

void TSubrecordListForm::button_cancelClick(QObject *)
{
    // The pending edit is dropped before the other tests, so for a user without the approval right
    // this is a plain cancel.
    Query->CancelData();
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    AskSubrecordStatus(this, Query);
}

void TSubrecordListForm::button_findClick(QObject *)
{
    QString text;
    TSqlCondition condition;
    // Leaving the dialog without a condition keeps the earlier search and the loaded rows. An
    // accepted condition replaces the earlier one and is not added to it.
    if (!FindFormDialog->AskCondition(condition, text))
        return;
    FindCondition = condition;
    RunQuery();
}

void TSubrecordListForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The list's fields follow the partner's own in the register's print fields: the
    // partner's row is the master, the list's rows the detail.
    TPrintFieldsArray own;
    // Without a register the local array serves, with its first 28 entries left empty. Otherwise
    // the register's own array is written to.
    TPrintFieldsArray &fields = OwnerPrintFields ? *OwnerPrintFields : own;
    if (fields.size() < 66)
        fields.resize(66);
    // Entries 28 to 65 are all written, 28 + 38 = 66 being the size ensured above. With 20 print
    // fields, 28 to 47 are filled and 48 to 65 blanked, so nothing from an earlier list stays in
    // the shared array. Entries past the 38th are not passed on.
    for (qsizetype i = 0; i < 38; ++i)
        fields[28 + i] = i < PrintFields.size() ? PrintFields[i] : TPrintFields{};
    TListPrint print{Member.WindowName, *Member.Title + u8("报表"), Member.WindowName,
                     *Member.Title + u8("报表"), fields, Rights, Query};
    print.BindingKey = QStringLiteral("D");
    print.MasterBinding = OwnerBinding;
    print.Master = OwnerRows;
    print.NumberRows = true;
    print.Owner = this;
    print.Run = RunPrintChooser;
    PrintList(print);
}

void TSubrecordListForm::AttachmentClick(bool pictures)
{
    const QString title = *Member.Title;
    TAttachmentOpening opening;
    opening.Button = pictures ? button_Picture : button_File;
    opening.OwnerRows = Query;
    opening.Refusal = u8("没有") + title + u8("记录,不能有") + title + (pictures ? u8("图片资料") : u8("电子文档"));
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(opening.Refusal);
        return;
    }
    opening.Rights = Rights;
    // Adding an attachment counts as editing the row, so it follows the Edit right and not the
    // right to add rows.
    opening.Rights.Add = Rights.Edit;
    // The same record key and AttachmentStem are used by DeleteCurrentRow; if they differed, a
    // deleted row would leave its attachments behind.
    opening.OwnerKey = Query->FieldByName(Member.RecordKey())->AsString();
    opening.HeadingText1 = OwnerId;
    opening.HeadingText2 = OwnerName;
    // The row by its number or, without one, its name (the client affair documents by the
    // number alone: their heading has no name).
    opening.HeadingText3 = Query->FieldByName(Member.NumberColumn())->AsString();
    opening.HeadingText4 = Query->FieldByName(Member.NameColumn())->AsString();
    OpenAttachmentList(AttachmentMember(Member.AttachmentStem,
                                        pictures ? TAttachmentKind::Picture : TAttachmentKind::Document),
                       opening);
}

QColor TSubrecordListForm::RowColour(int row) const
{
    // An invalid colour means "no status colour" and lets the grid's handler go on to the stripes.
    // The range test covers rows the grid may ask for beyond the loaded ones.
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    // Takes the text of the row being painted, which is usually not the current row.
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status == kNotApproved ? ui::toQColor(16765695) : QColor();
}
