/*
 * Checks message boxes on two levels: the calls to showMessage with a scripted responder in place
 * of a window, and the standard responder with a real modal box. A test responder takes over for
 * as long as its object lives and records the requests, so the test can compare captions, owners
 * and answers afterwards. Tests without one get a real box that blocks the caller, so they must
 * register the handler that closes it before they call showMessage.
 */
#include "platform/ui/MessageBox.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ui::MessageAnswer;
using ui::MessageButtons;
using ui::MessageIcon;

TEST(MessageBox, TestResponderRecordsAndAnswersInOrder)
{
    testhelpers::MessageResponder boxes;
    // Two answers for four boxes. The first two calls use them up in order; the third and fourth
    // fall back to the answer of closing the box, which is Ok for a lone Ok button and No for Yes
    // and No.
    boxes.answer({MessageAnswer::Yes, MessageAnswer::No});
    QWidget window;
    testhelpers::showSized(&window, 200, 100);

    EXPECT_EQ(ui::showMessage(&window, QStringLiteral("提示信息"), QStringLiteral("确认删除 ?"),
                              MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::Yes);
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("提示信息"), QStringLiteral("再问 ?"),
                              MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    // Beyond the script a box gets the answer of closing it.
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("错误信息"), QStringLiteral("坏了"),
                              MessageIcon::Error),
              MessageAnswer::Ok);
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("提示信息"), QStringLiteral("还问 ?"),
                              MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);

    // An assertion that ends the test on failure, because the lines below index shown() up to 3.
    ASSERT_EQ(boxes.count(), 4);
    EXPECT_EQ(boxes.captions(),
              QStringList({"提示信息", "提示信息", "错误信息", "提示信息"}));
    EXPECT_EQ(boxes.shown()[0].request.text, "确认删除 ?");
    EXPECT_EQ(boxes.shown()[0].request.owner, &window);
    EXPECT_EQ(boxes.shown()[1].request.owner, nullptr);
    EXPECT_EQ(boxes.shown()[2].request.icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.shown()[1].scripted);
    // `scripted` separates a No that the test asked for, at index 1, from a No that came as the
    // fallback, at index 3.
    EXPECT_FALSE(boxes.shown()[3].scripted);
    EXPECT_EQ(boxes.unusedAnswers(), 0);
}

// Responders nest like a stack: the end of `inner` brings back `outer`, and the end of `outer`
// brings back whatever stood before the test. A responder that outlived its scope would answer the
// boxes of later tests.
TEST(MessageBox, ResponderIsRemovedWithItsScope)
{
    ui::MessageResponder *standard = ui::messageResponder();
    {
        testhelpers::MessageResponder outer;
        {
            testhelpers::MessageResponder inner;
            EXPECT_EQ(ui::messageResponder(), &inner);
        }
        EXPECT_EQ(ui::messageResponder(), &outer);
    }
    EXPECT_EQ(ui::messageResponder(), standard);
}

TEST(MessageBox, EscapeAnswers)
{
    EXPECT_EQ(ui::escapeAnswer(MessageButtons::Ok), MessageAnswer::Ok);
    // With no Cancel button, closing the box must count as the refusing answer, so that Escape
    // never confirms a question.
    EXPECT_EQ(ui::escapeAnswer(MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(ui::escapeAnswer(MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(ui::escapeAnswer(MessageButtons::YesNoCancel), MessageAnswer::Cancel);
}

TEST(MessageBox, OwnerGetsTheFocusBeforeTheBox)
{
    testhelpers::MessageResponder boxes;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    testhelpers::showSized(&window, 200, 100);
    first->setFocus();
    testhelpers::processEvents();

    QWidget *focusWhenShown = nullptr;
    // The focus is sampled while showMessage is still running, since only then can the order be
    // seen. It starts on `first`, so finding `second` proves that the owner received it before the
    // box was reported.
    boxes.onShown([&](const ui::MessageRequest &) { focusWhenShown = QApplication::focusWidget(); });
    ui::showMessage(second, QStringLiteral("提示信息"), QStringLiteral("x"), MessageIcon::Warning);
    EXPECT_EQ(focusWhenShown, second);
    EXPECT_EQ(boxes.last().owner, second);
}

// The standard responder: a real modal box, on top, owned by the owner's window, with the
// Chinese button texts; pressing 否 answers No.
TEST(MessageBox, StandardBoxIsModalOnTopAndOwned)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("主窗口"));
    testhelpers::showSized(&window, 300, 200);

    QWidget *parentSeen = nullptr;
    bool onTop = false;
    QString text;
    QStringList buttonTexts;
    // Must be registered before showMessage, which does not return until the box is closed. The
    // handler copies what it needs into locals because the dialog is not there to be asked
    // afterwards.
    testhelpers::whenModalShown([&](QDialog *dlg) {
        parentSeen = dlg->parentWidget();
        onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Qt gives the text label of a QMessageBox this object name; it is the handle for reading
        // the shown text.
        text = dlg->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        for (auto *b : dlg->findChildren<QAbstractButton *>())
            buttonTexts.append(b->text());
        // Ends the modal loop. The button is found by 否 although its full text is 否(&N), with the
        // shortcut.
        testhelpers::clickButton(dlg, QStringLiteral("否"));
    });
    const MessageAnswer a = ui::showMessage(&window, QStringLiteral("提示信息"),
                                            QStringLiteral("确认删除 ?"), MessageIcon::Question,
                                            MessageButtons::YesNo);
    EXPECT_EQ(a, MessageAnswer::No);
    EXPECT_EQ(parentSeen, &window);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(text, "确认删除 ?");
    // Sorted so that the comparison does not depend on the order in which the buttons were created
    // or laid out.
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, QStringList({"否(&N)", "是(&Y)"}));
}

TEST(MessageBox, StandardBoxClosedWithEscapeGivesItsEscapeAnswer)
{
    // reject() closes the dialog without pressing a button, so the answer has to come from the
    // escape rule: No for a Yes and No box.
    testhelpers::whenModalShown([](QDialog *dlg) { dlg->reject(); });
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("提示信息"), QStringLiteral("确认 ?"),
                              MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    // The counterpart: with Ok and Cancel, a pressed 确定 must come back as Ok and not be mistaken
    // for the closing answer.
    testhelpers::whenModalShown([](QDialog *dlg) { testhelpers::clickButton(dlg, "确定"); });
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("提示信息"), QStringLiteral("好"),
                              MessageIcon::Warning, MessageButtons::OkCancel),
              MessageAnswer::Ok);
}

TEST(MessageBox, ActiveOwnerWindowPrefersTheModalDialog)
{
    QWidget window;
    testhelpers::showSized(&window, 200, 100);
    window.activateWindow();
    testhelpers::processEvents();
    EXPECT_EQ(ui::activeOwnerWindow(), &window);

    QDialog dialog(&window);
    QWidget *seen = nullptr;
    // Runs inside dialog.exec(), while both the window and the dialog are visible. That is the
    // moment when the modal dialog has to win over its parent.
    testhelpers::whenModalShown([&](QDialog *dlg) {
        seen = ui::activeOwnerWindow();
        dlg->accept();
    });
    dialog.exec();
    EXPECT_EQ(seen, &dialog);
}
