// The entry window's line grid as each opener shows it: the management lists from the main
// window's menu, one client's and one provider's bills from their registers. The same columns
// at the same widths from every opener, at the first and at a later opening, the stored layout
// untouched while the user sizes nothing, and a column the user sized shown so from all.
#include "bills/lists/BillListEntrySupport.h"

#include "component/grid/QXNDBGridUnit.h"
#include "support/WidgetHelpers.h"

#include <QHeaderView>

namespace {

using namespace billentrytests;

class EntryLineColumnsTest : public BillListEntryFixture
{
protected:
    // Field name and width of every shown column, in grid order.
    static QStringList columns(TBillEntryForm &w)
    {
        QStringList out;
        TQXNDBGrid *g = w.DBGrid;
        for (int i = 0; i < g->ColumnCount(); ++i)
            if (g->ColumnVisible(i))
                out << QString("%1=%2").arg(g->ColumnField(i)->FieldName()).arg(g->ColumnWidth(i));
        return out;
    }

    // The stored layout rows of the family's line grid, "USER FIELD WIDTH ORDER" sorted.
    QStringList storedRows(const TBillEntryMember &m)
    {
        QStringList rows;
        db::Statement q = db.prepare(QStringLiteral("SELECT USE_ID, FIELD_NAME, FIELD_WIDTH, FIELD_ORDER FROM %1 "
                                                    "WHERE FORM_NAME = :F ORDER BY USE_ID, FIELD_NAME")
                                         .arg(m.GridLayoutTable));
        q.bind("F", m.GridFormName);
        while (q.step())
            rows << QString("%1 %2 %3 %4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
        return rows;
    }

    // The entry window of bill `id` opened twice from one window of `o` (the management
    // lists by their 单据产品明细资料, a partner's own bills by the bill clicked and F5),
    // `work` run in each.
    void twiceThrough(TOpener o, const char *id, const std::function<void(TBillEntryForm &)> &work)
    {
        inBillList(o, [&](TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *g) {
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", id)) << id;
            const QModelIndex row = g ? g->model()->index(bills.RecNo() - 1, 0) : QModelIndex();
            for (int i = 0; i < 2; ++i)
                inEntryBy(
                    [&] {
                        if (!g) {
                            entry->click();
                            return;
                        }
                        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(row).center());
                        QTest::keyClick(g, Qt::Key_F5);
                    },
                    work);
        });
    }
};

struct Family
{
    TOpener management;
    std::vector<TOpener> others;
};
const Family kFamilies[] = {
    {TOpener::Purchase, {TOpener::OneProvider}},
    {TOpener::Sale, {TOpener::OneClient}},
    {TOpener::InOut, {}},
};

// Fault mended: the first entry window a list opened fitted its line columns to the field
// names (the captions came after the first rows), so 序号 and 单位 were about 125 pixels wide
// and the quantity lay at the right edge; a later one from the same list was compact. The
// columns are now fitted to their captions at every opening and from every opener, and
// nothing is stored while the user sizes nothing.
TEST_F(EntryLineColumnsTest, EveryOpenerShowsTheSameCompactLineColumnsAndStoresNone)
{
    for (const Family &f : kFamilies) {
        const TBillEntryMember &m = member(f.management);
        const QString quantity = m.BoxColumn(B::Quantity, m.ReceiptType);
        bill(f.management, "B1", 3, 30, 10);
        std::vector<std::pair<TOpener, QStringList>> seen;
        auto look = [&](TOpener o) {
            twiceThrough(o, "B1", [&](TBillEntryForm &w) {
                seen.emplace_back(o, columns(w));
                TQXNDBGrid *g = w.DBGrid;
                QHeaderView *h = g->horizontalHeader();
                // Each column as wide as its caption needs, not as its field's name.
                const int serial = g->VisualIndexOf("DETAIL_RECORD_ID");
                ASSERT_GE(serial, 0);
                EXPECT_LT(g->ColumnWidth(serial), h->fontMetrics().horizontalAdvance("DETAIL_RECORD_ID"))
                    << name(o);
                EXPECT_GE(g->ColumnWidth(serial), h->fontMetrics().horizontalAdvance(u8s("序号"))) << name(o);
                // The quantity in view with room to spare.
                const int q = h->logicalIndex(g->VisualIndexOf(quantity));
                EXPECT_LE(h->sectionViewportPosition(q) + h->sectionSize(q), g->viewport()->width())
                    << name(o);
                if (seen.size() == 1)
                    testhelpers::grabToPng(&w, QString("entry_line_columns_%1").arg(int(o)));
            });
        };
        look(f.management);
        for (TOpener o : f.others)
            look(o);
        look(f.management);
        ASSERT_FALSE(seen.empty());
        for (const auto &[o, shown] : seen) {
            SCOPED_TRACE(name(o));
            EXPECT_EQ(shown.join(',').toStdString(), seen.front().second.join(',').toStdString());
        }
        EXPECT_TRUE(storedRows(m).isEmpty()) << storedRows(m).join('|').toStdString();
    }
}

// A column the user sizes by hand is stored with that width and every opener shows it so;
// the other columns keep the widths they were shown with, and a window in which nothing is
// sized writes nothing.
TEST_F(EntryLineColumnsTest, AColumnSizedByHandIsStoredAndShownFromEveryOpener)
{
    for (const Family &f : kFamilies) {
        const TBillEntryMember &m = member(f.management);
        bill(f.management, "B1", 3, 30, 10);
        const QString nameField = QStringLiteral("ENDPRODUCT_NAME");
        QStringList before;
        int sized = 0;
        bool once = false;
        twiceThrough(f.management, "B1", [&](TBillEntryForm &w) {
            if (once)
                return;
            once = true;
            before = columns(w);
            TQXNDBGrid *g = w.DBGrid;
            const int i = g->VisualIndexOf(nameField);
            ASSERT_GE(i, 0);
            sized = g->ColumnWidth(i) + 100;
            // As the user dragging the column's border.
            g->SetColumnWidth(i, sized);
        });
        const QStringList stored = storedRows(m);
        ASSERT_FALSE(stored.isEmpty());
        // The sized column at its width; every other shown column at the width it had.
        QStringList expected;
        for (const QString &c : before) {
            const QString field = c.section('=', 0, 0);
            expected << (field == nameField ? QString("%1=%2").arg(field).arg(sized) : c);
        }
        QStringList storedWidths;
        for (const QString &row : stored)
            storedWidths << row.section(' ', 1, 1) + "=" + row.section(' ', 2, 2);
        for (const QString &c : expected)
            EXPECT_TRUE(storedWidths.contains(c)) << c.toStdString() << " in " << storedWidths.join('|').toStdString();

        std::vector<TOpener> openers = f.others;
        openers.push_back(f.management);
        for (TOpener o : openers) {
            SCOPED_TRACE(name(o));
            twiceThrough(o, "B1", [&](TBillEntryForm &w) {
                EXPECT_EQ(columns(w).join(',').toStdString(), expected.join(',').toStdString());
            });
            EXPECT_EQ(storedRows(m).join('|').toStdString(), stored.join('|').toStdString());
        }
    }
}

} // namespace
