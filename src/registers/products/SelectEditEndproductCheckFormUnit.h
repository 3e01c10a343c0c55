#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "registers/products/StockTakeArithmeticUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QHash>
#include <memory>

class TFindFormDialog;
class TQX3DLabel;
class TQXDBComboEdit;
class TQXDBEdit;
class TSelectEmployeeForm;

// "库存产品盘点资料录入编辑窗口": the stock-take records of one product with the linked
// arithmetic of book, counted and difference, and their approval. Nothing here changes the
// product's stock.
class TSelectEditEndproductCheckForm : public TQXAppPopForm
{
public:
    explicit TSelectEditEndproductCheckForm(QWidget *owner = nullptr);
    ~TSelectEditEndproductCheckForm() override;

    // Set by the opener: the restriction of QX_ENDPRODUCT_CHECK_TABLE to the product, the
    // product query positioned on the product, the rounding of money and price, the title.
    TSqlCondition ProductCondition;
    TQXQuery *ProductQuery = nullptr;
    TStockTakeRounding Rounding;
    QString TitleText;
    // The opener's employee picker (kept by it between uses) and its product types, the
    // source of ENDPRODUCT_TYPE_NAME.
    TSelectEmployeeForm *EmployeePicker = nullptr;
    TDataSet *TypeLookup = nullptr;

    TQX3DLabel *TitleLabel;
    QHash<TStockTakeEdit, TQXDBEdit *> NumberEdits;
    TQXDBComboEdit *DateEdit, *EmployeeEdit;
    TQXDBEdit *TimeEdit, *NoteEdit, *CheckIdEdit;
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    std::unique_ptr<TUpdateSQL> UpStatus;
    TSqlCondition FindCondition;

    void FormShow() override;
    void RefreshCheckList();
    void button_findClick(QObject *sender);
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void QueryAfterInsert();
    void Button_PrintClick(QObject *sender);
    // An unapproved record's row is drawn in RGB(255, 210, 255) (the selected row: its text).
    QColor RowColour(int row) const;
    // A typed change of one of the number edits, carried through the record.
    void NumberEdited(TStockTakeEdit edit);
    // The date button and Enter in the date edit (a text that is no date opens the picker);
    // true when a date was written.
    bool PickCheckDate();
    void DateEditSelect(bool &keepFocus);
    // The checker from the employee picker; the focus then goes to the book quantity.
    void PickCheckEmployee();
    void QueryCalcFields();

private:
    TFieldsDataArray FieldsData, FindFields; // the find dialog keeps a reference
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TPrintFieldsArray PrintFields;
    QStringList m_sortCaptions, m_sortFields;
    bool m_secondQuantity = false;
    bool Editing() const;
};
