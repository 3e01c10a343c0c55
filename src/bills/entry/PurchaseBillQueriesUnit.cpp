#include "bills/entry/PurchaseBillQueriesUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"

namespace {

const QStringList kHeaderColumns{
    "BILL_RECORD_ID", "BILL_ID", "BILL_TYPE", "PROVIDER_REGION_ID", "STATUS", "BILL_DATE",
    "PROVIDER_RECORD_ID", "BILL_STOCK_COST_MONEY", "BILL_STOCK_MONEY",
    "BILL_STOCK_KICKBACK_MONEY", "BILL_STOCK_SHOULD_MONEY", "BILL_STOCK_TAX_MONEY",
    "BILL_STTAX_SHOULD_MONEY", "BILL_STOCK_PAY_MONEY", "BILL_EMPLOYEE_NAME", "BILL_TEXT_FIELD1",
    "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4", "BILL_TEXT_NOTE",
    "BILL_DATE_FIELD1", "BILL_DATE_FIELD2", "BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2",
    "VERIFY_NAME", "VERIFY_DATE"}; // and the four audit columns

const QStringList kLineColumns{
    "BILL_RECORD_ID", "DETAIL_RECORD_ID", "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID",
    "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "DETAIL_STOCK_COST_PRICE",
    "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE", "DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY",
    "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_MONEY",
    "DETAIL_STTAX_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", "STOCK_TEXT_FIELD1",
    "STOCK_TEXT_FIELD2", "STOCK_NOTE", "STOCK_DATE_FIELD1", "STOCK_NUMBER_FIELD1",
    "STOCK_NUMBER_FIELD2"};

// Shown-positive field and the stored column it shows.
const std::pair<const char *, const char *> kShownPositive[] = {
    {"NDETAIL_STOCK_NUMBER", "DETAIL_STOCK_NUMBER"},
    {"NDETAIL_STOCK_MONEY", "DETAIL_STOCK_MONEY"},
    {"NDETAIL_STOCK_KICKBACK_MONEY", "DETAIL_STKICKBACK_MONEY"},
    {"NDETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_SHOULD_MONEY"},
    {"NDETAIL_STOCK_TAX_MONEY", "DETAIL_STOCK_TAX_MONEY"},
    {"NDETAIL_STOCK_TAX_SHOULD_MONEY", "DETAIL_STTAX_SHOULD_MONEY"},
    {"NDETAIL_STOCK_NUMBER_NEW", "DETAIL_STOCK_NUMBER_NEW"},
};

TCheckData check(std::initializer_list<std::pair<const char *, const char *>> conditions,
                 TSqlText select, const char *key, bool mustNotExist, const char *message)
{
    TCheckData c;
    size_t i = 0;
    for (const auto &[field, type] : conditions)
        c.Conditions[i++] = {QString::fromLatin1(field), QString::fromLatin1(field), {}, {},
                             QString::fromLatin1(type)};
    c.SelectSql = select;
    c.KeyField = QString::fromLatin1(key);
    c.MustNotExist = mustNotExist;
    c.Message = u8(message);
    return c;
}

QStringList withAudit(const QStringList &columns)
{
    return columns + QStringList{"EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"};
}

void setStatements(TUpdateSQL &update, const QString &table, const QStringList &columns,
                   const QString &where)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = :") + c;
    update.ModifySQL().SetLines({QStringLiteral("UPDATE ") + table,
                                 QStringLiteral("SET ") + sets.join(QStringLiteral(", ")),
                                 QStringLiteral("WHERE ") + where});
}

} // namespace

void SetUpPurchaseBillQueries(TBillQuerySetup &s, TQXQuery &header, TQXQuery &lines,
                              bool autoNumber)
{
    const QString master = QStringLiteral("QX_STOCK_MASTER_TABLE");
    const QString detail = QStringLiteral("QX_STOCK_DETAIL_TABLE");
    const QString byId = QStringLiteral("BILL_RECORD_ID = :OLD_BILL_RECORD_ID");

    // ---- the header -------------------------------------------------------------------
    header.SetTableName(master);
    header.SQL().SetText(QStringLiteral(
        "SELECT A.*, B.PROVIDER_ID, B.PROVIDER_NAME, B.PROVIDER_RELATION_NAME, "
        "B.PROVIDER_PHONE, B.PROVIDER_ADD FROM QX_STOCK_MASTER_TABLE A INNER JOIN "
        "QX_PROVIDER_TABLE B ON A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID"));
    // The provider's columns are shown, never written back.
    const QStringList full = withAudit(kHeaderColumns);
    setStatements(s.full, master, full, byId);
    s.full.InsertSQL().SetLines(CodeTableInsertSql(master, kHeaderColumns));
    s.full.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + master,
                                 QStringLiteral("WHERE ") + byId});
    setStatements(s.statusOnly, master,
                  {"BILL_RECORD_ID", "STATUS", "VERIFY_NAME", "VERIFY_DATE"}, byId);
    setStatements(s.payOnly, master, {"BILL_STOCK_PAY_MONEY"}, byId);
    header.SetUpdateObject(&s.full);
    header.KeyValue = QStringLiteral("BILL_RECORD_ID");
    header.DetailTable = detail;

    s.headerInserts = {{QStringLiteral("BILL_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                        nullptr, QStringLiteral("T"), QStringLiteral("B")},
                       GivenValue("STATUS", u8("未审核")),
                       GivenValue("BILL_DATE", CurrentWorkingDate)};
    s.headerEdits.clear();
    TInsertDataArray audit;
    SetAuditValues(audit, s.headerEdits);
    s.headerInserts.insert(s.headerInserts.end(), audit.begin(), audit.end());
    if (autoNumber)
        s.headerInserts.push_back({QStringLiteral("BILL_ID"), u8("单据编号"), {}, 11, QString(),
                                   nullptr, QStringLiteral("Y"), QString()});
    else
        s.headerInserts.push_back(GivenValue("BILL_ID", QStringLiteral("  ")));
    header.SetInsertData(s.headerInserts);
    header.SetEditData(s.headerEdits);

    s.headerChecks = {
        check({{"BILL_ID", "C"}, {"BILL_TYPE", "C"}},
              "SELECT BILL_RECORD_ID FROM QX_STOCK_MASTER_TABLE WHERE ", "BILL_ID", true,
              "单据编号重复"),
        check({{"PROVIDER_ID", "C"}, {"PROVIDER_NAME", "C"}},
              "SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE ", "PROVIDER_ID", false,
              "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"),
        check({{"BILL_RECORD_ID", "C"}},
              "SELECT BILL_RECORD_ID FROM QX_STOCK_MASTER_TABLE WHERE ", "BILL_RECORD_ID", true,
              "纪录编号重复"),
    };
    s.headerChecks[1].SkipIfEmpty = true;
    s.headerChecks[1].FillFields = QStringLiteral("PROVIDER_RECORD_ID");
    s.headerChecks[2].CheckAlways = true;
    header.SetCheckData(s.headerChecks);

    // ---- the lines ---------------------------------------------------------------------
    lines.SetTableName(detail);
    lines.SQL().SetText(QStringLiteral(
        "SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = '' ORDER BY DETAIL_RECORD_ID"));
    const QString lineKey = QStringLiteral(
        "BILL_RECORD_ID = :OLD_BILL_RECORD_ID AND DETAIL_RECORD_ID = :OLD_DETAIL_RECORD_ID");
    setStatements(s.lines, detail, withAudit(kLineColumns), lineKey);
    s.lines.InsertSQL().SetLines(CodeTableInsertSql(detail, kLineColumns));
    s.lines.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + detail,
                                  QStringLiteral("WHERE ") + lineKey});
    lines.SetUpdateObject(&s.lines);
    lines.QyMaster = &header;

    s.lineInserts = {{QStringLiteral("BILL_RECORD_ID"), QString(), {}, 0,
                      QStringLiteral("BILL_RECORD_ID"), &header, QStringLiteral("B"), QString()},
                     {QStringLiteral("DETAIL_RECORD_ID"), u8("序号"), {}, 0, QString(), nullptr,
                      QStringLiteral("C"), QString()}};
    s.lineEdits.clear();
    audit.clear();
    SetAuditValues(audit, s.lineEdits);
    s.lineInserts.insert(s.lineInserts.end(), audit.begin(), audit.end());
    lines.SetInsertData(s.lineInserts);
    lines.SetEditData(s.lineEdits);

    s.lineChecks = {
        check({{"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"}, {"ENDPRODUCT_STANDARD", "C"}},
              "SELECT ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TABLE WHERE ", "ENDPRODUCT_ID",
              false, "产品资料数据库中没有此产品记录"),
        check({{"BILL_RECORD_ID", "C"}, {"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"},
               {"ENDPRODUCT_STANDARD", "C"}},
              "SELECT DETAIL_RECORD_ID FROM QX_STOCK_DETAIL_TABLE WHERE ", "ENDPRODUCT_ID", true,
              "已有此产品编号的产品记录，记录重复是否保存"),
        check({{"DETAIL_RECORD_ID", "N"}, {"BILL_RECORD_ID", "C"}},
              "SELECT DETAIL_RECORD_ID FROM QX_STOCK_DETAIL_TABLE WHERE ", "DETAIL_RECORD_ID",
              true, "序号重复"),
    };
    s.lineChecks[0].FillFields = QStringLiteral("ENDPRODUCT_TYPE_ID");
    s.lineChecks[1].WarnOnly = true;
    lines.SetCheckData(s.lineChecks);

    // The shown-positive fields, the real price and the discount rate.
    lines.ClearFields();
    for (const auto &[shown, stored] : kShownPositive)
        lines.AddField(QString::fromLatin1(shown), ftFloat, 0, fkCalculated);
    lines.AddField(QStringLiteral("DETAIL_REAL_STOCK_PRICE"), ftFloat, 0, fkCalculated);
    lines.AddField(QStringLiteral("DETAIL_STOCK_KICKBACK_RATE"), ftFloat, 0, fkCalculated);
    const TBillLineArithmetic rounding({QString(), s.priceDecimals, s.priceRule});
    lines.OnCalcFields = [&header, &lines, rounding](TDataSet *) {
        const bool receipt =
            header.Active() && !header.IsEmpty() &&
            header.FieldByName(QStringLiteral("BILL_TYPE"))->AsString() == u8("采购入库");
        for (const auto &[shown, stored] : kShownPositive) {
            TField *from = lines.FieldByName(QString::fromLatin1(stored));
            TField *to = lines.FieldByName(QString::fromLatin1(shown));
            if (receipt) {
                if (from->IsNull())
                    to->Clear();
                else
                    to->SetAsFloat(from->AsFloat());
            } else {
                to->SetAsFloat(-StrToMoney(from->AsString()));
            }
        }
        auto number = [&](const char *name) -> TBillLineArithmetic::Column {
            return StrToMoney(lines.FieldByName(QString::fromLatin1(name))->AsString());
        };
        const auto real = rounding.RealPriceOf(number("DETAIL_STOCK_NUMBER"),
                                               number("DETAIL_STOCK_SHOULD_MONEY"),
                                               number("DETAIL_STOCK_PRICE"));
        const auto rate = TBillLineArithmetic::KickbackRateOf(real, number("DETAIL_STOCK_PRICE"));
        TField *realField = lines.FieldByName(QStringLiteral("DETAIL_REAL_STOCK_PRICE"));
        TField *rateField = lines.FieldByName(QStringLiteral("DETAIL_STOCK_KICKBACK_RATE"));
        real ? realField->SetAsFloat(*real) : realField->Clear();
        rate ? rateField->SetAsFloat(*rate) : rateField->Clear();
    };
}

void ScopeNextLineNumber(TBillQuerySetup &setup, TQXQuery &header)
{
    for (TInsertData &d : setup.lineInserts)
        if (d.FieldName == QLatin1String("DETAIL_RECORD_ID"))
            d.Condition = TSqlCondition(
                QStringLiteral("BILL_RECORD_ID = ?"),
                {header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString()});
}
