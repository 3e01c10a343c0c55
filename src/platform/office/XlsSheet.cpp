// The first worksheet of an .xls workbook (BIFF in a compound file), read with libfreexl.
#include "platform/office/SheetInternal.h"

#include <QFile>

#include <freexl.h>

namespace office::detail {

namespace {

SheetResult openFailure(int code, const QString &fileName)
{
    const QString detail = QStringLiteral("FreeXL %1").arg(code);
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return failure(SheetError::CannotOpen, fileName);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: // a compound file of another program (a .doc)
        return failure(SheetError::NotASpreadsheet, fileName);
    default:
        return failure(SheetError::Damaged, fileName, detail);
    }
}

QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    case FREEXL_CELL_DATETIME: {
        // A date-time format on a whole day reads as the date alone, as in .xlsx files.
        QString text = QString::fromUtf8(value.value.text_value);
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return text;
    }
    default:
        return {};
    }
}

} // namespace

SheetResult readXlsFile(const QString &fileName)
{
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    // The handle is closed even when the opening failed, as the library asks.
    struct Closer {
        const void *&handle;
        ~Closer()
        {
            if (handle)
                freexl_close(handle);
        }
    } closer{handle};
    if (opened != FREEXL_OK)
        return openFailure(opened, fileName);

    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
        && info == FREEXL_BIFF_OBFUSCATED)
        return failure(SheetError::PasswordProtected, fileName);
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return failure(SheetError::NoSheet, fileName);

    int rc = freexl_select_active_worksheet(handle, 0);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);
    const char *name = nullptr;
    rc = freexl_get_worksheet_name(handle, 0, &name);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);

    SheetBuilder builder;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(handle, row, column, &value);
            if (rc != FREEXL_OK)
                return openFailure(rc, fileName);
            builder.setCell(int(row), int(column), cellText(value));
        }
    }
    SheetResult result;
    result.sheet = builder.build(name ? QString::fromUtf8(name) : QString());
    return result;
}

} // namespace office::detail
