#pragma once
#include "Fun/QXFunRecords.h"
#include "report/template/FirstRunTemplates.h"

#include <QString>
#include <QStringList>

#include <vector>

class TQXQuery;
class TUpdateSQL;
struct TFieldConfigRow;
struct TFieldMember;
struct TPartnerMember;

// A family of price quotes: what a provider offers ("厂商产品报价") or what is offered to a
// client ("产品销售报价"). Both keep the same record under their own partner; what differs
// between them is told here, once for every quote window.
struct TQuoteMember
{
    const TPartnerMember &(*Partner)();
    const TFieldMember &(*Fields)(); // the quote layout (SYS_PENDPRODUCT_FIELD_TABLE ...)
    // The rows an empty partner layout gets here (empty: the register's own).
    std::vector<TFieldConfigRow> (*PartnerSeedRows)() = nullptr;
    // The same rows as the edit dialog's panel and the partner quote list's panel lay them out.
    const TFieldMember &(*DialogFields)();
    const TFieldMember &(*ListPanelFields)();
    QString Table;          // "QX_PROVIDER_ENDPRODUCT_TABLE"
    QString Key;            // "PROVIDER_QUOTE_ID"
    QString AttachmentStem; // "PROVIDER_PQUOTE"
    QString Word;           // "厂商产品报价"
    TSqlText PartnerCheckSql; // "SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE "
    TSqlText IdCheckSql;      // "SELECT PROVIDER_QUOTE_ID FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE "

    // The management window.
    QString FormKey;          // "ProviderEndproductForm"
    QString Caption;          // "厂商产品报价管理窗口"
    QString LayoutTable;      // "SYS_PROVIDER_ENDPRODUCT_TABLE"
    QString ShowLayoutTable;  // the partner's quote list: "SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE"
    QString RightsGroup, RightsProgram;
    QString FindCaption;      // "厂商产品报价资料"
    QString CardButton;       // "相关厂商资料"
    QString PrintKind, ReportKey, ExportName;
    // The list's fields in their order ("*_REGION_NAME" and "ENDPRODUCT_TYPE_NAME" looked up):
    // the columns move into it by the layout, so where the partner's number lands follows it.
    QStringList ListFields;
    QString *TextCaptions[3] = {nullptr, nullptr, nullptr};
    QString TextPicker;       // "PickProviderProductTextField"

    // The edit dialog.
    QString EditCaption;      // "厂商产品报价资料录入编辑窗口"
    QString PartnerButton;    // "厂商选择"
    QString NoPartner;        // "必须选择一个供货厂商"
    QString UnknownPartner;   // the partner check's message
    int EditHeight = 266;
    int EditPanelHeight = 162;

    // The quote list of one partner.
    QString ListFormKey;       // "SelectProviderEndProductForm"
    QString ListFindTable;     // "QX_PROVIDER_TABLE"
    QString ListPrintKind;     // "设置供货厂商产品报价资料(主从报表模版)"
    QString ListReportKey;     // "SelectProviderEndProd"
    QString ListExportName;    // "供货厂商产品报价资料"
    QString PartnerFormKey;    // "ProviderForm": the register whose row heads the print
    QString ListEmptyDocuments, ListEmptyPictures;

    // Messages of the management window.
    QString EmptyEdit, EmptyCard, EmptyDocuments, EmptyPictures, DocumentsFailed, PicturesFailed;

    QString PartnerColumn(const char *tail) const;
    QString PartnerKey() const { return PartnerColumn("_RECORD_ID"); }
};

// The panel layout of a quote layout's rows: four columns of slots from (63, 10), 20 apart,
// labels 4 below their boxes, text boxes widened over empty slots to their right, the note at
// (63, 107), 738 wide, pulled up into the lowest empty row under a used one. `list`: the
// partner quote list's panel, every row 3 higher, labels 2 below, and the name two slots wide
// while slot 3 is empty.
TFieldMember MakeQuotePanelMember(const TFieldMember &settings, bool list);

const TQuoteMember &ProviderQuotes();
const TQuoteMember &ClientQuotes();

// The stored columns, in table order (the quote key and partner key first).
QStringList QuoteColumns(const TQuoteMember &member);

// The checks before a post: with `withPartner` the partner by number and name (filling its
// record id), then the unit (when given) and the record id (not to exist).
TCheckDataArray QuoteChecks(const TQuoteMember &member, bool withPartner);
// The values of a new quote: the creating user and date, the record id from the clock and the
// working date as the quote date (taken now: call it when the window is shown).
TInsertDataArray QuoteInsertData(const TQuoteMember &member);

// The quote list of the management window: the partner's columns joined, its region and the
// product type's name looked up (from `regions` and `types`), the quote columns written by
// `update` (the row found by its record id and partner).
void DefineQuoteListFields(const TQuoteMember &member, TQXQuery *list, TDataSet *regions,
                           TDataSet *types, TUpdateSQL &update);
// "SELECT B.<partner columns>,A.* FROM <quotes> A,<partners> B WHERE A.<key> = B.<key>".
QString QuoteListStatement(const TQuoteMember &member);

// The partner quote list's fields, in their order ("ENDPRODUCT_TYPE_NAME" looked up from
// `types`), written by `update` (the row found by its record id).
void DefinePartnerQuoteFields(const TQuoteMember &member, TQXQuery *list, TDataSet *types,
                              TUpdateSQL &update);
// The grid's column order from the layout rows of `fields`: every field but the first hidden,
// the configured ones moved up in slot order (the name leaving a place before it for the
// product type), the audit columns shown.
void ArrangeQuoteFields(TQXQuery *list, TDataSet *fields);

// A quote list's first-run template: the print entries of the columns it shows, the columns
// its footer sums totalled.
TReportKeyFields QuoteKeyFields(const TFieldsDataArray &fields, const TPrintFieldsArray &prints);

// Deletes the current quote of `list` (asked about already): its documents and pictures, the
// copies of quote attachments whose quote is gone, and the quote row, in one transaction; the
// stored copies go after the commit. A failure keeps it all: a failing document or picture step
// shows its message, the engine's refusal of the quote row is raised once all has gone back.
// `failed`: the messages of a failing document and picture step (none: the member's).
bool DeleteCurrentQuote(const TQuoteMember &member, TQXQuery *list,
                        const QStringList &failed = {});
