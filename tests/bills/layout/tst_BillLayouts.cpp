// The purchase and sale bill header and line layout windows and their slot dialogs, opened as
// the bill lists open them: the dialog's refusals and what it writes, and the preview.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"
#include "bills/layout/BillLayoutFormsUnit.h"
#include "bills/layout/BillLayoutMembersUnit.h"
#include "component/controls/QXEditUnit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

// googletest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one; inside the anonymous namespace below it would not be picked up. With
// it a failed comparison prints readable text instead of a dump of characters.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

using K = TFieldControlKind;

// Ties the name used in the case tables to a layout's description and to the window that edits it,
// so that one test body can run over purchase and sale, header and lines.
struct Member
{
    const char *name;
    // The table holds the accessor and not its result, so no description is fetched while static
    // objects are still being set up.
    const TFieldMember &(*member)();
    std::unique_ptr<TSetFieldForm> (*make)();
};

// Returns the base pointer type whatever W is, which gives all instances the one signature that
// Member::make can point to.
template <class W>
std::unique_ptr<TSetFieldForm> make()
{
    return std::make_unique<W>();
}

const Member kMembers[] = {
    {"stock header", &StockMasterSettingsMember, &make<TSetStockMasterFieldForm>},
    {"sale header", &SellMasterSettingsMember, &make<TSetSellMasterFieldForm>},
    {"stock lines", &StockDetailSettingsMember, &make<TSetStockDetailFieldForm>},
    {"sale lines", &SellDetailSettingsMember, &make<TSetSellDetailFieldForm>},
};

// Looks the name up by content: QByteArray compares characters, whereas two equal literals may
// well have different addresses.
const Member &member(const char *name)
{
    for (const Member &m : kMembers)
        if (QByteArray(m.name) == name)
            return m;
    // A misspelt name in a case ends the test here, as there is no entry to return a reference to.
    throw std::logic_error("no member");
}

// What run() enters into the slot dialog. A null member leaves that box as the dialog opened it,
// while "" is entered and empties it: {""} clears the caption, and {nullptr, nullptr, nullptr,
// true} touches no box and presses the close button.
struct Input
{
    const char *caption = nullptr;
    const char *kind = nullptr;
    const char *mode = nullptr;
    bool cancel = false;
};

// FIELD_ORDER is the number of the slot button a row belongs to. The seeded header rows take slots
// 1 to 4 and 21, which leaves slots such as 9 to 11 free for the cases that fill a new one.
class BillLayoutTest : public FormsTest
{
protected:
    BillLayoutTest()
    {
        // The flag is global and outlives the fixture, so the destructor sets it back to false.
        IsAdministrator = true;
        // The header layouts as a list starts them, the line layouts with their default rows.
        for (const auto &[stem, partner] : {std::pair{"STOCK", "PROVIDER"}, std::pair{"SELL", "CLIENT"}}) {
            // For the first pair %1 is STOCK and %2 is PROVIDER, so the third row is PROVIDER_NAME
            // in SYS_STOCK_MASTER_FIELD_TABLE; the second pair puts CLIENT_NAME into the SELL
            // table.
            db.exec(QStringLiteral("INSERT INTO SYS_%1_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                                   "FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
                                   "('BILL_ID', '单据编号', 'String', 20, 13, 'T', 1), "
                                   "('BILL_DATE', '单据日期', 'Date', 0, 10, 'D', 2), "
                                   "('%2_NAME', '往来单位', 'String', 50, 20, 'DT', 3), "
                                   "('BILL_EMPLOYEE_NAME', '经办人员', 'String', 20, 10, 'DT', 4), "
                                   "('BILL_TEXT_NOTE', '备注', 'String', 160, 80, 'T', 21)")
                        .arg(QString::fromLatin1(stem), QString::fromLatin1(partner)));
        }
        SeedDefaultRows(StockDetailSettingsMember());
        SeedDefaultRows(SellDetailSettingsMember());
    }
    ~BillLayoutTest() override { IsAdministrator = false; }

    // The form gets a bare pointer to the query while the fixture owns it, so the query has to
    // outlive the form. Another open() replaces the query, which is why tests that loop over
    // members let the window go at the end of each round.
    std::unique_ptr<TSetFieldForm> open(const Member &m)
    {
        m_rows = OpenSql("ZIVavuRiroRizi", QStringLiteral("SELECT  *  FROM  %1  ORDER BY FIELD_ORDER")
                                               .arg(m.member().ConfigTable));
        auto form = m.make();
        // Handed over before the show, so that the window has its rows when it appears.
        form->FieldData = m_rows.get();
        showActive(form.get());
        return form;
    }
    // Reads one row as name|caption|type|find type|slot|width|display width, so
    // "PROVIDER_NAME|供应商|String|DT|3|50|20" is slot 3 with widths 50 and 20. A missing row gives a
    // null string, which compares equal to "" and so serves as the check for an emptied slot.
    QString stored(const Member &m, const QString &field)
    {
        const QVariant row = GetSqlRow(
            "ZIVavuRiroRizi",
            QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_ORDER, "
                           "FIELD_WIDTH, FIELD_DISPLAY_WIDTH FROM %1 WHERE FIELD_NAME = ?")
                .arg(m.member().ConfigTable),
            {field});
        if (row.isNull())
            return {};
        QStringList parts;
        for (const QVariant &v : row.toList())
            parts << v.toString();
        return parts.join('|');
    }
    // The whole layout as name|caption|find type|slot per row, for comparing before and after.
    // Type and widths are left out, so a change in those alone does not show here; stored() covers
    // them.
    QStringList all(const Member &m)
    {
        QStringList out;
        for (const TFieldConfigRow &r : LoadFieldRows(m.member()))
            out << r.FieldName + '|' + r.DisplayName + '|' + r.FindType + '|' + QString::number(r.Order);
        return out;
    }
    // Presses a slot button, enters `input`, OK (or 关闭); what the dialog was handed.
    QString run(TSetFieldForm &form, int button, const Input &input, bool *stayed = nullptr)
    {
        QString handed;
        // Registered before the click at the end: the click opens the dialog modally and returns
        // once it is closed, so the work on the dialog has to happen inside this callback.
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectFieldForm *>(d);
            // Leaves the lambda alone, not run(); the caller then gets an empty string.
            ASSERT_NE(dialog, nullptr);
            // Taken before anything is entered, so it shows what the slot offered. The slot number
            // stands last here, whereas stored() puts it before the widths.
            handed = QStringList{dialog->FieldName, dialog->DisplayName, dialog->FieldType, dialog->FindType,
                                 dialog->FieldWidth, dialog->DisplayWidth, dialog->FieldOrder}
                         .join('|');
            if (input.caption)
                dialog->QXEdit1->setText(u8s(input.caption));
            // Set as edit text, so that a text which names no usable kind can be given too, as the
            // "字段类别错误" cases need.
            if (input.kind)
                dialog->QXComboBox1->setEditText(u8s(input.kind));
            // Entered after the kind, because a kind sets the input mode by its own rules and
            // would overwrite a mode given earlier.
            if (input.mode)
                dialog->QXComboBox2->setCurrentText(u8s(input.mode));
            if (input.cancel)
                dialog->Button_Close->click();
            else
                dialog->Button_ok->click();
            // Read after the button and before the closing below: a dialog still visible at this
            // point has refused the input.
            if (stayed)
                *stayed = dialog->isVisible();
            // A refused dialog would keep its modal loop running, and the click that opened it
            // would not return.
            if (dialog->isVisible())
                dialog->Button_Close->click();
        });
        form.SpeedButtons[std::size_t(button)]->click();
        return handed;
    }

    // Collects the message texts over the whole test, so a test with several rounds has to clear
    // it between them.
    testhelpers::MessageResponder boxes;

private:
    // Lives until the fixture is destroyed, which is after the windows held as locals of a test
    // body.
    std::unique_ptr<TQuery> m_rows;
};

// One slot visit. Either `message` is set and the table must stay as it was, or it is null and
// `field` must afterwards hold `row`; the refusals leave the last two null.
struct Case
{
    const char *member;
    int button;
    Input input;
    const char *message; // nullptr: accepted, writing `row`
    const char *field;
    const char *row;
};

// googletest builds a new fixture for each case, so the constructor's seeding runs again and no
// case builds on a row saved by another.
class BillSlotCases : public BillLayoutTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(BillSlotCases, EachRefusalWritesNothingAndEachSaveWritesTheKindsValues)
{
    const Case &c = GetParam();
    const Member &m = member(c.member);
    const QStringList before = all(m);
    auto form = open(m);
    bool stayed = false;
    run(*form, c.button, c.input, &stayed);
    // Set by visiting a slot at all, whether or not the input was accepted.
    EXPECT_TRUE(form->Changed);
    if (c.message) {
        // The whole list is compared, so a second message after the expected one fails as well.
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.member << c.button;
        EXPECT_TRUE(stayed);
        EXPECT_EQ(all(m), before);
    } else {
        // Streams the texts, so that an unexpected refusal shows its reason in the failure output.
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
        EXPECT_EQ(stored(m, QString::fromLatin1(c.field)), u8s(c.row)) << c.member << c.button;
    }
}

// Shared by slots 1, 2 and 21, whose caption may not be emptied.
const char *kKey = "该字段是关键字段,必须输入字段名称";

// The outcome depends on the seeded rows. Slot 9 with "经办人员" and a spare text is refused as a
// duplicate caption, since slot 4 already carries it; slot 9 with "厂商名称字段" is refused because that
// field stands in slot 3. Slot 9 with "合同号", "4附加字符字段" and "选择输入" collides with nothing and is
// stored as BILL_TEXT_FIELD4, find type DT, slot 9, widths 160 and 60, where the first spare text
// of the lines gets 50 and 20.
INSTANTIATE_TEST_SUITE_P(
    EveryBillMember, BillSlotCases,
    ::testing::Values(
        Case{"stock header", 1, {""}, kKey},
        Case{"stock header", 2, {""}, kKey},
        Case{"stock header", 21, {""}, kKey},
        Case{"stock header", 9, {"往来", "厂商名称字段"}, "该字段已被定义为：往来单位\r\n不能重复定义"},
        Case{"stock header", 9, {"往来", "9附加字符字段"}, "字段类别错误"},
        Case{"stock header", 9, {"经办人员", "1附加字符字段"}, "字段名称重复"},
        Case{"stock header", 3, {"供应商"}, nullptr, "PROVIDER_NAME", "PROVIDER_NAME|供应商|String|DT|3|50|20"},
        Case{"stock header", 9, {"合同号", "4附加字符字段", "选择输入"}, nullptr, "BILL_TEXT_FIELD4",
             "BILL_TEXT_FIELD4|合同号|String|DT|9|160|60"},
        Case{"stock header", 10, {"件数", "1附加数据字段", "选择输入"}, nullptr, "BILL_NUMBER_FIELD1",
             "BILL_NUMBER_FIELD1|件数|Float|T|10|0|10"},
        Case{"stock header", 11, {"地址", "厂商地址字段"}, nullptr, "PROVIDER_ADD",
             "PROVIDER_ADD|地址|String|T|11|160|80"},
        Case{"sale header", 3, {"客户"}, nullptr, "CLIENT_NAME", "CLIENT_NAME|客户|String|DT|3|50|20"},
        Case{"sale header", 9, {"欠款", "未付金额字段"}, nullptr, "NBILL_SELL_OWE_MONEY",
             "NBILL_SELL_OWE_MONEY|欠款|Float|T|9|0|10"},
        Case{"stock lines", 1, {""}, kKey},
        Case{"stock lines", 2, {""}, kKey},
        Case{"stock lines", 21, {""}, kKey},
        Case{"stock lines", 15, {"序", "排列序号字段"}, "该字段已被定义为：序号\r\n不能重复定义"},
        Case{"stock lines", 15, {"类别", "产品类别字段"}, "字段类别错误"},
        Case{"stock lines", 1, {"行号"}, nullptr, "DETAIL_RECORD_ID", "DETAIL_RECORD_ID|行号|Float|T|1|0|5"},
        Case{"stock lines", 3, {"品名"}, nullptr, "ENDPRODUCT_NAME", "ENDPRODUCT_NAME|品名|String|DT|3|50|20"},
        // The unit reopened reads "直接输入" and is written "T".
        Case{"stock lines", 5, {"计量"}, nullptr, "ENDPRODUCT_UNIT", "ENDPRODUCT_UNIT|计量|String|T|5|10|10"},
        Case{"sale lines", 5, {"计量"}, nullptr, "ENDPRODUCT_UNIT", "ENDPRODUCT_UNIT|计量|String|T|5|10|10"},
        // The code in its fixed slot reads "选择输入": "DT".
        Case{"stock lines", 2, {"货号"}, nullptr, "ENDPRODUCT_ID", "ENDPRODUCT_ID|货号|String|DT|2|50|20"},
        Case{"sale lines", 2, {"货号"}, nullptr, "ENDPRODUCT_ID", "ENDPRODUCT_ID|货号|String|DT|2|50|20"},
        Case{"stock lines", 15, {"批号", "1附加字符字段", "选择输入"}, nullptr, "STOCK_TEXT_FIELD1",
             "STOCK_TEXT_FIELD1|批号|String|DT|15|50|20"},
        Case{"stock lines", 16, {"到期", "1附加日期字段"}, nullptr, "STOCK_DATE_FIELD1",
             "STOCK_DATE_FIELD1|到期|Date|D|16|0|10"},
        Case{"sale lines", 15, {"批号", "2附加字符字段"}, nullptr, "SELL_TEXT_FIELD2",
             "SELL_TEXT_FIELD2|批号|String|T|15|50|20"}));

// A product kind picked again into its slot stays "DT", the mode box reading what is stored.
TEST_F(BillLayoutTest, TheProductNameKindPickedAndSavedAgainStaysChosenInput)
{
    const Member &m = member("stock lines");
    auto form = open(m);
    run(*form, 3, {""}); // the name is no key: its slot can be emptied
    EXPECT_EQ(stored(m, "ENDPRODUCT_NAME"), "");
    // No mode is given, so the "DT" expected next comes from the kind alone.
    run(*form, 3, {"品名", "产品名称字段"});
    EXPECT_EQ(stored(m, "ENDPRODUCT_NAME"), u8s("ENDPRODUCT_NAME|品名|String|DT|3|50|20"));
    testhelpers::whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TSelectFieldForm *>(d);
        EXPECT_EQ(dialog->QXComboBox2->currentText(), u8s("选择输入"));
        EXPECT_FALSE(dialog->CheckBox1->isVisible());
        // Confirmed without an edit, to show that what the dialog read back is also what it
        // writes.
        dialog->Button_ok->click();
    });
    form->SpeedButtons[3]->click();
    EXPECT_EQ(stored(m, "ENDPRODUCT_NAME"), u8s("ENDPRODUCT_NAME|品名|String|DT|3|50|20"));
}

// The unit picked into an emptied slot is chosen input ("DT"); reopened it reads typed input
// and is written "T", which the line panel places as text.
TEST_F(BillLayoutTest, TheUnitPickedIsChosenAndReopenedIsTyped)
{
    const Member &m = member("stock lines");
    auto form = open(m);
    run(*form, 5, {""});
    EXPECT_EQ(stored(m, "ENDPRODUCT_UNIT"), "");
    run(*form, 5, {"计量", "产品单位字段"});
    EXPECT_EQ(stored(m, "ENDPRODUCT_UNIT"), u8s("ENDPRODUCT_UNIT|计量|String|DT|5|10|10"));
    // No kind is entered this time, so the kind's rule does not run and the mode is the one the
    // reopened dialog shows.
    run(*form, 5, {"计量"});
    EXPECT_EQ(stored(m, "ENDPRODUCT_UNIT"), u8s("ENDPRODUCT_UNIT|计量|String|T|5|10|10"));
}

// The input mode a picked line kind sets: the code typed, the unit chosen; the boxes locked.
TEST_F(BillLayoutTest, APickedLineKindSetsItsInputMode)
{
    for (const char *name : {"stock lines", "sale lines"}) {
        SCOPED_TRACE(name);
        auto form = open(member(name));
        const struct
        {
            // The kind typed into the first box and the mode the second box must then read.
            const char *kind, *mode;
        } cases[] = {{"产品编号字段", "直接输入"}, {"产品单位字段", "选择输入"}, {"1产品数量字段", "直接输入"}};
        for (const auto &k : cases) {
            SCOPED_TRACE(k.kind);
            QString mode;
            // Starts as false, so the check below also fails if the callback never ran.
            bool locked = false;
            testhelpers::whenModalShown([&](QDialog *d) {
                auto *dialog = qobject_cast<TSelectFieldForm *>(d);
                ASSERT_NE(dialog, nullptr);
                dialog->QXComboBox1->setEditText(u8s(k.kind));
                mode = dialog->QXComboBox2->currentText();
                locked = !dialog->QXComboBox2->isEnabled();
                // Closed without saving, which leaves slot 15 as it was for the next kind.
                dialog->Button_Close->click();
            });
            form->SpeedButtons[15]->click();
            EXPECT_EQ(mode, u8s(k.mode));
            EXPECT_TRUE(locked);
        }
    }
}

// An empty header table: no preview, the fixed slots open with their defaults, and no slot
// reads the table for that showing: a slot filled twice starts empty again, and its second
// field is written beside the first.
TEST_F(BillLayoutTest, AnEmptyHeaderTableHandsTheFixedDefaultsAndReadsNoRow)
{
    db.exec("DELETE FROM SYS_STOCK_MASTER_FIELD_TABLE");
    const Member &m = member("stock header");
    auto form = open(m);
    // Slot numbers index SpeedButtons directly and start at 1, so element 0 is passed over.
    for (std::size_t n = 1; n < form->SpeedButtons.size(); ++n)
        EXPECT_EQ(form->SpeedButtons[n]->text(), kUndefinedCaption);
    EXPECT_FALSE(form->PreviewControl("BILL_ID", K::Plain)->isVisible());
    // The text runs name, caption, type, find type, width, display width, slot: 20 and 13 are the
    // widths and the last 1 is the slot. The visit is cancelled, so the table stays empty.
    EXPECT_EQ(run(*form, 1, {nullptr, nullptr, nullptr, true}), u8s("BILL_ID|单据编号|String|T|20|13|1"));
    EXPECT_EQ(run(*form, 2, {nullptr, nullptr, nullptr, true}), u8s("BILL_DATE|单据日期|Date|D|0|10|2"));
    EXPECT_EQ(run(*form, 21, {nullptr, nullptr, nullptr, true}), u8s("BILL_TEXT_NOTE|备注|String|T|160|80|21"));
    run(*form, 5, {"合同", "1附加字符字段"});
    // Six empty values and then the slot: the dialog is handed nothing of the row that the line
    // above has just saved into slot 5.
    EXPECT_EQ(run(*form, 5, {"协议", "2附加字符字段"}), "||||||5");
    EXPECT_EQ(all(m), QStringList({u8s("BILL_TEXT_FIELD1|合同|T|5"), u8s("BILL_TEXT_FIELD2|协议|T|5")}));
}

TEST_F(BillLayoutTest, TheHeaderPreviewPlacesTheFixedFieldsTheRowsAndNoMoneyInSlotOne)
{
    db.exec("DELETE FROM SYS_STOCK_MASTER_FIELD_TABLE WHERE FIELD_NAME = 'BILL_ID'");
    // Puts the money into the slot that BILL_ID has just left, so that a stored row and a fixed
    // field compete for slot 1.
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_FIND_TYPE, FIELD_ORDER) "
            "VALUES ('NBILL_STOCK_MONEY', '金额', 'T', 1), ('BILL_TEXT_FIELD2', '合同', 'DT', 7)");
    auto form = open(member("stock header"));
    EXPECT_EQ(form->size(), QSize(809, 237));
    // No BILL_ID row: slot 1 still shows it under its usual caption; the money is not placed there.
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("单据编号"));
    EXPECT_EQ(form->PreviewControl("BILL_ID", K::Plain)->geometry(), QRect(63, 10, 135, 20));
    EXPECT_FALSE(form->PreviewControl("NBILL_STOCK_MONEY", K::Number)->isVisible());
    EXPECT_EQ(form->SpeedButtons[3]->text(), u8s("往来单位"));
    // Slots run four to a row, with x at 63, 264, 466 and 668 and rows 20 apart from y = 10. Slot
    // 7 is the third in the second row: x = 466, y = 10 + 20 = 30.
    EXPECT_EQ(form->PreviewControl("BILL_TEXT_FIELD2", K::ValueList)->geometry(), QRect(466, 30, 135, 20));
    // A text field has two preview controls, one per input mode, and the stored "DT" shows the
    // list form alone.
    EXPECT_FALSE(form->PreviewControl("BILL_TEXT_FIELD2", K::Plain)->isVisible());
    // The first spare text's typed edit is disabled, the others are not.
    EXPECT_FALSE(form->PreviewControl("BILL_TEXT_FIELD1", K::Plain)->isEnabled());
    EXPECT_TRUE(form->PreviewControl("BILL_TEXT_FIELD2", K::Plain)->isEnabled());
    EXPECT_EQ(form->PreviewControl("BILL_TEXT_NOTE", K::Plain)->geometry(), QRect(63, 110, 738, 20));
    EXPECT_EQ(form->SpeedButtons[21]->text(), u8s("备注"));
    testhelpers::grabToPng(form.get(), "set_stock_master_field_form");
}

TEST_F(BillLayoutTest, TheLinePreviewPlacesTheDefaultRowsAndTheSpareDate)
{
    // Find type "D" selects the date control; slot 15 is the third place in the fourth row, hence
    // x = 466 and y = 70 below.
    db.exec("INSERT INTO SYS_STOCK_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_FIND_TYPE, FIELD_ORDER) "
            "VALUES ('STOCK_DATE_FIELD1', '到期', 'D', 15)");
    auto form = open(member("stock lines"));
    EXPECT_EQ(form->windowTitle(), u8s("产品采购明细资料字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 216));
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("序号"));
    EXPECT_EQ(form->SpeedButtons[2]->text(), u8s("产品编号"));
    EXPECT_EQ(form->PreviewControl("DETAIL_RECORD_ID", K::Number)->geometry(), QRect(63, 10, 135, 20));
    EXPECT_EQ(form->PreviewControl("ENDPRODUCT_ID", K::Picker)->geometry(), QRect(264, 10, 135, 20));
    EXPECT_EQ(form->PreviewControl("STOCK_DATE_FIELD1", K::Date)->geometry(), QRect(466, 70, 135, 20));
    EXPECT_EQ(form->PreviewControl("STOCK_NOTE", K::Plain)->geometry(), QRect(63, 110, 740, 20));
    EXPECT_EQ(form->SpeedButtons[15]->text(), u8s("到期"));
    testhelpers::grabToPng(form.get(), "set_stock_detail_field_form");
}

// The line note goes to the note row whatever its slot and mode: stored in no slot and picked
// from its list, the 135-wide button edit stands there, the typed edit stays out of view, and
// button 21 takes the caption.
TEST_F(BillLayoutTest, AListNoteInAnotherSlotStandsOnTheNoteRow)
{
    for (const char *name : {"stock lines", "sale lines"}) {
        SCOPED_TRACE(name);
        const Member &m = member(name);
        // arg() replaces %1 but leaves %NOTE alone, because a marker needs a digit after the
        // percent sign. The pattern thus reaches SQL intact and fits the note's differing names in
        // the two tables.
        db.exec(QStringLiteral("UPDATE %1 SET FIELD_FIND_TYPE = 'DT', FIELD_ORDER = 0, FIELD_DISPLAY_NAME = "
                               "'说明' WHERE FIELD_NAME LIKE '%NOTE'")
                    .arg(m.member().ConfigTable));
        auto form = open(m);
        // These tests rely on the note being the first of a line member's fixed fields.
        const QString note = m.member().FixedFields.front().FieldName;
        QWidget *list = form->PreviewControl(note, K::ValueList);
        ASSERT_TRUE(list);
        // Folds two checks into one: a hidden control yields an empty rectangle, which differs
        // from the expected place.
        EXPECT_EQ(list->isVisible() ? list->geometry() : QRect(), QRect(63, 110, 135, 20));
        EXPECT_FALSE(form->PreviewControl(note, K::Plain)->isVisible());
        EXPECT_EQ(form->SpeedButtons[21]->text(), u8s("说明"));
        EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("序号"));
    }
}

} // namespace

namespace {

// Per member: a slot whose new row the engine refuses keeps its former row.
TEST_F(BillLayoutTest, ARefusedWriteLeavesEverySlotsFormerRow)
{
    InstallAppExceptionHandler();
    // The slot, a kind that passes the dialog's checks, and the field that held the slot before.
    struct Refused { const char *member; int button; const char *kind; const char *field; };
    for (const Refused &c : {Refused{"stock header", 4, "1附加字符字段", "BILL_EMPLOYEE_NAME"},
                             Refused{"sale header", 4, "1附加字符字段", "BILL_EMPLOYEE_NAME"},
                             Refused{"stock lines", 6, "1附加字符字段", "NDETAIL_STOCK_NUMBER"},
                             Refused{"sale lines", 6, "1附加字符字段", "NDETAIL_SELL_NUMBER"}}) {
        const Member &m = member(c.member);
        // Refuses the insert alone. Since the slot's old row must still be there afterwards, a
        // removal made before the insert has to be undone with it.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'r'); END")
                    .arg(m.member().ConfigTable));
        const QStringList before = all(m);
        boxes.clear();
        auto form = open(m);
        bool stayed = false;
        run(*form, c.button, {"新字段", c.kind}, &stayed);
        // value(0) gives an empty string if no box came up, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(boxes.texts().value(0), u8s("数据库操作错误")) << c.member;
        EXPECT_FALSE(boxes.texts().contains(u8s("设置保存错误"))) << c.member;
        EXPECT_TRUE(stayed) << c.member;
        EXPECT_EQ(all(m), before) << c.member;
        EXPECT_NE(stored(m, QString::fromLatin1(c.field)), "") << c.member;
        // The trigger has the same name in each round, so it has to go before the next one is
        // created.
        db.exec("DROP TRIGGER refuse");
    }
    // The handler is application-wide; an empty one takes it out again for the tests that follow.
    ui::Application::setExceptionHandler({});
}

} // namespace
