/*
 * Tests the edits with a built-in button, both the glyph and the text-button family, plain and
 * bound to the fixture's data set. Simulated keys and clicks go through the focused control, and
 * the results are read from its text, from the field and from the data set's state. A bound edit
 * hands its text to the field when it loses the focus, which is why many tests type, call leave()
 * and then look at the field. A refused value shows up as the focus coming back to the edit. Two
 * tests stand apart: one checks the mask conversion as a table without any widget, the other the
 * caption's font.
 */
#include "ControlsFixture.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/ui/Controls.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

using ButtonEditTest = DataControlsTest;

TEST_F(ButtonEditTest, ReadOnlyDataButtonEditStillRaisesItsButtonByMouseAndAltDown)
{
    auto *edit = new TQXDBComboEdit;
    edit->SetDataSource(&source);
    edit->SetDataField("NAME");
    edit->SetReadOnly(true);
    int clicks = 0;
    edit->OnButtonClick = [&](QObject *sender) {
        EXPECT_EQ(sender, edit);
        ++clicks;
        // The read-only link blocks typing, not the program: the handler starts the edit itself
        // and writes the field, and the control then shows the new value. The counter is raised
        // first, so the first click writes "pick1".
        ds.Edit();
        ds.FieldByName("NAME")->SetAsString(QString("pick%1").arg(clicks));
    };
    showAndFocus(edit);
    EXPECT_EQ(edit->text(), "alpha");

    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "alpha");
    EXPECT_EQ(ds.State(), dsBrowse);

    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->text(), "pick1");
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(edit->text(), "pick2");
    // Still locked for typing while the data set edits, as the link is read-only.
    QTest::keyClicks(edit, "q");
    EXPECT_EQ(edit->text(), "pick2");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "pick2");
}

TEST_F(ButtonEditTest, DirectInputOffLocksTypingButNotTheButton)
{
    auto *edit = new TQXComboEdit;
    edit->SetDirectInput(false);
    int clicks = 0;
    edit->OnButtonClick = [&](QObject *) { ++clicks; };
    showAndFocus(edit);
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(edit->text(), "");
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    // One click came from Alt+Down and one from the mouse; both end in the same handler.
    EXPECT_EQ(clicks, 2);
    edit->SetDirectInput(true);
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(edit->text(), "abc");
}

TEST_F(ButtonEditTest, ButtonEnabledAndVisibleRules)
{
    auto *edit = new TQXComboEdit;
    int clicks = 0;
    edit->OnButtonClick = [&](QObject *) { ++clicks; };
    showAndFocus(edit);
    edit->SetButtonWidth(19);
    EXPECT_EQ(edit->ButtonWidth(), 19);

    // Disabled while visible: the button goes and leaves its area to the text.
    edit->SetButtonEnabled(false);
    EXPECT_EQ(edit->ButtonWidth(), 0);
    EXPECT_FALSE(edit->Button()->isVisible());
    EXPECT_EQ(edit->textMargins().right(), 0);
    // With the button hidden, Alt+Down is dead too. In the disabled but visible case further down
    // it still clicks.
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 0);
    // Enabled again: back at the standard width, not the 19 set before.
    edit->SetButtonEnabled(true);
    EXPECT_EQ(edit->ButtonWidth(), 21);
    EXPECT_TRUE(edit->Button()->isVisible());
    // The text margin is the button width plus 2 pixels, 21 + 2 = 23. Without a button the 2
    // pixels go as well, hence the 0 above.
    EXPECT_EQ(edit->textMargins().right(), 23);

    // Not ButtonVisible: a disabled button stays, greyed, and Alt+Down still clicks.
    edit->SetButtonVisible(false);
    edit->SetButtonEnabled(false);
    // With ButtonVisible off, disabling no longer takes the button away, so the width stays at 21.
    EXPECT_EQ(edit->ButtonWidth(), 21);
    EXPECT_TRUE(edit->Button()->isVisible());
    EXPECT_FALSE(edit->Button()->isEnabled());
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonEditTest, EllipsisAndDropDownGlyphs)
{
    // The picture is 6 pixels narrower than the button: 19 - 6 = 13. It has 4 rows.
    const QImage dots = EllipsisGlyph(19);
    ASSERT_EQ(dots.width(), 13);
    ASSERT_EQ(dots.height(), 4);
    std::vector<int> black;
    for (int x = 0; x < dots.width(); ++x)
        if (qAlpha(dots.pixel(x, 1)) > 0)
            black.push_back(x);
    // Three dots of 2 pixels, each starting 5 pixels after the one before, which leaves the last
    // column empty. The loop below makes sure the top and bottom rows are clear.
    EXPECT_EQ(black, (std::vector<int>{0, 1, 5, 6, 10, 11}));
    for (int x = 0; x < dots.width(); ++x) {
        EXPECT_EQ(qAlpha(dots.pixel(x, 0)), 0);
        EXPECT_EQ(qAlpha(dots.pixel(x, 3)), 0);
    }
    // 3 - 6 would be negative, so the width is held at 1.
    EXPECT_EQ(EllipsisGlyph(3).width(), 1);

    auto *edit = new TQXComboEdit;
    showAndFocus(edit);
    edit->SetGlyphKind(gkDropDown);
    // The drop-down kind takes its button width from the style's scroll bar, so the expected value
    // is asked from the style and not written as a number.
    EXPECT_EQ(edit->ButtonWidth(), edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_FALSE(edit->Button()->Glyph().isNull());
    edit->SetGlyphKind(gkEllipsis);
    EXPECT_EQ(edit->Button()->Glyph().width(), edit->ButtonWidth() - 6);
    edit->SetGlyphKind(gkDefault); // no default picture in these classes
    EXPECT_TRUE(edit->Button()->Glyph().isNull());
}

TEST_F(ButtonEditTest, EditGrowsBackToItsLeastHeight)
{
    auto *edit = new TQXComboEdit;
    showAndFocus(edit);
    EXPECT_GT(edit->LeastHeight(), 10);
    // Takes the edit out of the window's layout, which would otherwise decide its height. It then
    // has no parent, so the test deletes it itself.
    edit->setParent(nullptr);
    edit->resize(120, 5);
    EXPECT_EQ(edit->height(), edit->LeastHeight());
    delete edit;
}

TEST_F(ButtonEditTest, EnterReachesTheDialogsDefaultButtonAndInsertsNothing)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new TQXComboEdit(&dialog);
    auto *ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(ok);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    testhelpers::showSized(&dialog, 200, 80);
    edit->setFocus();
    QTest::keyClicks(edit, "ab");
    // Return has to pass through the edit to the dialog, which clicks its default button. The text
    // must stay "ab", with no character added by the key.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(edit->text(), "ab");
}

TEST_F(ButtonEditTest, EscapeRefusedInAFloatButtonEditResetsAStringOne)
{
    auto *rate = new TQXDBComboEdit;
    rate->SetEditType(etFloat);
    rate->SetDataSource(&source);
    rate->SetDataField("RATE");
    auto *name = new TQXDBComboEdit;
    name->SetDataSource(&source);
    name->SetDataField("NAME");
    // showAndFocus() takes in a single control, so the second edit is added here; it needs to be
    // in the window before it can get the focus.
    window->layout()->addWidget(name);
    showAndFocus(rate);
    QTest::keyClicks(rate, "5");
    // The caret stands behind the field's 0.17, so the typed 5 gives 0.175.
    EXPECT_EQ(rate->text(), "0.175");
    QTest::keyClick(rate, Qt::Key_Escape);
    EXPECT_EQ(rate->text(), "0.175");
    focusControl(name);
    QTest::keyClicks(name, "!");
    EXPECT_EQ(name->text(), "alpha!");
    QTest::keyClick(name, Qt::Key_Escape);
    // In the string edit Escape throws away the typed "!" and brings the field's value back.
    EXPECT_EQ(name->text(), "alpha");
}

TEST_F(ButtonEditTest, RefusedValueKeepsTheFocusSilently)
{
    testhelpers::MessageResponder responder;
    auto *date = new TQXDBComboEdit;
    date->SetEditType(etDate);
    date->SetDataSource(&source);
    date->SetDataField("BILL_DATE");
    showAndFocus(date);
    date->selectAll();
    // Every character here is acceptable in a date, so typing succeeds. Month 13 and day 45 are
    // found out when the edit is left.
    QTest::keyClicks(date, "2024-13-45");
    leave();
    // Processes events once more, for the case that the focus is handed back through a queued
    // event.
    testhelpers::processEvents();
    EXPECT_TRUE(testhelpers::holdsFocus(date));
    // The refused text comes back fully selected, so the next typing replaces it and no clearing
    // is needed.
    EXPECT_EQ(date->selectedText(), "2024-13-45");
    EXPECT_EQ(responder.count(), 0);
    EXPECT_EQ(ds.FieldByName("BILL_DATE")->AsString(), "2024-01-02");
    // Escape does not help in a date edit (the filter refuses it); a valid text does.
    QTest::keyClicks(date, "2024-02-03");
    leave();
    EXPECT_FALSE(testhelpers::holdsFocus(date));
    EXPECT_EQ(ds.FieldByName("BILL_DATE")->AsDate(), QDate(2024, 2, 3));
}

TEST_F(ButtonEditTest, TextButtonEditCaptionAreaAndRateField)
{
    auto *rate = new TQXLDBComboEdit;
    rate->SetEditType(etFloat);
    rate->SetButtonCaption("%");
    rate->SetButtonWidth(12);
    rate->SetDataSource(&source);
    rate->SetDataField("RATE");
    showAndFocus(rate);
    EXPECT_TRUE(rate->ButtonArea()->isVisible());
    EXPECT_EQ(rate->ButtonLabel()->text(), "%");
    EXPECT_EQ(rate->ButtonLabel()->y(), 2);
    rate->selectAll();
    // The typed comma arrives as a decimal point, so "0,5" replaces the selected text with "0.5"
    // and is stored as 0.5.
    QTest::keyClicks(rate, "0,5");
    EXPECT_EQ(rate->text(), "0.5");
    leave();
    EXPECT_DOUBLE_EQ(ds.FieldByName("RATE")->AsFloat(), 0.5);

    // Widths of 0 and 1 both hide the button area, while 12 showed it.
    for (int w : {0, 1}) {
        rate->SetButtonWidth(w);
        EXPECT_FALSE(rate->ButtonArea()->isVisible()) << w;
    }
    // Alt+Down means nothing to this family.
    auto *plain = new TQXLComboEdit;
    EXPECT_EQ(plain->ClickKey(), 0);
    EXPECT_EQ(TQXComboEdit().ClickKey(), scAltDown);
    EXPECT_EQ(scAltDown, 32808);
    delete plain;
}

TEST_F(ButtonEditTest, DisabledEditDisablesItsButton)
{
    auto *edit = new TQXComboEdit;
    showAndFocus(edit);
    // Uses the widget's own setEnabled, not SetButtonEnabled, and the button has to follow in both
    // directions.
    edit->setEnabled(false);
    EXPECT_FALSE(edit->Button()->isEnabled());
    edit->setEnabled(true);
    EXPECT_TRUE(edit->Button()->isEnabled());
}

TEST_F(ButtonEditTest, OnlyTheGlyphFamilyTouchesTheInputMethod)
{
    // The environment variable and CurrentImeName are shared by the whole process, so both are
    // cleared at the end of the test.
    qputenv("QT_IM_MODULE", "fcitx");
    CurrentImeName = "fcitx";
    auto *glyph = new TQXComboEdit;
    auto *number = new TQXComboEdit;
    number->SetEditType(etInteger);
    auto *caption = new TQXLComboEdit;
    window->layout()->addWidget(number);
    window->layout()->addWidget(caption);
    showAndFocus(glyph);
    EXPECT_EQ(ui::imeName(glyph), "fcitx");
    focusControl(number);
    EXPECT_EQ(ui::imeName(number), "");
    // Gives the text-button edit a name of its own first. Finding it unchanged after the focus
    // arrives shows that this family does not write one.
    ui::setImeName(caption, "left alone");
    focusControl(caption);
    EXPECT_EQ(ui::imeName(caption), "left alone");
    // The active method now differs from the remembered name. Leaving the text-button edit must
    // not copy the active one over it.
    CurrentImeName = "kept";
    ui::setActiveInputMethod("fcitx");
    leave();
    EXPECT_EQ(CurrentImeName, "kept");
    qunsetenv("QT_IM_MODULE");
    CurrentImeName.clear();
}

TEST_F(ButtonEditTest, ChangingTheFieldDropsTheLimitTakenFromTheOldOne)
{
    auto *edit = new TQXDBComboEdit;
    edit->SetDataSource(&source);
    edit->SetDataField("NAME");
    // The limit comes from the field, whose size is 10 in the fixture. QTY has no text size, so
    // moving to it drops the limit to 0.
    EXPECT_EQ(edit->MaxLength(), 10);
    edit->SetDataField("QTY");
    EXPECT_EQ(edit->MaxLength(), 0);
    // A limit set by the program counts as the edit's own, so binding to NAME again keeps 7 and
    // does not take the field's 10.
    edit->SetMaxLength(7);
    edit->SetDataField("NAME");
    EXPECT_EQ(edit->MaxLength(), 7); // a limit of the form's own stays
}

// Ctrl+A selects the whole text of every edit kind and number type, also in a data-aware
// number box the link has not started editing; typing then replaces the text.
TEST_F(ButtonEditTest, CtrlASelectsAllAndTypingReplacesTheText)
{
    struct Case
    {
        const char *name;
        // A factory and not a finished control, because each edit is created, tested and deleted
        // within its own turn of the loop.
        std::function<QLineEdit *()> make;
        QString typed, expected;
    };
    auto plain = [](auto *e, TEditTypes type) {
        e->SetEditType(type);
        e->setText("2250");
        return static_cast<QLineEdit *>(e);
    };
    const Case cases[] = {
        {"float edit", [&] { return plain(new TQXEdit, etFloat); }, "2000", "2000"},
        {"integer edit", [&] { return plain(new TQXEdit, etInteger); }, "7", "7"},
        {"date edit", [&] { return plain(new TQXEdit, etDate); }, "2026", "2026"},
        {"float glyph edit", [&] { return plain(new TQXComboEdit, etFloat); }, "2000", "2000"},
        {"float text-button edit", [&] { return plain(new TQXLComboEdit, etFloat); }, "2000", "2000"},
        {"data-aware number box",
         [&] {
             auto *e = new TQXDBEdit;
             e->SetEditType(etFloat);
             e->SetDataSource(&source);
             e->SetDataField("RATE");
             return static_cast<QLineEdit *>(e);
         },
         "2000", "2000"},
        {"data-aware text-button number box",
         [&] {
             auto *e = new TQXLDBComboEdit;
             e->SetEditType(etFloat);
             e->SetButtonWidth(0);
             e->SetDataSource(&source);
             e->SetDataField("RATE");
             return static_cast<QLineEdit *>(e);
         },
         "2000", "2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ds.First();
        QLineEdit *e = c.make();
        showAndFocus(e);
        const QString before = e->text();
        // With an empty text the comparison of the selection below would pass without proving
        // anything.
        ASSERT_FALSE(before.isEmpty());
        // A click puts the caret in front of the text; Ctrl+A then takes all of it.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
        // Also clears any selection the click may have made, so what is selected next comes from
        // Ctrl+A alone.
        e->setCursorPosition(0);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), before);
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(e->text(), c.expected);
        leave();
        // Just the bound edits have a field to check; the plain ones match neither cast and are
        // simply deleted.
        if (auto *db = qobject_cast<TQXDBEdit *>(e)) {
            EXPECT_DOUBLE_EQ(ds.FieldByName("RATE")->AsFloat(), 2000);
            // Drops the 2000 again, so the next bound control starts from the stored 0.17. The
            // edit is then unbound before it is deleted.
            ds.Cancel();
            db->SetDataSource(nullptr);
        } else if (auto *l = qobject_cast<TQXLDBComboEdit *>(e)) {
            EXPECT_DOUBLE_EQ(ds.FieldByName("RATE")->AsFloat(), 2000);
            ds.Cancel();
            l->SetDataSource(nullptr);
        }
        delete e;
    }
}

// The library's edit masks as the line edit's input masks: a table of masks and the input
// mask, literal flag and blank they give.
TEST(EditMaskTest, TheLibrarysMaskBecomesTheLineEditsInputMask)
{
    struct Case
    {
        const char *mask, *inputMask;
        bool saveLiterals;
        // Counts the places the text takes up. Case marks such as > and < take none, and an
        // escaped character takes one: "<>CcA\A#" has 5.
        int positions;
    };
    // The two notations use 0 and 9 the other way round: the library's 0 is a required digit and
    // becomes Qt's 9, its optional 9 becomes Qt's 0. So "000-0000;0;*" gives "999-9999;*", with
    // literals not saved and 3 + 1 + 4 = 8 positions.
    const Case cases[] = {
        {"", "", true, 0},
        {"!9999/99/99;1;_", "0000/00/00;_", true, 10},
        {"000-0000;0;*", "999-9999;*", false, 8},
        {"LLL;1; ", "AAA; ", true, 3},
        {">ll<aa;1;_", ">aa<nn;_", true, 4},
        {"<>CcA\\A#", "!XxN\\A#;_", true, 5},       // no literal and blank parts: saved, "_"
        {"99:99", "00:00;_", true, 5},
        {"Dx_9", "\\D\\x 0;_", true, 4},            // Qt's own mask letters are literals here
        {"0;0", "9;_", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        const qxcontrols::TEditMask m = qxcontrols::editMaskOf(QString::fromLatin1(c.mask));
        EXPECT_EQ(m.inputMask, QString::fromLatin1(c.inputMask));
        EXPECT_EQ(m.saveLiterals, c.saveLiterals);
        EXPECT_EQ(int(m.literal.size()), c.positions);
    }
}

// A data-aware button edit takes its field's edit mask: typed digits fill the mask, the field
// gets the value without the literals when the mask does not save them, and a text that does
// not fill the mask is refused (the focus stays, no message, the field unchanged).
TEST_F(ButtonEditTest, TheFieldsEditMaskIsTheEditsInputMask)
{
    testhelpers::MessageResponder responder;
    // Set before the edit is bound, so the mask is in place when the edit first takes over the
    // field.
    ds.FieldByName("NAME")->SetEditMask("000-0000;0;_");
    auto *edit = new TQXDBComboEdit;
    edit->SetDataSource(&source);
    edit->SetDataField("NAME");
    showAndFocus(edit);
    EXPECT_EQ(edit->inputMask(), "999-9999;_");
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "123");
    EXPECT_EQ(ds.State(), dsEdit);
    // displayText() includes the mask's blanks, which shows that three digits are in and four
    // places are open.
    EXPECT_EQ(edit->displayText(), "123-____");
    leave();
    testhelpers::processEvents();
    EXPECT_TRUE(testhelpers::holdsFocus(edit));
    EXPECT_EQ(responder.count(), 0);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alpha");
    EXPECT_EQ(edit->displayText(), "123-____");
    // Position 3 is the dash, so the first open place is 4.
    edit->setCursorPosition(4);
    QTest::keyClicks(edit, "4567");
    EXPECT_EQ(edit->displayText(), "123-4567");
    leave();
    EXPECT_FALSE(testhelpers::holdsFocus(edit));
    // The mask's second part is 0, so the dash is left out of the stored value.
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "1234567");
    // Saved with its literals when the mask says so; a field without a mask leaves none.
    ds.FieldByName("NAME")->SetEditMask("000-0000;1;_");
    // Cancel throws away the typed number, and the edit goes on with the changed mask. The input
    // mask looks the same as before because just the flag for saving literals differs.
    ds.Cancel();
    ds.First();
    EXPECT_EQ(edit->inputMask(), "999-9999;_");
    focusControl(edit);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "7654321");
    leave();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "765-4321");
    ds.FieldByName("NAME")->SetEditMask(QString());
    ds.Cancel();
    ds.First();
    EXPECT_TRUE(edit->inputMask().isEmpty());
    EXPECT_EQ(edit->text(), "alpha");
}

// The caret of a button edit is 1 pixel wide, 2 in a bold font; plain edits keep the style's.
TEST_F(ButtonEditTest, TheCaretIsOnePixelWideTwoInABoldFont)
{
    // Both edits are created before the loop starts; each one enters the window in its own turn
    // and is deleted at the end of it.
    for (TQXButtonEditBase *e : std::initializer_list<TQXButtonEditBase *>{new TQXComboEdit, new TQXLComboEdit}) {
        SCOPED_TRACE(e->metaObject()->className());
        showAndFocus(e);
        EXPECT_EQ(e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e), 1);
        QFont bold = e->font();
        bold.setBold(true);
        e->setFont(bold);
        EXPECT_EQ(e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e), 2);
        // As the line edit asks: with its option only.
        QStyleOptionFrame option;
        option.initFrom(e);
        // No widget is passed this time, so the style has to recognise the bold edit from what
        // initFrom() put into the option.
        EXPECT_EQ(e->style()->pixelMetric(QStyle::PM_TextCursorWidth, &option), 2);
        delete e;
    }
}

// A text-button edit in a window whose font is given in pixels gives its caption that size,
// without a warning about a point size of 0 or less.
TEST_F(ButtonEditTest, ACaptionInAPixelSizedFontWarnsNothing)
{
    // The message handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static list. Being static, the list outlives the test and is cleared first in case the
    // test is repeated.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        warnings << m;
    });
    QFont font = window->font();
    // A font sized in pixels reports a point size of -1. Passing that on to another font is what
    // would raise the warning.
    font.setPixelSize(12);
    window->setFont(font);
    // Created after the window's font is set, so the edit inherits the pixel size from the start.
    auto *rate = new TQXLComboEdit(window.get());
    rate->SetButtonCaption("%");
    // Puts the previous handler back before the checks, so that messages from here on are reported
    // as usual.
    qInstallMessageHandler(previous);
    EXPECT_EQ(rate->ButtonLabel()->font().pixelSize(), 12);
    EXPECT_TRUE(warnings.filter("Point size").isEmpty()) << warnings.join('\n').toStdString();
}
