// The commands of the entry windows around a line being typed, opened from their management
// lists: what a typed line leaves usable, a new line's boxes, a refused add, and the totals
// of a bill a delete keeps.
#include "bills/lists/BillListEntrySupport.h"

#include "bills/entry/BillTotalsUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSetModel.h"
#include "registers/fields/FieldLayoutUnit.h"

#include <QDir>
#include <map>
#include <set>

namespace {

using namespace billentrytests;

class BillEntryLineCommandsTest : public BillListEntryFixture
{
protected:
    // Two bills of the family, B1 and B2, each with one line.
    void twoBills(TOpener o)
    {
        for (const QString &t : {member(o).MasterTable, member(o).DetailTable})
            db.exec("DELETE FROM " + t);
        bill(o, "B1", 1, 10, 10);
        bill(o, "B2", 3, 30, 10);
    }
    int storedLines(TOpener o)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(member(o).DetailTable)).toInt();
    }
    // A function key at the window's focused control, as the user presses it.
    static void press(TBillEntryForm &w, Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &w ? focus : static_cast<QWidget *>(&w), key);
        testhelpers::processEvents();
    }
};

constexpr TOpener kFamilies[] = {TOpener::Purchase, TOpener::Sale, TOpener::InOut};

// Fault mended: while a line was typed, 增行, 关闭 and the four bill-navigation buttons stayed
// usable; 下单 moved the header on and read the lines again, dropping the typed line without a
// word. Now only 保存 and 取消 are usable while a line is typed: each of these buttons and its
// key (and 编辑, 删除, 打印, 审核 and 单据复制, never usable then) leaves the bill where it is, posts nothing, keeps the line and its boxes, and the save
// then stores the line as typed.
TEST_F(BillEntryLineCommandsTest, ATypedLineLeavesOnlySaveAndCancelAndIsStoredAsTyped)
{
    for (const TOpener o : kFamilies) {
        SCOPED_TRACE(name(o));
        twoBills(o);
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            w.button_add->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsInsert);
            typeLine(w);
            const QString money = w.Box(B::Money)->text();
            EXPECT_EQ(money, "20.00");
            struct Step
            {
                QAbstractButton *button;
                Qt::Key key; // Qt::Key_unknown: none
            } steps[] = {{w.button_add, Qt::Key_F5},     {w.button_close, Qt::Key_F12},
                         {w.button1_first, Qt::Key_unknown}, {w.button1_prior, Qt::Key_unknown},
                         {w.button1_next, Qt::Key_unknown},  {w.button1_last, Qt::Key_unknown},
                         {w.Button_New, Qt::Key_F3},         {w.button_edit, Qt::Key_F6},
                         {w.button_delete, Qt::Key_F7},      {w.Button_Print, Qt::Key_F11},
                         {w.button_Ok, Qt::Key_unknown},     {w.Button_Copy, Qt::Key_unknown}};
            for (const Step &s : steps) {
                SCOPED_TRACE(s.button->text().toStdString());
                EXPECT_FALSE(s.button->isEnabled());
                QTest::mouseClick(s.button, Qt::LeftButton);
                if (s.key != Qt::Key_unknown)
                    press(w, s.key);
                testhelpers::processEvents();
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
                EXPECT_EQ(w.DetailQuery->State(), dsInsert);
                EXPECT_EQ(w.DetailQuery->FieldByName("ENDPRODUCT_ID")->AsString(), "A");
                EXPECT_EQ(w.Box(B::Quantity)->text(), "2");
                EXPECT_EQ(w.Box(B::Money)->text(), money);
                EXPECT_EQ(storedLines(o), 2);
            }
            EXPECT_TRUE(w.button_save->isEnabled());
            EXPECT_TRUE(w.button_cancel->isEnabled());
            boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            press(w, Qt::Key_F8);
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
            for (QAbstractButton *b : {w.button_add, w.button_close, w.button1_next, w.Button_New})
                EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        });
        const TBillEntryMember &m = member(o);
        EXPECT_EQ(db.value(QStringLiteral("SELECT printf('%g/%g', %1, %2) FROM %3 WHERE BILL_RECORD_ID = 'B1' "
                                          "AND DETAIL_RECORD_ID = 2")
                               .arg(m.BoxColumn(B::Quantity, m.ReceiptType), m.BoxColumn(B::Money, m.ReceiptType),
                                    m.DetailTable))
                      .toString(),
                  "2/20");
        EXPECT_EQ(storedLines(o), 3);
    }
}

// A line added after a line with amounts: its amount boxes are cleared as typing would clear
// them, so the amount due (the amount with tax) reads 0.00 and the columns of the cleared
// boxes hold 0; the real price keeps its text. Added when the boxes were empty already (the
// first line of the window), nothing runs and the columns stay null.
TEST_F(BillEntryLineCommandsTest, ALineAddedAfterALineWithAmountsClearsItsBoxesThroughTheArithmetic)
{
    for (const TOpener o : kFamilies) {
        SCOPED_TRACE(name(o));
        twoBills(o);
        const TBillEntryMember &m = member(o);
        const QString kind = m.ReceiptType;
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            auto column = [&](B b) { return w.DetailQuery->FieldByName(m.BoxColumn(b, kind)); };
            w.button_add->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsInsert);
            EXPECT_EQ(w.Box(B::TaxShould)->text(), "");
            EXPECT_TRUE(column(B::Quantity)->IsNull());
            EXPECT_TRUE(column(B::Money)->IsNull());
            typeLine(w);
            if (o != TOpener::InOut)
                type(w, B::RealPrice, "9");
            boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            w.button_save->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
            w.button_add->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsInsert);
            for (B b : {B::Quantity, B::Money, B::Tax, B::SecondQuantity})
                EXPECT_EQ(w.Box(b)->text(), "") << int(b);
            EXPECT_EQ(w.Box(B::TaxShould)->text(), "0.00");
            for (B b : {B::Quantity, B::Money, B::TaxShould})
                EXPECT_EQ(column(b)->AsString(), "0") << int(b);
            if (o != TOpener::InOut) {
                for (B b : {B::Kickback, B::Should})
                    EXPECT_EQ(w.Box(b)->text(), "") << int(b);
                EXPECT_EQ(w.Box(B::RealPrice)->text(), "9"); // the last line's, kept
            }
            w.button_cancel->click();
            testhelpers::processEvents();
        });
    }
}

// Fault mended: an add refused by a check of the bill (a new bill's header refused on its
// way to the table with the line) refilled the line boxes from the empty row: the typed quantity and money were gone from
// the boxes, and the later save stored the line without them. A refused add leaves the line
// and its boxes as they were, and the save stores them.
TEST_F(BillEntryLineCommandsTest, ARefusedAddKeepsTheTypedLineAndItsBoxes)
{
    // The header's refusals: another bill's number of the same kind; a sale bill without its
    // client (the client's number, a required column of the list, is empty).
    struct Case
    {
        TOpener family;
        bool withoutPartner;
        const char *message;
    } cases[] = {{TOpener::Purchase, false, "单据编号重复"},
                 {TOpener::Sale, false, "单据编号重复"},
                 {TOpener::InOut, false, "单据编号重复"},
                 {TOpener::Sale, true, "客户编号必须有一个值"}};
    for (const Case &c : cases) {
        const TOpener o = c.family;
        SCOPED_TRACE(QString("%1, %2").arg(name(o), u8s(c.message)).toStdString());
        twoBills(o);
        const TBillEntryMember &m = member(o);
        auto partner = [&](TBillEntryForm &w) {
            const bool p = purchase(o);
            w.MasterQuery->FieldByName(m.PartnerRecordId)->SetAsString(p ? "V1" : "C1");
            w.MasterQuery->FieldByName(m.PartnerId)->SetAsString(p ? "P01" : "K01");
            w.MasterQuery->FieldByName(m.PartnerName)->SetAsString(p ? u8s("甲厂") : u8s("乙店"));
        };
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            w.Button_New->click();
            testhelpers::processEvents();
            const QString bill = w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString();
            if (o == TOpener::InOut)
                w.MasterQuery->FieldByName("INTO_TYPE_ID")->SetAsString("001");
            else if (!c.withoutPartner)
                partner(w);
            w.MasterQuery->FieldByName("BILL_ID")->SetAsString(c.withoutPartner ? "N9" : "B1");
            typeLine(w);
            type(w, B::Quantity, "50");
            boxes.clear();
            // The command as a programmatic post would run it (its button is off now).
            w.button_addClick(&w);
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(w.DetailQuery->State(), dsInsert);
            EXPECT_EQ(w.Box(B::Quantity)->text(), "50");
            EXPECT_EQ(w.Box(B::Money)->text(), "500.00");
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.MasterTable)).toInt(), 2);
            if (c.withoutPartner)
                partner(w);
            else
                w.MasterQuery->FieldByName("BILL_ID")->SetAsString("N9");
            boxes.clear();
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(db.value(QStringLiteral("SELECT printf('%g/%g', %1, %2) FROM %3 WHERE BILL_RECORD_ID = :B")
                                   .arg(m.BoxColumn(B::Quantity, m.ReceiptType),
                                        m.BoxColumn(B::Money, m.ReceiptType), m.DetailTable),
                               {{"B", bill}})
                          .toString(),
                      "50/500");
        });
    }
}

// Fault mended: when the header's totals could not be written after a line was saved, the
// header's edit was cancelled and the line shown as saved, though neither had reached its
// table: a second 保存 wrote nothing and the line was lost. The failure is shown, the header
// stays in edit with its new totals and the line goes back into edit (a new line inserted
// again) with what was typed; the next 保存 writes the line and the header with totals equal
// to the lines' sums, and 取消 instead leaves the bill as stored. In every family: a line
// added to a stored bill, the stored line edited with the header, the first line of a new bill.
TEST_F(BillEntryLineCommandsTest, AFailedTotalsUpdateKeepsHeaderAndLineInEditForTheNextSave)
{
    enum class Start { Add, Edit, NewBill };
    struct Case
    {
        TOpener family;
        Start start;
        bool cancel; // 取消 after the failure instead of 保存
    };
    std::vector<Case> cases;
    for (const TOpener o : kFamilies)
        for (const Start s : {Start::Add, Start::Edit, Start::NewBill})
            for (const bool cancel : {false, true})
                cases.push_back({o, s, cancel});
    for (const Case &c : cases) {
        const TOpener o = c.family;
        const char *startName = c.start == Start::Add ? "added" : c.start == Start::Edit ? "edited" : "new bill";
        SCOPED_TRACE(QString("%1, %2%3").arg(name(o), startName, c.cancel ? ", cancelled" : "").toStdString());
        twoBills(o);
        const TBillEntryMember &m = member(o);
        const TBillTotalsColumns &t = *m.Totals;
        const QString money = t.money[0];
        // The header's write fails while its money total changes.
        db.exec(QStringLiteral("CREATE TRIGGER F BEFORE UPDATE ON %1 WHEN NEW.%2 IS NOT OLD.%2 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(m.MasterTable, money));
        auto headerTotal = [&](const QString &bill, const QString &column) {
            return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B").arg(column, m.MasterTable),
                            {{"B", bill}});
        };
        auto lineSum = [&](const QString &bill, const QString &column) {
            return db.value(QStringLiteral("SELECT TOTAL(%1) FROM %2 WHERE BILL_RECORD_ID = :B").arg(column, m.DetailTable),
                            {{"B", bill}}).toDouble();
        };
        auto linesOf = [&](const QString &bill) {
            return db.value(QStringLiteral("SELECT printf('%g', TOTAL(%1)) || '/' || COUNT(*) FROM %2 "
                                           "WHERE BILL_RECORD_ID = :B")
                                .arg(m.BoxColumn(B::Quantity, m.ReceiptType), m.DetailTable),
                            {{"B", bill}}).toString();
        };
        QString bill = "B1";
        QString before;
        QVariant moneyBefore;
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            TDataSetState typedState = dsInsert;
            if (c.start == Start::NewBill) {
                whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                    choice->RadioGroup->SetItemIndex(0);
                    choice->Button_ok->click();
                });
                w.Button_New->click();
                testhelpers::processEvents();
                bill = w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString();
                if (o == TOpener::InOut) {
                    w.MasterQuery->FieldByName("INTO_TYPE_ID")->SetAsString("001");
                } else {
                    const bool p = purchase(o);
                    w.MasterQuery->FieldByName(m.PartnerRecordId)->SetAsString(p ? "V1" : "C1");
                    w.MasterQuery->FieldByName(m.PartnerId)->SetAsString(p ? "P01" : "K01");
                    w.MasterQuery->FieldByName(m.PartnerName)->SetAsString(p ? u8s("甲厂") : u8s("乙店"));
                }
                w.MasterQuery->FieldByName("BILL_ID")->SetAsString("N9");
                typeLine(w);
            } else if (c.start == Start::Add) {
                w.button_add->click();
                testhelpers::processEvents();
                typeLine(w);
            } else {
                typedState = dsEdit;
                w.button_edit->click();
                testhelpers::processEvents();
                w.MasterQuery->FieldByName("BILL_TEXT_NOTE")->SetAsString(u8s("改过"));
                type(w, B::Quantity, "2");
            }
            // The bill's lines as they will be once this one is stored.
            before = linesOf(bill);
            moneyBefore = headerTotal(bill, money);
            const double expectedMoney = c.start == Start::Add ? 30 : 20;
            ASSERT_EQ(w.DetailQuery->State(), typedState);
            ASSERT_EQ(w.Box(B::Quantity)->text(), "2");
            const QString typedMoney = w.Box(B::Money)->text();

            boxes.clear();
            if (c.start == Start::Add)
                boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts().filter(u8s("数据保存过程发生错误")).size(), 1)
                << boxes.texts().join('|').toStdString();
            EXPECT_FALSE(db.inTransaction());
            // Nothing written: the lines and the header's totals as they were.
            EXPECT_EQ(linesOf(bill), before);
            if (c.start != Start::NewBill) {
                EXPECT_EQ(headerTotal(bill, money), moneyBefore);
            } else {
                EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = :B")
                                       .arg(m.MasterTable), {{"B", bill}}).toInt(), 0);
            }
            // The header in edit with its new totals, the line back in edit as typed.
            EXPECT_EQ(w.MasterQuery->State(), dsEdit);
            EXPECT_DOUBLE_EQ(w.MasterQuery->FieldByName(money)->AsFloat(), expectedMoney);
            EXPECT_EQ(w.DetailQuery->State(), typedState);
            EXPECT_EQ(w.DetailQuery->FieldByName("ENDPRODUCT_ID")->AsString(), "A");
            EXPECT_EQ(w.Box(B::Quantity)->text(), "2");
            EXPECT_EQ(w.Box(B::Money)->text(), typedMoney);
            EXPECT_TRUE(w.Box(B::Quantity)->isVisible());
            EXPECT_TRUE(w.button_save->isEnabled());
            if (c.start == Start::Edit) {
                EXPECT_EQ(w.MasterQuery->FieldByName("BILL_TEXT_NOTE")->AsString(), u8s("改过"));
            }

            // The failure gone, the next save writes the line and the header; a cancel
            // leaves the bill as stored.
            db.exec("DROP TRIGGER F");
            boxes.clear();
            if (c.cancel) {
                w.button_cancel->click();
                testhelpers::processEvents();
                EXPECT_EQ(w.DetailQuery->State(), dsBrowse);
                EXPECT_EQ(w.MasterQuery->State(), dsBrowse);
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
                if (c.start == Start::NewBill) {
                    EXPECT_FALSE(w.MasterQuery->Locate("BILL_RECORD_ID", bill));
                } else {
                    EXPECT_EQ(w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString(), bill);
                    EXPECT_EQ(w.MasterQuery->FieldByName(money)->AsFloat(), moneyBefore.toDouble());
                    EXPECT_EQ(w.DetailQuery->RecordCount(), 1);
                    EXPECT_EQ(w.DetailQuery->FieldByName(m.BoxColumn(B::Quantity, m.ReceiptType))->AsFloat(), 1);
                }
                return;
            }
            if (c.start == Start::Add)
                boxes.answer(ui::MessageAnswer::Yes);
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(w.MasterQuery->State(), dsBrowse);
            EXPECT_FALSE(boxes.texts().join('|').contains(u8s("错误"))) << boxes.texts().join('|').toStdString();
        });
        if (c.cancel) {
            EXPECT_EQ(linesOf(bill), before);
            EXPECT_EQ(headerTotal(bill, money), moneyBefore);
            db.exec("DROP TRIGGER IF EXISTS F");
            continue;
        }
        EXPECT_EQ(linesOf(bill), c.start == Start::Add ? "3/2" : "2/1");
        // Money, discount and tax are the lines' sums; the amount due and the amount with tax
        // follow from them.
        double sums[3] = {};
        const QString *summed[] = {t.money, t.kickback, t.tax};
        for (int i = 0; i < 3; ++i) {
            if (summed[i][0].isEmpty())
                continue;
            SCOPED_TRACE(summed[i][0].toStdString());
            sums[i] = lineSum(bill, summed[i][1]);
            EXPECT_NEAR(headerTotal(bill, summed[i][0]).toDouble(), sums[i], 1e-9);
        }
        if (!t.should[0].isEmpty()) {
            EXPECT_NEAR(headerTotal(bill, t.should[0]).toDouble(), sums[0] - sums[1], 1e-9);
        }
        EXPECT_NEAR(headerTotal(bill, t.taxShould[0]).toDouble(), sums[0] - sums[1] + sums[2], 1e-9);
        EXPECT_DOUBLE_EQ(headerTotal(bill, money).toDouble(), c.start == Start::Add ? 30 : 20);
        if (c.start == Start::Edit) {
            EXPECT_EQ(headerTotal(bill, "BILL_TEXT_NOTE").toString(), u8s("改过"));
        }
        db.exec("DROP TRIGGER IF EXISTS F");
    }
}

// A delete that keeps the bill brings its totals up to its lines: a closed delete choice in
// every family, and in the in/out family also the question of a bill without lines answered
// No. A purchase or sale bill whose question is answered No is left as it is.
TEST_F(BillEntryLineCommandsTest, ADeleteThatKeepsTheBillBringsItsTotalsUpToItsLines)
{
    for (const TOpener o : kFamilies)
        for (const bool withLines : {true, false}) {
            SCOPED_TRACE(QString("%1, %2").arg(name(o), withLines ? "choice closed" : "No").toStdString());
            twoBills(o);
            const TBillEntryMember &m = member(o);
            const QString moneyTotal = m.Totals->money[0];
            if (!withLines)
                db.exec(QStringLiteral("DELETE FROM %1 WHERE BILL_RECORD_ID = 'B1'").arg(m.DetailTable));
            db.exec(QStringLiteral("UPDATE %1 SET %2 = 999 WHERE BILL_RECORD_ID = 'B1'").arg(m.MasterTable, moneyTotal));
            throughOpener(o, "B1", [&](TBillEntryForm &w) {
                bool chose = false;
                if (withLines)
                    whenModalShownAs<TSelectItemBase>([&](TSelectItemBase *choice) {
                        chose = true;
                        choice->reject();
                    });
                else
                    boxes.answer(ui::MessageAnswer::No);
                w.button_delete->click();
                testhelpers::processEvents();
                EXPECT_EQ(chose, withLines);
                EXPECT_EQ(w.MasterQuery->State(), dsBrowse);
            });
            const bool rewritten = withLines || m.TotalsWhenDeleteDeclined;
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = 'B1'").arg(m.MasterTable))
                          .toInt(),
                      1);
            EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'").arg(moneyTotal, m.MasterTable))
                          .toDouble(),
                      rewritten ? (withLines ? 10 : 0) : 999);
        }
}

} // namespace

namespace {

// Fault mended: a line being typed showed 0 under its quantity and 0.00 under its amounts in
// the grid's current row until it was saved. The grid shows the calculated columns (the
// figures shown positive), and a written column told only its own cell. The row being typed
// reads what its boxes hold, its cells are told to be painted again, and it reads the same
// once saved.
TEST_F(BillEntryLineCommandsTest, TheGridRowOfALineBeingTypedReadsWhatItsBoxesHold)
{
    for (const TOpener o : kFamilies) {
        SCOPED_TRACE(name(o));
        twoBills(o);
        const TBillEntryMember &m = member(o);
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            TDataSetModel *model = w.DBGrid->DataModel();
            ASSERT_TRUE(model);
            w.button_add->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsInsert);
            const int row = w.DetailQuery->CurrentRow();
            EXPECT_EQ(w.DBGrid->currentIndex().row(), row);
            std::set<std::pair<int, int>> told; // cells the grid was told to paint again
            const QMetaObject::Connection spy = QObject::connect(
                model, &QAbstractItemModel::dataChanged, model, [&](const QModelIndex &from, const QModelIndex &to) {
                    for (int r = from.row(); r <= to.row(); ++r)
                        for (int c = from.column(); c <= to.column(); ++c)
                            told.insert({r, c});
                });
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
            w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
            testhelpers::processEvents();
            type(w, B::Price, "18");
            type(w, B::Quantity, "10");
            testhelpers::processEvents();
            QObject::disconnect(spy);
            EXPECT_EQ(w.Box(B::Money)->text(), "180.00");
            std::map<B, QString> typed;
            for (B b : {B::Quantity, B::Money, B::Should, B::TaxShould}) {
                const QString &shown = m.BoxShown[size_t(b)];
                TField *field = shown.isEmpty() ? nullptr : w.DetailQuery->FindField(shown);
                const int column = field ? model->ColumnOf(field) : -1;
                if (column < 0 || w.DBGrid->isColumnHidden(column))
                    continue;
                SCOPED_TRACE(shown.toStdString());
                const QString text = model->data(model->index(row, column)).toString();
                EXPECT_DOUBLE_EQ(StrToMoney(text), StrToMoney(w.Box(b)->text())) << text.toStdString();
                EXPECT_TRUE(told.count({row, column}));
                typed[b] = text;
            }
            ASSERT_TRUE(typed.count(B::Quantity) && typed.count(B::Money));
            EXPECT_DOUBLE_EQ(StrToMoney(typed[B::Quantity]), 10);
            EXPECT_DOUBLE_EQ(StrToMoney(typed[B::Money]), 180);
            boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            w.button_save->click();
            testhelpers::processEvents();
            ASSERT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
            const int saved = w.DetailQuery->CurrentRow();
            for (const auto &[b, text] : typed)
                EXPECT_EQ(model->data(model->index(saved, model->ColumnOf(w.DetailQuery->FieldByName(
                                                                   m.BoxShown[size_t(b)]))))
                              .toString(),
                          text)
                    << int(b);
        });
    }
}

// Fault mended: the in/out window's price box, typed into while a line is entered, showed a
// blank button face where its browsed twin and the other button boxes show their glyph. Both
// price controls of every family show the same face and open the cost price.
TEST_F(BillEntryLineCommandsTest, ThePriceBoxBeingTypedShowsTheButtonFaceOfItsTwin)
{
    for (const TOpener o : kFamilies) {
        SCOPED_TRACE(name(o));
        twoBills(o);
        const TBillEntryMember &m = member(o);
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            auto *twin = qobject_cast<TQXCustomComboEdit *>(
                w.LineControl(m.BoxShown[size_t(B::Price)], TFieldControlKind::Picker));
            ASSERT_TRUE(twin);
            w.button_add->click();
            testhelpers::processEvents();
            auto *typed = qobject_cast<TQXCustomComboEdit *>(w.Box(B::Price));
            ASSERT_TRUE(typed);
            EXPECT_TRUE(typed->isVisible());
            EXPECT_EQ(typed->GlyphKind(), twin->GlyphKind());
            EXPECT_FALSE(typed->Button()->Glyph().isNull());
            EXPECT_EQ(typed->ButtonHint(), m.CostPriceHint);
            EXPECT_EQ(twin->ButtonHint(), m.CostPriceHint);
            if (o == TOpener::InOut)
                QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR), w.grab().save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("inout-entry-typed-line.png"));
            w.button_cancel->click();
        });
    }
}

// Fault mended: the first line typed into an in/out bill without lines showed its cells cut
// (the product's name and its code) until it was saved: the columns kept the widths fitted
// for no rows. They widen to what the row being entered shows.
TEST_F(BillEntryLineCommandsTest, AFirstLineBeingTypedWidensItsColumnsToWhatItShows)
{
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '不锈钢保温杯大号双层真空' WHERE ENDPRODUCT_ID = 'A'");
    for (const TOpener o : kFamilies) {
        SCOPED_TRACE(name(o));
        twoBills(o);
        db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).DetailTable));
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            w.button_add->click();
            testhelpers::processEvents();
            const QString name = u8s("不锈钢保温杯大号双层真空");
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(name);
            testhelpers::processEvents();
            const int column = w.DBGrid->VisualIndexOf("ENDPRODUCT_NAME");
            ASSERT_GE(column, 0);
            EXPECT_GE(w.DBGrid->ColumnWidth(column), w.DBGrid->fontMetrics().horizontalAdvance(name))
                << w.DBGrid->ColumnWidth(column);
            if (o == TOpener::InOut)
                QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR), w.grab().save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("inout-entry-first-line.png"));
            w.button_cancel->click();
        });
    }
}

} // namespace

namespace {

// The in/out line panel's rate edits stand a pixel higher than its other edits: the bound
// rate edit and its plain twin, 135 x 21 beside the other figures' 135 x 20, while the line is
// browsed and while one is typed, in the default line layout of the in/out management list.
TEST_F(BillEntryLineCommandsTest, TheInOutRateEditsAreAPixelHigherThanTheOtherLineEdits)
{
    using K = TFieldControlKind;
    twoBills(TOpener::InOut);
    throughOpener(TOpener::InOut, "B1", [&](TBillEntryForm &w) {
        struct Row
        {
            const char *what;
            std::function<QWidget *()> control;
            int height;
        } rows[] = {
            {"bound rate", [&] { return w.LineControl("DETAIL_TAX_RATE", K::Number); }, 21},
            {"bound amount", [&] { return w.LineControl("DETAIL_MONEY", K::Number); }, 20},
            {"bound quantity", [&] { return w.LineControl("DETAIL_NUMBER", K::Number); }, 20},
            {"typed rate", [&] { return w.Box(B::TaxRate); }, 21},
            {"typed amount", [&] { return w.Box(B::Money); }, 20},
            {"typed tax", [&] { return w.Box(B::Tax); }, 20},
        };
        for (bool typing : {false, true}) {
            if (typing) {
                w.button_add->click();
                testhelpers::processEvents();
            }
            for (const Row &r : rows) {
                QWidget *c = r.control();
                ASSERT_TRUE(c) << r.what;
                SCOPED_TRACE(std::string(r.what) + (typing ? " while typed" : " while browsed"));
                EXPECT_EQ(c->size(), QSize(135, r.height));
            }
        }
        w.button_cancel->click();
        testhelpers::processEvents();
    });
}

} // namespace

namespace {

// A line delete refused by the database, or whose header totals it refuses, leaves the bill
// as stored in every family: one message (the data layer's), the line in its table and again in
// the grid (the lines are read anew, since the refused delete went back whole), the header's
// totals as they were, in the table and on the screen, and the header browsed.
TEST_F(BillEntryLineCommandsTest, ARefusedLineDeleteLeavesTheLineAndTheTotalsAsStored)
{
    for (const TOpener o : kFamilies)
        for (const bool lineRefused : {true, false}) {
            SCOPED_TRACE(QString("%1, %2").arg(name(o), lineRefused ? "line refused" : "totals refused").toStdString());
            twoBills(o);
            const TBillEntryMember &m = member(o);
            const QString moneyTotal = m.Totals->money[0];
            db.exec(QStringLiteral("UPDATE %1 SET %2 = 10 WHERE BILL_RECORD_ID = 'B1'").arg(m.MasterTable, moneyTotal));
            db.exec(lineRefused
                        ? QStringLiteral("CREATE TRIGGER F BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(m.DetailTable)
                        : QStringLiteral("CREATE TRIGGER F BEFORE UPDATE ON %1 WHEN NEW.%2 IS NOT OLD.%2 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(m.MasterTable, moneyTotal));
            int shownLines = -1;
            double shownTotal = -1;
            TDataSetState headerState = dsInactive;
            throughOpener(o, "B1", [&](TBillEntryForm &w) {
                whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                    choice->RadioGroup->SetItemIndex(0); // the line
                    choice->Button_ok->click();
                });
                boxes.clear();
                w.button_delete->click();
                testhelpers::processEvents();
                shownLines = w.DetailQuery->Active() ? w.DetailQuery->RecordCount() : -1;
                shownTotal = w.MasterQuery->FieldByName(moneyTotal)->AsFloat();
                headerState = w.MasterQuery->State();
            });
            db.exec("DROP TRIGGER F");
            // The data layer's own word for the refused row.
            EXPECT_EQ(boxes.texts(), QStringList{lineRefused ? u8s("数据删除过程发生错误") : u8s("数据保存过程发生错误")});
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = 'B1'").arg(m.DetailTable))
                          .toInt(),
                      1);
            EXPECT_EQ(shownLines, 1);
            EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'").arg(moneyTotal, m.MasterTable))
                          .toDouble(),
                      10);
            EXPECT_EQ(shownTotal, 10);
            EXPECT_EQ(headerState, dsBrowse);
        }
}

} // namespace
