#pragma once
#include "shell/backup/BackupRestoreUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class TQXButton;
class TQXMain;

// A picture or a text on an icon panel that runs a menu item when double-clicked.
class TIconLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void doubleClicked();
protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The application's main window: menus, tool bar, the five big buttons with their icon
// panels, the status bar with today's date, and every command that opens a program window.
// Created before the logon (FormCreate reads the company and the settings), shown after it
// (FormShow: panels by user, the backup offer, the stock reminders).
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // False when creation found another running copy: the program ends.
    bool Created() const { return m_created; }

    TQXMain *QXMain = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QMenuBar *MainMenu = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *PanelMain = nullptr;
    QWidget *PanelShow = nullptr;
    QWidget *ButtonColumn = nullptr;
    QList<TQXButton *> BigButtons;  // QXButton1 ... QXButton5
    QList<QWidget *> IconPanels;    // PanelSell, PanelStock, PanelIntOut, PanelEndProduct, PanelBase
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QTimer *Timer = nullptr;

    void FormCreate();
    void FormShow();
    void ArrangePanels();
    void ShowPanel(int n);
    void TimerTimer();
    // The icon panel brought to the front by ShowPanel (1 to 5).
    int CurrentPanel() const { return m_currentPanel; }

    // Hides or shows the sale receipt and purchase payment items by the two payment modes.
    void ApplyPaymentModes();

    // True (refuse) while the old-data deletion window is open, after its message.
    bool CanOpenChildWindow();
    // Runs the menu item with this caption as choosing it does (icons, links, tool buttons).
    void RunMenuItem(const QString &caption);
    // The program-window rule for one row of the table.
    void OpenProgramWindow(const TProgramWindowInfo &info);

    QAction *MenuItem(const QString &caption) const { return m_items.value(caption); }
    QToolButton *ToolButton(const QString &hint) const;
    // The icon and its caption, or the link, with this text on panel n (1 to 5).
    TIconLabel *PanelIcon(int panel, const QString &caption) const;
    TIconLabel *PanelLink(int panel, const QString &caption) const;

    // The system commands.
    void UserClick();
    void PasswordChangeClick();
    void BackupClick();
    void RestoreClick();
    void DeleteDataClick();
    void DataRebuildClick();
    void SetAutoIDClick();
    void AboutClick();
    // The hidden appearance items: input method, background picture, main window colour.
    void N35Click();
    void N5Click();
    void N44Click();
    // The colour dialog of N44Click; replaceable (tests). Invalid when cancelled.
    std::function<QColor(const QColor &current)> ChooseColor;

    // The backup procedures with what the main window owns.
    TBackupRestore &BackupRestore() { return *m_backup; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class BackupServices;
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void buildStatusBar();
    QWidget *buildIconPanel(int index);
    void addItem(QMenu *menu, const QString &caption, std::function<void()> handler);
    void addProgramItem(QMenu *menu, const TProgramWindowInfo &info);
    void iconDoubleClicked(const QString &caption, QObject *lockProbe);
    void setItemVisible(const QString &caption, bool visible);
    // Opens a system window of the registry by steps 4, 6 and 7 of the rule.
    void openSystemWindow(const QString &formKey, const QString &caption,
                          std::function<void()> handler);
    // Runs a system window of the registry modally and frees it; false when it is missing.
    bool runModal(const QString &formKey);
    // Step 6 of the rule: through the window's framework component when it has one.
    void showChild(QWidget *window, bool notOnTop);
    void showStockReminders();

    QHash<QString, QAction *> m_items;
    QHash<QString, QAction *> m_separators; // the separator before an item
    QList<QToolButton *> m_toolButtons;
    QList<TIconLabel *> m_icons[5];
    QList<TIconLabel *> m_iconCaptions[5];
    QList<TIconLabel *> m_links[5];
    std::unique_ptr<BackupServices> m_services;
    std::unique_ptr<TBackupRestore> m_backup;
    int m_currentPanel = 0;
    bool m_created = false;
    bool m_shown = false;
};

// Makes the main window (its creation connects the database and reads the settings);
// nullptr when another copy of the program runs.
QWidget *CreateMainForm();
