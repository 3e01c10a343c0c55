#pragma once
// The spreadsheet export of a list print driven through the chooser's "导到Excel" with
// "导出到Excel中", and the sheet it wrote read back.
#include "component/dialogs/QXExcelUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/office/SheetReader.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include "support/WidgetHelpers.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

inline office::Sheet ExportThroughChooser(TSelectPrintTableForm *chooser)
{
    QString written;
    TQXExcel::SetOpener([&written](const QString &file) {
        written = file;
        return true;
    });
    testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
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
