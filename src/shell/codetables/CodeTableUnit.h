#pragma once
#include <QList>
#include <QString>

#include <functional>

// The rules of the code-table windows that live without a window: codes and order numbers of
// new nodes in the two code trees, the refusals of add and delete, the delete of a product
// type with its tax and discount rows, the batch move of a type's products, the unit and
// decimals checks and the list of value-list tables. Refusals and failures show their
// message (ShowPrompt) and return false or the message; the database is left as it was.

// One hierarchical code table: 3 characters per level below the unstored root "G001", at
// most four levels, the parent's code in PRIOR_ID, siblings ordered by ORDER_ID.
struct TCodeTree
{
    const char *table;
    const char *codeColumn;
    const char *nameColumn;
    const char *rootCaption;    // "产品类别" / "客户区域"
    const char *levelMessage;   // adding below level 4
    const char *childMessage;   // deleting a node with children
};

extern const TCodeTree ProductTypeTree;
extern const TCodeTree ClientRegionTree;
extern const TCodeTree IntoTypeTree;
extern const TCodeTree ProviderRegionTree;
// The departments below the company row (which is stored, unlike the other roots).
extern const TCodeTree DeptTree;

inline constexpr const char *kCodeRoot = "G001";
inline constexpr int kCodeMaxLevel = 4;

// 0 for the root ("G001" or empty), else the code's length / 3.
int CodeLevel(const QString &code);

// The code and ORDER_ID a new child of `parent` gets: the parent's code (none for the root)
// followed by the next three-digit counter among its children; ORDER_ID one above the
// highest among them, 1 for the first. Empty when the counter has reached 999: a thousandth
// child would get a code of the wrong length.
QString NextChildCode(const TCodeTree &tree, const QString &parent);
int NextOrderId(const TCodeTree &tree, const QString &parent);

// Whether a child may be added below `current` (empty: no node selected); shows the refusal.
bool CanAddCodeNode(const TCodeTree &tree, const QString &current);

// Whether the node may be deleted: not the root, no children, no row of the tables that
// refer to it. Shows the first refusal.
bool CanDeleteCodeNode(const TCodeTree &tree, const QString &code);

// Deletes the product type with its discount and tax rows in one transaction; on a failure
// shows the step's message and leaves every row.
bool DeleteProductType(const QString &code);
bool DeleteClientRegion(const QString &code);
bool DeleteProviderRegion(const QString &code);
bool DeleteDepartment(const QString &code);
bool DeleteIntoType(const QString &code);

// The monthly cost table of a ledger month text "YYYY年MM月" (read by characters); empty when
// the text has not that form.
QString CostMonthTableName(const QString &monthText);

// Moves every row of the type `oldCode` (not of its subtypes) to `newCode` in the monthly
// cost tables and the tables of the batch move, in one transaction. The first failure shows
// its message and leaves every table as it was; success shows "批处理完成".
// `onStep` (optional) is called once per statement group, for a progress bar.
bool MoveProductTypeProducts(const QString &oldCode, const QString &newCode,
                             const std::function<void()> &onStep = {});
// The number of steps MoveProductTypeProducts reports.
int ProductTypeMoveSteps();

// ---- Units and decimals -------------------------------------------------------------------
// The decimals text of a unit (0 to 4) or of a window's money (0 to 8), read with
// StrToMoney; shows the refusal.
bool CheckUnitDecimals(const QString &text);
bool CheckMoneyDecimals(const QString &text);
// Whether the unit is used by a product: then it may be neither deleted nor renamed. Shows
// the refusal ("产品数据库中有对该纪录的引用，..." for a delete).
bool CanDeleteUnit(const QString &unit);
bool CanRenameUnit(const QString &oldUnit, const QString &newUnit);

// ---- Value-list tables --------------------------------------------------------------------
struct TValueListTable
{
    QString table;
    QString field;
    bool editable; // every list is edited where its field is typed
};
// The 110 value-list tables with their value column.
const QList<TValueListTable> &ValueListTables();
// The table and field when they are one of those tables (the table also present in the
// database); null otherwise.
const TValueListTable *FindValueListTable(const QString &table, const QString &field);
