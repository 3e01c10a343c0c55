#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/QXSelectUnit.h"
#include "component/dialogs/QXExcelUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXChildUnit.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;
class TQXNDBGrid;
class TDataSet;
class TQXQuery;
class TSelectPrintTableForm;

// The print of a list window through the report chooser: the single-list templates of
// `ReportKey` in the database folder (or TemplateTable) over the list's query (bound as
// "<BindingKey>,<Binding>.Query"), the spreadsheet export of the named print fields the query
// reads, the grid held disabled while the chooser is up (also when it fails). With a MasterBinding the templates are master and detail ("MD"):
// the master's current row bound as "M,<MasterBinding>", the list's rows as
// "<BindingKey>,<Binding>.Query" ("D"), `Fields` the master's fields and the list's; the export
// then takes the list's own fields alone (those of BindingKey).
struct TListPrint
{
    QString ReportKey;
    QString Title;     // the chooser's design title
    QString Binding;   // the window's name in the data set binding
    QString ExportName;
    TPrintFieldsArray Fields;
    TRightData Rights;
    TDataSet *Query = nullptr; // the list's query, or the rows the window made
    QWidget *Grid = nullptr;
    // Runs the chooser (tests drive it); empty: shown modally.
    std::function<void(TSelectPrintTableForm &)> Run;
    // The export's column totals: under a column whose field name contains one of these texts,
    // the footer value of that field's column in `Grid` (a list grid); none when empty.
    QStringList TotalMarks = {};
    bool NumberRows = false;                  // a "序号" column first in the export
    QString BindingKey = QStringLiteral("M"); // the query's name in the templates
    QWidget *Owner = nullptr;                 // the chooser's owner
    QString TemplateTable; // templates as rows of this table instead of files in the database folder
    int ExportColumnLimit = 0; // at most this many export columns (0: every print field)
    QString MasterBinding;           // "ClientForm.Query": the master data set's name
    TDataSet *Master = nullptr;      // the master data set, its current row printed
    TExcelFieldArray ExportTitles = {}; // heading lines of the export (value, -, caption)
};
void PrintList(const TListPrint &print);

// A list grid as GetGridColumnValue reads it: the field of each column and its footer text.
class TListGridFooters : public TGridFooterLink
{
public:
    explicit TListGridFooters(const TQXNDBGrid *grid) : m_grid(grid) {}
    int ColumnCount() const override;
    QString ColumnFieldName(int column) const override;
    QVariant FooterValue(int column) const override;

private:
    const TQXNDBGrid *m_grid;
};

// The export's totals, one per column of `columns` (an empty text where a column has none):
// the grid's footer value under each column whose field name contains one of `marks`.
TExcelFieldArray ListExportTotals(const TExcelFieldArray &columns, const TQXNDBGrid *grid,
                                  const QStringList &marks);
