#pragma once
#include <QHash>
#include <QString>

// The linked arithmetic of a stock-take record: the book quantity, the counted quantity and
// their difference, the unit price and the money of the difference, and the same three
// quantities in the second unit. Values are the edits' texts by field name.
enum class TStockTakeEdit { Behove, Fact, Check, Price, Money, BehoveNew, FactNew, CheckNew };

struct TStockTakeRounding
{
    int MoneyDecimals = 2;
    QString MoneyRule;
    int PriceDecimals = 2;
    QString PriceRule;
};

QString StockTakeFieldName(TStockTakeEdit edit);

// The change of `changed` carried through the record: `focused` is the edit that has the
// focus (a rule bound to the focus acts only for it). Differences are written unrounded, money
// and price as the rounded texts; a value written by a rule carries on to the rules of its own
// edit that act without the focus. Returns the fields written, with their new texts.
QHash<QString, QString> ApplyStockTakeChange(QHash<QString, QString> &values, TStockTakeEdit changed,
                                             TStockTakeEdit focused, const TStockTakeRounding &rounding);
