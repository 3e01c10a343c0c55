/*
 * Keeps the list of program windows opened from one main window and adapts that window to them.
 * RegisterChild enters a window; its later events arrive through the event filter, destroyed() or
 * the TQXFormMessages signals and end in ChildHidden, ChildShown or ChildClosed. These keep the
 * Shown flags, which decide when the owner's panels and bars come back. The same manager refuses
 * the main window's close while listed windows are visible, checks for a running copy and for
 * browse rights, and stores the background picture's path.
 */
#include "shell/main/QXMainUnit.h"

#include "Fun/QXFun.h"
#include "platform/os/Registry.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/WindowFrame.h"
#include "shell/forms/QXChildUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace {
const char *kManagerProperty = "duzazorQXMain";
const char *kExitRefused = "请先关闭打开的全部子程序后,才能退出系统";
} // namespace

TQXMain::TQXMain(QWidget *owner) : QObject(owner), m_owner(owner)
{
    // Tested before anything is marked or hooked: when this throws, the destructor does not run,
    // so the mark of the manager already there stays in place.
    if (owner->property(kManagerProperty).toBool())
        throw EQXMainError(QStringLiteral("TQXMain"));
    owner->setProperty(kManagerProperty, true);
    // The filter sees the owner's close before the owner's own handler does.
    owner->installEventFilter(this);
    // The notifications the windows' framework components post.
    auto &messages = TQXFormMessages::instance();
    connect(&messages, &TQXFormMessages::TQXHideFormMessage, this,
            [this](qint64, QWidget *form) { ChildHidden(form); });
    connect(&messages, &TQXFormMessages::TQXShowFormMessage, this,
            [this](qint64, QWidget *form) { ChildShown(form); });
    connect(&messages, &TQXFormMessages::TQXCloseFormMessage, this, [this](qint64, QWidget *form) {
        if (form)
            ChildClosed(form);
    });
    ChooseImageFile = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                            QStringLiteral("BMP,JPG,JPEG (*.Bmp *.jpg *.Jpeg)"));
    };
}

// Takes the mark off the owner so that a new manager can be attached. m_owner may be null by now,
// since this object is the owner's child and can go during the owner's own destruction.
TQXMain::~TQXMain()
{
    for (auto &entry : m_children)
        if (entry.Handle)
            entry.Handle->removeEventFilter(this);
    if (m_owner)
        m_owner->setProperty(kManagerProperty, QVariant());
}

bool TQXMain::AttachMainWindow(const QString &period)
{
    Date = period;
    return CheckSingleInstance(QApplication::applicationName());
}

bool TQXMain::CheckSingleInstance(const QString &title)
{
    delete m_guard;
    m_guard = new os::SingleInstanceGuard(QStringLiteral("QX") + title, this);
    if (!m_guard->tryAcquire()) {
        ShowPromptFor(nullptr, QStringLiteral("程序已经运行"));
        // Sent through the guard that failed to acquire, so it has to come before the delete.
        // Clearing the pointer keeps a later call from deleting it twice.
        m_guard->requestBringForward();
        delete m_guard;
        m_guard = nullptr;
        return false;
    }
    connect(m_guard, &os::SingleInstanceGuard::bringForwardRequested, this, [this] {
        if (m_owner)
            os::SingleInstanceGuard::bringWindowForward(m_owner);
    });
    return true;
}

// Three lookups, each using the ids found before: group name to COMPOSE_ID, that id with the
// program name to PROGRAM_ID, both ids with the user to BROWSE_RIGHT. A program of the same name
// in another group is therefore not taken.
bool TQXMain::CheckRight(const QString &composeName, const QString &programName,
                         const QString &userId)
{
    const QString composeId = GetSqlValue(
        DataBaseName, QStringLiteral("SELECT COMPOSE_ID FROM SYS_COMPOSE_TABLE WHERE COMPOSE_NAME = :A"),
        {composeName});
    if (composeId.isEmpty()) {
        ShowPromptFor(nullptr, composeName + QStringLiteral("程序组找不到"));
        return false;
    }
    const QString programId = GetSqlValue(
        DataBaseName,
        QStringLiteral("SELECT PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = :A AND PROGRAM_NAME = :B"),
        {composeId.toLongLong(), programName});
    if (programId.isEmpty()) {
        ShowPromptFor(nullptr, programName + QStringLiteral("程序找不到"));
        return false;
    }
    const QVariant browse = GetSqlRow(
        DataBaseName,
        QStringLiteral("SELECT BROWSE_RIGHT FROM SYS_RIGHT_TABLE WHERE COMPOSE_ID = :A AND PROGRAM_ID = :B AND USE_ID = :C"),
        {composeId.toLongLong(), programId.toLongLong(), userId});
    // An invalid result is refused, as is any text other than 是; neither shows a message here.
    return browse.isValid() && browse.toString() == QStringLiteral("是");
}

// Entries live in a std::list, so the returned pointer stays good while other entries come and go.
// A null argument matches the first entry whose window is gone.
TChildForm *TQXMain::FindByHandle(const QWidget *window)
{
    for (auto &entry : m_children)
        if (entry.Handle == window)
            return &entry;
    return nullptr;
}

TChildForm *TQXMain::FindByKey(const QString &formKey)
{
    for (auto &entry : m_children)
        if (entry.FormKey == formKey)
            return &entry;
    return nullptr;
}

bool TQXMain::AnyShown() const
{
    for (const auto &entry : m_children)
        if (entry.Shown)
            return true;
    return false;
}

// Null without a menu bar, for an index outside its items or for an item without a submenu, so
// callers test the result. The index counts from 0: the default 7 needs at least eight items.
QMenu *TQXMain::WindowMenu() const
{
    if (!MainMenu)
        return nullptr;
    const auto actions = MainMenu->actions();
    if (MainMenuIndex < 0 || MainMenuIndex >= actions.size())
        return nullptr;
    return actions.at(MainMenuIndex)->menu();
}

bool TQXMain::ActivateChild(const QString &formKey)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->FormKey != formKey)
            continue;
        if (it->Handle) {
            os::SingleInstanceGuard::bringWindowForward(it->Handle);
            return true;
        }
        // The window went without telling: drop its entry.
        removeEntry(it);
        return false;
    }
    return false;
}

void TQXMain::RegisterChild(const QString &formKey, QWidget *window,
                            std::function<void()> clickHandler, const QString &caption)
{
    HideMainPanels();
    HideMainBars();
    TChildForm entry;
    entry.Handle = window;
    entry.Id = window;
    entry.FormKey = formKey;
    entry.Shown = true;
    if (QMenu *menu = WindowMenu()) {
        menu->setTitle(QStringLiteral("打开的窗口"));
        menu->menuAction()->setVisible(true);
        entry.MenuItem = menu->addAction(caption);
        connect(entry.MenuItem, &QAction::triggered, this, [clickHandler] {
            if (clickHandler)
                clickHandler();
        });
    }
    m_children.push_front(entry);
    if (window) {
        window->installEventFilter(this);
        // The signal comes from the QObject destructor, when the widget part is already gone, so
        // ChildClosed uses the pointer as an address and nothing more.
        connect(window, &QObject::destroyed, this, &TQXMain::ChildClosed);
    }
}

void TQXMain::ChildHidden(QWidget *window)
{
    TChildForm *entry = FindByHandle(window);
    if (!entry)
        return;
    // Cleared before AnyShown is asked, so this window no longer counts. With two windows shown,
    // minimising one leaves the panels hidden; minimising the other brings them back.
    entry->Shown = false;
    if (!AnyShown()) {
        ShowMainPanels();
        ShowMainBars();
    }
}

void TQXMain::ChildShown(QWidget *window)
{
    TChildForm *entry = FindByHandle(window);
    if (!entry)
        return;
    // Asked before the flag is set, so the panels and bars are hidden when the first window shows.
    // Maximising a window already marked shown finds AnyShown true and hides nothing again.
    if (!AnyShown()) {
        HideMainPanels();
        HideMainBars();
    }
    entry->Shown = true;
}

void TQXMain::ChildClosed(QObject *window)
{
    // Matched by address: the window may be half destroyed already.
    auto it = m_children.begin();
    // Id is compared because Handle, a QPointer, is null by the time destroyed() is sent. A window
    // reported twice, by its message and then by destroyed(), is not found the second time and is
    // ignored.
    while (it != m_children.end() && it->Id != window)
        ++it;
    if (it == m_children.end())
        return;
    SystemWindowOpen = false;
    it->Shown = false;
    removeEntry(it);
    if (!AnyShown()) {
        ShowMainPanels();
        ShowMainBars();
    }
}

void TQXMain::removeEntry(std::list<TChildForm>::iterator it)
{
    if (it->Handle)
        it->Handle->removeEventFilter(this);
    // Deleting the action also takes it out of the menu, so updateWindowMenu below finds the menu
    // empty after the last entry. A null item is harmless.
    delete it->MenuItem;
    m_children.erase(it);
    updateWindowMenu();
}

void TQXMain::updateWindowMenu()
{
    QMenu *menu = WindowMenu();
    if (menu && menu->actions().isEmpty()) {
        menu->setTitle(QStringLiteral(" "));
        // Hidden, not removed: the menu bar keeps its item count, and MainMenuIndex still finds
        // this menu at the next RegisterChild.
        menu->menuAction()->setVisible(false);
    }
}

int TQXMain::OpenChildren() const
{
    // A window closed just now stays listed until its close notification arrives or it is
    // freed; it counts no longer.
    int open = 0;
    // A minimised window counts, as Qt's isVisible() stays true for it, whereas AnyShown leaves it
    // out. One minimised and one normal window give 2.
    for (const auto &entry : m_children)
        if (entry.Handle && entry.Handle->isVisible())
            ++open;
    return open;
}

void TQXMain::FreeChildren()
{
    // Newest first, each while the main window is still whole: a window's destructor releases
    // its menu lock and closes its data sets.
    while (!m_children.empty()) {
        QPointer<QWidget> window = m_children.front().Handle;
        if (!window) {
            removeEntry(m_children.begin());
            continue;
        }
        delete window.data(); // its destroyed() removes the entry
        // The local QPointer is null after the delete, so this matches a front entry whose window
        // is gone. When destroyed() has removed the entry and the next window is alive, nothing
        // more is removed.
        if (!m_children.empty() && m_children.front().Handle == window)
            removeEntry(m_children.begin());
    }
}

bool TQXMain::mayCloseMainWindow()
{
    if (OpenChildren() > 0) {
        ShowPromptFor(nullptr, QString::fromUtf8(kExitRefused));
        HideMainPanels();
        return false;
    }
    return true;
}

bool TQXMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Close) {
        if (!mayCloseMainWindow()) {
            event->ignore();
            return true;
        }
        return false;
    }
    // The owner's own state changes pass here too; as long as it is not in the list, ChildHidden
    // and ChildShown ignore it.
    if (event->type() == QEvent::WindowStateChange) {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            if (w->isMinimized())
                ChildHidden(w);
            else
                ChildShown(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- panels and bars ------------------------------------------------------------------------

void TQXMain::HideMainPanels()
{
    if (!IsHidePanel || !m_owner)
        return;
    // Direct children only, so frames nested inside a panel keep their own state. QLabel derives
    // from QFrame and is caught as well.
    for (QFrame *panel : m_owner->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        panel->hide();
}

void TQXMain::ShowMainPanels()
{
    if (!IsHidePanel || !m_owner)
        return;
    for (QFrame *panel : m_owner->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        panel->show();
}

void TQXMain::HideMainBars()
{
    if (!HideToolBar || !m_owner)
        return;
    for (QToolBar *bar : m_owner->findChildren<QToolBar *>())
        bar->hide();
    if (auto *panel = m_owner->findChild<QWidget *>(QStringLiteral("MainPanel")))
        panel->hide();
}

void TQXMain::ShowMainBars()
{
    if (!HideToolBar || !m_owner)
        return;
    for (QToolBar *bar : m_owner->findChildren<QToolBar *>())
        bar->show();
}

// ---- background picture ---------------------------------------------------------------------

QString TQXMain::GetBackgroundImage()
{
    if (ImageFile.isEmpty())
        return {};
    os::RegistryKey key;
    if (!key.isOpen()) {
        ShowPrompt(QStringLiteral("REVAZIRORU键打开或建立错误"));
        return {};
    }
    const QString path = key.readString(ImageFile);
    // The path is returned only while the file exists; otherwise the result is empty and the
    // stored value stays as it was.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString TQXMain::ChooseBackgroundImage()
{
    if (ImageFile.isEmpty())
        return {};
    // Opened before the file dialog, so the user is not asked to choose a picture whose path could
    // not be stored.
    os::RegistryKey key;
    if (!key.isOpen()) {
        ShowPrompt(QStringLiteral("REVAZIRORU键打开或建立错误"));
        return {};
    }
    const QString chosen = ChooseImageFile ? ChooseImageFile() : QString();
    if (chosen.isEmpty())
        return {};
    if (!QFileInfo(chosen).isFile()) {
        ShowPrompt(QStringLiteral("图像文件不存在"));
        return {};
    }
    const QString path = QFileInfo(chosen).absoluteFilePath();
    key.writeString(ImageFile, path);
    return path;
}

void TQXMain::ClearBackgroundImage()
{
    if (ImageFile.isEmpty())
        return;
    os::RegistryKey key;
    if (!key.isOpen()) {
        ShowPrompt(QStringLiteral("REVAZIRORU键打开或建立错误"));
        return;
    }
    key.deleteValue(ImageFile);
}

// ---- the two-option choice window -------------------------------------------------------------

TSelectReportForm::TSelectReportForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    auto *layout = new QVBoxLayout(this);
    // The three buttons share one parent, so Qt makes them exclusive: checking one clears the
    // others, the hidden one included.
    RadioButton1 = new QRadioButton(this);
    RadioButton2 = new QRadioButton(this);
    RadioButton3 = new QRadioButton(this);
    RadioButton3->hide();
    RadioButton1->setChecked(true);
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    Button_ok->setDefault(true);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(RadioButton3);
    layout->addWidget(Button_ok, 0, Qt::AlignHCenter);
    connect(Button_ok, &QPushButton::clicked, this, &TSelectReportForm::Button_okClick);
    // A fixed size, centred on the screen.
    ui::holdWindowSize(this, sizeHint().expandedTo(QSize(260, 120)));
    // Comes after the size is set, since the centre depends on it. A size hint of 200 by 150 gives
    // 260 by 150.
    ui::placeCentredOnScreen(this);
}

void TSelectReportForm::Button_okClick()
{
    if (RadioButton1->isChecked() || RadioButton2->isChecked()) {
        accept();
        return;
    }
    ShowPrompt(QStringLiteral("必须选择一个选项"));
}

void TSelectReportForm::keyPressEvent(QKeyEvent *event)
{
    // Escape presses "确定", the dialog's cancel button.
    if (event->key() == Qt::Key_Escape) {
        // QDialog itself would reject on Escape; here the dialog ends as accepted, with the option
        // checked at that moment.
        Button_okClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
