// The four line queries: purchase and sale lines, each under the partner's regions or under the
// product types.
#include "analysis/queries/LineQueryFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXTreeUnit.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "bills/display/ShowIntoOutEndproductDetailFormUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/clients/ClientRecordsUnit.h"

#include <QPushButton>

namespace {

// What the purchase and the sale lines share, by their column stems.
struct TLineFamily
{
    // Selects the pairs from LineShownCopies and, when it is Sale, turns on the cost columns and
    // the client wording in familyMember.
    TBillFamily Family;
    const char *Stem;        // "STOCK" / "SELL": the line's columns
    const char *Partner;     // "PROVIDER" / "CLIENT"
    // Not derivable from Stem: purchases have DETAIL_STKICKBACK_MONEY but sales
    // DETAIL_SEKICKBACK_MONEY. The amount with tax is just as irregular, so both names are stored
    // whole.
    const char *Kickback;    // the stored discount column
    const char *TaxShould;   // the stored amount with tax
    const char *Lines, *Headers, *Partners; // the tables
    // The one UTF-8 text of the struct: it is read with u8(), while the column and table names go
    // through l1().
    const char *Bills;       // "产品采购" / "产品销售": captions and messages
};

// The initialisers are positional and mostly of one type, so a swapped pair would still compile
// and only show up as a wrong statement or field name.
const TLineFamily kPurchase{TBillFamily::Purchase, "STOCK", "PROVIDER", "DETAIL_STKICKBACK_MONEY",
                            "DETAIL_STTAX_SHOULD_MONEY", "QX_STOCK_DETAIL_TABLE", "QX_STOCK_MASTER_TABLE",
                            "QX_PROVIDER_TABLE", "产品采购"};
const TLineFamily kSale{TBillFamily::Sale, "SELL", "CLIENT", "DETAIL_SEKICKBACK_MONEY", "DETAIL_STAX_SHOULD_MONEY",
                        "QX_SELL_DETAIL_TABLE", "QX_SELL_MASTER_TABLE", "QX_CLIENT_TABLE", "产品销售"};

// For ASCII names only. Chinese text has to go through u8(), because Latin-1 turns each of its
// bytes into a character of its own.
QString l1(const char *text) { return QString::fromLatin1(text); }

// The join of the line (A), its bill (B) and the bill's partner (C).
QString statement(const TLineFamily &f)
{
    // For purchases %1 becomes PROVIDER, giving C.PROVIDER_ID and B.PROVIDER_RECORD_ID =
    // C.PROVIDER_RECORD_ID. The joins are inner, so a line without its bill or partner row is not
    // listed. The text ends inside its WHERE clause, which lets further conditions follow with
    // AND. The line's own columns all come from A.*, and the aliases A and B are the ones
    // TreeAlias refers to.
    const QString p = l1(f.Partner);
    return QStringLiteral("SELECT C.%1_ID,C.%1_NAME,B.STATUS,B.BILL_TYPE,B.BILL_ID,B.BILL_DATE,"
                          "B.BILL_EMPLOYEE_NAME,B.%1_RECORD_ID,B.%1_REGION_ID,A.* FROM %2 A,%3 B,%4 C WHERE "
                          "A.BILL_RECORD_ID = B.BILL_RECORD_ID AND B.%1_RECORD_ID = C.%1_RECORD_ID")
        .arg(p, l1(f.Lines), l1(f.Headers), l1(f.Partners));
}

// The data set's fields in their declared order.
std::vector<TLineQueryField> fields(const TLineFamily &f, bool costs)
{
    const QString s = l1(f.Stem), p = l1(f.Partner);
    // Puts the stem into a column pattern: DETAIL_%1_PRICE with STOCK gives DETAIL_STOCK_PRICE.
    auto n = [](const QString &pattern, const QString &stem) { return QString(pattern).arg(stem); };
    // Entries give name, type and size; what is left out keeps its default, so a short entry is a
    // stored column of size 0. The product type's name is looked up through ENDPRODUCT_TYPE_ID,
    // which has to be declared as well and follows further down.
    std::vector<TLineQueryField> out{
        {QStringLiteral("STATUS"), ftString, 10},
        {QStringLiteral("BILL_TYPE"), ftString, 16},
        {QStringLiteral("BILL_ID"), ftString, 16},
        {QStringLiteral("BILL_DATE"), ftDate},
        {p + QStringLiteral("_ID"), ftString, 20},
        {p + QStringLiteral("_NAME"), ftString, 50},
        {QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkLookup, QStringLiteral("ENDPRODUCT_TYPE_ID")},
        {QStringLiteral("ENDPRODUCT_ID"), ftString, 50},
        {QStringLiteral("ENDPRODUCT_NAME"), ftString, 50},
        {QStringLiteral("ENDPRODUCT_STANDARD"), ftString, 50},
        {QStringLiteral("ENDPRODUCT_UNIT"), ftString, 10},
        {n(QStringLiteral("DETAIL_%1_COST_PRICE"), s), ftFloat},
    };
    // Only the shown names are declared here, as calculated fields; the stored columns they copy
    // follow at the end of the list. The tax rate goes directly before the shown tax amount. A
    // name ending in _TAX_SHOULD_MONEY does not match the test, so it brings no second rate.
    for (const auto &[shown, stored] : LineShownCopies(f.Family)) {
        if (shown.endsWith(QLatin1String("_TAX_MONEY")))
            out.push_back({n(QStringLiteral("DETAIL_%1_TAX_RATE"), s), ftFloat});
        out.push_back({shown, ftFloat, 0, fkCalculated});
    }
    // These two have no stored column behind them: the window computes them from quantity, cost
    // price and amount with tax.
    if (costs)
        for (const char *c : {"SELL_COST_MONEY", "SELL_GAIN_MONEY"})
            out.push_back({l1(c), ftFloat, 0, fkCalculated});
    out.push_back({n(QStringLiteral("%1_TEXT_FIELD1"), s), ftString, 50});
    out.push_back({n(QStringLiteral("%1_TEXT_FIELD2"), s), ftString, 50});
    out.push_back({n(QStringLiteral("%1_NOTE"), s), ftString, 160});
    out.push_back({n(QStringLiteral("%1_DATE_FIELD1"), s), ftDate});
    out.push_back({n(QStringLiteral("%1_NUMBER_FIELD1"), s), ftFloat});
    out.push_back({n(QStringLiteral("%1_NUMBER_FIELD2"), s), ftFloat});
    out.push_back({QStringLiteral("EDIT_NAME"), ftString, 20});
    out.push_back({QStringLiteral("EDIT_DATE"), ftDate});
    out.push_back({QStringLiteral("CREATE_NAME"), ftString, 20});
    out.push_back({QStringLiteral("CREATE_DATE"), ftDate});
    // From here on come mainly keys that other parts need by name: the region lookup, the product
    // type lookup and the record ids of bill, line and partner.
    out.push_back({p + QStringLiteral("_RECORD_ID"), ftString, 16});
    out.push_back({p + QStringLiteral("_REGION_ID"), ftString, 16});
    out.push_back({QStringLiteral("BILL_RECORD_ID"), ftString, 16});
    out.push_back({QStringLiteral("DETAIL_RECORD_ID"), ftFloat});
    out.push_back({QStringLiteral("ENDPRODUCT_TYPE_ID"), ftString, 16});
    out.push_back({QStringLiteral("BILL_EMPLOYEE_NAME"), ftString, 20});
    // The region id comes from the bill (B) in the statement, not from the partner's row (C), so
    // the name shown is that of the region stored with the bill.
    out.push_back({p + QStringLiteral("_REGION_NAME"), ftString, 50, fkLookup, p + QStringLiteral("_REGION_ID")});
    // The stored amounts behind the shown copies. They must stay declared although the copies are
    // what the user reads, since the calculation takes its values from these fields.
    for (const QString &c : {n(QStringLiteral("DETAIL_%1_NUMBER_NEW"), s), n(QStringLiteral("DETAIL_%1_NUMBER"), s),
                             n(QStringLiteral("DETAIL_%1_PRICE"), s), n(QStringLiteral("DETAIL_%1_MONEY"), s),
                             l1(f.Kickback), n(QStringLiteral("DETAIL_%1_SHOULD_MONEY"), s),
                             n(QStringLiteral("DETAIL_%1_TAX_MONEY"), s), l1(f.TaxShould)})
        out.push_back({c, ftFloat});
    return out;
}

TLineQueryMember familyMember(const TLineFamily &f, const TBillListMember &bills)
{
    // Fills in what both windows of a family share. The caller still has to add the names, the
    // tree, the columns and the way to open a bill. Bills is kept as a pointer, so the argument
    // must outlive the member.
    TLineQueryMember m;
    m.Bills = &bills;
    m.Statement = statement(f);
    m.Fields = fields(f, f.Family == TBillFamily::Sale);
    m.ShownCopies = LineShownCopies(f.Family);
    // Set before the lines below and before underRegions and saleClientPickers run, because it
    // also serves as the mark of the sale family: the column timing, picker name, captions and
    // region tree are chosen by it.
    m.SaleCosts = f.Family == TBillFamily::Sale;
    m.ColumnsAtShow = m.SaleCosts; // the costs follow the currency right looked up at show
    // Gives "产品采购管理" for purchases; together with ProgramName, which name() sets, it forms the
    // rights pair.
    m.ComposeName = u8(f.Bills) + u8("管理");
    m.FindCaption = u8(f.Bills) + u8("明细");
    m.AlwaysShown = {QStringLiteral("BILL_ID"), bills.PartnerName(), QStringLiteral("CREATE_NAME"),
                     QStringLiteral("CREATE_DATE"), QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")};
    // The entries are matched by column name, here STOCK_TEXT_FIELD1 and STOCK_TEXT_FIELD2 for
    // purchases. The region or product type picker is added later, depending on the tree.
    const QString text = l1(f.Stem) + QStringLiteral("_TEXT_FIELD");
    m.Pickers = {{text + QLatin1Char('1'), TLineQueryPick::LineText},
                 {text + QLatin1Char('2'), TLineQueryPick::LineText},
                 {QStringLiteral("BILL_EMPLOYEE_NAME"), TLineQueryPick::Employee}};
    // The field's digit is appended to this: purchase text field 2 is picked under
    // PickStockTextField2.
    m.TextPicker = QStringLiteral("Pick") + (m.SaleCosts ? QStringLiteral("Sell") : QStringLiteral("Stock")) +
                   QStringLiteral("TextField");
    m.BillButtonCaption = u8("相关%1单据").arg(u8(f.Bills));
    m.PartnerButtonCaption = m.SaleCosts ? u8("相关客户资料") : u8("相关厂商资料");
    // One arg() call fills both places, since it replaces each occurrence of %1.
    m.NoDocuments = u8("没有%1记录,不能有%1电子文档").arg(u8(f.Bills));
    // QColor takes red, green, blue; the number in the note beside it holds the same bytes as
    // blue, green, red.
    m.TreeColor = QColor(0x97, 0xF7, 0xF7); // 0xF7F797
    m.TreeHandCursor = true;
    m.PrintTitle = u8("设置%1明细(报表模版)").arg(u8(f.Bills));
    m.ExportName = u8(f.Bills) + u8("明细");
    return m;
}

// The window's own names: form key, caption, program, grid layout table and report key.
void name(TLineQueryMember &m, const char *formName, const char *caption, const char *program,
          const char *gridTable, const char *reportKey)
{
    // The five texts are all const char pointers, so a wrong order compiles. Caption and program
    // hold Chinese and need u8(); the other three are ASCII keys.
    m.FormName = l1(formName);
    m.Caption = u8(caption);
    m.ProgramName = u8(program);
    m.GridLayoutTable = l1(gridTable);
    m.ReportKey = l1(reportKey);
}

void underProductTypes(TLineQueryMember &m)
{
    // The alias is A because the product type belongs to the line, not to the bill. This holds for
    // the in/out statement too, so inOutMember uses the same function.
    m.TreeRootName = u8("产品类别");
    m.Tree = &ProductTypeTreeTexts;
    m.TreeCondition = &ProductTypeLevelCondition;
    m.TreeAlias = QStringLiteral("A");
}

void underRegions(TLineQueryMember &m)
{
    // Reads the sale mark left by familyMember, so that must have run first. An in/out member has
    // the mark unset and would get the provider regions.
    const bool sale = m.SaleCosts;
    m.TreeRootName = sale ? u8("客户区域") : u8("厂商区域");
    m.Tree = sale ? &ClientRegionTreeTexts : &ProviderRegionTreeTexts;
    m.TreeCondition = sale ? &ClientRegionLevelCondition : &ProviderRegionLevelCondition;
    // The region id is read from the bill, the same column that feeds the region name lookup.
    m.TreeAlias = QStringLiteral("B");
    // The tree already narrows by region, so the find dialog offers the product type instead. The
    // product type windows do the reverse and add a region picker.
    m.Pickers.push_back({QStringLiteral("ENDPRODUCT_TYPE_NAME"), TLineQueryPick::ProductType});
}

void purchaseBill(TLineQueryMember &m)
{
    // Uses the form's own data set, whose current row decides the bill. Without OpenBill the bill
    // button stays disabled.
    m.OpenBill = [](TLineQueryForm &form, QPushButton *button) { ShowPurchaseBill(form.Query, button); };
}

void saleClientPickers(TLineQueryMember &m)
{
    // The sale line queries seed the client layout with a kind row 50 wide (the register's is 20).
    m.PartnerDefaults = SaleClientFieldRows();
    // The client kind is compared by its code although the entry is named after the kind's name.
    m.Pickers.push_back({QStringLiteral("CLIENT_KIND_NAME"), TLineQueryPick::ClientKind});
    m.Pickers.push_back({QStringLiteral("CLIENT_NAME"), TLineQueryPick::ClientByName});
    // The sale counterpart of purchaseBill is set here, so a sale member that skips this function
    // loses its bill button as well as the client pickers.
    m.OpenBill = [](TLineQueryForm &form, QPushButton *button) { ShowSaleBill(form.Query, button); };
}

// The in/out lines (A) with their bills (B); each side's cost is its cost price times its
// quantity, rounded in the window.
const char *const kInOutStatement =
    "SELECT A.BILL_RECORD_ID,B.BILL_ID,B.BILL_TYPE,B.INTO_TYPE_ID,B.STATUS,B.BILL_DATE,B.BILL_EMPLOYEE_NAME,"
    "B.BILL_TEXT_FIELD1,B.BILL_TEXT_FIELD2,B.BILL_TEXT_FIELD3,B.BILL_TEXT_FIELD4,B.BILL_DATE_FIELD1,"
    "B.BILL_DATE_FIELD2,A.ENDPRODUCT_TYPE_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,A.ENDPRODUCT_STANDARD,"
    "A.ENDPRODUCT_UNIT,A.DETAIL_INTO_NUMBER,A.DETAIL_INTO_PRICE,A.DETAIL_INTO_MONEY,"
    "A.DETAIL_INTO_COST_PRICE*A.DETAIL_INTO_NUMBER AS DETAIL_INTO_COST_MONEY,A.DETAIL_INTO_NUMBER_NEW,"
    "A.DETAIL_INTO_TAX_RATE,A.DETAIL_INTO_TAX_MONEY,A.DETAIL_I_TAX_SHOULD_MONEY,A.DETAIL_OUT_NUMBER,"
    "A.DETAIL_OUT_PRICE,A.DETAIL_OUT_MONEY,A.DETAIL_OUT_COST_PRICE*A.DETAIL_OUT_NUMBER AS DETAIL_OUT_COST_MONEY,"
    "A.DETAIL_OUT_NUMBER_NEW,A.DETAIL_OUT_TAX_RATE,A.DETAIL_OUT_TAX_MONEY,A.DETAIL_O_TAX_SHOULD_MONEY,"
    "A.DETAIL_TEXT_FIELD1,A.DETAIL_TEXT_FIELD2,A.DETAIL_DATE_FIELD1,A.DETAIL_NUMBER_FIELD1,"
    "A.DETAIL_NUMBER_FIELD2,A.DETAIL_TEXT_NOTE FROM QX_ENDPRODUCT_DETAIL_TABLE A,QX_ENDPRODUCT_MASTER_TABLE B "
    "WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID";

// The data set's fields in their declared order; the in/out type tree's window has its product
// type id behind the costs.
std::vector<TLineQueryField> inOutFields(bool typeIdLast)
{
    // The helpers below append to this vector by reference, so the order of the calls is the
    // declared order of the fields.
    std::vector<TLineQueryField> out;
    auto text = [&out](const char *f, int size) { out.push_back({l1(f), ftString, size}); };
    auto date = [&out](const char *f) { out.push_back({l1(f), ftDate}); };
    auto number = [&out](const char *f) { out.push_back({l1(f), ftFloat}); };
    text("STATUS", 10);
    text("BILL_TYPE", 10);
    text("BILL_ID", 20);
    date("BILL_DATE");
    // Looked up through INTO_TYPE_ID, which the statement takes from the bill and which is
    // declared near the end.
    out.push_back({QStringLiteral("INTO_TYPE_NAME"), ftString, 50, fkLookup, QStringLiteral("INTO_TYPE_ID")});
    text("BILL_EMPLOYEE_NAME", 20);
    for (const char *f : {"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3"})
        text(f, 50);
    text("BILL_TEXT_FIELD4", 160);
    date("BILL_DATE_FIELD1");
    date("BILL_DATE_FIELD2");
    out.push_back({QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkLookup, QStringLiteral("ENDPRODUCT_TYPE_ID")});
    for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"})
        text(f, 50);
    text("ENDPRODUCT_UNIT", 10);
    // Declares the same columns for both directions, first DETAIL_INTO_NUMBER and its companions,
    // then DETAIL_OUT_NUMBER and the rest. DETAIL_INTO_COST_MONEY and DETAIL_OUT_COST_MONEY are no
    // table columns but the products that the statement names with AS.
    for (const char *side : {"INTO", "OUT"}) {
        const bool in = side[0] == 'I';
        for (const char *f : {"DETAIL_%1_NUMBER", "DETAIL_%1_PRICE", "DETAIL_%1_MONEY", "DETAIL_%1_COST_MONEY",
                              "DETAIL_%1_NUMBER_NEW", "DETAIL_%1_TAX_RATE", "DETAIL_%1_TAX_MONEY"})
            out.push_back({l1(f).arg(l1(side)), ftFloat});
        // These two columns shorten the side to one letter, so the pattern above cannot produce
        // them.
        number(in ? "DETAIL_I_TAX_SHOULD_MONEY" : "DETAIL_O_TAX_SHOULD_MONEY");
    }
    text("DETAIL_TEXT_FIELD1", 50);
    text("DETAIL_TEXT_FIELD2", 50);
    date("DETAIL_DATE_FIELD1");
    number("DETAIL_NUMBER_FIELD1");
    number("DETAIL_NUMBER_FIELD2");
    text("DETAIL_TEXT_NOTE", 160);
    text("BILL_RECORD_ID", 16);
    text("INTO_TYPE_ID", 16);
    // The rounded costs that the window fills in; RoundedCopies in inOutMember pairs them by name
    // with the unrounded products, so the names must agree in both places.
    const TLineQueryField in{QStringLiteral("DETAIL_INTO_COST_MONEY_NEW"), ftFloat, 0, fkCalculated};
    const TLineQueryField outCost{QStringLiteral("DETAIL_OUT_COST_MONEY_NEW"), ftFloat, 0, fkCalculated};
    const TLineQueryField typeId{QStringLiteral("ENDPRODUCT_TYPE_ID"), ftString, 16};
    // Both branches add the same three fields; the costs also change places, so this is more than
    // moving the type id.
    if (typeIdLast) {
        out.insert(out.end(), {outCost, in, typeId});
    } else {
        out.insert(out.end(), {typeId, in, outCost});
    }
    return out;
}

TLineQueryMember inOutMember(const char *formName, const char *caption, const char *program, bool underIntoTypes)
{
    // Builds all but the report key and export name of the two in/out windows, which their own
    // functions add. The flag decides the tree, the columns, the field order and which type picker
    // is offered.
    TLineQueryMember m;
    m.Bills = &InOutBillListMember();
    // Both windows keep each user's columns under one name.
    name(m, "IntoOutEndproductQueryForm", caption, program, "SYS_INTO_OUT_QUERY_TABLE", "");
    // Must follow name(), which has just written the shared key into FormName. GridLayoutName
    // keeps that shared key, so the second window has its own form key but the common columns.
    m.FormName = l1(formName);
    m.GridLayoutName = QStringLiteral("IntoOutEndproductQueryForm");
    m.ComposeName = u8("其它入出库管理");
    m.FindCaption = u8("产品入出库明细");
    m.Statement = l1(kInOutStatement);
    m.Fields = inOutFields(underIntoTypes);
    // A cost price of 1.333 times a quantity of 3 arrives as 3.999 and is shown as 4.00 with two
    // money decimals.
    m.RoundedCopies = {{QStringLiteral("DETAIL_INTO_COST_MONEY_NEW"), QStringLiteral("DETAIL_INTO_COST_MONEY")},
                       {QStringLiteral("DETAIL_OUT_COST_MONEY_NEW"), QStringLiteral("DETAIL_OUT_COST_MONEY")}};
    // Replaces ArrangeLineQueryFields, the default order used when this is left null.
    m.Arrange = &ArrangeInOutLineFields;
    m.ColumnsAtShow = true; // the costs follow the currency right looked up at show
    m.AlwaysShown = {QStringLiteral("BILL_ID")};
    m.Pickers = {{QStringLiteral("DETAIL_TEXT_FIELD1"), TLineQueryPick::LineText},
                 {QStringLiteral("DETAIL_TEXT_FIELD2"), TLineQueryPick::LineText},
                 {QStringLiteral("BILL_EMPLOYEE_NAME"), TLineQueryPick::Employee}};
    for (const char *f : {"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4"})
        m.Pickers.push_back({l1(f), TLineQueryPick::BillText});
    // Offers the type that the tree does not cover: product types beside the in/out type tree,
    // in/out types beside the product tree.
    m.Pickers.push_back(underIntoTypes ? std::pair{QStringLiteral("ENDPRODUCT_TYPE_NAME"), TLineQueryPick::ProductType}
                                       : std::pair{QStringLiteral("INTO_TYPE_NAME"), TLineQueryPick::IntoType});
    m.TextPicker = QStringLiteral("PickDetailTextField");
    // The in/out type is a column of the bill, hence alias B; the product type in the other branch
    // is a column of the line.
    if (underIntoTypes) {
        m.TreeRootName = u8("产品入出库类别");
        m.Tree = &IntoTypeTreeTexts;
        m.TreeCondition = &IntoTypeLevelCondition;
        m.TreeAlias = QStringLiteral("B");
        m.Columns = &InOutIntoTypeLineColumns();
    } else {
        underProductTypes(m);
        m.Columns = &InOutProductTypeLineColumns();
    }
    // PartnerButtonCaption is left empty, so these windows have no partner button.
    m.BillButtonCaption = u8("单据产品明细资料");
    m.OpenBill = [](TLineQueryForm &form, QPushButton *button) {
        // Has to be a named local: a temporary would be gone at the end of this line, before the
        // bill is opened.
        const ui::TDisabledWhile held(button);
        auto open = [](const char *sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), l1(sql)); };
        // The three layouts are opened anew at each click, in their field order, so changes made
        // since the window was created are included.
        const auto master = open("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
        const auto detail = open("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE  ORDER BY FIELD_ORDER");
        const auto product = open("SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE  ORDER BY FIELD_ORDER");
        // Only raw pointers are passed on, so master, detail and product must stay alive until
        // ShowInOutBillOfLine returns.
        TInOutLineBillOpening o;
        o.Lines = form.Query;
        o.Rights = form.Rights;
        o.MasterFieldTable = master.get();
        o.DetailFieldTable = detail.get();
        o.ProductFieldTable = product.get();
        ShowInOutBillOfLine(o);
    };
    m.NoDocuments = u8("没有产品入出库记录,不能有产品入出库电子文档");
    m.PrintTitle = u8("设置产品入出库明细(报表模版)");
    // Marks are parts of column names: DETAIL_INTO_MONEY and DETAIL_OUT_NUMBER_NEW match and get
    // totals, while DETAIL_INTO_PRICE and DETAIL_INTO_TAX_RATE do not.
    m.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    return m;
}

} // namespace

const TLineQueryMember &InOutProductTypeLineQuery()
{
    // Built on the first call and then kept for the rest of the program. Windows hold a reference
    // to it, so it has to stay a static and must not change afterwards. The other member functions
    // below work the same way.
    static const TLineQueryMember m = [] {
        TLineQueryMember c = inOutMember("IntoOutEndproductQueryForm", "产品入出库明细查询管理窗口",
                                         "产品入出库明细查询管理", false);
        // Set here because inOutMember leaves the report key open; the two windows share their
        // grid columns but not their report key.
        c.ReportKey = QStringLiteral("IntoOutEndproductQuery");
        c.ExportName = u8("产品入出库明细");
        return c;
    }();
    return m;
}

const TLineQueryMember &InOutIntoTypeLineQuery()
{
    static const TLineQueryMember m = [] {
        TLineQueryMember c =
            inOutMember("IntoOutTypeQueryForm", "产品入出库分类查询管理窗口", "产品入出库分类查询管理", true);
        c.ReportKey = QStringLiteral("IntoOutTypeQueryForm");
        c.ExportName = u8("产品入出库明细报表");
        return c;
    }();
    return m;
}

const TLineQueryMember &PurchaseRegionLineQuery()
{
    // familyMember comes first because it creates the whole description; the later calls only add
    // to it or read its sale mark.
    static const TLineQueryMember m = [] {
        TLineQueryMember c = familyMember(kPurchase, PurchaseBillListMember());
        name(c, "StockProviderRegionQueryForm", "产品采购分区查询管理窗口", "产品采购分区查询管理",
             "SYS_STOCK_REGION_QUERY_TABLE", "StockProviderRegion");
        underRegions(c);
        c.Columns = &PurchaseRegionLineColumns();
        purchaseBill(c);
        return c;
    }();
    return m;
}

const TLineQueryMember &PurchaseTypeLineQuery()
{
    static const TLineQueryMember m = [] {
        TLineQueryMember c = familyMember(kPurchase, PurchaseBillListMember());
        name(c, "StockEndproductTypeQueryForm", "产品采购分类查询管理窗口", "产品采购分类查询管理",
             "SYS_STOCK_TYPE_QUERY_TABLE", "StockEndproductTypeQuery");
        underProductTypes(c);
        // The product tree leaves the region open, so it is offered in the find dialog;
        // underRegions makes the opposite choice.
        c.Pickers.push_back({QStringLiteral("PROVIDER_REGION_NAME"), TLineQueryPick::ProviderRegion});
        c.Columns = &PurchaseTypeLineColumns();
        purchaseBill(c);
        return c;
    }();
    return m;
}

const TLineQueryMember &SaleTypeLineQuery()
{
    static const TLineQueryMember m = [] {
        TLineQueryMember c = familyMember(kSale, SaleBillListMember());
        name(c, "SellEndproductTypeQueryForm", "产品销售分类查询管理窗口", "产品销售分类查询管理",
             "SYS_SELL_TYPE_QUERY_TABLE", "SellEndproductTypeQuery");
        underProductTypes(c);
        // The client region is picked as a subtree on the bill's region id, the same column the
        // region window's tree uses.
        c.Pickers.push_back({QStringLiteral("CLIENT_REGION_NAME"), TLineQueryPick::ClientRegion});
        saleClientPickers(c);
        c.Columns = &SaleTypeLineColumns();
        return c;
    }();
    return m;
}

const TLineQueryMember &SaleRegionLineQuery()
{
    static const TLineQueryMember m = [] {
        TLineQueryMember c = familyMember(kSale, SaleBillListMember());
        name(c, "SellClientRegionQueryForm", "产品销售分区查询管理窗口", "产品销售分区查询管理",
             "SYS_SELL_REGION_QUERY_TABLE", "SellClientRegionQuery");
        underRegions(c);
        // Adds to the pickers that underRegions has extended, so both must append to the list and
        // not assign it.
        saleClientPickers(c);
        c.Columns = &SaleRegionLineColumns();
        return c;
    }();
    return m;
}
