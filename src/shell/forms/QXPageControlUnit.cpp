/*
 * Vetoes page changes that the user starts. The tab bar drops a click, a navigation key or a wheel
 * step, and the page control drops its Ctrl shortcuts, when AllowChange answers false. AllowChange
 * asks CanChangePage once InstallGuard has run, and otherwise just the OnChanging handler, with a
 * flag that starts out true.
 */
#include "shell/forms/QXPageControlUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// The tab bar asks its page control before any change the user starts.
class TQXPageTabBar : public QTabBar
{
public:
    explicit TQXPageTabBar(TQXPageControl *owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // tabAt gives -1 beside the tabs. Such a press, one on the current tab or one with another
        // button starts no page change here, so it passes without a question.
        const int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() &&
            !m_owner->AllowChange())
            return;
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_Home: case Qt::Key_End:
            if (!m_owner->AllowChange())
                return;
            break;
        default: break;
        }
        QTabBar::keyPressEvent(event);
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override
    {
        if (!m_owner->AllowChange())
            return;
        QTabBar::wheelEvent(event);
    }
#endif

private:
    TQXPageControl *m_owner;
};

bool Editing(const TDataSource *source)
{
    if (!source)
        return false;
    const TDataSetState state = source->State();
    return state == dsEdit || state == dsInsert;
}

} // namespace

TQXPageControl::TQXPageControl(QWidget *parent) : QTabWidget(parent)
{
    // QTabWidget wants its tab bar set before the first page is added, so this belongs in the
    // constructor.
    setTabBar(new TQXPageTabBar(this));
}

void TQXPageControl::InstallGuard()
{
    m_guard = true;
    tabBar()->setCursor(Qt::PointingHandCursor);
}

void TQXPageControl::CanChangePage(QObject *sender, bool &allowChange)
{
    // The first source in edit or insert state ends the check, so the user gets one prompt even
    // when several are being edited. Editing treats a null entry as not edited.
    for (const TDataSource *source : {DataSource1, DataSource2, DataSource3, DataSource4,
                                      DataSource5, DataSource6, DataSource7}) {
        if (Editing(source)) {
            ShowPrompt(QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
            allowChange = false;
            return;
        }
    }
    // With an empty master OnChanging is not asked. Only index 0 is held, so a user already on
    // index 2 can still go back.
    if (QyMaster && QyMaster->IsEmpty()) {
        if (currentIndex() == 0) {
            ShowPrompt(QStringLiteral("没有主档数据记录，不能改变页面"));
            allowChange = false;
        }
        return;
    }
    if (OnChanging)
        OnChanging(sender, allowChange);
}

bool TQXPageControl::AllowChange()
{
    bool allow = true;
    if (m_guard)
        CanChangePage(this, allow);
    else if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TQXPageControl::keyPressEvent(QKeyEvent *event)
{
    const bool ctrlTab = (event->modifiers() & Qt::ControlModifier) &&
                         (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    if (ctrlTab && !AllowChange())
        return;
    QTabWidget::keyPressEvent(event);
}
