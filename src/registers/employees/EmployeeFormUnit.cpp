/*
 * Shows the employees of the department selected in a tree and offers add, edit, move, delete,
 * find, print, settings and attachments on them. The configuration rows in QyFieldName drive the
 * field descriptions, which go alike to the query, the grid, the find dialog and the print list.
 * Selecting a node sets DeptId, and RefreshList joins that department with the find condition into
 * one statement; ListedDeptId remembers what is listed so that an unchanged choice is not queried
 * again. The constructor prepares all this without listing anything, and FormShow sets the insert
 * and edit values before it runs the first query. Adding and editing happen in a separate window
 * that works on the same Query.
 */
#include "registers/employees/EmployeeFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/members/AttachmentMembers.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/employees/DeptFormUnit.h"
#include "registers/employees/EditEmployeeFormUnit.h"
#include "registers/employees/EmployeeFieldsUnit.h"
#include "registers/employees/SetEmployeeFieldFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/popforms/SelectDeptFormUnit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

// Registers the window under its name during static initialisation, before any instance exists.
static const TProgramWindowRegistrar registrar(QStringLiteral("EmployeeForm"),
                                               OwnedWindow<TEmployeeForm>);

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

const QString kRoot = QStringLiteral("G001");
const QString kTable = QStringLiteral("QX_EMPLOYEE_TABLE");

// The columns of QX_EMPLOYEE_TABLE, which the insert names and the update writes.
QStringList tableColumns()
{
    // The insert, the update and the list order all take their columns from here.
    // COMPANY_DEPT_NAME must stay out: it is a lookup field of the query and not a column of the
    // table.
    QStringList columns{QStringLiteral("COMPANY_ID"), QStringLiteral("EMPLOYEE_RECORD_ID"),
                        QStringLiteral("EMPLOYEE_ID"), QStringLiteral("EMPLOYEE_NAME"),
                        QStringLiteral("EMPLOYEE_ORDER_ID")};
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("EMPLOYEE_DATE_FIELD%1").arg(i);
    for (int i = 1; i <= 12; ++i)
        columns << QStringLiteral("EMPLOYEE_TEXT_FIELD%1").arg(i);
    columns << QStringLiteral("EMPLOYEE_TEXT_NOTE");
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("EMPLOYEE_NUMBER_FIELD%1").arg(i);
    columns << QStringLiteral("EDIT_NAME") << QStringLiteral("EDIT_DATE")
            << QStringLiteral("CREATE_NAME") << QStringLiteral("CREATE_DATE");
    return columns;
}

TFieldsData field(const QString &name, const QString &caption, int width, const char *type,
                  const char *findType, bool required, bool visible, const char *footer = "")
{
    TFieldsData d;
    d.FieldName = name;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(findType);
    d.Required = required;
    d.Visible = visible;
    // The footer goes through the UTF-8 helper because it can be Chinese text such as 合计:, while
    // the type and find letters are plain ASCII.
    d.FooterKind = u(footer);
    return d;
}

TPrintFields printField(const QString &name, const QString &caption)
{
    return {name, caption, QStringLiteral("M"), true, true};
}

// The first-run template of the list shows the fields of the default layout.
const TReportKeyRegistrar printKey(QStringLiteral("EmployeeFormMaster"), [] {
    TReportKeyFields fields;
    // Reads the built-in rows and not the user's configuration, so the first template does not
    // depend on a window having been opened.
    for (const TFieldConfigRow &row : EmployeeFieldMember().DefaultRows)
        fields.Fields << printField(row.FieldName, row.DisplayName);
    return fields;
});

} // namespace

// Scans all employee codes and returns the highest leading number plus one, padded to five digits;
// with 00041 as the highest the result is 00042. An empty table gives 00001. An empty result means
// that the numbers have run out, and callers must test for it.
QString NextEmployeeId()
{
    qint64 highest = 0;
    auto st = db::Database::instance().prepare(
        QStringLiteral("SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE"));
    while (st.step()) {
        // Only the first five characters count: 00123A is taken as 123, while 12A has a letter
        // among them and is passed over. Shorter codes such as 7 count as well.
        const QString head = st.text(0).left(5);
        if (head.isEmpty())
            continue;
        bool digits = true;
        for (const QChar c : head)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digits)
            highest = std::max(highest, head.toLongLong());
    }
    // 99999 is the last number that fits in five digits; one more would widen the code to six, of
    // which this scan would then read only the first five.
    if (highest >= 99999)
        return {};
    return QStringLiteral("%1").arg(highest + 1, 5, 10, QLatin1Char('0'));
}

TEmployeeForm::TEmployeeForm(QWidget *owner) : TQXDForm(owner), DeptId(kRoot)
{
    setObjectName(QStringLiteral("EmployeeForm"));
    setWindowTitle(u("员工资料录入编辑窗口"));
    ComposeName = u("基本数据录入编辑");
    ProgramName = u("公司员工资料录入编辑");
    SizeToMainClient(QSize(1014, 690));

    // The list is never edited in place; navigation, settings and move are offered.
    button_save->hide();
    button_cancel->hide();
    for (TQXToolButton *b : {button_First, button_Prior, button_next, button_Last, Button_Other})
        b->show();
    Button_Other->setText(u("设 置"));
    button_check->setText(u("移动"));
    button_check->show();
    // 移动 is the data source's new button as well as its check button: both rights.
    DS->ButtonNew = button_check;
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };

    // The tree on the left; the condition bar, the list and the attachment buttons right.
    TListBodyStyle look = TListBodyStyle::WholeRows(220);
    look.TitleWidth = 782;
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    PanelShow = body.Busy;
    SetUpListGrid(DBGrid1, Query, QStringLiteral("EmployeeForm"),
                  QStringLiteral("SYS_EMPLOYEE_DBGRID_TABLE"));
    DBGrid1->HasFieldOrder = true;
    DBGrid1->SetDataSource(DS.get());
    SpeedButton3 = body.AddButton(QStringLiteral("SpeedButton3"), u("相关图片资料"));
    SpeedButton2 = body.AddButton(QStringLiteral("SpeedButton2"), u("相关电子文档资料"));
    connect(SpeedButton2, &QPushButton::clicked,
            ui::handled(SpeedButton2, [this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked,
            ui::handled(SpeedButton3, [this] { SpeedButton3Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid1, [this] { DBGrid1DblClick(); }));

    // The list query: every column, the department's name looked up beside it.
    CheckData = {querysetup::MakeCheck({{"EMPLOYEE_ID", "C"}},
                                       "SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE WHERE ",
                                       "EMPLOYEE_ID", true, "员工编号重复"),
                 querysetup::MakeCheck({{"EMPLOYEE_RECORD_ID", "C"}},
                                       "SELECT EMPLOYEE_RECORD_ID FROM QX_EMPLOYEE_TABLE WHERE ",
                                       "EMPLOYEE_RECORD_ID", true, "纪录编号重复")};
    CheckData[1].CheckAlways = true;
    Query->SetCheckData(CheckData);
    Query->SetTableName(kTable);
    const QStringList columns = tableColumns();
    // Each value is a parameter named after its column, for example :EMPLOYEE_NAME, so the names
    // and the values stay in step as long as both come from the same list.
    QStringList values;
    for (const QString &c : columns)
        values << QStringLiteral(":") + c;
    // The row is found by its old key values because the update itself may change COMPANY_ID and
    // EMPLOYEE_ID; matching on the new values would miss the row after a move or a changed code.
    const QString byOld = QStringLiteral("WHERE ") + querysetup::OldKeyCondition(
        {QStringLiteral("EMPLOYEE_RECORD_ID"), QStringLiteral("COMPANY_ID"), QStringLiteral("EMPLOYEE_ID")});
    UpdateSQL1->ModifySQL().SetLines(
        {QStringLiteral("UPDATE QX_EMPLOYEE_TABLE SET ") + querysetup::Assignments(columns), byOld});
    UpdateSQL1->InsertSQL().SetLines(
        {QStringLiteral("INSERT INTO QX_EMPLOYEE_TABLE (") + columns.join(QStringLiteral(", "))
             + QStringLiteral(")"),
         QStringLiteral("VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(")")});
    UpdateSQL1->DeleteSQL().SetLines(
        {QStringLiteral("DELETE FROM QX_EMPLOYEE_TABLE"), byOld});
    QyDept = OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                     QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE"));
    // The department name is looked up from QyDept by COMPANY_ID, so QyDept has to be open before
    // the list is and stay open while it is shown.
    TField *dept = Query->AddField(QStringLiteral("COMPANY_DEPT_NAME"), ftString, 40, fkLookup);
    dept->SetKeyFields(QStringLiteral("COMPANY_ID"));
    dept->SetLookupDataSet(QyDept.get());
    dept->SetLookupKeyFields(QStringLiteral("COMPANY_ID"));
    dept->SetLookupResultField(QStringLiteral("COMPANY_NAME"));
    Query->BeforeInsert = [this](TDataSet *) { QueryBeforeInsert(); };

    // The configuration, seeded with the default rows when empty.
    const QString configSql =
        QStringLiteral("SELECT  *  FROM  SYS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_ORDER");
    QyFieldName = OpenSql(QStringLiteral("ZIVavuRiroRizi"), configSql);
    // The query was opened on an empty table, so it is closed and opened again to see the rows
    // just seeded.
    if (QyFieldName->IsEmpty()) {
        SeedDefaultRows(EmployeeFieldMember());
        QyFieldName->Close();
        QyFieldName->Open();
    }

    // The dialog has to exist before ApplyFieldDescriptions runs, as that method hands it the
    // fields; QyFieldName must be open by then for the same reason.
    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = u("员工资料");
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &fieldName,
                                         TSqlCondition &condition) {
        FindFormDialogPopupWindow(value, id, fieldName, condition);
    };
    ConditionText.clear();
    AutoEmployeeId = GetSettingFlag(u("员工编号"));
    ApplyFieldDescriptions();

    SetUpListTree(QXTreeView, CurrentCompanyName, DeptTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    QXTreeView->OnCollapsed = [this](TQXTreeView *, TTreeNode *node) {
        QXTreeView->SetImageIndex(node, 0);
    };
    QXTreeView->BuildRoot();
    // Selecting the root reaches QXTreeViewChange, which sets DeptId and DeptName but runs no
    // query while the window is still hidden.
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
    ShowCondition();
}

TEmployeeForm::~TEmployeeForm()
{
    FormDestroy();
}

// Reduces a configured type name to the letter used in the field descriptions: Integer and Float
// become N, Date becomes D, and String or an unknown type becomes C.
QString TEmployeeForm::TypeLetter(const QString &fieldType)
{
    if (fieldType == QLatin1String("String"))
        return QStringLiteral("C");
    if (fieldType == QLatin1String("Integer") || fieldType == QLatin1String("Float"))
        return QStringLiteral("N");
    if (fieldType == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

void TEmployeeForm::BuildFieldDescriptions()
{
    // 38 is the largest case: 30 configured rows, one entry left empty and the 7 entries added at
    // the end. Raising the limit of 30 in the loop below means raising this number as well.
    FieldsData.assign(38, TFieldsData());
    PrintFields.clear();
    // SortCaptions and SortFields are parallel lists: the entry at one position names what the
    // other sorts by. Append to both or to neither.
    SortCaptions = {u("排列序号")};
    SortFields = {QStringLiteral("EMPLOYEE_ORDER_ID,EMPLOYEE_ID")};
    const QString idCaption = EmployeeFieldCaption(QStringLiteral("EMPLOYEE_ID"));
    const QString nameCaption = EmployeeFieldCaption(QStringLiteral("EMPLOYEE_NAME"));
    FieldsData[0] = field(QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_ID"), 0, "C", "",
                          true, false);
    FieldsData[1] = field(QStringLiteral("EMPLOYEE_RECORD_ID"), u("纪录编号"), 0, "C", "", true,
                          false);
    FieldsData[2] = field(QStringLiteral("EMPLOYEE_ID"), idCaption, 6, "C", "T", true, true,
                          "合计:");
    FieldsData[3] = field(QStringLiteral("EMPLOYEE_NAME"), nameCaption, 20, "C", "T", false, true,
                          "@Count");
    FieldsData[4] = field(QStringLiteral("COMPANY_DEPT_NAME"), u("任职部门"), 20, "C", "T", false,
                          true);
    // This is the print list for the case without configuration; the built-in columns are appended
    // to it further down. With configured rows it is cleared and filled from them.
    for (const char *name : {"EMPLOYEE_ID", "EMPLOYEE_NAME", "COMPANY_DEPT_NAME"}) {
        const QString n = QString::fromLatin1(name);
        const TFieldsData *d = nullptr;
        for (const TFieldsData &x : FieldsData)
            if (x.FieldName == n)
                d = &x;
        PrintFields << printField(n, d->DisplayName);
    }

    int next = 0;
    QyFieldName->First();
    const bool configured = !QyFieldName->IsEmpty();
    if (configured) {
        PrintFields.clear();
        // Configured rows are written from entry 0 on, over the entries set above. That is why
        // COMPANY_ID and EMPLOYEE_RECORD_ID are added once more at the end.
        for (; !QyFieldName->Eof() && next < 30; QyFieldName->Next(), ++next) {
            const QString name = QyFieldName->FieldByName(QStringLiteral("FIELD_NAME"))->AsString();
            const QString caption =
                QyFieldName->FieldByName(QStringLiteral("FIELD_DISPLAY_NAME"))->AsString();
            const QString letter =
                TypeLetter(QyFieldName->FieldByName(QStringLiteral("FIELD_TYPE"))->AsString());
            TFieldsData d;
            d.FieldName = name;
            d.DisplayName = caption;
            // The width is read as text and rounded to a whole number, so 12.5 becomes 13.
            d.Width = int(std::round(
                StrToMoney(QyFieldName->FieldByName(QStringLiteral("FIELD_DISPLAY_WIDTH"))->AsString())));
            d.FieldType = letter;
            d.FindType = QyFieldName->FieldByName(QStringLiteral("FIELD_FIND_TYPE"))->AsString();
            d.Visible = true;
            // Number columns are summed in the footer. The code and name columns then take the
            // label and the count instead, whatever type their rows carry.
            if (letter == QLatin1String("N"))
                d.FooterKind = QStringLiteral("@Sum");
            if (name == QLatin1String("EMPLOYEE_ID"))
                d.FooterKind = u("合计:");
            if (name == QLatin1String("EMPLOYEE_NAME"))
                d.FooterKind = QStringLiteral("@Count");
            FieldsData[size_t(next)] = d;
            PrintFields << printField(name, caption);
            // Stores the configured caption program-wide, which is how the edit window and the
            // pick lists come to show the same wording as this list.
            SetEmployeeFieldCaption(name, caption);
            // Rows marked 是 can be sorted by. With DateDescending on, EMPLOYEE_DATE_FIELD1 is
            // offered as EMPLOYEE_DATE_FIELD1 DESC, while other columns keep their plain name.
            if (QyFieldName->FieldByName(QStringLiteral("FIELD_ORDER_TYPE"))->AsString() == u("是")) {
                SortCaptions << caption;
                SortFields << ((name.contains(QLatin1String("_DATE")) && DateDescending)
                                   ? name + QStringLiteral(" DESC")
                                   : name);
            }
        }
        ++next; // one entry left empty
    } else {
        // Built-in columns follow the five entries set above, so they take 5 to 15 and the closing
        // seven take 16 to 22. No sort choice is added here, which leaves the order number as the
        // only one.
        next = 5;
        struct Builtin
        {
            const char *name, *caption;
            int width;
            const char *type, *find, *footer;
        };
        const Builtin builtins[] = {
            {"EMPLOYEE_TEXT_FIELD1", "性别", 6, "C", "DT", ""},
            {"EMPLOYEE_DATE_FIELD1", "出生日期", 10, "D", "D", ""},
            {"EMPLOYEE_TEXT_FIELD2", "身份证号", 20, "C", "T", ""},
            {"EMPLOYEE_TEXT_FIELD3", "文化水平", 20, "C", "DT", ""},
            {"EMPLOYEE_TEXT_FIELD4", "技术职称", 10, "C", "DT", ""},
            {"EMPLOYEE_TEXT_FIELD5", "工作职务", 10, "C", "DT", ""},
            {"EMPLOYEE_DATE_FIELD2", "任职日期", 10, "D", "D", ""},
            {"EMPLOYEE_TEXT_FIELD6", "联系电话", 10, "C", "DT", ""},
            {"EMPLOYEE_NUMBER_FIELD1", "养老保险", 10, "N", "T", "@Sum"},
            {"EMPLOYEE_NUMBER_FIELD2", "医疗保险", 10, "N", "T", "@Sum"},
            {"EMPLOYEE_TEXT_NOTE", "备注", 120, "C", "T", ""},
        };
        for (const Builtin &b : builtins) {
            FieldsData[size_t(next++)] = field(QString::fromLatin1(b.name), u(b.caption), b.width,
                                               b.type, b.find, false, true, b.footer);
            PrintFields << printField(QString::fromLatin1(b.name), u(b.caption));
            SetEmployeeFieldCaption(QString::fromLatin1(b.name), u(b.caption));
        }
    }
    FieldsData[size_t(next++)] = field(QStringLiteral("CREATE_NAME"), u("建档人员"), 0, "C", "T",
                                       false, true);
    FieldsData[size_t(next++)] = field(QStringLiteral("CREATE_DATE"), u("建档日期"), 0, "D", "D",
                                       false, true);
    FieldsData[size_t(next++)] = field(QStringLiteral("EDIT_NAME"), u("修改人员"), 0, "C", "T",
                                       false, true);
    FieldsData[size_t(next++)] = field(QStringLiteral("EDIT_DATE"), u("修改日期"), 0, "D", "D",
                                       false, true);
    FieldsData[size_t(next++)] = field(QStringLiteral("EMPLOYEE_RECORD_ID"), u("纪录编号"), 0,
                                       "C", "", true, false);
    FieldsData[size_t(next++)] = field(QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_ID"),
                                       0, "C", "", true, false);
    // The order number is shown as text when the columns are configured, and is a hidden number
    // otherwise.
    FieldsData[size_t(next++)] = field(QStringLiteral("EMPLOYEE_ORDER_ID"), u("排列序号"), 0,
                                       configured ? "C" : "N", "", true, configured);
}

// Rebuilds the descriptions and hands the same set to the query, the grid and the find dialog, so
// the three agree on the columns. Call it again whenever QyFieldName has been reopened.
void TEmployeeForm::ApplyFieldDescriptions()
{
    BuildFieldDescriptions();
    // The empty entries are dropped for the receivers, which look fields up by name.
    FieldsData.erase(std::remove_if(FieldsData.begin(), FieldsData.end(),
                                    [](const TFieldsData &d) { return d.FieldName.isEmpty(); }),
                     FieldsData.end());
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

// Puts the fields of the open query into the configured order, then the order number and the audit
// columns. It needs an active query, so RefreshList calls it after each opening.
void TEmployeeForm::OrderQueryFields()
{
    if (!Query->Active())
        return;
    QStringList order;
    for (QyFieldName->First(); !QyFieldName->Eof(); QyFieldName->Next())
        order << QyFieldName->FieldByName(QStringLiteral("FIELD_NAME"))->AsString();
    if (order.isEmpty())
        order = {QStringLiteral("EMPLOYEE_ID"),          QStringLiteral("EMPLOYEE_NAME"),
                 QStringLiteral("COMPANY_DEPT_NAME"),    QStringLiteral("EMPLOYEE_DATE_FIELD1"),
                 QStringLiteral("EMPLOYEE_TEXT_FIELD1"), QStringLiteral("EMPLOYEE_TEXT_FIELD2"),
                 QStringLiteral("EMPLOYEE_TEXT_NOTE")};
    order << QStringLiteral("EMPLOYEE_ORDER_ID") << QStringLiteral("EDIT_NAME")
          << QStringLiteral("EDIT_DATE") << QStringLiteral("CREATE_NAME")
          << QStringLiteral("CREATE_DATE");
    // The index advances only for a field that is found, so a configured name missing from the
    // query leaves no gap.
    int k = 0;
    for (const QString &name : std::as_const(order))
        if (TField *f = Query->FindField(name))
            f->SetIndex(k++);
    for (const char *name :
         {"EMPLOYEE_ID", "EMPLOYEE_NAME", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *f = Query->FindField(QString::fromLatin1(name)))
            f->SetVisible(true);
}

void TEmployeeForm::FormShow()
{
    TQXDForm::FormShow();
    // The lists are emptied first because the window can be shown more than once and the entries
    // below would otherwise pile up.
    m_insert.clear();
    m_edit.clear();
    SetAuditValues(m_insert, m_edit);
    TInsertData recordId;
    recordId.FieldName = QStringLiteral("EMPLOYEE_RECORD_ID");
    recordId.DisplayName = u("纪录编号");
    recordId.Kind = QStringLiteral("T");
    recordId.Width = 12;
    // Tells whether a record number is already taken by counting the rows that carry it; one row
    // is enough to refuse it.
    recordId.InUse = [](const QString &id) {
        return db::Database::instance()
                   .value(QStringLiteral("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE WHERE "
                                         "EMPLOYEE_RECORD_ID = :ID"),
                          {{"ID", id}})
                   .toLongLong()
               > 0;
    };
    TInsertData order;
    order.FieldName = QStringLiteral("EMPLOYEE_ORDER_ID");
    order.DisplayName = u("排列序号");
    order.Kind = QStringLiteral("C");
    // The record number and the order number go in front of the audit values. The employee code is
    // appended last, and QueryBeforeInsert relies on that position: nothing may be added after it.
    m_insert.insert(m_insert.begin(), {recordId, order});
    if (AutoEmployeeId)
        m_insert.push_back(GivenValue("EMPLOYEE_ID"));
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    Button_Other->setVisible(IsAdministrator);
    RefreshList();
}

// Runs before each insert and puts the next free code into the last entry of m_insert, which is
// the employee code only when AutoEmployeeId is on. Without that setting, or before FormShow has
// filled the list, it does nothing.
void TEmployeeForm::QueryBeforeInsert()
{
    if (!AutoEmployeeId || m_insert.empty())
        return;
    const QString next = NextEmployeeId();
    // An empty number means that 99999 is in use. The insert is abandoned here so that no employee
    // is started with a blank code.
    if (next.isEmpty()) {
        ShowPrompt(u("员工编号已用完(最大99999)，不能再自动生成员工编号"));
        Abort();
    }
    m_insert.back().Value = next;
}

void TEmployeeForm::ShowCondition()
{
    QX3DLabel1->SetCaption(u("查找条件：") + ConditionText);
}

void TEmployeeForm::QXTreeViewChange(TTreeNode *node)
{
    // With no node selected the list is closed and DeptId returns to the root, so it still holds a
    // usable code.
    if (!node) {
        Query->CloseData();
        DeptId = kRoot;
        return;
    }
    DeptId = QXTreeView->GetNodeID(node);
    DeptName = QXTreeView->GetNodeName(node);
    // The list follows the tree once the window is up; the first list waits for its show.
    if (isVisible())
        RefreshList();
}

// Lists the employees of the selected department and below it, narrowed by the find condition. If
// the query is open and already shows DeptId, only the condition text is refreshed; a caller that
// needs a new query for the same department must clear ListedDeptId or close the query first.
void TEmployeeForm::RefreshList()
{
    if (Query->Active() && ListedDeptId == DeptId) {
        ShowCondition();
        return;
    }
    TTreeNode *node = QXTreeView->Selected();
    // The root has level 0 and adds no department condition, so it lists the employees of the
    // whole company; deeper nodes are limited by code and level.
    const int level = node ? TQXTreeView::Level(node) : 0;
    const TSqlCondition tree =
        level > 0 ? CompanyLevelCondition(DeptId, level, QString()) : TSqlCondition();
    ListedDeptId = DeptId;
    const TSqlCondition where = EmployeeCondition.andWith(tree);
    QString sql = QStringLiteral("SELECT * FROM QX_EMPLOYEE_TABLE ");
    // The statement text and its values stay separate until BoundSql joins them, so the search
    // values are bound and not pasted into the SQL. The WHERE is left out when neither a search
    // nor a department limits the list.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql();
    AskListOrder(SortClause, SortCaptions, SortFields, tableColumns(),
                 QStringLiteral(" ORDER BY EMPLOYEE_ID,EMPLOYEE_NAME"));
    Query->DisableControls();
    try {
        Query->CloseData();
        // The departments are read again before the list opens, so that names changed in the
        // meantime show up in the lookup column.
        QyDept->Close();
        QyDept->Open();
        Query->SetStatement(db::BoundSql(sql + SortClause, where.values()));
        Query->OpenData();
        OrderQueryFields();
    } catch (...) {
        // DisableControls must be undone on the failing path too, otherwise the grid would stay
        // frozen after the error has been reported.
        Query->EnableControls();
        ShowCondition();
        throw;
    }
    Query->EnableControls();
    // The grid columns are applied only once the query is open and its fields have been put in
    // order.
    if (Query->Active())
        DBGrid1->ApplyColumns();
    ShowCondition();
}

// Offers remembered values for the twelve free text columns: EMPLOYEE_TEXT_FIELD3 opens the list
// PickEmployeeTextField3 under that column's caption. The other columns, the note among them, and
// numbers outside 1 to 12 leave value and id untouched.
void TEmployeeForm::FindFormDialogPopupWindow(QString &value, QString &id, QString &fieldName,
                                              TSqlCondition &)
{
    static const QString stem = QStringLiteral("EMPLOYEE_TEXT_FIELD");
    if (!fieldName.startsWith(stem))
        return;
    bool ok = false;
    const int n = fieldName.mid(stem.size()).toInt(&ok);
    if (!ok || n < 1 || n > 12)
        return;
    PickRememberedValue(QStringLiteral("PickEmployeeTextField%1").arg(n), value, id,
                        EmployeeFieldCaption(fieldName));
}

void TEmployeeForm::button_findClick(QObject *)
{
    // When the dialog returns false, the list stays as it is.
    if (!FindFormDialog->AskCondition(EmployeeCondition, ConditionText))
        return;
    // The department has not changed, so ListedDeptId is cleared to make RefreshList run the new
    // condition. The sort clause is dropped with it.
    ListedDeptId.clear();
    SortClause.clear();
    RefreshList();
}

// Opens the edit window on this list's own Query, so what is saved there is already in the list's
// data set. With both flags false it opens for viewing.
void TEmployeeForm::OpenEditWindow(bool add, bool edit)
{
    // The form lives on the stack and ends with this method. Its fields must be set before
    // ShowOverList, because its FormShow reads them.
    TEditEmployeeForm form;
    form.DeptId = DeptId;
    form.DeptName = GetCompanyPathName(DeptId);
    form.AddOnShow = add;
    form.EditOnShow = edit;
    form.ShowOverList(Query, Rights, QyFieldName.get(), &CheckData);
}

// A node must be selected because a new employee is filed under DeptId, the department of that
// node.
void TEmployeeForm::button_addClick(QObject *)
{
    if (!Query->Active() || !Rights.Add)
        return;
    if (!QXTreeView->Selected()) {
        ShowPrompt(u("必须选择一个部门名称节点"));
        return;
    }
    OpenEditWindow(true, false);
}

void TEmployeeForm::button_editClick(QObject *)
{
    if (!Query->Active() || !Rights.Edit)
        return;
    if (!QXTreeView->Selected()) {
        ShowPrompt(u("必须选择一个部门名称节点"));
        return;
    }
    if (Query->IsEmpty()) {
        ShowPrompt(u("没有员工资料"));
        return;
    }
    OpenEditWindow(false, true);
}

void TEmployeeForm::DBGrid1DblClick()
{
    TTreeNode *root = QXTreeView->Root();
    // A root without children means that no department has been entered yet, so the user is sent
    // to the department window first.
    if (root && root->childCount() == 0) {
        ShowPrompt(u("必须先在“基本数据录入编辑”菜单下打开“单位部门资料录入编辑”窗口输入部门名称资料"));
        return;
    }
    TTreeNode *node = QXTreeView->Selected();
    // The root is accepted here as long as the list has rows to look at; an empty list on the root
    // asks for a department instead.
    if (!node || (node == root && Query->IsEmpty())) {
        ShowPrompt(u("必须选择一个部门名称节点"));
        return;
    }
    OpenEditWindow(false, false);
}

// Moves the current employee to another department by rewriting COMPANY_ID through the query. It
// needs both the add and the verify right, and an employee with a code.
void TEmployeeForm::button_checkClick(QObject *sender)
{
    TQXDForm::button_checkClick(sender);
    if (!Query->Active() || Query->IsEmpty() || !Rights.Add || !Rights.Verify)
        return;
    if (Query->FieldByName(QStringLiteral("EMPLOYEE_ID"))->AsString().isEmpty()) {
        ShowPrompt(u("没有员工记录"));
        return;
    }
    // The picker is created on first use and kept for later moves. Its root name is set each time,
    // because the company name can change while this window is open.
    if (!DeptPicker)
        DeptPicker = std::make_unique<TSelectDeptForm>();
    DeptPicker->RootId = kRoot;
    DeptPicker->RootName = CurrentCompanyName;
    ForceFocus(DeptPicker.get());
    // Choosing the department the employee already has writes nothing.
    if (DeptPicker->exec() == QDialog::Accepted
        && DeptPicker->DeptId != Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString()) {
        // Internal is set just for this write and has to be reset on both ways out, hence the
        // catch that also cancels an unfinished edit before passing the error on.
        Query->Internal = true;
        try {
            Query->ModifyData();
            Query->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(DeptPicker->DeptId);
            // The name is set beside the code so that the row shows its new department; the update
            // statement writes only the code.
            Query->FieldByName(QStringLiteral("COMPANY_DEPT_NAME"))->SetAsString(DeptPicker->DeptName);
            Query->PostData();
        } catch (...) {
            Query->Internal = false;
            if (Query->State() == dsEdit)
                Query->CancelData();
            throw;
        }
        Query->Internal = false;
    }
    // Makes sure that the list is not left in edit state when the method ends.
    if (Query->State() == dsEdit)
        Query->CancelData();
}

void TEmployeeForm::button_deleteClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Delete)
        return;
    if (!AskYesNo(u("请确认是否删除")))
        return;
    // The three keys are read before anything is deleted, as the delete goes straight to the
    // database and not through the query.
    const QString recordId = Query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
    const QString employeeId = Query->FieldByName(QStringLiteral("EMPLOYEE_ID"))->AsString();
    const QString companyId = Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
    // The employee row, its document and picture rows and the rows whose employee is gone
    // go in one transaction; their copies are removed only after it is committed. The
    // engine's refusal of the employee row itself passes on to the exception handler.
    attachments::TOwnerDeleteFailure failure = attachments::TOwnerDeleteFailure::None;
    // The callback can only answer true or false, so a database error is kept here, false is
    // returned to undo the transaction, and the error is raised again afterwards with its own
    // message.
    std::exception_ptr refused;
    const bool deleted = attachments::DeleteOwnerWithAttachments(
        QStringLiteral("EMPLOYEE"), recordId,
        [&] {
            try {
                db::Database::instance().execExpectingRow(
                    QStringLiteral("DELETE FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = :R "
                                   "AND EMPLOYEE_ID = :E AND COMPANY_ID = :C"),
                    {{"R", recordId}, {"E", employeeId}, {"C", companyId}});
            } catch (const EDatabaseError &) {
                refused = std::current_exception();
                return false;
            }
            return true;
        },
        &failure);
    // Raised once everything has gone back.
    if (refused)
        std::rethrow_exception(refused);
    if (!deleted) {
        using F = attachments::TOwnerDeleteFailure;
        if (failure == F::Documents || failure == F::Pictures)
            ShowPrompt(failure == F::Documents ? u("该员工的电子文档记录删除过程发生错误")
                                               : u("该员工的图片记录删除过程发生错误"));
        return;
    }
    const int row = Query->RecNo();
    Query->DisableControls();
    // The query does not know of the direct delete and has to be refreshed. The cursor then
    // returns to the same row number, limited to the new count: after deleting row 5 of 5 it
    // stands on row 4.
    Query->Refresh();
    if (!Query->IsEmpty())
        Query->SetRecNo(std::min(row, Query->RecordCount()));
    Query->EnableControls();
}

void TEmployeeForm::button_printClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The name EmployeeFormMaster is the key under which the first-run template is registered
    // above; the two must stay equal. PrintFields comes from the last BuildFieldDescriptions.
    TListPrint print{QStringLiteral("EmployeeFormMaster"), u("设置员工资料报表(报表模版)"),
                     QStringLiteral("EmployeeForm"), u("员工资料"), PrintFields, Rights, Query};
    print.Run = RunPrintChooser;
    PrintList(print);
}

void TEmployeeForm::Button_OtherClick(QObject *)
{
    if (!IsAdministrator) {
        ShowPrompt(u("只有系统管理员才能设置"));
        return;
    }
    bool changed = false;
    {
        TSetEmployeeFieldForm settings;
        settings.FieldData = QyFieldName.get();
        ForceFocus(&settings);
        settings.exec();
        // The result is copied out because the form ends with this block. It borrows QyFieldName,
        // so it is gone before that query is closed and reopened below.
        changed = settings.Changed;
    }
    if (!changed)
        return;
    // The order matters: the configuration is read again first, the list is closed and the stored
    // grid layouts are dropped, and only then are the new descriptions applied and the list opened
    // with them.
    WhileListBusy(PanelShow, [this] {
        QyFieldName->Close();
        QyFieldName->Open();
        Query->CloseData();
        DBGrid1->ClearLayoutAllUsers();
        DBGrid1->MarkNotLaidOut();
        ApplyFieldDescriptions();
        ListedDeptId.clear();
        RefreshList();
    });
}

// Opens the documents or pictures of the current employee, keyed by the record number. With no
// current employee the key and headings stay empty, and the refusal text goes along for that case.
void TEmployeeForm::OpenAttachments(int kind, QPushButton *button, const QString &refusal)
{
    TAttachmentOpening opening;
    opening.Button = button;
    opening.OwnerRows = Query;
    opening.Refusal = refusal;
    opening.Rights = Rights;
    if (Query->Active() && !Query->IsEmpty()) {
        // The banner names the employee's own department, then the employee.
        opening.OwnerKey = Query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
        opening.HeadingText1 =
            GetCompanyPathName(Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString());
        opening.HeadingText2 = Query->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString();
    }
    OpenAttachmentList(AttachmentMember(QStringLiteral("EMPLOYEE"), TAttachmentKind(kind)),
                       opening);
}

void TEmployeeForm::SpeedButton2Click()
{
    // The kind travels as an int and is turned back into TAttachmentKind by OpenAttachments, so
    // only values of that enumeration may be passed.
    OpenAttachments(int(TAttachmentKind::Document), SpeedButton2,
                    u("没有员工记录，不能有员工电子文档"));
}

void TEmployeeForm::SpeedButton3Click()
{
    OpenAttachments(int(TAttachmentKind::Picture), SpeedButton3,
                    u("没有员工记录,不能有员工图片资料"));
}
