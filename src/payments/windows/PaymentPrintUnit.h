#pragma once
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXChildUnit.h"

#include <QString>

#include <functional>

class TQXNDBGrid;
class TQXQuery;
class TSelectPrintTableForm;

// The print of every payment and receipt list: the report chooser on the window's report key
// with one template kind (a single table), the printable fields, the templates as files in the
// database folder, and the spreadsheet export over the list (a leading "序号", the printable
// fields but the refund, the grid's footer totals under the amount and number columns).
struct TPaymentPrint
{
    QString ReportKey;
    QString Title;      // the kind caption "设置...(报表模版)"
    QString ExportName; // the spreadsheet's report name
    QString Binding;    // "Form.Query": the name the templates bind the list under
    bool DetailFlags = true; // false: the record dialogs clear the detail-list flag
    // Non-empty: only the columns whose name contains it carry their footer into the export
    // (the read-only lists total the amount alone); empty: every "NUMBER_FIELD" and "_MONEY".
    QString TotalledOnly;
};

void RunPaymentPrint(const TPaymentPrint &print, TPrintFieldsArray fields, TQXQuery &list,
                     TQXNDBGrid *grid, const TRightData &rights);

// Shows the chooser (ShowPrintChooser); tests put a function of their own here.
std::function<void(TSelectPrintTableForm &)> &PaymentPrintChooser();
