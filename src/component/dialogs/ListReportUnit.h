#pragma once
#include "component/dialogs/QXExcelUnit.h"

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

class QWidget;
class TDataSet;
class TPrevForm;
namespace report {
class Report;
class ReportDataSource;
}

// The printed lists of the list windows: a title, column captions over one line per row, the
// columns sized by their share of the band width, and a page footer with the page number and
// the page count. PreviewListReport then shows it with its spreadsheet export.

// Where a text prints in its row: top and height (mm) and font size (points).
struct TListReportBox
{
    qreal top = 0;
    qreal height = 0;
    qreal points = 0;
};

struct TListReportColumn
{
    QString caption;
    QString field;
    // Share of the width left beside the number column; the last column takes what is left.
    qreal share = 0;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    // Summed over the printed rows (the texts read as amounts) into the totals line.
    bool total = false;
    // Above zero: lines longer than this many GBK bytes are broken.
    int wrapBytes = 0;
    // With wrapBytes and a height: the box of a text that fits on one line and of a broken one;
    // the row is then as tall as the larger box with its top as margin below it, and the row's
    // other texts sit in the one-line box. Without them a broken text prints two points smaller.
    TListReportBox oneLine;
    TListReportBox broken;
};

enum class TListReportFooter {
    CountPageDate, // "共: n 页  第: n 页  打印日期: date" from the left edge
    PageOfCount,   // "第 n 页  共 n 页" centred
};

struct TListReportLayout
{
    QString title;
    std::vector<TListReportColumn> columns;
    int linesPerPage = 0;
    TListReportFooter footer = TListReportFooter::PageOfCount;
    // Captions, lines and footer in this font, the title in it at 16 points; without one the
    // report's own font, the title at 16 points.
    std::optional<QFont> font;
    // The company name and the print date on a line under the title.
    bool companyLine = false;
    // A ruled line under every row.
    bool rowLines = false;
    // An outer frame on every page around the captions, the rows and the totals line; the rows
    // are ruled, which closes it under the last row of a page.
    bool frame = false;
    // Above zero: a first column "序号" of this width (mm) with the running line number.
    qreal numberWidth = 0;
    // Above zero: all four margins (mm); else the report keeps its own.
    qreal margin = 0;
    // A line above the title (12 points, centred), such as the company name.
    QString heading;
    // A line under the title (10 points, centred), such as the find condition.
    QString subtitle;
    // The title's size in points.
    qreal titleSize = 16;
    // Not empty: a totals line after the last row, this caption in the column before the first
    // total column and each total column's sum under it (FormatMoney, up to two decimals).
    QString totalCaption;
};

// Builds the bands of `report` over `source` (the report keeps its name). With totals the
// report's beforePrint starts them from zero (a handler set before runs first).
void BuildListReport(report::Report &report, report::ReportDataSource *source,
                     const TListReportLayout &layout);

struct TListReportExport
{
    TDataSet *data = nullptr;
    QString name;
    TExcelFieldArray columns;
    // The export writes the "序号" column first.
    bool numbered = false;
    // The preview applies the report's stored margins and offers their setting.
    bool storedMargins = false;
};

// Opens the preview of `report` (owned by `owner`, the program's PrevForm), with the export
// button when there are export columns, and shows it. The company line shows the present name.
TPrevForm *PreviewListReport(QWidget *owner, report::Report &report, const TListReportExport &exp);
