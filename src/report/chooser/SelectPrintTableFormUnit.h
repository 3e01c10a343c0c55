#pragma once
#include "component/dialogs/QXExcelUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXChildUnit.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QPushButton;
class TDataSet;
class TDatasetToExcel;
class TQXExcel;
class TRadioGroup;
class TKeslonForm;

// One row of the template list.
struct TPrintTemplateRow
{
    QString PrintIndex, PrintId, PrintName, PrintType;
};

namespace printtemplates {
// "BX" and twelve digits (a template saved by the designer) or twelve digits (first run).
bool IsTemplateId(const QString &id);
// The template table that windows of this report key name, empty for keys kept in files only.
QString TableForKey(const QString &reportKey);
// True for the tables that hold template streams.
bool IsTemplateTable(const QString &table);
// The rows of a report key, "M" before "MD", in the order they were written.
QList<TPrintTemplateRow> Rows(const QString &reportKey);
// Which of a template goes: the list row alone (the chooser), or the row with its content
// (the template list window).
enum class TDeleteScope { RowOnly, RowAndContent };
// Removes the row and, with RowAndContent, its content unless another row still names it:
// the template table rows first, then the row, in one transaction; the file after the commit.
// False when a step fails, with "报表模板删除过程发生错误" for the content and "数据库操作过程发生错误"
// for the row: nothing changes.
bool Delete(const TPrintTemplateRow &row, const QString &folder, const QString &table,
            TDeleteScope scope);
} // namespace printtemplates

// "打印报表选择窗口": every print button ends here. The opener sets the inputs, offers its data
// sets by name, shows the window modally and frees it.
class TSelectPrintTableForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectPrintTableForm(QWidget *parent = nullptr);
    ~TSelectPrintTableForm() override;

    // Inputs.
    QString ReportKey;
    int TemplateKind = 1; // 1 "M", 2 "MD"
    QString SingleTitle, MasterDetailTitle;
    TPrintFieldsArray SingleFields, MasterDetailFields;
    QString FirstBinding, SecondBinding; // "M,StockEndproductForm.Query"
    QString TemplateFolder;              // file storage: the database folder
    QString TemplateTable;               // table storage
    TDataSet *ListDataSet = nullptr;
    bool NumberRows = false;
    TExcelFieldArray ExcelColumns, ExcelTitles, ExcelTotals;
    TRightData Rights; // print and preview by the print right, new, change and delete by the
                       // add, edit and delete rights
    // A data set that a binding may name ("Form.Component").
    void OfferDataSet(const QString &name, TDataSet *dataSet);

    QString TemplateId; // PRINT_ID of the template last loaded

    bool FillTemplateList();
    bool LocateTemplate(const QString &title);
    bool LoadTemplate();
    const QList<TPrintTemplateRow> &Rows() const { return m_rows; }

    void Button_PrintClick();
    void Button_PreviewClick();
    void Button_DeleteClick();
    // New and changed templates are drawn in the designer.
    void Button_NewClick();
    void Button_ChangeClick();
    // Shows the designer modally; replaceable in tests.
    std::function<void(TKeslonForm &)> OpenDesigner;
    void Button_ExcelClick();
    void CheckBox_FullPageClick();

    TRadioGroup *RadioGroup;
    QCheckBox *CheckBox_FullPage;
    QPushButton *Button_New, *Button_Change, *Button_Delete, *Button_Preview, *Button_Print,
        *Button_Excel, *Button_Close;
    TQXExcel *QXExcel;
    TDatasetToExcel *DatasetToExcel1;
    TReportRunTime *ReportRunTime1;
    // The .xls file to write, preset to the export's name; empty when cancelled.
    std::function<QString(const QString &preset)> ChooseXlsFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    bool prepareRun(const QString &emptyText, const QString &noChoice, const QString &notFound);
    void runWithListKept(bool paper, const std::function<void()> &run);
    QString contentFolder() const;
    void prepareDesigner(TKeslonForm &designer, const QString &kind) const;

    QList<TPrintTemplateRow> m_rows;
    int m_current = -1;
    bool m_shown = false;
};

// What every print button does once it has set the chooser's inputs: the display updates of
// its own data set go off (its grid does not follow the runtime's scrolling), the chooser takes
// the focus and runs modally, and the updates come on again whatever the result.
void ShowPrintChooser(TSelectPrintTableForm &chooser, TDataSet *ownDataSet);

