#include "component/dialogs/SelectFormUnit.h"

#include "Fun/QXFun.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

std::vector<int> FitSelectWidths(const std::vector<int> &widths)
{
    constexpr int total = 102;
    std::vector<int> out = widths;
    const int n = int(widths.size());
    if (n == 0)
        return out;
    long long sum = 0;
    for (int w : widths)
        sum += w;
    if (sum < total) {
        const long long a = RoundEven(double(total - sum) / n - 1);
        for (int &w : out)
            w = int(w + a);
        return out;
    }
    const long long a = RoundEven(double(sum - total) / n - 1);
    for (int &w : out) {
        if (w > 10 * a)
            w = int(w - 4 * a);
        else if (w > 8 * a)
            w = int(w - 3 * a);
        else if (w > 6 * a)
            w = int(w - 2 * a);
        else if (w > 3 * a)
            w = int(w - a);
    }
    return out;
}

TSelectForm::TSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("数据选择窗口"));
    Query_Select.SetName(QStringLiteral("Query_Select"));
    Source_Select.SetDataSet(&Query_Select);
    DBGrid = new TQXNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSource(&Source_Select);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Button_OK = new QPushButton(QStringLiteral("确认[F3]"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Cancel = makeButton(QStringLiteral("关闭[F12]"), this, QStringLiteral("Button_Cancel"));
    dialoglayout::column(this, {{DBGrid, 1}, dialoglayout::buttonRow({Button_OK, Button_Cancel})});
    resize(640, 420);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid, &QAbstractItemView::doubleClicked, ui::handled(DBGrid, [this] { DBGridDblClick(); }));
    // Key preview: the grid's keys reach the window first.
    DBGrid->installEventFilter(this);
    FormCreate();
}

TSelectForm::~TSelectForm()
{
    DBGrid->SetDataSource(nullptr);
    Query_Select.Close();
}

void TSelectForm::FormCreate()
{
    DBGrid->SetShowEmptyRows(true);
}

void TSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSelectForm::FormShow()
{
    std::vector<int> widths;
    for (int i = 0; i < Query_Select.FieldCount(); ++i)
        widths.push_back(Query_Select.Fields(i)->DisplayWidth());
    const std::vector<int> fitted = FitSelectWidths(widths);
    for (int i = 0; i < Query_Select.FieldCount(); ++i)
        Query_Select.Fields(i)->SetDisplayWidth(fitted[size_t(i)]);
    if (Query_Select.Active())
        DBGrid->ApplyColumns();
    DBGrid->setFocus();
}

void TSelectForm::DBGridDblClick()
{
    if (Query_Select.Active() && !Query_Select.IsEmpty())
        Button_OK->click();
}

bool TSelectForm::HandleKey(QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_F12:
        reject();
        return true;
    default:
        return false;
    }
}

bool TSelectForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TSelectForm::keyPressEvent(QKeyEvent *event)
{
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}
