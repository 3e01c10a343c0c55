/*
 * Rewrites a statement from the local SQL into SQLite's dialect by walking its tokens. The text is
 * tokenized once, and the helpers then work on index ranges [b, e) of that one vector, where e is
 * one past the end. translateRange copies tokens out and hands CREATE to createTable and four
 * special calls to rewriteCall. Both translate the pieces they keep through translateRange again,
 * which is how nested calls and dates inside arguments are reached. A helper that does not
 * recognise its input leaves the output alone and says so, and the walk then copies that token as
 * written.
 */
#include "platform/db/SqlTranslate.h"

#include "platform/db/Functions.h"
#include "platform/db/SqlLexer.h"

#include <QDate>
#include <QRegularExpression>

namespace db {
namespace {

using sql::Token;
using sql::Tokens;

// Declared ahead because the recursion is mutual: the helpers below call it for their parts, and
// it calls them.
QString translateRange(const Tokens &t, size_t b, size_t e);

// Without the trim, the blanks around FROM and FOR would end up in the rewritten call: SUBSTRING(
// x FROM 2 ) gives "substr(x, 2)".
QString trimmed(const Tokens &t, size_t b, size_t e) { return translateRange(t, b, e).trimmed(); }

// '09/28/2008' -> '2008-09-28'; anything else stays as written.
QString dateLiteral(const QString &literal)
{
    // The literal arrives with its quotes, and the anchors demand that the date is all there is
    // between them, so '09/28/2008 10:00' does not match. Single digits do: '9/8/2008' becomes
    // '2008-09-08'.
    static const QRegularExpression mdy(QStringLiteral("^'(\\d{1,2})/(\\d{1,2})/(\\d{4})'$"));
    const auto m = mdy.match(literal);
    if (!m.hasMatch())
        return literal;
    // QDate takes year, month, day, hence the capture order 3, 1, 2. The pattern alone admits
    // '13/45/2008'; the validity test is what keeps such a text unchanged.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return literal;
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

bool isFrom(const Token &t) { return t.isWord("FROM"); }
bool isFor(const Token &t) { return t.isWord("FOR"); }
bool isAs(const Token &t) { return t.isWord("AS"); }
bool isComma(const Token &t) { return t.is(QLatin1Char(',')); }

// The function call whose "(" is at `open` and ")" at `close`; returns false to leave it.
bool rewriteCall(const QString &fn, const Tokens &t, size_t open, size_t close, QString &out)
{
    const size_t b = open + 1;
    if (fn == QLatin1String("SUBSTRING")) {
        // Only a FROM at depth 0 splits the arguments. In SUBSTRING(TRIM(BOTH FROM x) FROM 2) the
        // inner FROM is passed over, and the inner call is translated as part of the first piece.
        // With no FROM, as in SUBSTRING(x, 2, 3), the call is left as it is.
        const auto from = sql::topLevel(t, b, close, isFrom);
        if (from.empty())
            return false;
        const auto forAt = sql::topLevel(t, from[0] + 1, close, isFor);
        out = QStringLiteral("substr(") + trimmed(t, b, from[0]) + QStringLiteral(", ");
        if (forAt.empty())
            out += trimmed(t, from[0] + 1, close) + QLatin1Char(')');
        else
            out += trimmed(t, from[0] + 1, forAt[0]) + QStringLiteral(", ")
                   + trimmed(t, forAt[0] + 1, close) + QLatin1Char(')');
        return true;
    }
    if (fn == QLatin1String("EXTRACT")) {
        const size_t part = sql::skipBlank(t, b, close);
        const size_t from = sql::skipBlank(t, part + 1, close);
        // The bounds are tested first, so t[from] is read only inside the brackets. Exactly one
        // token may stand between "(" and FROM.
        if (part >= close || from >= close || !isFrom(t[from]))
            return false;
        const QString p = t[part].text.toUpper();
        const char *fmt = p == QLatin1String("YEAR")     ? "%Y"
                          : p == QLatin1String("MONTH")  ? "%m"
                          : p == QLatin1String("DAY")    ? "%d"
                          : p == QLatin1String("HOUR")   ? "%H"
                          : p == QLatin1String("MINUTE") ? "%M"
                          : p == QLatin1String("SECOND") ? "%S"
                                                         : nullptr;
        if (!fmt)
            return false;
        // strftime yields text, so the cast turns '09' into 9. Both values go in through one arg
        // call, which substitutes in a single pass, so a "%1" inside x is not taken for a
        // placeholder.
        out = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)")
                  .arg(QLatin1String(fmt), trimmed(t, from + 1, close));
        return true;
    }
    if (fn == QLatin1String("TRIM")) {
        const auto from = sql::topLevel(t, b, close, isFrom);
        if (from.empty())
            return false;
        // c moves past the optional LEADING, TRAILING or BOTH to where the characters to strip
        // begin. TRIM(LEADING '0' FROM x) gives ltrim(x, '0'). In TRIM(FROM x) nothing lies before
        // FROM, so the second argument is omitted and SQLite strips spaces.
        size_t c = sql::skipBlank(t, b, from[0]);
        QString f = QStringLiteral("trim");
        if (c < from[0] && t[c].isWord("LEADING")) {
            f = QStringLiteral("ltrim");
            ++c;
        } else if (c < from[0] && t[c].isWord("TRAILING")) {
            f = QStringLiteral("rtrim");
            ++c;
        } else if (c < from[0] && t[c].isWord("BOTH")) {
            ++c;
        }
        const QString chars = trimmed(t, c, from[0]);
        out = f + QLatin1Char('(') + trimmed(t, from[0] + 1, close);
        if (!chars.isEmpty())
            out += QStringLiteral(", ") + chars;
        out += QLatin1Char(')');
        return true;
    }
    if (fn == QLatin1String("CAST")) {
        // The type follows the last AS at depth 0. Only its first word is read, so the width in
        // CAST(x AS VARCHAR(10)) is dropped and the result is not cut to 10. Types outside the two
        // lists keep their CAST as written.
        const auto as = sql::topLevel(t, b, close, isAs);
        if (as.empty())
            return false;
        const size_t ty = sql::skipBlank(t, as.back() + 1, close);
        if (ty >= close)
            return false;
        const QString type = t[ty].text.toUpper();
        QString to;
        if (type == QLatin1String("CHAR") || type == QLatin1String("VARCHAR")
            || type == QLatin1String("CHARACTER") || type == QLatin1String("DATE"))
            to = QStringLiteral("TEXT");
        else if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE"))
            to = QStringLiteral("REAL");
        else
            return false;
        out = QStringLiteral("CAST(") + trimmed(t, b, as.back()) + QStringLiteral(" AS ") + to
              + QLatin1Char(')');
        return true;
    }
    return false;
}

// A type may have several words, as CHARACTER VARYING does, so its end is found by the first word
// that can start a column constraint or a computed column.
bool isConstraintWord(const Token &t)
{
    static const char *const words[] = {"CONSTRAINT", "PRIMARY", "NOT",     "NULL",
                                        "UNIQUE",     "CHECK",   "DEFAULT", "COLLATE",
                                        "REFERENCES", "GENERATED", "AS"};
    for (const char *w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

// One column definition of CREATE TABLE, with the text-column rules added.
QString columnDefinition(const Tokens &t, size_t b, size_t e)
{
    const size_t first = sql::skipBlank(t, b, e);
    if (first >= e)
        return translateRange(t, b, e);
    const Token &head = t[first];
    // isWord matches unquoted words only, so a column whose quoted name is "CHECK" still counts as
    // a column.
    if (!head.isName() || head.isWord("CONSTRAINT") || head.isWord("PRIMARY")
        || head.isWord("UNIQUE") || head.isWord("CHECK") || head.isWord("FOREIGN"))
        return translateRange(t, b, e); // a table constraint

    // The type: words up to the first constraint word, then an optional "(n[, m])".
    size_t i = sql::skipBlank(t, first + 1, e);
    QStringList typeWords;
    // typeEnd stays one past the last token of the type, without the blanks after it. For NAME
    // VARCHAR(20) NOT NULL it ends up just behind the ")", with width 20.
    size_t typeEnd = first + 1;
    while (i < e && t[i].kind == Token::Word && !isConstraintWord(t[i])) {
        typeWords << t[i].text.toUpper();
        typeEnd = i + 1;
        i = sql::skipBlank(t, i + 1, e);
    }
    int width = -1;
    if (!typeWords.isEmpty() && i < e && t[i].is(QLatin1Char('('))) {
        const size_t close = sql::matching(t, i, e);
        const size_t num = sql::skipBlank(t, i + 1, close);
        if (num < close && t[num].kind == Token::Number)
            width = t[num].text.toInt();
        typeEnd = close < e ? close + 1 : e;
    }
    const QString type = typeWords.join(QLatin1Char(' '));
    // Only the first word decides, so MEMO TEXT is a memo too; the size test further down keeps it
    // from getting a second TEXT.
    const bool memo = typeWords.value(0) == QLatin1String("MEMO");
    const bool text = memo || type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR")
                      || type == QLatin1String("CHARACTER")
                      || type == QLatin1String("CHARACTER VARYING")
                      || type == QLatin1String("NVARCHAR") || type == QLatin1String("NCHAR");
    if (!text)
        return translateRange(t, b, e);

    // What the column already says.
    bool hasCollate = false, hasNotNull = false, hasDefault = false, hasWidthCheck = false;
    size_t last = typeEnd; // one past the last non-blank token
    // Words inside brackets count as well, which is how a width function within an existing CHECK
    // (...) is found. What is found here is not added again.
    for (size_t k = typeEnd; k < e; ++k) {
        if (!t[k].blank())
            last = k + 1;
        if (t[k].isWord("COLLATE"))
            hasCollate = true;
        else if (t[k].isWord("DEFAULT"))
            hasDefault = true;
        else if (t[k].isWord(kWidthFunction))
            hasWidthCheck = true;
        else if (t[k].isWord("NOT")) {
            // NOT alone proves nothing, since a check may contain NOT IN; the next non-blank token
            // has to be NULL.
            const size_t nx = sql::skipBlank(t, k + 1, e);
            if (nx < e && t[nx].isWord("NULL"))
                hasNotNull = true;
        }
    }
    QString out = translateRange(t, b, typeEnd);
    // A bare MEMO would get SQLite's numeric affinity, turning a memo of digits into a number.
    if (memo && typeWords.size() == 1)
        out += QStringLiteral(" TEXT");
    out += translateRange(t, typeEnd, last);
    if (!hasCollate)
        out += QStringLiteral(" COLLATE ") + QLatin1String(kGbkCollation);
    // With ON CONFLICT REPLACE SQLite stores the column's default in place of a NULL, and fails
    // the statement if there is none. That is why a missing DEFAULT is filled in next.
    if (!hasNotNull)
        out += QStringLiteral(" NOT NULL ON CONFLICT REPLACE");
    if (!hasDefault)
        out += QStringLiteral(" DEFAULT ''");
    if (width >= 0 && !memo && !hasWidthCheck)
        out += QStringLiteral(" CHECK (%1(%2) <= %3)")
                   .arg(QLatin1String(kWidthFunction), sql::quoteName(head.name()))
                   .arg(width);
    // The blanks and comments after the last real token go behind the additions, so the layout
    // before the comma survives.
    out += translateRange(t, last, e);
    return out;
}

// CREATE TABLE name ( ... ): returns the index after the statement's column list, or `at`
// when it is not such a statement.
size_t createTable(const Tokens &t, size_t at, size_t e, QString &out)
{
    // Nothing is appended to `out` until the statement is known to fit. On returning `at`, the
    // caller can therefore copy CREATE as a plain word.
    size_t i = sql::skipBlank(t, at + 1, e);
    if (i < e && (t[i].isWord("TEMP") || t[i].isWord("TEMPORARY")))
        i = sql::skipBlank(t, i + 1, e);
    if (i >= e || !t[i].isWord("TABLE"))
        return at;
    // Steps over the name and any IF NOT EXISTS. Stopping at AS keeps CREATE TABLE x AS SELECT
    // from having a bracket of its query taken for the column list.
    while (i < e && !t[i].is(QLatin1Char('(')) && !t[i].isWord("AS") && !t[i].is(QLatin1Char(';')))
        ++i;
    if (i >= e || !t[i].is(QLatin1Char('(')))
        return at;
    const size_t close = sql::matching(t, i, e);
    out += sql::join(t, at, i + 1);
    size_t start = i + 1;
    // Commas inside brackets do not split, so DECIMAL(10, 2) stays within one definition.
    for (size_t comma : sql::topLevel(t, start, close, isComma)) {
        out += columnDefinition(t, start, comma) + QLatin1Char(',');
        start = comma + 1;
    }
    out += columnDefinition(t, start, close);
    // A list that is never closed runs to the end of the range, and no ")" is made up for it.
    if (close < e)
        out += QLatin1Char(')');
    return close < e ? close + 1 : e;
}

QString translateRange(const Tokens &t, size_t b, size_t e)
{
    QString out;
    for (size_t i = b; i < e; ++i) {
        const Token &tok = t[i];
        if (tok.kind == Token::String) {
            out += dateLiteral(tok.text);
            continue;
        }
        if (tok.kind == Token::Word) {
            if (tok.isWord("CREATE")) {
                const size_t next = createTable(t, i, e, out);
                if (next != i) {
                    // One less than the next index, because the loop's own ++i follows.
                    i = next - 1;
                    continue;
                }
            }
            const QString fn = tok.text.toUpper();
            if (fn == QLatin1String("SUBSTRING") || fn == QLatin1String("EXTRACT")
                || fn == QLatin1String("TRIM") || fn == QLatin1String("CAST")) {
                const size_t open = sql::skipBlank(t, i + 1, e);
                // Without a following "(" the word is an ordinary name, such as a column called
                // TRIM, and is copied. A call that is refused is copied too, but the walk goes on
                // into its arguments and still translates them.
                if (open < e && t[open].is(QLatin1Char('('))) {
                    const size_t close = sql::matching(t, open, e);
                    QString call;
                    if (close < e && rewriteCall(fn, t, open, close, call)) {
                        out += call;
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += tok.text;
    }
    return out;
}

} // namespace

QString translateSql(const QString &sqlText)
{
    const Tokens t = sql::tokenize(sqlText);
    return translateRange(t, 0, t.size());
}

} // namespace db
