/*
 * Holds the fixed tables that describe each kind of attachment (documents or pictures) an owner
 * kind can have, and builds names, captions and heading lines from them. A stem such as "CLIENT"
 * is the shared key: it finds the owner row, finds the member rows together with the kind, and
 * forms part of the attachment table's name. Both tables are built on first use and never change
 * afterwards, so the references and pointers handed out stay usable for the rest of the run.
 * Captions are held as addresses of the caption variables and read at each call, so a heading or
 * window title follows the caption's current text.
 */
#include "attachments/members/AttachmentMembers.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXStockUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Utf8.h"

namespace {

using P = THeadingPart;
using K = TAttachmentKind;
using S = THeadingStyle;

// Takes the parts by value so that callers can pass a braced list or move a vector in. The
// separator is copied into the heading, and two spaces apply unless the caller gives another.
THeading joined(std::vector<P> parts, const char *separator = "  ")
{
    return THeading{std::move(parts), QString::fromLatin1(separator)};
}

// Code and name of a partner, then the sub-record's number or, failing that, its name.
std::vector<P> withSubRecord(const QString *partnerId, const QString *partnerName,
                             const QString *subId, const QString *subName)
{
    // Texts 3 and 4 are one group of alternatives, tried in this order, and each needs both its
    // caption and its text. With captions Id, Name, No, Contact and texts "P1", "Acme", "", "Van",
    // part 3 fails and the line ends in "Contact:Van"; with "7" as third text it ends in "No:7"
    // and the name is left out.
    return {{partnerId, 1}, {partnerName, 2}, {subId, 3, P::BothSet, true},
            {subName, 4, P::BothSet, true}};
}

// Null captions leave the bare texts without a colon: "E7" and "Li" give "E7 Li".
THeading employee() { return joined({{nullptr, 1}, {nullptr, 2}}, " "); }
THeading product()
{
    // The third part depends on its caption, not its text: a blank caption removes it, where an
    // unconditional part would leave a bare ":text". With the caption set, an empty text still
    // shows the caption and colon.
    return joined({{&ProductIdCaption, 1}, {&ProductNameCaption, 2},
                   {&ProductStandardCaption, 3, P::CaptionSet}});
}
THeading quote(const QString *partnerName, const char *separator = "  ")
{
    // Callers pass the partner's name as text 1 and the product's name as text 2. The separator is
    // a parameter because the document rows of both quote stems use three spaces in their second
    // heading.
    return joined({{partnerName, 1}, {&ProductNameCaption, 2}}, separator);
}
// Same first two texts as in withSubRecord, so a list of sub-record texts also works here: the
// texts after the second are simply not read.
THeading partner(const QString *id, const QString *name) { return joined({{id, 1}, {name, 2}}); }
// A null partnerName means the bill kind has no partner at all, as for INTO_OUT. That differs from
// a partner whose text is empty, which is decided each time the heading is built.
THeading bill(const QString *id, const QString *date, const QString *partnerName)
{
    // The partner has to be text 3, after number and date. The part is added only for a real
    // caption address, since a part with a null caption would show its text without a label.
    std::vector<P> parts{{id, 1}, {date, 2}};
    if (partnerName)
        parts.push_back({partnerName, 3, P::TextSet});
    return joined(std::move(parts));
}
THeading payment(const QString *partnerName, const QString *date)
{
    // The partner drops out when its text is empty, but the date keeps its number 2, so callers
    // still pass an empty first text rather than shifting the date forward.
    return joined({{partnerName, 1, P::TextSet}, {date, 2}});
}

// Rows are filled by position, and several neighbouring fields share a type, so two swapped
// strings or flags would still compile. Each stem with both kinds lists its document before its
// picture, and MembersOf hands them out in that order. The short codes repeat ("SEF" for STOCK and
// SELL, "F" for EMPLOYEE documents and INTO_OUT), so a code does not identify a row; stem and kind
// do.
std::vector<TAttachmentMember> makeMembers()
{
    // Passed as the second heading by the rows that have no different one of their own.
    const THeading same;
    // A typed null for the rows whose window captions are complete as written. The other rows pass
    // the address of a title that is put in front of the caption when it is asked for.
    const QString *none = nullptr;
    return {
        // Employees, products and quotes.
        {"EMPLOYEE", K::Document, none, u8("员工电子文档保存浏览窗口"), u8("员工电子文档保存窗口"), "F",
         "SYS_SELECT_EMPLOYEE_FILE_TABLE", "SelectClientFileForm", false, false, employee(), same,
         u8("没有员工电子文档资料"), false, false, false, 4, S::Design, 177},
        {"EMPLOYEE", K::Picture, none, u8("员工图片资料保存浏览窗口"), u8("员工图片保存窗口"), "G",
         "SYS_SELECT_EMPLOYEE_PICTURE_TABLE", "SelectEmployeePictureForm", false, true, employee(), same,
         u8("没有员工图片资料"), false, false, false, 4, S::Design, 177},
        {"ENDPRODUCT", K::Document, none, u8("产品电子文档保存浏览窗口"), u8("产品电子文档保存窗口"), "I",
         "SYS_SELECT_ENDPRODUCT_FILE_TABLE", "SelectEndproductFileForm", true, true, product(), same,
         u8("没有产品电子文档资料"), false, false, false, 5, S::Design, 177},
        {"ENDPRODUCT", K::Picture, none, u8("产品图片保存浏览窗口"), u8("产品图片保存窗口"), "H",
         "SYS_SELECT_ENDPRODUCT_PICTURE_TABLE", "SelectEndproductPictureForm", true, true, product(), same,
         u8("没有产品图片资料"), false, false, false, 4, S::Design, 177},
        {"PROVIDER_PQUOTE", K::Document, none, u8("供货厂商产品电子文档保存浏览窗口"), u8("报价产品电子文档保存窗口"), "PEF",
         "SYS_SELECT_PROVIDER_FILE_TABLE", "SelectProviderEndproductFileForm", true, true,
         quote(&ProviderNameCaption), quote(&ProviderNameCaption, "   "), u8("没有产品电子文档资料"),
         false, false, false, 5, S::Design, 177},
        {"PROVIDER_PQUOTE", K::Picture, none, u8("报价产品图片保存浏览窗口"), u8("供货厂商产品图片保存窗口"), "PEP",
         "SYS_SELECT_PROVIDER_PICTURE_TABLE", "SelectProviderEndproductPictureForm", true, true,
         quote(&ProviderNameCaption), same, u8("没有图片资料"), false, false, false, 4, S::Design, 177},
        {"CPQUOTE", K::Document, none, u8("报价产品电子文档保存浏览窗口"), u8("报价产品电子文档保存窗口"), "CEF",
         "SYS_SELECT_CLIENT_FILE_TABLE", "SelectClientEndproductFileForm", true, true,
         quote(&ClientNameCaption), quote(&ClientNameCaption, "   "), u8("没有产品电子文档资料"),
         false, false, false, 5, S::Design, 177},
        {"CPQUOTE", K::Picture, none, u8("报价产品图片保存浏览窗口"), u8("报价产品图片保存窗口"), "CEP",
         "SYS_SELECT_CLIENT_PICTURE_TABLE", "SelectClientEndproductPictureForm", true, true,
         quote(&ClientNameCaption), same, u8("没有图片资料"), false, false, false, 4, S::Design, 177},
        // Providers and their contact and affair rows.
        {"PROVIDER", K::Document, none, u8("供货厂商电子文档保存浏览窗口"), u8("厂商电子文档保存窗口"), "",
         "SYS_SELECT_PROVIDER_FILE_TABLE", "SelectProviderFileForm", true, true,
         partner(&ProviderIdCaption, &ProviderNameCaption), same, u8("没有电子文档资料"), true, false,
         false, 5, S::Inset13, 177},
        {"PROVIDER", K::Picture, none, u8("供货厂商图片保存浏览窗口"), u8("厂商图片保存窗口"), "PP",
         "SYS_SELECT_PROVIDER_PICTURE_TABLE", "SelectClientFileForm", true, true,
         partner(&ProviderIdCaption, &ProviderNameCaption), same, u8("没有图片资料"), true, false, false,
         4, S::Inset13, 177},
        {"PTRUCK", K::Document, &ProviderTruckTitle, u8("电子文档保存浏览窗口"), u8("电子文档保存窗口"), "PTF",
         "SYS_SELECT_PTRUCK_FILE_TABLE", "SelectProviderTruckFileForm", true, true,
         joined(withSubRecord(&ProviderIdCaption, &ProviderNameCaption, &ProviderTruckIdCaption,
                              &ProviderTruckNameCaption)),
         partner(&ProviderIdCaption, &ProviderNameCaption), QString(), false, true, false, 5,
         S::Inset12, 177},
        {"PTRUCK", K::Picture, &ProviderTruckTitle, u8("图片保存浏览窗口"), u8("图片保存窗口"), "PTP",
         "SYS_SELECT_PROVIDER_PICTURE_TABLE", "SelectProviderTruckPictureForm", true, true,
         joined(withSubRecord(&ProviderIdCaption, &ProviderNameCaption, &ProviderTruckIdCaption,
                              &ProviderTruckNameCaption)),
         same, u8("没有图片资料"), false, true, false, 4, S::Inset13, 177},
        {"PDEMAND", K::Document, &ProviderDemandTitle, u8("电子文档保存浏览窗口"), u8("电子文档保存窗口"), "PDF",
         "SYS_SELECT_PDEMAND_FILE_TABLE", "SelectProviderDemandFileForm", true, true,
         joined(withSubRecord(&ProviderIdCaption, &ProviderNameCaption, &ProviderDemandIdCaption,
                              &ProviderDemandNameCaption)),
         partner(&ProviderIdCaption, &ProviderNameCaption), QString(), false, true, false, 5,
         S::Inset12, 177},
        {"PDEMAND", K::Picture, &ProviderDemandTitle, u8("图片保存浏览窗口"), u8("图片保存窗口"), "PDP",
         "SYS_SELECT_PROVIDER_PICTURE_TABLE", "SelectProviderDemandPictureForm", true, true,
         joined(withSubRecord(&ProviderIdCaption, &ProviderNameCaption, &ProviderDemandIdCaption,
                              &ProviderDemandNameCaption)),
         same, u8("没有图片资料"), false, true, false, 4, S::Inset13, 177},
        // Clients and their contact and affair rows.
        {"CLIENT", K::Document, none, u8("客户电子文档保存浏览窗口"), u8("客户电子文档保存窗口"), "A",
         "SYS_SELECT_CLIENT_FILE_TABLE", "SelectClientFileForm", true, true,
         partner(&ClientIdCaption, &ClientNameCaption), same, u8("没有客户电子文档资料"), false, false,
         false, 5, S::Inset13, 177},
        {"CLIENT", K::Picture, none, u8("客户图片保存浏览窗口"), u8("客户图片保存窗口"), "B",
         "SYS_SELECT_CLIENT_PICTURE_TABLE", "SelectClientFileForm", true, true,
         partner(&ClientIdCaption, &ClientNameCaption), same, u8("没有图片资料"), false, false, false, 4,
         S::Inset13, 177},
        {"CTRUCK", K::Document, &ClientTruckTitle, u8("电子文档保存浏览窗口"), u8("电子文档保存窗口"), "CTF",
         "SYS_SELECT_PTRUCK_FILE_TABLE", "SelectClientTruckFileForm", true, true,
         joined(withSubRecord(&ClientIdCaption, &ClientNameCaption, &ClientTruckIdCaption,
                              &ClientTruckNameCaption)),
         partner(&ClientIdCaption, &ClientNameCaption), QString(), false, true, false, 5, S::Inset12, 177},
        {"CTRUCK", K::Picture, &ClientTruckTitle, u8("图片保存浏览窗口"), u8("图片保存窗口"), "CTP",
         "SYS_SELECT_CLIENT_PICTURE_TABLE", "SelectClientTruckPictureForm", true, true,
         joined(withSubRecord(&ClientIdCaption, &ClientNameCaption, &ClientTruckIdCaption,
                              &ClientTruckNameCaption)),
         same, u8("没有图片资料"), false, true, false, 4, S::Inset13, 177},
        {"CDEMAND", K::Document, &ClientDemandTitle, u8("电子文档保存浏览窗口"), u8("电子文档保存窗口"), "C",
         "SYS_SELECT_PTRUCK_FILE_TABLE", "SelectClientFileForm", true, true,
         joined({{&ClientDemandIdCaption, 3}, {&ClientIdCaption, 1}, {&ClientNameCaption, 2}}), same,
         QString(), false, true, false, 5, S::Inset12, 177},
        {"CDEMAND", K::Picture, &ClientDemandTitle, u8("图片保存浏览窗口"), u8("图片保存窗口"), "CDP",
         "SYS_SELECT_CLIENT_PICTURE_TABLE", "SelectClientDemandPictureForm", true, true,
         joined(withSubRecord(&ClientIdCaption, &ClientNameCaption, &ClientDemandIdCaption,
                              &ClientDemandNameCaption)),
         same, u8("没有图片资料"), false, true, false, 4, S::Inset13, 177},
        // Bills, payments and receipts.
        {"STOCK", K::Document, none, u8("产品采购单电子文档保存浏览窗口"), u8("产品采购单电子文档保存窗口"), "SEF",
         "SYS_SELECT_STOCK_FILE_TABLE", "SelectStockEndproductFileForm", true, true,
         bill(&StockBillIdCaption, &StockBillDateCaption, &ProviderNameCaption), same,
         u8("没有单据电子文档资料"), false, false, false, 5, S::Inset12, 183, 0},
        {"STOCK_MONEY", K::Document, none, u8("产品采购付款相关电子文档保存浏览窗口"),
         u8("产品采购付款相关电子文档保存窗口"), "SMF", "SYS_SELECT_STOCK_FILE_TABLE",
         "SelectStockEndproductFileForm", true, true, payment(&ProviderNameCaption, &StockPayDateCaption),
         same, u8("没有电子文档资料"), false, false, true, 5, S::Inset12, 183, 0},
        {"SELL", K::Document, none, u8("产品销售单电子文档保存浏览窗口"), u8("产品销售单电子文档保存窗口"), "SEF",
         "SYS_SELECT_SELL_FILE_TABLE", "SelectSellEndproductFileForm", true, true,
         bill(&SellBillIdCaption, &SellBillDateCaption, &ClientNameCaption), same,
         u8("没有单据电子文档资料"), false, false, false, 5, S::Inset12, 183, 0},
        {"SELL_MONEY", K::Document, none, u8("产品销售收款相关电子文档保存浏览窗口"),
         u8("产品销售收款相关电子文档保存窗口"), "SMF", "SYS_SELECT_SELL_FILE_TABLE",
         "SelectSellEndproductFileForm", true, true, payment(&ClientNameCaption, &SellPayDateCaption),
         same, u8("没有电子文档资料"), false, false, true, 5, S::Inset12, 183, 0},
        {"INTO_OUT", K::Document, none, u8("产品入出库单据相关电子文档保存浏览窗口"), u8("物质电子文档保存窗口"), "F",
         "SYS_SELECT_INTO_OUT_FILE_TABLE", "SelectIntoOutEndproductFile", true, true,
         bill(&IntoOutBillIdCaption, &IntoOutBillDateCaption, nullptr), same,
         u8("没有单据电子文档资料"), false, false, false, 5, S::Design, 177},
    };
}

} // namespace

// Walks the parts in display order, which need not be the order of the texts: the CDEMAND document
// heading asks for text 3 first, so "C1", "Li", "D5" come out as D5, C1, Li. Hidden parts add no
// piece, so no stray separators appear, and a heading with nothing to show is empty.
QString THeading::Build(const QStringList &texts) const
{
    QStringList pieces;
    bool alternativeTaken = false;
    for (const THeadingPart &p : Parts) {
        // An ordinary part ends a run of alternatives, even when it is itself hidden, so a later
        // run can again show one part.
        if (!p.Alternative)
            alternativeTaken = false;
        // Text numbers count from 1. A number outside the list gives an empty text, so a caller
        // may pass fewer texts than the heading names; the part's condition then decides whether
        // it shows.
        const QString text = p.Text >= 1 && p.Text <= texts.size() ? texts[p.Text - 1] : QString();
        // A null caption counts as empty, so the conditions that need a caption hide such a part.
        const QString caption = p.Caption ? *p.Caption : QString();
        bool shown = true;
        switch (p.Condition) {
        case THeadingPart::Always: break;
        case THeadingPart::TextSet: shown = !text.isEmpty(); break;
        case THeadingPart::CaptionSet: shown = !caption.isEmpty(); break;
        case THeadingPart::BothSet: shown = !text.isEmpty() && !caption.isEmpty(); break;
        }
        if (p.Alternative) {
            // A hidden alternative does not use up the run, which is what lets the next one stand
            // in for it.
            if (alternativeTaken || !shown)
                continue;
            alternativeTaken = true;
        } else if (!shown) {
            continue;
        }
        // The colon depends on the caption's address being there, not on its text.
        pieces << (p.Caption ? caption + QLatin1Char(':') + text : text);
    }
    return pieces.join(Separator);
}

// One row per stem used in the member table; a new stem needs a row here too, or Owner() throws
// for its members. Key column names repeat across owners (TRUCK_RECORD_ID for PTRUCK and CTRUCK,
// BILL_RECORD_ID for the bills), so a column means something only together with its table. Rows
// that stop after the fifth value take the struct's default for the rest.
const std::vector<TAttachmentOwner> &AttachmentOwners()
{
    static const std::vector<TAttachmentOwner> owners = {
        {"EMPLOYEE", "EMPLOYEE_RECORD_ID", "QX_EMPLOYEE_TABLE", "EMPLOYEE_RECORD_ID", true},
        {"ENDPRODUCT", "ENDPRODUCT_RECORD_ID", "BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_RECORD_ID", true},
        {"PROVIDER_PQUOTE", "PROVIDER_QUOTE_ID", "QX_PROVIDER_ENDPRODUCT_TABLE", "PROVIDER_QUOTE_ID", true},
        {"CPQUOTE", "CLIENT_QUOTE_ID", "QX_CLIENT_ENDPRODUCT_TABLE", "CLIENT_QUOTE_ID", true},
        {"PROVIDER", "PROVIDER_RECORD_ID", "QX_PROVIDER_TABLE", "PROVIDER_RECORD_ID", true, false},
        {"PTRUCK", "TRUCK_RECORD_ID", "QX_PROVIDER_TRUCK_TABLE", "TRUCK_RECORD_ID", true, false},
        {"PDEMAND", "DEMAND_RECORD_ID", "QX_PROVIDER_DEMAND_TABLE", "DEMAND_RECORD_ID", true, false},
        {"CLIENT", "CLIENT_RECORD_ID", "QX_CLIENT_TABLE", "CLIENT_RECORD_ID", true, false},
        {"CTRUCK", "TRUCK_RECORD_ID", "QX_CLIENT_TRUCK_TABLE", "TRUCK_RECORD_ID", true, false},
        {"CDEMAND", "DEMAND_RECORD_ID", "QX_CLIENT_DEMAND_TABLE", "DEMAND_RECORD_ID", true, false},
        {"STOCK", "BILL_RECORD_ID", "QX_STOCK_MASTER_TABLE", "BILL_RECORD_ID", false},
        {"SELL", "BILL_RECORD_ID", "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID", false},
        {"STOCK_MONEY", "STOCK_PAY_RECORD_ID", "QX_STOCK_PAY_MONEY_TABLE", "STOCK_PAY_RECORD_ID", false},
        {"SELL_MONEY", "SELL_PAY_RECORD_ID", "QX_SELL_PAY_MONEY_TABLE", "SELL_PAY_RECORD_ID", false},
        {"INTO_OUT", "BILL_RECORD_ID", "QX_ENDPRODUCT_MASTER_TABLE", "BILL_RECORD_ID", false},
    };
    return owners;
}

const std::vector<TAttachmentMember> &AttachmentMembers()
{
    // Only caption addresses are stored here, so the table may be built before the captions
    // receive their final texts.
    static const std::vector<TAttachmentMember> members = makeMembers();
    return members;
}

// The match is exact, including case. An unknown stem raises, since a reference has no way to say
// "none".
const TAttachmentOwner &AttachmentOwner(const QString &stem)
{
    for (const TAttachmentOwner &o : AttachmentOwners())
        if (o.Stem == stem)
            return o;
    throw Exception(QStringLiteral("No attachment owner ") + stem);
}

// Not every stem has both kinds: STOCK with Picture raises, because the bill and payment stems
// list documents only. Use MembersOf to take whatever kinds exist.
const TAttachmentMember &AttachmentMember(const QString &stem, TAttachmentKind kind)
{
    for (const TAttachmentMember &m : AttachmentMembers())
        if (m.Stem == stem && m.Kind == kind)
            return m;
    throw Exception(QStringLiteral("No attachment member ") + stem);
}

// Unlike the single lookups this does not raise: an unknown stem gives an empty list. CLIENT gives
// two entries, document first, and SELL gives one. The pointers lead into the static table, so the
// caller must not delete them.
std::vector<const TAttachmentMember *> MembersOf(const QString &stem)
{
    std::vector<const TAttachmentMember *> out;
    for (const TAttachmentMember &m : AttachmentMembers())
        if (m.Stem == stem)
            out.push_back(&m);
    return out;
}

const TAttachmentOwner &TAttachmentMember::Owner() const { return AttachmentOwner(Stem); }

// The stem is part of a real table name: CLIENT gives QX_CLIENT_MASTER_FILE_TABLE for documents
// and QX_CLIENT_MASTER_PICTURE_TABLE for pictures. Renaming a stem therefore points its rows at
// another table.
QString TAttachmentMember::Table() const
{
    return QStringLiteral("QX_") + Stem + (IsPicture() ? QStringLiteral("_MASTER_PICTURE_TABLE")
                                                       : QStringLiteral("_MASTER_FILE_TABLE"));
}

// The column names carry the kind but not the stem, so the attachment tables of one kind share
// them: FILE_RECORD_ID or PICTURE_RECORD_ID, for instance. A kind other than Picture is treated as
// a document.
static QString columnPrefix(TAttachmentKind k)
{
    return k == TAttachmentKind::Picture ? QStringLiteral("PICTURE_") : QStringLiteral("FILE_");
}

QString TAttachmentMember::IdColumn() const { return columnPrefix(Kind) + QStringLiteral("RECORD_ID"); }
QString TAttachmentMember::TitleColumn() const { return columnPrefix(Kind) + QStringLiteral("TITLE_NAME"); }
QString TAttachmentMember::OrderColumnName() const { return columnPrefix(Kind) + QStringLiteral("ORDER"); }

QString TAttachmentMember::ListWindowCaption() const
{
    // The title is read at each call, so a window opened after the title changes shows the new
    // one.
    return CaptionTitle ? *CaptionTitle + ListCaption : ListCaption;
}

QString TAttachmentMember::StoreWindowCaption() const
{
    return CaptionTitle ? *CaptionTitle + StoreCaption : StoreCaption;
}

// Rows with a fixed prompt return it unchanged. The document rows of PTRUCK, PDEMAND, CTRUCK and
// CDEMAND leave it empty, because their wording contains the sub-record's title, which is known
// only at the time of the call.
QString TAttachmentMember::EditPromptOnEmpty() const
{
    if (!EmptyEditPrompt.isEmpty())
        return EmptyEditPrompt;
    // The built wording speaks of documents, so a picture row has to bring its own prompt, as each
    // one in the table does.
    return QStringLiteral("没有") + (CaptionTitle ? *CaptionTitle : QString()) + QStringLiteral("电子文档资料");
}
