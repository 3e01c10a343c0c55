#pragma once
#include "Fun/QXStockUnit.h"

#include <QString>

#include <functional>

class QWidget;
class TDataSetUpdateObject;
class TQXQuery;

// The approval command of every bill window (purchase, sale, in/out): the status dialog
// offers "未审核" and "已审核", and the chosen status is reached through ApproveBill, which
// posts the lines and writes the status in one transaction. A failure leaves stock, cost
// price and status as they were; nothing else rewrites the status.
struct TBillApprovalSettings
{
    TBillFamily family = TBillFamily::Purchase;
    int priceDecimals = 2;
    QString priceRule;
    // The sale bill moves the client's points first (false stops).
    std::function<bool()> beforeLines;
    // The header query writes only the status while the dialog is open, and its full
    // update object again afterwards (either may be null: left as it is).
    TDataSetUpdateObject *statusUpdate = nullptr;
    TDataSetUpdateObject *masterUpdate = nullptr;
};

// Runs the command on the header query's current bill. True when the status changed; the
// bill's row is then read again by its key (the other rows, the filter and the cursor stay,
// its calculated fields are computed again) and the query stays on that bill. Nothing
// happens on an empty or closed query, a cancelled dialog or the same status chosen.
bool RunBillApproval(QWidget *owner, TQXQuery &header, const TBillApprovalSettings &settings);

// The sale bill's step before its lines: the client's CLIENT_INTEGRAL moves by `points`.
// Points other than 0 that change no client row (the client is gone), and a statement the
// engine refuses, fail with "修改客户资料单里的客户积分发生错误", so the approval writes nothing. Runs inside the
// approval's transaction.
bool MoveClientPoints(const QString &clientRecordId, double points);

// A client list standing on the bill's client shows its points as stored again, through
// its update object when given (a program-made edit).
void RefreshClientPoints(TQXQuery &clients, TDataSetUpdateObject *update);
