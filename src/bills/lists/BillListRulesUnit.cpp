/*
 * Supplies what the bill lists of every family have in common, reading the differences from a
 * TBillListMember. A list loads its settings, has its update statements set up and its header
 * fields defined, and is then opened with the text from BillListStatement; from there the work
 * runs mostly through events hung on the header query, which calculate amounts, check a post and
 * clear up before a delete. Those handlers hold references to the member, the query and the
 * layouts, so these must live as long as the handlers stay installed. The entry and payments
 * windows work on the same query and on update objects inside the same TBillQuerySetup. Payment
 * windows are reached through per-family slots that have to be filled before use.
 */
#include "bills/lists/BillListRulesUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "bills/entry/BillEntryFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/popforms/BillPaidAmountUnit.h"

#include <QTimer>

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// Derives the field type from the column name alone, the date test first: BILL_DATE becomes a
// date, BILL_STTAX_SHOULD_MONEY a float, BILL_TYPE text. A numeric column whose name fits neither
// pattern must be listed in ExtraNumberColumns, or it is defined as text.
TFieldType typeOf(const TBillListMember &m, const QString &column)
{
    if (column.endsWith(QLatin1String("_DATE")) || column.contains(QLatin1String("_DATE_FIELD")))
        return ftDate;
    if (column.contains(QLatin1String("_MONEY")) || column.contains(QLatin1String("_NUMBER_FIELD")) ||
        m.ExtraNumberColumns.contains(column))
        return ftFloat;
    return ftString;
}

// Fills the unpaid amount and the shown-positive copies for the current row. On a receipt with 100
// due and 30 paid, Owe and NOwe are both 70; on a bill of another kind stored as -100 and -30, Owe
// is -70 and NOwe shows 70.
void calcFields(const TBillListMember &m, TQXQuery &query, int decimals, const QString &rule)
{
    auto number = [&query](const QString &f) { return StrToMoney(query.FieldByName(f)->AsString()); };
    // Must come before the loop, whose last pair reads Owe as the source of NOwe.
    query.FieldByName(m.Owe)->SetAsString(RoundToText(decimals, rule, number(m.TaxShould) - number(m.Paid)));
    const bool receipt = query.FieldByName(QStringLiteral("BILL_TYPE"))->AsString() == m.ReceiptType;
    const std::pair<const QString *, const QString *> shown[] = {
        {&m.NTaxShould, &m.TaxShould}, {&m.NMoney, &m.Money}, {&m.NKickback, &m.Kickback},
        {&m.NShould, &m.Should},       {&m.NTax, &m.Tax},     {&m.NPaid, &m.Paid},
        {&m.NOwe, &m.Owe}};
    for (const auto &[to, from] : shown) {
        TField *source = query.FieldByName(*from);
        TField *target = query.FieldByName(*to);
        if (receipt) {
            // An empty amount stays empty on a receipt instead of turning into a number.
            if (source->IsNull())
                target->Clear();
            else
                target->SetAsFloat(StrToMoney(source->AsString()));
        } else {
            // Every kind other than the receipt has its sign turned, so a stored -250 is shown as
            // 250.
            target->SetAsFloat(-StrToMoney(source->AsString()));
        }
    }
}

// The values chosen by the bill's kind (the in/out bills' direction-free amounts).
void kindValues(const TBillListMember &m, TQXQuery &query)
{
    const bool receipt = query.FieldByName(QStringLiteral("BILL_TYPE"))->AsString() == m.ReceiptType;
    for (const TBillKindValue &v : m.KindValues) {
        // The value is copied with its sign as stored; the direction is settled by which of the
        // two columns is read. A null stays null.
        TField *source = query.FieldByName(receipt ? v.OnReceipt : v.Otherwise);
        TField *target = query.FieldByName(v.Field);
        if (source->IsNull())
            target->Clear();
        else
            target->SetAsFloat(source->AsFloat());
    }
}

void beforePost(const TBillListMember &m, TQXQuery &query, const TBillListLayouts &layouts)
{
    if (!m.HasPartner())
        return;
    // Blank amounts are stored as 0. In SQL a NULL on either side of UnpaidExpression makes the
    // whole difference NULL, and a comparison in a find would then not match the bill.
    for (const QString &f : {m.TaxShould, m.Paid}) {
        TField *field = query.FieldByName(f);
        if (field->AsString().trimmed().isEmpty())
            field->SetAsFloat(0);
    }
    // A header without its partner would be stored under none and never listed again. A new
    // bill's header posted into the cache only waits there for its partner: the check runs
    // when the row is written, with its first line.
    if (!query.Deferred &&
        query.FieldByName(m.PartnerRecordId())->AsString().trimmed().isEmpty()) {
        // The program-wide caption is preferred; while that is still empty, the caption comes from
        // the partner layout.
        QString caption = m.Family == TBillFamily::Purchase ? ProviderNameCaption : ClientNameCaption;
        if (caption.isEmpty())
            caption = PartnerFieldCaption(m, layouts, m.PartnerName());
        ShowPrompt(m.PartnerRequired.arg(caption));
        // Leaves by exception, so the post does not go through and the row stays with the user.
        Abort();
    }
}

} // namespace

TBillListSettings TBillListSettings::Load(const TBillListMember &member)
{
    // The result is a snapshot: a setting changed later has no effect on a list until Load is
    // called again and its result handed on.
    TBillListSettings s;
    s.AutoNumbering = GetSettingFlag(member.AutoNumberSetting);
    s.DefaultTaxRate =
        GetSellTax(member.TaxRateKey.isEmpty() ? member.MoneyDecimalsKey : member.TaxRateKey);
    GetMoneyDecimals(member.MoneyDecimalsKey, s.MoneyDecimals, s.MoneyRoundRule);
    GetMoneyDecimals(member.PriceDecimalsKey, s.PriceDecimals, s.PriceRoundRule);
    return s;
}

void SetUpBillListQueries(const TBillListMember &member, const TBillListSettings &settings,
                          TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines)
{
    // The decimals and rounding rules go into the setup before the family's routine receives it,
    // so that routine can rely on them.
    setup.moneyDecimals = settings.MoneyDecimals;
    setup.moneyRule = settings.MoneyRoundRule;
    setup.priceDecimals = settings.PriceDecimals;
    setup.priceRule = settings.PriceRoundRule;
    if (member.SetUpQueries)
        member.SetUpQueries(setup, header, lines, settings.AutoNumbering);
    // 移动 writes the tree column and who changed the bill, over the row as it is stored: the
    // rest of the header (its totals among them) may have been saved in another window since
    // the list read it.
    querysetup::SetModifyStatement(setup.moveOnly, header.TableName(),
                                   {member.TreeId(), QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")},
                                   querysetup::OldKeyCondition({QStringLiteral("BILL_RECORD_ID")}));
}

// Hands the list's queries, pickers and settings to an entry window before it is shown. Settings
// and Setup are dereferenced unchecked and must be set; either layout may be null. The window
// receives pointers, so the list's objects must outlive it.
void PrepareBillEntry(TBillEntryForm &window, const TBillEntryOpening &o)
{
    const TBillListSettings &s = *o.Settings;
    window.MasterQuery = o.Bills;
    window.DetailQuery = o.Lines;
    window.Rights = o.Rights;
    window.MoneyDecimals = s.MoneyDecimals;
    window.MoneyRoundRule = s.MoneyRoundRule;
    window.PriceDecimals = s.PriceDecimals;
    window.PriceRoundRule = s.PriceRoundRule;
    window.DefaultTaxRate = s.DefaultTaxRate;
    window.AutoNumbering = s.AutoNumbering;
    window.AskStockShortage = GetSettingFlag(u8("启动出库大于库存提醒"));
    // Without a region the window keeps the NewBillRegionId it already has.
    if (!o.NewBillRegionId.isEmpty())
        window.NewBillRegionId = o.NewBillRegionId;
    window.PrintDataSets = o.PrintDataSets;
    window.MasterPrintFields = o.MasterPrintFields;
    for (TQXQuery *layout : {o.HeaderLayout, o.LineLayout})
        if (layout) {
            // Closed and opened again so that the window works from the layout rows as they are
            // stored now, not as they were when the list first read them.
            layout->CloseData();
            layout->OpenData();
        }
    window.QyFieldName = o.HeaderLayout;
    window.QyFieldNameDetail = o.LineLayout;
    // Both pointers lead into the list's own setup: one update object writes the status, the other
    // the full header.
    window.UpStatus = &o.Setup->statusOnly;
    window.UpMaster = &o.Setup->full;
    window.EmployeePicker = o.EmployeePicker;
    window.ProductPicker = o.ProductPicker;
    window.RegionPicker = o.RegionPicker;
}

// Rebuilds the header query's fields from nothing and installs its events. Stored columns come
// first, because the lookup and calculated fields are then placed relative to them by index.
void DefineBillListFields(const TBillListMember &m, TQXQuery &query, TDataSet *regions,
                          const TBillListSettings &settings, const TBillListLayouts &layouts)
{
    query.ClearFields();
    for (const QString &c : m.HeaderColumns())
        query.AddField(c, typeOf(m, c), typeOf(m, c) == ftString ? 160 : 0);
    if (!m.HasPartner()) {
        // The tree's name looked up behind the bill date, the kind's values at the end.
        TField *name = query.AddField(m.TreeName(), ftString, 50, fkLookup);
        name->SetKeyFields(m.TreeId());
        name->SetLookupDataSet(regions);
        name->SetLookupKeyFields(m.TreeId());
        name->SetLookupResultField(m.TreeName());
        // The lookup field was appended last, so moving it forward leaves BILL_DATE where it is:
        // with BILL_DATE at index 3 the name lands at 4.
        query.MoveField(name, query.FieldByName(QStringLiteral("BILL_DATE"))->Index() + 1);
        for (const TBillKindValue &v : m.KindValues)
            query.AddField(v.Field, ftFloat, 0, fkCalculated);
        query.OnCalcFields = [&m, &query](TDataSet *) { kindValues(m, query); };
        query.BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
        query.BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
        // Clears any handler set earlier; bills without a partner have nothing to check here.
        query.BeforePost = nullptr;
        return;
    }
    for (const QString &c : {m.Owe, m.NCost, m.NMoney, m.NKickback, m.NShould, m.NTax,
                             m.NTaxShould, m.NPaid, m.NOwe})
        query.AddField(c, ftFloat, 0, fkCalculated);
    // The owed amount follows the paid amount, as in the design order.
    query.MoveField(query.FieldByName(m.Owe), query.FieldByName(m.Paid)->Index() + 1);
    TField *region = query.AddField(m.PartnerRegionName(), ftString, 50, fkLookup);
    region->SetKeyFields(m.PartnerRegionId());
    region->SetLookupDataSet(regions);
    region->SetLookupKeyFields(m.PartnerRegionId());
    region->SetLookupResultField(m.PartnerRegionName());
    // Takes the index of BILL_RECORD_ID, which puts the region name directly in front of it.
    query.MoveField(region, query.FieldByName(QStringLiteral("BILL_RECORD_ID"))->Index());

    const int decimals = settings.MoneyDecimals;
    const QString rule = settings.MoneyRoundRule;
    // Decimals and rule are captured by value, so new settings reach the calculation only when the
    // fields are defined again.
    query.OnCalcFields = [&m, &query, decimals, rule](TDataSet *) { calcFields(m, query, decimals, rule); };
    query.BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    query.BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // The layouts are captured by reference, so the prompt uses the captions in force at the time
    // of the post.
    query.BeforePost = [&m, &query, &layouts](TDataSet *) { beforePost(m, query, layouts); };
}

// Runs from BeforeDelete while the query still stands on the bill. It removes documents and lines
// only; the header row goes with the query's own delete once this returns, and leaving through
// Abort keeps that delete from happening.
void DeleteBillDocumentsAndLines(const TBillListMember &m, TQXQuery &query, TFileStaging &staging)
{
    const QString bill = query.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    // Payments are counted before anything is touched, so a refused bill keeps its documents and
    // lines. A member without a PayTable skips the check.
    if (!m.PayTable.isEmpty() && GetSqlNumber(kDb,
                     FormatSql("SELECT COUNT(BILL_RECORD_ID) FROM %s WHERE BILL_RECORD_ID = ?",
                               {SqlName::table(m.PayTable)}),
                     {bill}) > 0) {
        ShowPrompt(m.PaymentsRefuseDelete);
        Abort();
    }
    // Documents and lines go in one transaction, each step with the message for its own failure.
    TTransactionSteps steps;
    steps.Run(u8("该单据的电子文档记录删除过程发生错误"), [&] {
        if (!attachments::DeleteOwnerAttachments(m.AttachmentStem, bill, staging))
            return false;
        // The documents other bills left behind: a sweep that fails changes nothing and is
        // no reason to keep this bill.
        if (m.SweepOrphanDocuments)
            (void)attachments::SweepOrphans(m.AttachmentStem, staging);
        return true;
    });
    steps.ExecValues(u8("该单据的产品明细删除过程发生错误"),
                     FormatSql("DELETE FROM %s WHERE BILL_RECORD_ID = ?", {SqlName::table(m.DetailTable)}),
                     {bill});
    // A failed step shows up here as a failed commit, and the Abort then keeps the header as well.
    if (!steps.Commit())
        Abort();
}

TBillListDeletes::TBillListDeletes(const TBillListMember &member, TQXQuery &query, QObject *owner)
    : m_member(member), m_query(query), m_owner(owner)
{
    query.BeforeDelete = [this](TDataSet *) { beforeDelete(); };
}

// Takes the handler off the query, since it captures this object, and settles the staged files of
// a delete whose timer has not fired yet.
TBillListDeletes::~TBillListDeletes()
{
    m_query.BeforeDelete = nullptr;
    if (m_pending)
        TFileStaging::RecoverLeftovers(m_pending->Folder(),
                                       [](const QString &id) { return attachments::IdInUse(id); });
}

// Chooses where the deleted documents' files are staged: in the staging of the Run in progress, or
// else in m_pending, which is settled later.
void TBillListDeletes::beforeDelete()
{
    TFileStaging *staging = m_active;
    if (!staging) {
        // A delete through the query from another window (an entry window deletes a whole
        // bill): once it is over, the copies of rows that are gone are removed, the others
        // put back.
        if (!m_pending) {
            m_pending = std::make_unique<TFileStaging>(attachments::DataFileFolder());
            // A zero timer fires when control is back in the event loop, by which time the delete
            // has succeeded or failed. Further deletes before that share the same m_pending and
            // start no second timer.
            QTimer::singleShot(0, m_owner, [this] {
                if (!m_pending)
                    return;
                // Moved out before the recovery, so that a delete arriving from then on finds
                // m_pending empty and gets a staging and timer of its own.
                std::unique_ptr<TFileStaging> pending = std::move(m_pending);
                TFileStaging::RecoverLeftovers(pending->Folder(), [](const QString &id) {
                    return attachments::IdInUse(id);
                });
            });
        }
        staging = m_pending.get();
    }
    DeleteBillDocumentsAndLines(m_member, m_query, *staging);
}

// Runs a delete command of the list with one staging around it. Deletes made inside deleteCommand
// find it through m_active; success finishes the staging, while any exception, Abort included,
// restores the files and is passed on.
void TBillListDeletes::Run(const std::function<void()> &deleteCommand)
{
    TFileStaging staging(attachments::DataFileFolder());
    m_active = &staging;
    try {
        deleteCommand();
    } catch (...) {
        // The staging is a local object, so m_active is reset on both ways out before it can point
        // to something destroyed.
        m_active = nullptr;
        staging.Restore();
        throw;
    }
    m_active = nullptr;
    staging.Finish();
}

TBillApprovalSettings BillListApproval(const TBillListMember &m, TQXQuery &query,
                                       TBillQuerySetup &setup, const TBillListSettings &settings)
{
    TBillApprovalSettings s;
    s.family = m.Family;
    s.priceDecimals = settings.PriceDecimals;
    s.priceRule = settings.PriceRoundRule;
    s.statusUpdate = &setup.statusOnly;
    s.masterUpdate = &setup.full;
    if (m.Family == TBillFamily::Sale) {
        // The bill's points go to the client first, in the approval's transaction.
        s.beforeLines = [&query] {
            // Points and status are read when the approval runs, not when these settings are
            // built, so the query must still stand on the bill being approved.
            const double points =
                StrToMoney(query.FieldByName(QStringLiteral("BILL_SELL_INTEGRAL"))->AsString());
            // The status still holds its old value here: a bill not yet approved is being
            // approved. With 50 points the client gets +50 on approval and -50 when it is
            // withdrawn.
            const bool approve = query.FieldByName(QStringLiteral("STATUS"))->AsString() != u8("已审核");
            return MoveClientPoints(query.FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString(),
                                    approve ? points : -points);
        };
    }
    return s;
}

TListPrint BillListPrint(QWidget *owner, const TBillListMember &m, TQXQuery &query,
                         const TBillListColumns &columns, TQXNDBGrid *grid, const TRightData &rights)
{
    // The braces fill TListPrint by position, so their order has to follow its declaration.
    TListPrint print{m.PrintKey, m.PrintTitle, m.FormName, m.ExportName, columns.ListPrint, rights, &query, grid};
    print.BindingKey = QStringLiteral("D");
    print.Owner = owner;
    print.NumberRows = true;
    print.TotalMarks = m.ExportTotalMarks;
    print.ExportColumnLimit = m.ExportColumnLimit;
    return print;
}

void PrintBillList(QWidget *owner, const TBillListMember &m, TQXQuery &query,
                   const TBillListColumns &columns, TQXNDBGrid *grid, const TRightData &rights)
{
    // A closed list or a user without the print right ends here without a message.
    if (!query.Active() || !rights.Print)
        return;
    PrintList(BillListPrint(owner, m, query, columns, grid, rights));
}

void ApplyBillListGridColours(const TBillListMember &m, TQXNDBGrid &grid)
{
    if (m.GridColor.isValid())
        grid.SetColor(ui::fromQColor(m.GridColor));
    if (m.GridFixedColor.isValid())
        grid.SetFixedColor(ui::fromQColor(m.GridFixedColor));
    if (m.GridFooterColor.isValid())
        grid.SetFooterColor(ui::fromQColor(m.GridFooterColor));
}

// Joins statement text, condition and sort. The fixed text has no placeholders, so the condition's
// values keep their order. The sort clause is appended as it is and must bring its own leading
// blank, as DefaultSort does.
TSqlCondition BillListStatement(const TBillListMember &m, const TSqlCondition &where,
                                const QString &sortClause)
{
    if (!m.HasPartner()) {
        // The table has no alias here, so neither the condition nor the sort of such a member may
        // use the prefix A.
        QString text = QStringLiteral("SELECT * FROM ") + m.MasterTable + QStringLiteral("  ");
        if (!where.isEmpty())
            text += QStringLiteral(" WHERE ") + where.sql();
        return TSqlCondition(text + sortClause, where.values());
    }
    // An inner join: a bill whose partner record id matches no partner does not appear, which is
    // why beforePost insists on one.
    QString text = QStringLiteral("SELECT A.*,B.") + m.PartnerId() + QStringLiteral(",B.") +
                   m.PartnerName() + QStringLiteral(",B.") + m.PartnerRelation() +
                   QStringLiteral(",B.") + m.PartnerPhone() + QStringLiteral(",B.") +
                   m.PartnerAddress() + QStringLiteral(" FROM ") + m.MasterTable +
                   QStringLiteral(" A,") + m.PartnerTable + QStringLiteral(" B WHERE A.") +
                   m.PartnerRecordId() + QStringLiteral(" = B.") + m.PartnerRecordId() +
                   QLatin1Char(' ');
    // AND binds tighter than OR, so a condition with an OR at its top level has to arrive in
    // parentheses, or it would reach past the join.
    if (!where.isEmpty())
        text += QStringLiteral(" AND ") + where.sql();
    return TSqlCondition(text + sortClause, where.values());
}

namespace {
TBillPaymentsOpener &paymentsOpener(TBillFamily family)
{
    // Being local to the function, the array is built on first use, so an opener may be installed
    // even during static initialisation. The family's enum value is the index and must stay within
    // 0 to 2; a further family needs a larger array.
    static TBillPaymentsOpener openers[3];
    return openers[int(family)];
}
} // namespace

void InstallBillPaymentsOpener(TBillFamily family, TBillPaymentsOpener opener)
{
    paymentsOpener(family) = std::move(opener);
}

// The result is empty until an opener is installed for the family, so callers test it before the
// call.
const TBillPaymentsOpener &BillPaymentsOpener(TBillFamily family)
{
    return paymentsOpener(family);
}

namespace {
std::function<void()> &paymentLayoutSeeder(TBillFamily family)
{
    static std::function<void()> seeders[3];
    return seeders[int(family)];
}
} // namespace

void InstallBillPaymentLayoutSeeder(TBillFamily family, std::function<void()> seed)
{
    paymentLayoutSeeder(family) = std::move(seed);
}

// Does nothing for a family that has installed no seeder.
void SeedBillPaymentLayout(TBillFamily family)
{
    if (const std::function<void()> &seed = paymentLayoutSeeder(family))
        seed();
}

// Opens the payments of the current bill after checking, in this order, that the family has an
// opener, that there is a bill and that the user may browse payments. The opening is taken by
// value, so the rights are filled into a copy.
void OpenBillPayments(const TBillListMember &m, TBillPaymentsOpening opening, TQXChild *child,
                      QWidget *button, TBillQuerySetup &setup)
{
    const TBillPaymentsOpener &opener = BillPaymentsOpener(m.Family);
    TQXQuery &bills = *opening.Bills;
    if (!opener)
        return;
    if (!bills.Active() || bills.IsEmpty()) {
        ShowPrompt(m.NoBillPayments);
        return;
    }
    opening.Rights = child->GetWindowRights(m.PaymentComposeName, m.PaymentProgramName, CurrentUserId);
    if (!opening.Rights.Browse) {
        ShowPromptFor(nullptr, m.PaymentRightsRefusal);
        return;
    }
    // Puts the full update object back and enables the button on every way out, exceptions
    // included. This happens as soon as the opener returns, so the opener must not return before
    // its window is done.
    struct TBack
    {
        QWidget *button;
        TQXQuery &bills;
        TBillQuerySetup &setup;
        ~TBack()
        {
            bills.SetUpdateObject(&setup.full);
            if (button)
                button->setEnabled(true);
        }
    } back{button, bills, setup};
    if (button)
        button->setEnabled(false);
    // The payment window writes the paid amount alone through the list's current row.
    SetBillPaidAmountStatements(setup.payOnly, m.Family);
    // Swapped only after the guard exists and the statements are set, so the query cannot be left
    // on the narrow update object.
    bills.SetUpdateObject(&setup.payOnly);
    opener(opening);
}

// Builds the title from two caption and value pairs: with the captions No and Name, the values P01
// and North give "No:P01  Name:North". Without PartnerTitleCaption the captions are empty and the
// colons remain.
QString PartnerTitle(const TBillListMember &m, const QString &id, const QString &name)
{
    auto part = [&m](const QString &field, const QString &value) {
        return (m.PartnerTitleCaption ? m.PartnerTitleCaption(field) : QString()) + QLatin1Char(':') + value;
    };
    return part(m.PartnerId(), id) + QStringLiteral("  ") + part(m.PartnerName(), name);
}
