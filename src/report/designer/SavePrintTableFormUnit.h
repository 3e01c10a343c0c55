#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "报表模板标题录入编辑选择窗口": the title of a template saved into the database.
class TSavePrintTableForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSavePrintTableForm(QWidget *parent = nullptr);
    // The title as typed (blanks kept).
    QString Title() const;
    void Button_OKClick();

    QLineEdit *QXEdit1;
    QPushButton *Button_OK, *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;
};

#include "report/chooser/SelectPrintTableFormUnit.h"

class QTableWidget;

// "报表模板资料录入编辑窗口": the stored templates of one report key and kind, to open one,
// rename one or delete one (its row and content together).
class TSavePrintTableEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSavePrintTableEditForm(QWidget *parent = nullptr);

    // Inputs.
    QString ReportKey, PrintType, TemplateFolder, TemplateTable;

    void Reload();
    const QList<TPrintTemplateRow> &Rows() const { return m_rows; }
    // The current row (valid after OK).
    TPrintTemplateRow CurrentRow() const;
    bool Editing() const { return m_editing; }

    void Button_OKClick();
    void Button_EditClick();
    void Button_DeleteClick();
    void Button_SaveClick();
    void Button_CancelClick();

    QLineEdit *QXDBEdit1;
    QTableWidget *DBGrid;
    QPushButton *Button_OK, *Button_Edit, *Button_Delete, *Button_Save, *Button_Cancel, *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setEditing(bool editing);
    void showCurrent();
    QList<TPrintTemplateRow> m_rows;
    bool m_editing = false;
};
