// The client region dialog: both boxes required (blanks count as empty), their limits, and Esc
// running the same checks as 保存.
#include "shell/forms/FormsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"

#include <QPushButton>

namespace {

// Fills both boxes of a new dialog for each case, presses Esc, and compares the messages and
// whether the dialog was accepted and closed; a last dialog checks the length limits.
TEST(SetClientRegionForm, RequiresOrderAndNameAndEscapeSaves)
{
    struct Case
    {
        const char *order, *name;
        QStringList messages;
        bool accepted;
    };
    const Case cases[] = {{"", "华北", {u8s("必须有排列序号")}, false},
                          {" ", "华北", {u8s("必须有排列序号")}, false},
                          {"3", "  ", {u8s("必须有客户区域")}, false},
                          {"3", "华北", {}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        TSetClientRegionForm dialog;
        dialog.QXEdit1->setText(QString::fromUtf8(c.order));
        dialog.QXEdit2->setText(QString::fromUtf8(c.name));
        showActive(&dialog);
        // Created anew in each pass, so the texts compared below belong to this case alone.
        testhelpers::MessageResponder boxes;
        pressKey(&dialog, Qt::Key_Escape);
        EXPECT_EQ(boxes.texts(), c.messages);
        // Acceptance counts only when the window is also gone; with order "3" and a name, both
        // hold.
        EXPECT_EQ(dialog.result() == QDialog::Accepted && !dialog.isVisible(), c.accepted);
    }
    TSetClientRegionForm dialog;
    EXPECT_EQ(dialog.QXEdit1->maxLength(), 2);
    EXPECT_EQ(dialog.QXEdit2->maxLength(), 20);
}

} // namespace
