/*
 * Builds a small modal-style chooser with one combo box and two buttons, where OK accepts and
 * Close rejects. The constructor creates and lays out the controls, then calls FormCreate to
 * colour and fill the box.
 */
#include "component/dialogs/ImesFormUnit.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Controls.h"

#include <QPushButton>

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
    dialoglayout::column(this, {dialoglayout::labelRow(this, QStringLiteral("输入法"), QXComboBox1),
                                dialoglayout::buttonRow({Button_ok, Button_Close})});
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Called once, by the constructor, after QXComboBox1 exists. It appends entries without clearing,
// so a second call would list them twice.
void TSelectImesForm::FormCreate()
{
    applyProgramColors(QXComboBox1, true);
    // Reads the colour back after applyProgramColors, so the order of these two lines matters.
    QXComboBox1->SetColorBeforeFocus(QXComboBox1->Color());
    QXComboBox1->addItems(ui::installedInputMethods());
    for (int i = 0; i < 3; ++i)
        QXComboBox1->addItem(QString());
}
