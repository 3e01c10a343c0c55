/*
 * Seeds a database and the program's global settings, then drives the register, list and edit
 * windows through their real menu items and buttons. A test calls clients() or providers(), hands
 * the register to inList() and, within that callback, the list to inEdit(). A modal window blocks
 * the click that opens it, so the callbacks are armed before the click and a flag proves
 * afterwards that they ran. The main window is created by the first register opened and shared
 * until the destructor closes it.
 */
#pragma once
// The sub-record lists as the program opens them: the main window's menu opens the client or
// provider register, whose strip buttons open the lists on the current partner.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/data/Field.h"
#include "platform/os/Registry.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "subrecords/lists/SubrecordEditFormUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"
#include "subrecords/lists/members/SubrecordListMembers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include "component/controls/QXEditUnit.h"
#include "support/MessageResponder.h"

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

// Each test starts with clients C1 and C2 and provider V1, all in region G001; rows of the lists
// themselves are left to the test.
class SubrecordTest : public FormsTest
{
protected:
    SubrecordTest()
    {
        InstallComponentDialogs();
        InstallProgramWindows();
        // Redirected before the SaveSetting() call below, so that registry data goes to the
        // fixture's folder.
        os::setRegistryFile(fixture.filePath("registry.ini"));
        // The process number keeps test programs running side by side apart: process 4242 gets the
        // name ending in -4242.
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-subrecord-test-%1").arg(QCoreApplication::applicationPid()));
        EXPECT_TRUE(SaveSetting(u8s("不自动数据备份"), u8s("是")));
        DataFolder = fixture.path();
        QDir(DataFolder).mkdir("DataFile");
        // A fixed day makes date stamps predictable; a test may move it, and the next constructor
        // sets it back.
        CurrentWorkingDate = QStringLiteral("2024-03-05");
        ResetOwnerCaptions();
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME) VALUES ('G001', '晴川商贸')");
        // Gives U01 one row per program found in SYS_PROGRAM_TABLE with all seven rights granted,
        // so that table must be filled before this runs. Tests take single rights away later
        // through the register's Rights.
        db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                "SELECT 'U01', COMPOSE_ID, PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' "
                "FROM SYS_PROGRAM_TABLE");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID) "
                "VALUES ('C1', 'K01', '乙店', 'G001'), ('C2', 'K02', '丙店', 'G001')");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID) VALUES ('V1', 'P01', '甲厂', 'G001')");
    }
    ~SubrecordTest() override
    {
        // Null when the test opened no register.
        if (main) {
            for (TPartnerForm *open : main->findChildren<TPartnerForm *>())
                if (open->isVisible())
                    open->close();
            testhelpers::processEvents();
            main->close();
        }
        // Destroyed before the globals below are cleared, so that closing code still sees a valid
        // DataFolder.
        main.reset();
        testhelpers::processEvents();
        DataFolder.clear();
        os::setRegistryFile(QString());
        IsAdministrator = false;
    }

    // Declared before main and therefore destroyed after it. Texts pile up over the whole test
    // unless it calls clear().
    testhelpers::MessageResponder boxes;
    std::unique_ptr<TMainForm> main;

    // The register of the menu item, standing on `record`.
    TPartnerForm *openRegister(const char *menuCaption, const char *recordKey, const char *record)
    {
        // Built once, at first use, so a test can still insert rows or set IsAdministrator before
        // the main window exists.
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
        // A register already open is closed first: the menu opens one at a time.
        for (TPartnerForm *open : main->findChildren<TPartnerForm *>())
            if (open->isVisible()) {
                open->close();
                testhelpers::processEvents();
            }
        // Armed before trigger(), because a modal dialog raised while the register opens would
        // otherwise hold up the call.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        QAction *item = main->MenuItem(u8s(menuCaption));
        EXPECT_TRUE(item && item->isEnabled()) << menuCaption;
        // EXPECT only records the failure, and ASSERT cannot be used in a function returning a
        // value, so null is returned by hand; inList() stops on it.
        if (!item)
            return nullptr;
        item->trigger();
        testhelpers::processEvents();
        TPartnerForm *form = nullptr;
        // Hidden registers are passed over, since a closed one may still be a child of the main
        // window.
        for (TPartnerForm *open : main->findChildren<TPartnerForm *>())
            if (open->isVisible())
                form = open;
        EXPECT_TRUE(form) << boxes.texts().join('|').toStdString();
        if (form) {
            // The lists open on the current row: clients("C2") puts the register on client K02
            // before a strip button is clicked.
            EXPECT_TRUE(form->Query->Locate(QString::fromLatin1(recordKey), QString::fromLatin1(record)));
        }
        return form;
    }
    TPartnerForm *clients(const char *record = "C1")
    {
        return openRegister("客户资料录入编辑", "CLIENT_RECORD_ID", record);
    }
    TPartnerForm *providers() { return openRegister("厂商资料录入编辑", "PROVIDER_RECORD_ID", "V1"); }

    // `work` in the list the register's strip button opens; then the list closes.
    void inList(TPartnerForm *form, const char *button, const std::function<void(TSubrecordListForm &)> &work)
    {
        // These ASSERTs return from inList() only. The test goes on without `work` having run, so
        // its later checks may fail as well.
        ASSERT_TRUE(form);
        QPushButton *strip = form->StripButton(QString::fromLatin1(button));
        ASSERT_TRUE(strip && strip->isEnabled()) << button;
        bool ran = false;
        whenModalShownAs<TSubrecordListForm>([&](TSubrecordListForm *list) {
            testhelpers::processEvents();
            // A failed ASSERT in `work` returns just from `work`, so the list is still closed
            // below and the blocked click can end.
            work(*list);
            ran = true;
            list->done(QDialog::Rejected);
        });
        strip->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(strip->isEnabled());
    }

    // `work` in the edit window that `button` of the list opens.
    static void inEdit(TSubrecordListForm &list, QWidget *button,
                       const std::function<void(TSubrecordEditForm &)> &work)
    {
        bool ran = false;
        whenModalShownAs<TSubrecordEditForm>([&](TSubrecordEditForm *w) {
            testhelpers::processEvents();
            work(*w);
            ran = true;
            // A row still being typed, for example after a refused save, is dropped here so that
            // the window closes from the browse state. Tests that need the row must save it inside
            // `work`.
            if (w->EditDataSet->State() == dsEdit || w->EditDataSet->State() == dsInsert)
                w->EditDataSet->CancelData();
            w->button_close->click();
        });
        // The cast is unchecked: `button` must really be a TQXPanelButton.
        static_cast<TQXPanelButton *>(button)->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        Q_UNUSED(list);
    }

    // Answers the next status window with `status`.
    static void chooseStatus(const char *status)
    {
        // Must be called before the click that opens the status window. The lambda keeps the bare
        // pointer, so `status` has to live until then, as a literal does.
        whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
            d->QXComboBox1->setCurrentText(u8s(status));
            d->Button_ok->click();
        });
    }

    // May return a text from an earlier step; clear `boxes` first when that matters.
    QString lastBox() const { return boxes.texts().isEmpty() ? QString() : boxes.texts().last(); }
    // NULL reads as an empty string here and as 0 in count().
    std::string one(const char *sql) { return db.value(sql).toString().toStdString(); }
    qint64 count(const char *sql) { return db.value(sql).toLongLong(); }
};
