#pragma once
#include "registers/fields/FieldEditFormUnit.h"

#include <memory>

class QPushButton;
class TQX3DLabel;
class TQXQuery;

// "库存产品资料显示窗口": the product named by the current row of another window, laid out
// from the product field configuration and shown read-only. The navigation buttons move the
// opener's row and the card follows; the description and pictures open read-only.
class TShowEndProductForm : public TFieldEditForm
{
public:
    explicit TShowEndProductForm(QWidget *owner = nullptr);
    ~TShowEndProductForm() override;

    // Set by the opener: the product configuration and the opener's data set, whose current
    // row names the product by code, name and standard.
    TDataSet *FieldNameQuery = nullptr;
    TQXQuery *SourceQuery = nullptr;
    bool HideTypeTitle = false;

    std::unique_ptr<TQXQuery> QyMaster;
    QWidget *Panel4;
    TQX3DLabel *Label240;
    QPushButton *SpeedButton2, *SpeedButton1;

    void FormShow() override;
    // The card shows the opener's row: activating it leaves a pending edit of the opener
    // alone, and closing it is never held up by one.
    void FormActivate() override;
    void FormCloseQuery(bool &canClose) override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void LookUpProduct();
    void ApplyMoneyRight();
    // The sale price's button: the cost price, read-only (shown only with the money right).
    void PickFieldValue(const QString &fieldName) override;
    void SpeedButton2Click();
    void SpeedButton1Click();
};

// The opening every window with a "产品库存资料" button shares: nothing on an empty data set,
// refused without the browse right of the product register's program (a box of the
// application's, not of the opening window), the configuration
// seeded when empty, the button disabled while the card is up. With `layout` (the opener's
// product layout) the card shows that one: opened and seeded when it is closed and then
// empty, left as it is when already open.
void ShowProductCard(TQXQuery *source, QPushButton *button, bool hideTypeTitle = false,
                     TDataSet *layout = nullptr);
