#pragma once
#include <QStringList>
#include <QVariant>

// The enumerations of the data-set layer, named as the class library names them.

enum TFieldType {
    ftUnknown,
    ftString,   // text with a size in GBK bytes
    ftInteger,
    ftFloat,
    ftDate,     // stored as the text "yyyy-mm-dd"
    ftDateTime, // stored as the text "yyyy-mm-dd hh:nn:ss"
    ftBoolean,
    ftMemo,     // text without size
    ftBlob
};

enum TFieldKind {
    fkData,       // a column of the data set's rows
    fkCalculated, // computed per row by OnCalcFields, never stored
    fkLookup      // the value of a field of another data set found by key
};

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields, // while OnCalcFields runs
    dsFilter      // while OnFilterRecord runs
};

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
// What an update-error or update-record handler decides.
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };
// What a post-, edit- or delete-error handler decides.
enum TDataAction { daFail, daAbort, daRetry };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// What a data set tells its data sources.
enum TDataEvent {
    deFieldChange,     // info: the field
    deRecordChange,    // the current row's values changed as a whole
    deDataSetChange,   // rows or their order changed
    deDataSetScroll,   // the cursor moved
    deLayoutChange,    // fields added, moved, shown or hidden
    deUpdateRecord,    // bound controls write their pending text back
    deUpdateState,     // the state changed
    deCheckBrowseMode  // an operation leaves the current row
};

// A position in a data set that survives other rows' changes; 0 is no bookmark.
using TBookmark = quint64;

// The program-wide text formats (the class library's global format settings).
struct TFormatSettings
{
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('-');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
};
TFormatSettings &FormatSettings();
