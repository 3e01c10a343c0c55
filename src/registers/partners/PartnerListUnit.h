#pragma once
#include "Fun/QXFunRecords.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerMemberUnit.h"

#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TDataSet;
class TFindFormDialog;
class TQXNDBGrid;
class TQXQuery;
class TUpdateSQL;
struct TCellAttr;
struct TGridDrawState;

// What every window listing partners (the register, the picker) sets up alike on its list:
// the fields with the region (and kind) names looked up, the checks of a post, the generated
// values of a new partner, the field descriptions from the configuration and the row colours.

// The stored columns, the audit columns and the looked-up region name (from `regions`) and,
// for clients, kind name (from `kinds`), STATUS first.
void DefinePartnerListFields(const TPartnerMember &member, TQXQuery *partners, TDataSet *regions,
                             TDataSet *kinds);

// The number (not to exist), the name (asked about) and the record id (not to exist).
TCheckDataArray PartnerChecks(const TPartnerMember &member);
// The number and name messages: from the published captions where the member says so.
void CaptionPartnerChecks(const TPartnerMember &member, TCheckDataArray &checks);

// The values of a new partner: its record id from the clock, the creating user and date, the
// status "未审核" and, with `autoNumber`, the number under the year.
TInsertDataArray PartnerInsertData(const TPartnerMember &member, bool autoNumber);

// The partner table has the column (or it is the looked-up region or kind name).
bool PartnerHasColumn(const TPartnerMember &member, const QString &fieldName);

// The descriptions of the list from the configuration rows of `config` (FIELD_ORDER order):
// status and region name first, then one per row (its caption published program-wide), then
// the audit entries and the hidden keys; the sort choices of the rows marked "是". The
// register's list (`registerList`) sorts dates newest first unless the setting "日期升序排序"
// is "是"; it and the member's picker that says so also show the verifier.
void BuildPartnerDescriptions(const TPartnerMember &member, TDataSet *config, bool registerList,
                              TFieldsDataArray &fields, QStringList &sortCaptions,
                              QStringList &sortFields);
// The same from the rows themselves (a fresh installation's: the member's default rows).
void BuildPartnerDescriptions(const TPartnerMember &member, const std::vector<TFieldConfigRow> &rows,
                              bool registerList, TFieldsDataArray &fields,
                              QStringList &sortCaptions, QStringList &sortFields);

// The list's fields in the order of the configuration rows, after the first `fixed` fields.
void OrderPartnerListFields(TQXQuery *partners, TDataSet *config, int fixed);

// A partner row not approved: the light green background, or, on the selected row, the font.
void ColourPartnerRow(TQXQuery *partners, TCellAttr &canvas, const TGridDrawState &state);

// What a window listing partners holds beside its list, made alike by SetUpPartnerList.
struct TPartnerListParts
{
    std::unique_ptr<TQXQuery> Regions;    // lookup source of the region name (not opened)
    std::unique_ptr<TQXQuery> Kinds;      // clients: of the kind name (not opened)
    std::unique_ptr<TQXQuery> FieldNames; // the configuration, seeded and open
    std::unique_ptr<TUpdateSQL> Status;   // the status-only update object
    TFindFormDialog *Find = nullptr;      // owned by `owner`
};

// Sets a partner list up: its lookups, fields, checks and update statements, its grid (the
// user's stored layout under `formName` in `layoutTable`, the right mouse button's default
// columns, the row colours), the configuration (an empty one seeded with the rows of
// `window`) and the find dialog with its value pickers.
TPartnerListParts SetUpPartnerList(const TPartnerMember &member, TPartnerWindow window, QWidget *owner,
                                   TQXQuery *list, TQXNDBGrid *grid, const QString &formName,
                                   const QString &layoutTable, TUpdateSQL &rowUpdate);
