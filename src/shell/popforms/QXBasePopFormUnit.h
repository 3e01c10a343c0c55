#pragma once
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <memory>

class TUpdateSQL;

// A record pop-up over its own query (cached updates, its update object UpdateSQL1, the
// editable status "未审核"): the record pop-up's commands act on Query, with 查找 (F10) and
// without the navigation. The framework's close guard refuses closing while Query is edited.
class TQXBasePopForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    explicit TQXBasePopForm(QWidget *owner = nullptr);
    ~TQXBasePopForm() override;

    std::unique_ptr<TQXQuery> QueryOwned;
    std::unique_ptr<TUpdateSQL> UpdateSQLOwned;
    TQXQuery *Query;
    TUpdateSQL *UpdateSQL1;

    void FormShow() override;
};
