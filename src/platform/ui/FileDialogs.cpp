/*
 * Two independent hooks change what Qt's file dialogs show. An event filter on the application
 * catches a QFileDialog's show event, puts a TFileColumns proxy between the dialog's model and its
 * view, and fits the columns then and again after each folder load. The proxy writes the size and
 * date texts itself and passes other data through. The second hook is a translator that answers
 * for a few texts of one Qt context. Both install functions need the application object to exist
 * and do nothing without it.
 */
#include "platform/ui/FileDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Column numbers of QFileSystemModel. The identity proxy keeps the source's columns, so the same
// numbers hold on both sides of it.
enum Column { SizeColumn = 1, DateColumn = 3 };

// The texts Qt's file-system model takes from the icon provider's context, which the
// translation of this Qt has only under the file dialog's old context.
class TOwnQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // A QTranslator without a loaded .qm file reports itself empty, and installTranslator then
    // returns false and sends no LanguageChange event. The texts here live in code, so the class
    // has to say that it has some.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null QString means "not found here", and Qt goes on to the translators installed
        // earlier. An empty but non-null string would end that search and show a blank.
        if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char *source, *text;
        } texts[] = {
            {"Drive", "驱动器"},       {"Folder", "文件夹"}, {"File Folder", "文件夹"},
            {"Shortcut", "快捷方式"}, {"Alias", "别名"},
        };
        for (const auto &t : texts)
            if (std::strcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.text);
        return QString();
    }
};

// Each column as wide as its widest text shown (a backup's long name whole), never narrower
// than it was; the dialog grows, within the free area of its screen, to show them all.
void fitColumns(QTreeView *view)
{
    int total = 0;
    for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c) {
        if (view->isColumnHidden(c))
            continue;
        // Fitting can also shrink a column, so the earlier width is put back when the new one is
        // smaller. Moving to a folder with short names therefore leaves the columns as they were.
        const int before = view->columnWidth(c);
        view->resizeColumnToContents(c);
        if (view->columnWidth(c) < before)
            view->setColumnWidth(c, before);
        total += view->columnWidth(c);
    }
    QWidget *dialog = view->window();
    const int missing = total - view->viewport()->width();
    if (missing <= 0 || !dialog->screen())
        return;
    // resize() takes the width without the frame, so the frame's share comes off the free area
    // first. With 1920 free and a frame adding 16, the limit is 1904: a dialog 800 wide that
    // misses 200 becomes 1000, one that misses 1500 stops at 1904.
    const int widest = dialog->screen()->availableGeometry().width()
                       - (dialog->frameGeometry().width() - dialog->width());
    dialog->resize(std::min(dialog->width() + missing, widest), dialog->height());
}

void dressFileDialog(QFileDialog *dialog)
{
    // A dialog can be shown more than once. The proxy already in place marks it as done and
    // prevents a second proxy and a second connection.
    if (qobject_cast<TFileColumns *>(dialog->proxyModel()))
        return;
    auto *files = dialog->findChild<QFileSystemModel *>();
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files || !view)
        return; // not Qt's own widgets
    // The proxy goes in before the first fit, so that the widths are measured on the rewritten
    // texts.
    dialog->setProxyModel(new TFileColumns(dialog));
    fitColumns(view);
    // The folder's entries arrive after the show, from the model's own thread.
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view,
                     [view = QPointer<QTreeView>(view)] {
                         // The fit waits for the next turn of the event loop, when the view has
                         // had its chance to take in the new rows. The view is the context of both
                         // the connection and the timer, so neither fires once it is gone.
                         QTimer::singleShot(0, view, [view] {
                             if (view)
                                 fitColumns(view);
                         });
                     });
}

class TFileDialogFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                dressFileDialog(dialog);
        // The event is only observed: returning true would keep the dialog from handling its own
        // show.
        return false;
    }
};

} // namespace

QFileSystemModel *TFileColumns::files() const
{
    return qobject_cast<QFileSystemModel *>(sourceModel());
}

QVariant TFileColumns::data(const QModelIndex &index, int role) const
{
    QFileSystemModel *model = files();
    if (role != Qt::DisplayRole || !model || !index.isValid()
        || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file-system model accepts only its own indexes, so the proxy's index is mapped before
    // isDir, size or lastModified is asked.
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    if (index.column() == SizeColumn) {
        // Folders and drives have no size in the list.
        if (model->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return locale.formattedDataSize(model->size(source));
    }
    const QDateTime modified = model->lastModified(source);
    return modified.isValid() ? locale.toString(modified, QLocale::ShortFormat) : QString();
}

void installFileDialogColumns()
{
    // The application owns the filter. The QPointer turns null when the filter is destroyed, so a
    // later application object would get a new one.
    static QPointer<TFileDialogFilter> filter;
    if (filter || !qApp)
        return;
    filter = new TFileDialogFilter(qApp);
    qApp->installEventFilter(filter);
}

void installOwnQtTexts()
{
    static QPointer<TOwnQtTexts> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new TOwnQtTexts(QCoreApplication::instance());
    // Qt asks the translator installed last first, so these texts win over an earlier translator's
    // for the same context.
    QCoreApplication::installTranslator(installed);
}

} // namespace ui
