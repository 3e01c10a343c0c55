/*
 * Asks for a year and a month and carries out the cost run for them under a progress window.
 * Showing the window fills both edits from the working date; OK or F3 leads to Button_okClick,
 * where the run object checks the two texts, the user confirms, and the passes are carried out.
 * The public result fields are written only after a run that returned true, just before accept, so
 * an opener may read them only after Accepted.
 */
#include "analysis/ledger/SelectSumCostFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TSelectSumCostForm::TSelectSumCostForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectSumCostForm"));
    setWindowTitle(u8("加权平均成本核算窗口"));
    auto digits = [this](const char *name, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        // Only digits can be typed, but an empty text or a month such as 13 still gets through;
        // Prepare is what judges the values.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    YearEdit = digits("YearEdit", 4);
    MonthEdit = digits("MonthEdit", 2);
    Button_ok = smalldialogs::makeButton(u8("确定[F3]"), this, QStringLiteral("Button_ok"));
    Button_close = smalldialogs::makeButton(u8("关闭[F12]"), this, QStringLiteral("Button_close"));
    using namespace dialoglayout;
    column(this, {labelRow(this, u8("成本年份"), YearEdit), labelRow(this, u8("成本月份"), MonthEdit),
                  buttonRow({Button_ok, Button_close})});
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(this, [this] { Button_okClick(); }));
    connect(Button_close, &QPushButton::clicked, this, &QDialog::reject);
    QXThread = std::make_unique<TQXThread>(this);
}

TSelectSumCostForm::~TSelectSumCostForm() = default;

void TSelectSumCostForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LoadWorkingDate();
    YearEdit->setText(CurrentWorkingDate.left(4));
    // The working date is cut by position: "2024-03-15" gives the year "2024" and, from character
    // 5, the month "03".
    MonthEdit->setText(CurrentWorkingDate.mid(5, 2));
    YearEdit->setFocus();
}

void TSelectSumCostForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3: Button_ok->click(); return;
    case Qt::Key_F12: Button_close->click(); return;
    case Qt::Key_Return:
    // Enter only moves to the next control, so it never starts the run from an edit.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TSelectSumCostForm::Button_okClick()
{
    TLedgerCostRun run(Rounding);
    if (!run.Prepare(YearEdit->text(), MonthEdit->text())) {
        if (run.RefusedField() == TLedgerCostRun::Field::Year)
            YearEdit->setFocus();
        else if (run.RefusedField() == TLedgerCostRun::Field::Month)
            MonthEdit->setFocus();
        return;
    }
    if (!AskYesNo(run.QuestionText()))
        return;

    // Five passes (positions 0, 1, 2, 3 and 5); bar 2 counts the rows of the pass.
    QXThread->Caption = u8("正在统计......");
    QXThread->Kind = crFind;
    QXThread->ShowStopButton = false;
    QXThread->SetProgressBar1(true);
    QXThread->SetProgressBar2(true);
    QXThread->SetMax1(5);
    QXThread->SetPosition1(0);
    QXThread->SetPosition2(0);
    QXThread->Start();
    int currentPass = -1;
    // The callback holds currentPass by reference and is used only while Run is working. Starting
    // at -1 makes pass 0 count as a new pass too, so bar 2 gets its row count from the start.
    run.onProgress = [this, &currentPass](int pass, int row, int count) {
        if (pass != currentPass) {
            currentPass = pass;
            QXThread->SetPosition1(pass);
            QXThread->SetMax2(count);
            QXThread->SetPosition2(0);
        }
        // Bar 2 moves every 200 rows and on the last one: a pass of 450 rows reports 200, 400 and
        // 450.
        if (row > 0 && (row % 200 == 0 || row == count))
            QXThread->SetPosition2(row);
    };
    bool done = false;
    try {
        done = run.Run();
    } catch (...) {
        // The progress window has to be stopped here as well, since the exception skips the normal
        // Stop below; the result fields stay as they were.
        QXThread->Stop();
        raise();
        throw;
    }
    QXThread->Stop();
    if (!done)
        return;
    ShowPrompt(run.DoneText());
    MonthText = run.MonthText();
    MonthTable = run.MonthTable();
    StartDate = run.StartDate();
    EndDate = run.EndDate();
    accept();
}
