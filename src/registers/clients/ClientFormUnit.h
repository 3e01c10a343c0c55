#pragma once
#include "registers/partners/PartnerFormUnit.h"

class TQXThread;

// "客户资料录入编辑窗口": the client register, with the batch operations of its "批处理"
// button on the clients the list shows.
class TClientForm : public TPartnerForm
{
    Q_OBJECT
public:
    explicit TClientForm(QWidget *owner = nullptr);
    ~TClientForm() override;

    std::unique_ptr<TQXThread> QXThread;

    void button_saveClick(QObject *sender) override; // 批处理
    void BatchApproval();
    void BatchMove();
    void BatchDeletion();
    void BatchImport();
    // Shows the spreadsheet import window over Query (the checks already swapped).
    void ShowImportWindow();

private:
    void StartProgress(const char *caption, int kind);
};
