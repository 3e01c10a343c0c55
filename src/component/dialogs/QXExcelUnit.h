#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class TDataSet;

// One column, header item or footer item of a spreadsheet export. For a column: the data set
// field (empty: the column's data cells stay empty) and the column title. For a header or
// footer item: the text written (empty items are skipped) and an optional label written in the
// row above it.
struct TExcelFieldName
{
    QString FieldName;
    QString Spare;
    QString Caption;
};
using TExcelFieldArray = std::vector<TExcelFieldName>;

// Writes a data set with a header and a footer to a new workbook of one sheet and hands the
// file to the desktop's spreadsheet program. The workbook is a .xlsx file in the temporary
// folder; the cells, number formats, the "序号" column and the footers are those a sheet
// filled by automation would get.
class TQXExcel : public QObject
{
    Q_OBJECT
public:
    explicit TQXExcel(QObject *owner = nullptr);
    ~TQXExcel() override;

    TDataSet *DataSet = nullptr;
    // The sheet's name.
    QString ReportName;
    // Write a number column "序号" first.
    bool ID = false;

    // Shows its message and returns false when the export did not reach the spreadsheet
    // program.
    bool ExportToExcel(const TExcelFieldArray &fields, const TExcelFieldArray &header,
                       const TExcelFieldArray &footer);

    // The workbook written by the last export (empty before one).
    QString FileName() const { return m_fileName; }

    // Opens a written workbook; the standard one asks the desktop. Tests put their own in.
    using TOpener = std::function<bool(const QString &fileName)>;
    static void SetOpener(TOpener opener);

private:
    QString m_fileName;
};
