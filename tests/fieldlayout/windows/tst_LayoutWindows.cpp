// The settings windows of the product, provider, contact, affair and quote layouts: their
// buttons and preview from the stored rows, what a slot without a row hands its dialog, and the
// preview following each accepted dialog.
#include "LayoutTestSupport.h"

#include <QLabel>

namespace {

using K = TFieldControlKind;

QStringList captions(const TSetFieldForm &form)
{
    QStringList out;
    for (std::size_t n = 1; n < form.SpeedButtons.size(); ++n)
        out << form.SpeedButtons[n]->text();
    return out;
}

TEST_F(LayoutTest, TheProviderWindowShowsTheTenSeededRows)
{
    auto form = open(layoutMember("providers"));
    EXPECT_EQ(form->windowTitle(), u8s("厂商资料字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 252));
    const QStringList shown = captions(*form);
    ASSERT_EQ(shown.size(), 22);
    EXPECT_EQ(shown.mid(0, 8), QStringList({u8s("厂商编号"), u8s("厂商名称"), u8s("未定义"), u8s("联系人员"),
                                            u8s("联系电话"), u8s("邮编"), u8s("厂商类别"), u8s("主管员工")}));
    EXPECT_EQ(shown[20], u8s("厂商地址"));
    EXPECT_EQ(shown[21], u8s("厂商备注"));
    EXPECT_FALSE(form->SpeedButtons[1]->isEnabled());
    EXPECT_FALSE(form->SpeedButtons[2]->isEnabled());
    // The region at slot 3 has no preview; the others stand in their slots.
    EXPECT_EQ(place(*form, "PROVIDER_RELATION_NAME", K::Plain), QRect(668, 10, 135, 20));
    EXPECT_EQ(place(*form, "PROVIDER_PHONE", K::Plain), QRect(63, 30, 135, 20));
    EXPECT_EQ(place(*form, "PROVIDER_TEXT_FIELD4", K::Plain), QRect(264, 30, 135, 20));
    EXPECT_EQ(place(*form, "PROVIDER_TEXT_FIELD4", K::ValueList).top(), 1000);
    EXPECT_EQ(place(*form, "PROVIDER_TEXT_FIELD1", K::ValueList), QRect(466, 30, 135, 20));
    EXPECT_EQ(place(*form, "PROVIDER_TEXT_FIELD1", K::Plain).top(), 1000);
    EXPECT_EQ(place(*form, "PROVIDER_EMPLOYEE_NAME", K::Picker), QRect(668, 30, 135, 20));
    EXPECT_EQ(place(*form, "PROVIDER_TEXT_NOTE", K::Plain).topLeft(), QPoint(63, 130));
    EXPECT_EQ(form->HintLabel->text(),
              u8s("字符字段6、地址字段和备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符"));
    EXPECT_EQ(form->HintLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    testhelpers::grabToPng(form.get(), "set_provider_field_form");
}

// An empty provider table: the buttons read the empty-table captions, slots 3 to 20 still
// open empty, the address and note slots with their defaults.
TEST_F(LayoutTest, AnEmptyProviderTableShowsItsCaptionsAndHandsDefaultsOnlyToAddressAndNote)
{
    db.exec("DELETE FROM SYS_PROVIDER_FIELD_TABLE");
    auto form = open(layoutMember("providers"));
    const QStringList shown = captions(*form);
    EXPECT_EQ(shown.mid(0, 9), QStringList({u8s("厂商编号"), u8s("厂商名称"), u8s("未定义"), u8s("未定义"),
                                            u8s("往来日期"), u8s("联系人员"), u8s("联系电话"), u8s("邮编"),
                                            u8s("未定义")}));
    EXPECT_EQ(shown[20], u8s("厂商地址"));
    EXPECT_EQ(shown[21], u8s("备注"));
    EXPECT_EQ(runSlot(*form, 5, kLook).handed, "||||||5");
    EXPECT_EQ(runSlot(*form, 21, kLook).handed, u8s("PROVIDER_ADD|厂商地址|String|T|120|80|21"));
    EXPECT_EQ(runSlot(*form, 22, kLook).handed, u8s("PROVIDER_TEXT_NOTE|备注|String|T|160|80|26"));
}

TEST_F(LayoutTest, TheProductWindowPlacesTheStoredRowsAndSwapsATextFieldsTwoControls)
{
    configure(EndProductFieldMember(), {{"ENDPRODUCT_ID", "产品编号", "T", 1},
                                        {"ENDPRODUCT_NAME", "产品名称", "T", 2},
                                        {"ENDPRODUCT_TEXT_FIELD3", "产地", "DT", 7},
                                        {"ENDPRODUCT_UNIT", "单位", "DT", 19},
                                        {"ENDPRODUCT_TEXT_NOTE", "备注", "T", 25}});
    auto form = open(layoutMember("products"));
    EXPECT_EQ(form->windowTitle(), u8s("产品字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 257));
    EXPECT_EQ(form->HintLabel->pos(), QPoint(155, 164));
    EXPECT_EQ(form->SpeedButtons[7]->text(), u8s("产地"));
    EXPECT_EQ(form->SpeedButtons[19]->text(), u8s("单位"));
    EXPECT_EQ(form->SpeedButtons[25]->text(), u8s("备注"));
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_FIELD3", K::ValueList), QRect(466, 30, 135, 20));
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_FIELD3", K::Plain).top(), 1000);
    // The unit's preview is a plain edit, 21 high.
    EXPECT_EQ(place(*form, "ENDPRODUCT_UNIT", K::Plain), QRect(466, 90, 135, 21));
    EXPECT_GE(place(*form, "ENDPRODUCT_UNIT", K::Picker).top(), 187);
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_NOTE", K::Plain), QRect(63, 130, 740, 20));
    testhelpers::grabToPng(form.get(), "set_end_product_field_form");

    const SlotResult result = runSlot(*form, 7, {nullptr, nullptr, "直接输入"});
    EXPECT_EQ(stored(EndProductFieldMember(), "ENDPRODUCT_TEXT_FIELD3"), u8s("ENDPRODUCT_TEXT_FIELD3|产地|T|7|50|20|否"));
    EXPECT_EQ(result.buttonCaption, u8s("产地"));
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_FIELD3", K::Plain), QRect(466, 30, 135, 20));
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_FIELD3", K::ValueList).top(), 1000);
}

// An empty product table: only the code and the note are in view; slot 1 hands its own
// defaults, and what it writes takes the kind table's widths.
TEST_F(LayoutTest, AnEmptyProductTableHandsTheCodeDefaultsAndWritesTheKindsWidths)
{
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
    auto form = open(layoutMember("products"));
    for (const QString &c : captions(*form))
        EXPECT_EQ(c, kUndefinedCaption);
    EXPECT_TRUE(form->PreviewControl("ENDPRODUCT_ID", K::Plain)->isVisible());
    EXPECT_TRUE(form->PreviewControl("ENDPRODUCT_TEXT_NOTE", K::Plain)->isVisible());
    EXPECT_FALSE(form->PreviewControl("ENDPRODUCT_NAME", K::Plain)->isVisible());
    EXPECT_EQ(runSlot(*form, 8, kLook).handed, "||||||8");
    EXPECT_EQ(runSlot(*form, 25, kLook).handed, u8s("ENDPRODUCT_TEXT_NOTE|备注|String|T|160|80|25"));
    const SlotResult code = runSlot(*form, 1, {});
    EXPECT_EQ(code.handed, u8s("ENDPRODUCT_ID|产品编号|String|T|20|13|1"));
    EXPECT_EQ(stored(EndProductFieldMember(), "ENDPRODUCT_ID"), u8s("ENDPRODUCT_ID|产品编号|T|1|50|20|否"));
    EXPECT_EQ(code.buttonCaption, u8s("产品编号"));
}

TEST_F(LayoutTest, TheAffairWindowPlacesItsFourRowsInSlotsOneToTwentyAndTheNoteRow)
{
    ProviderDemandTitle = u8s("往来事务");
    auto form = open(layoutMember("affairs"));
    EXPECT_EQ(form->windowTitle(), u8s("往来事务资料字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 227));
    QStringList expected;
    for (int n = 1; n <= 21; ++n)
        expected << kUndefinedCaption;
    expected[0] = u8s("事务日期");
    expected[1] = u8s("事务名称");
    expected[4] = u8s("处理结果");
    expected[20] = u8s("备注");
    EXPECT_EQ(captions(*form), expected);
    EXPECT_EQ(place(*form, "DEMAND_DATE_FIELD1", K::Date), QRect(63, 10, 135, 20));
    EXPECT_EQ(place(*form, "DEMAND_NAME", K::Plain), QRect(264, 10, 135, 20));
    EXPECT_EQ(place(*form, "DEMAND_TEXT_FIELD11", K::Plain), QRect(63, 30, 135, 20));
    EXPECT_EQ(place(*form, "DEMAND_TEXT_FIELD11", K::ValueList).top(), 1000);
    EXPECT_EQ(place(*form, "DEMAND_TEXT_NOTE", K::Plain), QRect(63, 109, 740, 20));
    EXPECT_EQ(form->SpeedButtons[21]->geometry(), QRect(0, 110, 65, 20));

    // Slot 1 is an ordinary slot here: a new field there is placed at once.
    runSlot(*form, 1, {"开始日期", "2日期字段"});
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("开始日期"));
    EXPECT_EQ(place(*form, "DEMAND_DATE_FIELD2", K::Date), QRect(63, 10, 135, 20));
    EXPECT_EQ(stored(ProviderDemandFieldMember(), "DEMAND_DATE_FIELD1"), "");
}

TEST_F(LayoutTest, TheContactWindowPlacesTheFirstUseRowsAndPlacesOnlySlotsThreeToTwentyAgain)
{
    auto form = open(layoutMember("contacts"));
    EXPECT_EQ(form->windowTitle(), u8s("厂商联系人员资料字段设置窗口"));
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("姓名"));
    EXPECT_EQ(form->SpeedButtons[2]->text(), u8s("性别"));
    EXPECT_EQ(form->SpeedButtons[7]->text(), u8s("办公地址"));
    EXPECT_EQ(place(*form, "TRUCK_NAME", K::Plain), QRect(63, 10, 135, 20));
    EXPECT_EQ(place(*form, "TRUCK_TEXT_FIELD1", K::ValueList), QRect(264, 10, 135, 20));
    EXPECT_EQ(place(*form, "TRUCK_DATE_FIELD1", K::Date), QRect(466, 10, 135, 20));
    EXPECT_EQ(place(*form, "TRUCK_TEXT_NOTE", K::Plain), QRect(63, 109, 740, 20));
    // Button 1 reads slot 1's row by its order.
    EXPECT_EQ(runSlot(*form, 1, kLook).handed, u8s("TRUCK_NAME|姓名|String|T|160|15|1"));
    // Slot 2 takes only the caption after OK; slot 8 places its new field.
    runSlot(*form, 2, {"称谓"});
    EXPECT_EQ(form->SpeedButtons[2]->text(), u8s("称谓"));
    runSlot(*form, 8, {"手机", "5字符字段"});
    EXPECT_EQ(place(*form, "TRUCK_TEXT_FIELD5", K::Plain), QRect(668, 30, 135, 20));
}

// An empty contact table: the slots read no row for the whole showing. Slots 6, 7 and 9
// suggest their fields, but never one that another slot took meanwhile (the dialog would take
// it for the slot's own field and remove that slot's row); a slot visited again starts from
// its values for an empty table, so a second field there adds a row beside the first.
TEST_F(LayoutTest, AnEmptyContactTableReadsNoRowAndNeverSuggestsATakenField)
{
    db.exec("DELETE FROM SYS_PROVIDER_TRUCK_FIELD_TABLE");
    auto form = open(layoutMember("contacts"));
    for (const QString &c : captions(*form))
        EXPECT_EQ(c, kUndefinedCaption);
    EXPECT_FALSE(form->PreviewControl("TRUCK_TEXT_NOTE", K::Plain)->isVisible());
    EXPECT_EQ(runSlot(*form, 6, kLook).handed, u8s("TRANSACT_DATE_TIME|结束时间|String|T|20|13|6"));
    EXPECT_EQ(runSlot(*form, 9, kLook).handed, u8s("TRUCK_TEXT_FIELD2|处理结果|String|T|50|40|9"));
    EXPECT_EQ(runSlot(*form, 21, kLook).handed, u8s("TRUCK_TEXT_NOTE|备注|String|T|160|80|21"));

    runSlot(*form, 3, {"性别", "1字符字段"});
    ASSERT_EQ(stored(ProviderTruckFieldMember(), "TRUCK_TEXT_FIELD1"), u8s("TRUCK_TEXT_FIELD1|性别|T|3|50|20|否"));
    const SlotResult seven = runSlot(*form, 7, {"部门", "3字符字段"});
    EXPECT_EQ(seven.handed, "||||||7");
    EXPECT_EQ(stored(ProviderTruckFieldMember(), "TRUCK_TEXT_FIELD1"), u8s("TRUCK_TEXT_FIELD1|性别|T|3|50|20|否"));
    EXPECT_EQ(runSlot(*form, 3, kLook).handed, "||||||3");
    const SlotResult again = runSlot(*form, 7, {"职务", "2字符字段"});
    EXPECT_EQ(again.handed, "||||||7");
    EXPECT_EQ(allRows(ProviderTruckFieldMember()),
              QStringList({u8s("TRUCK_TEXT_FIELD1|性别|T|3|50|20|否"), u8s("TRUCK_TEXT_FIELD2|职务|T|7|50|20|否"),
                           u8s("TRUCK_TEXT_FIELD3|部门|T|7|50|20|否")}));
}

// Whether a slot reads its row is decided once, as the window shows: over rows, a row written
// while the window is open is read; over an empty table, no row is read for that showing.
TEST_F(LayoutTest, ASlotReadsItsRowOnlyWhenTheTableHeldRowsAtTheShow)
{
    for (const LayoutMember &m : layoutMembers()) {
        SCOPED_TRACE(m.name);
        const QString table = m.member().ConfigTable;
        auto write = [&] {
            db.exec(QStringLiteral("DELETE FROM %1 WHERE FIELD_ORDER = 10").arg(table));
            db.exec(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
                                   "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) "
                                   "VALUES ('X_FIELD', 'X', 'String', 50, 20, 'T', '否', 10)")
                        .arg(table));
        };
        const int button = m.member().ButtonOfSlot(10);
        ASSERT_GT(button, 0);
        auto withRows = open(m);
        write();
        EXPECT_EQ(runSlot(*withRows, button, kLook).handed, "X_FIELD|X|String|T|50|20|10");
        withRows.reset();
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        auto empty = open(m);
        write();
        EXPECT_EQ(runSlot(*empty, button, kLook).handed, "||||||10");
    }
}

TEST_F(LayoutTest, TheQuoteWindowShowsTheProductTypeOnItsLockedSlotTwo)
{
    auto form = open(layoutMember("quotes"));
    EXPECT_EQ(form->windowTitle(), u8s("厂商产品报价字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 242));
    EXPECT_FALSE(form->SpeedButtons[2]->isEnabled());
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("报价日期"));
    EXPECT_EQ(form->SpeedButtons[2]->text(), u8s("产品类别"));
    EXPECT_EQ(form->SpeedButtons[5]->text(), u8s("单位"));
    EXPECT_EQ(form->SpeedButtons[21]->text(), u8s("备注"));
    EXPECT_EQ(stored(ProviderQuoteFieldMember(), "ENDPRODUCT_TYPE_NAME"),
              u8s("ENDPRODUCT_TYPE_NAME|产品类别|BS|2|20|20|"));
    EXPECT_EQ(place(*form, "ENDPRODUCT_TYPE_NAME", K::Picker), QRect(264, 10, 135, 20));
    EXPECT_EQ(place(*form, "ENDPRODUCT_QUOTE_DATE", K::Date), QRect(63, 10, 135, 20));
    EXPECT_EQ(place(*form, "ENDPRODUCT_QUOTE_PRICE", K::Number), QRect(264, 30, 135, 20));
    EXPECT_EQ(place(*form, "ENDPRODUCT_UNIT", K::Plain), QRect(63, 30, 135, 21));
    EXPECT_GE(place(*form, "ENDPRODUCT_UNIT", K::Picker).top(), 172);
    EXPECT_EQ(place(*form, "ENDPRODUCT_TEXT_NOTE", K::Plain), QRect(63, 109, 740, 20));
    // The quote date kept in slot 5 captions both buttons and stands in slot 5.
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER = 9 WHERE FIELD_NAME = 'ENDPRODUCT_TEXT_NOTE'");
    db.exec("DELETE FROM SYS_PENDPRODUCT_FIELD_TABLE WHERE FIELD_ORDER = 5");
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER = 5 WHERE FIELD_NAME = 'ENDPRODUCT_QUOTE_DATE'");
    auto moved = open(layoutMember("quotes"));
    EXPECT_EQ(moved->SpeedButtons[1]->text(), u8s("报价日期"));
    EXPECT_EQ(moved->SpeedButtons[5]->text(), u8s("报价日期"));
    EXPECT_EQ(place(*moved, "ENDPRODUCT_QUOTE_DATE", K::Date), QRect(63, 30, 135, 20));
    EXPECT_EQ(moved->SpeedButtons[9]->text(), kUndefinedCaption);
    EXPECT_EQ(place(*moved, "ENDPRODUCT_TEXT_NOTE", K::Plain), QRect(63, 109, 740, 20));
    // Slot 1 reads the quote date by name; standing in slot 5, it is refused there by the
    // one-slot-per-field rule, which holds in every slot.
    const SlotResult date = runSlot(*moved, 1, {"日期"});
    EXPECT_EQ(date.handed, u8s("ENDPRODUCT_QUOTE_DATE|报价日期|Date|D|0|10|1"));
    EXPECT_TRUE(date.stayedOpen);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("该字段已被定义为：报价日期\r\n不能重复定义")});
    EXPECT_EQ(stored(ProviderQuoteFieldMember(), "ENDPRODUCT_QUOTE_DATE"),
              u8s("ENDPRODUCT_QUOTE_DATE|报价日期|D|5|0|10|"));
    EXPECT_EQ(moved->SpeedButtons[5]->text(), u8s("报价日期"));
}

// The previews show places only, yet their plain edits take the focus: by Tab, or by a click
// only for the edits each member names; the button edits (and the provider's phone) are
// disabled.
TEST_F(LayoutTest, ThePreviewsPlainEditsTakeTheFocusAndTheirButtonEditsAreOff)
{
    struct Case { const char *member, *tabbed, *clicked, *date; };
    const Case cases[] = {
        {"providers", "PROVIDER_TEXT_FIELD4", "PROVIDER_RELATION_NAME", "PROVIDER_DATE_FIELD1"},
        {"contacts", "TRUCK_NAME", "TRUCK_NUMBER_FIELD1", "TRUCK_DATE_FIELD1"},
        {"affairs", "DEMAND_NAME", "DEMAND_NUMBER_FIELD1", "DEMAND_DATE_FIELD1"},
        {"quotes", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_DATE_FIELD1"},
        {"products", "ENDPRODUCT_TEXT_FIELD1", "ENDPRODUCT_NUMBER_FIELD1", "ENDPRODUCT_DATE_FIELD1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        const LayoutMember &m = layoutMember(c.member);
        configure(m.member(), {{c.tabbed, "甲", "T", 5}, {c.clicked, "乙", "T", 6}, {c.date, "丙", "D", 7}});
        auto form = open(m);
        QWidget *tabbed = form->PreviewControl(QString::fromLatin1(c.tabbed), K::Plain);
        if (!tabbed)
            tabbed = form->PreviewControl(QString::fromLatin1(c.tabbed), K::Number);
        QWidget *clicked = form->PreviewControl(QString::fromLatin1(c.clicked), K::Plain);
        if (!clicked || !clicked->isVisible())
            clicked = form->PreviewControl(QString::fromLatin1(c.clicked), K::Number);
        QWidget *date = form->PreviewControl(QString::fromLatin1(c.date), K::Date);
        ASSERT_TRUE(tabbed && clicked && date);
        ASSERT_TRUE(tabbed->isVisible() && clicked->isVisible() && date->isVisible());
        EXPECT_EQ(tabbed->focusPolicy(), Qt::StrongFocus);
        EXPECT_EQ(clicked->focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(date->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(date->isEnabled());
    }
    // The provider's phone is shown disabled; its number edit stands at left 64.
    configure(ProviderFieldMember(), {{"PROVIDER_ID", "编号", "T", 1}, {"PROVIDER_PHONE", "电话", "T", 5}});
    auto providers = open(layoutMember("providers"));
    EXPECT_FALSE(providers->PreviewControl("PROVIDER_PHONE", K::Plain)->isEnabled());
    EXPECT_EQ(place(*providers, "PROVIDER_ID", K::Plain), QRect(64, 10, 135, 20));
}

// A dialog closed with 关闭 writes nothing and still counts as a visit.
TEST_F(LayoutTest, ACancelledDialogChangesNothingButIsAVisit)
{
    for (const LayoutMember &m : layoutMembers()) {
        const QStringList before = allRows(m.member());
        auto form = open(m);
        const QString caption = form->SpeedButtons[12]->text();
        testhelpers::whenModalShown([](QDialog *d) {
            static_cast<TSelectFieldForm *>(d)->QXEdit1->setText(u8s("新"));
            static_cast<TSelectFieldForm *>(d)->Button_Close->click();
        });
        form->SpeedButtons[12]->click();
        EXPECT_TRUE(form->Changed) << m.name;
        EXPECT_EQ(form->SpeedButtons[12]->text(), caption) << m.name;
        EXPECT_EQ(allRows(m.member()), before) << m.name;
    }
}

// The hint's type: the window's own 13 pixels, the affair window's hint 12.
TEST_F(LayoutTest, EachWindowsHintStandsInItsOwnType)
{
    const std::pair<const char *, int> cases[] = {
        {"products", 13}, {"providers", 13}, {"contacts", 13}, {"affairs", 12}};
    for (const auto &[name, pixels] : cases) {
        auto form = open(layoutMember(name));
        EXPECT_EQ(form->font().pixelSize(), 13) << name;
        EXPECT_EQ(form->HintLabel->font().pixelSize(), pixels) << name;
    }
}

} // namespace
