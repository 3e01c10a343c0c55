#pragma once
#include "registers/fields/FieldEditFormUnit.h"

#include <functional>

class QLabel;
class TDataSetUpdateObject;
class TQX3DLabel;
class TQXDBEdit;
class TQXPanelButton;
class TSelectClientRegionForm;

// "客户资料录入编辑窗口": one client of its opener's list (the register's or the picker's),
// laid out from SYS_CLIENT_FIELD_TABLE, with the region header, the points box and the status
// strip. The opener sets the public fields, shows it modally and frees it; the pickers and
// update objects stay the opener's.
class TEditClientForm : public TFieldEditForm
{
    Q_OBJECT
public:
    explicit TEditClientForm(QWidget *owner = nullptr);
    ~TEditClientForm() override;

    QWidget *Panel4;       // the header strip
    TQX3DLabel *Label24;   // the region's full name
    QLabel *IntegralLabel; // "客户积分"
    TQXDBEdit *QXDBEdit_CLIENT_INTEGRAL;
    QLabel *StatusStrip;
    TQXPanelButton *button_Change; // "数据更改"

    bool OpenForAdd = false;
    bool OpenForEdit = false;
    // The region of new clients; a region chosen here is kept for later adds.
    QString RegionId;
    TSelectClientRegionForm *RegionPicker = nullptr;
    // The employee in charge: true with the picked name.
    std::function<bool(QString &name)> EmployeePicker;
    TDataSetUpdateObject *StatusUpdate = nullptr;
    TDataSetUpdateObject *RowUpdate = nullptr;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void PickFieldValue(const QString &fieldName) override;

    void PickRegion();
    void ChooseClientKind();
    void PickEmployee();
    void ShowStatusStrip();
    void ShowRegionHeader();
    void DSStateChange();

private:
    void CentreOnMainWindow();
    void UseRowUpdate();
    QString CurrentRegion() const;
};
