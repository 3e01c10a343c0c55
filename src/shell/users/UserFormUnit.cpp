/*
 * Manages the users in SYS_USER_TABLE on a list page and their rights, program by program, on a
 * second page. Both pages work on Query's current row through the data source DS. On the rights
 * page CheckSelect turns the marked user and program into UserId, GroupId and ProgramId,
 * checked_enabled fills the boxes for them, and CheckBoxClick writes a changed tick at once,
 * without a save command. The flags m_shown and m_filling keep ticks set while filling from being
 * written as the user's own. List page commands add their own guards and then call the TQXDForm
 * versions.
 */
#include "shell/users/UserFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/find/FindSimpleDialogUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/users/PasswordUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/forms/QXPageControlUnit.h"
#include "shell/users/UserCleanupUnit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Constructing this static object ties the key User to the maker of the form.
static const TProgramWindowRegistrar registrar(SystemFormKey::User, OwnedWindow<TUserForm>);

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kActive = QStringLiteral("有效");
const QString kStopped = QStringLiteral("停用");
const QString kUserTable = QStringLiteral("SYS_USER_TABLE");
const QString kFindHead = QStringLiteral("SELECT * FROM SYS_USER_TABLE WHERE ");
const QString kFindTail = QStringLiteral(" ORDER BY USE_ID");
// Uses kFindTail and so must stay below it: within one source file such constants are initialised
// in the order of their definition.
const QString kAllData = QStringLiteral("SELECT * FROM SYS_USER_TABLE   ") + kFindTail;
const QString kTitle = QStringLiteral("用户列表");
// Rows of administrators in the grid.
constexpr ui::TColor kAdministratorRow = 0xD6FFC8;

// A titled column of the rights page.
QWidget *titled(const QString &title, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    layout->addWidget(control, 1);
    return box;
}

} // namespace

// Builds the pages, then the queries and sources, then the connections, and calls FormCreate last
// because it uses all of them. The page control is connected after its tabs are added, since
// adding the first tab already sends currentChanged.
TUserForm::TUserForm(QWidget *owner) : TQXDForm(owner)
{
    setWindowTitle(u8("用户管理"));
    // The list window's 758 to 760 pixels wide, 458 to 462 high.
    setMinimumHeight(458);
    setMaximumHeight(462);
    resize(760, 460);

    PageControl1 = new TQXPageControl(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(PageControl1);

    // The list page: the row's fields above the grid.
    TabSheet1 = new QWidget(PageControl1);
    auto *listLayout = new QVBoxLayout(TabSheet1);
    auto *fields = new QFormLayout;
    QXDBEdit1 = new TQXDBEdit(TabSheet1);
    QXDBEdit1->setObjectName(QStringLiteral("QXDBEdit1"));
    QXDBEdit2 = new TQXDBEdit(TabSheet1);
    QXDBEdit2->setObjectName(QStringLiteral("QXDBEdit2"));
    QXDBComboBox1 = new TQXDBComboBox(TabSheet1);
    QXDBComboBox1->setObjectName(QStringLiteral("QXDBComboBox1"));
    QXDBEdit3 = new TQXDBEdit(TabSheet1);
    QXDBEdit3->setObjectName(QStringLiteral("QXDBEdit3"));
    fields->addRow(u8("用户编号"), QXDBEdit1);
    fields->addRow(u8("用户姓名"), QXDBEdit2);
    fields->addRow(u8("用户状态"), QXDBComboBox1);
    fields->addRow(u8("备注"), QXDBEdit3);
    listLayout->addLayout(fields);
    DBGrid1 = new TQXNDBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    listLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(TabSheet1, u8("用户列表"));

    // The rights page: user, group and program lists, the rights panel and the help lines.
    TabSheet2 = new QWidget(PageControl1);
    auto *rightsLayout = new QVBoxLayout(TabSheet2);
    auto *columns = new QHBoxLayout;
    QXDBListBoxUser = new TQXDBLookupListBox(TabSheet2);
    QXDBListBoxUser->setObjectName(QStringLiteral("QXDBListBoxUser"));
    ui::setTag(QXDBListBoxUser, 2);
    columns->addWidget(titled(u8("用户列表"), QXDBListBoxUser, TabSheet2), 1);
    auto *programs = new QWidget(TabSheet2);
    auto *programsLayout = new QVBoxLayout(programs);
    programsLayout->setContentsMargins(0, 0, 0, 0);
    QXDBComboBoxCompose = new TQXDBLookupComboBox(programs);
    QXDBComboBoxCompose->setObjectName(QStringLiteral("QXDBComboBoxCompose"));
    ui::setTag(QXDBComboBoxCompose, 2);
    programsLayout->addWidget(new QLabel(u8("程序组"), programs));
    programsLayout->addWidget(QXDBComboBoxCompose);
    QXDBListBoxProgram = new TQXDBLookupListBox(programs);
    QXDBListBoxProgram->setObjectName(QStringLiteral("QXDBListBoxProgram"));
    ui::setTag(QXDBListBoxProgram, 2);
    programsLayout->addWidget(titled(u8("程序列表"), QXDBListBoxProgram, programs), 1);
    columns->addWidget(programs, 2);

    RightsPanel = new QWidget(TabSheet2);
    RightsPanel->setObjectName(QStringLiteral("RightsPanel"));
    auto *panel = new QVBoxLayout(RightsPanel);
    auto *buttons = new QHBoxLayout;
    Button_All = new QPushButton(u8("全选"), RightsPanel);
    Button_Invert = new QPushButton(u8("反选"), RightsPanel);
    buttons->addWidget(Button_All);
    buttons->addWidget(Button_Invert);
    panel->addLayout(buttons);
    RightsBox = new QGroupBox(u8("权限"), RightsPanel);
    auto *boxes = new QVBoxLayout(RightsBox);
    auto box = [this, boxes](const char *name, const char *caption) {
        auto *b = new QCheckBox(u8(caption), RightsBox);
        b->setObjectName(QString::fromLatin1(name));
        boxes->addWidget(b);
        return b;
    };
    // The captions do not follow the names of the rights: CB1 (编辑) stands for ADD_RIGHT and riAdd,
    // CB6 (管理) for EDIT_RIGHT and riEdit. The pairing is written out in checked_enabled and again
    // in WriteRight, and the two must agree.
    CB1 = box("CB1", " 编辑");
    CB2 = box("CB2", " 浏览");
    CB3 = box("CB3", " 打印");
    CB4 = box("CB4", " 审核");
    CB5 = box("CB5", " 金额");
    CB6 = box("CB6", " 管理");
    panel->addWidget(RightsBox);
    panel->addStretch(1);
    // The panel stays shut until checked_enabled opens it for a known user, group and program;
    // checked_cancel shuts it again.
    RightsPanel->setEnabled(false);
    columns->addWidget(RightsPanel, 1);
    rightsLayout->addLayout(columns, 1);
    for (const char *line :
         {"1. 有审核权限的可以修改单据或记录的状态,状态是已审核的单据或记录不能修改和删除。",
          "2. 有金额权限可以查看产品成本价。",
          "3. 授权方法： 先用鼠标点击一个用户(该用户名称上必须出现蓝道)，再在程序组下拉框中选择一个程序组，在程序列表中用鼠标点击",
          "一个程序名称(该程序名称上必须出现蓝道)，最后再用鼠标点击旁边的操作权限，"})
        rightsLayout->addWidget(new QLabel(u8(line), TabSheet2));
    PageControl1->addTab(TabSheet2, u8("用户权限"));

    SYS_COMPOSE_TABLEQuery = std::make_unique<TQXQuery>(this);
    SYS_COMPOSE_TABLEQuery->SetName(QStringLiteral("SYS_COMPOSE_TABLEQuery"));
    SYS_COMPOSE_TABLEQuery->SQL().SetText(QStringLiteral("SELECT  *  FROM  SYS_COMPOSE_TABLE "));
    // Lists the programs of one group. It needs COMPOSE_ID first, so FormCreate leaves it closed
    // and QXDBComboBoxComposeClick opens it.
    SYS_PROGRAM_TABLEQuery = std::make_unique<TQXQuery>(this);
    SYS_PROGRAM_TABLEQuery->SetName(QStringLiteral("SYS_PROGRAM_TABLEQuery"));
    SYS_PROGRAM_TABLEQuery->SQL().SetText(
        QStringLiteral("SELECT  *  FROM  SYS_PROGRAM_TABLE   WHERE COMPOSE_ID = :COMPOSE_ID"));
    SYS_COMPOSE_TABLESource = std::make_unique<TDataSource>(SYS_COMPOSE_TABLEQuery.get());
    SYS_PROGRAM_TABLESource = std::make_unique<TDataSource>(SYS_PROGRAM_TABLEQuery.get());
    QXChild->AddDataSet(SYS_COMPOSE_TABLEQuery.get());
    QXChild->AddDataSet(SYS_PROGRAM_TABLEQuery.get());
    FindSimpleFormDialog1 = new TFindSimpleFormDialog(this);

    QXDBListBoxUser->SetListSource(DS.get());
    // The list identifies users by name, not by id. That works because the save checks refuse a
    // second row with the same name; MarkCurrentUser searches by name too.
    QXDBListBoxUser->SetKeyField(QStringLiteral("USE_NAME"));
    QXDBComboBoxCompose->SetListSource(SYS_COMPOSE_TABLESource.get());
    QXDBComboBoxCompose->SetKeyField(QStringLiteral("COMPOSE_NAME"));
    QXDBListBoxProgram->SetListSource(SYS_PROGRAM_TABLESource.get());
    QXDBListBoxProgram->SetKeyField(QStringLiteral("PROGRAM_NAME"));
    QXDBListBoxProgram->SetListField(QStringLiteral("PROGRAM_NAME"));

    // A click, or a move by the keyboard while the list has the focus, is the list's click.
    for (TQXDBLookupListBox *list : {QXDBListBoxUser, QXDBListBoxProgram}) {
        auto clicked = [this, list] {
            if (list == QXDBListBoxUser)
                QXDBListBoxUserClick();
            else
                QXDBListBoxProgramClick();
        };
        connect(list, &QListWidget::itemClicked, this, ui::handled(list, clicked));
        // A mouse click on another row can arrive through both signals. The second call does no
        // harm: CheckSelect finds the same three ids already shown and returns. The focus test
        // keeps row changes that come from code, while the user is elsewhere, from counting as a
        // click.
        connect(list, &QListWidget::currentRowChanged, this,
                ui::handled(list, [list, clicked](int row) {
                    if (row >= 0 && list->hasFocus())
                        clicked();
                }));
    }
    // activated is sent when the user picks an entry, not when code changes the index, so filling
    // the box does not open a program list.
    connect(QXDBComboBoxCompose, &QComboBox::activated, this,
            ui::handled(QXDBComboBoxCompose, [this] { QXDBComboBoxComposeClick(); }));
    // toggled is also sent when code calls setChecked. The two buttons above the boxes rely on
    // this to have their changes written, and m_filling exists to silence it while the boxes are
    // loaded.
    for (QCheckBox *b : {CB1, CB2, CB3, CB4, CB5, CB6})
        connect(b, &QCheckBox::toggled, this, ui::handled(b, [this, b] { CheckBoxClick(b); }));
    connect(Button_All, &QPushButton::clicked, this,
            ui::handled(Button_All, [this] { Button_AllClick(); }));
    connect(Button_Invert, &QPushButton::clicked, this,
            ui::handled(Button_Invert, [this] { Button_InvertClick(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            ui::handled(PageControl1, [this] { PageControl1Change(); }));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    FormCreate();
}

TUserForm::~TUserForm()
{
    // The preview shows this window's report; it goes first.
    delete m_preview.data();
    FormDestroy();
}

TPrevForm *TUserForm::Preview() const
{
    return m_preview.data();
}

// Sets up fields, checks, statements, bindings and handlers, and opens the data at the end, so
// that the first rows already meet the finished set-up.
void TUserForm::FormCreate()
{
    auto hidden = [](TFieldsData d) {
        d.Visible = false;
        return d;
    };
    TFieldsData state = CodeTableField("STOP_RIGHT", "用户状态", "C", "B", true, QXDBComboBox1);
    state.Choices = u8("有效;停用");
    state.Width = 8; // room for its caption
    // The hidden fields still belong to the row: SYS_USER decides the guards and the row colour,
    // and USE_PASSWORD is written by both the insert and the update statement.
    m_fields = WithAuditFields({CodeTableField("USE_ID", "用户编号", "C", "T", true, QXDBEdit1),
                                CodeTableField("USE_NAME", "用户姓名", "C", "T", true, QXDBEdit2),
                                hidden(CodeTableField("SYS_USER", "是否系统用户", "C")), state,
                                CodeTableField("NOTE", "备注", "C")},
                               {hidden(CodeTableField("USE_PASSWORD", "用户口令", "C")),
                                CodeTableField("CREATE_ID", "建档人员编号", "C"),
                                CodeTableField("EDIT_ID", "修改人员编号", "C")});
    Query->SetFieldsData(m_fields);
    DBGrid1->SetFieldsData(m_fields);

    // No other row may carry the same id or the same name.
    auto unique = [](const char *field, const char *message, QWidget *control) {
        TCheckData check;
        check.Conditions[0] = {QString::fromLatin1(field), QString::fromLatin1(field), {}, {},
                               QStringLiteral("C")};
        check.KeyField = QString::fromLatin1(field);
        check.Message = QString::fromUtf8(message);
        check.MustNotExist = true;
        check.Control = control;
        return check;
    };
    m_checks = {unique("USE_ID", "用户编号重复", QXDBEdit1),
                unique("USE_NAME", "用户姓名重复", QXDBEdit2)};
    m_checks[0].SelectSql = "SELECT USE_ID FROM SYS_USER_TABLE WHERE ";
    m_checks[1].SelectSql = "SELECT USE_ID FROM SYS_USER_TABLE WHERE ";
    Query->SetCheckData(m_checks);
    QXDBComboBox1->addItems({kActive, kStopped});
    // A state is picked, never typed: "停用 " would slip past the administrator's guard.
    QXDBComboBox1->SetListOnly();
    FindSimpleFormDialog1->SetFields(m_fields);
    FindSimpleFormDialog1->AllDataText = kAllData;

    Query->SetTableName(kUserTable);
    Query->ActiveControl = QStringLiteral("QXDBEdit1");
    // SET writes :USE_ID while WHERE looks for :OLD_USE_ID, the id before the edit. This matters
    // because TrimKeyFields sets the id anew at each save: a row stored as ab is found by ab and
    // written back as AB.
    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE SYS_USER_TABLE",
         "SET USE_ID = :USE_ID, USE_NAME = :USE_NAME, USE_PASSWORD = :USE_PASSWORD,",
         "  SYS_USER = :SYS_USER, STOP_RIGHT = :STOP_RIGHT, NOTE = :NOTE,",
         "  CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE, EDIT_NAME = :EDIT_NAME,",
         "  EDIT_DATE = :EDIT_DATE",
         "WHERE USE_ID = :OLD_USE_ID"});
    UpdateSQL1->InsertSQL().SetLines(
        {"INSERT INTO SYS_USER_TABLE",
         "(USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT, NOTE, CREATE_NAME, CREATE_DATE,",
         "  EDIT_NAME, EDIT_DATE)",
         "VALUES (:USE_ID, :USE_NAME, :USE_PASSWORD, :SYS_USER, :STOP_RIGHT, :NOTE, :CREATE_NAME,",
         "  :CREATE_DATE, :EDIT_NAME, :EDIT_DATE)"});
    UpdateSQL1->DeleteSQL().SetLines({"DELETE FROM SYS_USER_TABLE", "WHERE USE_ID = :OLD_USE_ID"});

    for (auto [edit, name] : {std::pair{QXDBEdit1, "USE_ID"}, std::pair{QXDBEdit2, "USE_NAME"},
                              std::pair{QXDBEdit3, "NOTE"}}) {
        edit->SetDataSource(DS.get());
        edit->SetDataField(QString::fromLatin1(name));
    }
    QXDBComboBox1->SetDataSource(DS.get());
    QXDBComboBox1->SetDataField(QStringLiteral("STOP_RIGHT"));
    DBGrid1->SetDataSource(DS.get());
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                      const TGridDrawState &state) {
        TField *admin = Query->FindField(QStringLiteral("SYS_USER"));
        // The grid paints many rows while Query stands on one, so the value is taken for state.Row
        // and not from the current record.
        if (admin && Query->RowText(state.Row, admin, false) == kYes) {
            canvas.Brush = ui::toQColor(kAdministratorRow);
            // The text colour is set along with the background, so the two fit together whatever
            // colours the cell had before.
            canvas.FontColor = ui::toQColor(ui::clWindowText);
        }
    };
    // User ids are kept in upper case as they are typed.
    connect(QXDBEdit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text == text.toUpper())
            return;
        // setText moves the cursor to the end, so its place is kept and restored: typing b after
        // a1 in A1C gives A1BC with the cursor still behind the B. setText does not send
        // textEdited, so this handler does not call itself.
        const int at = QXDBEdit1->cursorPosition();
        QXDBEdit1->setText(text.toUpper());
        QXDBEdit1->setCursorPosition(at);
    });
    Query->BeforePost = [this](TDataSet *dataSet) { QueryBeforePost(dataSet); };
    // The delete of the user row runs in one transaction; his rights rows go in it (his
    // layout rows go when the window closes).
    Query->BeforeDelete = [](TDataSet *dataSet) {
        DeleteUserRights(dataSet->FieldByName(QStringLiteral("USE_ID"))->AsString());
    };
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    // The user and group lists open here; the program query waits for a group.
    Query->OpenData();
    SYS_COMPOSE_TABLEQuery->OpenData();
    PageControl1->DataSource1 = DS.get();
    PageControl1->InstallGuard();
    PageControl1->setCurrentIndex(0);
}

void TUserForm::FormShow()
{
    TQXDForm::FormShow();
    FindSimpleFormDialog1->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindSimpleFormDialog1->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindSimpleFormDialog1->Color = ui::fromQColor(DefaultEditColor);
    // Only administrators reach this window: it works with every command but approval.
    Rights = TRightData{};
    Rights.Add = Rights.Edit = Rights.Delete = Rights.Browse = Rights.Print = true;
    ApplyRightsToDataSource(DS.get());
    for (QWidget *b : {button_add, button_edit, button_delete, button_print})
        b->setEnabled(true);
    // The order matters from here on: the audit values come first, the entries of this window are
    // added to them, and the finished lists go to Query.
    SetAuditValues(m_insert, m_edit);
    // USE_PASSWORD gets a fresh hash of the initial password at each add.
    m_insert.insert(m_insert.begin(), GivenValue("USE_PASSWORD"));
    m_insert.push_back(GivenValue("STOP_RIGHT", kActive));
    // SYS_USER has no edit control on the list page and is hidden in the grid, so a user added
    // here starts as an ordinary one.
    m_insert.push_back(GivenValue("SYS_USER", kNo));
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    DS->ColorControls();
}

void TUserForm::FormClose()
{
    TQXDForm::FormClose();
    CleanOrphanLayoutRows();
}

void TUserForm::PageControl1Change()
{
    const bool list = PageControl1->currentIndex() == 0;
    // Add, edit and delete all follow Rights.Add. FormShow grants the three together, so a change
    // that grants them separately has to touch these lines as well.
    button_add->setEnabled(list && Rights.Add);
    button_edit->setEnabled(list && Rights.Add);
    button_delete->setEnabled(list && Rights.Add);
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    button_find->setEnabled(list);
    button_print->setEnabled(list && Rights.Print);
    // On entering the rights page the marked user is brought into line with Query, whose row may
    // have moved meanwhile.
    if (!list)
        MarkCurrentUser();
}

void TUserForm::MarkCurrentUser()
{
    // Before the first click the list marks nobody.
    if (!m_userClicked)
        return;
    // The list page may have moved to another user, added one or deleted the marked one: the
    // list marks the current user again, so the boxes never stand for a user not marked.
    const QString name = Query->Active() && !Query->IsEmpty()
                             ? Query->FieldByName(QStringLiteral("USE_NAME"))->AsString()
                             : QString();
    // Stays -1 when Query is closed or empty, or when the name is not in the list. Setting row -1
    // then removes the mark, and CheckSelect below shuts the rights panel.
    int row = -1;
    for (int r = 0; r < QXDBListBoxUser->count() && !name.isEmpty(); ++r)
        if (QXDBListBoxUser->item(r)->data(Qt::UserRole).toString() == name)
            row = r;
    {
        // Without the blocker the row change could run the list's click handler before the lookup
        // below has its key.
        const QSignalBlocker quiet(QXDBListBoxUser);
        QXDBListBoxUser->setCurrentRow(row);
    }
    // Sets the lookup to the same user by key, since the row was changed with the signals held
    // back.
    if (row >= 0)
        QXDBListBoxUser->Lookup().SelectKey(name);
    CheckSelect();
}

// ---- list page ------------------------------------------------------------------------------

void TUserForm::button_addClick(QObject *sender)
{
    // The plain text is kept because the row receives nothing but its hash; button_saveClick shows
    // it to the administrator once the new row is stored.
    m_initialPassword = GetDefaultUserPassword();
    // The list is empty until FormShow has run, and front() on an empty list is undefined, hence
    // the first test. Hashing at each add gives every new user a different salt, even with the
    // same initial password.
    if (!m_insert.empty() && m_insert.front().FieldName == QLatin1String("USE_PASSWORD"))
        m_insert.front().Value = HashPassword(m_initialPassword);
    // An earlier edit may have left the id field read-only; a new user needs it open.
    QXDBEdit1->SetReadOnly(false);
    TQXDForm::button_addClick(sender);
}

void TUserForm::button_editClick(QObject *sender)
{
    TQXDForm::button_editClick(sender);
    // The inherited command may return without entering the edit state; the id field is then left
    // as it is.
    if (Query->State() != dsEdit)
        return;
    // A user id is never changed.
    QXDBEdit1->SetReadOnly(true);
    QXDBEdit1->SetColor(ui::fromQColor(DefaultBrowseColor));
}

// Takes the text from the controls, not from the fields, and writes it to the row: an id typed as
// " ab1 " becomes AB1, while a name loses its outer blanks and keeps its case. The row must be in
// edit or insert state.
void TUserForm::TrimKeyFields()
{
    Query->FieldByName(QStringLiteral("USE_ID"))->SetAsString(QXDBEdit1->text().trimmed().toUpper());
    Query->FieldByName(QStringLiteral("USE_NAME"))->SetAsString(QXDBEdit2->text().trimmed());
}

void TUserForm::button_saveClick(QObject *sender)
{
    if (!Query->Active())
        return;
    const TDataSetState state = Query->State();
    if (state == dsEdit || state == dsInsert) {
        // The checks see the values as they will be stored (the save command has had the
        // controls hand their text over).
        TrimKeyFields();
        // An administrator set to 停用 is put back to 有效 and the save goes on, so the other changes
        // to the row are still stored. Field and combo box are both corrected so that they agree.
        if (Query->FieldByName(QStringLiteral("SYS_USER"))->AsString() == kYes &&
            QXDBComboBox1->currentText() == kStopped) {
            ShowPrompt(u8("该用户是系统管理员,不能被停用"));
            Query->FieldByName(QStringLiteral("STOP_RIGHT"))->SetAsString(kActive);
            QXDBComboBox1->setCurrentText(kActive);
        }
    }
    // Taken before the inherited save, because a successful save leaves the insert state.
    const bool adding = Adding && state == dsInsert;
    TQXDForm::button_saveClick(sender);
    // Back in browse state means the row was posted. A save that leaves the row in insert state
    // announces no password.
    if (adding && Query->State() == dsBrowse)
        ShowPrompt(u8("新用户的口令是: ") + m_initialPassword + QStringLiteral(" "));
    Adding = false;
}

void TUserForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // RunStartupSequence counts the rows with SYS_USER = 是 and opens the enrolment dialog when
    // there are none, so administrators are refused here before the inherited delete starts.
    if (Query->FieldByName(QStringLiteral("SYS_USER"))->AsString() == kYes) {
        ShowPrompt(u8("该用户是系统管理员，不能被删除"));
        return;
    }
    TQXDForm::button_deleteClick(sender);
}

void TUserForm::button_findClick(QObject *)
{
    if (!FindSimpleFormDialog1->Execute())
        return;
    if (FindSimpleFormDialog1->IsAllData()) {
        RunQueryWithProgress(*Query, kAllData);
        return;
    }
    // The head ends in WHERE, the dialog supplies the condition and the tail adds the order. The
    // values searched for travel beside the text instead of being pasted into it.
    TSqlCondition condition;
    FindSimpleFormDialog1->GetCondition(condition);
    RunQueryWithProgress(*Query, kFindHead + condition.sql() + kFindTail, condition.values());
}

// Repeats the clean-up for each post, so a row that is posted without the save button is stored
// with the same trimmed id and name.
void TUserForm::QueryBeforePost(TDataSet *)
{
    TrimKeyFields();
}

void TUserForm::DSStateChange()
{
    const TDataSetState state = Query->State();
    // While a row is edited the arrow keys stay in the controls.
    QXChild->Options = (state == dsEdit || state == dsInsert) ? TMoveOptions(moEnter)
                                                              : TMoveOptions(moEnter | moUpDn);
}

void TUserForm::button_printClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The previous preview shows m_report, so it must go before m_report and m_reportSource are
    // replaced below. Deleting a null pointer does nothing, which covers the first print.
    delete m_preview.data();
    const bool gb = FontLanguage == QLatin1String("GB");
    TListReportLayout layout;
    layout.title = kTitle;
    layout.columns = {{u8("用户编号"), QStringLiteral("USE_ID"), 0.16},
                      {u8("用户姓名"), QStringLiteral("USE_NAME"), 0.22},
                      {u8("用户状态"), QStringLiteral("STOP_RIGHT"), 0.14},
                      {u8("注册日期"), QStringLiteral("CREATE_DATE"), 0.16},
                      {u8("备注"), QStringLiteral("NOTE"), 0}};
    layout.linesPerPage = 38;
    layout.footer = TListReportFooter::CountPageDate;
    layout.font = QFont(gb ? u8("宋体") : u8("新細明體"), gb ? 10 : 11);
    // Report and source are members because the preview goes on using them after this method has
    // returned. The source reads Query itself, so the printed list follows the last search.
    m_report = std::make_unique<report::Report>(QStringLiteral("UserForm"));
    m_reportSource = std::make_unique<report::DataSetSource>(Query);
    BuildListReport(*m_report, m_reportSource.get(), layout);
    m_preview = PreviewListReport(this, *m_report,
                                  {Query,
                                   kTitle,
                                   {{QStringLiteral("USE_ID"), {}, u8("用户编号")},
                                    {QStringLiteral("USE_NAME"), {}, u8("用户姓名")},
                                    {QStringLiteral("STOP_RIGHT"), {}, u8("用户状态")},
                                    {QStringLiteral("NOTE"), {}, u8("备注")},
                                    {QStringLiteral("CREATE_DATE"), {}, u8("建档日期")}}});
}

// ---- rights page ----------------------------------------------------------------------------

void TUserForm::QXDBListBoxUserClick()
{
    // Stays set for the life of the window. CheckSelect waits until both this flag and
    // m_programClicked are set, so a row marked merely by opening the data shows no rights.
    m_userClicked = true;
    CheckSelect();
}

void TUserForm::QXDBListBoxProgramClick()
{
    m_programClicked = true;
    CheckSelect();
}

void TUserForm::QXDBComboBoxComposeClick()
{
    if (QXDBComboBoxCompose->currentIndex() < 0 || SYS_COMPOSE_TABLEQuery->IsEmpty()) {
        checked_cancel();
        return;
    }
    // The query is closed before its parameter changes and opened again, so that it runs anew for
    // the chosen group.
    SYS_PROGRAM_TABLEQuery->Close();
    SYS_PROGRAM_TABLEQuery->ParamByName(QStringLiteral("COMPOSE_ID"))
        .SetAsInteger(SYS_COMPOSE_TABLEQuery->FieldByName(QStringLiteral("COMPOSE_ID"))->AsInteger());
    SYS_PROGRAM_TABLEQuery->Open();
    if (!UserId.isEmpty() && !GroupId.isEmpty() && !ProgramId.isEmpty())
        checked_enabled();
    else
        checked_cancel();
    // Has the last word once both lists have been clicked: another group changes GroupId, so the
    // boxes are filled again, or they are cleared when no program is marked.
    CheckSelect();
}

// Decides what the rights panel shows. A missing mark or an empty query shuts it; otherwise the
// ids come from the current rows of the two queries, not from the texts in the lists.
void TUserForm::CheckSelect()
{
    if (!m_userClicked || !m_programClicked)
        return;
    if (QXDBListBoxUser->currentRow() < 0 || QXDBListBoxProgram->currentRow() < 0 ||
        !Query->Active() || Query->IsEmpty() || !SYS_PROGRAM_TABLEQuery->Active() ||
        SYS_PROGRAM_TABLEQuery->IsEmpty()) {
        checked_cancel();
        return;
    }
    const QString user = Query->FieldByName(QStringLiteral("USE_ID"))->AsString();
    const QString group =
        SYS_PROGRAM_TABLEQuery->FieldByName(QStringLiteral("COMPOSE_ID"))->AsString();
    const QString program =
        SYS_PROGRAM_TABLEQuery->FieldByName(QStringLiteral("PROGRAM_ID"))->AsString();
    // Saves a reload when nothing changed. m_shown is part of the test because checked_cancel
    // leaves the ids in place: marking the same user again must then fill the boxes once more.
    if (m_shown && user == UserId && group == GroupId && program == ProgramId)
        return;
    UserId = user;
    GroupId = group;
    ProgramId = program;
    checked_enabled();
}

// Runs fill with m_filling set, so CheckBoxClick ignores the ticks it changes. The flag is cleared
// on an exception too; left set, it would make every later click go unwritten. Calls must not be
// nested, since the inner one would clear the flag for the rest of the outer one.
void TUserForm::RunFilling(const std::function<void()> &fill)
{
    m_filling = true;
    try {
        fill();
    } catch (...) {
        m_filling = false;
        throw;
    }
    m_filling = false;
}

void TUserForm::checked_cancel()
{
    RunFilling([this] {
        RightsPanel->setEnabled(false);
        for (QCheckBox *b : {CB1, CB2, CB3, CB4, CB5, CB6}) {
            // The boxes are enabled again although the panel is shut: the panel blocks them all,
            // and checked_enabled works out each box anew.
            b->setEnabled(true);
            b->setChecked(false);
        }
    });
    m_shown = false;
}

// Fills the boxes in two passes: first it enables those that apply to the program, then it ticks
// those the user holds. m_shown turns true at the very end, so if reading a right throws, clicks
// on the half-filled boxes are not written.
void TUserForm::checked_enabled()
{
    m_shown = false;
    struct Box
    {
        QCheckBox *box;
        // The column of the program row that says whether this right exists for the program; the
        // member below names the user's own right.
        const char *applicable;
        int right;
    };
    const Box boxes[] = {{CB1, "ADD_RIGHT", riAdd},       {CB2, "BROWSE_RIGHT", riBrowse},
                         {CB3, "PRINT_RIGHT", riPrint},   {CB4, "VERIFY_RIGHT", riVerify},
                         {CB5, "CURRENCY_RIGHT", riCurrency}, {CB6, "EDIT_RIGHT", riEdit}};
    RunFilling([&] {
        for (const Box &b : boxes)
            b.box->setChecked(false);
        RightsPanel->setEnabled(true);
        TDataSet *program = SYS_PROGRAM_TABLEQuery.get();
        for (const Box &b : boxes) {
            TField *f = program->Active() ? program->FindField(QString::fromLatin1(b.applicable))
                                          : nullptr;
            // A program whose PRINT_RIGHT is not 是, for example, leaves CB3 disabled and unticked
            // whatever the user's own right says. A missing column or an empty program list
            // disables the box as well.
            b.box->setEnabled(f && !program->IsEmpty() && f->AsString() == kYes);
        }
    });
    // Leaves with m_shown still false, so clicks on the boxes write nothing.
    if (UserId.isEmpty() || GroupId.isEmpty() || ProgramId.isEmpty()) {
        ShowPrompt(UserId.isEmpty()    ? u8("用户编号为空")
                   : GroupId.isEmpty() ? u8("程序组编号为空")
                                       : u8("程序编号为空"));
        return;
    }
    RunFilling([&] {
        for (const Box &b : boxes)
            if (b.box->isEnabled())
                b.box->setChecked(QXChild->GetRight(UserId, GroupId.toInt(), ProgramId.toInt(),
                                                    b.right) == kYes);
    });
    m_shown = true;
}

bool TUserForm::WriteRight(QCheckBox *box, bool granted)
{
    // CB1 needs no branch of its own, so any box not listed below would also be written as riAdd.
    // The right goes to the ids last shown, the ones the boxes stand for.
    int right = riAdd;
    if (box == CB2)
        right = riBrowse;
    else if (box == CB3)
        right = riPrint;
    else if (box == CB4)
        right = riVerify;
    else if (box == CB5)
        right = riCurrency;
    else if (box == CB6)
        right = riEdit;
    // An engine error passes on to the exception handler; the box keeps its new tick.
    return QXChild->SetRight(UserId, GroupId.toInt(), ProgramId.toInt(), granted ? kYes : kNo,
                             right);
}

void TUserForm::CheckBoxClick(QCheckBox *box)
{
    // Ticks set by checked_enabled and checked_cancel stop here; without this test, showing a user
    // would rewrite or withdraw his rights.
    if (!m_shown || m_filling)
        return;
    if (box == CB2) {
        // Browse stays while add, print or approval is granted.
        if (CB1->isChecked() || CB3->isChecked() || CB4->isChecked()) {
            if (!CB2->isChecked()) {
                // Example: with CB1 ticked the user unticks CB2. The tick is put back and browse
                // is written as 是. The blocker keeps setChecked from calling this method a second
                // time for the same click.
                const QSignalBlocker quiet(CB2);
                CB2->setChecked(true);
            }
            WriteRight(CB2, true);
        } else {
            WriteRight(CB2, CB2->isChecked());
        }
        return;
    }
    // If the right was not written, browse is not ticked for it either. When the tick below does
    // happen, toggled brings CB2 back into this method, which writes the browse right.
    if (!WriteRight(box, box->isChecked()))
        return;
    // Add, print and approval need the window: ticking one ticks browse.
    if ((box == CB1 || box == CB3 || box == CB4) && box->isChecked() && !CB2->isChecked())
        CB2->setChecked(true);
}

// Each box that changes is written at once through CheckBoxClick; one already in the wanted state
// sends no signal and is not written. Starting from empty boxes, ticking CB1 also ticks CB2, so
// CB2 has nothing left to do when its turn comes.
void TUserForm::Button_AllClick()
{
    for (QCheckBox *b : {CB1, CB3, CB4, CB2, CB5, CB6})
        b->setChecked(b->isEnabled());
}

// CB2 must come after CB1, CB3 and CB4. With all boxes ticked, those three go off first and CB2
// can then go off too; were it first, CheckBoxClick would put its tick back because CB1 was still
// on. If CB1 alone of the three was ticked, CB3 and CB4 come on and browse stays ticked.
void TUserForm::Button_InvertClick()
{
    for (QCheckBox *b : {CB1, CB3, CB4, CB2, CB5, CB6})
        if (b->isEnabled())
            b->setChecked(!b->isChecked());
}

