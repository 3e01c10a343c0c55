#include "component/dialogs/SelectItemFormUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/SelectItemQueryFormUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

using namespace smalldialogs;

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QVBoxLayout(this);
    setFocusPolicy(Qt::StrongFocus);
}

void TRadioGroup::AddItem(const QString &text)
{
    auto *button = new QRadioButton(text, this);
    m_group->addButton(button, int(m_buttons.size()));
    m_buttons.append(button);
    m_layout->addWidget(button);
}

void TRadioGroup::ClearItems()
{
    for (QRadioButton *button : m_buttons) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
}

QString TRadioGroup::Item(int index) const
{
    return index >= 0 && index < Count() ? m_buttons[index]->text() : QString();
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group cannot uncheck its checked button directly.
    m_group->setExclusive(false);
    for (QRadioButton *button : m_buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
}

void TRadioGroup::focusInEvent(QFocusEvent *event)
{
    QGroupBox::focusInEvent(event);
    const int index = ItemIndex();
    if (QRadioButton *button = Button(index >= 0 ? index : 0))
        button->setFocus();
}

TSelectItemBase::TSelectItemBase(QWidget *parent, bool withClose) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印选择窗口"));
    RadioGroup = new TRadioGroup(this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setMinimumWidth(220);
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    if (withClose)
        m_close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));
    dialoglayout::column(this, {RadioGroup, withClose ? dialoglayout::buttonRow({Button_ok, m_close})
                                                      : dialoglayout::buttonRow({Button_ok})});
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
}

void TSelectItemBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSelectItemBase::FormShow()
{
    switch (RadioGroup->Count()) {
    case 2: RadioGroup->setFixedHeight(89); break;
    case 3: RadioGroup->setFixedHeight(113); break;
    case 4: RadioGroup->setFixedHeight(129); break;
    default: break;
    }
    if (RadioGroup->ItemIndex() < 0 && RadioGroup->Count() > 0)
        RadioGroup->SetItemIndex(0);
    RadioGroup->setFocus();
}

void TSelectItemBase::Button_okClick()
{
    if (RadioGroup->ItemIndex() < 0) {
        ShowPrompt(QStringLiteral("必须选择一个选项"));
        return;
    }
    Choice = RadioGroup->ItemIndex() + 1;
    accept();
}

TSelectItemForm::TSelectItemForm(QWidget *parent) : TSelectItemBase(parent, false)
{
    setObjectName(QStringLiteral("SelectItemForm"));
    // No system menu and no close button: only 确定 ends the window; Esc presses it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    escapeClicks(this, Button_ok);
}

TSelectItemQueryForm::TSelectItemQueryForm(QWidget *parent) : TSelectItemBase(parent, true)
{
    setObjectName(QStringLiteral("SelectItemQueryForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Button_Close = m_close;
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
}

void TSelectItemQueryForm::Button_CloseClick()
{
    reject();
}
