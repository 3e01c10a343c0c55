#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class QLabel;
class TDataSet;
class TQX3DLabel;
class TQXDBComboEdit;
class TQXDBEdit;

// "客户产品优惠销售价格录入编辑窗口": the special sale prices of one product by client kind
// (QX_CLIENT_ENDPRODUCT_PRICE_TABLE), cheapest first; the navigation moves through the
// register's products. The register sets ProductDataSet and the add right (its own edit right),
// shows it modally and frees it.
class TSelectClientEndproductPriceForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectClientEndproductPriceForm(QWidget *owner = nullptr);
    ~TSelectClientEndproductPriceForm() override;

    TQX3DLabel *QX3DLabel1;
    TQXDBComboEdit *QXDBComboEdit1; // 客户类别
    TQXDBEdit *QXDBEdit3;           // 销售价格
    TQXDBEdit *QXDBEdit15;          // 备注
    TQXPanelButton *button1_first, *button1_prior, *button1_next, *button1_last;
    std::unique_ptr<TQXQuery> QyClientKind;

    // The register's open product data set; its current row is the product shown.
    TDataSet *ProductDataSet = nullptr;

    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    void LoadPrices();
    void ChooseClientKind();
    void button1_firstClick();
    void button1_priorClick();
    void button1_nextClick();
    void button1_lastClick();
};
