#pragma once
#include "component/dialogs/QXExcelUnit.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QAction;
class QStatusBar;
class QToolButton;
namespace report {
class Preview;
class Report;
}

// "打印预览窗口": the preview of a band report with page steps, zoom, printing, the margins or
// print-variant settings and the export of the report's data set to a spreadsheet. Shown not
// modal; it frees itself when closed.
class TPrevForm : public QWidget
{
    Q_OBJECT
public:
    explicit TPrevForm(QWidget *parent = nullptr);

    report::Report *Report = nullptr;
    int VerticalTotal = 0;
    int HorizontalTotal = 0;
    TExcelFieldArray ExcelFields;
    TExcelFieldArray ExcelHeader;
    TExcelFieldArray ExcelFooter;
    bool ExcelNumbered = false;
    bool ChoiceMode = false;
    QString ChoiceKey;
    QString Choices;
    int ChoiceIndex = 0;

    report::Preview *OwnQRPre;
    QStatusBar *sbarPrint;
    QToolButton *sbtn100;
    QToolButton *sbtnAll;
    QToolButton *sbtnFirst;
    QToolButton *sbtnPre;
    QToolButton *sbtnNext;
    QToolButton *sbtnEnd;
    QToolButton *PrintSB;
    QToolButton *Button_Set;
    QToolButton *Button_Excel;
    QToolButton *CloseSB;
    QMenu *PopupMenu;
    QAction *N1;
    QAction *N5;
    QAction *N6;
    TQXExcel *QXExcel;

    // Keeps the report and totals, shows Button_Set and applies the stored margins of the
    // report (each stored value v with 0 < v < 20).
    void SetReport(report::Report *report, int verticalTotal, int horizontalTotal);
    // Connects the preview to the report and shows its first page.
    void ShowReport(report::Report *report);

    void FormCreate();
    void FormActivate();
    void OwnQRPrePageAvailable();
    void sbtnWidClick(QToolButton *sender);
    void sbtnFirstClick(QToolButton *sender);
    void sbtnPreClick(QToolButton *sender);
    void PrintSBClick();
    void Button_SetClick();
    void Button_ExcelClick();
    void CloseSBClick();
    void sbtnPrinterClick();
    void N5Click();
    void N6Click();

    QString StatusText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ShowPageStatus(const QString &separator);
    void SetMargins();
    void ChooseVariant();
};

// The preview window of the program, kept by the windows that open one.
extern QPointer<TPrevForm> PrevForm;
