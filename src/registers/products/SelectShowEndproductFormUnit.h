#pragma once
#include "Fun/QXFunRecords.h"
#include "registers/products/ProductListUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>

class QPushButton;
class TDataSet;
class TQXQuery;
class TQX3DLabel;

// "库存产品明细显示窗口": every specification of the product (code and name) of the opener's
// current row, with its stock data and the column sums; the moving buttons move the opener's
// data set and list its product anew. The opener checks its list and the browse right of
// "库存产品资料录入编辑", seeds the product layout, sets ProductLayout and SourceRows, shows it
// modally and frees it. The window reads only.
class TSelectShowEndproductForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectShowEndproductForm(QWidget *owner = nullptr);
    ~TSelectShowEndproductForm() override;

    TDataSet *ProductLayout = nullptr; // SYS_ENDPRODUCT_FIELD_TABLE by FIELD_ORDER, open
    TDataSet *SourceRows = nullptr;    // the opener's list: its current row names the product

    TQX3DLabel *QX3DLabel1;
    TQXPanelButton *button1_first, *button1_prior, *button1_next, *button1_last;
    TFieldsDataArray FieldsData;
    // A cost row of the layout is shown only with the currency right of the product register.
    TProductStockValues StockValues; // 售价金额 (and the cost value the window does not show)

    void FormShow() override;
    void ArrangeFields();
    void BuildColumns();
    void OpenProductList();
    void button1_firstClick();
    void button1_priorClick();
    void button1_nextClick();
    void button1_lastClick();
};

// The opening the "产品库存资料" buttons of the product summaries share: nothing on an empty
// list; refused without the browse right of "库存产品资料录入编辑"; the product layout seeded
// when empty; the button disabled while the window is up over the list's current row.
void ShowProductDetails(TQXQuery *source, QPushButton *button);
