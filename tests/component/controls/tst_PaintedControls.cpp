/*
 * Checks the controls that paint themselves, namely panel, button, 3D label and web label, by
 * reading single pixels of a grabbed picture and by sending mouse and key events. Most tests hand
 * a control to the fixture's window, fix its size and process events before reading pixels,
 * because a later layout pass would move the edges being measured. The web label test swaps the
 * class-wide opener for one that records addresses, so no browser starts.
 */
#include "ControlsFixture.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXButtonUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/WebLabel.h"
#include "support/WidgetHelpers.h"

#include <QDir>
#include <QTest>

namespace {

// Renders the whole widget anew on each call, so a property change shows without waiting for a
// repaint. The coordinates index image pixels and match widget coordinates at a device pixel ratio
// of 1.
QColor pixel(QWidget *w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

} // namespace

using PaintedTest = ControlsTest;

TEST_F(PaintedTest, PanelFaceAndShadow)
{
    auto *panel = new TQXPanel;
    // Without a border line the outermost pixels belong to the face or the shadow, which the
    // corner checks below rely on.
    panel->SetBorderLine(blNone);
    panel->SetFaceColor(ui::clYellow);
    panel->SetShadowColor(ui::clRed);
    panel->SetColor(ui::clBlue);
    showAndFocus(panel);
    panel->setFixedSize(100, 40);
    testhelpers::processEvents();

    panel->SetShadowWidth(0); // the form definitions' value: the face covers everything
    EXPECT_EQ(panel->FaceRect(), panel->rect());
    EXPECT_EQ(pixel(panel, 99, 39), QColor(Qt::yellow));
    EXPECT_EQ(pixel(panel, 0, 0), QColor(Qt::yellow));

    panel->SetShadowWidth(4);
    // The shadow width comes off the right and bottom: 100 - 4 = 96 and 40 - 4 = 36. The face
    // therefore ends at pixel (95, 35), and the content margins keep children off the same 4
    // pixels.
    EXPECT_EQ(panel->FaceRect(), QRect(0, 0, 96, 36));
    EXPECT_EQ(pixel(panel, 95, 35), QColor(Qt::yellow));
    EXPECT_EQ(pixel(panel, 98, 38), QColor(Qt::red));  // shadow right and below
    EXPECT_EQ(pixel(panel, 50, 38), QColor(Qt::red));
    EXPECT_EQ(pixel(panel, 98, 1), QColor(Qt::blue));  // the strip neither covers
    EXPECT_EQ(panel->contentsMargins(), QMargins(0, 0, 4, 4));

    // Widths out of range are clamped, not refused: 20 becomes 10 and -3 becomes 0.
    panel->SetShadowWidth(20);
    EXPECT_EQ(panel->ShadowWidth(), 10);
    panel->SetShadowWidth(-3);
    EXPECT_EQ(panel->ShadowWidth(), 0);
}

TEST_F(PaintedTest, PanelBorderLines)
{
    auto *panel = new TQXPanel;
    panel->SetShadowWidth(0);
    panel->SetColor_High(ui::clWhite);
    panel->SetColor_Low(ui::clBlack);
    showAndFocus(panel);
    panel->setFixedSize(60, 30);
    testhelpers::processEvents();
    // No border style has been set yet, so this is the default one: the high colour on the left
    // edge and the low colour on the right. blLowered swaps them.
    EXPECT_EQ(pixel(panel, 0, 10), QColor(Qt::white));
    EXPECT_EQ(pixel(panel, 59, 10), QColor(Qt::black));
    panel->SetBorderLine(blLowered);
    EXPECT_EQ(pixel(panel, 0, 10), QColor(Qt::black));
    EXPECT_EQ(pixel(panel, 30, 29), QColor(Qt::white));
}

TEST_F(PaintedTest, ButtonClicksAndStates)
{
    auto *button = new TQXButton;
    button->SetCaption("&Go");
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    showAndFocus(button);
    EXPECT_EQ(button->Style(), bsCenter | bsShowFocus | bsShowKey);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Pressed and released outside: back to normal, no click.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(button->DrawState(), TQXButton::Pressed);
    // The release point lies outside the button, which cancels the press: the state returns to
    // Normal and the count stays at 1.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(button->DrawState(), TQXButton::Normal);
    EXPECT_EQ(clicks, 1);

    // Space presses on key down and clicks on key up, so the pressed state can be seen in between.
    // Return clicks within a single stroke.
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(button->DrawState(), TQXButton::Pressed);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(button->DrawState(), TQXButton::Normal);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
    // The key goes to the window, not to the button, so the click has to come through the shortcut
    // that "&Go" defines.
    QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 4);

    // Repeats the four ways that clicked before; the count must stay at 4 for all of them.
    button->setEnabled(false);
    EXPECT_EQ(button->DrawState(), TQXButton::Disabled);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 4);
}

TEST_F(PaintedTest, ButtonPropertiesAndShades)
{
    TQXButton b;
    EXPECT_EQ(b.size(), QSize(75, 25));
    // The bevel has a lower limit of 1 and the spacing one of 0; smaller values are raised to it.
    b.SetBevelSize(0);
    EXPECT_EQ(b.BevelSize(), 1);
    b.SetSpacing(-4);
    EXPECT_EQ(b.Spacing(), 0);
    // The shades shift each channel by 64 within 0 to 255. Lighter turns 10, 200, 250 into 74, 255
    // (from 264), 255 (from 314); Darker gives 0 (from -54), 136, 186.
    EXPECT_EQ(TQXButton::Lighter(ui::rgbColor(10, 200, 250)), QColor(74, 255, 255));
    EXPECT_EQ(TQXButton::Darker(ui::rgbColor(10, 200, 250)), QColor(0, 136, 186));
}

TEST_F(PaintedTest, ButtonMiddleLeftPutsThePictureAtTheRight)
{
    auto *button = new TQXButton;
    QPixmap pic(10, 10);
    pic.fill(Qt::red);
    button->SetPicture(pic);
    button->SetStyle(bsShowKey);
    button->SetAlignment(qxbutton::alMiddleLeft);
    button->SetCaption("A");
    button->SetColor(ui::clWhite);
    showAndFocus(button);
    button->setFixedSize(100, 30);
    testhelpers::processEvents();
    // d = bevel 2 + spacing 2: the picture's right edge at 100 - 4.
    EXPECT_EQ(pixel(button, 95, 15), QColor(Qt::red));
    // With its right edge at 96 the 10 pixel wide picture fills columns 86 to 95, so 85 is the
    // first column beside it.
    EXPECT_EQ(pixel(button, 86, 15), QColor(Qt::red));
    EXPECT_NE(pixel(button, 85, 15), QColor(Qt::red));
    EXPECT_NE(pixel(button, 50, 15), QColor(Qt::red));
}

TEST_F(PaintedTest, ThreeDLabelShadowIndentAndSize)
{
    TQX3DLabel label;
    label.SetCaption("Title");
    const QSize raised = label.size();
    // The default draw type adds 2 pixels to the text width. Taking them off gives the base that
    // the shadow widths below are measured from.
    const int textWidth = raised.width() - 2;
    label.SetDrawType(dtShadow);
    label.SetShadowIndent(-3);
    // The width grows by the indent's absolute value, so -3 adds 3 pixels.
    EXPECT_EQ(label.width(), textWidth + 3);
    label.SetShadowIndent(60);
    // An indent of 60 is refused and the previous -3 stays, unlike the panel's shadow width, which
    // is clamped. The value 50 is still accepted.
    EXPECT_EQ(label.ShadowIndent(), -3);
    label.SetShadowIndent(50);
    EXPECT_EQ(label.width(), textWidth + 50);

    // A right-justified label keeps its right edge.
    label.SetShadowIndent(2);
    label.SetAlignment(Qt::AlignRight);
    label.move(100, 0);
    // The label resizes itself to its caption, so the longer text has to move the left edge
    // instead of the right one.
    const int right = label.geometry().right();
    label.SetCaption("A much longer title");
    EXPECT_EQ(label.geometry().right(), right);
}

TEST_F(PaintedTest, ThreeDLabelDrawsTheShadowAtTheTextPositionForNegativeIndent)
{
    auto *label = new TQX3DLabel;
    QFont f = label->font();
    f.setPixelSize(24);
    f.setBold(true);
    label->setFont(f);
    label->SetCaption("I");
    label->SetDrawType(dtShadow);
    label->SetShadowIndent(-3);
    label->SetDarkColor(ui::clRed);
    label->SetColor(ui::clWhite);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    showAndFocus(label);
    const QImage image = label->grab().toImage();
    // The leftmost coloured column is the red copy; the blue text is 3 pixels right of it.
    int firstRed = -1, firstBlue = -1;
    // Columns form the outer loop, so the first match found is the leftmost one.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // White has both channels at 255 and fails both tests, and the thresholds also skip
            // the pale blends at the glyph's edges.
            if (firstRed < 0 && c.red() > 200 && c.blue() < 80)
                firstRed = x;
            if (firstBlue < 0 && c.blue() > 200 && c.red() < 80)
                firstBlue = x;
        }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstBlue, 0);
    EXPECT_EQ(firstBlue - firstRed, 3);
}

TEST_F(PaintedTest, ThreeDLabelAcceleratorFocusesItsControl)
{
    auto *label = new TQX3DLabel;
    label->SetCaption("&Name");
    label->SetFocusControl(other);
    showAndFocus(label);
    // Takes the focus off the label first, so that the accelerator is what brings it to the other
    // edit.
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(testhelpers::holdsFocus(other));
    int entered = 0;
    label->OnMouseEnter = [&](QObject *) { ++entered; };
    // A hand-made enter event reaches the handler without depending on where the real mouse
    // pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(label, &enter);
    EXPECT_EQ(entered, 1);
}

TEST_F(PaintedTest, WebLabelOpensOnlyWebAddresses)
{
    QList<QUrl> opened;
    // The opener belongs to the class, not to this label, and would stay in force for later tests.
    // The last line of the test therefore replaces it with an empty one.
    TWebLabel::SetOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    auto *label = new TWebLabel;
    QStringList errors;
    label->OnErrorLoading = [&](QObject *, const QString &m) { errors.append(m); };
    int clicks = 0;
    label->OnClick = [&](QObject *) { ++clicks; };
    showAndFocus(label);
    const QColor blue = label->TextColor();
    EXPECT_EQ(blue, QColor(Qt::blue));

    label->SetURLAdd("https://example.com/duzazor");
    // Press and release are sent separately because the red colour lasts just while the button is
    // down.
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_EQ(label->TextColor(), QColor(Qt::red));
    QTest::mouseRelease(label, Qt::LeftButton);
    EXPECT_EQ(label->TextColor(), blue);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.com/duzazor"));
    EXPECT_EQ(clicks, 1);

    for (const char *refused : {"file:///etc/passwd", "/bin/sh", "calc.exe", "javascript:x",
                                "http://", ""}) {
        label->SetURLAdd(refused);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(opened.size(), 1);
    // Each of the six refused addresses reports one error and none reaches the opener. A file:
    // address is among them, while the one below passes because it names a folder.
    EXPECT_EQ(errors.size(), 6);
    // A folder opens in the file manager.
    label->SetURLAdd(QUrl::fromLocalFile(QDir::tempPath()).toString());
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QDir::tempPath()));
    // value(0) yields a default string for an empty list, where indexing would be out of range.
    EXPECT_EQ(errors.value(0), "Unable to load browser");

    // The browser failing is reported the same way, and the colour comes back.
    TWebLabel::SetOpener([](const QUrl &) { return false; });
    label->SetURLAdd("http://example.com");
    QTest::mouseClick(label, Qt::LeftButton);
    // Six refusals and this failure make seven, so opening the folder added no error.
    EXPECT_EQ(errors.size(), 7);
    EXPECT_EQ(label->TextColor(), blue);

    int hovers = 0;
    label->OnHover = [&](QObject *) { ++hovers; };
    QTest::mouseMove(label, QPoint(2, 2));
    EXPECT_EQ(hovers, 0);
    label->SetEnableHover(true);
    // Goes to a different point than the move before, so that it counts as a real movement.
    QTest::mouseMove(label, QPoint(3, 3));
    EXPECT_EQ(hovers, 1);
    EXPECT_EQ(label->TextColor(), QColor(0, 128, 128));
    TWebLabel::SetOpener({});
}
