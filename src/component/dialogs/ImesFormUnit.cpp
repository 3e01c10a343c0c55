#include "component/dialogs/ImesFormUnit.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace smalldialogs;

TSelectImesForm::TSelectImesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectImesForm"));
    setWindowTitle(QStringLiteral("输入法选择窗口"));
    QXComboBox1 = new TQXComboBox(this);
    QXComboBox1->setObjectName(QStringLiteral("QXComboBox1"));
    QXComboBox1->SetEditable(false);
    QXComboBox1->setMinimumWidth(200);
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("输入法"), this));
    row->addWidget(QXComboBox1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TSelectImesForm::FormCreate()
{
    applyProgramColors(QXComboBox1, true);
    QXComboBox1->SetColorBeforeFocus(QXComboBox1->Color());
    QXComboBox1->addItems(ui::installedInputMethods());
    for (int i = 0; i < 3; ++i)
        QXComboBox1->addItem(QString());
}
