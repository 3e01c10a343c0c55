#pragma once
// The spreadsheet export of a list print driven through the chooser's "导到Excel" with
// "导出到Excel中", and the sheet it wrote read back.
#include "component/dialogs/QXExcelUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/office/SheetReader.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

// Runs `action` on the next modal window of kind T once its modal loop runs. Other modal
// windows up meanwhile (the window that prints, a progress window) are passed over.
template <class T>
void WhenModalShownAs(std::function<void(T *)> action, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs] {
        auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // A window brought to the front just before its loop starts would lose an answer.
            QTimer::singleShot(30, dialog, [dialog, action] { action(dialog); });
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected window did not come";
        }
    });
    timer->start();
}

// Closes a window still open when the test's look at it ends, a failed assertion included
// (a window left open would hold the test in its modal loop).
struct DialogClosing
{
    QDialog *dialog;
    ~DialogClosing()
    {
        if (dialog->isVisible())
            dialog->reject();
    }
};

inline office::Sheet ExportThroughChooser(TSelectPrintTableForm *chooser)
{
    QString written;
    TQXExcel::SetOpener([&written](const QString &file) {
        written = file;
        return true;
    });
    WhenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
        choice->RadioGroup->SetItemIndex(1); // 导出到Excel中
        choice->Button_ok->click();
    });
    chooser->Button_Excel->click();
    TQXExcel::SetOpener({});
    const office::SheetResult read = office::readFirstSheet(written);
    EXPECT_TRUE(read.ok()) << read.message.toStdString();
    QFile::remove(written);
    return read.sheet;
}

// The cell of the sheet's last row under the column titled `caption` ("<no column>" without one).
inline QString LastRowUnder(const office::Sheet &sheet, const QString &caption)
{
    const int column = int(sheet.headers.indexOf(caption));
    if (column < 0 || sheet.rows.isEmpty())
        return QStringLiteral("<no column>");
    return sheet.cell(sheet.rowCount() - 1, column);
}
