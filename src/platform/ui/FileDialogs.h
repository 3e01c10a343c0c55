#pragma once
#include <QIdentityProxyModel>

class QFileDialog;
class QFileSystemModel;

namespace ui {

// The columns of Qt's file dialogs as the default locale writes them: the file-system model
// formats sizes and dates with the desktop's own locale (QLocale::system()), which the
// program's default locale does not reach. Sizes and modification dates of the model behind
// a file dialog are written again here with QLocale(); everything else is the model's.
class TFileColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QFileSystemModel *files() const;
};

// Every file dialog of the program, at its show: its view reads through TFileColumns and its
// columns are widened to what the folder shows (a backup's long name whole), the dialog with
// them within its screen, each time a folder has been read. Installed once (an application-wide filter); later calls
// do nothing.
void installFileDialogColumns();

// Qt's texts that its Chinese translation lacks (the kinds of folders and drives, which the
// file dialogs show): a translator of the program's own, installed once beside Qt's.
void installOwnQtTexts();

} // namespace ui
