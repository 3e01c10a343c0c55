#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXChildUnit.h"

#include <QString>
#include <functional>

class QWidget;
class TQXQuery;
class TSelectPrintTableForm;

// The print of a list window through the report chooser: the single-list templates of
// `ReportKey` in the database folder over the list's query (bound as "M,<Binding>.Query"), the
// spreadsheet export of the named print fields, the grid held disabled while the chooser is
// up (also when it fails).
struct TListPrint
{
    QString ReportKey;
    QString Title;     // the chooser's design title
    QString Binding;   // the window's name in the data set binding
    QString ExportName;
    TPrintFieldsArray Fields;
    TRightData Rights;
    TQXQuery *Query = nullptr;
    QWidget *Grid = nullptr;
    // Runs the chooser (tests drive it); empty: shown modally.
    std::function<void(TSelectPrintTableForm &)> Run;
};
void PrintList(const TListPrint &print);
