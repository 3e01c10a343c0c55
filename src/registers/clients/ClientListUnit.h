#pragma once
#include "Fun/QXFunRecords.h"

#include <QStringList>

class QColor;
class TDataSet;
class TQXQuery;
struct TCellAttr;
struct TGridDrawState;

// What every window listing clients (the register, the picker) sets up alike on its list:
// the fields with the region and kind names looked up, the checks of a post, the generated
// values of a new client, the field descriptions from the configuration and the row colours.

// The stored columns, the audit columns and the looked-up CLIENT_REGION_NAME (from `regions`)
// and CLIENT_KIND_NAME (from `kinds`), STATUS first.
void DefineClientListFields(TQXQuery *clients, TDataSet *regions, TDataSet *kinds);

// The number (not to exist), the name (asked about) and the record id (not to exist); the
// messages take the number and name captions of `ClientFieldCaption`.
TCheckDataArray ClientChecks();
void CaptionClientChecks(TCheckDataArray &checks);

// The values of a new client: its record id from the clock, the creating user and date, the
// status "未审核" and, with `autoNumber`, the number under the year.
TInsertDataArray ClientInsertData(bool autoNumber);

// The descriptions of the list from the configuration rows of `config` (FIELD_ORDER order):
// status and region name first, then one per row (its caption published program-wide), then
// the audit entries and the hidden keys; the sort choices of the rows marked "是". The
// register's list (`registerList`) also shows the verifier and sorts dates newest first unless
// the setting "日期升序排序" is "是".
void BuildClientDescriptions(TDataSet *config, bool registerList, TFieldsDataArray &fields,
                             QStringList &sortCaptions, QStringList &sortFields);

// The list's fields in the order of the configuration rows, after the first `fixed` fields.
void OrderClientListFields(TQXQuery *clients, TDataSet *config, int fixed);

// A client row not approved: the light green background, or, on the selected row, the font.
void ColourClientRow(TQXQuery *clients, TCellAttr &canvas, const TGridDrawState &state);
