#pragma once
#include "registers/fields/FieldEditFormUnit.h"

#include <memory>

class QLabel;
class TQX3DLabel;
class TQXDBEdit;
class TQXQuery;

// "客户资料显示窗口": one client shown read-only, laid out from the client field configuration
// like the edit window, with its region path, approval state and points. The opener sets
// ClientRecordId and FieldDataSet, shows it modally and frees it; the card reads the row itself
// and writes nothing.
class TShowClientForm : public TFieldEditForm
{
    Q_OBJECT
public:
    explicit TShowClientForm(QWidget *owner = nullptr);
    ~TShowClientForm() override;

    QString ClientRecordId;
    std::unique_ptr<TQXQuery> QyMaster;
    std::unique_ptr<TQXQuery> QyClientKindName;
    TQX3DLabel *Label24;
    QLabel *Label27; // "客户积分"
    TQXDBEdit *QXDBEdit_CLIENT_OWE_MONEY;
    QLabel *Panel3;  // the status strip

    void FormShow() override;
};
