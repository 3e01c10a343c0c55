#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class TQX3DLabel;
class TQXQuery;

// "礼品赠送明细显示窗口": the single gifts behind one line of the gift statistics, read only.
// The opener sets DetailTitle and DetailSql (the whole statement with its values), calls
// ShowGiftDetails and shows it; the window is kept for the next line.
class TSelectClientGiftShowForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectClientGiftShowForm(QWidget *owner = nullptr);
    ~TSelectClientGiftShowForm() override;

    QString DetailTitle;
    TSqlCondition DetailSql;

    TQX3DLabel *TitleLabel;
    TQXPanelButton *Button_Client; // "客户资料"
    std::unique_ptr<TQXQuery> QyFieldName;

    void ShowGiftDetails();
    void Button_ClientClick();
    // Gifts not handed over on RGB(208, 255, 220).
    QColor RowColour(int row) const;

private:
    TFieldsDataArray FieldsData;
};
