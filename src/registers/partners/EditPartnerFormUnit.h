#pragma once
#include "registers/fields/FieldEditFormUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "registers/partners/PartnerMemberUnit.h"

#include <functional>

class QLabel;
class TDataSetUpdateObject;
class TQX3DLabel;
class TQXDBEdit;
class TQXPanelButton;

// The edit window of one partner of its opener's list (the register's or the picker's), laid
// out from the partner's field configuration, with the region header and the status strip;
// the client's also shows its points and picks its kind. The opener sets the public fields,
// shows it modally and frees it; the pickers and update objects stay the opener's.
class TEditPartnerForm : public TFieldEditForm
{
    Q_OBJECT
public:
    TEditPartnerForm(const TPartnerMember &partner, QWidget *owner = nullptr);
    ~TEditPartnerForm() override;

    const TPartnerMember &Partner;

    QWidget *Panel4;       // the header strip
    TQX3DLabel *Label24;   // the region's full name
    QLabel *IntegralLabel = nullptr; // "客户积分" (clients)
    TQXDBEdit *QXDBEdit_CLIENT_INTEGRAL = nullptr;
    QLabel *StatusStrip;
    TQXPanelButton *button_Change = nullptr; // "数据更改" (clients)

    bool OpenForAdd = false;
    bool OpenForEdit = false;
    // The region of new partners; a region chosen here is kept for later adds.
    QString RegionId;
    TSelectCodeTreeForm *RegionPicker = nullptr;
    // The employee in charge: true with the picked name.
    std::function<bool(QString &name)> EmployeePicker;
    TDataSetUpdateObject *StatusUpdate = nullptr;
    TDataSetUpdateObject *RowUpdate = nullptr;
    // Whose delete refusals the delete keeps: the opener's.
    TPartnerWindow Opener = TPartnerWindow::Register;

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
    void ChooseClientKind(); // clients
    void PickEmployee();
    void ShowStatusStrip();
    void ShowRegionHeader();
    void DSStateChange();

private:
    QString RegionKey() const { return Partner.RegionKey(); }
    void UseRowUpdate();
    QString CurrentRegion() const;
};

// "客户资料录入编辑窗口"
class TEditClientForm : public TEditPartnerForm
{
    Q_OBJECT
public:
    explicit TEditClientForm(QWidget *owner = nullptr);
};

// "厂商资料录入编辑窗口"
class TEditProviderForm : public TEditPartnerForm
{
    Q_OBJECT
public:
    explicit TEditProviderForm(QWidget *owner = nullptr);
};
