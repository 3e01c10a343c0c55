#include "report/designer/SavePrintTableFormUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TSavePrintTableForm::TSavePrintTableForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("报表模板标题录入编辑选择窗口"));
    setFixedSize(373, 176);
    QXEdit1 = new QLineEdit(this);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setMaxLength(50);
    Button_OK = smalldialogs::makeButton(QStringLiteral("确定[F3]"), this, QStringLiteral("Button_OK"));
    Button_Close = smalldialogs::makeButton(QStringLiteral("关闭[F12]"), this, QStringLiteral("Button_Close"));
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    for (auto [key, button] : {std::pair{Qt::Key_F3, Button_OK}, {Qt::Key_F12, Button_Close}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, [b = button] {
            if (b->isEnabled())
                b->click();
        });
    }
    using namespace dialoglayout;
    column(this, {labelRow(this, QStringLiteral("报表模板标题"), QXEdit1), buttonRow({Button_OK, Button_Close})});
}

QString TSavePrintTableForm::Title() const
{
    return QXEdit1->text();
}

void TSavePrintTableForm::Button_OKClick()
{
    if (QXEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入报表模板标题"));
        QXEdit1->setFocus();
        return;
    }
    accept();
}

void TSavePrintTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QXEdit1->setFocus();
}
