#pragma once
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerMemberUnit.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TSetFieldForm;
class TSubrecordListForm;

// A user-titled sub-record list of a partner: the client's and the provider's contacts
// ("TRUCK") and affairs ("DEMAND"). One list window, one edit window; what differs between
// the four is told here, and the members live in subrecords/lists/members.
struct TSubrecordListMember
{
    QString OwnerStem;       // "CLIENT": the owning partner's column prefix
    QString Stem;            // "DEMAND": the row's column prefix
    QString Table;           // "QX_CLIENT_DEMAND_TABLE"
    QString WindowName;      // "SelectClientDemandForm"
    QString EditWindowName;  // "EditClientDemandForm"
    QString GridLayoutTable; // "SYS_SELECT_CLIENT_DEMAND_TABLE"
    QString GridUpdateName;  // "GDEMAND_SHOW_NAME": the row written for each user after a layout change
    QString AttachmentStem;  // "CDEMAND"
    QString PickerStem;      // "PickClientDemandTextField": the remembered values of a spare text column
    QString *Title = nullptr;       // &ClientDemandTitle
    QString *IdCaption = nullptr;   // &ClientDemandIdCaption
    QString *NameCaption = nullptr; // &ClientDemandNameCaption
    TPartnerStripKind Kind = TPartnerStripKind::Affairs;
    // The configuration (table, kinds, default rows) as the settings window lays it out, and
    // the edit window's layout of the same rows.
    const TFieldMember &(*Fields)() = nullptr;
    const TFieldMember &(*EditFields)() = nullptr;
    // The field layout window ("设置").
    std::unique_ptr<TSetFieldForm> (*MakeSettings)(QWidget *owner) = nullptr;
    // The edit window's button bar (the slot area above it is 232 less).
    int EditButtonBarHeight = 76;
    // The contact lists: "图片资料" is usable only while browsing, as "设置" and "电子文档"
    // are (the affair lists leave it on).
    bool PictureWhileBrowsing = false;
    // The client contact list: without "设置" the rest of the lower button row moves left into
    // its place (the other lists leave the gap).
    bool LowerRowClosesUp = false;

    QString Column(const char *tail) const { return Stem + QString::fromLatin1(tail); }
    QString OwnerKey() const { return OwnerStem + QStringLiteral("_RECORD_ID"); }
    QString RecordKey() const { return Column("_RECORD_ID"); }
    QString NumberColumn() const { return Column("_ID"); }
    QString NameColumn() const { return Column("_NAME"); }
    // The 32 columns of the table, in table order.
    QStringList Columns() const;
    // The configured caption of a spare text column as last loaded (program-wide, empty until
    // a list of this member loaded a row of it).
    QString TextFieldCaption(const QString &fieldName) const;
    void PublishCaption(const QString &fieldName, const QString &caption) const;
};

// The edit window's layout of a sub-record configuration: five rows of four slots from
// (63, 10), 20 apart, and the note row 21 at (63, 110), 738 wide, lifted into empty rows.
TFieldMember MakeSubrecordEditMember(const TFieldMember &settings, QString (*caption)(const QString &));

// The partner register's strip button of the member's kind (stem OwnerStem) opens `make`'s
// window on the register's current partner, with the register's rights and print fields;
// the button takes the list's title again when the window closes.
void InstallSubrecordListOpener(const TSubrecordListMember &member,
                                std::unique_ptr<TSubrecordListForm> (*make)(QWidget *owner));
