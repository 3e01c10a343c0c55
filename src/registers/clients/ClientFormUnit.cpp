#include "registers/clients/ClientFormUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "registers/imports/SelectClientExcelIntoFormUnit.h"
#include "registers/partners/PartnerListUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QComboBox>

static const TProgramWindowRegistrar registrar(QStringLiteral("ClientForm"),
                                               OwnedWindow<TClientForm>);

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// Ends a run: the progress stops and the grid takes input again, also after a failure.
struct TRunEnd
{
    TQXThread *progress;
    QWidget *grid;
    ~TRunEnd()
    {
        progress->Stop();
        grid->setEnabled(true);
    }
};

} // namespace

TClientForm::TClientForm(QWidget *owner)
    : TPartnerForm(ClientPartner(), owner), QXThread(std::make_unique<TQXThread>())
{
    setObjectName(QStringLiteral("ClientForm"));
}

TClientForm::~TClientForm() = default;

void TClientForm::StartProgress(const char *caption, int kind)
{
    QXThread->Caption = u8(caption);
    QXThread->Kind = TOptionKind(kind);
    QXThread->SetProgressBar1(true);
    QXThread->SetMax1(Query->RecordCount());
    QXThread->SetPosition1(0);
    QXThread->Start();
}

void TClientForm::button_saveClick(QObject *)
{
    if (!button_save->isEnabled())
        return;
    if (!AskYesNo(u8("请在批处理前做个数据备份，以便批处理过程中发生错误时用数据备份恢复数据，"
                     "是否已经备份过数据")))
        return;
    switch (SelectQueryChoice(u8("批量审核"), u8("批量移动"), u8("批量删除"), u8("批量导入"),
                              u8("操作选择"))) {
    case 1:
        BatchApproval();
        break;
    case 2:
        BatchMove();
        break;
    case 3:
        BatchDeletion();
        break;
    case 4:
        BatchImport();
        break;
    default:
        break;
    }
}

// Every listed client takes the chosen status (those that have it already are left); each row
// is written as the list's full row with the verifier and the editor.
void TClientForm::BatchApproval()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有客户记录"));
        return;
    }
    if (!Rights.Verify) {
        ShowPrompt(u8("有审核权限才能审核客户资料"));
        return;
    }
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(u8("已审核"));
    dialog.CurrentStatus = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString chosen = dialog.QXComboBox1->currentText();
    StartProgress("正在审核.....", 2);
    DBGrid1->setEnabled(false);
    TRunEnd end{QXThread.get(), DBGrid1};
    try {
        int number = 0;
        for (Query->First(); !Query->Eof(); Query->Next()) {
            QXThread->SetPosition1(++number);
            if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() != chosen)
                Query->SetBillStatus(chosen);
        }
    } catch (...) {
        if (Query->State() == dsEdit || Query->State() == dsInsert)
            Query->CancelData();
        throw;
    }
}

// Every listed client goes to the chosen region, approved or not, with the region code of its
// receipts and sale bills; each client in one transaction. The list is read again afterwards.
// A failure stops the progress and then reaches the application's exception handler; the
// clients moved before it stay moved.
void TClientForm::BatchMove()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有客户记录"));
        return;
    }
    TSelectCodeTreeForm *picker = Picker();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    StartProgress("正在移动.....", 0);
    DBGrid1->setEnabled(false);
    TRunEnd end{QXThread.get(), DBGrid1};
    QStringList ids;
    for (Query->First(); !Query->Eof(); Query->Next())
        ids << Query->FieldByName(Partner.RecordKey())->AsString();
    int number = 0;
    for (const QString &id : std::as_const(ids)) {
        QXThread->SetPosition1(++number);
        if (!Query->Locate(Partner.RecordKey(), id))
            continue;
        Query->ActiveStatus = false; // an approved client moves as well
        const bool moved = [&] {
            try {
                return MoveCurrentPartner(Partner, Query, picker->NodeID, picker->NodeName, true,
                                          true);
            } catch (...) {
                Query->ActiveStatus = true;
                throw;
            }
        }();
        Query->ActiveStatus = true;
        if (!moved)
            break;
    }
    Query->CloseData();
    Query->OpenData();
}

// Every listed client that is not approved and has nothing hanging on it goes with its quotes,
// points log and attachments, each client in one transaction (the stored copies removed after
// its commit). When clients were kept, one fixed text at the end says why clients are kept.
void TClientForm::BatchDeletion()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有客户记录"));
        return;
    }
    if (!AskYesNo(u8("客户资料删除时，客户的电子文件记录也同时被删除，是否开始删除(状态是 已审核 的不删除)")))
        return;
    const TPartnerListTitles titles = PartnerListTitles(Partner);
    StartProgress("正在删除.....", 1);
    DBGrid1->setEnabled(false);
    int kept = 0;
    {
        TRunEnd end{QXThread.get(), DBGrid1};
        QStringList ids;
        for (Query->First(); !Query->Eof(); Query->Next())
            ids << Query->FieldByName(Partner.RecordKey())->AsString();
        int number = 0;
        for (const QString &id : std::as_const(ids)) {
            QXThread->SetPosition1(++number);
            if (!Query->Locate(Partner.RecordKey(), id))
                continue;
            if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() == u8("已审核") ||
                !PartnerDeleteRefusal(Partner, TPartnerWindow::Register, id, titles).isEmpty()) {
                ++kept;
                continue;
            }
            TFileStaging staging(attachments::DataFileFolder());
            TTransactionSteps steps(TTransactionSteps::Quiet);
            bool done = DeletePartnerDependants(Partner, id, steps, staging);
            // The engine's refusal of the client row itself ends the run with the engine's
            // error; this client's steps and staged copies go back with it.
            if (done) {
                try {
                    db::Database::instance().execValues(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                                            .arg(Partner.Table, Partner.RecordKey()),
                                                        {id});
                } catch (...) {
                    steps.Run(QString(), [] { return false; }); // rolls back this client
                    staging.Restore();
                    QXThread->Stop();
                    Query->CloseData();
                    Query->OpenData();
                    throw;
                }
                done = steps.Commit();
            }
            if (!done) {
                // The progress stops before the step's message; the run ends there.
                staging.Restore();
                QXThread->Stop();
                ShowPrompt(steps.FailedMessage());
                Query->CloseData();
                Query->OpenData();
                return;
            }
            staging.Finish();
        }
        Query->CloseData();
        Query->OpenData();
    }
    if (kept > 0)
        ShowPrompt(u8("没被删除的客户是原因是：") + QStringLiteral("\n\r") + u8("1.单据的状态是已审核。") +
                   QStringLiteral("\n\r") + u8("2.有该客户的销售单据或收款单据。"));
}

// The import of clients into the selected region: only with the verify right and a region
// selected; while the import window is shown the list checks only the record id.
void TClientForm::BatchImport()
{
    if (!Rights.Verify) {
        ShowPrompt(u8("有审核权限才能导入客户资料"));
        return;
    }
    if (GetSqlNumber(kDb, QStringLiteral("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE")) <= 0) {
        ShowPrompt(u8("必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料"));
        return;
    }
    if (!m_selected || TQXTreeView::Level(m_selected) == 0 || !SelectedRegionStored()) {
        ShowPrompt(u8("必须选择一个客户区域节点"));
        return;
    }
    TCheckDataArray importChecks{CheckData[2]};
    Query->SetCheckData(importChecks);
    try {
        ShowImportWindow();
    } catch (...) {
        Query->SetCheckData(CheckData);
        throw;
    }
    Query->SetCheckData(CheckData);
}

// The spreadsheet import window appends the imported clients to Query in the selected region.
void TClientForm::ShowImportWindow()
{
    ShowClientImport(Query, RegionCode, RegionName, this);
}
