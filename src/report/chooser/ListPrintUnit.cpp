/*
 * Turns one TListPrint record into a ready report chooser and runs it. PrintList copies the record
 * into the chooser's inputs, offers the data sets under the names the bindings use, and picks the
 * export columns. ListExportTotals then reads the grid's footers through TListGridFooters, giving
 * one total per export column. The chooser lives on the stack, so all of this holds for a single
 * run.
 */
#include "report/chooser/ListPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QPushButton>
#include <QWidget>

int TListGridFooters::ColumnCount() const
{
    return m_grid ? m_grid->ColumnCount() : 0;
}

QString TListGridFooters::ColumnFieldName(int column) const
{
    const TField *f = m_grid ? m_grid->ColumnField(column) : nullptr;
    return f ? f->FieldName() : QString();
}

QVariant TListGridFooters::FooterValue(int column) const
{
    const QString text = m_grid ? m_grid->FooterText(column) : QString();
    // An empty footer becomes an invalid QVariant, so a column without a footer differs from one
    // that shows a text. A null grid ends here too.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

TExcelFieldArray ListExportTotals(const TExcelFieldArray &columns, const TQXNDBGrid *grid,
                                  const QStringList &marks)
{
    TExcelFieldArray totals;
    if (!grid || marks.isEmpty())
        return totals;
    const TListGridFooters footers(grid);
    // Parallel to the columns: the writers put total i under column i.
    for (const TExcelFieldName &column : columns) {
        // The match is case-sensitive and by part of the name: mark "MONEY" takes "SELL_MONEY" but
        // not "Sell_Money". An unmarked column still gets an empty entry, which keeps the
        // positions aligned.
        bool marked = false;
        for (const QString &mark : marks)
            marked = marked || column.FieldName.contains(mark);
        totals.push_back({marked ? GetGridColumnValue(footers, column.FieldName) : QString(),
                          QString(), QString()});
    }
    return totals;
}

void PrintList(const TListPrint &print)
{
    TSelectPrintTableForm chooser(print.Owner);
    chooser.ReportKey = print.ReportKey;
    const bool masterDetail = !print.MasterBinding.isEmpty();
    // The text before the comma is the name used in the templates, the rest is the name offered
    // below: "M" and "StockForm" give "M,StockForm.Query", offered as "StockForm.Query".
    const QString listBinding = QStringLiteral("%1,%2.Query").arg(print.BindingKey, print.Binding);
    if (masterDetail) {
        chooser.TemplateKind = 2;
        chooser.MasterDetailTitle = print.Title;
        chooser.MasterDetailFields = print.Fields;
        chooser.FirstBinding = QStringLiteral("M,") + print.MasterBinding;
        chooser.SecondBinding = listBinding;
        if (print.Master)
            chooser.OfferDataSet(print.MasterBinding, print.Master);
    } else {
        chooser.TemplateKind = 1;
        chooser.SingleTitle = print.Title;
        chooser.SingleFields = print.Fields;
        chooser.FirstBinding = listBinding;
    }
    chooser.OfferDataSet(print.Binding + QStringLiteral(".Query"), print.Query);
    if (print.TemplateTable.isEmpty())
        chooser.TemplateFolder = DatabaseFolder;
    else
        chooser.TemplateTable = print.TemplateTable;
    chooser.ListDataSet = print.Query;
    chooser.Rights = print.Rights;
    chooser.NumberRows = print.NumberRows;
    chooser.Button_Excel->setEnabled(true);
    chooser.QXExcel->DataSet = print.Query;
    chooser.QXExcel->ReportName = print.ExportName;
    for (const TPrintFields &f : print.Fields) {
        // The limit counts accepted columns, not fields looked at: with a limit of 2 and a first
        // field the query lacks, the second and third are exported.
        if (print.ExportColumnLimit > 0 && int(chooser.ExcelColumns.size()) >= print.ExportColumnLimit)
            break;
        // A print field the query does not read (a column described but not selected) has no
        // values to export, and the export would fail on it.
        if (!f.FieldName.isEmpty() &&
            (!masterDetail || f.DataSetKey == print.BindingKey) &&
            (!print.Query || print.Query->FindField(f.FieldName)))
            chooser.ExcelColumns.push_back({f.FieldName, QString(), f.DisplayName});
    }
    chooser.ExcelTitles = print.ExportTitles;
    // Must follow the loop above, since the totals are matched to the finished columns. A grid of
    // another class casts to null and gives no totals.
    chooser.ExcelTotals = ListExportTotals(chooser.ExcelColumns, dynamic_cast<TQXNDBGrid *>(print.Grid),
                                           print.TotalMarks);
    const ui::TDisabledWhile held(print.Grid);
    if (print.Run)
        print.Run(chooser);
    else
        ShowPrintChooser(chooser, print.Query);
}
