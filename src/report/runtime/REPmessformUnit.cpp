/*
 * Shows the number of the page being written; the runtime shows the window before its writing
 * pass, calls SetPage for each page, and hides it afterwards.
 */
#include "report/runtime/REPmessformUnit.h"

#include "Fun/QXThreadUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/ui/WindowFrame.h"

#include <QLabel>

TREPmessform::TREPmessform(QWidget *parent)
    : QDialog(parent)
{
    // A fixed dialog frame without title-bar buttons, in the middle of the screen.
    ui::setWindowBorder(this, ui::TWindowBorder::DialogBare);
    ui::placeCentredOnScreen(this);
    setWindowTitle(QStringLiteral("提示"));
    setModal(false);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    dialoglayout::column(this, {new QLabel(QStringLiteral("正在处理："), this), m_pageLabel});
    setFixedSize(220, 90);
    SetPage(0);
}

void TREPmessform::SetPage(int page)
{
    m_page = page;
    m_pageLabel->setText(QStringLiteral("第%1页").arg(page));
    // The page loop does not wait for events, so a visible window is repainted here.
    if (isVisible())
        RepaintWindows();
}
