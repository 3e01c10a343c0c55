/*
 * Describes the client to the shared partner windows through two constant objects, each built on
 * first call and then returned by reference. ClientFieldMember() covers the configurable fields,
 * and ClientPartner() the tables, captions, rights, window factories, deletion rules and
 * measurements. Building the second calls the first, so the first must not call back. Captions are
 * the changeable part: SetClientFieldCaption writes them to a shared table and two global strings,
 * and ClientFieldCaption reads them from there.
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
#include "registers/points/ShowCardGiftFormUnit.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QHash>

namespace {

// A static inside the function is created at first use, so the table exists whenever a caption is
// set or read, whatever the initialization order of the program's files.
QHash<QString, QString> &captions()
{
    static QHash<QString, QString> table;
    return table;
}

} // namespace

const TFieldMember &ClientFieldMember()
{
    // The lambda runs once. Later calls return the same object, so its address is stable and can
    // serve as the identity of the client layout.
    static const TFieldMember member = [] {
        // The loop over m.Kinds further down changes entries already present after this call; a
        // listed field name without an entry is passed over silently.
        TFieldMember m = MakePartnerFieldMember(
            {QStringLiteral("CLIENT"), u8("客户"), true, &ClientFieldCaption});
        auto row = [](const char *name, const char *caption, const char *find, int width,
                      int displayWidth, int order, const char *orderType) {
            // The row's members come in another order than the helper's parameters: the find type
            // moves behind both widths and the slot goes last, as a double. The CLIENT_ID row thus
            // becomes width 20, display width 13, "T", "是", 1.
            return TFieldConfigRow{QString::fromLatin1(name), u8(caption), u8("String"), width,
                                   displayWidth, u8(find), u8(orderType), double(order)};
        };
        // The first-run rows every client window seeds (the register's set).
        m.DefaultRows = {
            row("CLIENT_ID", "客户编号", "T", 20, 13, 1, "是"),
            row("CLIENT_NAME", "客户名称", "T", 50, 30, 2, "是"),
            row("CLIENT_REGION_NAME", "客户区域", "T", 20, 20, 3, ""),
            row("CLIENT_RELATION_NAME", "联系人员", "T", 20, 20, 4, ""),
            row("CLIENT_PHONE", "联系电话", "T", 60, 20, 5, ""),
            row("CLIENT_TEXT_FIELD4", "邮编", "T", 50, 10, 6, ""),
            row("CLIENT_KIND_NAME", "客户类别", "DT", 20, 20, 7, "是"),
            row("CLIENT_EMPLOYEE_NAME", "主管员工", "DT", 20, 20, 8, "是"),
            row("CLIENT_ADD", "客户地址", "DT", 120, 60, 21, "是"),
            row("CLIENT_TEXT_NOTE", "客户备注", "T", 160, 80, 26, ""),
        };
        // A slot holding the phone, the contact, the employee or a number field opens typed
        // and locked; the kind list ends with an empty entry.
        for (TConfigFieldKind &kind : m.Kinds)
            for (const char *field : {"CLIENT_PHONE", "CLIENT_RELATION_NAME", "CLIENT_EMPLOYEE_NAME",
                                      "CLIENT_NUMBER_FIELD1", "CLIENT_NUMBER_FIELD2", "CLIENT_NUMBER_FIELD3"})
                if (kind.FieldName == QLatin1String(field))
                    kind.Show = TConfigFieldKind::TShow{u8("直接输入"), false, true, {}, true};
        m.KindBoxEmptyItem = true;
        // Every slot press reads its row, whatever the table held at the show.
        m.SlotsReadWhateverShown = true;
        return m;
    }();
    return member;
}

QString ClientFieldCaption(const QString &fieldName)
{
    // The global string wins for the number and the name as long as it is not empty; otherwise the
    // table answers. A field nobody has captioned gives an empty string, not an error.
    if (fieldName == QLatin1String("CLIENT_ID") && !ClientIdCaption.isEmpty())
        return ClientIdCaption;
    if (fieldName == QLatin1String("CLIENT_NAME") && !ClientNameCaption.isEmpty())
        return ClientNameCaption;
    return captions().value(fieldName);
}

// The number, the name, the spare text fields, contact, phone and address are read by other
// windows.
void SetClientFieldCaption(const QString &fieldName, const QString &caption)
{
    // The number and name captions are stored twice, in the global string and in the table, and
    // the two must stay equal because the reader falls back from one to the other. Other fields go
    // to the table alone, where a new caption replaces the old one.
    if (fieldName == QLatin1String("CLIENT_ID"))
        ClientIdCaption = caption;
    else if (fieldName == QLatin1String("CLIENT_NAME"))
        ClientNameCaption = caption;
    captions().insert(fieldName, caption);
}

const TPartnerMember &ClientPartner()
{
    // The picker and the card keep a reference to this object, not a copy, so it has to outlive
    // their windows, which a function static does.
    static const TPartnerMember member = [] {
        TPartnerMember m;
        m.Stem = QStringLiteral("CLIENT");
        m.Word = u8("客户");
        m.Table = QStringLiteral("QX_CLIENT_TABLE");
        m.RegionTable = QStringLiteral("QX_CLIENT_REGION_TABLE");
        m.Fields = &ClientFieldMember;
        // The literals join into one string that is split at single blanks. The blank at the end
        // of each piece is needed: without it CLIENT_PHONE and CLIENT_PHONE_NEW would merge into
        // one unknown column, and a doubled blank would add an empty name.
        m.Columns = QString::fromLatin1(
            "CLIENT_RECORD_ID CLIENT_REGION_ID CLIENT_ID CLIENT_NAME CLIENT_RELATION_NAME CLIENT_PHONE "
            "CLIENT_PHONE_NEW CLIENT_ADD CLIENT_EMPLOYEE_NAME CLIENT_KIND_ID CLIENT_INTEGRAL "
            "CLIENT_TEXT_FIELD1 CLIENT_TEXT_FIELD2 CLIENT_TEXT_FIELD3 CLIENT_TEXT_FIELD4 "
            "CLIENT_TEXT_FIELD5 CLIENT_TEXT_FIELD6 CLIENT_TEXT_NOTE CLIENT_DATE_FIELD1 "
            "CLIENT_DATE_FIELD2 CLIENT_DATE_FIELD3 CLIENT_NUMBER_FIELD1 CLIENT_NUMBER_FIELD2 "
            "CLIENT_NUMBER_FIELD3 STATUS VERIFY_NAME VERIFY_DATE").split(QLatin1Char(' '));
        // These two flags make the card add the kind lookup and the points box, which rest on the
        // CLIENT_KIND_ID and CLIENT_INTEGRAL columns.
        m.WithKind = true;
        m.WithPoints = true;
        m.FormKey = QStringLiteral("ClientForm");
        m.RegisterCaption = u8("客户资料录入编辑窗口");
        m.RegisterLayoutTable = QStringLiteral("SYS_CLIENT_DBGRID_TABLE");
        m.PickerFormKey = QStringLiteral("SelectClientForm");
        m.PickerCaption = u8("客户选择编辑窗口");
        m.PickerLayoutTable = QStringLiteral("SYS_SELECT_CLIENT_TABLE");
        m.EditCaption = u8("客户资料录入编辑窗口");
        m.CardCaption = u8("客户资料显示窗口");
        m.RightsGroup = u8("产品销售管理");
        m.RightsProgram = u8("客户资料录入编辑");
        m.RegionRightsProgram = u8("客户区域资料录入编辑");
        // This is a key, not a label: the picker passes it to GetSettingFlag to learn whether
        // numbers are generated, so changing the text changes which setting is read.
        m.AutoNumberSetting = u8("客户资料管理");
        m.RegionTreeTexts = &ClientRegionTreeTexts;
        m.RegionTree = &ClientRegionTree;
        // Ends at WHERE on purpose, as do the three check statements further down: a condition has
        // to be appended before it can run.
        m.RegionCheckSql = "SELECT CLIENT_REGION_ID FROM QX_CLIENT_REGION_TABLE WHERE ";
        // The factories return the base type, so shared code can open client windows without
        // naming them; the spelled-out return type makes the conversion from the derived pointer
        // possible. The caller owns the result and must release it before the owner widget is
        // destroyed.
        m.MakeFieldSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            return std::make_unique<TSetClientFieldForm>(owner);
        };
        m.MakeEditWindow = [](QWidget *owner) -> std::unique_ptr<TEditPartnerForm> {
            return std::make_unique<TEditClientForm>(owner);
        };
        m.MakeRegionDialog = [](QWidget *owner) -> std::unique_ptr<TSetPartnerRegionForm> {
            return std::make_unique<TSetClientRegionForm>(owner);
        };
        m.AffairsSetting = u8("客户相关事物");
        m.ContactsSetting = u8("客户联系人员");
        // Addresses are stored instead of texts, so a title changed after this object was built is
        // still picked up.
        m.AffairsTitle = &ClientDemandTitle;
        m.ContactsTitle = &ClientTruckTitle;
        m.PaymentsModeSetting = u8("销售收款方式");
        m.FieldCaption = &ClientFieldCaption;
        // Passes on the captions of the listed fields and drops the rest. A new caption for
        // CLIENT_PHONE reaches ClientFieldCaption, while one for CLIENT_EMPLOYEE_NAME does not get
        // there by this route.
        m.PublishCaption = [](const QString &field, const QString &caption) {
            static const QStringList published = QString::fromLatin1(
                "CLIENT_ID CLIENT_NAME CLIENT_TEXT_FIELD1 CLIENT_TEXT_FIELD2 CLIENT_TEXT_FIELD3 "
                "CLIENT_TEXT_FIELD4 CLIENT_TEXT_FIELD5 CLIENT_TEXT_FIELD6 CLIENT_RELATION_NAME "
                "CLIENT_PHONE CLIENT_ADD").split(QLatin1Char(' '));
            if (published.contains(field))
                SetClientFieldCaption(field, caption);
        };
        m.NumberCheckSql = "SELECT CLIENT_ID FROM QX_CLIENT_TABLE WHERE ";
        m.NameCheckSql = "SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE ";
        m.RecordCheckSql = "SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE ";
        m.ChecksFromCaptions = true;
        m.PickerListsVerifier = false;
        m.RegionPath = &GetClientRegionPathName;
        m.RegionCondition = &ClientRegionLevelCondition;
        m.AskPhoneCondition = &AskClientPhoneCondition;
        m.TextFieldPicker = QStringLiteral("PickClientTextField");
        m.MakeRegionPicker = [](QWidget *owner) -> std::unique_ptr<TSelectCodeTreeForm> {
            return std::make_unique<TSelectClientRegionForm>(owner);
        };
        // Each entry pairs a table with the refusal shown when it still holds records of the
        // client. PickerUses below picks entries by position (payments, demands, trucks, sale
        // bills, gifts), so a new entry belongs at the end; inserted earlier, it would shift those
        // positions.
        m.Uses = {
            {QStringLiteral("QX_SELL_PAY_MONEY_TABLE"), u8("有给该客户的收款资料,不能删除该客户资料")},
            {QStringLiteral("QX_CLIENT_GIFT_TABLE"), u8("有该客户的礼品赠送资料,不能删除该客户资料")},
            {QStringLiteral("QX_SELL_MASTER_TABLE"), u8("有该客户产品销售单据,不能删除该客户资料")},
            {QStringLiteral("QX_CLIENT_DEMAND_TABLE"), u8("有该客户的%A资料,不能删除该客户资料")},
            {QStringLiteral("QX_CLIENT_TRUCK_TABLE"), u8("有该客户的%C资料,不能删除该客户资料")},
        };
        // The picker looks at the affairs and contacts before the sale bills; a client with
        // gifts stays as well (they would lose their client).
        m.PickerUses = {m.Uses[0], m.Uses[3], m.Uses[4], m.Uses[2], m.Uses[1]};
        m.QuotesTable = QStringLiteral("QX_CLIENT_ENDPRODUCT_TABLE");
        m.QuotesMessage = u8("该客户产品报价记录删除过程发生错误");
        m.QuotesAttachmentStem = QStringLiteral("CPQUOTE");
        m.ChangeLogTable = QStringLiteral("QX_CLIENT_CHANGE_TABLE");
        m.ChangeLogMessage = u8("该客户数据更改记录删除过程发生错误");
        m.DocumentsMessage = u8("该客户电子文档记录删除过程发生错误");
        m.PicturesMessage = u8("该客户图片文件记录删除过程发生错误");
        m.RegionCopies = {QStringLiteral("QX_SELL_PAY_MONEY_TABLE"), QStringLiteral("QX_SELL_MASTER_TABLE")};
        // An approval in the client's sale bills writes the client's points alone.
        m.MoneyColumns = {QStringLiteral("CLIENT_INTEGRAL")};
        m.EditHeight = 307;
        m.EditPanelHeight = 203;
        // The strip fills the bottom of the edit panel: 180 + 23 gives the 203 of EditPanelHeight,
        // so these three values change together.
        m.EditStripTop = 180;
        m.EditStripHeight = 23;
        // The six positions lie 76 apart.
        m.EditSecondRowLefts = {176, 252, 328, 404, 480, 556};
        // The card's height is the sum of its parts: heading 32, panel 206 and button panel 72
        // make 310. A new panel height needs the same change here.
        m.CardHeight = 310;
        m.CardPanelHeight = 206;
        using K = TPartnerStripKind;
        m.Strip = {
            {QStringLiteral("SpeedButton3"), K::DocumentsOrPictures, u8("相关电子资料"), 16, 70},
            {QStringLiteral("SpeedButton5"), K::Contacts, QString(), 124, 286},
            {QStringLiteral("SpeedButton7"), K::Affairs, QString(), 232, 394},
            {QStringLiteral("SpeedButton8"), K::Quotes, u8("产品销售报价"), 340, 502},
            {QStringLiteral("SpeedButton2"), K::Bills, u8("产品销售资料"), 448, 610},
            {QStringLiteral("SpeedButton1"), K::Payments, u8("销售收款资料"), 556, 0},
            {QStringLiteral("SpeedButton6"), K::Gifts, u8("礼品赠送资料"), 665, 178},
        };
        m.OpenGifts = &OpenClientGifts;
        m.BatchButton = true;
        // The picker's first-run rows put the first spare text field in slot 7, where the
        // register's put the kind.
        m.PickerDefaultRows = ClientFieldMember().DefaultRows;
        // This edits the picker's own copy, so the register's rows stay as they were. The row in
        // slot 7, CLIENT_KIND_NAME with width 20, becomes CLIENT_TEXT_FIELD1 with width 50 but
        // keeps the caption, the display width of 20 and the slot. Order is a double, yet
        // comparing it with 7 is exact because the rows are built from whole numbers.
        for (TFieldConfigRow &row : m.PickerDefaultRows)
            if (row.Order == 7)
                row = TFieldConfigRow{QStringLiteral("CLIENT_TEXT_FIELD1"), u8("客户类别"), u8("String"),
                                      50, 20, u8("DT"), u8("是"), 7};
        return m;
    }();
    return member;
}
