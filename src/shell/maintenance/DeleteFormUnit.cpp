/*
 * Builds the deletion window and carries one run from the chosen option to the packed tables.
 * Button_okClick asks for a year or a confirmation, hands the deleting to TOldDataDeletion and
 * packs only after that has succeeded. FormShow prepares the run: it looks up the rights that
 * enable the options and closes the open data sets. Once m_progress has started, each way out of
 * the run has to stop it before a message is shown.
 */
#include "shell/maintenance/DeleteFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXThreadUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/db/Database.h"
#include "shell/maintenance/OldDataDeletionUnit.h"
#include "shell/maintenance/QXPackTableUnit.h"
#include "shell/maintenance/SelectYearFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

static const TProgramWindowRegistrar registrar(SystemFormKey::DeleteData, OwnerWindow<TDeleteDataForm>);

TDeleteDataForm::TDeleteDataForm(QWidget *owner)
    : TQXBaseForm(owner)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("数据删除选择窗口"));
    ComposeName = QStringLiteral("系统管理");
    ProgramName = QStringLiteral("过时数据删除");
    auto *layout = new QVBoxLayout(this);
    RadioGroup = new QGroupBox(this);
    auto *options = new QVBoxLayout(RadioGroup);
    Options = new QButtonGroup(this);
    const QStringList texts = {
        QStringLiteral("删除小于等于指定年份的产品销售、销售收款及礼品赠送资料"),
        QStringLiteral("删除小于等于指定年份的产品采购、采购付款资料"),
        QStringLiteral("删除小于等于指定年份的产品其它入库、出库资料"),
        QStringLiteral("删除小于等于指定年份的库房产品盘点资料"),
        QStringLiteral("删除包括客户资料和厂商资料等全部资料"),
    };
    // The button's id is its place in the list, and Button_okClick casts that id to
    // TOldDataDeletion::Option. The texts must therefore stay in the order of the enum, 0 for
    // sales to 4 for all data.
    for (int i = 0; i < int(texts.size()); ++i) {
        auto *button = new QRadioButton(texts[i], RadioGroup);
        Options->addButton(button, i);
        options->addWidget(button);
    }
    layout->addWidget(RadioGroup);
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    layout->addLayout(dialoglayout::buttonRow({Button_ok, Button_Close}));
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });

    m_progress = new TQXThread(this);
    m_progress->Kind = crDelete;
    // Created without a parent, so the destructor deletes it, unlike m_progress, which belongs to
    // the window.
    m_pack = new TQXPackTable;
    // Reads Rights when called, not now, so it sees what FormShow has looked up by then.
    HasAddRight = [this] { return Rights.Add; };
}

TDeleteDataForm::~TDeleteDataForm()
{
    FormDestroy();
    delete m_pack;
}

void TDeleteDataForm::FormShow()
{
    TQXBaseForm::FormShow();
    Rights = LookUpRights();
    // The rights must be looked up before this line, since the default HasAddRight reads them. An
    // empty HasAddRight counts as no right.
    RadioGroup->setEnabled(HasAddRight && HasAddRight());
    // No data set may hold a table that the run deletes from and packs.
    db::Database::instance().closeDataSets();
}

int TDeleteDataForm::ItemIndex() const
{
    return Options->checkedId();
}

void TDeleteDataForm::SetItemIndex(int index)
{
    if (QAbstractButton *b = Options->button(index))
        b->setChecked(true);
}

TYearForm *TDeleteDataForm::YearForm()
{
    // The dialog is kept for the life of the window, so Button_okClick can still read the year
    // from it after exec() has returned.
    if (!m_yearForm)
        m_yearForm = new TYearForm(this);
    return m_yearForm;
}

void TDeleteDataForm::Button_okClick()
{
    const int option = ItemIndex();
    // The group is tested as well as the option, because SetItemIndex can check a button while the
    // group is disabled.
    if (option < 0 || !RadioGroup->isEnabled()) {
        ShowPromptFor(this, QStringLiteral("必须选择一个删除选项"));
        return;
    }
    m_progress->Caption = QStringLiteral("正在删除数据.....");
    TOldDataDeletion deletion(db::Database::instance(), DataFolder, DatabaseFolder);
    TOldDataDeletion::Outcome outcome;
    // Options 0 to 3 need a year, option 4 a plain yes. Both questions come before Start(), as the
    // progress window would take the input meant for them; a cancel here leaves everything
    // untouched.
    if (option < TOldDataDeletion::AllData) {
        if (YearForm()->exec() != QDialog::Accepted)
            return;
    } else if (!AskYesNo(QStringLiteral("是否删除全部数据库资料(包括客户资料)"))) {
        return;
    }
    m_progress->Start();
    try {
        outcome = option < TOldDataDeletion::AllData
            ? deletion.DeleteUpToYear(TOldDataDeletion::Option(option), YearForm()->YearText())
            : deletion.DeleteAll();
    } catch (const std::exception &) {
        // The transaction could not begin or commit: it is rolled back, and the progress
        // window, which takes every input while it shows, must go.
        m_progress->Stop();
        ShowErrorFor(this, QStringLiteral("数据删除过程发生错误"));
        return;
    }
    // A failed step arrives here as an outcome, not as an exception. The added words that nothing
    // was deleted depend on `kept`, which is false when the rows are gone but the files could not
    // be finished.
    if (!outcome.ok) {
        m_progress->Stop();
        QString text = QStringLiteral("数据删除过程发生错误：") + outcome.failedStep;
        if (outcome.kept)
            text += QStringLiteral("，没有删除任何数据");
        ShowErrorFor(this, text);
        return;
    }
    try {
        // Closed once more before packing, which comes after the deletion has returned because it
        // cannot run inside the transaction.
        db::Database::instance().closeDataSets();
        m_pack->PackAllTables();
    } catch (const std::exception &) {
        // The deletions are committed; only the packing failed.
        m_progress->Stop();
        ShowErrorFor(this, QStringLiteral("数据删除过程发生错误"));
        return;
    }
    m_progress->Stop();
    ShowPromptFor(this, QStringLiteral("数据成功删除"));
}

void TDeleteDataForm::Button_CloseClick()
{
    close();
}
