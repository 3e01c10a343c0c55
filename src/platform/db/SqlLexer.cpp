/*
 * Splits SQL text into tokens and offers small helpers that search and rejoin them. tokenize loses
 * nothing: the texts of its tokens, put together, are the input again, blanks and comments
 * included, and join and markerCount build on that. Because a string, quoted name or comment is
 * one token, the helpers do not mistake a parenthesis, marker or colon inside it for syntax. The
 * ranges passed to the helpers are token indexes with the end excluded.
 */
#include "platform/db/SqlLexer.h"

namespace db::sql {

QString Token::name() const
{
    // Strips the quotes and undoubles those inside: "a""b" becomes a"b. Other kinds are returned
    // as written.
    if (kind != QuotedName)
        return text;
    const QChar close = text.at(0) == QLatin1Char('[') ? QLatin1Char(']') : text.at(0);
    QString inner = text.mid(1, text.size() - 2);
    inner.replace(QString(2, close), QString(close));
    return inner;
}

Tokens tokenize(const QString &s)
{
    Tokens out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Takes the text from the token's start up to i, so each branch must move i past its token
    // before calling this.
    auto push = [&](Token::Kind k, qsizetype from) { out.push_back({k, s.mid(from, i - from)}); };
    while (i < n) {
        const qsizetype from = i;
        const QChar c = s.at(i);
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            push(Token::Space, from);
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            push(Token::Comment, from);
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            push(Token::Comment, from);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
                   || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (s.at(i) == close) {
                    // A doubled quote stands for one quote character and does not end the token:
                    // 'it''s' stays whole. Brackets have no such form and end at the first closing
                    // one.
                    if (close != QLatin1Char(']') && i + 1 < n && s.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == QLatin1Char('\'') ? Token::String : Token::QuotedName, from);
        } else if (c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')
                             || s.at(i) == QLatin1Char('$') || s.at(i).unicode() >= 0x80)
                   && !s.at(i).isSpace())
                ++i;
            push(Token::Word, from);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
            // Letters are taken along, so 1.5e3 and 0x1F are each one token.
            push(Token::Number, from);
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                   && i + 1 < n && (s.at(i + 1).isLetterOrNumber() || s.at(i + 1) == QLatin1Char('_'))) {
            ++i;
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')))
                ++i;
            push(Token::Param, from);
        } else {
            ++i;
            // Keep two-character operators together so that they are never split.
            if (i < n) {
                const QString two = s.mid(from, 2);
                if (two == QLatin1String("||") || two == QLatin1String("<=")
                    || two == QLatin1String(">=") || two == QLatin1String("<>")
                    || two == QLatin1String("!=") || two == QLatin1String("=="))
                    ++i;
            }
            push(Token::Punct, from);
        }
    }
    return out;
}

QString join(const Tokens &tokens, size_t begin, size_t end)
{
    QString out;
    for (size_t i = begin; i < end && i < tokens.size(); ++i)
        out += tokens[i].text;
    return out;
}

size_t skipBlank(const Tokens &tokens, size_t i, size_t end)
{
    while (i < end && tokens[i].blank())
        ++i;
    return i;
}

// Expects open to be the index of an opening parenthesis. For (a(b)c) and open 0 the depth goes 1,
// 2, 1, 0 and the result is 6. When the parenthesis is not closed before end, the result is end.
size_t matching(const Tokens &tokens, size_t open, size_t end)
{
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (tokens[i].is(QLatin1Char('(')))
            ++depth;
        else if (tokens[i].is(QLatin1Char(')')) && --depth == 0)
            return i;
    }
    return end;
}

// Depth counts from begin, so the inside of a parenthesis can be searched as a level of its own.
// Picking commas in "a, f(b, c), d" finds tokens 1 and 10, not the one at 6. Parentheses
// themselves are not offered to pick.
std::vector<size_t> topLevel(const Tokens &tokens, size_t begin, size_t end,
                             bool (*pick)(const Token &))
{
    std::vector<size_t> found;
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        const Token &t = tokens[i];
        if (t.is(QLatin1Char('(')))
            ++depth;
        else if (t.is(QLatin1Char(')')))
            --depth;
        else if (depth == 0 && pick(t))
            found.push_back(i);
    }
    return found;
}

int markerCount(const QString &sql, qsizetype length)
{
    int markers = 0;
    qsizetype at = 0;
    for (const Token &t : tokenize(sql)) {
        // Counts the markers that start within the first length characters; a negative length
        // means the whole text. For "a=? AND b=?" and length 5 the result is 1.
        if (length >= 0 && at >= length)
            break;
        if (t.is(QLatin1Char('?')))
            ++markers;
        at += t.text.size();
    }
    return markers;
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    const Tokens tokens = tokenize(sql);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // The tokenizer also gives names after @ and $ this kind; they are left out here.
        if (t.kind != Token::Param || !t.text.startsWith(QLatin1Char(':')))
            continue;
        if (i > 0 && tokens[i - 1].is(QLatin1Char(':')))
            continue; // "::type", a cast, not a parameter
        const QString name = t.text.mid(1);
        // A repeated name is listed once, at its first place and in its first spelling: :Id and
        // :ID give Id.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (QChar c : name) {
        // Letters outside ASCII fail the test, so quoteName puts such names in quotes.
        if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'))))
            return false;
    }
    return true;
}

QString quoteName(const QString &name)
{
    if (isPlainName(name))
        return name;
    QString q = name;
    // Quotes inside are doubled, the form that Token::name() turns back: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace db::sql
