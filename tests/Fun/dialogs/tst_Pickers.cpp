// The find dialogs' pickers on small tables of the installed database, their windows driven on
// the offscreen platform and their messages read through the responder.
#include "Fun/QXPickUnit.h"

#include "Fun/QXFun.h"
#include "TestDialogs.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QSet>
#include <QTest>

using testhelpers::MessageResponder;
using testhelpers::whenModalShown;
using testdialogs::SelectForm;

namespace {

// Runs on the installed schema, with the test dialogs in the factory table for as long as each
// test lives.
class PickerTest : public SchemaDbTest
{
protected:
    testdialogs::Installed dialogs;

    void insertValues(const QString &table, const QString &column, const QStringList &values)
    {
        // Table and column names cannot be bound, so they go into the text; the values are bound,
        // so one with a quote, such as O'Brien, is stored as it is.
        for (const QString &v : values)
            db.execValues(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {v});
    }

    // Shows what the pick window lists, then chooses row `row` (-1: cancel).
    // `listed` must outlive the pick.
    void listedThenChoose(int row, const QString &field, QStringList &listed)
    {
        // Must be set up before the pick, which does not return until its window closes. The
        // callback runs after this method has returned, so row and field are copied and listed
        // alone is held by reference.
        whenModalShown([=, &listed](QDialog *) {
            SelectForm *form = SelectForm::live().last();
            TQuery &q = form->query;
            for (q.First(); !q.Eof(); q.Next())
                listed << q.FieldByName(field)->AsString();
            // The column heading goes in as the last entry, so one comparison covers rows and
            // heading. A test that wants the rows alone removes it.
            listed << QStringLiteral("title:") + q.FieldByName(field)->DisplayLabel();
            if (row < 0) {
                form->dialog.close->click();
                return;
            }
            // Rows count from 0 here and records from 1, so row 1 is record 2. The loop above left
            // the query at its end, so the record has to be set before 确定 is clicked.
            q.SetRecNo(row + 1);
            form->dialog.ok->click();
        });
    }
};

TEST_F(PickerTest, OneTableOfHundredAndTenMembersOnTheInstalledValueLists)
{
    // The table must have 110 entries, and the set of names must be as large, which shows that no
    // name occurs twice. SqlName::column throws on a name it does not accept, so each table and
    // column pair is checked as well.
    const auto &all = ValueListPickers();
    ASSERT_EQ(all.size(), 110);
    QSet<QString> names;
    for (const TValueListPicker &p : all) {
        names.insert(p.Name);
        EXPECT_NO_THROW(SqlName::column(p.Table, p.Column)) << p.Table.toStdString();
    }
    EXPECT_EQ(names.size(), 110);
    // Spot checks of names that do not map letter for letter: ProviderProduct becomes PENDPRODUCT
    // in the table name, while the column has plain ENDPRODUCT. Field 12 of the client demands
    // exists and field 13 gives null.
    const TValueListPicker *p = FindValueListPicker(QStringLiteral("PickProviderProductTextField2"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Table, QStringLiteral("QX_PENDPRODUCT_TEXT_FIELD2_TABLE"));
    EXPECT_EQ(p->Column, QStringLiteral("ENDPRODUCT_TEXT_FIELD2"));
    p = FindValueListPicker(QStringLiteral("PickClientDemandTextField12"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Table, QStringLiteral("QX_CDEMAND_TEXT_FIELD12_TABLE"));
    EXPECT_EQ(FindValueListPicker(QStringLiteral("PickClientDemandTextField13")), nullptr);
}

TEST_F(PickerTest, EmptyValueListsEveryRememberedValueSortedAndPicks)
{
    // Stored in another order than the one expected below, so the sorting has to come from the
    // pick.
    insertValues(QStringLiteral("QX_ENDPRODUCT_TEXT_FIELD3_TABLE"),
                 QStringLiteral("ENDPRODUCT_TEXT_FIELD3"),
                 {QStringLiteral("铝"), QStringLiteral("钢"), QStringLiteral("Brass")});
    MessageResponder boxes;
    QString value, id;
    QStringList listed;
    // Row 1 of Brass, 钢, 铝 is 钢, the value expected after the pick.
    listedThenChoose(1, QStringLiteral("ENDPRODUCT_TEXT_FIELD3"), listed);
    PickProductTextField3(value, id, QStringLiteral("材质"));
    // GBK order: ASCII first, then 钢 (gang) before 铝 (lv).
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Brass"), QStringLiteral("钢"),
                                   QStringLiteral("铝"), QStringLiteral("title:材质")}));
    EXPECT_EQ(value, QStringLiteral("钢"));
    // A value list gives the id "0" after a pick; an id left empty would mean that nothing was
    // chosen.
    EXPECT_EQ(id, QStringLiteral("0"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(SelectForm::live().size(), 0); // the window is freed
}

TEST_F(PickerTest, NothingFoundSaysSoWithTheCaptionAndKeepsTheTypedText)
{
    struct Case
    {
        QStringList stored;
        QString typed;
    };
    // Each case must end in the message without a window. Read as wildcards, 50% would match 500
    // and a_b would match axb, and a window would open that nobody closes.
    const Case cases[] = {
        {{}, QString()},                                     // empty list
        {{QStringLiteral("红色")}, QStringLiteral("蓝")},    // no match
        {{QStringLiteral("500")}, QStringLiteral("50%")},    // % typed is a percent sign
        {{QStringLiteral("axb")}, QStringLiteral("a_b")},    // _ typed is an underscore
        {{QStringLiteral("abc")}, QStringLiteral("ABC")},    // letter case counts
    };
    for (const Case &c : cases) {
        // Clears the rows of the case before, so that each case sees its own stored values alone.
        db.exec(QStringLiteral("DELETE FROM QX_CLIENT_TEXT_FIELD2_TABLE"));
        insertValues(QStringLiteral("QX_CLIENT_TEXT_FIELD2_TABLE"),
                     QStringLiteral("CLIENT_TEXT_FIELD2"), c.stored);
        MessageResponder boxes;
        // The id starts with a marker, which shows that a failed search leaves it alone instead of
        // emptying it.
        QString value = c.typed, id = QStringLiteral("before");
        PickClientTextField2(value, id, QStringLiteral("颜色"));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("不能找到符合查找条件的颜色")})
            << c.typed.toStdString();
        EXPECT_EQ(value, c.typed);
        EXPECT_EQ(id, QStringLiteral("before"));
    }
}

TEST_F(PickerTest, QuotesPercentAndUnderscoreTypedAreMatchedAsText)
{
    // The values come in pairs that differ just where a quote or wildcard would be misread:
    // O'Brien and OBrien, 50% off and 500 off, a_b and axb.
    insertValues(QStringLiteral("QX_EMPLOYEE_TEXT_FIELD12_TABLE"),
                 QStringLiteral("EMPLOYEE_TEXT_FIELD12"),
                 {QStringLiteral("O'Brien"), QStringLiteral("OBrien"), QStringLiteral("50% off"),
                  QStringLiteral("500 off"), QStringLiteral("a_b"), QStringLiteral("axb")});
    struct Case
    {
        QString typed;
        QStringList listed;
    };
    // The typed text may stand anywhere in the value: 'B is found inside O'Brien, and 0% inside
    // 50% off. The last case is in no stored value, so it finds nothing; taken as SQL it would
    // list all six.
    const Case cases[] = {
        {QStringLiteral("'B"), {QStringLiteral("O'Brien")}},
        {QStringLiteral("0%"), {QStringLiteral("50% off")}},
        {QStringLiteral("a_"), {QStringLiteral("a_b")}},
        {QStringLiteral("' OR '1'='1"), {}},
    };
    for (const Case &c : cases) {
        MessageResponder boxes;
        QString value = c.typed, id;
        QStringList listed;
        // Nothing to list means a message and no window, so no callback is set up for this case;
        // it would otherwise wait for a later window.
        if (c.listed.isEmpty()) {
            PickEmployeeTextField12(value, id, QStringLiteral("备注"));
            EXPECT_EQ(boxes.count(), 1);
            EXPECT_EQ(value, c.typed);
            continue;
        }
        listedThenChoose(0, QStringLiteral("EMPLOYEE_TEXT_FIELD12"), listed);
        PickEmployeeTextField12(value, id, QStringLiteral("备注"));
        // Drops the heading entry and leaves the rows to compare.
        listed.removeLast();
        EXPECT_EQ(listed, c.listed) << c.typed.toStdString();
        EXPECT_EQ(value, c.listed.first());
        EXPECT_EQ(id, QStringLiteral("0"));
    }
}

TEST_F(PickerTest, CancelLeavesValueAndIdAsTheyWere)
{
    insertValues(QStringLiteral("QX_BILL_TEXT_FIELD4_TABLE"), QStringLiteral("BILL_TEXT_FIELD4"),
                 {QStringLiteral("快递")});
    // 快 matches the stored 快递, so the window does open. After the cancel the value must still be
    // the typed 快 and not the match.
    QString value = QStringLiteral("快"), id;
    QStringList listed;
    listedThenChoose(-1, QStringLiteral("BILL_TEXT_FIELD4"), listed);
    PickBillTextField4(value, id, QStringLiteral("运输"));
    EXPECT_EQ(value, QStringLiteral("快"));
    EXPECT_TRUE(id.isEmpty());
}

TEST_F(PickerTest, ClientKindsAreAllListedWhateverIsTypedWithOnlyTheNameShown)
{
    // The order column runs against the ids: K2 has 1 and K1 has 2, so 批发 must be listed first.
    db.exec(QStringLiteral("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, "
                           "CLIENT_KIND_ORDER) VALUES ('K1', '零售', 2), ('K2', '批发', 1)"));
    QStringList listed;
    QList<bool> visible;
    whenModalShown([&](QDialog *) {
        TQuery &q = SelectForm::live().last()->query;
        for (q.First(); !q.Eof(); q.Next())
            listed << q.FieldByName(QStringLiteral("CLIENT_KIND_NAME"))->AsString();
        // Collects the visibility of each column. Of the three, the name alone may be shown; the
        // id stays in the query because the pick returns it.
        for (int i = 0; i < q.FieldCount(); ++i)
            visible << q.Fields(i)->Visible();
        listed << q.FieldByName(QStringLiteral("CLIENT_KIND_NAME"))->DisplayLabel();
        // The loop ended past the last row; going back to the first makes 确定 take 批发.
        q.First();
        SelectForm::live().last()->dialog.ok->click();
    });
    // The typed text matches neither kind, yet both are expected in the list: it does not narrow
    // this pick.
    QString value = QStringLiteral("xyz"), id;
    EXPECT_EQ(PickClientKind(value, id), 0);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("批发"), QStringLiteral("零售"),
                                   QStringLiteral("客户类别")}));
    EXPECT_EQ(visible, (QList<bool>{false, true, false}));
    EXPECT_EQ(value, QStringLiteral("批发"));
    EXPECT_EQ(id, QStringLiteral("K2"));
}

TEST_F(PickerTest, NamePickersReturnOneWithTheirMessagesAndZeroAfterAPick)
{
    // Record ids and numbers run in opposite order, so the checks below can tell which of them
    // comes back.
    db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                           "PROVIDER_NAME) VALUES ('P1', '002', '华北电子'), ('P2', '001', '华南电子')"));
    MessageResponder boxes;
    // The test adds no clients and no gifts, so both searches fail. Each returns 1 and shows its
    // own message.
    QString value = QStringLiteral("无此客户"), id;
    EXPECT_EQ(PickClientByName(value, id), 1);
    value = QStringLiteral("礼");
    EXPECT_EQ(PickGiftName(value, id), 1);
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("客户资料数据库中不能找到符合查找条件的客户名称"),
                           QStringLiteral("礼品数据库中找不到符合查找条件的礼品")}));
    EXPECT_EQ(boxes.shown()[0].request.owner, nullptr); // owned by the application

    // A global that supplies the column heading. It is cleared at the end of the test so that
    // later ones do not inherit it.
    ProviderNameCaption = QStringLiteral("厂商名称");
    QStringList listed;
    listedThenChoose(1, QStringLiteral("PROVIDER_NAME"), listed);
    value = QStringLiteral("电子");
    EXPECT_EQ(PickProviderByName(value, id), 0);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("华北电子"), QStringLiteral("华南电子"),
                                   QStringLiteral("title:厂商名称")}));
    EXPECT_EQ(value, QStringLiteral("华南电子"));
    // The id is PROVIDER_ID, 001, and not the record id P2. The list is not in PROVIDER_ID order
    // either, as 002 stands first.
    EXPECT_EQ(id, QStringLiteral("001"));
    ProviderNameCaption.clear();
}

TEST_F(PickerTest, SecondLevelProductTypeGivesItsNameAndASixCharacterCondition)
{
    // Ids grow by three characters a level, and each starts with the id of its parent: 001,
    // 001002, 001002003.
    db.exec(QStringLiteral(
        "INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, ENDPRODUCT_TYPE_NAME)"
        " VALUES ('001', 'G001', '电器'), ('001002', '001', '冰箱'),"
        " ('001002003', '001002', '双门'), ('002', 'G001', '家具')"));
    testdialogs::TreePicker picker;
    picker.id = QStringLiteral("001002");
    picker.name = QStringLiteral("冰箱");
    picker.level = 2;
    QString name = QStringLiteral("typed");
    TSqlCondition condition;
    // The picker is made by the test and already holds its answer, so the callback has nothing to
    // select and just confirms.
    whenModalShown([&](QDialog *) { picker.dialog.ok->click(); });
    EXPECT_EQ(PickProductTypeCondition(picker, name, condition, QStringLiteral("B")), 0);
    EXPECT_EQ(name, QStringLiteral("冰箱"));
    EXPECT_TRUE(condition.sql().contains(QStringLiteral("B.ENDPRODUCT_TYPE_ID")));
    EXPECT_EQ(condition.values(), QVariantList{QStringLiteral("001002")});
    // Runs the condition against the table, with B as the alias the condition was made for. The
    // six characters 001002 find 001002 and 001002003, but not their parent 001 or the other
    // branch 002.
    const QVariant n = GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                                   QStringLiteral("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE B ") +
                                       condition.whereClause(),
                                   condition.values());
    EXPECT_EQ(n.toInt(), 2); // the node and the one below it

    whenModalShown([&](QDialog *) { picker.dialog.close->click(); });
    // Starts with a condition of its own, so the comparison after the cancel shows that it was
    // neither replaced nor added to.
    TSqlCondition untouched(QStringLiteral("x = ?"), {1});
    EXPECT_EQ(PickClientRegionCondition(picker, name, untouched, QString()), 1);
    EXPECT_EQ(untouched, TSqlCondition(QStringLiteral("x = ?"), {1}));
}

TEST_F(PickerTest, PhoneConditionFindsTheNumberAsABlankSeparatedWord)
{
    // Numbers are stored with a blank on both sides, which is what lets a whole number be told
    // from a part. 123 is a word in rows 1 and 2, but just a piece of 1234 and 0123 in rows 3 and
    // 4.
    db.execScript(QStringLiteral(
        "CREATE TABLE PHONES (ID INTEGER, CLIENT_PHONE_NEW VARCHAR(80));"
        "INSERT INTO PHONES VALUES (1, ' 123 456 '), (2, ' 456 123 '), (3, ' 1234 '),"
        " (4, ' 0123 '), (5, ' 12% '), (6, ' 12x ');"));
    auto ask = [&](const QString &typed, QString &value, TSqlCondition &condition) {
        // The factory keeps no pointer to this window, so its box and button are looked up among
        // the dialog's children.
        whenModalShown([typed](QDialog *d) {
            d->findChild<QLineEdit *>()->setText(typed);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("确定"))
                    b->click();
        });
        return AskClientPhoneCondition(value, condition, QStringLiteral("A"));
    };
    struct Case
    {
        QString typed;
        QList<int> found;
    };
    // The blanks typed around 123 are trimmed before the search. In 12% the sign is plain text, so
    // it finds row 5; as a wildcard it would find row 6 as well.
    const Case cases[] = {
        {QStringLiteral(" 123 "), {1, 2}},
        {QStringLiteral("12%"), {5}},
    };
    for (const Case &c : cases) {
        QString value;
        TSqlCondition condition;
        ASSERT_EQ(ask(c.typed, value, condition), 0);
        EXPECT_EQ(value, c.typed.trimmed());
        EXPECT_TRUE(condition.sql().startsWith(QStringLiteral("(A.CLIENT_PHONE_NEW LIKE ?")));
        // The condition text carries placeholders, so its values are bound separately before
        // stepping. The alias A in the FROM clause must be the one handed to the pick.
        db::Statement st = db.prepare(QStringLiteral("SELECT ID FROM PHONES A WHERE ") +
                                      condition.sql() + QStringLiteral(" ORDER BY ID"));
        st.bindValues(condition.values());
        QList<int> found;
        while (st.step())
            found << int(st.toInt64(0));
        EXPECT_EQ(found, c.found) << c.typed.toStdString();
    }
    QString value = QStringLiteral("kept");
    TSqlCondition condition;
    // Rejecting returns 1 and must leave the caller's value as it was.
    whenModalShown([](QDialog *d) { d->reject(); });
    EXPECT_EQ(AskProviderPhoneCondition(value, condition, QString()), 1);
    EXPECT_EQ(value, QStringLiteral("kept"));
    // The alias becomes part of the SQL text, so one that is not a plain name is refused by an
    // exception. No callback is set up, as no window is expected.
    EXPECT_THROW(AskProviderPhoneCondition(value, condition, QStringLiteral("A;")), EConvertError);
}

TEST_F(PickerTest, StockLimitChooserTakesTheStockColumnOrTheTypedText)
{
    // Choice 1: the stock column, through the status window.
    QStringList choiceWindow, statusWindow;
    whenModalShown([&](QDialog *d) {
        choiceWindow << d->windowTitle() << dialogs.lastItem->texts();
        choiceWindow << QString::number(int(dialogs.lastItem->kind));
        // Index 0 is the stock column; the window reports it as choice 1.
        dialogs.lastItem->SetItemIndex(0);
        dialogs.lastItem->dialog.ok->click();
        // The callback for the second window is set up while the first is still closing. The pick
        // goes on after this handler returns, so the callback is in place when the status window
        // opens.
        whenModalShown([&](QDialog *s) {
            statusWindow << s->windowTitle() << dialogs.lastStatus->items;
            s->accept();
        });
    });
    QString value, id;
    PickMinNumberValue(value, id, QStringLiteral("最低库存"), QStringLiteral("库存数量"));
    EXPECT_EQ(choiceWindow, (QStringList{QStringLiteral("查找操作选择"),
                                         QStringLiteral("选择库存数量"),
                                         QStringLiteral("输入查找数量"), QStringLiteral("1")}));
    EXPECT_EQ(statusWindow,
              (QStringList{QStringLiteral("最低库存查找"), QStringLiteral("库存数量")}));
    // The value is the caption the user sees and the id is the column the search will use.
    EXPECT_EQ(value, QStringLiteral("库存数量"));
    EXPECT_EQ(id, QStringLiteral("ENDPRODUCT_NUMBER"));

    struct Case
    {
        QString typed;
        QString value, id;
        QStringList boxes;
    };
    const Case cases[] = {
        // Value and ID are the text as typed, without a check or a message: the find dialog
        // binds it as a number or refuses the condition.
        {QStringLiteral("12.5"), QStringLiteral("12.5"), QStringLiteral("12.5"), {}},
        {QStringLiteral(" 7 "), QStringLiteral(" 7 "), QStringLiteral(" 7 "), {}},
        {QStringLiteral("1 or 1=1"), QStringLiteral("1 or 1=1"), QStringLiteral("1 or 1=1"), {}},
        {QString(), QString(), QString(), {}},
    };
    for (const Case &c : cases) {
        // A cancelled choice window leads to the number window.
        whenModalShown([typed = c.typed](QDialog *d) {
            // Here too the next callback is set up before the pick can go on, this time for the
            // number window. Its line edit is found among the children.
            d->reject();
            whenModalShown([typed](QDialog *n) {
                n->findChild<QLineEdit *>()->setText(typed);
                n->accept();
            });
        });
        MessageResponder boxes;
        // Both start with old text, so the last case shows that an empty answer is taken over as
        // well and does not count as a cancel.
        QString v = QStringLiteral("old"), i = QStringLiteral("old");
        PickMaxNumberValue(v, i, QStringLiteral("最高库存"), QStringLiteral("库存数量"));
        EXPECT_EQ(v, c.value) << c.typed.toStdString();
        EXPECT_EQ(i, c.id);
        EXPECT_EQ(boxes.texts(), c.boxes);
    }
}

} // namespace
