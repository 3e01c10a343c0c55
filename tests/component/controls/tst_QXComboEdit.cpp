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
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 0);
    // Enabled again: back at the standard width, not the 19 set before.
    edit->SetButtonEnabled(true);
    EXPECT_EQ(edit->ButtonWidth(), 21);
    EXPECT_TRUE(edit->Button()->isVisible());
    EXPECT_EQ(edit->textMargins().right(), 23);

    // Not ButtonVisible: a disabled button stays, greyed, and Alt+Down still clicks.
    edit->SetButtonVisible(false);
    edit->SetButtonEnabled(false);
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
    const QImage dots = EllipsisGlyph(19);
    ASSERT_EQ(dots.width(), 13);
    ASSERT_EQ(dots.height(), 4);
    std::vector<int> black;
    for (int x = 0; x < dots.width(); ++x)
        if (qAlpha(dots.pixel(x, 1)) > 0)
            black.push_back(x);
    EXPECT_EQ(black, (std::vector<int>{0, 1, 5, 6, 10, 11}));
    for (int x = 0; x < dots.width(); ++x) {
        EXPECT_EQ(qAlpha(dots.pixel(x, 0)), 0);
        EXPECT_EQ(qAlpha(dots.pixel(x, 3)), 0);
    }
    EXPECT_EQ(EllipsisGlyph(3).width(), 1);

    auto *edit = new TQXComboEdit;
    showAndFocus(edit);
    edit->SetGlyphKind(gkDropDown);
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
    window->layout()->addWidget(name);
    showAndFocus(rate);
    QTest::keyClicks(rate, "5");
    EXPECT_EQ(rate->text(), "0.175");
    QTest::keyClick(rate, Qt::Key_Escape);
    EXPECT_EQ(rate->text(), "0.175");
    focusControl(name);
    QTest::keyClicks(name, "!");
    EXPECT_EQ(name->text(), "alpha!");
    QTest::keyClick(name, Qt::Key_Escape);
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
    QTest::keyClicks(date, "2024-13-45");
    leave();
    testhelpers::processEvents();
    EXPECT_TRUE(testhelpers::holdsFocus(date));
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
    QTest::keyClicks(rate, "0,5");
    EXPECT_EQ(rate->text(), "0.5");
    leave();
    EXPECT_DOUBLE_EQ(ds.FieldByName("RATE")->AsFloat(), 0.5);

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
    edit->setEnabled(false);
    EXPECT_FALSE(edit->Button()->isEnabled());
    edit->setEnabled(true);
    EXPECT_TRUE(edit->Button()->isEnabled());
}

TEST_F(ButtonEditTest, OnlyTheGlyphFamilyTouchesTheInputMethod)
{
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
    ui::setImeName(caption, "left alone");
    focusControl(caption);
    EXPECT_EQ(ui::imeName(caption), "left alone");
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
    EXPECT_EQ(edit->MaxLength(), 10);
    edit->SetDataField("QTY");
    EXPECT_EQ(edit->MaxLength(), 0);
    edit->SetMaxLength(7);
    edit->SetDataField("NAME");
    EXPECT_EQ(edit->MaxLength(), 7); // a limit of the form's own stays
}
