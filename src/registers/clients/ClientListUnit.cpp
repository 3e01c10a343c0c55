#include "registers/clients/ClientListUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Colors.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QColor>
#include <cmath>

namespace {

const QString kNotApproved = QStringLiteral("未审核");
constexpr QRgb kNotApprovedColour = qRgb(0xD0, 0xFF, 0xDC);

TFieldType typeOf(const QString &column)
{
    if (column.contains(QLatin1String("_DATE")))
        return ftDate;
    if (column == QLatin1String("CLIENT_INTEGRAL") || column.contains(QLatin1String("_NUMBER_FIELD")))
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

TCheckData check(const char *field, TSqlText select, bool key)
{
    TCheckData c;
    c.Conditions[0] = {QString::fromLatin1(field), QString::fromLatin1(field), {}, {},
                       QStringLiteral("C")};
    c.SelectSql = select;
    if (key)
        c.KeyField = QString::fromLatin1(field);
    c.MustNotExist = true;
    return c;
}

} // namespace

void DefineClientListFields(TQXQuery *clients, TDataSet *regions, TDataSet *kinds)
{
    for (const QString &column : ClientColumns() + QStringList{QStringLiteral("CREATE_NAME"),
                                                               QStringLiteral("CREATE_DATE"),
                                                               QStringLiteral("EDIT_NAME"),
                                                               QStringLiteral("EDIT_DATE")})
        clients->AddField(column, typeOf(column), typeOf(column) == ftString ? 160 : 0);
    clients->MoveField(clients->FieldByName(QStringLiteral("STATUS")), 0);
    auto lookup = [clients](const char *name, const char *key, TDataSet *source) {
        TField *f = clients->AddField(QString::fromLatin1(name), ftString, 50, fkLookup);
        f->SetKeyFields(QString::fromLatin1(key));
        f->SetLookupDataSet(source);
        f->SetLookupKeyFields(QString::fromLatin1(key));
        f->SetLookupResultField(QString::fromLatin1(name));
    };
    lookup("CLIENT_REGION_NAME", "CLIENT_REGION_ID", regions);
    lookup("CLIENT_KIND_NAME", "CLIENT_KIND_ID", kinds);
    clients->SetTableName(QStringLiteral("QX_CLIENT_TABLE"));
    clients->SetStatusEditValue(kNotApproved);
    clients->ActiveStatus = true;
    clients->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    clients->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    clients->BeforePost = [](TDataSet *ds) { ClientBeforePost(ds); };
}

TCheckDataArray ClientChecks()
{
    TCheckDataArray checks{check("CLIENT_ID", "SELECT CLIENT_ID FROM QX_CLIENT_TABLE WHERE ", true),
                           check("CLIENT_NAME", "SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE ", false),
                           check("CLIENT_RECORD_ID",
                                 "SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE ", true)};
    checks[1].WarnOnly = true;
    checks[2].Message = u8("纪录编号重复");
    checks[2].CheckAlways = true;
    CaptionClientChecks(checks);
    return checks;
}

void CaptionClientChecks(TCheckDataArray &checks)
{
    const QString id = ClientFieldCaption(QStringLiteral("CLIENT_ID"));
    const QString name = ClientFieldCaption(QStringLiteral("CLIENT_NAME"));
    checks[0].Message = (id.isEmpty() ? u8("客户编号") : id) + u8("重复");
    checks[1].Message = (name.isEmpty() ? u8("客户名称") : name) + u8("重复,是否保存");
}

TInsertDataArray ClientInsertData(bool autoNumber)
{
    TInsertDataArray data{{QStringLiteral("CLIENT_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                           nullptr, QStringLiteral("T"), QString()}};
    TInsertDataArray audit;
    TEditDataArray unused;
    SetAuditValues(audit, unused);
    for (const TInsertData &d : audit)
        if (d.FieldName.startsWith(QLatin1String("CREATE_")))
            data.push_back(d);
    data.push_back(GivenValue("STATUS", kNotApproved));
    if (autoNumber)
        data.push_back({QStringLiteral("CLIENT_ID"), ClientFieldCaption(QStringLiteral("CLIENT_ID")),
                        {}, 10, QString(), nullptr, QStringLiteral("Y"), QString()});
    return data;
}

void BuildClientDescriptions(TDataSet *config, bool registerList, TFieldsDataArray &fields,
                             QStringList &sortCaptions, QStringList &sortFields)
{
    fields.clear();
    sortCaptions.clear();
    sortFields.clear();
    TFieldsData status = description(QStringLiteral("STATUS"), u8("状态"), 8, "C", "B", true, true);
    status.Choices = u8("未审核;已审核");
    status.FooterKind = u8("合计");
    fields.push_back(status);
    fields.push_back(description(QStringLiteral("CLIENT_REGION_NAME"), u8("客户区域"), 8, "C", ""));
    const bool dateAscending = GetSetting(u8("日期升序排序")) == u8("是");
    config->First();
    for (const TFieldConfigRow &row : ReadFieldRows(config)) {
        TFieldsData d = description(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)),
                                    "C", "");
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FindType = row.FindType;
        if (row.FieldName == QLatin1String("CLIENT_REGION_NAME"))
            d.FindType.clear();
        else if (row.FieldName == QLatin1String("CLIENT_PHONE"))
            d.FindType = QStringLiteral("BS");
        if (row.FieldName == QLatin1String("CLIENT_ID"))
            d.FooterKind = QStringLiteral("@Count");
        else if (d.FieldType == QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Sum");
        fields.push_back(d);
        SetClientFieldCaption(row.FieldName, row.DisplayName);
        if (!OfferedForSorting(row))
            continue;
        sortCaptions << row.DisplayName;
        if (row.FieldName == QLatin1String("CLIENT_KIND_NAME"))
            sortFields << QStringLiteral("CLIENT_KIND_ID");
        else if (registerList && row.FieldName.contains(QLatin1String("_DATE")) && !dateAscending)
            sortFields << row.FieldName + QStringLiteral(" DESC");
        else
            sortFields << row.FieldName;
    }
    if (registerList) {
        fields.push_back(description(QStringLiteral("VERIFY_NAME"), u8("审核人员"), 0, "C", "T"));
        fields.push_back(description(QStringLiteral("VERIFY_DATE"), u8("审核日期"), 0, "D", "D"));
    }
    for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                              std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                              std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                              std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        fields.push_back(description(QString::fromLatin1(f), u8(c), 0, t, k));
    fields.push_back(description(QStringLiteral("CLIENT_RECORD_ID"), u8("纪录编号"), 0, "C", "", false, true));
    fields.push_back(description(QStringLiteral("CLIENT_REGION_ID"), QStringLiteral("CLIENT_REGION_ID"), 0,
                                 "C", "", false, true));
    fields.push_back(description(QStringLiteral("CLIENT_PHONE_NEW"), QStringLiteral("CLIENT_PHONE_NEW"), 0,
                                 "C", "", false));
}

void OrderClientListFields(TQXQuery *clients, TDataSet *config, int fixed)
{
    clients->CloseData();
    int at = fixed;
    config->First();
    for (const TFieldConfigRow &row : ReadFieldRows(config))
        if (TField *f = clients->FindField(row.FieldName))
            clients->MoveField(f, std::min(at++, clients->FieldCount() - 1));
}

void ColourClientRow(TQXQuery *clients, TCellAttr &canvas, const TGridDrawState &state)
{
    if (!clients->Active() || state.Row < 0 || state.Row >= clients->ViewRowCount())
        return;
    const QString status =
        clients->RowText(state.Row, clients->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    if (status != kNotApproved)
        return;
    if (state.Selected) {
        canvas.FontColor = QColor(kNotApprovedColour);
    } else {
        canvas.Brush = QColor(kNotApprovedColour);
        canvas.FontColor = ui::toQColor(ui::clWindowText);
    }
}
