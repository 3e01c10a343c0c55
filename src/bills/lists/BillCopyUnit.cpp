/*
 * Writes a copy of the current bill through the entry window's own data sets. CopyCurrentBill
 * settles the number, keeps the old header's values as text, then appends the header and, read
 * afresh from the database, the old lines in one transaction. For that time the line set's master
 * link is cut, the controls are disabled and the Internal flags are set; success and failure both
 * pass through the same clean-up. The bill family decides the line table, the paid column and
 * which line columns are carried over.
 */
#include "bills/lists/BillCopyUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXThreadUnit.h"
#include "bills/lists/SetBillIDFormUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"

#include <QSet>
#include <utility>
#include <vector>

namespace {

QString detailTable(TBillFamily family)
{
    switch (family) {
    case TBillFamily::Purchase: return QStringLiteral("QX_STOCK_DETAIL_TABLE");
    case TBillFamily::Sale: return QStringLiteral("QX_SELL_DETAIL_TABLE");
    case TBillFamily::InOut: return QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");
    }
    return {};
}

// In/out bills have no paid column and get an empty name, which the caller tests before it looks
// up the field.
QString paidColumn(TBillFamily family)
{
    switch (family) {
    case TBillFamily::Purchase: return QStringLiteral("BILL_STOCK_PAY_MONEY");
    case TBillFamily::Sale: return QStringLiteral("BILL_SELL_PAY_MONEY");
    case TBillFamily::InOut: break;
    }
    return {};
}

// The header columns a copy takes from the new row's generated values.
const QSet<QString> &generatedHeaderColumns()
{
    static const QSet<QString> s{"STATUS",      "BILL_DATE", "BILL_RECORD_ID", "BILL_ID",
                                 "VERIFY_DATE", "EDIT_DATE", "CREATE_DATE",    "VERIFY_NAME",
                                 "EDIT_NAME",   "CREATE_NAME"};
    return s;
}

const QSet<QString> &lineAuditColumns()
{
    static const QSet<QString> s{"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"};
    return s;
}

bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

} // namespace

bool CopyCurrentBill(const TBillCopy &c)
{
    TQXQuery &header = *c.Header;
    TQXQuery &lines = *c.Lines;
    if (!header.Active() || header.IsEmpty()) {
        ShowPrompt(u8("没有当前单据，不能进行复制"));
        return false;
    }
    QString number;
    // The number is asked before anything is touched, so cancelling the dialog needs no clean-up.
    if (!c.AutoNumbering) {
        TSetBillIDForm dialog(c.Owner);
        dialog.BillType = header.FieldByName(QStringLiteral("BILL_TYPE"))->AsString();
        dialog.Family = c.Family;
        ForceFocus(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        number = dialog.Number();
    }

    // The id and the values have to be read now: AppendData() moves the header to the new row.
    // Only stored fields (fkData) are taken, not calculated or lookup ones.
    const QString oldId = header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    std::vector<std::pair<QString, QString>> oldRow;
    for (int i = 0; i < header.FieldCount(); ++i) {
        TField *f = header.Fields(i);
        if (f->FieldKind() == fkData && !generatedHeaderColumns().contains(f->FieldName()))
            oldRow.emplace_back(f->FieldName(), f->AsString());
    }

    TQXQuery *master = lines.QyMaster;
    lines.QyMaster = nullptr; // no master rule while copying
    header.DisableControls();
    lines.DisableControls();
    bool ok = false;
    {
        TQXThread progress;
        // Ends with this block, so after a failure the written rows are gone before Refresh()
        // below reads the list again.
        db::Transaction transaction;
        try {
            header.Internal = true;
            header.AppendData();
            for (const auto &[name, text] : oldRow)
                header.FieldByName(name)->SetAsString(text);
            if (!c.AutoNumbering)
                header.FieldByName(QStringLiteral("BILL_ID"))->SetAsString(number);
            // Has to follow the loop, which has just written the old paid amount. With 300 paid on
            // the old bill, the new row holds 300 until this line makes it 0.
            if (!paidColumn(c.Family).isEmpty())
                header.FieldByName(paidColumn(c.Family))->SetAsString(QStringLiteral("0"));
            header.PostData();
            const QString newId = header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();

            progress.Caption = u8("正在复制.....");
            progress.SetProgressBar1(true);
            // The header now stands on the copy, so the line set opens on the new bill. The old
            // lines therefore come from a query of their own, by oldId and in their old order.
            if (c.ReloadLines)
                c.ReloadLines();
            auto old = OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                               FormatSql("SELECT * FROM %s WHERE BILL_RECORD_ID = ? ORDER BY "
                                         "DETAIL_RECORD_ID",
                                         {SqlName::table(detailTable(c.Family))}),
                               {oldId});
            progress.SetMax1(old->RecordCount());
            progress.Start();
            // Purchase lines keep the old creator, editor and their dates; for sale and in/out
            // lines these columns stay as the appended row has them.
            const bool keepAudit = c.Family == TBillFamily::Purchase;
            for (old->First(); !old->Eof(); old->Next()) {
                if (c.BeforeLineAppend)
                    c.BeforeLineAppend();
                lines.Internal = true;
                lines.AppendData();
                for (int i = 0; i < old->FieldCount(); ++i) {
                    TField *from = old->Fields(i);
                    const QString name = from->FieldName();
                    if (name == QLatin1String("DETAIL_RECORD_ID") ||
                        name == QLatin1String("BILL_RECORD_ID") ||
                        (!keepAudit && lineAuditColumns().contains(name)))
                        continue;
                    // A column the line set does not have, or has only as a calculated or lookup
                    // field, is passed over.
                    if (TField *to = lines.FindField(name); to && to->FieldKind() == fkData)
                        to->SetAsString(from->AsString());
                }
                lines.FieldByName(QStringLiteral("BILL_RECORD_ID"))->SetAsString(newId);
                lines.PostData();
            }
            // ok is set only after the commit, so a commit that throws is handled like a line that
            // could not be posted.
            transaction.commit();
            ok = true;
        } catch (...) {
            header.Internal = false;
            lines.Internal = false;
            // Only a row still being edited is cancelled here; rows already posted go back with
            // the transaction.
            if (editing(&lines))
                lines.CancelData();
            if (editing(&header))
                header.CancelData();
        }
        progress.Stop();
    }
    header.Internal = false;
    lines.Internal = false;
    if (!ok) {
        // The transaction took the new header and lines back: the list forgets them and
        // stands on the old bill again.
        header.Refresh();
        header.Locate(QStringLiteral("BILL_RECORD_ID"), oldId);
    }
    // The master link is restored before ReloadLines, which then opens the lines of the current
    // bill: the copy after success, the old bill after a failure. The messages follow once the
    // controls are live again.
    lines.QyMaster = master;
    header.EnableControls();
    lines.EnableControls();
    if (c.ReloadLines)
        c.ReloadLines();
    if (!ok) {
        ShowError(u8("数据复制过程发生错误"));
        return false;
    }
    ShowPrompt(u8("单据数据复制完成"));
    return true;
}
