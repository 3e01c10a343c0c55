/*
 * Describes the provider side of the partner register as two objects, each built once and handed
 * out by reference. The field member holds the default columns, the kinds a slot can take and the
 * preview's layout; the partner member holds the tables, window texts, rights names, SQL openings
 * and window factories. The partner member refers to the field member and to the caption functions
 * by address, so they run when they are needed and give the captions of that moment. The captions
 * are the only data here that changes at run time.
 */
#include "registers/partners/members/PartnerMembers.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QHash>

namespace {

// Caption by field name, shared by ProviderFieldCaption and SetProviderFieldCaption. The table is
// a static inside the function, so it exists from the first call on, even if that call comes while
// another static is being initialised.
QHash<QString, QString> &captions()
{
    static QHash<QString, QString> table;
    return table;
}

// The provider's one-field dialog and settings window: how each kind's slot is shown, the
// kinds taken only when typed (their columns are not in QX_PROVIDER_TABLE: the windows of the
// register pass over their rows), the empty last item, and the captions of an empty table.
void SetProviderSlotDialogRules(TFieldMember &m)
{
    using TShow = TConfigFieldKind::TShow;
    const QString kDirectInput = QString::fromUtf8("直接输入");
    const QString kChoiceInput = QString::fromUtf8("选择输入");
    const std::pair<const char *, TShow> shows[] = {
        {"_ID", TShow{kDirectInput, true, true}},           {"_NAME", TShow{kDirectInput, true, true}},
        {"_PHONE", TShow{kDirectInput, false, true}},       {"_ADD", TShow{kDirectInput, true, true}},
        {"_TEXT_NOTE", TShow{kDirectInput, true, true}},    {"_RELATION_NAME", TShow{kDirectInput, false, true}},
        {"_EMPLOYEE_NAME", TShow{kDirectInput, false, true}},
    };
    // The kinds are already in m when this runs. Each gets a Show by its type first, and a
    // matching name then replaces it: PROVIDER_PHONE ends with the _PHONE entry whatever its type
    // is.
    for (TConfigFieldKind &kind : m.Kinds) {
        if (kind.FieldType == QLatin1String("Date"))
            kind.Show = TShow{QString(), false, true};
        else if (kind.FieldType == QLatin1String("Float"))
            kind.Show = TShow{kDirectInput, false, true};
        else
            kind.Show = TShow{QString(), false, false};
        // The whole name must match. The tail _PHONE makes PROVIDER_PHONE, so a longer name such
        // as PROVIDER_PHONE_NEW is not touched by it.
        for (const auto &[tail, show] : shows)
            if (kind.FieldName == QStringLiteral("PROVIDER") + QString::fromLatin1(tail))
                kind.Show = show;
    }
    // Appends one kind marked TypedOnly. This happens after the loop above, so the Show rules by
    // type and by name do not reach these kinds.
    auto typed = [&m](const QString &item, const QString &field, const char *type, int width,
                      int displayWidth, const char *findType) {
        TConfigFieldKind kind{item, field, u8(type), width, displayWidth, u8(findType), 0, {}, {}};
        kind.TypedOnly = true;
        m.Kinds.push_back(kind);
    };
    // Gives 7字符字段 for PROVIDER_TEXT_FIELD7 up to 12字符字段 for PROVIDER_TEXT_FIELD12.
    for (int i = 7; i <= 12; ++i)
        typed(QString::number(i) + u8("字符字段"), QStringLiteral("PROVIDER_TEXT_FIELD%1").arg(i),
              "String", 50, 20, "T");
    typed(u8("4日期字段"), QStringLiteral("PROVIDER_DATE_FIELD4"), "Date", 0, 10, "D");
    // Starts at 4 because the first three number fields are real columns, listed in Columns of
    // ProviderPartner.
    for (int i = 4; i <= 6; ++i)
        typed(QString::number(i) + u8("数据字段"), QStringLiteral("PROVIDER_NUMBER_FIELD%1").arg(i),
              "Float", 0, 10, "T");
    m.KindBoxEmptyItem = true;
    m.KindCheckedBeforeCaption = true;
    m.ModeRules = {
        {{u8("日期字段")}, false, kChoiceInput},
        {{u8("数据字段")}, false, kDirectInput},
        {{u8("编号字段"), u8("名称字段"), u8("备注字段")}, true, kDirectInput},
    };
    // The slot number is used twice, as the slot and as the order of its row, so the two cannot
    // drift apart: given(21, ...) makes slot 21 with order 21.
    auto given = [](int slot, const char *field, const char *caption, int width, int displayWidth) {
        return TSlotDefault{slot,
                            TFieldConfigRow{QString::fromLatin1(field), u8(caption), u8("String"),
                                            width, displayWidth, u8("T"), QString(), double(slot)},
                            false};
    };
    // The same two fields also stand in DefaultRows of ProviderFieldMember with other values: the
    // address is shown 60 wide and found by DT there, 80 wide and by T here. A change in one list
    // does not reach the other.
    m.SlotDefaults = {given(21, "PROVIDER_ADD", "厂商地址", 120, 80),
                      given(26, "PROVIDER_TEXT_NOTE", "备注", 160, 80)};
    // Slot 4 has no caption of its own for an empty table: it reads as an empty slot.
    m.EmptyTableCaptions = {u8("厂商编号"), u8("厂商名称"), kUndefinedCaption, kUndefinedCaption,
                            u8("往来日期"), u8("联系人员"), u8("联系电话"), u8("邮编")};
    // The list goes by position. It holds eight captions so far and gets twelve undefined ones
    // here, so the address pushed next is the 21st, which is its slot number in SlotDefaults.
    // Adding or dropping a caption above means changing these bounds as well.
    for (int n = 9; n <= 20; ++n)
        m.EmptyTableCaptions.push_back(kUndefinedCaption);
    m.EmptyTableCaptions.push_back(u8("厂商地址"));
    m.EmptyTableCaptions.push_back(u8("备注"));
    m.SettingsHintRed = true;
    m.FocusSlotDialogFrom = 0;
    // The preview's plain edits take the focus; the contact and the first number by a click only.
    m.PreviewEditsTakeFocus = true;
    m.PreviewNoTabFields = {QStringLiteral("PROVIDER_RELATION_NAME"), QStringLiteral("PROVIDER_NUMBER_FIELD1")};
    m.PreviewDisabledFields = {QStringLiteral("PROVIDER_PHONE")};
    // The preview's number edit stands a pixel right of the record window's.
    for (TFixedField &f : m.PreviewFixedFields)
        if (f.FieldName == QLatin1String("PROVIDER_ID"))
            f.Left = 64;
    m.PreviewGrid.Lefts = {63, 264, 466, 668};
}

} // namespace

// Built on the first call and constant afterwards. Later calls return the same object, so the
// reference may be kept.
const TFieldMember &ProviderFieldMember()
{
    static const TFieldMember member = [] {
        // The caption function is passed by address, so a caption set after this object was built
        // is still found through it.
        TFieldMember m = MakePartnerFieldMember(
            {QStringLiteral("PROVIDER"), u8("厂商"), false, &ProviderFieldCaption});
        // Rows made here have the type String. The order numbers may leave gaps: the list goes
        // from 8 to 21 and 26, the slots that SlotDefaults gives to the address and the note.
        auto row = [](const char *name, const char *caption, const char *find, int width,
                      int displayWidth, int order, const char *orderType) {
            return TFieldConfigRow{QString::fromLatin1(name), u8(caption), u8("String"), width,
                                   displayWidth, u8(find), u8(orderType), double(order)};
        };
        // The provider's "kind" is its first spare text field, chosen from its value list.
        m.DefaultRows = {
            row("PROVIDER_ID", "厂商编号", "T", 20, 13, 1, "是"),
            row("PROVIDER_NAME", "厂商名称", "T", 50, 30, 2, "是"),
            row("PROVIDER_REGION_NAME", "厂商区域", "T", 20, 20, 3, ""),
            row("PROVIDER_RELATION_NAME", "联系人员", "T", 20, 20, 4, ""),
            row("PROVIDER_PHONE", "联系电话", "T", 60, 20, 5, ""),
            row("PROVIDER_TEXT_FIELD4", "邮编", "T", 50, 10, 6, ""),
            row("PROVIDER_TEXT_FIELD1", "厂商类别", "DT", 50, 20, 7, "是"),
            row("PROVIDER_EMPLOYEE_NAME", "主管员工", "DT", 20, 20, 8, "是"),
            row("PROVIDER_ADD", "厂商地址", "DT", 120, 60, 21, "是"),
            row("PROVIDER_TEXT_NOTE", "厂商备注", "T", 160, 80, 26, ""),
        };
        // Has to follow MakePartnerFieldMember, because it adjusts the Kinds and
        // PreviewFixedFields it finds in m and does not create the basic ones itself.
        SetProviderSlotDialogRules(m);
        // The fifth and sixth number fields the dialog offers have preview edits too (the
        // fourth has none).
        TFieldPlacer numbers{QStringLiteral("PlaceNumberField"), {QStringLiteral("T")},
                             {QStringLiteral("PROVIDER_NUMBER_FIELD5"),
                              QStringLiteral("PROVIDER_NUMBER_FIELD6")},
                             TFieldControlKind::Number, false};
        numbers.PreviewOnly = true;
        // Added behind any placers already in m, not in place of them.
        m.Placers.push_back(numbers);
        return m;
    }();
    return member;
}

// For the number and the name, ProviderIdCaption and ProviderNameCaption win while they are not
// empty; otherwise the table answers. A field that never had a caption set gives an empty string,
// so the caller must be ready for that.
QString ProviderFieldCaption(const QString &fieldName)
{
    if (fieldName == QLatin1String("PROVIDER_ID") && !ProviderIdCaption.isEmpty())
        return ProviderIdCaption;
    if (fieldName == QLatin1String("PROVIDER_NAME") && !ProviderNameCaption.isEmpty())
        return ProviderNameCaption;
    return captions().value(fieldName);
}

// The number and the name go to their variable as well as to the table, because
// ProviderFieldCaption asks the variable first and would go on returning the old text if only the
// table changed. An empty caption clears both places.
void SetProviderFieldCaption(const QString &fieldName, const QString &caption)
{
    if (fieldName == QLatin1String("PROVIDER_ID"))
        ProviderIdCaption = caption;
    else if (fieldName == QLatin1String("PROVIDER_NAME"))
        ProviderNameCaption = caption;
    // insert replaces the value of a key that is already there, so the last caption set is the one
    // kept.
    captions().insert(fieldName, caption);
}

const TPartnerMember &ProviderPartner()
{
    static const TPartnerMember member = [] {
        TPartnerMember m;
        m.Stem = QStringLiteral("PROVIDER");
        m.Word = u8("厂商");
        m.Table = QStringLiteral("QX_PROVIDER_TABLE");
        m.RegionTable = QStringLiteral("QX_PROVIDER_REGION_TABLE");
        // The address of the function, not its result: building this object does not build the
        // field member, which waits for its own first use.
        m.Fields = &ProviderFieldMember;
        // One string split at single blanks. Each piece but the last must end with a blank, or the
        // names on both sides of the join become one, as in PROVIDER_RELATION_NAMEPROVIDER_PHONE.
        // A double blank would add an empty name.
        m.Columns = QString::fromLatin1(
            "PROVIDER_RECORD_ID PROVIDER_REGION_ID PROVIDER_ID PROVIDER_NAME PROVIDER_RELATION_NAME "
            "PROVIDER_PHONE PROVIDER_PHONE_NEW PROVIDER_ADD PROVIDER_EMPLOYEE_NAME "
            "PROVIDER_TEXT_FIELD1 PROVIDER_TEXT_FIELD2 PROVIDER_TEXT_FIELD3 PROVIDER_TEXT_FIELD4 "
            "PROVIDER_TEXT_FIELD5 PROVIDER_TEXT_FIELD6 PROVIDER_TEXT_NOTE PROVIDER_DATE_FIELD1 "
            "PROVIDER_DATE_FIELD2 PROVIDER_DATE_FIELD3 PROVIDER_NUMBER_FIELD1 PROVIDER_NUMBER_FIELD2 "
            "PROVIDER_NUMBER_FIELD3 STATUS VERIFY_NAME VERIFY_DATE").split(QLatin1Char(' '));
        m.FormKey = QStringLiteral("ProviderForm");
        m.RegisterCaption = u8("厂商资料录入编辑窗口");
        m.RegisterLayoutTable = QStringLiteral("SYS_PROVIDER_DBGRID_TABLE");
        m.PickerFormKey = QStringLiteral("SelectProviderForm");
        m.PickerCaption = u8("厂商选择编辑窗口");
        m.PickerLayoutTable = QStringLiteral("SYS_SELECT_PROVIDER_TABLE");
        m.EditCaption = u8("厂商资料录入编辑窗口");
        m.CardCaption = u8("厂商资料显示窗口");
        m.RightsGroup = u8("产品采购管理");
        m.RightsProgram = u8("厂商资料录入编辑");
        m.RegionRightsProgram = u8("厂商区域资料录入编辑");
        m.AutoNumberSetting = u8("厂商资料管理");
        m.RegionTreeTexts = &ProviderRegionTreeTexts;
        m.RegionTree = &ProviderRegionTree;
        // Only the opening of a statement, like the three check statements further down. It ends
        // in WHERE and a blank, and a condition has to be appended before it can run.
        m.RegionCheckSql = "SELECT PROVIDER_REGION_ID FROM QX_PROVIDER_REGION_TABLE WHERE ";
        // This and the other factories return the shared base type but make the provider's own
        // class. Each call makes a new window, and the returned pointer owns it.
        m.MakeFieldSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            return std::make_unique<TSetProviderFieldForm>(owner);
        };
        m.MakeEditWindow = [](QWidget *owner) -> std::unique_ptr<TEditPartnerForm> {
            return std::make_unique<TEditProviderForm>(owner);
        };
        m.MakeRegionDialog = [](QWidget *owner) -> std::unique_ptr<TSetPartnerRegionForm> {
            return std::make_unique<TSetProviderRegionForm>(owner);
        };
        m.AffairsSetting = u8("厂商相关事物");
        m.ContactsSetting = u8("厂商联系人员");
        m.AffairsTitle = &ProviderDemandTitle;
        m.ContactsTitle = &ProviderTruckTitle;
        m.PaymentsModeSetting = u8("采购付款方式");
        m.FieldCaption = &ProviderFieldCaption;
        // Stores a caption only for the fields in the list and passes over the others silently:
        // PROVIDER_TEXT_FIELD8 is taken, PROVIDER_TEXT_FIELD9 and PROVIDER_EMPLOYEE_NAME are not.
        // The list is split on the first call and kept.
        m.PublishCaption = [](const QString &field, const QString &caption) {
            static const QStringList published = QString::fromLatin1(
                "PROVIDER_DATE_FIELD1 PROVIDER_DATE_FIELD2 PROVIDER_DATE_FIELD3 PROVIDER_DATE_FIELD4 "
                "PROVIDER_NUMBER_FIELD1 PROVIDER_NUMBER_FIELD2 PROVIDER_NUMBER_FIELD3 "
                "PROVIDER_NUMBER_FIELD4 PROVIDER_NUMBER_FIELD5 PROVIDER_NUMBER_FIELD6 "
                "PROVIDER_TEXT_FIELD1 PROVIDER_TEXT_FIELD2 PROVIDER_TEXT_FIELD3 PROVIDER_TEXT_FIELD4 "
                "PROVIDER_TEXT_FIELD5 PROVIDER_TEXT_FIELD6 PROVIDER_TEXT_FIELD7 PROVIDER_TEXT_FIELD8 "
                "PROVIDER_TEXT_NOTE PROVIDER_ID PROVIDER_NAME PROVIDER_PHONE PROVIDER_RELATION_NAME "
                "PROVIDER_ADD").split(QLatin1Char(' '));
            if (published.contains(field))
                SetProviderFieldCaption(field, caption);
        };
        m.NumberCheckSql = "SELECT PROVIDER_ID FROM QX_PROVIDER_TABLE WHERE ";
        m.NameCheckSql = "SELECT PROVIDER_NAME FROM QX_PROVIDER_TABLE WHERE ";
        m.RecordCheckSql = "SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE ";
        m.ChecksFromCaptions = false;
        m.PickerListsVerifier = true;
        m.RegionPath = &GetProviderRegionPathName;
        m.RegionCondition = &ProviderRegionLevelCondition;
        m.AskPhoneCondition = &AskProviderPhoneCondition;
        m.TextFieldPicker = QStringLiteral("PickProviderTextField");
        m.MakeRegionPicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
            return std::make_unique<TSelectProviderRegionForm>(owner);
        };
        // Each table is paired with the message saying that its records stand in the way of
        // deleting the provider. %A and %C are stored as they are; nothing in this function fills
        // them in.
        m.Uses = {
            {QStringLiteral("QX_STOCK_PAY_MONEY_TABLE"), u8("有该厂商的付款资料,不能删除该厂商资料")},
            {QStringLiteral("QX_STOCK_MASTER_TABLE"), u8("有该厂商产品采购单据,不能删除该厂商资料")},
            {QStringLiteral("QX_PROVIDER_DEMAND_TABLE"), u8("有该厂商的%A资料,不能删除该厂商资料")},
            {QStringLiteral("QX_PROVIDER_TRUCK_TABLE"), u8("有该厂商的%C资料,不能删除该厂商资料")},
        };
        // The picker has words of its own and looks at the purchase bills last.
        m.PickerUses = {
            {QStringLiteral("QX_STOCK_PAY_MONEY_TABLE"), u8("有给该厂商的付款资料,不能删除该厂商资料")},
            {QStringLiteral("QX_PROVIDER_DEMAND_TABLE"), u8("有该厂商的%A资料,不能删除该厂商资料")},
            {QStringLiteral("QX_PROVIDER_TRUCK_TABLE"), u8("有该厂商的%C资料,不能删除该厂商资料")},
            {QStringLiteral("QX_STOCK_MASTER_TABLE"), u8("有该厂商的产品采购资料,不能删除该厂商资料")},
        };
        m.QuotesTable = QStringLiteral("QX_PROVIDER_ENDPRODUCT_TABLE");
        m.QuotesMessage = u8("该厂商产品报价记录删除过程发生错误");
        m.QuotesAttachmentStem = QStringLiteral("PROVIDER_PQUOTE");
        m.DocumentsMessage = u8("该厂商电子文档记录删除过程发生错误");
        m.PicturesMessage = u8("该厂商图片文件记录删除过程发生错误");
        m.RegionCopies = {QStringLiteral("QX_STOCK_PAY_MONEY_TABLE"), QStringLiteral("QX_STOCK_MASTER_TABLE")};
        m.EditHeight = 290;
        m.EditPanelHeight = 186;
        // The strip ends one pixel inside its panel: 160 + 25 = 185, and the panel is 186 high.
        // These values have to be changed together.
        m.EditStripTop = 160;
        m.EditStripHeight = 25;
        // Five left edges at a step of 76.
        m.EditSecondRowLefts = {214, 290, 366, 442, 518};
        m.CardHeight = 288;
        m.CardPanelHeight = 184;
        using K = TPartnerStripKind;
        // The first number grows by 108 from entry to entry (16, 124, 232, up to 664) and the
        // second is 54 more than the first, except in the last entry, where it is 0. Contacts and
        // affairs have an empty text here; their titles come as functions, in ContactsTitle and
        // AffairsTitle.
        m.Strip = {
            {QStringLiteral("SpeedButton3"), K::Documents, u8("相关电子文档"), 16, 70},
            {QStringLiteral("SpeedButton6"), K::Pictures, u8("相关电子图片"), 124, 178},
            {QStringLiteral("SpeedButton5"), K::Contacts, QString(), 232, 286},
            {QStringLiteral("SpeedButton7"), K::Affairs, QString(), 340, 394},
            {QStringLiteral("SpeedButton8"), K::Quotes, u8("厂商产品报价"), 448, 502},
            {QStringLiteral("SpeedButton2"), K::Bills, u8("产品采购资料"), 556, 610},
            {QStringLiteral("SpeedButton1"), K::Payments, u8("采购付款资料"), 664, 0},
        };
        m.BatchButton = false;
        return m;
    }();
    return member;
}
