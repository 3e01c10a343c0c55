// The backup and the restore run from the main window's menu on a database with a bill, a user
// and an attached document: the archive and the document copy are written where the user
// agreed, the restore brings back the rows of the backup's time, and afterwards every command
// that checks rights refuses until the program is started again.
#include "report/template/FreshInstallation.h"

#include "Fun/QXFun.h"
#include "platform/os/Registry.h"
#include "shell/main/MainFormUnit.h"
#include "shell/users/PasswordChangeFormUnit.h"
#include "shell/users/PasswordUnit.h"
#include "component/controls/QXEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

class MenuBackupRestoreTest : public FreshInstallationTest
{
protected:
    // The rows a user keeps, as text.
    QStringList rows()
    {
        QStringList out;
        for (const char *table : {"QX_STOCK_MASTER_TABLE", "QX_STOCK_MASTER_FILE_TABLE", "SYS_USER_TABLE",
                                  "SYS_RIGHT_TABLE"}) {
            db::Statement st = db.prepare(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
            while (st.step()) {
                QStringList row;
                for (int c = 0; c < st.columnCount(); ++c)
                    row << st.text(c);
                out << QLatin1String(table) + QLatin1Char(':') + row.join(QLatin1Char('|'));
            }
        }
        out.sort();
        return out;
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(MenuBackupRestoreTest, ARestoreFromTheMenuBringsBackTheBackupAndLogsTheUserOff)
{
    CurrentUserId = QStringLiteral("A001");
    CurrentUserName = u("张三");
    IsAdministrator = true;
    db.exec(u("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
              "VALUES ('U09', '李四', :P, '否', '有效')"),
            {{"P", HashPassword("864")}});
    db.exec(u("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, BROWSE_RIGHT) "
              "SELECT 'U09', COMPOSE_ID, PROGRAM_ID, '是' FROM SYS_PROGRAM_TABLE"));
    db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_DATE) VALUES ('P1', '2026-12-01')");
    db.exec(u("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME) "
              "VALUES ('P1', 'F0001', '合同')"));
    auto main = mainWindow();
    const QString bak = dir.filePath(QStringLiteral("bak"));
    ASSERT_TRUE(QDir().mkpath(bak));
    os::RegistryKey().writeString(QStringLiteral("VAZiviData"), bak + QLatin1Char('/')); // chosen earlier
    const QString files = QDir(DataFolder).filePath(QStringLiteral("DataFile"));
    ASSERT_TRUE(QDir().mkpath(files));
    {
        QFile doc(QDir(files).filePath(QStringLiteral("F0001")));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("contract");
    }
    const QStringList atBackup = rows();

    // The backup: the stored folder confirmed, the documents copied too.
    boxes.answer({ui::MessageAnswer::Yes, ui::MessageAnswer::Yes});
    main->MenuItem(u("数据备份"))->trigger();
    testhelpers::processEvents();
    const QStringList made = QDir(bak).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1) << boxes.texts().join('/').toStdString();
    const QString archive = QDir(bak).filePath(made.first());
    EXPECT_TRUE(made.first().endsWith(u("备份文件")));
    EXPECT_EQ(boxes.texts().last(), u("数据库成功备份到：") + archive);
    const QString copy = archive.chopped(4) + u("电子文档备份文件");
    EXPECT_EQ(read(QDir(copy).filePath(QStringLiteral("F0001"))), QByteArray("contract"));

    // Work after the backup.
    db.exec("DELETE FROM QX_STOCK_MASTER_TABLE");
    db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_DATE) VALUES ('P2', '2026-12-02')");
    db.exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U09'");
    ASSERT_NE(rows(), atBackup);

    // The restore: the archive picked in the file dialog, the question answered Yes.
    boxes.clear();
    QTimer pick;
    pick.setInterval(20);
    QString openedIn;
    QObject::connect(&pick, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            openedIn = d->directory().path();
            if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(archive); // typed, as a user may
            if (d->selectedFiles().value(0) == archive)
                static_cast<QDialog *>(d)->done(QDialog::Accepted);
        }
    });
    pick.start();
    boxes.answer({ui::MessageAnswer::Yes});
    main->MenuItem(u("数据恢复"))->trigger();
    testhelpers::processEvents();
    pick.stop();
    EXPECT_EQ(openedIn, bak) << archive.toStdString() << " / " << boxes.texts().join("/").toStdString();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u("如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\"") + archive
                               + u("\" 恢复数据库 ?"),
                           u("备份的数据库文件已成功恢复\r\n晴川vezevo电子文档需要手工恢复,如果要恢复晴川vezevo电子文档请将备份的晴川vezevo电子文档复制到软件安装目录下的DataFile目录里")}));
    EXPECT_EQ(rows(), atBackup);
    EXPECT_EQ(read(QDir(files).filePath(QStringLiteral("F0001"))), QByteArray("contract"));

    // Until the program is started again every command that checks rights refuses.
    const struct
    {
        const char *item, *message;
    } refused[] = {
        {"产品采购单据管理", "您没有在程序\"产品采购单据管理\"中的权限"},
        {"库存产品资料录入编辑", "您没有在程序\"库存产品资料录入编辑\"中的权限"},
        {"用户管理", "您没有在程序\"人员管理\"中的权限"},
        {"数据备份", "您没有在程序\"数据备份\"中的权限"},
        {"数据恢复", "只有系统管理员才能有恢复数据库的权限"},
        {"过时数据删除", "您没有在程序\"过时数据删除\"中的权限"},
        {"数据修复", "您没有在程序\"数据修复\"中的权限"},
    };
    for (const auto &r : refused) {
        boxes.clear();
        main->MenuItem(u(r.item))->trigger();
        testhelpers::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{u(r.message)}) << r.item;
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w != main.get()) << r.item << " opened " << w->metaObject()->className();
    }
    // The password window has no rights check; no password of any user changes through it.
    boxes.clear();
    main->MenuItem(u("用户口令修改"))->trigger();
    testhelpers::processEvents();
    QPointer<TPasswordChangeForm> change = main->findChild<TPasswordChangeForm *>();
    ASSERT_TRUE(change);
    change->QXEdit3->setText(QStringLiteral("pw"));
    change->QXEdit1->setText(QStringLiteral("new1"));
    change->QXEdit2->setText(QStringLiteral("new1"));
    change->Button_ok->click();
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{u("错误的老口令")});
    EXPECT_EQ(rows(), atBackup);
    change->close();
    testhelpers::processEvents();
    EXPECT_TRUE(main->close());
}

} // namespace
