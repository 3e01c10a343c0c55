/*
 * Gives each test a window with a spare line edit, puts the control under test beside it and moves
 * the focus between the two. The data-aware fixture adds an in-memory data set standing on its
 * first row.
 */
#include "ControlsFixture.h"

#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

void ControlsTest::SetUp()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    other = new QLineEdit(window.get());
    other->setObjectName("other");
    layout->addWidget(other);
}

void ControlsTest::TearDown()
{
    // Deletes the controls parented to the window while a derived fixture's data set and source
    // members still exist.
    window.reset();
    testhelpers::processEvents();
}

void ControlsTest::showAndFocus(QWidget *control)
{
    control->setParent(window.get());
    window->layout()->addWidget(control);
    testhelpers::showSized(window.get(), 320, 200);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
    focusControl(control);
}

void ControlsTest::focusControl(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
    testhelpers::processEvents();
    // A compound control passes when a child holds the focus. A failure leaves just this helper;
    // the calling test runs on.
    ASSERT_TRUE(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
}

void ControlsTest::leave()
{
    other->setFocus(Qt::OtherFocusReason);
    testhelpers::processEvents();
}

void DataControlsTest::SetUp()
{
    ControlsTest::SetUp();
    ds.AddField("NAME", ftString, 10);
    ds.AddField("QTY", ftFloat)->SetDisplayFormat("#,##0.00");
    ds.AddField("BILL_DATE", ftDate);
    ds.AddField("RATE", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("alpha"), 1234.5, QDate(2024, 1, 2), 0.17});
    ds.AppendRecord({QStringLiteral("beta"), 2.0, QDate(2024, 3, 4), 0.0});
    ds.First();
}
