#pragma once
#include "registers/fields/FieldEditFormUnit.h"
#include "subrecords/quotes/QuoteMemberUnit.h"

class QPushButton;
class TQX3DLabel;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;

// The quote edit dialog of a management window: one quote of the window's own list at a time,
// laid out from the quote layout, with the partner line, the partner, type and unit pickers
// and the checks of a save. The opener sets the public fields, shows it modally and frees it.
class TEditQuoteForm : public TFieldEditForm
{
    Q_OBJECT
public:
    explicit TEditQuoteForm(const TQuoteMember &member, QWidget *owner = nullptr);
    ~TEditQuoteForm() override;

    const TQuoteMember &Member;
    QWidget *Panel4;
    TQX3DLabel *Label240;     // the partner line
    QPushButton *Button_Partner; // "厂商选择" / "客户选择"

    TDataSet *FieldQuery = nullptr;
    TDataSet *PartnerRegionQuery = nullptr;
    TDataSet *PartnerFieldQuery = nullptr;
    TSelectCodeTreeForm *RegionPicker = nullptr;
    TSelectCodeTreeForm *TypePicker = nullptr;
    TSelectEmployeeForm *EmployeePicker = nullptr;
    bool AddOnShow = false;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void Button_PartnerClick();
    void PickFieldValue(const QString &fieldName) override;
    // The unit list from the button (`always`) or on Enter; true when the focus is to stay.
    bool PickUnit(bool always);
    void PickProductType();
    void ShowPartnerLine();
    void DSStateChange();
};
