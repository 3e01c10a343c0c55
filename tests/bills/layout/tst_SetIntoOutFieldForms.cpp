// The in/out header and line field-layout windows and their slot dialogs, opened through the
// in/out bill management window's "设置": the preview of the stored layout, the slot defaults,
// the dialog's checks and writes in tables of cases, and what the management window does
// after a layout was visited.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"
#include "bills/layout/SetIntoOutDetailFieldFormUnit.h"
#include "bills/layout/SetIntoOutMasterFieldFormUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/members/IntoOutEndproductFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

// One layout row as writeRows() stores it. `order` is the slot number, and `orderType` is the sort
// flag, empty unless a case needs it.
struct Row
{
    const char *field, *caption, *type, *find;
    int order;
    const char *orderType = "";
};

// What a slot dialog is given and what it reads back.
struct DialogState
{
    // slot() fills the struct by position, so the members have to stay in the order of its
    // initializer list.
    QString fieldName, displayName, fieldType, findType, fieldWidth, displayWidth;
    // The state of the dialog's check box.
    bool sorted = false;
    // Whether the boxes for the kind and for the input mode are enabled.
    bool kindOpen = false, modeOpen = false;
    QString kind, mode;
};

// The window that owns the settings button is opened for real, so a test covers the way into the
// layout window and also what the list does once that window has closed.
class LayoutWindowsTest : public FormsTest
{
protected:
    LayoutWindowsTest()
    {
        InstallComponentDialogs();
        IsAdministrator = true;
        const QString y = u8s("是");
        grant(3, 1, {y, y, y, y, y, y, y});
        // Tests that do not call writeRows() work on the rows seeded here.
        SeedBillListLayouts(InOutBillListMember());
    }
    // Takes back the global flag that the constructor set.
    ~LayoutWindowsTest() override { IsAdministrator = false; }

    // Replaces the whole table, so rows from an earlier case cannot remain. The stored widths are
    // fixed at 0 and 10; a test that checks widths must therefore look at a row that the dialog
    // itself wrote.
    void writeRows(const char *table, std::initializer_list<Row> rows)
    {
        db.exec(QString("DELETE FROM %1").arg(table));
        for (const Row &r : rows)
            db.execValues(QString("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                  "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) "
                                  "VALUES (?, ?, ?, ?, 0, 10, ?, ?)")
                              .arg(table),
                          {r.field, u8s(r.caption), r.type, r.find, r.order, u8s(r.orderType)});
    }
    // The table as one line, "field:caption:find type:slot" joined by commas and sorted by slot,
    // then name. Type, widths and sort flag are not in it. An empty table gives an empty string,
    // and a row with a NULL in one of the four columns would be missing, because || with NULL
    // yields NULL and group_concat skips it.
    QString rows(const char *table)
    {
        return db.value(QString("SELECT group_concat(r, ',') FROM (SELECT FIELD_NAME || ':' || FIELD_DISPLAY_NAME || "
                                "':' || FIELD_FIND_TYPE || ':' || FIELD_ORDER AS r FROM %1 ORDER BY FIELD_ORDER, "
                                "FIELD_NAME)")
                            .arg(table))
            .toString();
    }

    // The management window, listing every bill.
    std::unique_ptr<TIntoOutEndproductForm> openList()
    {
        auto form = std::make_unique<TIntoOutEndproductForm>();
        form->resize(1000, 560);
        // Registered before the show, since the window asks which bills to list as it appears.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // "设置", then the choice (1 header, 2 lines), then the layout window `check` looks at.
    template <class Window>
    void settings(TIntoOutEndproductForm &list, int choice, const std::function<void(Window &)> &check)
    {
        // The list reads its layout query afresh (a test may have rewritten the table).
        list.QyFieldName->CloseData();
        list.QyFieldNameDetail->CloseData();
        // Both callbacks are registered before the click, because the choice and the layout window
        // follow each other within that one click.
        whenModalShown([choice](QDialog *d) {
            auto *pick = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(pick);
            EXPECT_EQ(d->windowTitle(), u8s("操作选择"));
            // Choices count from 1 and the radio items from 0: choice 2, the lines, is item 1.
            pick->RadioGroup->SetItemIndex(choice - 1);
            pick->Button_ok->click();
        });
        // Without this flag a layout window that never opened would let the test pass with none of
        // the checks run.
        bool seen = false;
        whenModalShownAs<Window>([&](Window *w) {
            testhelpers::DialogClosing closing{w};
            seen = true;
            check(*w);
            // Ends the layout window's modal loop, so what the list does on its return has
            // happened by the time settings() returns.
            w->Button_Close->click();
        });
        list.Button_Set->click();
        testhelpers::processEvents();
        EXPECT_TRUE(seen);
    }

    // Presses the slot button; `act` gets the dialog (and may press OK); the dialog is closed
    // if still up. The dialog's state as shown.
    template <class Dialog>
    DialogState slot(TSetFieldForm &w, int n, const std::function<void(Dialog &)> &act = {})
    {
        // Can be captured by reference, as the click below returns after the dialog is gone.
        DialogState s;
        whenModalShownAs<Dialog>([&](Dialog *d) {
            // Read before `act` runs: the returned state is what the dialog opened with, not what
            // was entered.
            s = {d->FieldName, d->DisplayName, d->FieldType, d->FindType, d->FieldWidth, d->DisplayWidth,
                 d->CheckBox1->isChecked(), d->QXComboBox1->isEnabled(), d->QXComboBox2->isEnabled(),
                 d->QXComboBox1->currentText(), d->QXComboBox2->currentText()};
            // With no action given the dialog is closed unsaved, so a bare slot() call is a
            // cancelled visit.
            if (act)
                act(*d);
            // Closes a dialog that refused its input; one that accepted has already gone.
            if (d->isVisible())
                d->Button_Close->click();
        });
        w.SpeedButtons[size_t(n)]->click();
        testhelpers::processEvents();
        return s;
    }

    // The caption is written in all cases; a null kind or mode leaves that box alone, while "" as
    // the kind empties it, which is how the case with no kind is made.
    static void fill(TSelectFieldForm &d, const char *caption, const char *kind, const char *mode = nullptr)
    {
        d.QXEdit1->setText(u8s(caption));
        if (kind)
            d.QXComboBox1->setCurrentText(u8s(kind)); // runs the mode rules, as a pick does
        // Comes after the kind, whose rules would otherwise replace the mode set here.
        if (mode)
            d.QXComboBox2->setCurrentText(u8s(mode));
    }
    // The place of a preview control, or an empty rectangle if it is hidden. A name that matches
    // no control is reported as a failure of its own, so an expected QRect() cannot pass on a
    // misspelt name.
    static QRect place(TSetFieldForm &w, const char *name)
    {
        // Object names join the control's class and a field name, as in "QXDBEdit_DETAIL_MONEY".
        QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c && c->isVisible() ? c->geometry() : QRect();
    }

    // Gathers texts until cleared, so loops over cases clear it in each round.
    testhelpers::MessageResponder boxes;
};

const char *const kLines = "SYS_INTO_OUT_DETAIL_FIELD_TABLE";
const char *const kHeader = "SYS_INTO_OUT_MASTER_FIELD_TABLE";

// ---- the line layout window -------------------------------------------------------------------

TEST_F(LayoutWindowsTest, TheLineWindowPreviewsTheStoredLineLayout)
{
    auto list = openList();
    // The seeded layout with the note at slot 15 and a product standard typed directly.
    db.exec("UPDATE SYS_INTO_OUT_DETAIL_FIELD_TABLE SET FIELD_ORDER = 15 WHERE FIELD_NAME = 'DETAIL_TEXT_NOTE'");
    // Done after the list was opened; settings() closes the list's layout queries, so the layout
    // window still sees the change.
    db.exec("UPDATE SYS_INTO_OUT_DETAIL_FIELD_TABLE SET FIELD_FIND_TYPE = 'T' WHERE FIELD_NAME = 'ENDPRODUCT_STANDARD'");
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        testhelpers::grabToPng(&w, "set_into_out_detail_field_form");
        EXPECT_EQ(w.windowTitle(), u8s("产品入出库单据明细资料字段设置窗口"));
        EXPECT_EQ(w.size(), QSize(809, 239));
        EXPECT_EQ(w.SpeedButtons[3]->text(), u8s("产品名称"));
        // A slot's button stands to the left of its field: button 3 starts at x = 398 and is 70
        // wide, and its field starts at 466.
        EXPECT_EQ(w.SpeedButtons[3]->geometry(), QRect(398, 10, 70, 20));
        EXPECT_EQ(w.SpeedButtons[21]->geometry(), QRect(0, 110, 65, 20));
        // A field picked from a list is shown by a combo edit, a typed one by a plain edit.
        EXPECT_EQ(place(w, "QXDBComboEdit_ENDPRODUCT_NAME"), QRect(466, 10, 135, 20));
        EXPECT_EQ(place(w, "QXDBEdit_ENDPRODUCT_UNIT"), QRect(63, 30, 135, 20));
        // Slot 8 is the last of the four places in the second row, hence x = 668 and y = 30.
        EXPECT_EQ(place(w, "QXDBEdit_DETAIL_MONEY"), QRect(668, 30, 135, 20));
        EXPECT_EQ(place(w, "QXDBEdit_DETAIL_RECORD_ID"), QRect(63, 10, 135, 20));
        // The note stands at its own place whatever its slot; slot 15 keeps "未定义".
        EXPECT_EQ(place(w, "QXDBEdit_DETAIL_TEXT_NOTE"), QRect(63, 110, 740, 20));
        EXPECT_EQ(w.SpeedButtons[21]->text(), u8s("备注"));
        EXPECT_EQ(w.SpeedButtons[15]->text(), u8s("未定义"));
        // A standard typed directly has no preview control: its button keeps "未定义", and
        // the button still opens its row.
        EXPECT_EQ(w.SpeedButtons[4]->text(), u8s("未定义"));
        EXPECT_EQ(place(w, "QXDBComboEdit_ENDPRODUCT_STANDARD"), QRect());
        // The button reads "未定义", yet the slot is taken: the dialog works from the stored row, not
        // from the caption.
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 4).fieldName, "ENDPRODUCT_STANDARD");
        // The note's own slot keeps the one-slot-per-field rule: its row stands in slot 15.
        boxes.clear();
        slot<TSelectIntoOutDetailFieldForm>(w, 21, [](TSelectIntoOutDetailFieldForm &d) { d.Button_ok->click(); });
        // The message names the caption of the stored row that already holds the field.
        EXPECT_EQ(boxes.texts(), QStringList{u8s("该字段已被定义为：备注\r\n不能重复定义")});
        EXPECT_EQ(db.value("SELECT FIELD_ORDER FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_NAME = "
                           "'DETAIL_TEXT_NOTE'").toInt(),
                  15);
    });
}

// Covers the two halves of an empty table: what the window offers while it is open, and how the
// offer changes once it is shown again over a stored row.
TEST_F(LayoutWindowsTest, OnAnEmptyLineTableTheFixedSlotsOfferTheirDefaults)
{
    auto list = openList();
    db.exec("DELETE FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        for (int n = 1; n <= 21; ++n)
            EXPECT_EQ(w.SpeedButtons[size_t(n)]->text(), u8s("未定义")) << n;
        // The expression matches the preview controls by the start of their object names and
        // passes over the buttons and labels on the same panel.
        for (QWidget *c : w.Panel1->findChildren<QWidget *>(QRegularExpression("^QXDB")))
            EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
        // The six texts a slot dialog is handed; slot 5 has no fixed field, so all six are empty
        // there.
        struct Case { int slot; const char *field, *caption, *type, *find, *width, *display; };
        const Case cases[] = {
            {1, "DETAIL_RECORD_ID", "序号", "Float", "T", "0", "5"},
            {2, "ENDPRODUCT_ID", "物质编号", "String", "T", "50", "20"}, // "T": the table is empty
            {21, "DETAIL_TEXT_NOTE", "备注", "String", "T", "160", "80"},
            {5, "", "", "", "", "", ""},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.slot);
            // Opened without an action, so the dialog is cancelled and the table is still empty
            // for the next slot.
            const DialogState s = slot<TSelectIntoOutDetailFieldForm>(w, c.slot);
            EXPECT_EQ(s.fieldName, c.field);
            EXPECT_EQ(s.displayName, u8s(c.caption));
            EXPECT_EQ(s.fieldType, c.type);
            EXPECT_EQ(s.findType, c.find);
            EXPECT_EQ(s.fieldWidth, c.width);
            EXPECT_EQ(s.displayWidth, c.display);
            EXPECT_FALSE(s.sorted);
        }
        // The note's dialog: kind locked, mode open; the product code's: both locked, 选择输入.
        const DialogState note = slot<TSelectIntoOutDetailFieldForm>(w, 21);
        EXPECT_FALSE(note.kindOpen);
        EXPECT_TRUE(note.modeOpen);
        // The table was empty at the show: for this showing no slot reads it, so a slot set
        // meanwhile reopens empty, and the product code's slot keeps its empty-table mode.
        slot<TSelectIntoOutDetailFieldForm>(w, 5, [](TSelectIntoOutDetailFieldForm &d) {
            fill(d, "颜色", "1附加字符字段", "选择输入");
            d.Button_ok->click();
        });
        // The button takes the new caption at once, although reopening the slot in this showing
        // offers an empty dialog.
        EXPECT_EQ(w.SpeedButtons[5]->text(), u8s("颜色"));
        EXPECT_EQ(rows(kLines), u8s("DETAIL_TEXT_FIELD1:颜色:DT:5"));
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 5).fieldName, "");
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 2).findType, "T");
    });
    // Shown again over that row, the product code's slot offers "DT".
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        // The row saved in the first showing is now read, since settings() closed the layout query
        // before opening the window again.
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 5).fieldName, "DETAIL_TEXT_FIELD1");
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 2).findType, "DT");
        EXPECT_EQ(slot<TSelectIntoOutDetailFieldForm>(w, 2).mode, u8s("选择输入"));
    });
}

// One slot dialog of the line layout: what it says and what the table holds after it.
TEST_F(LayoutWindowsTest, TheLineSlotDialogChecksThenWritesOneRow)
{
    // Leaves slots such as 9 and 12 free and gives the money row a sort flag, which is checked
    // after each case.
    const std::initializer_list<Row> start{
        {"DETAIL_RECORD_ID", "序号", "Float", "T", 1},      {"ENDPRODUCT_ID", "产品编号", "String", "DT", 2},
        {"ENDPRODUCT_NAME", "产品名称", "String", "DT", 3}, {"ENDPRODUCT_UNIT", "单位", "String", "DT", 5},
        {"DETAIL_NUMBER", "数量", "Float", "T", 6},         {"DETAIL_MONEY", "金额", "Float", "T", 8, "是"},
        {"DETAIL_TEXT_NOTE", "备注", "String", "T", 21}};
    // `start` in the form that rows() prints. Refused cases expect it unchanged, accepted ones a
    // variant of it.
    const QString kept = "DETAIL_RECORD_ID:序号:T:1,ENDPRODUCT_ID:产品编号:DT:2,ENDPRODUCT_NAME:产品名称:DT:3,"
                         "ENDPRODUCT_UNIT:单位:DT:5,DETAIL_NUMBER:数量:T:6,DETAIL_MONEY:金额:T:8,"
                         "DETAIL_TEXT_NOTE:备注:T:21";
    // Copies `kept` first, because QString::replace changes the string it is called on. Replacing
    // ",DETAIL_NUMBER:数量:T:6" by "" gives the table with slot 6 emptied.
    auto replaced = [&](const QString &from, const QString &to) { return QString(kept).replace(from, to); };
    // An empty `message` means that no box is expected. `after` is the table as rows() prints it,
    // and `button` the slot's caption while the layout window is still open.
    struct Case
    {
        const char *name;
        int slot;
        std::function<void(TSelectIntoOutDetailFieldForm &)> act;
        QString message;
        bool accepted;
        QString after;
        QString button;
    };
    // Reading the outcomes against `start`: slot 6 may keep "数量" with another quantity kind,
    // because the caption is its own; slot 9 may not take "产品名称", which belongs to slot 3. A
    // caption of two blanks counts as empty. Emptying slot 6 deletes its row, and emptying the
    // free slot 12 changes nothing.
    const Case cases[] = {
        {"clearing the line number", 1, [](auto &d) { fill(d, "", nullptr); }, u8s("该字段是关键字段,必须输入字段名称"),
         false, kept, u8s("序号")},
        {"clearing the note", 21, [](auto &d) { fill(d, "  ", nullptr); }, u8s("该字段是关键字段,必须输入字段名称"),
         false, kept, u8s("备注")},
        {"clearing a quantity", 6, [](auto &d) { fill(d, "", nullptr); }, {}, true,
         replaced(",DETAIL_NUMBER:数量:T:6", ""), u8s("未定义")},
        {"clearing an empty slot", 12, [](auto &d) { fill(d, "", nullptr); }, {}, true, kept, u8s("未定义")},
        {"second quantity keeping the caption", 6, [](auto &d) { fill(d, "数量", "2产品数量字段"); }, {}, true,
         replaced("DETAIL_NUMBER:数量:T:6", "DETAIL_NUMBER_NEW:数量:T:6"), u8s("数量")},
        {"a field of another slot", 9, [](auto &d) { fill(d, "名字", "产品名称字段"); },
         u8s("该字段已被定义为：产品名称\r\n不能重复定义"), false, kept, u8s("未定义")},
        {"a caption of another field", 9, [](auto &d) { fill(d, "产品名称", "1附加字符字段"); }, u8s("字段名称重复"),
         false, kept, u8s("未定义")},
        {"a typed kind", 9, [](auto &d) { fill(d, "杂项", "乱写字段"); }, u8s("字段类别错误"), false, kept,
         u8s("未定义")},
        {"no kind", 9, [](auto &d) { fill(d, "杂项", ""); }, u8s("必须选择一个字段"), false, kept, u8s("未定义")},
        {"the same field again", 3, [](auto &d) { fill(d, "品名", nullptr); }, {}, true,
         replaced("产品名称:DT:3", "品名:DT:3"), u8s("品名")},
        {"a date", 9, [](auto &d) { fill(d, "日期", "1附加日期字段"); }, {}, true,
         replaced(",DETAIL_TEXT_NOTE", ",DETAIL_DATE_FIELD1:日期:D:9,DETAIL_TEXT_NOTE"), u8s("日期")},
        {"a listed text", 9, [](auto &d) { fill(d, "颜色", "1附加字符字段", "选择输入"); }, {}, true,
         replaced(",DETAIL_TEXT_NOTE", ",DETAIL_TEXT_FIELD1:颜色:DT:9,DETAIL_TEXT_NOTE"), u8s("颜色")},
        {"a typed text", 9, [](auto &d) { fill(d, "颜色", "1附加字符字段", "直接输入"); }, {}, true,
         replaced(",DETAIL_TEXT_NOTE", ",DETAIL_TEXT_FIELD1:颜色:T:9,DETAIL_TEXT_NOTE"), u8s("颜色")},
        // Reopening the unit shows 直接输入 and stores "T"; picking its kind stores "DT".
        {"the unit reconfirmed", 5, [](auto &d) { d.Button_ok->click(); }, {}, true,
         replaced("单位:DT:5", "单位:T:5"), u8s("单位")},
        {"the unit picked", 9, [](auto &d) { fill(d, "计量", "产品单位字段"); }, u8s("该字段已被定义为：单位\r\n不能重复定义"),
         false, kept, u8s("未定义")},
        // The sort flag of a row survives a save; Esc saves like 确定.
        {"Esc", 8, [](auto &d) {
             d.QXEdit1->setText(u8s("总金额"));
             // sendEvent delivers the key at once, so the dialog has already saved and closed when
             // this action returns and the click on the OK button is skipped.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &esc);
         }, {}, true, replaced("金额:T:8", "总金额:T:8"), u8s("总金额")},
    };
    // One list window serves all cases; the table, the messages and the layout window are renewed
    // in each round.
    auto list = openList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeRows(kLines, start);
        boxes.clear();
        settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
            bool accepted = false;
            slot<TSelectIntoOutDetailFieldForm>(w, c.slot, [&](TSelectIntoOutDetailFieldForm &d) {
                c.act(d);
                // The action may have closed the dialog itself, as the Esc and the reconfirmed
                // unit cases do.
                if (d.isVisible())
                    d.Button_ok->click();
                // Both parts are needed for acceptance: the dialog must have gone, and gone with
                // the accepting result.
                accepted = d.result() == QDialog::Accepted && !d.isVisible();
            });
            EXPECT_EQ(accepted, c.accepted);
            // Checked inside the callback, as the layout window is closed when it returns.
            EXPECT_EQ(w.SpeedButtons[size_t(c.slot)]->text(), c.button);
        });
        QStringList messages = boxes.texts();
        // This warning comes from the list window after the visit, when the layout has no
        // DETAIL_NUMBER row, as in the two cases that clear or replace the quantity. It is not the
        // dialog's answer, so it is taken out before the comparison.
        messages.removeAll(u8s("产品数量字段必须选择: 1产品数量字段"));
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(rows(kLines), c.after);
        // The flag is not part of rows(). The Esc case is the one that rewrites this row, so there
        // the check shows that the flag is carried over.
        EXPECT_EQ(db.value("SELECT FIELD_ORDER_TYPE FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_NAME = "
                           "'DETAIL_MONEY'").toString(),
                  u8s("是"));
    }
}

// The refused row reaches the exception handler; the delete before it goes back.
TEST_F(LayoutWindowsTest, AFailedWriteAfterTheDeleteKeepsTheSlotAsItWas)
{
    InstallAppExceptionHandler();
    auto list = openList();
    writeRows(kLines, {{"DETAIL_RECORD_ID", "序号", "Float", "T", 1}, {"DETAIL_NUMBER", "数量", "Float", "T", 6}});
    // Lets other rows through and refuses the second quantity alone. Slot 6 holds DETAIL_NUMBER,
    // so saving has to remove that row and then fails on the new one.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_INTO_OUT_DETAIL_FIELD_TABLE "
            "WHEN NEW.FIELD_NAME = 'DETAIL_NUMBER_NEW' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        bool open = false;
        slot<TSelectIntoOutDetailFieldForm>(w, 6, [&](TSelectIntoOutDetailFieldForm &d) {
            fill(d, "数量", "2产品数量字段");
            d.Button_ok->click();
            // Still visible after OK: the failed write leaves the dialog up with its input.
            open = d.isVisible();
        });
        EXPECT_TRUE(open);
        // The caption is the same before and after; the field behind it is checked through rows()
        // at the end.
        EXPECT_EQ(w.SpeedButtons[6]->text(), u8s("数量"));
    });
    // Reset ahead of the ASSERT below, which leaves the test on failure and would otherwise skip
    // it.
    ui::Application::setExceptionHandler({});
    // An ASSERT rather than an EXPECT, because front() on an empty list in the next line would be
    // undefined.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().front(), u8s("数据库操作错误"));
    // The database error is reported as such and not followed by the general save message.
    EXPECT_FALSE(boxes.texts().contains(u8s("设置保存错误")));
    // DETAIL_NUMBER is back in slot 6, so the delete and the insert stand or fall together.
    EXPECT_EQ(rows(kLines), u8s("DETAIL_RECORD_ID:序号:T:1,DETAIL_NUMBER:数量:T:6"));
}

// Goes through three visits of growing effect on one list window: no slot opened, a slot opened
// and cancelled, and a slot emptied.
TEST_F(LayoutWindowsTest, AVisitedLineLayoutMakesTheListRefreshAndWarnWithoutAQuantity)
{
    auto list = openList();
    // Counts the table with no filter on user or form, so 0 means that nobody's column settings
    // are left.
    auto storedColumns = [&] { return db.value("SELECT COUNT(*) FROM SYS_INTO_OUT_DETAIL_TABLE").toInt(); };
    db.exec("INSERT INTO SYS_INTO_OUT_DETAIL_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH, "
            "FIELD_ORDER) VALUES ('U01', 'SelectIntoOutEndproductDetail', 'DBGrid', 'ENDPRODUCT_ID', 90, 1)");
    // Closed without a visited slot: nothing happens.
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [](TSetIntoOutDetailFieldForm &) {});
    EXPECT_EQ(storedColumns(), 1);
    EXPECT_EQ(boxes.count(), 0);
    // A dialog cancelled: the stored line columns of every user go.
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        slot<TSelectIntoOutDetailFieldForm>(w, 9);
        // Opening a slot is enough to mark the layout as changed, even with the dialog cancelled;
        // the dropped columns below follow from that.
        EXPECT_TRUE(w.Changed);
    });
    EXPECT_EQ(storedColumns(), 0);
    EXPECT_EQ(boxes.count(), 0);
    // settings() had closed this query, so its being open shows that the list has loaded the
    // layout again.
    EXPECT_TRUE(list->QyFieldNameDetail->Active());
    // The quantity cleared: the warning, once, and the layout stays as saved.
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        slot<TSelectIntoOutDetailFieldForm>(w, 6, [](TSelectIntoOutDetailFieldForm &d) {
            fill(d, "", nullptr);
            d.Button_ok->click();
        });
    });
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品数量字段必须选择: 1产品数量字段")});
    // The warning does not undo the save: the row stays deleted.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_NAME = 'DETAIL_NUMBER'").toInt(), 0);
}

// ---- the header layout window -----------------------------------------------------------------

TEST_F(LayoutWindowsTest, TheHeaderWindowPlacesTheFixedFieldsFirstThenTheStoredRows)
{
    auto list = openList();
    // Holds no row for the bill number, the date or the note, so the captions and places seen for
    // them come from the window itself.
    writeRows(kHeader, {{"BILL_MONEY", "金额", "Float", "T", 7}, {"BILL_TEXT_FIELD2", "摘要", "String", "DT", 10},
                        {"BILL_EMPLOYEE_NAME", "经办", "String", "T", 12}});
    settings<TSetIntoOutMasterFieldForm>(*list, 1, [&](TSetIntoOutMasterFieldForm &w) {
        testhelpers::grabToPng(&w, "set_into_out_master_field_form");
        EXPECT_EQ(w.windowTitle(), u8s("产品入出库单据表头字段设置窗口"));
        EXPECT_EQ(w.size(), QSize(809, 237));
        EXPECT_EQ(w.HintLabel->text(), u8s("字符字段4、备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符"));
        EXPECT_EQ(w.HintLabel->pos(), QPoint(188, 136));
        EXPECT_EQ(w.HintLabel->font().pixelSize(), 12);
        EXPECT_EQ(w.HintLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
        // "单据编号" is in none of the stored rows; neither are the captions of buttons 2 and 21
        // checked next.
        EXPECT_EQ(w.SpeedButtons[1]->text(), u8s("单据编号"));
        EXPECT_EQ(w.SpeedButtons[2]->text(), u8s("单据日期"));
        EXPECT_EQ(w.SpeedButtons[21]->text(), u8s("单据备注"));
        EXPECT_EQ(place(w, "QXDBEdit_BILL_ID"), QRect(63, 10, 135, 20));
        EXPECT_EQ(place(w, "QXDBComboEdit_BILL_DATE"), QRect(264, 10, 135, 20));
        EXPECT_EQ(place(w, "QXDBEdit_BILL_TEXT_NOTE"), QRect(63, 110, 738, 20));
        // The row is BILL_MONEY, yet its control is named after BILL_STOCK_MONEY, so a search by
        // the field's own name would not find it. Slot 7 is the third place in the second row.
        EXPECT_EQ(place(w, "QXDBEdit_BILL_STOCK_MONEY"), QRect(466, 30, 135, 20));
        // The preview's plain edits take the focus, its button edits are off.
        EXPECT_EQ(w.findChild<QWidget *>("QXDBEdit_BILL_ID")->focusPolicy(), Qt::StrongFocus);
        EXPECT_FALSE(w.findChild<QWidget *>("QXDBComboEdit_BILL_DATE")->isEnabled());
        EXPECT_EQ(w.SpeedButtons[7]->text(), u8s("金额"));
        // Slot 10 is the second place in the third row: x = 264, y = 10 + 2 * 20 = 50.
        EXPECT_EQ(place(w, "QXDBComboEdit_BILL_TEXT_FIELD2"), QRect(264, 50, 135, 20));
        EXPECT_EQ(place(w, "QXDBEdit_BILL_TEXT_FIELD2"), QRect());
        // The employee typed directly has no preview.
        EXPECT_EQ(w.SpeedButtons[12]->text(), u8s("未定义"));
        // The note's dialog offers "备注", the button reads "单据备注".
        const DialogState note = slot<TSelectIntoOutMasterFieldForm>(w, 21);
        EXPECT_EQ(note.displayName, u8s("备注"));
        EXPECT_EQ(note.fieldName, "BILL_TEXT_NOTE");
        EXPECT_TRUE(note.modeOpen);
        EXPECT_FALSE(note.kindOpen);
        // Slot 10 switched to typed input: the two forms swap.
        slot<TSelectIntoOutMasterFieldForm>(w, 10, [](TSelectIntoOutMasterFieldForm &d) {
            fill(d, "摘要", nullptr, "直接输入");
            d.Button_ok->click();
        });
        // The same place is now taken by the plain edit, without the window being opened again.
        EXPECT_EQ(place(w, "QXDBEdit_BILL_TEXT_FIELD2"), QRect(264, 50, 135, 20));
        EXPECT_EQ(place(w, "QXDBComboEdit_BILL_TEXT_FIELD2"), QRect());
    });
    // A note listed at 21 and a bill number stored at slot 5.
    writeRows(kHeader, {{"BILL_ID", "编号", "String", "T", 5}, {"BILL_TEXT_NOTE", "说明", "String", "DT", 21}});
    settings<TSetIntoOutMasterFieldForm>(*list, 1, [&](TSetIntoOutMasterFieldForm &w) {
        // A stored row overrides the fixed place: the bill number moves to slot 5, the first place
        // in the second row.
        EXPECT_EQ(place(w, "QXDBEdit_BILL_ID"), QRect(63, 30, 135, 20));
        EXPECT_EQ(w.SpeedButtons[5]->text(), u8s("编号"));
        // Button 1 keeps the usual caption, although the field's control has moved to slot 5.
        EXPECT_EQ(w.SpeedButtons[1]->text(), u8s("单据编号"));
        // The list form of the note is 135 wide on the note's row, where the typed form takes 738.
        EXPECT_EQ(place(w, "QXDBComboEdit_BILL_TEXT_NOTE"), QRect(63, 110, 135, 20));
        EXPECT_EQ(place(w, "QXDBEdit_BILL_TEXT_NOTE"), QRect());
        EXPECT_EQ(w.SpeedButtons[21]->text(), u8s("说明"));
    });
}

// Cancelled visits alone must offer the defaults, leave the table empty and still make the list
// reload.
TEST_F(LayoutWindowsTest, OnAnEmptyHeaderTableNothingIsPreviewedAndTheFixedSlotsOfferDefaults)
{
    auto list = openList();
    db.exec("DELETE FROM SYS_INTO_OUT_MASTER_FIELD_TABLE");
    // Belongs to a user other than the U01 used for the line columns, so its removal at the end
    // shows that the clearing is not limited to one user.
    db.exec("INSERT INTO SYS_INTO_OUT_MASTER_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH, "
            "FIELD_ORDER) VALUES ('U99', 'IntoOutEndproductForm', 'DBGrid1', 'BILL_ID', 90, 1)");
    settings<TSetIntoOutMasterFieldForm>(*list, 1, [&](TSetIntoOutMasterFieldForm &w) {
        for (int n = 1; n <= 21; ++n)
            EXPECT_EQ(w.SpeedButtons[size_t(n)]->text(), u8s("未定义")) << n;
        for (QWidget *c : w.Panel1->findChildren<QWidget *>(QRegularExpression("^QXDB")))
            EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
        struct Case { int slot; const char *field, *caption, *type, *find, *width, *display; };
        // The three fixed slots and one free slot. The note is offered as "备注" with widths 160 and
        // 80.
        const Case cases[] = {
            {1, "BILL_ID", "单据编号", "String", "T", "20", "13"},
            {2, "BILL_DATE", "单据日期", "Date", "D", "0", "10"},
            {21, "BILL_TEXT_NOTE", "备注", "String", "T", "160", "80"},
            {7, "", "", "", "", "", ""},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.slot);
            const DialogState s = slot<TSelectIntoOutMasterFieldForm>(w, c.slot); // cancelled
            EXPECT_EQ(s.fieldName, c.field);
            EXPECT_EQ(s.displayName, u8s(c.caption));
            EXPECT_EQ(s.fieldType, c.type);
            EXPECT_EQ(s.findType, c.find);
            EXPECT_EQ(s.fieldWidth, c.width);
            EXPECT_EQ(s.displayWidth, c.display);
        }
        // True after cancelled dialogs only; no slot was saved in this showing.
        EXPECT_TRUE(w.Changed);
    });
    // The cancelled dialogs still made the list drop every user's stored columns.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_TABLE").toInt(), 0);
}

// The header counterpart of the line table: key slots, collisions, kinds and modes, then one save
// with its widths.
TEST_F(LayoutWindowsTest, TheHeaderSlotDialogChecksThenWritesOneRow)
{
    // Slot 3 holds the amount, which is no key field and may be emptied, unlike slots 1, 2 and 21.
    const std::initializer_list<Row> start{{"BILL_ID", "单据编号", "String", "T", 1},
                                           {"BILL_DATE", "单据日期", "Date", "D", 2},
                                           {"BILL_MONEY", "金额", "Float", "T", 3},
                                           {"BILL_TEXT_NOTE", "备注", "String", "T", 21}};
    const QString kept = "BILL_ID:单据编号:T:1,BILL_DATE:单据日期:D:2,BILL_MONEY:金额:T:3,BILL_TEXT_NOTE:备注:T:21";
    // Works on a copy of `kept`, which the later cases need unchanged.
    auto replaced = [&](const QString &from, const QString &to) { return QString(kept).replace(from, to); };
    // An empty `message` stands for an accepted save, as nothing else reports acceptance here.
    struct Case
    {
        const char *name;
        int slot;
        std::function<void(TSelectIntoOutMasterFieldForm &)> act;
        QString message;
        QString after;
    };
    // The employee case gives no mode and still stores "DT", so the value comes from the kind. The
    // note case gives a mode and no kind, and changes find type T to DT in its own slot 21.
    const Case cases[] = {
        {"clearing the date", 2, [](auto &d) { fill(d, "", nullptr); }, u8s("该字段是关键字段,必须输入字段名称"), kept},
        {"clearing the amount", 3, [](auto &d) { fill(d, "", nullptr); }, {}, replaced(",BILL_MONEY:金额:T:3", "")},
        {"the bill number elsewhere", 5, [](auto &d) { fill(d, "号", "单据编号字段"); },
         u8s("该字段已被定义为：单据编号\r\n不能重复定义"), kept},
        {"the note listed", 21, [](auto &d) { fill(d, "备注", nullptr, "选择输入"); }, {}, replaced("备注:T:21", "备注:DT:21")},
        {"the employee always listed", 6, [](auto &d) { fill(d, "经办", "经办人员字段"); }, {},
         replaced(",BILL_TEXT_NOTE", ",BILL_EMPLOYEE_NAME:经办:DT:6,BILL_TEXT_NOTE")},
        {"a typed kind", 6, [](auto &d) { fill(d, "杂项", "乱写字段"); }, u8s("字段类别错误"), kept},
        // The kind is checked before the caption.
        {"a typed kind under a caption of another field", 6, [](auto &d) { fill(d, "金额", "乱写字段"); },
         u8s("字段类别错误"), kept},
    };
    auto list = openList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeRows(kHeader, start);
        // Without this the messages of the former case would be compared again.
        boxes.clear();
        settings<TSetIntoOutMasterFieldForm>(*list, 1, [&](TSetIntoOutMasterFieldForm &w) {
            slot<TSelectIntoOutMasterFieldForm>(w, c.slot, [&](TSelectIntoOutMasterFieldForm &d) {
                c.act(d);
                if (d.isVisible())
                    d.Button_ok->click();
            });
        });
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(rows(kHeader), c.after);
    }
    // The fourth spare text's widths; the mode rules of this member.
    writeRows(kHeader, start);
    settings<TSetIntoOutMasterFieldForm>(*list, 1, [&](TSetIntoOutMasterFieldForm &w) {
        slot<TSelectIntoOutMasterFieldForm>(w, 8, [](TSelectIntoOutMasterFieldForm &d) {
            // The kind entered, the mode it must set, and whether the mode box may still be
            // changed.
            struct Rule { const char *kind; const char *mode; bool open; };
            // The rules run one after another in a single dialog, so each also shows that the
            // previous kind's mode and lock are replaced: the spare text comes last and has to
            // unlock the box. "某名称" is a made-up kind that still gets a listed, locked mode, so
            // the rule goes by the text and not by a known field.
            for (const Rule &r : {Rule{"1附加日期字段", "选择输入", false}, Rule{"2附加数据字段", "直接输入", false},
                                  Rule{"单据编号字段", "直接输入", false}, Rule{"某名称", "选择输入", false},
                                  Rule{"含税金额字段", "直接输入", false}, Rule{"4附加字符字段", "直接输入", true}}) {
                d.QXComboBox1->setCurrentText(u8s(r.kind));
                EXPECT_EQ(d.QXComboBox2->currentText(), u8s(r.mode)) << r.kind;
                EXPECT_EQ(d.QXComboBox2->isEnabled(), r.open) << r.kind;
            }
            // Saves after the rules were tried; the row checked below is the one written by this
            // input.
            fill(d, "长文", "4附加字符字段", "直接输入");
            d.Button_ok->click();
        });
    });
    // Joins width, display width and find type: the fourth spare text is stored with 160 and 60,
    // typed.
    EXPECT_EQ(db.value("SELECT FIELD_WIDTH || '/' || FIELD_DISPLAY_WIDTH || '/' || FIELD_FIND_TYPE FROM "
                       "SYS_INTO_OUT_MASTER_FIELD_TABLE WHERE FIELD_NAME = 'BILL_TEXT_FIELD4'").toString(),
              "160/60/T");
}

// How the line slot dialog opens on each field: the kind it shows, the input mode (some by the
// field, the others by the stored find type), and which of the two boxes is locked.
TEST_F(LayoutWindowsTest, TheLineSlotDialogShowsEachFieldWithTheBoxesItsKindAllows)
{
    // One field per kind of rule, with stored find types that in places disagree with the mode the
    // dialog must show, to tell a mode fixed by the field from one that follows the row.
    writeRows(kLines, {{"DETAIL_RECORD_ID", "序号", "Float", "T", 1, "否"},
                       {"ENDPRODUCT_ID", "编号", "String", "DT", 2, "否"},
                       {"ENDPRODUCT_NAME", "名称", "String", "DT", 3, "否"},
                       {"ENDPRODUCT_STANDARD", "规格", "String", "T", 4, "否"},
                       {"ENDPRODUCT_UNIT", "单位", "String", "DT", 5, "否"},
                       {"DETAIL_NUMBER", "数量", "Float", "T", 6, "否"},
                       {"DETAIL_TAX_RATE", "税率", "Float", "T", 7, "否"},
                       {"DETAIL_TEXT_FIELD1", "颜色", "String", "DT", 8, "否"},
                       {"DETAIL_TEXT_FIELD2", "批号", "String", "T", 9, "否"},
                       {"DETAIL_DATE_FIELD1", "日期", "Date", "D", 10, "否"},
                       {"DETAIL_NUMBER_FIELD2", "件数", "Float", "T", 11, "否"},
                       {"DETAIL_TEXT_NOTE", "备注", "String", "DT", 21, "否"}});
    struct Case { int slot; const char *kind, *mode; bool kindOpen, modeOpen; };
    auto list = openList();
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        // Slot 4 is stored as "T" but opens as "选择输入", and slot 5 as "DT" but opens as "直接输入":
        // their mode goes by the field. Slots 8 and 9 are both spare texts and differ because one
        // is stored as "DT" and the other as "T". Slots 1, 2 and 21 have the kind locked, and slot
        // 12 has no row, so both boxes are open.
        for (const Case &c : {Case{1, "排列序号字段", "直接输入", false, false},
                              Case{2, "产品编号字段", "选择输入", false, false},
                              Case{3, "产品名称字段", "选择输入", true, false},
                              Case{4, "产品规格字段", "选择输入", true, false},
                              Case{5, "产品单位字段", "直接输入", true, false},
                              Case{6, "1产品数量字段", "直接输入", true, false},
                              Case{7, "纳税比率字段", "直接输入", true, false},
                              Case{8, "1附加字符字段", "选择输入", true, true},
                              Case{9, "2附加字符字段", "直接输入", true, true},
                              Case{10, "1附加日期字段", "选择输入", true, false},
                              Case{11, "2附加数据字段", "直接输入", true, false},
                              Case{12, "", "直接输入", true, true},
                              Case{21, "产品备注字段", "选择输入", false, true}}) {
            // A cancelled visit, so the stored rows are the same for the slots that follow.
            const DialogState d = slot<TSelectIntoOutDetailFieldForm>(w, c.slot);
            EXPECT_EQ(d.kind, u8s(c.kind)) << c.slot;
            EXPECT_EQ(d.mode, u8s(c.mode)) << c.slot;
            EXPECT_EQ(d.kindOpen, c.kindOpen) << c.slot;
            EXPECT_EQ(d.modeOpen, c.modeOpen) << c.slot;
        }
    });
}

// Concerns kinds picked in a free slot, which can differ from how a stored field opens: the
// product code picked here reads "直接输入", while its own slot 2 opens as "选择输入".
TEST_F(LayoutWindowsTest, TheLineModeRulesByKind)
{
    auto list = openList();
    settings<TSetIntoOutDetailFieldForm>(*list, 2, [&](TSetIntoOutDetailFieldForm &w) {
        slot<TSelectIntoOutDetailFieldForm>(w, 12, [](TSelectIntoOutDetailFieldForm &d) {
            struct Rule { const char *kind; const char *mode; bool open; };
            // The order mixes both modes and ends with unlocked kinds, so a lock or mode left over
            // from the kind before would be noticed. The unit is set to "选择输入" here and the tax
            // amount leaves the box open.
            for (const Rule &r : {Rule{"1附加日期字段", "选择输入", false}, Rule{"1附加数据字段", "直接输入", false},
                                  Rule{"排列序号字段", "直接输入", false}, Rule{"产品编号字段", "直接输入", false},
                                  Rule{"产品规格字段", "直接输入", false}, Rule{"2产品数量字段", "直接输入", false},
                                  Rule{"产品单位字段", "选择输入", false}, Rule{"产品备注字段", "直接输入", false},
                                  Rule{"1附加字符字段", "直接输入", true}, Rule{"纳税金额字段", "直接输入", true}}) {
                // Changing the text is enough to apply the kind's rule. OK is not pressed, so
                // slot() closes the dialog and nothing is written.
                d.QXComboBox1->setCurrentText(u8s(r.kind));
                EXPECT_EQ(d.QXComboBox2->currentText(), u8s(r.mode)) << r.kind;
                EXPECT_EQ(d.QXComboBox2->isEnabled(), r.open) << r.kind;
            }
        });
    });
}

} // namespace
