#pragma once
#include "platform/base/Exceptions.h"

#include <QString>
#include <functional>

class QPrinter;

// The current printer's device mode as this program holds it. Qt gives no handle on a printer
// driver's own settings block, so the program keeps the fields it sets (paper size code,
// orientation, paper length and width in tenths of a millimetre, paper source) and every
// printer it creates takes them (ApplyDevMode); the system's printer defaults and other
// programs are not touched.
namespace printing {

DUZAZOR_EXCEPTION_CLASS(EPrinterError, Exception);

// Which fields have been set (the rest leave the printer as it is).
enum DevModeField : unsigned {
    DM_PAPERSIZE = 0x0002,
    DM_ORIENTATION = 0x0001,
    DM_PAPERLENGTH = 0x0004,
    DM_PAPERWIDTH = 0x0008,
    DM_DEFAULTSOURCE = 0x0200,
};

// Paper size codes and sources of the device mode.
constexpr int kCustomPaper = 256;
constexpr int kManualSource = 4;

struct TDeviceMode
{
    unsigned Fields = 0;
    int PaperSize = 0;
    int Orientation = 0; // 1 portrait, 2 landscape
    int PaperLength = 0; // tenths of a millimetre
    int PaperWidth = 0;
    int DefaultSource = 0;
};

// The printer test (the system's printer list is not empty); replaceable where no printer
// exists. Paper needs it.
std::function<bool()> &PrinterInstalled();
// The program's own PDF output, which stands in for the printer where the system has none:
// Qt writes PDF itself, so it is always there (replaceable in tests).
std::function<bool()> &PdfOutputAvailable();
// Something to lay pages out for, preview on and print to: a system printer or the PDF output.
bool OutputAvailable();
// A printer for the print dialog: the system's, or without one the PDF output, preset to
// write `pdfFile`.
void SetUpDialogPrinter(QPrinter &printer, const QString &pdfFile);
// A PDF file name made of a document title, in the user's documents folder.
QString DefaultPdfFile(const QString &title);

// The device mode, held while the lock lives.
class TDevModeLock
{
public:
    TDevModeLock(const TDevModeLock &) = delete;
    TDevModeLock &operator=(const TDevModeLock &) = delete;
    TDevModeLock(TDevModeLock &&other) noexcept : m_mode(other.m_mode) { other.m_mode = nullptr; }
    ~TDevModeLock() = default;
    TDeviceMode *operator->() const { return m_mode; }
    TDeviceMode &operator*() const { return *m_mode; }

private:
    friend TDevModeLock LockPrinterDevMode();
    explicit TDevModeLock(TDeviceMode *mode) : m_mode(mode) {}
    TDeviceMode *m_mode;
};

// The current printer's device mode. Without a printer the printer list is read again once;
// still none, the PDF output's (the fields the program holds); without that too raises
// EPrinterError "Could Not Initialize TdeviceMode Structure".
TDevModeLock LockPrinterDevMode();

// The held fields go into `printer` (paper size, orientation, custom length and width,
// source); unset fields leave it as it is.
void ApplyDevMode(QPrinter &printer);
void ApplyDevMode(QPrinter &printer, const TDeviceMode &mode);
// A printer's paper and orientation after its set-up dialog become the held fields.
void TakeDevMode(const QPrinter &printer);

} // namespace printing
