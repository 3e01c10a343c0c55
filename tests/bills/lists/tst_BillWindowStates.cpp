// The states a bill is left in by its entry window, through the windows as the program opens
// them: a stored bill's header changed and not saved at the close, an edit with nothing typed
// at the close, the list's 取消 over a new bill's header that is still only in the list's
// cache, and one bill edited in two windows, the second one showing the bill as it was read.
#include "bills/lists/BillListEntrySupport.h"

namespace {

using namespace billentrytests;
using K = TFieldControlKind;

const char *const kCloseRefused = "必须先保存或取消新增的数据或修改后的数据";
const char *const kChangedElsewhere =
    "该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据";

constexpr TOpener kOpeners[] = {TOpener::Purchase, TOpener::Sale, TOpener::InOut, TOpener::OneClient,
                                TOpener::OneProvider};

enum class TClose { CloseBox, CloseButton };

bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

class BillWindowStatesTest : public BillListEntryFixture
{
protected:
    // The stored text of a column of bill B1's header (or of its line).
    QString stored(TOpener o, const QString &column, bool line = false)
    {
        const TBillEntryMember &m = member(o);
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'")
                            .arg(column, line ? m.DetailTable : m.MasterTable))
            .toString();
    }
    int count(const QString &table) { return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    // Bill B1 of the opener's family: one line, 2 of product A at 10, and the header's money at
    // the line's 20.
    void seed(TOpener o)
    {
        const TBillEntryMember &m = member(o);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
        bill(o, "B1", 2, 20, 10);
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 20").arg(m.MasterTable, moneyColumn(o)));
    }
    static QString moneyColumn(TOpener o)
    {
        return purchase(o) ? QStringLiteral("BILL_STOCK_MONEY")
               : o == TOpener::InOut ? QStringLiteral("BILL_INTO_MONEY")
                                     : QStringLiteral("BILL_SELL_MONEY");
    }

    // Text typed into the header's note through the input method, the focus left in it, as a
    // user types before reaching for the close box.
    static void typeNote(TBillEntryForm &w, const QString &text)
    {
        QWidget *note = w.HeaderControl(QStringLiteral("BILL_TEXT_NOTE"), K::Plain);
        ASSERT_TRUE(note);
        auto *edit = qobject_cast<QLineEdit *>(note);
        ASSERT_TRUE(edit) << note->metaObject()->className();
        if (text.isEmpty()) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            testhelpers::commitText(edit, text);
        }
        ASSERT_EQ(edit->text(), text);
    }

    // `work` in the entry window `button` opens; a window still open afterwards (a test gone
    // wrong) has its bill cancelled first, since every close asks about a typed bill.
    void inEntry(QAbstractButton *button, const std::function<void(TBillEntryForm &)> &work)
    {
        BillListEntryFixture::inEntry(button, [&](TBillEntryForm &w) {
            work(w);
            if (w.isVisible())
                w.button_cancel->click();
        });
    }

    // The entry window of B1 through `opener`, `work` run in it; once it has gone, `after` on
    // the opener's bill list.
    void throughOpenerThen(TOpener o, const std::function<void(TBillEntryForm &)> &work,
                           const std::function<void(TQXQuery &bills)> &after)
    {
        const bool went = inBillList(o, [&](TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *) {
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", "B1"));
            inEntry(entry, work);
            after(bills);
        });
        EXPECT_TRUE(went) << boxes.texts().join('|').toStdString();
    }

    static void closeBy(TBillEntryForm &w, TClose way)
    {
        if (way == TClose::CloseBox)
            w.close();
        else
            w.button_close->click();
        testhelpers::processEvents();
    }
};

// A stored bill whose header was changed in its entry window and not saved keeps the window
// open at every close, with the message of a close refused while editing, the header still
// edited with the text typed and nothing written. From there 取消 lets it close with the bill
// as stored, and 保存 with the text stored; either way the list browses the bill as stored.
TEST_F(BillWindowStatesTest, AStoredBillsChangedHeaderRefusesTheCloseUntilSavedOrCancelled)
{
    for (const TOpener o : kOpeners)
        for (const bool save : {false, true}) {
            SCOPED_TRACE(QString("%1, %2").arg(name(o), save ? "保存" : "取消").toStdString());
            seed(o);
            const QString editName = stored(o, "EDIT_NAME");
            boxes.clear();
            QStringList refusals;
            bool stayedEdited = false, closedAtLast = false;
            QString typed, storedWhileOpen = QStringLiteral("<unread>");
            QString listed = QStringLiteral("<unread>");
            bool listBrowsing = false;
            throughOpenerThen(o, [&](TBillEntryForm &w) {
                w.button_edit->click();
                testhelpers::processEvents();
                ASSERT_EQ(w.MasterQuery->State(), dsEdit);
                typeNote(w, u8s("到货后付款"));
                // 关闭 is off while the line is edited; the close box asks.
                EXPECT_FALSE(w.button_close->isEnabled());
                for (const TClose way : {TClose::CloseBox, TClose::CloseButton}) {
                    closeBy(w, way);
                    EXPECT_TRUE(w.isVisible());
                }
                refusals = boxes.texts();
                stayedEdited = w.MasterQuery->State() == dsEdit;
                typed = w.MasterQuery->FieldByName("BILL_TEXT_NOTE")->AsString();
                storedWhileOpen = stored(o, "BILL_TEXT_NOTE");
                boxes.clear();
                (save ? w.button_save : w.button_cancel)->click();
                testhelpers::processEvents();
                EXPECT_FALSE(editing(w.MasterQuery)) << boxes.texts().join('|').toStdString();
                EXPECT_FALSE(editing(w.DetailQuery));
                closeBy(w, TClose::CloseButton);
                closedAtLast = !w.isVisible();
            }, [&](TQXQuery &bills) {
                listBrowsing = bills.State() == dsBrowse && !bills.UpdatesPending();
                listed = bills.FieldByName("BILL_TEXT_NOTE")->AsString();
            });
            EXPECT_EQ(refusals, QStringList({u8s(kCloseRefused)}));
            EXPECT_TRUE(stayedEdited);
            EXPECT_EQ(typed, u8s("到货后付款"));
            EXPECT_EQ(storedWhileOpen, "");
            EXPECT_TRUE(closedAtLast);
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(stored(o, "BILL_TEXT_NOTE"), save ? u8s("到货后付款") : QString());
            EXPECT_TRUE(listBrowsing);
            EXPECT_EQ(listed, stored(o, "BILL_TEXT_NOTE"));
            if (!save) {
                EXPECT_EQ(stored(o, "EDIT_NAME"), editName);
            }
            // The line as it was: 2 at 10 for 20.
            EXPECT_EQ(count(member(o).DetailTable), 1);
            EXPECT_EQ(StrToMoney(stored(o, member(o).BoxColumn(B::Quantity, member(o).ReceiptType), true)), 2);
            EXPECT_EQ(StrToMoney(stored(o, moneyColumn(o))), 20);
        }
}

// The save by its key, the focus still in the header's note the user typed: the bill is
// saved with the note as typed, as a clicked save saves it. (The header's required partner is
// picked, never typed, so no typed box of the header can be left empty.)
TEST_F(BillWindowStatesTest, TheSaveKeyStoresTheHeaderTextStillInTheFocusedBox)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        SCOPED_TRACE(name(o));
        seed(o);
        bool saved = false;
        throughOpenerThen(o, [&](TBillEntryForm &w) {
            w.button_edit->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.MasterQuery->State(), dsEdit);
            typeNote(w, u8s("月底结清"));
            QWidget *note = w.HeaderControl(QStringLiteral("BILL_TEXT_NOTE"), K::Plain);
            ASSERT_TRUE(testhelpers::holdsFocus(note));
            boxes.clear();
            QTest::keyClick(note, Qt::Key_F8);
            testhelpers::processEvents();
            saved = !editing(w.MasterQuery) && !editing(w.DetailQuery);
        }, [](TQXQuery &) {});
        EXPECT_TRUE(saved) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(stored(o, "BILL_TEXT_NOTE"), u8s("月底结清"));
    }
}

// An edit of a stored bill left with nothing typed goes with the close: 编辑, the focus
// through the line's boxes without a key, a note typed and taken back, a bill without lines
// (编辑 gives it an empty line); the close box closes the window at once (关闭 is off while
// the line is edited), with no message, nothing written (not even the editing user and date) and the list browsing the
// bill as stored.
TEST_F(BillWindowStatesTest, AnEditWithNothingTypedIsCancelledByTheClose)
{
    enum class TWork { Nothing, BoxesVisited, NoteTakenBack, NoLines };
    const struct
    {
        TWork work;
        const char *name;
    } works[] = {{TWork::Nothing, "nothing"},
                 {TWork::BoxesVisited, "boxes visited"},
                 {TWork::NoteTakenBack, "note typed and taken back"},
                 {TWork::NoLines, "no lines"}};
    for (const TOpener o : kOpeners)
        for (const auto &work : works)
            for (const TClose way : {TClose::CloseBox}) {
                SCOPED_TRACE(QString("%1, %2, %3")
                                 .arg(name(o), work.name, way == TClose::CloseBox ? "close box" : "关闭")
                                 .toStdString());
                seed(o);
                const TBillEntryMember &m = member(o);
                const QString quantityColumn = m.BoxColumn(B::Quantity, m.ReceiptType);
                const int lines = work.work == TWork::NoLines ? 0 : 1;
                if (!lines)
                    db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
                boxes.clear();
                bool edited = false, closed = false;
                bool listBrowsing = false;
                QString listedEditName = QStringLiteral("<unread>");
                throughOpenerThen(o, [&](TBillEntryForm &w) {
                    w.button_edit->click();
                    testhelpers::processEvents();
                    edited = w.MasterQuery->State() == dsEdit &&
                             w.DetailQuery->State() == (lines ? dsEdit : dsInsert);
                    if (work.work == TWork::BoxesVisited) {
                        for (const B box : {B::Quantity, B::Price, B::Money}) {
                            QLineEdit *edit = w.Box(box);
                            if (!edit || !edit->isVisible())
                                continue;
                            QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
                            QApplication::sendEvent(edit, &in);
                            QApplication::sendEvent(edit, &out);
                        }
                    } else if (work.work == TWork::NoteTakenBack) {
                        typeNote(w, u8s("暂存"));
                        typeNote(w, QString());
                    }
                    EXPECT_FALSE(w.button_close->isEnabled());
                    closeBy(w, way);
                    closed = !w.isVisible();
                    EXPECT_FALSE(editing(w.MasterQuery));
                    EXPECT_FALSE(editing(w.DetailQuery));
                }, [&](TQXQuery &bills) {
                    listBrowsing = bills.State() == dsBrowse && !bills.UpdatesPending();
                    listedEditName = bills.FieldByName("EDIT_NAME")->AsString();
                });
                EXPECT_TRUE(edited);
                EXPECT_TRUE(closed);
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
                EXPECT_TRUE(listBrowsing);
                EXPECT_EQ(listedEditName, "");
                EXPECT_EQ(stored(o, "EDIT_NAME"), "");
                EXPECT_EQ(stored(o, "EDIT_DATE"), "");
                EXPECT_EQ(stored(o, "BILL_TEXT_NOTE"), "");
                EXPECT_EQ(count(m.DetailTable), lines);
                if (lines) {
                    EXPECT_EQ(stored(o, "EDIT_NAME", true), "");
                    EXPECT_EQ(StrToMoney(stored(o, quantityColumn, true)), 2);
                }
                EXPECT_EQ(StrToMoney(stored(o, moneyColumn(o))), 20);
            }
}

// A new bill's header is held only in the list's cache until its first line is saved; the
// list's own 保存 and 取消 are on meanwhile. The list's 取消 there drops that header and the
// line being entered, touching no table: the list browses its stored bills again with 保存
// and 取消 off, and the entry window then closes at once with nothing stored.
TEST_F(BillWindowStatesTest, TheListsCancelDropsANewBillsHeaderHeldOnlyInTheCache)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        seed(o);
        bill(o, "B2", 1, 10, 10);
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        if (o == TOpener::InOut)
            billlisttests::selectTreeNode(*list->QXTreeView, "001");
        ASSERT_EQ(billlisttests::listedIds(*list->Query), QStringList({"B1", "B2"}));
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        // Any write to the bill tables from here on fails.
        for (const QString &table : {m.MasterTable, m.DetailTable})
            for (const char *op : {"INSERT", "UPDATE", "DELETE"})
                db.exec(QStringLiteral("CREATE TRIGGER NO_%1_%2 BEFORE %1 ON %2 BEGIN "
                                       "SELECT RAISE(ABORT, 'untouchable'); END")
                            .arg(QString::fromLatin1(op), table));
        boxes.clear();
        bool held = false, cancelOn = false, closed = false;
        QStringList listed;
        QString current;
        bool browsing = false, cancelOff = false;
        inEntry(list->button_add, [&](TBillEntryForm &w) {
            whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            w.Button_New->click();
            testhelpers::processEvents();
            held = list->Query->UpdatesPending() && list->Query->State() == dsEdit &&
                   list->QyLines->State() == dsInsert;
            cancelOn = list->button_cancel->isEnabled() && list->button_save->isEnabled();
            list->button_cancel->click();
            testhelpers::processEvents();
            browsing = list->Query->State() == dsBrowse && !list->Query->UpdatesPending() &&
                       !editing(list->QyLines.get());
            cancelOff = !list->button_cancel->isEnabled() && !list->button_save->isEnabled();
            listed = billlisttests::listedIds(*list->Query);
            current = list->Query->FieldByName("BILL_RECORD_ID")->AsString();
            closeBy(w, TClose::CloseBox);
            closed = !w.isVisible();
        });
        EXPECT_TRUE(held);
        EXPECT_TRUE(cancelOn);
        EXPECT_TRUE(browsing);
        EXPECT_TRUE(cancelOff);
        EXPECT_EQ(listed, QStringList({"B1", "B2"}));
        EXPECT_TRUE(listed.contains(current)) << current.toStdString();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(list->Query->State(), dsBrowse);
        EXPECT_FALSE(list->Query->UpdatesPending());
        EXPECT_EQ(billlisttests::listedIds(*list->Query), QStringList({"B1", "B2"}));
        for (const QString &table : {m.MasterTable, m.DetailTable})
            for (const char *op : {"INSERT", "UPDATE", "DELETE"})
                db.exec(QStringLiteral("DROP TRIGGER NO_%1_%2").arg(QString::fromLatin1(op), table));
        EXPECT_EQ(count(m.MasterTable), 2);
        EXPECT_EQ(count(m.DetailTable), 2);
        EXPECT_TRUE(closeList(list)) << boxes.texts().join('|').toStdString();
    }
}

// One purchase bill in two windows: the management list reads it, then the provider's own
// bill list (from the provider register) edits it in its entry window, a new quantity and a
// note, and saves. Back in the management list, still showing the bill as first read, its
// entry window edits the line and the note and saves: the header is refused with the
// changed-row message, nothing is written over the first save and the header is shown as
// stored, while the line keeps what was typed. Saved again, the line goes through with the
// totals brought up to it; edited again, the second note is saved too.
TEST_F(BillWindowStatesTest, TheSecondOfTwoWindowsSavingOneBillIsRefusedAndLosesNothing)
{
    const TOpener o = TOpener::Purchase;
    seed(o);
    const QString quantityColumn = member(o).BoxColumn(B::Quantity, member(o).ReceiptType);
    auto storedQuantity = [&] { return StrToMoney(stored(o, quantityColumn, true)); };
    auto storedMoney = [&] { return StrToMoney(stored(o, "BILL_STOCK_MONEY")); };
    TBillListForm *stale = openList("产品采购单据管理");
    ASSERT_TRUE(stale);
    ASSERT_TRUE(stale->Query->Locate("BILL_RECORD_ID", "B1"));
    ASSERT_EQ(stale->Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 20);

    inProviderBills([&](TSelectProviderStockForm &list) {
        ASSERT_TRUE(list.Query->Locate("BILL_RECORD_ID", "B1"));
        inEntry(list.button_edit, [&](TBillEntryForm &w) {
            w.button_edit->click();
            testhelpers::processEvents();
            type(w, B::Quantity, "5");
            typeNote(w, u8s("甲方备注"));
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_FALSE(editing(w.MasterQuery));
            EXPECT_FALSE(editing(w.DetailQuery));
        });
    });
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(stored(o, "BILL_TEXT_NOTE"), u8s("甲方备注"));
    ASSERT_EQ(storedQuantity(), 5);
    ASSERT_EQ(storedMoney(), 50);
    // The management list still shows the bill as it read it.
    ASSERT_TRUE(stale->Query->Locate("BILL_RECORD_ID", "B1"));
    ASSERT_EQ(stale->Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 20);

    QStringList refusals;
    QString shownNote, shownMoney, typedQuantity;
    bool headerBrowsing = false, lineEdited = false, open = false;
    double quantityAfterRefusal = -1, moneyAfterRefusal = -1;
    QString noteAfterRefusal;
    double quantityAfterLine = -1, moneyAfterLine = -1;
    inEntry(stale->SpeedButton2, [&](TBillEntryForm &w) {
        w.button_edit->click();
        testhelpers::processEvents();
        type(w, B::Quantity, "7");
        typeNote(w, u8s("乙方备注"));
        w.button_save->click();
        testhelpers::processEvents();
        refusals = boxes.texts();
        open = w.isVisible();
        headerBrowsing = w.MasterQuery->State() == dsBrowse;
        shownNote = w.MasterQuery->FieldByName("BILL_TEXT_NOTE")->AsString();
        shownMoney = w.MasterQuery->FieldByName("BILL_STOCK_MONEY")->AsString();
        lineEdited = editing(w.DetailQuery);
        typedQuantity = w.Box(B::Quantity)->text();
        quantityAfterRefusal = storedQuantity();
        moneyAfterRefusal = storedMoney();
        noteAfterRefusal = stored(o, "BILL_TEXT_NOTE");
        // Saved again: the line as typed, over the header as stored.
        boxes.clear();
        w.button_save->click();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_FALSE(editing(w.DetailQuery));
        quantityAfterLine = storedQuantity();
        moneyAfterLine = storedMoney();
        // Edited again, the note.
        w.button_edit->click();
        testhelpers::processEvents();
        typeNote(w, u8s("乙方备注"));
        w.button_save->click();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_FALSE(editing(w.MasterQuery));
        closeBy(w, TClose::CloseButton);
        EXPECT_FALSE(w.isVisible()) << boxes.texts().join('|').toStdString();
    });
    EXPECT_EQ(refusals, QStringList{u8s(kChangedElsewhere)});
    EXPECT_TRUE(open);
    // Nothing written over the first window's save; the header shown as stored.
    EXPECT_EQ(noteAfterRefusal, u8s("甲方备注"));
    EXPECT_EQ(quantityAfterRefusal, 5);
    EXPECT_EQ(moneyAfterRefusal, 50);
    EXPECT_TRUE(headerBrowsing);
    EXPECT_EQ(shownNote, u8s("甲方备注"));
    EXPECT_EQ(StrToMoney(shownMoney), 50);
    // The line typed is still there to save.
    EXPECT_TRUE(lineEdited);
    EXPECT_EQ(StrToMoney(typedQuantity), 7);
    EXPECT_EQ(quantityAfterLine, 7);
    EXPECT_EQ(moneyAfterLine, 70);
    // Both windows' changes stored, the bill's totals those of its one line.
    EXPECT_EQ(stored(o, "BILL_TEXT_NOTE"), u8s("乙方备注"));
    EXPECT_EQ(count(member(o).DetailTable), 1);
    EXPECT_EQ(storedQuantity(), 7);
    EXPECT_EQ(storedMoney(), 70);
    EXPECT_EQ(StrToMoney(stored(o, member(o).BoxColumn(B::Money, member(o).ReceiptType), true)), 70);
    EXPECT_EQ(stale->Query->State(), dsBrowse);
    EXPECT_EQ(stale->Query->FieldByName("BILL_TEXT_NOTE")->AsString(), u8s("乙方备注"));
    EXPECT_EQ(stale->Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 70);
    EXPECT_TRUE(closeList(stale)) << boxes.texts().join('|').toStdString();
}

} // namespace
