// The slot dialogs of the product, provider, contact, affair and quote layouts, opened from
// their settings windows' buttons as the administrator does: each refusal with its message and
// nothing written, what each accepted dialog writes, and a write the engine refuses.
#include "LayoutTestSupport.h"
#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"

namespace {

// One slot-dialog scenario. The two outcomes share the struct: a refused case gives a message and
// leaves field and row null, an accepted one passes nullptr as the message and names the row it
// expects. The test reads field and row only when message is null, so an accepted case must fill
// both.
struct DialogCase
{
    // Looked up by layoutMember, which throws std::logic_error for a name that is not in
    // layoutMembers.
    const char *member;
    // Index into SpeedButtons, counted from 1. It need not equal the stored slot: the provider's
    // button 22 writes FIELD_ORDER 26.
    int button;
    // Filled by position: caption, kind, mode, sort, byEsc, cancel. An empty caption clears the
    // edit, while nullptr leaves the shown caption alone, so {""} and {} are different inputs.
    SlotInput input;
    const char *message;  // nullptr: accepted
    // Also the search key for stored, which matches the name plus '|', so ENDPRODUCT_TEXT_FIELD1
    // does not pick up a row of ENDPRODUCT_TEXT_FIELD12.
    const char *field;    // accepted: the row written, as allRows shows it
    const char *row;
};

// GoogleTest prints a failing parameter through this operator, which it finds because it stands in
// the same namespace as the struct. The kind is often null, and streaming a null const char * is
// undefined, hence the fallback to an empty string.
std::ostream &operator<<(std::ostream &os, const DialogCase &c)
{
    return os << c.member << " button " << c.button << " " << (c.input.kind ? c.input.kind : "");
}

// Joins the seeded fixture with the parameter. GoogleTest constructs a new fixture for each case,
// so the LayoutTest constructor seeds the layouts again before each one.
class SlotDialogCases : public LayoutTest, public ::testing::WithParamInterface<DialogCase>
{
};

// Drives one case through a real button click and compares the table, the messages and the button
// caption afterwards. A refusal must leave all rows as they were; an acceptance is judged by the
// one row it names.
TEST_P(SlotDialogCases, RefusalsWriteNothingAndAcceptedSlotsWriteTheKindsValues)
{
    const DialogCase &c = GetParam();
    const LayoutMember &m = layoutMember(c.member);
    // Taken before the window opens, so a row changed merely by showing the window would also
    // break the comparison below.
    const QStringList before = allRows(m.member());
    auto form = open(m);
    const QString captionBefore = form->SpeedButtons[std::size_t(c.button)]->text();
    const SlotResult result = runSlot(*form, c.button, c.input);
    // Holds for refusals too: opening the dialog counts as a visit whatever comes of it.
    EXPECT_TRUE(result.changed);
    if (c.message) {
        // The whole list is compared, so exactly one message may appear. This makes the order of
        // the dialog's checks visible: input that breaks two rules must report just the first.
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
        // runSlot notes this before it closes the dialog with 关闭, so the row comparison that
        // follows also covers that closing.
        EXPECT_TRUE(result.stayedOpen);
        EXPECT_EQ(allRows(m.member()), before);
        EXPECT_EQ(result.buttonCaption, captionBefore);
    } else {
        // The texts are streamed so that an unexpected refusal shows its reason in the failure
        // output.
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
        EXPECT_FALSE(result.stayedOpen);
        EXPECT_EQ(stored(m.member(), c.field), u8s(c.row));
        // The caption is the second part of the expected row: "ENDPRODUCT_ID|编号|T|1|50|20|否"
        // splits to 编号. A caption containing '|' would break this.
        EXPECT_EQ(result.buttonCaption, QString(u8s(c.row).split('|')[1]));
    }
}

// The refusal for an empty caption in a key slot. In a slot that is not a key the same input
// deletes the row instead, as ClearingAFreeSlotDeletesItsRow shows.
const char *kKey = "该字段是关键字段,必须输入字段名称";

// The requested mode does not always win. For a text kind 选择输入 is stored as DT, but the contact's
// date asked for 直接输入 is stored as D, the affair's number asked for 选择输入 as T, and the provider's
// 主管 slot asked for 直接输入 as DT. The last column is the sort flag; runSlot can tick the box but
// does not untick it, so 主管 expects 是 although its input leaves sort false. Inputs ending in
// "false, true" leave by Esc, which saves just as OK does.
INSTANTIATE_TEST_SUITE_P(
    EveryMember, SlotDialogCases,
    ::testing::Values(
        // Products: the code and note are keys and bound to their slots.
        DialogCase{"products", 1, {""}, kKey},
        DialogCase{"products", 25, {""}, kKey},
        DialogCase{"products", 24, {"说明", "产品备注字段"}, "最后一个字段才能是\"备注字段\""},
        DialogCase{"products", 8, {"货号", "产品编号字段"}, "第一个字段才能是\"产品编号字段\""},
        DialogCase{"products", 8, {"颜色", "7字符字段"}, "字段类别错误"},
        DialogCase{"products", 8, {"品名", "产品名称字段"}, "该字段已被定义为：产品名称\r\n不能重复定义"},
        DialogCase{"products", 8, {"产品名称", "1字符字段"}, "字段名称重复"},
        // The kind is checked before the caption.
        DialogCase{"products", 8, {"产品名称", "7字符字段"}, "字段类别错误"},
        DialogCase{"products", 8, {"颜色"}, "必须选择一个字段"},
        DialogCase{"products", 8, {"颜色", "1字符字段", ""}, "必须选择输入方式"},
        // The widths come from the kind table, whatever the slot held.
        DialogCase{"products", 1, {"编号"}, nullptr, "ENDPRODUCT_ID", "ENDPRODUCT_ID|编号|T|1|50|20|否"},
        DialogCase{"products", 6, {"计量单位"}, nullptr, "ENDPRODUCT_UNIT", "ENDPRODUCT_UNIT|计量单位|DT|6|10|10|否"},
        DialogCase{"products", 8, {"颜色", "1字符字段", "选择输入", true}, nullptr,
                   "ENDPRODUCT_TEXT_FIELD1", "ENDPRODUCT_TEXT_FIELD1|颜色|DT|8|50|20|是"},
        DialogCase{"products", 9, {"产地", "5字符字段", nullptr, false, true}, nullptr,
                   "ENDPRODUCT_TEXT_FIELD5", "ENDPRODUCT_TEXT_FIELD5|产地|T|9|160|20|否"},
        // Providers: typed kinds, the empty item, the name and note slots.
        DialogCase{"providers", 9, {"网址", "7字符字段"}, nullptr, "PROVIDER_TEXT_FIELD7",
                   "PROVIDER_TEXT_FIELD7|网址|T|9|50|20|否"},
        DialogCase{"providers", 10, {"开户", "4日期字段"}, nullptr, "PROVIDER_DATE_FIELD4",
                   "PROVIDER_DATE_FIELD4|开户|D|10|0|10|否"},
        DialogCase{"providers", 9, {"网址", ""}, "必须选择一个字段"},
        DialogCase{"providers", 9, {"简称", "名称字段"}, "第二个字段才能是\"名称字段\""},
        DialogCase{"providers", 9, {"说明", "备注字段"}, "最后一个字段才能是\"备注字段\""},
        DialogCase{"providers", 9, {"编码", "编号字段"}, "第一个字段才能是\"编号字段\""},
        DialogCase{"providers", 9, {"网址", "13字符字段"}, "字段类别错误"},
        DialogCase{"providers", 9, {"厂商名称", "13字符字段"}, "字段类别错误"},
        DialogCase{"providers", 9, {"厂商名称", "1字符字段"}, "字段名称重复"},
        DialogCase{"providers", 21, {""}, kKey},
        DialogCase{"providers", 22, {""}, kKey},
        DialogCase{"providers", 8, {"主管", nullptr, "直接输入"}, nullptr, "PROVIDER_EMPLOYEE_NAME",
                   "PROVIDER_EMPLOYEE_NAME|主管|DT|8|20|20|是"},
        DialogCase{"providers", 22, {"说明", nullptr, nullptr, false, true}, nullptr,
                   "PROVIDER_TEXT_NOTE", "PROVIDER_TEXT_NOTE|说明|T|26|160|80|否"},
        // Contacts: the code only in slot 1, the note only in 21 and a key.
        DialogCase{"contacts", 9, {"编码", "编号字段"}, "第一个字段才能是\"编号字段\""},
        DialogCase{"contacts", 9, {"说明", "备注字段"}, "最后一个字段才能是\"备注字段\""},
        DialogCase{"contacts", 21, {""}, kKey},
        DialogCase{"contacts", 9, {"姓名", "13字符字段"}, "字段类别错误"},
        DialogCase{"contacts", 9, {"姓名", "1字符字段"}, "字段名称重复"},
        DialogCase{"contacts", 9, {"纪念日", "2日期字段", "直接输入"}, nullptr, "TRUCK_DATE_FIELD2",
                   "TRUCK_DATE_FIELD2|纪念日|D|9|0|10|否"},
        DialogCase{"contacts", 10, {"邮箱", "12字符字段", "选择输入"}, nullptr, "TRUCK_TEXT_FIELD12",
                   "TRUCK_TEXT_FIELD12|邮箱|DT|10|160|20|否"},
        // Affairs.
        DialogCase{"affairs", 9, {"编码", "编号字段"}, "第一个字段才能是\"编号字段\""},
        DialogCase{"affairs", 9, {"说明", "备注字段"}, "最后一个字段才能是\"备注字段\""},
        DialogCase{"affairs", 21, {""}, kKey},
        // Here the caption is checked before the kind.
        DialogCase{"affairs", 9, {"事务名称", "乱写字段"}, "字段名称重复"},
        DialogCase{"affairs", 1, {"编码", "编号字段"}, nullptr, "DEMAND_ID", "DEMAND_ID|编码|T|1|60|13|否"},
        DialogCase{"affairs", 9, {"金额", "1数据字段", "选择输入"}, nullptr, "DEMAND_NUMBER_FIELD1",
                   "DEMAND_NUMBER_FIELD1|金额|T|9|0|10|否"},
        // Quotes: the date and note bound to their slots and keys, the name a key.
        DialogCase{"quotes", 9, {"日期", "报价日期字段"}, "第一个字段才能是\"报价日期字段\""},
        DialogCase{"quotes", 9, {"说明", "报价备注字段"}, "最后一个字段才能是\"报价备注字段\""},
        DialogCase{"quotes", 1, {""}, kKey},
        DialogCase{"quotes", 3, {""}, kKey},
        DialogCase{"quotes", 21, {""}, kKey},
        DialogCase{"quotes", 1, {"日期"}, nullptr, "ENDPRODUCT_QUOTE_DATE",
                   "ENDPRODUCT_QUOTE_DATE|日期|D|1|10|10|否"},
        DialogCase{"quotes", 3, {"品名", nullptr, "选择输入"}, nullptr, "ENDPRODUCT_NAME",
                   "ENDPRODUCT_NAME|品名|DT|3|50|20|否"},
        DialogCase{"quotes", 8, {"产地", "1字符字段", "选择输入"}, nullptr, "ENDPRODUCT_TEXT_FIELD1",
                   "ENDPRODUCT_TEXT_FIELD1|产地|DT|8|50|20|否"}));

// A slot cleared in its dialog: the row goes, the button reads "未定义".
TEST_F(LayoutTest, ClearingAFreeSlotDeletesItsRow)
{
    // Slot 1 of the contacts is no key, unlike slot 1 of the products and quotes, so it may be
    // emptied.
    auto form = open(layoutMember("contacts"));
    const SlotResult result = runSlot(*form, 1, {""});
    EXPECT_FALSE(result.stayedOpen);
    EXPECT_EQ(result.buttonCaption, kUndefinedCaption);
    // stored returns a null QString when no row matches, and Qt compares that equal to "".
    EXPECT_EQ(stored(ProviderTruckFieldMember(), "TRUCK_NAME"), "");
}

// Per member: a slot whose new row the engine refuses keeps its former row; the refusal
// reaches the exception handler and the dialog stays open.
TEST_F(LayoutTest, ARefusedWriteLeavesEverySlotsFormerRow)
{
    // The handler is application-wide. It has to be in place before the first refused write and is
    // taken out again after the loop.
    InstallAppExceptionHandler();
    struct Case { const char *member; int button; const char *kind; const char *field; };
    // Each slot already holds a row of the named field, and the typed kind belongs to a different
    // field, so saving means replacing one row by another.
    for (const Case &c : {Case{"products", 3, "1字符字段", "ENDPRODUCT_STANDARD"},
                          Case{"providers", 6, "2字符字段", "PROVIDER_TEXT_FIELD4"},
                          Case{"contacts", 5, "5字符字段", "TRUCK_TEXT_FIELD3"},
                          Case{"affairs", 5, "5字符字段", "DEMAND_TEXT_FIELD11"},
                          Case{"quotes", 4, "1字符字段", "ENDPRODUCT_STANDARD"}}) {
        const LayoutMember &m = layoutMember(c.member);
        // Refuses inserts but lets deletes through. SQLite's ABORT undoes just the failing
        // statement, so a former row deleted ahead of the insert would stay lost unless the save
        // as a whole is rolled back.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT "
                               "RAISE(ABORT, 'refused'); END")
                    .arg(m.member().ConfigTable));
        const QStringList before = allRows(m.member());
        // The responder gathers messages across the loop; without this, value(0) below would be
        // the first case's message.
        boxes.clear();
        auto form = open(m);
        const QString caption = form->SpeedButtons[std::size_t(c.button)]->text();
        const SlotResult result = runSlot(*form, c.button, {"新字段", c.kind});
        // value(0) yields an empty string when no box appeared, so a missing message fails the
        // check instead of reading past the list.
        EXPECT_EQ(boxes.texts().value(0), u8s("数据库操作错误")) << c.member;
        // The failure is reported by the exception handler alone, without a second message about
        // saving.
        EXPECT_FALSE(boxes.texts().contains(u8s("设置保存错误"))) << c.member;
        EXPECT_TRUE(result.stayedOpen) << c.member;
        EXPECT_EQ(result.buttonCaption, caption) << c.member;
        EXPECT_EQ(allRows(m.member()), before) << c.member;
        // Guards the comparison above, which would also pass if the slot had held no row from the
        // start.
        EXPECT_NE(stored(m.member(), c.field), "") << c.member;
        // The next round creates a trigger of the same name, which SQLite refuses while this one
        // exists. The checks in the loop are EXPECTs, so a failed one still gets here.
        db.exec("DROP TRIGGER refuse");
    }
    // An empty handler removes the installed one, so that it does not outlive this test in the
    // same process.
    ui::Application::setExceptionHandler({});
}

// How a slot holding each kind is shown: the kind, and which boxes are open.
TEST_F(LayoutTest, EachSlotsDialogShowsItsKindWithTheBoxesItAllows)
{
    // Gives provider slot 6 a field whose kind can be typed but is not listed in the box. The
    // slot's case below therefore expects an empty kind with both boxes open.
    db.execValues("UPDATE SYS_PROVIDER_FIELD_TABLE SET FIELD_NAME = 'PROVIDER_TEXT_FIELD8' "
                  "WHERE FIELD_NAME = 'PROVIDER_TEXT_FIELD4'", {});
    // The dates, numbers and codes the default rows leave out.
    struct Extra { const char *table, *field, *type, *find; int slot; };
    // Written straight to the tables, past the dialog's own checks. The caption is the last six
    // characters of the field name, so the three product rows all read FIELD1.
    for (const Extra &e : {Extra{"SYS_ENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_DATE_FIELD1", "Date", "D", 8},
                           Extra{"SYS_ENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_NUMBER_FIELD1", "Float", "T", 9},
                           Extra{"SYS_ENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_TEXT_FIELD1", "String", "DT", 10},
                           Extra{"SYS_PROVIDER_FIELD_TABLE", "PROVIDER_DATE_FIELD1", "Date", "D", 9},
                           Extra{"SYS_PROVIDER_FIELD_TABLE", "PROVIDER_NUMBER_FIELD1", "Float", "T", 10},
                           Extra{"SYS_PROVIDER_TRUCK_FIELD_TABLE", "TRUCK_NUMBER_FIELD1", "Float", "T", 9},
                           Extra{"SYS_PROVIDER_TRUCK_FIELD_TABLE", "TRUCK_ID", "String", "T", 10}})
        db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                     "FIELD_ORDER) VALUES (?, ?, ?, ?, ?)")
                          .arg(QLatin1String(e.table)),
                      {QString::fromLatin1(e.field), QString::fromLatin1(e.field).right(6), QString::fromLatin1(e.type),
                       QString::fromLatin1(e.find), e.slot});
    // The kind and mode texts the dialog must show on opening, and whether each box is enabled.
    struct Case { const char *member; int button; const char *kind; const char *mode; bool kindOpen, modeOpen; };
    // The members differ for like fields: a number locks the mode for products and providers but
    // leaves it open for contacts, and the quote's product name locks the kind while its mode
    // stays free.
    for (const Case &c : {Case{"products", 1, "产品编号字段", "直接输入", false, false},
                          Case{"products", 2, "产品名称字段", "直接输入", true, false},
                          Case{"products", 4, "产品价格字段", "直接输入", true, false},
                          Case{"products", 6, "产品单位字段", "选择输入", true, false},
                          Case{"products", 25, "产品备注字段", "直接输入", false, false},
                          Case{"products", 3, "产品规格字段", "直接输入", true, false},
                          Case{"products", 5, "1库存数量字段", "直接输入", true, false},
                          Case{"products", 8, "1日期字段", "选择输入", true, false},
                          Case{"products", 9, "1数据字段", "直接输入", true, false},
                          Case{"products", 10, "1字符字段", "选择输入", true, true},
                          Case{"providers", 3, "", "直接输入", true, true}, // the region: no kind of the dialog
                          Case{"providers", 5, "电话字段", "直接输入", true, false},
                          Case{"providers", 9, "1日期字段", "选择输入", true, false},
                          Case{"providers", 10, "1数据字段", "直接输入", true, false},
                          Case{"providers", 22, "备注字段", "直接输入", false, false},
                          Case{"contacts", 2, "1字符字段", "选择输入", true, true},
                          Case{"contacts", 9, "1数据字段", "直接输入", true, true},
                          Case{"contacts", 10, "编号字段", "直接输入", true, false},
                          Case{"providers", 4, "联系人员字段", "直接输入", true, false},
                          Case{"providers", 6, "", "直接输入", true, true}, // typed-only kind
                          Case{"providers", 7, "1字符字段", "选择输入", true, true},
                          Case{"providers", 8, "主管员工字段", "直接输入", true, false},
                          Case{"providers", 21, "地址字段", "直接输入", false, false},
                          Case{"contacts", 1, "名称字段", "直接输入", true, false},
                          Case{"contacts", 3, "1日期字段", "选择输入", true, false},
                          Case{"contacts", 21, "备注字段", "直接输入", false, false},
                          Case{"quotes", 1, "报价日期字段", "选择输入", false, false},
                          Case{"quotes", 3, "产品名称字段", "直接输入", false, true},
                          Case{"quotes", 5, "产品单位字段", "选择输入", true, false}}) {
        auto form = open(layoutMember(c.member));
        // The empty input changes nothing and presses OK. The compared values were captured before
        // that press, but the press may save the slot, and the cases share one database; no
        // member's button is listed twice, so no case reopens a slot already saved.
        const SlotResult result = runSlot(*form, c.button, {});
        EXPECT_EQ(result.kindShown, u8s(c.kind)) << c.member << c.button;
        EXPECT_EQ(result.modeShown, u8s(c.mode)) << c.member << c.button;
        EXPECT_EQ(result.kindOpen, c.kindOpen) << c.member << c.button;
        EXPECT_EQ(result.modeOpen, c.modeOpen) << c.member << c.button;
    }
}

// The input mode after a change of kind follows each member's own rules.
TEST_F(LayoutTest, ChangingTheKindLocksOrFreesTheInputModeByTheMembersRules)
{
    // A null mode marks a kind that leaves the choice to the user; then just the enabled state is
    // checked.
    struct Case { const char *member; const char *kind; const char *mode; bool open; };
    for (const Case &c : {Case{"products", "1日期字段", "选择输入", false},
                          Case{"products", "产品规格字段", "直接输入", false},
                          Case{"products", "库存下限字段", "直接输入", false},
                          Case{"products", "产品单位字段", "选择输入", false},
                          Case{"products", "3字符字段", nullptr, true},
                          Case{"providers", "名称字段", "直接输入", false},
                          Case{"providers", "7字符字段", nullptr, true},
                          Case{"contacts", "1时间字段", "选择输入", false},
                          Case{"contacts", "名称字段", "直接输入", false},
                          Case{"affairs", "2时间字段", "选择输入", false},
                          Case{"quotes", "1产品数量字段", "直接输入", false},
                          Case{"quotes", "含库存", "直接输入", false},
                          Case{"quotes", "报价备注字段", "直接输入", false}}) {
        auto form = open(layoutMember(c.member));
        // Set up before the click below, because the dialog runs modally inside that click.
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            // Typing into the editable box, rather than picking an item, also reaches kinds the
            // list leaves out, and the mode box must follow the text at once.
            dialog->QXComboBox1->setEditText(u8s(c.kind));
            if (c.mode) {
                EXPECT_EQ(dialog->QXComboBox2->currentText(), u8s(c.mode)) << c.member << c.kind;
            }
            EXPECT_EQ(dialog->QXComboBox2->isEnabled(), c.open) << c.member << c.kind;
            // Leaving with 关闭 writes nothing, so the next case of the same member opens over
            // unchanged rows.
            dialog->Button_Close->click();
        });
        form->SpeedButtons[12]->click();
    }
}

// The provider's kind box lists its 19 kinds and an empty item, not the typed ones.
TEST_F(LayoutTest, TheProviderKindBoxEndsWithAnEmptyItemAndHidesTheTypedKinds)
{
    auto form = open(layoutMember("providers"));
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *dialog = qobject_cast<TSelectFieldForm *>(d);
        ASSERT_NE(dialog, nullptr);
        // Must hold before the items are read: itemText gives an empty string for an index out of
        // range, so the check of item 19 would pass without any such item. The 19 kinds take
        // indexes 0 to 18.
        ASSERT_EQ(dialog->QXComboBox1->count(), 20);
        EXPECT_EQ(dialog->QXComboBox1->itemText(18), u8s("主管员工字段"));
        // Choosing no kind is refused on OK: the case typing "" into provider slot 9 expects
        // 必须选择一个字段.
        EXPECT_EQ(dialog->QXComboBox1->itemText(19), "");
        // Not listed, yet accepted when typed: the 网址 case above stores it as
        // PROVIDER_TEXT_FIELD7.
        EXPECT_EQ(dialog->QXComboBox1->findText(u8s("7字符字段")), -1);
        dialog->Button_Close->click();
    });
    form->SpeedButtons[12]->click();
}

} // namespace
