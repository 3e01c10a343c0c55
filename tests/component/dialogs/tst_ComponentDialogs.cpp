// The pickers and choice routines on the control layer's own windows, as the program installs
// them: the radio-choice window, the grid pick, the number window.
#include "Fun/QXPickUnit.h"
#include "Fun/QXSelectUnit.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectFindNumberFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>
#include <QTest>

using testhelpers::MessageResponder;
using testhelpers::whenModalShown;

namespace {

class ComponentDialogsTest : public SchemaDbTest
{
protected:
    void SetUp() override { InstallComponentDialogs(); }
    void TearDown() override { DialogFactories() = TDialogFactories(); }
};

TEST_F(ComponentDialogsTest, SortOrderOnTheRadioWindowWithNineAndFourteenCaptions)
{
    for (int count : {9, 14}) {
        QStringList captions, fields;
        for (int i = 1; i <= count; ++i) {
            captions << QStringLiteral("字段%1").arg(i);
            fields << QStringLiteral("F%1").arg(i);
        }
        int items = 0, groupHeight = 0;
        whenModalShown([&](QDialog *d) {
            auto *w = dynamic_cast<TSelectItemForm *>(d);
            ASSERT_NE(w, nullptr);
            items = w->RadioGroup->Count();
            groupHeight = w->RadioGroup->height();
            w->RadioGroup->SetItemIndex(items - 1);
            w->Button_ok->click();
        });
        QString orderBy;
        SelectSortOrder(captions, fields, QStringLiteral("B"), orderBy, QStringLiteral("排序"));
        EXPECT_EQ(items, count > 12 ? 12 : count);
        EXPECT_EQ(groupHeight, 166);
        EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY B.F%1").arg(items));
    }
}

TEST_F(ComponentDialogsTest, RememberedValueOnTheGridPick)
{
    db.exec(QStringLiteral("INSERT INTO QX_SELL_TEXT_FIELD1_TABLE (SELL_TEXT_FIELD1) "
                           "VALUES ('it''s'), ('its'), ('100%')"));
    QStringList listed;
    whenModalShown([&](QDialog *d) {
        auto *w = dynamic_cast<TSelectForm *>(d);
        ASSERT_NE(w, nullptr);
        for (w->Query_Select.First(); !w->Query_Select.Eof(); w->Query_Select.Next())
            listed << w->Query_Select.Fields(0)->AsString();
        w->Query_Select.First();
        w->Button_OK->click();
    });
    QString value = QStringLiteral("'"), id;
    PickSellTextField1(value, id, QStringLiteral("说明"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("it's")});
    EXPECT_EQ(value, QStringLiteral("it's"));
    EXPECT_EQ(id, QStringLiteral("0"));
}

TEST_F(ComponentDialogsTest, CancelledChoiceLeadsToTheNumberWindow)
{
    whenModalShown([](QDialog *d) {
        QTest::keyClick(d, Qt::Key_Escape); // the query window's close
        if (d->isVisible())
            d->reject();
        whenModalShown([](QDialog *n) {
            auto *w = dynamic_cast<TSelectFindNumberForm *>(n);
            ASSERT_NE(w, nullptr);
            w->YearEdit->setText(QStringLiteral("35"));
            w->accept();
        });
    });
    QString value, id;
    PickMinNumberValue(value, id, QStringLiteral("最低库存"), QStringLiteral("库存"));
    EXPECT_EQ(value, QStringLiteral("35"));
    EXPECT_EQ(id, QStringLiteral("35"));
}

} // namespace
