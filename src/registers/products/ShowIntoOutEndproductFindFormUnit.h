#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class QLabel;
class TFindFormDialog;
class TQX3DLabel;
class TQXThread;

// "产品入出库明细显示窗口": the lines of approved bills that moved one product, with the
// stock line under them. Writes nothing: the lines live only in the window's data set.
class TShowIntoOutEndproductFindForm : public TQXAppPopForm
{
public:
    explicit TShowIntoOutEndproductFindForm(QWidget *owner = nullptr);
    ~TShowIntoOutEndproductFindForm() override;

    // Set by the opener.
    TSqlCondition ProductCondition; // the bill lines (alias A) of the product
    QString UnitName, InitialNumber, InitialNumberNew, TitleText;

    TQX3DLabel *TitleLabel;
    QLabel *StockLine;
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    std::unique_ptr<TQXThread> QXThread; // the progress window of the build
    TSqlCondition FindCondition;

    void FormShow() override;
    void BuildMovementLedger();
    void button_findClick(QObject *sender);
    void Button_PrintClick(QObject *sender);

private:
    TFieldsDataArray FieldsData, FindFields; // the find dialog keeps a reference
    TPrintFieldsArray PrintFields;
    QString m_secondCaption;
};
