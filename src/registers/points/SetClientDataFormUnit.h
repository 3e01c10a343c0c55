#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <memory>

class QCheckBox;
class QPushButton;
class TQXDBComboBox;
class TQXDBEdit;
class TQXDataSource;
class TQXQuery;
class TUpdateSQL;

// "客户销售积分设置窗口": the rule by which a sale amount earns client points (amount per point,
// smallest amount, whole or two-decimal points) and the switch "积分设置" that turns earning
// on. The one rules row stays in edit while the window is open (with the add right) and is
// saved when it closes; a save that fails is reported and keeps the window open. A saved
// change holds for the next bill at once.
class TSetClientDataForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TSetClientDataForm(QWidget *owner = nullptr);
    ~TSetClientDataForm() override;

    std::unique_ptr<TQXQuery> Query;
    std::unique_ptr<TUpdateSQL> UpdateSQL1;
    std::unique_ptr<TQXDataSource> DS;
    QCheckBox *CheckBox1; // "启用该项积分方式"
    TQXDBEdit *MoneyEdit, *MinEdit, *NoteEdit;
    TQXDBComboBox *DecimalCombo;
    QPushButton *Button_Close; // "关闭[F4]"

    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormKeyDown(QKeyEvent *key) override;

private:
    TFieldsDataArray FieldsData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
};
