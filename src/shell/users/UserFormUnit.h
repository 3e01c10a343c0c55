#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TDataSource;
class TFindSimpleFormDialog;
class TPrevForm;
class TQXDBComboBox;
class TQXDBEdit;
class TQXDBLookupComboBox;
class TQXDBLookupListBox;
class TQXNDBGrid;
class TQXPageControl;
class TQXQuery;
namespace report {
class DataSetSource;
class Report;
}

// "用户管理": the administrator keeps the users of SYS_USER_TABLE on the list page and grants
// each user the rights per program on the rights page, each box written as it is ticked.
// A new user starts with the initial password of the setting, stored hashed; an administrator
// is neither disabled nor deleted; a deleted user takes his rights and layout rows along.
class TUserForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TUserForm(QWidget *owner = nullptr);
    ~TUserForm() override;

    TQXPageControl *PageControl1;
    QWidget *TabSheet1; // "用户列表"
    QWidget *TabSheet2; // "用户权限"
    TQXDBEdit *QXDBEdit1;          // USE_ID
    TQXDBEdit *QXDBEdit2;          // USE_NAME
    TQXDBComboBox *QXDBComboBox1;  // STOP_RIGHT
    TQXDBEdit *QXDBEdit3;          // NOTE
    TQXNDBGrid *DBGrid1;

    TQXDBLookupListBox *QXDBListBoxUser;
    TQXDBLookupComboBox *QXDBComboBoxCompose;
    TQXDBLookupListBox *QXDBListBoxProgram;
    QWidget *RightsPanel;
    QPushButton *Button_All;    // "全选"
    QPushButton *Button_Invert; // "反选"
    QGroupBox *RightsBox;       // "权限"
    QCheckBox *CB1, *CB2, *CB3, *CB4, *CB5, *CB6;

    std::unique_ptr<TQXQuery> SYS_COMPOSE_TABLEQuery;
    std::unique_ptr<TQXQuery> SYS_PROGRAM_TABLEQuery;
    std::unique_ptr<TDataSource> SYS_COMPOSE_TABLESource;
    std::unique_ptr<TDataSource> SYS_PROGRAM_TABLESource;
    TFindSimpleFormDialog *FindSimpleFormDialog1;

    // The user, group and program whose rights the boxes show.
    QString UserId;
    QString GroupId;
    QString ProgramId;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void PageControl1Change();

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);

    void QueryBeforePost(TDataSet *dataSet);
    void DSStateChange();

    void QXDBListBoxUserClick();
    void QXDBListBoxProgramClick();
    void QXDBComboBoxComposeClick();
    void CheckSelect();
    void checked_cancel();
    void checked_enabled();
    // A box changed by the user, 全选 or 反选.
    void CheckBoxClick(QCheckBox *box);
    void Button_AllClick();
    void Button_InvertClick();

    bool RightsShown() const { return m_shown; }
    // The preview of the last print, while it is open.
    TPrevForm *Preview() const;

private:
    void TrimKeyFields();
    void MarkCurrentUser();
    bool WriteRight(QCheckBox *box, bool granted); // false when nothing was written
    void RunFilling(const std::function<void()> &fill);

    TFieldsDataArray m_fields;
    TInsertDataArray m_insert;
    TEditDataArray m_edit;
    TCheckDataArray m_checks;
    bool m_userClicked = false;
    bool m_programClicked = false;
    bool m_shown = false;
    bool m_filling = false;
    std::unique_ptr<report::Report> m_report;
    std::unique_ptr<report::DataSetSource> m_reportSource;
    QPointer<TPrevForm> m_preview;
    QString m_initialPassword; // of the user being added
};
