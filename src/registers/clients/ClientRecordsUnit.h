#pragma once
#include <QString>
#include <QStringList>

class TDataSet;
class TQXQuery;
class TUpdateSQL;

// The rules of a client row that every window working on a client list shares: the first-run
// field rows, the values written before each post, the delete with what hangs on the client,
// and the move to another region.

// The titles of a client's affair list and contact list: the settings "客户相关事物" and
// "客户联系人员", each its own key when empty.
struct TClientListTitles
{
    QString Affairs;
    QString Contacts;
};
TClientListTitles ClientListTitles();

// The stored columns of QX_CLIENT_TABLE but the four audit columns, in table order.
const QStringList &ClientColumns();

// The update objects of a client list: `row` inserts every stored column and, on edit,
// writes every one but CLIENT_INTEGRAL (the points change only through their own targeted
// updates, so an edit never writes back the list's copy of them); `status` writes STATUS,
// VERIFY_NAME and VERIFY_DATE; both find the row by CLIENT_RECORD_ID.
void SetClientUpdateStatements(TUpdateSQL &row, TUpdateSQL &status);

// Writes the client member's first-run rows into an empty SYS_CLIENT_FIELD_TABLE (one
// transaction); the rows written.
int SeedClientFieldRows();

// Before a post of a client list: an empty CLIENT_INTEGRAL becomes 0 and CLIENT_PHONE_NEW the
// phone with one blank before and one after it.
void ClientBeforePost(TDataSet *clients);

// Why the client may not be deleted (receipts, gifts, sale bills, affairs, contacts hang on
// it), or empty.
QString ClientDeleteRefusal(const QString &recordId, const TClientListTitles &titles);

// Deletes the current client of `query` through the query's own delete (its status rule and
// question): a refusal stops it before anything is deleted; otherwise the quotes, the points
// log, the documents and pictures and the row go in one transaction, and the stored copies of
// the attachments are removed after the commit. A refusal or a failure shows its message and
// raises the silent abort; nothing is deleted then.
void DeleteCurrentClient(TQXQuery *query, const TClientListTitles &titles);

// Moves the current client of `query` to another region: the row (through the query's edit
// and post) and the region code copied into its receipts and sale bills, in one transaction.
// False when nothing was changed (same region, or a failure, whose edit is cancelled).
bool MoveCurrentClient(TQXQuery *query, const QString &regionId, const QString &regionName);
