/*
 * Recomputes the amounts of a bill line as its boxes change. A text goes through set, which stores
 * it and calls changed. That runs the box's case, or hands over to changedInOut, and the case
 * calls set again for the dependent boxes. The nesting ends where a text stays the same or where a
 * box without a focus mark merely stores its column. Texts, columns and focus marks sit in three
 * arrays under one index. Load and LoadColumn fill the two sides of a line without running a case,
 * and both sides are needed, since the Price case also calculates from the signed columns.
 */
#include "bills/entry/BillLineArithmeticUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"

using B = TLineBox;

TBillLineArithmetic::TBillLineArithmetic(TBillLineRounding rounding)
    : m_rounding(std::move(rounding))
{
}

QString TBillLineArithmetic::RoundMoney(double value) const
{
    return RoundToText(m_rounding.moneyDecimals, m_rounding.moneyRule, value);
}

QString TBillLineArithmetic::RoundPrice(double value) const
{
    return RoundToText(m_rounding.priceDecimals, m_rounding.priceRule, value);
}

QString TBillLineArithmetic::RoundPercent(double value)
{
    return RoundToText(2, QString(), value);
}

// Reads the text and not the column, so a handler calculates with the rounded figure on show,
// without the sign of the bill kind.
double TBillLineArithmetic::Value(TLineBox box) const
{
    return StrToMoney(m_text[index(box)]);
}

QString TBillLineArithmetic::ColumnText(Column value)
{
    return value ? textformat::FloatToStr(*value) : QString();
}

// For an unbound box this stores the text alone; its column keeps what it held until LoadColumn or
// a handler writes it. Loading a real price also ends the zero client price, which belonged to the
// earlier value.
void TBillLineArithmetic::Load(TLineBox box, const QString &text)
{
    if (box == B::RealPrice)
        m_zeroClientPrice = false;
    if (bound(box)) {
        LoadColumn(box, text.trimmed().isEmpty() ? Column() : Column(StrToMoney(text)));
        return;
    }
    m_text[index(box)] = text;
}

void TBillLineArithmetic::LoadColumn(TLineBox box, Column value)
{
    m_column[index(box)] = value;
    if (bound(box))
        m_text[index(box)] = ColumnText(value);
}

// Marking one of the six group boxes drops the marks of the other five, so when its handler sets
// them they do not recompute in turn. RealPrice and KickbackRate stand outside the group and keep
// their marks until Exit, so without that call their cases would also run when another handler
// sets them.
void TBillLineArithmetic::Enter(TLineBox box)
{
    static constexpr B group[] = {B::Money, B::Price, B::Should, B::Kickback, B::TaxRate, B::Tax};
    bool inGroup = false;
    for (B b : group)
        inGroup = inGroup || b == box;
    if (inGroup)
        for (B b : group)
            m_focus[index(b)] = false;
    if (inGroup || box == B::RealPrice || box == B::KickbackRate)
        m_focus[index(box)] = true;
}

void TBillLineArithmetic::Exit(TLineBox box)
{
    m_focus[index(box)] = false;
}

void TBillLineArithmetic::SetText(TLineBox box, const QString &text)
{
    set(box, text);
}

void TBillLineArithmetic::Type(TLineBox box, const QString &text)
{
    Enter(box);
    SetText(box, text);
    // The nested handlers have finished by the time SetText returns, so the mark can go.
    Exit(box);
}

void TBillLineArithmetic::SetColumn(TLineBox box, Column value)
{
    // The column is written and reported even when its value is the same; the handler below needs
    // a new text. A price typed as 5.00 over 5 reports 5 again and recomputes nothing.
    writeColumn(box, value);
    if (!bound(box))
        return;
    const QString text = ColumnText(value);
    if (text == m_text[index(box)])
        return;
    m_text[index(box)] = text;
    changed(box);
}

void TBillLineArithmetic::set(TLineBox box, const QString &text)
{
    if (bound(box)) {
        // A bound box writes its column; its text then follows the column.
        SetColumn(box, text.trimmed().isEmpty() ? Column() : Column(StrToMoney(text)));
        return;
    }
    // This ends the nesting. The comparison is by characters, so 10 over 10.00 counts as a change
    // and runs the handler.
    if (text == m_text[index(box)])
        return;
    m_text[index(box)] = text;
    changed(box);
}

void TBillLineArithmetic::writeColumn(TLineBox box, Column value)
{
    m_column[index(box)] = value;
    if (columnChanged)
        columnChanged(box, value);
}

// Should has to be set before this runs. With Should 200 and a rate of 10, Tax becomes 20 and
// TaxShould 220. The Tax case already sets TaxShould, but it does not run when the text of Tax
// stays the same, as at a rate of 0, so the sum is set here again.
void TBillLineArithmetic::taxTail()
{
    set(B::Tax, RoundMoney(Value(B::TaxRate) * Value(B::Should) / 100));
    set(B::TaxShould, RoundMoney(Value(B::Tax) + Value(B::Should)));
}

// Derives the real price and the rate from Should: quantity 4, price 10 and Should 36 give 9 and
// 90. Equal prices leave the rate empty rather than 100, and a quantity of 0 leaves no real price.
void TBillLineArithmetic::followUp()
{
    const double quantity = Value(B::Quantity);
    if (quantity == 0)
        set(B::RealPrice, QString());
    else if (Value(B::Should) == 0)
        set(B::RealPrice, Text(B::Price));
    else
        set(B::RealPrice, RoundPrice(Value(B::Should) / quantity));
    const double price = Value(B::Price);
    if (Value(B::RealPrice) == price || price == 0)
        set(B::KickbackRate, QString());
    else
        set(B::KickbackRate, RoundPercent(Value(B::RealPrice) / price * 100));
    if (Value(B::KickbackRate) >= 100)
        set(B::KickbackRate, QString());
}

// A break leads to the column write at the end, while a return skips it. The receipt sign plays no
// part here.
void TBillLineArithmetic::changedInOut(TLineBox box)
{
    const bool focus = m_focus[index(box)];
    auto taxFromMoney = [this] {
        set(B::Tax, RoundMoney(Value(B::Money) * Value(B::TaxRate) / 100));
        set(B::TaxShould, RoundMoney(Value(B::Money) + Value(B::Tax)));
    };
    switch (box) {
    case B::Quantity:
        set(B::Money, RoundMoney(Value(B::Price) * Value(B::Quantity)));
        taxFromMoney();
        break;
    case B::Price:
        if (focus) {
            set(B::Money, RoundMoney(Value(B::Quantity) * Value(B::Price)));
            taxFromMoney();
        }
        return; // a bound box has written its column
    case B::Money:
        if (focus) {
            // The nested Price case finds no mark and leaves Money alone. Otherwise 10 typed on a
            // quantity of 3 would come back as 9.99 from a price of 3.33.
            if (Value(B::Quantity) != 0)
                SetColumn(B::Price, StrToMoney(RoundPrice(Value(B::Money) / Value(B::Quantity))));
            taxFromMoney();
        }
        break;
    case B::TaxRate:
        if (focus)
            taxFromMoney();
        return;
    case B::Tax:
        set(B::TaxShould, RoundMoney(Value(B::Money) + Value(B::Tax)));
        break;
    case B::TaxShould:
    case B::SecondQuantity:
        break;
    default:
        return; // the boxes the in/out lines do not have
    }
    // Both kinds store positive figures: the computed line value takes the box as it reads.
    writeColumn(box, Value(box));
}

void TBillLineArithmetic::changed(TLineBox box)
{
    // The text has already been replaced at this point, so outside editing the box changes while
    // the dependent boxes stay as they were.
    if (!m_editing)
        return;
    if (m_rounding.inOutRules) {
        changedInOut(box);
        return;
    }
    const bool focus = m_focus[index(box)];
    // A price typed anew is no longer the client's.
    if (focus && (box == B::Price || box == B::RealPrice || box == B::KickbackRate))
        m_zeroClientPrice = false;
    switch (box) {
    case B::Quantity: {
        const double quantity = Value(B::Quantity);
        set(B::Money, RoundMoney(Value(B::Price) * quantity));
        // A real price of 0 is none, unless the client's price gave it: that charges 0.
        const bool noRealPrice = Value(B::RealPrice) == 0 && !m_zeroClientPrice;
        // Price 10, real price 9 and quantity 3 give Money 30, Should 27 and Kickback 3. Without a
        // real price Should takes the money and Kickback is emptied.
        if (noRealPrice) {
            set(B::Should, Text(B::Money));
            set(B::Kickback, QString());
        } else {
            if (m_rounding.saleRules || Value(B::Price) != Value(B::RealPrice))
                set(B::Should, RoundMoney(Value(B::RealPrice) * quantity));
            else
                set(B::Should, Text(B::Money));
            set(B::Kickback, RoundMoney(Value(B::Money) - Value(B::Should)));
        }
        taxTail();
        // Quantity 3 is stored as -3 when the bill is not a receipt; the Price case later
        // multiplies this column.
        sync(B::Quantity);
        break;
    }
    case B::Money:
        if (focus) {
            const double quantity = Value(B::Quantity);
            if (quantity != 0)
                SetColumn(B::Price, StrToMoney(RoundPrice(Value(B::Money) / quantity)));
            else
                SetColumn(B::Price, Column());
            // Price has just been derived from the typed money, so the real price is compared with
            // the new price, not the earlier one.
            if (m_rounding.saleRules || Value(B::Price) != Value(B::RealPrice))
                set(B::Should, RoundMoney(Value(B::Money) - Value(B::Kickback)));
            else
                set(B::Should, Text(B::Money));
            taxTail();
            if (m_rounding.saleRules) {
                sync(B::Money);
                break;
            }
            // Nested cases write their columns when a text changes; these are written regardless.
            // Should's column takes money less Kickback: 100 and 5 give -95 when the bill is not a
            // receipt.
            const double should = StrToMoney(RoundMoney(Value(B::Money) - Value(B::Kickback)));
            const double tax = StrToMoney(RoundMoney(Value(B::TaxRate) * Value(B::Should) / 100));
            const double taxShould = StrToMoney(RoundMoney(Value(B::Tax) + Value(B::Should)));
            writeColumn(B::Should, should * sign());
            writeColumn(B::Tax, tax * sign());
            writeColumn(B::TaxShould, taxShould * sign());
        }
        sync(B::Money);
        break;
    case B::Price:
        if (focus) {
            set(B::Money, RoundMoney(Value(B::Price) * Value(B::Quantity)));
            set(B::Should, RoundMoney(Value(B::Money) - Value(B::Kickback)));
            taxTail();
            // From the signed columns, so the results carry the sign of the quantity.
            writeColumn(B::Money, StrToMoney(RoundMoney(Value(B::Price) * col(B::Quantity))));
            // The order matters, as these lines read columns written just before. Quantity -2,
            // price 10, Kickback -1 and rate 10 give Money -20, Should -19, Tax -1.9 and TaxShould
            // -20.9. A null column counts as 0, so the quantity and Kickback columns must be
            // filled before a price is typed.
            writeColumn(B::Should, StrToMoney(RoundMoney(col(B::Money) - col(B::Kickback))));
            writeColumn(B::Tax, StrToMoney(RoundMoney(col(B::TaxRate) * col(B::Should) / 100)));
            writeColumn(B::TaxShould, StrToMoney(RoundMoney(col(B::Tax) + col(B::Should))));
        }
        break;
    case B::Should:
        if (focus) {
            set(B::Kickback, RoundMoney(Value(B::Money) - Value(B::Should)));
            taxTail();
            followUp();
        }
        sync(B::Should);
        break;
    case B::Kickback:
        if (focus) {
            set(B::Should, RoundMoney(Value(B::Money) - Value(B::Kickback)));
            taxTail();
            followUp();
        }
        sync(B::Kickback);
        break;
    case B::TaxRate:
        if (focus) {
            taxTail();
            // taxTail may leave both texts as they were, and then no nested case writes the
            // columns; these two lines do so in any event.
            writeColumn(B::Tax, Value(B::Tax) * sign());
            writeColumn(B::TaxShould, Value(B::TaxShould) * sign());
        }
        break;
    case B::Tax:
        set(B::TaxShould, RoundMoney(Value(B::Tax) + Value(B::Should)));
        // Tax 13 on Should 100 gives a rate of 13. TaxRate has no mark now, so the typed tax is
        // not computed again from the rounded rate.
        if (focus) {
            if (Value(B::Should) == 0)
                set(B::TaxRate, QString());
            else
                set(B::TaxRate, RoundPercent(Value(B::Tax) / Value(B::Should) * 100));
        }
        sync(B::Tax);
        break;
    case B::TaxShould:
        sync(B::TaxShould);
        break;
    case B::SecondQuantity:
        sync(B::SecondQuantity);
        break;
    case B::RealPrice:
        if (focus) {
            const double quantity = Value(B::Quantity);
            if (m_rounding.saleRules || Value(B::Price) != Value(B::RealPrice))
                set(B::Should, RoundMoney(Value(B::RealPrice) * quantity));
            else
                set(B::Should, Text(B::Money));
            set(B::Kickback, RoundMoney(Value(B::Money) - Value(B::Should)));
            taxTail();
            const double price = Value(B::Price);
            const double realPrice = Value(B::RealPrice);
            // The column comes first and the box copies it, so the box reads 90 here where
            // followUp would show 90.00.
            writeColumn(B::KickbackRate,
                        realPrice == price || price == 0
                            ? Column()
                            : Column(StrToMoney(RoundPercent(realPrice / price * 100))));
            set(B::KickbackRate, ColumnText(ColumnValue(B::KickbackRate)));
            // This empties the box alone. For a real price of 12 on a price of 10 the column keeps
            // 120, the figure KickbackRateOf also gives.
            if (Value(B::KickbackRate) >= 100)
                set(B::KickbackRate, QString());
        }
        break;
    case B::KickbackRate:
        if (focus) {
            // A typed 0 differs by kind: under the sale rules it counts as no rate, elsewhere it
            // makes the real price 0 and turns the whole money into Kickback. A rate of 85 on a
            // price of 200 gives 170.
            const bool noRate = m_rounding.saleRules ? Value(B::KickbackRate) == 0
                                                     : Text(B::KickbackRate).isEmpty();
            if (noRate)
                set(B::RealPrice, Text(B::Price));
            else
                set(B::RealPrice, RoundPrice(Value(B::Price) * Value(B::KickbackRate) / 100));
            if (!m_rounding.saleRules && Value(B::Price) == Value(B::RealPrice))
                set(B::Should, Text(B::Money));
            else
                set(B::Should, RoundMoney(Value(B::RealPrice) * Value(B::Quantity)));
            set(B::Kickback, RoundMoney(Value(B::Money) - Value(B::Should)));
            taxTail();
        }
        break;
    }
}

// The amounts are set one after another because the cases of boxes without a focus mark do not
// derive them from the real price.
void TBillLineArithmetic::PriceForClient(const QString &text)
{
    m_zeroClientPrice = false;
    if (!text.trimmed().isEmpty()) {
        const double price = StrToMoney(text);
        if (!ColumnValue(B::Price))
            SetColumn(B::Price, price);
        set(B::RealPrice, text);
        // Set after the real price, since the RealPrice case clears this flag when that box has
        // the focus. With it, a later quantity of 5 keeps Should at 0 instead of taking the full
        // money.
        m_zeroClientPrice = price == 0;
        set(B::Should, RoundMoney(price * Value(B::Quantity)));
        set(B::Kickback, RoundMoney(Value(B::Money) - Value(B::Should)));
        set(B::Tax, RoundMoney(Value(B::TaxRate) * Value(B::Should) / 100));
        set(B::TaxShould, RoundMoney(Value(B::Tax) + Value(B::Should)));
    }
    const double list = Value(B::Price);
    const double real = Value(B::RealPrice);
    QString rate;
    // The rate is rounded before the real price is taken from it: list price 3 and client price 1
    // give 33.33, then 0.9999 before price rounding. The amounts above rest on the client's price
    // itself.
    if (real != list && list != 0)
        rate = RoundPercent(real / list * 100);
    if (StrToMoney(rate) >= 100)
        rate.clear();
    set(B::KickbackRate, rate);
    // A rate derived from the price: the real price is that rate of the price.
    if (!rate.isEmpty())
        set(B::RealPrice, RoundPrice(list * StrToMoney(rate) / 100));
}

// Makes the same choices as followUp, so a stored line shows the real price it had while typed:
// Should -36 over quantity -4 gives 9.
TBillLineArithmetic::Column TBillLineArithmetic::RealPriceOf(Column quantity, Column should,
                                                             Column price) const
{
    if (quantity.value_or(0) == 0)
        return {};
    if (should.value_or(0) == 0)
        return price;
    return StrToMoney(RoundPrice(*should / *quantity));
}

// Has no limit at 100, unlike followUp: 12 on a price of 10 gives 120. Equal prices give null.
TBillLineArithmetic::Column TBillLineArithmetic::KickbackRateOf(Column realPrice, Column price)
{
    const double p = price.value_or(0);
    if (!realPrice || p == 0 || *realPrice == p)
        return {};
    return StrToMoney(RoundPercent(*realPrice / p * 100));
}

// Rounded results are read back before the next step, so the three stored texts add up. Money
// -100, discount -10 and rate 13 give -90, -11.70 and -101.70.
TBillLineArithmetic::TStoredAmounts TBillLineArithmetic::StoredAmounts(double money,
                                                                      double kickback,
                                                                      double taxRate) const
{
    TStoredAmounts out;
    out.should = RoundMoney(money - kickback);
    out.tax = RoundMoney(taxRate * StrToMoney(out.should) / 100);
    out.taxShould = RoundMoney(StrToMoney(out.should) + StrToMoney(out.tax));
    return out;
}
