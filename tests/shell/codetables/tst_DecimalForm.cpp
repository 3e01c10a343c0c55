// The money decimals window driven on the offscreen platform.
#include "../forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/data/DataSet.h"
#include "shell/codetables/DecimalFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QLabel>
#include <QTest>

using testhelpers::MessageResponder;

namespace {

// Drives the money decimals window through its buttons, edits and keys, then reads the row back
// with separate SQL, so a value that is shown but not stored would be noticed. The fixture writes
// the user's rights before a test body builds its window. Tests that look at the table take the
// row's key from the window's name edit once it is shown, so they follow whichever row it opens
// on. The last test needs no database and checks the window registration alone.
class DecimalFormTest : public FormsTest
{
protected:
    DecimalFormTest()
    {
        const QString y = u8s("是");
        // The answers stand in the order add, edit, delete, browse, print, verify, currency.
        // grant() first removes an earlier row for the same group and program.
        grant(5, 8, {y, y, y, y, y, y, y});
    }
    QString firstKey() { return db.value("SELECT MIN(FORM_NAME) FROM QX_DECIMAL_TABLE").toString(); }
};

TEST_F(DecimalFormTest, EightMoneyDecimalsSavedNineRefusedRowsOnlyEdited)
{
    MessageResponder boxes;
    TDecimalForm form;
    showActive(&form);
    EXPECT_FALSE(form.button_add->isVisible());
    EXPECT_FALSE(form.button_delete->isVisible());
    EXPECT_EQ(form.RoundCombo->count(), 2);
    const QString key = form.FormNameEdit->text();
    ASSERT_FALSE(key.isEmpty());

    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    form.DecimalEdit->setFocus();
    // Typed keys go in at the cursor, so the old value is selected to be replaced: otherwise a
    // stored 2 would become 29 or 92.
    form.DecimalEdit->selectAll();
    QTest::keyClicks(form.DecimalEdit, "9");
    form.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("金额小数位数不能大于八")});
    // The refused save leaves the edit open, so the 8 can be typed without pressing edit again.
    EXPECT_EQ(form.Query->State(), dsEdit);

    form.DecimalEdit->selectAll();
    QTest::keyClicks(form.DecimalEdit, "8");
    form.RoundCombo->setFocus();
    form.RoundCombo->setCurrentIndex(1);
    // Qt emits textActivated for a choice by the user, not for setCurrentIndex() from code, so the
    // signal is sent by hand.
    emit form.RoundCombo->textActivated(form.RoundCombo->itemText(1)); // picked from the list
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(db.value("SELECT DECIMAL_NUMBER FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                       {{"K", key}})
                  .toInt(),
              8);
    EXPECT_EQ(db.value("SELECT EDIT_NAME FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K", {{"K", key}})
                  .toString(),
              u8s("张三"));
    // The rule is stored as the text of the list item, not as its index 1.
    EXPECT_EQ(db.value("SELECT SET_ABANDON FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                       {{"K", key}})
                  .toString(),
              u8s("五舍六入"));
    form.close();
}

TEST_F(DecimalFormTest, TheRateTakesANumberBeforeItsPercentSign)
{
    MessageResponder boxes;
    TDecimalForm form;
    showActive(&form);
    const QString key = form.FormNameEdit->text();
    EXPECT_EQ(form.TaxEdit->ButtonCaption(), "%");
    EXPECT_TRUE(form.TaxEdit->ButtonLabel()->isVisible());
    // The sign only marks the unit: clicking it does nothing.
    QTest::mouseClick(form.TaxEdit->ButtonLabel(), Qt::LeftButton);
    EXPECT_EQ(form.Query->State(), dsBrowse);

    form.button_edit->click();
    form.TaxEdit->setFocus();
    form.TaxEdit->selectAll();
    // The letter is dropped, the digits and the point stay: "1a7.5" becomes 17.5, and no message
    // box appears for it.
    QTest::keyClicks(form.TaxEdit, "1a7.5");
    EXPECT_EQ(form.TaxEdit->text(), "17.5");
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(db.value("SELECT SELL_TAX FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                              {{"K", key}})
                         .toDouble(),
                     17.5);
    EXPECT_EQ(boxes.count(), 0);
    form.close();
}

TEST_F(DecimalFormTest, ArrowKeysMoveBetweenControlsOnlyWhileBrowsing)
{
    TDecimalForm form;
    showActive(&form);
    form.DecimalEdit->setFocus();
    pressKey(&form, Qt::Key_Down);
    EXPECT_FALSE(testhelpers::holdsFocus(form.DecimalEdit));

    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    form.DecimalEdit->setFocus();
    // In the edit state Down leaves the focus where it is and Enter moves it on; after the cancel
    // below the arrows move it again.
    pressKey(&form, Qt::Key_Down);
    EXPECT_TRUE(testhelpers::holdsFocus(form.DecimalEdit));
    pressKey(&form, Qt::Key_Return);
    EXPECT_FALSE(testhelpers::holdsFocus(form.DecimalEdit));

    form.button_cancel->click();
    form.DecimalEdit->setFocus();
    pressKey(&form, Qt::Key_Up);
    EXPECT_FALSE(testhelpers::holdsFocus(form.DecimalEdit));
    form.close();
}

TEST_F(DecimalFormTest, TheRoundingRuleIsPickedNotTypedAndAnOlderRuleStays)
{
    // Written to the whole table before the window opens, so the row it shows has this rule
    // whichever row that is.
    db.execValues("UPDATE QX_DECIMAL_TABLE SET SET_ABANDON = ?", {u8s("三舍四入")});
    QString key;
    // Captures key by reference, since the key is not known yet: call it after the key has been
    // read from the window.
    auto rule = [&] {
        return db.value("SELECT SET_ABANDON FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                        {{"K", key}})
            .toString();
    };
    MessageResponder boxes;
    TDecimalForm form;
    showActive(&form);
    key = form.FormNameEdit->text();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(form.RoundCombo->currentText(), u8s("三舍四入"));
    // F5 and F7 find no add or delete button to act through.
    pressKey(&form, Qt::Key_F5);
    pressKey(&form, Qt::Key_F7);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);

    form.button_edit->click();
    form.RoundCombo->setFocus();
    QTest::keyClicks(form.RoundCombo, "x1");
    EXPECT_EQ(form.RoundCombo->currentText(), u8s("三舍四入"));
    // Another field is changed so that the save has something to write while the rule stays as it
    // was.
    form.DecimalEdit->setFocus();
    form.DecimalEdit->selectAll();
    QTest::keyClicks(form.DecimalEdit, "3");
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(rule(), u8s("三舍四入"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                       {{"K", key}})
                  .toInt(),
              1);
    form.close();
}

TEST(CodeTableWindows, RegisteredWithTheMainWindow)
{
    InstallProgramWindows();
    for (const char *key : {"EndproductUnitForm", "DecimalForm"})
        EXPECT_TRUE(HasProgramWindow(QString::fromLatin1(key))) << key;
}

} // namespace
