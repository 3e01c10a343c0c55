#pragma once
#include "shell/codetables/CodeListFormUnit.h"

class TQXDBComboBox;
class TQXDBEdit;
class TQXLDBComboEdit;

// The money decimals window: per window key the decimals of money amounts, the rounding rule
// and the default tax rate. The keys come with the database; rows are only edited.
class TDecimalForm : public TCodeListForm
{
    Q_OBJECT
public:
    explicit TDecimalForm(QWidget *owner = nullptr);

    TQXDBEdit *FormNameEdit, *DecimalEdit;
    TQXLDBComboEdit *TaxEdit; // the rate, with "%" behind it
    TQXDBComboBox *RoundCombo;

    void FormCreate();
    void QueryBeforePost(TDataSet *dataSet) override;
    // While a row is edited only Enter moves between the controls, not the arrow keys.
    void DSStateChange();
};
