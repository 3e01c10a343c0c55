/*
 * Runs the data repair dialog: the repair button first copies the database folder to a place the
 * user picks, and goes on to rebuild the tables only when that copy has succeeded. Control stays
 * in RepairTables until the run ends, so its progress callback repaints the windows by hand. The
 * error lines TDataRepair gathers are shown together in one window at the end.
 */
#include "shell/maintenance/DataRebuildFormUnit.h"

#include "Fun/QXDialogLinks.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXThreadUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"
#include "shell/maintenance/DataRepairUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Modal, owned by the application: the main window runs it and frees it.
static const TProgramWindowRegistrar registrar(SystemFormKey::DataRebuild,
                                               ApplicationWindow<TDataRebuildForm>);

namespace {

QLabel *redLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    return label;
}

} // namespace

TDataRebuildForm::TDataRebuildForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据修复管理窗口"));
    // No border icons: the window closes through its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(383, 228);
    ui::placeCentredOnScreen(this);
    QFont f(QStringLiteral("SimSun"));
    f.setPixelSize(12);
    setFont(f);

    auto *layout = new QVBoxLayout(this);
    WarningLabel = redLabel(QStringLiteral("到软件所在的目录下的data目录,把data目录复制到其他地方作个备份,然后用系统管理菜单下的数据修复!"), this);
    layout->addWidget(WarningLabel);
    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *panelLayout = new QVBoxLayout(Panel);
    ExplainLabel = redLabel(QStringLiteral("如果数据库文件损坏，可在此按修复按钮修复数据，如果数据库能正常备份，就说明数据库文件是好的，就不要使用数据修复功能，以免修复过程发生错误后，影响系统使用！修复前请先将软件安装目录下的data文件夹复制到其他地方备份下,如果修复失败用备份的data文件做手工修复!!!"), Panel);
    panelLayout->addWidget(ExplainLabel);
    ProgressLabel = new QLabel(QStringLiteral("修复进度:"), Panel);
    PBProgressBar = new QProgressBar(Panel);
    panelLayout->addLayout(dialoglayout::labelRow(ProgressLabel, PBProgressBar));
    layout->addWidget(Panel, 1);
    Button_ok = new QPushButton(QStringLiteral("修复"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    layout->addLayout(dialoglayout::buttonRow({Button_ok, Button_Close}));
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this, ui::handled(Button_Close, [this] { Button_CloseClick(); }));

    // Held as a replaceable function. DialogFactories() is asked at the time of the call, so a
    // factory set after this window was made is still used.
    ChooseFolder = [this] {
        if (DialogFactories().ChooseFolder)
            return DialogFactories().ChooseFolder();
        return QFileDialog::getExistingDirectory(this);
    };
    showProgress(false);
}

void TDataRebuildForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The explanation and the progress row share the panel and take turns: showing one hides the
// other.
void TDataRebuildForm::showProgress(bool shown)
{
    ProgressLabel->setVisible(shown);
    PBProgressBar->setVisible(shown);
    ExplainLabel->setVisible(!shown);
}

void TDataRebuildForm::FormShow()
{
    // Repeated at each show, so a window shown again starts with the explanation and not with an
    // old progress bar.
    showProgress(false);
}

void TDataRebuildForm::Button_okClick()
{
    if (BackupBeforeRepair())
        RepairTables();
}

void TDataRebuildForm::Button_CloseClick()
{
    reject();
}

// True only after a successful copy. A cancelled choice, a missing database folder or a failed
// copy gives false, and Button_okClick then leaves the tables alone; the data sets have been
// closed by then in any case.
bool TDataRebuildForm::BackupBeforeRepair()
{
    // No data set may hold a table while it is copied and rebuilt.
    db::Database::instance().closeDataSets();
    ShowPrompt(QStringLiteral("修复前需要备份一下数据库文件,请选择保存备份文件的位置"));
    const QString folder = ChooseFolder ? ChooseFolder() : QString();
    if (folder.isEmpty())
        return false;
    const QString name = TDataRepair::BackupName(folder, Now());
    if (!IsFolder(DatabaseFolder))
        return false;
    QString copiedTo;
    if (!TDataRepair::CopyDatabaseFolder(DatabaseFolder, name, &copiedTo)) {
        ShowPrompt(QStringLiteral("数据库文件备份失败"));
        return false;
    }
    // Recorded once the copy has succeeded, so a failed or cancelled attempt leaves the previous
    // value in place.
    m_lastBackup = copiedTo;
    ShowPrompt(QStringLiteral("数据库文件成功备份到：") + name);
    return true;
}

void TDataRebuildForm::RepairTables()
{
    showProgress(true);
    // The whole window, painted at once, and every other window of the program let repaint
    // what the prompt box that just closed left on it; no input is taken until the run ends.
    repaint();
    RepaintWindows();
    TDataRepair repair(db::Database::instance());
    // A failure here ends the run before any table is touched: the bar stays and the error
    // passes on, with nothing said to be done.
    const QStringList tables = repair.TableNames();
    PBProgressBar->setValue(0);
    PBProgressBar->setMinimum(0);
    SetScreenCursor(TScreenCursor::HourGlass);
    TErrorMsgForm errors(this);
    // Shared by the normal and the failing path. The cursor goes back to default before a modal
    // window opens, and the error lines are fetched here because they are complete only when the
    // run is over.
    auto finish = [&] {
        SetScreenCursor(TScreenCursor::Default);
        errors.AddLines(repair.ErrorLines());
        if (errors.HasLines()) {
            if (BeforeErrorWindow)
                BeforeErrorWindow(&errors);
            errors.raise();
            errors.exec();
        } else {
            ShowPrompt(QStringLiteral("数据库文件修复完成"));
        }
        showProgress(false);
    };
    try {
        repair.RepairTables(tables, [this](int done, int last) {
            // The maximum goes first, since QProgressBar ignores a value outside its range: with
            // the default maximum of 100, step 120 of 150 would be dropped. A negative last is
            // raised to 0.
            PBProgressBar->setMaximum(qMax(last, 0));
            PBProgressBar->setValue(done);
            repaint();
            RepaintWindows();
        });
    } catch (...) {
        // Runs before the rethrow, so the hourglass and the progress row do not outlive a failed
        // run; the exception still reaches the caller.
        finish();
        throw;
    }
    finish();
}
