/*
 * Supplies the column names and captions that a sub-record list is built from, derives the edit
 * window's layout from the settings layout, and hooks the list onto the partner register. The list
 * form reads Columns for its SQL and publishes configured captions here, where pickers and
 * messages read them back. The installed opener copies the partner's identity into a new list
 * window, lends it the register's query and print fields, and runs it modally.
 */
#include "subrecords/lists/SubrecordListMemberUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/partners/PartnerFormUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"

#include <QHash>
#include <QPushButton>

namespace {

// The captions of the spare text columns, by member and column ("CDEMAND/DEMAND_TEXT_FIELD1").
QHash<QString, QString> &textCaptions()
{
    // One table serves the whole program and is made at first use. Its captions outlive the list
    // window that published them.
    static QHash<QString, QString> captions;
    return captions;
}

} // namespace

// Gives 4 + 4 + 12 + 1 + 4 + 7 = 32 names. The list's INSERT, UPDATE and SELECT are all built from
// this, so a name added here must exist in every member's table.
QStringList TSubrecordListMember::Columns() const
{
    QStringList c{OwnerKey(), RecordKey(), NumberColumn(), NameColumn()};
    for (int i = 1; i <= 4; ++i)
        c << Column("_DATE_FIELD") + QString::number(i);
    for (int i = 1; i <= 12; ++i)
        c << Column("_TEXT_FIELD") + QString::number(i);
    c << Column("_TEXT_NOTE");
    for (int i = 1; i <= 4; ++i)
        c << Column("_NUMBER_FIELD") + QString::number(i);
    for (const char *f : {"STATUS", "VERIFY_NAME", "VERIFY_DATE", "EDIT_NAME", "EDIT_DATE", "CREATE_NAME",
                          "CREATE_DATE"})
        c << QString::fromLatin1(f);
    return c;
}

QString TSubrecordListMember::TextFieldCaption(const QString &fieldName) const
{
    if (fieldName == NumberColumn())
        return *IdCaption;
    if (fieldName == NameColumn())
        return *NameCaption;
    // A column with no published caption gives an empty string. AttachmentStem is part of the key,
    // so members with equal column names keep separate captions.
    return textCaptions().value(AttachmentStem + QLatin1Char('/') + fieldName);
}

// Writes through the member's caption pointers, which is why it can be const and still change what
// every reader of them sees. Captions of date, number and note columns match no branch and are not
// kept.
void TSubrecordListMember::PublishCaption(const QString &fieldName, const QString &caption) const
{
    if (fieldName == NumberColumn())
        *IdCaption = caption;
    else if (fieldName == NameColumn())
        *NameCaption = caption;
    else if (fieldName.startsWith(Column("_TEXT_FIELD")))
        textCaptions()[AttachmentStem + QLatin1Char('/') + fieldName] = caption;
}

TFieldMember MakeSubrecordEditMember(const TFieldMember &settings, QString (*caption)(const QString &))
{
    TFieldMember m = settings;
    // Starts from a default grid, so nothing set on the settings grid carries over except through
    // the lines below; the rest of the member is a copy.
    m.Grid = TSlotGrid{};
    m.Grid.FirstFreeSlot = 1;
    m.Grid.WidenRows = 4;
    m.Grid.WidenOnlyOverEmpty = true;
    // The labels of the lower two rows end a pixel further left in columns 1, 3 and 4.
    m.Grid.LabelRights = TSlotGrid::LowerRowLabelRights(false);
    m.PreviewGrid = settings.PreviewGrid;
    for (TFixedField &f : m.FixedFields) {
        f.Top = 110;
        f.Width = 738;
        f.WideRow = true;
        f.PlacedOnly = true;
    }
    // Text controls widen over the empty slots to their right; dates and numbers do not. The
    // note goes where its row's slot says, 1 to 21 (21: the note row); in no slot it stays
    // out of view.
    for (TFieldPlacer &p : m.Placers) {
        // A control with a fixed place becomes an ordinary slot control that may stand in any slot
        // from 1 to 21, at the full width of 738.
        if (p.AtFixedPlace) {
            p.AtFixedPlace = false;
            p.Width = 738;
            p.FirstSlot = 1;
            p.LastSlot = 21;
        }
        // Set afresh for each placer, so the value copied from the settings does not count.
        p.Recorded = p.Control == TFieldControlKind::Plain || p.Control == TFieldControlKind::ValueList;
    }
    m.MoveWideRows = true;
    m.FieldCaption = caption;
    return m;
}

void InstallSubrecordListOpener(const TSubrecordListMember &member,
                                std::unique_ptr<TSubrecordListForm> (*make)(QWidget *owner))
{
    // The member is captured by reference and must live as long as the installed opener; the maker
    // is a plain function pointer and is copied.
    InstallPartnerStripOpener(member.OwnerStem, member.Kind, [&member, make](TPartnerForm &partners,
                                                                             QPushButton *button) {
        if (!partners.Query->Active() || partners.Query->IsEmpty()) {
            ShowPrompt(partners.Partner.Say("没有客户记录,不能有") + *member.Title + u8("资料"));
            return;
        }
        struct TBack
        {
            TPartnerForm &partners;
            QPushButton *button;
            const TSubrecordListMember &member;
            // Runs on return and on an exception. It is declared before the window, so the window
            // is destroyed first and the button comes back only then, with the title as the
            // settings may have left it.
            ~TBack()
            {
                button->setText(*member.Title);
                button->setEnabled(true);
            }
        } back{partners, button, member};
        // Keeps a second click from opening another list while this one is up.
        button->setEnabled(false);
        std::unique_ptr<TSubrecordListForm> window = make(nullptr);
        const TPartnerMember &p = partners.Partner;
        window->OwnerRecordId = partners.Query->FieldByName(p.RecordKey())->AsString();
        window->OwnerId = partners.Query->FieldByName(p.NumberColumn())->AsString();
        window->OwnerName = partners.Query->FieldByName(p.NameColumn())->AsString();
        window->OwnerPrintFields = &partners.PartnerPrintFields;
        // Rows and print fields are lent, not copied, so the register has to outlive the window;
        // the modal exec below returns before this scope ends.
        window->OwnerRows = partners.Query;
        window->OwnerBinding = p.FormKey + QStringLiteral(".Query");
        window->TitleButton = button;
        window->Rights = partners.Rights;
        ForceFocus(window.get());
        window->exec();
    });
}
