#pragma once
#include "registers/products/StockTakeArithmeticUnit.h"
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <QHash>

class QLabel;
class QLineEdit;
class TEndproductCheckForm;
class TQX3DLabel;
class TQXDBComboEdit;

// "库房产品盘点资料录入编辑窗口": one count of the count window's query, the product and the
// employee picked, the book, counted and difference quantities and the money linked while
// typed, and the approval of the count window (status only).
class TEditEndproductCheckForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    explicit TEditEndproductCheckForm(QWidget *owner = nullptr);
    ~TEditEndproductCheckForm() override;

    // Set by the opener: the count window (captions, rounding, pickers, update objects).
    TEndproductCheckForm *Counts = nullptr;

    TQX3DLabel *TitleBar;
    QLabel *StatusBar;
    QHash<QString, QLineEdit *> Edits;
    QHash<QString, QLabel *> Labels;
    QHash<TStockTakeEdit, QLineEdit *> NumberEdits;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void RefreshBars();
    void NumberEdited(TStockTakeEdit edit);
    void PickProduct(const QString &field);
    void PickEmployee();
    // The date picker on the count date; true when a date was chosen.
    bool PickCheckDate();
    // Enter on the count date: an empty text or one that is no date ("错误的日期格式" said)
    // opens the date picker; cancelling it keeps the focus there.
    void CheckDateSelect(bool &keepFocus);

private:
    bool Editing() const;
};
