#pragma once
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <QHash>

class QLabel;
class QLineEdit;
class TEndproductCostMonthForm;
class TQX3DLabel;

// "库存产品进出平衡台帐录入编辑窗口": one row of the ledger window's month, its figures linked
// while typed, the product picked from the register, and the approval of the ledger window.
class TEditEndproductCostMonthForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    explicit TEditEndproductCostMonthForm(QWidget *owner = nullptr);
    ~TEditEndproductCostMonthForm() override;

    // Set by the opener: the ledger window (its month, captions, rounding, pickers and update
    // objects) and whether to start by adding a row.
    TEndproductCostMonthForm *Ledger = nullptr;
    bool AddAtOnce = false;

    TQX3DLabel *TitleBar;
    QLabel *StatusBar;
    QHash<QString, QLineEdit *> Edits;
    QHash<QString, QLabel *> Labels;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void RefreshStatusBar();
    // A typed change of one figure, carried through the row.
    void FigureEdited(const QString &field);
    void PickProduct(const QString &field);
    void PickUnit();
    void PickType();

private:
    bool Editing() const;
};
