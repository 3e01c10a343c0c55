#pragma once
#include "platform/data/Query.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <memory>

class QComboBox;
class QMenuBar;
class QToolBar;
class QWidget;

// The program-wide common functions: message boxes, one-shot SQL, numbers as text, text,
// date and file helpers, the screen check and the menu lock.

// ---- Message boxes ----------------------------------------------------------------------
// Modal boxes above the windows of other applications, owned by the active window of the
// program (or the application when none is active).

void ShowPrompt(const QString &text);                    // "提示信息", warning icon
void ShowError(const QString &text);                     // "错误信息", error icon
bool AskYesNo(const QString &text);                      // text + " ?", true only for Yes
void ShowPromptFor(QWidget *owner, const QString &text); // owned by `owner` (focus first)
void ShowErrorFor(QWidget *owner, const QString &text);

// Gives the keyboard focus to `window`; returns the widget that had it before.
QWidget *ForceFocus(QWidget *window);

// The directory of an alias; empty when there is no such alias.
QString GetAliasPath(const QString &alias);

// ---- One-shot SQL -----------------------------------------------------------------------
// Each call prepares, runs and frees its own statement on the one database (the database
// name is always "ZIVavuRiroRizi"). Values that come from a person or a file travel only as
// parameters: `params` binds the markers of the text in order (":A", ":B" or "?"; a name
// used twice is one marker).

// Runs one statement; false (and no message) when the engine refuses it. Callers check the
// result and show their own message naming the step.
[[nodiscard]] bool ExecSql(const QString &databaseName, const QString &sql,
                           const QVariantList &params = {});

// The statement opened as a query (calculated fields off); the caller closes and frees it.
// `params` are given to the query's parameters (":NAME" markers) in the order they first
// appear. An engine error passes on to the caller, the query freed.
std::unique_ptr<TQuery> OpenSql(const QString &databaseName, const QString &sql,
                                const QVariantList &params = {});
// As OpenSql; when it fails, `window` gets the focus before the error passes on.
std::unique_ptr<TQuery> OpenSqlFocus(const QString &databaseName, const QString &sql,
                                     QWidget *window, const QVariantList &params = {});

// Replaces the items of `comboBox` by the texts of the column `fieldName` of every row of an
// open query, walked from its first row with its controls held; the query is left after its
// last row. A missing column raises the data-set error.
void FillComboFromQuery(QComboBox *comboBox, TDataSet *query, const QString &fieldName);

// First column of the first row as text; the empty text when there is no row.
// An engine error passes on to the caller.
QString GetSqlValue(const QString &databaseName, const QString &sql,
                    const QVariantList &params = {});

// First column of the first row read with StrToMoney; 0 when there is no row.
double GetSqlNumber(const QString &databaseName, const QString &sql,
                    const QVariantList &params = {});

// The first row: a null QVariant when there is none; the value itself for one column
// (qlonglong, double, QString, QByteArray, null for NULL); a QVariantList of the columns in
// order (indexes 0 to count - 1) for several.
QVariant GetSqlRow(const QString &databaseName, const QString &sql,
                   const QVariantList &params = {});

// ---- Statement texts built from pieces --------------------------------------------------
// The "Fmt" functions put code constants and checked names into a statement text; they take
// nothing else, so no value can reach the text. Values go in `params`.

// A table or column name made at run time: a plain name (db::sql::isPlainName: letters,
// digits and "_", not starting with a digit) of at most 63 characters. `table` and `column`
// also check the name against the database's own lists.
class SqlName
{
public:
    // Raises EConvertError for a text that is not a plain name.
    explicit SqlName(const QString &name);
    // Whether the constructor takes `name`.
    static bool isValid(const QString &name);
    // The name of an existing table / an existing column of an existing table; raises
    // EDatabaseError when the database has no such table or column.
    static SqlName table(const QString &name);
    static SqlName column(const QString &table, const QString &name);

    const QString &text() const { return m_name; }

private:
    QString m_name;
};

// One argument of a statement format: a string literal of the code (%s), an integer (%d) or
// a checked name (%s). Nothing else converts to it.
class SqlFmtArg
{
public:
    template <std::size_t N>
    consteval SqlFmtArg(const char (&literal)[N]) : m_literal(literal) {}
    SqlFmtArg(int number) : m_kind(Number), m_number(number) {}
    SqlFmtArg(qint64 number) : m_kind(Number), m_number(number) {}
    SqlFmtArg(const SqlName &name);
    SqlFmtArg(const QString &) = delete; // a text made at run time may hold a value
    SqlFmtArg(double) = delete;

    enum Kind { Literal, Number, Name };
    Kind kind() const { return m_kind; }
    QString text() const;

private:
    Kind m_kind = Literal;
    const char *m_literal = nullptr;
    qint64 m_number = 0;
    char m_name[64] = {}; // a copy, so an argument list may outlive the SqlName
};

using SqlFmtArgs = std::initializer_list<SqlFmtArg>;

// A statement format: a string literal of the code (UTF-8), never a text made at run time.
class SqlFormat
{
public:
    template <std::size_t N>
    consteval SqlFormat(const char (&literal)[N]) : m_text(literal) {}
    QString text() const { return QString::fromUtf8(m_text); }

private:
    const char *m_text;
};

// The format with its placeholders filled: %s takes a literal or a name, %d an integer,
// %% is a percent sign. A placeholder without a fitting argument, or an argument left over,
// raises EConvertError.
QString FormatSql(SqlFormat format, SqlFmtArgs args);

[[nodiscard]] bool ExecSqlFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                              const QVariantList &params = {});
QString GetSqlValueFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                       const QVariantList &params = {});
QVariant GetSqlRowFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                      const QVariantList &params = {});

// ---- Numbers as text --------------------------------------------------------------------

// Lenient number reading used by every calculation: drops everything up to the first "￥",
// trims, removes every ",", then reads a plain decimal number (sign, digits, one point,
// exponent). Anything else is 0; it never raises.
double StrToMoney(const QString &text);

// `value` rounded by the named rule to `decimals` decimals (1 to 9; any other count means 0),
// as text with exactly that many decimals, no separators and no padding.
// Rules: "四舍五入" (also the empty name and any unknown name), "五舍六入", "三舍四入",
// "二舍三入", "一舍二入".
QString RoundToText(int decimals, const QString &ruleName, double value);

// The nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4): the rounding of the
// layout arithmetic (widths, positions, character counts).
long long RoundEven(double value);

// Display text with thousands separators, optionally preceded by "￥". `decimals` is 0 to 4
// (more is taken as 4) or 10: up to two decimals without trailing zeros.
QString FormatMoney(double value, int decimals, bool withSign);

// Left zero padding: the last `width` GBK bytes of "000000000" followed by `text` (a character
// that would be cut in half is left out).
QString ZeroPad(const QString &text, int width);

int MaxInteger(int a, int b);
int MinInteger(int a, int b);

// ---- Texts --------------------------------------------------------------------------------

// The piece after the n-th separator up to the next one (or the end); n = -1: the piece
// after the last separator (the whole text without one); empty for n = 0 or when there are
// fewer than n separators.
QString GetToken(const QString &text, const QString &separator, int n);

// The text with CR LF inserted so that lines hold about n GBK bytes; no character is split.
QString WrapGbkText(const QString &text, int n);

// Whether the number of bytes above 159 among the first `count` GBK bytes is odd.
bool HasOddHighBytes(const QString &text, int count);

// Every occurrence of `from` replaced by `to`: the first one, again and again, until none is
// left (one made by a replacement included); in one pass where that would not end.
QString ReplaceAll(const QString &text, const QString &from, const QString &to);

// ---- Dates --------------------------------------------------------------------------------

// Whether a text is a date written "yyyy-mm-dd" (ten characters, a real day).
bool IsDateText(const QString &text);

// A typed date: false without a message for the empty text; false after a prompt naming
// `caption` and the right form for a text that is not such a date; else true.
bool CheckDateText(const QString &text, const QString &caption);

// ---- Files and the system -----------------------------------------------------------------

bool IsFolder(const QString &path);
// The system's folder for temporary files, ending with a separator.
QString GetTempDir();

// Deletes what a path or a pattern in one folder ("…/*.DB") names, silently and for good.
// Refuses (false) an empty path, the root folder and any path with a ".." part.
// True on success.
[[nodiscard]] bool DeleteFiles(const QString &pattern);

// Copies what a path or pattern names into the folder `to` (made when missing), silently.
// Refuses (false) empty paths, a root folder on either side and ".." parts. True on success.
[[nodiscard]] bool CopyFiles(const QString &from, const QString &to);

// Deletes the stray table files of a folder: every file whose extension is ".DB" or ".MB"
// (any letter case) except "SYS_BACK_TABLE.DB", whose name is that of one of the program's
// tables (the table files an older engine kept beside the data; any other file of that
// extension is somebody else's, as the folder may be one the user keeps other files in). The
// folder only, not its subfolders; the database file of the program is never touched, and
// nothing is deleted while the database is closed. A missing folder is ignored.
void ClearTableFiles(const QString &folder);

// The computer's name (at most 15 characters); empty when it cannot be read.
QString GetComputerNameText();

// The screen check at start: on a screen narrower than 1024 pixels, tells the user and
// switches the display to 1024 x 768 at 24 bits for this run. Returns the screen width.
int CheckScreenResolution();

// ---- Menu lock ----------------------------------------------------------------------------
// The first open window of a kind disables the main window's items and tool buttons of that
// kind, the last one to close enables them again; the counters count the open windows.
// LockMainMenu: first kind menu Tags 100 and 300, tool Tags 100 and 300; second kind menu
// Tags 200 and 300, tool Tag 200. LockSecondMenu: Tag 10 (first kind) or 20 (second kind),
// both with Tag 300. Menu items are looked for on the second level of the menu bar.
void LockMainMenu(QToolBar *toolBar, QMenuBar *mainMenu, bool enable, int &counter,
                  int &counter2, bool secondKind);
void LockSecondMenu(QToolBar *toolBar, QMenuBar *mainMenu, bool enable, int &counter,
                    int &counter2, bool secondKind);
