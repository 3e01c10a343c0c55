// The per-partner sums: the payments (receipts) and the bills of each provider (client), one
// grouped statement each, under the partner regions stored on the summed rows.
#include "analysis/queries/LineQueryFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"
#include "platform/text/Utf8.h"

#include <QPushButton>

namespace {

// Reads the bytes as Latin-1, so it suits only plain ASCII such as column names and type letters.
// The Chinese captions go through u8() instead; passed here, each of their UTF-8 bytes would
// become a character of its own.
QString l1(const char *text) { return QString::fromLatin1(text); }


// Builds one column description from the values the callers vary. Choices and Visible are not
// parameters, so a caller that needs them sets them on the returned copy before pushing it. Many
// callers pass a width of 0 because no layout row gives them one.
TFieldsData entry(const QString &name, const QString &caption, int width, const char *type,
                  const QString &find, const QString &qualifier, const QString &footer = {})
{
    TFieldsData d;
    d.FieldName = name;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = l1(type);
    d.FindType = find;
    d.TableQualifier = qualifier;
    d.FooterKind = footer;
    return d;
}

// Call this after entry(), since it overwrites the width: a money column laid out 12 wide ends up
// 21 wide with 11 digits. With the flag off the description stays exactly as entry() left it.
void ledger(TFieldsData &d, bool on)
{
    if (!on)
        return;
    d.LedgerMoney = true;
    d.DigitCount = 11;
    d.Width = 21;
}

// Only the paid and owed amounts of billColumns pass true for inMaster; the other print fields
// keep the default.
TPrintFields print(const QString &name, const QString &caption, bool inMaster = false)
{
    return {name, caption, QStringLiteral("D"), inMaster, true};
}

// The partner's number and name captions, program-wide: taken from the partner layout only
// while still empty for the run (the built-in caption where the layout has none).
std::pair<QString, QString> partnerCaptions(const TPaymentNames &n, const std::vector<TFieldConfigRow> &partner)
{
    // Both are references to the shared captions, so the assignments below outlast this call. The
    // first layout that supplies a non-empty text therefore wins, and a later call with another
    // layout changes nothing.
    QString &id = PartnerIdCaption(n), &name = PartnerNameCaption(n);
    if (id.isEmpty())
        id = LayoutCaption(partner, n.PartnerColumn("_ID"));
    if (id.isEmpty())
        id = n.PartnerIdCaption;
    if (name.isEmpty())
        name = LayoutCaption(partner, n.PartnerColumn("_NAME"));
    if (name.isEmpty())
        name = n.PartnerNameCaption;
    // Returns copies, so a caller's captions do not move if the shared ones are assigned later.
    return {id, name};
}

// The partner's card, or the member's word when the row names no partner.
TLineQueryLink partnerCard(const TPaymentNames &n, const char *noPartner)
{
    // The handler keeps n by reference and noPartner as a bare pointer, and it runs long after
    // this function returns. Both must live as long as the link: the callers pass function-local
    // statics and string literals.
    const bool sale = n.Family == TPaymentFamily::Sale;
    return {QStringLiteral("SpeedButton1"), sale ? u8("相关客户资料") : u8("相关厂商资料"),
            [&n, noPartner](TLineQueryForm &form) {
                const QString id = form.Query->FieldByName(n.PartnerKey)->AsString();
                if (id.isEmpty()) {
                    ShowPrompt(u8(noPartner));
                    return;
                }
                // The partner captions dataset is opened on the first click that needs it and
                // reused afterwards. It has to be open before it is handed to OpenPartnerCard
                // below.
                if (!form.QyPartnerFieldName->Active())
                    form.QyPartnerFieldName->OpenData();
                form.Member.Bills->OpenPartnerCard(&form, id, form.QyPartnerFieldName.get());
            },
            {}};
}

// Gives number and name as "caption:value" pairs two blanks apart, such as "No:007  Name:North"
// for captions No and Name. The values come from the query's current row, so call it while the
// wanted row is still current.
QString titleOf(TLineQueryForm &form, const TPaymentNames &n)
{
    const auto [idCaption, nameCaption] = partnerCaptions(n, form.Layouts.Partner);
    return idCaption + QStringLiteral(":") + form.Query->FieldByName(n.PartnerColumn("_ID"))->AsString() +
           QStringLiteral("  ") + nameCaption + QStringLiteral(":") +
           form.Query->FieldByName(n.PartnerColumn("_NAME"))->AsString();
}

// What every per-partner member shares: the names, the tree of the regions stored on the summed
// rows (A), the partner's card, the find tables.
TLineQueryMember partnerMember(const TPaymentNames &n)
{
    const bool sale = n.Family == TPaymentFamily::Sale;
    TLineQueryMember m;
    m.Bills = sale ? &SaleBillListMember() : &PurchaseBillListMember();
    m.ComposeName = n.RightsGroup;
    m.TreeRootName = n.RegionCaption;
    m.Tree = sale ? &ClientRegionTreeTexts : &ProviderRegionTreeTexts;
    m.TreeCondition = sale ? &ClientRegionLevelCondition : &ProviderRegionLevelCondition;
    // Must equal the alias of the summed table in the statements of paymentMember and billMember,
    // because the region condition is qualified with it.
    m.TreeAlias = QStringLiteral("A");
    // This assignment starts the picker list; paymentMember and billMember append theirs
    // afterwards and must not assign it again, or the partner name and client kind pickers would
    // be lost.
    m.Pickers = {{n.PartnerColumn("_NAME"), sale ? TLineQueryPick::ClientByName : TLineQueryPick::ProviderByName}};
    if (sale)
        m.Pickers.push_back({QStringLiteral("CLIENT_KIND_NAME"), TLineQueryPick::ClientKind});
    return m;
}

// Declares the result columns of a grouped statement: the three partner columns first, then each
// sum as a float. The names in sums must match the aliases in the caller's SELECT, so a sum added
// to one has to be added to the other.
std::vector<TLineQueryField> partnerFields(const TPaymentNames &n, const QStringList &sums)
{
    std::vector<TLineQueryField> f{{n.PartnerColumn("_ID"), ftString, 20},
                                   {n.PartnerColumn("_NAME"), ftString, 50},
                                   {n.PartnerKey, ftString, 16}};
    for (const QString &s : sums)
        f.push_back({s, ftFloat});
    return f;
}

// Lists every partner column that the statements select outside SUM. Grouping by the record id as
// well keeps apart two partners that share a number and a name. The leading blank lets the text be
// appended straight to a condition. With a Partner of CLIENT it gives " GROUP BY
// B.CLIENT_ID,B.CLIENT_NAME,B.CLIENT_RECORD_ID".
QString groupBy(const TPaymentNames &n)
{
    return QStringLiteral(" GROUP BY B.%1_ID,B.%1_NAME,B.%1_RECORD_ID").arg(n.Partner);
}

TFieldsData clientKind(const QString &caption)
{
    TFieldsData k = entry(QStringLiteral("CLIENT_KIND_NAME"), caption, 0, "C", QStringLiteral("ES"),
                          QStringLiteral("B"));
    // Here Choices holds a column name, unlike the semicolon-separated list of texts that STATUS
    // and BILL_TYPE carry.
    k.Choices = QStringLiteral("CLIENT_KIND_ID");
    return k;
}

// ---- Payments (receipts) per partner -----------------------------------------------------

TBillListColumns paymentColumns(const TBillListLayouts &l, const std::vector<TFieldConfigRow> &payments,
                                const TPaymentNames &n)
{
    // Turns the payment layout into find columns, print fields and sort choices. Every layout row
    // becomes a find column, but only the columns the grouped statement returns may be printed or
    // sorted by. It also publishes captions through partnerCaptions and RememberFieldCaption, so
    // calling it has effects beyond the returned value.
    TBillListColumns c;
    const auto [idCaption, nameCaption] = partnerCaptions(n, l.Partner);
    // These are the aliases of the statement in paymentMember and of FindTables in
    // paymentGrouping: A is the payments table, B the partner table. The three places have to
    // change together.
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), a);
    status.Choices = u8("未审核;已审核");
    c.Fields.push_back(status);
    c.Fields.push_back(entry(n.PartnerColumn("_ID"), idCaption, 20, "C", QStringLiteral("T"), b, u8("合计")));
    c.Fields.push_back(entry(n.PartnerColumn("_NAME"), nameCaption, 20, "C", QStringLiteral("T"), b,
                             QStringLiteral("@Count")));
    // SortCaptions and SortItems are parallel lists: the caption at index 0 belongs to the sort
    // item at index 0. Push to both or to neither.
    for (const QString &f : {n.PartnerColumn("_ID"), n.PartnerColumn("_NAME")}) {
        c.ListPrint.push_back(print(f, f == n.PartnerColumn("_ID") ? idCaption : nameCaption));
        c.SortCaptions << c.ListPrint.back().DisplayName;
        c.SortItems << QStringLiteral("B.") + f;
    }
    // The kind column needs two things: a family that has partner kinds, and a caption for it in
    // the partner layout. A blank caption leaves the column out.
    if (n.HasPartnerKind()) {
        const QString kind = LayoutCaption(l.Partner, QStringLiteral("CLIENT_KIND_NAME"));
        if (!kind.isEmpty())
            c.Fields.push_back(clientKind(kind));
    }
    const QString money = n.Column("_MONEY");
    QStringList summed{money};
    // The sums are the money column plus the number columns ending in 1, 2 and 3, the same four
    // that paymentMember selects and declares.
    for (int k = 1; k <= 3; ++k)
        summed << n.Column("_NUMBER_FIELD") + QString::number(k);
    for (const TFieldConfigRow &r : payments) {
        RememberFieldCaption(n, r.FieldName, r.DisplayName);
        TFieldsData d = entry(r.FieldName, r.DisplayName, qRound(double(r.DisplayWidth)),
                              FieldTypeLetter(r.FieldType).toLatin1().constData(), r.FindType, a);
        if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        // The money row ignores what its layout row says about type, find and footer, so the
        // amount is numeric and totalled even if the layout was edited. ledger() comes last
        // because it replaces the width taken from the row.
        if (r.FieldName == money) {
            d.FieldType = QStringLiteral("N");
            d.FindType = QStringLiteral("T");
            d.FooterKind = QStringLiteral("@Sum");
            ledger(d, l.LedgerMoney);
        }
        c.Fields.push_back(d);
        // A layout row outside the four sums, a text field for instance, can be searched but is
        // neither printed nor sorted by, since the grouped result has no such column. The sort
        // item carries no alias, so it names the SUM's own alias and orders by the sum rather than
        // by a single payment.
        if (summed.contains(r.FieldName)) {
            c.ListPrint.push_back(print(r.FieldName, r.DisplayName));
            c.SortCaptions << r.DisplayName;
            c.SortItems << r.FieldName;
        }
    }
    c.BillPrint = c.ListPrint;
    return c;
}

// The partner's number and name first, then the summed fields in the order of their layout rows.
void arrangePaymentFields(TLineQueryForm &form, const TPaymentNames &n)
{
    // place is the next free position from the left. After the two partner fields it stands at 2,
    // and it advances only when a field is really moved.
    TDataSet &q = *form.Query;
    int place = 0;
    for (const QString &f : {n.PartnerColumn("_ID"), n.PartnerColumn("_NAME")})
        q.MoveField(q.FieldByName(f), place++);
    for (const TFieldConfigRow &r : LoadFieldRows(PaymentConfigMember(n))) {
        TField *f = q.FindField(r.FieldName);
        // FindField gives null for rows that are not in the grouped result, such as text fields.
        // The index test skips a field already placed: with money moved to 2 and place now 3, a
        // second money row finds index 2 and leaves the order alone.
        if (f && f->Index() >= place)
            q.MoveField(f, place++);
    }
}

TLineQueryMember paymentMember(const TPaymentNames &n, const TLineQueryGrouping &grouping)
{
    TLineQueryMember m = partnerMember(n);
    const QString money = n.Column("_MONEY"), num = n.Column("_NUMBER_FIELD");
    QString sums = QStringLiteral("SUM(A.%1) AS %1 ").arg(money);
    // Each sum keeps the name of its source column as alias, so fields, sort items and footers can
    // use the plain column name. The comma stands in front because the money sum already opens the
    // list.
    for (int k = 1; k <= 3; ++k)
        sums += QStringLiteral(",SUM(A.%1%2) AS %1%2").arg(num).arg(k);
    // The comma join keeps only payments whose partner record exists, so a payment with no
    // matching partner row is missing from the sums. The text ends after a complete condition and
    // a blank, which leaves room for further conditions before the GROUP BY.
    m.Statement = QStringLiteral("SELECT B.%1_ID,B.%1_NAME,B.%1_RECORD_ID,%2 FROM %3 A,%4 B WHERE "
                                 "A.%1_RECORD_ID = B.%1_RECORD_ID ")
                      .arg(n.Partner, sums, n.Table, n.PartnerTable);
    m.Fields = partnerFields(n, {money, num + QLatin1Char('1'), num + QLatin1Char('2'), num + QLatin1Char('3')});
    m.DefaultSort = QStringLiteral(" ORDER BY ") + money;
    m.FindCaption = n.FindCaption;
    // Only the address is stored. The grouping must outlive the member, which is why the accessors
    // at the end keep both in statics and create the grouping first.
    m.Grouping = &grouping;
    const QString text = n.Column("_TEXT_FIELD");
    // There are four text fields but three number fields; the two loops in this function differ on
    // purpose.
    for (int k = 1; k <= 4; ++k)
        m.Pickers.push_back({text + QString::number(k), TLineQueryPick::LineText});
    m.Pickers.push_back({n.Column("_EMPLOYEE_NAME"), TLineQueryPick::EmployeeName});
    m.TextPicker = n.Family == TPaymentFamily::Sale ? QStringLiteral("PickSellPayTextField")
                                                    : QStringLiteral("PickStockPayTextField");
    m.TextPickerCaption = [&n](int k) { return PaymentTextCaption(n, k); };
    return m;
}

// Collects what sets the grouped payment window apart from a plain line query: the GROUP BY, the
// empty selection, the layouts to seed, the columns and the row's links. The lambdas hold n by
// reference, so n must live as long as the returned grouping.
TLineQueryGrouping paymentGrouping(const TPaymentNames &n, const char *noPartner)
{
    TLineQueryGrouping g;
    g.GroupBy = groupBy(n);
    // Compares the key column with its own name as a text: a key K gives "K ='K'". No ordinary
    // record has its column name as its key, so the condition selects nothing while the statement
    // stays valid.
    g.Nothing = QStringLiteral("%1 ='%1'").arg(n.RecordKey);
    g.NothingSort = QStringLiteral(" ORDER BY ") + n.Column("_MONEY");
    // Both layouts are seeded because paymentColumns draws on both: the payment rows for the
    // amounts, the partner rows for the captions and the client kind.
    g.Seed = [&n] {
        SeedDefaultRows(PaymentConfigMember(n));
        SeedPartnerFieldRows(n);
    };
    g.BuildColumns = [&n](const TBillListLayouts &layouts, const std::vector<TFieldConfigRow> &payments) {
        return paymentColumns(layouts, payments, n);
    };
    // The trailing return type matters: without it the lambda would return a copy of the member
    // instead of a reference to the one PaymentConfigMember hands out.
    g.SummedLayout = [&n]() -> const TFieldMember & { return PaymentConfigMember(n); };
    g.ArrangeFields = [&n](TLineQueryForm &form) { arrangePaymentFields(form, n); };
    g.Links.push_back({QStringLiteral("SpeedButton2"), u8("付款明细资料"),
                       [&n](TLineQueryForm &form) {
                           // Declared before the window so that it is destroyed after it: the
                           // window keeps a pointer to this query in FieldConfig. It is opened
                           // before the window gets it.
                           TQXQuery layout(&form);
                           layout.SQL().SetText(FormatSql("SELECT  *  FROM  %s ORDER BY FIELD_ORDER",
                                                          {SqlName::table(n.FieldTable)}));
                           layout.OpenData();
                           TShowPayMoneyForm window(n.Family, &form);
                           window.PrintRight = form.Rights.Print;
                           window.FieldConfig = &layout;
                           window.PartnerId = form.Query->FieldByName(n.PartnerColumn("_ID"))->AsString();
                           window.PartnerName = form.Query->FieldByName(n.PartnerColumn("_NAME"))->AsString();
                           // Condition, partner values and title are all read from the current row
                           // before exec(), so the window works on the row that was clicked.
                           window.Condition = form.CurrentRowCondition(n.PartnerKey);
                           window.TitleText = titleOf(form, n);
                           ForceFocus(&window);
                           window.exec();
                       },
                       {}});
    g.Links.push_back(partnerCard(n, noPartner));
    g.RedBelowZero = n.Column("_MONEY");
    // The first mark is the common stem of the three number columns, without their digit, so it is
    // part of a column name and not a full one.
    g.TotalMarks = {n.Column("_NUMBER_FIELD"), n.Column("_MONEY")};
    g.FindTables = {{QStringLiteral("A"), n.Table}, {QStringLiteral("B"), n.PartnerTable}};
    return g;
}

// ---- Bills per partner ----------------------------------------------------------------------

// The bill family's summed header columns and the line columns naming their captions.
struct TBillSums
{
    // The two constants below fill these members by position. Inserting or reordering a member
    // shifts every later value, and as most of them are texts the compiler would not notice.
    QString Cost, Money, Kickback, Should, Tax, TaxShould, Paid, Owed;
    const char *Line;        // "STOCK" / "SELL"
    const char *LineTaxShould;
    const char *Types;       // the bill kinds
    const char *TextPicker;
    // Runs parallel to lineNames(): the caption of money()[i] is looked up under lineNames()[i].
    // Cost is left out, so the statement sums it but billColumns adds no column for it here; Paid
    // and Owed are handled separately because they depend on ByBill().
    QStringList money() const { return {Money, Kickback, Should, Tax, TaxShould}; }
    QStringList lineNames() const
    {
        const QString s = l1(Line);
        return {QStringLiteral("NDETAIL_%1_MONEY").arg(s), QStringLiteral("NDETAIL_%1_KICKBACK_MONEY").arg(s),
                QStringLiteral("NDETAIL_%1_SHOULD_MONEY").arg(s), QStringLiteral("NDETAIL_%1_TAX_MONEY").arg(s),
                l1(LineTaxShould)};
    }
};

// The names are spelled out because they do not all follow one pattern: the tax-inclusive amount
// is BILL_STTAX_SHOULD_MONEY, not a BILL_STOCK name. They go into the SQL as they stand.
const TBillSums kPurchaseSums{"BILL_STOCK_COST_MONEY", "BILL_STOCK_MONEY", "BILL_STOCK_KICKBACK_MONEY",
                              "BILL_STOCK_SHOULD_MONEY", "BILL_STOCK_TAX_MONEY", "BILL_STTAX_SHOULD_MONEY",
                              "BILL_STOCK_PAY_MONEY", "BILL_STOCK_OWE_MONEY", "STOCK",
                              "NDETAIL_STOCK_TAX_SHOULD_MONEY", "采购入库;采购退货", "PickStockBillTextField"};
const TBillSums kSaleSums{"BILL_SELL_COST_MONEY", "BILL_SELL_MONEY", "BILL_SELL_KICKBACK_MONEY",
                          "BILL_SELL_SHOULD_MONEY", "BILL_SELL_TAX_MONEY", "BILL_SETAX_SHOULD_MONEY",
                          "BILL_SELL_PAY_MONEY", "BILL_SELL_OWE_MONEY", "SELL",
                          "NDETAIL_SELL_TAX_SHOULD_MONEY", "销售出库;销售退货", "PickSellBillTextField"};

// Returns a reference to a constant of this unit, so callers may keep it. The constants hold
// QStrings and are built at start-up, so this must not be called from another unit's static
// initialiser.
const TBillSums &sumsOf(const TPaymentNames &n)
{
    return n.Family == TPaymentFamily::Sale ? kSaleSums : kPurchaseSums;
}

// Follows the bill header layout row by row and inserts the partner and the sums right behind the
// bill date. On the way it publishes the header captions for the whole program, so the windows
// that read those depend on this having run with the current layout.
TBillListColumns billColumns(const TBillListLayouts &l, const TPaymentNames &n)
{
    const TBillSums &s = sumsOf(n);
    const bool sale = n.Family == TPaymentFamily::Sale;
    // Index of the bill family in BillHeaderTextCaption: 0 for purchase, 1 for sale. The in/out
    // bills further down use 2.
    const int kind = sale ? 1 : 0;
    const bool paidShown = n.ByBill();
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // Named copies, not a structured binding: lambdas below capture them.
    const std::pair<QString, QString> captions = partnerCaptions(n, l.Partner);
    const QString idCaption = captions.first, nameCaption = captions.second;
    // The paid and owed captions: the sale header layout may name them.
    QString paidCaption = sale ? u8("已收金额") : u8("已付金额");
    QString owedCaption = sale ? u8("未收金额") : u8("未付金额");
    // A layout row replaces the default caption only when it has a text, so a blanked caption
    // falls back to the built-in word. The purchase side keeps the built-in words whatever its
    // layout says.
    if (sale)
        for (const TFieldConfigRow &r : l.Master) {
            if (r.FieldName == s.Paid && !r.DisplayName.isEmpty())
                paidCaption = r.DisplayName;
            if (r.FieldName == s.Owed && !r.DisplayName.isEmpty())
                owedCaption = r.DisplayName;
        }

    TBillListColumns c;
    TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), a);
    status.Choices = u8("未审核;已审核");
    TFieldsData type = entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), a,
                             QStringLiteral("@Count"));
    type.Choices = u8(s.Types);
    c.Fields = {status, type};

    // The partner, the money sums and the paid and owed amounts, behind the bill date.
    auto partnerAndSums = [&](bool afterDate) {
        c.Fields.push_back(entry(n.PartnerColumn("_ID"), idCaption, 20, "C", QStringLiteral("T"), b, u8("合计")));
        c.Fields.push_back(entry(n.PartnerColumn("_NAME"), nameCaption, 20, "C", QStringLiteral("T"), b,
                                 QStringLiteral("@Count")));
        c.ListPrint << print(n.PartnerColumn("_ID"), idCaption) << print(n.PartnerColumn("_NAME"), nameCaption);
        c.SortCaptions << idCaption << nameCaption;
        c.SortItems << QStringLiteral("B.") + n.PartnerColumn("_ID") << QStringLiteral("B.") + n.PartnerColumn("_NAME");
        // False only for a sale layout without a BILL_DATE row. Such a layout gets the partner and
        // the money sums but neither the client kind nor the paid and owed columns, while the
        // purchase side gets the same set in both cases.
        const bool full = afterDate || !sale;
        if (sale && full) {
            const QString kindCaption = LayoutCaption(l.Partner, QStringLiteral("CLIENT_KIND_NAME"));
            if (!kindCaption.isEmpty())
                c.Fields.push_back(clientKind(kindCaption));
        }
        const QStringList money = s.money(), lines = s.lineNames();
        for (int i = 0; i < money.size(); ++i) {
            // The caption comes from the line layout, not from the header. If the line column has
            // no caption, the sum is dropped from grid, print and sort together, which keeps the
            // three lists in step.
            const QString caption = DetailFieldCaption(l, lines[i]);
            if (caption.isEmpty())
                continue;
            TFieldsData d = entry(money[i], caption, 0, "N", QStringLiteral("T"), a, QStringLiteral("@Sum"));
            ledger(d, l.LedgerMoney);
            c.Fields.push_back(d);
            c.ListPrint << print(money[i], caption);
            c.SortCaptions << caption;
            c.SortItems << money[i];
        }
        if (!paidShown || !full)
            return;
        // Paid and owed are added to the grid and the print list but not to the sort lists. Their
        // qualifier is empty, which pairs with the entry of empty alias in billGrouping's
        // FindTables.
        for (const auto &[field, caption] : {std::pair{s.Paid, paidCaption}, std::pair{s.Owed, owedCaption}}) {
            TFieldsData d = entry(field, caption, 0, "N", QStringLiteral("T"), QString(), QStringLiteral("@Sum"));
            ledger(d, l.LedgerMoney);
            c.Fields.push_back(d);
            c.ListPrint << print(field, caption, true);
        }
        // The purchase side's paid and owed captions, program-wide, whenever it builds them.
        if (!sale)
            PurchaseBillListMember().PublishPaymentCaptions(paidCaption, owedCaption);
    };

    bool placed = false;
    for (const TFieldConfigRow &r : l.Master) {
        // When payments are not kept by bill, the header's own paid and owed rows are dropped too;
        // otherwise they would come back through the layout although partnerAndSums leaves them
        // out.
        if (!paidShown && (r.FieldName == s.Paid || r.FieldName == s.Owed))
            continue;
        TFieldsData d = entry(r.FieldName, r.DisplayName, qRound(double(r.DisplayWidth)),
                              FieldTypeLetter(r.FieldType).toLatin1().constData(), r.FindType, a);
        if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        // The partner's number and name are searched through the B entries that partnerAndSums
        // adds. Clearing the find type here avoids a second find entry for the same value on the
        // header table.
        if (r.FieldName == n.PartnerColumn("_ID") || r.FieldName == n.PartnerColumn("_NAME"))
            d.FindType.clear();
        c.Fields.push_back(d);
        // The conditional picks one of two global captions and assigns to it. For the text fields
        // the last character of the name is the index: BILL_TEXT_FIELD3 stores its caption under
        // 3.
        if (r.FieldName == QLatin1String("BILL_ID"))
            (sale ? SellBillIdCaption : StockBillIdCaption) = r.DisplayName;
        else if (r.FieldName == QLatin1String("BILL_DATE"))
            (sale ? SellBillDateCaption : StockBillDateCaption) = r.DisplayName;
        else if (r.FieldName.startsWith(QLatin1String("BILL_TEXT_FIELD")))
            BillHeaderTextCaption(kind, r.FieldName.right(1).toInt()) = r.DisplayName;
        // Runs after the date column itself was pushed, so the partner and the sums land directly
        // behind it.
        if (r.FieldName == QLatin1String("BILL_DATE")) {
            partnerAndSums(true);
            placed = true;
        }
    }
    // A layout without a bill date still gets its partner and sums, at the end of the header
    // columns.
    if (!placed)
        partnerAndSums(false);
    for (const auto &[field, caption, t, find] :
         {std::tuple{"VERIFY_NAME", "审核人员", "C", "T"}, std::tuple{"VERIFY_DATE", "审核日期", "D", "D"},
          std::tuple{"CREATE_NAME", "建档人员", "C", "T"}, std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
          std::tuple{"EDIT_NAME", "修改人员", "C", "T"}, std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        c.Fields.push_back(entry(l1(field), u8(caption), 0, t, l1(find), a));
    c.BillPrint = c.ListPrint;
    return c;
}

// The purchase side's default order: the header layout's fields at their rows' places, the
// provider's number and name without a row of their own in front.
void arrangeProviderSumFields(TLineQueryForm &form, const TPaymentNames &n)
{
    // Works in two passes: first the fields that have a layout row go to places derived from their
    // row number, then the partner fields without a row go to the front. The second pass must come
    // last, as the first would push other fields before them again.
    TDataSet &q = *form.Query;
    int k = 0;
    for (const TFieldConfigRow &r : form.Layouts.Master) {
        // Counts every row, even one whose field is not in the result, so gaps in the layout still
        // shift the later fields.
        ++k;
        // Row 1 goes to index 2, row 5 to index 6. The clamp covers layouts longer than the
        // result: with the 13 fields billMember declares, row 20 asks for 21 and gets 12, the last
        // valid index.
        if (TField *f = q.FindField(r.FieldName))
            q.MoveField(f, std::min(k + 1, q.FieldCount() - 1));
    }
    auto hasRow = [&form](const QString &field) {
        for (const TFieldConfigRow &r : form.Layouts.Master)
            if (r.FieldName == field)
                return true;
        return false;
    };
    // place grows by at most one per step and so never passes i. Moving field i forward shifts
    // only fields already visited, and the loop still sees each field once.
    int place = 0;
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField *f = q.Fields(i);
        const QString name = f->FieldName();
        if ((name == n.PartnerColumn("_ID") || name == n.PartnerColumn("_NAME")) && !hasRow(name))
            q.MoveField(f, place++);
    }
}

TLineQueryMember billMember(const TPaymentNames &n, const TLineQueryGrouping &grouping)
{
    const TBillSums &s = sumsOf(n);
    TLineQueryMember m = partnerMember(n);
    QString sums;
    // Every piece ends in a comma and relies on the number sums below to close the list without
    // one. Owed is not summed from a column but computed from the two sums: 1000 billed and 300
    // paid gives 700, and a NULL paid sum gives 1000 instead of NULL.
    for (const QString &f : {s.Cost, s.Money, s.Kickback, s.Should, s.Tax, s.TaxShould, s.Paid})
        sums += QStringLiteral("SUM(A.%1) AS %1,").arg(f);
    // A partner with no payment at all owes the whole amount: a blank sum counts as 0.
    sums += QStringLiteral("(IFNULL(SUM(A.%1),0) - IFNULL(SUM(A.%2),0)) AS %3,").arg(s.TaxShould, s.Paid, s.Owed);
    sums += QStringLiteral("SUM(A.BILL_NUMBER_FIELD1) AS BILL_NUMBER_FIELD1,SUM(A.BILL_NUMBER_FIELD2) AS BILL_NUMBER_FIELD2");
    m.Statement = QStringLiteral("SELECT B.%1_ID,B.%1_NAME,B.%1_RECORD_ID,%2 FROM %3 A,%4 B WHERE "
                                 "A.%1_RECORD_ID = B.%1_RECORD_ID ")
                      .arg(n.Partner, sums, n.BillTable, n.PartnerTable);
    // Must name the same aliases as the sums built above, Owed included, although that one is
    // computed and not a plain SUM.
    m.Fields = partnerFields(n, {s.Cost, s.Money, s.Kickback, s.Should, s.Tax, s.TaxShould, s.Paid, s.Owed,
                                 QStringLiteral("BILL_NUMBER_FIELD1"), QStringLiteral("BILL_NUMBER_FIELD2")});
    m.DefaultSort = QStringLiteral(" ORDER BY ") + s.TaxShould;
    m.FindCaption = n.Family == TPaymentFamily::Sale ? u8("产品销售单据") : u8("产品采购单据");
    m.Grouping = &grouping;
    for (int k = 1; k <= 4; ++k)
        m.Pickers.push_back({QStringLiteral("BILL_TEXT_FIELD%1").arg(k), TLineQueryPick::LineText});
    m.Pickers.push_back({QStringLiteral("BILL_EMPLOYEE_NAME"), TLineQueryPick::EmployeeName});
    m.TextPicker = l1(s.TextPicker);
    // Taken by value into the lambda below, which outlives this call; a reference to this local
    // would dangle. The caption is looked up on each call, so it shows what billColumns stored
    // last.
    const int kind = n.Family == TPaymentFamily::Sale ? 1 : 0;
    m.TextPickerCaption = [kind](int k) { return BillHeaderTextCaption(kind, k); };
    return m;
}

// The counterpart of paymentGrouping for bills. n is again held by reference in the lambdas, while
// sale is copied.
TLineQueryGrouping billGrouping(const TPaymentNames &n, const char *billsCaption, const char *noPartner)
{
    const bool sale = n.Family == TPaymentFamily::Sale;
    TLineQueryGrouping g;
    g.GroupBy = groupBy(n);
    // Both families use this same condition. It compares the bill key with a fixed text that is a
    // column name and not a record id, so it is meant to match no bill.
    g.Nothing = QStringLiteral("A.BILL_RECORD_ID ='SELL_PAY_RECORD_ID'");
    g.NothingSort = QStringLiteral(" ORDER BY B.") + n.PartnerColumn("_ID");
    g.Seed = [sale] { SeedBillListLayouts(sale ? SaleBillListMember() : PurchaseBillListMember()); };
    // The second argument, the summed layout's rows, is ignored: all bill columns come from the
    // bill list layouts.
    g.BuildColumns = [&n](const TBillListLayouts &layouts, const std::vector<TFieldConfigRow> &) {
        return billColumns(layouts, n);
    };
    // Set for purchase only; the sale member keeps the default and its fields stay in the declared
    // order.
    if (!sale)
        g.ArrangeFields = [&n](TLineQueryForm &form) { arrangeProviderSumFields(form, n); };
    // The partner's bills under the find (whatever region is selected), in the read-only bill list.
    g.Links.push_back({QStringLiteral("SpeedButton2"), u8(billsCaption),
                       [&n, sale](TLineQueryForm &form) {
                           // All values are copied out of the current row into the request first,
                           // so the bill list needs nothing from the query afterwards.
                           TPartnerBillsRequest request;
                           request.PartnerRecordId = form.Query->FieldByName(n.PartnerKey)->AsString();
                           request.PartnerId = form.Query->FieldByName(n.PartnerColumn("_ID"))->AsString();
                           request.PartnerName = form.Query->FieldByName(n.PartnerColumn("_NAME"))->AsString();
                           request.Find = form.CurrentRowCondition(n.PartnerKey);
                           request.PrintRight = form.Rights.Print;
                           if (sale)
                               ShowClientSaleBills(request);
                           else
                               ShowProviderPurchaseBills(request);
                       },
                       {}});
    g.Links.push_back(partnerCard(n, noPartner));
    g.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("NUMBER_FIELD")};
    // The bill table is listed twice, as A and with an empty alias, because billColumns qualifies
    // most header columns with A but leaves paid and owed unqualified.
    g.FindTables = {{QStringLiteral("A"), n.BillTable}, {QString(), n.BillTable}, {QStringLiteral("B"), n.PartnerTable}};
    return g;
}

// ---- In/out bills per in/out type ----------------------------------------------------------

const char *const kInOutBills = "QX_ENDPRODUCT_MASTER_TABLE";

// The summed header columns, each shown only when the in/out line layout has its line row.
struct TInOutBillSum
{
    // The first four members are an into/out pair of columns with their captions. LineRow is
    // looked up in the line layout and decides for both sides at once.
    const char *Into, *Out, *IntoCaption, *OutCaption, *LineRow;
};
// These names go unchanged into the statement, the field list and the grid columns, so one
// spelling serves all three. Note that the third pair begins with BILL_INT_, not BILL_INTO_.
const TInOutBillSum kInOutBillSums[] = {
    {"BILL_INTO_MONEY", "BILL_OUT_MONEY", "入库金额", "出库金额", "DETAIL_MONEY"},
    {"BILL_INTO_TAX_MONEY", "BILL_OUT_TAX_MONEY", "入库税金", "出库税金", "DETAIL_TAX_MONEY"},
    {"BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_TAX_SHOULD_MONEY", "入库含税金额", "出库含税金额",
     "DETAIL_TAX_SHOULD_MONEY"},
};

// The statement reads the in/out headers alone: no entry is qualified.
TBillListColumns inOutBillColumns(const TBillListLayouts &l, const std::vector<TFieldConfigRow> &)
{
    TBillListColumns c;
    TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), QString());
    status.Choices = u8("未审核;已审核");
    status.Visible = false;
    TFieldsData type = entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), QString());
    type.Choices = u8("入库单据;出库单据");
    // The type name has an empty find type, and it carries the footer's total label because it is
    // the leading text column.
    c.Fields = {status, type,
                entry(QStringLiteral("INTO_TYPE_NAME"), u8("入出库类别"), 20, "C", QString(), QString(), u8("合计:"))};
    c.ListPrint << print(QStringLiteral("INTO_TYPE_NAME"), u8("入出库类别"));
    // Without a header layout the result is just the three fixed columns and one print field; no
    // caption is published and no sort choice is offered.
    if (l.Master.empty()) {
        c.BillPrint = c.ListPrint;
        return c;
    }
    auto hasRow = [](const std::vector<TFieldConfigRow> &rows, const char *field) {
        return std::any_of(rows.begin(), rows.end(),
                           [field](const TFieldConfigRow &r) { return r.FieldName == QLatin1String(field); });
    };
    // These header columns are skipped in the loop below. The three amounts are not in the grouped
    // result, which has separate into and out sums instead, and the two number fields are added
    // later by summed(), so a row here would show them twice.
    const QStringList summedByBill{QStringLiteral("BILL_MONEY"), QStringLiteral("BILL_TAX_MONEY"),
                                   QStringLiteral("BILL_TAX_SHOULD_MONEY"), QStringLiteral("BILL_NUMBER_FIELD1"),
                                   QStringLiteral("BILL_NUMBER_FIELD2")};
    for (const TFieldConfigRow &r : l.Master) {
        if (r.FieldName == QLatin1String("BILL_ID"))
            IntoOutBillIdCaption = r.DisplayName;
        else if (r.FieldName == QLatin1String("BILL_DATE"))
            IntoOutBillDateCaption = r.DisplayName;
        else if (r.FieldName.startsWith(QLatin1String("BILL_TEXT_FIELD")))
            BillHeaderTextCaption(2, r.FieldName.right(1).toInt()) = r.DisplayName;
        if (summedByBill.contains(r.FieldName))
            continue;
        TFieldsData d = entry(r.FieldName, r.DisplayName, qRound(double(r.DisplayWidth)),
                              FieldTypeLetter(r.FieldType).toLatin1().constData(), r.FindType, QString());
        if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        c.Fields.push_back(d);
    }
    auto summed = [&](const QString &field, const QString &caption, bool ledgerMoney) {
        TFieldsData d = entry(field, caption, 0, "N", QStringLiteral("T"), QString(), QStringLiteral("@Sum"));
        // Both flags must hold: the amounts pass true and follow the layout setting, the number
        // fields pass false and never get the ledger style.
        ledger(d, ledgerMoney && l.LedgerMoney);
        c.Fields.push_back(d);
        c.ListPrint << print(field, caption);
        c.SortCaptions << caption;
        c.SortItems << field;
    };
    // All into columns come first, then all out columns, the same order in which InOutBillSum
    // declares its fields.
    for (bool into : {true, false})
        for (const TInOutBillSum &s : kInOutBillSums)
            if (hasRow(l.Detail, s.LineRow))
                summed(l1(into ? s.Into : s.Out), u8(into ? s.IntoCaption : s.OutCaption), true);
    // The number fields depend on a row in the header layout, whereas the amounts above depend on
    // one in the line layout.
    for (const char *spare : {"BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2"})
        if (hasRow(l.Master, spare))
            summed(l1(spare), LayoutCaption(l.Master, l1(spare)), false);
    for (const auto &[field, caption, t, find] :
         {std::tuple{"VERIFY_NAME", "审核人员", "C", "T"}, std::tuple{"VERIFY_DATE", "审核日期", "D", "D"},
          std::tuple{"CREATE_NAME", "建档人员", "C", "T"}, std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
          std::tuple{"EDIT_NAME", "修改人员", "C", "T"}, std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        c.Fields.push_back(entry(l1(field), u8(caption), 0, t, l1(find), QString()));
    c.BillPrint = c.ListPrint;
    return c;
}

// Groups by the type id alone, as the statement selects no other plain column. Nothing here needs
// the payment names, so the lambdas capture nothing and no lifetime rule applies to them.
TLineQueryGrouping inOutBillGrouping()
{
    TLineQueryGrouping g;
    g.GroupBy = QStringLiteral(" GROUP BY INTO_TYPE_ID");
    g.Nothing = QStringLiteral("BILL_RECORD_ID ='STOCK_PAY_RECORD_ID'");
    g.NothingSort = QStringLiteral(" ORDER BY INTO_TYPE_ID");
    g.Seed = [] { SeedBillListLayouts(InOutBillListMember()); };
    g.BuildColumns = inOutBillColumns;
    // The bills of the row's own type (no sub-type) under the find.
    g.Links.push_back({QStringLiteral("SpeedButton2"), u8("单明细资料"),
                       [](TLineQueryForm &form) {
                           // The condition is built from the type id of the current row and the
                           // form's find condition; the type name serves only as the title.
                           TIntoOutBillsRequest request;
                           request.Condition = IntoTypeBillsCondition(
                               form.Query->FieldByName(QStringLiteral("INTO_TYPE_ID"))->AsString(), form.FindCondition);
                           request.Title = form.Query->FieldByName(QStringLiteral("INTO_TYPE_NAME"))->AsString();
                           request.PrintRight = form.Rights.Print;
                           ShowIntoOutBills(request);
                       },
                       {}});
    g.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("NUMBER_FIELD")};
    g.PrintsEmpty = true;
    // The alias is empty because the statement reads its single table without one, in line with
    // the empty qualifiers of inOutBillColumns.
    g.FindTables = {{QString(), l1(kInOutBills)}};
    return g;
}

// Sets the texts that identify a window. Captions and titles are UTF-8 and go through u8(), while
// the form name and the layout table are ASCII and go through l1().
void name(TLineQueryMember &m, const char *formName, const char *caption, const char *program,
          const char *gridTable, const char *printTitle, const char *exportName)
{
    m.FormName = l1(formName);
    m.Caption = u8(caption);
    m.ProgramName = u8(program);
    m.GridLayoutTable = l1(gridTable);
    // Copies FormName, so it has to come after that assignment. Changing a form name also changes
    // the key its reports are kept under.
    m.ReportKey = m.FormName;
    m.PrintTitle = u8(printTitle);
    m.ExportName = u8(exportName);
}

// The tree of the windows laid out as the purchase and sale line queries.
void lineQueryTree(TLineQueryMember &m)
{
    // QColor takes red, green, blue, while the hex beside it lists blue first: F7 blue, F7 green,
    // 97 red.
    m.TreeColor = QColor(0x97, 0xF7, 0xF7); // 0xF7F797
    m.TreeHandCursor = true;
}

} // namespace

// The three statics are built on the first call, and their order is a rule: the grouping's lambdas
// refer to n, and the member stores the address of g. Later calls return the same object, so
// callers may keep the reference.
const TLineQueryMember &PurchasePaymentSum()
{
    static const TPaymentNames &n = PaymentNames(TPaymentFamily::Purchase);
    static const TLineQueryGrouping g = paymentGrouping(n, "该付款记录没有厂商资料");
    static const TLineQueryMember m = [] {
        // The lambda needs no capture because n and g are statics. It exists so that the member
        // can be filled in step by step and still be const.
        TLineQueryMember c = paymentMember(n, g);
        name(c, "StockPayMoneySumForm", "产品采购付款统计报表窗口", "产品采购付款统计报表",
             "SYS_STOCK_MONEY_SUM_TABLE", "设置产品采购付款统计报表(报表模版)", "产品采购付款统计报表");
        lineQueryTree(c);
        return c;
    }();
    return m;
}

const TLineQueryMember &SaleReceiptSum()
{
    static const TPaymentNames &n = PaymentNames(TPaymentFamily::Sale);
    static const TLineQueryGrouping g = paymentGrouping(n, "该收款记录没有客户资料");
    static const TLineQueryMember m = [] {
        TLineQueryMember c = paymentMember(n, g);
        name(c, "SellPayMoneySumForm", "产品销售收款统计报表窗口", "产品销售收款统计报表",
             "SYS_SELL_MONEY_SUM_TABLE", "设置产品销售收款统计报表(报表模版)", "产品销售收款统计报表");
        lineQueryTree(c);
        return c;
    }();
    return m;
}

const TLineQueryMember &SaleBillSum()
{
    static const TPaymentNames &n = PaymentNames(TPaymentFamily::Sale);
    static const TLineQueryGrouping g = billGrouping(n, "销售单明细资料", "该单据没有客户资料");
    static const TLineQueryMember m = [] {
        TLineQueryMember c = billMember(n, g);
        name(c, "SellClientSumForm", "产品销售单据统计报表窗口", "产品销售单据统计报表",
             "SYS_SELL_CLIENT_SUM_TABLE", "设置产品销售单据统计报表(报表模版)", "产品销售单据统计报表");
        lineQueryTree(c);
        return c;
    }();
    return m;
}

// Differs from the other three partner sums in its look: it sets two heights of 22 instead of
// calling lineQueryTree, so the tree keeps its default colour and cursor.
const TLineQueryMember &PurchaseBillSum()
{
    static const TPaymentNames &n = PaymentNames(TPaymentFamily::Purchase);
    static const TLineQueryGrouping g = billGrouping(n, "采购单明细资料", "该单据没有厂商资料");
    static const TLineQueryMember m = [] {
        TLineQueryMember c = billMember(n, g);
        name(c, "StockProviderSumForm", "产品采购单据统计报表窗口", "产品采购单据统计报表",
             "SYS_STOCK_PROVIDER_SUM_TABLE", "设置产品采购统计报表(报表模版)", "产品采购统计报表");
        c.TitleHeight = 22;
        c.StripHeight = 22;
        return c;
    }();
    return m;
}

// Built from an empty member, not from partnerMember: these sums run over the in/out type, with
// one table, no partner join and therefore no TreeAlias.
const TLineQueryMember &InOutBillSum()
{
    static const TLineQueryGrouping g = inOutBillGrouping();
    static const TLineQueryMember m = [] {
        TLineQueryMember c;
        name(c, "IntOutBillSumForm", "产品入出库单据统计报表窗口", "产品入出库单据统计报表",
             "SYS_INTO_OUT_BILL_SUM_TABLE", "设置产品入出库单据统计报表(报表模版)", "产品入出库单据统计报表");
        c.StripHeight = 22; // the bottom strip of the purchase bill statistics
        c.ComposeName = u8("其它入出库管理");
        c.Bills = &InOutBillListMember();
        QString sums;
        // The comma leads because INTO_TYPE_ID always stands first. The first pass adds
        // ",SUM(BILL_INTO_MONEY) AS BILL_INTO_MONEY,SUM(BILL_OUT_MONEY) AS BILL_OUT_MONEY".
        for (const TInOutBillSum &s : kInOutBillSums)
            sums += QStringLiteral(",SUM(%1) AS %1,SUM(%2) AS %2").arg(l1(s.Into), l1(s.Out));
        // The always-true 1 = 1 gives later conditions a WHERE clause to be joined to, the part
        // the join condition plays in the partner statements.
        c.Statement = QStringLiteral("SELECT INTO_TYPE_ID%1,SUM(BILL_NUMBER_FIELD1) AS BILL_NUMBER_FIELD1,"
                                     "SUM(BILL_NUMBER_FIELD2) AS BILL_NUMBER_FIELD2 FROM %2 WHERE 1 = 1 ")
                          .arg(sums, l1(kInOutBills));
        // The type name is not selected by the statement: it is a lookup field found through
        // INTO_TYPE_ID, which is why grouping by the id alone is enough.
        c.Fields = {{QStringLiteral("INTO_TYPE_ID"), ftString, 30},
                    {QStringLiteral("INTO_TYPE_NAME"), ftString, 50, fkLookup, QStringLiteral("INTO_TYPE_ID")}};
        for (bool into : {true, false})
            for (const TInOutBillSum &s : kInOutBillSums)
                c.Fields.push_back({l1(into ? s.Into : s.Out), ftFloat});
        c.Fields.push_back({QStringLiteral("BILL_NUMBER_FIELD1"), ftFloat});
        c.Fields.push_back({QStringLiteral("BILL_NUMBER_FIELD2"), ftFloat});
        c.DefaultSort = QStringLiteral(" ORDER BY BILL_INTO_MONEY");
        c.FindCaption = u8("产品入出库单据");
        c.TreeRootName = u8("产品入出库类别");
        c.Tree = &IntoTypeTreeTexts;
        c.TreeCondition = &IntoTypeLevelCondition;
        c.Grouping = &g;
        for (int k = 1; k <= 4; ++k)
            c.Pickers.push_back({QStringLiteral("BILL_TEXT_FIELD%1").arg(k), TLineQueryPick::LineText});
        c.Pickers.push_back({QStringLiteral("BILL_EMPLOYEE_NAME"), TLineQueryPick::EmployeeName});
        c.TextPicker = QStringLiteral("PickBillTextField");
        // Index 2 is the slot inOutBillColumns writes its text field captions to, so the two must
        // stay equal.
        c.TextPickerCaption = [](int k) { return BillHeaderTextCaption(2, k); };
        return c;
    }();
    return m;
}
