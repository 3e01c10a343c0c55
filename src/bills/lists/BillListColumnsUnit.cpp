/*
 * Turns the layout rows of a bill family into the list's column descriptions, its print fields and
 * its sort choices, and arranges the fields of the list query. A build is a single pass: status
 * and bill type first, then the header layout's rows in their order, with partner, money and
 * payment columns inserted behind certain rows, and the audit columns last. Layouts come from the
 * stored tables or from the member's defaults; both ways set the same switches and leave
 * QueryFields empty, so the caller must fill it before building if rows are to be filtered.
 * Arranging is a separate step that closes the dataset and leaves it closed.
 */
#include "bills/lists/BillListColumnsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXTreeUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

#include <QSet>
#include <cmath>

namespace {

// Loading passes an empty row set and needs only the table name; seeding passes the rows to be
// written.
TFieldMember layoutMember(const QString &table, const std::vector<TFieldConfigRow> &defaults)
{
    TFieldMember m;
    m.ConfigTable = table;
    m.DefaultRows = defaults;
    return m;
}

// Qualifier of the partner's columns, as opposed to the member's HeaderAlias for the bill's own;
// it also ends up in the sort items.
const QString kB = QStringLiteral("B");

// Where the partner columns a header layout lacks may be inserted.
enum class TPoint { AfterBillId, AfterPartnerName, AfterBillDate };

// Serves one run(): the result and both sets start empty and are not cleared. The member and the
// layouts are held by reference, so they must outlive the object.
class TBuild
{
public:
    TBuild(const TBillListMember &m, const TBillListLayouts &l) : m(m), l(l) {}

    TBillListColumns run();

private:
    void add(const TFieldsData &d, bool printable, const QString &billPrintName = QString(),
             bool onList = true);
    void missingPartnerColumns(TPoint point);
    void moneyColumns();
    void paymentColumns();
    QString layoutCaption(const QString &field) const;
    bool inLayout(const QString &field) const { return m_layoutFields.contains(field); }
    // Replaces the width the description was given, so it has to be called before add(), which
    // stores a copy. Without ledger money the description stays as it is.
    void ledger(TFieldsData &d) const
    {
        if (l.LedgerMoney) {
            d.LedgerMoney = true;
            d.DigitCount = 11;
            d.Width = 21;
        }
    }

    const TBillListMember &m;
    const TBillListLayouts &l;
    TBillListColumns out;
    // Holds the rows that survived the filters in run(). A partner field whose row was filtered
    // out therefore counts as lacking and may still be inserted.
    QSet<QString> m_layoutFields;
    QSet<QString> m_described; // partner columns inserted so far
};

TFieldsData entry(const QString &field, const QString &caption, int width, const char *type,
                  const char *find, const QString &qualifier, bool visible, bool required)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.TableQualifier = qualifier;
    d.Visible = visible;
    d.Required = required;
    return d;
}

// A column that is not printable reaches neither print list. With onList false it is left out of
// the list report only, which is how the two print lists stop being parallel. A given
// billPrintName replaces the field name on the bill alone; the caption is shared.
void TBuild::add(const TFieldsData &d, bool printable, const QString &billPrintName, bool onList)
{
    out.Fields.push_back(d);
    if (!printable)
        return;
    if (onList)
        out.ListPrint.push_back({d.FieldName, d.DisplayName, QStringLiteral("D"), true, true});
    out.BillPrint.push_back({billPrintName.isEmpty() ? d.FieldName : billPrintName, d.DisplayName,
                             QStringLiteral("M"), true, false});
}

// Searches the unfiltered header rows, so a row that run() left out can still lend its caption.
// The first match wins.
QString TBuild::layoutCaption(const QString &field) const
{
    for (const TFieldConfigRow &r : l.Master)
        if (r.FieldName == field)
            return r.DisplayName;
    return {};
}

// Inserts what is allowed at this point and skips a column that the layout has, that was inserted
// before or that has no caption. The order of the candidates is the order of the columns.
void TBuild::missingPartnerColumns(TPoint point)
{
    if (!m.HasPartner())
        return;
    const QString name = m.PartnerName();
    QStringList candidates;
    switch (point) {
    case TPoint::AfterBillId: candidates = {name}; break;
    case TPoint::AfterPartnerName:
        candidates = {m.PartnerId(), m.PartnerRegionName(), m.PartnerRelation(), m.PartnerPhone(),
                      m.PartnerAddress()};
        break;
    case TPoint::AfterBillDate:
        // The full set serves a layout whose date row comes before its bill number or partner
        // name. If BILL_ID came first, the name and its followers are in m_described by now and
        // nothing is added twice.
        candidates = {m.PartnerId(), name, m.PartnerRegionName(), m.PartnerRelation(),
                      m.PartnerPhone(), m.PartnerAddress()};
        break;
    }
    for (const QString &c : candidates) {
        if (inLayout(c) || m_described.contains(c))
            continue;
        // The region's caption is the root name of the region tree, not a row of the partner
        // layout, and it is not published below.
        const bool region = c == m.PartnerRegionName();
        const QString caption = region ? m.RegionRootName : PartnerFieldCaption(m, l, c);
        if (caption.isEmpty())
            continue;
        // Recorded ahead of the one-partner branch, so that list's bills also print the column
        // once even when several insertion points offer it.
        m_described.insert(c);
        // One partner's list shows none of them; its bills print them.
        if (m.OnePartner) {
            // This path skips the chained call at the end of the loop too. The other partner
            // columns then wait for the partner name's own row or for the bill date.
            out.BillPrint.push_back({c, caption, QStringLiteral("M"), true, false});
            continue;
        }
        TFieldsData d;
        if (c == m.PartnerId())
            d = entry(c, caption, 20, "C", "T", kB, false, true);
        else if (c == name)
            d = entry(c, caption, 30, "C", "T", kB, false, true);
        else if (region || c == m.PartnerRelation())
            d = entry(c, caption, 20, "C", "", QString(), false, false);
        else if (c == m.PartnerPhone()) {
            // The flag says at which point the phone can be searched: when true, only if inserted
            // after the bill date; when false, only if inserted after the bill number or the
            // partner name. At the date with the flag false the comparison is true == false, so
            // the find type stays empty.
            const bool searchable = (point == TPoint::AfterBillDate) == m.PhoneSearchableAfterDate;
            d = entry(c, caption, 20, "C", searchable ? "BS" : "", QString(), false, false);
        } else
            d = entry(c, caption, 20, "C", "T", kB, false, false);
        add(d, true);
        if (m.PublishPartnerCaption && !region)
            m.PublishPartnerCaption(c, caption);
        // The name just added counts as the name's row for the columns that follow it.
        if (c == name && point == TPoint::AfterBillId)
            missingPartnerColumns(TPoint::AfterPartnerName);
    }
}

void TBuild::moneyColumns()
{
    // The tree's name (the in/out type) first, unless the layout places it itself.
    if (!m.TreeNameCaption.isEmpty() && !inLayout(m.TreeName()))
        add(entry(m.TreeName(), m.TreeNameCaption, 20, "C", "", QString(), true, false), true);
    // A money column is listed only when the line layout has its line field.
    for (const TBillListMoneyColumn &c : m.MoneyColumns) {
        // A line row with a blank caption counts as absent, since both cases give an empty string.
        const QString lineCaption = DetailFieldCaption(l, c.LineField);
        if (lineCaption.isEmpty())
            continue;
        // The column's own caption goes before the line field's, but even a column with its own
        // caption needs the line field to be there.
        TFieldsData d = entry(c.Column, c.Caption.isEmpty() ? lineCaption : c.Caption, 0, "N", "T",
                              m.HeaderAlias, true, false);
        d.FooterKind = QStringLiteral("@Sum");
        ledger(d);
        add(d, true, c.BillPrintName);
    }
}

// Captions come from the header layout, then from the member's defaults. They are published before
// the columns are added and reach the other users of the callback exactly as shown here.
void TBuild::paymentColumns()
{
    QString paid = layoutCaption(m.Paid);
    QString unpaid = layoutCaption(m.Owe);
    if (paid.isEmpty())
        paid = m.DefaultPaidCaption;
    if (unpaid.isEmpty())
        unpaid = m.DefaultUnpaidCaption;
    if (m.PublishPaymentCaptions)
        m.PublishPaymentCaptions(paid, unpaid);
    TFieldsData p = entry(m.Paid, paid, 0, "N", "T", m.HeaderAlias, true, false);
    p.FooterKind = QStringLiteral("@Sum");
    ledger(p);
    add(p, true);
    TFieldsData o = entry(m.Owe, unpaid, 0, "N", "", m.HeaderAlias, true, false);
    o.FooterKind = QStringLiteral("@Sum");
    ledger(o);
    add(o, true);
    // Searchable only: the unpaid amount is calculated, so the find compares the columns.
    add(entry(m.UnpaidExpression(), unpaid, 0, "N", "T", QString(), false, false), false);
}

TBillListColumns TBuild::run()
{
    const QString &kA = m.HeaderAlias;
    TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", "B", kA, true, true);
    status.Choices = u8("未审核;已审核");
    status.FooterKind = u8("合计");
    add(status, true);
    TFieldsData type = entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), m.BillTypeWidth, "C", "B", kA, true,
                              true);
    type.Choices = m.ReceiptType + QLatin1Char(';') + m.ReturnType;
    // The count footer sits in one place: here, or on the BILL_ID row when CountOnBillId is set.
    if (!m.CountOnBillId)
        type.FooterKind = QStringLiteral("@Count");
    add(type, true);

    // Done ahead of the early return below, so the partner name's caption is published even when
    // the header layout has no rows.
    if (m.PublishPartnerCaption && m.HasPartner())
        m.PublishPartnerCaption(m.PartnerName(), PartnerFieldCaption(m, l, m.PartnerName()));
    // An empty header layout yields just status and bill type, without money, partner or audit
    // columns.
    if (l.Master.empty())
        return out;

    // The kept rows are collected in full before any is described, because an insertion must know
    // the rows still to come. If BILL_ID is row 1 and the partner's phone is row 5, the phone must
    // not be inserted after row 1. The pointers stay valid because the layouts do not change
    // during a build.
    std::vector<const TFieldConfigRow *> rows;
    for (const TFieldConfigRow &r : l.Master) {
        // A stored name that is no field of the list never reaches a statement.
        if (!l.QueryFields.isEmpty() && !l.QueryFields.contains(r.FieldName))
            continue;
        if (m.SkipPaymentRowsWithoutPayments && !l.Payments &&
            (r.FieldName == m.Paid || r.FieldName == m.Owe))
            continue;
        rows.push_back(&r);
        m_layoutFields.insert(r.FieldName);
    }

    // Stays empty for a family without a partner, so its header fields all keep the header alias.
    // The region name is not in the set.
    QSet<QString> partnerColumns;
    if (m.HasPartner())
        partnerColumns = {m.PartnerId(), m.PartnerName(), m.PartnerRelation(), m.PartnerPhone(),
                          m.PartnerAddress()};
    for (const TFieldConfigRow *r : rows) {
        const QString &field = r->FieldName;
        // Rounds to the nearest whole width, halves away from zero: 12.5 gives 13, 12.4 gives 12.
        TFieldsData d = entry(field, r->DisplayName, int(std::lround(r->DisplayWidth)), "", "", kA,
                              true, false);
        d.FieldType = FieldTypeToLetter(r->FieldType);
        d.FindType = r->FindType;
        if (m.PublishHeaderCaption)
            m.PublishHeaderCaption(field, r->DisplayName);
        if (partnerColumns.contains(field)) {
            d.TableQualifier = kB;
            // A management list searches them by its own kinds; one partner's list as laid out.
            if (!m.OnePartner)
                d.FindType = field == m.PartnerPhone() ? QStringLiteral("BS") : QStringLiteral("T");
        }
        // The tree name is never searched through its own column, whatever find type the layout
        // row stores.
        if (field == m.TreeName())
            d.FindType.clear();
        if (m.OnePartner && field == QLatin1String("ENDPRODUCT_UNIT"))
            d.FindType = QStringLiteral("T");
        const bool named = m.OnePartner && (field == m.PartnerId() || field == m.PartnerName());
        if (r->OrderType == u8("是")) {
            // Caption and item are appended together, so entry n of one list belongs to entry n of
            // the other. With alias A and descending dates, BILL_DATE gives the item "A.BILL_DATE
            // DESC"; a partner column gets "B." in front.
            out.SortCaptions << r->DisplayName;
            QString item = d.TableQualifier.isEmpty() ? field : d.TableQualifier + QLatin1Char('.') + field;
            if (field.contains(QLatin1String("_DATE")) && l.DateDescending)
                item += QStringLiteral(" DESC");
            out.SortItems << item;
        }
        // A hidden column gets no sum even if it is numeric, because the footer is set in the else
        // branch.
        if (field.contains(QLatin1String("NBILL_")) || named)
            d.Visible = false;
        else if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        if (m.CountOnBillId && field == QLatin1String("BILL_ID"))
            d.FooterKind = QStringLiteral("@Count");
        const bool keyed = m.PartnerKeyFindEntries && (field == m.PartnerId() || field == m.PartnerName());
        // The column loses its own search here; the hidden entry added after it, under the same
        // caption, takes the search over.
        if (keyed)
            d.FindType.clear();
        // One partner's list names the partner in its title, not in its rows; its bills print
        // the partner all the same.
        add(d, true, QString(), !named);
        if (keyed) {
            // The find dialog appends the relation, the value and the closing bracket.
            const QString id = m.PartnerRecordId();
            // With alias A, key K, table T and field F the text is "A.K IN(SELECT K FROM T WHERE F
            // ", left open on purpose. All four values go in by one arg() call, so a percent sign
            // inside one of them is not taken for a place marker.
            add(entry(QStringLiteral("%1.%2 IN(SELECT %2 FROM %3 WHERE %4 ")
                          .arg(m.HeaderAlias, id, m.PartnerTable, field),
                      r->DisplayName, 20, "C", "LS", QString(), false, false),
                false);
        }

        // Insertions hang on these three rows. A header layout with no BILL_DATE row gets no money
        // or payment columns, and one with none of the three gets no inserted partner columns
        // either.
        if (field == QLatin1String("BILL_ID")) {
            missingPartnerColumns(TPoint::AfterBillId);
        } else if (field == m.PartnerName()) {
            if (!m.PartnerKindField.isEmpty()) {
                const QString kind = PartnerFieldCaption(m, l, m.PartnerKindField);
                if (!kind.isEmpty()) {
                    // A hidden, unprinted entry for the find dialog alone. It depends on the
                    // partner name having its own row in the header layout; a name inserted by
                    // missingPartnerColumns does not bring it.
                    TFieldsData k = entry(m.PartnerKindField, kind, 0, "C", "ES", kB, false, false);
                    k.Choices = m.PartnerKindKey;
                    add(k, false);
                }
            }
            missingPartnerColumns(TPoint::AfterPartnerName);
        } else if (field == QLatin1String("BILL_DATE")) {
            moneyColumns();
            if (l.Payments)
                paymentColumns();
            missingPartnerColumns(TPoint::AfterBillDate);
        }
    }

    const struct
    {
        const char *field, *caption, *type, *find;
    } audit[] = {{"VERIFY_NAME", "审核人员", "C", "T"}, {"VERIFY_DATE", "审核日期", "D", "D"},
                 {"CREATE_NAME", "建档人员", "C", "T"}, {"CREATE_DATE", "建档日期", "D", "D"},
                 {"EDIT_NAME", "修改人员", "C", "T"},   {"EDIT_DATE", "修改日期", "D", "D"}};
    // The audit columns keep the fields' own widths.
    for (const auto &a : audit)
        add(entry(QString::fromLatin1(a.field), u8(a.caption), 0, a.type, a.find, kA, true, false),
            true);
    return out;
}

} // namespace

namespace {

// The run's switches over the rows.
TBillListLayouts withSwitches(const TBillListMember &member, TBillListLayouts l)
{
    // A family without a payment table records no payments.
    l.Payments = member.PaymentMode ? member.PaymentMode() != 0 : !member.PayTable.isEmpty();
    // Both this and the date switch are read at this moment, so layouts that are already loaded
    // keep the old values until they are loaded again.
    l.LedgerMoney = FinancialFormat;
    // A list of one partner's bills sorts a picked date ascending ("日期升序排序" is the
    // management lists' switch).
    l.DateDescending = DateDescending && !member.OnePartner;
    return l;
}

} // namespace

// Without a partner table the Partner rows stay empty, which makes PartnerFieldCaption use the
// member's built-in captions.
TBillListLayouts LoadBillListLayouts(const TBillListMember &member)
{
    TBillListLayouts l;
    l.Master = LoadFieldRows(layoutMember(member.MasterLayoutTable, {}));
    l.Detail = LoadFieldRows(layoutMember(member.DetailLayoutTable, {}));
    if (!member.PartnerLayoutTable.isEmpty())
        l.Partner = LoadFieldRows(layoutMember(member.PartnerLayoutTable, {}));
    return withSwitches(member, l);
}

TBillListLayouts DefaultBillListLayouts(const TBillListMember &member)
{
    TBillListLayouts l;
    l.Master = member.MasterDefaults;
    l.Detail = member.DetailDefaults;
    if (!member.PartnerLayoutTable.isEmpty())
        l.Partner = member.PartnerDefaults;
    return withSwitches(member, l);
}

int SeedBillListLayouts(const TBillListMember &member, const std::vector<TFieldConfigRow> &partnerDefaults)
{
    int written = SeedDefaultRows(layoutMember(member.MasterLayoutTable, member.MasterDefaults)) +
                  SeedDefaultRows(layoutMember(member.DetailLayoutTable, member.DetailDefaults));
    // The rows handed in replace the member's partner defaults only when there are some; an empty
    // vector means the member's own.
    if (!member.PartnerLayoutTable.isEmpty())
        written += SeedDefaultRows(layoutMember(member.PartnerLayoutTable,
                                                partnerDefaults.empty() ? member.PartnerDefaults : partnerDefaults));
    return written;
}

TBillListColumns BuildBillListColumns(const TBillListMember &member, const TBillListLayouts &layouts)
{
    return TBuild(member, layouts).run();
}

// Once the partner layout has any row, the built-in captions no longer apply: a field without a
// row gives an empty caption, and missingPartnerColumns then leaves the column out.
QString PartnerFieldCaption(const TBillListMember &member, const TBillListLayouts &layouts,
                            const QString &field)
{
    if (layouts.Partner.empty())
        return member.BuiltInPartnerCaption ? member.BuiltInPartnerCaption(field) : QString();
    for (const TFieldConfigRow &r : layouts.Partner)
        if (r.FieldName == field)
            return r.DisplayName;
    return {};
}

QString DetailFieldCaption(const TBillListLayouts &layouts, const QString &field)
{
    for (const TFieldConfigRow &r : layouts.Detail)
        if (r.FieldName == field)
            return r.DisplayName;
    return {};
}

void ArrangeBillListFields(const TBillListMember &member, const TBillListLayouts &layouts,
                           TDataSet &query)
{
    query.Close();
    // Starts at 1, so the visibility of the first field is left as it was.
    for (int i = 1; i < query.FieldCount(); ++i)
        query.Fields(i)->SetVisible(false);
    bool hasDate = false;
    for (const TFieldConfigRow &r : layouts.Master)
        hasDate = hasDate || r.FieldName == QLatin1String("BILL_DATE");
    if (member.LayoutOrdersFields) {
        // The layout's fields in layout order, behind STATUS and BILL_TYPE.
        int place = 0;
        // The place advances only for fields that exist: with both found the layout's fields start
        // at index 2, with one missing at index 1.
        for (const char *f : {"STATUS", "BILL_TYPE"})
            if (TField *field = query.FindField(QString::fromLatin1(f)))
                query.MoveField(field, place++);
        for (const TFieldConfigRow &r : layouts.Master) {
            TField *field = query.FindField(r.FieldName);
            // An index below the place means the field was already put there, by a repeated row or
            // as STATUS or BILL_TYPE. Moving it again would disturb the order reached so far.
            if (!field || field->Index() < place)
                continue;
            query.MoveField(field, place++);
        }
    }
    if (hasDate) {
        // With BILL_DATE at index 5 the first field goes to index 6. If that field comes from
        // index 2, the date slides to 4 and the field goes to 5, still right behind it.
        int place = query.FieldByName(QStringLiteral("BILL_DATE"))->Index() + 1;
        for (const QString &f : member.AfterDateFields) {
            TField *field = query.FindField(f);
            if (!field)
                continue;
            // A field before the place moves the place back by one as it leaves.
            if (field->Index() < place)
                --place;
            query.MoveField(field, place++);
        }
    }
    for (const char *f : {"STATUS", "CREATE_NAME", "VERIFY_NAME", "VERIFY_DATE", "CREATE_DATE",
                          "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = query.FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}
