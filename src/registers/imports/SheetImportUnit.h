#pragma once
#include "Fun/QXFunRecords.h"
#include "platform/office/SheetReader.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TQXQuery;
struct TFieldMember;

// Appending the rows of a spreadsheet to a register through the register's own query, so that
// every row gets the generated values and the checks of a record added by hand. One design
// serves the product and the client register; a member names what differs between them.

// One stored pair of a mapping: the register column and the sheet title feeding it.
struct TSheetImportPair
{
    QString TableField, ExcelField;
};

// A field the mapping dialog offers: its caption and the register column it fills.
struct TSheetImportOffer
{
    QString Caption, Field;
};

struct TSheetImportMember
{
    // The mapping table (TABLE_FIELD_NAME, EXCEL_FIELD_NAME, FIELD_ORDER).
    QString MappingTable;
    // The register's record id, which gets the row suffix, and the column taking the node
    // chosen in the register's tree.
    QString RecordIdField, TargetField;
    // The word of the messages: "物质资料" gives "物质资料:" ... "该物质资料导入过程发生错误，
    // 没能导入到物质资料库中", "必须选择要导入物质资料的Excel文件", "物质资料导入完成".
    QString RowWord;
    // A sheet column feeds every pair naming its title (true) or only the first one.
    bool EveryPairOfColumn = true;
    // The checks the register's query runs while importing in place of its own; empty: its own.
    std::function<TCheckDataArray()> ImportChecks;

    // The import window: caption, the hint over the file edit, the client area.
    QString WindowCaption, Hint;
    QSize WindowSize;

    // The mapping dialog: the fields offered (the configuration rows, in order, and what the
    // member adds), the caption over them, the two red note lines, and whether a sheet title
    // may be mapped only once (compared ignoring letter case).
    std::function<std::vector<TSheetImportOffer>()> Offers;
    QString FieldLabel;
    QStringList Notes;
    bool TitleOnce = false;
    // Letter case is ignored when a title or caption is looked for in the mapped lists.
    bool IgnoreCase = false;
    // The Esc key confirms (the mapping dialog's "确定", the window's "开始导入").
    bool EscapeConfirms = false;
};

// The offers of a field configuration member in its order, without `skipped`.
std::vector<TSheetImportOffer> ConfiguredOffers(const TFieldMember &fields, const QString &skipped);

// The stored mapping of a member in its order.
std::vector<TSheetImportPair> LoadImportPairs(const TSheetImportMember &member);

struct TSheetImportResult
{
    int Imported = 0;
    int Failed = 0;
    int BlankRows = 0;
    // The message list: per refused row its first cells and the failure (and the check's
    // refusal when listed), then a line of "-".
    QStringList Messages;
};

// Appends a record under `targetId` for each data row of `sheet`, its mapped cells assigned as
// texts (each converted to its column's type). A row that a conversion, a check of the query
// or the engine refuses is cancelled alone and listed (with the check's message when the member
// lists refusals); the rest go on. The loop stops at the 100th blank row met. `progress` is
// told the row counter before each row.
//
// The rows are written in one transaction, each row a savepoint of it; rows posted before an
// error that ends the loop stay. Every 51 rows the query is reopened on a statement reading no
// rows, so that the imported rows do not pile up in it; it is opened once more on its own
// statement at the end, when the list shows them all.
TSheetImportResult ImportSheetRows(TQXQuery &records, const office::Sheet &sheet,
                                   const std::vector<TSheetImportPair> &pairs,
                                   const QString &targetId, const TSheetImportMember &member,
                                   const std::function<void(int)> &progress = {});
