// The movement list of one product in a ledger period: 60,000 approved lines of the product
// over the six kinds (purchase receipts and returns, sales and sale returns, other in and out
// bills), with other products' and unapproved lines beside them, read into the window's list
// (TShowIntoOutEndproductForm::BuildMovementList, progress window included) against one
// hand-written UNION ALL of the same six statements read into a vector, in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Keep this a multiple of 120, six kinds times 20 lines per bill. With 660, perKind would be 110,
// the bill loop would round up to six bills of 20 lines, and 720 rows would be listed against 660
// expected, so the final check would fail.
int kLines = 60000; // 600 under --smoke
constexpr int kLinesPerBill = 20;
constexpr int kRounds = 3;

struct Kind
{
    const char *headers, *lines, *type, *number, *money, *numberNew;
    // Sign under which the kind's amounts are stored: returns go in negative. The union multiplies
    // by it again, so each amount is read back positive and the direction has to come from the
    // kind.
    double sign;
};
// The order matters: main decides from a row's position in the union whether it came in or went
// out, so moving an entry means changing the index ranges there.
const Kind kKinds[] = {
    {"QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE", "采购入库", "DETAIL_STOCK_NUMBER",
     "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", 1},
    {"QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE", "采购退货", "DETAIL_STOCK_NUMBER",
     "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", -1},
    {"QX_SELL_MASTER_TABLE", "QX_SELL_DETAIL_TABLE", "销售出库", "DETAIL_SELL_NUMBER", "DETAIL_SELL_SHOULD_MONEY",
     "DETAIL_SELL_NUMBER_NEW", 1},
    {"QX_SELL_MASTER_TABLE", "QX_SELL_DETAIL_TABLE", "销售退货", "DETAIL_SELL_NUMBER", "DETAIL_SELL_SHOULD_MONEY",
     "DETAIL_SELL_NUMBER_NEW", -1},
    {"QX_ENDPRODUCT_MASTER_TABLE", "QX_ENDPRODUCT_DETAIL_TABLE", "入库单据", "DETAIL_INTO_NUMBER",
     "DETAIL_I_TAX_SHOULD_MONEY", "DETAIL_INTO_NUMBER_NEW", 1},
    {"QX_ENDPRODUCT_MASTER_TABLE", "QX_ENDPRODUCT_DETAIL_TABLE", "出库单据", "DETAIL_OUT_NUMBER",
     "DETAIL_O_TAX_SHOULD_MONEY", "DETAIL_OUT_NUMBER_NEW", 1},
};

// Stores three times kLines detail lines, of which one third should be listed. The single
// transaction spares a commit for each insert.
void fill(db::Database &db)
{
    db::Transaction tx;
    // Counts on across kinds and parts, because two kinds share each header table and the record
    // id must stay unique to join lines to one bill.
    int bill = 0;
    const int perKind = kLines / 6;
    int scale = 0;
    for (const Kind &k : kKinds) {
        // With the kinds scaled 1 to 6, the net is 1 - 2 - 3 + 4 + 5 - 6 = -1 times the base
        // quantity. At 10,000 lines per kind the base is 39,994, so the expected net is -39994;
        // equal scales would cancel out and hide a swapped direction.
        ++scale; // each kind moves a different amount, so that the net is not 0
        auto line = db.prepare(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                                              "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, %2, %3, %4) "
                                              "VALUES (:R, :L, :ID, :ID, 'S', :Q, :M, :N)")
                                   .arg(QLatin1String(k.lines), QLatin1String(k.number), QLatin1String(k.money),
                                        QLatin1String(k.numberNew)));
        // The product's approved lines, then as many of another product and unapproved ones.
        for (int part = 0; part < 3; ++part) {
            for (int n = 0; n < perKind; n += kLinesPerBill) {
                const QString record = QStringLiteral("B%1").arg(++bill);
                // Days run from 01 to 28 (bill 28 gives 01, bill 29 gives 02), so the March period
                // in main excludes no bill and only product and status filter the rows.
                const QString date = QStringLiteral("2024-03-%1").arg(1 + bill % 28, 2, 10, QLatin1Char('0'));
                db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS) "
                                       "VALUES (:R, :R, :D, :T, :S)")
                            .arg(QLatin1String(k.headers)),
                        {{QStringLiteral("R"), record},
                         {QStringLiteral("D"), date},
                         {QStringLiteral("T"), QString::fromUtf8(k.type)},
                         {QStringLiteral("S"), QString::fromUtf8(part == 2 ? "未审核" : "已审核")}});
                for (int l = 0; l < kLinesPerBill; ++l) {
                    // For example, n + l = 9 in the second kind gives (1 + 2) * 2 = 6, stored as
                    // -6 with money -21.
                    const double q = (1 + (n + l) % 7) * scale;
                    line.bindAll({{QStringLiteral("R"), record},
                                  {QStringLiteral("L"), l},
                                  {QStringLiteral("ID"), part == 1 ? QStringLiteral("OTHER") : QStringLiteral("A")},
                                  {QStringLiteral("Q"), q * k.sign},
                                  {QStringLiteral("M"), q * 3.5 * k.sign},
                                  {QStringLiteral("N"), 0.0}});
                    line.exec();
                    // The statement is prepared once per kind, so it must be reset before the next
                    // line can be bound and run.
                    line.reset();
                }
            }
        }
    }
    tx.commit();
}

// Field order is what the braced initialiser in handUnion fills; it differs from the column order
// of the SELECT, where the type comes before the bill id.
struct Row
{
    QString recordId, billId, type;
    QVariant date;
    double number, money, numberNew;
};

// The six statements in one UNION ALL with the same condition, read into a vector.
std::vector<Row> handUnion(const TSqlCondition &condition)
{
    QStringList parts;
    QVariantList values;
    for (const Kind &k : kKinds) {
        // Each arm is wrapped in an outer SELECT because SQLite rejects an ORDER BY directly
        // before UNION ALL. The condition's text is substituted last, so a percent sign followed
        // by a digit in it can't be taken for a placeholder.
        parts << QStringLiteral("SELECT * FROM (SELECT B.BILL_RECORD_ID,B.BILL_TYPE,B.BILL_ID,B.BILL_DATE,"
                                "A.%1 * %7,A.%2 * %7,A.%3 * %7 FROM %4 A,%5 B WHERE A.BILL_RECORD_ID = "
                                "B.BILL_RECORD_ID AND B.STATUS = '已审核' AND B.BILL_TYPE = '%6' AND %8 "
                                "ORDER BY B.BILL_ID,B.BILL_DATE)")
                     .arg(QLatin1String(k.number), QLatin1String(k.money), QLatin1String(k.numberNew),
                          QLatin1String(k.lines), QLatin1String(k.headers), QString::fromUtf8(k.type))
                     .arg(k.sign)
                     .arg(condition.sql());
        // The condition's text occurs once in each arm, so its values are repeated in the same
        // order for positional binding.
        values += condition.values();
    }
    std::vector<Row> out;
    auto st = db::Database::instance().prepare(parts.join(QStringLiteral(" UNION ALL ")));
    st.bindValues(values);
    while (st.step())
        out.push_back({st.text(0), st.text(2), st.text(1), st.value(3), st.toDouble(4), st.toDouble(5),
                       st.toDouble(6)});
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin; a value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    // Has to precede fill, which derives the lines per kind from it, and the index ranges and row
    // check below.
    kLines = bench::sized(smoke, kLines, 600);
    QApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    fill(db);
    // Both sides get this same object, so a difference in rows can't come from different filters.
    const TSqlCondition condition =
        PeriodMovementCondition(QStringLiteral("A"), QStringLiteral("A"), nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31));

    double bestList = 1e300, bestHand = 1e300;
    int listRows = 0;
    double listNet = 0;
    std::vector<Row> hand;
    QString totals;
    for (int round = 0; round < kRounds; ++round) {
        // Taken before the form is constructed, so building the window counts towards the list's
        // time.
        double start = bench::cpuMs();
        {
            TShowIntoOutEndproductForm form;
            form.MovementCondition = condition;
            form.BuildMovementList();
            // Read before the net is summed, which keeps the checking walk below out of the
            // measurement.
            bestList = std::min(bestList, bench::cpuMs() - start);
            listRows = form.Query->RecordCount();
            totals = form.PanelShow->text();
            listNet = 0;
            form.Query->DisableControls();
            for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
                listNet += form.Query->FieldByName(QStringLiteral("INTO_NUMBER"))->AsFloat() -
                           form.Query->FieldByName(QStringLiteral("OUT_NUMBER"))->AsFloat();
            form.Query->EnableControls();
        }
        // Restarted here so that neither the walk nor the form's destruction is charged to the
        // union.
        start = bench::cpuMs();
        hand = handUnion(condition);
        bestHand = std::min(bestHand, bench::cpuMs() - start);
    }
    double handNet = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        // At 60,000 lines, rows 0 to 9,999 (purchase receipts) and 30,000 to 49,999 (sale returns
        // and other in bills) add to the net; the rest subtract.
        const bool in = i < size_t(kLines / 6) || (i >= size_t(3 * kLines / 6) && i < size_t(5 * kLines / 6));
        handNet += in ? hand[i].number : -hand[i].number;
    }
    // The nets are compared with a tolerance because they are floating-point sums, while the
    // panel's text must end in the union's net written with up to 15 significant digits.
    const bool ok = listRows == kLines && int(hand.size()) == kLines && std::abs(listNet - handNet) < 1e-6 &&
                    totals.endsWith(QString::number(handNet, 'g', 15));
    std::printf("ledger-period movement list over %d approved lines of one product in six kinds (best of %d, processor time)\n",
                kLines, kRounds);
    std::printf("  hand-written UNION ALL into a vector: %8.1f ms\n", bestHand);
    std::printf("  BuildMovementList:                    %8.1f ms (%d rows, progress window shown)\n", bestList,
                listRows);
    std::printf("  ratio list/union: %.2f (target: within 1.5)\n", bestList / bestHand);
    std::printf("rows and net quantity agree: %s (net %g)\n", ok ? "yes" : "NO", handNet);
    db.close();
    // Only a disagreement in rows, net or totals text fails the run; a ratio above the target is
    // just printed.
    return ok ? 0 : 1;
}
