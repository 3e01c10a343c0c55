/*
 * Maintains the company and its departments as one tree over SYS_COMPANY_TABLE, where the root
 * node stands for the company's own row and the nodes below it for departments. TCodeTreeForm
 * handles the departments; the overrides here branch off for the root, which has its own panel,
 * fixed keys and save path. CompanyEdit records that the root's row is being written, and together
 * with RootSelected and the query state it decides which branch runs and which panel is visible.
 * Saving the company also renews the program-wide company name and the main window's title.
 * Printing copies the tree into QyPrint and previews one of two reports built in the constructor.
 */
#include "registers/employees/DeptFormUnit.h"

#include "Fun/CompanyContactUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Controls.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QApplication>
#include <QFormLayout>
#include <QVBoxLayout>

// Constructing this static object registers the window under the name DeptForm; no call to it is
// needed in this code.
static const TProgramWindowRegistrar registrar(QStringLiteral("DeptForm"),
                                               OwnedWindow<TDeptForm>);

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// The COMPANY_ID of the company's own row. Top-level departments carry it as PRIOR_ID, and the
// first tree statement below repeats it as a literal, so the two must agree.
const QString kRoot = QStringLiteral("G001");

} // namespace

// Initialised by position, so the order of the entries matters. The second and third statements
// stop after the equals sign and need the parent's id appended.
const TCodeTreeMember DeptTreeTexts{
    "部门选择窗口", "公司名称",
    "SELECT COMPANY_ID,COMPANY_NAME,ORDER_ID FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = 'G001'",
    "SELECT COMPANY_ID,COMPANY_NAME,ORDER_ID FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = ",
    "必须选择一个节点", false};

namespace {

// What the general tree form needs to work on departments, again by position: the tree, its texts,
// captions, statements and the delete routine. The last statement takes the row's id as the
// parameter CODE.
const TCodeTreeFormMember kDeptMember{
    &DeptTree,
    &DeptTreeTexts,
    "公司部门资料录入编辑窗口",
    "公司部门资料录入编辑",
    "部门名称",
    "单位名称",
    20,
    "SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE ",
    "SELECT  *  FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = :CODE",
    &DeleteDepartment};

// Falls back to a general caption while no company name is set, so that the root is not blank.
QString rootCaption()
{
    return CurrentCompanyName.isEmpty() ? u("公司名称") : CurrentCompanyName;
}

} // namespace

// Updates the shared name first, then the title of each top-level TMainForm. Callers that need the
// new root caption must call this before rootCaption().
void RefreshCompanyName(const QString &name)
{
    CurrentCompanyName = name;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<TMainForm *>(w))
            main->setWindowTitle(name + QStringLiteral("duzazor"));
}

TDeptForm::TDeptForm(QWidget *owner) : TCodeTreeForm(owner, kDeptMember)
{
    setObjectName(QStringLiteral("DeptForm"));

    // The department panel: the base's order, name and note with the telephone.
    auto *deptForm = static_cast<QFormLayout *>(TypePanel->layout());
    PhoneEdit = new TQXDBEdit(TypePanel);
    PhoneEdit->setObjectName(QStringLiteral("PhoneEdit"));
    PhoneEdit->SetDataSource(DS.get());
    PhoneEdit->SetDataField(QStringLiteral("COMPANY_PHONE"));
    PhoneEdit->setMaxLength(40);
    // Row index 2 is the third row, which places the telephone between the name and the note.
    deptForm->insertRow(2, u("部门电话"), PhoneEdit);

    // The company panel above the audit strip; the root shows it instead of the department's.
    Panel5 = new QWidget(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *companyForm = new QFormLayout(Panel5);
    companyForm->setContentsMargins(0, 0, 0, 0);
    // Makes one bound box and its row. The object name is built from the column, for example
    // Company_COMPANY_FAX, which keeps it apart from the department boxes; length limits what can
    // be typed.
    auto edit = [this, companyForm](const char *label, const char *field, int length) {
        auto *e = new TQXDBEdit(Panel5);
        e->setObjectName(QStringLiteral("Company_") + QString::fromLatin1(field));
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        e->setMaxLength(length);
        companyForm->addRow(u(label), e);
        return e;
    };
    // These boxes share DS with the department's. COMPANY_PHONE, for one, is bound in both panels,
    // and ShowPanels decides which of them the user sees.
    CompanyNameEdit = edit("公司名称", "COMPANY_NAME", 40);
    AddressEdit = edit("单位地址", "COMPANY_ADDRESS", 50);
    PostcodeEdit = edit("邮编", "COMPANY_POSTCODE", 10);
    CompanyPhoneEdit = edit("电话", "COMPANY_PHONE", 40);
    FaxEdit = edit("传真", "COMPANY_FAX", 20);
    AccountEdit = edit("公司帐号", "ACCOUNT_NUMBER", 20);
    BankEdit = edit("开户银行", "COMPANY_BANK", 30);
    CompanyNoteEdit = edit("备注", "NOTE", 20);
    EmailEdit = edit("E_MAIL", "COMPANY_EMAIL", 30);
    static_cast<QVBoxLayout *>(Panel1->layout())->insertWidget(0, Panel5);

    // The descriptions of the company and department rows: captions and required fields.
    SetFieldDescriptions(WithAuditFields(
        {CodeTableField("ORDER_ID", "序号", "C", "", true, OrderEdit),
         CodeTableField("COMPANY_ID", "纪录编号", "C", "", true),
         CodeTableField("COMPANY_NAME", "单位名称", "C", "", true, NameEdit),
         CodeTableField("COMPANY_ADDRESS", "单位地址", "C"),
         CodeTableField("COMPANY_POSTCODE", "邮编", "C"),
         CodeTableField("COMPANY_PHONE", "电话", "C"),
         CodeTableField("COMPANY_FAX", "传真", "C"),
         CodeTableField("COMPANY_EMAIL", "电子邮箱", "C"),
         CodeTableField("ACCOUNT_NUMBER", "银行账号", "C"),
         CodeTableField("COMPANY_BANK", "开户银行", "C"),
         CodeTableField("PRIOR_ID", "PRIOR_ID", "C", "", true),
         CodeTableField("NOTE", "备注", "C")}));

    // The company row's columns are written too.
    SetCodeTableStatements(
        *UpdateSQL1, QStringLiteral("SYS_COMPANY_TABLE"),
        {QStringLiteral("COMPANY_ID"), QStringLiteral("PRIOR_ID"), QStringLiteral("COMPANY_NAME"),
         QStringLiteral("ORDER_ID"), QStringLiteral("NOTE"), QStringLiteral("COMPANY_ADDRESS"),
         QStringLiteral("COMPANY_POSTCODE"), QStringLiteral("COMPANY_PHONE"),
         QStringLiteral("COMPANY_FAX"), QStringLiteral("COMPANY_EMAIL"),
         QStringLiteral("ACCOUNT_NUMBER"), QStringLiteral("COMPANY_BANK")},
        QStringLiteral("COMPANY_ID"));
    Query->AfterInsert = [this](TDataSet *) { QueryAfterInsert(); };

    // The root is the company row: its name is the program-wide company name.
    if (TTreeNode *root = QXTreeView->Root()) {
        // The caption is stored in three places: the tree's RootName, the item's text and the
        // node's name. A change has to reach all three, as button_saveClick also does.
        QXTreeView->RootName = rootCaption();
        root->setText(0, rootCaption());
        QXTreeView->SetNodeName(root, rootCaption());
    }

    QyPrint.AddField(QStringLiteral("COMPANY_ID"), ftString, 16);
    QyPrint.AddField(QStringLiteral("PRIOR_ID"), ftString, 16);
    QyPrint.AddField(QStringLiteral("COMPANY_NAME"), ftString, 200);
    QyPrint.AddField(QStringLiteral("ORDER_ID"), ftInteger);
    QyPrint.AddField(QStringLiteral("COMPANY_PHONE"), ftString, 40);
    QyPrint.AddField(QStringLiteral("NOTE"), ftString, 20);
    // The print list's columns must be added before the data set is created from them.
    QyPrint.CreateDataSet();
    // The two reports differ in the number column; button_printClick picks one of them.
    BuildReport(RepDept, false);
    BuildReport(RepDeptOrder, true);
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    button_find->hide();
    button_check->hide();
    ShowPanels();
}

// The preview is deleted first, while the reports it shows still exist. If there is none, deleting
// a null pointer does nothing.
TDeptForm::~TDeptForm()
{
    // The preview shows this window's reports: it goes with them.
    delete Preview.data();
    FormDestroy();
}

// Level 0 is the root. With no current node the answer is false, so callers may use CurrentNode
// after a true result.
bool TDeptForm::RootSelected() const
{
    return CurrentNode && TQXTreeView::Level(CurrentNode) == 0;
}

// The company panel appears for the root, except while a department is being added beneath it.
// Pressing add on the root gives dsInsert with CompanyEdit false, so the department rows show.
// Writing the first company row is also dsInsert, but with CompanyEdit true, so the company panel
// stays.
void TDeptForm::ShowPanels()
{
    const bool addingDept = Query->State() == dsInsert && !CompanyEdit;
    const bool company = RootSelected() && !addingDept;
    auto *deptForm = static_cast<QFormLayout *>(TypePanel->layout());
    for (QWidget *w : {static_cast<QWidget *>(OrderEdit), static_cast<QWidget *>(NameEdit),
                       static_cast<QWidget *>(PhoneEdit), static_cast<QWidget *>(NoteEdit)})
        deptForm->setRowVisible(w, !company);
    Panel5->setVisible(company);
}

void TDeptForm::QXTreeViewChange(TTreeNode *node)
{
    // The base class handles the new node first, because ShowPanels reads CurrentNode and the
    // query state.
    TCodeTreeForm::QXTreeViewChange(node);
    ShowPanels();
}

void TDeptForm::DSStateChange()
{
    TCodeTreeForm::DSStateChange();
    ShowPanels();
}

// Runs after an insert has begun on Query. The company row receives its fixed keys and skips the
// base class's handling, which serves departments; other inserts go through the base.
void TDeptForm::QueryAfterInsert()
{
    if (CompanyEdit && RootSelected()) {
        Query->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(kRoot);
        Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(QStringLiteral("G002"));
        ShowPanels();
        CompanyNameEdit->setFocus();
        return;
    }
    TCodeTreeForm::QueryAfterInsert();
    ShowPanels();
    NameEdit->setFocus();
}

void TDeptForm::button_addClick(QObject *sender)
{
    // Must be cleared before the base starts the insert: QueryAfterInsert reads it, and a leftover
    // true on the root would give the new row the company's keys.
    CompanyEdit = false;
    TCodeTreeForm::button_addClick(sender);
}

void TDeptForm::button_editClick(QObject *sender)
{
    if (!CurrentNode) {
        ShowPrompt(u("必须选择一个节点"));
        return;
    }
    if (!RootSelected()) {
        CompanyEdit = false;
        TCodeTreeForm::button_editClick(sender);
        // The base may return without starting an edit, so the focus moves only if one is under
        // way.
        if (Query->State() == dsEdit)
            NameEdit->setFocus();
        return;
    }
    // Set before the edit or insert starts, since QueryAfterInsert and ShowPanels read it while
    // the state changes.
    CompanyEdit = true;
    if (Query->Active() && Query->IsEmpty()) {
        // No company row yet: the edit writes it.
        m_insert[0].Value = kRoot;
        m_insert[1].Value = QStringLiteral("1");
        // Calls TQXDForm directly, past TCodeTreeForm, whose add handling is meant for nodes below
        // the current one. The same applies to the edit call below and to the company's save.
        TQXDForm::button_addClick(sender);
    } else {
        TQXDForm::button_editClick(sender);
        if (Query->State() == dsEdit)
            CompanyNameEdit->setFocus();
    }
}

void TDeptForm::button_saveClick(QObject *sender)
{
    const TDataSetState state = Query->State();
    // Nothing is pending outside edit and insert, so there is nothing to save.
    if (state != dsEdit && state != dsInsert)
        return;
    if (!(CompanyEdit && RootSelected())) {
        TCodeTreeForm::button_saveClick(sender);
        ShowPanels();
        return;
    }
    // The keys are set again just before posting, so the company row is written as G001 under G002
    // whatever the fields held.
    Query->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(kRoot);
    Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(QStringLiteral("G002"));
    // Cleared beforehand, so that a true value after the save can come only from this post.
    Query->Posted = false;
    // Must be read before the save, which can change the query's state.
    const bool inserting = Query->State() == dsInsert;
    TQXDForm::button_saveClick(sender);
    // If the post did not go through, the captions stay as they were and CompanyEdit remains true,
    // so another save still takes the company path.
    if (Query->Posted) {
        // The name is taken before OpenCurrent reloads the query.
        const QString name = Query->FieldByName(QStringLiteral("COMPANY_NAME"))->AsString();
        if (!inserting)
            RefreshCompanyContact();
        // Sets the shared name that rootCaption() returns in the lines below, so it has to come
        // first.
        RefreshCompanyName(name);
        QXTreeView->RootName = rootCaption();
        CurrentNode->setText(0, rootCaption());
        QXTreeView->SetNodeName(CurrentNode, rootCaption());
        CompanyEdit = false;
        OpenCurrent(true);
    }
    ShowPanels();
}

// Copies from the current row of Query, which must therefore be the company's row.
void TDeptForm::RefreshCompanyContact()
{
    CurrentCompanyPhone = Query->FieldByName(QStringLiteral("COMPANY_PHONE"))->AsString();
    CurrentCompanyFax = Query->FieldByName(QStringLiteral("COMPANY_FAX"))->AsString();
    CurrentCompanyAddress = Query->FieldByName(QStringLiteral("COMPANY_ADDRESS"))->AsString();
}

void TDeptForm::BuildReport(report::Report &report, bool numbered)
{
    TListReportLayout layout;
    layout.title = u("公司部门资料");
    layout.columns = {{u("名称"), QStringLiteral("COMPANY_NAME"), 0.6},
                      {u("联系电话"), QStringLiteral("COMPANY_PHONE"), 0}};
    layout.linesPerPage = 35;
    layout.companyLine = true;
    layout.rowLines = true;
    // A width of 0 is used for the report without the number column.
    layout.numberWidth = numbered ? 15 : 0;
    layout.margin = 10;
    BuildListReport(report, &m_source, layout);
    // Sets 35 lines again at the start of a page, matching linesPerPage in the layout; change both
    // together.
    report.onStartPage = [](report::Report &r) { r.setLinesPerPage(35); };
}

void TDeptForm::BuildPrintList(TTreeNode *node, bool numbered)
{
    FillPrintList(QyPrint, node, numbered,
                  {QStringLiteral("COMPANY_PHONE"), QStringLiteral("NOTE")});
}

void TDeptForm::button_printClick(QObject *)
{
    if (!CurrentNode)
        return;
    const int choice = SelectOneOfTwo(u("不打印序号"), u("打印序号"), u("打印选择窗口"));
    // 0 means that neither choice was made. 1 prints without the number column and 2 with it.
    if (choice == 0)
        return;
    const bool numberColumn = choice == 2;
    // The flag is reversed on purpose of the call: choice 2 prints RepDeptOrder from a list filled
    // with numbered false, and choice 1 prints RepDept from one filled with numbered true.
    BuildPrintList(CurrentNode, !numberColumn);
    if (numberColumn && QyPrint.IsEmpty()) {
        ShowPrompt(u("没有数据，不能打印"));
        return;
    }
    report::Report &report = numberColumn ? RepDeptOrder : RepDept;
    // An earlier preview is removed before a new one is opened, so this window has at most one.
    delete Preview.data();
    Preview = PreviewListReport(this, report,
                                {&QyPrint,
                                 u("公司部门资料"),
                                 {{QStringLiteral("COMPANY_NAME"), {}, u("任职部门")},
                                  {QStringLiteral("COMPANY_PHONE"), {}, u("电话")},
                                  {QStringLiteral("NOTE"), {}, u("备注")}},
                                 numberColumn,
                                 true});
}
