#include "component/dialogs/SelectFindNumberFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "platform/ui/Colors.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectPhoneFormUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"

#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

TSingleInputForm::TSingleInputForm(QWidget *parent, const QString &label, const QString &refusal)
    : QDialog(parent), m_refusal(refusal)
{
    m_edit = new TQXEdit(this);
    m_edit->setMinimumWidth(180);
    enterMovesFocus(m_edit);
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));
    dialoglayout::column(this, {dialoglayout::labelRow(this, label, m_edit),
                                dialoglayout::buttonRow({Button_ok, Button_Close})});
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
}

void TSingleInputForm::Button_okClick()
{
    if (m_edit->text().trimmed().isEmpty()) {
        ShowPrompt(m_refusal);
        m_edit->setFocus();
        return;
    }
    accept();
}

void TSingleInputForm::Button_CloseClick()
{
    reject();
}

TSelectFindNumberForm::TSelectFindNumberForm(QWidget *parent)
    : TSingleInputForm(parent, QString(), QStringLiteral("必须输入数据"))
{
    setObjectName(QStringLiteral("SelectFindNumberForm"));
    setWindowTitle(QStringLiteral("数据输入窗口"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    YearEdit = m_edit;
    YearEdit->setObjectName(QStringLiteral("YearEdit"));
    YearEdit->SetEditType(etFloat);
    YearEdit->SetMaxLength(8);
    applyProgramColors(YearEdit, true);
    YearEdit->SetColorBeforeFocus(ui::fromQColor(DefaultEditColor));
}

TSelectPhoneForm::TSelectPhoneForm(QWidget *parent)
    : TSingleInputForm(parent, QStringLiteral("电话号码"),
                       QStringLiteral("必须输入要查找的电话号码"))
{
    setObjectName(QStringLiteral("SelectPhoneForm"));
    setWindowTitle(QStringLiteral("电话号码输入窗口"));
    PhoneEdit = m_edit;
    PhoneEdit->setObjectName(QStringLiteral("PhoneEdit"));
    PhoneEdit->SetEditType(etPhone);
    PhoneEdit->SetMaxLength(28);
}

void TSelectPhoneForm::showEvent(QShowEvent *event)
{
    TSingleInputForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSelectPhoneForm::FormShow()
{
    raise();
    activateWindow();
    applyProgramColors(PhoneEdit, true);
    PhoneEdit->setFocus();
}
