/*
 * Lets the user pick a folder from an indented list, wrapped in a dialog object that callers run
 * with Execute and then ask with GetDirectory. Fill is the centre of the form: it rebuilds the
 * list for one folder, showing its parents, itself and its sub-folders. Edit1 mirrors the
 * highlighted row and is what both Directory and GetDirectory read, so each change of the
 * highlight must reach DirectoryListBox1Change.
 */
#include "component/dialogs/OpenDirDialogUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace smalldialogs;

namespace {
// Each row carries its full path under this role, because its visible text is only an indented
// folder name.
constexpr int kPathRole = Qt::UserRole + 1;
}

// Accepts either kind of slash at the end, so "/data" becomes "/data/" and "/data/" stays. An
// empty path becomes "/", the root, so callers must rule out an empty one first.
QString WithTrailingSeparator(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

TDirOpenForm::TDirOpenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DirOpenForm"));
    setWindowTitle(QStringLiteral("选择要保存的目录"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("↑"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(drive.absoluteFilePath());
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Read-only and out of the tab order: it shows the folder highlighted in the list.
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("button_ok"));
    button_close = makeButton(QStringLiteral("取消"), this, QStringLiteral("button_close"));

    using namespace dialoglayout;
    column(this, {labelRow(this, QStringLiteral("目录搜寻"), DriveComboBox1, {SpeedButton1}),
                  {DirectoryListBox1, 1},
                  labelRow(this, QStringLiteral("目录名称"), Edit1),
                  buttonRow({button_ok, button_close})});
    resize(380, 360);

    connect(DirectoryListBox1, &QListWidget::currentRowChanged,
            ui::handled(DirectoryListBox1, [this] { DirectoryListBox1Change(); }));
    // A click on the row that is already current does not raise currentRowChanged, so clicks are
    // handled too.
    connect(DirectoryListBox1, &QListWidget::itemClicked,
            ui::handled(DirectoryListBox1, [this] { DirectoryListBox1Change(); }));
    connect(DirectoryListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Fill(item->data(kPathRole).toString()); });
    // activated is raised by the user's choice and not by changes made in code.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int) { Fill(DriveComboBox1->currentText()); });
    connect(SpeedButton1, &QToolButton::clicked, ui::handled(SpeedButton1, [this] { SpeedButton1Click(); }));
    connect(button_ok, &QPushButton::clicked, ui::handled(button_ok, [this] { button_okClick(); }));
    connect(button_close, &QPushButton::clicked, this, &QDialog::reject);
    // Fill needs the list and the edit field, so it comes after they are built. The list starts at
    // the program's current folder.
    Fill(QDir::currentPath());
}

void TDirOpenForm::Fill(const QString &folder)
{
    const QString path = QDir(folder).absolutePath();
    // Clearing and refilling would raise currentRowChanged for half-built lists. The signals stay
    // off until the function ends, which is why DirectoryListBox1Change is called by hand at the
    // end.
    QSignalBlocker block(DirectoryListBox1);
    DirectoryListBox1->clear();
    // The parents from the root down, then the folder itself, then its sub-folders.
    QStringList chain;
    // cdUp() fails at the root and ends the loop. "/home/a" gives "/", "/home" and "/home/a".
    for (QDir d(path);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    int current = 0;
    for (const QString &p : chain) {
        // The root has no directory name, so its whole path is shown.
        const QString caption = QDir(p).dirName().isEmpty() ? p : QDir(p).dirName();
        auto *item = new QListWidgetItem(QString(depth * 2, ' ') + caption, DirectoryListBox1);
        item->setData(kPathRole, p);
        // After the loop this is the row of the folder itself, the last of the chain.
        current = DirectoryListBox1->count() - 1;
        ++depth;
    }
    for (const QFileInfo &sub : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                         QDir::Name | QDir::IgnoreCase)) {
        // depth now equals the length of the chain, so sub-folders sit one step deeper: under
        // "/home/a" they get six blanks, and "a" itself has four.
        auto *item = new QListWidgetItem(QString(depth * 2, ' ') + sub.fileName(), DirectoryListBox1);
        item->setData(kPathRole, sub.absoluteFilePath());
    }
    DirectoryListBox1->setCurrentRow(current);
    DirectoryListBox1Change();
}

void TDirOpenForm::SetDirectory(const QString &folder)
{
    Fill(folder);
}

QString TDirOpenForm::Directory() const
{
    return Edit1->text();
}

void TDirOpenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // need no refresh.
    if (!event->spontaneous())
        FormShow();
}

void TDirOpenForm::FormShow()
{
    DirectoryListBox1Change();
}

void TDirOpenForm::DirectoryListBox1Change()
{
    QListWidgetItem *item = DirectoryListBox1->currentItem();
    Edit1->setText(item ? item->data(kPathRole).toString() : QString());
}

// Moves the highlight one row up without refilling the list; from the opened folder that is its
// parent. On the top row nothing moves.
void TDirOpenForm::SpeedButton1Click()
{
    const int row = DirectoryListBox1->currentRow();
    if (row > 0)
        DirectoryListBox1->setCurrentRow(row - 1);
    DirectoryListBox1Change();
}

void TDirOpenForm::button_okClick()
{
    // The folder the box shows, that of the list.
    if (Edit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择一个目录"));
        // The dialog stays open, so an accepted one has a non-empty folder.
        return;
    }
    accept();
}

TOpenDirDialog::TOpenDirDialog(QObject *owner)
    : QObject(owner), m_form(std::make_unique<TDirOpenForm>())
{
}

// Defined here, where TDirOpenForm is a complete type, as the unique_ptr needs to delete the form.
TOpenDirDialog::~TOpenDirDialog() = default;

// Sets title and font anew on each run, over what the form's constructor chose, then blocks until
// the dialog closes. True means OK was pressed.
bool TOpenDirDialog::Execute()
{
    m_form->setWindowTitle(DialogType == TDialogType::Open ? QStringLiteral("选择要保存的目录")
                                                           : QStringLiteral("选择要存放的目录"));
    QFont font = m_form->font();
    if (Language == BIG5) {
        font.setFamily(QStringLiteral("新細明體"));
        font.setPointSize(11);
    } else {
        font.setFamily(QStringLiteral("宋体"));
        font.setPointSize(9);
    }
    m_form->setFont(font);
    return m_form->exec() == QDialog::Accepted;
}

// Meant to be called after Execute returned true: the form outlives the run, so its field can
// still be read, but after a cancel it holds whatever was highlighted last.
void TOpenDirDialog::GetDirectory(QString &dir) const
{
    dir = WithTrailingSeparator(m_form->Edit1->text().trimmed());
}
