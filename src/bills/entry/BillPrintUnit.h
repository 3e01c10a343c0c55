#pragma once
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXChildUnit.h"

#include <QString>

class QWidget;
class TDataSet;

// The print of one bill with its lines, as every bill window (entry and display) runs it:
// master-and-detail templates of the bill kind's report key; the line fields first, the
// header fields from entry HeaderFrom on; the header bound by its binding ("M,Form.Query")
// and the lines as "D,<window>.Query".
struct TBillPrint
{
    QWidget *Owner = nullptr;
    QString ReportKey;
    QString MasterDetailTitle; // the caption of a new master-and-detail template
    TPrintFieldsArray LineFields, HeaderFields;
    int HeaderFrom = 38;
    QString HeaderBinding; // "M,IntoOutEndproductForm.Query"
    TDataSet *Header = nullptr;
    QString WindowName;    // the lines are bound as "<WindowName>.Query"
    TDataSet *Lines = nullptr;
    // Templates as files of the folder (empty: the database folder) or rows of the table.
    QString TemplateFolder, TemplateTable;
    TRightData Rights;
};
void PrintBill(const TBillPrint &print);
// A bill's print fields: its line fields, empty entries up to entry `headerFrom`, then the
// header fields (key "M", master list) that its bill list gives.
TPrintFieldsArray BillPrintFields(const TPrintFieldsArray &lines, int headerFrom,
                                  const TPrintFieldsArray &header);
