// The points settings window driven offscreen: the rules row kept in edit and saved on close,
// the switch "积分设置" written on every close, the rules in force at once, and a failed save
// that keeps the window open.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "registers/points/SetClientDataFormUnit.h"

#include <QCheckBox>

using testhelpers::MessageResponder;

namespace {

// Fixture for a window whose saved rules live in global variables as well as in the database. Its
// tests close the window to trigger the save, then compare the stored row, the setting and the
// globals.
class SetClientDataFormTest : public FormsTest
{
protected:
    // The rule globals outlive a test, so they are put back to their empty values; otherwise the
    // rules saved by one test would still hold in the next.
    ~SetClientDataFormTest() override
    {
        PointsEnabled = false;
        MoneyPerPoint = MinPointsAmount = 0;
        PointDecimals.clear();
    }
    void grantAdd(bool add)
    {
        const QString y = u8s("是"), n = u8s("否");
        // Only the first of the seven rights varies; the other six stay granted, so a difference
        // in behaviour comes from that one.
        grant(5, 7, {add ? y : n, y, y, y, y, y, y});
    }
    QString one(const char *sql) { return db.value(u8s(sql)).toString(); }
    MessageResponder boxes;
};

TEST_F(SetClientDataFormTest, TypedRulesAndSwitchHoldForTheNextSaleOnClose)
{
    grantAdd(true);
    auto *form = new TSetClientDataForm;
    showActive(form);
    ASSERT_EQ(form->Query->State(), dsInsert); // an empty table gets its row at once
    EXPECT_TRUE(form->CheckBox1->isEnabled());
    testhelpers::commitText(form->MoneyEdit, "100");
    testhelpers::commitText(form->MinEdit, "100");
    form->DecimalCombo->setFocus();
    form->DecimalCombo->setCurrentIndex(0);
    // Setting the index from code does not emit textActivated, which Qt reserves for a choice by
    // the user, so the signal is sent by hand.
    emit form->DecimalCombo->textActivated(u8s("是")); // picked from the list
    form->CheckBox1->setChecked(true);
    EXPECT_EQ(SalePoints(150), ""); // nothing holds before the save
    testhelpers::grabToPng(form, QStringLiteral("set_client_data_form"));
    EXPECT_TRUE(form->close());
    testhelpers::processEvents();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    // No SET_ID was typed, so its length of 12 shows that the new row received an identifier by
    // itself.
    EXPECT_EQ(one("SELECT BUY_MONEY_INTEGRAL || '|' || BUY_MIN_INTEGRAL || '|' || USE_DECIMAL_INTEGRAL "
                  "|| '|' || LENGTH(SET_ID) || '|' || CREATE_NAME FROM QX_SET_INTEGRAL_TABLE"),
              u8s("100.0|100.0|是|12|张三"));
    EXPECT_EQ(GetSetting(u8s("积分设置")), u8s("是"));
    // One point per 100 of money: 150 / 100 = 1.5, given with two decimals because decimals were
    // switched on.
    EXPECT_EQ(SalePoints(150), "1.50");
}

TEST_F(SetClientDataFormTest, WithoutTheAddRightTheRowIsShownAndTheSwitchStillWritten)
{
    grantAdd(false);
    // INTEGRAL_NUMBER holds 7 although no test types into it; reading it back after the close
    // shows that the window leaves this column as it was.
    db.exec(u8s("INSERT INTO QX_SET_INTEGRAL_TABLE (SET_ID, BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
                "USE_DECIMAL_INTEGRAL, INTEGRAL_NUMBER) VALUES ('S1', 10, 0, '否', 7)"));
    auto *form = new TSetClientDataForm;
    showActive(form);
    // Without the right the row is not put into edit, so closing has no rules to save.
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_FALSE(form->CheckBox1->isEnabled());
    EXPECT_EQ(form->MoneyEdit->text(), "10");
    EXPECT_TRUE(form->close());
    testhelpers::processEvents();
    EXPECT_EQ(GetSetting(u8s("积分设置")), u8s("否")); // a missing setting is made "否"
    EXPECT_EQ(one("SELECT BUY_MONEY_INTEGRAL || '|' || INTEGRAL_NUMBER FROM QX_SET_INTEGRAL_TABLE"),
              "10.0|7.0");
}

TEST_F(SetClientDataFormTest, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    grantAdd(true);
    db.exec(u8s("INSERT INTO QX_SET_INTEGRAL_TABLE (SET_ID, BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
                "USE_DECIMAL_INTEGRAL, INTEGRAL_NUMBER) VALUES ('S1', 10, 0, '否', 7)"));
    // The refusal comes from the database itself, so the typed value passes through the window and
    // fails only when it is written.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON QX_SET_INTEGRAL_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto *form = new TSetClientDataForm;
    showActive(form);
    ASSERT_EQ(form->Query->State(), dsEdit);
    testhelpers::commitText(form->MoneyEdit, "50");
    EXPECT_FALSE(form->close());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据保存过程发生错误")});
    EXPECT_TRUE(form->isVisible());
    // The row stays in edit with the typed 50 while the table keeps 10, so nothing has to be
    // entered again.
    EXPECT_EQ(form->Query->State(), dsEdit);
    EXPECT_EQ(form->MoneyEdit->text(), "50");
    EXPECT_EQ(one("SELECT BUY_MONEY_INTEGRAL FROM QX_SET_INTEGRAL_TABLE"), "10");

    db.exec("DROP TRIGGER refuse");
    boxes.clear();
    // The same window is closed again without retyping; with the trigger gone, the kept 50 is now
    // written.
    EXPECT_TRUE(form->close());
    testhelpers::processEvents();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(one("SELECT BUY_MONEY_INTEGRAL || '|' || INTEGRAL_NUMBER FROM QX_SET_INTEGRAL_TABLE"),
              "50.0|7.0");
    // The global follows the successful save, without the rules being loaded again by the test.
    EXPECT_EQ(MoneyPerPoint, 50);
}

} // namespace
