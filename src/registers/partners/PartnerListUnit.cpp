/*
 * Builds the list that partner windows share: its fields, lookups, duplicate checks, insert
 * values, column descriptions and row colours, derived from a TPartnerMember and the field
 * configuration. SetUpPartnerList is the entry point; it creates the helper queries and the find
 * dialog, connects the grid and returns the parts, which the caller must keep as long as the list.
 * BuildPartnerDescriptions then turns the configuration rows into grid and find columns and into
 * two parallel sort lists. Several callbacks capture the member by reference, so it has to outlive
 * the queries and the dialog.
 */
#include "registers/partners/PartnerListUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QColor>
#include <cmath>
#include <optional>

namespace {

// Given to new rows, set as the status edit value and compared when rows are coloured, so the
// stored text and this one must match exactly.
const QString kNotApproved = QStringLiteral("未审核");
constexpr QRgb kNotApprovedColour = qRgb(0xD0, 0xFF, 0xDC);

// Goes by the column's name, with dates tested first. CREATE_DATE becomes a date, a name ending in
// _INTEGRAL or containing _NUMBER_FIELD a float, and anything else, including a plain _NUMBER
// column, a string.
TFieldType typeOf(const QString &column)
{
    if (column.contains(QLatin1String("_DATE")))
        return ftDate;
    if (column.endsWith(QLatin1String("_INTEGRAL")) || column.contains(QLatin1String("_NUMBER_FIELD")))
        return ftFloat;
    return ftString;
}

TFieldsData description(const QString &field, const QString &caption, int width, const char *type,
                        const char *find, bool visible = true, bool required = false)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.Visible = visible;
    d.Required = required;
    return d;
}

// Describes a duplicate check: the field's value is compared with the same field in the table, and
// MustNotExist makes a found row the failure. KeyField is set only when key is true.
TCheckData check(const QString &field, TSqlText select, bool key)
{
    TCheckData c;
    c.Conditions[0] = {field, field, {}, {}, QStringLiteral("C")};
    c.SelectSql = select;
    if (key)
        c.KeyField = field;
    c.MustNotExist = true;
    return c;
}

} // namespace

void DefinePartnerListFields(const TPartnerMember &member, TQXQuery *partners, TDataSet *regions,
                             TDataSet *kinds)
{
    // Strings get a length of 160; dates and floats take 0.
    for (const QString &column : member.Columns + QStringList{QStringLiteral("CREATE_NAME"),
                                                              QStringLiteral("CREATE_DATE"),
                                                              QStringLiteral("EDIT_NAME"),
                                                              QStringLiteral("EDIT_DATE")})
        partners->AddField(column, typeOf(column), typeOf(column) == ftString ? 160 : 0);
    // STATUS has to come from member.Columns, as only the four audit columns are added beside
    // them. TPartnerForm::ArrangeListFields relies on its being at position 0.
    partners->MoveField(partners->FieldByName(QStringLiteral("STATUS")), 0);
    // The key and the result column carry the same names in the list and in the source, so one
    // name serves both sides. The source is kept as a pointer and must outlive the list.
    auto lookup = [partners](const QString &name, const QString &key, TDataSet *source) {
        TField *f = partners->AddField(name, ftString, 50, fkLookup);
        f->SetKeyFields(key);
        f->SetLookupDataSet(source);
        f->SetLookupKeyFields(key);
        f->SetLookupResultField(name);
    };
    lookup(member.RegionName(), member.RegionKey(), regions);
    // kinds may be null for a member without kinds, as it is used only under this test.
    if (member.WithKind)
        lookup(member.Column("_KIND_NAME"), member.Column("_KIND_ID"), kinds);
    partners->SetTableName(member.Table);
    partners->SetStatusEditValue(kNotApproved);
    partners->ActiveStatus = true;
    // The working date is loaded before each insert or edit begins, ahead of any value that is
    // filled in from it.
    partners->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    partners->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // The member is captured by reference and is used at every post.
    partners->BeforePost = [&member](TDataSet *ds) { PartnerBeforePost(member, ds); };
}

// The order is part of the contract: 0 is the number, 1 the name and 2 the record key.
// CaptionPartnerChecks and TPartnerForm::FormShow address the checks by these indexes.
TCheckDataArray PartnerChecks(const TPartnerMember &member)
{
    TCheckDataArray checks{check(member.NumberColumn(), member.NumberCheckSql, true),
                           check(member.NameColumn(), member.NameCheckSql, false),
                           check(member.RecordKey(), member.RecordCheckSql, true)};
    // Two partners may share a name, so this check only warns, and its message asks whether to
    // save.
    checks[1].WarnOnly = true;
    checks[2].Message = u8("纪录编号重复");
    checks[2].CheckAlways = true;
    CaptionPartnerChecks(member, checks);
    return checks;
}

// Rewrites the first two messages in place, so it can run again after the captions change. With a
// configured number caption of \"编号\" the message is \"编号重复\"; with an empty caption, or without
// ChecksFromCaptions, it is built from the member's own word for \"客户编号\". The record key's
// message is left alone.
void CaptionPartnerChecks(const TPartnerMember &member, TCheckDataArray &checks)
{
    const QString id = member.ChecksFromCaptions ? member.CaptionOr(member.NumberColumn(), QString())
                                                 : QString();
    const QString name = member.ChecksFromCaptions ? member.CaptionOr(member.NameColumn(), QString())
                                                   : QString();
    checks[0].Message = (id.isEmpty() ? member.Say("客户编号") : id) + u8("重复");
    checks[1].Message = (name.isEmpty() ? member.Say("客户名称") : name) + u8("重复,是否保存");
}

TInsertDataArray PartnerInsertData(const TPartnerMember &member, bool autoNumber)
{
    TInsertDataArray data{{member.RecordKey(), u8("纪录编号"), {}, 12, QString(), nullptr,
                           QStringLiteral("T"), QString()}};
    TInsertDataArray audit;
    TEditDataArray unused;
    SetAuditValues(audit, unused);
    // Only the creation values are taken from the audit set; entries for other fields are dropped.
    for (const TInsertData &d : audit)
        if (d.FieldName.startsWith(QLatin1String("CREATE_")))
            data.push_back(d);
    data.push_back(GivenValue("STATUS", kNotApproved));
    // Without automatic numbering the number gets no entry, so it has to be supplied some other
    // way.
    if (autoNumber)
        data.push_back(NumberedValue(member.NumberColumn(),
                                     member.CaptionOr(member.NumberColumn(), QString()), 10));
    return data;
}

// Accepts the table's own columns and the looked-up names, which are not in member.Columns. The
// kind name counts only for members with kinds.
bool PartnerHasColumn(const TPartnerMember &member, const QString &fieldName)
{
    return member.Columns.contains(fieldName) || fieldName == member.RegionName() ||
           (member.WithKind && fieldName == member.Column("_KIND_NAME"));
}

void BuildPartnerDescriptions(const TPartnerMember &member, TDataSet *config, bool registerList,
                              TFieldsDataArray &fields, QStringList &sortCaptions,
                              QStringList &sortFields)
{
    // Moves the cursor to the first row before the rows are read, because earlier use may have
    // left it elsewhere.
    config->First();
    BuildPartnerDescriptions(member, ReadFieldRows(config), registerList, fields, sortCaptions,
                             sortFields);
}

// Clears and refills all three outputs: status and region first, then the configured rows in their
// order, then the audit fields and last the hidden ones. sortCaptions and sortFields get one entry
// each per offered row, so an index into one is valid for the other.
void BuildPartnerDescriptions(const TPartnerMember &member, const std::vector<TFieldConfigRow> &rows,
                              bool registerList, TFieldsDataArray &fields,
                              QStringList &sortCaptions, QStringList &sortFields)
{
    fields.clear();
    sortCaptions.clear();
    sortFields.clear();
    TFieldsData status = description(QStringLiteral("STATUS"), u8("状态"), 8, "C", "B", true, true);
    status.Choices = u8("未审核;已审核");
    status.FooterKind = u8("合计");
    fields.push_back(status);
    fields.push_back(description(member.RegionName(), member.Say("客户区域"), 8, "C", ""));
    // The setting is read only for a sorted date row.
    std::optional<bool> dateAscending;
    // Reads the setting at the first call and keeps the answer, so several date rows cost one
    // read.
    auto ascending = [&dateAscending] {
        if (!dateAscending)
            dateAscending = GetSetting(u8("日期升序排序")) == u8("是");
        return *dateAscending;
    };
    for (const TFieldConfigRow &row : rows) {
        // A row of a column the table lacks (a typed-only kind of the layout) is passed over.
        if (!PartnerHasColumn(member, row.FieldName))
            continue;
        // The configured width is rounded to the nearest whole number, so 7.6 becomes 8.
        TFieldsData d = description(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)),
                                    "C", "");
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FindType = row.FindType;
        // Two columns override the configured find type: the region gets none and the phone gets
        // BS.
        if (row.FieldName == member.RegionName())
            d.FindType.clear();
        else if (row.FieldName == member.Column("_PHONE"))
            d.FindType = QStringLiteral("BS");
        // Tested before the numeric case, so the number column shows a count of rows even if its
        // type is N.
        if (row.FieldName == member.NumberColumn())
            d.FooterKind = QStringLiteral("@Count");
        else if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        fields.push_back(d);
        if (member.PublishCaption)
            member.PublishCaption(row.FieldName, row.DisplayName);
        // Skips both lists together, which keeps them the same length.
        if (!OfferedForSorting(row))
            continue;
        sortCaptions << row.DisplayName;
        // The kind name is a lookup field and no column of the partner table, so ORDER BY has to
        // use the stored kind id.
        if (member.WithKind && row.FieldName == member.Column("_KIND_NAME"))
            sortFields << member.Column("_KIND_ID");
        else if (registerList && row.FieldName.contains(QLatin1String("_DATE")) && !ascending())
            sortFields << row.FieldName + QStringLiteral(" DESC");
        else
            sortFields << row.FieldName;
    }
    if (registerList || member.PickerListsVerifier) {
        fields.push_back(description(QStringLiteral("VERIFY_NAME"), u8("审核人员"), 0, "C", "T"));
        fields.push_back(description(QStringLiteral("VERIFY_DATE"), u8("审核日期"), 0, "D", "D"));
    }
    for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                              std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                              std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                              std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        fields.push_back(description(QString::fromLatin1(f), u8(c), 0, t, k));
    // The keys are described but not visible; both are marked as required, unlike the new phone
    // column after them.
    fields.push_back(description(member.RecordKey(), u8("纪录编号"), 0, "C", "", false, true));
    fields.push_back(description(member.RegionKey(), member.RegionKey(), 0, "C", "", false, true));
    fields.push_back(description(member.Column("_PHONE_NEW"), member.Column("_PHONE_NEW"), 0, "C", "",
                                 false));
}

// Places the configured fields one after another from position fixed. With fixed 2 and three known
// fields they land at 2, 3 and 4. A row without a matching field uses up no position, since at
// grows only when a field is found, and the min keeps the target within the last index. The list
// is closed first and stays closed; reopening it is up to the caller.
void OrderPartnerListFields(TQXQuery *partners, TDataSet *config, int fixed)
{
    partners->CloseData();
    int at = fixed;
    config->First();
    for (const TFieldConfigRow &row : ReadFieldRows(config))
        if (TField *f = partners->FindField(row.FieldName))
            partners->MoveField(f, std::min(at++, partners->FieldCount() - 1));
}

void ColourPartnerRow(TQXQuery *partners, TCellAttr &canvas, const TGridDrawState &state)
{
    // Row is a position in the view; one outside the current rows, or a closed list, leaves the
    // cell's look unchanged.
    if (!partners->Active() || state.Row < 0 || state.Row >= partners->ViewRowCount())
        return;
    const QString status =
        partners->RowText(state.Row, partners->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    if (status != kNotApproved)
        return;
    // A selected row keeps its selection background and shows the colour in its text; other rows
    // get it as background with the normal text colour.
    if (state.Selected) {
        canvas.FontColor = QColor(kNotApprovedColour);
    } else {
        canvas.Brush = QColor(kNotApprovedColour);
        canvas.FontColor = ui::toQColor(ui::clWindowText);
    }
}

// The order matters: the region and kind queries must exist before DefinePartnerListFields ties
// the lookups to them. The region and kind queries are given their SQL but not opened here, so the
// caller opens them before loading the list.
TPartnerListParts SetUpPartnerList(const TPartnerMember &member, TPartnerWindow window, QWidget *owner,
                                   TQXQuery *list, TQXNDBGrid *grid, const QString &formName,
                                   const QString &layoutTable, TUpdateSQL &rowUpdate)
{
    TPartnerListParts parts;
    parts.Regions = std::make_unique<TQXQuery>(owner);
    parts.Regions->SetName(member.WithKind ? QStringLiteral("QyClientRegion")
                                           : QStringLiteral("QyProviderRegion"));
    parts.Regions->SQL().SetText(QStringLiteral("SELECT  *  FROM  ") + member.RegionTable);
    if (member.WithKind) {
        // Left null for a member without kinds; callers have to test the pointer.
        parts.Kinds = std::make_unique<TQXQuery>(owner);
        parts.Kinds->SetName(QStringLiteral("QyClientKindName"));
        parts.Kinds->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));
    }

    SetUpListGrid(grid, list, formName, layoutTable);
    // Holds the list as a plain pointer, so the grid must not paint after the list is gone.
    grid->OnApplyCellAttr = [list](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                   const TGridDrawState &state) {
        ColourPartnerRow(list, canvas, state);
    };

    // The first-run rows are the window's own.
    parts.FieldNames = std::make_unique<TQXQuery>(owner);
    parts.FieldNames->SetName(QStringLiteral("QyFieldName"));
    TFieldMember fields = member.Fields();
    fields.DefaultRows = member.DefaultRowsOf(window);
    OpenFieldConfiguration(fields, *parts.FieldNames);

    parts.Find = new TFindFormDialog(owner);
    parts.Find->Caption = member.Say("客户资料");
    parts.Find->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    parts.Find->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    parts.Find->Color = ui::fromQColor(DefaultEditColor);
    parts.Find->AllDataText = u8("全部数据");
    parts.Find->PopupWindow = [&member](QString &value, QString &id, QString &field,
                                        TSqlCondition &condition) {
        // Only the phone and the text fields have a picker in the find dialog; for other fields
        // this does nothing.
        if (field == member.Column("_PHONE"))
            member.AskPhoneCondition(value, condition, QString());
        else if (field.startsWith(member.Column("_TEXT_FIELD"))) {
            // The field's whole number names its value list; fields without one get no picker.
            const QString picker = member.TextFieldPicker + field.mid(member.Column("_TEXT_FIELD").size());
            if (FindValueListPicker(picker))
                PickRememberedValue(picker, value, id, member.CaptionOr(field, QString()));
        }
    };

    DefinePartnerListFields(member, list, parts.Regions.get(), parts.Kinds.get());
    parts.Status = std::make_unique<TUpdateSQL>();
    // Fills two objects: the caller's rowUpdate, and the status statements returned in the parts.
    SetPartnerUpdateStatements(member, rowUpdate, *parts.Status);
    return parts;
}
