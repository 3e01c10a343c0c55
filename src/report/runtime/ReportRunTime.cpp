/*
 * Turns a report template and its bound data sets into a list of page streams, then previews them,
 * prints them or writes them to PDF. Loading changes bracketed names in the cells into "@", "#"
 * and "`" references, bindings tie aliases to data sets, and runBuild fills the cells and breaks
 * the rows into pages. It runs twice, first to count the pages and then to write them, because a
 * page's text may need the total. The outputs share m_pages and drop the bindings when done; while
 * a preview is open, printing uses its pages and leaves the bindings alone.
 */
#include "report/runtime/ReportRunTime.h"

#include "platform/os/PrinterDevMode.h"

#include "Fun/OtherFunUnit.h"
#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/TextFormat.h"
#include "platform/os/Shell.h"
#include "report/preview/MarginFormUnit.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/preview/PreviewFormUnit.h"
#include "report/runtime/REPmessformUnit.h"
#include "report/template/ReportPainter.h"
#include "report/template/TemplateStream.h"

#include <QDate>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTime>

namespace {

const QString kBuildError = QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确");

// Blanks and tabs go from the middle of the text too, so a field name is looked up without them.
QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

// The alias and field of an "@alias.field" or "#alias.field" text.
void splitReference(const QString &text, QString &alias, QString &field)
{
    // "@mx. Price" gives the alias "MX" and the field "Price": only the alias is put in capitals.
    // Without a dot the whole text is the alias and the field is empty.
    const int dot = text.indexOf(QLatin1Char('.'));
    alias = withoutBlanks(dot < 0 ? text.mid(1) : text.mid(1, dot - 1)).toUpper();
    field = dot < 0 ? QString() : withoutBlanks(text.mid(dot + 1));
}

// The same test decides both how a value is formatted and whether it is added to the sums, so a
// number held in a text field is printed but not summed.
bool isNumeric(const TField *field)
{
    return field->DataType() == ftInteger || field->DataType() == ftFloat;
}

// "大写金额" spells the value's text in capitals; any other format, the empty one included,
// formats the number.
QString formatNumber(const QString &format, double value)
{
    if (format == QStringLiteral("大写金额"))
        return MoneyToChinese(textformat::FloatToStr(value));
    return textformat::FormatFloat(format, value);
}

// The words passed in include their bracket where it matters: "`SUM(" does not match a text that
// starts with "`SUMPAGE(".
bool startsWithUpper(const QString &text, const char *word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Keeps a data set's controls off while the pages are built.
class ControlsOff
{
public:
    explicit ControlsOff(TDataSet *dataSet) : m_dataSet(dataSet)
    {
        // A null data set is allowed, since a template may have no detail line or no data set
        // bound to it.
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    ~ControlsOff()
    {
        if (m_dataSet)
            m_dataSet->EnableControls();
    }

private:
    TDataSet *m_dataSet;
};

// Puts the data set the pages run over back on the row it was on, whatever happens: the
// window that prints keeps its current record.
class RowKept
{
public:
    explicit RowKept(TDataSet *dataSet) : m_dataSet(dataSet && dataSet->Active() ? dataSet : nullptr)
    {
        // The row is marked at construction, so the object must be made before the build moves the
        // data set.
        if (m_dataSet)
            m_mark = m_dataSet->GetBookmark();
    }
    ~RowKept()
    {
        // An exception leaving a destructor would end the program, so a failed return to the row
        // is swallowed. The mark is tested because the set may have been closed or changed
        // meanwhile.
        try {
            if (m_dataSet && m_dataSet->Active() && m_dataSet->BookmarkValid(m_mark))
                m_dataSet->GotoBookmark(m_mark);
        } catch (...) {
        }
    }
    RowKept(const RowKept &) = delete;
    RowKept &operator=(const RowKept &) = delete;

private:
    TDataSet *m_dataSet;
    TBookmark m_mark{};
};

} // namespace

// What one pass of runBuild carries from line to line and page to page; each pass starts with a
// new one.
struct TReportRunTime::BuildState
{
    // Pairs of a template cell and the output cell made from it, used to rebuild merged cells. One
    // template cell can occur many times, once for each line made from it.
    std::vector<std::pair<const TReportCell *, TReportCell *>> cellTable;
    TDataSet *detail = nullptr;
    // One sum for each column of the detail line; set back to zero after each page.
    std::vector<double> pageSums;
    // The same columns summed over the whole run, less any line carried to the next page.
    std::vector<double> totals;
    // The page total found by the counting pass; it has its true value only in the writing pass.
    int pageCount = 0;
    bool writing = false;
};

TReportRunTime::TReportRunTime(QObject *owner) : QObject(owner) {}

TReportRunTime::~TReportRunTime()
{
    // The preview has no parent widget, so it is freed here if it still exists; deleting null does
    // nothing.
    delete m_preview.data();
}

// Returns the test itself, by reference, so that it can be replaced; callers write
// PrinterInstalled()() to run it.
std::function<bool()> &TReportRunTime::PrinterInstalled()
{
    return printing::PrinterInstalled();
}

bool TReportRunTime::OutputAvailable()
{
    return printing::OutputAvailable();
}

// --- loading

bool TReportRunTime::loadTemplate(const QByteArray &data, qint64 position)
{
    // Read into a local template first, so that a stream that cannot be read leaves the present
    // template whole. The names are translated here, so PrintFields must be filled before a
    // template is loaded.
    TReportTemplate loaded;
    if (templatestream::Read(data, position, loaded) != templatestream::ReadError::None)
        return false;
    loaded.Layout(false);
    for (int l = 0; l < loaded.LineCount(); ++l)
        for (int c = 0; c < loaded.Line(l)->CellCount(); ++c) {
            TReportCell *cell = loaded.Line(l)->Cell(c);
            cell->Text = TranslateCellText(cell->Text);
        }
    m_template = std::move(loaded);
    return true;
}

bool TReportRunTime::SetReportFile(const QString &fileName)
{
    m_reportFile = fileName;
    // An empty name is no error: the template already in memory stays in use.
    if (fileName.isEmpty())
        return true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !loadTemplate(file.readAll(), 0)) {
        ShowPrompt(QStringLiteral("打开报表错误"));
        return false;
    }
    return true;
}

bool TReportRunTime::LoadTemplateFromStream(const QByteArray &stream, qint64 position)
{
    if (!loadTemplate(stream, position)) {
        ShowPrompt(QStringLiteral("格式不正确..."));
        return false;
    }
    // With no file name, RebuildPages goes on with this template instead of reading a file, and
    // ReportSettings changes it in memory.
    m_reportFile.clear();
    return true;
}

QString TReportRunTime::TranslateCellText(const QString &text) const
{
    // Takes the text between the first opening and the first closing sign, without outer blanks.
    // When a name is translated, whatever stood around the signs is dropped.
    auto between = [&](QChar open, QChar close, QString &name) {
        const int a = text.indexOf(open), b = text.indexOf(close);
        if (a < 0 || b < 0 || a >= b)
            return false;
        name = text.mid(a + 1, b - a - 1).trimmed();
        return true;
    };
    QString name;
    // With a detail field shown as "单价", key "MX" and name "PRICE", "[单价]" becomes "#MX.PRICE"; a
    // master field in braces gets "@" instead, and "<date>" becomes "`date". A name not in the
    // list leaves the text as it was.
    if (between(QLatin1Char('{'), QLatin1Char('}'), name)) {
        for (const TPrintFields &f : PrintFields)
            if (f.InMaster && f.DisplayName == name)
                return QStringLiteral("@") + f.DataSetKey + QLatin1Char('.') + f.FieldName;
        return text;
    }
    if (between(QLatin1Char('['), QLatin1Char(']'), name)) {
        for (const TPrintFields &f : PrintFields)
            if (f.InDetail && f.DisplayName == name)
                return QStringLiteral("#") + f.DataSetKey + QLatin1Char('.') + f.FieldName;
        return text;
    }
    if (between(QLatin1Char('<'), QLatin1Char('>'), name))
        return QStringLiteral("`") + name;
    return text;
}

// --- bindings and variables

void TReportRunTime::SetSetData(const QStringList &commands)
{
    // The commands are kept because UnbindAll drops their bindings and bindIfNeeded runs them
    // again. A command that fails is passed over without a message.
    m_setData = commands;
    for (const QString &command : commands)
        ExecuteBinding(command);
}

void TReportRunTime::OfferDataSet(const QString &name, TDataSet *dataSet)
{
    // The key is trimmed and in capitals; ExecuteBinding puts the name it looks for in capitals
    // too. The data set is not owned.
    m_offered.insert(name.trimmed().toUpper(), dataSet);
}

void TReportRunTime::OfferDataSetsOf(const TReportRunTime &other)
{
    for (auto it = other.m_offered.cbegin(); it != other.m_offered.cend(); ++it)
        m_offered.insert(it.key(), it.value());
}

bool TReportRunTime::ExecuteBinding(const QString &command)
{
    // The first argument ends at the first comma and the second at the first ")" after it, so
    // "SETVARVALUE(T,a,b)" sets T to "a,b". Blanks inside the arguments are kept.
    const int open = command.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    const int comma = command.indexOf(QLatin1Char(','), open + 1);
    if (comma < 0)
        return false;
    const int close = command.indexOf(QLatin1Char(')'), comma + 1);
    if (close < 0)
        return false;
    const QString word = command.left(open).trimmed();
    const QString first = command.mid(open + 1, comma - open - 1);
    const QString second = command.mid(comma + 1, close - comma - 1);
    if (word.compare(QLatin1String("SETVARVALUE"), Qt::CaseInsensitive) == 0) {
        SetVarValue(first, second);
        return true;
    }
    if (word.compare(QLatin1String("SetDataSet"), Qt::CaseInsensitive) != 0)
        return false;
    // Only the data sets offered by the printing window can be named.
    const QString name = second.toUpper();
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0 && name.size() - dot - 1 > 255)
        return false;
    TDataSet *dataSet = m_offered.value(name);
    if (!dataSet)
        return false;
    try {
        // A closed data set is opened at binding, and one that fails to open is not bound, so its
        // alias falls back to DefaultDataSet.
        if (!dataSet->Active())
            dataSet->Open();
    } catch (...) {
        return false;
    }
    const QString alias = first.toUpper();
    // An alias bound twice keeps one entry, which points to the later data set.
    for (TDatasetItem &item : m_dataSets)
        if (item.Alias == alias) {
            item.DataSet = dataSet;
            return true;
        }
    m_dataSets.append({alias, dataSet});
    return true;
}

void TReportRunTime::UnbindAll()
{
    // Only the aliases go; the variables, the offered data sets and the stored commands stay for
    // the next run.
    m_dataSets.clear();
}

void TReportRunTime::bindIfNeeded()
{
    // All the commands run again, the variable ones included, so they overwrite a value given to
    // the same name by SetVarValue in between.
    if (m_dataSets.isEmpty())
        for (const QString &command : std::as_const(m_setData))
            ExecuteBinding(command);
}

TDataSet *TReportRunTime::dataSetOf(const QString &alias) const
{
    // The alias must come in capitals, as splitReference gives it. An unknown alias takes the
    // default data set, which may be null; fillCell then leaves the cell empty.
    for (const TDatasetItem &item : m_dataSets)
        if (item.Alias == alias)
            return item.DataSet;
    return DefaultDataSet;
}

void TReportRunTime::SetVarValue(const QString &name, const QString &value)
{
    // Names are stored in capitals, as EvaluateVariable and VarValue look them up, so their case
    // does not matter.
    const QString key = name.toUpper();
    for (TVarTableItem &item : m_vars)
        if (item.Name == key) {
            item.Value = value;
            return;
        }
    m_vars.append({key, value});
}

QString TReportRunTime::VarValue(const QString &name) const
{
    const QString key = name.toUpper();
    for (const TVarTableItem &item : m_vars)
        if (item.Name == key)
            return item.Value;
    return QString();
}

QString TReportRunTime::EvaluateVariable(const QString &text) const
{
    const QString name = text.mid(1).toUpper();
    // The date and time forms are the report's own; the program's formats stay as they are.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QTime now = QTime::currentTime();
    const QString time = now.toString(QStringLiteral("hh:mm:ss"));
    QString result;
    if (name == QStringLiteral("DATE"))
        result = date;
    else if (name == QStringLiteral("TIME"))
        result = time;
    else if (name == QStringLiteral("DATETIME"))
        result = now == QTime(0, 0) ? date : date + QLatin1Char(' ') + time;
    // The table is searched after the built-in names and wins over them: a variable set as "DATE"
    // replaces today's date. A name found in neither gives an empty text.
    for (const TVarTableItem &item : m_vars)
        if (item.Name == name)
            return item.Value;
    return result;
}

// --- filling

void TReportRunTime::fillCell(const TReportCell &from, TReportCell &to, bool blank,
                              BuildState &state)
{
    to.CopyLook(from);
    to.FixedHeight = 0; // the page's cells are as high as their texts need
    to.Index = from.Index;
    to.Left = from.Left;
    to.TextHeight = from.TextHeight;
    to.DisplayFormat = from.DisplayFormat;
    to.HasPicture = from.HasPicture;
    to.Picture = from.Picture;
    const QString &text = from.Text;
    if (blank) {
        // A blank filler line keeps the look and any picture of the template cell, but none of its
        // text.
        to.Text.clear();
    } else if (text.startsWith(QLatin1Char('@')) || text.startsWith(QLatin1Char('#'))) {
        const bool detail = text.startsWith(QLatin1Char('#'));
        QString alias, fieldName;
        splitReference(text, alias, fieldName);
        TDataSet *dataSet = dataSetOf(alias);
        to.Text.clear();
        if (dataSet) {
            const TField *field = dataSet->FieldByName(fieldName); // raises when missing
            if (isNumeric(field)) {
                // Without a format the field's own display text is used. With one, a null in an
                // "@" cell prints nothing, while a null in a "#" cell is still formatted from
                // AsFloat.
                if (from.DisplayFormat.isEmpty())
                    to.Text = field->DisplayText();
                else if (detail || !field->IsNull())
                    to.Text = formatNumber(from.DisplayFormat, field->AsFloat());
            } else if (field->DataType() == ftBlob) {
                // When the field is null or its bytes are no readable image, the picture copied
                // from the template cell stays.
                if (!field->IsNull()) {
                    const QImage image = QImage::fromData(field->Value().toByteArray());
                    if (!image.isNull())
                        to.SetPicture(image);
                }
            } else if (field->DataType() == ftDate) {
                to.Text = field->DisplayText(); // the stored empty date prints empty
            } else {
                to.Text = field->AsString();
            }
        }
    } else if (text.startsWith(QLatin1Char('`'))) {
        // These depend on the page, which is not known yet, so the text is kept and pageText
        // replaces it when the page is written.
        if (startsWithUpper(text, "`PAGENUM") || startsWithUpper(text, "`SUM(")
            || startsWithUpper(text, "`SUMPAGE("))
            to.Text = text;
        else
            to.Text = EvaluateVariable(text);
    } else {
        to.Text = text;
    }
    // Merged cells of the output follow the template's.
    if (from.Owner) {
        TReportCell *owner = nullptr;
        // Searched from the end, so that a cell joins the owner copied last: a new detail line
        // must not be merged into the line before it.
        for (auto it = state.cellTable.rbegin(); it != state.cellTable.rend(); ++it)
            if (it->first == from.Owner) {
                owner = it->second;
                break;
            }
        if (owner)
            owner->AddSlave(&to);
        else
            state.cellTable.emplace_back(from.Owner, &to);
    }
    if (!from.Slaves.isEmpty())
        state.cellTable.emplace_back(&from, &to);
    reportmodel::ComputeCellHeights(&to);
}

std::unique_ptr<TReportLine> TReportRunTime::makeLine(const TReportLine &from, bool blank,
                                                     BuildState &state)
{
    auto line = std::make_unique<TReportLine>();
    line->FixedHeight = from.FixedHeight;
    line->TextHeight = from.TextHeight;
    // The cells are made in the template's order and number, so a column index means the same in
    // both lines; runBuild relies on this for row numbers and sums.
    for (int c = 0; c < from.CellCount(); ++c)
        fillCell(*from.Cell(c), *line->AppendCell(), blank, state);
    reportmodel::LayoutLine(line.get(), nullptr);
    return line;
}

// --- pages

QString TReportRunTime::sumText(const TReportCell &cell, BuildState &state, bool page)
{
    const QString name = page ? QStringLiteral("`Sumpage()") : QStringLiteral("`SumAll()");
    const int open = cell.Text.indexOf(QLatin1Char('('));
    const int close = cell.Text.indexOf(QLatin1Char(')'), open + 1);
    const QString error = QStringLiteral("统计时发生错误，请检查%1设置是否正确").arg(name);
    // No text comes back when the bracket is not closed; pageText turns that into "0" for "`SUM("
    // and leaves it empty for "`SUMPAGE(".
    if (close < 0) {
        ShowPrompt(error);
        return QString();
    }
    const std::vector<double> &sums = page ? state.pageSums : state.totals;
    const QString expression = cell.Text.mid(open + 1, close - open - 1);
    double value = 0;
    int sign = 1;
    int at = 0;
    // Columns count from 1: "2+3-1" over the sums 10, 20, 30 gives 20 + 30 - 10 = 40. The test is
    // "<=" so that an empty expression, or nothing after the last sign, still goes through the
    // number check and reports an error.
    while (at <= expression.size()) {
        int next = at;
        while (next < expression.size() && expression[next] != QLatin1Char('+')
               && expression[next] != QLatin1Char('-'))
            ++next;
        bool ok = false;
        const int column = expression.mid(at, next - at).trimmed().toInt(&ok);
        if (!ok || column < 0) {
            ShowPrompt(error);
            return QStringLiteral("0");
        }
        // A zero column gives a message and adds nothing; a column past the last one adds nothing
        // and gives no message.
        if (column == 0)
            ShowPrompt(QStringLiteral("模板中%1括号内参数不应为零").arg(name));
        else if (size_t(column) <= sums.size())
            value += sign * sums[size_t(column - 1)];
        if (next >= expression.size())
            break;
        sign = expression[next] == QLatin1Char('-') ? -1 : 1;
        at = next + 1;
    }
    // A zero sum prints as a plain "0", without the cell's format.
    if (value == 0)
        return QStringLiteral("0");
    return formatNumber(cell.DisplayFormat, value);
}

QString TReportRunTime::pageText(const TReportCell &cell, BuildState &state, int pageNumber)
{
    // On page 2 of 5, "`PAGENUM" gives "第 2 页", "`PAGENUM/" gives "第 2/5 页" and "`PAGENUM-" gives
    // "第 5-2 页". The case of the letters does not matter.
    const QString upper = cell.Text.toUpper();
    if (upper == QStringLiteral("`PAGENUM"))
        return QStringLiteral("第 %1 页").arg(pageNumber);
    if (upper == QStringLiteral("`PAGENUM/"))
        return QStringLiteral("第 %1/%2 页").arg(pageNumber).arg(state.pageCount);
    if (upper == QStringLiteral("`PAGENUM-"))
        return QStringLiteral("第 %1-%2 页").arg(state.pageCount).arg(pageNumber);
    if (upper.startsWith(QStringLiteral("`SUMPAGE(")))
        return sumText(cell, state, true);
    if (upper.startsWith(QStringLiteral("`SUM("))) {
        const QString text = sumText(cell, state, false);
        return text.isEmpty() ? QStringLiteral("0") : text;
    }
    return cell.Text;
}

QByteArray TReportRunTime::writePage(TReportTemplate &page, BuildState &state, int pageNumber)
{
    // The page is cut to its lines plus the top and bottom margins; fillDevMode later reads this
    // height from the first page to set the paper.
    if (FitToContent)
        page.PageHeight = page.LinesHeight() + page.MarginPx[1] + page.MarginPx[3];
    // Page texts and empty formats are written; the lines keep their own for the next page.
    std::vector<std::pair<QString, QString>> kept;
    for (int l = 0; l < page.LineCount(); ++l)
        for (int c = 0; c < page.Line(l)->CellCount(); ++c) {
            TReportCell *cell = page.Line(l)->Cell(c);
            kept.emplace_back(cell->Text, cell->DisplayFormat);
            cell->Text = pageText(*cell, state, pageNumber);
            cell->DisplayFormat.clear();
        }
    const QByteArray stream = templatestream::Write(page);
    // The texts go back in the order they were kept. Without this, header and footer lines, which
    // are used again, would carry this page's number and sums to the next page.
    size_t k = 0;
    for (int l = 0; l < page.LineCount(); ++l)
        for (int c = 0; c < page.Line(l)->CellCount(); ++c, ++k) {
            page.Line(l)->Cell(c)->Text = kept[k].first;
            page.Line(l)->Cell(c)->DisplayFormat = kept[k].second;
        }
    return stream;
}

int TReportRunTime::runBuild(bool writing)
{
    BuildState state;
    state.writing = writing;
    // Zero or an earlier count during the counting pass, where no page text is worked out; the
    // callers store the result before the writing pass.
    state.pageCount = m_pageCount;
    if (writing)
        m_pages.clear();
    using Lines = std::vector<std::unique_ptr<TReportLine>>;
    Lines header, pageFooter, lastFooter, details;
    const TReportLine *detailTemplate = nullptr;
    int detailIndex = -1;
    // Lines above the first one with a "#" cell form the header. That cell also names the data set
    // whose records are run through.
    for (int l = 0; l < m_template.LineCount() && !detailTemplate; ++l) {
        const TReportLine *line = m_template.Line(l);
        for (int c = 0; c < line->CellCount(); ++c)
            if (line->Cell(c)->Text.startsWith(QLatin1Char('#'))) {
                detailTemplate = line;
                detailIndex = l;
                QString alias, field;
                splitReference(line->Cell(c)->Text, alias, field);
                state.detail = dataSetOf(alias);
                break;
            }
        if (!detailTemplate)
            header.push_back(makeLine(*line, false, state));
    }
    int pageNumber = 1;
    std::vector<std::vector<double>> lineValues; // what each detail line added to the sums
    int record = 0, rowNumber = 0, detailHeight = 0, blanks = 0;
    auto heightOf = [](const Lines &lines) {
        int h = 0;
        for (const auto &line : lines)
            h += line->Height();
        return h;
    };
    // Assembles header, details and a footer into one page, writes it, takes the lines back.
    auto emitPage = [&](Lines &footer) {
        // The lines are moved into the page, not copied, because merged cells point to one
        // another.
        TReportTemplate page;
        page.PageWidth = m_template.PageWidth;
        page.PageHeight = m_template.PageHeight;
        page.MarginPx = m_template.MarginPx;
        page.MarginMm = m_template.MarginMm;
        page.Reserved1 = m_template.Reserved1;
        page.Reserved2 = m_template.Reserved2;
        page.Reserved3 = m_template.Reserved3;
        page.PaperSize = m_template.PaperSize;
        page.Orientation = m_template.Orientation;
        page.PaperLength = m_template.PaperLength;
        page.PaperWidth = m_template.PaperWidth;
        const size_t headerCount = header.size(), detailCount = details.size();
        for (auto &line : header)
            page.AdoptLine(std::move(line));
        for (auto &line : details)
            page.AdoptLine(std::move(line));
        page.FooterStart = int(headerCount + detailCount);
        for (auto &line : footer)
            page.AdoptLine(std::move(line));
        page.Layout(false);
        if (writing) {
            if (m_progress)
                m_progress->SetPage(pageNumber);
            m_pages.append(writePage(page, state, pageNumber));
        }
        // TakeLine(0) takes the first line each time, so the lines must come back in the order
        // they went in: header, details, footer. The details are let go, the others return to
        // their lists.
        for (size_t i = 0; i < headerCount; ++i)
            header[i] = page.TakeLine(0);
        for (size_t i = 0; i < detailCount; ++i)
            page.TakeLine(0);
        for (auto &line : footer)
            line = page.TakeLine(0);
        details.clear();
        lineValues.clear();
        detailHeight = 0;
        blanks = 0;
        // Only the page sums start again; the totals run on to the last page.
        std::fill(state.pageSums.begin(), state.pageSums.end(), 0.0);
        ++pageNumber;
    };
    // Without a "#" cell the whole template is in the header and makes a single page, whether
    // there are records or not.
    if (!detailTemplate) {
        Lines none;
        emitPage(none);
        return 1;
    }
    // The previews hand this index to their window as "Tag", for writing back dragged column
    // widths.
    m_detailLine = detailIndex;
    for (int l = detailIndex + 1; l < m_template.LineCount(); ++l) {
        const TReportLine *line = m_template.Line(l);
        // A line with "`SUM(" is left out of the footer of ordinary pages, so run totals print
        // only on the last page, while "`SUMPAGE(" lines print on each page.
        bool totals = false;
        for (int c = 0; c < line->CellCount(); ++c)
            totals = totals || startsWithUpper(line->Cell(c)->Text, "`SUM(");
        if (!totals)
            pageFooter.push_back(makeLine(*line, false, state));
    }
    for (int l = detailIndex + 1; l < m_template.LineCount(); ++l)
        lastFooter.push_back(makeLine(*m_template.Line(l), false, state));

    const int columns = detailTemplate->CellCount();
    state.pageSums.assign(size_t(columns), 0.0);
    state.totals.assign(size_t(columns), 0.0);
    // Fitting to content takes a tall limit instead of the template's height, so that the rows run
    // on in one long page up to that limit.
    const int pageHeight = FitToContent ? 50000 : m_template.PageHeight;
    const bool addSpace = AddSpace && !FitToContent;
    const int top = m_template.MarginPx[1], bottom = m_template.MarginPx[3];
    const int headerHeight = heightOf(header);
    const int pageFooterHeight = heightOf(pageFooter);
    const int lastFooterHeight = heightOf(lastFooter);

    TDataSet *dataSet = state.detail;
    // Made before the row keeper, so destroyed after it: the data set is back on its row before
    // its controls are switched on again.
    ControlsOff controls(dataSet);
    // Must come before First(). Header and footer cells were filled above from the current row, so
    // putting that row back also gives the writing pass the same values as the counting pass.
    const RowKept row(dataSet);
    const int records = dataSet ? dataSet->RecordCount() : 0;
    if (dataSet)
        dataSet->First();
    bool advance = false;
    // Filler lines do not count as data, so a page that has nothing else is treated as having no
    // records.
    auto realDetails = [&] { return int(details.size()) - blanks; };
    // Takes the last detail line off the page; its record is taken again on the next page.
    auto carry = [&] {
        // The line's values leave both sums, so that they count on the page where the line is
        // finally printed.
        for (size_t k = 0; k < lineValues.back().size(); ++k) {
            state.pageSums[k] -= lineValues.back()[k];
            state.totals[k] -= lineValues.back()[k];
        }
        lineValues.pop_back();
        detailHeight -= details.back()->Height();
        details.pop_back();
        --rowNumber;
        --record;
        // The data set has not moved since this line was made, so the next turn reads the same
        // record without calling Next().
        advance = false;
    };
    auto noRecords = [&] {
        ShowPrompt(QStringLiteral("没有数据记录"));
        return 0;
    };
    // A line is added first and tested on the next turn. With a page of 1000, header 200, margins
    // 100 together, ordinary footer 100 and lines of 100, the seventh line gives 200 + 100 + 700 +
    // 100 = 1100; it is carried over and the page goes out with six. After the last record the
    // last footer is measured instead, and it may be higher.
    for (;;) {
        const bool afterLast = record >= records;
        // Fills the last page with empty lines. In the page above, with four lines and a last
        // footer of 200, 900 is in use: one blank brings it to 1000, the second would pass it and
        // is taken off again.
        if (afterLast && addSpace && blanks == 0
            && headerHeight + top + detailHeight + lastFooterHeight + bottom < pageHeight) {
            for (;;) {
                auto blank = makeLine(*detailTemplate, true, state);
                const int h = blank->Height();
                // A line without height would never fill the page, and the loop would not end.
                if (h <= 0)
                    break;
                details.push_back(std::move(blank));
                detailHeight += h;
                ++blanks;
                if (headerHeight + top + detailHeight + lastFooterHeight + bottom > pageHeight) {
                    details.pop_back();
                    detailHeight -= h;
                    --blanks;
                    break;
                }
            }
        }
        const bool overflow = headerHeight + top + detailHeight + pageFooterHeight + bottom > pageHeight;
        if (afterLast) {
            // Blank lines are added only while the last footer still fits, so their presence
            // already answers the question.
            const bool lastFits =
                blanks > 0 || headerHeight + top + detailHeight + lastFooterHeight + bottom <= pageHeight;
            if (lastFits) {
                if (realDetails() == 0)
                    return noRecords();
                emitPage(lastFooter);
                break;
            }
            // The last footer does not fit under the remaining lines, so the last record goes to a
            // new page with it. With six lines and a last footer of 200, five go out with the
            // ordinary footer and the sixth is printed on the last page.
            if (!details.empty())
                carry();
            if (realDetails() == 0)
                return noRecords();
            emitPage(pageFooter);
            continue;
        }
        if (overflow) {
            carry();
            // When the only line was the one carried over, it fits no page; ending here keeps the
            // same record from being taken again for ever.
            if (realDetails() == 0)
                return noRecords();
            emitPage(pageFooter);
            continue;
        }
        // The move waits until the previous line has passed the height test, which is what allows
        // carry() to read its record again.
        if (advance)
            dataSet->Next();
        auto line = makeLine(*detailTemplate, false, state);
        ++rowNumber;
        std::vector<double> added(size_t(columns), 0.0);
        for (int c = 0; c < detailTemplate->CellCount() && c < line->CellCount(); ++c) {
            const QString &text = detailTemplate->Cell(c)->Text;
            // The cell was filled and measured before its number was known, so its height is
            // worked out again. The numbers run on through all pages, and a carried line gets its
            // own number again.
            if (text.compare(QStringLiteral("`序号"), Qt::CaseInsensitive) == 0) {
                line->Cell(c)->Text = QString::number(rowNumber);
                reportmodel::ComputeCellHeights(line->Cell(c));
            } else if (text.startsWith(QLatin1Char('#'))) {
                QString alias, fieldName;
                splitReference(text, alias, fieldName);
                TDataSet *source = dataSetOf(alias);
                const TField *field = source ? source->FieldByName(fieldName) : nullptr;
                // The sums take the field's value, not its formatted text, so rounding for display
                // does not reach them; a null adds nothing.
                if (field && isNumeric(field) && !field->IsNull())
                    added[size_t(c)] = field->AsFloat();
            }
        }
        for (size_t k = 0; k < added.size(); ++k) {
            state.pageSums[k] += added[k];
            state.totals[k] += added[k];
        }
        lineValues.push_back(std::move(added));
        // Laid out again because the row number may have changed a cell's height, and detailHeight
        // must match the line as printed.
        reportmodel::LayoutLine(line.get(), nullptr);
        detailHeight += line->Height();
        details.push_back(std::move(line));
        advance = true;
        ++record;
    }
    // The number starts at 1 and goes up after each page, so it is one more than the pages made.
    return pageNumber - 1;
}

int TReportRunTime::BuildPages()
{
    bindIfNeeded();
    m_pages.clear();
    m_pageCount = 0;
    m_detailLine = 0;
    // The count must be stored before the second pass, which prints it as the page total. When it
    // is not above zero, the second pass is not run.
    m_pageCount = runBuild(false);
    if (m_pageCount <= 0) {
        m_pageCount = 0;
        return 0;
    }
    if (runBuild(true) <= 0) {
        m_pages.clear();
        m_pageCount = 0;
    }
    return int(m_pages.size());
}

bool TReportRunTime::LoadPage(const QByteArray &stream, TReportTemplate &page)
{
    // A page is stored in the same form as a template, so the same reader serves both; its texts
    // are already final and are not translated.
    if (templatestream::Read(stream, 0, page) != templatestream::ReadError::None)
        return false;
    page.Layout(false);
    return true;
}

void TReportRunTime::PaintPage(QPainter &painter, int index, const QRectF &target) const
{
    TReportTemplate page;
    // The index counts from 0 here; one out of range, or a page that cannot be read, paints
    // nothing.
    if (index < 0 || index >= m_pages.size() || !LoadPage(m_pages[index], page))
        return;
    reportpaint::PaintPageOnto(painter, page, target);
}

// --- output

void TReportRunTime::fillDevMode(printing::TDeviceMode &mode) const
{
    using namespace printing;
    const TReportTemplate &t = m_template;
    mode.PaperSize = t.PaperSize;
    mode.Orientation = t.Orientation;
    mode.Fields |= DM_PAPERSIZE | DM_ORIENTATION;
    int length = t.PaperLength, width = t.PaperWidth;
    // A paper of its own (and a template without a paper) takes the page size.
    if (t.PaperSize == kCustomPaper || t.PaperSize == 0 || FitToContent) {
        // Only a paper of its own gets a fixed orientation; the other two cases keep the
        // template's.
        if (t.PaperSize == kCustomPaper)
            mode.Orientation = 1;
        int height = t.PageHeight;
        // The height of a fitted page is known only after the build, so the pages must exist
        // before the device mode is filled; otherwise the template's height is used.
        if (FitToContent && !m_pages.isEmpty()) {
            TReportTemplate first;
            if (LoadPage(m_pages.front(), first))
                height = first.PageHeight;
        }
        // Pixels become tenths of a millimetre: a page 297 mm high gives 2970.
        length = reportmodel::RoundHalfEven(height / reportmodel::kPixelsPerMmY * 10);
        width = reportmodel::RoundHalfEven(t.PageWidth / reportmodel::kPixelsPerMmX * 10);
        if (FitToContent) {
            mode.DefaultSource = kManualSource;
            mode.Fields |= DM_DEFAULTSOURCE;
        }
    }
    mode.PaperLength = length;
    mode.PaperWidth = width;
    mode.Fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
}

void TReportRunTime::lockDevMode() const
{
    printing::TDevModeLock mode = printing::LockPrinterDevMode();
    fillDevMode(*mode);
}

void TReportRunTime::applyPaper(QPrinter &printer) const
{
    // The lock taken inside is released on return, before the mode is applied to the printer.
    lockDevMode();
    printing::ApplyDevMode(printer);
}

bool TReportRunTime::printPages(QPagedPaintDevice &device, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Cleared at the start, so an abort from an earlier run does not stop this one. The flag is
    // tested between pages: a page that has begun is finished.
    m_aborted = false;
    m_printing = true;
    for (int p = from; p <= to && !m_aborted; ++p) {
        // A painter begins on a first page already, so a new page is asked for only before the
        // later ones.
        if (p > from)
            device.newPage();
        PaintPage(painter, p - 1, QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    }
    painter.end();
    m_printing = false;
    return !m_aborted;
}

bool TReportRunTime::PreviewReport(bool printLook)
{
    if (!OutputAvailable()) {
        ShowPrompt(QStringLiteral("未安装打印机"));
        UnbindAll();
        return false;
    }
    bool shown = false;
    try {
        m_pages.clear();
        bindIfNeeded();
        // The same two passes as in BuildPages, written out here so that the progress window is up
        // only while the pages are written.
        m_pageCount = runBuild(false);
        if (m_pageCount > 0) {
            if (!m_progress)
                m_progress = std::make_unique<TREPmessform>();
            m_progress->show();
            runBuild(true);
            m_progress->hide();
        }
        if (!m_pages.isEmpty()) {
            auto *preview = new TPreviewForm(this);
            m_preview = preview;
            // The printer's mode gets the template's paper before the window opens, for whatever
            // is set up or printed from it.
            lockDevMode();
            preview->SetPageEditable(EnableEdit);
            preview->SetTemplateEditVisible(EditEpt);
            preview->setProperty("Tag", m_detailLine);
            preview->SetPrintLook(printLook);
            preview->ShowPages(&m_pages);
            delete preview;
            shown = true;
        }
    } catch (...) {
        if (m_progress)
            m_progress->hide();
        ShowPrompt(kBuildError);
    }
    m_pages.clear();
    // The next run binds its data sets afresh from the stored commands.
    UnbindAll();
    return shown;
}

void TReportRunTime::Design(QWidget *parent)
{
    TKeslonForm designer(parent);
    if (!m_reportFile.isEmpty()) {
        // A file that cannot be read leaves the designer on no document.
        bool opened = false;
        // The file opened for this test is closed again at the end of the condition, before the
        // designer opens it. A changed file reaches this runtime only when Preview or RebuildPages
        // loads it again.
        if (QFile(m_reportFile).open(QIODevice::ReadOnly)) {
            try {
                opened = designer.OpenFile(m_reportFile);
            } catch (const std::exception &) {
                opened = false;
            }
        }
        if (!opened)
            ShowPrompt(QStringLiteral("打开报表错误"));
    }
    designer.exec();
}

bool TReportRunTime::Preview()
{
    if (m_reportFile.isEmpty() && m_setData.isEmpty()) {
        ShowPrompt(QStringLiteral("ReportFile或SetData属性未填列，不能预览"));
        return false;
    }
    // The file is read again, so changes saved since the last load are seen.
    if (!m_reportFile.isEmpty() && !SetReportFile(m_reportFile))
        return false;
    UnbindAll();
    bindIfNeeded();
    // The controls of all bound data sets stay off until the preview closes, not only during the
    // build, because a dragged column builds the pages again.
    std::vector<std::unique_ptr<ControlsOff>> held;
    for (const TDatasetItem &item : std::as_const(m_dataSets))
        held.push_back(std::make_unique<ControlsOff>(item.DataSet));
    bool shown = false;
    try {
        m_pages.clear();
        if (BuildPages() > 0) {
            auto *preview = new TPreviewForm(this);
            m_preview = preview;
            // A missing printer does not stop this preview, unlike PreviewReport; only setting the
            // paper is left out.
            if (OutputAvailable())
                lockDevMode();
            preview->SetPageEditable(EnableEdit);
            preview->SetTemplateEditVisible(EditEpt);
            preview->SetPrintingEnabled(false);
            preview->SetColumnWidthWork(true);
            preview->setProperty("Tag", m_detailLine);
            preview->SetPrintLook(true);
            preview->ShowPages(&m_pages);
            delete preview;
            shown = true;
        }
    } catch (...) {
        ShowPrompt(kBuildError);
    }
    held.clear();
    m_pages.clear();
    UnbindAll();
    return shown;
}

bool TReportRunTime::PrintReport(bool noDialog)
{
    // An open preview means that m_pages already holds the pages to print. They are not built
    // again, and the bindings stay for a later RebuildPages.
    const bool fromPreview = !m_preview.isNull();
    // Printing without a dialog needs an installed printer; with the dialog, any available output
    // will do.
    if (noDialog ? !PrinterInstalled()() : !OutputAvailable()) {
        ShowPrompt(QStringLiteral("未安装打印机"));
        if (!fromPreview)
            UnbindAll();
        return false;
    }
    bool printed = false;
    try {
        if (!fromPreview) {
            bindIfNeeded();
            BuildPages();
        }
        if (!m_pages.isEmpty()) {
            QPrinter printer(QPrinter::HighResolution);
            const QString title = ReportTitle.isEmpty() ? QStringLiteral("未命名报表") : ReportTitle;
            if (!noDialog)
                printing::SetUpDialogPrinter(printer, printing::DefaultPdfFile(title));
            // Applied before the dialog is made, so that it opens on the template's paper.
            applyPaper(printer);
            printer.setDocName(title);
            int from = 1, to = int(m_pages.size());
            bool go = true;
            if (!noDialog) {
                printer.setFromTo(1, to);
                QPrintDialog dialog(&printer);
                dialog.setMinMax(1, to);
                dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
                go = dialog.exec() == QDialog::Accepted;
                // The chosen range is kept within the pages there are: 2 to 9 of a report with 5
                // pages prints 2 to 5.
                if (go && printer.printRange() == QPrinter::PageRange) {
                    from = std::max(1, printer.fromPage());
                    to = std::min(to, printer.toPage());
                }
            }
            if (go)
                printed = printPages(printer, from, to);
        }
    } catch (...) {
        ShowPrompt(kBuildError);
    }
    if (!fromPreview)
        UnbindAll();
    return printed;
}

bool TReportRunTime::PrintToPdf(const QString &fileName)
{
    bool written = false;
    try {
        // As in PrintReport, the pages of an open preview are used as they are; BuildPages binds
        // the data sets itself.
        if (m_preview.isNull())
            BuildPages();
        if (!m_pages.isEmpty()) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(fileName);
            // A device mode of its own, so the printer's shared settings are left alone and no
            // printer has to be installed.
            printing::TDeviceMode mode;
            fillDevMode(mode);
            printing::ApplyDevMode(printer, mode);
            printer.setDocName(ReportTitle.isEmpty() ? QStringLiteral("未命名报表") : ReportTitle);
            written = printPages(printer, 1, int(m_pages.size()));
        }
    } catch (...) {
        ShowPrompt(kBuildError);
    }
    if (m_preview.isNull())
        UnbindAll();
    return written;
}

bool TReportRunTime::AbortPrint()
{
    // Only sets the flag that printPages tests before each page; the result is true even when
    // nothing is being printed.
    m_aborted = true;
    return true;
}

void TReportRunTime::RebuildPages()
{
    try {
        // Page settings and dragged widths are written to the file, so it must be read again
        // before the build. Without a file, the template in memory already holds the changes.
        if (!m_reportFile.isEmpty())
            SetReportFile(m_reportFile);
        bindIfNeeded();
        m_pageCount = runBuild(false);
        if (m_pageCount > 0) {
            if (!m_progress)
                m_progress = std::make_unique<TREPmessform>();
            m_progress->show();
            runBuild(true);
            m_progress->hide();
        } else {
            m_pages.clear();
        }
    } catch (...) {
        if (m_progress)
            m_progress->hide();
        ShowPrompt(kBuildError);
    }
    // The window is given the list again and redraws; ShowPage lowers its page number if there are
    // now fewer pages.
    if (m_preview) {
        m_preview->SetPages(&m_pages);
        m_preview->ShowPage();
    }
}

void TReportRunTime::ReportSettings()
{
    // A template from a table row has no file: its settings apply to this run only.
    std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, m_reportFile, &m_template));
    // With a file name the dialog has written the file, which RebuildPages reads; otherwise it has
    // changed m_template directly. Cancelling leaves the pages as they are.
    if (form->exec() == QDialog::Accepted && form->Applied()) {
        RebuildPages();
        if (m_preview)
            m_preview->GoToPage(1);
    }
}
