#pragma once
#include "component/dialogs/QXExcelUnit.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class TDataSet;

// BIFF records of a spreadsheet sheet, as the .xls writer emits them. Row and column 0-based.
namespace biff {
void Bof(QByteArray &out);
void Eof(QByteArray &out);
void Label(QByteArray &out, quint16 row, quint16 column, const QByteArray &gbkText);
void Number(QByteArray &out, quint16 row, quint16 column, double value);
// An integer in −536870912..536870911 (value × 4 + 2); others are written as a NUMBER.
void Rk(QByteArray &out, quint16 row, quint16 column, qint64 value);
void Blank(QByteArray &out, quint16 row, quint16 column);
constexpr int kMaxLabelBytes = 65527;
constexpr int kMaxRows = 65535;
} // namespace biff

// Writes the rows of an open data set to a .xls file of BIFF records: optional titles, the
// caption row, an optional "序号" column, one row per record and optional total rows.
class TDatasetToExcel : public QObject
{
    Q_OBJECT
public:
    explicit TDatasetToExcel(QObject *owner = nullptr);

    TDataSet *Dataset = nullptr;
    bool ID = false;

    // Checks the data first, then writes the sheet through a temporary file that replaces
    // `fileName` only when complete; a refusal or failure leaves no file and no change.
    bool SaveToFile(const QString &fileName, const TExcelFieldArray &columns,
                    const TExcelFieldArray &titles, const TExcelFieldArray &totals);
    // The sheet's records; false (with its message) when there is nothing to write or the
    // rows do not fit the format.
    bool WriteSheet(QByteArray &out, const TExcelFieldArray &columns,
                    const TExcelFieldArray &titles, const TExcelFieldArray &totals);
};
