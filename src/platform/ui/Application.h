#pragma once
#include <QApplication>
#include <exception>
#include <functional>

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

} // namespace ui
