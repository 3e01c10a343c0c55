/*
 * Checks the control helpers, the colour conversions and the scope guard that disables a control,
 * using real Qt widgets. The focus tests follow one path: a key event and a set of options give a
 * requested move, and moveFocus then carries it out from the widget it is given. Tests that depend
 * on focus show their window first and process pending events where the result arrives through
 * them. The input method names are set per control but compared through one shared active name,
 * which a test must therefore put into a known state before it starts.
 */
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "support/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <stdexcept>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(Controls, TagIsZeroUntilSetAndWorksOnActionsToo)
{
    QLineEdit edit;
    QAction action(nullptr);
    EXPECT_EQ(ui::tag(&edit), 0);
    EXPECT_EQ(ui::tag(nullptr), 0);
    ui::setTag(&edit, 100);
    ui::setTag(&action, 300);
    EXPECT_EQ(ui::tag(&edit), 100);
    EXPECT_EQ(ui::tag(&action), 300);
    // The Tag is the control's "Tag" property, however that is set.
    edit.setProperty("Tag", 7);
    EXPECT_EQ(ui::tag(&edit), 7);
    // Setting an invalid QVariant removes a dynamic property in Qt, so this is the way back from 7
    // to the untagged state, which reads as 0.
    edit.setProperty("Tag", QVariant());
    EXPECT_EQ(ui::tag(&edit), 0);
    QLineEdit plain;
    plain.setProperty("Tag", 5);
    EXPECT_EQ(ui::tag(&plain), 5);
    ui::setTag(&plain, 5);
    // A second setTag replaces the first: the tag reads 6, not 5 and not a sum.
    ui::setTag(&plain, 6);
    EXPECT_EQ(ui::tag(&plain), 6);
}

TEST(Controls, KeysAskForMovesByTheOptions)
{
    // An empty `keys` stands for the default options. The table pins what they allow: Return,
    // keypad Enter, Up and Down move the focus, while Left asks for nothing until the options turn
    // it on.
    struct Case { int key; Qt::KeyboardModifiers mods; ui::MoveKeys keys; ui::FocusMove want; };
    const ui::MoveKeys all{true, true, true};
    const ui::MoveKeys enterOnly{true, false, false};
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, {}, ui::FocusMove::Next},
        {Qt::Key_Enter, Qt::KeypadModifier, {}, ui::FocusMove::Next},
        {Qt::Key_Down, Qt::NoModifier, {}, ui::FocusMove::Next},
        {Qt::Key_Up, Qt::NoModifier, {}, ui::FocusMove::Previous},
        {Qt::Key_Left, Qt::NoModifier, {}, ui::FocusMove::None},
        {Qt::Key_Right, Qt::NoModifier, all, ui::FocusMove::Next},
        {Qt::Key_Left, Qt::NoModifier, all, ui::FocusMove::Previous},
        {Qt::Key_Down, Qt::NoModifier, enterOnly, ui::FocusMove::None},
        {Qt::Key_Return, Qt::ControlModifier, {}, ui::FocusMove::None},
        {Qt::Key_A, Qt::NoModifier, all, ui::FocusMove::None},
    };
    for (const Case &c : cases) {
        // The modifiers matter as well as the key. Enter with KeypadModifier still gives Next, but
        // Return with ControlModifier gives None, so a Ctrl+Return shortcut is not taken for a
        // move.
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(ui::focusMoveForKey(e, c.keys), c.want) << "key " << c.key;
    }
}

TEST(Controls, MovesSkipHiddenAndDisabledControlsAndWrap)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit;
    auto *hidden = new QLineEdit;
    auto *disabled = new QLineEdit;
    auto *combo = new QComboBox;
    // An editable combo box contains a line edit of its own. The moves must treat the two as one
    // stop, so the next step after the combo is `b` and not the inner edit.
    combo->setEditable(true);
    auto *b = new QLineEdit;
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(hidden),
                       static_cast<QWidget *>(disabled), static_cast<QWidget *>(combo),
                       static_cast<QWidget *>(b)})
        layout->addWidget(w);
    // Hidden explicitly before the window is shown, so showing the parent does not bring it back.
    hidden->hide();
    disabled->setEnabled(false);
    testhelpers::showSized(&window, 200, 200);

    a->setFocus();
    EXPECT_TRUE(ui::moveFocus(a, ui::FocusMove::Next));
    EXPECT_TRUE(combo->hasFocus());
    // Starts from whichever widget really holds the focus, as a key handler would, and not from a
    // pointer the test assumes.
    EXPECT_TRUE(ui::moveFocus(QApplication::focusWidget(), ui::FocusMove::Next));
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_TRUE(ui::moveFocus(b, ui::FocusMove::Next));
    EXPECT_EQ(QApplication::focusWidget(), a) << "wraps round";
    EXPECT_TRUE(ui::moveFocus(a, ui::FocusMove::Previous));
    EXPECT_EQ(QApplication::focusWidget(), b);
    // False for None is what lets a caller tell an unused key from one that moved the focus.
    EXPECT_FALSE(ui::moveFocus(b, ui::FocusMove::None));
}

TEST(Controls, EnterInAnEditMovesOnThroughAKeyFilter)
{
    // How a window uses the helpers: an event filter that turns the keys into moves.
    struct Mover : QObject
    {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            // The result of moveFocus doubles as the filter's answer. True stops the event, so the
            // edit never sees a key that moved the focus; false, as for a letter, lets it through
            // to be typed.
            return ui::moveFocus(static_cast<QWidget *>(o),
                                 ui::focusMoveForKey(*static_cast<QKeyEvent *>(e)));
        }
    } mover;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    a->installEventFilter(&mover);
    b->installEventFilter(&mover);
    testhelpers::showSized(&window, 200, 100);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
}

TEST(Controls, TakingTheFocusActivatesTheControlsInputMethodName)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLineEdit;
    auto *number = new QLineEdit;
    auto *plain = new QLineEdit;
    layout->addWidget(text);
    layout->addWidget(number);
    layout->addWidget(plain);
    ui::setImeName(text, QStringLiteral("中文 - 全拼"));
    // An empty name is not the same as no name. `number` clears the active input method when it
    // takes the focus, while `plain`, never given a name, leaves it as it was.
    ui::setImeName(number, QString());
    testhelpers::showSized(&window, 200, 150);
    // Moves the focus off `text` first, so that the later setFocus on it is a real change and
    // sends a focus event. The value "before" then shows whether anything was activated.
    plain->setFocus();
    testhelpers::processEvents();
    ui::setActiveInputMethod(QStringLiteral("before"));

    text->setFocus();
    testhelpers::processEvents();
    EXPECT_EQ(ui::imeName(text), "中文 - 全拼");
    EXPECT_EQ(ui::activeInputMethod(), "中文 - 全拼");
    number->setFocus();
    testhelpers::processEvents();
    EXPECT_EQ(ui::activeInputMethod(), "") << "an empty name: no input method";
    text->setFocus();
    plain->setFocus();
    testhelpers::processEvents();
    EXPECT_EQ(ui::activeInputMethod(), "中文 - 全拼") << "a control without a name changes nothing";
}

TEST(Controls, InstalledInputMethodsComeFromTheDesktopSettings)
{
    const QByteArray oldQt = qgetenv("QT_IM_MODULE"), oldX = qgetenv("XMODIFIERS"),
                     oldGtk = qgetenv("GTK_IM_MODULE");
    qputenv("QT_IM_MODULE", "fcitx");
    // XMODIFIERS carries its name behind "@im=". Here it repeats the name from QT_IM_MODULE, so
    // three variables must give two entries, fcitx once and then ibus.
    qputenv("XMODIFIERS", "@im=fcitx");
    qputenv("GTK_IM_MODULE", "ibus");
    EXPECT_EQ(ui::installedInputMethods(), QStringList({"fcitx", "ibus"}));
    qunsetenv("QT_IM_MODULE");
    qunsetenv("XMODIFIERS");
    qunsetenv("GTK_IM_MODULE");
    EXPECT_TRUE(ui::installedInputMethods().isEmpty());
    qputenv("QT_IM_MODULE", oldQt);
    qputenv("XMODIFIERS", oldX);
    qputenv("GTK_IM_MODULE", oldGtk);
}

// Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB. So
// 0xC08000 is blue 0xC0 = 192, green 0x80 = 128, red 0, and red 254, green 250, blue 241 pack to
// 0xF1FAFE.
TEST(Colors, StoredValuesAreBlueGreenRed)
{
    // The main window's colour: red 0, green 128, blue 192.
    EXPECT_EQ(ui::toQColor(0xC08000), QColor(0, 128, 192));
    EXPECT_EQ(ui::toQColor(ui::clRed), QColor(255, 0, 0));
    EXPECT_EQ(ui::toQColor(ui::clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ui::rgbColor(254, 250, 241), 0xF1FAFE);
    EXPECT_EQ(ui::fromQColor(QColor(199, 247, 248)), 0xF8F7C7);
    // clNone has no colour to convert, so callers get an invalid QColor they can test for, not
    // black.
    EXPECT_FALSE(ui::toQColor(ui::clNone).isValid());
}

TEST(Colors, SystemColoursFollowThePalette)
{
    const QPalette p = QApplication::palette();
    EXPECT_TRUE(ui::isSystemColor(ui::clBtnFace));
    EXPECT_FALSE(ui::isSystemColor(ui::clWhite));
    EXPECT_EQ(ui::toQColor(ui::clBtnFace), p.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ui::toQColor(ui::clWindow), p.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(ui::toQColor(ui::clWindowText), p.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ui::toQColor(ui::clHighlight), p.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ui::toQColor(ui::clInfoBk), p.color(QPalette::Active, QPalette::ToolTipBase));
}

TEST(DisabledWhile, HoldsTheControlDisabledForItsScopeEvenWhenItEndsByAThrow)
{
    QWidget button;
    {
        const ui::TDisabledWhile held(&button);
        EXPECT_FALSE(button.isEnabled());
    }
    EXPECT_TRUE(button.isEnabled());
    try {
        const ui::TDisabledWhile held(&button);
        // Unwinding destroys the guard before the handler runs, so the button is enabled again
        // however the scope is left.
        throw std::runtime_error("window failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(button.isEnabled());
    const ui::TDisabledWhile nothing(nullptr); // no control: nothing to hold
}
