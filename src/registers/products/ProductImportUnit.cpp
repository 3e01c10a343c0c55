/*
 * Loads the stored title mapping and appends sheet rows as products through a query the caller
 * supplies. Sheet columns are matched to product fields once, then each non-blank row is appended,
 * filled and posted on its own. A failing row is cancelled and reported, so rows already posted
 * stay and later ones still get their turn.
 */
#include "registers/products/ProductImportUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

namespace {
const QString kDb = QStringLiteral("ZIVavuRiroRizi");
constexpr int kBlankRowLimit = 100;
constexpr int kRowsPerOpening = 50;
constexpr int kSuffixLimit = 999;

// The entry of a refused row: its first three cells (the third only when the sheet has more
// than three columns; cells the sheet does not have are left out).
QString RefusedRowText(const office::Sheet &sheet, int row)
{
    const int shown = sheet.columnCount() > 3 ? 3 : std::min(sheet.columnCount(), 2);
    QString text = u8("物质资料:");
    for (int c = 0; c < shown; ++c)
        text += sheet.cell(row, c) + QStringLiteral("\r\n");
    return text + u8("该物质资料导入过程发生错误，没能导入到物质资料库中");
}
} // namespace

std::vector<TProductImportPair> LoadProductImportPairs()
{
    std::vector<TProductImportPair> pairs;
    auto q = OpenSql(kDb, QStringLiteral(
        "SELECT TABLE_FIELD_NAME, EXCEL_FIELD_NAME FROM QX_INTO_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER"));
    // The field positions follow the order of the SELECT list: product column first, sheet title
    // second.
    for (q->First(); !q->Eof(); q->Next())
        pairs.push_back({q->Fields(0)->AsString(), q->Fields(1)->AsString()});
    return pairs;
}

TProductImportResult ImportProductRows(TQXQuery &products, const office::Sheet &sheet,
                                       const std::vector<TProductImportPair> &pairs,
                                       const QString &typeId,
                                       const std::function<void(int)> &progress)
{
    TProductImportResult result;
    // Which pairs each sheet column feeds, worked out once (titles compared trimmed).
    std::vector<std::vector<QString>> targets(size_t(sheet.columnCount()));
    // A column may feed several fields, and one without a matching pair is ignored. If two columns
    // feed the same field, the right-hand one is assigned last and wins.
    for (int c = 0; c < sheet.columnCount(); ++c)
        for (const TProductImportPair &p : pairs)
            if (sheet.headers[c].trimmed() == p.ExcelField.trimmed())
                targets[size_t(c)].push_back(p.TableField);

    int suffix = 0, sinceOpening = 0;
    auto cancelPending = [&products] {
        if (products.Active() && (products.State() == dsInsert || products.State() == dsEdit))
            products.Cancel();
    };
    for (int row = 0; row < sheet.rowCount(); ++row) {
        // Called before the blank test, so blank rows are reported too.
        if (progress)
            progress(row);
        // Blank rows are counted over the whole sheet, not in succession.
        if (sheet.isBlankRow(row)) {
            if (++result.BlankRows >= kBlankRowLimit)
                break;
            continue;
        }
        try {
            // The query is reopened now and then so that a long import does not keep one
            // growing result open.
            if (++sinceOpening > kRowsPerOpening) {
                products.CloseData();
                sinceOpening = 0;
            }
            if (!products.Active())
                products.OpenData();
            products.AppendData();
            TField *recordId = products.FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"));
            // Appends a counter running from 0 to 999 to the generated number, so rows that get
            // the same base still differ: base X gives X0, then X1.
            recordId->SetAsString(recordId->AsString() + QString::number(suffix));
            // Set before the mapped cells, so a pair naming this column would replace typeId.
            products.FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(typeId);
            for (int c = 0; c < sheet.columnCount(); ++c)
                for (const QString &field : targets[size_t(c)])
                    products.FieldByName(field)->SetAsString(sheet.cell(row, c));
            // Moves on before posting: a row refused by PostData uses up its suffix, one refused
            // during assignment leaves it to the next row.
            suffix = suffix >= kSuffixLimit ? 0 : suffix + 1;
            products.PostData();
            ++result.Imported;
        } catch (...) {
            // The half-filled row must go before the next AppendData.
            cancelPending();
            ++result.Failed;
            result.Messages << RefusedRowText(sheet, row) << QString(50, QLatin1Char('-'));
        }
    }
    // Also drops an edit the caller left pending when the sheet has no row to import.
    cancelPending();
    return result;
}
