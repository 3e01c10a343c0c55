#pragma once
#include "registers/partners/PartnerMemberUnit.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;
class TQXQuery;
class TUpdateSQL;

// The rules of a partner row that every window working on a partner list shares: the values
// written before each post, the delete with what hangs on the partner, and the move to
// another region.

// The titles of a partner's affair list and contact list, as the program uses them.
struct TPartnerListTitles
{
    QString Affairs;
    QString Contacts;
};
TPartnerListTitles PartnerListTitles(const TPartnerMember &member);
// The register, when created, takes the program-wide titles from their settings (each its
// own setting name when empty).
void LoadPartnerListTitles(const TPartnerMember &member);

// The update objects of a partner list: `row` inserts every stored column and, on edit,
// writes every one but the points (they change only through their own targeted updates, so
// an edit never writes back the list's copy of them); `status` writes STATUS, VERIFY_NAME and
// VERIFY_DATE; both find the row by the record id.
void SetPartnerUpdateStatements(const TPartnerMember &member, TUpdateSQL &row, TUpdateSQL &status);

// Before a post of a partner list: empty points become 0 and the *_PHONE_NEW column the
// phone with one blank before and one after it.
void PartnerBeforePost(const TPartnerMember &member, TDataSet *partners);

// Why the partner may not be deleted from `window` (the first of its uses found, in its
// order), or empty.
QString PartnerDeleteRefusal(const TPartnerMember &member, TPartnerWindow window,
                             const QString &recordId, const TPartnerListTitles &titles);

// Deletes what hangs on the partner `recordId` (quotes, points log, documents and pictures)
// as steps of the open transaction; the stored copies go into `staging`. False, with the
// step's message reported by `steps` (shown, or kept by quiet steps), when a step failed.
class TTransactionSteps;
class TFileStaging;
bool DeletePartnerDependants(const TPartnerMember &member, const QString &recordId,
                             TTransactionSteps &steps, TFileStaging &staging);

// The approval of the current partner of `query`: the status dialog ("未审核", "已审核",
// proposing the other one); a different choice is written through `status` (the status, the
// verifier and the date only); `row` is the query's update object again afterwards, also after
// a failure. True when a status was written.
class TDataSetUpdateObject;
class QWidget;
bool ApproveCurrentPartner(TQXQuery *query, TDataSetUpdateObject *status, TDataSetUpdateObject *row,
                           QWidget *owner);

// Deletes the current partner of `query` through the query's own delete (its status rule and
// question): a refusal of `window` stops it before anything is deleted; otherwise the
// dependants and the row go in one transaction, and the stored copies of the attachments are
// removed after the commit. A refusal or a failure shows its message and raises the silent
// abort; nothing is deleted then.
void DeleteCurrentPartner(const TPartnerMember &member, TPartnerWindow window, TQXQuery *query);

// Moves the current partner of `query` to another region: the row (through the query's edit
// and post) and the region code copied into its bills and payments, in one transaction.
// `always`: also when the region is the same. False when nothing was changed (same region,
// or a failure, whose edit is cancelled and the list shown again as the table holds it).
// `raise`: the failure passes on after that clean-up, for the application's exception handler.
bool MoveCurrentPartner(const TPartnerMember &member, TQXQuery *query, const QString &regionId,
                        const QString &regionName, bool always = false, bool raise = false);
