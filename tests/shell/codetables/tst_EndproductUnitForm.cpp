// The product units window driven on the offscreen platform.
#include "../forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/codetables/EndproductUnitFormUnit.h"

#include <QLineEdit>

using testhelpers::MessageResponder;

namespace {

// Checks adding, renaming and deleting product units through the window, and what it refuses: too
// many decimals, a missing name or number, a name already taken, and changes to a unit that a
// product uses. Rows are put into the tables by SQL before the window opens, the buttons do the
// work, and the table is then queried again. A refused save leaves the dataset in its insert or
// edit state, so a test must either correct the value and save again or cancel before its next
// command.
class UnitFormTest : public FormsTest
{
protected:
    UnitFormTest()
    {
        const QString y = u8s("是");
        grant(5, 2, {y, y, y, y, y, y, y});
        // Set after the base constructor, whose InitProgramVariables() puts the program variables
        // at their start values, and before a window opens and takes the date.
        CurrentWorkingDate = QStringLiteral("2008-09-10");
    }
    // Returns a QVariant and not an int, so that a unit without a row (invalid) can be told from
    // one with 0 decimals.
    QVariant decimalsOf(const char *unit)
    {
        return db.value("SELECT DECIMAL_NUMBER FROM QX_ENDPRODUCT_UNIT_TABLE WHERE "
                        "ENDPRODUCT_UNIT = :U",
                        {{"U", u8s(unit)}});
    }
    void typeInto(QLineEdit *edit, const QString &text)
    {
        testhelpers::commitText(edit, text);
    }
};

TEST_F(UnitFormTest, FourDecimalsSavedFiveRefused)
{
    MessageResponder boxes;
    TEndproductUnitForm form;
    showActive(&form);
    form.button_add->click();
    ASSERT_EQ(form.Query->State(), dsInsert);
    typeInto(form.UnitEdit, u8s("箱"));
    typeInto(form.DecimalEdit, "5");
    form.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("单位小数位数不能大于四")});
    EXPECT_EQ(form.Query->State(), dsInsert);
    EXPECT_FALSE(decimalsOf("箱").isValid());

    // The unit name typed before the refused save is still in the record, so correcting the number
    // is enough.
    typeInto(form.DecimalEdit, "4");
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(decimalsOf("箱").toInt(), 4);
    // Needs no WHERE: the unit just saved is the sole row.
    EXPECT_EQ(db.value(u8s("SELECT CREATE_NAME FROM QX_ENDPRODUCT_UNIT_TABLE")).toString(),
              u8s("张三"));
    form.close();
}

TEST_F(UnitFormTest, AUnitNeedsANameAndDecimalsAndANameNotTaken)
{
    db.exec(u8s("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) "
                "VALUES ('箱', 2)"));
    MessageResponder boxes;
    TEndproductUnitForm form;
    showActive(&form);
    struct Case { const char *unit, *decimals, *message; };
    // Each case breaks one rule and keeps the others: no name, no decimals, then a name that the
    // row inserted above already has.
    const Case cases[] = {
        {"", "2", "产品单位必须有一个值"},
        {"盒", "", "小数位数必须有一个值"},
        {"箱", "3", "已有此物资单位,物资单位名称重复"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        typeInto(form.UnitEdit, u8s(c.unit));
        typeInto(form.DecimalEdit, c.decimals);
        form.button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.message;
        EXPECT_EQ(form.Query->State(), dsInsert) << c.message;
        // Leaves the insert state, so that the next case starts from a fresh record.
        form.button_cancel->click();
    }
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_UNIT_TABLE").toInt(), 1);
    // Still 2 and not the 3 of the last case: the refused duplicate did not overwrite the stored
    // unit.
    EXPECT_EQ(decimalsOf("箱").toInt(), 2);
    form.close();
}

TEST_F(UnitFormTest, AUnitUsedByAProductIsNeitherRenamedNorDeleted)
{
    db.exec(u8s("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) "
                "VALUES ('箱', 2)"));
    db.exec(u8s("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_UNIT) "
                "VALUES ('P1', '箱')"));
    MessageResponder boxes;
    TEndproductUnitForm form;
    showActive(&form);
    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    typeInto(form.UnitEdit, u8s("盒"));
    form.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品数据库中有对该纪录的引用，记录不能修改")});
    // The refused rename is still being edited; it is dropped so that the delete is tried from the
    // browse state.
    form.button_cancel->click();
    EXPECT_EQ(decimalsOf("箱").toInt(), 2);

    boxes.clear();
    form.button_delete->click();
    // The refusal is the sole message: a unit in use is refused without first asking for
    // confirmation.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品数据库中有对该纪录的引用，记录不能删除")});
    EXPECT_EQ(decimalsOf("箱").toInt(), 2);

    // Without products the delete asks and removes the row.
    db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
    boxes.clear();
    // Prepared before the click, because the question is put and answered while the click is
    // handled.
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    EXPECT_FALSE(decimalsOf("箱").isValid());
    form.close();
}

// The update finds the row by its old key: a free unit is renamed in place, its note and
// editor written, its creator kept.
TEST_F(UnitFormTest, AFreeUnitIsRenamedInPlaceWithItsNoteAndEditor)
{
    // The creator differs from the fixture's user, so a save that overwrote CREATE_NAME would
    // show.
    db.exec(u8s("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER, "
                "CREATE_NAME) VALUES ('箱', 2, '李四')"));
    MessageResponder boxes;
    TEndproductUnitForm form;
    showActive(&form);
    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    typeInto(form.UnitEdit, u8s("盒"));
    typeInto(form.NoteEdit, u8s("纸盒"));
    form.button_save->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    // One row, with the old name gone and the decimals carried over, means the row was changed and
    // not inserted a second time.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_UNIT_TABLE").toInt(), 1);
    EXPECT_FALSE(decimalsOf("箱").isValid());
    EXPECT_EQ(decimalsOf("盒").toInt(), 2);
    // The window takes the working date when it opens.
    const std::pair<const char *, QString> columns[] = {{"NOTE", u8s("纸盒")},
                                                        {"EDIT_NAME", u8s("张三")},
                                                        {"EDIT_DATE", CurrentWorkingDate},
                                                        {"CREATE_NAME", u8s("李四")}};
    for (const auto &[column, value] : columns)
        EXPECT_EQ(db.value(QString("SELECT %1 FROM QX_ENDPRODUCT_UNIT_TABLE").arg(column)).toString(),
                  value)
            << column;
    form.close();
}

} // namespace
