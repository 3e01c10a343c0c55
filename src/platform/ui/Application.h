#pragma once
#include "platform/base/Exceptions.h"

#include <QApplication>
#include <QPointer>
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// The program's application object. Every event is delivered inside a try block: an exception
// that escapes a handler is passed to the installed application exception handler, so no
// exception ever crosses the Qt event loop and the program goes on. The handler that raised it
// has stopped where it raised it; an event whose handler raised is marked as ignored (so an
// exception in a close handler refuses the close).
//
// The exception is caught by the innermost event delivery: a handler that sends an event
// synchronously (setFocus, close, show) sees that event's handler stop, not itself.
class Application : public QApplication
{
    Q_OBJECT
public:
    // sender: the object the event was delivered to.
    using ExceptionHandler = std::function<void(QObject *sender, const std::exception &e)>;

    Application(int &argc, char **argv);
    ~Application() override;

    // The running application object, or nullptr when the QApplication is not ours.
    static Application *instance();

    // Installs the application exception handler (an empty function restores the default,
    // which shows nothing for EAbort and an error box with the message for everything else).
    static void setExceptionHandler(ExceptionHandler handler);
    static ExceptionHandler exceptionHandler();

    // Passes an exception to the installed handler; for code that catches on its own (before
    // the event loop runs). Never throws.
    static void handleException(QObject *sender, const std::exception &e);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Qt's own texts (the file, colour, font, print and page-setup dialogs, the standard buttons,
// the edit menus) in Chinese: Qt's translation "qtbase_zh_CN" from `folder`, installed once,
// and the default locale Chinese (China), so that their dates, sizes and file kinds read
// Chinese too, whatever the desktop's locale (the file dialogs' columns through
// installFileDialogColumns, the kinds Qt's translation lacks through installOwnQtTexts,
// FileDialogs.h). Those dialogs are then always Qt's own widgets, never the desktop's native
// ones, which would speak the desktop's language. False when the translation is not there:
// Qt's texts stay English; the locale, the columns and the program's own texts are set all
// the same.
bool installChineseQtTexts(const QString &folder = QString()); // empty: Qt's translations folder

// Wraps a handler for connect(): an exception it raises goes to the application exception
// handler at once, without unwinding through Qt's own code, which is built without exception
// support and so skips its clean-ups on the way (a few bytes lost per exception). notify()
// stays the net for handlers connected without it.
//   connect(button, &QPushButton::clicked, ui::handled(button, [this] { button_saveClick(); }));
template <typename F>
auto handled(QObject *sender, F f)
{
    return [sender = QPointer<QObject>(sender), f = std::move(f)]<typename... A>(A &&...args)
        requires std::invocable<F &, A...>
    {
        try {
            std::invoke(f, std::forward<A>(args)...);
        } catch (const std::exception &e) {
            Application::handleException(sender.data(), e);
        } catch (...) {
            Application::handleException(sender.data(),
                                         Exception(QStringLiteral("Unknown exception")));
        }
    };
}

} // namespace ui
