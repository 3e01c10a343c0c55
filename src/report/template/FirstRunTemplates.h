#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportModel.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// The plain templates behind the template rows that the first run writes, so that every print
// button has a template on a fresh database.

// The printable fields of a report key, as the windows that print under it give them, and which
// of them are money (summed in a total line).
struct TReportKeyFields
{
    TPrintFieldsArray Fields;
    QStringList MoneyFields;
};

// Fields whose money is summed: those whose field name contains "MONEY".
TReportKeyFields WithMoneyTotals(const TPrintFieldsArray &fields);
// Fields summed in the total line: those whose field name contains one of `marks`.
TReportKeyFields WithTotals(const TPrintFieldsArray &fields, const QStringList &marks);

// The print fields of the columns a list shows: those of its visible descriptions, in the
// print fields' order.
TPrintFieldsArray ShownPrintFields(const TPrintFieldsArray &print, const TFieldsDataArray &columns);

// Program-wide texts (captions a layout publishes) that a build of a fresh installation's
// columns may set, put back as they were when it goes.
class TTextsKept
{
public:
    explicit TTextsKept(std::initializer_list<QString *> texts);
    void Add(QString *text);
    ~TTextsKept();
    TTextsKept(const TTextsKept &) = delete;
    TTextsKept &operator=(const TTextsKept &) = delete;

private:
    std::vector<std::pair<QString *, QString>> m_kept;
};

// A key's fields as its windows give them on a fresh installation (the default layouts),
// made when the templates are written.
using TReportKeyFieldsSource = std::function<TReportKeyFields()>;

// Every print key's fields are known as soon as the program's libraries load: the unit that
// builds a window's print fields declares its key with one line at namespace scope,
//   static const TReportKeyRegistrar printKey(QStringLiteral("EndProductForm"), source);
// (the layer libraries are linked whole, so the declaration is never dropped), and the
// installation writes the first-run templates from them before any window has opened.
// A key may be given as a function too (a member configuration's key, read only when the
// templates are written, so no other unit's data is read while the program loads). A later
// registration of a key replaces an earlier one.
void RegisterReportKeyFields(std::function<QString()> reportKey, TReportKeyFieldsSource source);
void RegisterReportKeyFields(const QString &reportKey, TReportKeyFieldsSource source);
void RegisterReportKeyFields(const QString &reportKey, const TReportKeyFields &fields);
std::optional<TReportKeyFields> ReportKeyFields(const QString &reportKey);

class TReportKeyRegistrar
{
public:
    TReportKeyRegistrar(std::function<QString()> reportKey, TReportKeyFieldsSource source)
    {
        RegisterReportKeyFields(std::move(reportKey), std::move(source));
    }
    TReportKeyRegistrar(const QString &reportKey, TReportKeyFieldsSource source)
    {
        RegisterReportKeyFields(reportKey, std::move(source));
    }
};

// A plain template: the title, the date, for "MD" the master fields, a caption row, one detail
// line of the fields, a total line when some field is money, and the page number. Without
// fields: the title, the date and the page number.
TReportTemplate DefaultTemplate(const QString &title, const QString &kind,
                                const TReportKeyFields *fields);

// Writes the template file of every first-run template row into `folder` (the database folder),
// named by its id; a file already there is kept. The number of files written.
int WriteFirstRunTemplates(const QString &folder);

// The same contents for the first-run rows whose report key is also printed by windows that
// keep their templates in a template table: a row of that table each, where it has none yet
// (the database open). The number of rows written.
int StoreFirstRunTemplatesInTables();

// The installation: the alias, the database and its tables (db::runInstallation), then the
// template files of the first-run rows in the database folder and their copies in the template
// tables. Its result is the installation's (0 done).
int InstallProgram(const QString &dataFolder, const QString &schemaDir, QTextStream &out);
