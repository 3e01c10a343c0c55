// The purchase and sale members of the bill lists: names, captions, messages and the layout
// rows each family seeds (BillLayoutDefaultsUnit.h).
#include "bills/lists/BillListMemberUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"
#include "bills/entry/SelectIntoOutEndproductDetailFormUnit.h"
#include "bills/layout/InOutFieldLayoutUnit.h"
#include "bills/entry/SelectSellEndproductDetailFormUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"
#include "bills/entry/members/InOutBillUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/layout/BillLayoutFormsUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "platform/text/Utf8.h"

#include <QTimer>

#include <type_traits>

namespace {

// For STOCK the first entry is NDETAIL_STOCK_MONEY. The order, amount, kickback, due, tax, due
// with tax, is a contract: finishPartnerMember pairs these entries by index with the header
// columns.
QStringList lineCaptionFields(const QString &stem)
{
    QStringList out;
    for (const char *f : {"NDETAIL_%1_MONEY", "NDETAIL_%1_KICKBACK_MONEY", "NDETAIL_%1_SHOULD_MONEY",
                          "NDETAIL_%1_TAX_MONEY", "NDETAIL_%1_TAX_SHOULD_MONEY"})
        out << QString::fromLatin1(f).arg(stem);
    return out;
}

// Returns an empty string for a field outside the table. Only makePurchase hooks this function in;
// makeSale and makeInOut leave BuiltInPartnerCaption at its default.
QString builtInProviderCaption(const QString &field)
{
    static const std::pair<const char *, const char *> captions[] = {
        {"PROVIDER_ID", "厂商编号"},       {"PROVIDER_NAME", "厂商名称"},
        {"PROVIDER_REGION_NAME", "厂商区域"}, {"TEXT_FIELD1", "厂商类别"},
        {"DATE_FIELD1", "投诉日期"},       {"PROVIDER_PHONE", "联系电话"},
        {"PROVIDER_RELATION_NAME", "联系人员"}, {"TEXT_FIELD4", "邮编"},
        {"PROVIDER_ADD", "厂商地址"},      {"TEXT_NOTE", "备注"}};
    for (const auto &[f, c] : captions)
        if (field == QLatin1String(f))
            return u8(c);
    return {};
}

// Gives 1 to 4 for BILL_TEXT_FIELD1 to BILL_TEXT_FIELD4 and 0 for anything else, so callers can
// use the result as a condition. BILL_TEXT_FIELD12 fails the length test, which allows exactly one
// character after the head, and BILL_TEXT_FIELD7 fails the range test.
int textFieldNumber(const QString &field)
{
    static const QString head = QStringLiteral("BILL_TEXT_FIELD");
    if (!field.startsWith(head) || field.size() != head.size() + 1)
        return 0;
    // toInt() yields 0 for a character that is not a digit, which the range test turns into "no
    // text field".
    const int n = field.right(1).toInt();
    return n >= 1 && n <= 4 ? n : 0;
}

// Copies one header caption into the program-wide variable that other windows read; fields without
// such a variable are passed over. The text field captions are indexed from 0, so BILL_TEXT_FIELD3
// goes to element 2.
void publishPurchaseHeader(const QString &field, const QString &caption)
{
    if (field == QLatin1String("BILL_ID"))
        StockBillIdCaption = caption;
    else if (field == QLatin1String("BILL_DATE"))
        StockBillDateCaption = caption;
    else if (field == QLatin1String("PROVIDER_NAME"))
        StockBillProviderNameCaption = caption;
    else if (const int n = textFieldNumber(field))
        StockBillTextFieldCaption[n - 1] = caption;
}

// PROVIDER_NAME is published here from the partner layout to ProviderNameCaption, while
// publishPurchaseHeader puts the bill header's caption for the same field into
// StockBillProviderNameCaption. The two may differ and must not be merged. The name and number
// captions set here are what providerTitleCaption reads.
void publishProvider(const QString &field, const QString &caption)
{
    if (field == QLatin1String("PROVIDER_NAME"))
        ProviderNameCaption = caption;
    else if (field == QLatin1String("PROVIDER_ID"))
        ProviderIdCaption = caption;
    else if (field == QLatin1String("PROVIDER_RELATION_NAME"))
        ProviderRelationCaption = caption;
    else if (field == QLatin1String("PROVIDER_PHONE"))
        ProviderPhoneCaption = caption;
    else if (field == QLatin1String("PROVIDER_ADD"))
        ProviderAddressCaption = caption;
}

// The sale twin of publishPurchaseHeader, with its own set of variables, so purchase and sale
// captions for BILL_ID or BILL_DATE do not overwrite each other.
void publishSaleHeader(const QString &field, const QString &caption)
{
    if (field == QLatin1String("BILL_ID"))
        SellBillIdCaption = caption;
    else if (field == QLatin1String("BILL_DATE"))
        SellBillDateCaption = caption;
    else if (field == QLatin1String("CLIENT_NAME"))
        SellBillClientNameCaption = caption;
    else if (const int n = textFieldNumber(field))
        SellBillTextFieldCaption[n - 1] = caption;
}

// There is no partner branch, since in/out bills are filed under a type and have no partner.
void publishInOutHeader(const QString &field, const QString &caption)
{
    if (field == QLatin1String("BILL_ID"))
        IntoOutBillIdCaption = caption;
    else if (field == QLatin1String("BILL_DATE"))
        IntoOutBillDateCaption = caption;
    else if (const int n = textFieldNumber(field))
        IntoOutBillTextFieldCaption[n - 1] = caption;
}

// What the purchase and sale members derive alike from their money columns: the listed
// money columns with the line captions, the fields moved behind the bill date and the
// row colours.
void finishPartnerMember(TBillListMember &m)
{
    // The three lists are joined by index. For purchases, index 0 gives BILL_STOCK_MONEY,
    // captioned from NDETAIL_STOCK_MONEY and shown through NBILL_STOCK_MONEY. Values are copied
    // here, so the column names and LineCaptionFields must be filled in first, and a later change
    // to them does not reach MoneyColumns.
    const QString header[] = {m.Money, m.Kickback, m.Should, m.Tax, m.TaxShould};
    const QString shown[] = {m.NMoney, m.NKickback, m.NShould, m.NTax, m.NTaxShould};
    // The second bound keeps a shorter caption list from being read past its end; the columns
    // beyond it are then left out. Entries are appended, so a second call on the same member would
    // double them.
    for (int i = 0; i < 5 && i < m.LineCaptionFields.size(); ++i)
        m.MoneyColumns.push_back({header[i], m.LineCaptionFields[i], QString(), shown[i]});
    // Cost, paid and owed amounts take their place behind the date too, although they are not
    // among MoneyColumns.
    m.AfterDateFields = {m.PartnerId(), m.PartnerName(), m.CostMoney, m.Money, m.Kickback,
                         m.Should,      m.Tax,           m.TaxShould, m.Paid,  m.Owe};
    // The values match those in TShowProviderStockEndproductForm::DBGridApplyCellAttr, for example
    // 221, 255, 230 for #DDFFE6, so a bill and its lines look alike in both windows.
    // ApprovedReceipt is not set and keeps its default.
    TBillRowColours &c = m.RowColours;
    c.UnapprovedReceipt = QColor(221, 255, 230);
    c.UnapprovedOther = QColor(255, 243, 238);
    c.ApprovedOther = QColor(255, 240, 255);
    c.SelectedUnapprovedReceipt = c.SelectedUnapprovedOther = QColor(208, 255, 220);
    c.SelectedApprovedReceipt = c.SelectedApprovedOther = QColor(Qt::white);
}

// Name and number are the two client captions published; they feed clientTitleCaption. Other
// client fields are passed over.
void publishClient(const QString &field, const QString &caption)
{
    if (field == QLatin1String("CLIENT_NAME"))
        ClientNameCaption = caption;
    else if (field == QLatin1String("CLIENT_ID"))
        ClientIdCaption = caption;
}

// The family's entry window over the list: the list's query and lines, its rights, settings,
// layouts, pickers and update objects; shown modally on the list's current bill.
template <class TEntryWindow>
void openEntry(TBillListForm &list)
{
    // The window lives on the stack and is handed plain pointers to the list's queries, settings
    // and pickers. That holds because ShowModal blocks until it is closed, so the list has to stay
    // alive for the whole call.
    TEntryWindow window(&list);
    TBillEntryOpening o;
    o.Bills = list.Query;
    o.Lines = list.QyLines.get();
    o.Rights = list.Rights;
    o.Settings = &list.Settings;
    o.Setup = &list.Setup;
    o.HeaderLayout = list.QyFieldName.get();
    o.LineLayout = list.QyFieldNameDetail.get();
    // For the purchase management list this gives "M,StockEndproductForm.Query". The name follows
    // the member's FormName, so a variant with another FormName also changes this string.
    o.PrintDataSets = QStringLiteral("M,") + list.Member.FormName + QStringLiteral(".Query");
    o.MasterPrintFields = list.Columns.BillPrint;
    o.NewBillRegionId = list.CurrentRegionId;
    o.EmployeePicker = list.EmployeePicker.get();
    o.ProductPicker = list.ProductPicker.get();
    o.RegionPicker = list.RegionPicker.get();
    // The opening record must be complete by now; what is assigned to it after this call is not
    // part of what was passed.
    PrepareBillEntry(window, o);
    // The in/out window files its bills under the list's type picker.
    if constexpr (std::is_same_v<TEntryWindow, TSelectIntoOutEndproductDetailForm>)
        window.IntoTypePicker = dynamic_cast<TSelectIntoTypeForm *>(list.RegionPicker.get());
    // For the other window classes the branch above is discarded at compile time, so they need no
    // IntoTypePicker. The dynamic_cast leaves a null pointer if the list's picker is of another
    // class.
    ForceFocus(&window);
    // The lines of the current bill, once the window is up.
    QTimer::singleShot(0, &window, [&window] { window.ReloadLines(); });
    // The zero timer set above fires once an event loop runs, which is the one started here. The
    // window is also the timer's context object, so the call is dropped if the window is gone
    // first.
    window.ShowModal();
}

// Only constructs the window and passes ownership to the caller; unlike openEntry it neither
// prepares nor shows it. As a template it gives each family a function of the same signature to
// store in MakeEntryWindow.
template <class TEntryWindow>
std::unique_ptr<TBillEntryForm> makeEntry(QWidget *owner)
{
    return std::make_unique<TEntryWindow>(owner);
}

// The partner's number and name in the title of one partner's bills: the captions the
// program uses for them, else the built-in ones.
QString providerTitleCaption(const QString &field)
{
    // Any field other than PROVIDER_ID is answered with the name caption. The variables are read
    // at each call, so captions published later take effect without rebuilding the member.
    if (field == QLatin1String("PROVIDER_ID"))
        return ProviderIdCaption.isEmpty() ? u8("厂商编号") : ProviderIdCaption;
    return ProviderNameCaption.isEmpty() ? u8("厂商名称") : ProviderNameCaption;
}

// Same rule for clients: CLIENT_ID gives the number caption and any other field the name caption.
QString clientTitleCaption(const QString &field)
{
    if (field == QLatin1String("CLIENT_ID"))
        return ClientIdCaption.isEmpty() ? u8("客户编号") : ClientIdCaption;
    return ClientNameCaption.isEmpty() ? u8("客户名称") : ClientNameCaption;
}

// The client regions with the root itself allowed as the choice.
class TRootRegionPicker : public TSelectCodeTreeForm
{
public:
    // texts() is static and can therefore be called before the base class is constructed. makeSale
    // uses this class for moving bills, while its ordinary region picker stays
    // TSelectClientRegionForm.
    explicit TRootRegionPicker(QWidget *owner) : TSelectCodeTreeForm(owner, texts())
    {
        setObjectName(QStringLiteral("SelectClientRegionForm"));
    }

private:
    static const TCodeTreeMember &texts()
    {
        // A function-local static is built on the first call, so it copies ClientRegionTreeTexts
        // when that is needed and not during program start, where the order between source files
        // is not fixed. It also lives on after the picker, and the shared texts keep their own
        // OkLevel.
        static const TCodeTreeMember t = [] {
            TCodeTreeMember m = ClientRegionTreeTexts;
            m.OkLevel = 0;
            return m;
        }();
        return t;
    }
};

// Record and layout are assigned before the card is shown. The card borrows the layout, so the
// caller's data set must stay alive until ShowModal returns.
template <class TCard>
void openCard(QWidget *owner, const QString &recordId, TDataSet *layout)
{
    TCard card(owner);
    card.RecordId = recordId;
    card.FieldDataSet = layout;
    ForceFocus(&card);
    card.ShowModal();
}

// Returns a fresh record by value, so the variants below can change their copy without touching
// the management list's. Members not assigned here keep the defaults of TBillListMember.
TBillListMember makePurchase()
{
    TBillListMember m;
    m.Family = TBillFamily::Purchase;
    m.FormName = QStringLiteral("StockEndproductForm");
    m.Caption = u8("产品采购单据管理窗口");
    m.ComposeName = u8("产品采购管理");
    m.ProgramName = u8("产品采购单据管理");
    m.FindCaption = u8("产品采购单据");
    m.GridLayoutTable = QStringLiteral("SYS_STOCK_ENDPRODUCT_TABLE");
    m.LineGridLayoutTable = QStringLiteral("SYS_STOCK_ENDPRODUCT_DETAIL_TABLE");
    m.MasterTable = QStringLiteral("QX_STOCK_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_STOCK_DETAIL_TABLE");
    m.PayTable = QStringLiteral("QX_STOCK_PAY_MONEY_TABLE");
    m.AttachmentStem = QStringLiteral("STOCK");
    m.PartnerStem = QStringLiteral("PROVIDER");
    m.PartnerTable = QStringLiteral("QX_PROVIDER_TABLE");
    m.RegionTable = QStringLiteral("QX_PROVIDER_REGION_TABLE");
    m.RegionRootName = u8("厂商区域");
    m.RegionTree = &ProviderRegionTreeTexts;
    // The stated return type turns the concrete picker into a TSelectCodeTreeForm pointer, so
    // families with different picker classes fit the same hook.
    m.MakeRegionPicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
        return std::make_unique<TSelectProviderRegionForm>(owner);
    };
    // Copies the hook, so it has to follow the assignment above. Purchases move bills with the
    // ordinary picker, whereas sales use one that accepts the root.
    m.MakeMovePicker = m.MakeRegionPicker;
    m.RegionCondition = &ProviderRegionLevelCondition;
    // These are values of BILL_TYPE and not just captions: rows are told apart by comparing the
    // stored text, so they must match it character for character.
    m.ReceiptType = u8("采购入库");
    m.ReturnType = u8("采购退货");
    m.CostMoney = QStringLiteral("BILL_STOCK_COST_MONEY");
    m.Money = QStringLiteral("BILL_STOCK_MONEY");
    m.Kickback = QStringLiteral("BILL_STOCK_KICKBACK_MONEY");
    m.Should = QStringLiteral("BILL_STOCK_SHOULD_MONEY");
    m.Tax = QStringLiteral("BILL_STOCK_TAX_MONEY");
    // This column is spelled BILL_STTAX, while its shown counterpart is
    // NBILL_STOCK_TAX_SHOULD_MONEY. Putting an N in front of the stored name would not find it,
    // which is why both sets of names are written out.
    m.TaxShould = QStringLiteral("BILL_STTAX_SHOULD_MONEY");
    m.Paid = QStringLiteral("BILL_STOCK_PAY_MONEY");
    m.Owe = QStringLiteral("BILL_STOCK_OWE_MONEY");
    m.NCost = QStringLiteral("NBILL_STOCK_COST_MONEY");
    m.NMoney = QStringLiteral("NBILL_STOCK_MONEY");
    m.NKickback = QStringLiteral("NBILL_STOCK_KICKBACK_MONEY");
    m.NShould = QStringLiteral("NBILL_STOCK_SHOULD_MONEY");
    m.NTax = QStringLiteral("NBILL_STOCK_TAX_MONEY");
    m.NTaxShould = QStringLiteral("NBILL_STOCK_TAX_SHOULD_MONEY");
    m.NPaid = QStringLiteral("NBILL_STOCK_PAY_MONEY");
    m.NOwe = QStringLiteral("NBILL_STOCK_OWE_MONEY");
    m.LineCaptionFields = lineCaptionFields(QStringLiteral("STOCK"));
    m.LineQuantityField = QStringLiteral("NDETAIL_STOCK_NUMBER");
    m.MasterLayoutTable = QStringLiteral("SYS_STOCK_MASTER_FIELD_TABLE");
    m.DetailLayoutTable = QStringLiteral("SYS_STOCK_DETAIL_FIELD_TABLE");
    m.PartnerLayoutTable = QStringLiteral("SYS_PROVIDER_FIELD_TABLE");
    m.MasterDefaults = BillHeaderDefaultRows(TBillFamily::Purchase);
    m.DetailDefaults = BillLineDefaultRows(TBillFamily::Purchase);
    m.PartnerDefaults = ProviderFieldMember().DefaultRows;
    m.BuiltInPartnerCaption = &builtInProviderCaption;
    m.PhoneSearchableAfterDate = true;
    m.DefaultPaidCaption = u8("已付金额");
    m.DefaultUnpaidCaption = u8("未付金额");
    // The member is built once and kept, so the mode is supplied as a function that reads the
    // variable at each call. A stored value would freeze the mode at the first use of the list.
    m.PaymentMode = [] { return PurchasePaymentMode; };
    m.AutoNumberSetting = u8("产品采购单");
    m.MoneyDecimalsKey = DecimalKey::PurchaseAmount;
    m.PriceDecimalsKey = DecimalKey::PurchasePrice;
    m.PublishHeaderCaption = &publishPurchaseHeader;
    m.PublishPartnerCaption = &publishProvider;
    // Paid and unpaid captions are published as a pair, in that order; the sale member writes to
    // variables of its own.
    m.PublishPaymentCaptions = [](const QString &paid, const QString &unpaid) {
        StockPaidCaption = paid;
        StockUnpaidCaption = unpaid;
    };
    m.NoBillToMove = u8("没有产品采购单据");
    m.OnlyUnapprovedMove = u8("只有产品采购单据状态是“未审核”产品采购单据才能被移动");
    m.PaymentsRefuseDelete = u8("有该单据的付款资料,不能删除该单据资料");
    m.NoPartnerCard = u8("该单据没有厂商资料");
    m.NoBillDocuments = u8("没有产品采购单据记录,不能有产品采购单据电子文档");
    m.NoBillPayments = u8("没有厂商记录,不能有采购收付款资料");
    m.PaymentRightsRefusal = u8("您没有产品采购付款管理浏览权限");
    // The %1 is a placeholder to be filled in with QString::arg and has to survive any rewording.
    m.PartnerRequired = u8("必须有%1,请从弹出的窗口里选择一个供货的厂商");
    m.SettingsHeaderChoice = u8("设置采购单表头字段");
    m.SettingsLineChoice = u8("设置采购单产品字段");
    // The editor window exists just for this call and the owner argument is not used; the result
    // is the one EditBillLayout reports.
    m.EditHeaderLayout = [](QWidget *, TQXQuery &layout) {
        TSetStockMasterFieldForm window;
        return EditBillLayout(window, layout);
    };
    m.EditLineLayout = [](QWidget *, TQXQuery &layout) {
        TSetStockDetailFieldForm window;
        return EditBillLayout(window, layout);
    };
    m.PaymentComposeName = u8("产品采购管理");
    m.PaymentProgramName = u8("产品采购付款管理");
    m.PrintKey = QStringLiteral("StockEndproductForm");
    m.PrintTitle = u8("设置产品采购单据(报表模版)");
    m.ExportName = u8("产品采购单据");
    m.SetUpQueries = &SetUpPurchaseBillQueries;
    m.OpenPartnerCard = &openCard<TShowProviderForm>;
    m.OpenEntryWindow = &openEntry<TSelectStockEndproductDetailForm>;
    m.MakeEntryWindow = &makeEntry<TSelectStockEndproductDetailForm>;
    m.PayButtonCaption = u8("采购付款");
    m.PartnerTitleCaption = &providerTitleCaption;
    m.AskPhone = &AskProviderPhoneCondition;
    m.PickPartnerByName = &PickProviderByName;
    m.TextFieldPicker = QStringLiteral("PickStockBillTextField");
    m.GridColor = QColor(203, 151, 255);
    m.GridFixedColor = QColor(70, 194, 255);
    m.GridFooterColor = QColor(Qt::yellow);
    // Has to come after the assignments above, because it reads the money column names and
    // LineCaptionFields.
    finishPartnerMember(m);
    return m;
}

// Follows makePurchase step by step with the sale tables. It adds a partner kind filter, an extra
// number column and a separate move picker, and leaves out the built-in partner captions, the pick
// by partner name and the grid colours. A change to one of the two functions usually calls for a
// look at the other.
TBillListMember makeSale()
{
    TBillListMember m;
    m.Family = TBillFamily::Sale;
    m.FormName = QStringLiteral("SellEndproductForm");
    m.Caption = u8("产品销售单据管理窗口");
    m.ComposeName = u8("产品销售管理");
    m.ProgramName = u8("产品销售单据管理");
    m.FindCaption = u8("产品销售单据");
    m.GridLayoutTable = QStringLiteral("SYS_SELL_ENDPRODUCT_TABLE");
    m.LineGridLayoutTable = QStringLiteral("SYS_SELL_ENDPRODUCT_DETAIL_TABLE");
    m.SecondMenuLock = true;
    m.EntryHoldsEveryOpener = true;
    m.MasterTable = QStringLiteral("QX_SELL_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_SELL_DETAIL_TABLE");
    m.PayTable = QStringLiteral("QX_SELL_PAY_MONEY_TABLE");
    m.AttachmentStem = QStringLiteral("SELL");
    m.SweepOrphanDocuments = true;
    m.PartnerStem = QStringLiteral("CLIENT");
    m.PartnerTable = QStringLiteral("QX_CLIENT_TABLE");
    m.RegionTable = QStringLiteral("QX_CLIENT_REGION_TABLE");
    m.RegionRootName = u8("客户区域");
    m.RegionTree = &ClientRegionTreeTexts;
    m.MakeRegionPicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
        return std::make_unique<TSelectClientRegionForm>(owner);
    };
    // Moving a bill may target the root region itself, so this hook differs from MakeRegionPicker.
    m.MakeMovePicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
        return std::make_unique<TRootRegionPicker>(owner);
    };
    m.RegionCondition = &ClientRegionLevelCondition;
    m.ReceiptType = u8("销售出库");
    m.ReturnType = u8("销售退货");
    m.CostMoney = QStringLiteral("BILL_SELL_COST_MONEY");
    m.Money = QStringLiteral("BILL_SELL_MONEY");
    m.Kickback = QStringLiteral("BILL_SELL_KICKBACK_MONEY");
    m.Should = QStringLiteral("BILL_SELL_SHOULD_MONEY");
    m.Tax = QStringLiteral("BILL_SELL_TAX_MONEY");
    // Another irregular stored name: BILL_SETAX here, but NBILL_SELL_TAX_SHOULD_MONEY for the
    // shown field.
    m.TaxShould = QStringLiteral("BILL_SETAX_SHOULD_MONEY");
    m.Paid = QStringLiteral("BILL_SELL_PAY_MONEY");
    m.Owe = QStringLiteral("BILL_SELL_OWE_MONEY");
    m.NCost = QStringLiteral("NBILL_SELL_COST_MONEY");
    m.NMoney = QStringLiteral("NBILL_SELL_MONEY");
    m.NKickback = QStringLiteral("NBILL_SELL_KICKBACK_MONEY");
    m.NShould = QStringLiteral("NBILL_SELL_SHOULD_MONEY");
    m.NTax = QStringLiteral("NBILL_SELL_TAX_MONEY");
    m.NTaxShould = QStringLiteral("NBILL_SELL_TAX_SHOULD_MONEY");
    m.NPaid = QStringLiteral("NBILL_SELL_PAY_MONEY");
    m.NOwe = QStringLiteral("NBILL_SELL_OWE_MONEY");
    m.LineCaptionFields = lineCaptionFields(QStringLiteral("SELL"));
    m.LineQuantityField = QStringLiteral("NDETAIL_SELL_NUMBER");
    // HeaderColumns() inserts this between BILL_SELL_PAY_MONEY and BILL_EMPLOYEE_NAME.
    m.ExtraNumberColumns = {QStringLiteral("BILL_SELL_INTEGRAL")};
    m.MasterLayoutTable = QStringLiteral("SYS_SELL_MASTER_FIELD_TABLE");
    m.DetailLayoutTable = QStringLiteral("SYS_SELL_DETAIL_FIELD_TABLE");
    m.PartnerLayoutTable = QStringLiteral("SYS_CLIENT_FIELD_TABLE");
    m.MasterDefaults = BillHeaderDefaultRows(TBillFamily::Sale);
    m.DetailDefaults = BillLineDefaultRows(TBillFamily::Sale);
    // Sales bring their own default rows for the client layout, whereas makePurchase takes those
    // of the provider register.
    m.PartnerDefaults = SaleClientFieldRows();
    // The one-partner variants clear this field again but leave PartnerKindKey as it is.
    m.PartnerKindField = QStringLiteral("CLIENT_KIND_NAME");
    m.PartnerKindKey = QStringLiteral("CLIENT_KIND_ID");
    m.PhoneSearchableAfterDate = false;
    m.SkipPaymentRowsWithoutPayments = true;
    m.DefaultPaidCaption = u8("已收金额");
    m.DefaultUnpaidCaption = u8("未收金额");
    m.PaymentMode = [] { return SaleReceiptMode; };
    m.AutoNumberSetting = u8("产品销售单");
    m.MoneyDecimalsKey = DecimalKey::SaleAmount;
    m.PriceDecimalsKey = DecimalKey::SalePrice;
    m.PublishHeaderCaption = &publishSaleHeader;
    m.PublishPartnerCaption = &publishClient;
    m.PublishPaymentCaptions = [](const QString &paid, const QString &unpaid) {
        SellReceivedCaption = paid;
        SellUnreceivedCaption = unpaid;
    };
    m.NoBillToMove = u8("没有产品销售单据");
    m.OnlyUnapprovedMove = u8("只有产品销售单据状态是“未审核”产品销售单据才能被移动");
    m.PaymentsRefuseDelete = u8("有该单据的收款资料,不能删除该单据资料");
    m.NoPartnerCard = u8("该单据没有客户资料");
    m.NoBillDocuments = u8("没有产品销售单据记录,不能有产品销售单据电子文档");
    m.NoBillPayments = u8("没有产品销售记录,不能有产品销售收款资料");
    m.PaymentRightsRefusal = u8("您没有在程序\"产品销售收款管理\"中的权限");
    m.PartnerRequired = u8("必须有%1,请从弹出的窗口里选择一个客户");
    m.SettingsHeaderChoice = u8("设置销售单表头字段");
    m.SettingsLineChoice = u8("设置销售单产品字段");
    m.EditHeaderLayout = [](QWidget *, TQXQuery &layout) {
        TSetSellMasterFieldForm window;
        return EditBillLayout(window, layout);
    };
    m.EditLineLayout = [](QWidget *, TQXQuery &layout) {
        TSetSellDetailFieldForm window;
        return EditBillLayout(window, layout);
    };
    m.PaymentComposeName = u8("产品销售管理");
    m.PaymentProgramName = u8("产品销售收款管理");
    m.PaymentsOverPartnerLayout = true;
    m.PrintKey = QStringLiteral("SellEndproductForm");
    m.PrintTitle = u8("设置产品销售单据(报表模版)");
    m.ExportName = u8("产品销售单据");
    m.ExportColumnLimit = 0;
    m.SetUpQueries = &SetUpSaleBillQueries;
    m.OpenPartnerCard = &openCard<TShowClientForm>;
    m.OpenEntryWindow = &openEntry<TSelectSellEndproductDetailForm>;
    m.MakeEntryWindow = &makeEntry<TSelectSellEndproductDetailForm>;
    m.PayButtonCaption = u8("销售收款");
    m.PartnerTitleCaption = &clientTitleCaption;
    m.AskPhone = &AskClientPhoneCondition;
    m.PickPartnerKind = &PickClientKind;
    m.TextFieldPicker = QStringLiteral("PickSellBillTextField");
    // makePurchase leaves this at its default, so the purchase variants that want the owed font
    // switch it on themselves.
    m.OwedFontOnApproved = true;
    finishPartnerMember(m);
    return m;
}

// Does not go through finishPartnerMember: there is no partner, and amounts are split into
// separate columns for bills in and bills out. The money columns, the fields behind the date and
// the row colours are therefore filled in by hand. Payment and partner hooks are left at their
// defaults.
TBillListMember makeInOut()
{
    TBillListMember m;
    m.Family = TBillFamily::InOut;
    m.FormName = QStringLiteral("IntoOutEndproductForm");
    m.Caption = u8("产品入出库单据管理窗口");
    m.ComposeName = u8("其它入出库管理");
    m.ProgramName = u8("产品入出库单据管理");
    m.FindCaption = u8("产品入出库单据");
    m.GridLayoutTable = QStringLiteral("SYS_INTO_OUT_MASTER_TABLE");
    m.LineGridLayoutTable = QStringLiteral("SYS_INTO_OUT_DETAIL_TABLE");
    m.MasterTable = QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");
    m.AttachmentStem = QStringLiteral("INTO_OUT");
    // No partner: the bills are filed under the in/out types.
    m.RegionTable = QStringLiteral("QX_INTO_TYPE_TABLE");
    m.RegionRootName = u8("产品入出库类别");
    m.RegionTree = &IntoTypeTreeTexts;
    m.TreeIdField = QStringLiteral("INTO_TYPE_ID");
    m.TreeNameField = QStringLiteral("INTO_TYPE_NAME");
    m.TreeNameCaption = u8("入出库类别");
    // The in/out columns are named without a table alias, and DefaultSort below accordingly has no
    // "A." in front of its fields.
    m.HeaderAlias.clear();
    m.MakeRegionPicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
        return std::make_unique<TSelectIntoTypeForm>(owner);
    };
    m.MakeMovePicker = m.MakeRegionPicker;
    m.RegionCondition = &IntoTypeLevelCondition;
    m.ReceiptType = u8("入库单据");
    m.ReturnType = u8("出库单据");
    // The in and out columns share their line fields, for example DETAIL_MONEY for both
    // BILL_INTO_MONEY and BILL_OUT_MONEY, so each entry carries a caption of its own to tell them
    // apart. The partner members do the reverse: they leave that caption empty and name a shown
    // field, which is empty here.
    m.MoneyColumns = {
        {QStringLiteral("BILL_INTO_MONEY"), QStringLiteral("DETAIL_MONEY"), u8("入库金额"), {}},
        {QStringLiteral("BILL_INTO_TAX_MONEY"), QStringLiteral("DETAIL_TAX_MONEY"), u8("入库税金"), {}},
        {QStringLiteral("BILL_INT_TAX_SHOULD_MONEY"), QStringLiteral("DETAIL_TAX_SHOULD_MONEY"),
         u8("入库含税金额"), {}},
        {QStringLiteral("BILL_OUT_MONEY"), QStringLiteral("DETAIL_MONEY"), u8("出库金额"), {}},
        {QStringLiteral("BILL_OUT_TAX_MONEY"), QStringLiteral("DETAIL_TAX_MONEY"), u8("出库税金"), {}},
        {QStringLiteral("BILL_OUT_TAX_SHOULD_MONEY"), QStringLiteral("DETAIL_TAX_SHOULD_MONEY"),
         u8("出库含税金额"), {}}};
    // Reads TreeNameField and MoneyColumns, so both must be set before. The type name comes first,
    // then the six amounts in the order above.
    m.AfterDateFields = {m.TreeNameField};
    for (const TBillListMoneyColumn &c : m.MoneyColumns)
        m.AfterDateFields << c.Column;
    // Each triple holds a common name, then the column for bills in, then the one for bills out.
    // The third into column is spelled BILL_INT_TAX_SHOULD_MONEY, and that spelling has to agree
    // here, in MoneyColumns and in StoredHeaderColumns.
    m.KindValues = {{QStringLiteral("BILL_MONEY"), QStringLiteral("BILL_INTO_MONEY"),
                     QStringLiteral("BILL_OUT_MONEY")},
                    {QStringLiteral("BILL_TAX_MONEY"), QStringLiteral("BILL_INTO_TAX_MONEY"),
                     QStringLiteral("BILL_OUT_TAX_MONEY")},
                    {QStringLiteral("BILL_TAX_SHOULD_MONEY"), QStringLiteral("BILL_INT_TAX_SHOULD_MONEY"),
                     QStringLiteral("BILL_OUT_TAX_SHOULD_MONEY")}};
    // A filled list makes HeaderColumns() return it unchanged, which keeps the partner columns out
    // of this family. A new header column for in/out bills therefore has to be added here.
    m.StoredHeaderColumns = {
        "STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY",
        "BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY",
        "BILL_OUT_TAX_SHOULD_MONEY", "BILL_EMPLOYEE_NAME", "BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2",
        "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4", "BILL_TEXT_NOTE", "BILL_DATE_FIELD1",
        "BILL_DATE_FIELD2", "BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2", "VERIFY_NAME",
        "VERIFY_DATE", "EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE", "INTO_TYPE_ID",
        "BILL_RECORD_ID"};
    m.CountOnBillId = true;
    m.BillTypeWidth = 0;
    m.LayoutOrdersFields = true;
    m.LineQuantityField = QStringLiteral("DETAIL_NUMBER");
    m.MasterLayoutTable = QStringLiteral("SYS_INTO_OUT_MASTER_FIELD_TABLE");
    m.DetailLayoutTable = QStringLiteral("SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    m.MasterDefaults = BillHeaderDefaultRows(TBillFamily::InOut);
    m.DetailDefaults = BillLineDefaultRows(TBillFamily::InOut);
    m.AutoNumberSetting = u8("产品入出库单据");
    m.MoneyDecimalsKey = DecimalKey::InOutAmount;
    m.PriceDecimalsKey = DecimalKey::InOutPrice;
    // The in/out member is the one that names a tax rate key; the purchase and sale members keep
    // the default.
    m.TaxRateKey = DecimalKey::InOutTax;
    m.PublishHeaderCaption = &publishInOutHeader;
    m.MoveChecked = true;
    m.NoBillToMove = u8("没有产品入出库单据");
    m.OnlyUnapprovedMove = u8("只有产品入出库单据状态是“未审核”产品入出库单据才能被移动");
    m.NoBillDocuments = u8("没有产品入出库单据记录,不能有物入出库相关单据电子文档");
    m.SettingsHeaderChoice = u8("设置入出库单表头字段");
    m.SettingsLineChoice = u8("设置入出库单产品字段");
    m.EditHeaderLayout = &EditInOutHeaderLayout;
    m.EditLineLayout = &EditInOutLineLayout;
    m.PrintKey = QStringLiteral("IntoOutEndproductForm");
    m.ExportName = u8("产品入出库单据");
    m.ExportColumnLimit = 38;
    m.ExportTotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    m.SetUpQueries = &SetUpInOutBillQueries;
    m.OpenEntryWindow = &openEntry<TSelectIntoOutEndproductDetailForm>;
    m.MakeEntryWindow = &makeEntry<TSelectIntoOutEndproductDetailForm>;
    m.TextFieldPicker = QStringLiteral("PickBillTextField");
    m.DefaultSort = QStringLiteral(" ORDER BY BILL_ID,BILL_DATE");
    // A selected unapproved row has the same colour value as an unselected one. A selected
    // approved bill out shares the unapproved bill-out value, while both approved bill-in colours
    // keep their defaults.
    TBillRowColours &c = m.RowColours;
    c.UnapprovedReceipt = c.SelectedUnapprovedReceipt = QColor(222, 252, 218);
    c.UnapprovedOther = c.SelectedUnapprovedOther = c.SelectedApprovedOther = QColor(255, 217, 255);
    c.ApprovedOther = QColor(221, 221, 255);
    m.GridFooterColor = QColor(Qt::yellow);
    return m;
}

} // namespace

// Gives the stored header columns in a fixed order: the family's own list if it has one, otherwise
// one put together from the member's names. The owed amount and the shown fields starting with N
// are not part of the assembled list, so code that needs them cannot expect them from here.
QStringList TBillListMember::HeaderColumns() const
{
    if (!StoredHeaderColumns.isEmpty())
        return StoredHeaderColumns;
    QStringList c{QStringLiteral("STATUS"), QStringLiteral("BILL_ID"), QStringLiteral("BILL_TYPE"),
                  QStringLiteral("BILL_DATE"), PartnerId(), PartnerName(), CostMoney, Money,
                  Kickback, Should, Tax, TaxShould, Paid};
    // Empty for purchases, so nothing is inserted there; for sales it adds BILL_SELL_INTEGRAL.
    c << ExtraNumberColumns;
    c << QStringList{QStringLiteral("BILL_EMPLOYEE_NAME"), QStringLiteral("BILL_TEXT_FIELD1"),
                     QStringLiteral("BILL_TEXT_FIELD2"), QStringLiteral("BILL_TEXT_FIELD3"),
                     QStringLiteral("BILL_TEXT_FIELD4"), QStringLiteral("BILL_TEXT_NOTE"),
                     QStringLiteral("BILL_DATE_FIELD1"), QStringLiteral("BILL_DATE_FIELD2"),
                     QStringLiteral("BILL_NUMBER_FIELD1"), QStringLiteral("BILL_NUMBER_FIELD2"),
                     QStringLiteral("VERIFY_NAME"), QStringLiteral("VERIFY_DATE"),
                     QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE"),
                     QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE"),
                     QStringLiteral("BILL_RECORD_ID"), PartnerRegionId(), PartnerRecordId(),
                     PartnerRelation(), PartnerPhone(), PartnerAddress()};
    return c;
}

// Built on the first call and then shared: callers receive the same constant record, valid until
// the program ends. Settings that may change while it runs must therefore be hooks, like
// PaymentMode, and not copied values.
const TBillListMember &PurchaseBillListMember()
{
    static const TBillListMember m = makePurchase();
    return m;
}

// Starts from a complete sale member and replaces what differs. The entry window hooks are kept,
// so unlike ClientSaleBillViewMember this list can still open a bill. The overrides run after
// finishPartnerMember, which is harmless as none of them touches a money column name.
const TBillListMember &ClientSaleBillListMember()
{
    static const TBillListMember m = [] {
        TBillListMember c = makeSale();
        c.FormName = QStringLiteral("ShowClientStockForm");
        c.GridLayoutTable = QStringLiteral("SYS_SHOW_SELL_CLIENT_TABLE");
        c.Caption = u8("产品销售单据显示窗口");
        c.OnePartner = true;
        // The sort uses the alias A, so it fits statements that give the bill header that alias.
        c.DefaultSort = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
        // With a single client on show there is no kind to choose by, so the field set by makeSale
        // is emptied.
        c.PartnerKindField.clear();
        // Its fields follow the header layout's order behind the status and the bill type.
        c.LayoutOrdersFields = true;
        c.PrintKey = QStringLiteral("ShowClientSellFindForm");
        c.PrintTitle = u8("设置产品销售单据资料(报表模版)");
        c.ExportName = u8("客户产品销售单据资料");
        c.ExportColumnLimit = 48;
        c.GridFixedColor = QColor(70, 194, 255);
        c.GridFooterColor = QColor(255, 255, 147);
        c.WindowName = QStringLiteral("SelectClientSellForm");
        // An approval moves the client's points: its row shows them anew.
        c.RefreshPartner = &RefreshClientPoints;
        return c;
    }();
    return m;
}

// The purchase counterpart, also with its entry window kept. It shares FormName and grid layout
// table with ProviderPurchaseBillViewMember but has its own WindowName, print key and export name,
// so the two should not be mixed up when one is changed.
const TBillListMember &ProviderPurchaseBillListMember()
{
    static const TBillListMember m = [] {
        TBillListMember p = makePurchase();
        p.FormName = QStringLiteral("ShowProviderStockForm");
        p.GridLayoutTable = QStringLiteral("SYS_SHOW_STOCK_PROVIDER_TABLE");
        p.WindowName = QStringLiteral("SelectProviderStockForm");
        p.Caption = u8("产品采购单据显示窗口");
        p.OnePartner = true;
        p.DefaultSort = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
        p.SweepOrphanDocuments = true;
        p.PartnerKeyFindEntries = true;
        p.FailedFindKeepsRows = true;
        // Without payments per bill the layout's paid and unpaid rows are left out; with them
        // an approved bill still owed is drawn in the owed font.
        p.SkipPaymentRowsWithoutPayments = true;
        p.OwedFontOnApproved = true;
        p.NoBillPayments = u8("没有产品采购记录,不能有产品采购付款资料");
        p.PaymentRightsRefusal = u8("您没有在程序\"产品采购付款管理\"中的权限");
        p.PrintKey = QStringLiteral("ShowProviderStockFindForm");
        p.PrintTitle = u8("设置产品采购单据资料(报表模版)");
        p.ExportName = u8("厂商产品采购单据资料");
        p.ExportColumnLimit = 58;
        // An invalid QColor takes back the violet that makePurchase sets; ClientSaleBillListMember
        // needs no such line because makeSale sets no grid colour.
        p.GridColor = QColor();
        p.GridFixedColor = QColor(70, 194, 255);
        p.GridFooterColor = QColor(255, 255, 147);
        return p;
    }();
    return m;
}

namespace {

// A read-only list of one partner's bills behind a summary row: no editing, the paid and
// unpaid rows only with payments per bill, an approved bill still owed in the owed font; its
// templates shared with the management list's.
TBillListMember onePartnerView(TBillListMember m, const char *formName, const char *caption, const char *gridTable,
                               const char *printKey, const char *printTitle, const char *exportName)
{
    // The member arrives by value, so the changes stay in this copy. The captions are passed as
    // plain char strings and converted by u8(), the table and form names by fromLatin1(), which
    // suits ASCII alone.
    m.FormName = QString::fromLatin1(formName);
    m.Caption = u8(caption);
    m.GridLayoutTable = QString::fromLatin1(gridTable);
    m.OnePartner = true;
    m.DefaultSort = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
    m.PartnerKindField.clear();
    m.SkipPaymentRowsWithoutPayments = true;
    m.OwedFontOnApproved = true;
    m.PrintKey = QString::fromLatin1(printKey);
    m.PrintTitle = u8(printTitle);
    m.ExportName = u8(exportName);
    m.ExportColumnLimit = 48;
    m.GridColor = QColor();
    m.GridFixedColor = QColor(70, 194, 255);
    m.GridFooterColor = QColor(255, 255, 147);
    // Clearing both hooks is what takes editing away: code that opens or creates an entry window
    // has to test them for null first.
    m.OpenEntryWindow = nullptr;
    m.MakeEntryWindow = nullptr;
    return m;
}

} // namespace

const TBillListMember &ProviderPurchaseBillViewMember()
{
    static const TBillListMember m = [] {
        // The print key is that of the purchase management list, which is how both come to use the
        // same templates.
        TBillListMember p =
            onePartnerView(makePurchase(), "ShowProviderStockForm", "产品采购单据显示窗口", "SYS_SHOW_STOCK_PROVIDER_TABLE",
                           "StockEndproductForm", "设置产品采购单据(报表模版)", "产品采购单据");
        // Approved bills keep the window-text font, owed or not.
        p.OwedFontOnApproved = false;
        // The switch is reset after onePartnerView, which turns it on for its callers; done
        // earlier, the setting would be overwritten.
        return p;
    }();
    return m;
}

// Takes the view as it comes, so approved bills still owed keep the owed font here, unlike in the
// purchase view. Its FormName is ShowClientSellForm, while ClientSaleBillListMember uses
// ShowClientStockForm over the same grid layout table.
const TBillListMember &ClientSaleBillViewMember()
{
    static const TBillListMember m =
        onePartnerView(makeSale(), "ShowClientSellForm", "产品销售单据显示窗口", "SYS_SHOW_SELL_CLIENT_TABLE", "SellEndproductForm",
                       "设置产品销售单据(报表模版)", "产品销售单据");
    return m;
}

// The unmodified sale member. It is a separate record from the two client variants, each of which
// calls makeSale for itself, so a change meant for all three belongs in makeSale.
const TBillListMember &SaleBillListMember()
{
    static const TBillListMember m = makeSale();
    return m;
}

// The in/out family has this one member and no one-partner variants, as its bills carry no
// partner.
const TBillListMember &InOutBillListMember()
{
    static const TBillListMember m = makeInOut();
    return m;
}
