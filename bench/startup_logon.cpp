// Time from the start of the program to the logon dialog on the screen, on an installed
// database with 10,000 products and one administrator, with the real main window. The splash
// keeps the dialog back for its 3000 ms; the figure that counts is the time beyond it. Runs the
// sequence once with the real 3000 ms splash and several times with no splash wait (the work
// alone), each on the same database in the same process.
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

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProducts = 10000;

// Answers every box with its escape answer, so nothing waits for a person.
class QuietResponder : public ui::MessageResponder
{
public:
    ui::MessageAnswer respond(const ui::MessageRequest &r) override
    {
        return ui::escapeAnswer(r.buttons);
    }
};

// Notes the moment the logon dialog is shown, then cancels it.
class LogonWatch : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    qint64 shownAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownAt < 0) {
            if (auto *logon = qobject_cast<TLogonForm *>(watched)) {
                shownAt = clock->elapsed();
                QTimer::singleShot(0, logon, [logon] { logon->reject(); });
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

qint64 runOnce(int splashMs)
{
    QElapsedTimer clock;
    LogonWatch watch;
    watch.clock = &clock;
    qApp->installEventFilter(&watch);
    TStartupOptions options;
    options.splashMs = splashMs;
    clock.start();
    RunStartupSequence(options);
    qApp->removeEventFilter(&watch);
    return watch.shownAt;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath("alias.ini")));
    ui::Application app(argc, argv);
    os::setRegistryFile(dir.filePath("registry.ini"));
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

    const qint64 withSplash = runOnce(3000);
    std::vector<qint64> work;
    for (int i = 0; i < 7; ++i)
        work.push_back(runOnce(0));
    std::sort(work.begin(), work.end());
    std::printf("products: %d\n", kProducts);
    std::printf("start to logon shown, real splash: %lld ms (%lld ms beyond the 3000 ms)\n",
                static_cast<long long>(withSplash), static_cast<long long>(withSplash - 3000));
    std::printf("start to logon shown, no splash wait: median %lld ms, min %lld ms, max %lld ms"
                " (target < 300 ms)\n",
                static_cast<long long>(work[work.size() / 2]), static_cast<long long>(work.front()),
                static_cast<long long>(work.back()));
    ui::setMessageResponder(nullptr);
    return withSplash >= 0 && work.front() >= 0 ? 0 : 1;
}
