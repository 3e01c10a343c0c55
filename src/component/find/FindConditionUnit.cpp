#include "component/find/FindConditionUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "platform/db/SqlLexer.h"

#include <QDate>
#include <QRegularExpression>

TFindConnectNamearray StandardFindRelations()
{
    return {{QStringLiteral("Like"), QStringLiteral("相似")},
            {QStringLiteral("="), QStringLiteral("等于")},
            {QStringLiteral("<>"), QStringLiteral("不等于")},
            {QStringLiteral("<="), QStringLiteral("小于等于")},
            {QStringLiteral(">="), QStringLiteral("大于等于")}};
}

bool IsFindOperator(const QString &op)
{
    static const QStringList known{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<="),
                                   QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral(">")};
    return op.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0 || known.contains(op);
}

QString LikeContains(const QString &text)
{
    return QLatin1Char('%') + EscapeLikeText(text) + QLatin1Char('%');
}

QString LikePrefix(const QString &text)
{
    return EscapeLikeText(text) + QLatin1Char('%');
}

bool ReadFindNumber(const QString &text, QVariant &number)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (integer.match(t).hasMatch()) {
        number = t.toLongLong();
        return true;
    }
    if (!decimal.match(t).hasMatch())
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !qIsFinite(d))
        return false;
    number = d;
    return true;
}

namespace {

// The part [from, from + length) of a condition, with the values of its markers.
TSqlCondition partOf(const TSqlCondition &c, qsizetype from, qsizetype length)
{
    const int first = db::sql::markerCount(c.sql(), from);
    const int count = db::sql::markerCount(c.sql(), from + length) - first;
    return TSqlCondition(c.sql().mid(from, length), c.values().mid(first, count));
}

TSqlCondition concat(std::initializer_list<TSqlCondition> parts)
{
    QString sql;
    QVariantList values;
    for (const TSqlCondition &p : parts) {
        sql += p.sql();
        values += p.values();
    }
    return TSqlCondition(sql, values);
}

TSqlCondition text(const QString &sql)
{
    return TSqlCondition(sql);
}

class TBuilder
{
public:
    TBuilder(const TFieldsData &f, const TFindValues &v, TFindStyle style)
        : f(f), v(v), single(style == TFindStyle::Single)
    {
        const QString q = f.TableQualifier.isEmpty() ? QString() : f.TableQualifier + QLatin1Char('.');
        E = q + f.FieldName;
        Q = q + f.Choices;
        like = v.Operator.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0;
        typeC = f.FieldType.toUpper() == QLatin1String("C");
        // The relation as the dialog writes it: the list dialog's relation carries a trailing
        // blank of its own, so two blanks follow the operator there.
        rel = QLatin1Char(' ') + v.Operator + (single ? QStringLiteral(" ") : QStringLiteral("  "));
    }

    TFindPiece build();

private:
    TFindPiece refuse(const QString &message, TFindEditor focus)
    {
        TFindPiece p;
        p.Message = message;
        p.Focus = focus;
        return p;
    }
    TFindPiece done(const TSqlCondition &piece, const QString &display)
    {
        TFindPiece p;
        p.Ok = true;
        p.Piece = piece;
        p.Display = display;
        return p;
    }
    // The standard comparison: Like, a quoted text, or a number.
    bool cmp(const QString &x, const QString &value, TSqlCondition &out)
    {
        if (like) {
            out = TSqlCondition(x + rel + QStringLiteral("? ESCAPE '\\'"), {LikeContains(value)});
            return true;
        }
        if (typeC) {
            out = TSqlCondition(x + rel + QStringLiteral("?"), {value});
            return true;
        }
        QVariant number;
        if (!ReadFindNumber(value, number))
            return false;
        out = TSqlCondition(x + rel + QStringLiteral("?"), {number});
        return true;
    }
    bool picked() const { return !v.PopupID.isEmpty() || !v.PopupCondition.isEmpty(); }

    TFindPiece textKind(const QString &value, TFindEditor editor, const QString &close);
    TFindPiece yearMonth();
    TFindPiece date(bool sub);
    TFindPiece subSelect();
    TFindPiece keyKind(const QString &close);
    TFindPiece templateKind();
    TFindPiece wholeCondition(const QString &head, const QString &close);

    const TFieldsData &f;
    const TFindValues &v;
    bool single;
    QString E, Q, rel;
    bool like = false;
    bool typeC = false;
};

TFindPiece TBuilder::textKind(const QString &value, TFindEditor editor, const QString &close)
{
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoValue, editor);
    TSqlCondition c;
    if (!cmp(E, value, c))
        return refuse(findmsg::NotNumber, editor);
    return done(concat({c, text(close)}), value);
}

TFindPiece TBuilder::yearMonth()
{
    const QString year = v.Year.trimmed();
    const QString month = v.Month.trimmed();
    // The number filter of the two edits lets a "-" through, and a sign would shift the
    // year-month number: only digits make a year or a month.
    auto digits = [](const QString &t, qsizetype size) {
        if (t.size() != size)
            return false;
        for (const QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (year.isEmpty())
        return refuse(findmsg::NoYear, TFindEditor::Year);
    if (!digits(year, 4))
        return refuse(findmsg::BadYear, TFindEditor::Year);
    if (month.isEmpty())
        return refuse(findmsg::NoMonth, TFindEditor::Month);
    if (!digits(month, 2))
        return refuse(findmsg::BadMonth, TFindEditor::Month);
    const int y = year.toInt();
    const int m = month.toInt();
    const QString shown = year + QStringLiteral("年") + month + QStringLiteral("月");
    if (typeC)
        return done(TSqlCondition(E + rel + QStringLiteral("?"), {shown}), shown);
    const QString sql = QStringLiteral("100 *  Extract(YEAR FROM ") + E + QStringLiteral(") +  EXTRACT(MONTH FROM ")
                        + E + QStringLiteral(")") + rel + QStringLiteral("?");
    return done(TSqlCondition(sql, {qlonglong(100) * y + m}), shown);
}

TFindPiece TBuilder::date(bool sub)
{
    const QString &value = v.Date;
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoDate, TFindEditor::Date);
    if (value.size() != 10 || !IsDateText(value))
        return refuse(findmsg::BadDate, TFindEditor::Date);
    const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    const qlonglong n = qlonglong(10000) * d.year() + 100 * d.month() + d.day();
    auto formula = [this](const QString &x) {
        return QStringLiteral("(10000 * EXTRACT(YEAR FROM ") + x + QStringLiteral(") +100 * EXTRACT(Month FROM ")
               + x + QStringLiteral(")) + EXTRACT(DAY FROM ") + x + QStringLiteral(")") + rel + QStringLiteral("?");
    };
    if (sub)
        return done(TSqlCondition(E + QLatin1Char(' ') + formula(f.Choices) + QStringLiteral(")"), {n}), value);
    if (f.FieldType.toUpper() == QLatin1String("D"))
        return done(TSqlCondition(formula(E), {n}), value);
    return done(TSqlCondition(E + rel + QStringLiteral("?"), {value}), value);
}

TFindPiece TBuilder::subSelect()
{
    const QString &value = v.Date;
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoValue, TFindEditor::Date);
    const QString head = Q + QStringLiteral(" IN (SELECT ") + f.SubField + QStringLiteral(" FROM ") + f.SubTable
                         + QStringLiteral(" WHERE ") + f.SubCondition + rel;
    QVariant bound;
    if (like)
        bound = LikeContains(value);
    else if (typeC || f.FieldType.toUpper() == QLatin1String("D"))
        bound = value;
    else if (!ReadFindNumber(value, bound))
        return refuse(findmsg::NotNumber, TFindEditor::Date);
    const QString marker = like ? QStringLiteral("? ESCAPE '\\') ") : QStringLiteral("?) ");
    return done(TSqlCondition(head + marker, {bound}), value);
}

TFindPiece TBuilder::keyKind(const QString &close)
{
    const QString &value = v.Date;
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoValue, TFindEditor::Date);
    if (!picked())
        return refuse(findmsg::NotPicked, TFindEditor::Date);
    if (value != v.PopupValue)
        return refuse(findmsg::PickChanged, TFindEditor::Date);
    TSqlCondition c;
    if (!v.PopupCondition.isEmpty()) {
        // What the picker compares the field with (a column of the statement).
        c = concat({text(Q + rel), v.PopupCondition});
    } else if (like) {
        c = TSqlCondition(Q + rel + QStringLiteral("? ESCAPE '\\'"), {LikePrefix(v.PopupID)});
    } else if (typeC) {
        c = TSqlCondition(Q + rel + QStringLiteral("?"), {v.PopupID});
    } else {
        QVariant number;
        if (ReadFindNumber(v.PopupID, number))
            c = TSqlCondition(Q + rel + QStringLiteral("?"), {number});
        else if (SqlName::isValid(v.PopupID) && v.Columns.contains(v.PopupID, Qt::CaseInsensitive))
            c = text(Q + rel + v.PopupID); // a column of the window the picker names
        else
            return refuse(findmsg::NotPicked, TFindEditor::Date);
    }
    return done(concat({c, text(close)}), value);
}

TFindPiece TBuilder::templateKind()
{
    const QString &value = v.Date;
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoValue, TFindEditor::Date);
    if (v.PopupCondition.isEmpty())
        return refuse(findmsg::NotPicked, TFindEditor::Date);
    TSqlCondition templ = v.PopupCondition;
    TFindPiece result;
    const qsizetype at = templ.sql().indexOf(QLatin1Char('@'));
    if (at >= 0) {
        templ = partOf(templ, 0, at);
        result.TemplateCut = true;
        result.Template = templ;
        result.RelationLock = 1;
    } else {
        result.RelationLock = 0;
    }
    TSqlCondition piece = templ;
    const qsizetype star = templ.sql().indexOf(QLatin1Char('*'));
    if (star >= 0) {
        TSqlCondition p0;
        if (!cmp(E, value, p0))
            return refuse(findmsg::NotNumber, TFindEditor::Date);
        // At most 255 characters of the template after the "*".
        piece = concat({partOf(templ, 0, star), p0, partOf(templ, star + 1, 255)});
        piece = TSqlCondition(piece.sql().trimmed(), piece.values());
    }
    result.Ok = true;
    result.Piece = piece;
    result.Display = value;
    return result;
}

TFindPiece TBuilder::wholeCondition(const QString &head, const QString &close)
{
    const QString &value = v.Date;
    if (value.trimmed().isEmpty())
        return refuse(findmsg::NoValue, TFindEditor::Date);
    if (v.PopupCondition.isEmpty())
        return refuse(findmsg::NotPicked, TFindEditor::Date);
    return done(concat({text(head), v.PopupCondition, text(close)}), value);
}

TFindPiece TBuilder::build()
{
    const QString kind = f.FindType.trimmed().toUpper();
    if (!IsFindOperator(v.Operator))
        return refuse(findmsg::NoRelation, TFindEditor::Relation);
    if (kind == QLatin1String("T") || kind == QLatin1String("LT"))
        return textKind(v.Text, TFindEditor::Text, QString());
    if (kind == QLatin1String("LS"))
        return textKind(v.Text, TFindEditor::Text, single ? QStringLiteral(")") : QStringLiteral(") "));
    if (kind == QLatin1String("Y"))
        return yearMonth();
    if (kind == QLatin1String("D"))
        return date(false);
    if (kind == QLatin1String("DLS"))
        return date(true);
    if (kind == QLatin1String("B") || kind == QLatin1String("S"))
        return textKind(v.Choice, TFindEditor::Choice, QString());
    if (kind == QLatin1String("BLS") && !single)
        return textKind(v.Choice, TFindEditor::Choice, QStringLiteral(") "));
    if (kind == QLatin1String("DS"))
        return subSelect();
    if (kind == QLatin1String("BF"))
        return templateKind();
    if (kind == QLatin1String("ES") || (kind == QLatin1String("ESB") && !single))
        return keyKind(QString());
    if (kind == QLatin1String("ELS"))
        return keyKind(QStringLiteral(")"));
    if (kind == QLatin1String("DSF") || kind == QLatin1String("DT"))
        return textKind(v.Date, TFindEditor::Date, QString());
    if (kind == QLatin1String("LDT") && !single)
        return textKind(v.Date, TFindEditor::Date, QStringLiteral(")"));
    if (kind == QLatin1String("BS"))
        return wholeCondition(QString(), QString());
    if (kind == QLatin1String("LBS") && !single)
        return wholeCondition(f.FieldName, QStringLiteral(")"));
    if (kind == QLatin1String("BT") && !single) {
        if (v.Date.trimmed().isEmpty())
            return refuse(findmsg::NoValue, TFindEditor::Date);
        return done(TSqlCondition(E + QStringLiteral(" LIKE ? ESCAPE '\\'"), {LikeContains(v.Date.trimmed())}),
                    v.Date);
    }
    return {}; // a kind that builds no condition
}

} // namespace

TFindPiece BuildFindPiece(const TFieldsData &field, const TFindValues &values, TFindStyle style)
{
    return TBuilder(field, values, style).build();
}
