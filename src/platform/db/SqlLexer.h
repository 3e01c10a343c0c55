#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// Tokens of an SQL text, enough to rewrite it without touching literals and comments.
namespace db::sql {

struct Token
{
    enum Kind { Space, Comment, String, QuotedName, Word, Number, Param, Punct };
    Kind kind;
    QString text;

    bool isWord(const char *upper) const
    {
        return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool is(QChar c) const { return kind == Punct && text.size() == 1 && text.at(0) == c; }
    bool blank() const { return kind == Space || kind == Comment; }
    // A name: a word or a quoted name, without its quotes.
    bool isName() const { return kind == Word || kind == QuotedName; }
    QString name() const;
};

using Tokens = std::vector<Token>;

Tokens tokenize(const QString &sql);
QString join(const Tokens &tokens, size_t begin, size_t end);

// Index of the next token at or after i that is not blank (tokens.size() when none).
size_t skipBlank(const Tokens &tokens, size_t i, size_t end);
// Index of the ")" that closes the "(" at `open`, or `end` when it is missing.
size_t matching(const Tokens &tokens, size_t open, size_t end);
// The given words at bracket depth 0 within [begin, end), in order.
std::vector<size_t> topLevel(const Tokens &tokens, size_t begin, size_t end,
                             bool (*pick)(const Token &));

// The "?" markers outside literals and comments among the tokens that begin in the first
// `length` characters of the text (all of it when negative).
int markerCount(const QString &sql, qsizetype length = -1);
// The named parameters (":NAME") outside literals and comments, in order, each name once
// (compared without regard to case).
QStringList parameterNames(const QString &sql);

// Quotes a table or column name for SQLite when it is not a plain word.
QString quoteName(const QString &name);
// A plain table or column name: ASCII letters, digits and underscores, not starting with a
// digit. The one rule of the program for names made at run time.
bool isPlainName(const QString &name);

} // namespace db::sql
