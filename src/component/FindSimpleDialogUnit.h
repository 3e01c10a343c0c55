/*
 * Pairs the dialog with a TQXFindSimpleForm window: fields go in through SetFields, and
 * GetCondition hands the result back through its argument.
 */
#pragma once
#include "component/FindFormDialogUnit.h"
#include "component/QXFindSimpleFormUnit.h"

// The one-condition find dialog.
class TFindSimpleFormDialog : public TFindDialogBase
{
    Q_OBJECT
public:
    explicit TFindSimpleFormDialog(QObject *owner = nullptr);

    TQXFindSimpleForm *Form() const;

    void SetFields(const TFieldsDataArray &fields) override;
    bool Execute();
    void GetCondition(TSqlCondition &condition) const;
};
