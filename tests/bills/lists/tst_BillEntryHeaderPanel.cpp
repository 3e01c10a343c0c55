// The header panel of the purchase and sale entry windows, opened from their management lists,
// laid out from the header field layout the list reads: slots, widening over undefined
// neighbours, the note moved up into the first empty row, parked fields and the panel height.
#include "bills/lists/BillListEntrySupport.h"

#include "registers/fields/FieldLayoutUnit.h"

#include <QLabel>

#include <tuple>
#include <vector>

namespace {

using namespace billentrytests;
using K = TFieldControlKind;

// Runs a table of header layouts through real entry windows. Each case replaces the stored layout
// rows and the bills, stores bill B1, opens the window through its list, and compares control
// geometry, note position, panel height and caption visibility with literal pixels. The checks run
// inside the callback given to throughOpener, while the window is open. Cases share one database,
// so each must clear what the last one left.
class BillEntryHeaderPanelTest : public BillListEntryFixture
{
};

using TRow = std::tuple<const char *, const char *, const char *, int>; // field, caption, letter, slot

// One expected control. The field name alone is not enough: BILL_TEXT_FIELD2 has a Plain and a
// ValueList control, and only one of them may take the slot.
struct TPlaced
{
    const char *field;
    K kind;
    QRect geometry; // empty: parked out of the visible rows
};

// One layout and its expected result. In these cases the panel ends 27 pixels below the top of its
// lowest used row: a note at 47 gives 74, while a note moved up to 27 with slot 17 filled at 87
// gives 114.
struct TCase
{
    const char *what;
    TOpener opener;
    std::vector<TRow> rows;
    std::vector<TPlaced> placed;
    int noteTop;     // the note edit's top (its label two pixels lower)
    int panelHeight; // Panel5
};

// A control lies in the visible rows when its top is above 120; anything below is parked.
bool parked(const QWidget *w) { return !w->isVisible() || w->y() >= 120; }

TEST_F(BillEntryHeaderPanelTest, TheHeaderFollowsTheFieldLayoutOfItsKind)
{
    // Slots run four to a row, with columns at x 63, 264, 465 and 666, each 135 wide, and rows 20
    // apart. Slot 6 is thus row 2, column 2, at (264, 27); with 7 and 8 undefined it reaches the
    // last column's right edge, 666 + 135 = 801, so its width is 801 - 264 = 537.
    const TCase cases[] = {
        {"a typed text field widened over two undefined slots, its value-list twin parked",
         TOpener::Purchase,
         {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
          {"PROVIDER_ID", "厂商编号", "T", 5}, {"BILL_TEXT_FIELD2", "文本二", "T", 6},
          {"BILL_TEXT_NOTE", "备注", "T", 21}},
         {{"BILL_TEXT_FIELD2", K::Plain, QRect(264, 27, 537, 20)},
          {"BILL_TEXT_FIELD2", K::ValueList, QRect()},
          {"PROVIDER_ID", K::Plain, QRect(63, 27, 135, 20)}},
         47, 74},
        {"rows 2 and 3 empty: the note goes to row 2; slots 0 and 22 stay parked", TOpener::Purchase,
         {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
          {"BILL_TEXT_FIELD1", "文本一", "T", 13}, {"PROVIDER_PHONE", "电话", "T", 17},
          {"BILL_NUMBER_FIELD1", "数一", "T", 0}, {"BILL_NUMBER_FIELD2", "数二", "T", 22},
          {"BILL_TEXT_NOTE", "备注", "T", 21}},
         {{"BILL_TEXT_FIELD1", K::Plain, QRect(63, 67, 738, 20)},
          {"PROVIDER_PHONE", K::Plain, QRect(63, 87, 738, 20)},
          {"BILL_NUMBER_FIELD1", K::Number, QRect()},
          {"BILL_NUMBER_FIELD2", K::Number, QRect()}},
         27, 114},
        {"row 2 empty, rows 3 to 5 filled: the note stays in its own row", TOpener::Purchase,
         {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
          {"BILL_TEXT_FIELD1", "文本一", "T", 9}, {"PROVIDER_PHONE", "电话", "T", 13},
          {"PROVIDER_ADD", "地址", "T", 17}, {"BILL_TEXT_NOTE", "备注", "T", 21}},
         {{"BILL_TEXT_FIELD1", K::Plain, QRect(63, 47, 738, 20)}},
         107, 134},
        {"sale: the client's number widened in slot 7, the phone one pixel right in column 3, "
         "the note 336 wide with slot 3 undefined",
         TOpener::Sale,
         {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
          {"CLIENT_ID", "客户编号", "T", 7}, {"CLIENT_PHONE", "电话", "T", 11},
          {"BILL_EMPLOYEE_NAME", "经办人员", "DT", 12}, {"BILL_TEXT_NOTE", "备注", "T", 21}},
         {{"CLIENT_ID", K::Plain, QRect(465, 27, 336, 20)},
          {"CLIENT_PHONE", K::Plain, QRect(466, 47, 135, 20)},
          {"BILL_EMPLOYEE_NAME", K::Picker, QRect(666, 47, 135, 20)},
          {"BILL_TEXT_NOTE", K::Plain, QRect(63, 67, 336, 20)}},
         67, 94},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TBillEntryMember &m = member(c.opener);
        // The bill family, not the opener, picks the layout table; a layout written to the other
        // table would not be the one under test.
        const QString table = m.Family == TBillFamily::Sale ? QStringLiteral("SYS_SELL_MASTER_FIELD_TABLE")
                                                            : QStringLiteral("SYS_STOCK_MASTER_FIELD_TABLE");
        // Without this, rows of the previous case would still define slots that this case expects
        // to be undefined.
        db.exec("DELETE FROM " + table);
        for (const auto &[field, caption, letter, slot] : c.rows)
            db.exec(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                   "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (:F, :C, 'String', :T, :O)")
                        .arg(table),
                    {{"F", field}, {"C", u8s(caption)}, {"T", letter}, {"O", slot}});
        // Both tables are emptied because every case stores its bill under the same number, B1.
        for (const QString &t : {m.MasterTable, m.DetailTable})
            db.exec("DELETE FROM " + t);
        bill(c.opener, "B1", 1, 10, 10);
        // A failed ASSERT in this callback returns from the callback only, so the remaining cases
        // still run.
        throughOpener(c.opener, "B1", [&](TBillEntryForm &w) {
            for (const TPlaced &p : c.placed) {
                SCOPED_TRACE(p.field);
                QWidget *control = w.HeaderControl(QString::fromLatin1(p.field), p.kind);
                ASSERT_TRUE(control);
                // A default QRect has zero width and height, so isNull marks the parked entries;
                // their exact position is left open.
                if (p.geometry.isNull())
                    EXPECT_TRUE(parked(control)) << control->y();
                else
                    EXPECT_EQ(control->geometry(), p.geometry);
            }
            QWidget *note = w.HeaderControl(QStringLiteral("BILL_TEXT_NOTE"), K::Plain);
            ASSERT_TRUE(note);
            EXPECT_EQ(note->y(), c.noteTop);
            EXPECT_EQ(w.HeaderLabel(21)->y(), c.noteTop + 2);
            EXPECT_EQ(w.Panel5->height(), c.panelHeight);
            // Undefined slots show no caption; the first two always do.
            for (int slot = 1; slot <= 21; ++slot) {
                // The caption text tells whether a slot is defined, so the expectation follows
                // each case's rows without a list of its own.
                const bool defined = w.HeaderLabel(slot)->text() != u8s("未定义");
                EXPECT_EQ(w.HeaderLabel(slot)->isVisible(), defined || slot <= 2) << slot;
            }
        });
    }
}

} // namespace
