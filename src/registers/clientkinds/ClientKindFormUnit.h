#pragma once
#include "shell/codetables/CodeListFormUnit.h"

class QLabel;
class TQXDBEdit;
class TQXLDBComboEdit;

// "客户类别录入编辑窗口": the kinds into which clients are sorted, each with its discount rate
// (percent of the sale price) and its order number. A member of the code-list window with a
// generated key, a unique name, the edit panel above the grid and the two notes on how the
// rates rank below it. A kind that clients still carry is not deleted.
class TClientKindForm : public TCodeListForm
{
    Q_OBJECT
public:
    explicit TClientKindForm(QWidget *owner = nullptr);

    TQXDBEdit *KindNameEdit, *OrderEdit, *NoteEdit;
    TQXLDBComboEdit *RateEdit;
    QLabel *Label1, *Label2; // the notes in red

    void button_deleteClick(QObject *sender) override;
};
