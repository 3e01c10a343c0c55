// TQXQuery: values generated on append, the checks before saving, and the write-through of a
// saved row to its table by its row condition.
#include "Fun/QXQueryUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Utf8.h"

#include <QComboBox>
#include <algorithm>
#include <array>
#include <QHash>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <optional>

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

std::function<QDateTime()> &clockRef()
{
    static std::function<QDateTime()> c = [] { return QDateTime::currentDateTime(); };
    return c;
}

QString widgetText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return w->property("text").toString();
}

bool editingState(const TDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

QString kindOf(const TInsertData &e)
{
    // A kind is one letter: its upper case is shared, not made at every append.
    static const std::array<QString, 26> letters = [] {
        std::array<QString, 26> a;
        for (int i = 0; i < 26; ++i)
            a[size_t(i)] = QString(QChar(u'A' + i));
        return a;
    }();
    if (e.Kind.size() == 1) {
        const char16_t c = e.Kind[0].unicode();
        if (c >= u'a' && c <= u'z')
            return letters[size_t(c - u'a')];
        if (c >= u'A' && c <= u'Z')
            return letters[size_t(c - u'A')];
    }
    return e.Kind.toUpper();
}

bool isCounterKind(const QString &k)
{
    return k == QLatin1String("C") || k == QLatin1String("Y") || k == QLatin1String("M") ||
           k == QLatin1String("D");
}

// A check value bound as its type: "N" a number, "D" a date, else a text.
QVariant checkValue(const QString &type, const QString &text)
{
    if (type == QLatin1String("N"))
        return StrToMoney(text);
    if (type == QLatin1String("D")) {
        QDate d;
        if (textformat::TryStrToDate(text, d))
            return d;
    }
    return text;
}

} // namespace

namespace {

// The clock as "yymmddhhnnss", written by hand: a key is drawn at every append.
QString clockText(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    if (!d.isValid() || !tm.isValid() || d.year() < 0)
        return t.toString(QStringLiteral("yyMMddhhmmss"));
    const int parts[6] = {d.year() % 100, d.month(), d.day(), tm.hour(), tm.minute(), tm.second()};
    QString text(12, Qt::Uninitialized);
    for (int i = 0; i < 6; ++i) {
        text[2 * i] = QLatin1Char(char('0' + parts[i] / 10));
        text[2 * i + 1] = QLatin1Char(char('0' + parts[i] % 10));
    }
    return text;
}

} // namespace

QString ClockKey(const QString &prefix, const QDateTime &clock,
                 const std::function<bool(const QString &)> &inUse)
{
    QDateTime t = clock;
    QString key = prefix + clockText(t);
    // A day of seconds at most: beyond that the check before saving refuses the key.
    for (int i = 0; inUse && i < 86400 && inUse(key); ++i) {
        t = t.addSecs(1);
        key = prefix + clockText(t);
    }
    return key;
}

void TQXQuery::SetClock(std::function<QDateTime()> c)
{
    clockRef() = c ? std::move(c) : [] { return QDateTime::currentDateTime(); };
}

// ---- generated values -------------------------------------------------------------------------

bool TQXQuery::GenerateInsertValues()
{
    if (!m_insertData)
        return true;
    for (int i = 0; i < int(m_insertData->size()); ++i) {
        if (!MakeInsertValue(i, false)) {
            ShowError(u8("数据插入错误"));
            return false;
        }
    }
    return true;
}

QString TQXQuery::CheckedTableName()
{
    if (m_checkedTable.isEmpty())
        m_checkedTable = SqlName::table(m_tableName).text();
    return m_checkedTable;
}

QString TQXQuery::CounterSql(const QString &kind, const QString &field, const QString &table,
                            int width, int prefixLength, int p, const TSqlCondition &condition)
{
    QString sql;
    if (kind == QLatin1String("C") && width == 0) {
        sql = QStringLiteral("SELECT MAX(%1) From %2").arg(field, table);
    } else if (kind == QLatin1String("C")) {
        if (prefixLength > 0)
            sql = QStringLiteral("SELECT MAX(SubString(%1 FROM %2 FOR %3)) From %4 WHERE "
                                 "SubString(%1 FROM 1 FOR %5) = ?")
                      .arg(field)
                      .arg(prefixLength + 1)
                      .arg(width)
                      .arg(table)
                      .arg(prefixLength);
        else
            sql = QStringLiteral("SELECT MAX(SubString(%1 FROM 1 FOR %2)) From %3")
                      .arg(field)
                      .arg(width)
                      .arg(table);
    } else if (prefixLength > 0) {
        sql = QStringLiteral("SELECT MAX(SubString(%1 FROM %2 FOR %3)) From %4 WHERE "
                             "SubString(%1 FROM %5 FOR %6)= ? AND  SubString(%1 FROM 1 FOR %7) "
                             "= ?")
                  .arg(field)
                  .arg(prefixLength + p + 1)
                  .arg(width)
                  .arg(table)
                  .arg(prefixLength + 1)
                  .arg(p)
                  .arg(prefixLength);
    } else {
        sql = QStringLiteral("SELECT MAX(SubString(%1 FROM %2 FOR %3)) From %4 WHERE "
                             "SubString(%1 FROM 1 FOR %5)= ?")
                  .arg(field)
                  .arg(p + 1)
                  .arg(width)
                  .arg(table)
                  .arg(p);
    }
    if (!condition.isEmpty()) {
        sql += sql.contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ")
                                                    : QStringLiteral(" WHERE ");
        sql += condition.sql();
    }
    return sql;
}

// The next counter of an entry: Prefix, date part and the number, or empty after a message.
QString TQXQuery::CounterValue(const TInsertData &e, bool regenerate, bool &ok)
{
    ok = false;
    const QString kind = kindOf(e);
    if (m_tableName.trimmed().isEmpty()) {
        ShowPrompt(Name() + u8("必须有一个表名"));
        return {};
    }
    if (kind == QLatin1String("D") && Day.isEmpty()) {
        ShowPrompt(u8("没有Day值"));
        return {};
    }
    const char16_t k = kind.size() == 1 ? kind[0].unicode() : u'\0';
    const QString datePart = k == u'Y' ? YearMonth.left(4) : k == u'M' ? YearMonth
                             : k == u'D'                   ? Day
                                                           : QString();
    const int p = k == u'C' ? 0 : k == u'Y' ? 4 : k == u'M' ? 6 : 8;
    const int width = e.Width;
    const int prefixLength = int(e.Prefix.size());
    const QString table = CheckedTableName();

    // The highest number under the prefix and date part; both are bound, never written in.
    // The text depends only on the entry's shape, so it is made once per entry.
    auto at = std::find_if(m_counterSql.begin(), m_counterSql.end(), [&](const TCounterSql &c) {
        return c.kind == kind && c.fieldName == e.FieldName;
    });
    if (at == m_counterSql.end())
        at = m_counterSql.insert(at, TCounterSql{e.FieldName, kind});
    TCounterSql &cached = *at;
    const QString condition = e.Condition.sql();
    if (!(cached.table == table && cached.width == width &&
          cached.prefixLength == prefixLength && cached.condition == condition) ||
        cached.sql.isEmpty()) {
        cached = TCounterSql{e.FieldName, kind, table, width, prefixLength, condition};
        cached.sql = CounterSql(kind, SqlName(e.FieldName).text(), table, width, prefixLength, p,
                                e.Condition);
    }
    const QString &sql = cached.sql;
    QVariantList params;
    if (k != u'C')
        params << datePart;
    if (prefixLength > 0 && (k != u'C' || width > 0))
        params << e.Prefix;
    params += e.Condition.values();
    // Inside a write transaction the highest number stays known while nothing else is
    // written: neither read again after its own read nor after this query's insert of the key
    // it gave (see NoteCountersWritten).
    const db::Database::WriteStamp now = db::Database::instance().writeStamp();
    const bool known = cached.known && cached.knownAt == now && cached.params == params;
    const QString found = known ? cached.found : GetSqlValue(kDatabase, sql, params);
    cached.known = now.transaction != 0;
    cached.knownAt = now;
    cached.params = params;
    cached.found = found;
    cached.given.clear();

    const QString zeros = QStringLiteral("000000000");
    QString counter;
    if (width > 0) {
        const int digits = width - p;
        // The usual highest number, all its digits there, is counted on without a conversion.
        qint64 whole = 0;
        const bool plain = found.size() == digits && digits <= 15 &&
                           std::all_of(found.begin(), found.end(), [&](QChar c) {
                               whole = whole * 10 + (c.unicode() - u'0');
                               return c >= u'0' && c <= u'9';
                           });
        const QString number =
            plain ? QString::number(whole + 1)
                  : textformat::FloatToStr(std::round(StrToMoney((found + zeros).left(digits)) + 1));
        // Every number of that many digits is used: refuse instead of starting again at 0.
        if (digits <= 0 || number.size() > digits) {
            ShowPrompt(e.DisplayName + u8("的编号已用完，不能再增加新的纪录"));
            if (!regenerate)
                CancelData();
            return {};
        }
        // As (zeros + number).right(digits): at most the nine zeros in front.
        const qsizetype pad = std::min(digits - number.size(), zeros.size());
        counter.reserve(pad + number.size());
        counter.append(QStringView(zeros).left(pad)).append(number);
    } else {
        counter = textformat::FloatToStr(std::round(StrToMoney(found) + 1));
    }
    ok = true;
    QString key;
    key.reserve(e.Prefix.size() + datePart.size() + counter.size());
    key.append(e.Prefix).append(datePart).append(counter);
    if (width > 0 && e.Condition.isEmpty()) { // a row of this key is one the SELECT reads
        cached.given = key;
        cached.start = prefixLength + p;
    }
    return key;
}

namespace {

bool asciiDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// The row just inserted holds the keys the counters gave: where nothing else was written
// since their numbers were known, the highest number of each is now its key's. Only where
// that is certain: the key saved as given, digits of the same length as the highest before
// and above it (the order SQLite's MAX gives them under any collation), one row added.
void TQXQuery::NoteCountersWritten()
{
    if (m_counterSql.empty())
        return;
    const db::Database::WriteStamp now = db::Database::instance().writeStamp();
    for (TCounterSql &c : m_counterSql) {
        if (!c.known || c.given.isEmpty())
            continue;
        c.known = false;
        db::Database::WriteStamp before = c.knownAt;
        ++before.changes;
        if (!(before == now) || !m_throughPlans[ukInsert].plainInsert)
            continue;
        const TField *f = FindField(c.fieldName, c.field);
        const QStringView number = QStringView(c.given).mid(c.start); // within the SELECT's width
        if (!f || f->AsString() != c.given || number.isEmpty() || !asciiDigits(number) ||
            !(c.found.isEmpty() || (c.found.size() == number.size() && asciiDigits(c.found) &&
                                    QStringView(c.found) < number)))
            continue;
        c.known = true;
        c.knownAt = now;
        c.found = number.toString();
        c.given.clear();
    }
}

bool TQXQuery::MakeInsertValue(int index, bool regenerate)
{
    const TInsertData &e = (*m_insertData)[size_t(index)];
    if (m_insertFields.size() <= size_t(index))
        m_insertFields.resize(size_t(index) + 1);
    TFieldRef &field = m_insertFields[size_t(index)];
    const QString kind = kindOf(e);
    auto emptyValue = [&] {
        ShowPrompt(e.DisplayName + u8("字段需插入的值是空的"));
        CancelData();
        return false;
    };
    if (!regenerate && kind == QLatin1String("A")) {
        if (e.Value.isEmpty())
            return emptyValue();
        FieldByName(e.FieldName, field)->SetAsString(e.Value);
        return true;
    }
    if (!regenerate && kind == QLatin1String("L")) {
        if (e.Value.isEmpty())
            return emptyValue();
        FieldByName(e.FieldName, field)->SetAsBoolean(e.Value == u8("是"));
        return true;
    }
    if (!regenerate && kind == QLatin1String("B")) {
        if (!e.Source)
            return false;
        FieldByName(e.FieldName, field)->SetAsString(e.Source->FieldByName(e.Value)->AsString());
        return true;
    }
    if (kind == QLatin1String("T")) {
        FieldByName(e.FieldName, field)->SetAsString(ClockKey(e.Prefix, clockRef()(), e.InUse));
        return true;
    }
    if (isCounterKind(kind)) {
        TField *f = FindField(e.FieldName, field);
        if (!f)
            return true;
        bool ok = false;
        const QString value = CounterValue(e, regenerate, ok);
        if (!ok)
            return false;
        if (value.isEmpty())
            return emptyValue();
        f->SetAsString(value);
        return true;
    }
    return false;
}

bool TQXQuery::RegenerateInsertValue(const QString &fieldName)
{
    if (!m_insertData)
        return false;
    for (int i = 0; i < int(m_insertData->size()); ++i) {
        if ((*m_insertData)[size_t(i)].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0 &&
            MakeInsertValue(i, true))
            return true;
    }
    return false;
}

bool TQXQuery::GeneratedKeyEntry(const QString &fieldName) const
{
    if (!m_insertData)
        return false;
    for (const TInsertData &e : *m_insertData) {
        const QString k = kindOf(e);
        if (e.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0 &&
            (k == QLatin1String("T") || isCounterKind(k)))
            return true;
    }
    return false;
}

// ---- checks before saving ---------------------------------------------------------------------

void TQXQuery::ClearCheckOldValues()
{
    if (!m_checkData)
        return;
    for (TCheckData &check : *m_checkData)
        for (TCheckFieldsData &c : check.Conditions)
            c.OldValue.clear();
}

TSqlCondition TQXQuery::BuildCheckSql(int index, bool &changed)
{
    return BuildCheckSql(index, changed, (*m_checkData)[size_t(index)].SelectHead());
}

const QString &TQXQuery::CheckHead(int index, bool &blank)
{
    if (m_checkTexts.size() < m_checkData->size())
        m_checkTexts.resize(m_checkData->size());
    TCheckText &text = m_checkTexts[size_t(index)];
    const TCheckData &check = (*m_checkData)[size_t(index)];
    if (!text.headKnown || text.headLiteral != check.SelectSql.literal() ||
        text.headTable != check.SelectTable) {
        text.headKnown = true;
        text.headLiteral = check.SelectSql.literal();
        text.headTable = check.SelectTable;
        text.head = check.SelectHead();
        text.headBlank = text.head.trimmed().isEmpty();
    }
    blank = text.headBlank;
    return text.head;
}

TSqlCondition TQXQuery::BuildCheckSql(int index, bool &changed, const QString &head)
{
    TCheckData &check = (*m_checkData)[size_t(index)];
    const bool inserting = State() == dsInsert;
    if (inserting)
        changed = true;
    if (m_checkTexts.size() < m_checkData->size())
        m_checkTexts.resize(m_checkData->size());
    TCheckText &text = m_checkTexts[size_t(index)];
    if (!FindField(check.KeyField, text.key))
        return {};
    auto used = [](const TCheckFieldsData &c) {
        return !c.FieldName.isEmpty() && !c.TableField.isEmpty();
    };
    // The text depends only on the description: made once, again when that changes.
    bool same = text.select == head && text.extra == check.ExtraSql.sql();
    qsizetype k = 0;
    for (const TCheckFieldsData &c : check.Conditions) {
        if (!same)
            break;
        if (used(c))
            same = k < text.tableFields.size() && text.tableFields[k++] == c.TableField;
    }
    if (!same || k != text.tableFields.size()) {
        text.tableFields.clear(); // select, extra and sql are made below
        QStringList conditions;
        for (const TCheckFieldsData &c : check.Conditions) {
            if (!used(c))
                continue;
            text.tableFields << c.TableField;
            conditions << SqlName(c.TableField).text() + QStringLiteral(" = ?");
        }
        text.select = head;
        text.extra = check.ExtraSql.sql();
        text.sql = text.select + conditions.join(QStringLiteral(" and ")) + text.extra;
    }
    QVariantList values;
    for (size_t j = 0; j < check.Conditions.size(); ++j) {
        const TCheckFieldsData &c = check.Conditions[j];
        if (!used(c))
            continue;
        const QString value = FieldByName(c.FieldName, text.conditions[j])->AsString();
        if (value != c.OldValue)
            changed = true;
        if (c.FixedValue.isEmpty() && value.isEmpty() && check.SkipIfEmpty)
            return {};
        values << checkValue(c.FieldType, c.FixedValue.isEmpty() ? value : c.FixedValue);
    }
    values += check.ExtraSql.values();
    return TSqlCondition(text.sql, values);
}

bool TQXQuery::RunCheck(int index, const TSqlCondition &statement, bool &found, QVariantList *row)
{
    found = false;
    if (row)
        row->clear();
    try {
        if (m_checkStatements.size() <= size_t(index))
            m_checkStatements.resize(size_t(index) + 1);
        db::Statement &st = m_checkStatements[size_t(index)].use(statement.sql());
        st.bindValues(statement.values());
        if (st.step()) {
            found = true;
            for (int i = 0; row && i < st.columnCount(); ++i)
                *row << st.value(i);
        }
        st.reset();
    } catch (EDatabaseError &) {
        ShowPrompt(u8("数据库操作过程发生错误"));
        return false;
    }
    return true;
}

void TQXQuery::TellRefusal(const QString &text, QWidget *control, const QString &fieldName)
{
    if (!text.isEmpty())
        ShowPrompt(text);
    FocusField(control, fieldName);
}

bool TQXQuery::CheckBeforePost()
{
    // Bound controls hand over what is typed in them first, so that the checks see the values
    // that will be saved.
    if (editingState(this))
        UpdateRecord();
    if (!NewBill && m_fieldsData) {
        // Dates written back in their stored form change the row: its calculated fields are
        // worked out once, after the loop.
        THeldCalcFields held(*this);
        for (const TFieldsData &d : *m_fieldsData) {
            TField *f = FindField(d.FieldName);
            if (!f)
                continue;
            const QString text = f->AsString();
            QString failure;
            if (d.Required && text.isEmpty() &&
                !(d.Control && !widgetText(d.Control).isEmpty())) {
                failure = d.DisplayName + u8("必须有一个值");
            } else if (d.FieldType == QLatin1String("N") && !text.trimmed().isEmpty()) {
                double v = 0;
                if (!textformat::TryStrToFloat(text, v))
                    failure = d.DisplayName + u8("是错误的数据");
            } else if (d.FieldType == QLatin1String("D") && !text.trimmed().isEmpty()) {
                QDate date;
                if (textformat::TryStrToDate(text, date))
                    f->SetAsString(textformat::DateToStored(date));
                else
                    failure = d.DisplayName + u8("是错误的数据");
            }
            if (!failure.isEmpty()) {
                held.Release();
                TellRefusal(failure, d.Control, d.FieldName);
                return false;
            }
        }
        held.Release(false); // the row is about to be saved: worked out when read
    }
    if (!m_checkData)
        return true;
    for (int i = 0; i < int(m_checkData->size()); ++i) {
        const TCheckData &check = (*m_checkData)[size_t(i)];
        if (NewBill && !check.CheckAlways)
            continue;
        bool blank = true;
        const QString &head = CheckHead(i, blank);
        if (blank)
            continue;
        bool changed = false;
        TSqlCondition statement = BuildCheckSql(i, changed, head);
        if (statement.isEmpty() || (check.MustNotExist && !changed))
            continue;
        bool found = false;
        // The found row's columns only for a check that fills fields from them.
        QVariantList row;
        QVariantList *const wanted = !check.MustNotExist && !check.FillFields.isEmpty() ? &row : nullptr;
        if (!RunCheck(i, statement, found, wanted))
            return false;
        bool failed = check.MustNotExist ? found : !found;
        if (failed && check.MustNotExist && !check.NoRegenerate &&
            GeneratedKeyEntry(check.KeyField) && RegenerateInsertValue(check.KeyField)) {
            bool again = false;
            statement = BuildCheckSql(i, again, head);
            if (!RunCheck(i, statement, found, wanted))
                return false;
            failed = found;
        }
        if (failed) {
            if (!check.WarnOnly) {
                TellRefusal(check.Message, check.Control, check.KeyField);
                return false;
            }
            if (!(statement == ConfirmedCheckSql)) {
                if (!AskYesNo(check.Message)) {
                    ConfirmedCheckSql = TSqlCondition();
                    FocusField(check.Control, check.KeyField);
                    return false;
                }
                ConfirmedCheckSql = statement;
            }
        }
        if (!check.MustNotExist && found && !check.FillFields.isEmpty()) {
            const QStringList names = check.FillFields.split(QLatin1Char(','));
            for (int c = 0; c < names.size() && c < row.size(); ++c)
                FieldByName(names[c].trimmed())->SetAsString(row[c].toString());
        }
    }
    return true;
}

// ---- row condition and write-through ----------------------------------------------------------

TRowCondition TQXQuery::BuildRowCondition()
{
    auto *update = dynamic_cast<TUpdateSQL *>(UpdateObject());
    if (!update)
        return {};
    // The internal query writes with copies of the window's statements.
    auto copy = [this](const TSQLStrings &from, TSQLStrings &to, const char *head, int keep) {
        QStringList lines = from.Lines();
        if (UpDateTable && !lines.isEmpty() &&
            lines[0].contains(QLatin1String(head), Qt::CaseInsensitive))
            lines[0] = lines[0].left(keep) + m_tableName + QLatin1Char(' ');
        if (lines != to.Lines())
            to.SetLines(lines);
    };
    copy(update->InsertSQL(), m_internalUpdate->InsertSQL(), "insert into", 12);
    copy(update->ModifySQL(), m_internalUpdate->ModifySQL(), "update", 7);
    copy(update->DeleteSQL(), m_internalUpdate->DeleteSQL(), "delete from", 12);

    // The key columns of the WHERE clause, read once per statement text.
    if (update->ModifySQL().Lines() != m_rowConditionSource) {
        m_rowConditionSource.clear();
        m_rowConditionColumns.clear();
        m_rowConditionNames.clear();
        QString modify;
        for (const QString &line : update->ModifySQL().Lines())
            modify += QLatin1Char(' ') + line;
        modify = modify.toUpper();
        const int set = modify.indexOf(QLatin1String(" SET "));
        const int where = set < 0 ? -1 : modify.indexOf(QLatin1String(" WHERE "), set);
        if (where >= 0) {
            QString clause = modify.mid(where + 7).simplified();
            clause.replace(QLatin1String(" OR "), QLatin1String(" AND "));
            for (const QString &pair : clause.split(QLatin1String(" AND "))) {
                const int eq = pair.indexOf(QLatin1Char('='));
                if (eq >= 0)
                    m_rowConditionColumns << pair.left(eq).trimmed();
            }
        }
        for (const QString &column : m_rowConditionColumns)
            m_rowConditionNames << SqlName(column).text(); // raises for a name that is none
        m_rowConditionSource = update->ModifySQL().Lines();
    }
    // The record key, where the condition holds more: its columns this query numbers by the
    // clock (a "T" key is unique over its table). A row still stored under it was changed,
    // not deleted, when the condition no longer finds it.
    QStringList recordKey;
    if (m_insertData && m_rowConditionColumns.size() > 1)
        for (const QString &column : std::as_const(m_rowConditionColumns))
            for (const TInsertData &e : *m_insertData)
                if (kindOf(e) == QLatin1String("T") && e.FieldName.compare(column, Qt::CaseInsensitive) == 0) {
                    recordKey << column;
                    break;
                }
    if (recordKey != m_internalUpdate->RecordKey)
        m_internalUpdate->RecordKey = recordKey;
    // The snapshot counts only for the row it was taken from.
    const bool useSnapshot = State() != dsInsert && m_oldTaken && m_oldRow == GetBookmark();
    TRowCondition result;
    m_rowConditionFields.resize(size_t(m_rowConditionColumns.size()));
    for (qsizetype i = 0; i < m_rowConditionColumns.size(); ++i) {
        TField *f = FindField(m_rowConditionColumns[i], m_rowConditionFields[size_t(i)]);
        if (!f)
            continue;
        result.Columns << m_rowConditionNames[i];
        QVariant old;
        result.Values << (useSnapshot && SnapshotValue(f, old) ? old : f->Value());
    }
    return result;
}

namespace {

// The row of the table that the row condition selects: its columns by upper-case name.
bool readTableRow(db::KeptStatement &kept, const QString &sql, const QVariantList &values,
                  QHash<QString, QVariant> *row = nullptr)
{
    if (row)
        row->clear();
    db::Statement &st = kept.use(sql);
    st.bindValues(values);
    const bool found = st.step();
    if (found && row)
        for (int i = 0; i < st.columnCount(); ++i)
            row->insert(st.columnName(i).toUpper(), st.value(i));
    st.reset();
    return found;
}

} // namespace

// The row is written with copies of the window's update statements: ":NAME" takes this
// query's field NAME (the table row's value where the query has no such field), ":OLD_NAME"
// the value in the table, so the statement finds the row as it is stored.
void TQXQuery::ApplyThrough(TUpdateKind kind, const QHash<QString, QVariant> &tableRow)
{
    const QString text = m_internalUpdate->SQL(kind).Text(); // joined once per row
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement available"));
    db::Database &database = db::Database::instance();
    db::Statement &stmt = m_throughStatements[kind].use(text);
    TThroughPlan &plan = m_throughPlans[kind];
    if (plan.sql != text || plan.fieldsStamp != FieldsStamp() ||
        plan.params.size() != size_t(stmt.parameterCount())) {
        plan = TThroughPlan{text, FieldsStamp(), {}};
        for (int i = 0; i < stmt.parameterCount(); ++i) {
            const QString name = stmt.parameterName(i);
            TThroughParam p;
            p.old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            p.column = (p.old ? name.mid(4) : name).toUpper();
            const TField *f = p.old ? nullptr : FindField(name);
            p.field = f && f->FieldKind() == fkData ? f : nullptr;
            plan.params.push_back(p);
        }
        plan.plainInsert = text.simplified().startsWith(QLatin1String("insert into "),
                                                        Qt::CaseInsensitive);
    }
    for (int i = 0; i < int(plan.params.size()); ++i) {
        const TThroughParam &p = plan.params[size_t(i)];
        if (p.field && !p.old && (tableRow.isEmpty() || tableRow.contains(p.column)))
            stmt.bind(i, p.field->Value());
        else
            stmt.bind(i, tableRow.value(p.column));
    }
    // An insert changes one row or fails whole; a modify that changed several leaves nothing.
    std::optional<db::Transaction> transaction;
    if (kind != ukInsert)
        transaction.emplace(database);
    const int changed = stmt.exec();
    if (changed == 0)
        throw db::engineError(db::RecordChanged,
                              QStringLiteral("Record/Key deleted or changed by another user"),
                              text);
    if (changed > 1)
        throw EDatabaseError(QStringLiteral("Update failed"));
    if (transaction)
        transaction->commit();
}

bool TQXQuery::ModifyByCondition(const TRowCondition &rowCondition)
{
    if (m_throughTableColumns.isEmpty())
        return false;
    const QString text = m_internalUpdate->SQL(ukModify).Text();
    if (text.trimmed().isEmpty())
        return false;
    db::Database &database = db::Database::instance();
    db::Statement &stmt = m_throughStatements[ukModify].use(text);
    for (int i = 0; i < stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i).toUpper();
        if (name.startsWith(QLatin1String("OLD_"))) {
            // The row is found by these columns: the table holds the condition's values there.
            const int at = rowCondition.Columns.indexOf(name.mid(4));
            if (at < 0)
                return false;
            stmt.bind(i, rowCondition.Values.at(at));
            continue;
        }
        const TField *f = FindField(name);
        if (!f || f->FieldKind() != fkData || !m_throughTableColumns.contains(name))
            return false;
        stmt.bind(i, f->Value());
    }
    db::Transaction transaction(database);
    const int changed = stmt.exec();
    if (changed > 1)
        throw EDatabaseError(QStringLiteral("Update failed")); // rolled back with the transaction
    if (changed == 0)
        return false; // missing, or found only as stored: the full path tells which
    transaction.commit();
    return true;
}

bool TQXQuery::WriteRowThrough(const TRowCondition &rowCondition, bool isEdit,
                               const QHash<QString, QVariant> *stored)
{
    if (m_winBeforePost) {
        // What the window's handler writes is worked out when read: the row is saved next
        // and its browsed values are worked out anew.
        THeldCalcFields held(*this);
        m_winBeforePost(this);
        held.Release(false);
    }
    RowWrittenThrough = true;
    try {
        // The statement depends only on the key columns: made again when they change.
        const QString table = CheckedTableName();
        if (rowCondition.Columns != m_throughColumns || table != m_throughTable) {
            m_throughColumns = rowCondition.Columns;
            m_throughTable = table;
            const QString from = table + QStringLiteral(" WHERE ") + rowCondition.condition().sql();
            m_throughSelect = QStringLiteral("SELECT * FROM ") + from;
            m_throughFound = QStringLiteral("SELECT 1 FROM ") + from;
            m_throughTableColumns.clear();
            for (const QString &column : db::Database::instance().columnNames(table))
                m_throughTableColumns.insert(column.toUpper());
        }
        const QString &select = m_throughSelect;
        const QString &found = m_throughFound;
        const QVariantList &values = rowCondition.Values;
        if (isEdit && ModifyByCondition(rowCondition))
            return true;
        QHash<QString, QVariant> tableRow;
        if (stored ? (tableRow = *stored, true) : readTableRow(m_rowStatement, select, values, &tableRow)) {
            ApplyThrough(ukModify, tableRow);
        } else if (isEdit && !InsertIfMissing) {
            // Still stored under its record key (an internal write, which the stale-row check
            // does not guard): changed elsewhere, not deleted.
            const bool moved =
                m_internalUpdate->StoredRow(ukModify, SnapshotOldValues()) == TStoredRow::Moved;
            if (Internal) {
                CancelData();
                if (moved)
                    FollowMovedRow();
            }
            ShowPrompt(u8(moved ? kChangedElsewhereEdit : kDeletedElsewhere));
            return false;
        } else {
            // The appended row is kept only when it is found again by its condition;
            // otherwise the next save would write it a second time.
            db::Transaction transaction;
            ApplyThrough(ukInsert, tableRow);
            if (!isEdit && !readTableRow(m_foundStatement, found, values)) {
                transaction.rollback();
                ShowPrompt(
                    u8("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引"));
                return false;
            }
            transaction.commit();
            NoteCountersWritten();
            InsertIfMissing = false;
            return true;
        }
        if (!isEdit && !readTableRow(m_foundStatement, found, values)) {
            ShowPrompt(u8("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引"));
            return false;
        }
    } catch (EDatabaseError &) {
        if (!editingState(this)) {
            NotEdit = false;
            ModifyData();
        }
        ShowPrompt(u8("数据保存过程发生错误"));
        return false;
    }
    return true;
}

bool TQXQuery::DeleteRowThrough(const TRowCondition &rowCondition)
{
    try {
        const TSqlCondition c = rowCondition.condition();
        db::Database::instance().execValues(QStringLiteral("DELETE FROM ") + CheckedTableName() +
                                                QStringLiteral(" WHERE ") + c.sql(),
                                            c.values());
    } catch (EDatabaseError &) {
        ShowPrompt(u8("数据删除过程发生错误"));
        Abort();
    }
    RowWrittenThrough = true;
    return true;
}

QString TCheckData::SelectHead() const
{
    if (SelectTable.isEmpty())
        return SelectSql.text();
    return QStringLiteral("SELECT %1 FROM %2 WHERE ")
        .arg(SqlName(KeyField).text(), SqlName::table(SelectTable).text());
}
