// The region dialog of both partner registers, opened by the tree's "增加…区域": its two boxes
// show the program's edit colour, and the box holding the focus the program's focus colour.
#include "shell/forms/FormsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <functional>

using testhelpers::whenModalShownAs;

namespace {

// Both region dialogs are reached through the register window itself, so each pass needs the
// register's rights, its tree and its popup menu in working order before any colour can be
// checked.
class PartnerRegionDialogTest : public FormsTest
{
protected:
    PartnerRegionDialogTest() { InstallComponentDialogs(); }
};

struct RegisterCase
{
    // Title expected on the region dialog, also used for the failure trace and the saved picture.
    const char *title;
    int composeId; // the rights group of the register
    // A factory rather than a ready window, so that a window is built inside its own pass, after
    // its rights are granted.
    std::function<std::unique_ptr<TPartnerForm>()> make;
};

TEST_F(PartnerRegionDialogTest, BothBoxesTakeTheProgramsEditAndFocusColours)
{
    const RegisterCase cases[] = {
        {"客户区域编辑窗口", 1, [] { return std::unique_ptr<TPartnerForm>(new TClientForm); }},
        {"厂商区域编辑窗口", 2, [] { return std::unique_ptr<TPartnerForm>(new TProviderForm); }},
    };
    // White is the usual base of a plain box, so a white edit colour would let the comparisons
    // below pass on boxes that never took it.
    ASSERT_NE(DefaultEditColor, QColor(Qt::white));
    auto base = [](QWidget *w) { return w->palette().color(QPalette::Base); };
    for (const RegisterCase &c : cases) {
        SCOPED_TRACE(c.title);
        const QString y = u8s("是");
        grant(c.composeId, 1, {y, y, y, y, y, y, y});
        std::unique_ptr<TPartnerForm> form = c.make();
        // Showing the window brings up a modal dialog, so its answer has to be queued before
        // showActive.
        testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
        testhelpers::processEvents();

        // The checks live in a callback. If the dialog never opened they would be skipped without
        // a failure, so the flag is tested after the trigger.
        bool looked = false;
        whenModalShownAs<TSetPartnerRegionForm>([&](TSetPartnerRegionForm *dialog) {
            testhelpers::DialogClosing closing{dialog};
            looked = true;
            EXPECT_EQ(dialog->windowTitle(), u8s(c.title));
            EXPECT_TRUE(testhelpers::holdsFocus(dialog->QXEdit2));
            EXPECT_EQ(base(dialog->QXEdit2), DefaultFocusColor);
            EXPECT_EQ(base(dialog->QXEdit1), DefaultEditColor);
            dialog->QXEdit2->setText(u8s("华南"));
            testhelpers::grabToPng(dialog, QString::fromUtf8(c.title));
            // Moving the focus checks both directions: QXEdit1 goes from edit to focus colour, and
            // QXEdit2 has to give the focus colour back.
            dialog->QXEdit1->setFocus();
            testhelpers::processEvents();
            EXPECT_EQ(base(dialog->QXEdit1), DefaultFocusColor);
            EXPECT_EQ(base(dialog->QXEdit2), DefaultEditColor);
            dialog->Button_Close->click();
        });
        form->PopupMenu->actions()[0]->trigger();
        testhelpers::processEvents();
        EXPECT_TRUE(looked);
    }
}

} // namespace
