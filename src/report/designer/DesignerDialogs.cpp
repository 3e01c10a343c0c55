/*
 * Builds the small modal dialogs of the report designer in code and turns what the user enters
 * into plain values. The constructors follow one order: widgets first, then the buttons and the
 * layout, and last the frame, which takes its size from the finished contents. All dialogs but the
 * last leave the report alone; their caller runs them and reads the result. The property dialog at
 * the end differs: its paper set-up writes to the grid's template at once, so it keeps a copy
 * taken at opening and puts that back on cancel, while the margins wait for a confirmed close.
 */
#include "report/designer/DesignerDialogs.h"

#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "Fun/QXFun.h"
#include "platform/ui/WindowFrame.h"
#include "report/template/ReportModel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

using namespace dialoglayout;

namespace {
// Makes the confirm and cancel pair and stores them through the references, so the caller's
// pointer members are set on return. Call it before a layout row or a connect uses these members,
// as they hold nothing usable until then.
void okCancel(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel, const QString &cancelText)
{
    ok = smalldialogs::makeButton(QStringLiteral("确定"), dialog, QStringLiteral("Button_OK"));
    cancel = smalldialogs::makeButton(cancelText, dialog, QStringLiteral("Button_Cancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// The designer's dialogs: a fixed frame at the size their contents give, centred on the
// screen where `onScreen` (all but the diagonal and split dialogs).
void frameDialog(QDialog *dialog, ui::TWindowBorder border, bool onScreen)
{
    ui::setWindowBorder(dialog, border);
    ui::holdWindowSize(dialog);
    if (onScreen)
        ui::placeCentredOnScreen(dialog);
}
} // namespace

TfrmNewTable::TfrmNewTable(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("请输入表格的行列的数目"));
    auto digits = [this](const QString &text) {
        auto *edit = new QLineEdit(text, this);
        // The pattern has to match the whole text, so a letter, sign or blank is refused while
        // typing. The star also lets the field be empty, and nothing limits the number of digits.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    };
    Edit1 = digits(QStringLiteral("10"));
    Edit2 = digits(QStringLiteral("6"));
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Button_OK, &QPushButton::click);
    column(this, {labelRow(this, QStringLiteral("行："), Edit1), labelRow(this, QStringLiteral("列："), Edit2),
                  buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, true);
}

// toInt gives 0 for an empty field and for a number too large for int, so the caller can get 0:
// "10" gives 10, "" gives 0.
int TfrmNewTable::Rows() const { return Edit1->text().toInt(); }
int TfrmNewTable::Columns() const { return Edit2->text().toInt(); }

TVSplitForm::TVSplitForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("横向拆分单元格"));
    auto *group = new QGroupBox(QStringLiteral("拆分个数"), this);
    CountEdit = new QSpinBox(group);
    CountEdit->setRange(2, 50);
    CountEdit->setValue(2);
    auto *inner = new QGridLayout(group);
    inner->addWidget(CountEdit, 0, 0);
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    column(this, {group, buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, false);
}

int TVSplitForm::Count() const { return CountEdit->value(); }

TBorderForm::TBorderForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("边框线"));
    auto *group = new QGroupBox(QStringLiteral("边框线"), this);
    auto *grid = new QGridLayout(group);
    const QString names[4] = {QStringLiteral("左边线"), QStringLiteral("上边线"), QStringLiteral("右边线"),
                              QStringLiteral("下边线")};
    // Index 0 to 3 is left, top, right, bottom in both arrays; the caller fills and reads them by
    // the same index, so the order must not change on one side alone. The ticks set here hold
    // until the caller puts in a cell's own lines.
    for (int i = 0; i < 4; ++i) {
        Sides[size_t(i)] = new QCheckBox(names[i], group);
        Sides[size_t(i)]->setChecked(true);
        Widths[size_t(i)] = new QSpinBox(group);
        // A spin box holds a value set from outside within this range too: a width of 0 would show
        // as 1, a width of 5 as 2.
        Widths[size_t(i)]->setRange(1, 2);
        grid->addWidget(Sides[size_t(i)], i, 0);
        grid->addWidget(Widths[size_t(i)], i, 1);
    }
    Button_All = smalldialogs::makeButton(QStringLiteral("添加全部"), this, QStringLiteral("Button_All"));
    Button_None = smalldialogs::makeButton(QStringLiteral("取消全部"), this, QStringLiteral("Button_None"));
    connect(Button_All, &QPushButton::clicked, this, [this] { for (auto *b : Sides) b->setChecked(true); });
    connect(Button_None, &QPushButton::clicked, this, [this] { for (auto *b : Sides) b->setChecked(false); });
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    column(this, {group, buttonRow({Button_All, Button_None}), buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, true);
}

TDiagonalForm::TDiagonalForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("斜线设置"));
    auto *group = new QGroupBox(QStringLiteral("斜线"), this);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < 6; ++i) {
        // The first three boxes are the left group, the last three the right one, each in a column
        // of its own. For i = 4 the name gets 4 % 3 + 1 = 2 and the box goes to row 1, column 1.
        const QString name = (i < 3 ? QStringLiteral("左斜线%1") : QStringLiteral("右斜线%1")).arg(i % 3 + 1);
        Boxes[size_t(i)] = new QCheckBox(name, group);
        grid->addWidget(Boxes[size_t(i)], i % 3, i / 3);
    }
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    column(this, {group, buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, false);
}

int TDiagonalForm::Mask() const
{
    // The bits stand in the order of Boxes. No bit occurs twice, so adding equals or-ing: boxes 0
    // and 4 ticked give 1 + 512 = 513, no box gives 0.
    static constexpr int bits[6] = {1, 2, 4, 256, 512, 1024};
    int mask = 0;
    for (int i = 0; i < 6; ++i)
        if (Boxes[size_t(i)]->isChecked())
            mask += bits[i];
    return mask;
}

TColorForm::TColorForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("颜色设置"));
    Sample = new QLabel(QStringLiteral("颜色设置"), this);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumSize(160, 60);
    // A label does not paint its Window colour by itself; without this the chosen back colour
    // would not show.
    Sample->setAutoFillBackground(true);
    Button_Text = smalldialogs::makeButton(QStringLiteral("前景色"), this, QStringLiteral("Button_Text"));
    Button_Back = smalldialogs::makeButton(QStringLiteral("背景色"), this, QStringLiteral("Button_Back"));
    connect(Button_Text, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog returns an invalid colour, and both colours then stay as they
        // were. The other colour is passed on unchanged, because SetColors takes the pair.
        const QColor c = QColorDialog::getColor(m_text, this);
        if (c.isValid())
            SetColors(c, m_back);
    });
    connect(Button_Back, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_back, this);
        if (c.isValid())
            SetColors(m_text, c);
    });
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    column(this, {Sample, buttonRow({Button_Text, Button_Back}), buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, true);
    paintSample();
}

void TColorForm::SetColors(const QColor &text, const QColor &back)
{
    m_text = text;
    m_back = back;
    paintSample();
}

void TColorForm::paintSample()
{
    QPalette pal = Sample->palette();
    pal.setColor(QPalette::WindowText, m_text);
    pal.setColor(QPalette::Window, m_back);
    Sample->setPalette(pal);
}


// --- custom paper

TSetPrintPaperForm::TSetPrintPaperForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("自定义纸张大小设置窗口"));
    auto number = [this] {
        auto *edit = new QLineEdit(this);
        // At most seven digits, so the largest entry, 9999999, still fits an int when Setup
        // converts it.
        edit->setMaxLength(7);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    };
    QXEdit1 = number();
    QXEdit2 = number();
    Button_OK = smalldialogs::makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_OK"));
    Button_Close = smalldialogs::makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));
    // Not bound to accept directly: Button_OKClick first refuses empty fields and closes the
    // dialog only when both are filled.
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(QXEdit1, &QLineEdit::returnPressed, QXEdit2, qOverload<>(&QWidget::setFocus));
    connect(QXEdit2, &QLineEdit::returnPressed, Button_OK, qOverload<>(&QWidget::setFocus));
    column(this, {labelRow(this, QStringLiteral("纸张宽度"), QXEdit1), labelRow(this, QStringLiteral("纸张高度"), QXEdit2),
                  new QLabel(QStringLiteral("单位:毫米"), this), buttonRow({Button_OK, Button_Close})});
    frameDialog(this, ui::TWindowBorder::Single, true);
}

void TSetPrintPaperForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QXEdit1->setFocus();
}

void TSetPrintPaperForm::Button_OKClick()
{
    // Only emptiness is tested here. A 0 passes and the dialog is accepted; Setup then drops a
    // size that comes to less than one pixel.
    if (QXEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入纸张宽度"));
        QXEdit1->setFocus();
        return;
    }
    if (QXEdit2->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入纸张高度"));
        QXEdit2->setFocus();
        return;
    }
    accept();
}

namespace papersize {
QSize ToMillimetres(int width, int height)
{
    // Each axis has its own scale, and each way rounds to whole numbers, so a round trip need not
    // be exact. With a scale of 4, 841 pixels give 210 mm, and these give 840 pixels.
    return QSize(qRound(width / reportmodel::kPixelsPerMmX), qRound(height / reportmodel::kPixelsPerMmY));
}
QSize ToPixels(int widthMm, int heightMm)
{
    return QSize(qRound(widthMm * reportmodel::kPixelsPerMmX), qRound(heightMm * reportmodel::kPixelsPerMmY));
}
} // namespace papersize

// --- the designer's property dialog

#include "report/designer/KeslonFormUnit.h"
#include "report/preview/MarginFormUnit.h"
#include "report/template/ReportControl.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "report/runtime/ReportRunTime.h"

#include "platform/os/PrinterDevMode.h"

#include <QPageSetupDialog>
#include <QPrinter>


TMarginkForm *TMarginkForm::CreateDialog(TKeslonForm *designer, TReportControl *grid)
{
    return new TMarginkForm(designer, grid);
}

TMarginkForm::TMarginkForm(TKeslonForm *designer, TReportControl *grid)
    : TBrevanForm(designer), m_designer(designer), m_grid(grid)
{
    const TReportTemplate &t = grid->Template();
    // The copy that reject writes back, taken before Setup can change the template. Both places
    // use the order size code, orientation, length, width.
    m_paper = {t.PaperSize, t.Orientation, t.PaperLength, t.PaperWidth};
    m_page = QSize(t.PageWidth, t.PageHeight);
    setWindowTitle(QStringLiteral("报表属性设置"));
    auto *group = new QGroupBox(QStringLiteral("报表属性设置"), this);
    auto *inner = new QGridLayout(group);
    auto spin = [&](const QString &caption, int row, int col) {
        auto *box = new QSpinBox(group);
        box->setRange(0, TReportControl::kMaxMarginMm);
        inner->addWidget(new QLabel(caption, group), row, col);
        inner->addWidget(box, row, col + 1);
        return box;
    };
    Top = spin(QStringLiteral("上边距:"), 0, 0);
    Bottom = spin(QStringLiteral("下边距:"), 0, 2);
    Left = spin(QStringLiteral("左边距:"), 1, 0);
    Right = spin(QStringLiteral("右边距:"), 1, 2);
    inner->addWidget(new QLabel(QStringLiteral("打印纸:"), group), 2, 0);
    Button_Setup = new QPushButton(QStringLiteral("Setup"), group);
    inner->addWidget(Button_Setup, 2, 1);
    connect(Button_Setup, &QPushButton::clicked, this, [this] { Setup(); });
    inner->addWidget(new QLabel(QStringLiteral("单位:毫米"), group), 3, 0, 1, 4);
    // GetMargins returns left, top, right, bottom, the order in which Apply hands them back to
    // SetMargins.
    const auto m = grid->GetMargins();
    Left->setValue(m[0]);
    Top->setValue(m[1]);
    Right->setValue(m[2]);
    Bottom->setValue(m[3]);
    okCancel(this, Button_OK, Button_Cancel, QStringLiteral("取消"));
    column(this, {group, buttonRow({Button_OK, Button_Cancel})});
    frameDialog(this, ui::TWindowBorder::Dialog, true);
    PaperIntoDevMode(t);
}

void TMarginkForm::Apply()
{
    m_grid->SetMargins(Left->value(), Top->value(), Right->value(), Bottom->value());
}

void TMarginkForm::Setup()
{
    // A reference into the grid, so the assignments below change the open report at once. Answer 1
    // takes a typed size, 2 the printer's set-up; any other answer changes nothing.
    TReportTemplate &t = m_grid->Template();
    const int answer = SelectOneOfTwo(QStringLiteral("设置自定义纸张大小"), QStringLiteral("设置标准纸张大小"),
                                      QStringLiteral("设置选择窗口"));
    if (answer == 1) {
        TSetPrintPaperForm paper(this);
        const QSize mm = papersize::ToMillimetres(t.PageWidth, t.PageHeight);
        paper.QXEdit1->setText(QString::number(mm.width()));
        paper.QXEdit2->setText(QString::number(mm.height()));
        if (paper.exec() != QDialog::Accepted)
            return;
        const QSize px = papersize::ToPixels(paper.QXEdit1->text().toInt(), paper.QXEdit2->text().toInt());
        // Checked before the grid is touched, so an entry of 0 in either field leaves the old
        // paper in place.
        if (px.width() < 1 || px.height() < 1)
            return;
        m_grid->SetPageSize(px.width(), px.height());
        t.PaperSize = TMarginForm::kCustomPaper;
        t.Orientation = 1;
        PaperFromDevMode(t, false);
        PaperIntoDevMode(t);
    } else if (answer == 2) {
        if (TReportRunTime::PrinterInstalled()()) { // Qt's page set-up needs a system printer
            QPrinter printer;
            printing::ApplyDevMode(printer);
            QPageSetupDialog dialog(&printer, this);
            dialog.exec();
            printing::TakeDevMode(printer);
            PaperFromDevMode(t, true);
            // The page comes from the printer: no custom paper code.
            if (t.PaperSize == TMarginForm::kCustomPaper)
                t.PaperSize = 0;
        }
        // The held size, perhaps a custom one, has to go before the update asks for the page size
        // again.
        m_grid->ForgetPageSize();
        m_grid->UpdatePageSize();
    } else {
        return;
    }
    m_designer->FitToWindow();
}

// Cancel gives the grid its paper and page size back, whatever Setup changed.
void TMarginkForm::reject()
{
    TReportTemplate &t = m_grid->Template();
    t.PaperSize = m_paper[0];
    t.Orientation = m_paper[1];
    t.PaperLength = m_paper[2];
    t.PaperWidth = m_paper[3];
    PaperIntoDevMode(t);
    // Margins are not restored, because they reach the grid only through Apply, after a confirmed
    // close.
    m_grid->SetPageSize(m_page.width(), m_page.height());
    m_designer->FitToWindow();
    TBrevanForm::reject();
}

int ShowPageSetup(TKeslonForm *designer, TReportControl *grid)
{
    // The dialog outlives exec, so Apply can still read its spin boxes; unique_ptr deletes it on
    // both ways out.
    std::unique_ptr<TMarginkForm> form(TMarginkForm::CreateDialog(designer, grid));
    if (form->exec() != QDialog::Accepted)
        return 2;
    form->Apply();
    return 1;
}
