// The provider windows, the provider members of the partner windows, driven on the offscreen
// platform: the register's delete refusals and its settings button, the edit window and the
// card laid out from the provider configuration, and the picker whose opener finds first.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/data/Field.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <type_traits>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

// The provider windows are the partner windows configured for providers, not copies.
static_assert(std::is_base_of_v<TPartnerForm, TProviderForm>);
static_assert(std::is_base_of_v<TEditPartnerForm, TEditProviderForm>);
static_assert(std::is_base_of_v<TShowPartnerForm, TShowProviderForm>);
static_assert(std::is_base_of_v<TSelectPartnerForm, TSelectProviderForm>);

namespace {

class ProviderFormTest : public FormsTest
{
protected:
    // Region 001001 lies under 001, its id beginning with the parent's. P1 sits in the lower
    // region and is not yet approved; P2 sits in the upper one and is approved. The tests find
    // them by record id.
    ProviderFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(2, 1, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华东', 'G001', 1), ('001001', '上海', '001', 1)");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS, PROVIDER_PHONE, PROVIDER_TEXT_FIELD1) VALUES "
                "('P1', 'V01', '甲厂', '001001', '未审核', '66', '五金'), "
                "('P2', 'V02', '乙厂', '001', '已审核', '77', '')");
    }

    // Showing the register brings up a modal dialog that would hold the test, so the click on its
    // 确定 is arranged first. The caller then starts with the list loaded.
    std::unique_ptr<TProviderForm> open()
    {
        auto form = std::make_unique<TProviderForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    QString one(const QString &sql) { return GetSqlValue("ZIVavuRiroRizi", sql); }

    // Lives as long as the fixture, as the edit windows and the picker are given only a pointer to
    // it.
    TSelectProviderRegionForm picker;
    testhelpers::MessageResponder boxes;
};

// The delete is tried twice. With a payment on P1 it is refused after the confirmation, and even
// the quote stays; with the payment gone, provider and quote go together.
TEST_F(ProviderFormTest, TheRegisterSeedsTheProviderLayoutAndAPaymentKeepsAProvider)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u8s("厂商资料录入编辑窗口"));
    // Caption and find type joined into one string: 厂商类别 followed by DT, for the row seeded in
    // slot 7.
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || FIELD_FIND_TYPE FROM SYS_PROVIDER_FIELD_TABLE "
                  "WHERE FIELD_ORDER = '7'"),
              u8s("厂商类别DT"));
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(ProviderIdCaption, u8s("厂商编号"));
    // No batch operations: a user who is not an administrator has no second tool button.
    EXPECT_FALSE(form->button_save->isVisible());
    EXPECT_EQ(form->StripButtons.size(), 7u);

    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, PROVIDER_RECORD_ID) VALUES ('S1', 'P1')");
    db.exec("INSERT INTO QX_PROVIDER_ENDPRODUCT_TABLE (PROVIDER_QUOTE_ID, PROVIDER_RECORD_ID) VALUES ('Q1', 'P1')");
    ASSERT_TRUE(form->Query->Locate("PROVIDER_RECORD_ID", "P1"));
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    // The order matters: the question comes first, and the refusal only after Yes.
    EXPECT_EQ(boxes.texts(), QStringList({u8s("请确认是否删除 ?"), u8s("有该厂商的付款资料,不能删除该厂商资料")}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = 'P1'"), "1");
    // The quote must survive the refusal; a delete that removed it before finding the payment
    // would leave the provider without it.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_ENDPRODUCT_TABLE"), "1");

    // Without the payment it goes with its quote, in one transaction.
    db.exec("DELETE FROM QX_STOCK_PAY_MONEY_TABLE");
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = 'P1'"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_ENDPRODUCT_TABLE"), "0");
}

// Bills and payments carry their own copy of the provider's region, so moving P1 from 001001 to
// 001 has to rewrite three tables. In this window the move starts from button_cancel.
TEST_F(ProviderFormTest, MovingAProviderRewritesItsPurchaseBillsAndPayments)
{
    db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, PROVIDER_RECORD_ID, PROVIDER_REGION_ID) "
            "VALUES ('B1', 'P1', '001001')");
    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, PROVIDER_RECORD_ID, PROVIDER_REGION_ID) "
            "VALUES ('S1', 'P1', '001001')");
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("PROVIDER_RECORD_ID", "P1"));
    // The region dialog is modal, so the choice is prepared before the click that opens it. The
    // root is expanded and the events processed before child(0), region 001, is taken from it.
    whenModalShown([](QDialog *d) {
        auto *regions = qobject_cast<TSelectProviderRegionForm *>(d);
        ASSERT_TRUE(regions);
        regions->QXTreeView->setCurrentItem(regions->QXTreeView->Root());
        regions->QXTreeView->Root()->setExpanded(true);
        testhelpers::processEvents();
        regions->QXTreeView->setCurrentItem(regions->QXTreeView->Root()->child(0));
        regions->Button_ok->click();
    });
    form->button_cancel->click();
    EXPECT_EQ(one("SELECT PROVIDER_REGION_ID FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = 'P1'"), "001");
    EXPECT_EQ(one("SELECT PROVIDER_REGION_ID FROM QX_STOCK_MASTER_TABLE"), "001");
    EXPECT_EQ(one("SELECT PROVIDER_REGION_ID FROM QX_STOCK_PAY_MONEY_TABLE"), "001");
}

TEST_F(ProviderFormTest, TheEditWindowLaysOutTheSeededProviderLayoutWithoutKindOrPoints)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("PROVIDER_RECORD_ID", "P1"));
    // The window works on the register's data sets and update objects, so form must outlive w.
    // They are handed over before the window is shown, so that it can lay itself out and fill from
    // them.
    TEditProviderForm w;
    w.EditDataSet = form->Query;
    w.Rights = form->Rights;
    w.FieldDataSet = form->QyFieldName.get();
    w.CheckData = &form->CheckData;
    w.RegionPicker = &picker;
    w.StatusUpdate = form->UpStatus.get();
    w.RowUpdate = form->UpdateSQL1;
    showActive(&w);
    EXPECT_EQ(w.size(), QSize(807, 290));
    // Parts of the shared partner window that providers do not have are left null, so code common
    // to both kinds must expect that.
    EXPECT_EQ(w.QXDBEdit_CLIENT_INTEGRAL, nullptr);
    EXPECT_EQ(w.button_Change, nullptr);
    EXPECT_EQ(w.Button_Print->text(), u8s("厂商区域"));
    // Names along the region path: 001001 gives 华东 for 001 and then 上海.
    EXPECT_EQ(w.Label24->Caption(), u8s("华东上海"));
    QWidget *kind = w.FieldControl("PROVIDER_TEXT_FIELD1", TFieldControlKind::ValueList);
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isVisible());
    // Slot 7 in rows of four is the third place of the second row, hence 465 across and 30 down,
    // one row of 20 above the address at 50.
    EXPECT_EQ(kind->pos(), QPoint(465, 30));
    EXPECT_EQ(w.NameEdit()->width(), 336);
    EXPECT_EQ(w.FieldControl("PROVIDER_ADD", TFieldControlKind::Plain)->y(), 50);
    EXPECT_EQ(w.FieldControl("PROVIDER_TEXT_NOTE", TFieldControlKind::Plain)->y(), 70);

    // The number check keeps its fixed words whatever the caption.
    SetProviderFieldCaption("PROVIDER_ID", u8s("供应商代码"));
    w.button_edit->click();
    // V02 belongs to P2, so saving it for P1 is a duplicate.
    testhelpers::commitText(w.CodeEdit(), "V02");
    boxes.clear();
    w.button_save->click();
    EXPECT_TRUE(boxes.texts().contains(u8s("厂商编号重复"))) << boxes.texts().join('\n').toStdString();
    w.button_cancel->click();
    SetProviderFieldCaption("PROVIDER_ID", u8s("厂商编号"));
}

// No register is made here: the card finds P1 by its record id and needs only the layout, which
// the test seeds itself because no register has done so.
TEST_F(ProviderFormTest, TheCardReadsTheRowItselfAndShowsNoPoints)
{
    SeedDefaultRows(ProviderFieldMember());
    auto config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_PROVIDER_FIELD_TABLE ORDER BY FIELD_ORDER");
    TShowProviderForm card;
    card.ProviderRecordId = "P1";
    card.FieldDataSet = config.get();
    showActive(&card);
    EXPECT_EQ(card.size(), QSize(807, 288));
    EXPECT_EQ(card.windowTitle(), u8s("厂商资料显示窗口"));
    EXPECT_EQ(card.QXDBEdit_CLIENT_OWE_MONEY, nullptr);
    EXPECT_EQ(card.Label24->Caption(), u8s("华东上海"));
    EXPECT_EQ(card.Panel3->text(), u8s("未审核"));
    auto *name = qobject_cast<QLineEdit *>(card.NameEdit());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u8s("甲厂"));
    // The spare field shown in a plain box.
    QWidget *kind = card.FieldControl("PROVIDER_TEXT_FIELD1", TFieldControlKind::ValueList);
    // Asked for as a value list, the field's configured kind, but made as a plain box on a window
    // that only shows.
    EXPECT_NE(qobject_cast<TQXDBEdit *>(kind), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(kind)->text(), u8s("五金"));
}

TEST_F(ProviderFormTest, ThePickerFindsWhenItsOpenerAsksAndHandsTheChoiceBack)
{
    TSelectProviderForm form;
    form.Rights = TRightData{true, true, true, true, true, true, true, true};
    form.RegionPicker = &picker;
    // A cancelled find lists nothing, ordered by the provider number.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("关闭")); });
    // Runs before the window is shown, as an opener calls it. The order clause is set even though
    // the find was cancelled and the list is empty.
    form.FindProviders();
    EXPECT_EQ(form.Query->RecordCount(), 0);
    EXPECT_EQ(form.SortClause, " ORDER BY PROVIDER_ID");
    showActive(&form);
    boxes.clear();
    form.button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个厂商")});

    // Two dialogs follow one another: 全部数据 in the find dialog brings up the sort dialog. The inner
    // wait is set before that click so that it is in place when the sort dialog comes.
    whenModalShown([](QDialog *d) {
        whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        testhelpers::clickButton(d, u8s("全部数据"));
    });
    form.button_find->click();
    testhelpers::processEvents();
    ASSERT_EQ(form.Query->RecordCount(), 2);
    ASSERT_TRUE(form.Query->Locate("PROVIDER_RECORD_ID", "P1"));
    form.button_Ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The picker gives the region's own name, not the joined path the edit window shows.
    EXPECT_EQ(form.Query->FieldByName("PROVIDER_REGION_NAME")->AsString(), u8s("上海"));
    // The picker lists who approved a provider.
    bool verifier = false;
    for (const TFieldsData &d : form.FieldsData)
        verifier = verifier || d.FieldName == "VERIFY_NAME";
    EXPECT_TRUE(verifier);
}

// The provider register's print and tree commands are the client's with the provider's names.
TEST_F(ProviderFormTest, PrintAndRegionCommandsSpeakOfProviders)
{
    auto form = open();
    QString key, title;
    // Takes the place of running the chooser, so its key and title can be read without a modal
    // window to answer.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        key = chooser.ReportKey;
        title = chooser.SingleTitle;
    };
    form->button_print->click();
    EXPECT_EQ(key, "ProviderFormMaster");
    EXPECT_EQ(title, u8s("设置厂商资料报表(单表报表模版)"));

    QStringList items;
    // The order is relied on below: entry 0 adds a region and entry 2 deletes one.
    for (QAction *a : form->PopupMenu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{u8s("增加厂商区域"), u8s("修改厂商区域"), u8s("删除厂商区域")}));
    // With the root current the new region goes in at the top level: next to 001 with order 1 it
    // gets id 002 and order 2, read below as 华南2.
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
    testhelpers::processEvents();
    whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TSetProviderRegionForm *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), u8s("厂商区域编辑窗口"));
        dialog->QXEdit2->setText(u8s("华南"));
        dialog->Button_ok->click();
    });
    form->PopupMenu->actions()[0]->trigger();
    EXPECT_EQ(one("SELECT PROVIDER_REGION_NAME || ORDER_ID FROM QX_PROVIDER_REGION_TABLE WHERE "
                  "PROVIDER_REGION_ID = '002'"),
              u8s("华南2"));
    // A region with providers stays.
    form->QXTreeView->Root()->setExpanded(true);
    testhelpers::processEvents();
    // Walks down level by level to 上海, expanding each node and processing events before its child
    // is taken. P1 is in that region, which is why the delete is refused.
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root()->child(0));
    form->QXTreeView->Root()->child(0)->setExpanded(true);
    testhelpers::processEvents();
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root()->child(0)->child(0));
    testhelpers::processEvents();
    boxes.clear();
    form->PopupMenu->actions()[2]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("有该厂商区域下的厂商资料,该厂商区域不能删除")});
}

} // namespace

namespace {

// The register takes the list titles from their settings when it is made and captions its
// contact and affair buttons with them.
TEST_F(ProviderFormTest, TheRegisterTakesTheListTitlesFromTheirSettings)
{
    // Saved before the register is made, as it reads the titles while it is built. The affair
    // title has no setting here and keeps its default.
    ASSERT_TRUE(SaveSetting(u8s("厂商联系人员"), u8s("联系人")));
    auto form = open();
    EXPECT_EQ(ProviderTruckTitle, u8s("联系人"));
    EXPECT_EQ(ProviderDemandTitle, u8s("厂商相关事物"));
    QStringList strip;
    for (QPushButton *b : form->StripButtons)
        strip << b->text();
    EXPECT_TRUE(strip.contains(u8s("联系人"))) << strip.join(',').toStdString();
    EXPECT_TRUE(strip.contains(u8s("厂商相关事物")));
    // The titles are globals; resetting them keeps this test's wording out of the tests that
    // follow.
    ResetOwnerCaptions();
}

// "设 置" opens the provider layout window; a slot changed there shows in the rebuilt list.
TEST_F(ProviderFormTest, TheSettingsButtonOpensTheLayoutAndTheListFollowsIt)
{
    // A global flag that brings the settings button into view; set before the register is made and
    // taken back at the end.
    IsAdministrator = true;
    auto form = open();
    ASSERT_TRUE(form->button_save->isVisible());
    bool shown = false;
    // The settings window and the slot dialog are both modal, one inside the other, so each wait
    // is set up before the click or call that opens its dialog.
    whenModalShown([&](QDialog *d) {
        auto *layout = qobject_cast<TSetProviderFieldForm *>(d);
        ASSERT_NE(layout, nullptr);
        shown = true;
        // SpeedButtons is indexed by slot number: 7 shows the caption seeded there, and the click
        // on 9 fills slot 9.
        EXPECT_EQ(layout->SpeedButtons[7]->text(), u8s("厂商类别"));
        whenModalShown([](QDialog *slot) {
            auto *dialog = qobject_cast<TSelectProviderFieldForm *>(slot);
            ASSERT_NE(dialog, nullptr);
            dialog->QXEdit1->setText(u8s("开户银行"));
            dialog->QXComboBox1->setEditText(u8s("2字符字段"));
            dialog->Button_ok->click();
        });
        layout->SpeedButtons[9]->click();
        layout->Button_Close->click();
    });
    // The button's own enabling after the list loads is the register's; its handler opens.
    form->button_saveClick(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || FIELD_ORDER FROM SYS_PROVIDER_FIELD_TABLE "
                  "WHERE FIELD_NAME = 'PROVIDER_TEXT_FIELD2'"),
              u8s("开户银行9"));
    // An index of 0 or more means the field has a column, so the list was rebuilt from the changed
    // layout.
    EXPECT_GE(form->DBGrid1->VisualIndexOf("PROVIDER_TEXT_FIELD2"), 0);
    IsAdministrator = false;
}

// The fourth date and the fifth and sixth numbers, chosen into a slot of the layout window the
// register opens, get their preview control in that slot; the fourth number has none. The
// register then lists its providers all the same.
TEST_F(ProviderFormTest, TheExtraDateAndNumberFieldsArePreviewedInTheirSlots)
{
    using K = TFieldControlKind;
    // kind is the entry set in the slot dialog and field the column it is expected to fill; slot
    // is both the button pressed and the order stored.
    struct Case
    {
        const char *kind;
        const char *field;
        K control;
        int slot;
        QRect place; // empty: nothing placed
    };
    // Places follow from the slot, four to a row with rows 20 apart from 10: slot 9 starts the
    // third row at 50, slot 11 is two columns further along it, and slot 20 ends the fifth row at
    // 10 + 4 * 20 = 90.
    const Case cases[] = {
        {"4日期字段", "PROVIDER_DATE_FIELD4", K::Date, 9, QRect(63, 50, 135, 20)},
        {"5数据字段", "PROVIDER_NUMBER_FIELD5", K::Number, 11, QRect(466, 50, 135, 20)},
        {"6数据字段", "PROVIDER_NUMBER_FIELD6", K::Number, 20, QRect(668, 90, 135, 20)},
        {"4数据字段", "PROVIDER_NUMBER_FIELD4", K::Number, 12, QRect()},
    };
    IsAdministrator = true;
    auto form = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Filled inside the hook and checked after it, as the layout window is only there while
        // the handler runs.
        QString caption;
        QRect placed;
        bool inView = false;
        whenModalShown([&](QDialog *d) {
            auto *layout = qobject_cast<TSetProviderFieldForm *>(d);
            ASSERT_NE(layout, nullptr);
            whenModalShown([&](QDialog *slot) {
                auto *dialog = qobject_cast<TSelectProviderFieldForm *>(slot);
                ASSERT_NE(dialog, nullptr);
                dialog->QXEdit1->setText(u8s("附加") + u8s(c.kind));
                dialog->QXComboBox1->setEditText(u8s(c.kind));
                dialog->Button_ok->click();
            });
            layout->SpeedButtons[std::size_t(c.slot)]->click();
            caption = layout->SpeedButtons[std::size_t(c.slot)]->text();
            if (QWidget *w = layout->PreviewControl(QString::fromLatin1(c.field), c.control)) {
                // Being visible is not enough: a control placed below the panel's height would be
                // out of sight, so its top is compared as well.
                inView = w->isVisible() && w->y() < layout->Panel1->height();
                placed = w->geometry();
            }
            testhelpers::grabToPng(layout, "set_provider_field_form_extra");
            layout->Button_Close->click();
        });
        form->button_saveClick(nullptr);
        EXPECT_EQ(caption, u8s("附加") + u8s(c.kind));
        // The slot is stored for all four fields, also for the one that has no preview.
        EXPECT_EQ(one(QStringLiteral("SELECT FIELD_ORDER FROM SYS_PROVIDER_FIELD_TABLE WHERE FIELD_NAME = '%1'")
                          .arg(QString::fromLatin1(c.field))),
                  QString::number(c.slot));
        if (c.place.isNull()) {
            EXPECT_FALSE(inView);
        } else {
            EXPECT_TRUE(inView);
            EXPECT_EQ(placed, c.place);
        }
        EXPECT_TRUE(form->Query->Active());
        EXPECT_EQ(form->Query->RecordCount(), 2);
    }
    IsAdministrator = false;
}

// A layout row naming a typed-only column the provider table lacks: the register lists, finds
// and shows its providers all the same, passing over that row.
TEST_F(ProviderFormTest, ALayoutRowOfAColumnTheTableLacksIsPassedOver)
{
    // Seeded here so that the two extra rows join the default layout in slots 9 and 10 before the
    // register reads it.
    SeedDefaultRows(ProviderFieldMember());
    db.exec("INSERT INTO SYS_PROVIDER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
            "('PROVIDER_TEXT_FIELD7', '网址', 'String', 50, 20, 'T', '是', 9), "
            "('PROVIDER_DATE_FIELD4', '开户日期', 'Date', 0, 10, 'D', '否', 10)");
    auto form = open();
    ASSERT_TRUE(form->Query->Active());
    EXPECT_EQ(form->Query->RecordCount(), 2);
    // Below 0 means no column, while the ordinary name column is still there.
    EXPECT_LT(form->DBGrid1->VisualIndexOf("PROVIDER_TEXT_FIELD7"), 0);
    EXPECT_GE(form->DBGrid1->VisualIndexOf("PROVIDER_NAME"), 0);
    // Neither offered as a sort, a find item nor a print field.
    EXPECT_FALSE(form->SortFields.contains("PROVIDER_TEXT_FIELD7"));
    EXPECT_TRUE(form->SortFields.contains("PROVIDER_NAME"));
    for (const TFieldsData &d : form->FieldsData)
        EXPECT_TRUE(d.FieldName != "PROVIDER_TEXT_FIELD7" && d.FieldName != "PROVIDER_DATE_FIELD4");
    QString key;
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) { key = chooser.ReportKey; };
    form->button_print->click();
    EXPECT_EQ(key, "ProviderFormMaster");
    for (const TPrintFields &f : form->PrintFields)
        EXPECT_NE(f.FieldName, "PROVIDER_TEXT_FIELD7");

    // Find: all data, the sort asked afterwards.
    whenModalShown([](QDialog *d) {
        whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        testhelpers::clickButton(d, u8s("全部数据"));
    });
    boxes.clear();
    form->button_find->click();
    testhelpers::processEvents();
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();

    // The card and the edit window.
    auto config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_PROVIDER_FIELD_TABLE ORDER BY FIELD_ORDER");
    TShowProviderForm card;
    card.ProviderRecordId = "P1";
    card.FieldDataSet = config.get();
    showActive(&card);
    EXPECT_EQ(qobject_cast<QLineEdit *>(card.NameEdit())->text(), u8s("甲厂"));
    card.close();
    ASSERT_TRUE(form->Query->Locate("PROVIDER_RECORD_ID", "P1"));
    TEditProviderForm w;
    w.EditDataSet = form->Query;
    w.Rights = form->Rights;
    w.FieldDataSet = form->QyFieldName.get();
    w.CheckData = &form->CheckData;
    w.RegionPicker = &picker;
    w.StatusUpdate = form->UpStatus.get();
    w.RowUpdate = form->UpdateSQL1;
    showActive(&w);
    EXPECT_EQ(w.FieldControl("PROVIDER_TEXT_FIELD7", TFieldControlKind::Plain), nullptr);
    w.button_edit->click();
    // Saving an ordinary field shows that writing works too with the extra rows in the layout.
    testhelpers::commitText(w.NameEdit(), u8s("甲厂二"));
    boxes.clear();
    w.button_save->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(one("SELECT PROVIDER_NAME FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = 'P1'"), u8s("甲厂二"));
}

} // namespace
