/*
 * Lets the user pick a stored report template and print, preview, design, delete or export with
 * it. The opener fills the inputs before the first show, because FormShow then turns them into
 * runtime bindings, button states and the template list. m_rows runs parallel to the radio buttons
 * and m_current is the row being worked on. Print, preview, change and delete go through
 * prepareRun, which sets m_current; printing and preview then load that template into
 * ReportRunTime1 before running it. The functions in printtemplates do the list and deletion work
 * in the database and on disk.
 */
#include "report/chooser/SelectPrintTableFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/data/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/WindowFrame.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/xls/DatasetToExcel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace printtemplates {

// The match is case-sensitive: "BX202001010001" passes, "bx202001010001" does not. The id doubles
// as a file name, so LoadTemplate and Delete test it before they touch the file.
bool IsTemplateId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^(BX)?[0-9]{12}$"));
    return pattern.match(id).hasMatch();
}

// An unknown key gives an empty string, which Delete skips. Several keys may share one table, so a
// table name does not lead back to a single key.
QString TableForKey(const QString &reportKey)
{
    static const QHash<QString, QString> tables{
        {QStringLiteral("SelectClientChangeForm"), QStringLiteral("SYS_PRINT_EMPLOYEE_TABLE")},
        {QStringLiteral("SelectEditEndproductCheck"), QStringLiteral("SYS_PRINT_ENDPRODUCT_CHECK_TABLE")},
        {QStringLiteral("ShowProviderStockFindForm"), QStringLiteral("SYS_PRINT_STOCK_ENDPRODUCT_TABLE")},
        {QStringLiteral("SelectStockEndproduct"), QStringLiteral("SYS_PRINT_STOCK_ENDPRODUCT_TABLE")},
        {QStringLiteral("ShowClientSellFindForm"), QStringLiteral("SYS_PRINT_SELL_ENDPRODUCT_TABLE")},
        {QStringLiteral("SelectSellEndproduct"), QStringLiteral("SYS_PRINT_SELL_ENDPRODUCT_TABLE")},
        {QStringLiteral("ShowClientSellEndproductForm"), QStringLiteral("SYS_PRINT_SHOW_SELL_CLIENT_TABLE")},
        {QStringLiteral("ShowIntoOutEndproductForm"), QStringLiteral("SYS_PRINT_SHOW_INTO_OUT_TABLE")},
        {QStringLiteral("SelectIntoOutEndproduct"), QStringLiteral("SYS_PRINT_INTO_ENDPRODUCT_TABLE")},
    };
    return tables.value(reportKey);
}

// A table name cannot be a bound parameter, so callers paste it into their SQL text; this fixed
// list decides which names may get there. Case is ignored, and the table must also exist in the
// open database, as a listed name alone does not prove that.
bool IsTemplateTable(const QString &table)
{
    static const QStringList tables{
        QStringLiteral("SYS_PRINT_EMPLOYEE_TABLE"), QStringLiteral("SYS_PRINT_ENDPRODUCT_CHECK_TABLE"),
        QStringLiteral("SYS_PRINT_STOCK_ENDPRODUCT_TABLE"), QStringLiteral("SYS_PRINT_SELL_ENDPRODUCT_TABLE"),
        QStringLiteral("SYS_PRINT_SHOW_SELL_CLIENT_TABLE"), QStringLiteral("SYS_PRINT_SHOW_INTO_OUT_TABLE"),
        QStringLiteral("SYS_PRINT_INTO_ENDPRODUCT_TABLE"), QStringLiteral("SYS_PRINT_DATA_TABLE"),
    };
    return tables.contains(table.toUpper()) && db::Database::instance().tableExists(table);
}

QList<TPrintTemplateRow> Rows(const QString &reportKey)
{
    QList<TPrintTemplateRow> rows;
    // ROWID settles the order among rows of the same type. The order matters because a row's
    // position becomes its radio button's index.
    db::Statement st = db::Database::instance().prepare(QStringLiteral(
        "SELECT PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE FROM SYS_PRINT_NAME_TABLE "
        "WHERE PRINT_INDEX = :PRINT_INDEX ORDER BY PRINT_TYPE, ROWID"));
    st.bind(QStringLiteral("PRINT_INDEX"), reportKey);
    // The selected columns follow the member order of TPrintTemplateRow; a change to one needs the
    // same change in the other.
    while (st.step())
        rows.append({st.text(0), st.text(1), st.text(2), st.text(3)});
    return rows;
}

bool Delete(const TPrintTemplateRow &row, const QString &folder, const QString &table,
            TDeleteScope scope)
{
    db::Database &db = db::Database::instance();
    // `id` reaches the content, which is stored by template id alone, while `key` reaches a single
    // list entry. If keys A and B both list one id, deleting it under A counts one other row, so
    // the content stays for B.
    const db::Params id{{QStringLiteral("PRINT_ID"), row.PrintId}};
    const db::Params key{{QStringLiteral("PRINT_INDEX"), row.PrintIndex},
                         {QStringLiteral("PRINT_ID"), row.PrintId}};
    // The content goes with the row, unless a row of another key still names it.
    const bool withContent =
        scope == TDeleteScope::RowAndContent
        && db.value(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :PRINT_ID "
                                   "AND PRINT_INDEX <> :PRINT_INDEX"),
                    key).toInt() == 0;
    {
        // The block ends the life of the transaction steps before the file is touched. Each early
        // return leaves without reaching Commit.
        TTransactionSteps steps;
        if (withContent) {
            // The content may sit in the opener's table or in the one tied to the report key, so
            // both are cleared. A name given twice, even in different case, is handled once, and
            // unknown or absent tables are left out.
            QStringList tables;
            for (const QString &t : {table, TableForKey(row.PrintIndex)})
                if (!t.isEmpty() && !tables.contains(t, Qt::CaseInsensitive) && IsTemplateTable(t))
                    tables << t;
            for (const QString &t : tables)
                if (!steps.Exec(QStringLiteral("报表模板删除过程发生错误"),
                                QStringLiteral("DELETE FROM %1 WHERE PRINT_ID = :PRINT_ID").arg(t), id))
                    return false;
        }
        if (!steps.Exec(QStringLiteral("数据库操作过程发生错误"),
                        QStringLiteral("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = :PRINT_INDEX "
                                       "AND PRINT_ID = :PRINT_ID"),
                        key))
            return false;
        if (!steps.Commit())
            return false;
    }
    // The file only after the rows are gone for good; a missing file is no error.
    if (withContent && !folder.isEmpty() && IsTemplateId(row.PrintId))
        QFile::remove(QDir(folder).filePath(row.PrintId));
    return true;
}

} // namespace printtemplates

// Builds the controls, their connections and the default hooks. Nothing here reads the inputs,
// since the opener sets them after construction.
TSelectPrintTableForm::TSelectPrintTableForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印报表选择窗口"));
    setFixedSize(393, 270);
    ui::placeCentredOnScreen(this);
    RadioGroup = new TRadioGroup(this);
    // Every title stays readable and can be chosen however many templates the key holds: the
    // list scrolls in the window's fixed size.
    auto *titles = new QScrollArea(this);
    titles->setObjectName(QStringLiteral("TitleList"));
    titles->setFrameShape(QFrame::NoFrame);
    titles->setWidgetResizable(true);
    titles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titles->setWidget(RadioGroup);
    CheckBox_FullPage = new QCheckBox(QStringLiteral("不满整页按整页打印"), this);
    Button_New = smalldialogs::makeButton(QStringLiteral("新增报表"), this, QStringLiteral("Button_New"));
    Button_Change = smalldialogs::makeButton(QStringLiteral("修改报表"), this, QStringLiteral("Button_Change"));
    Button_Delete = smalldialogs::makeButton(QStringLiteral("删除报表"), this, QStringLiteral("Button_Delete"));
    Button_Preview = smalldialogs::makeButton(QStringLiteral("打印预览"), this, QStringLiteral("Button_Preview"));
    Button_Print = smalldialogs::makeButton(QStringLiteral("打印[F11]"), this, QStringLiteral("Button_Print"));
    Button_Excel = smalldialogs::makeButton(QStringLiteral("导到Excel"), this, QStringLiteral("Button_Excel"));
    Button_Close = smalldialogs::makeButton(QStringLiteral("关闭[F12]"), this, QStringLiteral("Button_Close"));
    using namespace dialoglayout;
    column(this, {{titles, 1},
                  CheckBox_FullPage,
                  buttonRow({Button_New, Button_Change, Button_Delete}),
                  buttonRow({Button_Preview, Button_Print, Button_Excel, Button_Close})});
    // Export is opt-in: the opener enables this button before showing the window, otherwise
    // FormShow hides it.
    Button_Excel->setEnabled(false);
    // Both this hook and ChooseXlsFile get a modal dialog as default, and a caller may replace
    // them before the window runs.
    OpenDesigner = [](TKeslonForm &designer) { designer.exec(); };

    QXExcel = new TQXExcel(this);
    DatasetToExcel1 = new TDatasetToExcel(this);
    ReportRunTime1 = new TReportRunTime(this);
    ChooseXlsFile = [this](const QString &preset) {
        // A name typed without its extension gets ".XLS".
        QFileDialog dialog(this, QString(), preset, QStringLiteral("Excl文件 (*.XLS)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("XLS"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };

    connect(Button_Print, &QPushButton::clicked, this, [this] { Button_PrintClick(); });
    connect(Button_Preview, &QPushButton::clicked, this, [this] { Button_PreviewClick(); });
    connect(Button_Delete, &QPushButton::clicked, this, [this] { Button_DeleteClick(); });
    connect(Button_New, &QPushButton::clicked, this, [this] { Button_NewClick(); });
    connect(Button_Change, &QPushButton::clicked, this, [this] { Button_ChangeClick(); });
    connect(Button_Excel, &QPushButton::clicked, this, [this] { Button_ExcelClick(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked rather than toggled: setChecked in FormShow does not emit clicked, so
    // loading the stored setting does not write it back.
    connect(CheckBox_FullPage, &QCheckBox::clicked, this, [this] { CheckBox_FullPageClick(); });
    // F11 and F12 anywhere in the window, each only through its visible, enabled button.
    for (auto [key, target] : {std::pair{Qt::Key_F11, Button_Print}, std::pair{Qt::Key_F12, Button_Close}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // A plain copy of the pointer, because a structured binding cannot be captured by a lambda
        // before C++20.
        QPushButton *b = target;
        connect(shortcut, &QShortcut::activated, this, [b] {
            if (b->isVisible() && b->isEnabled())
                b->click();
        });
    }
}

TSelectPrintTableForm::~TSelectPrintTableForm() = default;

void TSelectPrintTableForm::OfferDataSet(const QString &name, TDataSet *dataSet)
{
    ReportRunTime1->OfferDataSet(name, dataSet);
}

void TSelectPrintTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive several show events, for instance after being hidden. The flag keeps
    // the setup to the first, so a later one does not reset the user's choice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TSelectPrintTableForm::FormShow()
{
    // Each binding is wrapped as a script line: "M,StockForm.Query" becomes
    // "SetDataSet(M,StockForm.Query);". An empty SecondBinding, as in a single-list print, adds no
    // line.
    QStringList bindings;
    for (const QString &binding : {FirstBinding, SecondBinding})
        if (!binding.isEmpty())
            bindings << QStringLiteral("SetDataSet(") + binding + QStringLiteral(");");
    ReportRunTime1->SetSetData(bindings);
    ReportRunTime1->UnbindAll(); // bound again at each run
    ReportRunTime1->DefaultDataSet = ListDataSet;
    if (!Button_Excel->isEnabled()) {
        Button_Excel->hide();
    }
    // The shared templates are added and changed by the opener's add and edit rights.
    Button_New->setEnabled(Rights.Add);
    Button_Change->setEnabled(Rights.Edit);
    Button_Delete->setEnabled(Rights.Delete);
    Button_Print->setEnabled(Rights.Print);
    Button_Preview->setEnabled(Rights.Print);
    // Without a report key there is nothing to look up, so the list stays empty and prepareRun
    // later refuses with its text for an empty list.
    if (ReportKey.isEmpty()) {
        ShowPrompt(QStringLiteral("没有GPRINT_INDEX"));
        return;
    }
    FillTemplateList();
    CheckBox_FullPage->setChecked(GetSettingFlag(QStringLiteral("整页打印")));
}

// Reads the list anew and selects its first entry, so an earlier choice is not kept. Returns false
// when the key has no templates.
bool TSelectPrintTableForm::FillTemplateList()
{
    m_rows = printtemplates::Rows(ReportKey);
    RadioGroup->ClearItems();
    for (const TPrintTemplateRow &row : std::as_const(m_rows))
        RadioGroup->AddItem(row.PrintName);
    if (!m_rows.isEmpty())
        RadioGroup->SetItemIndex(0);
    // Kept in step with the radio group: row 0 when there is one, otherwise -1, which LoadTemplate
    // rejects.
    m_current = m_rows.isEmpty() ? -1 : 0;
    return !m_rows.isEmpty();
}

// The first row with this title wins, ignoring case. When none matches, m_current keeps its former
// value.
bool TSelectPrintTableForm::LocateTemplate(const QString &title)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].PrintIndex.compare(ReportKey, Qt::CaseInsensitive) == 0
            && m_rows[i].PrintName.compare(title, Qt::CaseInsensitive) == 0) {
            m_current = i;
            return true;
        }
    return false;
}

// The opener's folder comes first, then the program's database folder, then the directory of the
// open database. Unlike TemplateFolder, the result does not tell which storage the opener uses.
QString TSelectPrintTableForm::contentFolder() const
{
    if (!TemplateFolder.isEmpty())
        return TemplateFolder;
    return DatabaseFolder.isEmpty() ? db::Database::instance().directory() : DatabaseFolder;
}

bool TSelectPrintTableForm::LoadTemplate()
{
    if (m_current < 0 || m_current >= m_rows.size())
        return false;
    const TPrintTemplateRow &row = m_rows[m_current];
    // The type decides which field list the runtime gets, and it is set before the template is
    // read. A type other than "M" or "MD" has no list, so loading stops.
    if (row.PrintType == QStringLiteral("M"))
        ReportRunTime1->PrintFields = SingleFields;
    else if (row.PrintType == QStringLiteral("MD"))
        ReportRunTime1->PrintFields = MasterDetailFields;
    else {
        ShowPrompt(QStringLiteral("没有打印字段列表"));
        return false;
    }
    TemplateId = row.PrintId;
    // The storage is chosen by TemplateFolder alone: when both a folder and a table are given, the
    // folder wins.
    const bool fileStorage = !TemplateFolder.isEmpty();
    const QString folder = contentFolder();
    const QString path = QDir(folder).filePath(row.PrintId);

    // Only the opener's own storage: a template saved through a window of the other storage is
    // reported missing here.
    auto fromFile = [&]() -> int {
        if (!printtemplates::IsTemplateId(row.PrintId) || folder.isEmpty() || !QFile::exists(path))
            return -1;
        return ReportRunTime1->SetReportFile(path) ? 1 : 0;
    };
    auto fromTable = [&]() -> int {
        if (!printtemplates::IsTemplateTable(TemplateTable))
            return -1;
        db::Statement st = db::Database::instance().prepare(
            QStringLiteral("SELECT PRINT_TABLE FROM %1 WHERE PRINT_ID = :PRINT_ID").arg(TemplateTable));
        st.bind(QStringLiteral("PRINT_ID"), row.PrintId);
        if (!st.step())
            return -1;
        return ReportRunTime1->LoadTemplateFromStream(st.value(0).toByteArray(), 0) ? 1 : 0;
    };
    const int found = fileStorage ? fromFile() : fromTable();
    if (found > 0)
        return true;
    if (found < 0) {
        if (fileStorage)
            ShowPrompt(QStringLiteral("报表模版文件:") + path + QStringLiteral("\r\n没有找到报表模版文件"));
        else
            ShowPrompt(QStringLiteral("数据库里没有找到报表模版文件"));
    }
    return false;
}

bool TSelectPrintTableForm::prepareRun(const QString &emptyText, const QString &noChoice,
                                       const QString &notFound)
{
    // The three texts belong to three cases tested in turn: no templates at all, none selected,
    // and a selected title that matches no row. On true, m_current is a valid index into m_rows.
    if (m_rows.isEmpty()) {
        ShowPrompt(emptyText);
        return false;
    }
    const int index = RadioGroup->ItemIndex();
    if (index < 0) {
        ShowPrompt(noChoice);
        return false;
    }
    // The row picked, also where an earlier row of the key carries the same title (finding
    // the first of them would print, change or delete a template the user did not pick).
    if (index < m_rows.size() && m_rows[index].PrintIndex.compare(ReportKey, Qt::CaseInsensitive) == 0
        && m_rows[index].PrintName.compare(RadioGroup->Item(index), Qt::CaseInsensitive) == 0) {
        m_current = index;
        return true;
    }
    // Reached when the row at that index does not agree with the button's title or the report key;
    // the title is then searched for in the whole list.
    if (!LocateTemplate(RadioGroup->Item(index))) {
        ShowPrompt(notFound);
        return false;
    }
    return true;
}

// Common path of print and preview: check the output, load the template, set the run's options,
// then call `run`. Any failed step returns before `run` is called.
void TSelectPrintTableForm::runWithListKept(bool paper, const std::function<void()> &run)
{
    // Paper needs a system printer; the preview also runs on the program's PDF output.
    if (paper ? !TReportRunTime::PrinterInstalled()() : !TReportRunTime::OutputAvailable()) {
        ShowPrompt(QStringLiteral("未安装打印机"));
        return;
    }
    // Has to come before the title is taken: its range check on m_current is what makes the m_rows
    // access below valid.
    if (!LoadTemplate())
        return;
    ReportRunTime1->SetVarValue(QStringLiteral("单位名称"), CurrentCompanyName);
    // The print job and its PDF are named after the template, else after the opener's window.
    ReportRunTime1->ReportTitle = m_rows[m_current].PrintName.trimmed();
    if (ReportRunTime1->ReportTitle.isEmpty() && parentWidget())
        ReportRunTime1->ReportTitle = parentWidget()->window()->windowTitle();
    ReportRunTime1->DefaultDataSet = ListDataSet;
    // Taken from the check box itself, so the choice counts for this run whether or not saving the
    // setting worked.
    ReportRunTime1->AddSpace = CheckBox_FullPage->isChecked();
    ReportRunTime1->FitToContent = false;
    // The opener's list comes back to its row whatever happens: the runtime's build keeps the
    // row of the data set it runs over.
    run();
}

void TSelectPrintTableForm::Button_PrintClick()
{
    if (!prepareRun(QStringLiteral("没有报表模版记录,不能打印报表"),
                    QStringLiteral("请选择要打印的报表模版"),
                    QStringLiteral("没有找到报表模版,不能打印报表")))
        return;
    // True asks for a real printer; the preview passes false and accepts any available output.
    runWithListKept(true, [this] { ReportRunTime1->PrintReport(true); });
}

void TSelectPrintTableForm::Button_PreviewClick()
{
    if (!prepareRun(QStringLiteral("没有报表模版记录,不能预览报表"),
                    QStringLiteral("请选择要预览的报表模版"),
                    QStringLiteral("没有找到报表模版,不能预览报表")))
        return;
    runWithListKept(false, [this] { ReportRunTime1->PreviewReport(true); });
}

// Sets what a new and a changed template have in common. The callers add the rest themselves, such
// as the second binding for a new one or the id and title for an existing one.
void TSelectPrintTableForm::prepareDesigner(TKeslonForm &designer, const QString &kind) const
{
    designer.FieldList = kind == QStringLiteral("M") ? SingleFields : MasterDetailFields;
    designer.TemplateDatabase = QStringLiteral("ZIVavuRiroRizi");
    designer.PrintType = kind;
    designer.TemplateFolder = TemplateFolder;
    designer.TemplateTable = TemplateTable;
    designer.ReportKey = ReportKey;
    designer.FirstBinding = FirstBinding;
    designer.CompanyName = CurrentCompanyName;
    // The designer's own runtime binds the opener's data sets by the names this one was given.
    designer.ReportRunTime1->OfferDataSetsOf(*ReportRunTime1);
}

void TSelectPrintTableForm::Button_NewClick()
{
    // The user is asked only when the opener supplied titles for both kinds; otherwise the
    // opener's TemplateKind stands. The answer is stored in TemplateKind, and a value other than 1
    // or 2 ends the click without a designer.
    if (!SingleTitle.isEmpty() && !MasterDetailTitle.isEmpty())
        TemplateKind = SelectOneOfTwo(SingleTitle, MasterDetailTitle, QStringLiteral("设置选择窗口"));
    if (TemplateKind != 1 && TemplateKind != 2)
        return;
    const QString kind = TemplateKind == 1 ? QStringLiteral("M") : QStringLiteral("MD");
    TKeslonForm designer(this);
    prepareDesigner(designer, kind);
    designer.SecondBinding = SecondBinding;
    if (kind == QStringLiteral("M"))
        designer.ListDataSet = ListDataSet;
    OpenDesigner(designer);
    // The designer may have stored a template, so the list is read again once it closes. This
    // relies on OpenDesigner returning only after the designer is done, as the modal default does.
    FillTemplateList();
}

void TSelectPrintTableForm::Button_ChangeClick()
{
    if (!prepareRun(QStringLiteral("没有报表模版记录,不能修改报表模版"),
                    QStringLiteral("请选择要修改的报表模版"),
                    QStringLiteral("没有找到报表模版,不能修改报表模版")))
        return;
    // A copy, independent of m_rows, which FillTemplateList replaces.
    const TPrintTemplateRow row = m_rows[m_current];
    if (row.PrintType != QStringLiteral("M") && row.PrintType != QStringLiteral("MD"))
        return;
    TKeslonForm designer(this);
    prepareDesigner(designer, row.PrintType);
    designer.TemplateId = row.PrintId;
    designer.TemplateTitle = row.PrintName;
    // With neither storage named by the opener, the designer gets the resolved folder. If a table
    // is named, the folder stays empty so that the table remains the storage.
    if (designer.TemplateFolder.isEmpty() && designer.TemplateTable.isEmpty())
        designer.TemplateFolder = contentFolder();
    // Comes after the id, title and storage are set, so that the designer has them when it loads
    // the template.
    designer.LoadStoredTemplate();
    OpenDesigner(designer);
    FillTemplateList();
}

void TSelectPrintTableForm::Button_DeleteClick()
{
    if (!prepareRun(QStringLiteral("没有报表模版记录,不能删除报表模版"),
                    QStringLiteral("请选择要删除的报表模版"),
                    QStringLiteral("没有找到报表模版,不能删除报表模版")))
        return;
    // Asked after prepareRun, so the user confirms only when there is a template to delete.
    if (!AskYesNo(QStringLiteral("请确认是否删除")))
        return;
    const TPrintTemplateRow row = m_rows[m_current];
    // With RowOnly the content stays where it is, and the folder and table passed here have no
    // effect. The list is then reread whatever the result, so it shows what the database holds.
    printtemplates::Delete(row, contentFolder(), TemplateTable, printtemplates::TDeleteScope::RowOnly);
    FillTemplateList();
}

// Exports the opener's data without using a template, so neither prepareRun nor the template list
// is involved. Answer 1 writes a file, 2 hands the data to Excel, and another answer does nothing.
void TSelectPrintTableForm::Button_ExcelClick()
{
    QXExcel->ID = NumberRows;
    const int answer = SelectOneOfTwo(QStringLiteral("导出成Excel文件"), QStringLiteral("导出到Excel中"),
                                      QStringLiteral("操作选择"));
    if (answer == 1) {
        const QString fileName = ChooseXlsFile(QXExcel->ReportName);
        if (fileName.isEmpty())
            return;
        // Takes the data set already given to QXExcel, so both ways of exporting read the same
        // rows and the opener sets it once.
        DatasetToExcel1->Dataset = QXExcel->DataSet;
        DatasetToExcel1->ID = NumberRows;
        DatasetToExcel1->SaveToFile(fileName, ExcelColumns, ExcelTitles, ExcelTotals);
    } else if (answer == 2) {
        QXExcel->ExportToExcel(ExcelColumns, ExcelTitles, ExcelTotals);
    }
}

// Stores the choice as a yes or no text under the same name that FormShow reads, so the next
// chooser opens with it.
void TSelectPrintTableForm::CheckBox_FullPageClick()
{
    (void)SaveSetting(QStringLiteral("整页打印"),
                      CheckBox_FullPage->isChecked() ? QStringLiteral("是") : QStringLiteral("否"));
}

void ShowPrintChooser(TSelectPrintTableForm &chooser, TDataSet *ownDataSet)
{
    if (ownDataSet)
        ownDataSet->DisableControls();
    // The destructor switches the updates on again on each way out, including an exception from
    // the dialog, which keeps the disable and enable calls paired. A null data set skips both.
    struct ControlsBack
    {
        TDataSet *dataSet;
        ~ControlsBack()
        {
            if (dataSet)
                dataSet->EnableControls();
        }
    } back{ownDataSet};
    // Done before exec, which does not return until the window is closed.
    ForceFocus(&chooser);
    chooser.exec();
}

