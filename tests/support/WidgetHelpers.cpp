/*
 * Helpers that drive and inspect widgets as a user would. Code that opens a modal dialog blocks in
 * the dialog's own loop, so the test's look at it is scheduled beforehand on a timer that this
 * loop serves. The other helpers act at once on the widget given and send it synthetic input or
 * read its state.
 */
#include "support/WidgetHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace testhelpers {

QDialog *activeModalDialog()
{
    return qobject_cast<QDialog *>(QApplication::activeModalWidget());
}

// Polls every 10 ms until a visible modal dialog is up, then runs the action once from within that
// dialog's loop. Past the timeout it gives up quietly: the action is not called and no failure is
// added.
void whenModalShown(std::function<void(QDialog *)> action, int timeoutMs)
{
    auto *timer = new QTimer(QCoreApplication::instance()); // freed with the application at the latest
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs]() {
        if (QDialog *dlg = activeModalDialog(); dlg && dlg->isVisible()) {
            // Stopped before the action runs, since an action that spins the event loop would
            // otherwise be started again by the next tick.
            timer->stop();
            timer->deleteLater();
            action(dlg);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

QAbstractButton *findButton(QWidget *root, const QString &text)
{
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        // isVisibleTo(root) also accepts buttons whose root is not shown yet. Removing '&' lets
        // "Save" match a caption stored as "&Save".
        if (b->isVisibleTo(root) && QString(b->text()).remove('&').contains(text))
            return b;
    }
    return nullptr;
}

bool clickButton(QWidget *root, const QString &text)
{
    QAbstractButton *b = findButton(root, text);
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

void showSized(QWidget *w, int width, int height)
{
    w->resize(width, height);
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    processEvents();
}

QStringList buttonPanelFaults(QWidget *panel)
{
    QStringList faults;
    std::vector<QPushButton *> shown;
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->isVisibleTo(panel))
            shown.push_back(b);
    for (QPushButton *b : shown) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        // The style decides how much of the button its frame and margins take, so the caption is
        // measured against the contents rectangle. A caption 80 wide with room 72 is reported; one
        // of exactly 72 passes.
        const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
        const int needed = b->fontMetrics().horizontalAdvance(b->text());
        if (needed > room)
            faults << QStringLiteral("%1: caption %2 wide, room %3").arg(b->text()).arg(needed).arg(room);
        if (!panel->rect().contains(b->geometry()))
            faults << QStringLiteral("%1: outside the panel").arg(b->text());
        // Comparing the pointers reports each overlapping pair once and keeps a button from being
        // compared with itself.
        for (QPushButton *other : shown)
            if (other < b && other->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(b->text(), other->text());
    }
    return faults;
}

QString grabToPng(QWidget *w, const QString &name)
{
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    const QString file = QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(name + ".png");
    w->grab().save(file, "PNG");
    return file;
}

bool holdsFocus(const QWidget *w)
{
    return w && (w->hasFocus() || w->window()->focusWidget() == w);
}

QString lineEditText(QWidget *w)
{
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit ? edit->text() : QStringLiteral("<none>");
}

void commitText(QWidget *edit, const QString &text, bool replace)
{
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit); line && replace)
        line->selectAll();
    // The commit event inserts the text in one piece without key presses, replacing the selection
    // if there is one.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

void eraseText(QWidget *edit)
{
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}

void processEvents(int times)
{
    for (int i = 0; i < times; ++i) {
        // processEvents() alone can leave deleteLater() requests pending when no event loop is
        // running, so they are delivered explicitly. Repeated rounds catch events that earlier
        // ones posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace testhelpers
