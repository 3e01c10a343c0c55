#include "report/template/FirstRunTemplates.h"

#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Install.h"
#include "platform/os/Shell.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/template/TemplateStream.h"
#include "shell/startup/EnrolFormUnit.h"

#include <QDir>
#include <QFontMetrics>
#include <QList>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

struct TKeyEntry
{
    std::function<QString()> key;
    TReportKeyFieldsSource source;
};

QList<TKeyEntry> &registry()
{
    static QList<TKeyEntry> entries;
    return entries;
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

void RegisterReportKeyFields(std::function<QString()> reportKey, TReportKeyFieldsSource source)
{
    registry().append({std::move(reportKey), std::move(source)});
}

void RegisterReportKeyFields(const QString &reportKey, TReportKeyFieldsSource source)
{
    RegisterReportKeyFields([reportKey] { return reportKey; }, std::move(source));
}

void RegisterReportKeyFields(const QString &reportKey, const TReportKeyFields &fields)
{
    RegisterReportKeyFields(reportKey, [fields] { return fields; });
}

TReportKeyFields WithMoneyTotals(const TPrintFieldsArray &fields)
{
    return WithTotals(fields, {QStringLiteral("MONEY")});
}

TReportKeyFields WithTotals(const TPrintFieldsArray &fields, const QStringList &marks)
{
    TReportKeyFields key{fields, {}};
    for (const TPrintFields &f : fields)
        for (const QString &mark : marks)
            if (f.FieldName.contains(mark) && !key.MoneyFields.contains(f.FieldName))
                key.MoneyFields << f.FieldName;
    return key;
}

TPrintFieldsArray ShownPrintFields(const TPrintFieldsArray &print, const TFieldsDataArray &columns)
{
    QSet<QString> shown;
    for (const TFieldsData &d : columns)
        if (d.Visible && !d.FieldName.isEmpty())
            shown.insert(d.FieldName);
    TPrintFieldsArray out;
    for (const TPrintFields &f : print)
        if (shown.contains(f.FieldName))
            out << f;
    return out;
}

TTextsKept::TTextsKept(std::initializer_list<QString *> texts)
{
    for (QString *text : texts)
        Add(text);
}

void TTextsKept::Add(QString *text)
{
    m_kept.push_back({text, *text});
}

TTextsKept::~TTextsKept()
{
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
        *it->first = it->second;
}

std::optional<TReportKeyFields> ReportKeyFields(const QString &reportKey)
{
    const QList<TKeyEntry> &entries = registry();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (it->source && it->key() == reportKey)
            return it->source();
    return std::nullopt;
}

namespace {

// The table's columns: more than this many turn the page across.
constexpr int kUprightColumns = 8;
// A table column is three units wide (a number, a short text), two for a caption of two
// characters, four for money or a date, five for a name; a unit is at least this many pixels.
constexpr int kColumnUnit = 15;

int columnWeight(const TPrintFields &f, const QStringList &money)
{
    if (f.FieldName.endsWith(QLatin1String("_NAME")))
        return 5;
    if (f.FieldName.endsWith(QLatin1String("_DATE")) || money.contains(f.FieldName))
        return 4;
    return f.DisplayName.size() <= 2 ? 2 : 3;
}

constexpr int kTableFontHeight = -12;
constexpr int kTableInnerMargin = 2;

TReportCell *tableCell(TReportLine *line, int width, const QString &text)
{
    TReportCell *cell = addCell(line, width, text);
    cell->Font.Height = kTableFontHeight;
    cell->InnerMargin = kTableInnerMargin;
    return cell;
}

// A text such a field typically holds: the status, a line number, a generated code, a date,
// a month, an amount, a name. `solid`: one that cannot wrap (it breaks nowhere, or breaks badly).
QString typicalText(const TPrintFields &f, const QStringList &money, bool *solid = nullptr)
{
    const QString &name = f.FieldName;
    auto kind = [solid](bool unbroken, const char *text) {
        if (solid)
            *solid = unbroken;
        return QString::fromUtf8(text);
    };
    if (name == QLatin1String("STATUS"))
        return kind(true, "未审核");
    if (f.DisplayName == QStringLiteral("序号"))
        return kind(true, "999");
    if (name.endsWith(QLatin1String("_DATE")))
        return kind(true, "2026-12-31");
    if (name.endsWith(QLatin1String("_MONTH")))
        return kind(true, "2026年12月");
    if (money.contains(name) || name.contains(QLatin1String("MONEY")) ||
        name.contains(QLatin1String("NUMBER")) || name.contains(QLatin1String("PRICE")))
        return kind(true, "99,999.00");
    if (name.endsWith(QLatin1String("_ID")) || f.DisplayName.contains(QStringLiteral("编号")))
        return kind(true, "202600000001");
    if (name.endsWith(QLatin1String("_NAME")))
        return kind(false, "不锈钢十字螺丝");
    if (name.endsWith(QLatin1String("_STANDARD")) || name.contains(QLatin1String("_TEXT_FIELD")))
        return kind(false, "十字6mm×20");
    return kind(false, "");
}

int tableTextWidth(const QString &text)
{
    TLogFont font = reportmodel::DefaultFont();
    font.Height = kTableFontHeight;
    const QFontMetrics metrics(reportmodel::ToQFont(font));
    // Room to spare: the printer's glyphs come out a little wider than the screen's that lay
    // the page out.
    return metrics.horizontalAdvance(text) * 11 / 10 + 2 * kTableInnerMargin + 4;
}

// The width a column wants (its caption and its typical text on one line at the table font,
// at least its weight's units) and the least it takes: the same for a text that cannot
// wrap, otherwise six characters' room at the most.
struct TColumnWidths
{
    int wanted = 0;
    int least = 0;
};

TColumnWidths columnWidths(const TPrintFields &f, const QStringList &money)
{
    bool solid = false;
    const QString typical = typicalText(f, money, &solid);
    TColumnWidths w;
    w.wanted = std::max({tableTextWidth(f.DisplayName), tableTextWidth(typical),
                         columnWeight(f, money) * kColumnUnit});
    w.least = solid ? w.wanted : std::min(w.wanted, tableTextWidth(QStringLiteral("六个汉字之宽")));
    return w;
}

} // namespace

TReportTemplate DefaultTemplate(const QString &title, const QString &kind,
                                const TReportKeyFields *fields)
{
    TReportTemplate tpl;
    const bool masterDetail = kind == QStringLiteral("MD");
    TPrintFieldsArray master, detail;
    if (fields)
        for (const TPrintFields &f : fields->Fields) {
            if (f.DisplayName.isEmpty())
                continue;
            if (masterDetail && f.InMaster)
                master << f;
            if (f.InDetail || (!masterDetail && f.InMaster))
                detail << f;
        }
    const QStringList money = fields ? fields->MoneyFields : QStringList();
    int wantedAll = 0;
    for (const TPrintFields &f : std::as_const(detail))
        wantedAll += columnWidths(f, money).wanted;
    const int uprightWidth = tpl.PageWidth - tpl.MarginPx[0] - tpl.MarginPx[2];
    if (detail.size() > kUprightColumns || wantedAll > uprightWidth) {
        // A4 across.
        tpl.PaperSize = 9;
        tpl.Orientation = 2;
        tpl.PaperLength = 2970;
        tpl.PaperWidth = 2100;
        std::swap(tpl.PageWidth, tpl.PageHeight);
    }
    const int width = tpl.PageWidth - tpl.MarginPx[0] - tpl.MarginPx[2];
    TReportCell *heading = addCell(tpl.AppendLine(), width, title, false);
    heading->HorzAlign = 1;
    heading->Font.Height = -24;
    heading->Font.Weight = 700;
    addCell(tpl.AppendLine(), width, QStringLiteral("<单位名称>"), false);
    addCell(tpl.AppendLine(), width, QStringLiteral("<DATE>"), false)->HorzAlign = 2;

    // Master fields two pairs to a line: caption, value.
    for (int i = 0; i < master.size(); i += 2) {
        TReportLine *line = tpl.AppendLine();
        for (int k = i; k < std::min(i + 2, int(master.size())); ++k) {
            addCell(line, width / 6, master[k].DisplayName + QStringLiteral("："), false);
            addCell(line, width / 3, QStringLiteral("{") + master[k].DisplayName + QStringLiteral("}"), false);
        }
    }
    // The table: the columns that fit at their least widths, in the fields' order, unless
    // that leaves out a money column that fits at its weight's units (a wide table of amounts
    // keeps the columns that fit by units; where those would not fit at their least widths, the
    // money columns that fit and, in order, each other column that fits beside them). Each
    // column gets the width it wants and a share of
    // the room left by its weight; where the page is too narrow for that, the texts that wrap
    // give up room towards their least width, in proportion to what they would give, and
    // where even that is too wide every column shrinks alike. The last column takes what is
    // left.
    auto weight = [&money](const TPrintFields &f) { return columnWeight(f, money); };
    std::vector<TColumnWidths> sizes;
    for (const TPrintFields &f : std::as_const(detail))
        sizes.push_back(columnWidths(f, money));
    int byLeast = 0, byUnits = 0;
    for (int least = 0; byLeast < detail.size(); ++byLeast) {
        least += sizes[size_t(byLeast)].least;
        if (least > width && byLeast > 0)
            break;
    }
    for (int units = 0; byUnits < detail.size(); ++byUnits) {
        units += weight(detail[byUnits]);
        if (units * kColumnUnit > width && byUnits > 0)
            break;
    }
    int n = byLeast;
    for (int k = byLeast; k < byUnits; ++k)
        if (money.contains(detail[k].FieldName))
            n = byUnits;
    std::vector<int> kept;
    for (int k = 0; k < n; ++k)
        kept.push_back(k);
    int leastKept = 0;
    for (int k = 0; k < n; ++k)
        leastKept += sizes[size_t(k)].least;
    if (n > byLeast && leastKept > width) {
        // Those columns would not fit at their least widths either: the money columns that fit
        // stay, and the others, in order, take the room they leave as far as each fits. No
        // column is cut.
        std::vector<bool> keep(size_t(detail.size()), false);
        int room = width;
        for (int k = 0; k < detail.size(); ++k)
            if (money.contains(detail[k].FieldName) && sizes[size_t(k)].least <= room) {
                keep[size_t(k)] = true;
                room -= sizes[size_t(k)].least;
            }
        for (int k = 0; k < detail.size(); ++k)
            if (!keep[size_t(k)] && sizes[size_t(k)].least <= room) {
                keep[size_t(k)] = true;
                room -= sizes[size_t(k)].least;
            }
        kept.clear();
        for (int k = 0; k < detail.size(); ++k)
            if (keep[size_t(k)])
                kept.push_back(k);
    }
    {
        TPrintFieldsArray chosen;
        std::vector<TColumnWidths> chosenSizes;
        for (int k : kept) {
            chosen << detail[k];
            chosenSizes.push_back(sizes[size_t(k)]);
        }
        detail = chosen;
        sizes = chosenSizes;
        n = int(kept.size());
    }
    if (!detail.isEmpty()) {
        int weights = 0, leastSum = 0, wantedSum = 0;
        for (int k = 0; k < n; ++k) {
            weights += weight(detail[k]);
            leastSum += sizes[size_t(k)].least;
            wantedSum += sizes[size_t(k)].wanted;
        }
        const int spare = std::max(0, width - wantedSum);
        const int missing = std::max(0, wantedSum - width);
        const int giving = wantedSum - leastSum;
        std::vector<int> widths;
        int used = 0;
        for (int k = 0; k < n; ++k) {
            const TColumnWidths &c = sizes[size_t(k)];
            int share = c.wanted + spare * weight(detail[k]) / weights;
            if (leastSum > width)
                share = int(qint64(width) * c.least / leastSum);
            else if (missing > 0)
                share = c.wanted - int(qint64(missing) * (c.wanted - c.least) / std::max(1, giving));
            const int w = k + 1 < n ? share : width - used;
            widths.push_back(std::max(10, w));
            used += w;
        }
        TReportLine *captions = tpl.AppendLine();
        TReportLine *values = tpl.AppendLine();
        bool anyMoney = false;
        for (int k = 0; k < n; ++k) {
            const TPrintFields &f = detail[k];
            tableCell(captions, widths[size_t(k)], f.DisplayName)->HorzAlign = 1;
            TReportCell *value = tableCell(values, widths[size_t(k)],
                                           QStringLiteral("[") + f.DisplayName + QStringLiteral("]"));
            if (fields->MoneyFields.contains(f.FieldName)) {
                value->HorzAlign = 2;
                value->DisplayFormat = QStringLiteral("#,##0.00");
                anyMoney = true;
            }
        }
        if (anyMoney) {
            TReportLine *totals = tpl.AppendLine();
            for (int k = 0; k < n; ++k) {
                const bool sum = fields->MoneyFields.contains(detail[k].FieldName);
                TReportCell *cell = tableCell(totals, widths[size_t(k)],
                                              sum ? QStringLiteral("`SUM(%1)").arg(k + 1)
                                                  : k == 0 ? QStringLiteral("合计") : QString());
                if (sum) {
                    cell->HorzAlign = 2;
                    cell->DisplayFormat = QStringLiteral("#,##0.00");
                }
            }
        }
    }
    addCell(tpl.AppendLine(), width, QStringLiteral("<PAGENUM/>"), false)->HorzAlign = 1;
    tpl.Layout(true);
    return tpl;
}

namespace {

QByteArray firstRunContent(const TTemplateName &row)
{
    const std::optional<TReportKeyFields> fields = ReportKeyFields(QString::fromUtf8(row.printIndex));
    return templatestream::Write(DefaultTemplate(QString::fromUtf8(row.printName),
                                                 QString::fromLatin1(row.printType),
                                                 fields ? &*fields : nullptr));
}

} // namespace

int WriteFirstRunTemplates(const QString &folder)
{
    int written = 0;
    const QDir dir(folder);
    for (const TTemplateName &row : EnrolTemplateNames()) {
        const QString path = dir.filePath(QString::fromLatin1(row.printId));
        if (QFile::exists(path))
            continue;
        // A file is counted only when written whole.
        if (os::writeWholeFile(path, firstRunContent(row)))
            ++written;
    }
    return written;
}

int StoreFirstRunTemplatesInTables()
{
    db::Database &db = db::Database::instance();
    int written = 0;
    db.begin();
    for (const TTemplateName &row : EnrolTemplateNames()) {
        const QString table = printtemplates::TableForKey(QString::fromUtf8(row.printIndex));
        if (!printtemplates::IsTemplateTable(table))
            continue;
        const db::Params id{{QStringLiteral("PRINT_ID"), QString::fromLatin1(row.printId)}};
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRINT_ID = :PRINT_ID").arg(table), id).toInt() > 0)
            continue;
        db::Params values = id;
        values.append({QStringLiteral("PRINT_TABLE"), firstRunContent(row)});
        db.exec(QStringLiteral("INSERT INTO %1 (PRINT_ID, PRINT_TABLE) VALUES (:PRINT_ID, :PRINT_TABLE)").arg(table),
                values);
        ++written;
    }
    db.commit();
    return written;
}

int InstallProgram(const QString &dataFolder, const QString &schemaDir, QTextStream &out)
{
    const int result = db::runInstallation(dataFolder, schemaDir, out);
    if (result == 0) {
        const int written = WriteFirstRunTemplates(db::aliasPath(db::kAliasName));
        out << "report templates written: " << written << "\n";
        try {
            db::Database &db = db::Database::instance();
            db.open(db::kAliasName);
            const int stored = StoreFirstRunTemplatesInTables();
            db.close();
            out << "report templates stored in template tables: " << stored << "\n";
        } catch (const EDBEngineError &e) {
            db::Database &db = db::Database::instance();
            if (db.inTransaction())
                db.rollback();
            db.close();
            out << e.className() << ": " << e.message() << "\n";
            return 2;
        }
    }
    return result;
}
