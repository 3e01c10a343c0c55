#include "registers/imports/SheetImportUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldConfigUnit.h"

#include <QTimeZone>

namespace {
const QString kDb = QStringLiteral("ZIVavuRiroRizi");
constexpr int kBlankRowLimit = 100;
constexpr int kRowsPerOpening = 50;
constexpr int kSuffixLimit = 999;

// The entry of a refused row: its first three cells (the third only when the sheet has more
// than three columns; cells the sheet does not have are left out) and the failure line. A check
// that refused the row has told its own message already.
QString RefusedRowText(const QString &word, const office::Sheet &sheet, int row)
{
    const int shown = sheet.columnCount() > 3 ? 3 : std::min(sheet.columnCount(), 2);
    QString text = word + u8(":");
    for (int c = 0; c < shown; ++c)
        text += sheet.cell(row, c) + QStringLiteral("\r\n");
    return text + u8("该") + word + u8("导入过程发生错误，没能导入到") + word + u8("库中");
}

// The member's import checks in place of the query's own while it lives.
class ImportChecks
{
public:
    ImportChecks(TQXQuery &query, const TSheetImportMember &member) : m_query(query)
    {
        if (!member.ImportChecks)
            return;
        m_own = query.CheckData();
        m_checks = member.ImportChecks();
        m_swapped = true;
        query.SetCheckData(m_checks);
    }
    ~ImportChecks()
    {
        if (m_swapped)
            m_query.SetCheckData(m_own ? *m_own : m_none);
    }

private:
    TQXQuery &m_query;
    TCheckDataArray *m_own = nullptr;
    TCheckDataArray m_checks, m_none;
    bool m_swapped = false;
};

// The generated record ids of one import: the clock key the query drew ("yymmddhhnnss",
// after a prefix if any) and the row suffix 0 to 999 in turn. Faster than 1,000 rows a
// second the suffix comes round again within one clock second; the clock part then moves
// on to the next second, and a second it moves to is skipped while stored ids use it (an
// earlier import that ran ahead of the clock). The clock part never goes back, so no id of
// the import repeats, and the id keeps its width.
class ImportRecordIds
{
public:
    ImportRecordIds(const QString &table, const QString &column)
        : m_usedSql(FormatSql("SELECT 1 FROM %s WHERE %s >= ? AND %s <= ?",
                              {SqlName(table), SqlName(column), SqlName(column)}))
    {
    }

    // The id of the current suffix for the key the query drew.
    QString Id(const QString &drawn)
    {
        const QString prefix = drawn.left(drawn.size() - 12);
        // The query draws the same key for a whole clock second: it is read once.
        if (drawn != m_drawn) {
            m_drawn = drawn;
            m_drawnClock = QDateTime::fromString(drawn.right(12), kClockFormat);
            m_drawnClock.setTimeZone(QTimeZone::utc()); // whole seconds, no daylight-saving gaps
        }
        QDateTime clock = m_drawnClock;
        if (!clock.isValid())
            return drawn + QString::number(m_suffix); // not a clock key: left to the checks
        const bool sameRun = m_clock.isValid() && m_prefix == prefix;
        if (sameRun && clock <= m_clock)
            clock = m_wrapped ? m_clock.addSecs(1) : m_clock;
        if (!sameRun || clock != m_clock) {
            const QString key = ClockKey(prefix, clock, [this](const QString &k) {
                return !GetSqlValue(kDb, m_usedSql, {k + QStringLiteral("0"), k + QStringLiteral("999")})
                            .isEmpty();
            });
            m_prefix = prefix;
            m_clockText = key.mid(prefix.size());
            m_clock = QDateTime::fromString(m_clockText, kClockFormat);
            m_clock.setTimeZone(QTimeZone::utc());
        }
        m_wrapped = false;
        return m_prefix + m_clockText + QString::number(m_suffix);
    }

    // The next row's suffix; after 999 it starts again at 0.
    void Advance()
    {
        m_wrapped = m_suffix >= kSuffixLimit;
        m_suffix = m_wrapped ? 0 : m_suffix + 1;
    }

private:
    inline static const QString kClockFormat = QStringLiteral("yyMMddhhmmss");
    QString m_usedSql;
    QString m_prefix;
    QDateTime m_clock; // the clock part of the last id given
    QString m_clockText; // the same as written in the id
    QString m_drawn;     // the last key the query drew, and its clock
    QDateTime m_drawnClock;
    int m_suffix = 0;
    bool m_wrapped = false; // the suffix came round since the last id given
};
} // namespace

std::vector<TSheetImportOffer> ConfiguredOffers(const TFieldMember &fields, const QString &skipped)
{
    std::vector<TSheetImportOffer> offers;
    for (const TFieldConfigRow &row : LoadFieldRows(fields))
        if (row.FieldName != skipped)
            offers.push_back({row.DisplayName, row.FieldName});
    return offers;
}

std::vector<TSheetImportPair> LoadImportPairs(const TSheetImportMember &member)
{
    std::vector<TSheetImportPair> pairs;
    auto q = OpenSql(kDb, FormatSql("SELECT TABLE_FIELD_NAME, EXCEL_FIELD_NAME FROM %s ORDER BY FIELD_ORDER",
                                    {SqlName(member.MappingTable)}));
    for (q->First(); !q->Eof(); q->Next())
        pairs.push_back({q->Fields(0)->AsString(), q->Fields(1)->AsString()});
    return pairs;
}

TSheetImportResult ImportSheetRows(TQXQuery &records, const office::Sheet &sheet,
                                   const std::vector<TSheetImportPair> &pairs,
                                   const QString &targetId, const TSheetImportMember &member,
                                   const std::function<void(int)> &progress)
{
    TSheetImportResult result;
    // Which fields each sheet column feeds, worked out once (titles compared trimmed).
    std::vector<std::vector<QString>> targets(size_t(sheet.columnCount()));
    for (int c = 0; c < sheet.columnCount(); ++c)
        for (const TSheetImportPair &p : pairs)
            if (sheet.headers[c].trimmed() == p.ExcelField.trimmed()) {
                targets[size_t(c)].push_back(p.TableField);
                if (!member.EveryPairOfColumn)
                    break;
            }

    // The reopening reads no rows: the list's own statement is read once, at the end.
    const TSqlCondition ownStatement(records.SQL().Text(), records.Values());
    const TSqlCondition noRows(FormatSql("SELECT * FROM %s WHERE %s = '%s'",
                                             {SqlName(records.TableName()), SqlName(member.RecordIdField),
                                              SqlName(member.RecordIdField)}));
    bool reopened = false;

    ImportChecks checks(records, member);
    // The window's controls follow the list again once, at the end.
    struct HeldControls
    {
        TQXQuery &q;
        explicit HeldControls(TQXQuery &q) : q(q) { q.DisableControls(); }
        ~HeldControls() { q.EnableControls(); }
    } held(records);
    db::Transaction transaction;
    ImportRecordIds ids(records.TableName(), member.RecordIdField);
    int sinceOpening = 0;
    auto cancelPending = [&records] {
        if (records.Active() && (records.State() == dsInsert || records.State() == dsEdit))
            records.CancelData();
    };
    // The rows posted so far are written, each whole, also when an error ends the loop; the
    // list then reads its own statement again.
    auto finish = [&] {
        cancelPending();
        transaction.commit();
        if (reopened) {
            records.CloseData();
            records.SetStatement(ownStatement);
            records.OpenData();
        }
    };
    try {
        for (int row = 0; row < sheet.rowCount(); ++row) {
            if (progress)
                progress(row);
            if (sheet.isBlankRow(row)) {
                if (++result.BlankRows >= kBlankRowLimit)
                    break;
                continue;
            }
            try {
                // Now and then the query starts again empty, so that a long import does not
                // keep one growing result open.
                if (++sinceOpening > kRowsPerOpening) {
                    records.CloseData();
                    records.SetStatement(noRows);
                    reopened = true;
                    sinceOpening = 0;
                }
                if (!records.Active())
                    records.OpenData();
                // The row is filled field by field: its calculated fields are worked out once,
                // when it is complete.
                THeldCalcFields held(records);
                records.AppendData();
                TField *recordId = records.FieldByName(member.RecordIdField);
                recordId->SetAsString(ids.Id(recordId->AsString()));
                records.FieldByName(member.TargetField)->SetAsString(targetId);
                for (int c = 0; c < sheet.columnCount(); ++c)
                    for (const QString &field : targets[size_t(c)])
                        records.FieldByName(field)->SetAsString(sheet.cell(row, c));
                ids.Advance();
                held.Release();
                records.PostData();
                ++result.Imported;
            } catch (...) {
                cancelPending();
                ++result.Failed;
                result.Messages << RefusedRowText(member.RowWord, sheet, row) << QString(50, QLatin1Char('-'));
            }
        }
    } catch (...) {
        try {
            finish();
        } catch (...) {
            // the error that ended the loop is the one to tell
        }
        throw;
    }
    finish();
    return result;
}
