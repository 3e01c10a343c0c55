#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXBaseFormUnit.h"

class TQXDBEdit;
class TQXNDBGrid;

// The product units window: the units with the decimals of quantities in each, listed in a
// grid above the edit panel.
class TEndproductUnitForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TEndproductUnitForm(QWidget *owner = nullptr);
    ~TEndproductUnitForm() override;

    TQXNDBGrid *DBGrid;
    TQXDBEdit *UnitEdit, *DecimalEdit, *NoteEdit;

    void FormCreate();
    void FormShow() override;
    void QueryBeforePost(TDataSet *dataSet);
    void button_deleteClick(QObject *sender) override;

private:
    TFieldsDataArray m_fields;
    TInsertDataArray m_insert;
    TEditDataArray m_edit;
    TCheckDataArray m_checks;
};
