#pragma once
#include "shell/main/MainFormUnit.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <functional>
#include <gtest/gtest.h>

namespace testhelpers {

// Opens the window of a main-window command and returns it once shown; `atShow` answers
// a dialog the window asks at its show (its find, its sort question). What the message
// boxes said is told when no window came.
template <class W>
W *openFromMenu(TMainForm &main, const MessageResponder &boxes, const char *caption,
                std::function<void(QDialog *)> atShow = {})
{
    QAction *item = main.MenuItem(QString::fromUtf8(caption));
    EXPECT_TRUE(item && item->isEnabled()) << caption;
    if (!item)
        return nullptr;
    if (atShow)
        whenModalShown(atShow);
    item->trigger();
    processEvents();
    for (W *w : main.findChildren<W *>())
        if (w->isVisible())
            return w;
    // A window the application owns (the ledger) is a top-level window of its own.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<W *>(top); w && w->isVisible())
            return w;
    ADD_FAILURE() << "no window came for " << caption << ": " << boxes.texts().join('/').toStdString();
    return nullptr;
}

} // namespace testhelpers
