#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectClientRegionForm;
class TSelectEmployeeForm;
class TUpdateSQL;
using TTreeNode = class QTreeWidgetItem;
struct TCellAttr;
struct TGridDrawState;
class TField;

// "客户资料录入编辑窗口": the clients of QX_CLIENT_TABLE under the client region tree, found,
// added and edited through the client edit window, approved, moved and deleted; its columns,
// find fields and sort choices come from SYS_CLIENT_FIELD_TABLE.
class TClientForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TClientForm(QWidget *owner = nullptr);
    ~TClientForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow;
    QWidget *Panel6;
    QWidget *Panel3;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton5, *SpeedButton7,
        *SpeedButton8, *SpeedButton6;
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TQXQuery> QyClientRegion;
    std::unique_ptr<TQXQuery> QyClientKindName;
    std::unique_ptr<TQXQuery> QyFieldName;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TSelectClientRegionForm> RegionPicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;

    QString RegionCode, RegionName, LoadedCode;
    TSqlCondition FindCondition;
    QString FindText;
    QStringList SortCaptions, SortFields;
    bool Creating = true;
    bool AutoClientId = false;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    void ArrangeListFields();
    void BuildFieldDescriptions();
    void ReloadList();
    static void PublishFieldCaption(const QString &fieldName, const QString &caption);
    void QXTreeViewChange(TTreeNode *node);

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void DBGrid1DblClick();
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override; // 移动
    void button_checkClick(QObject *sender) override;  // 审核
    void button_findClick(QObject *sender);
    void Button_OtherClick(QObject *sender);           // 设 置
    void DBGrid1ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);
    void DSStateChange();
    // The employee in charge from the employee picker (kept once made); true on a choice.
    bool PickEmployee(QString &name);

private:
    enum class Command { Add, Edit, DoubleClick };
    // The guards of add, edit and double click; true when the command may go on.
    bool Guard(Command command);
    void OpenEditWindow(bool add);
    TSelectClientRegionForm *Picker();
    TTreeNode *m_selected = nullptr;
};
