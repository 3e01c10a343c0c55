// The pickers and choice routines on the control layer's own windows, as the program installs
// them: the radio-choice window, the grid pick, the number window.
#include "Fun/QXPickUnit.h"
#include "Fun/QXSelectUnit.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectFindNumberFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Controls.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>
#include <QTest>

using testhelpers::MessageResponder;
using testhelpers::whenModalShown;

namespace {

// The factories and the input-method setter are shared by the whole test program, so each test
// installs them and TearDown puts back empty ones. Otherwise later tests would open these windows
// too.
class ComponentDialogsTest : public SchemaDbTest
{
protected:
    void SetUp() override { InstallComponentDialogs(); }
    void TearDown() override
    {
        DialogFactories() = TDialogFactories();
        ImeNameSetter = nullptr;
    }
};

// The two counts lie on either side of the window's limit of twelve choices: 9 captions are all
// offered, 14 are cut to 12.
TEST_F(ComponentDialogsTest, SortOrderOnTheRadioWindowWithNineAndFourteenCaptions)
{
    for (int count : {9, 14}) {
        QStringList captions, fields;
        for (int i = 1; i <= count; ++i) {
            captions << QStringLiteral("字段%1").arg(i);
            fields << QStringLiteral("F%1").arg(i);
        }
        int items = 0, groupHeight = 0;
        // Registered before SelectSortOrder, because that call does not return until the window
        // closes. What the test needs is copied out here while the window still exists.
        whenModalShown([&](QDialog *d) {
            // A failed ASSERT leaves only this lambda, not the test, so the checks after the call
            // still run.
            auto *w = dynamic_cast<TSelectItemForm *>(d);
            ASSERT_NE(w, nullptr);
            items = w->RadioGroup->Count();
            groupHeight = w->RadioGroup->height();
            // Picks the last choice, index 8 or 11, which shows that the field list stays in step
            // with the captions.
            w->RadioGroup->SetItemIndex(items - 1);
            w->Button_ok->click();
        });
        QString orderBy;
        SelectSortOrder(captions, fields, QStringLiteral("B"), orderBy, QStringLiteral("排序"));
        EXPECT_EQ(items, count > 12 ? 12 : count);
        EXPECT_EQ(groupHeight, 166);
        // The table alias and the chosen field make up the clause: B.F9 for nine captions and
        // B.F12 for fourteen.
        EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY B.F%1").arg(items));
    }
}

TEST_F(ComponentDialogsTest, RememberedValueOnTheGridPick)
{
    // The doubled quote is SQL escaping; the stored text is it's. The other two rows contain no
    // quote and must not be listed.
    db.exec(QStringLiteral("INSERT INTO QX_SELL_TEXT_FIELD1_TABLE (SELL_TEXT_FIELD1) "
                           "VALUES ('it''s'), ('its'), ('100%')"));
    QStringList listed;
    whenModalShown([&](QDialog *d) {
        auto *w = dynamic_cast<TSelectForm *>(d);
        ASSERT_NE(w, nullptr);
        for (w->Query_Select.First(); !w->Query_Select.Eof(); w->Query_Select.Next())
            listed << w->Query_Select.Fields(0)->AsString();
        // The loop has run to the end, so the query goes back to the first row for the button to
        // take.
        w->Query_Select.First();
        w->Button_OK->click();
    });
    // The value is the search text on the way in and the chosen text on the way out. A lone quote
    // would break the SQL if it were put in unescaped.
    QString value = QStringLiteral("'"), id;
    PickSellTextField1(value, id, QStringLiteral("说明"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("it's")});
    EXPECT_EQ(value, QStringLiteral("it's"));
    EXPECT_EQ(id, QStringLiteral("0"));
}

// Two windows open one after the other within a single call: closing the first without a choice
// brings up the number window.
TEST_F(ComponentDialogsTest, CancelledChoiceLeadsToTheNumberWindow)
{
    whenModalShown([](QDialog *d) {
        QTest::keyClick(d, Qt::Key_Escape); // the query window's close
        // Escape may already have closed the window, so reject is used only if it is still
        // showing.
        if (d->isVisible())
            d->reject();
        // Registered only once the first window is closed, so it answers the number window and not
        // the one being handled.
        whenModalShown([](QDialog *n) {
            auto *w = dynamic_cast<TSelectFindNumberForm *>(n);
            ASSERT_NE(w, nullptr);
            w->YearEdit->setText(QStringLiteral("35"));
            w->accept();
        });
    });
    QString value, id;
    PickMinNumberValue(value, id, QStringLiteral("最低库存"), QStringLiteral("库存"));
    // A typed number has no separate code, so both outputs carry the same text.
    EXPECT_EQ(value, QStringLiteral("35"));
    EXPECT_EQ(id, QStringLiteral("35"));
}

// Text controls receive the name, while number, date and phone fields and both grids are set to
// empty. The remaining kinds keep what they had.
TEST_F(ComponentDialogsTest, FormImeNameByTheKindOfEachControl)
{
    const QString ime = QStringLiteral("中文 (简体) - 微软拼音");
    // Differs from both the new name and the empty string, so a control left alone can be told
    // from one that was cleared.
    const QString before = QStringLiteral("设计时");
    // Parent of every control below, which it also deletes; it never has to be shown.
    QWidget form;
    auto edit = [&](TEditTypes type) {
        auto *e = new TQXEdit(&form);
        e->SetEditType(type);
        return static_cast<QWidget *>(e);
    };
    auto combo = [&](TEditTypes type) {
        auto *c = new TQXComboBox(&form);
        c->SetEditType(type);
        return static_cast<QWidget *>(c);
    };
    auto *kept = edit(etString);
    // This is a text edit like the first case, so only the Tag of 100 explains why it keeps its
    // old name.
    ui::setTag(kept, 100);
    // Its edit type is left at the default, which counts as text; dateGlyph is the same control
    // with a date type and ends up empty.
    auto *glyph = new TQXComboEdit(&form);
    auto *dateGlyph = new TQXComboEdit(&form);
    dateGlyph->SetEditType(etDate);
    struct Case
    {
        const char *what;
        QWidget *control;
        QString expected;
    };
    const Case cases[] = {
        {"text edit", edit(etString), ime},
        {"number edit", edit(etFloat), QString()},
        {"integer edit", edit(etInteger), QString()},
        {"phone edit", edit(etPhone), QString()},
        {"date combo box", combo(etDate), QString()},
        {"text combo box", combo(etString), ime},
        {"glyph-button edit", glyph, ime},
        {"date glyph-button edit", dateGlyph, QString()},
        {"text-button edit", new TQXLComboEdit(&form), before},
        {"list box", new TQXListBox(&form), ime},
        {"memo", new TQXDBMemo(&form), ime},
        {"list grid", new TQXNDBGrid(&form), QString()},
        {"older grid", new TQXDBGrid(&form), QString()},
        {"Tag 100", kept, before},
        {"plain line edit", new QLineEdit(&form), before},
    };
    for (const Case &c : cases)
        ui::setImeName(c.control, before);
    // The find dialog carries its name in its own ImeName member, so it is set and checked apart
    // from the table.
    auto *find = new TFindFormDialog(&form);
    find->ImeName = before;

    SetFormImeName(&form, ime);
    for (const Case &c : cases)
        EXPECT_EQ(ui::imeName(c.control), c.expected) << c.what;
    EXPECT_EQ(find->ImeName, ime);
}

} // namespace
