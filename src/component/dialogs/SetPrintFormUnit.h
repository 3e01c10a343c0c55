#pragma once
#include <QDialog>

class TQXEdit;
class QPushButton;

// "报表边距设置窗口": the margins of a band report. The bottom and right margins follow from the
// totals: bottom = VerticalTotal − top, right = HorizontalTotal − left.
class TSetPrintForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetPrintForm(QWidget *parent = nullptr);

    double TopMargin = 0;
    double BottomMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    int VerticalTotal = 0;
    int HorizontalTotal = 0;

    TQXEdit *QXEdit1; // top
    TQXEdit *QXEdit2; // bottom (computed)
    TQXEdit *QXEdit3; // left
    TQXEdit *QXEdit4; // right (computed)
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    void FormCreate();
    void FormShow();
    void QXEdit1Change();
    void QXEdit3Change();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The shortest general form of a number ("12.7", "10").
QString GeneralNumberText(double value);
