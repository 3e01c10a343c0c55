/*
 * Supplies what the payment and receipt windows need to list, edit and check their records, for
 * whichever member the TPaymentNames argument describes. Configuration rows are turned into field,
 * print and sort descriptions, and on the way their captions are stored in program-wide strings
 * that later calls read, so PaymentChecks words its messages by the layout described last. The SQL
 * helpers join the payment table as A with the partner table as B, and the descriptions use the
 * same letters as qualifiers. PreparePaymentQuery adds the calculated and lookup fields that
 * ArrangePaymentFields can then put in order.
 */
#include "payments/core/PaymentFieldsUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"

#include <cmath>

// These start empty and are filled through RememberFieldCaption; PaymentChecks has a fallback word
// for an id caption that is still empty.
QString StockPayIdCaption, StockPayTextCaption1, StockPayTextCaption2, StockPayTextCaption3,
    StockPayTextCaption4;
QString SellPayIdCaption, SellPayTextCaption1, SellPayTextCaption2, SellPayTextCaption3,
    SellPayTextCaption4;

namespace {

bool purchase(const TPaymentNames &names) { return names.Family == TPaymentFamily::Purchase; }

// The parameters are not in the order of the struct: the find type comes before the widths here
// and after them in TFieldConfigRow.
TFieldConfigRow configRow(const QString &name, const QString &caption, const char *type,
                          const char *find, int width, int displayWidth, int order,
                          const char *orderType = "")
{
    return TFieldConfigRow{name, caption, QString::fromUtf8(type), width, displayWidth,
                           QString::fromUtf8(find), QString::fromUtf8(orderType), double(order)};
}

// Fills just the table and its default rows, which is enough for seeding; the rest of the member
// keeps its defaults.
TFieldMember seedingMember(const QString &table, std::vector<TFieldConfigRow> rows)
{
    TFieldMember m;
    m.ConfigTable = table;
    m.DefaultRows = std::move(rows);
    return m;
}

// `alias` is the table letter of the joined statement, "A" for the payment and "B" for the
// partner, or empty for a field that belongs to neither or a list without a join.
TFieldsData entry(const QString &field, const QString &caption, int width, const char *type,
                  const QString &findType, const QString &alias, bool visible = true)
{
    TFieldsData f;
    f.FieldName = field;
    f.DisplayName = caption;
    f.Width = width;
    f.FieldType = QString::fromLatin1(type);
    f.FindType = findType;
    f.TableQualifier = alias;
    f.Visible = visible;
    return f;
}

TPrintFields printField(const QString &field, const QString &caption)
{
    return TPrintFields{field, caption, QStringLiteral("D"), true, true};
}

} // namespace

// Returns a reference to the program-wide string, so assigning to the result changes the caption
// for every later reader.
QString &PaymentIdCaption(const TPaymentNames &names)
{
    return purchase(names) ? StockPayIdCaption : SellPayIdCaption;
}

QString &PaymentDateCaption(const TPaymentNames &names)
{
    return purchase(names) ? StockPayDateCaption : SellPayDateCaption;
}

// `n` counts from 1, so n = 3 reads array index 2. Outside 1 to 4 the caller gets a shared
// placeholder string instead of an access beyond the arrays.
QString &PaymentTextCaption(const TPaymentNames &names, int n)
{
    static QString none;
    QString *stock[] = {&StockPayTextCaption1, &StockPayTextCaption2, &StockPayTextCaption3,
                        &StockPayTextCaption4};
    QString *sell[] = {&SellPayTextCaption1, &SellPayTextCaption2, &SellPayTextCaption3,
                       &SellPayTextCaption4};
    if (n < 1 || n > 4)
        return none;
    return *(purchase(names) ? stock : sell)[n - 1];
}

QString &PartnerIdCaption(const TPaymentNames &names)
{
    return purchase(names) ? ProviderIdCaption : ClientIdCaption;
}

QString &PartnerNameCaption(const TPaymentNames &names)
{
    return purchase(names) ? ProviderNameCaption : ClientNameCaption;
}

// An empty caption leaves the remembered one in place. With the stem STOCK_PAY, a row for
// STOCK_PAY_TEXT_FIELD3 sets StockPayTextCaption3; a field that matches no known name changes
// nothing.
void RememberFieldCaption(const TPaymentNames &names, const QString &fieldName,
                          const QString &caption)
{
    if (caption.isEmpty())
        return;
    if (fieldName == names.Column("_ID"))
        PaymentIdCaption(names) = caption;
    else if (fieldName == names.Column("_DATE"))
        PaymentDateCaption(names) = caption;
    else
        for (int n = 1; n <= 4; ++n)
            if (fieldName == names.Column("_TEXT_FIELD") + QString::number(n))
                PaymentTextCaption(names, n) = caption;
}

// Finds the partner layout's caption for a field, reading the given dataset or, when it is null,
// the configuration table itself. A closed dataset is opened and left open. An empty result means
// the layout does not name the field.
QString PartnerFieldCaption(const TPaymentNames &names, TDataSet *partnerConfig,
                            const QString &fieldName)
{
    if (!partnerConfig)
        return PartnerFieldCaption(names, fieldName);
    if (!partnerConfig->Active())
        partnerConfig->Open();
    // A layout without any rows has not been configured, so the number and name get built-in
    // captions. Once there are rows, a field absent from them gets no caption at all.
    if (partnerConfig->IsEmpty()) {
        if (fieldName == names.PartnerColumn("_ID"))
            return names.PartnerIdCaption;
        if (fieldName == names.PartnerColumn("_NAME"))
            return names.PartnerNameCaption;
        return QString();
    }
    for (const TFieldConfigRow &row : ReadFieldRows(partnerConfig))
        if (row.FieldName == fieldName)
            return row.DisplayName;
    return QString();
}

// Follows the same rules as the dataset variant, straight from the database.
QString PartnerFieldCaption(const TPaymentNames &names, const QString &fieldName)
{
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME FROM %1 ORDER BY FIELD_ORDER")
            .arg(names.PartnerFieldTable));
    // Tells an empty table from one that has rows but not this field; the built-in captions apply
    // to the empty table.
    bool any = false;
    while (st.step()) {
        any = true;
        if (st.text(0) == fieldName)
            return st.text(1);
    }
    if (!any && fieldName == names.PartnerColumn("_ID"))
        return names.PartnerIdCaption;
    if (!any && fieldName == names.PartnerColumn("_NAME"))
        return names.PartnerNameCaption;
    return QString();
}

// The last number of a row is its place in the layout. The numbers have gaps (3 is followed by 5,
// and 6 by 21), so they give an order and are not indexes.
std::vector<TFieldConfigRow> DefaultPaymentRows(const TPaymentNames &names)
{
    return {
        configRow(names.Column("_ID"), names.IdCaption, "String", "T", 20, 13, 1),
        configRow(names.Column("_DATE"), names.DateCaption, "Date", "D", 17, 17, 2),
        configRow(names.Column("_TEXT_FIELD1"), u8("摘要"), "String", "DT", 50, 30, 3),
        configRow(names.Column("_MONEY"), names.MoneyCaption, "Float", "T", 0, 10, 5),
        configRow(names.Column("_EMPLOYEE_NAME"), u8("经办人员"), "String", "DT", 20, 20, 6),
        configRow(names.Column("_TEXT_NOTE"), u8("备注"), "String", "T", 160, 80, 21),
    };
}

// Both members are built together on the first call, each from its own names and not from the
// argument. They are static, so the returned reference stays valid for the rest of the run.
const TFieldMember &PaymentConfigMember(const TPaymentNames &names)
{
    static const TFieldMember stock = seedingMember(PaymentNames(TPaymentFamily::Purchase).FieldTable,
                                                    DefaultPaymentRows(PaymentNames(TPaymentFamily::Purchase)));
    static const TFieldMember sell = seedingMember(PaymentNames(TPaymentFamily::Sale).FieldTable,
                                                   DefaultPaymentRows(PaymentNames(TPaymentFamily::Sale)));
    return purchase(names) ? stock : sell;
}

int SeedPartnerFieldRows(const TPaymentNames &names)
{
    if (!purchase(names))
        return SeedSaleClientFieldRows();
    return SeedDefaultRows(ProviderFieldMember());
}

int SeedBillFieldRows(const TPaymentNames &names)
{
    return SeedBillLayouts(purchase(names) ? TBillFamily::Purchase : TBillFamily::Sale);
}

// Describes the status first, then one entry per configuration row, with the partner's entries
// inserted right behind the amount, and the audit columns last. It also has side effects: the
// remembered captions are overwritten, and a closed `partnerConfig` may be opened.
TPaymentDescriptions BuildPaymentDescriptions(const TPaymentNames &names,
                                              const std::vector<TFieldConfigRow> &rows,
                                              TPaymentList list, TDataSet *partnerConfig)
{
    TPaymentDescriptions d;
    const bool readOnly = list == TPaymentList::ReadOnly;
    // The read-only list uses unqualified column names; the other lists address the payment table
    // as A.
    const QString a = readOnly ? QString() : QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString money = names.Column("_MONEY");

    TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), a);
    // The choices are one text separated by semicolons: "未审核;已审核".
    status.Choices = kPaymentNotApproved + QLatin1Char(';') + kPaymentApproved;
    status.FooterKind = u8("合计");
    status.Required = true;
    d.Fields.push_back(status);
    d.Prints.push_back(printField(QStringLiteral("STATUS"), u8("状态")));
    // The partner block behind the amount is skipped for read-only lists, so their partner columns
    // are added to the print list here, under the captions remembered at this moment.
    if (readOnly) {
        d.Prints.push_back(printField(names.PartnerColumn("_ID"), PartnerIdCaption(names)));
        d.Prints.push_back(printField(names.PartnerColumn("_NAME"), PartnerNameCaption(names)));
    }

    // A row with an empty caption does not count as naming its field, so the partner layout is
    // still asked for one.
    auto named = [&](const QString &field) {
        for (const TFieldConfigRow &r : rows)
            if (r.FieldName == field && !r.DisplayName.isEmpty())
                return true;
        return false;
    };
    const QString partnerId = names.PartnerColumn("_ID");
    const QString partnerName = names.PartnerColumn("_NAME");
    const QString partnerRegion = names.RegionNameColumn;

    for (const TFieldConfigRow &row : rows) {
        TFieldsData f = entry(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)),
                              "C", row.FindType, a);
        // Replaces the "C" passed above with the letter for the configured type. The adjustments
        // below run in order and later ones override earlier ones, so keep their sequence.
        f.FieldType = FieldTypeLetter(row.FieldType);
        if (f.FieldType == QLatin1String("N"))
            f.FooterKind = QStringLiteral("@Sum");
        if (row.FieldName == names.RecordKey)
            f.FooterKind = QStringLiteral("@Count");
        // In the financial format the amount is numeric and summed whatever type and width its row
        // configures. Without it, the amount is treated like any other row.
        if (row.FieldName == money && FinancialFormat) {
            f.FieldType = QStringLiteral("N");
            f.FindType = QStringLiteral("T");
            f.FooterKind = QStringLiteral("@Sum");
            f.LedgerMoney = true;
            f.DigitCount = 11;
            f.Width = 21;
        }
        if (row.FieldName == partnerId || row.FieldName == partnerName ||
            row.FieldName == names.PartnerColumn("_ADDRESS")) {
            f.Width = 20;
            f.FieldType = QStringLiteral("C");
        }
        // These partner columns lose the find type their row configured.
        if (row.FieldName == names.PartnerColumn("_PHONE") ||
            row.FieldName == names.PartnerColumn("_RELATION_NAME") || row.FieldName == partnerRegion)
            f.FindType.clear();
        // A configured client number searches the joined client table and must be given.
        if (!purchase(names) && list == TPaymentList::Partner && row.FieldName == partnerId) {
            f.Required = true;
            f.Visible = true;
            f.FindType = QStringLiteral("T");
            f.TableQualifier = b;
        }
        // Done for every row, in every kind of list, so the id, date and text captions follow the
        // layout that was described last.
        RememberFieldCaption(names, row.FieldName, row.DisplayName);
        // SortCaptions and SortFields are parallel lists and must grow together. With
        // DateDescending set, the management list turns STOCK_PAY_DATE into "STOCK_PAY_DATE DESC";
        // the other lists sort by the bare name.
        if (OfferedForSorting(row)) {
            d.SortCaptions << row.DisplayName;
            // Only the management lists sort a date newest first.
            d.SortFields << (list == TPaymentList::Management &&
                                     row.FieldName.contains(QLatin1String("_DATE")) && DateDescending
                                 ? row.FieldName + QStringLiteral(" DESC")
                                 : row.FieldName);
        }
        d.Fields.push_back(f);
        d.Prints.push_back(printField(row.FieldName, row.DisplayName));

        // Everything below runs at the amount row alone, so a layout without that row gets no
        // refund column and none of the added partner entries.
        if (row.FieldName != money || readOnly)
            continue;
        // Behind the amount: the refund (printed only) and the partner entries.
        d.Prints.push_back(printField(names.ReturnColumn, u8("退款金额")));
        const bool nameShown = list == TPaymentList::Management;
        // The lists of one partner or bill hand on the partner layout's caption as it is, an
        // empty one included; the management window keeps the last caption set.
        const bool takesEmptyCaption = list == TPaymentList::Partner;
        // A partner column that the payment layout names itself is described by its own row, so it
        // is not added a second time.
        if (!named(partnerId)) {
            const QString caption = PartnerFieldCaption(names, partnerConfig, partnerId);
            if (takesEmptyCaption || !caption.isEmpty())
                PartnerIdCaption(names) = caption;
            if (!caption.isEmpty()) {
                // The number is added hidden; it has a find type only in the management list.
                d.Fields.push_back(entry(partnerId, caption, 20, "C",
                                         nameShown ? QStringLiteral("T") : QString(), b, false));
                d.Prints.push_back(printField(partnerId, caption));
            }
        }
        if (!named(partnerName)) {
            const QString caption = PartnerFieldCaption(names, partnerConfig, partnerName);
            if (takesEmptyCaption || !caption.isEmpty())
                PartnerNameCaption(names) = caption;
            if (!caption.isEmpty()) {
                // Unlike the number, the name is visible in the management list.
                d.Fields.push_back(entry(partnerName, caption, 30, "C",
                                         nameShown ? QStringLiteral("T") : QString(), b, nameShown));
                d.Prints.push_back(printField(partnerName, caption));
            }
        }
        if (names.HasPartnerKind()) {
            const QString kind = PartnerFieldCaption(names, partnerConfig, QStringLiteral("CLIENT_KIND_NAME"));
            if (!kind.isEmpty()) {
                TFieldsData k = entry(QStringLiteral("CLIENT_KIND_NAME"), kind, 0, "C",
                                      QStringLiteral("ES"), b, false);
                // For this entry Choices holds the name of the id column, not a list of values as
                // it does for the status.
                k.Choices = QStringLiteral("CLIENT_KIND_ID");
                d.Fields.push_back(k);
            }
        }
        if (!named(partnerRegion)) {
            // The region name has no qualifier because it is a lookup field added by
            // PreparePaymentQuery, not a column of either joined table.
            d.Fields.push_back(entry(partnerRegion, names.RegionCaption, 20, "C", QString(), QString(), false));
            d.Prints.push_back(printField(partnerRegion, names.RegionCaption));
        }
    }

    const char *audit[][3] = {{"VERIFY_NAME", "审核人员", "C"}, {"VERIFY_DATE", "审核日期", "D"},
                              {"CREATE_NAME", "建档人员", "C"}, {"CREATE_DATE", "建档日期", "D"},
                              {"EDIT_NAME", "修改人员", "C"},   {"EDIT_DATE", "修改日期", "D"}};
    if (!rows.empty()) // without configuration rows only the status is described
        for (const auto &e : audit) {
            // The first letter of the third cell is the field type, and it also decides the find
            // type: "D" for dates, "T" for names.
            const bool date = e[2][0] == 'D';
            d.Fields.push_back(entry(QString::fromLatin1(e[0]), u8(e[1]), 0, e[2],
                                     date ? QStringLiteral("D") : QStringLiteral("T"), a));
            d.Prints.push_back(printField(QString::fromLatin1(e[0]), u8(e[1])));
        }
    // The audit columns come last, so they are the first to go when a layout is too long. With 45
    // entries before them the total is 51, and CREATE_DATE, EDIT_NAME and EDIT_DATE are cut.
    if (d.Fields.size() > 48)
        d.Fields.resize(48);
    while (d.Prints.size() > 48)
        d.Prints.removeLast();
    // Short lists are padded with blank entries to exactly 48; ArrangePaymentFields skips entries
    // without a field name. The print list is cut but not padded.
    d.Fields.resize(48);
    return d;
}

// Collects the checks in the order partner, payment id, record key; the first two depend on the
// flags and the last is always added. The partner must exist, while the two payment keys must not
// exist yet.
TCheckDataArray PaymentChecks(const TPaymentNames &names, bool autoId, bool withPartner,
                              bool managementWindow)
{
    const bool p = purchase(names);
    TCheckDataArray checks;
    auto check = [&](const QString &field, TSqlText select, bool mustNotExist, bool always,
                     const QString &message) {
        // Each statement stops at "WHERE " and the condition is described separately in
        // Conditions[0]. KeyField is filled just for the checks that look for duplicates.
        TCheckData c;
        c.Conditions[0].FieldName = field;
        c.Conditions[0].TableField = field;
        c.Conditions[0].FieldType = QStringLiteral("C");
        c.SelectSql = select;
        c.KeyField = mustNotExist ? field : QString();
        c.MustNotExist = mustNotExist;
        c.CheckAlways = always;
        c.Message = message;
        checks.push_back(c);
    };
    if (withPartner)
        check(names.PartnerKey,
              p ? TSqlText("SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE ")
                : TSqlText("SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE "),
              false, false, names.PartnerMissing);
    if (autoId) {
        const QString caption = PaymentIdCaption(names);
        // Used when no id caption is remembered; otherwise the message is built from the caption,
        // so "付款编号" gives "付款编号重复".
        const QString word = !p && managementWindow ? u8("收款编号重复") : u8("付款编号重复");
        check(names.Column("_ID"),
              p ? TSqlText("SELECT STOCK_PAY_ID FROM QX_STOCK_PAY_MONEY_TABLE WHERE ")
                : TSqlText("SELECT SELL_PAY_ID FROM QX_SELL_PAY_MONEY_TABLE WHERE "),
              true, true, caption.isEmpty() ? word : caption + u8("重复"));
    }
    check(names.RecordKey,
          p ? TSqlText("SELECT STOCK_PAY_RECORD_ID FROM QX_STOCK_PAY_MONEY_TABLE WHERE ")
            : TSqlText("SELECT SELL_PAY_RECORD_ID FROM QX_SELL_PAY_MONEY_TABLE WHERE "),
          true, true, u8("纪录编号重复"));
    return checks;
}

// The user and the working date are read when the list is built, so it has to be built again after
// either changes. The record key and the automatic id carry an empty value and a width.
TInsertDataArray PaymentInsertValues(const TPaymentNames &names, bool autoId)
{
    TInsertDataArray values;
    auto add = [&](const QString &field, const char *kind, int width, const QString &value) {
        TInsertData d;
        d.FieldName = field;
        d.Kind = QString::fromLatin1(kind);
        d.Width = width;
        d.Value = value;
        values.push_back(d);
    };
    add(names.RecordKey, "T", 12, QString());
    add(QStringLiteral("CREATE_NAME"), "A", 0, CurrentUserName);
    add(QStringLiteral("CREATE_DATE"), "A", 0, CurrentWorkingDate);
    add(names.Column("_DATE"), "A", 0, CurrentWorkingDate);
    add(QStringLiteral("STATUS"), "A", 0, kPaymentNotApproved);
    if (autoId)
        add(names.Column("_ID"), "Y", 10, QString());
    return values;
}

// As with the insert values, the user and date are those at the time of the call.
TEditDataArray PaymentEditValues()
{
    return {TEditData{QStringLiteral("EDIT_NAME"), QString(), CurrentUserName},
            TEditData{QStringLiteral("EDIT_DATE"), QString(), CurrentWorkingDate}};
}

QStringList PaymentColumns(const TPaymentNames &names)
{
    return db::Database::instance().columnNames(names.Table);
}

// Prepares two update objects: `full` writes whole payment records, `status` changes the approval
// of an existing one.
void SetPaymentUpdateStatements(const TPaymentNames &names, TUpdateSQL &full, TUpdateSQL &status)
{
    // The columns come from the database, so spare columns are written too. The parameter list is
    // made from the same list in the same order: columns X, Y give ":X, :Y".
    const QStringList columns = PaymentColumns(names);
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    // The condition goes by the old key values because the statements also assign both keys; the
    // new values would not find a row whose partner was changed.
    const QString where =
        QStringLiteral(" WHERE ") + querysetup::OldKeyCondition({names.PartnerKey, names.RecordKey});
    full.ModifySQL().SetText(QStringLiteral("UPDATE %1 SET %2").arg(names.Table, querysetup::Assignments(columns)) + where);
    full.InsertSQL().SetText(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(names.Table, columns.join(QStringLiteral(", ")),
                                      params.join(QStringLiteral(", "))));
    full.DeleteSQL().SetText(QStringLiteral("DELETE FROM %1").arg(names.Table) + where);
    // Writes just the two keys and the approval columns, so an approval leaves the other columns
    // of the payment as they are stored.
    status.ModifySQL().SetText(
        QStringLiteral("UPDATE %1 SET %2")
            .arg(names.Table,
                 querysetup::Assignments(querysetup::WithApproval({names.PartnerKey, names.RecordKey}))) +
        where);
    // The status object must not add or remove payments, and clearing also drops statements left
    // from earlier use.
    status.InsertSQL().Clear();
    status.DeleteSQL().Clear();
}

// Without a picker, or when the dialog is cancelled, both output strings keep their former
// contents.
void SelectEmployeeForFind(TSelectEmployeeForm *picker, QString &value, QString &id)
{
    if (!picker)
        return;
    picker->AllowNoEmployee = false; // a person is picked, not a department
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    // The employee's name goes into both outputs; `id` receives no separate number.
    const QString name = picker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString();
    value = name;
    id = name;
}

// For the provider this joins on A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID, so a payment without
// a partner row is not listed. The statement ends inside its WHERE clause with a space, so further
// conditions can be appended with AND.
QString PaymentListSql(const TPaymentNames &names)
{
    const QString p = names.Partner;
    return QStringLiteral("SELECT B.%1_ID,B.%1_NAME,B.%1_RELATION_NAME,B.%1_PHONE,B.%1_ADD,A.* "
                          "FROM %2 A,%3 B WHERE A.%4 = B.%4 ")
        .arg(p, names.Table, names.PartnerTable, names.PartnerKey);
}

// Sets the query up for cached editing through `full`, which is passed by address and so must
// outlive its use by the query. The same goes for `regions`.
void PreparePaymentQuery(const TPaymentNames &names, TQXQuery &query, TUpdateSQL &full,
                         TDataSet *regions)
{
    query.SetTableName(names.Table);
    query.SetCachedUpdates(true);
    query.SetUpdateObject(&full);
    query.SetStatusEditValue(kPaymentNotApproved);
    query.ActiveStatus = true;
    // The FindField tests here and below let the function run again on the same query without
    // adding a field twice.
    if (!query.FindField(names.ReturnColumn))
        query.AddField(names.ReturnColumn, ftFloat, 0, fkCalculated);
    // The region name is looked up in `regions` by the row's region id. Without that dataset the
    // query has no such field, and ArrangePaymentFields passes over it.
    if (regions && !query.FindField(names.RegionNameColumn)) {
        TField *region = query.AddField(names.RegionNameColumn, ftString, 20, fkLookup);
        region->SetKeyFields(names.RegionColumn);
        region->SetLookupDataSet(regions);
        region->SetLookupKeyFields(names.RegionColumn);
        region->SetLookupResultField(names.RegionNameColumn);
    }
    const QString money = names.Column("_MONEY");
    const QString refund = names.ReturnColumn;
    // The handler runs long after this function returns, so it captures copies of the two column
    // names and no reference to a local.
    query.OnCalcFields = [money, refund](TDataSet *ds) {
        const double amount = StrToMoney(ds->FieldByName(money)->AsString());
        // A negative amount is a refund and is shown with its sign: -50 gives -50, while 80 gives
        // 0.
        ds->FieldByName(refund)->SetAsFloat(amount < 0 ? amount : 0);
    };
}

// Places the fields in groups by going through the descriptions once per group, which keeps their
// order within a group. PROVIDER_NAME (B), STOCK_PAY_DATE (A), EDIT_NAME (A) become STATUS 0,
// STOCK_PAY_DATE 1, PROVIDER_NAME 2, EDIT_NAME 3.
void ArrangePaymentFields(TQXQuery &query, const TFieldsDataArray &fields)
{
    int position = 0;
    auto place = [&](const QString &name) {
        // A field the query lacks uses up no position, so the indexes stay without gaps.
        if (TField *f = query.FindField(name)) {
            f->SetIndex(position);
            ++position;
        }
    };
    // Status, the configured payment fields, the partner's, then the audit columns.
    const QStringList audit{QStringLiteral("VERIFY_NAME"), QStringLiteral("VERIFY_DATE"), QStringLiteral("EDIT_NAME"),
                            QStringLiteral("EDIT_DATE"), QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE")};
    place(QStringLiteral("STATUS"));
    for (int pass = 0; pass < 3; ++pass)
        for (const TFieldsData &d : fields) {
            if (d.FieldName.isEmpty() || d.FieldName == QLatin1String("STATUS"))
                continue;
            // The audit test comes first because those columns usually carry qualifier A. Anything
            // that is neither audit nor B lands in group 0, including the unqualified region name.
            const int group = audit.contains(d.FieldName) ? 2 : d.TableQualifier == QLatin1String("B") ? 1 : 0;
            if (group == pass)
                place(d.FieldName);
        }
}

// Selects bills whose total differs from the paid amount, overpaid ones included. The second arm
// is needed because subtracting NULL yields NULL, which is not true: total 100 with paid NULL is
// selected by it, while 0 with NULL and 100 with 100 are left out.
TSqlCondition UnpaidBillStatement(const TPaymentNames &names, const QString &partnerKey)
{
    QString sql = QStringLiteral("SELECT A.*,B.%1_ID,B.%1_NAME FROM %2 A,%3 B WHERE A.%4 = B.%4 AND "
                                 "(((A.%5 - A.%6) <> 0) OR ((A.%5 <> 0) and (A.%6 IS NULL)))")
                      .arg(names.Partner, names.BillTable, names.PartnerTable, names.PartnerKey,
                           names.BillTotal, names.BillPaid);
    // An empty key means the bills of all partners; otherwise the key is bound as a parameter and
    // does not enter the SQL text.
    if (partnerKey.isEmpty())
        return TSqlCondition(sql + QLatin1Char(' '));
    return TSqlCondition(sql + QStringLiteral(" AND A.%1 = ? ").arg(names.PartnerKey), {partnerKey});
}

// Proposes the amount still open, rounded by the given rule. The sign is kept: total 100 with 120
// paid proposes -20, which the payment lists show as a refund.
QString ProposedPayment(double total, double paid, int decimals, const QString &rule)
{
    return RoundToText(decimals, rule, total - paid);
}
