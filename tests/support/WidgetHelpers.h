#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class QWidget;
class QAbstractButton;
class QDialog;

namespace testhelpers {

// The modal dialog now active, or nullptr.
QDialog *activeModalDialog();

// Runs `action` once the event loop is idle inside a modal dialog opened by the code under test:
// call it before the code that opens the dialog. The action gets the dialog.
void whenModalShown(std::function<void(QDialog *)> action, int timeoutMs = 5000);

// Runs `action` on the next modal window of kind T once its modal loop runs; other modal
// windows up meanwhile (the window that opened it, a progress window) are passed over, and so
// is the window while `ready` (when given) says it is still busy, such as building its list
// before its loop starts. A window that does not come within `timeoutMs` fails the test.
template <class T>
void whenModalShownAs(std::function<void(T *)> action, int timeoutMs = 10000,
                      std::function<bool(T *)> ready = {})
{
    auto *timer = new QTimer(QCoreApplication::instance()); // freed with the application at the latest
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    const auto up = [ready]() -> T * {
        auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() && (!ready || ready(dialog)) ? dialog : nullptr;
    };
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs, ready, up] {
        if (T *dialog = up()) {
            timer->stop();
            timer->deleteLater();
            // A window brought to the front just before its loop starts would lose an answer:
            // look again a moment later, and wait on when it is no longer the one up.
            QTimer::singleShot(30, dialog, [dialog, action, timeoutMs, ready, up] {
                if (up() == dialog)
                    action(dialog);
                else
                    whenModalShownAs<T>(action, timeoutMs, ready);
            });
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected window did not come";
        }
    });
    timer->start();
}

// Runs `action` on the first visible top-level window of kind W once it is up (a record window
// runs its own loop, not a dialog's, so it is no modal dialog to wait for).
template <class W>
void whenWindowShownAs(std::function<void(W *)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance()); // freed with the application at the latest
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<W *>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(t);
                return;
            }
    });
    timer->start();
}

// Rejects a dialog still open when the test's look at it ends, a failed assertion included
// (a dialog left open would hold the test in its modal loop).
struct DialogClosing
{
    QDialog *dialog;
    ~DialogClosing()
    {
        if (dialog->isVisible())
            dialog->reject();
    }
};

// The first visible button under `root` whose text (without '&') contains `text`.
QAbstractButton *findButton(QWidget *root, const QString &text);

// Clicks the button of `root` whose text contains `text`; false if none is there or it is disabled.
bool clickButton(QWidget *root, const QString &text);

// Shows `w` at the given size and waits until it is exposed, so layouts have settled.
void showSized(QWidget *w, int width, int height);

// What is wrong with the visible push buttons of `panel`, one line each (empty when all is
// well): a caption wider than the room the style leaves for it inside the button, a button
// reaching past the panel's edges, two buttons overlapping.
QStringList buttonPanelFaults(QWidget *panel);

// Grabs `w` to <test output folder>/<name>.png and returns the file path.
QString grabToPng(QWidget *w, const QString &name);

// True when `w` has the focus, or is its window's focus child while the window waits to be
// activated: window activation is asynchronous and late on a loaded machine.
bool holdsFocus(const QWidget *w);

// Types `text` into `edit` as the input method delivers Chinese text: the edit takes the focus
// and gets one commit. With `replace`, a line edit's text is selected first, so that the commit
// replaces it.
void commitText(QWidget *edit, const QString &text, bool replace = true);

// Erases the text of a line edit as the user does (all selected, Backspace): the focus stays
// in it and the edit holds the change still unwritten, as it does until it is left.
void eraseText(QWidget *edit);

// The text of a line edit; "<none>" for a control that is not one (or none at all).
QString lineEditText(QWidget *w);

// Processes pending events, including deferred deletes.
void processEvents(int times = 3);

} // namespace testhelpers
