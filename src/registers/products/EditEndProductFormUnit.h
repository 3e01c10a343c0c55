#pragma once
#include "registers/fields/FieldEditFormUnit.h"

class QPushButton;
class TQX3DLabel;
class TQXPanel;
class TSelectEndproductTypeForm;

// "产品资料录入编辑窗口": one product of the register's data set at a time, laid out from
// SYS_ENDPRODUCT_FIELD_TABLE, with the type banner and the type choice, the unit list, the
// cost-price and initial-stock dialogs behind the price and stock edits, and the checks of a
// save. The register sets the public fields, shows it modally and frees it.
class TEditEndProductForm : public TFieldEditForm
{
    Q_OBJECT
public:
    explicit TEditEndProductForm(QWidget *owner = nullptr);
    ~TEditEndProductForm() override;

    QWidget *Panel4;      // the banner strip
    TQXPanel *QXPanel1;
    TQX3DLabel *Label240; // the full name of the product's type
    QPushButton *Button_Type;

    // The type a new product gets when the current one has none.
    QString TypeId = QStringLiteral("G001");
    // The register's type picker (it owns it).
    TSelectEndproductTypeForm *TypePicker = nullptr;
    bool AddOnShow = false;
    bool EditOnShow = false;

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
    void Button_TypeClick();
    void PickFieldValue(const QString &fieldName) override;
    // The unit list from the button (`always`) or on Enter; true when the focus is to stay.
    bool ChooseUnit(bool always);
    void DSStateChange();
    void FormClose() override;

private:
    void ShowBanner();
    void ApplyButtonRule();
    void SetCheckFocus(QWidget *duplicate, QWidget *unit);
};
