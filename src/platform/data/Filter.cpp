/*
 * Turns a filter text into a tree that can be tested against row after row.
 * TFilterExpression::Parse hands the text to Parser, which splits it with tokenize and builds the
 * tree by recursive descent, with Compare nodes as leaves and Logical nodes joining them. Fields
 * are resolved while parsing and kept as plain pointers, so a tree must not be used once its data
 * set's fields are gone. Evaluate reads those fields directly, so its result holds for the row
 * they stand on at that moment. Malformed text raises EDatabaseError quoting the whole expression.
 */
#include "platform/data/Filter.h"

#include "platform/data/DataSet.h"
#include "platform/data/TextFormat.h"
#include "platform/base/Exceptions.h"

#include <vector>

namespace {

struct Token
{
    enum Kind { End, Name, Text, Number, Op, LParen, RParen } kind = End;
    QString text;
};

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    auto fail = [&] {
        throw EDatabaseError(QStringLiteral("Invalid filter expression: %1").arg(s));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The same quote doubled stands for one quote: 'O''Brien' gives O'Brien. The other
            // kind of quote is an ordinary character inside, and a text still open at the end of
            // the input is an error.
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    fail();
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.push_back({Token::Text, text});
        } else if (c == QLatin1Char('(')) {
            out.push_back({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char('[')) {
            // Brackets take a name that the plain form cannot hold, such as one with a space:
            // [Ship Date] gives Ship Date.
            const int end = s.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                fail();
            out.push_back({Token::Name, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            // A two-character operator must be written without a space: "<=" is one token, but "<
            // =" becomes two operators, which the parser rejects.
            QString op(c);
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') ||
                              (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>'))))
                op += s[++i];
            ++i;
            out.push_back({Token::Op, op});
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n &&
                                   (s[i + 1].isDigit() || s[i + 1] == QLatin1Char('.')))) {
            // There is no arithmetic in the language, so a minus can only be the sign of a number:
            // QTY>-5 reads as QTY, > and -5.
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.push_back({Token::Name, s.mid(i, j - i)});
            i = j;
        } else {
            fail();
        }
    }
    // The End token lets the parser look ahead without a bounds check: a rule that takes it fails
    // at once.
    out.push_back({Token::End, QString()});
    return out;
}

// One side of a comparison. A number keeps its spelling next to its value, because against a text
// field it is compared as written: CODE = 007 looks for "007", not "7".
struct Operand
{
    enum Kind { Field, Text, Number } kind = Text;
    TField *field = nullptr;
    QString text;
    double number = 0;
};

// One comparison or null test. The parser sees to it that left is a field, so the null test reads
// it directly and leaves right unused.
class Compare : public TFilterExpression
{
public:
    Operand left, right;
    QString op; // =, <>, <, >, <=, >=, null, notnull

    bool Evaluate(const TDataSet *) const override
    {
        if (op == QLatin1String("null") || op == QLatin1String("notnull")) {
            // An empty string counts as null here, so "is null" finds both kinds of blank text.
            const bool isNull = left.field->IsNull() ||
                                (left.field->DataType() == ftString && left.field->AsString().isEmpty());
            return (op == QLatin1String("null")) == isNull;
        }
        // The field decides how both sides are read. Numbers are compared as such only for an
        // integer or float field with no quoted text on either side; otherwise both sides become
        // texts.
        const TField *f = left.kind == Operand::Field ? left.field : right.field;
        const bool numeric = f && (f->DataType() == ftInteger || f->DataType() == ftFloat) &&
                             left.kind != Operand::Text && right.kind != Operand::Text;
        int cmp = 0;
        if (numeric) {
            // A null field reads as 0 here, so QTY = 0 also accepts rows where QTY is null; "is
            // null" tells them apart.
            const double a = value(left), b = value(right);
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            const QString a = text(left, f), b = text(right, f);
            // Only a quoted text can be a pattern, and only with = or <>. NAME = 'AB*' accepts
            // "AB" and "ABC", and NAME <> 'AB*' is its exact opposite. Like the plain comparison
            // below, the match is case-sensitive.
            if ((op == QLatin1String("=") || op == QLatin1String("<>")) &&
                right.kind == Operand::Text && b.endsWith(QLatin1Char('*'))) {
                const bool match = a.startsWith(b.left(b.size() - 1));
                return (op == QLatin1String("=")) == match;
            }
            cmp = QString::compare(a, b);
        }
        if (op == QLatin1String("="))
            return cmp == 0;
        if (op == QLatin1String("<>"))
            return cmp != 0;
        if (op == QLatin1String("<"))
            return cmp < 0;
        if (op == QLatin1String(">"))
            return cmp > 0;
        if (op == QLatin1String("<="))
            return cmp <= 0;
        return cmp >= 0;
    }

private:
    static double value(const Operand &o)
    {
        return o.kind == Operand::Field ? o.field->AsFloat() : o.number;
    }
    // Texts compare as stored: dates as "yyyy-mm-dd", so their order is the date order.
    static QString text(const Operand &o, const TField *dateField)
    {
        if (o.kind == Operand::Field) {
            // A null date falls through to its empty string, which sorts before every stored date,
            // so it satisfies "less than" any given date.
            if (o.field->DataType() == ftDate && !o.field->IsNull())
                return textformat::DateToStored(o.field->AsDate());
            return o.field->AsString();
        }
        if (o.kind == Operand::Number)
            return o.text;
        // A literal typed as a date is brought to the stored form so that both sides have the same
        // layout. Text that does not parse as a date stays as typed.
        if (dateField && dateField->DataType() == ftDate) {
            QDate d;
            if (textformat::TryStrToDate(o.text, d))
                return textformat::DateToStored(d);
        }
        return o.text;
    }
};

// Joins the results of its children. Not uses a alone and leaves b empty; And and Or skip b when a
// already settles the result.
class Logical : public TFilterExpression
{
public:
    enum Kind { And, Or, Not } kind = And;
    std::unique_ptr<TFilterExpression> a, b;
    bool Evaluate(const TDataSet *ds) const override
    {
        switch (kind) {
        case And:
            return a->Evaluate(ds) && b->Evaluate(ds);
        case Or:
            return a->Evaluate(ds) || b->Evaluate(ds);
        case Not:
            return !a->Evaluate(ds);
        }
        return false;
    }
};

// Recursive descent with one method per level of precedence: parseOr calls parseAnd, which calls
// parseNot, so "and" binds tighter than "or". A = 1 or B = 2 and C = 3 becomes Or(A = 1, And(B =
// 2, C = 3)).
class Parser
{
public:
    Parser(const QString &text, const TDataSet *ds) : m_text(text), m_ds(ds), m_tokens(tokenize(text)) {}

    std::unique_ptr<TFilterExpression> parse()
    {
        auto e = parseOr();
        // Without this check, anything after a complete expression would be dropped silently, as
        // the B in "A = 1 B".
        if (peek().kind != Token::End)
            fail();
        return e;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EDatabaseError(QStringLiteral("Invalid filter expression: %1").arg(m_text));
    }
    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    // Steps forward only on a match, so callers can try one keyword after another. Case does not
    // matter.
    bool keyword(const char *word)
    {
        if (peek().kind == Token::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::unique_ptr<TFilterExpression> parseOr()
    {
        auto left = parseAnd();
        while (keyword("or")) {
            auto node = std::make_unique<Logical>();
            // The tree built so far becomes the left child, so a chain such as A or B or C groups
            // from the left.
            node->kind = Logical::Or;
            node->a = std::move(left);
            node->b = parseAnd();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<TFilterExpression> parseAnd()
    {
        auto left = parseNot();
        while (keyword("and")) {
            auto node = std::make_unique<Logical>();
            node->kind = Logical::And;
            node->a = std::move(left);
            node->b = parseNot();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<TFilterExpression> parseNot()
    {
        if (keyword("not")) {
            auto node = std::make_unique<Logical>();
            node->kind = Logical::Not;
            // Calling itself keeps "not" on the nearest comparison or group: not A = 1 and B = 2
            // means (not A = 1) and B = 2. It also allows "not not".
            node->a = parseNot();
            return node;
        }
        if (peek().kind == Token::LParen) {
            take();
            auto e = parseOr();
            if (take().kind != Token::RParen)
                fail();
            return e;
        }
        return parseCompare();
    }
    Operand operand()
    {
        Token t = take();
        Operand o;
        switch (t.kind) {
        case Token::Name:
            o.kind = Operand::Field;
            // Resolving the name here makes an unknown field fail at parse time instead of on the
            // first row.
            o.field = m_ds->FieldByName(t.text);
            break;
        case Token::Text:
            o.kind = Operand::Text;
            o.text = t.text;
            break;
        case Token::Number:
            o.kind = Operand::Number;
            o.text = t.text;
            o.number = t.text.toDouble();
            break;
        default:
            fail();
        }
        return o;
    }
    std::unique_ptr<TFilterExpression> parseCompare()
    {
        auto node = std::make_unique<Compare>();
        node->left = operand();
        if (keyword("is")) {
            // "is" must be followed by null or not null, and only a field can stand before it.
            const bool negate = keyword("not");
            if (!keyword("null") || node->left.kind != Operand::Field)
                fail();
            node->op = negate ? QStringLiteral("notnull") : QStringLiteral("null");
            return node;
        }
        Token op = take();
        if (op.kind != Token::Op)
            fail();
        node->op = op.text;
        node->right = operand();
        // Two literals are refused, since Evaluate needs a field to decide how to compare.
        if (node->left.kind != Operand::Field && node->right.kind != Operand::Field)
            fail();
        // The operators = and <> read the same both ways and need no change. The swap also makes
        // 'AB*' = NAME work as a pattern, because Compare looks for the '*' on the right only.
        if (node->left.kind != Operand::Field) {
            // Keep the field on the left: "5 < QTY" is "QTY > 5".
            std::swap(node->left, node->right);
            if (node->op == QLatin1String("<"))
                node->op = QStringLiteral(">");
            else if (node->op == QLatin1String(">"))
                node->op = QStringLiteral("<");
            else if (node->op == QLatin1String("<="))
                node->op = QStringLiteral(">=");
            else if (node->op == QLatin1String(">="))
                node->op = QStringLiteral("<=");
        }
        return node;
    }

    QString m_text;
    const TDataSet *m_ds;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

} // namespace

std::unique_ptr<TFilterExpression> TFilterExpression::Parse(const QString &text,
                                                            const TDataSet *dataSet)
{
    return Parser(text, dataSet).parse();
}
