/*
 * Runs a modal picker in which the selected tree node decides which employees the grid lists. A
 * tree selection sets DeptId and leads to RefreshList, which builds the statement and reopens
 * Query_Select; the grid reads that query through m_source. ListedDeptId remembers the node last
 * read, so an unchanged node costs no query, and the check box clears it to force one.
 * NotActivatedYet holds back reads caused by selections until the window is shown or activated.
 * The static helpers run the dialog and then take the choice from the query's current record.
 */
#include "registers/employees/SelectEmployeeFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"
#include "registers/employees/DeptFormUnit.h"
#include "registers/employees/EmployeeFieldsUnit.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Held in DeptId until a node is chosen, and again when the tree loses its selection.
const QString kRoot = QStringLiteral("G001");
// COMPANY_ID is not shown in the grid but must stay selected: it is the key by which the lookup
// field finds COMPANY_NAME.
const QString kBaseSql =
    QStringLiteral("SELECT COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME FROM QX_EMPLOYEE_TABLE ");
const QString kOrder = QStringLiteral(" ORDER BY EMPLOYEE_ID");

// Describes one column of type letter C for both the query and the grid; Width keeps its default
// unless the column is hidden.
TFieldsData description(const QString &field, const QString &caption, bool visible)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.FieldType = QStringLiteral("C");
    d.Visible = visible;
    if (!visible)
        d.Width = -2;
    return d;
}

} // namespace

// The order matters: Query_Select, its lookup and the grid are ready before SetUpListTree installs
// the callback, because QXTreeViewChange works on the query.
TSelectEmployeeForm::TSelectEmployeeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectEmployeeForm"));
    ui::placeCentredOnScreen(this);
    setWindowTitle(u("人员选择窗口"));
    setFixedSize(700, 450);

    QXTreeView = new TQXTreeView(this);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setFixedWidth(272);
    QXTreeView->setRootIsDecorated(false);
    DBGrid = new TQXNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CheckBox1 = new QCheckBox(u("不显示下级部门人员记录"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button_OK = smalldialogs::makeButton(u("确认[F3]"), this, QStringLiteral("Button_OK"));
    Button_Cancel =
        smalldialogs::makeButton(u("关闭[F12]"), this, QStringLiteral("Button_Cancel"));
    Button_OK->setDefault(true);

    auto *body = new QHBoxLayout;
    body->addWidget(QXTreeView);
    body->addWidget(DBGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    bottom->addLayout(dialoglayout::buttonRow({Button_OK, Button_Cancel}));
    dialoglayout::column(this, {{body, 1}, bottom});

    // Key presses go to the control that has the focus, so each one is filtered; otherwise F3 and
    // F12 would depend on where the focus stands.
    for (QWidget *w : std::initializer_list<QWidget *>{QXTreeView, DBGrid, CheckBox1, Button_OK,
                                                       Button_Cancel})
        w->installEventFilter(this);
    connect(Button_OK, &QPushButton::clicked, ui::handled(Button_OK, [this] { Button_OKClick(); }));
    connect(Button_Cancel, &QPushButton::clicked,
            ui::handled(Button_Cancel, [this] { Button_CancelClick(); }));
    connect(CheckBox1, &QCheckBox::clicked, ui::handled(CheckBox1, [this] { CheckBox1Click(); }));
    connect(DBGrid, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid, [this] { Button_OKClick(); }));

    // The list with the department's name looked up beside each employee.
    QyDept = OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                     QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE"));
    Query_Select = std::make_unique<TQXQuery>(this);
    // The names come from QyDept, opened once above, by matching COMPANY_ID on both sides; the
    // lookup keeps a plain pointer, so QyDept must stay alive while the query is in use.
    TField *dept = Query_Select->AddField(QStringLiteral("COMPANY_NAME"), ftString, 40, fkLookup);
    dept->SetKeyFields(QStringLiteral("COMPANY_ID"));
    dept->SetLookupDataSet(QyDept.get());
    dept->SetLookupKeyFields(QStringLiteral("COMPANY_ID"));
    dept->SetLookupResultField(QStringLiteral("COMPANY_NAME"));
    m_fields = {description(QStringLiteral("EMPLOYEE_ID"),
                            EmployeeFieldCaption(QStringLiteral("EMPLOYEE_ID")), true),
                description(QStringLiteral("EMPLOYEE_NAME"),
                            EmployeeFieldCaption(QStringLiteral("EMPLOYEE_NAME")), true),
                description(QStringLiteral("COMPANY_ID"), u("选择"), false),
                description(QStringLiteral("COMPANY_NAME"), u("任职部门"), true)};
    Query_Select->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    m_source = std::make_unique<TDataSource>(Query_Select.get());
    DBGrid->SetDataSource(m_source.get());
    Query_Select->DBNGride = DBGrid;
    QXTreeView->setStyleSheet(QString());
    QPalette browse = DBGrid->palette();
    browse.setColor(QPalette::Base, DefaultBrowseColor);
    DBGrid->setPalette(browse);
    QXTreeView->setPalette(browse);

    DeptId = kRoot;
    DeptName = CurrentCompanyName;
    SetUpListTree(QXTreeView, CurrentCompanyName, DeptTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
}

// Members are destroyed in reverse order of declaration, so m_source and QyDept go before
// Query_Select. Closing the query here happens while both still exist.
TSelectEmployeeForm::~TSelectEmployeeForm()
{
    Query_Select->Close();
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; skipping them keeps FormShow to showings made by the program.
void TSelectEmployeeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Activation lifts the hold on selection reads as well, independently of FormShow.
void TSelectEmployeeForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        NotActivatedYet = false;
}

// Builds the tree only while it holds nothing useful, so that later showings keep the loaded
// branches and the selection, then lists the current node.
void TSelectEmployeeForm::FormShow()
{
    TTreeNode *root = QXTreeView->Root();
    // No root, a root without children and a root whose single child is a placeholder all count as
    // unfilled; a root with two children is left as it is.
    const bool onlyRoot = !root || root->childCount() == 0
                          || (root->childCount() == 1 && TQXTreeView::IsPlaceholder(root->child(0)));
    if (onlyRoot) {
        QXTreeView->ClearNodes();
        QXTreeView->RootName = CurrentCompanyName;
        QXTreeView->BuildRoot();
        if (QXTreeView->Root())
            QXTreeView->setCurrentItem(QXTreeView->Root());
    }
    // When the dialog is shown again on the same node with the query still open, this returns
    // without reading.
    RefreshList();
    // The first list is read: later selections read their own.
    NotActivatedYet = false;
    DBGrid->viewport()->update();
    DBGrid->setFocus();
}

// Without a node the list is closed, not just emptied. RefreshList skips its work only for an open
// query, so the next selection is read even if it is the node listed before.
void TSelectEmployeeForm::QXTreeViewChange(TTreeNode *node)
{
    if (!node) {
        Query_Select->CloseData();
        DeptId = kRoot;
        return;
    }
    DeptId = QXTreeView->GetNodeID(node);
    DeptName = QXTreeView->GetNodeName(node);
    if (!NotActivatedYet)
        RefreshList();
}

// The box changes the condition but not the node, so the remembered node is cleared; otherwise
// RefreshList would see DeptId unchanged and keep the old list.
void TSelectEmployeeForm::CheckBox1Click()
{
    ListedDeptId.clear();
    RefreshList();
}

// Chooses among three ranges. With the box checked, DeptId G001 gives "WHERE COMPANY_ID = ?" with
// G001 bound. With it clear, a node below level 0 gets the condition from CompanyLevelCondition,
// and level 0 or no selection gets no WHERE at all, so all employees are listed.
void TSelectEmployeeForm::RefreshList()
{
    if (Query_Select->Active() && ListedDeptId == DeptId)
        return;
    ListedDeptId = DeptId;
    TSqlCondition condition;
    TTreeNode *node = QXTreeView->Selected();
    // Tested before the level, so the box also narrows the root node to employees filed directly
    // under it.
    if (CheckBox1->isChecked())
        condition = TSqlCondition(QStringLiteral("COMPANY_ID = ?"), {DeptId});
    else if (node && TQXTreeView::Level(node) > 0)
        condition = CompanyLevelCondition(DeptId, TQXTreeView::Level(node), QString());
    QString sql = kBaseSql;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql();
    sql += kOrder;
    Query_Select->CloseData();
    // Text and values must come from the same condition, since the values fill its question marks
    // by position.
    Query_Select->SetStatement(db::BoundSql(sql, condition.values()));
    Query_Select->OpenData();
}

// Reached from the button, a double click in the grid, and F3 or Enter. A refusal shows the prompt
// and returns without accept, so the dialog stays open for another choice.
void TSelectEmployeeForm::Button_OKClick()
{
    if (AllowNoEmployee) {
        if (!QXTreeView->Selected()) {
            ShowPrompt(u("必须选择一个部门[节点]"));
            return;
        }
    } else if (!Query_Select->Active() || Query_Select->IsEmpty()) {
        ShowPrompt(u("必须选择一个人员记录"));
        return;
    }
    accept();
}

void TSelectEmployeeForm::Button_CancelClick()
{
    reject();
}

// Returning true keeps the key from the focused control, so Enter confirms even while the tree,
// the check box or the close button has the focus. Other keys go on to QDialog.
bool TSelectEmployeeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F3 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::handled(this, [this] { Button_OKClick(); })();
            return true;
        }
        if (key == Qt::Key_F12) {
            Button_CancelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TSelectEmployeeForm::PickEmployeeName(TSelectEmployeeForm *picker, QString &name)
{
    // With this off, OK demands an open, non-empty list, so there is a record to read the name
    // from. The flag stays off on the picker afterwards.
    picker->AllowNoEmployee = false;
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return false;
    name = picker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString();
    return true;
}

bool TSelectEmployeeForm::SelectEmployeeCondition(TSelectEmployeeForm *picker, QString &value,
                                                  TSqlCondition &condition)
{
    // Reset before the dialog runs, so a condition from an earlier search cannot survive Cancel.
    condition = TSqlCondition();
    ForceFocus(picker);
    if (picker->exec() == QDialog::Accepted) {
        const QString name = picker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))
                                 ->AsString();
        const QString id =
            picker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_ID"))->AsString();
        value = name;
        // The chosen values are bound, never written into the text.
        condition = TSqlCondition(QStringLiteral("EMPLOYEE_NAME = ? AND EMPLOYEE_ID = ?"),
                                  {name, id});
    }
    return true;
}
