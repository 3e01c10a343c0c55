#include "report/runtime/REPmessformUnit.h"

#include "Fun/QXThreadUnit.h"
#include "component/dialogs/DialogLayout.h"

#include <QLabel>

TREPmessform::TREPmessform(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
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
    if (isVisible())
        RepaintWindows();
}
