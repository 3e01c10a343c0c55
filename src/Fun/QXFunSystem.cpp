// Files, the computer, the screen check at start and the menu lock of the main window.
#include "Fun/QXFun.h"

#include "platform/db/Database.h"
#include "platform/os/Display.h"
#include "platform/os/Shell.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Controls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Paths may separate folders with '/' or '\\'.
QString slashes(const QString &path)
{
    QString p = path;
    return p.replace(u'\\', u'/');
}

// Compares whole parts, not substrings: "data\..\x" splits into "data", "..", "x" and is caught,
// while a file called "a..b" passes. Backslashes are turned first, otherwise such a path would be
// one single part.
bool hasParentPart(const QString &path)
{
    return slashes(path).split(u'/').contains(QStringLiteral(".."));
}

// Gives paths a common spelling, so that they can be compared as plain text: relative ones are
// resolved against the current directory, and ".", doubled and trailing separators go.
QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(slashes(path)).absoluteFilePath());
}

// The folder a file operation acts in: a pattern's folder, or the folder holding the named
// file or folder. Empty when the path is refused: empty, with a ".." part, the root folder
// itself or something right in the root folder.
QString actingFolder(const QString &path)
{
    if (path.trimmed().isEmpty() || hasParentPart(path))
        return QString();
    const QString absolute = absoluteClean(path);
    if (QDir(absolute).isRoot())
        return QString();
    const QString folder = QFileInfo(absolute).path();
    if (QDir(folder).isRoot())
        return QString();
    return folder;
}

// Whether every path the operation would touch lies in `folder`.
bool allInside(const QStringList &paths, const QString &folder)
{
    for (const QString &p : paths) {
        // The parent must be equal, not merely a prefix: for the folder "D:/data" the path
        // "D:/data/sub/a.DB" fails, as its parent is "D:/data/sub".
        if (QFileInfo(absoluteClean(p)).path() != folder)
            return false;
    }
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path is empty for a file that does not exist; without the first test two
    // missing files would count as the same one.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void enableTagged(QToolBar *toolBar, QMenuBar *mainMenu, std::initializer_list<int> menuTags,
                  std::initializer_list<int> toolTags, bool enable)
{
    auto tagged = [](const QObject *o, std::initializer_list<int> tags) {
        const int t = ui::tag(o);
        // Tag 0 never matches, so items without a Tag of their own stay as they are.
        return t != 0 && std::find(tags.begin(), tags.end(), t) != tags.end();
    };
    for (QAction *top : mainMenu->actions()) {
        if (QMenu *menu = top->menu()) {
            for (QAction *item : menu->actions())
                if (tagged(item, menuTags))
                    item->setEnabled(enable);
        }
    }
    // The tool bar is optional: the menu items have already been switched by now.
    if (!toolBar)
        return;
    // A tool button carries its Tag on its action or on the button itself.
    for (QAction *action : toolBar->actions()) {
        QWidget *button = toolBar->widgetForAction(action);
        if (tagged(action, toolTags) || (button && tagged(button, toolTags))) {
            action->setEnabled(enable);
            if (button)
                button->setEnabled(enable);
        }
    }
}

// Counts the open windows of one kind and touches the controls only when the count leaves or
// reaches 0. Two windows opened and closed take it 0, 1, 2, 1, 0: disabled at the first step,
// enabled at the last. Without a menu bar the count does not move either.
void lockMenu(QToolBar *toolBar, QMenuBar *mainMenu, bool enable, int &counter,
              std::initializer_list<int> menuTags, std::initializer_list<int> toolTags)
{
    if (!mainMenu)
        return;
    if (enable) {
        // An enable without a matching disable leaves the count at 0, so it cannot keep a
        // later window's lock from taking hold.
        if (counter > 0)
            --counter;
        if (counter == 0)
            enableTagged(toolBar, mainMenu, menuTags, toolTags, true);
    } else {
        if (counter == 0)
            enableTagged(toolBar, mainMenu, menuTags, toolTags, false);
        ++counter;
    }
}

} // namespace

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString GetTempDir()
{
    return os::tempFolder();
}

bool DeleteFiles(const QString &pattern)
{
    const QString folder = actingFolder(pattern);
    if (folder.isEmpty())
        return false;
    // The pattern is expanded before anything is deleted, so one match outside the folder refuses
    // the whole call. A pattern that matches nothing also gives false.
    const QStringList paths = os::matchingPaths(pattern);
    if (paths.isEmpty() || !allInside(paths, folder))
        return false;
    return os::deleteFiles(pattern);
}

bool CopyFiles(const QString &from, const QString &to)
{
    const QString folder = actingFolder(from);
    // The target is held to a looser rule than the source: a folder right under the root, such as
    // "D:/backup", is accepted, while a source lying there is refused.
    if (folder.isEmpty() || to.trimmed().isEmpty() || hasParentPart(to)
        || QDir(absoluteClean(to)).isRoot())
        return false;
    const QStringList paths = os::matchingPaths(from);
    if (paths.isEmpty() || !allInside(paths, folder))
        return false;
    return os::copyFiles(from, to);
}

void ClearTableFiles(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    db::Database &database = db::Database::instance();
    if (!database.isOpen())
        return;
    const QString databaseFile = database.filePath();
    // Upper case on both sides makes the match ignore case: "orders.db" belongs to a table
    // "Orders".
    QSet<QString> tables;
    for (const QString &name : database.tableNames())
        tables.insert(name.toUpper());
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &file : files) {
        const QString suffix = file.suffix().toUpper();
        if (suffix != QStringLiteral("DB") && suffix != QStringLiteral("MB"))
            continue;
        if (file.fileName().toUpper() == QStringLiteral("SYS_BACK_TABLE.DB"))
            continue;
        if (!tables.contains(file.completeBaseName().toUpper()))
            continue;
        // The database file may itself carry a table's name and one of the two extensions, so the
        // name tests alone would not spare it.
        if (sameFile(file.absoluteFilePath(), databaseFile))
            continue;
        QFile::remove(file.absoluteFilePath()); // a file that stays is left alone
    }
}

int CheckScreenResolution()
{
    os::DisplayService &display = os::display();
    // Measured before any switch and returned as it is: a screen 800 wide gives 800 even after the
    // mode was changed.
    const int width = display.screenSize().width();
    if (width < 1024 && display.firstMode()) {
        // The message comes before the switch, so the user has read about the black flash when it
        // happens.
        ShowPromptFor(ui::activeOwnerWindow(),
                      QStringLiteral("系统需要1024 × 768的屏幕分辨率才能正常显示,"
                                     "系统要调整分辨率到1024 × 768，"
                                     "您以后在运行本软件前请将屏幕分辨率设定为：1024 × 768,"
                                     "此时屏幕会闪一下出现黑屏"));
        display.setMode({1024, 768, 24});
    }
    return width;
}

QString GetComputerNameText()
{
    return os::computerName();
}

void LockMainMenu(QToolBar *toolBar, QMenuBar *mainMenu, bool enable, int &counter,
                  int &counter2, bool secondKind)
{
    if (secondKind)
        lockMenu(toolBar, mainMenu, enable, counter2, {200, 300}, {200});
    else
        lockMenu(toolBar, mainMenu, enable, counter, {100, 300}, {100, 300});
}

void LockSecondMenu(QToolBar *toolBar, QMenuBar *mainMenu, bool enable, int &counter,
                    int &counter2, bool secondKind)
{
    if (secondKind)
        lockMenu(toolBar, mainMenu, enable, counter2, {20, 300}, {20, 300});
    else
        lockMenu(toolBar, mainMenu, enable, counter, {10, 300}, {10, 300});
}
