#pragma once
#include "platform/report/Report.h"

#include <QStringList>

// A list report as the program's windows build them: a page header with the company name, the
// title and the column captions, a ruled detail line, a summary and a page footer with
// "第 n 页", "共 n 页" and the print date. Heights in millimetres: header 30, detail 6,
// summary 8, footer 10; on A4 with 10 mm margins a page holds 39 detail lines.
struct ListReport
{
    explicit ListReport(int rows, const QString &longName = {});

    report::ListDataSource data{{"CODE", "NAME", "AMOUNT", "STATUS"}};
    report::Report report{"RepTest"};
    report::Band *header = nullptr;
    report::Band *detail = nullptr;
    report::Band *summary = nullptr;
    report::Band *footer = nullptr;
    report::Label *totalLabel = nullptr;
    report::DataText *nameText = nullptr;
};

// Every text of the page, each line separately.
QStringList pageTexts(const report::ReportPage &page);
int countTexts(const report::ReportPage &page, const QString &startingWith);
int countRectangles(const report::ReportPage &page);
