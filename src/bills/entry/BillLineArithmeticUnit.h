#pragma once
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The working values of one bill line while it is typed: eleven boxes holding texts shown
// positive, the line's columns holding them with the sign of the bill kind, and the change
// handlers that recompute the dependent boxes. Only the box that has the keyboard focus starts
// a recomputation (its focus mark); a box set by a handler only keeps its column in step, and
// setting a box to a different text runs its handler at once, nested, before the next step.
// The quantity box is the exception: any change of it recomputes the line.
//
// Money amounts are rounded to 2 decimals by the bill kind's money rule whatever the money
// decimals configured for display; derived prices by the price decimals and rule; percentages
// to 2 decimals by the ordinary rule. The window binds its editors to this object; the bill
// kinds differ only by their TBillLineRounding and the names of their columns.
enum class TLineBox {
    Quantity,       // signed, not rounded
    Price,          // bound to its column, never negated
    Money,
    Kickback,       // the discount amount
    Should,         // the actual amount: money less the discount
    TaxRate,        // bound to its column, never negated
    Tax,
    TaxShould,      // the amount due: actual amount plus tax
    SecondQuantity, // quantity in the second unit
    RealPrice,      // actual amount per unit (calculated column)
    KickbackRate,   // real price as a percentage of the price (calculated column)
};
inline constexpr int LineBoxCount = 11;

struct TBillLineRounding
{
    QString moneyRule;     // rule of every money amount
    int priceDecimals = 2; // decimals of a derived price
    QString priceRule;
    // Decimals of the money amounts: 2 on purchase lines whatever is configured, the
    // configured money decimals on sale lines.
    int moneyDecimals = 2;
    // The sale rules: the actual amount is always computed from money and discount or from
    // the real price (never copied from the money box), the money box syncs only its own
    // column, and a discount rate of 0 (typed, or empty) gives the list price.
    bool saleRules = false;
    // The in/out rules: seven boxes only (no discount, the actual amount is the money), the
    // tax follows money and rate, an amount typed on a quantity of 0 leaves the price, and
    // the tax rate is never derived from the tax.
    bool inOutRules = false;
};

class TBillLineArithmetic
{
public:
    using Column = std::optional<double>; // empty: null

    explicit TBillLineArithmetic(TBillLineRounding rounding = {});

    // The three roundings of a line, as texts with exactly their decimals.
    QString RoundMoney(double value) const;
    QString RoundPrice(double value) const;
    static QString RoundPercent(double value);

    // Receipt (columns take the box values) or any other kind (columns take them negated).
    void SetReceipt(bool receipt) { m_receipt = receipt; }
    bool Receipt() const { return m_receipt; }
    // The line is being edited or inserted: outside it every handler returns at once.
    void SetEditing(bool editing) { m_editing = editing; }
    bool Editing() const { return m_editing; }

    QString Text(TLineBox box) const { return m_text[index(box)]; }
    double Value(TLineBox box) const; // the text read leniently: empty or unreadable is 0
    Column ColumnValue(TLineBox box) const { return m_column[index(box)]; }

    // Fills a box without any handler (opening a line before it enters edit). A bound box
    // (price, tax rate) takes its column's text.
    void Load(TLineBox box, const QString &text);
    void LoadColumn(TLineBox box, Column value);

    // The keyboard enters and leaves a box: its focus mark.
    void Enter(TLineBox box);
    void Exit(TLineBox box);
    bool Focused(TLineBox box) const { return m_focus[index(box)]; }

    // A text typed into a box (or set by code outside the handlers): replaces the text and,
    // when it differs, runs the box's change handler. A bound box writes its column first.
    void SetText(TLineBox box, const QString &text);
    // Enter, type, leave.
    void Type(TLineBox box, const QString &text);
    // A column written by code (a product pick writes the price): a bound box follows it.
    void SetColumn(TLineBox box, Column value);

    // Called whenever a column changes (the window writes it into the line row).
    std::function<void(TLineBox, Column)> columnChanged;

    // Text of a number column as its field shows it: no trailing zeros, empty for null.
    static QString ColumnText(Column value);

    // The calculated columns of a stored line from its signed columns (the signs cancel);
    // an empty real price has no rate.
    Column RealPriceOf(Column quantity, Column should, Column price) const;
    static Column KickbackRateOf(Column realPrice, Column price);

    // The sale pick's client price, after the product's list price is in the line: `price`
    // the special price of the client's kind as stored or its rate applied to the list price
    // as RoundPrice gives it (empty: not found). A found price becomes the line's price only
    // when it has none; its text is shown as the real price and the amounts follow it; a
    // price of 0 keeps charging 0 when the quantity changes. Then the discount rate shows the real price
    // as a percentage of the price (empty at 100 or more), and the real price follows that
    // rate only when the rate was derived here; a rate cleared by the 100 rule leaves it.
    void PriceForClient(const QString &price);

    // The amounts stored on a line's post, from its signed money, discount and tax rate:
    // actual amount, tax and amount due, each rounded as money.
    struct TStoredAmounts { QString should, tax, taxShould; };
    TStoredAmounts StoredAmounts(double money, double kickback, double taxRate) const;

private:
    static int index(TLineBox box) { return static_cast<int>(box); }
    bool bound(TLineBox box) const { return box == TLineBox::Price || box == TLineBox::TaxRate; }
    double sign() const { return m_receipt ? 1.0 : -1.0; }
    void set(TLineBox box, const QString &text); // a handler sets a box
    void writeColumn(TLineBox box, Column value);
    void sync(TLineBox box) { writeColumn(box, Value(box) * sign()); }
    double col(TLineBox box) const { return m_column[index(box)].value_or(0.0); }
    void changed(TLineBox box);
    void changedInOut(TLineBox box);
    void taxTail();
    void followUp();

    TBillLineRounding m_rounding;
    bool m_receipt = true;
    bool m_editing = false;
    bool m_zeroClientPrice = false; // the real price 0 is the client's price
    std::array<QString, LineBoxCount> m_text;
    std::array<Column, LineBoxCount> m_column;
    std::array<bool, LineBoxCount> m_focus{};
};
