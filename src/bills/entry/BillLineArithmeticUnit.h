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
    QString moneyRule;     // rule of every money amount (2 decimals)
    int priceDecimals = 2; // decimals of a derived price
    QString priceRule;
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
    void taxTail();
    void followUp();

    TBillLineRounding m_rounding;
    bool m_receipt = true;
    bool m_editing = false;
    std::array<QString, LineBoxCount> m_text;
    std::array<Column, LineBoxCount> m_column;
    std::array<bool, LineBoxCount> m_focus{};
};
