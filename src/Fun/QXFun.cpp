// Message boxes and one-shot SQL on the one database.
#include "Fun/QXFun.h"

#include "platform/db/Alias.h"
#include "platform/base/Exceptions.h"
#include "platform/db/SqlLexer.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>

#include <cstring>

namespace {

const QString kPromptCaption = QStringLiteral("提示信息");
const QString kErrorCaption = QStringLiteral("错误信息");

// The one database; any other name is refused as the engine refuses an unknown database.
db::Database &databaseNamed(const QString &name)
{
    // The comparison ignores case. The name selects nothing beyond this check, as there is a
    // single instance to return.
    if (name.compare(db::kDatabaseName, Qt::CaseInsensitive) != 0)
        throw db::engineError(db::OpenFailed, QStringLiteral("Unknown database: %1").arg(name));
    return db::Database::instance();
}

// The statement of a call, prepared and bound; it goes back to the cache (reset) when the
// caller's object goes, also when reading it fails.
db::Statement prepared(const QString &databaseName, const QString &sql,
                       const QVariantList &params)
{
    db::Statement st = databaseNamed(databaseName).prepare(sql);
    st.bindValues(params);
    return st;
}

// Only an EDatabaseError becomes false, and its text is lost; other exceptions pass on. The
// reading functions below let database errors through instead.
bool execSql(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    try {
        db::Statement st = prepared(databaseName, sql, params);
        st.exec();
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

// Reads the first column of the first row. No row and an empty column both give "", so a caller
// cannot tell them apart.
QString sqlValue(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    db::Statement st = prepared(databaseName, sql, params);
    const QString text = st.step() ? st.text(0) : QString();
    return text.isNull() ? QStringLiteral("") : text; // the empty text, never a null one
}

// No row gives 0, the same answer as a stored 0; otherwise the first column's text goes through
// StrToMoney.
double sqlNumber(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    db::Statement st = prepared(databaseName, sql, params);
    if (!st.step())
        return 0;
    return StrToMoney(st.text(0));
}

// The shape of the answer follows the statement: no row gives an invalid QVariant, one column its
// bare value, two or more a QVariantList in column order. Adding a second column to a statement
// therefore changes what its caller must unpack.
QVariant sqlRow(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    db::Statement st = prepared(databaseName, sql, params);
    if (!st.step())
        return QVariant();
    const int columns = st.columnCount();
    if (columns == 1)
        return st.value(0);
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
        row.append(st.value(i));
    return row;
}

} // namespace

// ---- Message boxes --------------------------------------------------------------------------

void ShowPrompt(const QString &text)
{
    // The owner is whichever window is active at the moment of the call; ShowPromptFor and
    // ShowErrorFor let the caller name it.
    ui::showMessage(ui::activeOwnerWindow(), kPromptCaption, text, ui::MessageIcon::Warning);
}

void ShowError(const QString &text)
{
    ui::showMessage(ui::activeOwnerWindow(), kErrorCaption, text, ui::MessageIcon::Error);
}

bool AskYesNo(const QString &text)
{
    // The question mark is added here, so the text comes without one: "删除" is shown as "删除 ?". Any
    // answer other than Yes counts as no.
    return ui::showMessage(ui::activeOwnerWindow(), kPromptCaption, text + QStringLiteral(" ?"),
                           ui::MessageIcon::Question, ui::MessageButtons::YesNo)
        == ui::MessageAnswer::Yes;
}

void ShowPromptFor(QWidget *owner, const QString &text)
{
    ui::showMessage(owner, kPromptCaption, text, ui::MessageIcon::Warning);
}

void ShowErrorFor(QWidget *owner, const QString &text)
{
    ui::showMessage(owner, kErrorCaption, text, ui::MessageIcon::Error);
}

QWidget *ForceFocus(QWidget *window)
{
    return ui::forceFocus(window);
}

QString GetAliasPath(const QString &alias)
{
    return db::aliasPath(alias);
}

// ---- One-shot SQL ---------------------------------------------------------------------------

bool ExecSql(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    return execSql(databaseName, sql, params);
}

std::unique_ptr<TQuery> OpenSql(const QString &databaseName, const QString &sql,
                                const QVariantList &params)
{
    // Called for its check alone: an unknown name raises before a query is built.
    databaseNamed(databaseName);
    auto query = std::make_unique<TQuery>();
    query->SetAutoCalcFields(false);
    query->SQL().SetText(sql);
    // Named parameters take precedence. Only a text that has none, but has at least one "?", is
    // bound this way, and the number of values is not compared here.
    if (query->ParamCount() == 0 && db::sql::markerCount(sql) > 0) {
        query->SetStatement(db::BoundSql(sql, params)); // "?" markers: the values as they are
        query->Open();
        return query;
    }
    // Values are matched by position, so a short list would make params.at(i) run past its end and
    // surplus values would go unnoticed. Values given to a statement without parameters or markers
    // are refused here too.
    if (params.size() != query->ParamCount())
        throw db::engineError(db::GeneralSqlError,
                              QStringLiteral("%1 values given for %2 parameters")
                                  .arg(params.size())
                                  .arg(query->ParamCount()),
                              sql);
    for (int i = 0; i < query->ParamCount(); ++i)
        query->Params().Items(i).SetValue(params.at(i));
    query->Open(); // on failure the query goes with the unwinding
    return query;
}

std::unique_ptr<TQuery> OpenSqlFocus(const QString &databaseName, const QString &sql,
                                     QWidget *window, const QVariantList &params)
{
    try {
        return OpenSql(databaseName, sql, params);
    } catch (...) {
        // The focus is set before the error travels on. The bare throw keeps the exception's own
        // type, which AppExceptionHandler needs to choose its message.
        ForceFocus(window);
        throw;
    }
}

void FillComboFromQuery(QComboBox *comboBox, TDataSet *query, const QString &fieldName)
{
    // The texts are gathered before the combo box is touched, so a failing read leaves its old
    // list in place. The walk ends behind the query's last row and does not return to the row that
    // was current.
    QStringList items;
    {
        query->DisableControls();
        // The destructor enables the controls again even when FieldByName or a step through the
        // rows raises; otherwise they would stay disabled.
        struct Enable
        {
            TDataSet *q;
            ~Enable() { q->EnableControls(); }
        } enable{query};
        TField *field = query->FieldByName(fieldName);
        for (query->First(); !query->Eof(); query->Next())
            items.append(field->AsString());
    }
    // clear() also empties the edit field, so what the user typed is kept and put back. A box that
    // is not editable keeps no earlier choice.
    const QString typed = comboBox->currentText();
    comboBox->clear();
    comboBox->addItems(items);
    if (comboBox->isEditable())
        comboBox->setEditText(typed);
}

QString GetSqlValue(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    return sqlValue(databaseName, sql, params);
}

double GetSqlNumber(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    return sqlNumber(databaseName, sql, params);
}

QVariant GetSqlRow(const QString &databaseName, const QString &sql, const QVariantList &params)
{
    return sqlRow(databaseName, sql, params);
}

// ---- Statement texts built from pieces ------------------------------------------------------

SqlName::SqlName(const QString &name)
    : m_name(name)
{
    // Table and column names cannot be bound as values, so they enter a statement as text; this
    // check decides what may do so.
    if (!isValid(name))
        throw EConvertError(QStringLiteral("'%1' is not a valid name").arg(name));
}

bool SqlName::isValid(const QString &name)
{
    return name.size() <= 63 && db::sql::isPlainName(name); // 63: the copy in SqlFmtArg
}

// A malformed name raises EConvertError, a well-formed one without a table EDatabaseError. The
// name keeps the caller's spelling.
SqlName SqlName::table(const QString &name)
{
    SqlName checked(name);
    if (!db::Database::instance().tableExists(name))
        throw EDatabaseError(QStringLiteral("Table does not exist: %1").arg(name));
    return checked;
}

// The table is checked first, so columnNames is asked only about one that exists. The column is
// compared without regard to case.
SqlName SqlName::column(const QString &table, const QString &name)
{
    SqlName checkedTable = SqlName::table(table);
    SqlName checked(name);
    const QStringList columns = db::Database::instance().columnNames(checkedTable.text());
    if (!columns.contains(name, Qt::CaseInsensitive))
        throw EDatabaseError(
            QStringLiteral("Field does not exist: %1.%2").arg(table, name));
    return checked;
}

SqlFmtArg::SqlFmtArg(const SqlName &name)
    : m_kind(Name)
{
    const QByteArray ascii = name.text().toLatin1(); // a checked name is plain ASCII
    // The limit of 63 in SqlName::isValid bounds this copy. It writes no closing zero, yet text()
    // reads up to one, so m_name has to be zeroed beforehand.
    std::memcpy(m_name, ascii.constData(), size_t(ascii.size()));
}

QString SqlFmtArg::text() const
{
    // m_kind tells which member holds the piece. A number is written in plain digits without
    // grouping, as a statement needs it.
    switch (m_kind) {
    case Literal:
        return QString::fromUtf8(m_literal);
    case Number:
        return QString::number(m_number);
    case Name:
        return QString::fromLatin1(m_name);
    }
    return QString();
}

// Fills the markers from left to right: "select * from %s where N=%d" with the name T1 and the
// number 5 gives "select * from T1 where N=5". Only %s, %d and %% are understood; any mismatch
// raises EConvertError instead of giving a half-built statement.
QString FormatSql(SqlFormat format, SqlFmtArgs args)
{
    const QString f = format.text();
    QString out;
    out.reserve(f.size() + 32);
    auto arg = args.begin();
    auto invalid = [&f]() {
        return EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(f));
    };
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        // Steps on to the letter after the percent sign; a lone "%" at the end of the format is
        // refused.
        if (++i == f.size())
            throw invalid();
        const QChar spec = f.at(i);
        // "%%" gives one percent sign and uses up no argument, so a LIKE pattern 'A%%' comes out
        // as 'A%'.
        if (spec == u'%') {
            out += u'%';
            continue;
        }
        if (arg == args.end())
            throw invalid();
        // %d takes a number only, %s a literal or a checked name. Other letters fail, and so do
        // widths: in "%5d" the 5 is read as the letter.
        const bool fits = spec == u'd' ? arg->kind() == SqlFmtArg::Number
                        : spec == u's' ? arg->kind() != SqlFmtArg::Number
                                       : false;
        if (!fits)
            throw invalid();
        out += arg->text();
        ++arg;
    }
    // An argument left over is an error as well, so a forgotten marker does not pass unnoticed.
    if (arg != args.end())
        throw invalid();
    return out;
}

// The text is built before ExecSql is entered, so a format that does not fit its arguments raises,
// while a database error gives false.
bool ExecSqlFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                const QVariantList &params)
{
    return ExecSql(databaseName, FormatSql(format, args), params);
}

// args become part of the statement's text, params are bound to the markers that remain in it;
// data values belong in params.
QString GetSqlValueFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                       const QVariantList &params)
{
    return GetSqlValue(databaseName, FormatSql(format, args), params);
}

// The answer takes GetSqlRow's shapes, so check it for validity before unpacking it.
QVariant GetSqlRowFmt(const QString &databaseName, SqlFormat format, SqlFmtArgs args,
                      const QVariantList &params)
{
    return GetSqlRow(databaseName, FormatSql(format, args), params);
}
