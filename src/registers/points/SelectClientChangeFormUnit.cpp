/*
 * Shows the log of points changes of one client and lets a change be added or corrected, writing
 * the log row and the client's balance as one transaction. OpenClientPointsLog hands over the
 * client list, title and rights before the form runs; FormShow then asks for a find condition and
 * BuildList opens the log. A save posts the log row, whose BeforePost calls WriteClientBalance to
 * write the balance through the caller's client list. That list's current row stands for the
 * client throughout, so it must not move while the form is open.
 */
#include "registers/points/SelectClientChangeFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QuerySetupUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kHead = QStringLiteral("SELECT * FROM QX_CLIENT_CHANGE_TABLE WHERE CLIENT_RECORD_ID = ?");

// A hidden field keeps its description, so it can still serve the find: CLIENT_CHANGE_DATE is not
// shown in the grid but is searched as a date.
TFieldsData describe(const char *name, const QString &caption, const char *type, bool shown,
                     const char *findType, bool required = false)
{
    TFieldsData f = CodeTableField(name, "", type, findType, required);
    f.DisplayName = caption;
    if (!shown) {
        f.Width = -2;
        f.Visible = false;
    }
    return f;
}

} // namespace

// Sets up what does not depend on the client. ClientDataSet and TitleText are assigned after
// construction, so whatever needs them waits for FormShow or for handlers that run later.
TSelectClientChangeForm::TSelectClientChangeForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectClientChangeForm"));
    setWindowTitle(u8("客户数据更改录入编辑窗口"));
    setFixedSize(800, 500);
    // Edit, delete and OK have their keys only (F6, F7, F3); OK is the data source's check
    // button, enabled while browsing with the verify right.
    for (TQXPanelButton *b : {button_edit, button_delete, button_Ok}) {
        b->hide();
        b->KeyWhileHidden = true;
    }
    button_Ok->setText(u8("审核[F3]"));
    DS->Button_Check = button_Ok;
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->SetAlignment(Qt::AlignCenter);
    TitleLabel->setFixedWidth(787);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    auto *panel = new QGridLayout;
    head->addLayout(panel);
    int slot = 0;
    // Three caption and edit pairs make a row, with two grid columns to a slot. The balance before
    // the change, at slot 2, has its caption in column 4 and its edit in column 5 of row 0.
    auto edit = [this, panel, &slot](const char *field, const char *caption, int span = 1) {
        auto *e = new TQXDBEdit(Panel3);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        panel->addWidget(new QLabel(u8(caption), Panel3), slot / 3, (slot % 3) * 2);
        panel->addWidget(e, slot / 3, (slot % 3) * 2 + 1, 1, span * 2 - 1);
        slot += span;
        return e;
    };
    ChangeIdEdit = edit("CLIENT_CHANGE_ID", "更改编号");
    ui::setTag(ChangeIdEdit, 3); // read-only, out of the tab order
    ChangeTimeEdit = edit("CHANGE_DATE_TIME", "更改时间");
    ui::setTag(ChangeTimeEdit, 2);
    BeforeEdit = edit("CLIENT_INTEGRAL_BEFORE", "更改前客户积分");
    ui::setTag(BeforeEdit, 2);
    AfterEdit = edit("CLIENT_INTEGRAL_AFTER", "更改后客户积分");
    AfterEdit->SetEditType(etFloat);
    AfterEdit->setMaxLength(20);
    slot = 3;
    NoteEdit = edit("CLIENT_CHANGE_NOTE", "备注", 3);

    // One description list feeds the query, the grid, the find and the printout. CHANGE_DATE_TIME
    // is calculated and no column of the table, so it has no find type; a condition on it could
    // not run in the SQL.
    FieldsData = {describe("CLIENT_CHANGE_ID", u8("更改编号"), "C", true, "T", true),
                  describe("CHANGE_DATE_TIME", u8("更改时间"), "C", true, ""),
                  describe("CLIENT_CHANGE_DATE", u8("更改日期"), "D", false, "D"),
                  describe("CLIENT_INTEGRAL_BEFORE", u8("更改前客户积分"), "N", true, ""),
                  describe("CLIENT_INTEGRAL_AFTER", u8("更改后客户积分"), "N", true, ""),
                  describe("CLIENT_CHANGE_NOTE", u8("备注"), "C", true, "T"),
                  describe("CREATE_NAME", u8("建档人员"), "C", true, "T"),
                  describe("CREATE_DATE", u8("建档日期"), "D", true, "D"),
                  describe("CLIENT_RECORD_ID", QStringLiteral("CLIENT_RECORD_ID"), "C", false, ""),
                  describe("CLIENT_CHANGE_TIME", u8("更改时间"), "C", false, "")};
    for (const TFieldsData &f : FieldsData)
        if (!f.FindType.isEmpty())
            FindFields.push_back(f);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    Query->DBNGride = DBGrid; // laid out by the query: captions, footers, stored layout
    DBGrid->FormName = QStringLiteral("SelectClientChangeForm");
    DBGrid->LayoutTable = QStringLiteral("SYS_SELECT_EMPLOYEE_FILE_TABLE");
    DBGrid->UserID = CurrentUserId;
    // A right click on the grid opens no menu; it restores the default layout at once.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));

    const QString idCaption = ClientFieldCaption(QStringLiteral("CLIENT_ID"));
    const QString nameCaption = ClientFieldCaption(QStringLiteral("CLIENT_NAME"));
    PrintFields = {{QStringLiteral("CLIENT_ID"), idCaption, QStringLiteral("D"), true, true},
                   {QStringLiteral("CLIENT_NAME"), nameCaption, QStringLiteral("D"), true, true}};
    // The client's record id is internal, and the time is already part of CHANGE_DATE_TIME. The
    // change date stays printable although the grid hides it.
    for (const TFieldsData &f : FieldsData)
        if (f.FieldName != QLatin1String("CLIENT_RECORD_ID") && f.FieldName != QLatin1String("CLIENT_CHANGE_TIME"))
            PrintFields.push_back({f.FieldName, f.DisplayName, QStringLiteral("D"), true, true});
    SortCaptions = {u8("更改编号"), u8("更改日期")};
    SortFields = {QStringLiteral("CLIENT_CHANGE_ID"), QStringLiteral("CLIENT_CHANGE_DATE")};

    // The character at index 7 picks the length: it is 'N' in CLIENT_NAME, which gets 50, but 'D'
    // in CHANGE_DATE_TIME and 'I' in CLIENT_ID, which get 20. Another name added here is sized by
    // the same test.
    for (const char *name : {"CHANGE_DATE_TIME", "CLIENT_ID", "CLIENT_NAME"})
        Query->AddField(QString::fromLatin1(name), ftString, name[7] == 'N' ? 50 : 20, fkCalculated);
    // Number and name come from the client list, not from the log row, so they are the same on
    // each row. They exist for the printout and the export, which take their columns from this
    // query.
    Query->OnCalcFields = [this](TDataSet *ds) {
        ds->FieldByName(QStringLiteral("CHANGE_DATE_TIME"))
            ->SetAsString(ds->FieldByName(QStringLiteral("CLIENT_CHANGE_DATE"))->AsString() + QLatin1Char(' ') +
                          ds->FieldByName(QStringLiteral("CLIENT_CHANGE_TIME"))->AsString());
        ds->FieldByName(QStringLiteral("CLIENT_ID"))->SetAsString(ClientValue("CLIENT_ID"));
        ds->FieldByName(QStringLiteral("CLIENT_NAME"))->SetAsString(ClientValue("CLIENT_NAME"));
    };

    // The check names the change number alone, without the client, so a number already used for
    // another client counts as taken too.
    CheckData = {querysetup::MakeCheck({{"CLIENT_CHANGE_ID", "C"}},
                                       "SELECT CLIENT_CHANGE_ID FROM QX_CLIENT_CHANGE_TABLE WHERE ",
                                       "CLIENT_CHANGE_ID", true, "更改编号重复")};
    Query->SetCheckData(CheckData);
    Query->SetTableName(QStringLiteral("QX_CLIENT_CHANGE_TABLE"));
    // The nine stored columns; a row is found by the client and its change number.
    const QStringList columns = {"CLIENT_RECORD_ID", "CLIENT_CHANGE_ID", "CLIENT_CHANGE_DATE",
                                 "CLIENT_CHANGE_TIME", "CLIENT_INTEGRAL_BEFORE", "CLIENT_INTEGRAL_AFTER",
                                 "CLIENT_CHANGE_NOTE", "CREATE_NAME", "CREATE_DATE"};
    // Column names and parameters come from the same list, as in CLIENT_CHANGE_ID and
    // :CLIENT_CHANGE_ID, so a column added there enters both the INSERT and the UPDATE. The
    // calculated fields must stay out of it, as the table has no such columns.
    QStringList parameters;
    for (const QString &c : columns)
        parameters << QLatin1Char(':') + c;
    const QString where = QStringLiteral("WHERE ") + querysetup::OldKeyCondition(
        {QStringLiteral("CLIENT_RECORD_ID"), QStringLiteral("CLIENT_CHANGE_ID")});
    UpdateSQL1->InsertSQL().SetLines({QStringLiteral("INSERT INTO QX_CLIENT_CHANGE_TABLE"),
                                      QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                      QStringLiteral("VALUES (") + parameters.join(QStringLiteral(", ")) +
                                          QLatin1Char(')')});
    UpdateSQL1->ModifySQL().SetLines({QStringLiteral("UPDATE QX_CLIENT_CHANGE_TABLE SET"),
                                      querysetup::Assignments(columns), where});
    UpdateSQL1->DeleteSQL().SetLines({QStringLiteral("DELETE FROM QX_CLIENT_CHANGE_TABLE"), where});
    Query->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    // The client's new balance is written inside the row's own write, so that a refused row
    // stays in its edit and both are one transaction (the save's).
    Query->BeforePost = [this](TDataSet *) { WriteClientBalance(); };

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = u8("客户数据更改资料");
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->SetFields(FindFields);
}

// Defined here because deleting the find dialog needs its complete type.
TSelectClientChangeForm::~TSelectClientChangeForm() = default;

// Gives an empty string when there is no client list, or it is closed or has no rows, so callers
// need no test of their own.
QString TSelectClientChangeForm::ClientValue(const char *field) const
{
    if (!ClientDataSet || !ClientDataSet->Active() || ClientDataSet->IsEmpty())
        return {};
    return ClientDataSet->FieldByName(QString::fromLatin1(field))->AsString();
}

void TSelectClientChangeForm::FormShow()
{
    TQXAppPopForm::FormShow();
    TitleLabel->SetCaption(TitleText);
    // The edit stamps are dropped: the log table's column list has only CREATE_NAME and
    // CREATE_DATE, so a corrected change has nowhere to store them.
    TEditDataArray unused;
    SetAuditValues(InsertData, unused);
    InsertData.push_back(NumberedValue(QStringLiteral("CLIENT_CHANGE_ID"), u8("更改编号")));
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // Cancelled at the show, the find leaves the log empty until a find asks.
    QString text;
    // The condition compares the column with its own name as a text literal. An empty condition
    // would do the opposite, since BuildList would then list all changes of the client.
    if (!FindFormDialog->AskCondition(FindCondition, text))
        FindCondition = TSqlCondition(QStringLiteral("CLIENT_CHANGE_ID = 'CLIENT_CHANGE_ID'"));
    BuildList();
}

void TSelectClientChangeForm::BuildList()
{
    // The order is asked for once and reused by later finds; cancelling falls back to the change
    // number. The clause is joined straight onto the SQL, so it has to begin with a blank.
    if (SortClause.isEmpty()) {
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"));
        if (SortClause.isEmpty())
            SortClause = QStringLiteral(" ORDER BY CLIENT_CHANGE_ID");
    }
    // Values are bound by position, so the client's id for the first ? must come before the values
    // of the find condition. With a condition the statement reads: client = ?, AND the condition,
    // then ORDER BY.
    QVariantList values{ClientValue("CLIENT_RECORD_ID")};
    QString sql = kHead;
    if (!FindCondition.isEmpty()) {
        sql += QStringLiteral(" AND ") + FindCondition.sql();
        values += FindCondition.values();
    }
    Query->CloseData();
    Query->SetStatement(TSqlCondition(sql + SortClause, values));
    Query->OpenData();
}

void TSelectClientChangeForm::button_findClick(QObject *)
{
    QString text;
    // The state is tested before the dialog opens, because BuildList closes the query and a row
    // still being edited would be lost. A cancelled find leaves the list as it is.
    if (Query->State() != dsBrowse || !FindFormDialog->AskCondition(FindCondition, text))
        return;
    BuildList();
}

void TSelectClientChangeForm::button_addClick(QObject *sender)
{
    TQXAppPopForm::button_addClick(sender);
    // The base class starts the insert; if it did not, there is no new row to fill and the current
    // one must not be overwritten.
    if (Query->State() != dsInsert)
        return;
    // The balance as stored now: the list's copy may be older.
    const QVariant stored = db::Database::instance().value(
        QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = :R"),
        {{"R", ClientValue("CLIENT_RECORD_ID")}});
    auto set = [this](const char *field, const QVariant &value) {
        Query->FieldByName(QString::fromLatin1(field))->SetValue(value);
    };
    set("CLIENT_CHANGE_DATE", CurrentWorkingDate);
    set("CLIENT_CHANGE_TIME", QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    set("CLIENT_RECORD_ID", ClientValue("CLIENT_RECORD_ID"));
    set("CLIENT_INTEGRAL_BEFORE", stored);
    set("CLIENT_INTEGRAL_AFTER", stored);
    // Both balances start as the stored one, so usually the balance after the change is all that
    // is left to type.
    AfterEdit->setFocus();
}

void TSelectClientChangeForm::button_saveClick(QObject *)
{
    if (Query->State() != dsInsert && Query->State() != dsEdit)
        return;
    // Takes the focus out of the edit being typed in before the row is posted.
    Panel2->setFocus();
    // Cleared for each save, so that a failure before the client is written does not reread the
    // client list because of an earlier save.
    m_clientWritten = false;
    try {
        // Declared inside the try block: on an exception it is destroyed before the handler runs,
        // so the transaction has already gone back when RereadRow reads the client.
        TTransactionSteps steps;
        Query->PostData(); // a refusal or engine error ends here; the steps go back
        steps.Commit();
    } catch (...) {
        // Nothing of the save is stored: the client list shows the client as the table holds it.
        if (m_clientWritten)
            ClientDataSet->RereadRow();
        // Passed on so that the failure is reported and does not look like a finished save.
        throw;
    }
}

// A new change sets the client's balance to its after-balance. A corrected change moves the
// balance as stored by the correction of its after-balance: rewriting the corrected figure
// itself would undo whatever changed the balance since (later changes, sale bills, gifts).
// The client list writes the client with its edit stamps and its rules (an empty balance is
// stored as 0); the balance itself by its own statement, which the list's row write leaves out.
void TSelectClientChangeForm::WriteClientBalance()
{
    // Runs before the log row itself is written, so an exception from here also stops that write.
    const QString recordId = ClientValue("CLIENT_RECORD_ID");
    const QString after = Query->FieldByName(QStringLiteral("CLIENT_INTEGRAL_AFTER"))->AsString();
    std::optional<double> corrected;
    if (Query->State() == dsEdit) {
        const double stored = StrToMoney(GetSqlValue(
            db::kDatabaseName,
            QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = ?"), {recordId}));
        // The earlier figure has to come from the table, because the query's field already holds
        // the corrected one. The row is found by the change number, which its edit keeps
        // read-only.
        const double was = StrToMoney(GetSqlValue(
            db::kDatabaseName,
            QStringLiteral("SELECT CLIENT_INTEGRAL_AFTER FROM QX_CLIENT_CHANGE_TABLE WHERE CLIENT_RECORD_ID = ? "
                           "AND CLIENT_CHANGE_ID = ?"),
            {recordId, Query->FieldByName(QStringLiteral("CLIENT_CHANGE_ID"))->AsString()}));
        // Say a change set the balance to 150 and a later sale raised it to 180. Correcting the
        // 150 to 140 gives 180 + 140 - 150 = 170, so the sale's 30 points are kept.
        corrected = stored + StrToMoney(after) - was;
    }
    TQXQuery *client = ClientDataSet;
    client->Internal = true;
    try {
        client->ModifyData();
        TField *balance = client->FieldByName(QStringLiteral("CLIENT_INTEGRAL"));
        // For a new change `corrected` is empty and the typed balance goes in as text, so an empty
        // entry reaches the client list's own rules.
        if (corrected)
            balance->SetAsFloat(*corrected);
        else
            balance->SetAsString(after);
        client->PostData();
    } catch (...) {
        // The list belongs to the caller and must not be left in an open edit. If the edit never
        // began or has already ended, there is nothing to cancel.
        if (client->State() == dsEdit)
            client->CancelData();
        throw;
    }
    // Set before the separate UPDATE, because from here on the list shows the new client row. If
    // the UPDATE or the log row then fails, the save knows it has to reread the client.
    m_clientWritten = true;
    // Takes the balance back from the client's field instead of using `after`, so the table gets
    // the figure as the list's rules left it, such as 0 for an empty entry.
    db::Database::instance().execValues(
        QStringLiteral("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = ? WHERE CLIENT_RECORD_ID = ?"),
        {client->FieldByName(QStringLiteral("CLIENT_INTEGRAL"))->Value(), recordId});
}

void TSelectClientChangeForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    TSelectPrintTableForm chooser(this);
    chooser.ReportKey = QStringLiteral("SelectClientChangeForm");
    chooser.TemplateKind = 1;
    chooser.SingleFields = PrintFields;
    // The data set name in the binding is the one OfferDataSet uses below; the two have to be
    // changed together.
    chooser.FirstBinding = QStringLiteral("D,SelectClientChangeForm.Query");
    chooser.OfferDataSet(QStringLiteral("SelectClientChangeForm.Query"), Query);
    chooser.ListDataSet = Query;
    chooser.Rights = Rights;
    chooser.Button_Excel->setEnabled(true);
    chooser.QXExcel->DataSet = Query;
    chooser.QXExcel->ReportName = u8("客户数据更改报表");
    // The export takes its columns from the print fields, so both have the same columns in the
    // same order.
    for (const TPrintFields &f : std::as_const(PrintFields))
        chooser.ExcelColumns.push_back({f.FieldName, QString(), f.DisplayName});
    // The chooser works on the same query the grid shows, so the bound controls are held still
    // meanwhile. The guard below turns them on again on return and when the chooser throws.
    Query->DisableControls();
    struct Enable
    {
        TQXQuery *q;
        ~Enable() { q->EnableControls(); }
    } enable{Query};
    ShowPrintChooser(chooser, Query);
}

void OpenClientPointsLog(QWidget *owner, TQXQuery *clients, const TRightData &rights)
{
    // Without a current client the log does not open, and nothing is shown.
    if (!clients || !clients->Active() || clients->IsEmpty())
        return;
    auto value = [clients](const char *f) { return clients->FieldByName(QString::fromLatin1(f))->AsString(); };
    TSelectClientChangeForm log(owner);
    // Rights, client list and title must be set before exec, as FormShow reads the client and the
    // title when the form appears. `clients` is only borrowed, but a save in the log writes to its
    // current row.
    log.Rights = rights;
    log.ClientDataSet = clients;
    log.TitleText = ClientFieldCaption(QStringLiteral("CLIENT_ID")) + QLatin1Char(':') + value("CLIENT_ID") +
                    QLatin1Char(' ') + ClientFieldCaption(QStringLiteral("CLIENT_NAME")) + QLatin1Char(':') +
                    value("CLIENT_NAME");
    ForceFocus(&log);
    log.exec();
}
