#include "component/dialogs/SetPrintFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

QString GeneralNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

TSetPrintForm::TSetPrintForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetPrintForm"));
    setWindowTitle(QStringLiteral("报表边距设置窗口"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ui::placeCentredOnScreen(this);

    auto makeEdit = [this](const QString &name, bool readOnly) {
        auto *edit = new TQXEdit(this);
        edit->setObjectName(name);
        edit->SetEditType(etInteger);
        if (readOnly)
            edit->setReadOnly(true);
        else
            edit->SetMaxLength(2);
        enterMovesFocus(edit);
        return edit;
    };
    QXEdit1 = makeEdit(QStringLiteral("QXEdit1"), false);
    QXEdit3 = makeEdit(QStringLiteral("QXEdit3"), false);
    QXEdit2 = makeEdit(QStringLiteral("QXEdit2"), true);
    QXEdit4 = makeEdit(QStringLiteral("QXEdit4"), true);
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("上边距"), this), 0, 0);
    grid->addWidget(QXEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("左边距"), this), 0, 2);
    grid->addWidget(QXEdit3, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("下边距"), this), 1, 0);
    grid->addWidget(QXEdit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("右边距"), this), 1, 2);
    grid->addWidget(QXEdit4, 1, 3);
    dialoglayout::column(this, {grid, dialoglayout::buttonRow({Button_ok, Button_Close})});

    connect(QXEdit1, &QLineEdit::textChanged, ui::handled(QXEdit1, [this] { QXEdit1Change(); }));
    connect(QXEdit3, &QLineEdit::textChanged, ui::handled(QXEdit3, [this] { QXEdit3Change(); }));
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
    FormCreate();
}

void TSetPrintForm::FormCreate()
{
    for (TQXEdit *edit : {QXEdit1, QXEdit2, QXEdit3, QXEdit4})
        applyProgramColors(edit, true);
}

void TSetPrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSetPrintForm::FormShow()
{
    QXEdit1->setText(GeneralNumberText(TopMargin));
    QXEdit2->setText(GeneralNumberText(BottomMargin));
    QXEdit3->setText(GeneralNumberText(LeftMargin));
    QXEdit4->setText(GeneralNumberText(RightMargin));
    QXEdit1->setFocus();
}

void TSetPrintForm::QXEdit1Change()
{
    QXEdit2->setText(QString::number(RoundEven(VerticalTotal - StrToMoney(QXEdit1->text()))));
}

void TSetPrintForm::QXEdit3Change()
{
    QXEdit4->setText(QString::number(RoundEven(HorizontalTotal - StrToMoney(QXEdit3->text()))));
}

void TSetPrintForm::Button_okClick()
{
    auto refuse = [](TQXEdit *focus, const QString &text) {
        ShowPrompt(text);
        focus->setFocus();
    };
    if (QXEdit1->text().trimmed().isEmpty())
        return refuse(QXEdit1, QStringLiteral("必须输入上边距"));
    if (StrToMoney(QXEdit1->text()) <= 0)
        return refuse(QXEdit1, QStringLiteral("上边距不能小于等于零"));
    if (StrToMoney(QXEdit2->text()) <= 0)
        return refuse(QXEdit1, QStringLiteral("下边距不能小于等于零"));
    if (QXEdit3->text().trimmed().isEmpty())
        return refuse(QXEdit3, QStringLiteral("必须输入左边距"));
    if (StrToMoney(QXEdit3->text()) <= 0)
        return refuse(QXEdit3, QStringLiteral("左边距不能小于等于零"));
    if (StrToMoney(QXEdit4->text()) <= 0)
        return refuse(QXEdit3, QStringLiteral("右边距不能小于等于零"));
    TopMargin = StrToMoney(QXEdit1->text());
    BottomMargin = StrToMoney(QXEdit2->text());
    LeftMargin = StrToMoney(QXEdit3->text());
    RightMargin = StrToMoney(QXEdit4->text());
    accept();
}

void TSetPrintForm::Button_CloseClick()
{
    reject();
}
