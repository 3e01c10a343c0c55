/*
 * Drives the two find dialogs through their controls and checks the conditions they give by
 * running them on a table. A test hands the dialog its fields, and runDialog registers the steps
 * to perform and then blocks in Execute until the window closes; only then are the condition and
 * its text read back. Message boxes are recorded by the MessageResponder of the fixture, so
 * refusals are checked by their texts. A dialog keeps its conditions from one showing to the next,
 * and tests that reuse it for unrelated cases call Clear in between. The list dialog collects
 * lines with 增加 before 确认 or F3, while the simple one takes a single condition and closes at once.
 */
#include "FindTable.h"
#include "Fun/SelectDateUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/FindSimpleDialogUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

using testhelpers::clickButton;

namespace {

// TableQualifier is left untouched, and the SQL expected below accordingly names bare columns,
// such as NAME.
TFieldsData field(const QString &name, const QString &caption, const QString &type, const QString &kind,
                  const QString &choices = {})
{
    TFieldsData f;
    f.FieldName = name;
    f.DisplayName = caption;
    f.FieldType = type;
    f.FindType = kind;
    f.Choices = choices;
    return f;
}

// The fields of a goods window: every value kind the dialog offers.
TFieldsDataArray goodsFields()
{
    // Two entries look odd on purpose of the checks below: the Y field is offered under its
    // Choices text 年月 and not under its caption, and the empty part in "abc;a_c;;O'Brien" gives no
    // choice, which leaves three.
    return {
        field("NAME", "名称", "C", "T"),
        field("QTY", "数量", "N", "T"),
        field("BILL_DATE", "日期", "D", "D"),
        field("BILL_DATE", "年月字段", "D", "Y", "年月"),
        field("CODE", "编号", "C", "ES", "CODE"),
        field("NAME", "类别", "C", "B", "abc;a_c;;O'Brien"),
        field("SPARE", "", "C", "T"), // no caption: not offered
        field("SPARE", "备用", "C", " "), // no find kind: not offered
    };
}

// Runs `steps` inside the dialog's modal window once it shows.
template <typename Dialog, typename Form>
bool runDialog(Dialog &dialog, Form *form, const std::function<void(Form *)> &steps)
{
    // The steps must be registered before Execute, which does not return while the window is open.
    // A failed ASSERT inside the steps leaves just the lambda, so the reject afterwards closes a
    // window that is still open; Execute then ends and the test can go on to report.
    testhelpers::whenModalShown([form, steps](QDialog *) {
        steps(form);
        if (form->isVisible())
            form->reject();
    });
    return dialog.Execute();
}

void choose(QComboBox *box, const QString &text)
{
    // findText gives -1 for a missing entry. The ASSERT then returns from choose alone, and the
    // caller carries on with the old selection.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

// One condition as a user enters it: field, relation and value.
void enter(TQXFindFormBase *f, const QString &fieldCaption, const QString &relation, const QString &value,
           const QString &month = {})
{
    // The field comes first because it decides which relations and which value editor are offered.
    // An empty relation leaves ComboBox2 as it is. Values are set and not typed, so the key
    // filters of the editors take no part and malformed values can be entered.
    choose(f->ComboBox1, fieldCaption);
    if (!relation.isEmpty())
        choose(f->ComboBox2, relation);
    if (f->TextEdit->isVisibleTo(f))
        f->TextEdit->setText(value);
    else if (f->DateEdit->isVisibleTo(f))
        f->DateEdit->setText(value);
    else if (f->ComboBox3->isVisibleTo(f))
        f->ComboBox3->setEditText(value);
    else {
        f->YearEdit->setText(value);
        f->MonthEdit->setText(month);
    }
}

class FindDialogTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The tables must exist before a test calls found(), which queries them.
        findtest::createTables(db);
        dialog.SetFields(fields);
    }

    // Checks what the condition selects and not how its SQL is written, so most tests here need
    // not know the SQL.
    QStringList found() { return findtest::namesWhere(db, dialog.GetCondition()); }

    // Declared before dialog, so the recorder is in place when the dialog is constructed and is
    // destroyed after it.
    testhelpers::MessageResponder boxes;
    TFieldsDataArray fields = goodsFields();
    TFindFormDialog dialog;
};

TEST_F(FindDialogTest, OfferedFieldsAndRelations)
{
    // The template arguments are written out because Form cannot be deduced from a lambda passed
    // as a std::function.
    runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [](TQXFindForm *f) {
        QStringList items;
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            items << f->ComboBox1->itemText(i);
        EXPECT_EQ(items, (QStringList{"名称", "数量", "日期", "年月", "编号", "类别"}));
        EXPECT_EQ(f->ComboBox2->count(), 5);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("查找窗口"));
        // Both buttons need something to work on: 确认 a condition in the list, 清除 a selected line.
        EXPECT_FALSE(f->SureButton->isEnabled());
        EXPECT_FALSE(f->ClearButton->isEnabled());
        // AllDataText is not set in this test, so the button stays hidden.
        EXPECT_FALSE(f->AllDataButton->isVisible());
        // A number field is not offered 相似.
        choose(f->ComboBox1, "数量");
        EXPECT_NE(f->ComboBox2->itemText(0), QStringLiteral("相似"));
        EXPECT_TRUE(f->TextEdit->isVisible());
        EXPECT_EQ(f->TextEdit->EditType(), etFloat);
        choose(f->ComboBox1, "名称");
        EXPECT_EQ(f->ComboBox2->itemText(0), QStringLiteral("相似"));
        choose(f->ComboBox1, "年月");
        EXPECT_TRUE(f->YearEdit->isVisible());
        EXPECT_TRUE(f->MonthEdit->isVisible());
        EXPECT_FALSE(f->TextEdit->isVisible());
        choose(f->ComboBox1, "类别");
        EXPECT_TRUE(f->ComboBox3->isVisible());
        EXPECT_EQ(f->ComboBox3->count(), 3);
        // The choice list is as wide as the other value editors.
        testhelpers::processEvents();
        EXPECT_GT(f->ComboBox3->width(), f->ComboBox1->width() * 3 / 4);
    });
}

TEST_F(FindDialogTest, ATextValueIsNotCutAfterANumberField)
{
    // Kind T is edited in TextEdit and kind DT in DateEdit, so with these two fields both editors
    // go through the change from number to text.
    fields.push_back(field("QTY", "数量值", "N", "DT"));
    fields.push_back(field("NAME", "名称值", "C", "DT"));
    dialog.SetFields(fields);
    const QString longText = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        // Entering a number field's editor gives it the number limit of 16.
        for (auto [number, text, edit] : {std::tuple{"数量", "名称", static_cast<QLineEdit *>(f->TextEdit)},
                                          std::tuple{"数量值", "名称值", static_cast<QLineEdit *>(f->DateEdit)}}) {
            // Names the text field in failure messages, as both editors run through the same
            // checks.
            SCOPED_TRACE(text);
            choose(f->ComboBox1, number);
            // The limit comes with the focus, so the editor is entered once for the number field
            // and, after the focus has moved away, again for the text field. If the limit of 16
            // stayed behind, the 26 typed letters would end at "p".
            edit->setFocus();
            testhelpers::processEvents();
            f->ComboBox1->setFocus();
            choose(f->ComboBox1, text);
            edit->setFocus();
            testhelpers::processEvents();
            QTest::keyClicks(edit, longText);
            EXPECT_EQ(edit->text(), longText);
        }
    });
}

// One entry and the rows it must find. month is empty except for the year and month field, and
// names has to follow the order in which found() returns the rows.
struct DialogCase
{
    const char *field;
    const char *relation;
    const char *value;
    const char *month;
    QStringList names;
};

TEST_F(FindDialogTest, EachConditionFindsItsRows)
{
    // The rows are chosen to tell near misses apart: "50%" must find 50%折扣 but not 500折扣, and a
    // name with a quote must work with 相似, with 等于 and as a listed choice.
    const DialogCase cases[] = {
        {"名称", "相似", "'", "", {"O'Brien"}},
        {"名称", "等于", "O'Brien", "", {"O'Brien"}},
        {"名称", "相似", "50%", "", {"50%折扣"}},
        {"名称", "不等于", "abc", "", {"O'Brien", "50%折扣", "500折扣", "a_c", "中文 SELECT"}},
        {"数量", "小于等于", "5", "", {"abc", "a_c", "中文 SELECT"}},
        {"年月", "小于等于", "2000", "12", {"abc", "500折扣", "a_c"}},
        {"年月", "大于等于", "2001", "01", {"O'Brien", "50%折扣", "中文 SELECT"}},
        {"日期", "等于", "2000-02-29", "", {"a_c"}},
        {"类别", "等于", "O'Brien", "", {"O'Brien"}},
    };
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // The same dialog serves all cases. Without Clear the second case would add to the first
        // condition and be refused for want of 并且 or 或着.
        dialog.Clear();
        const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
            enter(f, c.field, c.relation, c.value, c.month);
            ASSERT_TRUE(clickButton(f, "增加"));
            QTest::keyClick(f->ComboBox1, Qt::Key_F3);
        });
        // False when a step failed and runDialog had to reject the window, or when the dialog
        // refused the entry; the recorded messages help to tell which.
        ASSERT_TRUE(ok) << boxes.texts().join(" | ").toStdString();
        EXPECT_FALSE(dialog.IsAllData());
        EXPECT_EQ(found(), c.names) << dialog.GetCondition().sql().toStdString();
        QString shown;
        dialog.GetConditionText(shown);
        // The text starts with a blank, and year and month are shown together as in 2000年12月. The
        // parts are filled in by one arg call, so the percent sign of a value such as "50%" is not
        // taken for a placeholder.
        EXPECT_EQ(shown, QStringLiteral(" %1 %2 %3").arg(c.field, c.relation,
                                                          *c.month ? QStringLiteral("%1年%2月").arg(c.value, c.month)
                                                                   : QString::fromUtf8(c.value)));
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(FindDialogTest, RefusedValuesShowTheirMessages)
{
    struct Refusal
    {
        const char *field, *relation, *value, *month;
        QString message;
    };
    // Dates need two-digit months and days and must exist, so 2000-8-8 and 2000-02-30 both fail.
    // The month "-1" has two characters and is still refused. The 编号 case types a key without
    // picking it.
    const Refusal refusals[] = {
        {"日期", "等于", "2000-8-8", "", findmsg::BadDate},
        {"日期", "等于", "2000-02-30", "", findmsg::BadDate},
        {"年月", "等于", "200", "08", findmsg::BadYear},
        {"年月", "等于", "2000", "8", findmsg::BadMonth},
        {"年月", "等于", "2000", "-1", findmsg::BadMonth},
        {"名称", "", "abc", "", findmsg::NoRelation},
        {"数量", "等于", "1;2", "", findmsg::NotNumber},
        {"编号", "等于", "C01", "", findmsg::NotPicked},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        // The count below must cover this refusal alone, so the messages of the previous one are
        // dropped first.
        boxes.clear();
        dialog.Clear();
        runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
            enter(f, r.field, r.relation, r.value, r.month);
            clickButton(f, "增加");
            // The shown lines and the stored conditions go in parallel, so a refused entry must be
            // missing from both.
            EXPECT_EQ(f->ListBox1->count(), 0);
            EXPECT_TRUE(f->Conditions.isEmpty());
        });
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, r.message);
    }
    // The year edit's number filter lets a "-" through; the signed year is refused.
    boxes.clear();
    dialog.Clear();
    runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        choose(f->ComboBox1, "年月");
        choose(f->ComboBox2, "小于等于");
        f->YearEdit->setFocus();
        // Typed key by key so that the filter acts: it drops the "a" and the point and keeps the
        // minus. The remaining "-200" has four characters, so its length alone would not show that
        // it is no year.
        QTest::keyClicks(f->YearEdit, "-2a0.0");
        EXPECT_EQ(f->YearEdit->text(), QStringLiteral("-200"));
        f->MonthEdit->setText("08");
        clickButton(f, "增加");
        EXPECT_EQ(f->ListBox1->count(), 0);
    });
    EXPECT_EQ(boxes.texts(), QStringList{findmsg::BadYear});
}

TEST_F(FindDialogTest, ASecondConditionNeedsAndOrOr)
{
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        enter(f, "名称", "等于", "abc");
        clickButton(f, "增加"); // the first needs no choice
        enter(f, "数量", "大于等于", "15");
        clickButton(f, "增加");
        EXPECT_EQ(boxes.last().text, QStringLiteral("必须有一个查找逻辑"));
        EXPECT_EQ(f->ListBox1->count(), 1);
        // The refused entry is still in the editors, so choosing 或着 and pressing 增加 again is
        // enough to add it.
        f->OrButton->setChecked(true);
        clickButton(f, "增加");
        EXPECT_EQ(f->ListBox1->item(1)->text(), QStringLiteral(" 或着 数量 大于等于 15"));
        clickButton(f, "确认");
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(found(), (QStringList{"abc", "50%折扣", "500折扣"}));
    QString shown;
    dialog.GetConditionText(shown);
    // The text is the list's lines put together, each with its own leading blank.
    EXPECT_EQ(shown, QStringLiteral(" 名称 等于 abc 或着 数量 大于等于 15"));
    const QList<TSqlCondition> pieces = dialog.GetConditions();
    ASSERT_EQ(pieces.size(), 2);
    // The first piece carries no connective; later pieces begin with theirs, so the pieces can
    // simply be put one after another.
    EXPECT_EQ(pieces[0].sql(), QStringLiteral("NAME =  ?"));
    EXPECT_EQ(pieces[1].sql(), QStringLiteral(" or QTY >=  ?"));

    // Shown again, the conditions are still there; 并且 narrows them.
    const bool again = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        EXPECT_EQ(f->ListBox1->count(), 2);
        // The third condition joins the QTY condition only. Applied to the whole expression from
        // left to right, it would remove abc, whose name has no 折扣.
        enter(f, "名称", "相似", "折扣");
        f->AndButton->setChecked(true);
        clickButton(f, "增加");
        clickButton(f, "确认");
    });
    ASSERT_TRUE(again);
    // (NAME = abc or QTY >= 15 and NAME like 折扣): and binds first.
    EXPECT_EQ(found(), (QStringList{"abc", "50%折扣", "500折扣"}));
}

TEST_F(FindDialogTest, ClearingTheFirstConditionKeepsItsPieceUntilOk)
{
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        enter(f, "名称", "等于", "abc");
        clickButton(f, "增加");
        enter(f, "数量", "大于等于", "15");
        f->AndButton->setChecked(true);
        clickButton(f, "增加");
        // 清除 works on the current line, so a line has to be selected before the button is enabled.
        // Removing that line disables it again.
        f->ListBox1->setCurrentRow(0);
        EXPECT_TRUE(f->ClearButton->isEnabled());
        clickButton(f, "清除");
        EXPECT_FALSE(f->ClearButton->isEnabled());
        ASSERT_EQ(f->ListBox1->count(), 1);
        EXPECT_EQ(f->ListBox1->item(0)->text(), QStringLiteral(" 数量 大于等于 15"));
        // The line no longer shows 并且, but the stored piece keeps its " and " while the window is
        // open.
        EXPECT_TRUE(f->Conditions[0].sql().startsWith(" and "));
        EXPECT_TRUE(f->SureButton->isEnabled());
        clickButton(f, "确认");
    });
    ASSERT_TRUE(ok);
    // 确认 strips the word from what is now the first piece and leaves the blank after it. A
    // condition that began with "and" would not be valid SQL.
    EXPECT_EQ(dialog.GetConditions()[0].sql(), QStringLiteral(" QTY >=  ?"));
    EXPECT_EQ(found(), (QStringList{"50%折扣", "500折扣"}));

    // Clearing the last line disables 确认; F3 on no conditions is refused.
    runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        // If row 0 were still selected, choosing it again would signal no change of selection, and
        // 清除 could stay disabled.
        f->ListBox1->clearSelection();
        f->ListBox1->setCurrentRow(0);
        clickButton(f, "清除");
        EXPECT_FALSE(f->SureButton->isEnabled());
        // Earlier messages are not cleared here, so the check is for exactly one more.
        const int shown = boxes.count();
        // The focus starts in the value editor, so finding it in ComboBox1 afterwards shows that
        // the refusal moved it there.
        f->TextEdit->setFocus();
        QTest::keyClick(f->TextEdit, Qt::Key_F3);
        ASSERT_EQ(boxes.count(), shown + 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("没有查找表达式"));
        EXPECT_EQ(QApplication::focusWidget(), f->ComboBox1);
        EXPECT_TRUE(f->isVisible());
    });
}

TEST_F(FindDialogTest, AllDataAndCaption)
{
    // A text in AllDataText makes the 全部数据 button available, and Caption is put in front of the
    // plain window title.
    dialog.AllDataText = "GOODS_TABLE";
    dialog.Caption = "商品";
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品查找窗口"));
        // A condition is added first, so the empty results after the window closes show that 全部数据
        // overrides the lines in the list.
        enter(f, "名称", "等于", "abc");
        clickButton(f, "增加");
        EXPECT_TRUE(clickButton(f, "全部数据"));
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(dialog.IsAllData());
    EXPECT_TRUE(dialog.GetConditions().isEmpty());
    EXPECT_TRUE(dialog.GetCondition().isEmpty());
    // F12 closes with Cancel.
    const bool cancelled = !runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [](TQXFindForm *f) {
        QTest::keyClick(f->ComboBox1, Qt::Key_F12);
    });
    EXPECT_TRUE(cancelled);
}

TEST_F(FindDialogTest, PickedKeysAndTheDatePicker)
{
    int pickerCalls = 0;
    // The picker gets the typed text in value and answers through the same references: value
    // becomes the shown text and id the key to compare with. fieldName comes from the field's
    // Choices, here CODE.
    dialog.PopupWindow = [&](QString &value, QString &id, QString &fieldName, TSqlCondition &) {
        ++pickerCalls;
        EXPECT_EQ(fieldName, QStringLiteral("CODE"));
        EXPECT_EQ(value, QStringLiteral("O'"));
        value = QStringLiteral("O'Brien");
        id = QStringLiteral("C02");
    };
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        choose(f->ComboBox1, "编号");
        choose(f->ComboBox2, "等于");
        QTest::keyClicks(f->DateEdit, "O'");
        QTest::keyClick(f->DateEdit, Qt::Key_Return); // Enter opens the picker
        EXPECT_EQ(f->DateEdit->text(), QStringLiteral("O'Brien"));
        // Any edit after the pick makes the shown text differ from the picked value, and the entry
        // is refused, since the key would no longer belong to the text. Putting the picked text
        // back makes it valid again without another pick.
        f->DateEdit->setText("O'Brie");
        clickButton(f, "增加");
        EXPECT_EQ(boxes.last().text, QStringLiteral("选择出来的值不能改变"));
        f->DateEdit->setText("O'Brien");
        clickButton(f, "增加");

        // The date kinds open the calendar window.
        choose(f->ComboBox1, "日期");
        choose(f->ComboBox2, "大于等于");
        f->DateEdit->setText("2001-01-03");
        bool pickerSeen = false;
        QTimer::singleShot(0, [&] {
            std::function<void()> poll = [&] {
                if (auto *picker = dynamic_cast<TDateForm *>(testhelpers::activeModalDialog())) {
                    pickerSeen = true;
                    EXPECT_EQ(picker->windowTitle(), QStringLiteral("日期选择窗口"));
                    EXPECT_EQ(picker->Date(), QDate(2001, 1, 3));
                    picker->SetDate(QDate(2001, 2, 1));
                    picker->button_ok->click();
                } else {
                    QTimer::singleShot(10, poll);
                }
            };
            poll();
        });
        // This call blocks while the calendar window is open, so the code that answers the window
        // has to be queued before it.
        f->DateEdit->DoButtonClick();
        EXPECT_TRUE(pickerSeen);
        // The date chosen in the calendar comes back as padded yyyy-MM-dd text, the form that the
        // date condition accepts.
        EXPECT_EQ(f->DateEdit->text(), QStringLiteral("2001-02-01"));
        f->AndButton->setChecked(true);
        clickButton(f, "增加");
        clickButton(f, "确认");
    });
    ASSERT_TRUE(ok) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(pickerCalls, 1);
    // The two conditions are joined with 并且, and no row has both the key C02 and a date from
    // 2001-02-01 on.
    EXPECT_EQ(found(), QStringList{});
    // A date is bound as the number year * 10000 + month * 100 + day, so 2001-02-01 gives
    // 20010201.
    EXPECT_EQ(dialog.GetConditions()[1].values(), QVariantList{qlonglong(20010201)});
}

TEST_F(FindDialogTest, APickedColumnIsOneOfTheWindowsFields)
{
    fields.push_back(field("QTY", "数量限", "N", "ES", "QTY"));
    dialog.SetFields(fields);
    // The callback holds answer by reference, so the steps can change what the next pick returns.
    QString answer;
    dialog.PopupWindow = [&](QString &value, QString &id, QString &, TSqlCondition &) {
        value = QStringLiteral("选中");
        id = answer;
    };
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        choose(f->ComboBox1, "数量限");
        choose(f->ComboBox2, "等于");
        // A key read from the data is no column of this window.
        answer = QStringLiteral("C02");
        f->DateEdit->DoButtonClick();
        clickButton(f, "增加");
        EXPECT_EQ(boxes.last().text, findmsg::NotPicked);
        EXPECT_EQ(f->ListBox1->count(), 0);
        // QTY is the name of one of the window's fields, so this key is taken as a column. It goes
        // into the SQL as a name and not as a bound value.
        answer = QStringLiteral("QTY");
        f->DateEdit->DoButtonClick();
        clickButton(f, "增加");
        clickButton(f, "确认");
    });
    ASSERT_TRUE(ok) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(dialog.GetConditions()[0].sql(), QStringLiteral("QTY =  QTY"));
    // A column equals itself wherever it is not null, so all six rows are found.
    EXPECT_EQ(found().size(), 6);
}

TEST_F(FindDialogTest, PickerConditionsTemplatesAndOwnerLists)
{
    // Three more kinds: for BS the picker supplies the finished condition, for BF a template that
    // is completed with the typed text, and for S the owner fills the list through SelectSQL.
    fields.push_back(field("CODE", "区域", "C", "BS"));
    fields.push_back(field("NAME", "模板", "C", "BF"));
    fields.push_back(field("NAME", "列表", "C", "S"));
    dialog.SetFields(fields);
    dialog.PopupWindow = [](QString &value, QString &, QString &fieldName, TSqlCondition &condition) {
        if (fieldName == "CODE") {
            value = "华东";
            condition = TSqlCondition(" SUBSTRING(CODE FROM 1 FOR 2) = ?", {"C0"});
        } else {
            value = "大于十二";
            // In the finished piece the part before the star stays with its value 12. From the
            // star on, the field's own comparison takes its place, and the 99 goes with the
            // replaced part.
            condition = TSqlCondition("QTY > ? AND * @QTY < ?", {12, 99});
        }
    };
    // Called for the S field with its column name; the two items added here are the entries that
    // ComboBox3 must show.
    dialog.SelectSQL = [](QString &fieldName, QComboBox *box) {
        EXPECT_EQ(fieldName, QStringLiteral("NAME"));
        box->addItems({"abc", "O'Brien"});
    };
    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [&](TQXFindForm *f) {
        choose(f->ComboBox1, "区域");
        // The relation is fixed to 等于 and the value can only be picked.
        EXPECT_FALSE(f->ComboBox2->isEnabled());
        EXPECT_EQ(f->ComboBox2->currentText(), QStringLiteral("等于"));
        EXPECT_TRUE(f->DateEdit->ReadOnly());
        f->DateEdit->DoButtonClick();
        EXPECT_EQ(f->DateEdit->text(), QStringLiteral("华东"));
        clickButton(f, "增加");
        EXPECT_EQ(f->ListBox1->item(0)->text(), QStringLiteral(" 区域 等于 华东"));

        choose(f->ComboBox1, "模板");
        EXPECT_TRUE(f->ComboBox2->isEnabled());
        choose(f->ComboBox2, "相似");
        f->DateEdit->DoButtonClick();
        f->DateEdit->setText("折扣"); // the template compares the typed text
        // PopupValue follows the edit, so the shown text and the picked value stay equal.
        f->PopupValue = "折扣";
        f->AndButton->setChecked(true);
        clickButton(f, "增加");
        // The "@" fixed the relation.
        EXPECT_FALSE(f->ComboBox2->isEnabled());
        // The line reads 等于, although the relation was set to 相似 and the piece checked below
        // compares with Like.
        EXPECT_EQ(f->ListBox1->item(1)->text(), QStringLiteral(" 并且  模板 等于 折扣"));

        choose(f->ComboBox1, "列表");
        EXPECT_EQ(f->ComboBox3->count(), 2);
        choose(f->ComboBox2, "等于");
        f->ComboBox3->setCurrentIndex(1);
        f->OrButton->setChecked(true);
        clickButton(f, "增加");
        clickButton(f, "确认");
    });
    ASSERT_TRUE(ok) << boxes.texts().join(" | ").toStdString();
    const QList<TSqlCondition> pieces = dialog.GetConditions();
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[1].sql(), QStringLiteral(" and QTY > ? AND NAME Like  ? ESCAPE '\\'"));
    // The values stay in the order of the question marks: the template's 12 first, then the typed
    // text between percent signs.
    EXPECT_EQ(pieces[1].values(), (QVariantList{12, "%折扣%"}));
    // (code C0... and qty > 12 and name like 折扣) or name = O'Brien
    EXPECT_EQ(found(), (QStringList{"O'Brien", "50%折扣", "500折扣"}));
}

TEST_F(FindDialogTest, EnterMovesToTheNextControl)
{
    runDialog<TFindFormDialog, TQXFindForm>(dialog, dialog.Form(), [](TQXFindForm *f) {
        // Lets the window finish showing and settle its focus before the key is sent.
        testhelpers::processEvents();
        QTest::keyClick(f->ComboBox1, Qt::Key_Return);
        EXPECT_TRUE(testhelpers::holdsFocus(f->ComboBox2));
        testhelpers::grabToPng(f, "find_dialog");
    });
}

// ---- The one-condition dialog -------------------------------------------------------------

class FindSimpleDialogTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The same tables and goods fields as for the list dialog, so both dialogs are checked
        // against the same rows.
        findtest::createTables(db);
        dialog.SetFields(fields);
    }

    testhelpers::MessageResponder boxes;
    TFieldsDataArray fields = goodsFields();
    TFindSimpleFormDialog dialog;
};

TEST_F(FindSimpleDialogTest, OneConditionClosesAtOnce)
{
    const bool ok = runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        // There is no list to add to: F3 or 确认 builds the condition straight from the editors.
        EXPECT_EQ(testhelpers::findButton(f, "增加"), nullptr);
        enter(f, "名称", "等于", "abc");
        testhelpers::grabToPng(f, "find_simple_dialog");
        QTest::keyClick(f->TextEdit, Qt::Key_F3);
    });
    ASSERT_TRUE(ok);
    TSqlCondition c;
    dialog.GetCondition(c);
    // This dialog puts one blank after the operator where the list dialog puts two, so the SQL
    // texts of the two are not interchangeable in comparisons.
    EXPECT_EQ(c.sql(), QStringLiteral("NAME = ?"));
    EXPECT_EQ(findtest::namesWhere(db, c.wrapped()), QStringList{"abc"});

    // 全部数据 afterwards: the earlier condition stays readable.
    dialog.AllDataText = "x";
    const bool allData = runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        clickButton(f, "全部数据");
    });
    ASSERT_TRUE(allData);
    EXPECT_TRUE(dialog.IsAllData());
    TSqlCondition kept;
    dialog.GetCondition(kept);
    // Unlike the list dialog, whose conditions read as empty after 全部数据, this one still returns
    // the last condition. Callers have to ask IsAllData first.
    EXPECT_EQ(kept, c);
}

TEST_F(FindSimpleDialogTest, RefusalsKeepTheWindowOpen)
{
    runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [&](TQXFindSimpleForm *f) {
        // Nothing is chosen yet, so the missing field is reported first. The second refusal
        // concerns the value and puts the focus back in its editor.
        clickButton(f, "确认");
        EXPECT_EQ(boxes.last().text, QStringLiteral("必须有一个查找字段"));
        enter(f, "日期", "等于", "2000-8-8");
        clickButton(f, "确认");
        EXPECT_EQ(boxes.last().text, findmsg::BadDate);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(testhelpers::holdsFocus(f->DateEdit));
    });
}

TEST_F(FindSimpleDialogTest, FieldIndexOnlyOnTheFirstShow)
{
    // The presets apply to the first showing. What the user selects there must survive to the
    // second one, even though the first window was closed without 确认.
    dialog.FieldIndex = 1;
    dialog.ConnectionIndex = 1;
    runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        choose(f->ComboBox1, "名称");
        choose(f->ComboBox2, "相似");
    });
    runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        EXPECT_EQ(f->ComboBox1->currentText(), QStringLiteral("名称"));
        EXPECT_EQ(f->ComboBox2->currentText(), QStringLiteral("相似"));
    });
}

} // namespace

namespace {

TEST_F(FindSimpleDialogTest, ArrowKeysMoveAndTheFontFollowsTheLanguage)
{
    // The language is set before the window is shown. The form itself is bold, and its controls
    // have the same family and size in plain weight.
    dialog.Language = BIG5;
    runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        EXPECT_EQ(f->font().family(), QStringLiteral("新細明體"));
        EXPECT_EQ(f->font().pointSize(), 11);
        EXPECT_TRUE(f->font().bold());
        // The controls sit on the plain panel.
        for (QWidget *w : {static_cast<QWidget *>(f->Label1), static_cast<QWidget *>(f->ComboBox1),
                           static_cast<QWidget *>(f->SureButton)}) {
            EXPECT_FALSE(w->font().bold());
            EXPECT_EQ(w->font().family(), QStringLiteral("新細明體"));
            EXPECT_EQ(w->font().pointSize(), 11);
        }
        testhelpers::processEvents();
        choose(f->ComboBox1, "名称");
        f->ComboBox1->setFocus();
        // Right and Left move between the controls here and do not change the entry selected in
        // the box.
        QTest::keyClick(f->ComboBox1, Qt::Key_Right);
        EXPECT_TRUE(testhelpers::holdsFocus(f->ComboBox2));
        QTest::keyClick(f->ComboBox2, Qt::Key_Left);
        EXPECT_TRUE(testhelpers::holdsFocus(f->ComboBox1));
    });
    // A change of language must also reach a window that has already been made and shown.
    dialog.Language = GB;
    runDialog<TFindSimpleFormDialog, TQXFindSimpleForm>(dialog, dialog.Form(), [](TQXFindSimpleForm *f) {
        EXPECT_EQ(f->font().family(), QStringLiteral("宋体"));
        EXPECT_EQ(f->font().pointSize(), 9);
    });
}

} // namespace

TEST_F(FindDialogTest, AskedConditionOfAListWindow)
{
    dialog.AllDataText = "GOODS_TABLE";
    // Does the work of runDialog for AskCondition, which shows the window itself and hands back
    // condition and text. The handler is registered first because AskCondition blocks until the
    // window closes.
    auto ask = [&](const std::function<void(TQXFindForm *)> &steps, TSqlCondition &condition, QString &text) {
        testhelpers::whenModalShown([&](QDialog *) {
            steps(dialog.Form());
            if (dialog.Form()->isVisible())
                dialog.Form()->reject();
        });
        return dialog.AskCondition(condition, text);
    };
    TSqlCondition condition;
    QString text;
    ASSERT_TRUE(ask([](TQXFindForm *f) {
        enter(f, "名称", "等于", "abc");
        clickButton(f, "增加");
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    }, condition, text));
    EXPECT_EQ(findtest::namesWhere(db, condition), QStringList{"abc"});
    EXPECT_EQ(text, QStringLiteral(" 名称 等于 abc"));

    // Cancelled: the list keeps the condition and text it had.
    EXPECT_FALSE(ask([](TQXFindForm *f) { QTest::keyClick(f->ComboBox1, Qt::Key_F12); }, condition, text));
    EXPECT_EQ(findtest::namesWhere(db, condition), QStringList{"abc"});
    EXPECT_EQ(text, QStringLiteral(" 名称 等于 abc"));

    // All data: no condition at all, whatever lines the dialog still shows.
    ASSERT_TRUE(ask([](TQXFindForm *f) { clickButton(f, "全部数据"); }, condition, text));
    EXPECT_TRUE(condition.isEmpty());
}

// The window is made at the dialog's first use; what is set before reaches it, and a dialog
// never shown answers as an empty one.
TEST_F(FindDialogTest, TheWindowIsMadeAtItsFirstUse)
{
    TFindFormDialog fresh;
    TFieldsDataArray two{field("NAME", "名称", "C", "T"), field("QTY", "数量", "N", "T")};
    fresh.SetFields(two);
    fresh.SetRelations({{QStringLiteral("="), QStringLiteral("等于")}});
    // Starts with a value so that the empty text below proves the call overwrote it.
    QString text = QStringLiteral("old");
    fresh.GetConditionText(text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(fresh.GetConditions().isEmpty());
    EXPECT_TRUE(fresh.GetCondition().isEmpty());
    EXPECT_FALSE(fresh.IsAllData());
    fresh.Clear();
    // Neither the setters nor the queries nor Clear may create the window; the Form() call below
    // is its first use.
    EXPECT_FALSE(fresh.FormMade());

    const bool ok = runDialog<TFindFormDialog, TQXFindForm>(fresh, fresh.Form(), [](TQXFindForm *f) {
        EXPECT_EQ(f->ComboBox1->count(), 2);
        // One relation where the goods dialog has five shows that the list set before the window
        // existed was kept for it.
        ASSERT_EQ(f->ComboBox2->count(), 1);
        EXPECT_EQ(f->ComboBox2->itemText(0), QStringLiteral("等于"));
        enter(f, "名称", "等于", "abc");
        ASSERT_TRUE(clickButton(f, "增加"));
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(findtest::namesWhere(db, fresh.GetCondition()), QStringList{"abc"});

    // New fields once the window is made: its lists and conditions start again.
    TFieldsDataArray one{field("QTY", "数量", "N", "T")};
    // The old condition refers to NAME, which the new field list does not have, so the stored
    // conditions and the shown lines both have to go.
    fresh.SetFields(one);
    EXPECT_TRUE(fresh.GetConditions().isEmpty());
    runDialog<TFindFormDialog, TQXFindForm>(fresh, fresh.Form(), [](TQXFindForm *f) {
        ASSERT_EQ(f->ComboBox1->count(), 1);
        EXPECT_EQ(f->ComboBox1->itemText(0), QStringLiteral("数量"));
        EXPECT_EQ(f->ListBox1->count(), 0);
    });
}
