// The quote management windows of providers and clients, reached through their menu commands:
// the seeded layouts and columns, the find at first show, the region tree, the edit dialog's
// save refusals and a quote saved under a picked provider, a delete with its attachments, and a
// partner delete that takes its quotes' attachments along.
#include "Fun/QXExceptionUnit.h"
#include "shell/main/MainTestSupport.h"
#include "component/dialogs/CodeTreePick.h"

#include "Fun/QXFileUnit.h"
#include "Fun/FileStagingUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/Field.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "subrecords/quotes/EditQuoteFormUnit.h"
#include "subrecords/quotes/QuoteFormUnit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <map>
#include <type_traits>

using testhelpers::clickButton;
using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

// Both families are one window and one dialog, configured.
static_assert(std::is_base_of_v<TQuoteForm, TProviderEndproductForm>);
// The helpers columns, listed and selectRegion take a TQuoteForm reference, and two tests hold
// either window in one TQuoteForm pointer. They serve providers and clients alike only while this
// inheritance holds.
static_assert(std::is_base_of_v<TQuoteForm, TClientEndproductForm>);

namespace {

// Reads the literal's bytes as UTF-8 so that Chinese captions, messages and column values compare
// correctly as QString. The literals must therefore reach the compiler's output as UTF-8.
QString u8s(const char *s) { return QString::fromUtf8(s); }

// Seeds one small set of partners, regions, products and quotes, then opens the windows through
// the real menu. Dialogs run modally inside the click that opens them, so each test arms its
// handler first and clicks afterwards. The expected results below lean on the seeded ids, so a
// change to the rows in SetUp moves many of them.
class QuoteWindowsTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        InstallProgramWindows();
        InstallComponentDialogs();
        // This name ties the session to the user row U01 inserted below, which is the id grantAll
        // gives its rights to. It also comes back as the CREATE_NAME of a saved quote.
        CurrentUserName = u8s("张三");
        CurrentWorkingDate = QStringLiteral("2008-09-10");
        DataFolder = fixture.path();
        QDir(fixture.path()).mkpath("DataFile");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
        // ORDER_ID fixes the places in the tree that selectRegion counts from zero: child 0 is
        // 001, child 1 is 002.
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华东', 'G001', 1), ('002', '华北', 'G001', 2)");
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
        // One provider to each region, P1 in 001 and P2 in 002, so choosing a region singles out
        // one provider's quotes.
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('P1', 'V01', '甲厂', '001', '未审核'), "
                "('P2', 'V02', '乙厂', '002', '未审核')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "STATUS) VALUES ('C1', 'K01', '甲公司', '001', '未审核')");
        // G001 is the root of the type tree and 001 its one child. The save test needs both: it
        // expects G001 to be refused as a quote's type and 001 to be taken.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('G001', '产品类别', '', 0), ('001', '五金', 'G001', 1)");
        // The one known unit is 个, which is what makes 只 a refused unit in the tests below.
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('个', 0)");
        // Q1 is the older quote and belongs to P1, Q2 the newer and belongs to P2. The dates
        // differ so that a sort by date has one right answer, and neither row has a specification
        // until a test sets one.
        db.exec("INSERT INTO QX_PROVIDER_ENDPRODUCT_TABLE (PROVIDER_QUOTE_ID, PROVIDER_RECORD_ID, "
                "ENDPRODUCT_TYPE_ID, ENDPRODUCT_QUOTE_DATE, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, "
                "ENDPRODUCT_QUOTE_PRICE) VALUES ('Q1', 'P1', '001', '2008-09-01', '螺丝', '个', 2), "
                "('Q2', 'P2', '001', '2008-09-05', '螺母', '个', 3)");
        // Rights are looked up by the program's name, which for the client window is not the menu
        // caption: the menu says 销售产品报价管理, the program 产品销售报价管理. The right to the product register
        // is left out here on purpose of the card tests, which grant it themselves.
        grantAll("产品采购管理", "厂商产品报价管理");
        grantAll("产品销售管理", "产品销售报价管理");
    }
    // Takes the windows down from the outside in: the child windows, then the main window, then
    // the base fixture, with events processed between the stages so that pending close work is
    // done while its objects still exist.
    void TearDown() override
    {
        // The main window is skipped because form owns it and it has to outlive the windows opened
        // from it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.get())
                w->close();
        testhelpers::processEvents();
        if (form)
            form->close();
        form.reset();
        testhelpers::processEvents();
        // IsAdministrator is a global that the layout test leaves set to true; without this reset
        // the next test in the process would run as administrator.
        IsAdministrator = false;
        MainFormTest::TearDown();
    }

    // Gives U01 the seven rights on one program, finding its ids by joining the program to its
    // group by name. A misspelt group or program selects no row, so nothing is inserted and no
    // error is raised; the test would then fail later on a missing right.
    void grantAll(const char *group, const char *program)
    {
        db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                      "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                      "SELECT 'U01', P.COMPOSE_ID, P.PROGRAM_ID, ?, ?, ?, ?, ?, ?, ? FROM SYS_PROGRAM_TABLE P, "
                      "SYS_COMPOSE_TABLE C WHERE C.COMPOSE_ID = P.COMPOSE_ID AND C.COMPOSE_NAME = ? "
                      "AND P.PROGRAM_NAME = ?",
                      {u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"),
                       u8s(group), u8s(program)});
    }

    // Makes the main window on first use, not in SetUp, so that a test can still change tables
    // before it exists. Later calls give back the same window, and the fixed size keeps the layout
    // the same from run to run.
    TMainForm &mainWindow()
    {
        if (!form) {
            form = makeForm();
            testhelpers::showSized(form.get(), 1024, 768);
        }
        return *form;
    }

    // The menu command, its first find answered by `find` (all data by default).
    template <class W>
    W *run(const char *caption, std::function<void(QDialog *)> find = {})
    {
        // An empty function means the caller has no wish for the find, so it is answered with all
        // data and the list comes up filled.
        if (!find)
            find = [](QDialog *d) { clickButton(d, u8s("全部数据")); };
        QAction *item = mainWindow().MenuItem(u8s(caption));
        // GoogleTest's ASSERT macros need a function returning void, so the failure is recorded
        // with EXPECT and null is returned. Callers check the pointer with ASSERT_TRUE before
        // using it.
        EXPECT_NE(item, nullptr) << caption;
        if (!item)
            return nullptr;
        // Armed before the trigger, because the find comes up modally while the trigger runs and
        // control would not come back here to answer it.
        whenModalShown(find);
        item->trigger();
        testhelpers::processEvents();
        // Takes the first visible window of the wanted class. A test that opens the same kind
        // twice has to close the earlier window first, or it may be handed that one again.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
                return window;
        ADD_FAILURE() << caption << " opened no window";
        return nullptr;
    }

    // Names the visible fields in the order of the dataset, not of the grid's headers, so it shows
    // how the window arranged its query's fields.
    static QStringList columns(TQuoteForm &w)
    {
        QStringList out;
        for (int i = 0; i < w.Query->FieldCount(); ++i)
            if (w.Query->Fields(i)->Visible())
                out << w.Query->Fields(i)->FieldName();
        return out;
    }
    // Reads the quote keys in list order. The key field's name comes from the window's own
    // configuration, so the same loop yields Q1 for providers and K1 for clients. It moves the
    // cursor and ends on the first row, so a row found with Locate has to be located again
    // afterwards.
    static QStringList listed(TQuoteForm &w)
    {
        QStringList out;
        // A query that is not open counts as an empty list, so a test can ask what is listed
        // without caring whether a find has run.
        if (!w.Query->Active())
            return out;
        w.Query->First();
        for (; !w.Query->Eof(); w.Query->Next())
            out << w.Query->FieldByName(w.Member.Key)->AsString();
        w.Query->First();
        return out;
    }
    // Makes a region the current tree item, as a user's click would, with child counted from zero
    // under the root. Its ASSERT leaves only this helper: when the child is missing, the failure
    // is recorded but the calling test runs on.
    static void selectRegion(TQuoteForm &w, int child)
    {
        QTreeWidgetItem *root = w.QXTreeView->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        ASSERT_GT(root->childCount(), child);
        w.QXTreeView->setCurrentItem(root->child(child));
        testhelpers::processEvents();
    }
    // Reads a single value as text, which is why counts are compared with strings such as "8". A
    // NULL comes back as an empty string.
    QString one(const QString &sql) { return db.value(sql).toString(); }

    // Null until mainWindow() is first called. TearDown resets it before the base fixture goes,
    // since the window works on what that fixture provides.
    std::unique_ptr<TMainForm> form;
};

TEST_F(QuoteWindowsTest, TheMenuOpensTheProviderQuotesWithTheSeededLayoutAndColumns)
{
    // The seeded rows with the quote date offered for sorting.
    ASSERT_EQ(SeedDefaultRows(ProviderQuotes().Fields()), 8);
    // Marking the date as a sort field makes a sort question follow the find. That is why the
    // handler below answers two dialogs.
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER_TYPE = '是' "
            "WHERE FIELD_NAME = 'ENDPRODUCT_QUOTE_DATE'");
    // Dates sort newest first unless "日期升序排序" says otherwise.
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理", [](QDialog *find) {
        // The sort dialog opens inside the click on the find's button, so its handler has to be in
        // place before that click.
        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        clickButton(find, u8s("全部数据"));
    });
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u8s("厂商产品报价管理窗口"));
    // Still eight: a window that finds its layout rows present does not seed them a second time.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_PENDPRODUCT_FIELD_TABLE"), "8");
    // The partner's layout is seeded by its register's rows.
    EXPECT_NE(one("SELECT COUNT(*) FROM SYS_PROVIDER_FIELD_TABLE"), "0");
    // Newest first puts Q2 of 2008-09-05 before Q1 of 2008-09-01, the reverse of the order they
    // were inserted in.
    EXPECT_EQ(listed(*w), QStringList({"Q2", "Q1"}));
    // Fourteen columns from three sources: the eight seeded quote fields in slot order, then the
    // provider's number and name, then the four fields telling who edited and created the row and
    // when.
    EXPECT_EQ(columns(*w), QStringList({"ENDPRODUCT_QUOTE_DATE", "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_NAME",
                                        "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "ENDPRODUCT_QUOTE_PRICE",
                                        "ENDPRODUCT_QUOTE_NUMBER", "ENDPRODUCT_TEXT_NOTE", "PROVIDER_ID",
                                        "PROVIDER_NAME", "EDIT_NAME", "EDIT_DATE", "CREATE_NAME",
                                        "CREATE_DATE"}));
    EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：全部数据"));
    // A region narrows the list to its providers' quotes; the root shows all again.
    selectRegion(*w, 1);
    EXPECT_EQ(listed(*w), QStringList({"Q2"}));
    w->QXTreeView->setCurrentItem(w->QXTreeView->Root());
    testhelpers::processEvents();
    EXPECT_EQ(listed(*w), QStringList({"Q2", "Q1"}));
    testhelpers::grabToPng(w, "provider_endproduct_form");
}

TEST_F(QuoteWindowsTest, ACancelledFirstFindShowsNothingUntilTheNextFind)
{
    // Rejecting the find still leaves the window open, so run finds it and returns it; only the
    // list stays empty.
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理", [](QDialog *d) { d->reject(); });
    ASSERT_TRUE(w);
    // The family's first window writes its eight rows.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_PENDPRODUCT_FIELD_TABLE"), "8");
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME FROM SYS_PENDPRODUCT_FIELD_TABLE WHERE FIELD_ORDER = '6'"),
              u8s("供货价格"));
    EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    EXPECT_TRUE(listed(*w).isEmpty());
    // Choosing a region does not stand in for the find that was cancelled, so the list stays
    // empty. The choice is kept, though: region 001 holds P1, which is why the later find for all
    // data lists Q1 and not Q2.
    selectRegion(*w, 0);
    EXPECT_TRUE(listed(*w).isEmpty());
    // "全部数据" on a subtree: that region's quotes.
    whenModalShown([](QDialog *find) { clickButton(find, u8s("全部数据")); });
    w->button_find->click();
    EXPECT_EQ(listed(*w), QStringList({"Q1"}));
}

TEST_F(QuoteWindowsTest, TheNameBeforeTheTypeComesOutAfterTheSpecification)
{
    // Configured as date, name, specification, type, unit.
    SeedDefaultRows(ProviderQuotes().Fields());
    // The seeded slots are type 2, name 3 and specification 4. These three updates turn them into
    // name 2, specification 3 and type 4, and they must run before the window opens and reads its
    // layout.
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER = '2' WHERE FIELD_NAME = 'ENDPRODUCT_NAME'");
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER = '3' WHERE FIELD_NAME = 'ENDPRODUCT_STANDARD'");
    db.exec("UPDATE SYS_PENDPRODUCT_FIELD_TABLE SET FIELD_ORDER = '4' WHERE FIELD_NAME = 'ENDPRODUCT_TYPE_NAME'");
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    // Slots 2 and 3 come out swapped, the specification before the name, while date, type and unit
    // keep their places. With the seeded layout, where the type stands before the name, the first
    // test sees the plain slot order.
    EXPECT_EQ(columns(*w).mid(0, 5), QStringList({"ENDPRODUCT_QUOTE_DATE", "ENDPRODUCT_STANDARD",
                                                  "ENDPRODUCT_NAME", "ENDPRODUCT_TYPE_NAME",
                                                  "ENDPRODUCT_UNIT"}));
}

TEST_F(QuoteWindowsTest, TheClientQuotesSeedTheirOwnRowsAndPutTheClientAfterTheDate)
{
    // The client's quote lives in a table of its own with its own key field. Unit and price are
    // left out, so this also lists a row with empty columns.
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID, ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_QUOTE_DATE, ENDPRODUCT_NAME) VALUES ('K1', 'C1', '001', '2008-09-02', '螺丝')");
    auto *w = run<TClientEndproductForm>("销售产品报价管理");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u8s("产品销售报价管理窗口"));
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME FROM SYS_CENDPRODUCT_FIELD_TABLE WHERE FIELD_ORDER = '7'"),
              u8s("销售数量"));
    // Opening the client window seeds the client's quote layout and leaves the provider's
    // untouched, so the two families can be configured apart.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_PENDPRODUCT_FIELD_TABLE"), "0");
    // The client layout, empty before, gets its ten rows, every column (the client kind 50 wide).
    EXPECT_EQ(one("SELECT GROUP_CONCAT(R, '/') FROM (SELECT FIELD_NAME || '|' || FIELD_DISPLAY_NAME || '|' || "
                  "FIELD_TYPE || '|' || FIELD_FIND_TYPE || '|' || FIELD_WIDTH || '|' || FIELD_DISPLAY_WIDTH || "
                  "'|' || FIELD_ORDER || '|' || COALESCE(FIELD_ORDER_TYPE, '') AS R FROM SYS_CLIENT_FIELD_TABLE "
                  "ORDER BY CAST(FIELD_ORDER AS REAL))"),
              u8s("CLIENT_ID|客户编号|String|T|20|13|1|是/CLIENT_NAME|客户名称|String|T|50|30|2|是/"
                  "CLIENT_REGION_NAME|客户区域|String|T|20|20|3|/CLIENT_RELATION_NAME|联系人员|String|T|20|20|4|/"
                  "CLIENT_PHONE|联系电话|String|T|60|20|5|/CLIENT_TEXT_FIELD4|邮编|String|T|50|10|6|/"
                  "CLIENT_KIND_NAME|客户类别|String|DT|50|20|7|是/CLIENT_EMPLOYEE_NAME|主管员工|String|DT|20|20|8|是/"
                  "CLIENT_ADD|客户地址|String|DT|120|60|21|是/CLIENT_TEXT_NOTE|客户备注|String|T|160|80|26|"));
    EXPECT_EQ(listed(*w), QStringList({"K1"}));
    // The client's number comes directly after the date, while the provider window puts its
    // partner columns behind all the quote fields.
    EXPECT_EQ(columns(*w).mid(0, 3),
              QStringList({"ENDPRODUCT_QUOTE_DATE", "CLIENT_ID", "ENDPRODUCT_TYPE_NAME"}));
}

// The save refusals in their order, then a quote saved under the picked provider.
TEST_F(QuoteWindowsTest, TheDialogRefusesASaveInOrderAndSavesUnderThePickedProvider)
{
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    // The new quote takes values over from the row the cursor stands on, so the cursor is put on
    // Q1 to make V01 the provider expected in the dialog.
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    testhelpers::MessageResponder &boxes = responder;
    // Set inside the handler and checked after the click. If the dialog did not come up, the
    // handler's expectations would be skipped and the test would pass without having tested
    // anything.
    bool ran = false;
    whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        ran = true;
        TDataSet *q = dialog->EditDataSet;
        ASSERT_TRUE(q->State() == dsInsert);
        // The previous row's provider shows, its record id does not come over.
        EXPECT_EQ(q->FieldByName("PROVIDER_ID")->AsString(), "V01");
        EXPECT_TRUE(dialog->Label240->Caption().contains("V01"));
        EXPECT_TRUE(qobject_cast<TQXPanel *>(dialog->Label240->parentWidget()));
        EXPECT_TRUE(dialog->Button_Partner->isEnabled());
        struct Case { const char *date, *type, *record, *name, *unit, *message; };
        // Each row spoils one field of a quote that would otherwise do, so the single message
        // expected belongs to that field. In the fifth the number V01 taken over from Q1 is paired
        // with the name of P2, and no provider has both; in the sixth the unit 只 is not in the
        // unit table.
        const Case cases[] = {
            {"", "001", "P1", "甲厂", "个", "必须输入报价日期"},
            {"2008-09-10", "", "P1", "甲厂", "个", "必须输入产品类别"},
            {"2008-09-10", "G001", "P1", "甲厂", "个", "必须选择产品类别"},
            {"2008-09-10", "001", "", "甲厂", "个", "必须选择一个供货厂商"},
            {"2008-09-10", "001", "P1", "乙厂", "个",
             "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"},
            {"2008-09-10", "001", "P1", "甲厂", "只", "产品单位数据库中没有该单位记录"},
        };
        for (const Case &c : cases) {
            // Every field a case can spoil is written anew in each round, so a bad value from the
            // round before cannot cause the next refusal.
            q->FieldByName("ENDPRODUCT_QUOTE_DATE")->SetAsString(c.date);
            q->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString(c.type);
            q->FieldByName("PROVIDER_RECORD_ID")->SetAsString(c.record);
            q->FieldByName("PROVIDER_NAME")->SetAsString(u8s(c.name));
            q->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s(c.unit));
            q->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("垫圈"));
            // The type's box shows the name, as a pick writes it.
            q->FieldByName("ENDPRODUCT_TYPE_NAME")->SetAsString(*c.type ? u8s("类别") : QString());
            testhelpers::processEvents();
            // Cleared after the fields are set and the events have run, so that what is compared
            // next comes from the save button alone.
            boxes.clear();
            dialog->button_save->click();
            EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.message;
            // A refused save must leave the insert open, both for the user to correct it and for
            // the next round to work on the same row.
            EXPECT_EQ(q->State(), dsInsert) << c.message;
        }
        // The provider from the picker, then the save goes through.
        q->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
        // Emptied again, so that the coming save can succeed only through the record id that the
        // picker writes.
        q->FieldByName("PROVIDER_RECORD_ID")->SetAsString("");
        // The edit dialog is itself a visible QDialog, so a handler waiting for just any QDialog
        // could take it for the picker's find. The filters compare against this pointer to pass it
        // over.
        QWidget *self = dialog;
        // Three dialogs follow from one click on the partner button: the picker, its find and the
        // find's sort question. Their handlers are armed beforehand, the sort's from within the
        // find's, since it can only come after it.
        whenModalShownAs<QDialog>([self](QDialog *find) {
            // The picker's sort question follows its find.
            whenModalShownAs<QDialog>([](QDialog *sort) { clickButton(sort, u8s("确定")); }, 10000,
                                      [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
            clickButton(find, u8s("全部数据"));
        }, 10000,
                                  [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
        // P2 is picked because the row so far carried P1's values; any field the pick failed to
        // replace would still show the old provider.
        whenModalShownAs<TSelectPartnerForm>([](TSelectPartnerForm *picker) {
            ASSERT_TRUE(picker->Query->Locate("PROVIDER_RECORD_ID", "P2"));
            picker->button_Ok->click();
        });
        dialog->Button_Partner->click();
        // The pick replaces the number along with the record id. The name must follow too: V02
        // beside the old name 甲厂 would be refused like the fifth case above, and the save that
        // comes next expects no message.
        EXPECT_EQ(q->FieldByName("PROVIDER_ID")->AsString(), "V02");
        boxes.clear();
        dialog->button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList());
        // Back in browse state the row has been posted; an insert state here would mean the save
        // stopped without saying so.
        EXPECT_EQ(q->State(), dsBrowse);
        dialog->button_close->click();
    });
    w->button_add->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(one("SELECT PROVIDER_RECORD_ID || '/' || ENDPRODUCT_NAME || '/' || ENDPRODUCT_QUOTE_DATE || '/' || "
                  "CREATE_NAME FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE ENDPRODUCT_NAME = '垫圈'"),
              u8s("P2/垫圈/2008-09-10/张三"));
    // The test gives the new quote no key of its own; the twelve characters come from the key made
    // for it on the way to the table.
    EXPECT_EQ(one("SELECT LENGTH(PROVIDER_QUOTE_ID) FROM QX_PROVIDER_ENDPRODUCT_TABLE "
                  "WHERE ENDPRODUCT_NAME = '垫圈'"),
              "12");

    // After the dialog closed, a bad unit posted in the list gives its message and reaches
    // no freed control.
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    // The same unit check is now met from the list's own dataset, with no dialog open, to show
    // that the check belongs to the data and not to the dialog.
    w->Query->Edit();
    w->Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("只"));
    responder.clear();
    try {
        w->Query->PostData();
    } catch (...) {
        // A refused post ends in the silent abort.
    }
    // The refused row stays in edit state with the bad unit in it, which is why the edit is
    // cancelled at the end, before the window is closed.
    EXPECT_EQ(w->Query->State(), dsEdit);
    EXPECT_EQ(responder.texts(), QStringList{u8s("产品单位数据库中没有该单位记录")});
    EXPECT_EQ(w->CheckData[1].Control, nullptr);
    w->Query->CancelData();
}

// The management window offers 保存F8, 取消F9, the moving buttons and 审核 (a quote keeps no approval, so 审核
// changes nothing); the dialog's picked product type shows in its box before any other key,
// and a box emptied by hand refuses the save key.
TEST_F(QuoteWindowsTest, TheDialogsPickedTypeShowsAtOnceAndTheToolBarOffersApproval)
{
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    // The buttons are cast to their common base because a braced list in a range-for needs
    // elements of a single type.
    for (QToolButton *b : {static_cast<QToolButton *>(w->button_save), static_cast<QToolButton *>(w->button_cancel),
                           static_cast<QToolButton *>(w->button_check), static_cast<QToolButton *>(w->button_First),
                           static_cast<QToolButton *>(w->button_Prior), static_cast<QToolButton *>(w->button_next),
                           static_cast<QToolButton *>(w->button_Last)})
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    EXPECT_EQ(w->button_check->text(), u8s("审核"));
    EXPECT_TRUE(w->button_check->isEnabled());
    // Saving is off because no row is being edited yet, while the approval button is on
    // regardless.
    EXPECT_FALSE(w->button_save->isEnabled());
    const QString before = one("SELECT GROUP_CONCAT(PROVIDER_QUOTE_ID || EDIT_NAME || EDIT_DATE) FROM QX_PROVIDER_ENDPRODUCT_TABLE");
    w->button_check->click();
    EXPECT_EQ(one("SELECT GROUP_CONCAT(PROVIDER_QUOTE_ID || EDIT_NAME || EDIT_DATE) FROM QX_PROVIDER_ENDPRODUCT_TABLE"), before);
    EXPECT_EQ(responder.texts(), QStringList());

    bool ran = false;
    whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        ran = true;
        ASSERT_EQ(dialog->EditDataSet->State(), dsInsert);
        auto *box = dynamic_cast<TQXCustomComboEdit *>(dialog->FieldControl("ENDPRODUCT_TYPE_NAME", TFieldControlKind::Picker));
        ASSERT_TRUE(box);
        // The type is not carried over into a new quote, unlike the provider, so any text seen in
        // the box later comes from the pick.
        EXPECT_EQ(box->text(), "");
        whenModalShown([](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String("001")); });
        // Runs the type tree modally and returns after the pick. The box is read straight
        // afterwards, with no key pressed and no events processed in between, because the name has
        // to be there at once.
        box->DoButtonClick();
        EXPECT_EQ(box->text(), u8s("五金"));
        // The pick writes both halves, the name for the box and the id that the save stores.
        EXPECT_EQ(dialog->EditDataSet->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "001");
        // Erasing works on the box, where the id 001 was chosen a moment ago. The refusal that
        // follows shows that an emptied box counts as no type, whatever was picked before.
        testhelpers::eraseText(box);
        ASSERT_EQ(box->text(), "");
        responder.clear();
        QTest::keyClick(box, Qt::Key_F8);
        EXPECT_EQ(responder.texts(), QStringList{u8s("必须输入产品类别")});
        EXPECT_EQ(dialog->EditDataSet->State(), dsInsert);
        // The insert is given up before the dialog closes, so no half-filled quote is left pending
        // in the dataset.
        dialog->EditDataSet->CancelData();
        dialog->button_close->click();
    });
    w->button_add->click();
    EXPECT_TRUE(ran);
}

// The dialog's save by its key, the focus still in the quote date box the user erased: refused
// with the slot-1 caption and nothing written; a date typed there is what the key stores.
TEST_F(QuoteWindowsTest, TheDialogsSaveKeyChecksTheTextStillInTheFocusedBox)
{
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    bool ran = false;
    QString storedWhileRefused;
    whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        ran = true;
        // The dialog opens on the row without editing it; its own edit button is what puts the
        // dataset into edit state.
        dialog->button_edit->click();
        ASSERT_EQ(dialog->EditDataSet->State(), dsEdit);
        auto *date = qobject_cast<QLineEdit *>(dialog->FieldControl("ENDPRODUCT_QUOTE_DATE", TFieldControlKind::Date));
        ASSERT_TRUE(date);
        testhelpers::eraseText(date);
        responder.clear();
        // The key goes to the box that still has the focus, so the edit has not been handed over
        // by leaving it. The save has to take up the box's present text itself, or it would check
        // the old date and let the quote through.
        QTest::keyClick(date, Qt::Key_F8);
        EXPECT_EQ(responder.texts(), QStringList{u8s("必须输入报价日期")});
        EXPECT_EQ(dialog->EditDataSet->State(), dsEdit);
        // Read while the dialog is still open, because the second save overwrites the date and the
        // refusal's effect could not be seen afterwards.
        storedWhileRefused = one("SELECT ENDPRODUCT_QUOTE_DATE FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'");
        QTest::keyClicks(date, "2008-09-20");
        responder.clear();
        // The typed date, too, reaches the dataset through the save key alone, as the focus has
        // not moved since the typing.
        QTest::keyClick(date, Qt::Key_F8);
        EXPECT_EQ(responder.texts(), QStringList());
        EXPECT_EQ(dialog->EditDataSet->State(), dsBrowse);
        dialog->button_close->click();
    });
    w->button_edit->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(storedWhileRefused, "2008-09-01");
    EXPECT_EQ(one("SELECT ENDPRODUCT_QUOTE_DATE FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"),
              "2008-09-20");
}

// Fault mended: a provider picked for an edit that was then cancelled stayed on the partner
// line over a quote still of its own provider. After 取消 the line names the row's provider.
TEST_F(QuoteWindowsTest, ACancelledPartnerChoiceLeavesThePartnerLineOnTheQuotesProvider)
{
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    QStringList seen; // the row's provider | the partner line
    whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        // Notes the row's provider and the partner line side by side, the line cut down to the
        // number found in it. When neither number is there the whole caption is kept, so that a
        // failure shows what the line really said.
        auto look = [&] {
            const QString line = dialog->Label240->Caption();
            seen << dialog->EditDataSet->FieldByName("PROVIDER_ID")->AsString() + " " +
                        (line.contains("V01") ? "V01" : line.contains("V02") ? "V02" : line);
        };
        dialog->button_edit->click();
        QWidget *self = dialog;
        whenModalShownAs<QDialog>([self](QDialog *find) {
            whenModalShownAs<QDialog>([](QDialog *sort) { clickButton(sort, u8s("确定")); }, 10000,
                                      [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
            clickButton(find, u8s("全部数据"));
        }, 10000,
                                  [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
        whenModalShownAs<TSelectPartnerForm>([](TSelectPartnerForm *picker) {
            ASSERT_TRUE(picker->Query->Locate("PROVIDER_RECORD_ID", "P2"));
            picker->button_Ok->click();
        });
        dialog->Button_Partner->click();
        look();
        // Cancelling puts the row back to V01 by itself; the partner line is a label outside the
        // dataset's fields and has to be brought back in step with it.
        dialog->button_cancel->click();
        look();
        dialog->button_close->click();
    });
    w->button_edit->click();
    // After the pick both say V02, after the cancel both say V01. A line left behind would give
    // "V01 V02" as the second entry.
    EXPECT_EQ(seen, (QStringList{"V02 V02", "V01 V01"}));
    EXPECT_EQ(one("SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"), "P1");
}

TEST_F(QuoteWindowsTest, AFailedQuoteDeleteKeepsEverythingAndAPartnerDeleteTakesTheAttachments)
{
    // The stored copy's path is worked out from the attachment's record id, so the files written
    // here have to bear the same ids as the rows inserted below.
    const QString doc = attachments::StoredCopyPath("PEF080901000001");
    const QString pic = attachments::StoredCopyPath("PEP080901000001");
    db.exec("INSERT INTO QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE (PROVIDER_QUOTE_ID, FILE_RECORD_ID, "
            "FILE_TITLE_NAME) VALUES ('Q1', 'PEF080901000001', 'a.doc')");
    db.exec("INSERT INTO QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE (PROVIDER_QUOTE_ID, PICTURE_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('Q1', 'PEP080901000001', 'a.jpg')");
    for (const QString &path : {doc, pic}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    // Makes the database refuse the delete of the picture row, which stops the quote's delete
    // partway. The file row and both copies must then still be there, so the steps have to stand
    // or fall together.
    db.exec("CREATE TRIGGER keep BEFORE DELETE ON QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE BEGIN "
            "SELECT RAISE(ABORT, 'kept'); END");
    responder.answer(ui::MessageAnswer::Yes);
    w->button_delete->click();
    // Box 0 is the question answered with Yes and box 1 the error. QStringList::value gives an
    // empty string when there is no such entry, so a missing box fails the comparison instead of
    // breaking the test run.
    EXPECT_EQ(responder.texts().value(1), u8s("该产品的图片资料删除过程发生错误"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE"), "1");
    EXPECT_TRUE(QFile::exists(doc));
    EXPECT_TRUE(QFile::exists(pic));
    // Dropped at once: the next trigger bears the same name, and this one would also block the
    // provider's delete at the end.
    db.exec("DROP TRIGGER keep");

    // The quote row itself refused: the engine's error reaches the exception handler, and the
    // quote keeps its attachment rows and copies.
    InstallAppExceptionHandler();
    // Now the attachments may go and the quote's own row refuses. Their rows and copies must come
    // back or stay, so a quote that was kept does not lose what belongs to it.
    db.exec("CREATE TRIGGER keep BEFORE DELETE ON QX_PROVIDER_ENDPRODUCT_TABLE BEGIN "
            "SELECT RAISE(ABORT, 'kept'); END");
    // Starts the message list again, so that the positions read below count from this delete's
    // question.
    responder.clear();
    responder.answer(ui::MessageAnswer::Yes);
    w->button_delete->click();
    EXPECT_EQ(responder.texts().value(1), u8s("数据库操作错误"));
    EXPECT_TRUE(responder.texts().value(2).contains("kept")); // the engine's own words follow
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_QUOTE_ID = 'Q1'"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE"), "1");
    EXPECT_TRUE(QFile::exists(doc));
    EXPECT_TRUE(QFile::exists(pic));
    db.exec("DROP TRIGGER keep");

    // The provider's delete takes its quotes' attachment rows and copies along.
    TTransactionSteps steps;
    // The database work is gathered in steps and the file work in staging. Finish comes after the
    // commit because a removed file cannot be brought back by a rollback: as long as the commit
    // may fail, the copies must be recoverable.
    TFileStaging staging(attachments::DataFileFolder());
    ASSERT_TRUE(DeletePartnerDependants(ProviderPartner(), "P1", steps, staging));
    ASSERT_TRUE(steps.Commit());
    staging.Finish();
    // This counts the provider's quotes and not the provider, since the call under test clears
    // what depends on P1.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE PROVIDER_RECORD_ID = 'P1'"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE"), "0");
    EXPECT_FALSE(QFile::exists(doc));
    EXPECT_FALSE(QFile::exists(pic));
}

// "设 置" is the system administrator's in both windows; a layout change there empties both
// stored grid layouts of the quotes (this window's and the partner lists') and rebuilds the
// columns.
TEST_F(QuoteWindowsTest, TheLayoutButtonIsTheAdministratorsAndALayoutChangeRebuildsBothGrids)
{
    // Four openings, each window as a plain user and then as administrator. The flag is set before
    // run so that the window is built under it, and it is still true after the loop, which the
    // layout change further down relies on.
    for (const bool admin : {false, true}) {
        IsAdministrator = admin;
        for (const char *menu : {"厂商产品报价管理", "销售产品报价管理"}) {
            SCOPED_TRACE(std::string(menu) + (admin ? " admin" : ""));
            // One branch is cast to the base because the two window pointers have no common type
            // that the conditional operator could find by itself.
            TQuoteForm *w = std::string(menu) == "厂商产品报价管理"
                                ? static_cast<TQuoteForm *>(run<TProviderEndproductForm>(menu))
                                : run<TClientEndproductForm>(menu);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Button_Other->isVisible(), admin);
            EXPECT_EQ(w->Button_Other->text(), u8s("设 置"));
            if (admin)
                testhelpers::grabToPng(w, QString::fromLatin1(std::string(menu) == "厂商产品报价管理" ? "provider_endproduct_form_admin"
                                                                             : "client_endproduct_form_admin"));
            // Closed before the next round, since run would otherwise find this window still
            // visible and return it in place of the new one.
            w->close();
            testhelpers::processEvents();
        }
    }
    // The stored layouts belong to U02 and not to the user at work. A layout change has to clear
    // other users' rows as well, because their saved columns no longer match the fields.
    db.exec("INSERT INTO SYS_PROVIDER_ENDPRODUCT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH, "
            "FIELD_ORDER) VALUES ('U02', 'ProviderEndproductForm', 'DBGrid1', 'ENDPRODUCT_NAME', 30, 1)");
    db.exec("INSERT INTO SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'SelectProviderEndProductForm', 'DBGrid', 'ENDPRODUCT_NAME', "
            "30, 1)");
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    // Makes sure the field is not there beforehand, so that its appearance at the end can be laid
    // to the layout change.
    ASSERT_FALSE(columns(*w).contains("ENDPRODUCT_TEXT_FIELD1"));
    // Slot 11 takes the first spare text field.
    whenModalShownAs<TSetFieldForm>([this](TSetFieldForm *settings) {
        // What the slot dialog writes.
        db.exec("INSERT INTO SYS_PENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                "FIELD_FIND_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
                "('ENDPRODUCT_TEXT_FIELD1', '产地', 'String', 'T', 50, 20, 11)");
        // The row above was written straight to the table, past the settings dialog, so the flag
        // has to be set by hand for the window to learn that the layout has changed.
        settings->Changed = true;
        settings->Button_Close->click();
    });
    w->Button_Other->click();
    testhelpers::processEvents();
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_PROVIDER_ENDPRODUCT_TABLE"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE"), "0");
    EXPECT_TRUE(columns(*w).contains("ENDPRODUCT_TEXT_FIELD1"));
    // The rebuild has to leave the list open again, not just with new columns.
    EXPECT_TRUE(w->Query->Active());
}

// The print of both windows: their own report key, the single-list templates over the
// window's quotes and the export of its columns.
TEST_F(QuoteWindowsTest, BothWindowsPrintTheirQuotesUnderTheirOwnReportKeys)
{
    const struct
    {
        // The report keys do not follow one pattern: the provider's has no "Form" at its end, the
        // client's does, while both bindings use the full form name. They are spelled out here
        // because a key built from the window's name would miss one of them.
        const char *menu, *key, *binding, *exportName;
    } cases[] = {{"厂商产品报价管理", "ProviderEndproduct", "M,ProviderEndproductForm.Query", "厂商产品报价资料"},
                 {"销售产品报价管理", "ClientEndproductForm", "M,ClientEndproductForm.Query", "产品销售报价资料"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        TQuoteForm *w = std::string(c.menu) == "厂商产品报价管理"
                            ? static_cast<TQuoteForm *>(run<TProviderEndproductForm>(c.menu))
                            : run<TClientEndproductForm>(c.menu);
        ASSERT_TRUE(w);
        bool shown = false;
        // Takes the place of the print dialog and looks at the chooser as the window has prepared
        // it. The function refers to locals of this round, so the window that holds it is closed
        // before the round ends.
        w->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
            shown = true;
            EXPECT_EQ(chooser.ReportKey, c.key);
            EXPECT_EQ(chooser.TemplateKind, 1);
            EXPECT_EQ(chooser.FirstBinding, c.binding);
            EXPECT_EQ(chooser.QXExcel->ReportName, u8s(c.exportName));
            // Compares pointers: the export has to run over the window's own query, with its
            // present rows and order, not over a second query of the same kind.
            EXPECT_EQ(chooser.QXExcel->DataSet, w->Query);
            EXPECT_TRUE(chooser.NumberRows);
            QStringList exported;
            for (const TExcelFieldName &e : chooser.ExcelColumns)
                exported << e.FieldName;
            EXPECT_TRUE(exported.contains("ENDPRODUCT_NAME")) << exported.join(',').toStdString();
        };
        w->button_print->click();
        EXPECT_TRUE(shown);
        w->close();
        testhelpers::processEvents();
    }
}

// "产品库存资料" of a quote, which names its product without a code: the product of the quote's
// name and specification; without the browse right of the product register only the refusal.
TEST_F(QuoteWindowsTest, TheProductCardOfAQuoteFindsItByNameAndSpecificationAndNeedsTheRight)
{
    // Two products share the name 螺丝 and differ in specification. A search by name alone could not
    // tell them apart; with Q1 set to M8 below, A02 is the one right answer.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID) VALUES ('R1', 'A01', '螺丝', 'M6', '001'), "
            "('R2', 'A02', '螺丝', 'M8', '001')");
    // Changed before the window opens, so that the list already loads Q1 with its specification.
    db.exec("UPDATE QX_PROVIDER_ENDPRODUCT_TABLE SET ENDPRODUCT_STANDARD = 'M8' WHERE PROVIDER_QUOTE_ID = 'Q1'");
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    // The precondition of the test: a quote's query has no product number field, so the card
    // cannot simply look up a code.
    ASSERT_FALSE(w->Query->FindField("ENDPRODUCT_ID"));
    // The card as it comes up: the product it found.
    auto card = [&] {
        // Three outcomes are told apart: a dash when no card came up, an empty string for a card
        // without a product, and otherwise the product's number.
        QString shown = QStringLiteral("-");
        QTimer timer;
        // Looks for the card at intervals instead of waiting for the click to return, so it works
        // whether the card holds the click up or opens beside the window. The timer is stopped
        // before the card is read and closed, so a further tick cannot read it twice.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *c = dynamic_cast<TShowEndProductForm *>(top); c && c->isVisible()) {
                    timer.stop();
                    shown = c->QyMaster && c->QyMaster->Active() && !c->QyMaster->IsEmpty()
                                ? c->QyMaster->FieldByName("ENDPRODUCT_ID")->AsString()
                                : QString();
                    c->close();
                }
        });
        timer.start(20);
        responder.clear();
        w->SpeedButton5->click();
        testhelpers::processEvents();
        return shown;
    };
    // Without the right no card may appear, not even an empty one, hence the dash together with
    // the refusal message.
    EXPECT_EQ(card(), "-");
    EXPECT_EQ(responder.texts(), QStringList{u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")});
    // Granted while the quote window is already open. That the next click succeeds shows that the
    // right is looked up when the card is asked for and not when the window is made.
    grantAll("产品库房管理", "库存产品资料录入编辑");
    EXPECT_EQ(card(), "A02");
    EXPECT_EQ(responder.texts(), QStringList());
}

// The product card from a quote lays its fields out over slots 1 to 25: a number in slot 1 on
// the code, a text field in slot 25 (the note's row), and a typed note row in slot 22, where
// the note takes the slot's place, caption and widening.
TEST_F(QuoteWindowsTest, TheProductCardPlacesANumberInSlotOneAFieldInSlot25AndTheNoteInItsSlot)
{
    grantAll("产品库房管理", "库存产品资料录入编辑");
    // The product has no specification, and neither does Q1, so the pair still matches. The
    // number, the spare field and the note are filled so that there is something to place and to
    // read.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_TYPE_ID, ENDPRODUCT_MIN_NUMBER, ENDPRODUCT_TEXT_FIELD5, ENDPRODUCT_TEXT_NOTE) "
            "VALUES ('R1', 'A01', '螺丝', '001', 5, '末格', '长备注')");
    struct Row { const char *field, *caption, *type; int slot; };
    // The slots probe the edges of the layout: the code and a number share slot 1, a text field
    // takes slot 25, and the note sits in slot 22 with 23 and 24 left empty after it.
    const Row rows[] = {
        {"ENDPRODUCT_ID", "产品编号", "String", 1},     {"ENDPRODUCT_MIN_NUMBER", "库存下限", "Float", 1},
        {"ENDPRODUCT_NAME", "产品名称", "String", 2},   {"ENDPRODUCT_TEXT_FIELD1", "甲栏", "String", 5},
        {"ENDPRODUCT_TEXT_FIELD2", "乙栏", "String", 9}, {"ENDPRODUCT_TEXT_FIELD3", "丙栏", "String", 13},
        {"ENDPRODUCT_TEXT_FIELD4", "丁栏", "String", 17}, {"ENDPRODUCT_TEXT_NOTE", "备注", "String", 22},
        {"ENDPRODUCT_TEXT_FIELD5", "尾栏", "String", 25},
    };
    for (const Row &r : rows)
        db.execValues("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                      "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) "
                      "VALUES (?, ?, ?, 50, 10, 'T', '', ?)",
                      {QString::fromLatin1(r.field), u8s(r.caption), QString::fromLatin1(r.type), r.slot});
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));

    // The geometry, visibility and text are copied out because the card is closed before they are
    // checked. A control that was not found leaves no entry, and the default values then fail the
    // expectations instead of following a null pointer.
    struct Placed { QRect geometry; bool visible = false; QString text; };
    std::map<QString, Placed> placed;
    QString label22, label25;
    bool shown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *c = dynamic_cast<TShowEndProductForm *>(top); c && c->isVisible()) {
                timer.stop();
                shown = true;
                using K = TFieldControlKind;
                for (auto [field, kind] : {std::pair{"ENDPRODUCT_MIN_NUMBER", K::Number},
                                           std::pair{"ENDPRODUCT_TEXT_FIELD5", K::Plain},
                                           std::pair{"ENDPRODUCT_TEXT_NOTE", K::Plain}})
                    if (QWidget *control = c->FieldControl(field, kind))
                        placed[field] = {control->geometry(), control->isVisible(),
                                         testhelpers::lineEditText(control)};
                label22 = c->SlotLabel(22)->text();
                label25 = c->SlotLabel(25)->text();
                testhelpers::grabToPng(c, "show_end_product_form_slots");
                c->close();
            }
    });
    timer.start(20);
    responder.clear();
    w->SpeedButton5->click();
    testhelpers::processEvents();
    ASSERT_TRUE(shown) << responder.texts().join('|').toStdString();
    // The expected places follow a grid of four slots to a row, 201 apart across and 20 down,
    // starting at 63 and 10. Slot 25 opens the seventh row, so it has x 63 again and y 10 + 6 * 20
    // = 130.
    EXPECT_EQ(placed["ENDPRODUCT_MIN_NUMBER"].geometry, QRect(63, 10, 135, 20));
    EXPECT_TRUE(placed["ENDPRODUCT_MIN_NUMBER"].visible);
    EXPECT_EQ(placed["ENDPRODUCT_TEXT_FIELD5"].geometry, QRect(63, 130, 135, 20));
    EXPECT_TRUE(placed["ENDPRODUCT_TEXT_FIELD5"].visible);
    EXPECT_EQ(placed["ENDPRODUCT_TEXT_FIELD5"].text, u8s("末格"));
    // The note in slot 22 widens over the two empty slots after it.
    EXPECT_EQ(placed["ENDPRODUCT_TEXT_NOTE"].geometry, QRect(264, 110, 537, 20));
    EXPECT_EQ(placed["ENDPRODUCT_TEXT_NOTE"].text, u8s("长备注"));
    EXPECT_EQ(label22, u8s("备注"));
    EXPECT_EQ(label25, u8s("尾栏"));
}

// With no unit in the unit table, the unit pick of the edit dialog says so and shows no list.
TEST_F(QuoteWindowsTest, AUnitPickOnAnEmptyUnitTableSaysSo)
{
    // Emptied before the window opens, so that no unit read earlier can be offered.
    db.exec("DELETE FROM QX_ENDPRODUCT_UNIT_TABLE");
    auto *w = run<TProviderEndproductForm>("厂商产品报价管理");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Query->Locate("PROVIDER_QUOTE_ID", "Q1"));
    bool ran = false, listShown = false;
    whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        ran = true;
        // Any list coming over the dialog is noted and closed.
        QTimer watch;
        // A list shown by the pick would hold up PickUnit until it was closed. This watch runs
        // inside such a wait, notes the list and rejects it, so an unwanted list ends in a failed
        // expectation and not in a test that hangs.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()); d && static_cast<QWidget *>(d) != dialog) {
                listShown = true;
                d->reject();
            }
        });
        watch.start(20);
        ASSERT_EQ(dialog->EditDataSet->State(), dsInsert);
        // Kept for comparison: a pick that finds nothing must leave the unit as it was, not blank
        // it.
        const QString unit = dialog->EditDataSet->FieldByName("ENDPRODUCT_UNIT")->AsString();
        responder.clear();
        // The pick counts as handled even though there was nothing to choose, so true is expected
        // together with the message.
        EXPECT_TRUE(dialog->PickUnit(true));
        watch.stop();
        EXPECT_EQ(responder.texts(), QStringList{u8s("产品单位数据库中找不到符合查找条件的产品单位")});
        EXPECT_EQ(dialog->EditDataSet->FieldByName("ENDPRODUCT_UNIT")->AsString(), unit);
        dialog->EditDataSet->CancelData();
        dialog->button_close->click();
    });
    w->button_add->click();
    testhelpers::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(listShown);
}

} // namespace
