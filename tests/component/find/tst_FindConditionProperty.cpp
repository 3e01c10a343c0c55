// Random conditions of the find dialogs against a table, each checked against the same
// condition evaluated here: every statement prepares, and it selects exactly the rows the
// evaluation selects. Values are drawn from texts with quotes, percent signs, underscores,
// Chinese text and SQL keywords.
#include "Fun/QXFun.h"
#include "component/find/FindConditionUnit.h"
#include "platform/text/Gbk.h"
#include "support/DbFixture.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The list serves twice, as the names of the table's rows and as the values of the text
// conditions, so a drawn equality has a row to hit. The empty and blank entries are rows too, but
// as condition values they must be refused.
const QStringList kTexts = {"abc", "O'Brien", "'", "''", "%", "50%", "_", "a_c", "\\", "中文", "折扣",
                            "50%折扣", "SELECT", "'; DROP TABLE PROP_TABLE; --", " OR 1=1", "", " ",
                            "a b", "?", ":NAME", "\"q\"", "中文 SELECT", "ab"};
const QStringList kNumbers = {"5", "10", "-3", "1.5", "abc", "1e5", " 7 ", "0x10", "", "--1", "1;2",
                              "2.", ".5", "+5", "7 OR 1=1"};
const QStringList kYears = {"2000", "2001", "1999", "200", "20001", "abcd", "", " 2000", "-200", "+200"};
const QStringList kMonths = {"01", "02", "12", "1", "", "13", "ab", "-1", "+1"};
const QStringList kDates = {"2000-12-15", "2001-01-03", "2000-02-29", "2000-02-30", "2000-8-8",
                            "abc", "", "1999-12-31", "2024-03-01"};
const QStringList kOps = {"Like", "=", "<>", "<=", ">="};
// SetUp indexes this array with i % 7, so its length and that divisor have to change together.
const double kQty[] = {5, 10, -3, 1.5, 7, 0, 2};

struct Row
{
    QString name;
    double qty;
    QDate date;
};

struct Draw
{
    TFieldsData field;
    TFindValues values;
    // Whether the row satisfies the condition; nullopt when the builder must refuse.
    std::function<bool(const Row &)> holds;
    // False when the builder must refuse the values. The test then drops the whole combination, so
    // holds is not called.
    bool valid = true;
};

// c is the order of the row's value against the condition's, negative when the row's is smaller: 5
// against 10 gives -1, which satisfies "<=" and "<>". A relation not tested by name falls through
// to ">=", so callers deal with "Like" before they come here.
bool compareBy(const QString &op, int c)
{
    if (op == "=") return c == 0;
    if (op == "<>") return c != 0;
    if (op == "<=") return c <= 0;
    return c >= 0; // ">="
}

int sign(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

class Generator
{
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    // The list must not be empty, because the upper bound is size - 1. The result refers into the
    // list, so a caller that passes a temporary list has to copy the element within the same
    // expression, as draw does.
    template <typename L>
    const auto &pick(const L &list) { return list[std::uniform_int_distribution<int>(0, int(list.size()) - 1)(rng)]; }

    // Draws a field, the values entered for it and a predicate with the same meaning. Where "Like"
    // is replaced, d.values.Operator and op change together, and this happens before the predicate
    // captures op by value; otherwise the builder and the predicate would use different relations.
    Draw draw()
    {
        Draw d;
        d.field.DisplayName = "F";
        d.field.TableQualifier = pickBool() ? "P" : "";
        // Of the eight equally likely numbers, 0 and 1 share the text branch, which so gets a
        // quarter of the draws, and 7 falls to the default branch.
        const int which = std::uniform_int_distribution<int>(0, 7)(rng);
        QString op = pick(kOps);
        d.values.Operator = op;
        switch (which) {
        case 0: case 1: { // text kinds compared with the chosen relation
            d.field.FieldName = "NAME";
            d.field.FieldType = "C";
            d.field.FindType = pick(QStringList{"T", "B", "S", "DT", "DSF"});
            const QString v = pick(kTexts);
            // setValue chooses the member by FindType, so the kind must be set before this call.
            setValue(d, v);
            d.valid = !v.trimmed().isEmpty();
            d.holds = [op, v](const Row &r) {
                // contains takes percent signs and underscores literally, so "_" may select a_c
                // but not abc. A builder that left them as wildcards would select more rows than
                // expected.
                if (op == "Like") return r.name.contains(v);
                return compareBy(op, gbk::compare(r.name, v));
            };
            break;
        }
        case 2: { // number field
            d.field.FieldName = "QTY";
            d.field.FieldType = "N";
            d.field.FindType = pick(QStringList{"T", "DT"});
            if (op == "Like")
                d.values.Operator = op = "=";
            const QString v = pick(kNumbers);
            setValue(d, v);
            QVariant n;
            // ReadFindNumber decides what counts as a number, so this branch checks that the
            // builder agrees with that reader, not which spellings it accepts.
            d.valid = !v.trimmed().isEmpty() && ReadFindNumber(v, n);
            const double x = n.toDouble();
            d.holds = [op, x](const Row &r) { return compareBy(op, sign(r.qty, x)); };
            break;
        }
        case 3: { // typed LIKE with a fixed relation
            d.field.FieldName = "NAME";
            d.field.FieldType = "C";
            d.field.FindType = "BT";
            const QString v = pick(kTexts);
            d.values.Date = v;
            d.valid = !v.trimmed().isEmpty();
            // This kind searches for the trimmed text, whatever relation was drawn: " OR 1=1"
            // looks for "OR 1=1". The text branch above keeps the blanks.
            d.holds = [v](const Row &r) { return r.name.contains(v.trimmed()); };
            break;
        }
        case 4: { // year and month of a date
            d.field.FieldName = "BILL_DATE";
            d.field.FieldType = "D";
            d.field.FindType = "Y";
            if (op == "Like")
                d.values.Operator = op = "<=";
            d.values.Year = pick(kYears);
            d.values.Month = pick(kMonths);
            const QString y = d.values.Year.trimmed(), m = d.values.Month.trimmed();
            bool yok = false, mok = false;
            const int yi = y.toInt(&yok), mi = m.toInt(&mok);
            auto digits = [](const QString &t) {
                return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
            };
            // "-200" and "+1" have the right length and convert to integers, so the digit check is
            // what refuses them. " 2000" is accepted because it is trimmed first. Month "13"
            // passes as well, since its range is not checked.
            d.valid = y.size() == 4 && yok && digits(y) && m.size() == 2 && mok && digits(m);
            // Year and month become one ordered number: 2000 and 12 give 200012, below 200101 for
            // January 2001. Month 13 gives 200013, which falls between the two.
            const qlonglong n = qlonglong(yi) * 100 + mi;
            d.holds = [op, n](const Row &r) {
                return compareBy(op, sign(r.date.year() * 100 + r.date.month(), double(n)));
            };
            break;
        }
        case 5: { // a date
            d.field.FieldName = "BILL_DATE";
            d.field.FieldType = "D";
            d.field.FindType = "D";
            if (op == "Like")
                d.values.Operator = op = ">=";
            const QString v = pick(kDates);
            d.values.Date = v;
            d.valid = IsDateText(v);
            // A refused text can leave x an invalid date. It is not compared, because a refused
            // draw adds no term.
            const QDate x = QDate::fromString(v, "yyyy-MM-dd");
            d.holds = [op, x](const Row &r) { return compareBy(op, r.date < x ? -1 : r.date > x ? 1 : 0); };
            break;
        }
        case 6: { // a picked text key
            d.field.FieldName = "X";
            d.field.Choices = "NAME";
            d.field.FieldType = "C";
            d.field.FindType = "ES";
            const QString v = pick(kTexts);
            // Shown text, picked value and key are equal here, as after a pick that was not
            // edited.
            d.values.Date = d.values.PopupValue = d.values.PopupID = v;
            d.valid = !v.trimmed().isEmpty();
            d.holds = [op, v](const Row &r) {
                // For a picked key "Like" means a prefix: "ab" finds "abc", while "中文" finds both
                // "中文" and "中文 SELECT".
                if (op == "Like") return r.name.startsWith(v);
                return compareBy(op, gbk::compare(r.name, v));
            };
            break;
        }
        default: { // a picked number or column
            d.field.FieldName = "X";
            d.field.Choices = "QTY";
            d.field.FieldType = "N";
            d.field.FindType = "ES";
            if (op == "Like")
                d.values.Operator = op = "<>";
            const QString v = pick(QStringList{"5", "10", "1.5", "QTY", "-3"});
            d.values.Date = d.values.PopupValue = d.values.PopupID = v;
            d.values.Columns = {"NAME", "QTY"};
            d.holds = [op, v](const Row &r) {
                // A picked "QTY" compares the column with itself, so the sign is 0 for each row:
                // "=", "<=" and ">=" select the whole table and "<>" selects nothing.
                return compareBy(op, sign(r.qty, v == "QTY" ? r.qty : v.toDouble()));
            };
            break;
        }
        }
        return d;
    }

    bool pickBool() { return std::uniform_int_distribution<int>(0, 1)(rng) == 1; }
    int upTo(int n) { return std::uniform_int_distribution<int>(1, n)(rng); }

private:
    // Puts the value in the member that belongs to the kind: Text for T, Choice for B and S, Date
    // for the rest.
    void setValue(Draw &d, const QString &v)
    {
        const QString &kind = d.field.FindType;
        if (kind == "T") d.values.Text = v;
        else if (kind == "B" || kind == "S") d.values.Choice = v;
        else d.values.Date = v;
    }
    std::mt19937 rng;
};

class FindConditionProperty : public DbTest
{
protected:
    void SetUp() override
    {
        db.exec("CREATE TABLE PROP_TABLE (NAME VARCHAR(60), QTY FLOAT, BILL_DATE DATE)");
        const QStringList dates = {"2000-12-15", "2001-01-03", "2000-02-29", "1999-12-31", "2024-03-01",
                                   "2000-12-01", "2001-01-31"};
        int i = 0;
        for (const QString &name : kTexts) {
            // Quantities and dates both repeat after seven rows, so they stay paired: a_c at index
            // 7 gets 5 and 2000-12-15 again, like abc at index 0.
            Row r{name, kQty[i % 7], QDate::fromString(dates[i % dates.size()], "yyyy-MM-dd")};
            db.execValues("INSERT INTO PROP_TABLE VALUES (?, ?, ?)", {r.name, r.qty, dates[i % dates.size()]});
            // rows keeps the insertion order, which lets the test take index + 1 as the rowid.
            rows.push_back(r);
            ++i;
        }
    }
    std::vector<Row> rows;
};

TEST_F(FindConditionProperty, RandomConditionsSelectWhatTheyMean)
{
    // The fixed seed repeats the same draws on each run with the same standard library, so the
    // iteration number in a failure message can be reached again.
    Generator gen(20261221);
    int built = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        // One to three conditions joined as the dialog joins them.
        const int count = gen.upTo(3);
        QList<TSqlCondition> pieces;
        std::vector<std::pair<bool, std::function<bool(const Row &)>>> terms; // (or?, holds)
        bool refused = false;
        for (int k = 0; k < count && !refused; ++k) {
            const Draw d = gen.draw();
            // The one-condition dialog builds no BT condition.
            const TFindStyle style = gen.pickBool() || d.field.FindType == "BT" ? TFindStyle::List
                                                                                : TFindStyle::Single;
            const TFindPiece p = BuildFindPiece(d.field, d.values, style);
            ASSERT_EQ(p.Ok, d.valid) << "iteration " << iteration << ": " << d.field.FindType.toStdString() << " "
                                     << d.values.Operator.toStdString() << " [" << d.values.Text.toStdString()
                                     << d.values.Choice.toStdString() << d.values.Date.toStdString() << "] "
                                     << p.Message.toStdString();
            if (!p.Ok) {
                refused = true;
                break;
            }
            // Drawn for the first condition too, where it has no effect: that piece gets no
            // connective and its term is stored as not "or".
            const bool useOr = gen.pickBool();
            pieces << (k == 0 ? p.Piece
                              : TSqlCondition((useOr ? " or " : " and ") + p.Piece.sql(), p.Piece.values()));
            terms.emplace_back(k > 0 && useOr, d.holds);
        }
        if (refused)
            continue;
        ++built;
        const TSqlCondition where = TSqlCondition::fromPieces(pieces);
        std::set<qlonglong> got;
        try {
            // The alias P is needed because about half of the fields are drawn with the qualifier
            // "P".
            db::Statement s = db.prepare("SELECT rowid FROM PROP_TABLE P " + where.whereClause());
            s.bindValues(where.values());
            while (s.step())
                got.insert(s.toInt64(0));
        } catch (const std::exception &e) {
            FAIL() << "iteration " << iteration << ": " << e.what();
        }
        std::set<qlonglong> expected;
        for (size_t r = 0; r < rows.size(); ++r) {
            // AND binds before OR: an OR-list of AND-groups.
            bool any = false, group = true;
            // For a and b or c, reaching c moves the result of a && b into any and starts a new
            // group, which ends as c. The last group has no "or" after it, so it is added after
            // the loop.
            for (const auto &[isOr, holds] : terms) {
                if (isOr) {
                    any = any || group;
                    group = true;
                }
                group = group && holds(rows[r]);
            }
            if (any || group)
                expected.insert(qlonglong(r) + 1);
        }
        ASSERT_EQ(got, expected) << "iteration " << iteration << ": " << where.sql().toStdString();
    }
    // Combinations with a refused draw are skipped, so this makes sure that enough of them reached
    // the comparison of rows.
    EXPECT_GT(built, 1000);
}

} // namespace
