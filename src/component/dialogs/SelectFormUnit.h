#pragma once
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

#include <QDialog>
#include <vector>

class QPushButton;
class TQXNDBGrid;

// "数据选择窗口": a grid over the opener's query; after OK the chosen row is the query's
// current row.
class TSelectForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectForm(QWidget *parent = nullptr);
    ~TSelectForm() override;

    TQuery Query_Select;
    TDataSource Source_Select;
    TQXNDBGrid *DBGrid;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    void FormCreate();
    void FormShow();
    void DBGridDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool HandleKey(QKeyEvent *event);
};

// The display widths fitted to a total of 102 characters (see FormShow).
std::vector<int> FitSelectWidths(const std::vector<int> &widths);
