/*
 * Keeps one device-mode record for the whole process and translates it to and from QPrinter page
 * settings. LockPrinterDevMode() gives access to that record, ApplyDevMode() copies its flagged
 * fields to a printer, and TakeDevMode() writes a printer's layout back into it. Replaceable
 * checks decide whether a real printer or PDF output is used.
 */
#include "platform/os/PrinterDevMode.h"

#include "platform/os/Shell.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>

namespace printing {
namespace {

TDeviceMode &held()
{
    static TDeviceMode mode;
    return mode;
}

// Device-mode paper codes with a size of their own.
struct PaperCode
{
    int code;
    QPageSize::PageSizeId id;
};
constexpr PaperCode kPapers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3}, {9, QPageSize::A4},
    {11, QPageSize::A5},    {12, QPageSize::B4},   {13, QPageSize::B5},
};

} // namespace

// Returns the stored function itself, so a caller can assign another check; asking the question
// takes a second pair of parentheses.
std::function<bool()> &PrinterInstalled()
{
    static std::function<bool()> check = [] { return os::printerInstalled(); };
    return check;
}

std::function<bool()> &PdfOutputAvailable()
{
    static std::function<bool()> check = [] { return true; };
    return check;
}

bool OutputAvailable()
{
    return PrinterInstalled()() || PdfOutputAvailable()();
}

QString DefaultPdfFile(const QString &title)
{
    QString name = title.trimmed();
    // A title is no path: separators and the characters file systems refuse become "_".
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // An empty title gives "report.pdf", and ".x" gives "report.x.pdf" rather than a hidden file.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("report"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void SetUpDialogPrinter(QPrinter &printer, const QString &pdfFile)
{
    if (PrinterInstalled()())
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
}

TDevModeLock LockPrinterDevMode()
{
    // A printer that offers no device mode is selected again once; then the PDF output's.
    if (!PrinterInstalled()() && !PrinterInstalled()() && !PdfOutputAvailable()())
        throw EPrinterError(QStringLiteral("Could Not Initialize TdeviceMode Structure"));
    // The lock receives the address of the shared record, the same one that ApplyDevMode(printer)
    // reads later.
    return TDevModeLock(&held());
}

void ApplyDevMode(QPrinter &printer)
{
    ApplyDevMode(printer, held());
}

void ApplyDevMode(QPrinter &printer, const TDeviceMode &m)
{
    const bool custom = (m.Fields & DM_PAPERSIZE) && (m.PaperSize == kCustomPaper || m.PaperSize == 0);
    // Lengths are in tenths of a millimetre: width 2100 and length 2970 give 210 x 297 mm. Without
    // both positive dimensions, a PaperSize of 0 matches no table entry and the page size stays as
    // it was.
    if (custom && (m.Fields & DM_PAPERLENGTH) && (m.Fields & DM_PAPERWIDTH) && m.PaperLength > 0
        && m.PaperWidth > 0) {
        printer.setPageSize(QPageSize(QSizeF(m.PaperWidth / 10.0, m.PaperLength / 10.0),
                                      QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    } else if (m.Fields & DM_PAPERSIZE) {
        for (const PaperCode &p : kPapers)
            if (p.code == (m.PaperSize & 0xFFFF))
                printer.setPageSize(QPageSize(p.id));
    }
    if (m.Fields & DM_ORIENTATION)
        printer.setPageOrientation((m.Orientation & 0xFFFF) == 2 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    if ((m.Fields & DM_DEFAULTSOURCE) && m.DefaultSource == kManualSource)
        printer.setPaperSource(QPrinter::Manual);
}

void TakeDevMode(const QPrinter &printer)
{
    TDeviceMode &m = held();
    const QPageLayout layout = printer.pageLayout();
    // The page size does not include the orientation, so landscape A4 still gives length 2970 and
    // width 2100, with Orientation 2.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    m.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    m.PaperLength = int(mm.height() * 10);
    m.PaperWidth = int(mm.width() * 10);
    // Stays in place for sizes outside the table, which ApplyDevMode() then rebuilds from the
    // stored length and width.
    m.PaperSize = kCustomPaper;
    for (const PaperCode &p : kPapers)
        if (layout.pageSize().id() == p.id)
            m.PaperSize = p.code;
    // Adds to the flags already set, so a paper source chosen earlier remains in effect.
    m.Fields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH;
}

} // namespace printing
