// The payment and receipt field layout windows and their slot dialogs: what each slot hands
// its dialog, the dialog's refusals and writes, and the preview.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "payments/layouts/PaymentLayoutFormsUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// Drives the two field layout windows through their slot buttons and checks what reaches the slot
// dialog, what it refuses and what it stores. The fixture seeds five configuration rows, and
// `open` reads them and hands them to a shown form. `run` presses one slot button, and while that
// click is still running a callback reads and fills in the modal dialog. `stored` and `rows` then
// read the table back, so every check of a write goes to the database and not to the form. The
// later tests look at the preview controls that the same rows produce.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

using K = TFieldControlKind;

class PaymentLayoutFormsTest : public FormsTest
{
protected:
    PaymentLayoutFormsTest()
    {
        // A program-wide flag, so the destructor has to put it back to false or it would stay on
        // for tests that follow.
        IsAdministrator = true;
        // FIELD_ORDER is the slot number. Slots 1, 3, 4, 7 and 21 are taken and the rest stay
        // free, among them 2, 6, 9, 10 and 11, which the tests press as empty slots. Changing an
        // order here changes their expected results.
        db.exec("INSERT INTO SYS_STOCK_PAY_MONEY_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
                "('STOCK_PAY_ID', '付款编号', 'String', 20, 16, 'T', 1), "
                "('STOCK_PAY_DATE', '付款日期', 'Date', 0, 10, 'D', 3), "
                "('STOCK_PAY_MONEY', '付款金额', 'Float', 0, 10, 'T', 4), "
                "('STOCK_PAY_TEXT_FIELD2', '摘要', 'String', 50, 20, 'DT', 7), "
                "('STOCK_PAY_TEXT_NOTE', '备注', 'String', 160, 80, 'T', 21)");
    }
    ~PaymentLayoutFormsTest() override { IsAdministrator = false; }

    template <class W>
    std::unique_ptr<W> open(const char *table)
    {
        // The form gets only a raw pointer to this query, so the fixture keeps ownership. The form
        // is a local of the test and is destroyed before the fixture.
        m_rows = OpenSql("ZIVavuRiroRizi", QStringLiteral("SELECT  *  FROM  %1 ORDER BY FIELD_ORDER").arg(table));
        auto form = std::make_unique<W>();
        form->FieldData = m_rows.get();
        showActive(form.get());
        return form;
    }
    QString stored(const char *field)
    {
        // In SQL a NULL operand makes the whole || chain NULL, so the expected texts below also
        // prove that all six columns were filled.
        return GetSqlValue("ZIVavuRiroRizi",
                           "SELECT FIELD_DISPLAY_NAME || '|' || FIELD_TYPE || '|' || FIELD_FIND_TYPE || '|' || "
                           "FIELD_ORDER || '|' || FIELD_WIDTH || '|' || FIELD_DISPLAY_WIDTH FROM "
                           "SYS_STOCK_PAY_MONEY_FIELD_TABLE WHERE FIELD_NAME = ?",
                           {QString::fromLatin1(field)});
    }
    QString rows()
    {
        // A fingerprint of which field sits in which slot, such as STOCK_PAY_ID1 for slot 1. It
        // shows rows added, removed or moved, but not a changed caption, type or width.
        return GetSqlValue("ZIVavuRiroRizi", "SELECT GROUP_CONCAT(FIELD_NAME || FIELD_ORDER) FROM "
                                             "(SELECT * FROM SYS_STOCK_PAY_MONEY_FIELD_TABLE ORDER BY FIELD_NAME)");
    }
    // Presses a slot button; enters caption and kind (nullptr keeps them) and OK, or 关闭 with
    // `look`; what the dialog was handed.
    QString run(TSetFieldForm &form, int button, const char *caption, const char *kind = nullptr,
                const char *mode = nullptr, bool look = false)
    {
        QString handed;
        // Set up before the click below, because the dialog is handled while that click is
        // running. `handed` is captured by reference and is complete once the click returns.
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            // Read before anything is entered, so it holds what the slot passed in. The order
            // differs from that of `stored`: the slot number comes last here. A slot without a
            // suggestion gives six empty parts and its number, as in "||||||6".
            handed = QStringList{dialog->FieldName, dialog->DisplayName, dialog->FieldType, dialog->FindType,
                                 dialog->FieldWidth, dialog->DisplayWidth, dialog->FieldOrder}
                         .join('|');
            // nullptr keeps the caption, while an empty string really clears it. The first refusal
            // case depends on that difference.
            if (caption)
                dialog->QXEdit1->setText(u8s(caption));
            if (kind)
                dialog->QXComboBox1->setEditText(u8s(kind));
            if (mode)
                dialog->QXComboBox2->setCurrentText(u8s(mode));
            (look ? dialog->Button_Close : dialog->Button_ok)->click();
            // A refused OK leaves the dialog open. Without this the modal dialog would stay up and
            // the click would not return.
            if (dialog->isVisible())
                dialog->Button_Close->click();
        });
        form.SpeedButtons[std::size_t(button)]->click();
        return handed;
    }

    testhelpers::MessageResponder boxes;

private:
    std::unique_ptr<TQuery> m_rows;
};

TEST_F(PaymentLayoutFormsTest, TheDialogRefusesWithItsMessagesAndWritesTheKindsValues)
{
    auto form = open<TSetStockPayMoneyFieldForm>("SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    // Taken once for all refusals: none of them may write, so the same text has to hold after each
    // case.
    const QString before = rows();
    struct Refusal { int button; const char *caption, *kind, *message; };
    // Each case breaks one rule against the seeded rows: slot 21 holds the note and needs a
    // caption, the note kind is not accepted in slot 9, the amount already sits in slot 4, 部门字段 is
    // no accepted kind, and the caption 摘要 is already used in slot 7.
    for (const Refusal &r : {Refusal{21, "", nullptr, "该字段是关键字段,必须输入字段名称"},
                             Refusal{9, "说明", "备注字段", "最后一个字段才能是\"备注字段\""},
                             Refusal{9, "金额", "付款金额字段", "该字段已被定义为：付款金额\r\n不能重复定义"},
                             Refusal{9, "部门", "部门字段", "字段类别错误"},
                             Refusal{9, "摘要", "1字符字段", "字段名称重复"}}) {
        boxes.clear();
        run(*form, r.button, r.caption, r.kind);
        EXPECT_EQ(boxes.texts(), QStringList{u8s(r.message)}) << r.kind;
        EXPECT_EQ(rows(), before);
    }
    boxes.clear();
    // The identifier is no key: its slot takes another field; the person is always "DT".
    run(*form, 1, "编号");
    // Only the caption changed. Type, find type, order 1 and the widths 20 and 16 are still those
    // of the seeded row.
    EXPECT_EQ(stored("STOCK_PAY_ID"), u8s("编号|String|T|1|20|16"));
    run(*form, 10, "经办", "人员字段", "直接输入");
    // 直接输入 gives "T" for the text field in slot 7 below, but the person field ignores it and stays
    // "DT".
    EXPECT_EQ(stored("STOCK_PAY_EMPLOYEE_NAME"), u8s("经办|String|DT|10|20|20"));
    run(*form, 11, "件数", "1数据字段", "选择输入");
    // The reverse case: 选择输入 is asked for, yet the number field is stored with "T".
    EXPECT_EQ(stored("STOCK_PAY_NUMBER_FIELD1"), u8s("件数|Float|T|11|0|10"));
    // The kind is left alone, so only the entry mode changes and the seeded "DT" becomes "T".
    run(*form, 7, "摘要", nullptr, "直接输入");
    EXPECT_EQ(stored("STOCK_PAY_TEXT_FIELD2"), u8s("摘要|String|T|7|50|20"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
}

TEST_F(PaymentLayoutFormsTest, SlotsTwoSixAndNineHandTheirValuesUnderTheirConditions)
{
    auto form = open<TSetStockPayMoneyFieldForm>("SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    // Slot 2 is free in the seeded rows but still gets a suggestion, while free slot 6 gets none.
    // With the table emptied below, the two swap. The last argument closes the dialog without OK,
    // so looking at one slot does not change the next.
    EXPECT_EQ(run(*form, 2, nullptr, nullptr, nullptr, true), u8s("MONEY_DATE|帐款日期|String|T|17|17|2"));
    EXPECT_EQ(run(*form, 6, nullptr, nullptr, nullptr, true), "||||||6");
    EXPECT_EQ(run(*form, 21, nullptr, nullptr, nullptr, true),
              u8s("STOCK_PAY_TEXT_NOTE|备注|String|T|160|80|21"));
    db.exec("DELETE FROM SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    // Opened anew because `open` is what runs the query over the now empty table.
    auto empty = open<TSetStockPayMoneyFieldForm>("SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    EXPECT_EQ(run(*empty, 2, nullptr, nullptr, nullptr, true), "||||||2");
    EXPECT_EQ(run(*empty, 6, nullptr, nullptr, nullptr, true), u8s("TRANSACT_DATE_TIME|结束时间|String|T|17|17|6"));
    EXPECT_EQ(run(*empty, 9, nullptr, nullptr, nullptr, true), u8s("MONEY_TEXT_FIELD2|处理结果|String|T|50|40|9"));
    EXPECT_EQ(run(*empty, 21, nullptr, nullptr, nullptr, true),
              u8s("STOCK_PAY_TEXT_NOTE|备注|String|T|160|80|21"));
}

TEST_F(PaymentLayoutFormsTest, ThePreviewPlacesEveryFieldInSlotsOneToTwentyAndTheNoteRow)
{
    auto form = open<TSetStockPayMoneyFieldForm>("SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    EXPECT_EQ(form->size(), QSize(809, 233));
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("付款编号"));
    // Slots run four to a row with rows 20 pixels apart. Slot 1 starts at (63, 10); slot 7 is the
    // third of the second row, at (466, 30). Slots 1 to 20 fill five rows, so the note row comes
    // at 10 + 5 * 20 = 110.
    EXPECT_EQ(form->PreviewControl("STOCK_PAY_ID", K::Plain)->geometry(), QRect(63, 10, 135, 20));
    EXPECT_EQ(form->PreviewControl("STOCK_PAY_TEXT_FIELD2", K::ValueList)->geometry(), QRect(466, 30, 135, 20));
    // One field can have a control for each kind, and only the one matching its find type shows.
    // "DT" shows the value list, so the plain edit is there but hidden.
    EXPECT_FALSE(form->PreviewControl("STOCK_PAY_TEXT_FIELD2", K::Plain)->isVisible());
    EXPECT_EQ(form->PreviewControl("STOCK_PAY_TEXT_NOTE", K::Plain)->geometry(), QRect(63, 110, 740, 20));
    EXPECT_EQ(form->SpeedButtons[21]->text(), u8s("备注"));
    // A number field put into slot 1 stands there at once.
    run(*form, 1, "件数", "2数据字段");
    EXPECT_EQ(form->PreviewControl("STOCK_PAY_NUMBER_FIELD2", K::Number)->geometry(), QRect(63, 10, 135, 20));
    EXPECT_EQ(form->SpeedButtons[1]->text(), u8s("件数"));
}

// Both windows draw their hint in red and their preview controls in 12-pixel 宋体, inside a
// window of 13 pixels; the preview's plain edits take the focus.
TEST_F(PaymentLayoutFormsTest, TheHintAndThePreviewUseTwelvePixelType)
{
    auto payments = open<TSetStockPayMoneyFieldForm>("SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    auto receipts = open<TSetSellPayMoneyFieldForm>("SYS_SELL_PAY_MONEY_FIELD_TABLE");
    // The casts give both elements one type, without which the braced list could not be used as a
    // range.
    for (TSetFieldForm *form : {static_cast<TSetFieldForm *>(payments.get()), static_cast<TSetFieldForm *>(receipts.get())}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        EXPECT_EQ(form->font().pixelSize(), 13);
        EXPECT_EQ(form->HintLabel->pos(), QPoint(188, 138));
        EXPECT_EQ(form->HintLabel->font().pixelSize(), 12);
        EXPECT_EQ(form->HintLabel->font().family(), u8s("宋体"));
        EXPECT_EQ(form->HintLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(form->SpeedButtons[1]->font().pixelSize(), 13);
    }
    EXPECT_EQ(payments->PreviewControl("STOCK_PAY_ID", K::Plain)->font().pixelSize(), 12);
    EXPECT_EQ(payments->PreviewControl("STOCK_PAY_TEXT_NOTE", K::Plain)->font().pixelSize(), 12);
    EXPECT_EQ(receipts->PreviewControl("SELL_PAY_DATE", K::Date)->font().pixelSize(), 12);
    // The plain edits take the focus, the first number field by a click only; the button
    // edits are off.
    run(*payments, 11, "件数", "1数据字段");
    EXPECT_EQ(payments->PreviewControl("STOCK_PAY_ID", K::Plain)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(payments->PreviewControl("STOCK_PAY_NUMBER_FIELD1", K::Number)->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(payments->PreviewControl("STOCK_PAY_TEXT_FIELD2", K::ValueList)->isEnabled());
    testhelpers::grabToPng(payments.get(), "set_stock_pay_money_field_form");
}

TEST_F(PaymentLayoutFormsTest, TheReceiptWindowIsTheSaleMember)
{
    db.exec("INSERT INTO SYS_SELL_PAY_MONEY_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_FIND_TYPE, "
            "FIELD_ORDER) VALUES ('SELL_PAY_MONEY', '收款金额', 'T', 5)");
    auto form = open<TSetSellPayMoneyFieldForm>("SYS_SELL_PAY_MONEY_FIELD_TABLE");
    EXPECT_EQ(form->windowTitle(), u8s("产品销售收款资料字段设置窗口"));
    // Slot 5 is the first of the second row, hence the x of slot 1 and y = 10 + 20 = 30.
    EXPECT_EQ(form->PreviewControl("SELL_PAY_MONEY", K::Number)->geometry(), QRect(63, 30, 135, 20));
    run(*form, 9, "收款人", "人员字段");
    // Find type and order joined: "DT" and slot 9 give "DT9". No entry mode was chosen, and the
    // person field is "DT" here as well.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_FIND_TYPE || FIELD_ORDER FROM SYS_SELL_PAY_MONEY_FIELD_TABLE "
                                            "WHERE FIELD_NAME = 'SELL_PAY_EMPLOYEE_NAME'"),
              "DT9");
}

} // namespace
