#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXBaseFormUnit.h"

class TQXDBComboBox;
class TQXDBEdit;
class TQXLDBComboEdit;
class TQXNDBGrid;

// The money decimals window: per window key the decimals of money amounts, the rounding rule
// and the default tax rate. The keys come with the database; rows are only edited.
class TDecimalForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TDecimalForm(QWidget *owner = nullptr);
    ~TDecimalForm() override;

    TQXNDBGrid *DBGrid;
    TQXDBEdit *FormNameEdit, *DecimalEdit;
    TQXLDBComboEdit *TaxEdit; // the rate, with "%" behind it
    TQXDBComboBox *RoundCombo;

    void FormCreate();
    void FormShow() override;
    void QueryBeforePost(TDataSet *dataSet);
    // While a row is edited only Enter moves between the controls, not the arrow keys.
    void DSStateChange();

private:
    TFieldsDataArray m_fields;
    TInsertDataArray m_insert;
    TEditDataArray m_edit;
    TCheckDataArray m_checks;
};
