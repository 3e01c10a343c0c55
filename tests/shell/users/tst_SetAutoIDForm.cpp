/*
 * Checks the window for numbering switches and for price and payment modes, whose values live in
 * two places: text settings read with GetSetting and program-wide variables. The tests build the
 * form on the stack, work its check boxes and radio groups, end it with the confirm button or
 * Escape, and compare both places. The form takes up its values when it is built and shown, so
 * stored settings and variables have to be prepared before that. SetUp gives the variables one
 * starting state, because they outlive a single test.
 */
#include "shell/users/SetAutoIDFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SetAutoIDFormTest : public SchemaDbTest
{
protected:
    testhelpers::MessageResponder boxes;

    void SetUp() override
    {
        SaleReceiptMode = 1;
        PurchasePaymentMode = 1;
        CostPriceMethod = 0;
        InPriceMode = 0;
        OutPriceMode = 0;
        // These two hold the opposite of their switches, 非财务格式 and 日期升序排序, so true means that both
        // boxes start unticked.
        FinancialFormat = true;
        DateDescending = true;
    }
    QString stored(const QString &name) { return GetSetting(name); }
};

TEST_F(SetAutoIDFormTest, ShowsTheStoredSwitchesAndModes)
{
    ASSERT_TRUE(SaveSetting("员工编号", "是"));
    ASSERT_TRUE(SaveSetting("产品编号", "yes")); // anything but 是 is off
    ASSERT_TRUE(SaveSetting("入库价格方式", "1"));
    ASSERT_TRUE(SaveSetting("出库价格方式", "0.6")); // rounded
    // These three are set in the variables alone, without SaveSetting, and the form still has to
    // show them.
    CostPriceMethod = 3;
    SaleReceiptMode = 0;
    DateDescending = false;

    TSetAutoIDForm form;
    testhelpers::showSized(&form, 700, 600);
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.CheckBox14->isChecked());
    EXPECT_EQ(form.RadioGroup4->ItemIndex(), 1);
    EXPECT_EQ(form.RadioGroup5->ItemIndex(), 1);
    // Both modes were 0 after SetUp. Showing the form has already carried the stored texts into
    // the variables, before any confirmation: "1" gives 1 and "0.6" gives 1.
    EXPECT_EQ(InPriceMode, 1);
    EXPECT_EQ(OutPriceMode, 1);
    EXPECT_EQ(form.RadioGroup3->ItemIndex(), 3);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 0);
    // Not touched by this test: the 1 is PurchasePaymentMode as SetUp left it.
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), 1);

    // Unchanged and confirmed: every setting is rewritten with its present value.
    EXPECT_TRUE(testhelpers::clickButton(&form, "确定"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("员工编号"), "是");
    // Saving writes what was understood, not the text that was found: "yes" comes back as 否, and
    // "0.6" below as "1".
    EXPECT_EQ(stored("产品编号"), "否");
    // Stored in the sense of the switch, so DateDescending being false is written as 是.
    EXPECT_EQ(stored("日期升序排序"), "是");
    EXPECT_EQ(stored("入库价格方式"), "1");
    EXPECT_EQ(stored("出库价格方式"), "1");
    EXPECT_EQ(stored("成本价格方式"), "3");
    EXPECT_EQ(stored("销售收款方式"), "0");
    EXPECT_EQ(stored("采购付款方式"), "1");
    EXPECT_EQ(boxes.count(), 0);
}

// At its own size the numbering title stands right above its boxes, not in a gap of its own.
TEST_F(SetAutoIDFormTest, TheNumberingTitleStandsAboveItsBoxes)
{
    TSetAutoIDForm form;
    form.show();
    testhelpers::processEvents();
    const QList<QLabel *> labels = form.findChildren<QLabel *>();
    auto title = std::find_if(labels.begin(), labels.end(),
                              [](QLabel *l) { return l->text() == "1. 编号方式设置"; });
    // The title is looked up by its text; a changed caption stops here instead of dereferencing
    // the end iterator.
    ASSERT_NE(title, labels.end());
    // From the title's top to the first box: one line of text and the spacing, no more.
    const int gap = form.CheckBox3->mapTo(&form, QPoint(0, 0)).y() -
                    (*title)->mapTo(&form, QPoint(0, 0)).y();
    // Both tops are mapped to the form, so the distance holds whatever containers the widgets sit
    // in. With a box 20 pixels high, a gap of 39 passes and one of 40 fails.
    EXPECT_LT(gap, 2 * form.CheckBox3->height()) << gap;
    testhelpers::grabToPng(&form, "set_auto_id_form");
}

// Each switch ticked alone is the only one stored as 是; the program-wide variables follow.
TEST_F(SetAutoIDFormTest, EverySwitchIsSavedUnderItsOwnName)
{
    // The temporary form is gone at the end of this statement; only the count is kept.
    const int switches = TSetAutoIDForm().Switches().size();
    ASSERT_EQ(switches, 14);
    for (int i = 0; i < switches; ++i) {
        TSetAutoIDForm form;
        testhelpers::showSized(&form, 700, 600);
        const auto list = form.Switches();
        // click() toggles, so only boxes in the wrong state are clicked. In round 1, box 0 comes
        // up ticked from the save of round 0 and is clicked off, box 1 is clicked on, and the rest
        // are left alone.
        for (int k = 0; k < switches; ++k)
            if (list[k].box->isChecked() != (k == i))
                list[k].box->click();
        ASSERT_TRUE(testhelpers::clickButton(&form, "确定"));
        // All names are read back in every round, so two switches saved under one name would
        // overwrite each other and fail.
        for (int k = 0; k < switches; ++k)
            EXPECT_EQ(stored(list[k].name), k == i ? "是" : "否")
                << i << " " << list[k].name.toStdString();
        EXPECT_EQ(FinancialFormat, list[i].name != "非财务格式");
        EXPECT_EQ(DateDescending, list[i].name != "日期升序排序");
    }
}

TEST_F(SetAutoIDFormTest, EscapeSavesTheChosenModesAsConfirmationDoes)
{
    TSetAutoIDForm form;
    testhelpers::showSized(&form, 700, 600);
    // Each choice differs from the value SetUp gave its variable, so nothing below can pass on a
    // value left unchanged.
    form.RadioGroup1->Choose(0);
    form.RadioGroup2->Choose(0);
    form.RadioGroup3->Choose(2);
    form.RadioGroup4->Choose(1);
    form.RadioGroup5->Choose(1);
    form.CheckBox7->click();
    // A plain QDialog answers Escape with a rejection; this one has to save and report Accepted.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(SaleReceiptMode, 0);
    EXPECT_EQ(PurchasePaymentMode, 0);
    EXPECT_EQ(CostPriceMethod, 2);
    EXPECT_EQ(InPriceMode, 1);
    EXPECT_EQ(OutPriceMode, 1);
    EXPECT_FALSE(FinancialFormat);
    EXPECT_EQ(stored("销售收款方式"), "0");
    EXPECT_EQ(stored("采购付款方式"), "0");
    EXPECT_EQ(stored("成本价格方式"), "2");
    EXPECT_EQ(stored("入库价格方式"), "1");
    EXPECT_EQ(stored("出库价格方式"), "1");
    EXPECT_EQ(stored("非财务格式"), "是");
}

// One setting that cannot be written is reported; the others are written all the same.
TEST_F(SetAutoIDFormTest, ASettingThatCannotBeWrittenIsReportedAndTheRestAreSaved)
{
    // The trigger aborts the insert of this one name only, which leaves the writes of the other
    // settings free to succeed.
    db.execScript("CREATE TRIGGER refuse_setting BEFORE INSERT ON SYS_ID_TABLE "
                  "WHEN NEW.NAME_ID = '台帐型号规格' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TSetAutoIDForm form;
    testhelpers::showSized(&form, 700, 600);
    form.CheckBox6->click();
    form.CheckBox3->click();
    form.RadioGroup3->Choose(1);
    ASSERT_TRUE(testhelpers::clickButton(&form, "确定"));
    EXPECT_EQ(boxes.texts(), QStringList{"参数保存过程发生错误"});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // The aborted insert left no row, which GetSetting returns as empty text; 否 would mean that
    // something had been stored.
    EXPECT_EQ(stored("台帐型号规格"), "");
    EXPECT_EQ(stored("员工编号"), "是");
    EXPECT_EQ(stored("客户资料管理"), "否");
    EXPECT_EQ(stored("成本价格方式"), "1");
    EXPECT_EQ(CostPriceMethod, 1);
}

TEST_F(SetAutoIDFormTest, TheMainWindowFindsItInTheRegistry)
{
    // Fills the registry, so it has to run before the lookup; the factory is then checked before
    // it is called.
    InstallProgramWindows();
    const TProgramWindowFactory factory = ProgramWindowFactory(SystemFormKey::SetAutoID);
    ASSERT_TRUE(factory);
    // The factory returns a bare QWidget pointer that the test takes over and frees; the cast then
    // tells the concrete class.
    std::unique_ptr<QWidget> window(factory(TProgramWindowContext{}));
    EXPECT_NE(dynamic_cast<TSetAutoIDForm *>(window.get()), nullptr);
}

} // namespace
