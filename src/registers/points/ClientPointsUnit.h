#pragma once
#include "Fun/QXFunRecords.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

class TDataSet;
class TQXQuery;
class TUpdateSQL;

// The rules behind a client's points balance (CLIENT_INTEGRAL of QX_CLIENT_TABLE) that the
// gift windows and the points change log share: the gift table's statements and columns, the
// hand-over of a gift against the points, the gift value arithmetic and the shown copy of a
// balance.

inline const QString kGiftNotGiven = QStringLiteral("未赠送");
inline const QString kGiftGiven = QStringLiteral("已赠送");
inline const QString kPointsWriteFailed = QStringLiteral("修改客户资料里该客户的积分数据发生错误");

// The sixteen stored columns of QX_CLIENT_GIFT_TABLE but the four audit columns.
const QStringList &GiftColumns();
// The update objects of a gift list: `row` writes every column, `status` only the number,
// the client, STATUS, VERIFY_NAME and VERIFY_DATE; both find the row by the old GIFT_ID and
// CLIENT_RECORD_ID.
void SetGiftUpdateStatements(TUpdateSQL &row, TUpdateSQL &status);
// The check that a gift number is free ("赠送编号重复"; a generated number is drawn again).
TCheckData GiftNumberCheck();

// Which gift list a set of field descriptions is for.
enum class TGiftList {
    OneClient,  // the gifts of one client: no client columns
    Management, // the gift window: client columns with their captions, find types and aliases
    Details     // the gifts behind a statistics line: number and name of the client
};
// The field descriptions of a gift list in their order; the client captions are the
// program-wide ones (ClientFieldCaption); contact, phone and address only where captioned.
TFieldsDataArray GiftFieldsData(TGiftList list);

// The balance after a hand-over (points off) or its withdrawal (points back); neither rounded
// nor bounded.
double MovedBalance(double balance, double points, bool handOver);

// Hands the current gift of `gifts` over (kGiftGiven) or withdraws the hand-over: the status
// with its verify stamps (through `status`, then `row` is current again) and the client's
// balance, read from the table, moved by the gift's points, in one transaction. A status that
// is already the gift's does nothing. On a failure "修改客户资料里该客户的积分数据发生错误" is
// shown, nothing stays written and the list shows the gift as stored. The client's new balance
// on success.
std::optional<double> ChangeGiftStatus(TQXQuery *gifts, TUpdateSQL *row, TUpdateSQL *status,
                                       const QString &newStatus);

// Puts values into the current row of a list as it shows it, without writing them (the table
// holds them already): a cached-update list takes them as a change it forgets at once; any
// other list is read again.
void ShowStoredValues(TQXQuery *list, const QList<std::pair<QString, QVariant>> &values);

// The gift value arithmetic: amounts rounded to 2 decimals by "四舍五入".
QString GiftMoney(const QString &price, const QString &number);
// The unit price from a value: value / quantity, or empty when the quantity is not above 0.
QString GiftPriceFromMoney(const QString &money, const QString &number);

// The client captions of the gift windows read from SYS_CLIENT_FIELD_TABLE into the
// program-wide client captions: each field's FIELD_DISPLAY_NAME, empty without a row; the
// fixed captions only when the table has no rows at all.
void LoadGiftClientCaptions();
