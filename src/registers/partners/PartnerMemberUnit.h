#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "report/runtime/ReportRunTime.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TSelectCodeTreeForm;
class TSetFieldForm;
class TQXQuery;
class TEditPartnerForm;
class TSetPartnerRegionForm;
struct TCodeTreeMember;
struct TCodeTree;
struct TFieldMember;

// A business partner kept by the partner windows: the clients and the providers share one
// register, one edit window, one card, one picker and one set of list rules; what differs
// between them is told here, and the members live in registers/partners/members.

// A table whose rows keep a partner from being deleted, and the message then shown. The
// message may name the affair list ("%A") or the contact list ("%C") by its configured title.
struct TPartnerUse
{
    QString Table;
    QString Message;
};

// The windows of a partner that keep rules of their own: the register and the picker (the
// edit window follows its opener).
enum class TPartnerWindow { Register, Picker };

// A button of the register's strip of related windows.
enum class TPartnerStripKind {
    Payments,          // receipts or payments of the partner
    Bills,             // its sale or purchase bills
    Documents,         // its attached documents
    Pictures,          // its attached pictures
    DocumentsOrPictures, // asks which of the two
    Contacts,
    Affairs,
    Quotes,
    Gifts,
};

struct TPartnerStripButton
{
    QString Name;    // "SpeedButton3"
    TPartnerStripKind Kind;
    QString Caption; // empty: the contact or affair list's title
    int Left = 0;
    int LeftWithoutPayments = 0; // where it stands when the payments button is hidden
};

struct TPartnerMember
{
    QString Stem;        // "CLIENT": the column prefix
    QString Word;        // "客户": the partner in captions and messages
    QString Table;       // "QX_CLIENT_TABLE"
    QString RegionTable; // "QX_CLIENT_REGION_TABLE"
    // The configurable fields of the partner.
    const TFieldMember &(*Fields)();
    // The stored columns but the four audit columns, in table order.
    QStringList Columns;
    bool WithKind = false;   // the client kind (a looked-up name and a picker)
    bool WithPoints = false; // the loyalty points, their box and their change log

    // Windows and their stored layouts.
    QString FormKey;            // "ClientForm"
    QString RegisterCaption;    // "客户资料录入编辑窗口"
    QString RegisterLayoutTable;
    QString PickerFormKey;      // "SelectClientForm"
    QString PickerCaption;
    QString PickerLayoutTable;
    QString EditCaption;
    QString CardCaption;

    // Rights and settings.
    QString RightsGroup;   // "产品销售管理"
    QString RightsProgram; // "客户资料录入编辑"
    QString RegionRightsProgram; // of the group "基本数据录入编辑"
    QString AutoNumberSetting;   // "客户资料管理"
    QString AffairsSetting;      // the affair list's title setting (its own default)
    QString ContactsSetting;
    // The program-wide titles of the two lists (ProviderDemandTitle, ProviderTruckTitle, ...).
    QString *AffairsTitle = nullptr;
    QString *ContactsTitle = nullptr;
    QString PaymentsModeSetting; // "销售收款方式": 0 hides the payments button

    // Program-wide captions of the partner's columns.
    QString (*FieldCaption)(const QString &fieldName) = nullptr;
    void (*PublishCaption)(const QString &fieldName, const QString &caption) = nullptr;
    // The number and name checks take their messages from the captions (else fixed).
    bool ChecksFromCaptions = false;
    // The statement heads of the number, name and record id checks.
    TSqlText NumberCheckSql, NameCheckSql, RecordCheckSql;
    // The picker's list shows who approved a partner and when.
    bool PickerListsVerifier = false;

    // Regions and finds.
    QString (*RegionPath)(const QString &code) = nullptr;
    TSqlCondition (*RegionCondition)(const QString &code, int level, const QString &alias) = nullptr;
    int (*AskPhoneCondition)(QString &value, TSqlCondition &condition, const QString &alias) = nullptr;
    QString TextFieldPicker; // "PickClientTextField": the remembered values of a spare field
    std::unique_ptr<TSelectCodeTreeForm> (*MakeRegionPicker)(QWidget *owner) = nullptr;
    const TCodeTreeMember *RegionTreeTexts = nullptr;
    const TCodeTree *RegionTree = nullptr;
    TSqlText RegionCheckSql; // "SELECT <region code> FROM <region table> WHERE "
    // The partner's own windows: field settings, edit window, region dialog.
    std::unique_ptr<TSetFieldForm> (*MakeFieldSettings)(QWidget *owner) = nullptr;
    std::unique_ptr<TEditPartnerForm> (*MakeEditWindow)(QWidget *owner) = nullptr;
    std::unique_ptr<TSetPartnerRegionForm> (*MakeRegionDialog)(QWidget *owner) = nullptr;

    // Deleting and moving.
    std::vector<TPartnerUse> Uses; // the register's, in the order they are looked at
    // The picker's own refusals, in its order (empty: the register's).
    std::vector<TPartnerUse> PickerUses;
    const std::vector<TPartnerUse> &UsesOf(TPartnerWindow window) const
    {
        return window == TPartnerWindow::Picker && !PickerUses.empty() ? PickerUses : Uses;
    }
    QString QuotesTable;
    QString QuotesMessage;
    QString QuotesAttachmentStem; // the attachments of the quotes ("PROVIDER_PQUOTE")
    QString ChangeLogTable; // empty: none
    QString ChangeLogMessage;
    QString DocumentsMessage;
    QString PicturesMessage;
    // Bills and payments that copy the partner's region code.
    QStringList RegionCopies;
    // The columns the register's `UpMoney` writes by the record id (empty: no such update
    // object): what the partner's bills window changes in the register's row.
    QStringList MoneyColumns;

    // The edit window and the card (client area sizes, panels, the second button row).
    int EditHeight = 307;
    int EditPanelHeight = 203;
    int EditStripTop = 180;
    int EditStripHeight = 23;
    std::vector<int> EditSecondRowLefts; // first, prior, next, last, (数据更改,) close
    int CardHeight = 310;
    int CardPanelHeight = 206;

    // The register's strip.
    std::vector<TPartnerStripButton> Strip;
    // The gifts of the current partner (the strip's gifts button; none: it stays disabled).
    void (*OpenGifts)(QWidget *owner, TQXQuery *partners) = nullptr;
    // The register's second tool button: the batch operations (else the field settings).
    bool BatchButton = false;
    // The rows the picker writes into an empty field configuration (empty: the fields'
    // default rows, the register's). Whichever window finds the table empty first seeds it.
    std::vector<TFieldConfigRow> PickerDefaultRows;
    const std::vector<TFieldConfigRow> &DefaultRowsOf(TPartnerWindow window) const;

    // Texts: the client's wording with the partner's word in place of "客户".
    QString Say(const char *clientText) const;
    QString Column(const char *tail) const { return Stem + QString::fromLatin1(tail); }
    QString RecordKey() const { return Column("_RECORD_ID"); }
    QString RegionKey() const { return Column("_REGION_ID"); }
    QString RegionName() const { return Column("_REGION_NAME"); }
    QString NumberColumn() const { return Column("_ID"); }
    QString NameColumn() const { return Column("_NAME"); }
    // The caption of a column as published, else `fallback`.
    QString CaptionOr(const QString &fieldName, const QString &fallback) const;
};

// The partner's number and name over a related list's rows (the master fields of the list's
// first-run template), captioned by the partner's default rows as a fresh register prints them.
TPrintFieldsArray FirstRunPartnerMasterFields(const TPartnerMember &partner);
