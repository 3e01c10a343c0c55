#pragma once
#include <optional>
#include "Fun/QXFunRecords.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// A product's movements: the lines of approved purchase, sale and warehouse in/out bills that
// name it, each as a quantity, money and second quantity that came in or went out.
struct TMovementLine
{
    QString BillRecordId, BillId;
    QVariant BillDate;
    QString BillType;
    bool In = true;
    // Empty where a bill of a kind copied unchanged stores no value.
    std::optional<double> Number = 0, Money = 0, NumberNew = 0;
};

// The six kinds in their order (purchase receipts and returns, sales and sale returns, other
// in and out bills), each ordered by bill number and date. `productCondition` restricts the
// lines (alias A), `findCondition` the bills (alias B; empty for all). Returns are stored
// negated by their bills and are turned positive here (an empty value giving 0); the other
// kinds keep the stored values as they are, an empty one empty.
std::vector<TMovementLine> ReadProductMovements(const TSqlCondition &productCondition,
                                                const TSqlCondition &findCondition,
                                                const std::function<void(int)> &kindDone = {});

// The same kinds, one at a time: `line` gets each line of a kind with its kind (1 to 6), its
// number within the kind (from 1) and the kind's line count, as soon as the kind is read;
// `kindDone` follows each kind. A kind whose statement fails raises after the kinds before it
// have been handed on.
void ForEachProductMovement(const TSqlCondition &productCondition, const TSqlCondition &findCondition,
                            const std::function<void(const TMovementLine &, int kind, int row, int rows)> &line,
                            const std::function<void(int)> &kindDone = {});

// The stock line under the ledger: the totals set against the initial stock, worded by the
// find condition's text (empty: the present stock; with a lower bound or an equality: only the
// net movement; otherwise the stock at the bound). `secondCaption` empty: no second half.
struct TMovementTotals
{
    double In = 0, Out = 0, InNew = 0, OutNew = 0;
    QString Initial, InitialNew;
};
QString MovementStockLine(const TMovementTotals &totals, const QString &findText, int decimals,
                          const QString &secondCaption);
