#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXChildUnit.h"

#include <QDialog>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TQXDBEdit;
class TQXDataSource;
class TQXNDBGrid;
class TQXQuery;
class TUpdateSQL;

// The value-list editor: one list of values typed before for a spare text field, in which the
// user picks a value or adds, changes and deletes values. The opener configures it with
// SetEditTable and gives it the rights of its own window.
class TSelectEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectEditForm(QWidget *owner = nullptr);
    ~TSelectEditForm() override;

    QLabel *Label1;
    TQXDBEdit *QXDBEdit1;
    QLineEdit *QXEdit1;
    TQXNDBGrid *DBGrid;
    QPushButton *button_Ok, *button_add, *button_edit, *button_delete, *button_save,
        *button_cancel, *button_All, *button_close;
    std::unique_ptr<TQXQuery> Query;
    std::unique_ptr<TUpdateSQL> UpdateSQL1;
    std::unique_ptr<TQXDataSource> DS;
    TRightData Rights;

    // Configures the editor for one value-list table; false (nothing configured) when the
    // table and field are not one of the editable value-list tables.
    bool SetEditTable(const QString &fieldName, const QString &caption, const QString &tableName);
    void FormShow();
    void PrepareQuery();
    void PrepareDataSource();
    // The function keys; true when the key was taken.
    bool FormKeyDown(QKeyEvent *key);
    bool FormCloseQuery();
    void DSStateChange();
    void QueryAfterScroll();
    void QueryAfterPost();
    // Enter in the search edit: the rows whose value contains the typed text.
    bool QXEdit1KeyDown(QKeyEvent *key);
    void DBGridDblClick();

    void button_OkClick();
    void button_addClick();
    void button_editClick();
    void button_deleteClick();
    void button_saveClick();
    void button_cancelClick();
    void button_AllClick();
    void button_closeClick();

    // Esc and the close box go through FormCloseQuery as the close button does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Key preview: the keys of every control reach FormKeyDown first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editing() const;

    TFieldsDataArray m_fields;
    TInsertDataArray m_insert;
    TEditDataArray m_edit;
    QString m_fieldName, m_caption, m_tableName, m_selectSql;
    bool m_shown = false;
};
