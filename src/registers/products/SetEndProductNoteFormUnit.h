#pragma once
#include "shell/popforms/QXBasePopFormUnit.h"

class TQXDBMemo;

// "产品说明录入编辑窗口": the free-text description of one product (its row of
// QX_ENDPRODUCT_NOTE_TABLE). Editing and deleting follow the handed-over add right.
class TSetEndProductNoteForm : public TQXBasePopForm
{
    Q_OBJECT
public:
    explicit TSetEndProductNoteForm(QWidget *owner = nullptr);
    ~TSetEndProductNoteForm() override;

    QString ProductRecordId;
    TQXDBMemo *QXDBMemo1;

    void FormShow() override;
    void button_editClick(QObject *sender) override;
};
