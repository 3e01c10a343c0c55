/*
 * Lets the user rename one list title, either the one in DemandTitle or the one in TruckTitle. The
 * caller fills the title to be edited before the window is shown; the first show copies it into
 * the edit, and saving trims the text, stores it as a setting and updates the title the program
 * uses. The provider and client forms differ only in the setting names and title variables they
 * pass to the shared base.
 */
#include "fieldlayout/titles/SetListTitleFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

TSetListTitleForm::TSetListTitleForm(const TListTitles &lists, QWidget *owner)
    : QDialog(owner), m_lists(lists)
{
    setObjectName(QStringLiteral("SetListTitleForm"));
    setWindowTitle(u8("标题编辑修改窗口"));
    // A fixed single border, centred on the screen.
    setWindowFlags(Qt::Dialog);
    ui::setWindowBorder(this, ui::TWindowBorder::Single);
    ui::placeCentredOnScreen(this);
    QFont f(u8("宋体"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(301, 153);

    // The edit in a lowered panel in the upper part, the two buttons side by side below.
    auto *sunken = new QFrame(this);
    sunken->setObjectName(QStringLiteral("Panel1"));
    sunken->setFrameShape(QFrame::Panel);
    sunken->setFrameShadow(QFrame::Sunken);
    sunken->setGeometry(8, 8, 285, 90);
    Panel1 = sunken;
    QXEdit1 = new TQXEdit(Panel1);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setGeometry(70, 35, 145, 20);
    QXEdit1->SetMaxLength(18);
    QXEdit1->SetColor(ui::fromQColor(DefaultEditColor));
    QXEdit1->SetColorOnFocus(ui::fromQColor(DefaultEditColor));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 106, 301, 47);
    Button_ok = new QPushButton(u8("保存"), Panel2);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(72, 11, 75, 25);
    Button_Close = new QPushButton(u8("关闭"), Panel2);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(152, 11, 75, 25);
    // A QDialog lets Enter press an auto-default button; switching that off keeps Enter in the
    // edit from saving or closing.
    for (QPushButton *b : {Button_ok, Button_Close})
        b->setAutoDefault(false);
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(this, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this,
            ui::handled(this, [this] { Button_CloseClick(); }));
}

void TSetListTitleForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again whenever the window is hidden and reshown. The flag loads the title
    // once, so text already typed is not overwritten.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Esc presses "保存".
void TSetListTitleForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // This call does not pass through ui::handled as the button clicks do, and an exception
        // must not leave a Qt event handler, so it is caught here. Returning without the base
        // class keeps QDialog from rejecting on Esc; with an empty title the window therefore
        // stays open.
        try {
            Button_okClick();
        } catch (const std::exception &e) {
            ui::Application::handleException(this, e);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSetListTitleForm::FormShow()
{
    // An empty title means that list is not being edited. If both are filled, the truck title is
    // the one shown, as it is set last.
    if (!DemandTitle.isEmpty())
        QXEdit1->setText(DemandTitle);
    if (!TruckTitle.isEmpty())
        QXEdit1->setText(TruckTitle);
    QXEdit1->setFocus();
}

void TSetListTitleForm::Button_okClick()
{
    // Without blanks and control characters at either end.
    QString title = QXEdit1->text();
    // Blanks inside the title stay: "  A B" followed by a tab becomes "A B". The loops test for
    // empty first because front() and back() need at least one character.
    auto trimmable = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (!title.isEmpty() && trimmable(title.front()))
        title.remove(0, 1);
    while (!title.isEmpty() && trimmable(title.back()))
        title.chop(1);
    // Text made only of blanks ends up here too.
    if (title.isEmpty()) {
        ShowPrompt(u8("必须输入标题"));
        QXEdit1->setFocus();
        return;
    }
    // A failed save has said so itself; the title the program uses stays as it was.
    for (const auto &[current, list] : {std::pair{&DemandTitle, &m_lists.Demand},
                                        std::pair{&TruckTitle, &m_lists.Truck}})
        if (!current->isEmpty() && SaveSetting(list->Setting, title))
            *list->Title = title;
    // Also reached after a failed save, so an accepted result does not prove that the title was
    // stored.
    accept();
}

void TSetListTitleForm::Button_CloseClick()
{
    reject();
}

const TListTitles &ProviderListTitleSettings()
{
    // Each entry pairs a setting name with the address of the program's own title, which a
    // successful save overwrites. The contacts entry comes first, and the order matters because
    // the values go in by position.
    static const TListTitles lists{{u8("厂商联系人员"), &ProviderTruckTitle},
                                   {u8("厂商相关事物"), &ProviderDemandTitle}};
    return lists;
}

const TListTitles &ClientListTitleSettings()
{
    static const TListTitles lists{{u8("客户联系人员"), &ClientTruckTitle},
                                   {u8("客户相关事物"), &ClientDemandTitle}};
    return lists;
}

TSetProvidreTitleNameForm::TSetProvidreTitleNameForm(QWidget *owner)
    : TSetListTitleForm(ProviderListTitleSettings(), owner)
{
    // The base constructor has already set its own object name; this later call replaces it.
    setObjectName(QStringLiteral("SetProvidreTitleNameForm"));
}

TSetClientTitleNameForm::TSetClientTitleNameForm(QWidget *owner)
    : TSetListTitleForm(ClientListTitleSettings(), owner)
{
    setObjectName(QStringLiteral("SetClientTitleNameForm"));
}
