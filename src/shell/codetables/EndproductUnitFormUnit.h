#pragma once
#include "shell/codetables/CodeListFormUnit.h"

class TQXDBEdit;

// The product units window: the units with the decimals of quantities in each, listed in a
// grid above the edit panel.
class TEndproductUnitForm : public TCodeListForm
{
    Q_OBJECT
public:
    explicit TEndproductUnitForm(QWidget *owner = nullptr);

    TQXDBEdit *UnitEdit, *DecimalEdit, *NoteEdit;

    void QueryBeforePost(TDataSet *dataSet) override;
    void button_deleteClick(QObject *sender) override;
};
