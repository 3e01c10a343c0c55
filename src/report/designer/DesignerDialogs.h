#pragma once
#include <QColor>
#include <QDialog>
#include <QSize>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The small dialogs of the report designer: they collect values, the designer applies them.

// "请输入表格的行列的数目": rows and columns, digits only.
class TfrmNewTable : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewTable(QWidget *parent = nullptr);
    int Rows() const;
    int Columns() const;
    QLineEdit *Edit1, *Edit2; // rows, columns
    QPushButton *Button_OK, *Button_Cancel;
};

// "横向拆分单元格": a count from 2 to 50.
class TVSplitForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVSplitForm(QWidget *parent = nullptr);
    int Count() const;
    QSpinBox *CountEdit;
    QPushButton *Button_OK, *Button_Cancel;
};

// "边框线": four sides, each shown or not with a width of 1 or 2.
class TBorderForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBorderForm(QWidget *parent = nullptr);
    // left, top, right, bottom
    std::array<QCheckBox *, 4> Sides;
    std::array<QSpinBox *, 4> Widths;
    QPushButton *Button_All, *Button_None, *Button_OK, *Button_Cancel;
};

// "斜线设置": three left and three right diagonals.
class TDiagonalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDiagonalForm(QWidget *parent = nullptr);
    // The mask of the ticked diagonals: 1, 2, 4 left, 256, 512, 1024 right.
    int Mask() const;
    std::array<QCheckBox *, 6> Boxes;
    QPushButton *Button_OK, *Button_Cancel;
};

// "颜色设置": a sample whose text and back colours the user picks.
class TColorForm : public QDialog
{
    Q_OBJECT
public:
    explicit TColorForm(QWidget *parent = nullptr);
    QColor TextColor() const { return m_text; }
    QColor BackColor() const { return m_back; }
    void SetColors(const QColor &text, const QColor &back);
    QLabel *Sample;
    QPushButton *Button_Text, *Button_Back, *Button_OK, *Button_Cancel;

private:
    void paintSample();
    QColor m_text = Qt::black, m_back = Qt::white;
};


// "自定义纸张大小设置窗口": a paper width and height in millimetres.
class TSetPrintPaperForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetPrintPaperForm(QWidget *parent = nullptr);
    void Button_OKClick();
    QLineEdit *QXEdit1, *QXEdit2; // width, height
    QPushButton *Button_OK, *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;
};

namespace papersize {
// Millimetres of a page of `width` x `height` pixels, and back (rounded).
QSize ToMillimetres(int width, int height);
QSize ToPixels(int widthMm, int heightMm);
} // namespace papersize

class TKeslonForm;
class TReportControl;
class QSpinBox;

#include "report/preview/MarginFormUnit.h"

// "报表属性设置" of the designer: margins and paper of its grid. Cancel gives the grid its
// paper and page size back.
class TMarginkForm : public TBrevanForm
{
    Q_OBJECT
public:
    static TMarginkForm *CreateDialog(TKeslonForm *designer, TReportControl *grid);
    // The margins into the grid (after OK).
    void Apply();
    void Setup();
    void reject() override;
    QSpinBox *Top, *Bottom, *Left, *Right;
    QPushButton *Button_Setup, *Button_OK, *Button_Cancel;

private:
    TMarginkForm(TKeslonForm *designer, TReportControl *grid);
    TKeslonForm *m_designer;
    TReportControl *m_grid;
    std::array<int32_t, 4> m_paper{};
    QSize m_page;
};

// The designer's "报表属性设置" on its grid: 1 when confirmed (the margins applied), 2 when
// cancelled.
int ShowPageSetup(TKeslonForm *designer, TReportControl *grid);
