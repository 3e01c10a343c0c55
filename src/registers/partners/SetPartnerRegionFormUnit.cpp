/*
 * Collects the order number and name of a region and closes as accepted only when neither is
 * blank. The constructor builds the controls, showEvent passes a program-made show on to FormShow
 * for colours and focus, and Button_okClick does the checking. The word given by the subclass
 * appears in the title, the name's label and the refusal message.
 */
#include "registers/partners/SetPartnerRegionFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"

#include <QPushButton>
#include <QShowEvent>

TSetPartnerRegionForm::TSetPartnerRegionForm(const QString &word, QWidget *parent)
    : QDialog(parent), m_word(word)
{
    setWindowTitle(word + u8("区域编辑窗口"));
    QXEdit1 = new TQXEdit(this);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    // An integer box of two characters, so the highest order number is 99.
    QXEdit1->SetEditType(etInteger);
    QXEdit1->setMaxLength(2);
    QXEdit2 = new TQXEdit(this);
    QXEdit2->setObjectName(QStringLiteral("QXEdit2"));
    QXEdit2->setMaxLength(20);
    Button_ok = smalldialogs::makeButton(u8("保存"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    using namespace dialoglayout;
    column(this, {labelRow(this, u8("排列序号"), QXEdit1), labelRow(this, word + u8("区域"), QXEdit2),
                  buttonRow({Button_ok, Button_Close})});
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
    smalldialogs::escapeClicks(this, Button_ok);
    // Enter moves on to the next control.
    for (TQXEdit *edit : {QXEdit1, QXEdit2})
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void TSetPartnerRegionForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Skipping them keeps the focus where the user left it.
    if (!event->spontaneous())
        FormShow();
}

void TSetPartnerRegionForm::FormShow()
{
    for (TQXEdit *edit : {QXEdit1, QXEdit2})
        smalldialogs::applyProgramColors(edit, true);
    QXEdit2->setFocus();
}

void TSetPartnerRegionForm::Button_okClick()
{
    // The number is tested first and one refusal is shown at a time, with the focus moved to the
    // box at fault and the dialog kept open. Trimming serves the test alone: a name typed with
    // outer blanks passes and keeps them for the opener to read.
    if (QXEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须有排列序号"));
        QXEdit1->setFocus();
        return;
    }
    if (QXEdit2->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须有") + m_word + u8("区域"));
        QXEdit2->setFocus();
        return;
    }
    accept();
}

void TSetPartnerRegionForm::Button_CloseClick()
{
    reject();
}

TSetClientRegionForm::TSetClientRegionForm(QWidget *parent) : TSetPartnerRegionForm(u8("客户"), parent)
{
    setObjectName(QStringLiteral("SetClientRegionForm"));
}

TSetProviderRegionForm::TSetProviderRegionForm(QWidget *parent)
    : TSetPartnerRegionForm(u8("厂商"), parent)
{
    setObjectName(QStringLiteral("SetProviderRegionForm"));
}
