/*
 * Turns an open data set into the bytes of an .xls sheet and saves them. The public functions in
 * biff append one record per call to a byte array; WriteSheet strings them together from BOF to
 * EOF, after checks that leave the array untouched when they refuse. One row counter runs from the
 * captions through the records to the totals, so the blocks must be written in that order.
 * SaveToFile builds the sheet in memory and turns to the disk once it is complete.
 */
#include "report/xls/DatasetToExcel.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/os/Shell.h"
#include "platform/text/Gbk.h"

#include <QtEndian>
#include <cstring>

namespace biff {

namespace {

void u16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// `length` counts the bytes after the type and length words, so row and column already take 4 of
// it: a NUMBER has 4 + 2 + 8 = 14. It must change whenever a record's body does.
void head(QByteArray &out, quint16 type, quint16 length, quint16 row, quint16 column)
{
    u16(out, type);
    u16(out, length);
    u16(out, row);
    u16(out, column);
}

} // namespace

void Bof(QByteArray &out)
{
    u16(out, 0x0809);
    u16(out, 8);
    u16(out, 0);
    u16(out, 0x10);
    u16(out, 0);
    u16(out, 0);
}

void Eof(QByteArray &out)
{
    u16(out, 0x000A);
    u16(out, 0);
}

void Label(QByteArray &out, quint16 row, quint16 column, const QByteArray &gbkText)
{
    // 65527 bytes of text plus the 8 bytes of the four words before it make 65535, the most the
    // 16-bit length can hold.
    const QByteArray text = gbkText.left(kMaxLabelBytes);
    head(out, 0x0204, quint16(text.size() + 8), row, column);
    u16(out, 0);
    u16(out, quint16(text.size()));
    out.append(text);
}

void Number(QByteArray &out, quint16 row, quint16 column, double value)
{
    head(out, 0x0203, 14, row, column);
    u16(out, 0);
    char b[8];
    qToLittleEndian(value, b);
    out.append(b, 8);
}

void Rk(QByteArray &out, quint16 row, quint16 column, qint64 value)
{
    // Within this range value × 4 + 2 still fits 32 bits: 5 becomes 22 and 536870911 becomes
    // 2147483646, while 536870912 would give 2147483650 and overflow.
    if (value < -536870912 || value > 536870911) {
        Number(out, row, column, double(value));
        return;
    }
    head(out, 0x027E, 10, row, column);
    u16(out, 0);
    char b[4];
    qToLittleEndian(qint32(value * 4 + 2), b);
    out.append(b, 4);
}

void Blank(QByteArray &out, quint16 row, quint16 column)
{
    head(out, 0x0201, 6, row, column);
    u16(out, 23);
}

} // namespace biff

namespace {

// A text cut to what a LABEL holds, never splitting a character.
QByteArray labelText(const QString &text)
{
    QByteArray bytes = gbk::encode(text);
    // The cut is made on characters here, so the byte cut in Label finds nothing left to remove;
    // that one could leave half of a two-byte GBK character.
    if (bytes.size() > biff::kMaxLabelBytes)
        bytes = gbk::encode(gbk::cutToBytes(text, biff::kMaxLabelBytes));
    return bytes;
}

// Keeps bound controls from following WriteSheet through the records. The bookmark is taken before
// the walk, and the destructor goes back to it and switches the controls on again even when a
// field raises halfway.
class ControlsOff
{
public:
    explicit ControlsOff(TDataSet *dataSet) : m_dataSet(dataSet), m_mark(dataSet->GetBookmark())
    {
        m_dataSet->DisableControls();
    }
    ~ControlsOff()
    {
        if (m_dataSet->BookmarkValid(m_mark))
            m_dataSet->GotoBookmark(m_mark);
        m_dataSet->EnableControls();
    }

private:
    TDataSet *m_dataSet;
    TBookmark m_mark;
};

} // namespace

TDatasetToExcel::TDatasetToExcel(QObject *owner) : QObject(owner) {}

bool TDatasetToExcel::WriteSheet(QByteArray &out, const TExcelFieldArray &columns,
                                 const TExcelFieldArray &titles, const TExcelFieldArray &totals)
{
    if (!Dataset || !Dataset->Active()) {
        ShowPrompt(QStringLiteral("没有数据源"));
        return false;
    }
    if (Dataset->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有数据"));
        return false;
    }
    int titleRows = 0;
    for (const TExcelFieldName &t : titles)
        if (!t.FieldName.isEmpty())
            titleRows = t.Caption.isEmpty() ? 1 : 2;
    int totalRows = 0;
    for (const TExcelFieldName &t : totals)
        if (!t.FieldName.isEmpty())
            totalRows = std::max(totalRows, t.Caption.isEmpty() ? 1 : 2);
    // Counted in 64 bits before anything is written: 1 title row, 1 caption row, 65532 records and
    // 1 total row give 65535 and pass; one record more is refused. This keeps the 16-bit row
    // counter from wrapping.
    const qint64 rows = qint64(titleRows) + 1 + Dataset->RecordCount() + totalRows;
    if (rows > biff::kMaxRows) {
        ShowPrompt(QStringLiteral("数据超过%1行,不能导出到Excel文件").arg(biff::kMaxRows));
        return false;
    }
    out.clear();
    biff::Bof(out);
    for (size_t k = 0; k < titles.size(); ++k) {
        const TExcelFieldName &t = titles[k];
        if (t.FieldName.isEmpty())
            continue;
        if (!t.Caption.isEmpty()) {
            biff::Label(out, 0, quint16(k), labelText(t.Caption));
            biff::Label(out, 1, quint16(k), labelText(t.FieldName));
        } else {
            biff::Label(out, 0, quint16(k), labelText(t.FieldName));
        }
    }
    quint16 row = quint16(titleRows), column = 0;
    if (ID)
        biff::Label(out, row, column++, labelText(QStringLiteral("序号")));
    // Same filter as for `fields` below: an entry without a FieldName takes no column in either
    // loop, so captions stay above their cells.
    for (const TExcelFieldName &c : columns)
        if (!c.FieldName.isEmpty())
            biff::Label(out, row, column++, labelText(c.Caption));
    ++row;

    // Fields are looked up before the first record (a missing one raises to the caller).
    std::vector<const TField *> fields;
    for (const TExcelFieldName &c : columns)
        if (!c.FieldName.isEmpty())
            fields.push_back(Dataset->FieldByName(c.FieldName));
    {
        ControlsOff controls(Dataset);
        Dataset->First();
        quint32 number = 0;
        while (!Dataset->Eof()) {
            column = 0;
            if (ID)
                biff::Rk(out, row, column++, ++number);
            for (const TField *field : fields) {
                const QString text = field->AsString();
                // Tested before the type, so an empty numeric field gives a blank cell and not a
                // number.
                if (text.isEmpty()) {
                    biff::Blank(out, row, column++);
                    continue;
                }
                switch (field->DataType()) {
                case ftInteger:
                    biff::Rk(out, row, column++, field->AsInteger());
                    break;
                case ftFloat:
                    biff::Number(out, row, column++, field->AsFloat());
                    break;
                // A blob that is not empty gets an empty label; its content is not exported.
                case ftBlob:
                    biff::Label(out, row, column++, QByteArray());
                    break;
                default:
                    biff::Label(out, row, column++, labelText(text));
                }
            }
            ++row;
            Dataset->Next();
        }
    }
    const int shift = ID ? 1 : 0;
    for (size_t k = 0; k < totals.size(); ++k) {
        const TExcelFieldName &t = totals[k];
        if (t.FieldName.isEmpty())
            continue;
        // With ID on, the totals move right by one, past the number column: totals[2] lands in
        // column 3.
        const quint16 at = quint16(k + size_t(shift));
        if (!t.Caption.isEmpty()) {
            biff::Label(out, row, at, labelText(t.Caption));
            biff::Label(out, quint16(row + 1), at, labelText(t.FieldName));
        } else {
            biff::Label(out, row, at, labelText(t.FieldName));
        }
    }
    biff::Eof(out);
    return true;
}

bool TDatasetToExcel::SaveToFile(const QString &fileName, const TExcelFieldArray &columns,
                                 const TExcelFieldArray &titles, const TExcelFieldArray &totals)
{
    QByteArray sheet;
    if (!WriteSheet(sheet, columns, titles, totals))
        return false;
    if (!os::writeWholeFile(fileName, sheet)) {
        ShowPrompt(QStringLiteral("文件写入失败：") + fileName);
        return false;
    }
    ShowPrompt(QStringLiteral("数据成功导出到：") + fileName);
    return true;
}
