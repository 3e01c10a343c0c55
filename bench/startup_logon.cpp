// Time from the start of the program to the logon dialog on the screen, on an installed
// database with 10,000 products and one administrator, with the real main window. The splash
// keeps the dialog back for its 3000 ms; the figure that counts is the time beyond it. Runs the
// sequence once with the real 3000 ms splash and several times with no splash wait (the work
// alone), each on the same database in the same process. It runs in a runtime folder of its
// own, so a copy of the program that is running (which holds the one-copy lock) does not stop
// its main window.
#include "BenchSize.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Install.h"
#include "platform/os/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/users/PasswordUnit.h"
#include "shell/startup/StartupUnit.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kProducts = 10000; // 200 under --smoke

// The texts of the message boxes of the last run.
QStringList messages;

// Answers every box with its escape answer, so nothing waits for a person.
class QuietResponder : public ui::MessageResponder
{
public:
    ui::MessageAnswer respond(const ui::MessageRequest &r) override
    {
        messages << r.text;
        return ui::escapeAnswer(r.buttons);
    }
};

// Notes the moment the logon dialog is shown, then cancels it; any other dialog that shows is
// named and cancelled too.
class LogonWatch : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    qint64 shownAt = -1;
    QStringList others;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *logon = qobject_cast<TLogonForm *>(watched)) {
                if (shownAt < 0)
                    shownAt = clock->elapsed();
                QTimer::singleShot(0, logon, [logon] { logon->reject(); });
            } else if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                others << QString::fromLatin1(dialog->metaObject()->className()) + QLatin1Char(' ')
                              + dialog->windowTitle();
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void fillDatabase()
{
    db::Database &db = db::Database::instance();
    db.open();
    db::Transaction tx;
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
            "VALUES ('A001', '张三', :PW, '是', '有效')",
            {{"PW", HashPassword("secret")}});
    db::Statement st = db.prepare(
        "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, "
        "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
        "ENDPRODUCT_COST_PRICE, ENDPRODUCT_SELL_PRICE, ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER) "
        "VALUES (:R, '01', :ID, :NAME, '', '个', 1.5, 2.5, 10, 20)");
    for (int i = 0; i < kProducts; ++i) {
        st.bind("R", QStringLiteral("E%1").arg(i, 10, 10, QLatin1Char('0')));
        st.bind("ID", QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
        st.bind("NAME", QStringLiteral("产品%1").arg(i));
        st.exec();
        st.reset();
    }
    tx.commit();
    db.close();
}

// Milliseconds from the start to the logon dialog shown; -1, after saying why, when the sequence
// went another way.
qint64 runOnce(int splashMs)
{
    QElapsedTimer clock;
    LogonWatch watch;
    watch.clock = &clock;
    qApp->installEventFilter(&watch);
    TStartupOptions options;
    options.splashMs = splashMs;
    messages.clear();
    clock.start();
    const TStartupResult result = RunStartupSequence(options);
    qApp->removeEventFilter(&watch);
    if (watch.shownAt < 0 || result.enrolment || result.outcome != TStartupOutcome::DialogRefused) {
        std::fprintf(stderr, "logon not reached: outcome %d, enrolment %d, dialogs [%s], "
                     "messages [%s]\n", int(result.outcome), int(result.enrolment),
                     qPrintable(watch.others.join(", ")), qPrintable(messages.join(" | ")));
        return -1;
    }
    return watch.shownAt;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::takeSmoke(argc, argv);
    kProducts = bench::sized(smoke, kProducts, 200);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    QTemporaryDir runtime; // private (0700), as a runtime folder must be
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath("alias.ini")));
    os::setRegistryFile(dir.filePath("registry.ini"));
    ui::Application app(argc, argv);
    QuietResponder quiet;
    ui::setMessageResponder(&quiet);

    QString log;
    QTextStream out(&log);
    if (db::runInstallation(dir.path(), QStringLiteral(DUZAZOR_SCHEMA_DIR), out) != 0) {
        std::fprintf(stderr, "installation failed:\n%s\n", qPrintable(log));
        return 1;
    }
    fillDatabase();
    SetMainFormFactory(CreateMainForm);

    const int splashMs = bench::sized(smoke, 3000, 200);
    const qint64 withSplash = runOnce(splashMs);
    std::vector<qint64> work;
    for (int i = 0; i < bench::sized(smoke, 7, 2); ++i)
        work.push_back(runOnce(0));
    std::sort(work.begin(), work.end());
    std::printf("products: %d\n", kProducts);
    std::printf("start to logon shown, real splash: %lld ms (%lld ms beyond the %d ms; target "
                "within 300 ms)\n",
                static_cast<long long>(withSplash), static_cast<long long>(withSplash - splashMs),
                splashMs);
    std::printf("start to logon shown, no splash wait: median %lld ms, min %lld ms, max %lld ms"
                " (target < 300 ms)\n",
                static_cast<long long>(work[work.size() / 2]), static_cast<long long>(work.front()),
                static_cast<long long>(work.back()));
    ui::setMessageResponder(nullptr);
    return withSplash >= 0 && work.front() >= 0 ? 0 : 1;
}
