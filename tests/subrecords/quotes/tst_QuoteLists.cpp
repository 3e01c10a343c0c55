// The quote lists of one partner, opened by the registers' quote buttons: the panel laid out
// from the quote layout (and the quote dialog's panel on its own grid), adding, saving and
// deleting in place, the save refusals and the unit check, the find within the partner, and
// the print with the partner as master.
#include "../lists/SubrecordTestSupport.h"
#include "component/dialogs/CodeTreePick.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXPickUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "platform/ui/Application.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "subrecords/quotes/SelectQuoteFormUnit.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <type_traits>

// inQuotes waits for a TSelectQuoteForm whichever register it is given, so both list classes have
// to derive from it. A change of base class stops the build here.
static_assert(std::is_base_of_v<TSelectQuoteForm, TSelectProviderEndProductForm>);
static_assert(std::is_base_of_v<TSelectQuoteForm, TSelectClientEndProductForm>);

namespace {

using K = TFieldControlKind;

// The type is always "String" and the widths are fixed, also for dates and numbers, so the cases
// differ in field, find type and slot. The caption "x" is a filler where just the places are
// checked.
TFieldConfigRow row(const char *field, const char *find, double slot, const char *caption = "x")
{
    return {QString::fromLatin1(field), u8s(caption), u8s("String"), 0, 10, QString::fromLatin1(find),
            QString(), slot};
}

// Puts the date in slot 1 and the type in slot 2, so row 1 counts as used in each case built with
// it. The rows come by value, so the insertion works on a copy of its own.
std::vector<TFieldConfigRow> withDateAndType(std::vector<TFieldConfigRow> rows)
{
    rows.insert(rows.begin(), {row("ENDPRODUCT_QUOTE_DATE", "D", 1), row("ENDPRODUCT_TYPE_NAME", "BS", 2)});
    return rows;
}

struct TControlCheck
{
    const char *field;
    K kind;
    // False means the control exists but is not placed; its top and width are then not compared,
    // and the zeros in the cases carry no meaning.
    bool inView;
    // Rows are 20 apart, from 10 in the dialog and from 7 in the list. Row 3 is therefore at 50 in
    // the dialog and at 47 in the list.
    int top;
    // One slot is 135 wide and each further one adds 201: two slots are 336, three 537 and a full
    // row of four 738.
    int width;
};

struct TPanelCase
{
    const char *name;
    // True takes the panel of the list, false the panel of the dialog, which have different tops.
    bool list;
    std::vector<TFieldConfigRow> rows;
    std::vector<TControlCheck> checks;
    int noteLabelTop; // -1: not checked
};

class QuotePanelCases : public ::testing::TestWithParam<TPanelCase>
{
};

TEST_P(QuotePanelCases, BoxesAndTheNoteStandWhereTheLayoutPutsThem)
{
    // Works on the layout object alone: no window and no database are needed, so a failure here
    // points at the placing rules themselves.
    const TPanelCase &c = GetParam();
    const TQuoteMember &quotes = ProviderQuotes();
    TFieldLayout layout(c.list ? quotes.ListPanelFields() : quotes.DialogFields());
    layout.LayoutFields(c.rows);
    for (const TControlCheck &check : c.checks) {
        // A field may have several controls, one for each kind, so the lookup takes both. A
        // missing one gives null, and the assertion stops before it is used.
        const TPlacedControl *p = layout.Control(QString::fromLatin1(check.field), check.kind);
        ASSERT_TRUE(p) << check.field;
        EXPECT_EQ(p->InView, check.inView) << check.field;
        if (!check.inView)
            continue;
        EXPECT_EQ(p->Top, check.top) << check.field;
        EXPECT_EQ(p->Width, check.width) << check.field;
    }
    if (c.noteLabelTop >= 0) {
        EXPECT_EQ(layout.Label(21).Top, c.noteLabelTop);
    }
}

// The provider's own default rows and no copy of them, so the seeded cases test what a first
// opening really lays out.
const std::vector<TFieldConfigRow> &seeded() { return ProviderQuoteFieldMember().DefaultRows; }

// Note label tops are 4 below the note in the dialog (54 for 50) and 2 below in the list (49 for
// 47). With slots 1, 2 and 13 used, rows 2, 3 and 5 are free and the note goes to row 5, at 90;
// with slot 17 used as well, it goes to row 2, at 30. In the width case the name in slot 2 takes
// three slots (537), while the price in slot 9 keeps 135 although slots 10 and 11 are empty: it is
// a number, not typed text.
INSTANTIATE_TEST_SUITE_P(
    Quotes, QuotePanelCases,
    ::testing::Values(
        // Rows 1 and 2 used, 3 to 5 empty: the note moves up into row 3.
        TPanelCase{"DialogSeeded", false, seeded(),
                   {{"ENDPRODUCT_TEXT_NOTE", K::Plain, true, 50, 738}, {"ENDPRODUCT_UNIT", K::Picker, true, 30, 135},
                    {"ENDPRODUCT_QUOTE_PRICE", K::Number, true, 30, 135},
                    {"ENDPRODUCT_NAME", K::Plain, true, 10, 135}},
                   54},
        TPanelCase{"ListSeeded", true, seeded(),
                   {{"ENDPRODUCT_TEXT_NOTE", K::Plain, true, 47, 738}, {"ENDPRODUCT_QUOTE_DATE", K::Date, true, 7, 135},
                    {"ENDPRODUCT_UNIT", K::Picker, true, 27, 135}},
                   49},
        // Rows 2 and 3 empty, 4 and 5 used: the note goes under row 1, above the row-4 fields.
        TPanelCase{"DialogRows2And3Empty", false,
                   withDateAndType({row("ENDPRODUCT_QUOTE_PRICE", "T", 13), row("ENDPRODUCT_QUOTE_NUMBER", "T", 17),
                                    row("ENDPRODUCT_TEXT_NOTE", "T", 21)}),
                   {{"ENDPRODUCT_TEXT_NOTE", K::Plain, true, 30, 738}, {"ENDPRODUCT_QUOTE_PRICE", K::Number, true, 70, 135}},
                   34},
        TPanelCase{"DialogRow5EmptyInstead", false,
                   withDateAndType({row("ENDPRODUCT_QUOTE_PRICE", "T", 13), row("ENDPRODUCT_TEXT_NOTE", "T", 21)}),
                   {{"ENDPRODUCT_TEXT_NOTE", K::Plain, true, 90, 738}}, 94},
        // Row 3 used, 4 empty, 5 used: the note lies between them.
        TPanelCase{"DialogRow4Empty", false,
                   withDateAndType({row("ENDPRODUCT_QUOTE_PRICE", "T", 9), row("ENDPRODUCT_QUOTE_NUMBER", "T", 17),
                                    row("ENDPRODUCT_TEXT_NOTE", "T", 21)}),
                   {{"ENDPRODUCT_TEXT_NOTE", K::Plain, true, 70, 738}}, 74},
        // Typed text widens over the empty slots to its right, only up to the row's end.
        TPanelCase{"TextWidths", false,
                   {row("ENDPRODUCT_QUOTE_DATE", "D", 1), row("ENDPRODUCT_NAME", "T", 2),
                    row("ENDPRODUCT_TEXT_FIELD1", "T", 5), row("ENDPRODUCT_STANDARD", "T", 12),
                    row("ENDPRODUCT_QUOTE_PRICE", "T", 9)},
                   {{"ENDPRODUCT_NAME", K::Plain, true, 10, 537}, {"ENDPRODUCT_TEXT_FIELD1", K::Plain, true, 30, 738},
                    {"ENDPRODUCT_TEXT_FIELD1", K::ValueList, false, 0, 0},
                    {"ENDPRODUCT_STANDARD", K::Plain, true, 50, 135},
                    {"ENDPRODUCT_QUOTE_PRICE", K::Number, true, 50, 135}},
                   -1},
        // A typed unit, a text field in slot 1 and a slot past 21 place nothing in view.
        TPanelCase{"NothingPlaced", false,
                   {row("ENDPRODUCT_UNIT", "T", 5), row("ENDPRODUCT_TEXT_FIELD2", "T", 1),
                    row("ENDPRODUCT_QUOTE_NUMBER", "T", 22), row("ENDPRODUCT_QUOTE_PRICE", "T", 0)},
                   {{"ENDPRODUCT_UNIT", K::Picker, false, 0, 0}, {"ENDPRODUCT_TEXT_FIELD2", K::Plain, false, 0, 0},
                    {"ENDPRODUCT_QUOTE_NUMBER", K::Number, false, 0, 0},
                    {"ENDPRODUCT_QUOTE_PRICE", K::Number, false, 0, 0}},
                   -1},
        // The list's name is two slots wide while slot 3 is empty, wherever it stands.
        TPanelCase{"ListNameWithoutSlot3", true,
                   withDateAndType({row("ENDPRODUCT_NAME", "T", 5), row("ENDPRODUCT_STANDARD", "T", 6)}),
                   {{"ENDPRODUCT_NAME", K::Plain, true, 27, 336}, {"ENDPRODUCT_STANDARD", K::Plain, true, 27, 537}},
                   -1}),
    [](const ::testing::TestParamInfo<TPanelCase> &info) { return std::string(info.param.name); });

class QuoteListTest : public SubrecordTest
{
protected:
    // Runs after the base constructor and before SetUp, so these rows are in place before a test
    // opens a register.
    QuoteListTest()
    {
        // New quotes must carry this name in CREATE_NAME, which the adding test reads back.
        CurrentUserName = u8s("张三");
        // G001 is the root of the type tree and 001 hangs below it. The quotes store the id 001,
        // and the lists show its name.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('G001', '产品类别', '', 0), ('001', '五金', 'G001', 1)");
        // The one known unit. Any other, such as the 箱 used below, has to be refused on saving.
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('个', 0)");
        // Q9 belongs to V9 and not to the provider whose list is opened, so it must stay out of
        // the list and outlast its deletes.
        db.exec("INSERT INTO QX_PROVIDER_ENDPRODUCT_TABLE (PROVIDER_QUOTE_ID, PROVIDER_RECORD_ID, "
                "ENDPRODUCT_TYPE_ID, ENDPRODUCT_QUOTE_DATE, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, "
                "ENDPRODUCT_QUOTE_PRICE) VALUES ('Q1', 'V1', '001', '2024-03-01', '螺丝', '个', 2), "
                "('Q9', 'V9', '001', '2024-03-02', '别家', '个', 3)");
    }

    // `work` in the quote list the register's quote button opens; then the list closes.
    void inQuotes(TPartnerForm *form, const std::function<void(TSelectQuoteForm &)> &work)
    {
        // These assertions leave inQuotes alone, so after one fails the calling test goes on
        // behind its call.
        ASSERT_TRUE(form);
        QPushButton *strip = form->StripButton(QStringLiteral("SpeedButton8"));
        ASSERT_TRUE(strip && strip->isEnabled());
        bool ran = false;
        whenModalShownAs<TSelectQuoteForm>([&](TSelectQuoteForm *list) {
            testhelpers::processEvents();
            // An assertion failing inside work returns from work only, so the steps below still
            // run and the modal list is closed instead of being left open.
            work(*list);
            ran = true;
            // Some tests stop in the middle of an add or edit. The pending record is dropped
            // first, so that the list does not close over an unsaved one.
            if (list->Query->State() == dsEdit || list->Query->State() == dsInsert)
                list->Query->CancelData();
            // Ends the modal dialog, which lets the strip button's click below return.
            list->done(QDialog::Rejected);
        });
        strip->click();
        testhelpers::processEvents();
        // Without this a list that did not open would pass, since the checks all sit in work and
        // would not have run.
        EXPECT_TRUE(ran);
        // The button has to be usable again once the list is gone.
        EXPECT_TRUE(strip->isEnabled());
    }

    // Reads the column captions from the list's field data in their order there, so a test can
    // compare the set and the order in one go.
    static QStringList shownColumns(TSelectQuoteForm &list)
    {
        QStringList out;
        for (const TFieldsData &d : list.FieldsData)
            out << d.DisplayName;
        return out;
    }
    static QString boxText(TSelectQuoteForm &list, const char *field, K kind)
    {
        auto *box = qobject_cast<QLineEdit *>(list.FieldControl(QString::fromLatin1(field), kind));
        // The marker tells a missing box, or one that is no line edit, from a box that is empty.
        return box ? box->text() : QStringLiteral("<none>");
    }
};

TEST_F(QuoteListTest, TheProviderButtonListsItsQuotesAndAddsOneInThePanel)
{
    inQuotes(providers(), [&](TSelectQuoteForm &list) {
        EXPECT_EQ(list.objectName(), "SelectProviderEndProductForm");
        EXPECT_EQ(list.windowTitle(), u8s("厂商产品报价资料录入编辑窗口"));
        EXPECT_EQ(list.size(), QSize(813, 450));
        // Compares the end alone: the caption in front of the provider's number is left open,
        // while the number, the name's caption and the name are fixed.
        EXPECT_TRUE(list.Label24->Caption().endsWith(u8s(":P01  ") + ProviderNameCaption + u8s(":甲厂")))
            << list.Label24->Caption().toStdString();
        EXPECT_EQ(list.Label24->parentWidget()->objectName(), "QXPanel1");
        EXPECT_TRUE(qobject_cast<TQXPanel *>(list.Label24->parentWidget()));
        // The opening has seeded the layout; the test wrote no row of it.
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PENDPRODUCT_FIELD_TABLE"), 8);
        EXPECT_EQ(list.Panel3->height(), 74);
        EXPECT_EQ(list.SlotLabel(21)->geometry().top(), 49);
        // The eight laid-out fields in slot order, followed by the four columns for who created
        // and changed the quote and when.
        EXPECT_EQ(shownColumns(list),
                  QStringList({u8s("报价日期"), u8s("产品类别"), u8s("产品名称"), u8s("产品规格"), u8s("单位"),
                               u8s("供货价格"), u8s("供货数量"), u8s("备注"), u8s("建档人员"), u8s("建档日期"),
                               u8s("修改人员"), u8s("修改日期")}));
        // Only this provider's quote.
        ASSERT_EQ(list.Query->RecordCount(), 1);
        EXPECT_EQ(list.Query->FieldByName("ENDPRODUCT_NAME")->AsString(), u8s("螺丝"));
        // The row stores just the type id 001, so the name shown here has to be looked up in the
        // type table.
        EXPECT_EQ(list.Query->FieldByName("ENDPRODUCT_TYPE_NAME")->AsString(), u8s("五金"));
        // "全部数据" keeps the provider's restriction.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        // The find dialog is answered with the button for all data; the count of one after it
        // means Q9 of the other provider is still left out.
        list.button_find->click();
        EXPECT_EQ(list.Query->RecordCount(), 1);

        // Every quote of this test is added within one second of the clock.
        const QDateTime now = QDateTime::currentDateTime();
        // now is captured by value, so the program's clock stands still for the rest of this list.
        TQXQuery::SetClock([now] { return now; });
        // The clock is static and would stay stopped for later tests. The destructor puts it back
        // also when an assertion leaves the lambda early.
        struct TClockBack
        {
            ~TClockBack() { TQXQuery::SetClock(nullptr); }
        } clockBack;
        list.button_add->click();
        ASSERT_EQ(list.Query->State(), dsInsert);
        EXPECT_EQ(list.Query->FieldByName("PROVIDER_RECORD_ID")->AsString(), "V1");
        EXPECT_EQ(list.Query->FieldByName("ENDPRODUCT_QUOTE_DATE")->AsString(), CurrentWorkingDate);
        // The key is given as soon as the quote is added, before any saving.
        EXPECT_EQ(list.Query->FieldByName("PROVIDER_QUOTE_ID")->AsString().size(), 12);
        EXPECT_EQ(boxText(list, "ENDPRODUCT_QUOTE_DATE", K::Date), CurrentWorkingDate);
        // Save refusals in order: the type, then the unit check with the focus on the unit box.
        list.button_save->click();
        EXPECT_EQ(lastBox(), u8s("必须输入产品类别"));
        // A refused save keeps the insert open, so the user goes on with the same row and loses
        // nothing typed.
        EXPECT_EQ(list.Query->State(), dsInsert);
        // The type id and, further down, its name are set by hand, because this test goes past the
        // type picker that would fill them.
        list.Query->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        list.Query->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("螺母"));
        list.Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("箱"));
        list.Query->FieldByName("ENDPRODUCT_QUOTE_PRICE")->SetAsFloat(4.5);
        list.Query->FieldByName("ENDPRODUCT_TYPE_NAME")->SetAsString(u8s("五金"));
        list.button_save->click();
        // All other values are complete by now, so the unit missing from the unit table is what
        // stops the save.
        EXPECT_EQ(lastBox(), u8s("产品单位数据库中没有该单位记录"));
        EXPECT_EQ(list.Query->State(), dsInsert);
        list.Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
        list.button_save->click();
        EXPECT_EQ(list.Query->State(), dsBrowse);
        EXPECT_EQ(list.Query->RecordCount(), 2);
        // A second quote in the same second takes the next free one.
        list.button_add->click();
        // The clock has not moved since the first quote, so a key made from the time alone would
        // be the same again. The distinct count after the list closes checks this.
        list.Query->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        list.Query->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("垫圈"));
        list.Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
        list.Query->FieldByName("ENDPRODUCT_QUOTE_PRICE")->SetAsFloat(1);
        list.Query->FieldByName("ENDPRODUCT_TYPE_NAME")->SetAsString(u8s("五金"));
        list.button_save->click();
        // If the save was refused, the last box names the reason in the failure message.
        EXPECT_EQ(list.Query->State(), dsBrowse) << lastBox().toStdString();
        EXPECT_EQ(list.Query->RecordCount(), 3);
        testhelpers::grabToPng(&list, "select_provider_end_product_form");

        // The quote goes on the question's yes.
        ASSERT_TRUE(list.Query->Locate("ENDPRODUCT_NAME", u8s("螺丝")));
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
        EXPECT_EQ(list.Query->RecordCount(), 2);
    });
    // Counts distinct keys, so two quotes sharing one key would give 1 here instead of 2.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT PROVIDER_QUOTE_ID) FROM QX_PROVIDER_ENDPRODUCT_TABLE "
                    "WHERE PROVIDER_RECORD_ID = 'V1'"), 2);
    // V9's quote was written straight into the table and has no creator; the two added through the
    // panel carry the current user.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(PROVIDER_RECORD_ID || ':' || ENDPRODUCT_NAME || ':' || ENDPRODUCT_UNIT || ':' "
                  "|| ENDPRODUCT_QUOTE_PRICE || ':' || CREATE_NAME, '|') FROM (SELECT * FROM QX_PROVIDER_ENDPRODUCT_TABLE "
                  "ORDER BY ENDPRODUCT_NAME)"),
              u8s("V9:别家:个:3.0:|V1:垫圈:个:1.0:张三|V1:螺母:个:4.5:张三").toStdString());
}

// A typed text stops at the width of its quote column.
TEST_F(QuoteListTest, TheTextBoxesTakeAsManyCharactersAsTheirColumnsHold)
{
    inQuotes(providers(), [&](TSelectQuoteForm &list) {
        list.button_add->click();
        ASSERT_EQ(list.Query->State(), dsInsert);
        const struct
        {
            const char *field;
            int size;
        } boxes[] = {{"ENDPRODUCT_NAME", 50}, {"ENDPRODUCT_STANDARD", 50}, {"ENDPRODUCT_TEXT_NOTE", 180}};
        // The local array hides the fixture's message boxes of the same name within this lambda.
        for (const auto &b : boxes) {
            auto *box = qobject_cast<QLineEdit *>(list.FieldControl(QString::fromLatin1(b.field), K::Plain));
            ASSERT_TRUE(box) << b.field;
            box->setFocus();
            box->clear();
            // 200 characters are more than the widest column tested, 180, so each of the three
            // boxes reaches its limit. They are typed as key events, as a user enters them.
            QTest::keyClicks(box, QString(200, QLatin1Char('x')));
            EXPECT_EQ(box->text().size(), b.size) << b.field;
        }
    });
}

// The save by its key, the focus still in the box the user changed: an erased quote date is
// refused as a clicked save refuses it, and a typed one is what is stored.
TEST_F(QuoteListTest, TheSaveKeyChecksAndStoresTheTextStillInTheFocusedBox)
{
    inQuotes(providers(), [&](TSelectQuoteForm &list) {
        ASSERT_TRUE(list.Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
        list.button_edit->click();
        ASSERT_EQ(list.Query->State(), dsEdit);
        auto *date = qobject_cast<QLineEdit *>(list.FieldControl("ENDPRODUCT_QUOTE_DATE", K::Date));
        ASSERT_TRUE(date);
        testhelpers::eraseText(date);
        ASSERT_EQ(date->text(), "");
        boxes.clear();
        // A key press, unlike a click on the save button, does not take the focus out of the box.
        // The save therefore has to fetch the text itself; otherwise it would go by the old date
        // in the row.
        QTest::keyClick(date, Qt::Key_F8);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须输入报价日期")});
        // Still in edit and with the focus in the date box, so the user can correct the date where
        // the refusal points.
        EXPECT_EQ(list.Query->State(), dsEdit);
        EXPECT_TRUE(testhelpers::holdsFocus(date));
        // Read from the table: the erased date has not been written.
        EXPECT_EQ(one("SELECT ENDPRODUCT_QUOTE_DATE FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"),
                  "2024-03-01");

        QTest::keyClicks(date, "2024-04-02");
        boxes.clear();
        QTest::keyClick(date, Qt::Key_F8);
        // No box this time, so the typed date passed the check that the erased one failed.
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(list.Query->State(), dsBrowse);
    });
    EXPECT_EQ(one("SELECT ENDPRODUCT_QUOTE_DATE FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"),
              "2024-04-02");
}

// Without the browse right the quote button refuses in a box owned by the application window
// and opens nothing.
TEST_F(QuoteListTest, TheQuoteButtonRefusesWithoutTheBrowseRight)
{
    // Taken away before the register is opened. A program is identified by its id and its compose
    // id, so both are looked up from its name.
    db.exec("UPDATE SYS_RIGHT_TABLE SET BROWSE_RIGHT = '否' WHERE PROGRAM_ID IN (SELECT PROGRAM_ID FROM "
            "SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = '厂商产品报价管理') AND COMPOSE_ID IN (SELECT COMPOSE_ID FROM "
            "SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = '厂商产品报价管理')");
    TPartnerForm *form = providers();
    ASSERT_TRUE(form);
    boxes.clear();
    // Clicked directly and not through inQuotes, which expects a list to open and would report its
    // absence as a failure.
    form->StripButton(QStringLiteral("SpeedButton8"))->click();
    testhelpers::processEvents();
    ASSERT_EQ(boxes.texts(), QStringList{u8s("您没有在程序\"厂商产品报价管理\"中的权限")});
    EXPECT_EQ(boxes.last().owner, nullptr);
    EXPECT_TRUE(form->StripButton(QStringLiteral("SpeedButton8"))->isEnabled());
}

// A picked product type shows in its box before any other key; a box emptied by hand refuses
// the save key, whatever the row still holds.
TEST_F(QuoteListTest, APickedTypeShowsAtOnceAndAnEmptiedBoxRefusesTheSave)
{
    // Both families run the same steps, since each list has its own form class and its own type
    // box.
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client ? "client" : "provider");
        inQuotes(client ? clients() : providers(), [&](TSelectQuoteForm &list) {
            list.button_add->click();
            ASSERT_EQ(list.Query->State(), dsInsert);
            auto *box = dynamic_cast<TQXCustomComboEdit *>(list.FieldControl("ENDPRODUCT_TYPE_NAME", K::Picker));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->text(), "");
            // Armed before the box's button is pressed; it picks the node 001 in the type tree.
            whenModalShown([](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String("001")); });
            box->DoButtonClick();
            // Read right after the pick with no key or focus change in between, so the text must
            // come from the pick itself.
            EXPECT_EQ(box->text(), u8s("五金"));
            EXPECT_EQ(list.Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "001");
            // The pick has already put 001 into the row. A check that looked at the row alone
            // would let the emptied box through.
            testhelpers::eraseText(box);
            ASSERT_EQ(box->text(), "");
            boxes.clear();
            QTest::keyClick(box, Qt::Key_F8);
            EXPECT_EQ(boxes.texts(), QStringList{u8s("必须输入产品类别")});
            // The insert stays open after the refusal; inQuotes then cancels it.
            EXPECT_EQ(list.Query->State(), dsInsert);
        });
    }
}

TEST_F(QuoteListTest, TheClientButtonOpensTheClientQuotesAndPrintsThemUnderTheClient)
{
    // One quote each for C1 and C2, so the list, the delete and the final counts can show that
    // C2's is left alone.
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID, ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_QUOTE_DATE, ENDPRODUCT_NAME, ENDPRODUCT_QUOTE_PRICE) VALUES "
            "('S1', 'C1', '001', '2024-03-01', '螺丝', 5), ('S2', 'C2', '001', '2024-03-01', '垫片', 6)");
    TPartnerForm *form = clients();
    ASSERT_TRUE(form);
    // Copied before the list opens, to be compared with the first field the list's print chooser
    // gets from the register.
    const TPrintFields registerFirst = form->PrintFields.value(0);
    inQuotes(form, [&](TSelectQuoteForm &list) {
        EXPECT_EQ(list.objectName(), "SelectClientEndProductForm");
        EXPECT_EQ(list.windowTitle(), u8s("产品销售报价资料录入编辑窗口"));
        EXPECT_TRUE(list.Label24->Caption().endsWith(u8s(":K01  ") + ClientNameCaption + u8s(":乙店")));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_CENDPRODUCT_FIELD_TABLE"), 8);
        EXPECT_TRUE(shownColumns(list).contains(u8s("销售价格")));
        ASSERT_EQ(list.Query->RecordCount(), 1);
        // S1 is the quote of C1; S2 must not be listed.
        EXPECT_EQ(list.Query->FieldByName("CLIENT_QUOTE_ID")->AsString(), "S1");
        // An empty list only prompts for its documents.
        bool printed = false;
        // The list hands its prepared chooser to this function, so its settings are checked here
        // without a modal window.
        list.RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
            printed = true;
            EXPECT_EQ(chooser.ReportKey, "SelectClientEndProduct");
            EXPECT_EQ(chooser.TemplateKind, 2);
            EXPECT_EQ(chooser.MasterDetailTitle, u8s("设置产品销售报价资料(主从报表模版)"));
            EXPECT_EQ(chooser.FirstBinding, "M,ClientForm.Query");
            EXPECT_EQ(chooser.SecondBinding, "D,SelectClientEndProductForm.Query");
            // Asserted ahead of the indexing below, which must not go past the end.
            ASSERT_GE(chooser.MasterDetailFields.size(), 76);
            EXPECT_EQ(chooser.MasterDetailFields[0].FieldName, registerFirst.FieldName);
            // The fields come in two groups: the register's from index 0, an empty entry at 38 as
            // the divider, and the list's own from 39, marked D as the detail.
            EXPECT_TRUE(chooser.MasterDetailFields[38].FieldName.isEmpty());
            EXPECT_EQ(chooser.MasterDetailFields[39].FieldName, "ENDPRODUCT_QUOTE_DATE");
            EXPECT_EQ(chooser.MasterDetailFields[39].DataSetKey, "D");
        };
        list.Button_Print->click();
        // Shows that the checks inside the function ran at all.
        EXPECT_TRUE(printed);
        // Deleting the one quote leaves an empty list, whose attachment buttons only prompt.
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
        EXPECT_TRUE(list.Query->IsEmpty());
        list.Button_File->click();
        EXPECT_EQ(lastBox(), u8s("没有客户产品记录,不能产品的电子文档"));
        testhelpers::grabToPng(&list, "select_client_end_product_form");
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"), 0);
    // The one quote left is S2 of the other client.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_TABLE"), 1);
}

// A layout change from "设置[F3]": the columns follow at once and every user's stored grid
// layout of the list goes; the panel keeps its layout until the next opening. A user who is
// not the administrator is refused.
TEST_F(QuoteListTest, ALayoutChangeRebuildsTheColumnsAndDropsTheStoredGridLayouts)
{
    // Another user's grid layout, to show that the clearing is not limited to the user who makes
    // the change.
    db.exec("INSERT INTO SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) VALUES ('U02', 'SelectProviderEndProductForm', 'DBGrid', 'ENDPRODUCT_NAME')");
    inQuotes(providers(), [&](TSelectQuoteForm &list) {
        EXPECT_TRUE(list.button_Ok->isHidden());
        // The handler is called past the hidden button, so the refusal is shown to be its own.
        list.button_OkClick(&list);
        EXPECT_EQ(lastBox(), u8s("只有系统管理员才能设置"));
    });
    IsAdministrator = true;
    inQuotes(providers(), [&](TSelectQuoteForm &list) {
        ASSERT_FALSE(list.button_Ok->isHidden());
        EXPECT_EQ(list.button_Ok->text(), u8s("设置[F3]"));
        whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
            // The layout row is removed directly and Changed is set by hand, which stands in for a
            // change made in a slot dialog. The list reacts to the flag when the settings window
            // closes.
            db.exec("DELETE FROM SYS_PENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_STANDARD'");
            settings->Changed = true;
            settings->Button_Close->click();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
        // The column has gone with its row, while the panel still has the label in slot 4, as it
        // was laid out when the list opened.
        EXPECT_FALSE(shownColumns(list).contains(u8s("产品规格")));
        EXPECT_EQ(list.SlotLabel(4)->text(), u8s("产品规格"));
        EXPECT_EQ(list.Query->RecordCount(), 1);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE"), 0);
    // The next opening lays the panel out anew. Slot 4 is now empty, so the deleted row was not
    // seeded again.
    inQuotes(providers(), [&](TSelectQuoteForm &list) { EXPECT_FALSE(list.SlotLabel(4)->isVisible()); });
}

// The read of the slot's own row fails as OK is pressed: nothing is written and the dialog stays
// open. The affairs of both and the provider quotes pass the engine's error to the exception
// handler; the client quotes say "数据库打开错误".
TEST_F(QuoteListTest, AFailedReadOfTheSlotsRowWritesNothingAndIsReportedAsEachLayoutSays)
{
    InstallAppExceptionHandler();
    const struct
    {
        const char *name;
        bool client;
        const char *strip; // nullptr: the quote list
        const char *table;
        // A slot that is filled in the layout, so that its dialog opens on an existing row.
        int slot;
        // Three layouts report through the exception handler and one with a message of its own, so
        // the text tells the two ways apart.
        const char *message;
    } cases[] = {
        {"provider affairs", false, "SpeedButton7", "SYS_PROVIDER_DEMAND_FIELD_TABLE", 2, "数据库操作错误"},
        {"provider quotes", false, nullptr, "SYS_PENDPRODUCT_FIELD_TABLE", 4, "数据库操作错误"},
        {"client quotes", true, nullptr, "SYS_CENDPRODUCT_FIELD_TABLE", 4, "数据库打开错误"},
        {"client affairs", true, "SpeedButton7", "SYS_CLIENT_DEMAND_FIELD_TABLE", 2, "数据库操作错误"},
    };
    IsAdministrator = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(c.table);
        // The whole layout as one sorted text, so that any write to it would show in the
        // comparison at the end.
        auto rows = [&] {
            return db.value(QStringLiteral("SELECT group_concat(FIELD_NAME || ':' || FIELD_DISPLAY_NAME || ':' || "
                                           "FIELD_ORDER, ',') FROM (SELECT * FROM %1 ORDER BY FIELD_NAME)")
                                .arg(table))
                .toString();
        };
        QString before, caption;
        bool stayedOpen = false;
        // The way through the settings window is the same for all four layouts; just the list
        // around it differs, so the caller passes that list's button.
        auto throughSettings = [&](TQXPanelButton *settingsButton) {
            // Read with the list open, after any rows its opening seeds have been written.
            before = rows();
            whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
                whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *slot) {
                    // The field name goes into the column's CASE below. With an empty slot no row
                    // would match, and the read would not fail.
                    ASSERT_FALSE(slot->FieldName.isEmpty());
                    // A column that cannot be worked out on the slot's row: reading it fails.
                    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                                           "(CASE WHEN FIELD_NAME = '%2' THEN json('x') END) VIRTUAL")
                                .arg(table, slot->FieldName));
                    boxes.clear();
                    slot->QXEdit1->setText(u8s("新名称"));
                    slot->Button_ok->click();
                    // Noted before the dialog is closed by hand, so it tells what OK itself did.
                    stayedOpen = slot->isVisible();
                    // Removed while the dialogs are still open, so that neither their closing nor
                    // the next list runs into it.
                    db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN UNREADABLE").arg(table));
                    if (stayedOpen)
                        slot->Button_Close->click();
                });
                settings->SpeedButtons[std::size_t(c.slot)]->click();
                // Read after the slot dialog has closed: the settings window must not show a name
                // that was not stored.
                caption = settings->SpeedButtons[std::size_t(c.slot)]->text();
                settings->Button_Close->click();
            });
            settingsButton->click();
            testhelpers::processEvents();
        };
        // Affairs open through inList and quotes through inQuotes, since the two kinds of list are
        // different form classes.
        if (c.strip)
            inList(c.client ? clients() : providers(), c.strip,
                   [&](TSubrecordListForm &list) { throughSettings(list.button_Ok); });
        else
            inQuotes(c.client ? clients() : providers(), [&](TSelectQuoteForm &list) { throughSettings(list.button_Ok); });
        // value(0) gives an empty text if no box came up, which fails the comparison instead of
        // reading past the end.
        EXPECT_EQ(boxes.texts().value(0), u8s(c.message));
        EXPECT_TRUE(stayedOpen);
        EXPECT_NE(caption, u8s("新名称"));
        EXPECT_EQ(rows(), before);
    }
    // Takes the handler out again, as it is set for the whole process and not for this fixture.
    ui::Application::setExceptionHandler({});
}

// A kind picked or typed in the slot dialog sets the input mode by the family's own rules: the
// provider dialog also locks a typed product code or stock kind, the client dialog leaves them free.
TEST_F(QuoteListTest, EachFamilysSlotDialogSetsTheInputModeByItsOwnKindRules)
{
    const struct
    {
        const char *family;
        const char *kind;
        const char *mode; // nullptr: the mode shown before stays
        // Whether the mode box is still free afterwards; false means the kind has locked it.
        bool open;
    } cases[] = {
        {"providers", "产品编号字段", "直接输入", false},
        {"providers", "含库存", "直接输入", false},
        {"providers", "产品单位字段", "选择输入", false},
        {"clients", "产品编号字段", nullptr, true},
        {"clients", "含库存", nullptr, true},
        {"clients", "1日期字段", "选择输入", false},
        {"clients", "2数据字段", "直接输入", false},
        {"clients", "产品规格字段", "直接输入", false},
        {"clients", "报价备注字段", "直接输入", false},
        {"clients", "2产品数量字段", "直接输入", false},
        {"clients", "产品单位字段", "选择输入", false},
        {"clients", "1字符字段", nullptr, true},
    };
    IsAdministrator = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.kind);
        // The checks sit three callbacks deep; this flag shows that they were reached.
        bool seen = false;
        inQuotes(QByteArray(c.family) == "clients" ? clients() : providers(), [&](TSelectQuoteForm &list) {
            whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
                whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *slot) {
                    // An empty slot: no kind shown, both boxes free.
                    EXPECT_TRUE(slot->QXComboBox1->isEnabled());
                    ASSERT_TRUE(slot->QXComboBox2->isEnabled());
                    // Sets a known mode first. If the kind brings 直接输入, the change can be seen;
                    // where the case has no mode, this one must stay. Where the kind brings 选择输入,
                    // the text is the same as before and the locked box is what shows the rule at
                    // work.
                    slot->QXComboBox2->setCurrentText(u8s("选择输入"));
                    // Enters the kind as text instead of choosing it from the drop-down, so a
                    // typed kind has to set the mode too.
                    slot->QXComboBox1->setEditText(u8s(c.kind));
                    EXPECT_EQ(slot->QXComboBox2->currentText(), u8s(c.mode ? c.mode : "选择输入"));
                    EXPECT_EQ(slot->QXComboBox2->isEnabled(), c.open);
                    seen = true;
                    // Closed without OK, so no case writes to the layout and slot 12 is empty
                    // again for the next one.
                    slot->Button_Close->click();
                });
                settings->SpeedButtons[12]->click();
                settings->Button_Close->click();
            });
            list.button_Ok->click();
            testhelpers::processEvents();
        });
        EXPECT_TRUE(seen);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    }
}

// The dialog of the management window lays its seeded panel out on its own grid.
TEST(QuoteDialogPanel, TheSeededNoteStandsInRowThreeOnBothFamilies)
{
    // Both families share the check, with just the price caption differing.
    for (const TQuoteMember *m : {&ProviderQuotes(), &ClientQuotes()}) {
        TFieldLayout layout(m->DialogFields());
        // Lays out the default rows of the family itself, without a database or a window.
        layout.LayoutFields(m->Fields().DefaultRows);
        EXPECT_EQ(layout.FixedControl("ENDPRODUCT_TEXT_NOTE")->Top, 50);
        // Slot 8, the last of row 2, has no field in the default rows, so its label must be
        // hidden.
        EXPECT_FALSE(layout.Label(8).Visible);
        EXPECT_EQ(layout.Label(6).Caption, m == &ProviderQuotes() ? u8s("供货价格") : u8s("销售价格"));
    }
}

// The dialog's slot labels end 2 pixels before their boxes in rows 1 to 3, and at 60, 262,
// 462 and 663 in rows 4 to 6 (the note label at 60), on both families.
TEST(QuoteDialogPanel, TheLabelRightEdgesOfTheSlotGrid)
{
    // Indexed from 0 while slots count from 1: slot 16 reads rights[15], 663, and the note's slot
    // 21 reads rights[20], 60.
    const int rights[21] = {61, 262, 463, 664, 61, 262, 463, 664, 61, 262, 463, 664,
                            60, 262, 462, 663, 60, 262, 462, 663, 60};
    for (const TQuoteMember *m : {&ProviderQuotes(), &ClientQuotes()}) {
        TFieldLayout layout(m->DialogFields());
        // The slot number goes into the failure message, since many slots share the same edge.
        for (int slot = 1; slot <= 21; ++slot)
            EXPECT_EQ(layout.Label(slot).Right, rights[slot - 1]) << slot;
    }
}

// The client's affair, contact and quote layouts, from the client register's buttons and their
// lists' 设置: a slot set in each one's dialog is written into the client's own table, not into
// the provider twin's; each settings window's hint tells the widths of the client's columns.
TEST_F(QuoteListTest, EachClientSlotDialogWritesIntoTheClientsOwnTable)
{
    // One case for each client layout, all using slot 15. The number in front of the kind picks
    // the field: 4数据字段 becomes DEMAND_NUMBER_FIELD4 and 12字符字段 becomes TRUCK_TEXT_FIELD12.
    const struct
    {
        const char *name;
        const char *strip; // nullptr: the quote list
        int slot;
        // A null mode leaves the mode box as the dialog set it. The contact case chooses 选择输入, and
        // that is why its stored find type is DT where the other two have T.
        const char *caption, *kind, *mode;
        const char *table, *twin, *field;
        // A number field is stored with width 0 and display width 10. The text fields store the
        // width of their column, 160 for contact field 12 and 50 for quote field 3, with display
        // width 20.
        const char *row; // FIELD_DISPLAY_NAME|FIELD_TYPE|FIELD_FIND_TYPE|FIELD_WIDTH|FIELD_DISPLAY_WIDTH|FIELD_ORDER
        const char *hint;
    } cases[] = {
        {"affairs", "SpeedButton7", 15, "满意度", "4数据字段", nullptr, "SYS_CLIENT_DEMAND_FIELD_TABLE",
         "SYS_PROVIDER_DEMAND_FIELD_TABLE", "DEMAND_NUMBER_FIELD4", "满意度|Float|T|0|10|15",
         "字符字段11 和字符字段12 可以输入160英文字符,其他字符字段可以输入50个英文字符"},
        {"contacts", "SpeedButton5", 15, "邮箱", "12字符字段", "选择输入", "SYS_CLIENT_TRUCK_FIELD_TABLE",
         "SYS_PROVIDER_TRUCK_FIELD_TABLE", "TRUCK_TEXT_FIELD12", "邮箱|String|DT|160|20|15",
         "字符字段11 和字符字段12 可以输入160英文字符,其他字符字段可以输入50个英文字符"},
        // Fault mended: the hint gave text field 3 of a client quote 160 characters; it has 50.
        {"quotes", nullptr, 15, "产地", "3字符字段", nullptr, "SYS_CENDPRODUCT_FIELD_TABLE",
         "SYS_PENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_TEXT_FIELD3", "产地|String|T|50|20|15",
         "备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符"},
    };
    IsAdministrator = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to end without a box, so those of the case before are dropped.
        boxes.clear();
        QString hint;
        auto throughSettings = [&](TQXPanelButton *settingsButton) {
            whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
                // Read while the settings window is open and compared once everything is closed.
                hint = settings->HintLabel->text();
                whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *slot) {
                    slot->QXEdit1->setText(u8s(c.caption));
                    slot->QXComboBox1->setEditText(u8s(c.kind));
                    if (c.mode)
                        slot->QXComboBox2->setCurrentText(u8s(c.mode));
                    slot->Button_ok->click();
                    // A refused OK would leave the dialog open and hold up the test for good.
                    // Closing it lets the case go on and fail at the checks below.
                    if (slot->isVisible())
                        slot->Button_Close->click();
                });
                settings->SpeedButtons[std::size_t(c.slot)]->click();
                // The settings window shows the new caption at once, before it is closed or opened
                // again.
                EXPECT_EQ(settings->SpeedButtons[std::size_t(c.slot)]->text(), u8s(c.caption));
                if (!c.strip)
                    testhelpers::grabToPng(settings, "set_client_endproduct_field_form");
                settings->Button_Close->click();
            });
            settingsButton->click();
            testhelpers::processEvents();
        };
        if (c.strip)
            inList(clients(), c.strip, [&](TSubrecordListForm &list) { throughSettings(list.button_Ok); });
        else
            inQuotes(clients(), [&](TSelectQuoteForm &list) { throughSettings(list.button_Ok); });
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(hint, u8s(c.hint));
        // A field without a row gives an empty text here, which then fails the comparison with the
        // expected row.
        const QString stored =
            db.value(QStringLiteral("SELECT FIELD_DISPLAY_NAME || '|' || FIELD_TYPE || '|' || FIELD_FIND_TYPE || '|' || "
                                    "FIELD_WIDTH || '|' || FIELD_DISPLAY_WIDTH || '|' || FIELD_ORDER FROM %1 "
                                    "WHERE FIELD_NAME = '%2'")
                         .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.field)))
                .toString();
        EXPECT_EQ(stored, u8s(c.row));
        // The provider's table of the same kind must have no row for this field, which shows that
        // the client's dialog wrote to its own table alone.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FIELD_NAME = '%2'")
                               .arg(QString::fromLatin1(c.twin), QString::fromLatin1(c.field)))
                      .toInt(),
                  0);
    }
}

} // namespace
