#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

class QWidget;
class QObject;
struct TFieldsData;
class TQXQuery;

// Questions many windows ask, and per-machine state: radio-button choices, the sort field,
// a query opened under the progress window, the registry values, the backup folder, the
// input method of a window's text controls, a grid column's footer and the picture viewer.

// ---- Choices: the number of the chosen item (from 1), 0 when cancelled -----------------------
// Items are added in argument order, empty ones included; the caption is the last argument.
int SelectChoiceWithPreset(int preset, const QString &t1, const QString &t2, const QString &t3,
                           const QString &t4, const QString &t5, const QString &caption);
int SelectChoice(const QString &t1, const QString &t2, const QString &t3, const QString &t4,
                 const QString &t5, const QString &t6, const QString &caption);
int SelectOneOfTwoPreset(int preset, const QString &t1, const QString &t2,
                         const QString &caption);
int SelectQueryChoiceOfThree(const QString &t1, const QString &t2, const QString &t3,
                             const QString &caption);
int SelectQueryChoice(const QString &t1, const QString &t2, const QString &t3, const QString &t4,
                      const QString &caption);
int SelectOneOfTwo(const QString &t1, const QString &t2, const QString &caption);

// The sort order as " ORDER BY " + [alias "."] + the chosen sort term (empty when cancelled).
// `captions` and `fieldNames` are parallel; the first 12 are offered as "按" + caption + "排序".
// A sort term is one or more items "[table.]column [DESC]" joined by "," ("B.BILL_DATE DESC,
// B.BILL_ID DESC"); each column must be one of `columns`, the query's columns ("table.column"
// or "column"), when they are given. Anything else raises EConvertError.
void SelectSortOrder(const QStringList &captions, const QStringList &fieldNames,
                     const QString &alias, QString &orderBy, const QString &caption,
                     const QStringList &columns = {});
// A list's sort order, asked once: while `orderBy` is empty and there are `captions`, the
// choice under "排序方式选择" (SelectSortOrder, the fields under `alias`); `fallback` when none
// was made.
void AskListOrder(QString &orderBy, const QStringList &captions, const QStringList &fieldNames,
                  const QStringList &columns, const QString &fallback, const QString &alias = {});
// The checked clause of one sort term, as SelectSortOrder gives it.
QString SortOrderClause(const QString &alias, const QString &term, const QStringList &columns);
// The columns a window's field descriptions give its query: "qualifier.field" or "field".
QStringList SortColumns(const std::vector<TFieldsData> &fields);

// Opens `sql` in the query under the progress window ("正在读取数据，请稍候....."), then
// tells "共找到 n 个符合条件的纪录" or "没有找到符合条件的纪录". `values` bind the "?" markers
// of the text in order (a find dialog's condition; TQuery::SetStatement). An engine error
// passes on after the progress window is closed and the cursor restored.
void RunQueryWithProgress(TQXQuery &query, const QString &sql, const QVariantList &values = {});

// ---- Registry values under HKEY_LOCAL_MACHINE\SOFTWARE\REVAZIRORU ------------------------------
// When the key cannot be opened: the warning "注册表打开错误"; reads give "", writes do nothing.
// A write is true once the value is stored (false after the warning).
bool WriteRegString(const QString &name, const QString &value);
QString ReadRegString(const QString &name);
// The value only when it is an integer text, else "".
QString ReadRegIntText(const QString &name);
bool WriteRegString2(const QString &name, const QString &value);
QString ReadRegString2(const QString &name);

// ---- Backup folder (the registry value `valueName`, "VAZiviData") ---------------------------
// The folder to back up into, ending with a separator; "" when none was chosen.
QString GetBackupFolder(const QString &valueName, bool confirm);
// The folder of `path` (up to its last separator) when it exists, with a trailing separator;
// otherwise, with `mayChoose`, a newly chosen existing folder; "" after the messages.
QString CheckBackupFolder(const QString &valueName, const QString &path, bool mayChoose);

// ---- Input method, grid footer, picture -----------------------------------------------------
// One input-method name for the text controls and find dialogs of a window. How each
// component takes it is the control layer's: it installs ImeNameSetter (a component that is
// none of its kinds is left alone); controls with Tag 100 are skipped here.
void SetFormImeName(QWidget *form, const QString &imeName);
extern void (*ImeNameSetter)(QObject *component, const QString &imeName);

// What GetGridColumnValue reads of a grid: its columns' field names and footer values.
class TGridFooterLink
{
public:
    virtual ~TGridFooterLink() = default;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnFieldName(int column) const = 0;
    // The footer's sum or count; a null QVariant when there is none.
    virtual QVariant FooterValue(int column) const = 0;
};
// The footer value of the first column showing `fieldName`, as text; "" for a grid of at
// most one column, no such column or no footer value.
QString GetGridColumnValue(const TGridFooterLink &grid, const QString &fieldName);

// Shows a stored picture in the picture viewer; the format comes from `fileName` (the name it
// was attached under). A file the viewer cannot show is refused: after the viewer's own
// message, "图片文件打开错误", and no empty viewer opens.
void ShowPictureFile(const QString &caption, const QString &filePath, const QString &fileName);
