#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "选择要保存的目录": a drive list, the folder list of the current folder (its parents from the
// root down, then its sub-folders) and the chosen folder's full path in Edit1.
class TDirOpenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDirOpenForm(QWidget *parent = nullptr);

    QToolButton *SpeedButton1;
    QComboBox *DriveComboBox1;
    QListWidget *DirectoryListBox1;
    QLineEdit *Edit1;
    QPushButton *button_ok;
    QPushButton *button_close;

    // Shows `folder` in the folder list with itself selected.
    void SetDirectory(const QString &folder);
    QString Directory() const;

    void FormShow();
    void DirectoryListBox1Change();
    void SpeedButton1Click();
    void button_okClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Fill(const QString &folder);
};
