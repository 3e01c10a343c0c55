// Every program window of the main window opened from its menu item on a fresh installation,
// before any bill, partner or setting exists and before any other window: it opens without a
// message, the layout rows it writes on first use are the same whichever window wrote them,
// opening it again writes nothing more, and its print on the empty list ends in "没有数据记录"
// or nothing, never in another message.
#include "report/template/FreshInstallation.h"

#include "component/dialogs/SelectItemFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewFormUnit.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

class FreshOpenOrderTest : public FreshInstallationTest
{
protected:
    QStringList tables(const QString &like)
    {
        QStringList names;
        db::Statement s = db.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ? ORDER BY name"));
        s.bindValues({like});
        while (s.step())
            names << s.text(0);
        return names;
    }
    // The rows of every table, counted.
    QMap<QString, qint64> counts()
    {
        QMap<QString, qint64> m;
        for (const QString &t : tables(QStringLiteral("%")))
            m[t] = db.value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toLongLong();
        return m;
    }
    // A layout table's fields: name, caption, type and place, in their order. (The widths are
    // each window's own: the sale windows give the client kind 50, the register 20.)
    QString dump(const QString &table)
    {
        QStringList rows;
        db::Statement s = db.prepare(QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                                    "FIELD_ORDER FROM \"%1\" ORDER BY FIELD_ORDER, FIELD_NAME")
                                         .arg(table));
        while (s.step())
            rows << QStringList{s.text(0), s.text(1), s.text(2), s.text(3)}.join('|');
        return rows.join('\n');
    }

    // Opens the menu item's window; what it asks at its show is answered as a user who wants
    // everything: "全部数据" in a find, "确定" in a sort order, any other dialog (the ledger's
    // month picker on an installation without months) closed. The window opened, or nullptr.
    QWidget *open(TMainForm &main, const QString &caption)
    {
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            if (!testhelpers::clickButton(d, u("全部数据")) &&
                !(qobject_cast<TSelectItemForm *>(d) && testhelpers::clickButton(d, u("确定"))))
                d->reject();
        });
        answer.start();
        QAction *item = main.MenuItem(caption);
        EXPECT_TRUE(item && item->isEnabled()) << caption.toStdString();
        if (item && item->isEnabled())
            item->trigger();
        testhelpers::processEvents();
        answer.stop();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &main && !qobject_cast<QDialog *>(w))
                return w;
        return nullptr;
    }

    // Its print pressed: the first template previewed, the preview closed; a dialog of its own
    // (a region list's choice) closed.
    static void print(QWidget *window)
    {
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
            QWidget *m = QApplication::activeModalWidget();
            if (auto *chooser = qobject_cast<TSelectPrintTableForm *>(m)) {
                chooser->Button_Preview->click();
                if (chooser->isVisible())
                    chooser->reject();
            } else if (auto *preview = qobject_cast<TPreviewForm *>(m)) {
                preview->Button_Close->click();
            } else if (auto *d = qobject_cast<QDialog *>(m)) {
                d->reject();
            }
        });
        answer.start();
        if (!testhelpers::clickButton(window, u("打印F11")))
            testhelpers::clickButton(window, u("打印[F11]"));
        testhelpers::processEvents();
        answer.stop();
    }

    static void closeAll(TMainForm &main)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &main)
                w->close();
        testhelpers::processEvents();
    }
};

TEST_F(FreshOpenOrderTest, EachWindowOpensFirstOnAFreshInstallationAndSeedsItsLayoutsOnce)
{
    // Which window first wrote each layout table, and the rows it wrote.
    QMap<QString, QPair<QString, QString>> seeded;
    const QStringList layouts = tables(QStringLiteral("SYS_%_FIELD_TABLE"));
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString &t : layouts)
        ASSERT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toInt(), 0) << t.toStdString();
    for (const TProgramWindowInfo &info : ProgramWindowTable()) {
        SCOPED_TRACE(info.MenuCaption.toStdString());
        // As on a fresh installation: no window has written its layouts yet.
        for (const QString &t : layouts)
            db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            const auto before = counts();
            auto form = mainWindow();
            boxes.clear();
            QWidget *window = open(*form, info.MenuCaption);
            EXPECT_TRUE(window);
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
            if (window && time == 1) {
                boxes.clear();
                print(window);
                for (const QString &text : boxes.texts())
                    EXPECT_EQ(text, u("没有数据记录"));
            }
            closeAll(*form);
            form->close();
            testhelpers::processEvents();
            form.reset();
            const auto after = counts();
            for (auto it = after.begin(); it != after.end(); ++it) {
                if (it.value() == before.value(it.key()))
                    continue;
                EXPECT_EQ(time, 1) << it.key().toStdString() << " grew again";
                if (!layouts.contains(it.key()))
                    continue;
                const QString rows = dump(it.key());
                if (!seeded.contains(it.key())) {
                    seeded.insert(it.key(), {info.MenuCaption, rows});
                    continue;
                }
                EXPECT_EQ(rows.toStdString(), seeded.value(it.key()).second.toStdString())
                    << it.key().toStdString() << " as written by "
                    << seeded.value(it.key()).first.toStdString();
            }
        }
    }
    // Every list's layouts were written by some window.
    for (const char *t : {"SYS_CLIENT_FIELD_TABLE", "SYS_PROVIDER_FIELD_TABLE", "SYS_ENDPRODUCT_FIELD_TABLE",
                          "SYS_SELL_MASTER_FIELD_TABLE", "SYS_STOCK_DETAIL_FIELD_TABLE",
                          "SYS_INTO_OUT_MASTER_FIELD_TABLE", "SYS_EMPLOYEE_FIELD_TABLE"})
        EXPECT_TRUE(seeded.contains(u(t))) << t;
}

} // namespace
