#pragma once
#include <QDateTime>
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;
class TErrorMsgForm;

// The repair window "数据修复管理窗口": copies the database folder to a folder the user
// chooses, then verifies and rebuilds every table (TDataRepair). Opened modally by the main
// window for administrators, while no other program window is open.
class TDataRebuildForm : public QDialog
{
public:
    explicit TDataRebuildForm(QWidget *parent = nullptr);

    // The folder chooser; empty when cancelled. Defaults to the installed TOpenDirDialog, or the
    // system's folder dialog.
    std::function<QString()> ChooseFolder;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // Called with the error text window before it is shown modally (for tests and the log).
    std::function<void(TErrorMsgForm *)> BeforeErrorWindow;

    void FormShow();
    void Button_okClick();
    void Button_CloseClick();
    bool BackupBeforeRepair();
    void RepairTables();

    // Where the last copy went (empty before one succeeded).
    QString LastBackupFolder() const { return m_lastBackup; }

    QLabel *WarningLabel = nullptr;
    QFrame *Panel = nullptr;
    QLabel *ExplainLabel = nullptr;
    QLabel *ProgressLabel = nullptr;
    QProgressBar *PBProgressBar = nullptr;
    QPushButton *Button_ok = nullptr;
    QPushButton *Button_Close = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProgress(bool shown);
    QString m_lastBackup;
};
