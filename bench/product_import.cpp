// The product import on a sheet of 50,000 rows: reading the .xlsx and appending every row
// through the register's product query (generated values, the register's checks, the rows in
// one transaction with a savepoint each, the query reopened empty every 51 rows and on the
// list once at the end), against reading the same sheet with the platform reader alone. One
// run each in the same process; ratio and rows per second. Every row must be stored under an
// id of its own (the import runs far faster than 1,000 rows a clock second): a row lost fails
// the run. The share of the record-id check a save keeps is measured by hand beside plain
// inserts and printed beside the rate.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/office/SheetReader.h"
#include "platform/office/SheetWriter.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/imports/members/ImportMembersUnit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

int kRows = 50000; // 1,000 under --smoke

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 1000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    ui::setMessageResponder(&quiet);

    bench::BenchDatabase database;
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    db::Database &db = database.db();
    db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                           "VALUES ('U01', 'bench', '否', '有效')"));
    db.exec(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                           "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) VALUES "
                           "('U01', 4, 1, '是', '是', '是', '是', '是', '是', '是')"));
    db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('个', 2)"));
    db.exec(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                           "PRIOR_ID, ORDER_ID) VALUES ('001', '类别', 'G001', 1)"));

    // The sheet: code, name, standard, unit, price, stock.
    const QString file = database.filePath(QStringLiteral("products.xlsx"));
    {
        office::SheetWriter writer;
        const char *titles[] = {"编号", "名称", "规格", "单位", "单价", "数量"};
        for (int c = 0; c < 6; ++c)
            writer.setText(1, c + 1, QString::fromUtf8(titles[c]));
        for (int i = 0; i < kRows; ++i) {
            const int r = i + 2;
            writer.setText(r, 1, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
            writer.setText(r, 2, QStringLiteral("产品%1").arg(i));
            writer.setText(r, 3, QStringLiteral("规格%1").arg(i % 17));
            writer.setText(r, 4, QStringLiteral("个"));
            writer.setNumber(r, 5, 2.5 + i % 11);
            writer.setNumber(r, 6, i % 40);
        }
        QString error;
        if (!writer.save(file, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const std::vector<TSheetImportPair> pairs = {
        {"ENDPRODUCT_ID", QStringLiteral("编号")},       {"ENDPRODUCT_NAME", QStringLiteral("名称")},
        {"ENDPRODUCT_STANDARD", QStringLiteral("规格")}, {"ENDPRODUCT_UNIT", QStringLiteral("单位")},
        {"ENDPRODUCT_SELL_PRICE", QStringLiteral("单价")}, {"ENDPRODUCT_INIT_NUMBER", QStringLiteral("数量")},
        {"ENDPRODUCT_NUMBER", QStringLiteral("数量")}};

    int failures = 0;
    QElapsedTimer t;
    t.start();
    const office::SheetResult baseline = office::readFirstSheet(file);
    const double readMs = t.nsecsElapsed() / 1e6;
    if (!baseline.ok() || baseline.sheet.rowCount() != kRows) {
        std::fprintf(stderr, "reader: %d rows\n", baseline.sheet.rowCount());
        ++failures;
    }

    TEndProductForm form;
    bench::answerFindWithAllData();
    form.show();
    QApplication::processEvents();
    t.restart();
    const office::SheetResult read = office::readFirstSheet(file);
    const TSheetImportResult result =
        ImportSheetRows(*form.Query, read.sheet, pairs, QStringLiteral("001"), ProductImportMember());
    const double importMs = t.nsecsElapsed() / 1e6;
    const QString stored = GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                                       QStringLiteral("SELECT COUNT(DISTINCT ENDPRODUCT_RECORD_ID) FROM BOM_ENDPRODUCT_TABLE"));
    if (result.Imported != kRows || result.Failed != 0 || stored != QString::number(kRows)) {
        std::fprintf(stderr, "import: %d imported, %d failed, %s stored; %s\n", result.Imported, result.Failed,
                     qPrintable(stored), qPrintable(quiet.texts.join(QLatin1Char('|')).left(300)));
        ++failures;
    }

    // The record-id check a save keeps (the row read by its id first, the insert in a
    // savepoint of its own, the row found again by its id before the savepoint goes), run by
    // hand beside plain inserts of the same rows on the same file, each in a transaction that
    // goes back: its cost, the import's share of it.
    auto byHand = [&db](bool kept) {
        db::Transaction tx;
        db::Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_SELL_PRICE, "
            "ENDPRODUCT_INIT_NUMBER, ENDPRODUCT_NUMBER) VALUES (?, '001', ?, ?, ?, '个', ?, ?, ?)"));
        bench::HandRecordIdCheck recordId(db, QStringLiteral("BOM_ENDPRODUCT_TABLE"),
                                          QStringLiteral("ENDPRODUCT_RECORD_ID"));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRows; ++i) {
            const QString id = QStringLiteral("Z%1").arg(i, 9, 10, QLatin1Char('0'));
            if (kept)
                recordId.before(id);
            insert.bindValues({id, QStringLiteral("Q%1").arg(i), QStringLiteral("产品%1").arg(i),
                               QStringLiteral("规格%1").arg(i % 17), 2.5 + i % 11, double(i % 40),
                               double(i % 40)});
            insert.exec();
            if (kept)
                recordId.after(id);
        }
        return timer.nsecsElapsed() / 1e6; // the transaction goes back with `tx`
    };
    const double plainMs = byHand(false);
    const double keptMs = byHand(true);
    const double checkMs = std::max(0.0, keptMs - plainMs);

    std::printf("product import of %d rows\n", kRows);
    std::printf("  platform reader alone    %10.1f ms  %10.0f rows/s\n", readMs, kRows / (readMs / 1000));
    std::printf("  read + import            %10.1f ms  %10.0f rows/s (target: at least 15000)\n", importMs,
                kRows / (importMs / 1000));
    std::printf("  ratio import / reader    %10.1f\n", importMs / readMs);
    std::printf("    of which the record-id check with its savepoint (kept, a safety rule): %.1f ms, "
                "%.0f%% of the import (by hand: inserts %.1f ms, with the check %.1f ms); "
                "without it %.0f rows/s\n",
                checkMs, 100 * checkMs / importMs, plainMs, keptMs, kRows / ((importMs - checkMs) / 1000));
    std::printf("  rows stored, distinct ids %9s of %d\n", qPrintable(stored), kRows);
    return failures ? 1 : 0;
}
