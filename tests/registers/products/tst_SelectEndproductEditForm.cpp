// The product picker shown as a bill-line window shows it: the edit panel laid out from the
// configuration, the list by the opener's filter across showings, OK and add refusals, the
// delete refused with stock, the seeded configuration; and a picture of it.
#include "ProductWindowsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "support/WidgetHelpers.h"

#include <QImage>
#include <QLabel>

namespace {

using K = TFieldControlKind;

class SelectEndproductEditFormTest : public ProductWindowsTest
{
protected:
    // The caller owns the window, so the loops below get a new one on each pass. Events are
    // processed first so that the geometry and visibility read afterwards are settled.
    std::unique_ptr<TSelectEndproductEditForm> openPicker()
    {
        auto form = std::make_unique<TSelectEndproductEditForm>();
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }
};

struct PanelSpot
{
    const char *field;
    K kind;
    int left, top, width;
};

// One layout to try. Each string in rows reads field, caption, type letter and slot number,
// separated by bars, so "ENDPRODUCT_UNIT|单位|DT|5" puts the unit into slot 5.
struct PanelCase
{
    const char *name;
    QStringList rows;
    std::vector<PanelSpot> spots;
    int panelHeight;
    int noteLabelTop; // 0: not checked
};

// Places follow from the slot number: four slots to a row, columns 185 apart from 59, rows 20
// apart from 4. Slot 12 is index 11, so row 2 and column 3 counted from 0, giving top 4 + 2 * 20 =
// 44 and left 59 + 3 * 185 = 614.
TEST_F(SelectEndproductEditFormTest, PanelLaidOutFromTheConfiguration)
{
    // A box is 130 wide. The name and the text fields gain 185 for each empty slot to their right,
    // so the name in slot 2 over 3 and 4 is 130 + 370 = 500, while the unit picker stays at 130.
    // The note moves up to the row after the last used one. The panel ends 29 below the top of its
    // lowest row: 24 + 29 = 53, 84 + 29 = 113.
    const PanelCase cases[] = {
        {"code, name and note: the name over slots 3 and 4, the note in row 1",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_TEXT_NOTE|备注|T|25"},
         {{"ENDPRODUCT_NAME", K::Plain, 244, 4, 500}, {"ENDPRODUCT_ID", K::Plain, 59, 4, 130},
          {"ENDPRODUCT_TEXT_NOTE", K::Plain, 59, 24, 685}},
         53,
         28},
        {"no note and slot 12 the lowest: the row of 9 to 12 stays visible",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_UNIT|单位|DT|5",
          "ENDPRODUCT_SELL_PRICE|售价|T|12"},
         {{"ENDPRODUCT_SELL_PRICE", K::Picker, 614, 44, 130}, {"ENDPRODUCT_UNIT", K::Picker, 59, 24, 130}},
         73,
         0},
        {"text field 3 in slot 9 over empty 10 to 12",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_STANDARD|规格|T|3",
          "ENDPRODUCT_UNIT|单位|DT|4", "ENDPRODUCT_TEXT_FIELD3|丙|T|9", "ENDPRODUCT_NUMBER|库存|T|13"},
         {{"ENDPRODUCT_TEXT_FIELD3", K::Plain, 59, 44, 685}, {"ENDPRODUCT_NUMBER", K::Picker, 59, 64, 130}},
         93,
         0},
        {"rows 1 to 3 used, rows 4 and 5 empty: the note in row 4",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_TEXT_FIELD1|甲|T|6",
          "ENDPRODUCT_TEXT_FIELD2|乙|DT|11", "ENDPRODUCT_DATE_FIELD1|日|D|16",
          "ENDPRODUCT_TEXT_NOTE|备注|T|25"},
         {{"ENDPRODUCT_TEXT_NOTE", K::Plain, 59, 84, 685},
          {"ENDPRODUCT_TEXT_FIELD2", K::ValueList, 429, 44, 315},
          {"ENDPRODUCT_TEXT_FIELD1", K::Plain, 244, 24, 500},
          {"ENDPRODUCT_DATE_FIELD1", K::Date, 614, 64, 130}},
         113,
         88},
    };
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
        configure(c.rows);
        // Captions are kept outside the window, so those of the case before are cleared before the
        // next window is made.
        ClearEndProductFieldCaptions();
        auto form = openPicker();
        for (const PanelSpot &s : c.spots) {
            SCOPED_TRACE(s.field);
            QWidget *w = form->FieldControl(QString::fromLatin1(s.field), s.kind);
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->geometry().left(), s.left);
            EXPECT_EQ(w->geometry().top(), s.top);
            EXPECT_EQ(w->width(), s.width);
        }
        EXPECT_EQ(form->Panel3->height(), c.panelHeight);
        if (c.noteLabelTop) {
            EXPECT_EQ(form->SlotLabel(25)->geometry().top(), c.noteLabelTop);
        }
        // Starts at 3 because captions 1 and 2 stay in view even when empty, and stops at 24
        // because the note's caption in slot 25 moves with the note. In between, a caption shows
        // exactly when its text is not the placeholder.
        for (int slot = 3; slot <= 24; ++slot)
            EXPECT_EQ(form->SlotLabel(slot)->isVisible(),
                      form->SlotLabel(slot)->text() != u8s("未定义"))
                << slot;
    }
    // An empty slot 2 keeps its caption "未定义" in view; the code does not widen over it.
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
    configure({"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|3", "ENDPRODUCT_NUMBER|库存|T|5"});
    ClearEndProductFieldCaptions();
    auto form = openPicker();
    // The stock box's caption is navy, the others keep the panel's colour.
    EXPECT_EQ(form->SlotLabel(5)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_NE(form->SlotLabel(3)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(form->SlotLabel(2)->isVisible());
    EXPECT_EQ(form->SlotLabel(2)->text(), u8s("未定义"));
    EXPECT_EQ(form->FieldControl("ENDPRODUCT_ID", K::Plain)->width(), 130);
    EXPECT_FALSE(form->SlotLabel(4)->isVisible());
    testhelpers::grabToPng(form.get(), QStringLiteral("product_picker_slot2_empty"));
}

// One window serves all cases, so each pass also proves that the filter of the showing before it
// is gone: the empty text in the third case lists all three products right after two narrower
// lists.
TEST_F(SelectEndproductEditFormTest, SeedsTheDefaultsAndListsByTheOpenersFilterAtEveryShowing)
{
    product("R1", "A1", "001");
    product("R2", "B1", "002");
    product("R3", "A2", "002");
    // Not yet shown when the layout rows are counted, so making the window is enough to seed them.
    TSelectEndproductEditForm form;
    // The one seeding routine: the seven rows with the register's standard width.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"), "7");
    EXPECT_EQ(one("SELECT FIELD_WIDTH FROM SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_STANDARD'"), "50");

    // equal chooses the exact match (等于) over the similar one (相似), codes is the expected list in
    // its order, and a null bar leaves the caption unchecked. In the last case an unescaped %
    // would match any name, so the empty list shows that it was escaped.
    struct Case
    {
        const char *field;
        bool equal;
        const char *typed;
        QStringList codes;
        const char *bar;
    } cases[] = {
        {"ENDPRODUCT_ID", true, "B1", {"B1"}, "查找条件：产品编号 等于 B1"},
        {"ENDPRODUCT_NAME", false, "A", {"A1", "A2"}, "查找条件：产品名称 相似 A"},
        {"ENDPRODUCT_ID", true, "", {"A1", "A2", "B1"}, "查找条件："},
        // A value that would change the statement if pasted is only a value.
        {"ENDPRODUCT_ID", true, "x' OR '1'='1", {}, nullptr},
        // LIKE's own characters in a typed name stand for themselves.
        {"ENDPRODUCT_NAME", false, "_1", {}, "查找条件：产品名称 相似 _1"},
        {"ENDPRODUCT_NAME", false, "%", {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        form.SetTypedFilter(QString::fromLatin1(c.field), c.equal, QString::fromUtf8(c.typed));
        showActive(&form);
        testhelpers::processEvents();
        QStringList codes;
        for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
            codes << form.Query->FieldByName("ENDPRODUCT_ID")->AsString();
        EXPECT_EQ(codes, c.codes);
        if (c.bar) {
            EXPECT_EQ(form.QX3DLabel1->Caption(), u8s(c.bar));
        }
        form.button_close->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(SelectEndproductEditFormTest, OkNeedsAProductAndAddNeedsATypeNode)
{
    auto form = openPicker();
    ASSERT_TRUE(form->Query->IsEmpty());
    form->button_Ok->click();
    EXPECT_EQ(boxes.last().text, u8s("必须选择一个产品"));
    // Calls the grid's handler directly. The count of 2 shows that it raised its own message,
    // which the text alone could not, being the same as the one before.
    form->DBGridDblClick(form->DBGrid);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, u8s("必须选择一个产品"));
    EXPECT_TRUE(form->isVisible());
    form->button_add->click();
    EXPECT_EQ(boxes.last().text, u8s("必须选择一个产品类别节点"));
    EXPECT_NE(form->Query->State(), dsInsert);

    // On a type node a product is added with that type and saved.
    form->QXTreeView->expandAll();
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root()->child(1));
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    testhelpers::commitText(form->FieldControl("ENDPRODUCT_ID", K::Plain), "N9");
    testhelpers::commitText(form->FieldControl("ENDPRODUCT_NAME", K::Plain), u8s("新品"));
    testhelpers::commitText(form->FieldControl("ENDPRODUCT_UNIT", K::Picker), u8s("件"));
    const int before = boxes.count();
    form->button_save->click();
    EXPECT_EQ(boxes.count(), before) << boxes.texts().join('\n').toStdString();
    // Type and stock joined into one string: 002 followed by 0.0. Neither was typed: the type
    // comes from the tree node and the stock is what a new record starts with.
    EXPECT_EQ(one("SELECT ENDPRODUCT_TYPE_ID || ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE "
                  "WHERE ENDPRODUCT_ID = 'N9'"),
              "0020.0");
    form->button_Ok->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The query stays on the new row after the window has closed, where an opener can read the
    // choice.
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_ID")->AsString(), "N9");
}

// The decision follows the text in the stock box, not the stored stock, so the test writes the box
// itself. "1,200.5" has to be read past its thousands comma as not zero, and an empty box counts
// as zero.
TEST_F(SelectEndproductEditFormTest, DeleteRefusedWhileTheStockBoxIsNotZero)
{
    struct Case
    {
        const char *stockText;
        bool deleted;
    } cases[] = {{"1,200.5", false}, {"0", true}, {"", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stockText);
        db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
        product("R1", "A1", "001");
        // A note tied to the product by its record id, to show that the delete takes it along and
        // a refusal leaves it.
        db.exec("INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE) VALUES "
                "('R1', 'n')");
        auto form = openPicker();
        ASSERT_EQ(form->Query->RecordCount(), 1);
        auto *stock = qobject_cast<QLineEdit *>(form->FieldControl("ENDPRODUCT_NUMBER", K::Picker));
        ASSERT_TRUE(stock);
        stock->setText(QString::fromUtf8(c.stockText));
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        form->button_delete->click();
        EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), c.deleted ? "0" : "1");
        EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_NOTE_TABLE"), c.deleted ? "0" : "1");
        if (!c.deleted)
            EXPECT_EQ(boxes.last().text, u8s("库存数量不等于零的不可以删除"));
        else
            EXPECT_TRUE(boxes.last().text.startsWith(u8s("请确认是否删除")));
        // A refused delete leaves its note behind; without this the next case would begin with
        // two.
        db.exec("DELETE FROM QX_ENDPRODUCT_NOTE_TABLE");
    }
}

TEST_F(SelectEndproductEditFormTest, Picture)
{
    product("R1", "A1", "001", 3);
    product("R2", "B1", "002", 5);
    auto form = openPicker();
    form->QXTreeView->expandAll();
    const QString path = testhelpers::grabToPng(form.get(), "product_picker");
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The picture is measured in device pixels: at a ratio of 2 the 960 by 550 window gives 1920
    // by 1100.
    EXPECT_EQ(image.size(), QSize(960, 550) * image.devicePixelRatio());
}

} // namespace
