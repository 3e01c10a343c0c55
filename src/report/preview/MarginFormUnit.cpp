#include "report/preview/MarginFormUnit.h"

#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/WindowFrame.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include "platform/os/PrinterDevMode.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The grid's paper fields go into the printer's device mode (each marked as set), so that the
// printer set-up opens on the template's paper; without any output there is none to set.
void PaperIntoDevMode(const TReportTemplate &t)
{
    if (!TReportRunTime::OutputAvailable())
        return;
    printing::TDevModeLock mode = printing::LockPrinterDevMode();
    mode->PaperSize = t.PaperSize;
    mode->Orientation = t.Orientation;
    mode->PaperLength = t.PaperLength;
    mode->PaperWidth = t.PaperWidth;
    mode->Fields |= printing::DM_PAPERSIZE | printing::DM_ORIENTATION | printing::DM_PAPERLENGTH
                    | printing::DM_PAPERWIDTH;
}

// The printer's device mode paper fields go into the grid.
void PaperFromDevMode(TReportTemplate &t, bool withCode)
{
    if (!TReportRunTime::OutputAvailable())
        return;
    printing::TDevModeLock mode = printing::LockPrinterDevMode();
    if (withCode) {
        t.PaperSize = mode->PaperSize;
        t.Orientation = mode->Orientation;
    }
    t.PaperLength = mode->PaperLength;
    t.PaperWidth = mode->PaperWidth;
}

TBrevanForm::TBrevanForm(QWidget *owner) : QDialog(owner)
{
    // Both property dialogs: a fixed dialog frame, centred on the screen.
    ui::setWindowBorder(this, ui::TWindowBorder::Dialog);
    ui::placeCentredOnScreen(this);
}

TMarginForm *TMarginForm::CreateDialog(QWidget *owner, const QString &fileName,
                                       TReportTemplate *inMemory)
{
    return new TMarginForm(owner, fileName, inMemory);
}

TMarginForm::TMarginForm(QWidget *owner, const QString &fileName, TReportTemplate *inMemory)
    : TBrevanForm(owner), m_fileName(fileName), m_inMemory(inMemory)
{
    setWindowTitle(QStringLiteral("报表属性设置"));
    auto *group = new QGroupBox(QStringLiteral("输入参数"), this);
    auto *grid = new QGridLayout(group);
    auto spin = [&](const QString &caption, int row, int column) {
        auto *box = new QSpinBox(group);
        box->setRange(0, TReportControl::kMaxMarginMm);
        grid->addWidget(new QLabel(caption, group), row, column);
        grid->addWidget(box, row, column + 1);
        return box;
    };
    TopEdit = spin(QStringLiteral("上边距:"), 0, 0);
    BottomEdit = spin(QStringLiteral("下边距:"), 0, 2);
    LeftEdit = spin(QStringLiteral("左边距:"), 1, 0);
    RightEdit = spin(QStringLiteral("右边距:"), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("打印纸:"), group), 2, 0);
    Button_Setup = new QPushButton(QStringLiteral("Setup"), group);
    grid->addWidget(Button_Setup, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位:毫米"), group), 2, 2, 1, 2);
    Button_OK = smalldialogs::makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Cancel = smalldialogs::makeButton(QStringLiteral("取消"), this, QStringLiteral("Button_Cancel"));
    dialoglayout::column(this, {group, dialoglayout::buttonRow({Button_OK, Button_Cancel})});
    Grid = new TReportControl(this);
    Grid->hide();
    connect(Button_Setup, &QPushButton::clicked, this, [this] { Button_SetupClick(); });
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

    if (!m_fileName.isEmpty())
        Grid->LoadFromFile(m_fileName); // a file that cannot be opened goes to the caller
    else if (m_inMemory)
        Grid->LoadFromStream(templatestream::Write(*m_inMemory));
    const auto margins = Grid->GetMargins();
    LeftEdit->setValue(margins[0]);
    TopEdit->setValue(margins[1]);
    RightEdit->setValue(margins[2]);
    BottomEdit->setValue(margins[3]);
    // "Setup" opens on the template's paper.
    PaperIntoDevMode(Grid->Template());
    ui::holdWindowSize(this);
}

void TMarginForm::Button_SetupClick()
{
    // Qt's page set-up works only on a system printer.
    if (!TReportRunTime::PrinterInstalled()())
        return;
    QPrinter printer;
    printing::ApplyDevMode(printer);
    QPageSetupDialog dialog(&printer, this);
    m_applied = dialog.exec() == QDialog::Accepted;
    if (m_applied) {
        TReportTemplate &t = Grid->Template();
        const int code = t.PaperSize;
        printing::TakeDevMode(printer);
        PaperFromDevMode(t, true);
        // A paper the device mode has no code for: a custom paper stays custom (its page size
        // kept), any other takes the printer's page at OK.
        if (t.PaperSize == kCustomPaper && code != kCustomPaper)
            t.PaperSize = 0;
    }
}

void TMarginForm::Button_OKClick()
{
    const QByteArray before = templatestream::Write(Grid->Template());
    // A custom paper keeps its own page size; any other takes the printer's.
    if (Grid->Template().PaperSize != kCustomPaper) {
        Grid->ForgetPageSize();
        Grid->UpdatePageSize();
    }
    Grid->SetMargins(LeftEdit->value(), TopEdit->value(), RightEdit->value(), BottomEdit->value());
    Grid->UpdateLines();
    if (!m_fileName.isEmpty()) {
        // The file is written only when something changed.
        if (templatestream::Write(Grid->Template()) != before)
            Grid->SaveToFile(m_fileName);
    } else if (m_inMemory) {
        // The runtime keeps its translated texts; only the page settings are taken.
        const TReportTemplate &t = Grid->Template();
        m_inMemory->SetMargins(t.MarginMm[0], t.MarginMm[1], t.MarginMm[2], t.MarginMm[3]);
        m_inMemory->PageWidth = t.PageWidth;
        m_inMemory->PageHeight = t.PageHeight;
        m_inMemory->Orientation = t.Orientation;
        m_inMemory->PaperLength = t.PaperLength;
        m_inMemory->PaperWidth = t.PaperWidth;
        m_inMemory->Layout(true);
    }
    Grid->ClearTable();
    m_applied = true;
    accept();
}

void TMarginForm::Button_CancelClick()
{
    m_applied = false;
    reject();
}

TMarginForm *CreateMarginForm(QWidget *owner, const QString &fileName, TReportTemplate *inMemory)
{
    return TMarginForm::CreateDialog(owner, fileName, inMemory);
}
