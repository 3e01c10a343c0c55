// TQXQuery: values generated on append, the checks before saving, and the write-through of a
// saved row to its table by its row condition.
#include "Fun/QXQueryUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Database.h"
#include "platform/ui/Exceptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

QString u8(const char *text) { return QString::fromUtf8(text); }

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

QString kindOf(const TInsertData &e) { return e.Kind.toUpper(); }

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

// The next counter of an entry: Prefix, date part and the number, or empty after a message.
QString TQXQuery::CounterValue(const TInsertData &e, bool &ok)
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
    const QString datePart = kind == QLatin1String("Y")   ? YearMonth.left(4)
                             : kind == QLatin1String("M") ? YearMonth
                             : kind == QLatin1String("D") ? Day
                                                          : QString();
    const int p = kind == QLatin1String("C") ? 0 : kind == QLatin1String("Y") ? 4
                                               : kind == QLatin1String("M")   ? 6
                                                                              : 8;
    const int width = e.Width;
    const int prefixLength = int(e.Prefix.size());
    const QString field = SqlName(e.FieldName).text();
    const QString table = CheckedTableName();

    // The highest number under the prefix and date part; both are bound, never written in.
    QString sql;
    QVariantList params;
    if (kind == QLatin1String("C") && width == 0) {
        sql = QStringLiteral("SELECT MAX(%1) From %2").arg(field, table);
    } else if (kind == QLatin1String("C")) {
        if (prefixLength > 0) {
            sql = QStringLiteral("SELECT MAX(SubString(%1 FROM %2 FOR %3)) From %4 WHERE "
                                 "SubString(%1 FROM 1 FOR %5) = ?")
                      .arg(field)
                      .arg(prefixLength + 1)
                      .arg(width)
                      .arg(table)
                      .arg(prefixLength);
            params << e.Prefix;
        } else {
            sql = QStringLiteral("SELECT MAX(SubString(%1 FROM 1 FOR %2)) From %3")
                      .arg(field)
                      .arg(width)
                      .arg(table);
        }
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
        params << datePart << e.Prefix;
    } else {
        sql = QStringLiteral("SELECT MAX(SubString(%1 FROM %2 FOR %3)) From %4 WHERE "
                             "SubString(%1 FROM 1 FOR %5)= ?")
                  .arg(field)
                  .arg(p + 1)
                  .arg(width)
                  .arg(table)
                  .arg(p);
        params << datePart;
    }
    if (!e.Condition.isEmpty()) {
        sql += sql.contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ")
                                                    : QStringLiteral(" WHERE ");
        sql += e.Condition.sql();
        params += e.Condition.values();
    }
    const QString found = GetSqlValue(kDatabase, sql, params);

    const QString zeros = QStringLiteral("000000000");
    QString counter;
    if (width > 0) {
        const int digits = width - p;
        const double next = std::round(StrToMoney((found + zeros).left(digits)) + 1);
        const QString number = textformat::FloatToStr(next);
        // Every number of that many digits is used: refuse instead of starting again at 0.
        if (digits <= 0 || number.size() > digits) {
            ShowPrompt(e.DisplayName + u8("的编号已用完，不能再增加新的纪录"));
            CancelData();
            return {};
        }
        counter = (zeros + number).right(digits);
    } else {
        counter = textformat::FloatToStr(std::round(StrToMoney(found) + 1));
    }
    ok = true;
    return e.Prefix + datePart + counter;
}

bool TQXQuery::MakeInsertValue(int index, bool regenerate)
{
    const TInsertData &e = (*m_insertData)[size_t(index)];
    const QString kind = kindOf(e);
    auto emptyValue = [&] {
        ShowPrompt(e.DisplayName + u8("字段需插入的值是空的"));
        CancelData();
        return false;
    };
    if (!regenerate && kind == QLatin1String("A")) {
        if (e.Value.isEmpty())
            return emptyValue();
        FieldByName(e.FieldName)->SetAsString(e.Value);
        return true;
    }
    if (!regenerate && kind == QLatin1String("L")) {
        if (e.Value.isEmpty())
            return emptyValue();
        FieldByName(e.FieldName)->SetAsBoolean(e.Value == u8("是"));
        return true;
    }
    if (!regenerate && kind == QLatin1String("B")) {
        if (!e.Source)
            return false;
        FieldByName(e.FieldName)->SetAsString(e.Source->FieldByName(e.Value)->AsString());
        return true;
    }
    if (kind == QLatin1String("T")) {
        FieldByName(e.FieldName)
            ->SetAsString(e.Prefix + clockRef()().toString(QStringLiteral("yyMMddhhmmss")));
        return true;
    }
    if (isCounterKind(kind)) {
        TField *f = FindField(e.FieldName);
        if (!f)
            return true;
        bool ok = false;
        const QString value = CounterValue(e, ok);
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
    TCheckData &check = (*m_checkData)[size_t(index)];
    const bool inserting = State() == dsInsert;
    if (inserting)
        changed = true;
    if (!HasField(check.KeyField))
        return {};
    TSqlCondition conditions;
    for (const TCheckFieldsData &c : check.Conditions) {
        if (c.FieldName.isEmpty() || c.TableField.isEmpty())
            continue;
        const QString text = FieldByName(c.FieldName)->AsString();
        if (text != c.OldValue)
            changed = true;
        if (c.FixedValue.isEmpty() && text.isEmpty() && check.SkipIfEmpty)
            return {};
        const QString value = c.FixedValue.isEmpty() ? text : c.FixedValue;
        conditions = conditions.andWith(TSqlCondition(SqlName(c.TableField).text() +
                                                          QStringLiteral(" = ?"),
                                                      {checkValue(c.FieldType, value)}));
    }
    QVariantList values = conditions.values();
    values += check.ExtraSql.values();
    return TSqlCondition(check.SelectSql.text() + conditions.sql() + check.ExtraSql.sql(),
                         values);
}

bool TQXQuery::RunCheck(const TSqlCondition &statement, bool &found, QVariantList &row)
{
    found = false;
    row.clear();
    try {
        db::Statement st = db::Database::instance().prepare(statement.sql());
        st.bindValues(statement.values());
        if (st.step()) {
            found = true;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i);
        }
        st.reset();
    } catch (EDatabaseError &) {
        ShowPrompt(u8("数据库操作过程发生错误"));
        return false;
    }
    return true;
}

bool TQXQuery::CheckBeforePost()
{
    if (!NewBill && m_fieldsData) {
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
                    f->SetAsString(date.toString(QStringLiteral("yyyy-MM-dd")));
                else
                    failure = d.DisplayName + u8("是错误的数据");
            }
            if (!failure.isEmpty()) {
                ShowPrompt(failure);
                FocusField(d.Control, d.FieldName);
                return false;
            }
        }
    }
    if (!m_checkData)
        return true;
    for (int i = 0; i < int(m_checkData->size()); ++i) {
        const TCheckData &check = (*m_checkData)[size_t(i)];
        if ((NewBill && !check.CheckAlways) || check.SelectSql.isBlank())
            continue;
        bool changed = false;
        TSqlCondition statement = BuildCheckSql(i, changed);
        if (statement.isEmpty() || (check.MustNotExist && !changed))
            continue;
        bool found = false;
        QVariantList row;
        if (!RunCheck(statement, found, row))
            return false;
        bool failed = check.MustNotExist ? found : !found;
        if (failed && check.MustNotExist && !check.NoRegenerate &&
            GeneratedKeyEntry(check.KeyField) && RegenerateInsertValue(check.KeyField)) {
            bool again = false;
            statement = BuildCheckSql(i, again);
            if (!RunCheck(statement, found, row))
                return false;
            failed = found;
        }
        if (failed) {
            if (!check.WarnOnly) {
                if (!check.Message.isEmpty())
                    ShowPrompt(check.Message);
                FocusField(check.Control, check.KeyField);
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
                FieldByName(names[c].trimmed())->SetValue(row[c]);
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

    QString modify;
    for (const QString &line : update->ModifySQL().Lines())
        modify += QLatin1Char(' ') + line;
    modify = modify.toUpper();
    const int set = modify.indexOf(QLatin1String(" SET "));
    const int where = set < 0 ? -1 : modify.indexOf(QLatin1String(" WHERE "), set);
    if (where < 0)
        return {};
    QString clause = modify.mid(where + 7).simplified();
    clause.replace(QLatin1String(" OR "), QLatin1String(" AND "));
    // The snapshot counts only for the row it was taken from.
    const bool useSnapshot = State() != dsInsert && !m_oldTyped.isEmpty() &&
                             m_oldTyped.size() == FieldCount() && m_oldRow == GetBookmark();
    TRowCondition result;
    for (const QString &pair : clause.split(QLatin1String(" AND "))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString column = pair.left(eq).trimmed();
        TField *f = FindField(column);
        if (!f)
            continue;
        SqlName checked(column);
        result.Columns << checked.text();
        result.Values << (useSnapshot ? m_oldTyped[f->Index()] : f->Value());
    }
    return result;
}

bool TQXQuery::WriteRowThrough(const TRowCondition &rowCondition, bool isEdit)
{
    if (m_winBeforePost)
        m_winBeforePost(this);
    RowWrittenThrough = true;
    TQuery &q = *m_internal;
    try {
        QStringList parts;
        for (int i = 0; i < rowCondition.Columns.size(); ++i)
            parts << rowCondition.Columns[i] + QStringLiteral(" = :QX_ROW_%1").arg(i + 1);
        const QString select = QStringLiteral("SELECT * FROM ") + CheckedTableName() +
                               QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
        if (select != m_internalSelect) {
            q.Close();
            q.SQL().SetText(select);
            m_internalSelect = select;
        }
        auto bindAndOpen = [&] {
            q.Close();
            for (int i = 0; i < rowCondition.Values.size(); ++i)
                q.ParamByName(QStringLiteral("QX_ROW_%1").arg(i + 1))
                    .SetValue(rowCondition.Values[i]);
            q.Open();
        };
        bindAndOpen();
        if (!q.IsEmpty()) {
            q.Edit();
        } else if (isEdit && !InsertIfMissing) {
            q.Close();
            if (Internal)
                CancelData();
            ShowPrompt(u8("该记录已被其它用户删除或在其它窗口被删除"));
            return false;
        } else {
            q.Append();
            InsertIfMissing = false;
        }
        for (int i = 0; i < FieldCount(); ++i) {
            const TField *f = Fields(i);
            if (f->FieldKind() != fkData)
                continue;
            if (TField *target = q.FindField(f->FieldName()))
                target->SetValue(f->Value());
        }
        q.Post();
        q.ApplyUpdates();
        q.Close();
        if (!isEdit) {
            bindAndOpen();
            const bool there = !q.IsEmpty();
            q.Close();
            if (!there) {
                ShowPrompt(u8("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库"
                              "索引"));
                return false;
            }
        }
    } catch (EDatabaseError &) {
        if (!editingState(this)) {
            NotEdit = false;
            ModifyData();
        }
        ShowPrompt(u8("数据保存过程发生错误"));
        if (q.State() == dsEdit || q.State() == dsInsert) {
            q.Cancel();
            q.CancelUpdates();
            q.Close();
            Abort();
        }
        q.CancelUpdates();
        q.Close();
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
