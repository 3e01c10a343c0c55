#include "platform/ui/Application.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QtDebug>

namespace ui {

namespace {

Application::ExceptionHandler &installedHandler()
{
    static Application::ExceptionHandler handler;
    return handler;
}

void defaultHandler(QObject *, const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    showMessage(nullptr, QApplication::applicationDisplayName(), base::exceptionMessage(e),
                MessageIcon::Error);
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // A control that takes the focus makes its input-method name the active one.
    connect(this, &QApplication::focusChanged, this,
            [](QWidget *, QWidget *now) { noteFocusEntered(now); });
}

Application::~Application() = default;

bool installChineseQtTexts(const QString &folder)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Dates, sizes and file kinds in Qt's own dialogs. The program's own number and date texts
    // never ask the default locale (textformat writes and reads them itself).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The file dialogs' sizes and dates follow the default locale, not the desktop's; the
    // kinds that Qt's translation lacks are the program's own texts.
    installFileDialogColumns();
    installOwnQtTexts();
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                           : folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

void Application::setExceptionHandler(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

Application::ExceptionHandler Application::exceptionHandler()
{
    return installedHandler();
}

void Application::handleException(QObject *sender, const std::exception &e)
{
    // Copied, so a handler that replaces itself while it runs stays valid.
    ExceptionHandler handler = installedHandler();
    try {
        if (handler)
            handler(sender, e);
        else
            defaultHandler(sender, e);
    } catch (const std::exception &inner) {
        qWarning("The application exception handler raised %s: %s",
                 qPrintable(base::exceptionClassName(inner)),
                 qPrintable(base::exceptionMessage(inner)));
    } catch (...) {
        qWarning("The application exception handler raised an unknown exception");
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (event)
            event->ignore();
        handleException(receiver, e);
    } catch (...) {
        if (event)
            event->ignore();
        handleException(receiver, Exception(QStringLiteral("Unknown exception")));
    }
    return false;
}

} // namespace ui
