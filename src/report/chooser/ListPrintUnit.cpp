#include "report/chooser/ListPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QPushButton>
#include <QWidget>

void PrintList(const TListPrint &print)
{
    TSelectPrintTableForm chooser;
    chooser.ReportKey = print.ReportKey;
    chooser.TemplateKind = 1;
    chooser.SingleTitle = print.Title;
    chooser.SingleFields = print.Fields;
    chooser.FirstBinding = QStringLiteral("M,%1.Query").arg(print.Binding);
    chooser.OfferDataSet(print.Binding + QStringLiteral(".Query"), print.Query);
    chooser.TemplateFolder = DatabaseFolder;
    chooser.ListDataSet = print.Query;
    chooser.Rights = print.Rights;
    chooser.Button_Excel->setEnabled(true);
    chooser.QXExcel->DataSet = print.Query;
    chooser.QXExcel->ReportName = print.ExportName;
    for (const TPrintFields &f : print.Fields)
        if (!f.FieldName.isEmpty())
            chooser.ExcelColumns.push_back({f.FieldName, QString(), f.DisplayName});
    struct THeld
    {
        QWidget *grid;
        explicit THeld(QWidget *g) : grid(g) { if (grid) grid->setEnabled(false); }
        ~THeld() { if (grid) grid->setEnabled(true); }
    } held(print.Grid);
    if (print.Run)
        print.Run(chooser);
    else
        ShowPrintChooser(chooser, print.Query);
}
