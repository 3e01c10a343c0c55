/*
 * Narrows the shared dialog base to a window holding one condition: Execute shows it modally,
 * GetCondition then reads what 确认 stored.
 */
#pragma once
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindSimpleFormUnit.h"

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
