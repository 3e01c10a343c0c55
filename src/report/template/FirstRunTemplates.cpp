#include "report/template/FirstRunTemplates.h"

#include "report/template/TemplateStream.h"
#include "shell/startup/EnrolFormUnit.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

namespace {

QHash<QString, TReportKeyFields> &registry()
{
    static QHash<QString, TReportKeyFields> fields;
    return fields;
}

TReportCell *addCell(TReportLine *line, int width, const QString &text, bool borders = true)
{
    TReportCell *cell = line->AppendCell();
    cell->SetWidth(width);
    cell->Text = text;
    if (!borders)
        cell->LeftShown = cell->TopShown = cell->RightShown = cell->BottomShown = false;
    return cell;
}

} // namespace

void RegisterReportKeyFields(const QString &reportKey, const TReportKeyFields &fields)
{
    registry().insert(reportKey, fields);
}

const TReportKeyFields *ReportKeyFields(const QString &reportKey)
{
    auto it = registry().constFind(reportKey);
    return it == registry().constEnd() ? nullptr : &*it;
}

TReportTemplate DefaultTemplate(const QString &title, const QString &kind,
                                const TReportKeyFields *fields)
{
    TReportTemplate tpl;
    const int width = tpl.PageWidth - tpl.MarginPx[0] - tpl.MarginPx[2];
    TReportCell *heading = addCell(tpl.AppendLine(), width, title, false);
    heading->HorzAlign = 1;
    heading->Font.Height = -24;
    heading->Font.Weight = 700;
    addCell(tpl.AppendLine(), width, QStringLiteral("<单位名称>"), false);
    addCell(tpl.AppendLine(), width, QStringLiteral("<DATE>"), false)->HorzAlign = 2;

    if (fields) {
        const bool masterDetail = kind == QStringLiteral("MD");
        TPrintFieldsArray master, detail;
        for (const TPrintFields &f : fields->Fields) {
            if (f.DisplayName.isEmpty())
                continue;
            if (masterDetail && f.InMaster)
                master << f;
            if (f.InDetail || (!masterDetail && f.InMaster))
                detail << f;
        }
        // Master fields two pairs to a line: caption, value.
        for (int i = 0; i < master.size(); i += 2) {
            TReportLine *line = tpl.AppendLine();
            for (int k = i; k < std::min(i + 2, int(master.size())); ++k) {
                addCell(line, width / 8, master[k].DisplayName + QStringLiteral("："), false);
                addCell(line, width * 3 / 8, QStringLiteral("{") + master[k].DisplayName + QStringLiteral("}"), false);
            }
        }
        if (!detail.isEmpty()) {
            const int n = int(detail.size());
            const int cellWidth = std::max(10, width / n);
            TReportLine *captions = tpl.AppendLine();
            TReportLine *values = tpl.AppendLine();
            bool money = false;
            for (const TPrintFields &f : detail) {
                addCell(captions, cellWidth, f.DisplayName)->HorzAlign = 1;
                TReportCell *value = addCell(values, cellWidth,
                                             QStringLiteral("[") + f.DisplayName + QStringLiteral("]"));
                if (fields->MoneyFields.contains(f.FieldName)) {
                    value->HorzAlign = 2;
                    value->DisplayFormat = QStringLiteral("#,##0.00");
                    money = true;
                }
            }
            if (money) {
                TReportLine *totals = tpl.AppendLine();
                for (int k = 0; k < n; ++k) {
                    const bool sum = fields->MoneyFields.contains(detail[k].FieldName);
                    TReportCell *cell = addCell(totals, cellWidth,
                                                sum ? QStringLiteral("`SUM(%1)").arg(k + 1)
                                                    : k == 0 ? QStringLiteral("合计") : QString());
                    if (sum) {
                        cell->HorzAlign = 2;
                        cell->DisplayFormat = QStringLiteral("#,##0.00");
                    }
                }
            }
        }
    }
    addCell(tpl.AppendLine(), width, QStringLiteral("<PAGENUM/>"), false)->HorzAlign = 1;
    tpl.Layout(true);
    return tpl;
}

int WriteFirstRunTemplates(const QString &folder)
{
    int written = 0;
    const QDir dir(folder);
    for (const TTemplateName &row : EnrolTemplateNames()) {
        const QString id = QString::fromLatin1(row.printId);
        const QString path = dir.filePath(id);
        if (QFile::exists(path))
            continue;
        const QString key = QString::fromUtf8(row.printIndex);
        const TReportTemplate tpl = DefaultTemplate(QString::fromUtf8(row.printName),
                                                    QString::fromLatin1(row.printType),
                                                    ReportKeyFields(key));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(templatestream::Write(tpl));
        if (file.commit())
            ++written;
    }
    return written;
}
