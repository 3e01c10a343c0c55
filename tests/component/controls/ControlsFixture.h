#pragma once
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QLayout>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A shown window holding the control under test and a plain edit to move the focus to.
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window with `control` in it and gives it the focus.
    void showAndFocus(QWidget *control);
    void focusControl(QWidget *control);
    // Moves the focus to the other edit of the window.
    void leave();

    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
};

// An in-memory data set of two rows: NAME (text of 10 bytes), QTY (number shown "#,##0.00"),
// BILL_DATE (date), RATE (number).
class DataControlsTest : public ControlsTest
{
protected:
    void SetUp() override;

    TMemoryDataSet ds;
    TDataSource source{&ds};
};
