#pragma once
#include <QSet>
#include "Fun/QXFunRecords.h"
#include "Fun/QXQueryLinks.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/ui/Colors.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>


// The row condition of a saved row: key columns with their values, read from the window's
// modify statement. It selects the rows whose columns all equal the values.
struct TRowCondition
{
    QStringList Columns;
    QVariantList Values;
    bool isEmpty() const { return Columns.isEmpty(); }
    // "A = ? and B = ?" with the values in order.
    TSqlCondition condition() const;
};

// The key of kind "T": the prefix and the clock as "yymmddhhnnss", the clock moved on a second
// at a time while `inUse` says the key is taken.
QString ClockKey(const QString &prefix, const QDateTime &clock,
                 const std::function<bool(const QString &)> &inUse = {});

// Labels, widths, number formats and visibility of an open data set's fields from the window's
// descriptions: a field without a description is hidden. What a TQXQuery does at each open, for
// the data sets a window fills itself.
void ApplyFieldsData(TDataSet &set, const TFieldsDataArray &descriptions);

// The data set of every window: a query used through its own operations (OpenData,
// AppendData, ModifyData, PostData, CancelData, DeleteData, SetBillStatus). It generates key
// values on append and forced values on edit from the window's description arrays, refuses
// edits and deletes of approved rows and of lines under approved headers, runs the declared
// checks before saving, writes each saved row straight through to its table by a row
// condition, and lays out its grid by the user's stored layout.
//
// Operations that refuse show one message and end with the silent abort.
class TQXQuery : public TQuery
{
public:
    explicit TQXQuery(QWidget *owner = nullptr);
    ~TQXQuery() override;

    QWidget *Owner() const { return m_owner; }

    // ---- published properties -----------------------------------------------------------
    QString TableName() const { return m_tableName; }
    // A changed name also makes the statement "SELECT  *  FROM  " + name.
    void SetTableName(const QString &name);
    int TableType = 0;
    bool GetActive() const { return Active(); }
    QString ActiveControl;
    TSqlType SqlType = urStandard;
    ui::TColor ColorOnFocus = ui::clBlack;
    bool ActiveStatus = false;
    // Each call adds one status to the allowed (edit) or refused (edit end) list.
    void SetStatusEditValue(const QString &status);
    void SetStatusEditEndValue(const QString &status);
    TQXQuery *QyMaster = nullptr;
    TQXQuery *QyDetail = nullptr;
    QString KeyValue;
    QString DetailTable;
    TQXGridReceiver *DBGride = nullptr;
    TQXGridReceiver *DBNGride = nullptr;
    QString DetailDError;
    TQXDataSourceReceiver *QXDS = nullptr;
    QString StatusMsg;
    bool UpDateTable = false;
    bool NotEdit = false;

    // ---- public fields ------------------------------------------------------------------
    bool Internal = false;
    bool NoDeleteConfirm = false;
    bool Deferred = false;
    bool Posted = false;
    bool WriteThrough = false;
    bool GenerateOnAppend = true;
    bool NewBill = false;
    bool InsertIfMissing = false;
    QString YearMonth;    // "YYYYMM"
    QString Day;          // "YYYYMMDD"
    QString OperatorName; // written to VERIFY_NAME
    QString WorkingDate;  // "YYYY-MM-DD", written to VERIFY_DATE
    QString StatusField, VerifyNameField, VerifyDateField;
    QString CountField;
    TQueryChildOpen ChildOpen;
    // The text of every field, in field order, as the row was when its edit or delete began.
    QStringList OldValues() const;
    bool RowWrittenThrough = false;
    TSqlCondition ConfirmedCheckSql;
    // The copies of the window's update statements the write-through runs.
    TUpdateSQL *InternalUpdate() const { return m_internalUpdate.get(); }

    // ---- description arrays (references to the window's arrays) ---------------------------
    void SetFieldsData(TFieldsDataArray &array) { m_fieldsData = &array; }
    void SetInsertData(TInsertDataArray &array) { m_insertData = &array; }
    TInsertDataArray *InsertDataArray() const { return m_insertData; }
    // A window's own handler of an event the query wraps once it has been opened (before
    // insert, before post): it goes into the wrapper then, and into the event before that.
    void SetWindowBeforeInsert(TDataSetNotifyEvent handler)
    {
        (m_hooksInstalled ? m_winBeforeInsert : BeforeInsert) = std::move(handler);
    }
    void SetWindowBeforePost(TDataSetNotifyEvent handler)
    {
        (m_hooksInstalled ? m_winBeforePost : BeforePost) = std::move(handler);
    }
    void SetEditData(TEditDataArray &array) { m_editData = &array; }
    void SetCheckData(TCheckDataArray &array) { m_checkData = &array; }
    TCheckDataArray *CheckData() const { return m_checkData; }

    // ---- operations ---------------------------------------------------------------------
    void OpenData();
    void CloseData();
    void AppendData();
    void ModifyData();
    void PostData();
    void CancelData();
    void DeleteData();
    void SetBillStatus(const QString &status);

    // ---- the stored row under a status rule ------------------------------------------------
    // Another window may have changed the row since this list read it. A status-guarded query
    // (ActiveStatus, a STATUS field, a table name and a row condition) compares the stored
    // status with the shown one before an edit or delete begins, and again inside the
    // transaction that writes the row: a row whose status changed underneath is refused with
    // the status rule's message and read again.
    // Whether the stored status of the current row differs from the shown one (`stored`: the
    // stored status). False when the query is not guarded or no such row is stored.
    bool StoredStatusChanged(QString &stored);
    // Beyond the status: a modify or delete that is not `Internal` writes nothing when the
    // stored row no longer holds, in the columns the modify statement writes, the values this
    // list read (the snapshot of the edit or delete, TUpdateSQL::StoredRow); the row is read
    // again and the user told so. Internal writes (a status, totals and sums worked out from
    // the stored rows) are judged by the status rule alone.
    // Reads the current row again as its table holds it (by the key columns of the modify
    // statement, through the list's own statement), in browse state. False when the list's
    // statement gives no such row any more.
    bool RereadRow();

    // ---- generated values, checks, write-through ------------------------------------------
    bool GenerateInsertValues();
    bool MakeInsertValue(int index, bool regenerate);
    bool RegenerateInsertValue(const QString &fieldName);
    bool HasField(const QString &fieldName) const { return FindField(fieldName) != nullptr; }
    bool CheckBeforePost();
    // The statement of one check with its values; empty when the check is skipped.
    TSqlCondition BuildCheckSql(int index, bool &changed);
    void ClearCheckOldValues();
    TRowCondition BuildRowCondition();
    // `stored`: the row as the stale-row check read it, so the write reads it no more.
    bool WriteRowThrough(const TRowCondition &rowCondition, bool isEdit,
                         const QHash<QString, QVariant> *stored = nullptr);
    // The row's write went back with a transaction around it: the row is edited again with
    // the values it was posted with, its old values (and, from browsing, the values a cancel
    // brings back) those its table still holds.
    void EditAgainUnwritten();
    // The same for an appended row: it is appended again with the values it was posted with
    // (nothing generated anew), so the next post inserts it and a cancel drops it.
    void InsertAgainUnwritten();
    // The current row, whose write went back and which no table holds, leaves the data set
    // touching no table (an edit of it cancelled first).
    void DropUnwritten();
    bool DeleteRowThrough(const TRowCondition &rowCondition);

    // The clock of the "T" keys (the current time unless replaced).
    static void SetClock(std::function<QDateTime()> clock);

private:
    // What the user is told of a row another window changed (an edit, a delete) or deleted.
    static const char *const kChangedElsewhereEdit, *const kChangedElsewhereDelete,
        *const kDeletedElsewhere;
    // A row another window moved out of its row condition, its record key still stored
    // (TStoredRow::Moved): read again by that key through the list's own statement; a row the
    // statement no longer gives leaves the list, with nothing written.
    void FollowMovedRow();

    enum class StatusVerdict { Free, Refused, NotAllowed };
    enum class RuleOp { Edit, Delete, Append };

    StatusVerdict Verdict(QString &status) const;
    StatusVerdict VerdictOf(const QString &status) const;
    void RowRules(RuleOp op);
    void MasterRules(RuleOp op);
    [[noreturn]] void Refuse(const QString &message);
    QString RowRuleMessage(RuleOp op, const QString &status) const;
    bool StatusGuarded() const;
    // The row condition of the shown row (its field values, never an older snapshot).
    TRowCondition ShownRowCondition();
    // The stored status of the row the condition selects; false when there is none.
    bool ReadStoredStatus(const TRowCondition &condition, QString &status);
    // Refuses the edit or delete of a row whose stored status differs from the shown one,
    // after reading the row again.
    void StoredRowRule(RuleOp op);
    // The status the row had when its edit began; false without a snapshot of this row.
    bool StatusWhenEditBegan(QString &status) const;

    void InstallHooks();
    void HookBeforeInsert();
    void HookBeforeEdit();
    void HookBeforePost();
    void HookAfterScroll();
    void HookUpdateError(EDatabaseError &e, TUpdateKind kind, TUpdateAction &action);

    void ApplyStoredLayout();
    void ApplyFieldsDescriptions();
    void ApplyStoredOrder();
    void LargeResultNotice();
    void GridsByState();
    void SetColoring(bool on);
    void RecalcFooters();
    void ResetFlags();
    void FocusActiveControl();
    void ColourActiveControl();
    void FocusField(QWidget *control, const QString &fieldName);
    // A refusal of the checks before saving: in a message, then the focus to the field's
    // control.
    void TellRefusal(const QString &text, QWidget *control, const QString &fieldName);
    void TakeSnapshot();
    void DeleteDetailRows(const QString &detailKey);
    void ReEditAfterUpdateError();

    // Cancels a new row it cannot number, unless the row is being numbered again while saved.
    QString CounterValue(const TInsertData &entry, bool regenerate, bool &ok);
    static QString CounterSql(const QString &kind, const QString &field, const QString &table,
                              int width, int prefixLength, int p, const TSqlCondition &condition);
    bool GeneratedKeyEntry(const QString &fieldName) const;
    // Runs check `index`'s statement: whether a row was found, and its columns when `row` is
    // given.
    bool RunCheck(int index, const TSqlCondition &statement, bool &found, QVariantList *row);
    // BuildCheckSql with the check's statement head as SelectHead gives it.
    TSqlCondition BuildCheckSql(int index, bool &changed, const QString &head);
    QString CheckedTableName();
    void ApplyThrough(TUpdateKind kind, const QHash<QString, QVariant> &tableRow);
    // The modify without reading the row first, when the row condition gives every OLD_ value
    // and the query every other one; false when it wrote nothing (left to the full path).
    bool ModifyByCondition(const TRowCondition &rowCondition);

    QPointer<QWidget> m_owner;
    QString m_tableName;
    QString m_checkedTable;
    std::optional<QStringList> m_allowed, m_refused;

    TFieldsDataArray *m_fieldsData = nullptr;
    TInsertDataArray *m_insertData = nullptr;
    TEditDataArray *m_editData = nullptr;
    TCheckDataArray *m_checkData = nullptr;

    std::unique_ptr<TUpdateSQL> m_internalUpdate;
    struct TCounterSql
    {
        QString fieldName; // of the entry, as it names it
        QString kind, table;
        int width = 0, prefixLength = 0;
        QString condition, sql;
        // The highest number last read (or known since), for these values, as of that stamp;
        // the key given from it, and where its number stands in the key.
        bool known = false;
        QVariantList params;
        QString found, given;
        int start = 0;
        db::Database::WriteStamp knownAt;
        TFieldRef field; // the entry's field, as saved
    };
    std::vector<TCounterSql> m_counterSql; // one per entry's field and kind, in use order
    // After an insert of this query's row: the highest numbers its generated keys make.
    void NoteCountersWritten();
    std::vector<TGridLayoutEntry> m_layoutEntries; // the stored layout read at open
    bool m_layoutOrdered = false;
    struct TCheckText // a check's statement text and what it was made from
    {
        QString select, extra, sql;
        QStringList tableFields;
        // The statement head, read once from the description (its literal or its table).
        bool headKnown = false, headBlank = true;
        const char *headLiteral = nullptr;
        QString headTable, head;
        TFieldRef key;                          // the check's KeyField
        std::array<TFieldRef, 11> conditions;   // each condition's field, by place
    };
    // The head of check `index` ("SELECT ... WHERE "), and whether it is blank.
    const QString &CheckHead(int index, bool &blank);
    std::vector<TCheckText> m_checkTexts; // by check, made again when its description changes
    QStringList m_throughColumns; // the key columns m_throughSelect was made for
    QString m_throughTable, m_throughSelect;
    QString m_throughFound; // whether a row is found by the condition, reading none of it
    // What ApplyThrough binds to each parameter of a statement, worked out once per statement
    // text and fields: the table row's column (upper case, without "OLD_") and, for a new
    // value, this query's data field of that name (null when it has none).
    struct TThroughParam
    {
        QString column;
        bool old = false;
        const TField *field = nullptr;
    };
    struct TThroughPlan
    {
        QString sql;
        quint64 fieldsStamp = 0;
        std::vector<TThroughParam> params;
        bool plainInsert = false; // "insert into": adds the one row, replaces none
    };
    TThroughPlan m_throughPlans[3]; // by update kind
    // The statements run for every row saved: each check's, the row's reads, each update kind's.
    std::vector<db::KeptStatement> m_checkStatements;
    db::KeptStatement m_rowStatement, m_foundStatement;
    db::KeptStatement m_throughStatements[3]; // by update kind, the modify by condition's too
    QSet<QString> m_throughTableColumns; // the columns of m_throughTable, upper case
    QStringList m_rowConditionSource;  // the modify statement the columns were read from
    QStringList m_rowConditionColumns; // its key columns, upper case
    QStringList m_rowConditionNames;   // the same, checked as names for the statement text
    std::vector<TFieldRef> m_rowConditionFields; // the same, as fields of this query
    std::vector<TFieldRef> m_insertFields;       // each generated value's field, by place

    // The stored values of the row when its edit or delete began (a copy of its row data, taken
    // whole at the cost of one copy; the values are read from it only when asked for) and the
    // row it was taken from.
    QByteArray m_oldRowData;
    TBookmark m_oldRow = 0;
    bool m_oldTaken = false;
    // The value of data field `f` in the copy; false when the copy holds none for it.
    bool SnapshotValue(const TField *f, QVariant &value) const;
    // The read values of the snapshot's fields as kept (the stale-row check's old values); of
    // the data set's old values when the snapshot is not of the current row.
    TUpdateSQL::TOldValue SnapshotOldValues() const;
    // The snapshot the last write-through wrote over, and its row.
    QByteArray m_writtenOverData;
    TBookmark m_writtenOverRow = 0;

    TDataSetNotifyEvent m_winBeforeInsert, m_winBeforeEdit, m_winAfterOpen, m_winAfterScroll,
        m_winBeforePost;
    TUpdateErrorEvent m_winUpdateError;
    bool m_hooksInstalled = false;
    bool m_opening = false;
    bool m_reEditPending = false;
    // The row whose cached change a failed apply left and that is being edited again.
    TBookmark m_failedApplyRow = 0;
    // The grids' state waiting for the controls to come back (see GridsByState).
    bool m_gridsPending = false;
    std::unique_ptr<TDataSource> m_heldGrids;
};
