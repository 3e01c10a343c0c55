#pragma once
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportModel.h"

#include <QString>
#include <QStringList>

// The plain templates behind the template rows that the first run writes, so that every print
// button has a template on a fresh database.

// The printable fields of a report key, as the windows that print under it give them, and which
// of them are money (summed in a total line).
struct TReportKeyFields
{
    TPrintFieldsArray Fields;
    QStringList MoneyFields;
};

// Windows register their key's fields (once, at start-up); the first-run templates use them.
void RegisterReportKeyFields(const QString &reportKey, const TReportKeyFields &fields);
const TReportKeyFields *ReportKeyFields(const QString &reportKey);

// A plain template: the title, the date, for "MD" the master fields, a caption row, one detail
// line of the fields, a total line when some field is money, and the page number. Without
// fields: the title, the date and the page number.
TReportTemplate DefaultTemplate(const QString &title, const QString &kind,
                                const TReportKeyFields *fields);

// Writes the template file of every first-run template row into `folder` (the database folder),
// named by its id; a file already there is kept. The number of files written.
int WriteFirstRunTemplates(const QString &folder);
