/*
 * Describes the provider and client quote families as data, and builds from a description what the
 * quote windows need: panel layouts, list fields, write statements, checks, insert values and
 * deletion. ProviderQuotes and ClientQuotes return descriptions that last as long as the program;
 * the other functions derive table, key and partner columns from the one they are given, so the
 * same code serves both families. The full list's SELECT joins quote and partner, while product
 * type and region names arrive through lookup fields on separate datasets, which must outlive the
 * list. Deletion bypasses the list's own DELETE statement, goes to the database and then refreshes
 * the list.
 */
#include "subrecords/quotes/QuoteMemberUnit.h"

#include <QHash>
#include <exception>

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Database.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "shell/codetables/CodeTableFormsSupport.h"


// The captions of the three spare text fields, as the last quote window of the family laid
// itself out (the find dialog's value pickers title their lists with them).
QString ProviderQuoteTextField1Caption, ProviderQuoteTextField2Caption, ProviderQuoteTextField3Caption;
// Kept apart from the provider captions, so that opening a window of one family does not retitle
// the pickers of the other.
QString ClientQuoteTextField1Caption, ClientQuoteTextField2Caption, ClientQuoteTextField3Caption;

namespace {

// The product columns stored in the quote's own table. ENDPRODUCT_TYPE_NAME is absent because the
// lists look it up through ENDPRODUCT_TYPE_ID. A new product column has to be added here to be
// written, and to kProductTail and kPartnerListFields to appear in the two lists.
const QStringList kProductColumns{
    QStringLiteral("ENDPRODUCT_TYPE_ID"),       QStringLiteral("ENDPRODUCT_QUOTE_DATE"),
    QStringLiteral("ENDPRODUCT_NAME"),          QStringLiteral("ENDPRODUCT_STANDARD"),
    QStringLiteral("ENDPRODUCT_UNIT"),          QStringLiteral("ENDPRODUCT_QUOTE_PRICE"),
    QStringLiteral("ENDPRODUCT_QUOTE_NUMBER"),  QStringLiteral("ENDPRODUCT_NUMBER_NEW"),
    QStringLiteral("ENDPRODUCT_DATE_FIELD1"),   QStringLiteral("ENDPRODUCT_TEXT_FIELD1"),
    QStringLiteral("ENDPRODUCT_TEXT_FIELD2"),   QStringLiteral("ENDPRODUCT_TEXT_FIELD3"),
    QStringLiteral("ENDPRODUCT_TEXT_NOTE"),     QStringLiteral("ENDPRODUCT_NUMBER_FIELD1"),
    QStringLiteral("ENDPRODUCT_NUMBER_FIELD2")};

// The product's columns and the audit columns, in the lists' order.
const QStringList kProductTail{
    "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "ENDPRODUCT_QUOTE_PRICE",
    "ENDPRODUCT_QUOTE_NUMBER", "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_DATE_FIELD1", "ENDPRODUCT_TEXT_FIELD1",
    "ENDPRODUCT_TEXT_FIELD2", "ENDPRODUCT_TEXT_FIELD3", "ENDPRODUCT_TEXT_NOTE", "ENDPRODUCT_NUMBER_FIELD1",
    "ENDPRODUCT_NUMBER_FIELD2", "EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"};

// Derives the field type from the column's name, so a new column gets the right type only if it
// follows the same naming.
TFieldType typeOf(const QString &column)
{
    // The marker may stand in the middle: ENDPRODUCT_DATE_FIELD1 is a date just as EDIT_DATE is,
    // which is why the test is not for the ending.
    if (column.contains(QLatin1String("_DATE")))
        return ftDate;
    if (column.contains(QLatin1String("_PRICE")) || column.contains(QLatin1String("_NUMBER")))
        return ftFloat;
    return ftString;
}

// Characters of a text column: the input length of its edit boxes.
int sizeOf(const QString &column)
{
    // Exact names are tried before the endings further down. Without its entry here
    // ENDPRODUCT_TYPE_NAME would match "_NAME" and get 50 instead of 20.
    static const QHash<QString, int> sizes{
        {"ENDPRODUCT_TYPE_ID", 16},     {"ENDPRODUCT_TYPE_NAME", 20},   {"ENDPRODUCT_NAME", 50},
        {"ENDPRODUCT_STANDARD", 50},    {"ENDPRODUCT_UNIT", 10},        {"ENDPRODUCT_TEXT_FIELD1", 50},
        {"ENDPRODUCT_TEXT_FIELD2", 50}, {"ENDPRODUCT_TEXT_FIELD3", 50}, {"ENDPRODUCT_TEXT_NOTE", 180},
        {"EDIT_NAME", 20},              {"CREATE_NAME", 20}};
    if (const auto it = sizes.constFind(column); it != sizes.constEnd())
        return *it;
    // Dates and numbers carry no character length.
    if (typeOf(column) != ftString)
        return 0;
    // The partner's columns, as the partner registers keep them.
    static const std::pair<const char *, int> tails[] = {
        {"_QUOTE_ID", 16}, {"_RECORD_ID", 16}, {"_REGION_ID", 16}, {"_REGION_NAME", 20},
        {"_RELATION_NAME", 20}, {"_PHONE", 60}, {"_ADD", 160}, {"_NAME", 50}, {"_ID", 20}};
    // The first matching ending wins, so the longer endings must stay ahead of "_NAME" and "_ID".
    // PROVIDER_REGION_NAME stops at "_REGION_NAME" with 20; after "_NAME" it would get 50.
    // PROVIDER_RECORD_ID likewise gets 16, while PROVIDER_ID falls through to "_ID" and gets 20.
    for (const auto &[tail, size] : tails)
        if (column.endsWith(QLatin1String(tail)))
            return size;
    return 50;
}

// Turns a panel description into a plain function without arguments, the form in which
// TQuoteMember keeps it. Each pair of settings function and list flag is its own instantiation
// with its own static, so the dialog and list panels of a family never share an object.
template <const TFieldMember &(*Settings)(), bool List>
const TFieldMember &panelMember()
{
    // Built on the first call rather than at program start, so the settings function is not run
    // during static initialisation. Later calls return the same object.
    static const TFieldMember member = MakeQuotePanelMember(Settings(), List);
    return member;
}

// The partner quote list's fields after the two keys.
const QStringList kPartnerListFields{
    "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_QUOTE_DATE", "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_NAME",
    "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "ENDPRODUCT_QUOTE_PRICE", "ENDPRODUCT_QUOTE_NUMBER",
    "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_DATE_FIELD1", "ENDPRODUCT_TEXT_FIELD1", "ENDPRODUCT_TEXT_FIELD2",
    "ENDPRODUCT_TEXT_FIELD3", "ENDPRODUCT_TEXT_NOTE", "ENDPRODUCT_NUMBER_FIELD1", "ENDPRODUCT_NUMBER_FIELD2",
    "EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"};

} // namespace

// Derives the description of a quote panel from the family's field settings: the edit dialog's
// when list is false, the partner quote list's when it is true. The two share placers and the note
// field and differ in the grid's offsets, the label positions and the widening rule.
TFieldMember MakeQuotePanelMember(const TFieldMember &settings, bool list)
{
    using K = TFieldControlKind;
    // A copy, because both panels of a family start from the same settings and must not change
    // them for each other.
    TFieldMember m = settings;
    // Starts from a default grid, so no geometry of the settings carries over; whatever differs
    // from the defaults has to be set below.
    m.Grid = TSlotGrid{};
    m.Grid.Top = list ? 7 : 10;
    m.Grid.LabelDrop = list ? 2 : 4;
    m.Grid.FirstFreeSlot = 1;
    m.Grid.HideFrom = 3;
    m.Grid.WidenOnlyOverEmpty = true;
    // The dialog's labels of rows 4 to 6 end a pixel further left in columns 1, 3 and 4.
    if (!list)
        m.Grid.LabelRights = TSlotGrid::LowerRowLabelRights(true);
    m.StartCaptions = {u8("产品名称")};
    const QString note = QStringLiteral("ENDPRODUCT_TEXT_NOTE");
    // The note has a fixed place instead of taking the next free slot. Its slot number, 21, equals
    // the last slot of the placers below.
    TFixedField fixed;
    fixed.FieldName = note;
    fixed.Slot = 21;
    fixed.TabOrder = 21;
    fixed.Left = 63;
    fixed.Top = 107;
    fixed.Width = 738;
    fixed.ObjectName = QStringLiteral("QXDBEdit_ENDPRODUCT_TEXT_NOTE");
    fixed.WideRow = true;
    // Label21 stands at the sixth row's label place until the note moves up.
    fixed.LabelDrop = list ? 2 : 7;
    // The label's drop once the note has moved up, equal to that of the other labels. In the
    // dialog it goes from 7 to 4; in the list both values are 2, so nothing changes.
    fixed.MovedLabelDrop = m.Grid.LabelDrop;
    m.FixedFields = {fixed};
    m.MoveWideRows = true;
    // The list panel alone has this rule, tied to slot 3 and the product name; the dialog keeps
    // the defaults of the settings.
    if (list) {
        m.WidenWhileSlotEmpty = 3;
        m.WidenWhileSlotEmptyField = QStringLiteral("ENDPRODUCT_NAME");
    }

    // Fills in what the placers have in common. They differ in their first slot, 1 or 2, while the
    // last is 21 for all of them.
    auto placer = [](const char *name, QStringList modes, QStringList fields, K control, int first) {
        TFieldPlacer p{QString::fromLatin1(name), std::move(modes), std::move(fields), control, false};
        p.FirstSlot = first;
        p.LastSlot = 21;
        return p;
    };
    const QStringList picked{QStringLiteral("D"), QStringLiteral("BS")};
    const QStringList texts{"ENDPRODUCT_TEXT_FIELD1", "ENDPRODUCT_TEXT_FIELD2", "ENDPRODUCT_TEXT_FIELD3"};
    TFieldPlacer dates = placer("PlaceDateField", picked, {"ENDPRODUCT_QUOTE_DATE", "ENDPRODUCT_DATE_FIELD1"},
                                K::Date, 1);
    // Given in the order of the fields above. The second name has no underscore after its prefix,
    // so a search by object name must use exactly this spelling.
    dates.ObjectNames = {QStringLiteral("QXDBComboEdit_ENDPRODUCT_QUOTE_DATE"),
                         QStringLiteral("QXDBComboEditENDPRODUCT_DATE_FIELD1")};
    TFieldPlacer type = placer("PlaceDateField", picked, {"ENDPRODUCT_TYPE_NAME"}, K::Picker, 1);
    type.BlueCaption = true;
    // The spare text fields stand in two placers: under mode DT they become value lists, under T
    // plain boxes. The field lists may therefore overlap as long as the modes differ.
    TFieldPlacer lists = placer("PlaceChoiceField", {QStringLiteral("DT")}, texts, K::ValueList, 2);
    lists.Recorded = true;
    TFieldPlacer unit = placer("PlaceChoiceField", {QStringLiteral("DT")}, {"ENDPRODUCT_UNIT"}, K::Picker, 2);
    unit.RedCaption = true;
    // Appends to a copy, since texts is constant and is also the list of the placer above.
    TFieldPlacer typed = placer("PlaceTextField", {QStringLiteral("T")},
                                QStringList(texts) << "ENDPRODUCT_NAME" << "ENDPRODUCT_STANDARD" << note,
                                K::Plain, 2);
    typed.Recorded = true;
    const TFieldPlacer numbers =
        placer("PlaceNumberField", {QStringLiteral("T")},
               {"ENDPRODUCT_NUMBER_FIELD1", "ENDPRODUCT_NUMBER_FIELD2", "ENDPRODUCT_QUOTE_NUMBER",
                "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_QUOTE_PRICE"},
               K::Number, 1);
    m.Placers = {dates, type, lists, unit, typed, numbers};
    return m;
}

QString TQuoteMember::PartnerColumn(const char *tail) const
{
    return Partner().Stem + QString::fromLatin1(tail);
}

// The description is built once, on the first call, and lives until the program ends. Callers may
// therefore keep the reference, as TQuoteForm does in Member and QuoteInsertData in its callback.
const TQuoteMember &ProviderQuotes()
{
    static const TQuoteMember member = [] {
        TQuoteMember m;
        // Partner and Fields hold the functions themselves, not their results; the partner's
        // description is fetched when Partner() is called.
        m.Partner = ProviderPartner;
        m.Fields = ProviderQuoteFieldMember;
        m.DialogFields = panelMember<ProviderQuoteFieldMember, false>;
        m.ListPanelFields = panelMember<ProviderQuoteFieldMember, true>;
        m.ListFormKey = QStringLiteral("SelectProviderEndProductForm");
        m.ListFindTable = QStringLiteral("QX_PROVIDER_TABLE");
        m.ListPrintKind = u8("设置供货厂商产品报价资料(主从报表模版)");
        m.ListReportKey = QStringLiteral("SelectProviderEndProd");
        m.ListExportName = u8("供货厂商产品报价资料");
        m.PartnerFormKey = QStringLiteral("ProviderForm");
        m.ListEmptyDocuments = u8("没有厂商产品记录,不能产品的电子文档");
        m.ListEmptyPictures = u8("没有厂商产品记录,不能产品的图片资料");
        m.Table = QStringLiteral("QX_PROVIDER_ENDPRODUCT_TABLE");
        m.Key = QStringLiteral("PROVIDER_QUOTE_ID");
        m.AttachmentStem = QStringLiteral("PROVIDER_PQUOTE");
        m.Word = u8("厂商产品报价");
        // Both check statements end in an open WHERE, which the conditions set up in QuoteChecks
        // complete. Keep the trailing space when editing them.
        m.PartnerCheckSql = "SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE ";
        m.IdCheckSql = "SELECT PROVIDER_QUOTE_ID FROM QX_PROVIDER_ENDPRODUCT_TABLE WHERE ";
        m.FormKey = QStringLiteral("ProviderEndproductForm");
        m.Caption = u8("厂商产品报价管理窗口");
        m.LayoutTable = QStringLiteral("SYS_PROVIDER_ENDPRODUCT_TABLE");
        m.ShowLayoutTable = QStringLiteral("SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE");
        m.RightsGroup = u8("产品采购管理");
        m.RightsProgram = u8("厂商产品报价管理");
        m.FindCaption = u8("厂商产品报价资料");
        m.CardButton = u8("相关厂商资料");
        m.PrintKind = u8("设置厂商产品报价资料(报表模版)");
        m.ReportKey = QStringLiteral("ProviderEndproduct");
        m.ExportName = u8("厂商产品报价资料");
        // These names become the list's fields, in this order. kProductTail has neither the quote
        // date nor the type's name and id, so each family names them itself. The region and type
        // ids must be listed too, because the lookup fields find their names through them.
        m.ListFields = QStringList{"PROVIDER_QUOTE_ID", "PROVIDER_REGION_NAME", "ENDPRODUCT_TYPE_NAME",
                                   "PROVIDER_ID", "PROVIDER_NAME", "PROVIDER_RELATION_NAME",
                                   "PROVIDER_PHONE", "PROVIDER_ADD", "ENDPRODUCT_QUOTE_DATE"} +
                       kProductTail +
                       QStringList{"PROVIDER_REGION_ID", "ENDPRODUCT_TYPE_ID", "PROVIDER_RECORD_ID"};
        // Pointers to the globals, so a caption changed later by a window is seen through this
        // constant description.
        m.TextCaptions[0] = &ProviderQuoteTextField1Caption;
        m.TextCaptions[1] = &ProviderQuoteTextField2Caption;
        m.TextCaptions[2] = &ProviderQuoteTextField3Caption;
        m.TextPicker = QStringLiteral("PickProviderProductTextField");
        m.EditCaption = u8("厂商产品报价资料录入编辑窗口");
        m.PartnerButton = u8("厂商选择");
        m.NoPartner = u8("必须选择一个供货厂商");
        m.UnknownPartner = u8("没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称");
        m.EmptyEdit = u8("没有厂商产品报价资料");
        m.EmptyCard = u8("没有厂商产品报价记录");
        m.EmptyDocuments = u8("没有厂商产品报价记录,不能有厂商产品报价电子文档");
        m.EmptyPictures = u8("没有厂商产品报价记录,不能产品的图片资料");
        m.DocumentsFailed = u8("该产品的电子文档记录删除过程发生错误");
        m.PicturesFailed = u8("该产品的图片资料删除过程发生错误");
        return m;
    }();
    return member;
}

const TQuoteMember &ClientQuotes()
{
    static const TQuoteMember member = [] {
        TQuoteMember m;
        m.Partner = ClientPartner;
        m.Fields = ClientQuoteFieldMember;
        m.PartnerSeedRows = &SaleClientFieldRows; // the client kind 50 wide, as the sale windows
        m.DialogFields = panelMember<ClientQuoteFieldMember, false>;
        m.ListPanelFields = panelMember<ClientQuoteFieldMember, true>;
        m.ListFormKey = QStringLiteral("SelectClientEndProductForm");
        m.ListFindTable = QStringLiteral("QX_CLIENT_TABLE");
        m.ListPrintKind = u8("设置产品销售报价资料(主从报表模版)");
        m.ListReportKey = QStringLiteral("SelectClientEndProduct");
        m.ListExportName = u8("产品销售报价资料");
        m.PartnerFormKey = QStringLiteral("ClientForm");
        m.ListEmptyDocuments = u8("没有客户产品记录,不能产品的电子文档");
        m.ListEmptyPictures = u8("没有客户产品记录,不能产品的图片资料");
        m.Table = QStringLiteral("QX_CLIENT_ENDPRODUCT_TABLE");
        m.Key = QStringLiteral("CLIENT_QUOTE_ID");
        // Does not follow the pattern of the provider's stem, so it cannot be derived from the
        // table or partner name.
        m.AttachmentStem = QStringLiteral("CPQUOTE");
        m.Word = u8("产品销售报价");
        m.PartnerCheckSql = "SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE ";
        m.IdCheckSql = "SELECT CLIENT_QUOTE_ID FROM QX_CLIENT_ENDPRODUCT_TABLE WHERE ";
        m.FormKey = QStringLiteral("ClientEndproductForm");
        m.Caption = u8("产品销售报价管理窗口");
        m.LayoutTable = QStringLiteral("SYS_CLIENT_ENDPRODUCT_TABLE");
        m.ShowLayoutTable = QStringLiteral("SYS_SHOW_CLIENT_ENDPRODUCT_TABLE");
        m.RightsGroup = u8("产品销售管理");
        m.RightsProgram = u8("产品销售报价管理");
        m.FindCaption = u8("产品销售报价");
        m.CardButton = u8("相关客户资料");
        m.PrintKind = u8("设置产品销售报价资料(报表模版)");
        m.ReportKey = QStringLiteral("ClientEndproductForm");
        m.ExportName = u8("产品销售报价资料");
        m.ListFields = QStringList{"ENDPRODUCT_QUOTE_DATE", "CLIENT_REGION_NAME", "CLIENT_ID", "CLIENT_NAME",
                                   "CLIENT_RELATION_NAME", "CLIENT_PHONE", "CLIENT_ADD", "CLIENT_REGION_ID",
                                   "CLIENT_QUOTE_ID", "CLIENT_RECORD_ID", "ENDPRODUCT_TYPE_NAME",
                                   "ENDPRODUCT_TYPE_ID"} +
                       kProductTail;
        m.TextCaptions[0] = &ClientQuoteTextField1Caption;
        m.TextCaptions[1] = &ClientQuoteTextField2Caption;
        m.TextCaptions[2] = &ClientQuoteTextField3Caption;
        m.TextPicker = QStringLiteral("PickClientProductTextField");
        m.EditCaption = u8("产品销售报价资料录入编辑窗口");
        m.PartnerButton = u8("客户选择");
        m.NoPartner = u8("必须选择一个客户");
        m.UnknownPartner = u8("没有该客户编号和客户名称的客户资料,错误的客户编号或客户名称");
        // Set for the client family only; the provider's dialog keeps the defaults of
        // TQuoteMember.
        m.EditHeight = 261;
        m.EditPanelHeight = 157;
        m.EmptyEdit = u8("没有产品销售报价资料");
        m.EmptyCard = u8("没有客户产品报价记录");
        m.EmptyDocuments = u8("没有客户产品报价记录,不能有客户产品报价电子文档");
        m.EmptyPictures = u8("没有客户产品报价记录,不能产品的图片资料");
        m.DocumentsFailed = u8("有该产品的电子文档记录删除过程发生错误");
        m.PicturesFailed = u8("有该产品的图片资料删除过程发生错误");
        return m;
    }();
    return member;
}

// The columns an insert or update writes: the two keys and the 15 product columns, 17 in all.
// Partner details and looked-up names are left out because they are not stored with the quote; the
// audit columns are added separately for the update.
QStringList QuoteColumns(const TQuoteMember &member)
{
    return QStringList{member.Key, member.PartnerKey()} + kProductColumns;
}

// Builds the checks in a fixed order: partner, unit, id. The partner check is left out when
// withPartner is false.
TCheckDataArray QuoteChecks(const TQuoteMember &member, bool withPartner)
{
    const TPartnerMember &partner = member.Partner();
    TCheckDataArray checks;
    if (withPartner) {
        // Number and name are conditions of one check, so a valid number with another partner's
        // name is refused. The record key is the field filled from the row found, which links the
        // quote to its partner.
        TCheckData c;
        c.Conditions[0] = {partner.NumberColumn(), partner.NumberColumn(), {}, {}, QStringLiteral("C")};
        c.Conditions[1] = {partner.NameColumn(), partner.NameColumn(), {}, {}, QStringLiteral("C")};
        c.SelectSql = member.PartnerCheckSql;
        c.KeyField = partner.NumberColumn();
        c.FillFields = partner.RecordKey();
        c.Message = member.UnknownPartner;
        checks.push_back(c);
    }
    TCheckData unit;
    unit.Conditions[0] = {QStringLiteral("ENDPRODUCT_UNIT"), QStringLiteral("ENDPRODUCT_UNIT"), {}, {},
                          QStringLiteral("C")};
    unit.SelectSql = TSqlText("SELECT ENDPRODUCT_UNIT FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ");
    unit.KeyField = QStringLiteral("ENDPRODUCT_UNIT");
    // A quote may go without a unit; one that is entered must exist in the unit table.
    unit.SkipIfEmpty = true;
    unit.Message = u8("产品单位数据库中没有该单位记录");
    checks.push_back(unit);
    TCheckData id;
    id.Conditions[0] = {member.Key, member.Key, {}, {}, QStringLiteral("C")};
    id.SelectSql = member.IdCheckSql;
    id.KeyField = member.Key;
    // The reverse of the checks above: here a row that is found is the error, since the quote id
    // must be new.
    id.MustNotExist = true;
    id.CheckAlways = true;
    id.Message = u8("纪录编号重复");
    checks.push_back(id);
    return checks;
}

TInsertDataArray QuoteInsertData(const TQuoteMember &member)
{
    TInsertDataArray data;
    // SetAuditValues fills insert and edit values together; only the insert half is wanted here.
    TEditDataArray unused;
    SetAuditValues(data, unused);
    data.push_back({member.Key, u8("纪录编号"), {}, 12, QString(), nullptr, QStringLiteral("T"), QString()});
    // Two quotes added within one second take the next free second.
    data.back().InUse = [&member](const QString &key) {
        return db::Database::instance()
                   .value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :ID").arg(member.Table, member.Key),
                          {{"ID", key}})
                   .toLongLong() > 0;
    };
    // Hands over the function, not a date read now. The lists load the working date in
    // BeforeInsert.
    data.push_back(GivenValue("ENDPRODUCT_QUOTE_DATE", CurrentWorkingDate));
    return data;
}

// Joins quotes (A) with their partners (B) on the record key. It is an inner join, so a quote
// whose partner row is gone does not appear. The text already contains WHERE, so further
// conditions have to be added with AND.
QString QuoteListStatement(const TQuoteMember &member)
{
    const TPartnerMember &p = member.Partner();
    QStringList joined;
    for (const char *tail : {"_REGION_ID", "_ID", "_NAME", "_RELATION_NAME", "_PHONE", "_ADD"})
        joined << QStringLiteral("B.") + p.Column(tail);
    return QStringLiteral("SELECT %1,A.* FROM %2 A,%3 B WHERE A.%4 = B.%4")
        .arg(joined.join(QLatin1Char(',')), member.Table, p.Table, p.RecordKey());
}

// Sets up the list over all partners: its fields, the working date handlers and the three write
// statements. It opens nothing, and regions and types are kept by pointer in the lookup fields.
void DefineQuoteListFields(const TQuoteMember &member, TQXQuery *list, TDataSet *regions,
                           TDataSet *types, TUpdateSQL &update)
{
    const TPartnerMember &p = member.Partner();
    // The key has the same name in the list and in the source, and so does the result.
    // PROVIDER_REGION_NAME, for example, is found through PROVIDER_REGION_ID on both sides.
    auto lookup = [list](const QString &name, const QString &key, TDataSet *source) {
        TField *f = list->AddField(name, ftString, sizeOf(name), fkLookup);
        f->SetKeyFields(key);
        f->SetLookupDataSet(source);
        f->SetLookupKeyFields(key);
        f->SetLookupResultField(name);
    };
    for (const QString &column : member.ListFields) {
        if (column == p.RegionName())
            lookup(column, p.RegionKey(), regions);
        else if (column == QLatin1String("ENDPRODUCT_TYPE_NAME"))
            lookup(column, QStringLiteral("ENDPRODUCT_TYPE_ID"), types);
        else
            list->AddField(column, typeOf(column), sizeOf(column));
    }
    list->SetTableName(member.Table);
    list->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    list->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };

    // Only the quote's own columns are written; the row is the one of that id and partner.
    const QStringList columns = querysetup::WithAudit(QuoteColumns(member));
    // Compares with the old key values because the partner key is itself among the written
    // columns: after a change of partner, the new value would not find the stored row.
    const QString where = querysetup::OldKeyCondition({member.Key, member.PartnerKey()});
    update.ModifySQL().SetLines(querysetup::ModifyLines(member.Table, columns, where));
    update.InsertSQL().SetLines(CodeTableInsertSql(member.Table, QuoteColumns(member)));
    update.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + member.Table, QStringLiteral("WHERE ") + where});
}

// The counterpart for the quotes of a single partner. Partner columns and the region lookup are
// left out, and the type name is the one lookup field.
void DefinePartnerQuoteFields(const TQuoteMember &member, TQXQuery *list, TDataSet *types,
                               TUpdateSQL &update)
{
    for (const QString &column : QStringList{member.Key, member.PartnerKey()} + kPartnerListFields) {
        if (column == QLatin1String("ENDPRODUCT_TYPE_NAME")) {
            TField *f = list->AddField(column, ftString, sizeOf(column), fkLookup);
            f->SetKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
            f->SetLookupDataSet(types);
            f->SetLookupKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
            f->SetLookupResultField(column);
            continue;
        }
        list->AddField(column, typeOf(column), sizeOf(column));
    }
    list->SetTableName(member.Table);
    list->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    list->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    const QStringList columns = querysetup::WithAudit(QuoteColumns(member));
    // Here the quote id alone identifies the row, unlike in the list over all partners, where the
    // partner key is part of the condition.
    const QString where = querysetup::OldKeyCondition({member.Key});
    update.ModifySQL().SetLines(querysetup::ModifyLines(member.Table, columns, where));
    update.InsertSQL().SetLines(CodeTableInsertSql(member.Table, QuoteColumns(member)));
    update.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + member.Table, QStringLiteral("WHERE ") + where});
}

// Puts the list's fields in the order of the layout rows. The list is closed first and nothing
// here opens it again, so that is left to the caller.
void ArrangeQuoteFields(TQXQuery *list, TDataSet *fields)
{
    list->CloseData();
    // Starts at 1, leaving the first field's visibility alone. Hiding the rest first keeps a field
    // without a layout row from staying visible from an earlier layout.
    for (int i = 1; i < list->FieldCount(); ++i)
        list->Fields(i)->SetVisible(false);
    int at = 1;
    fields->First();
    for (const TFieldConfigRow &row : ReadFieldRows(fields)) {
        TField *f = list->FindField(row.FieldName);
        // A layout row may name a field this list does not have; it is skipped without using up a
        // place.
        if (!f)
            continue;
        const bool name = row.FieldName == QLatin1String("ENDPRODUCT_NAME");
        // The name leaves a place before it, which the product type takes.
        if (name)
            ++at;
        // The index is capped at the last field, as the extra place for the type can push the
        // counter past the end. Example: if at is 2 when the product name comes, it rises to 3,
        // the name is moved to 3 and at becomes 4, so the type is moved to 4 - 2 = 2.
        list->MoveField(f, std::min(at++, list->FieldCount() - 1));
        if (name)
            list->MoveField(list->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME")), at - 2);
    }
    // The audit columns are shown whatever the layout says.
    for (const char *f : {"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        list->FieldByName(QString::fromLatin1(f))->SetVisible(true);
}

// Deletes the current quote with its documents and pictures. Returns false when there is no row or
// the attachments could not be deleted, the latter after a message; a database refusal of the
// quote row is thrown instead.
bool DeleteCurrentQuote(const TQuoteMember &member, TQXQuery *list, const QStringList &failed)
{
    if (!list->Active() || list->IsEmpty())
        return false;
    // Both keys are read before anything is deleted; the callback below uses them by reference.
    const QString id = list->FieldByName(member.Key)->AsString();
    const QString partner = list->FieldByName(member.PartnerKey())->AsString();
    // The engine's refusal of the quote row itself reaches the exception handler once everything
    // has gone back.
    attachments::TOwnerDeleteFailure failure = attachments::TOwnerDeleteFailure::None;
    std::exception_ptr refused;
    const bool deleted = attachments::DeleteOwnerWithAttachments(
        member.AttachmentStem, id,
        [&] {
            try {
                db::Database::instance().execExpectingRow(
                    QStringLiteral("DELETE FROM %1 WHERE %2 = :K AND %3 = :P")
                        .arg(member.Table, member.Key, member.PartnerKey()),
                    {{"K", id}, {"P", partner}});
                return true;
            } catch (const EDatabaseError &) {
                refused = std::current_exception();
                return false;
            }
        },
        &failure);
    // Has to come before the test of deleted: a refusal also makes the callback return false, and
    // the user would otherwise be told that the attachments had failed.
    if (refused)
        std::rethrow_exception(refused);
    if (!deleted) {
        using F = attachments::TOwnerDeleteFailure;
        // The caller may pass its own messages, documents first and pictures second. A list of any
        // other length is ignored in favour of the member's texts, and any failure other than
        // Pictures gets the documents message.
        ShowPrompt(failure == F::Pictures ? (failed.size() == 2 ? failed[1] : member.PicturesFailed)
                                          : (failed.size() == 2 ? failed[0] : member.DocumentsFailed));
        return false;
    }
    // Remembers the position before the refresh. Deleting row 2 of 5 leaves the cursor on row 2,
    // now the next quote; deleting row 5 of 5 gives min(5, 4) = 4, the new last row. An empty list
    // is not positioned at all.
    const int row = list->RecNo();
    list->DisableControls();
    list->Refresh();
    if (!list->IsEmpty())
        list->SetRecNo(std::min(row, list->RecordCount()));
    list->EnableControls();
    return true;
}

// Collects the report's fields from the print settings and the layout. Only columns that are both
// visible and marked "@Sum" count as money fields, so hiding a summed column also removes it from
// them.
TReportKeyFields QuoteKeyFields(const TFieldsDataArray &fields, const TPrintFieldsArray &prints)
{
    TReportKeyFields key;
    key.Fields = ShownPrintFields(prints, fields);
    for (const TFieldsData &f : fields)
        if (f.Visible && f.FooterKind == QLatin1String("@Sum"))
            key.MoneyFields << f.FieldName;
    return key;
}
