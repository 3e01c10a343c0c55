/*
 * Fills a TBillQuerySetup with the statements, new-row values and checks of a bill's header and
 * lines, and connects them to the two queries. The queries are handed the addresses of update
 * objects inside the setup, and the lines also point to the header query, so setup and header must
 * outlive that use. Running a set-up again replaces the earlier lists instead of adding to them.
 */
#include "bills/entry/BillQuerySupportUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"

namespace billquery {

TInsertData BillRecordIdInsert(const QString &masterTable)
{
    TInsertData key{QStringLiteral("BILL_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                    nullptr, QStringLiteral("T"), QStringLiteral("B")};
    const QString stored =
        QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_RECORD_ID = ?").arg(masterTable);
    // The lambda holds its own copy of the statement, since it is called after this function has
    // returned. An id counts as taken as soon as the lookup gives any text back.
    key.InUse = [stored](const QString &id) {
        return !GetSqlValue(db::kDatabaseName, stored, {id}).isEmpty();
    };
    return key;
}

void SetUpBillHeaderStatements(TBillQuerySetup &s, TQXQuery &header, const QString &master,
                               const QString &detail, const QStringList &headerColumns,
                               bool autoNumber)
{
    // The row is found by the key value it had when read, so the condition still hits the stored
    // row if the key field was changed in the edit.
    const QString byId = querysetup::OldKeyCondition({QStringLiteral("BILL_RECORD_ID")});
    querysetup::SetModifyStatement(s.full, master, querysetup::WithAudit(headerColumns), byId);
    s.full.InsertSQL().SetLines(CodeTableInsertSql(master, headerColumns));
    s.full.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + master,
                                 QStringLiteral("WHERE ") + byId});
    // A second, narrow statement: a change of status through it leaves the amounts and texts of
    // the stored header untouched. The query starts out with the full one, attached below.
    querysetup::SetModifyStatement(s.statusOnly, master,
                                   querysetup::WithApproval({QStringLiteral("BILL_RECORD_ID")}), byId);
    header.SetUpdateObject(&s.full);
    header.KeyValue = QStringLiteral("BILL_RECORD_ID");
    header.DetailTable = detail;

    s.headerInserts = {BillRecordIdInsert(master),
                       GivenValue("STATUS", u8("未审核")),
                       GivenValue("BILL_DATE", CurrentWorkingDate)};
    // One call supplies the audit values for both cases: those for edits go straight into
    // headerEdits, those for new rows are collected apart and appended behind the fixed values.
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
}

void SetUpBillLineQuery(TBillQuerySetup &s, TQXQuery &header, TQXQuery &lines, const QString &detail,
                        const QStringList &lineColumns, const QString &lineKey,
                        TSqlText detailCheckHead)
{
    using querysetup::MakeCheck;
    lines.SetTableName(detail);
    lines.SQL().SetText(QStringLiteral("SELECT * FROM ") + detail +
                        QStringLiteral(" WHERE BILL_RECORD_ID = '' ORDER BY DETAIL_RECORD_ID"));
    querysetup::SetModifyStatement(s.lines, detail, querysetup::WithAudit(lineColumns), lineKey);
    s.lines.InsertSQL().SetLines(CodeTableInsertSql(detail, lineColumns));
    s.lines.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + detail,
                                  QStringLiteral("WHERE ") + lineKey});
    lines.SetUpdateObject(&s.lines);
    lines.QyMaster = &header;

    s.lineInserts = {{QStringLiteral("BILL_RECORD_ID"), QString(), {}, 0,
                      QStringLiteral("BILL_RECORD_ID"), &header, QStringLiteral("B"), QString()},
                     {QStringLiteral("DETAIL_RECORD_ID"), u8("序号"), {}, 0, QString(), nullptr,
                      QStringLiteral("C"), QString()}};
    s.lineEdits.clear();
    TInsertDataArray audit;
    SetAuditValues(audit, s.lineEdits);
    s.lineInserts.insert(s.lineInserts.end(), audit.begin(), audit.end());
    lines.SetInsertData(s.lineInserts);
    lines.SetEditData(s.lineEdits);

    // The flag after the key field is false where a row must be found (the product is on file) and
    // true where a found row is the duplicate. The second check compares code, name and
    // specification within the bill, so the same code with another specification is not reported
    // as a repeat.
    s.lineChecks = {
        MakeCheck({{"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"}, {"ENDPRODUCT_STANDARD", "C"}},
                  "SELECT ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TABLE WHERE ", "ENDPRODUCT_ID",
                  false, "产品资料数据库中没有此产品记录"),
        MakeCheck({{"BILL_RECORD_ID", "C"}, {"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"},
                   {"ENDPRODUCT_STANDARD", "C"}},
                  detailCheckHead, "ENDPRODUCT_ID", true,
                  "已有此产品编号的产品记录，记录重复是否保存"),
        MakeCheck({{"DETAIL_RECORD_ID", "N"}, {"BILL_RECORD_ID", "C"}}, detailCheckHead,
                  "DETAIL_RECORD_ID", true, "序号重复"),
    };
    // These settings go by position: entry 0 must stay the product lookup, whose selected type is
    // filled into the line, and entry 1 the repeated product, which only warns. Reordering the
    // list above would turn the wrong check into a warning.
    s.lineChecks[0].FillFields = QStringLiteral("ENDPRODUCT_TYPE_ID");
    s.lineChecks[1].WarnOnly = true;
    lines.SetCheckData(s.lineChecks);
}

} // namespace billquery
