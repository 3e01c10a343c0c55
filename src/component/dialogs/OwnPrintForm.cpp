/*
 * Shows a report in a preview window and offers page steps, zoom, printing, settings and
 * spreadsheet export around it. The constructor builds the widgets and routes clicks, menu actions
 * and preview signals to the handler methods, which mostly pass the work on to OwnQRPre, QXExcel
 * or Report. SetReport hands over a report with its stored margins, and ShowReport then connects
 * it to the preview. Button_Set leads either to the margins dialog, saved per report name in
 * SYS_PRINT_TABLE, or to a list of print variants, saved through WriteRegString. After either kind
 * of change the user is asked to reopen the window.
 */
#include "component/dialogs/OwnPrintForm.h"

#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "component/dialogs/SelectItemQueryFormUnit.h"
#include "component/dialogs/SetPrintFormUnit.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself once the window has deleted itself on closing, so test it before
// each use.
QPointer<TPrevForm> PrevForm;

namespace {
const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");
// Marks an entry of Choices whose index is stored under "Set" + ChoiceKey instead of ChoiceKey.
// The marker is cut from the text shown to the user.
const QString kSettingsPrefix = QStringLiteral("设置:");
} // namespace

TPrevForm::TPrevForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrevForm"));
    setWindowTitle(QStringLiteral("打印预览窗口"));
    // Closing deletes the object, so the window must be created with new and not touched after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);

    auto makeTool = [this](const QString &caption, const QString &name) {
        auto *button = new QToolButton(this);
        button->setText(caption);
        button->setObjectName(name);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A click on a tool button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    sbtn100 = makeTool(QStringLiteral("按1:1显示"), QStringLiteral("sbtn100"));
    sbtnAll = makeTool(QStringLiteral("整页显示"), QStringLiteral("sbtnAll"));
    sbtnFirst = makeTool(QStringLiteral("第一页"), QStringLiteral("sbtnFirst"));
    sbtnPre = makeTool(QStringLiteral("前一页"), QStringLiteral("sbtnPre"));
    sbtnNext = makeTool(QStringLiteral("下一页"), QStringLiteral("sbtnNext"));
    sbtnEnd = makeTool(QStringLiteral("末一页"), QStringLiteral("sbtnEnd"));
    PrintSB = makeTool(QStringLiteral("F11 打印"), QStringLiteral("PrintSB"));
    Button_Set = makeTool(QStringLiteral("打印设置"), QStringLiteral("Button_Set"));
    Button_Excel = makeTool(QStringLiteral("导到Excel"), QStringLiteral("Button_Excel"));
    CloseSB = makeTool(QStringLiteral("F4 关闭"), QStringLiteral("CloseSB"));
    // Both buttons start hidden. SetReport reveals Button_Set, while Button_Excel stays hidden
    // unless the code that opens the window shows it.
    Button_Set->setVisible(false);
    Button_Excel->setVisible(false);

    OwnQRPre = new report::Preview(this);
    OwnQRPre->setObjectName(QStringLiteral("OwnQRPre"));
    OwnQRPre->setZoom(100);
    sbarPrint = new QStatusBar(this);
    sbarPrint->setObjectName(QStringLiteral("sbarPrint"));
    sbarPrint->setSizeGripEnabled(false);

    PopupMenu = new QMenu(this);
    N1 = PopupMenu->addAction(QStringLiteral("打印机设定"));
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    N5 = PopupMenu->addAction(QStringLiteral("放大"));
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    N6 = PopupMenu->addAction(QStringLiteral("缩小"));
    N6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The popup menu is closed most of the time, so the actions are added to the window too. That
    // is what lets Ctrl+P, Ctrl+Up and Ctrl+Down work without opening the menu.
    for (QAction *action : {N1, N5, N6}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    QXExcel = new TQXExcel(this);
    QXExcel->setObjectName(QStringLiteral("QXExcel"));

    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {sbtn100, sbtnAll, sbtnFirst, sbtnPre, sbtnNext, sbtnEnd, PrintSB,
                           Button_Set, Button_Excel, CloseSB})
        tools->addWidget(b);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(tools);
    layout->addWidget(OwnQRPre, 1);
    layout->addWidget(sbarPrint);

    auto click = [this](QToolButton *b, std::function<void()> fn) {
        connect(b, &QToolButton::clicked, ui::handled(b, std::move(fn)));
    };
    click(sbtn100, [this] { sbtnWidClick(sbtn100); });
    click(sbtnAll, [this] { sbtnWidClick(sbtnAll); });
    click(sbtnFirst, [this] { sbtnFirstClick(sbtnFirst); });
    click(sbtnPre, [this] { sbtnPreClick(sbtnPre); });
    click(sbtnNext, [this] { sbtnFirstClick(sbtnNext); });
    click(sbtnEnd, [this] { sbtnFirstClick(sbtnEnd); });
    click(PrintSB, [this] { PrintSBClick(); });
    click(Button_Set, [this] { Button_SetClick(); });
    click(Button_Excel, [this] { Button_ExcelClick(); });
    click(CloseSB, [this] { CloseSBClick(); });
    connect(N1, &QAction::triggered, ui::handled(this, [this] { sbtnPrinterClick(); }));
    connect(N5, &QAction::triggered, ui::handled(this, [this] { N5Click(); }));
    connect(N6, &QAction::triggered, ui::handled(this, [this] { N6Click(); }));
    connect(OwnQRPre, &report::Preview::pageAvailable, this,
            ui::handled(this, [this] { OwnQRPrePageAvailable(); }));
    OwnQRPre->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the preview, but popup() expects screen coordinates,
    // hence the mapping.
    connect(OwnQRPre, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(OwnQRPre->mapToGlobal(at)); });
    FormCreate();
}

// Sets the starting size: the width is raised to at least 800 and the height is fixed at 575. A
// width of 640 becomes 800, while 1000 stays 1000.
void TPrevForm::FormCreate()
{
    resize(width() < 800 ? 800 : width(), 575);
}

void TPrevForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void TPrevForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow() keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Runs on every activation, so a window the user has dragged elsewhere returns to the top left
// corner when it becomes active again.
void TPrevForm::FormActivate()
{
    move(0, 0);
}

// A report kept earlier, for instance by SetReport, remains the one whose margins are edited; the
// preview shows the report passed here.
void TPrevForm::ShowReport(report::Report *report)
{
    if (!Report)
        Report = report;
    OwnQRPre->setReport(report);
}

// Nothing in this class deletes the report, so it has to stay alive while the settings button can
// still reach it. A null report is accepted: the totals are kept and the button appears, but no
// margins are read.
void TPrevForm::SetReport(report::Report *report, int verticalTotal, int horizontalTotal)
{
    Report = report;
    VerticalTotal = verticalTotal;
    HorizontalTotal = horizontalTotal;
    Button_Set->setVisible(true);
    if (!report)
        return;
    const QVariant row = GetSqlRow(kDatabase,
                                   QStringLiteral("SELECT TOP_MARGIN, BUTTOM_MARGIN, LEFT_MARGIN, "
                                                  "RIGHT_MARGIN FROM SYS_PRINT_TABLE WHERE "
                                                  "PRINT_NAME = :A"),
                                   {report->name()});
    // Without a stored row the report keeps the margins it came with.
    if (row.isNull())
        return;
    const QVariantList values = row.toList();
    // Applies one column of the row, numbered in the order of the SELECT. A missing or non-numeric
    // value counts as 0 and is skipped. With a row of 1.5, 0, 25, 2 the top becomes 1.5 and the
    // right 2, while bottom and left stay unchanged.
    auto stored = [&values](int i, auto set) {
        const double v = i < values.size() ? values[i].toDouble() : 0;
        if (v > 0 && v < 20)
            set(v);
    };
    stored(0, [report](double v) { report->setTopMargin(v); });
    stored(1, [report](double v) { report->setBottomMargin(v); });
    stored(2, [report](double v) { report->setLeftMargin(v); });
    stored(3, [report](double v) { report->setRightMargin(v); });
}

QString TPrevForm::StatusText() const
{
    return sbarPrint->currentMessage();
}

// Builds a text such as "总共5页,第1页" from the preview's current state, so call it after the page has
// been changed.
void TPrevForm::ShowPageStatus(const QString &separator)
{
    sbarPrint->showMessage(QStringLiteral("总共") + QString::number(OwnQRPre->pageCount())
                           + QStringLiteral("页") + separator + QStringLiteral("第")
                           + QString::number(OwnQRPre->pageNumber()) + QStringLiteral("页"));
}

// Each pageAvailable signal brings the preview back to page 1, whatever page was shown before.
void TPrevForm::OwnQRPrePageAvailable()
{
    OwnQRPre->setPageNumber(1);
    ShowPageStatus(QStringLiteral(","));
}

void TPrevForm::sbtnWidClick(QToolButton *sender)
{
    if (sender == sbtn100)
        OwnQRPre->setZoom(100);
    else
        OwnQRPre->zoomToFit();
}

// Serves all four page buttons and tells them apart by the sender. An unknown sender moves nothing
// but still refreshes the status text, which reads the page number back from the preview.
void TPrevForm::sbtnFirstClick(QToolButton *sender)
{
    if (sender == sbtnFirst)
        OwnQRPre->setPageNumber(1);
    else if (sender == sbtnPre)
        OwnQRPre->setPageNumber(OwnQRPre->pageNumber() - 1);
    else if (sender == sbtnNext)
        OwnQRPre->setPageNumber(OwnQRPre->pageNumber() + 1);
    else if (sender == sbtnEnd)
        OwnQRPre->setPageNumber(OwnQRPre->pageCount());
    ShowPageStatus(QStringLiteral(", "));
}

void TPrevForm::sbtnPreClick(QToolButton *sender)
{
    sbtnFirstClick(sender);
}

void TPrevForm::PrintSBClick()
{
    OwnQRPre->print();
}

// Uses the preview's own report, which can differ from Report when ShowReport was given another
// one. Without a report no dialog opens.
void TPrevForm::sbtnPrinterClick()
{
    // The printer set-up of the report behind the preview.
    if (OwnQRPre->report())
        OwnQRPre->report()->printerSetup(this);
    update();
}

// Zoom moves by one unit per call, so 100 becomes 101; N6Click is the reverse step.
void TPrevForm::N5Click()
{
    OwnQRPre->setZoom(OwnQRPre->zoom() + 1);
}

void TPrevForm::N6Click()
{
    OwnQRPre->setZoom(OwnQRPre->zoom() - 1);
}

void TPrevForm::CloseSBClick()
{
    close();
}

// Only the numbering flag and the three field lists are passed on here. QXExcel's DataSet and
// ReportName must be set beforehand, otherwise the export shows a message and stops.
void TPrevForm::Button_ExcelClick()
{
    QXExcel->ID = ExcelNumbered;
    QXExcel->ExportToExcel(ExcelFields, ExcelHeader, ExcelFooter);
}

// ChoiceMode decides what the one settings button does; in choice mode neither Report nor the
// database is used.
void TPrevForm::Button_SetClick()
{
    if (ChoiceMode)
        ChooseVariant();
    else
        SetMargins();
}

// The dialog's fields carry the current margins in and the edited ones out. Cancelling leaves both
// the report and the table untouched.
void TPrevForm::SetMargins()
{
    if (!Report) {
        ShowPrompt(QStringLiteral("没有报表对象"));
        return;
    }
    TSetPrintForm form(this);
    form.TopMargin = Report->topMargin();
    form.BottomMargin = Report->bottomMargin();
    form.LeftMargin = Report->leftMargin();
    form.RightMargin = Report->rightMargin();
    form.VerticalTotal = VerticalTotal;
    form.HorizontalTotal = HorizontalTotal;
    if (form.exec() != QDialog::Accepted)
        return;
    // The open report takes the new margins before the save, so they apply to it even if the
    // database refuses them.
    Report->setMargins(form.TopMargin, form.BottomMargin, form.LeftMargin, form.RightMargin);
    // The name is the key under which SetReport finds the margins again, so two reports with the
    // same name share one row.
    const QString name = Report->name();
    const QVariantList margins{form.TopMargin, form.BottomMargin, form.LeftMargin,
                               form.RightMargin};
    bool saved = false;
    try {
        // An empty result means there is no row yet, which selects INSERT instead of UPDATE.
        const bool exists = !GetSqlValue(kDatabase,
                                         QStringLiteral("SELECT PRINT_NAME FROM SYS_PRINT_TABLE "
                                                        "WHERE PRINT_NAME = :A"),
                                         {name})
                                 .isEmpty();
        // The value lists follow the placeholder order: UPDATE needs the name last, for its WHERE,
        // and INSERT needs it first. The margins run top, bottom, left, right in both.
        if (exists)
            saved = ExecSql(kDatabase,
                            QStringLiteral("UPDATE SYS_PRINT_TABLE SET TOP_MARGIN = :A, "
                                           "BUTTOM_MARGIN = :B, LEFT_MARGIN = :C, RIGHT_MARGIN = "
                                           ":D WHERE PRINT_NAME = :E"),
                            margins + QVariantList{name});
        else
            saved = ExecSql(kDatabase,
                            QStringLiteral("INSERT INTO SYS_PRINT_TABLE (PRINT_NAME, TOP_MARGIN, "
                                           "BUTTOM_MARGIN, LEFT_MARGIN, RIGHT_MARGIN) VALUES (:A, "
                                           ":B, :C, :D, :E)"),
                            QVariantList{name} + margins);
    } catch (const std::exception &) {
        // A thrown database error and a false result end in the same error message.
        saved = false;
    }
    if (!saved)
        ShowError(QStringLiteral("设置参数保存错误"));
    ShowPrompt(QStringLiteral("请关闭打印预览窗口后，再重新打开"));
}

// Offers the entries of Choices, separated by ";", and stores the index of the chosen one.
void TPrevForm::ChooseVariant()
{
    if (Choices.isEmpty())
        return;
    TSelectItemQueryForm form(this);
    form.setWindowTitle(QStringLiteral("打印设置"));
    QList<bool> settings;
    for (const QString &variant : Choices.split(';')) {
        // Empty entries get no index. "A;;设置:B" offers "A" and "B"; picking "B" gives k = 1 and
        // stores "1" under "Set" + ChoiceKey. ChoiceIndex must be counted the same way.
        if (variant.isEmpty())
            continue;
        const bool isSettings = variant.contains(kSettingsPrefix);
        QString caption = variant;
        if (isSettings) {
            // The marker is cut by characters: "设置:" is three of them.
            const int at = caption.indexOf(kSettingsPrefix);
            caption.remove(at, kSettingsPrefix.size());
        }
        form.RadioGroup->AddItem(caption);
        // Grows in step with the radio items, so settings[k] always describes item k.
        settings.append(isSettings);
    }
    form.RadioGroup->SetItemIndex(ChoiceIndex);
    if (form.exec() != QDialog::Accepted)
        return;
    // Choice counts from 1 here, so 0 means nothing was picked. Picking the current variant again
    // writes nothing.
    const int k = form.Choice - 1;
    if (k < 0 || k == ChoiceIndex)
        return;
    const QString valueName = settings.value(k) ? QStringLiteral("Set") + ChoiceKey : ChoiceKey;
    // A variant that was not stored is not offered as one that reopening brings.
    if (!WriteRegString(valueName, QString::number(k)))
        return;
    ChoiceIndex = k;
    ShowPrompt(QStringLiteral("请关闭打印预览窗口后，再重新打开"));
}

// F11 and F4 act only without modifiers and are consumed even when their button is hidden or
// disabled. Escape closes without asking whether the button is visible. Other keys go on to
// QWidget.
void TPrevForm::keyPressEvent(QKeyEvent *event)
{
    const bool plain = event->modifiers() == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_F11) {
        if (PrintSB->isVisible() && PrintSB->isEnabled())
            PrintSB->click();
        return;
    }
    if (plain && event->key() == Qt::Key_F4) {
        if (CloseSB->isVisible() && CloseSB->isEnabled())
            CloseSB->click();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        CloseSB->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
