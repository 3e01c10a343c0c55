/*
 * Holds the rules that the gift windows share: how gift fields are described and written, how
 * price and value are worked out, and how a status change moves the client's points.
 * ChangeGiftStatus is the centre: it writes the gift's status and then the client's new balance in
 * one transaction, and puts the shown row back through ShowStoredValues when either write fails.
 * SetGiftUpdateStatements prepares the two statement sets it switches between.
 * LoadGiftClientCaptions has to run before GiftFieldsData if the client columns are to carry the
 * configured captions.
 */
#include "registers/points/ClientPointsUnit.h"

#include <array>

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

namespace {

// The caption is set after CodeTableField because it may come from the client layout at run time.
// The footer can hold Chinese text and is read as UTF-8; the alias is plain Latin.
TFieldsData describe(const char *name, const QString &caption, const char *type, bool required = false,
                     const char *footer = "", const char *findType = "", const char *alias = "")
{
    TFieldsData f = CodeTableField(name, "", type, findType, required);
    f.DisplayName = caption;
    f.FooterKind = QString::fromUtf8(footer);
    f.TableQualifier = QString::fromLatin1(alias);
    return f;
}

QString clientCaption(const char *field) { return ClientFieldCaption(QString::fromLatin1(field)); }

} // namespace

// The columns the gift statements write. The creation and edit stamps that GiftFieldsData
// describes are not among them.
const QStringList &GiftColumns()
{
    static const QStringList columns = {"GIFT_ID", "CLIENT_RECORD_ID", "GIFT_DATE", "GIFT_NAME",
                                        "GIFT_PRICE", "GIFT_NUMBER", "GIFT_MONEY", "GIFT_INTEGRAL",
                                        "NOTE", "STATUS", "VERIFY_NAME", "VERIFY_DATE"};
    return columns;
}

void SetGiftUpdateStatements(TUpdateSQL &row, TUpdateSQL &status)
{
    const QString table = QStringLiteral("QX_CLIENT_GIFT_TABLE");
    SetCodeTableStatements(row, table, GiftColumns(), QStringLiteral("GIFT_ID"));
    // Uses the old values of both keys, so the row is still found when the edit changes its number
    // or client.
    const QString where = QStringLiteral("WHERE GIFT_ID = :OLD_GIFT_ID AND CLIENT_RECORD_ID = :OLD_CLIENT_RECORD_ID");
    QStringList modify = row.ModifySQL().Lines();
    // Replaces the last line of the generated statement, which relies on SetCodeTableStatements
    // putting its WHERE clause alone there. The delete below relies on the same layout.
    modify.last() = where;
    row.ModifySQL().SetLines(modify);
    QStringList remove = row.DeleteSQL().Lines();
    remove.last() = where;
    row.DeleteSQL().SetLines(remove);
    // Leaves price, quantity, value and points out, so a status change cannot overwrite them.
    status.ModifySQL().SetLines(
        {QStringLiteral("UPDATE QX_CLIENT_GIFT_TABLE SET GIFT_ID = :GIFT_ID, CLIENT_RECORD_ID = :CLIENT_RECORD_ID, "
                        "STATUS = :STATUS, VERIFY_NAME = :VERIFY_NAME, VERIFY_DATE = :VERIFY_DATE"),
         where});
    status.InsertSQL().SetLines(row.InsertSQL().Lines());
    // Copied after the row's delete has received the two-key WHERE, so both sets delete by the
    // same rule.
    status.DeleteSQL().SetLines(row.DeleteSQL().Lines());
}

TCheckData GiftNumberCheck()
{
    TCheckData check;
    check.Conditions[0] = {QStringLiteral("GIFT_ID"), QStringLiteral("GIFT_ID"), {}, {}, QStringLiteral("C")};
    check.SelectSql = TSqlText("SELECT GIFT_ID FROM QX_CLIENT_GIFT_TABLE WHERE ");
    check.KeyField = QStringLiteral("GIFT_ID");
    // Finding a row is the failure here: the number is already taken.
    check.MustNotExist = true;
    check.Message = u8("赠送编号重复");
    return check;
}

// The order of the entries is also the column order of the management list's select. Management
// has client, region and contact columns, OneClient has no client columns because its client is
// fixed, and other lists show the client's number and name.
TFieldsDataArray GiftFieldsData(TGiftList list)
{
    const bool management = list == TGiftList::Management;
    TFieldsDataArray f;
    f.push_back(describe("STATUS", u8("状态"), "C", true, "合计", "B", "A"));
    f.back().Choices = u8("未赠送;已赠送");
    f.push_back(describe("GIFT_ID", u8("赠送编号"), "C", true, "@Count", "T", "A"));
    f.push_back(describe("GIFT_DATE", u8("赠送日期"), "D", true, "", "D", "A"));
    if (list != TGiftList::OneClient) {
        f.push_back(describe("CLIENT_ID", clientCaption("CLIENT_ID"), "C", false, "", "T", "B"));
        f.push_back(describe("CLIENT_NAME", clientCaption("CLIENT_NAME"), "C", false, "", "T", "B"));
        if (management) {
            // Counts back from the end: the entry before the last is CLIENT_ID, the last is
            // CLIENT_NAME. An entry pushed between them would move the widths to the wrong fields.
            f[f.size() - 2].Width = 20;
            f.back().Width = 30;
            f.push_back(describe("CLIENT_REGION_NAME", u8("客户区域"), "C"));
            f.back().Width = -2;
            f.back().Visible = false;
            for (auto [field, find, alias] : {std::tuple{"CLIENT_RELATION_NAME", "T", "B"},
                                              {"CLIENT_PHONE", "BS", ""}, {"CLIENT_ADD", "T", "B"}}) {
                const QString caption = clientCaption(field);
                // A field without a caption is left out of the descriptions, and so out of the
                // print fields built from them.
                if (caption.isEmpty())
                    continue;
                f.push_back(describe(field, caption, "C", false, "", find, alias));
                f.back().Width = -2;
                f.back().Visible = false;
            }
        }
    }
    f.push_back(describe("GIFT_NAME", u8("礼品名称"), "C", true, "", "DT", "A"));
    f.back().Width = 20;
    // Price, quantity and value are required entries in the one-client list alone; elsewhere they
    // may stay empty.
    f.push_back(describe("GIFT_PRICE", u8("礼品单价"), "N", list == TGiftList::OneClient, "", "T", "A"));
    f.push_back(describe("GIFT_NUMBER", u8("赠送数量"), "N", list == TGiftList::OneClient, "@Sum", "T", "A"));
    f.push_back(describe("GIFT_MONEY", u8("礼品价值"), "N", list == TGiftList::OneClient, "@Sum", "T", "A"));
    f.back().Width = management ? 21 : 16;
    f.back().LedgerMoney = true;
    f.back().DigitCount = management ? 12 : 9;
    f.push_back(describe("GIFT_INTEGRAL", u8("消费积分"), "N", false, "@Sum", "T", "A"));
    for (auto [field, caption, type, find] :
         {std::tuple{"NOTE", "备注", "C", "T"}, {"VERIFY_NAME", "审核人员", "C", "T"},
          {"VERIFY_DATE", "审核日期", "D", "D"}})
        f.push_back(describe(field, u8(caption), type, false, "", find, "A"));
    // The gift window lists the creator before the editor, the other lists after.
    using Stamp = std::tuple<const char *, const char *, const char *, const char *>;
    const std::array<Stamp, 2> created{Stamp{"CREATE_NAME", "建档人员", "C", "T"},
                                       Stamp{"CREATE_DATE", "建档日期", "D", "D"}};
    const std::array<Stamp, 2> edited{Stamp{"EDIT_NAME", "修改人员", "C", "T"},
                                      Stamp{"EDIT_DATE", "修改日期", "D", "D"}};
    for (const auto &stamps : management ? std::array{created, edited} : std::array{edited, created})
        for (auto [field, caption, type, find] : stamps)
            f.push_back(describe(field, u8(caption), type, false, "", find, "A"));
    // Hidden, but needed in each row: the update key includes it and ChangeGiftStatus finds the
    // client by it.
    f.push_back(describe("CLIENT_RECORD_ID", QStringLiteral("CLIENT_RECORD_ID"), "C"));
    f.back().Width = -2;
    f.back().Visible = false;
    // Find types and table aliases are kept for the management list alone, whose select joins two
    // tables.
    if (!management)
        for (TFieldsData &d : f) {
            d.FindType.clear();
            d.TableQualifier.clear();
        }
    return f;
}

// With a balance of 500 and a gift of 120 points, handing over gives 380 and withdrawing gives
// 620.
double MovedBalance(double balance, double points, bool handOver)
{
    return handOver ? balance - points : balance + points;
}

// Brings the current row to values that the database already holds. Without cached updates a
// refresh reads them again; with cached updates they are set in the row itself. A missing, closed
// or empty list is left alone.
void ShowStoredValues(TQXQuery *list, const QList<std::pair<QString, QVariant>> &values)
{
    if (!list || !list->Active() || list->IsEmpty())
        return;
    if (!list->CachedUpdates()) {
        list->Refresh();
        return;
    }
    const bool internal = list->Internal;
    list->Internal = true; // no status rule: nothing is written
    try {
        list->Edit();
        for (const auto &[field, value] : values)
            list->FieldByName(field)->SetValue(value);
        list->Post();
        list->CommitRecord(list->GetBookmark());
    } catch (...) {
        // A failure in SetValue or Post can leave the row in edit state, so the half-set values
        // are dropped. Internal is put back before the exception goes on, or later edits would run
        // without the status rule.
        if (list->State() == dsEdit)
            list->Cancel();
        list->Internal = internal;
        throw;
    }
    list->Internal = internal;
}

// Returns the client's new balance once both writes are committed, and nothing when no change was
// made or it failed.
std::optional<double> ChangeGiftStatus(TQXQuery *gifts, TUpdateSQL *row, TUpdateSQL *status,
                                       const QString &newStatus)
{
    if (!gifts || !gifts->Active() || gifts->IsEmpty())
        return std::nullopt;
    auto field = [gifts](const char *name) { return gifts->FieldByName(QString::fromLatin1(name)); };
    // Setting the same status again must not move the points a second time.
    if (field("STATUS")->AsString() == newStatus)
        return std::nullopt;
    // Taken before the status is set, since these are the values the row returns to if the change
    // fails.
    const QList<std::pair<QString, QVariant>> before = {
        {QStringLiteral("STATUS"), field("STATUS")->Value()},
        {QStringLiteral("VERIFY_NAME"), field("VERIFY_NAME")->Value()},
        {QStringLiteral("VERIFY_DATE"), field("VERIFY_DATE")->Value()}};
    const QString recordId = field("CLIENT_RECORD_ID")->AsString();
    const double points = StrToMoney(field("GIFT_INTEGRAL")->AsString());

    bool statusWritten = false, pointsWritten = false;
    double balance = 0;
    try {
        // Lives inside the try block, so the transaction object is gone before the list is
        // restored below.
        TTransactionSteps steps(TTransactionSteps::Quiet);
        // Selects the status statements for this one post. The row statements are put back right
        // after it, and also in the outer handler, so later edits write whole rows again.
        gifts->SetUpdateObject(status);
        try {
            gifts->SetBillStatus(newStatus); // shows its own message when refused
            statusWritten = gifts->Posted;
        } catch (const Exception &) {
            // Caught here so that the row statements are put back and the points step is skipped.
            statusWritten = false;
        }
        gifts->SetUpdateObject(row);
        if (statusWritten) {
            // The balance is read from the client table after the status is written, not from the
            // list, which does not carry it. A stored 500 and a gift of 120 make 380 the value
            // written on hand-over.
            balance = MovedBalance(
                StrToMoney(GetSqlValue(db::kDatabaseName,
                                       QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE "
                                                      "WHERE CLIENT_RECORD_ID = ?"),
                                       {recordId})),
                points, newStatus == kGiftGiven);
            // The commit is tried after the update has succeeded, and pointsWritten becomes true
            // when both have.
            pointsWritten = steps.ExecValues(kPointsWriteFailed,
                                             QStringLiteral("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = ? "
                                                            "WHERE CLIENT_RECORD_ID = ?"),
                                             {balance, recordId}) &&
                            steps.Commit();
        }
    } catch (const Exception &) {
        gifts->SetUpdateObject(row);
        pointsWritten = false;
    }
    if (statusWritten && pointsWritten)
        return balance;
    // Nothing of the hand-over is stored: the list shows the gift as it was.
    if (statusWritten)
        ShowPrompt(kPointsWriteFailed);
    // Also runs when the status was refused, so the row does not keep a status that was not
    // stored.
    ShowStoredValues(gifts, before);
    return std::nullopt;
}

// Rounded to two places, halves up: 2.25 times 3 gives 6.75.
QString GiftMoney(const QString &price, const QString &number)
{
    return RoundToText(2, u8("四舍五入"), StrToMoney(price) * StrToMoney(number));
}

QString GiftPriceFromMoney(const QString &money, const QString &number)
{
    const double quantity = StrToMoney(number);
    // A zero or negative quantity gives an empty price, which also avoids dividing by zero.
    // Otherwise 100 for 3 pieces gives 33.33, and GiftMoney turns that into 99.99, so the two do
    // not always undo each other.
    if (quantity <= 0)
        return {};
    return RoundToText(2, u8("四舍五入"), StrToMoney(money) / quantity);
}

void LoadGiftClientCaptions()
{
    static const std::pair<const char *, const char *> fixed[] = {
        {"CLIENT_ID", "客户编号"}, {"CLIENT_NAME", "客户名称"}, {"CLIENT_RELATION_NAME", "联系人员"},
        {"CLIENT_PHONE", "联系电话"}, {"CLIENT_ADD", "客户地址"}};
    // The built-in captions apply while the table has no rows at all. Once it has one, each of
    // these fields takes its text from the table, and GiftFieldsData leaves out a contact column
    // whose caption is then empty.
    const bool anyRow = GetSqlNumber(db::kDatabaseName,
                                     QStringLiteral("SELECT COUNT(*) FROM SYS_CLIENT_FIELD_TABLE")) > 0;
    for (const auto &[field, caption] : fixed) {
        const QString name = QString::fromLatin1(field);
        SetClientFieldCaption(
            name, anyRow ? GetSqlValue(db::kDatabaseName,
                                       QStringLiteral("SELECT FIELD_DISPLAY_NAME FROM SYS_CLIENT_FIELD_TABLE "
                                                      "WHERE FIELD_NAME = ? ORDER BY FIELD_ORDER"),
                                       {name})
                         : u8(caption));
    }
}
