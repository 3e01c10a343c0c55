#include "shell/forms/WindowPlacementUnit.h"

#include "shell/forms/QXChildUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

QRect area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window that moves itself in its own show handler (as some pickers centre themselves).
class TSelfPlacing : public QDialog
{
public:
    using QDialog::QDialog;
    QPoint to;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        move(to);
    }
};

class WindowPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallWindowPlacement(); }
    void TearDown() override { testhelpers::processEvents(); }

    // The owner: a plain top-level window of `size` at `at`.
    QWidget *owner(QPoint at, QSize size)
    {
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(size);
        m_owner->move(at);
        m_owner->show();
        testhelpers::processEvents();
        return m_owner.get();
    }

    std::unique_ptr<QWidget> m_owner;
};

} // namespace

// Windows and dialogs of an owner near each edge of the screen, smaller and larger than it:
// centred on the owner where that fits, else moved just inside; always wholly on the screen.
TEST_F(WindowPlacementTest, EveryWindowIsCentredOnItsOwnerAndInsideTheScreen)
{
    const QRect screen = area();
    struct Case
    {
        const char *name;
        QPoint ownerAt;
        QSize ownerSize, size;
        bool dialog;
        bool centred; // the centre of the owner is the window's
    };
    const Case cases[] = {
        {"window over a small owner in the middle", {200, 200}, {400, 200}, {300, 100}, false, true},
        {"dialog over a small owner in the middle", {200, 200}, {400, 200}, {300, 100}, true, true},
        {"tall picker over an owner at the top", {100, 0}, {600, 150}, {500, 460}, true, false},
        {"tall window over an owner at the top", {100, 0}, {600, 150}, {500, 460}, false, false},
        {"wide window over an owner at the left edge", {0, 200}, {300, 200}, {700, 200}, false, false},
        {"window over an owner at the bottom right", {screen.width() - 300, screen.height() - 120},
         {300, 120}, {500, 300}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *o = owner(c.ownerAt, c.ownerSize);
        std::unique_ptr<QWidget> w;
        if (c.dialog)
            w = std::make_unique<QDialog>(o);
        else
            w = std::make_unique<QWidget>(o, Qt::Window);
        w->resize(c.size);
        w->show();
        testhelpers::processEvents();
        EXPECT_TRUE(screen.contains(w->frameGeometry()))
            << w->frameGeometry().x() << "," << w->frameGeometry().y();
        const QPoint offCentre = w->frameGeometry().center() - o->frameGeometry().center();
        if (c.centred)
            EXPECT_LE(offCentre.manhattanLength(), 2);
        else
            EXPECT_GT(offCentre.manhattanLength(), 2); // moved inside, off the owner's centre
        // Shown again after a hide, it stays where it was.
        const QPoint at = w->pos();
        w->hide();
        w->show();
        testhelpers::processEvents();
        EXPECT_EQ(w->pos(), at);
    }
}

// A window larger than the screen keeps its top left corner (its title bar) on the screen; one
// that places itself beyond an edge, at its show or before it, is moved back inside; a
// maximised window is left to the window system.
TEST_F(WindowPlacementTest, LargeSelfPlacedAndMaximisedWindows)
{
    const QRect screen = area();
    QWidget large(nullptr, Qt::Window);
    large.resize(screen.width() + 100, screen.height() + 50);
    large.move(-30, -30);
    large.show();
    testhelpers::processEvents();
    EXPECT_EQ(large.frameGeometry().topLeft(), screen.topLeft());

    TSelfPlacing self;
    self.resize(300, 200);
    self.to = QPoint(screen.right() - 100, -80);
    self.show();
    testhelpers::processEvents();
    EXPECT_TRUE(screen.contains(self.frameGeometry()))
        << self.frameGeometry().x() << "," << self.frameGeometry().y();

    QWidget placed(nullptr, Qt::Window);
    placed.resize(200, 100);
    placed.move(screen.right() - 50, screen.bottom() - 20);
    placed.show();
    testhelpers::processEvents();
    EXPECT_EQ(placed.frameGeometry().bottomRight(), screen.bottomRight());

    QMainWindow main;
    main.setGeometry(-4, -4, screen.width() + 9, screen.height() - 25);
    main.setWindowState(Qt::WindowMaximized);
    main.show();
    testhelpers::processEvents();
    EXPECT_TRUE(main.isMaximized());
}

// A program window placed by ShowChild by the main window's rule lies inside the screen even
// where the rule would put its bottom below the screen's.
TEST_F(WindowPlacementTest, ShowChildKeepsTheWindowOnTheScreen)
{
    const QRect screen = area();
    QWidget main;
    main.resize(screen.width(), screen.height());
    main.show();
    auto *form = new QWidget(&main, Qt::Window);
    form->resize(300, screen.height() - 40); // the rule's top of 90 reaches past the bottom
    auto *child = new TQXChild(form);
    child->NotTopShow = true;
    child->Setup();
    child->ShowChild(ChildShowMode);
    testhelpers::processEvents();
    EXPECT_TRUE(screen.contains(form->frameGeometry()))
        << form->frameGeometry().y() << " + " << form->frameGeometry().height();
    EXPECT_EQ(form->x(), TQXChild::ChildPosition(main.frameGeometry().height(), main.width(),
                                                 form->height(), form->width()).x());
    // A window the application owns is placed over the program's main window all the same.
    QMainWindow program;
    program.resize(screen.width(), screen.height() - 40);
    program.show();
    QWidget ownerless(nullptr, Qt::Window);
    ownerless.resize(300, 200);
    auto *own = new TQXChild(&ownerless);
    own->NotTopShow = true;
    own->Setup();
    own->ShowChild(ChildShowMode);
    testhelpers::processEvents();
    EXPECT_EQ(ownerless.pos(), TQXChild::ChildPosition(program.frameGeometry().height(), program.width(),
                                                       200, 300));
    delete form;
}

// A window whose size its layout gives only at its first show: ShowChild places it by that
// size (centred by the rule, not by the size it had before the show), and a shown window that
// grows afterwards (its show handlers filling it) is moved back inside.
TEST_F(WindowPlacementTest, WindowsSizedByTheirLayoutAtOrAfterTheShow)
{
    const QRect screen = area();
    QWidget main;
    main.resize(screen.width(), screen.height());
    main.show();
    auto *form = new QWidget(&main, Qt::Window);
    auto *row = new QHBoxLayout(form);
    auto *wide = new QLabel(QStringLiteral("wide"), form);
    wide->setMinimumWidth(screen.width() - 100);
    row->addWidget(wide);
    auto *child = new TQXChild(form);
    child->NotTopShow = true;
    child->Setup();
    child->ShowChild(ChildShowMode);
    testhelpers::processEvents();
    EXPECT_GE(form->width(), screen.width() - 100);
    EXPECT_TRUE(screen.contains(form->frameGeometry())) << form->frameGeometry().x();
    EXPECT_EQ(form->pos(), TQXChild::ChildPosition(main.frameGeometry().height(), main.width(),
                                                   form->height(), form->width()));

    QDialog grows(&main);
    auto *column = new QVBoxLayout(&grows);
    auto *text = new QLabel(QStringLiteral("short"), &grows);
    column->addWidget(text);
    grows.resize(200, 100);
    grows.move(screen.right() - 250, 100);
    grows.show();
    testhelpers::processEvents();
    ASSERT_TRUE(screen.contains(grows.frameGeometry()));
    text->setMinimumWidth(400);
    testhelpers::processEvents();
    EXPECT_GE(grows.width(), 400);
    EXPECT_TRUE(screen.contains(grows.frameGeometry()))
        << grows.frameGeometry().x() << " + " << grows.frameGeometry().width();
    delete form;
}
