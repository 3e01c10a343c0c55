/*
 * Builds the four descriptors that turn one generic list window into the client's and the
 * provider's affair and contact lists, and hooks them into the program. Each descriptor is a
 * function-local static, begun by listMember and completed with its field configuration, edit
 * layout and settings window. At load time printKeys registers the print templates and installed
 * puts the openers on the partner registers' buttons. Both reach the descriptors through
 * functions, so whichever is asked for first is built on demand. The settings window at the end
 * serves both client lists and is told by a flag which one it edits.
 */
#include "subrecords/lists/members/SubrecordListMembers.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "fieldlayout/titles/SetListTitleFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/partners/members/PartnerMembers.h"
#include "report/template/FirstRunTemplates.h"
#include "subrecords/lists/SubrecordListFormUnit.h"

namespace {

// The arguments are not in the struct's order: find comes before the two widths here and after
// them in TFieldConfigRow. The initialiser is positional, so it has to follow the struct's member
// order.
TFieldConfigRow row(const char *field, const char *caption, const char *type, const char *find, int width,
                    int displayWidth, int order)
{
    return TFieldConfigRow{QString::fromLatin1(field), u8(caption), u8(type), width, displayWidth, u8(find),
                           QString(), double(order)};
}

// The affair list's first-use rows: a date, a name, a result and a note.
std::vector<TFieldConfigRow> affairRows()
{
    // The last number is the order: 1, 2 and 5 fall among the twenty ordinary slots of the edit
    // layout, so 5 opens its second row of four, and 21 is the separate note row.
    return {row("DEMAND_DATE_FIELD1", "事务日期", "Date", "D", 0, 10, 1),
            row("DEMAND_NAME", "事务名称", "String", "T", 160, 80, 2),
            row("DEMAND_TEXT_FIELD11", "处理结果", "String", "T", 160, 120, 5),
            row("DEMAND_TEXT_NOTE", "备注", "String", "T", 160, 120, 21)};
}

// The provider's affairs have no first-use rows of their own: they take the client's.
const TFieldMember &providerDemandFields()
{
    static const TFieldMember member = [] {
        // A copy is changed, so ProviderDemandFieldMember itself keeps its own rows for other
        // users.
        TFieldMember m = ProviderDemandFieldMember();
        m.DefaultRows = affairRows();
        m.ReadFailurePassesOn = true;
        return m;
    }();
    return member;
}

// The list is a template argument because MakeSubrecordEditMember takes a plain function pointer,
// which a lambda capturing the list could not become.
template <const TSubrecordListMember &(*List)()>
QString captionOf(const QString &fieldName)
{
    return List().TextFieldCaption(fieldName);
}

template <const TFieldMember &(*Fields)(), const TSubrecordListMember &(*List)()>
const TFieldMember &editFields()
{
    // Each pair of template arguments has its own static, so the four lists get four separate
    // layouts, each made at its first call and shared from then on.
    static const TFieldMember member = MakeSubrecordEditMember(Fields(), &captionOf<List>);
    return member;
}

template <const TSubrecordListMember &(*List)()>
std::unique_ptr<TSubrecordListForm> makeList(QWidget *owner)
{
    // Each call makes a new window that the caller owns; the descriptor it is given is a static
    // and outlives it.
    return std::make_unique<TSubrecordListForm>(List(), owner);
}

// Fills what the four lists have in common; the callers add the function pointers and the button
// flags. The caption pointers are only stored, not read, so this may run during static
// initialisation, and a caption changed later is seen through them.
TSubrecordListMember listMember(const char *owner, const char *stem, const char *table, const char *window,
                                const char *edit, const char *layout, const char *attachments,
                                const char *picker, QString *title, QString *id, QString *name)
{
    TSubrecordListMember m;
    m.OwnerStem = QString::fromLatin1(owner);
    m.Stem = QString::fromLatin1(stem);
    m.Table = QString::fromLatin1(table);
    m.WindowName = QString::fromLatin1(window);
    m.EditWindowName = QString::fromLatin1(edit);
    m.GridLayoutTable = QString::fromLatin1(layout);
    // DEMAND gives GDEMAND_SHOW_NAME. The owner is not part of it, so the client's and the
    // provider's list of one kind share the name.
    m.GridUpdateName = QStringLiteral("G") + m.Stem + QStringLiteral("_SHOW_NAME");
    m.AttachmentStem = QString::fromLatin1(attachments);
    m.PickerStem = QString::fromLatin1(picker);
    m.Title = title;
    m.IdCaption = id;
    m.NameCaption = name;
    // The stem alone decides the kind: DEMAND gives Affairs and a bar of 76, and anything else,
    // here TRUCK, gives Contacts and 72.
    const bool affairs = m.Stem == QLatin1String("DEMAND");
    m.Kind = affairs ? TPartnerStripKind::Affairs : TPartnerStripKind::Contacts;
    m.EditButtonBarHeight = affairs ? 76 : 72;
    return m;
}

// The first-run template of a list: the partner's number and name over the list's rows as its
// first-use layout shows them.
template <const TSubrecordListMember &(*List)()>
TReportKeyRegistrar firstRunTemplate(const TPartnerMember &(*partner)())
{
    // Both lambdas call List() and partner() themselves, so nothing is read from the descriptors
    // while the registrar's arguments are being made. The captured partner is a function pointer
    // held by value and stays good after this function returns.
    return TReportKeyRegistrar([] { return List().WindowName; }, [partner] {
        TReportKeyFields key;
        key.Fields = FirstRunPartnerMasterFields(partner());
        key.Fields << TPrintFields{QStringLiteral("STATUS"), u8("状态"), QStringLiteral("D"), false, true};
        for (const TFieldConfigRow &row : List().Fields().DefaultRows)
            key.Fields << TPrintFields{row.FieldName, row.DisplayName, QStringLiteral("D"), false, true};
        return key;
    });
}

const TReportKeyRegistrar printKeys[] = {
    firstRunTemplate<ClientDemandListMember>(&ClientPartner),
    firstRunTemplate<ClientTruckListMember>(&ClientPartner),
    firstRunTemplate<ProviderDemandListMember>(&ProviderPartner),
    firstRunTemplate<ProviderTruckListMember>(&ProviderPartner),
};

// The flag exists so that its initialiser runs when the program loads. The calls build all four
// descriptors at that moment, which is why their construction must not depend on the values of
// globals defined elsewhere.
const bool installed = [] {
    InstallSubrecordListOpener(ClientDemandListMember(), &makeList<ClientDemandListMember>);
    InstallSubrecordListOpener(ClientTruckListMember(), &makeList<ClientTruckListMember>);
    InstallSubrecordListOpener(ProviderDemandListMember(), &makeList<ProviderDemandListMember>);
    InstallSubrecordListOpener(ProviderTruckListMember(), &makeList<ProviderTruckListMember>);
    return true;
}();

} // namespace

const TFieldMember &ClientDemandFieldMember()
{
    // The lambda lets a const static be put together in steps; the language runs it once, at the
    // first call.
    static const TFieldMember member = [] {
        TFieldMember m = MakeSubrecordFieldMember({QStringLiteral("DEMAND"),
                                                   QStringLiteral("SYS_CLIENT_DEMAND_FIELD_TABLE"),
                                                   QStringLiteral("QX_C%1_TABLE"), 1, 4});
        m.DefaultRows = affairRows();
        m.ReadFailurePassesOn = true;
        return m;
    }();
    return member;
}

const TFieldMember &ClientTruckFieldMember()
{
    static const TFieldMember member = [] {
        // OK in any slot 1 to 20 moves the field's preview, as in the affair layout.
        TFieldMember m = MakeSubrecordFieldMember({QStringLiteral("TRUCK"),
                                                   QStringLiteral("SYS_CLIENT_TRUCK_FIELD_TABLE"),
                                                   QStringLiteral("QX_C%1_TABLE"), 1, 4});
        // The client's contacts start from the provider's contact rows, so a change to those rows
        // changes both lists.
        m.DefaultRows = ProviderTruckFieldMember().DefaultRows;
        m.ReadFailurePassesOn = true;
        return m;
    }();
    return member;
}

const TSubrecordListMember &ClientDemandListMember()
{
    static const TSubrecordListMember member = [] {
        TSubrecordListMember m = listMember("CLIENT", "DEMAND", "QX_CLIENT_DEMAND_TABLE", "SelectClientDemandForm",
                                            "EditClientDemandForm", "SYS_SELECT_CLIENT_DEMAND_TABLE", "CDEMAND",
                                            "PickClientDemandTextField", &ClientDemandTitle,
                                            &ClientDemandIdCaption, &ClientDemandNameCaption);
        m.Fields = &ClientDemandFieldMember;
        // Only the address is taken. The layout's captions come from ClientDemandListMember
        // itself, so building it here could re-enter this static before it is finished.
        m.EditFields = &editFields<ClientDemandFieldMember, ClientDemandListMember>;
        m.MakeSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            // The flag must agree with this descriptor: true edits the affair configuration, false
            // the contact one.
            return std::make_unique<TSetClientListFieldForm>(true, owner);
        };
        return m;
    }();
    return member;
}

const TSubrecordListMember &ClientTruckListMember()
{
    static const TSubrecordListMember member = [] {
        TSubrecordListMember m = listMember("CLIENT", "TRUCK", "QX_CLIENT_TRUCK_TABLE", "SelectClientTruckForm",
                                            "EditClientTruckForm", "SYS_SELECT_CLIENT_TRUCK_TABLE", "CTRUCK",
                                            "PickClientTruckTextField", &ClientTruckTitle, &ClientTruckIdCaption,
                                            &ClientTruckNameCaption);
        m.Fields = &ClientTruckFieldMember;
        m.EditFields = &editFields<ClientTruckFieldMember, ClientTruckListMember>;
        m.PictureWhileBrowsing = true;
        // This is the only one of the four lists that sets the flag; the provider's contacts set
        // PictureWhileBrowsing alone.
        m.LowerRowClosesUp = true;
        m.MakeSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            return std::make_unique<TSetClientListFieldForm>(false, owner);
        };
        return m;
    }();
    return member;
}

const TSubrecordListMember &ProviderDemandListMember()
{
    static const TSubrecordListMember member = [] {
        TSubrecordListMember m = listMember("PROVIDER", "DEMAND", "QX_PROVIDER_DEMAND_TABLE",
                                            "SelectProviderDemandForm", "EditProviderDemandForm",
                                            "SYS_SELECT_PROVIDER_DEMAND_TABLE", "PDEMAND",
                                            "PickProviderDemandTextField", &ProviderDemandTitle,
                                            &ProviderDemandIdCaption, &ProviderDemandNameCaption);
        // The local wrapper is used here and again for the edit layout, so that the list and its
        // edit window start from the same first-use rows. The provider's contacts need no wrapper
        // and use ProviderTruckFieldMember directly.
        m.Fields = &providerDemandFields;
        m.EditFields = &editFields<providerDemandFields, ProviderDemandListMember>;
        m.MakeSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            return std::make_unique<TSetProviderDemandFieldForm>(owner);
        };
        return m;
    }();
    return member;
}

const TSubrecordListMember &ProviderTruckListMember()
{
    static const TSubrecordListMember member = [] {
        TSubrecordListMember m = listMember("PROVIDER", "TRUCK", "QX_PROVIDER_TRUCK_TABLE",
                                            "SelectProviderTruckForm", "EditProviderTruckForm",
                                            "SYS_SELECT_PROVIDER_TRUCK_TABLE", "PTRUCK",
                                            "PickProviderTruckTextField", &ProviderTruckTitle,
                                            &ProviderTruckIdCaption, &ProviderTruckNameCaption);
        m.Fields = &ProviderTruckFieldMember;
        m.EditFields = &editFields<ProviderTruckFieldMember, ProviderTruckListMember>;
        m.PictureWhileBrowsing = true;
        m.MakeSettings = [](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
            return std::make_unique<TSetProviderTruckFieldForm>(owner);
        };
        return m;
    }();
    return member;
}

// The base class is constructed before m_affairs has a value, so its arguments are chosen from the
// parameter.
TSetClientListFieldForm::TSetClientListFieldForm(bool affairs, QWidget *owner)
    : TSetTitledFieldForm(affairs ? ClientDemandFieldMember() : ClientTruckFieldMember(),
                          affairs ? &ClientDemandTitle : &ClientTruckTitle, affairs, owner),
      m_affairs(affairs)
{
    setObjectName(affairs ? QStringLiteral("SetClientDemandFieldForm") : QStringLiteral("SetClientTruckFieldForm"));
}

std::unique_ptr<TSelectFieldForm> TSetClientListFieldForm::CreateFieldDialog()
{
    // The same choice as in the constructor, so that the slot dialog works on the configuration
    // the window shows.
    auto dialog = std::make_unique<TSelectFieldForm>(m_affairs ? ClientDemandFieldMember() : ClientTruckFieldMember(),
                                                     this);
    dialog->setObjectName(m_affairs ? QStringLiteral("SelectClientDemandFieldForm")
                                    : QStringLiteral("SelectClientTruckFieldForm"));
    return dialog;
}

// The title dialog does not look at m_affairs: one class serves both client lists.
std::unique_ptr<TSetListTitleForm> TSetClientListFieldForm::CreateTitleDialog()
{
    // Made without an owner, as the provider lists' title dialog.
    return std::make_unique<TSetClientTitleNameForm>(nullptr);
}
