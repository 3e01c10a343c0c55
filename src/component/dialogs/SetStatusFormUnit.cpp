#include "component/dialogs/SetStatusFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

TSetStatusForm::TSetStatusForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetStatusForm"));
    setWindowTitle(QStringLiteral("状态选择窗口"));
    QXComboBox1 = new TQXComboBox(this, false);
    QXComboBox1->setObjectName(QStringLiteral("QXComboBox1"));
    QXComboBox1->setMinimumWidth(160);
    CheckBox1 = new QCheckBox(QStringLiteral("全部审核"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setVisible(false);
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));

    dialoglayout::column(this, {dialoglayout::labelRow(this, QStringLiteral("状态"), QXComboBox1),
                                CheckBox1, dialoglayout::buttonRow({Button_ok, Button_Close})});

    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
    FormCreate();
}

void TSetStatusForm::FormCreate()
{
    applyProgramColors(QXComboBox1, false);
}

void TSetStatusForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSetStatusForm::FormShow()
{
    // The list starts without a selection (adding items selects the first one in Qt): only
    // a present status equal to an item preselects, and then the other status.
    const int at = CurrentStatus.isEmpty() ? -1 : QXComboBox1->findText(CurrentStatus);
    if (at == 0)
        QXComboBox1->setCurrentIndex(QXComboBox1->count() > 1 ? 1 : -1);
    else if (at > 0)
        QXComboBox1->setCurrentIndex(0);
    else
        QXComboBox1->setCurrentIndex(-1);
    QXComboBox1->setFocus();
}

void TSetStatusForm::Button_okClick()
{
    if (QXComboBox1->currentText().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择状态"));
        QXComboBox1->setFocus();
        return;
    }
    accept();
}

void TSetStatusForm::Button_CloseClick()
{
    reject();
}
