#pragma once
#include "analysis/ledger/CostRunUnit.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class TQXThread;

// "加权平均成本核算窗口": the year and month of the cost run, the run under the progress window
// (whose stop button is not offered: the run is one transaction and goes whole or not at all).
// After OK the results name the month that was run.
class TSelectSumCostForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectSumCostForm(QWidget *parent = nullptr);
    ~TSelectSumCostForm() override;

    // Handed in by the opener.
    TLedgerRounding Rounding;
    // After OK.
    QString MonthText, MonthTable, StartDate, EndDate;

    QLineEdit *YearEdit, *MonthEdit;
    QPushButton *Button_ok, *Button_close;
    std::unique_ptr<TQXThread> QXThread;

    void Button_okClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
