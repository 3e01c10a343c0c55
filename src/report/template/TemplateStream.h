#pragma once
#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QString>

// The binary template stream: the one format of report templates and of generated pages.
// Little-endian integers, GBK strings with a 32-bit byte count, no padding.
namespace templatestream {

constexpr quint16 kMagicPlain = 0xAA55;   // no display formats, no pictures
constexpr quint16 kMagicFormats = 0xAA56; // display formats, no pictures
constexpr quint16 kMagic = 0xAA57;        // everything; always written
// The most lines, and cells in a line, a template stream holds; the reader refuses more.
constexpr int kMaxTemplateLines = 65535;
constexpr int kMaxTemplateCellsPerLine = 4096;

enum class ReadError {
    None,
    NotTemplate, // the magic is none of the three
    Damaged,     // a count, length, reference or picture does not fit what the stream holds
};

// Writes the template at byte `position` of `out` (grown as needed): magic 0xAA57, zoom 100.
void Write(const TReportTemplate &tpl, QByteArray &out, qint64 position = 0);
QByteArray Write(const TReportTemplate &tpl);

// Reads a template at `position`. Every count, length, reference and picture is checked
// against what the stream holds; on any fault nothing is delivered and `out` stays as it was.
// On success `out` is replaced; the caller lays it out in its own way. The zoom becomes 100.
ReadError Read(const QByteArray &data, qint64 position, TReportTemplate &out,
               QString *detail = nullptr);

} // namespace templatestream
