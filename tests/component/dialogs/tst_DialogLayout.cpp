#include "component/dialogs/DialogLayout.h"
#include "support/WidgetHelpers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A dialog of one caption row and one closing row, shown at a fixed width: the control takes
// the width the caption and trailing button leave, and the buttons end at the right edge.
TEST(DialogLayout, CaptionRowAndClosingRow)
{
    struct Case
    {
        QString caption;
        bool trailing;
        int buttons;
    };
    const Case cases[] = {{"删除年份", false, 2}, {"", false, 2}, {"目录搜寻", true, 1},
                          {"电话号码", true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QDialog dialog;
        auto *edit = new QLineEdit(&dialog);
        auto *extra = new QToolButton(&dialog);
        extra->setVisible(c.trailing);
        QList<QPushButton *> buttons;
        for (int i = 0; i < 3; ++i)
            buttons << new QPushButton(QString::number(i), &dialog);
        for (int i = c.buttons; i < 3; ++i)
            buttons[i]->hide();
        using namespace dialoglayout;
        column(&dialog, {c.trailing ? labelRow(&dialog, c.caption, edit, {extra})
                                    : labelRow(&dialog, c.caption, edit),
                         buttonRow({buttons[0], buttons[1], buttons[2]})});
        testhelpers::showSized(&dialog, 400, 120);

        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        ASSERT_EQ(labels.size(), c.caption.isEmpty() ? 0 : 1);
        const int margin = dialog.layout()->contentsMargins().left();
        int controlLeft = margin;
        if (!labels.isEmpty()) {
            EXPECT_EQ(labels[0]->text(), c.caption);
            EXPECT_EQ(labels[0]->buddy(), edit);
            EXPECT_EQ(labels[0]->x(), margin);
            controlLeft = labels[0]->geometry().right() + 1;
        }
        EXPECT_GT(edit->x(), controlLeft - 1);
        const int rowRight = dialog.width() - dialog.layout()->contentsMargins().right();
        if (c.trailing) {
            EXPECT_GT(extra->x(), edit->geometry().right());
            EXPECT_EQ(extra->geometry().right() + 1, rowRight);
        } else {
            EXPECT_EQ(edit->geometry().right() + 1, rowRight);
        }
        // The buttons keep their order, below the row, and the last one ends at the right.
        QPushButton *last = buttons[c.buttons - 1];
        EXPECT_EQ(last->geometry().right() + 1, rowRight);
        for (int i = 1; i < c.buttons; ++i)
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->geometry().right());
        EXPECT_GT(buttons[0]->x(), margin + 20); // the spare width lies left of the buttons
        EXPECT_GT(buttons[0]->y(), edit->geometry().bottom());
    }
}

// Stretch factors of a column: the stretched widget takes the height the others leave.
TEST(DialogLayout, ColumnGivesTheStretchedItemTheSpareHeight)
{
    QDialog dialog;
    auto *top = new QLineEdit(&dialog);
    auto *list = new QLabel(&dialog);
    list->setMinimumHeight(10);
    auto *ok = new QPushButton("ok", &dialog);
    dialoglayout::column(&dialog, {top, {list, 1}, dialoglayout::buttonRow({ok})});
    testhelpers::showSized(&dialog, 300, 400);
    EXPECT_GT(list->height(), 400 - top->height() - ok->height() - 60);
    EXPECT_GT(ok->y(), list->geometry().bottom());
}

} // namespace
