#include "component/dialogs/QXExcelUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/office/SheetWriter.h"
#include "platform/os/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TQXExcel::TOpener &opener()
{
    static TQXExcel::TOpener current;
    return current;
}

bool openWorkbook(const QString &fileName)
{
    if (opener())
        return opener()(fileName);
    return os::openWithAssociatedProgram(fileName);
}

// A file name made of the sheet name: letters and digits kept, anything else "_", so a report
// name can never lead out of the temporary folder. The name is claimed by creating the file,
// so two exports started in the same millisecond (by this or another process) never share
// one workbook. Empty when no file can be created there.
QString workbookPath(const QString &reportName)
{
    QString base;
    for (QChar c : reportName.trimmed())
        base += c.isLetterOrNumber() ? c : QChar('_');
    base = base.left(40);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    const QDir dir(os::tempFolder());
    for (int n = 1; n < 1000; ++n) {
        const QString suffix = n == 1 ? QString() : '_' + QString::number(n);
        const QString path = dir.filePath(base + '_' + stamp + suffix + QStringLiteral(".xlsx"));
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The temporary folder is shared by every user of the machine: the books stay
            // readable by their owner only.
            claim.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return path;
        }
        if (!claim.exists())
            break;
    }
    return {};
}

// A text as a cell value; long codes and telephone numbers keep the text format.
void putText(office::SheetWriter &sheet, int row, int column, const QString &text)
{
    if (office::SheetWriter::wantsTextFormat(text))
        sheet.setNumberFormat(row, column, QStringLiteral("@"));
    sheet.setText(row, column, text);
}

} // namespace

TQXExcel::TQXExcel(QObject *owner) : QObject(owner) {}

// The workbook is a file handed to the desktop: there is no instance of a spreadsheet program
// of our own to quit.
TQXExcel::~TQXExcel() = default;

void TQXExcel::SetOpener(TOpener o)
{
    opener() = std::move(o);
}

bool TQXExcel::ExportToExcel(const TExcelFieldArray &fields, const TExcelFieldArray &header,
                             const TExcelFieldArray &footer)
{
    if (!DataSet || !DataSet->Active()) {
        ShowPrompt(QStringLiteral("没有数据源"));
        return false;
    }
    if (ReportName.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("没有报表名称"));
        return false;
    }
    if (DataSet->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有数据"));
        return false;
    }

    office::SheetWriter sheet(ReportName);
    try {
        // Header: label in row 1 and text in row 2, or the text alone in row 1.
        int titleRow = 1;
        for (size_t i = 0; i < header.size(); ++i) {
            const TExcelFieldName &item = header[i];
            if (item.FieldName.isEmpty())
                continue;
            const int column = int(i) + 1;
            if (!item.Caption.isEmpty()) {
                putText(sheet, 1, column, item.Caption);
                putText(sheet, 2, column, item.FieldName);
                titleRow = 3;
            } else {
                putText(sheet, 1, column, item.FieldName);
                titleRow = 2;
            }
        }

        const int offset = ID ? 1 : 0;
        if (ID)
            putText(sheet, titleRow, 1, QStringLiteral("序号"));
        for (size_t i = 0; i < fields.size(); ++i)
            putText(sheet, titleRow, int(i) + 1 + offset, fields[i].Caption);

        // Fields looked up once; a column without a field name keeps its cells empty.
        std::vector<TField *> columns;
        for (const TExcelFieldName &item : fields)
            columns.push_back(item.FieldName.isEmpty() ? nullptr
                                                       : DataSet->FieldByName(item.FieldName));

        int row = titleRow + 1;
        int number = 1;
        // The data set is usually the window's own: it goes back to the row the window had
        // chosen, which its edit and delete buttons act on.
        DataSet->DisableControls();
        struct Restore {
            TDataSet *d;
            TBookmark bookmark;
            ~Restore()
            {
                try {
                    if (d->Active() && d->BookmarkValid(bookmark))
                        d->GotoBookmark(bookmark);
                } catch (const std::exception &) {
                    // the row is gone: the data set stays where the export left it
                }
                d->EnableControls();
            }
        } restore{DataSet, DataSet->GetBookmark()};
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            if (ID)
                putText(sheet, row, 1, QString::number(number));
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i])
                    putText(sheet, row, int(i) + 1 + offset, columns[i]->AsString().trimmed());
            ++row;
            ++number;
        }

        // Footer under the column of the same index.
        for (size_t i = 0; i < footer.size(); ++i) {
            const TExcelFieldName &item = footer[i];
            if (item.FieldName.isEmpty())
                continue;
            const int column = int(i) + 1 + offset;
            if (!item.Caption.isEmpty()) {
                putText(sheet, row, column, item.Caption);
                putText(sheet, row + 1, column, item.FieldName);
            } else {
                putText(sheet, row, column, item.FieldName);
            }
        }
    } catch (const std::exception &) {
        ShowPrompt(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }

    const QString path = workbookPath(ReportName);
    if (path.isEmpty() || !sheet.save(path)) {
        if (!path.isEmpty())
            QFile::remove(path);
        ShowPrompt(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }
    m_fileName = path;
    if (!openWorkbook(path)) {
        ShowPrompt(QStringLiteral("必须安装Microsoft Excel才能将数据导出到Excel中 "));
        return false;
    }
    return true;
}
