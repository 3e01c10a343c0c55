// The product register's find over its minimum-stock field, on a fresh installation whose
// product layout the user extended with that field: the value button asks "查找操作选择", and
// either compares the limit with each product's own stock ("选择库存数量") or with a number
// typed into the number window ("输入查找数量"). The list then holds the products found.
#include "report/template/FreshInstallation.h"

#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "registers/products/EndProductFormUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

class ProductFindStockLimitTest : public FreshInstallationTest
{
protected:
    // The register from the menu, its opening find answered with "全部数据".
    TEndProductForm *openRegister(TMainForm &main)
    {
        testhelpers::whenModalShownAs<TQXFindForm>(
            [](TQXFindForm *f) { testhelpers::clickButton(f, u("全部数据")); });
        command(main, "库存产品资料录入编辑");
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TEndProductForm *>(w); form && form->isVisible())
                return form;
        return nullptr;
    }
};

TEST_F(ProductFindStockLimitTest, TheMinimumIsComparedWithTheStockOrWithATypedNumber)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('盒', 0)");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER) VALUES "
            "('PA', '202600000001', '不锈钢螺丝', '盒', 'G001', 10, 5), "
            "('PB', '202600000002', '铜螺母', '盒', 'G001', 10, 20), "
            "('PC', '202600000003', '垫片', '盒', 'G001', 10, NULL)");
    auto main = mainWindow();
    // The first opening writes the product layout; the user then adds the minimum stock.
    TEndProductForm *first = openRegister(*main);
    ASSERT_NE(first, nullptr);
    first->close();
    testhelpers::processEvents();
    db.exec("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES ('ENDPRODUCT_MIN_NUMBER', "
            "'库存下限', 'Float', 10, 10, 'T', '否', 99)");
    TEndProductForm *form = openRegister(*main);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Query->RecordCount(), 3);

    struct Case
    {
        int choice; // 1: the product's stock, 2: a typed number
        const char *relation, *shown, *product;
    };
    for (const Case &c : {Case{1, "大于等于", "库存数量", "202600000002"}, Case{2, "小于等于", "6", "202600000001"}}) {
        SCOPED_TRACE(c.choice);
        boxes.clear();
        testhelpers::whenModalShownAs<TQXFindForm>([&](TQXFindForm *f) {
            testhelpers::DialogClosing closing{f};
            while (f->ListBox1->count() > 0) {
                f->ListBox1->item(0)->setSelected(true);
                f->ClearButton->click();
            }
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u("库存下限")));
            ASSERT_TRUE(f->DateEdit->isVisible());
            // The value is only picked: the box takes no typing.
            EXPECT_TRUE(f->DateEdit->ReadOnly());
            testhelpers::whenModalShownAs<TSelectItemBase>([&](TSelectItemBase *choice) {
                EXPECT_EQ(choice->windowTitle(), u("查找操作选择"));
                testhelpers::whenModalShown([&](QDialog *answer) {
                    if (c.choice == 1) {
                        EXPECT_EQ(answer->windowTitle(), u("库存下限查找"));
                        auto *stock = answer->findChild<QComboBox *>();
                        ASSERT_NE(stock, nullptr);
                        stock->setCurrentIndex(0);
                    } else {
                        EXPECT_EQ(answer->windowTitle(), u("数据输入窗口"));
                        testhelpers::commitText(answer->findChild<QLineEdit *>(), QStringLiteral("6"));
                    }
                    testhelpers::clickButton(answer, u("确定"));
                });
                choice->RadioGroup->SetItemIndex(c.choice - 1);
                choice->Button_ok->click();
            });
            QTest::mouseClick(f->DateEdit->Button(), Qt::LeftButton);
            EXPECT_EQ(f->DateEdit->text(), u(c.shown));
            f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u(c.relation)));
            ASSERT_TRUE(testhelpers::clickButton(f, u("增加")));
            ASSERT_EQ(f->ListBox1->count(), 1);
            f->SureButton->click();
        });
        form->button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList());
        // A product without a minimum is never found by it.
        ASSERT_EQ(form->Query->RecordCount(), 1);
        EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_ID")->AsString(), u(c.product));
    }
    closeWindows(*main, form);
}

} // namespace
