/*
 * Runs the modal windows in which a user picks a value for a search, and hands the result back
 * through reference parameters. Database picks fill a PickSpec and pass it to runPick, which
 * queries, shows the rows and reads the chosen one. Tree and phone picks build a TSqlCondition,
 * with pickTree and askPhone doing the shared work, while the number choosers return a column name
 * or a typed text. The caller's variables are written after an accepted window, so a cancel leaves
 * them as they were.
 */
#include "Fun/QXPickUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXTreeUnit.h"
#include "platform/data/Query.h"
#include "platform/base/Exceptions.h"

#include <QDialog>
#include <QHash>

QString ClientIdCaption;
QString ClientNameCaption;
QString ProviderIdCaption;
QString ProviderNameCaption;

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

// Tests the factory before calling it, so a window that was not registered raises an Exception
// with its name. The callers put the result in a unique_ptr and so own the window.
template <typename F>
auto needFactory(const F &factory, const char *window)
{
    if (!factory)
        throw Exception(QStringLiteral("The window %1 is not available").arg(QLatin1String(window)));
    return factory();
}

// How a pick window is brought up before its modal run.
enum class Bring { Focus, Foreground, Plain };

struct PickColumn
{
    QString field;
    QString title; // empty: the field's own label
    bool visible = true;
};

// Describes one pick. valueField and a non-empty idField must be columns of the statement, because
// runPick reads them by name from the chosen row.
struct PickSpec
{
    QString sql;             // named parameters
    QVariantList values;     // for them, in order
    QList<PickColumn> columns;
    QString valueField;
    QString idField;         // empty: `fixedId`
    QString fixedId;
    QString notFound;
    bool promptForApplication = false;
    Bring bring = Bring::Focus;
};

// The shared steps of every pick: open the statement in the pick window, show it when there are
// rows, take the current row on OK. True after a pick.
bool runPick(const PickSpec &spec, QString &Value, QString &ID)
{
    // The form owns the query used below, so it has to live until the last field is read. The
    // unique_ptr frees it on each return and when a statement throws.
    std::unique_ptr<TSelectFormLink> form = needFactory(DialogFactories().SelectForm, "TSelectForm");
    form->SetGridColor(DefaultEditColor);
    TQuery &q = form->Query_Select();
    q.Close();
    q.SQL().SetText(spec.sql);
    // Values go in by position, after the statement text is set and before Open runs it. The loop
    // stops at the shorter of the two lists, so a statement without parameters needs no values.
    for (int i = 0; i < q.ParamCount() && i < spec.values.size(); ++i)
        q.Params().Items(i).SetValue(spec.values.at(i));
    q.Open();
    for (const PickColumn &c : spec.columns) {
        TField *f = q.FieldByName(c.field);
        // An empty title is skipped rather than set, so a caption global that nobody has filled
        // yet does not blank the column heading.
        if (!c.title.isEmpty())
            f->SetDisplayLabel(c.title);
        f->SetVisible(c.visible);
    }
    // With no rows the user gets the prompt alone: the window is not shown, and Value and ID keep
    // what the caller passed.
    if (q.IsEmpty()) {
        if (spec.promptForApplication)
            ShowPromptFor(nullptr, spec.notFound);
        else
            ShowPrompt(spec.notFound);
        return false;
    }
    QDialog *dialog = form->Dialog();
    if (spec.bring == Bring::Focus) {
        ForceFocus(dialog);
    } else if (spec.bring == Bring::Foreground) {
        dialog->raise();
        dialog->activateWindow();
    }
    // The query is tested again after the modal run, so an OK with no row left to read counts as a
    // cancel.
    if (dialog->exec() != QDialog::Accepted || q.IsEmpty())
        return false;
    Value = q.FieldByName(spec.valueField)->AsString();
    ID = spec.idField.isEmpty() ? spec.fixedId : q.FieldByName(spec.idField)->AsString();
    return true;
}

// The outer wildcards are added after escaping, or they would be escaped too. Typed "5%" becomes
// "%5\%%", which finds texts containing "5%"; an empty text becomes "%%", which matches any
// non-null value.
QString containsPattern(const QString &typed)
{
    return QLatin1Char('%') + EscapeLikeText(typed) + QLatin1Char('%');
}

// Expands each family row into numbered members. The row PickStockTextField with count 2 gives
// PickStockTextField1, QX_STOCK_TEXT_FIELD1_TABLE and STOCK_TEXT_FIELD1, then the same with 2.
// Numbers start at 1 to match the names that the header's inline functions look up.
QList<TValueListPicker> buildPickers()
{
    QList<TValueListPicker> list;
    auto family = [&](const char *stem, const char *table, const char *column, int count) {
        for (int n = 1; n <= count; ++n) {
            list.append({QLatin1String(stem) + QString::number(n),
                         QLatin1String(table) + QStringLiteral("_TEXT_FIELD%1_TABLE").arg(n),
                         QLatin1String(column) + QStringLiteral("_TEXT_FIELD%1").arg(n)});
        }
    };
#define QX_PICKER_ROW(Stem, table, column, count) family(#Stem, table, column, count);
    // The header's functions come from this same table, so a new row reaches both. Its count must
    // be one that has a QX_PICKERS_ macro: 2, 3, 4, 6 or 12.
    QX_VALUE_LIST_FAMILIES(QX_PICKER_ROW)
#undef QX_PICKER_ROW
    return list;
}

} // namespace

// Works in one pass over the input, so an added backslash is not escaped again: "a_b\" becomes
// "a\_b\\". The pattern is right only in a LIKE that declares ESCAPE '\'.
QString EscapeLikeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

const QList<TValueListPicker> &ValueListPickers()
{
    // Built on the first call and kept until the program ends, which is why FindValueListPicker
    // can hand out pointers into it.
    static const QList<TValueListPicker> pickers = buildPickers();
    return pickers;
}

const TValueListPicker *FindValueListPicker(const QString &name)
{
    // Maps the upper-cased name to a position in the list. Two names that differ only in letter
    // case would share one key, and the later one would win.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        const auto &all = ValueListPickers();
        for (int i = 0; i < all.size(); ++i)
            h.insert(all[i].Name.toUpper(), i);
        return h;
    }();
    const auto it = byName.constFind(name.toUpper());
    return it == byName.cend() ? nullptr : &ValueListPickers()[*it];
}

void PickValueListValue(const TValueListPicker &picker, QString &Value, QString &ID,
                        const QString &caption)
{
    // The names come from the family table; they are still checked against the database.
    const SqlName column = SqlName::column(picker.Table, picker.Column);
    const SqlName table = SqlName::table(picker.Table);
    PickSpec spec;
    // Names cannot be bound as parameters, so checked SqlName values are formatted into the text,
    // while the typed value is bound as :VALUE. The four places take the selected column, the
    // table, the compared column and the sort column, in that order.
    spec.sql = FormatSql("SELECT %s FROM %s WHERE %s LIKE :VALUE ESCAPE '\\' ORDER BY %s",
                         {column, table, column, column});
    spec.values = {containsPattern(Value)};
    spec.columns = {{picker.Column, caption}};
    spec.valueField = picker.Column;
    spec.fixedId = QStringLiteral("0");
    spec.notFound = QStringLiteral("不能找到符合查找条件的") + caption;
    // The result is dropped, so the caller learns of a pick only from Value and ID.
    runPick(spec, Value, ID);
}

void PickRememberedValue(const QString &pickerName, QString &Value, QString &ID,
                         const QString &caption)
{
    const TValueListPicker *picker = FindValueListPicker(pickerName);
    if (!picker)
        throw EDatabaseError(QStringLiteral("No value list picker '%1'").arg(pickerName));
    PickValueListValue(*picker, Value, ID, caption);
}

int PickClientByName(QString &Value, QString &ID)
{
    PickSpec spec;
    spec.sql = QStringLiteral("SELECT CLIENT_ID, CLIENT_NAME FROM QX_CLIENT_TABLE "
                              "WHERE CLIENT_NAME LIKE :VALUE ESCAPE '\\'");
    spec.values = {containsPattern(Value)};
    spec.columns = {{QStringLiteral("CLIENT_ID"), ClientIdCaption},
                    {QStringLiteral("CLIENT_NAME"), ClientNameCaption}};
    spec.valueField = QStringLiteral("CLIENT_NAME");
    spec.idField = QStringLiteral("CLIENT_ID");
    spec.notFound = QStringLiteral("客户资料数据库中不能找到符合查找条件的客户名称");
    spec.promptForApplication = true;
    // runPick's true becomes 0, so the callers of the name pickers must treat 0 as success.
    return runPick(spec, Value, ID) ? 0 : 1;
}

int PickProviderByName(QString &Value, QString &ID)
{
    PickSpec spec;
    spec.sql = QStringLiteral("SELECT PROVIDER_ID, PROVIDER_NAME FROM QX_PROVIDER_TABLE "
                              "WHERE PROVIDER_NAME LIKE :VALUE ESCAPE '\\' ORDER BY PROVIDER_NAME");
    spec.values = {containsPattern(Value)};
    spec.columns = {{QStringLiteral("PROVIDER_ID"), ProviderIdCaption},
                    {QStringLiteral("PROVIDER_NAME"), ProviderNameCaption}};
    spec.valueField = QStringLiteral("PROVIDER_NAME");
    spec.idField = QStringLiteral("PROVIDER_ID");
    spec.notFound = QStringLiteral("厂商资料数据库中不能找到符合查找条件的厂商记录");
    return runPick(spec, Value, ID) ? 0 : 1;
}

int PickGiftName(QString &Value, QString &ID)
{
    PickSpec spec;
    spec.sql = QStringLiteral("SELECT GIFT_NAME FROM QX_GIFT_NAME_TABLE "
                              "WHERE GIFT_NAME LIKE :VALUE ESCAPE '\\' ORDER BY GIFT_NAME");
    spec.values = {containsPattern(Value)};
    spec.columns = {{QStringLiteral("GIFT_NAME"), QStringLiteral("礼品名称")}};
    spec.valueField = QStringLiteral("GIFT_NAME");
    // The statement selects no number column, so idField stays empty and runPick returns this
    // fixed ID.
    spec.fixedId = QStringLiteral("G");
    spec.notFound = QStringLiteral("礼品数据库中找不到符合查找条件的礼品");
    spec.bring = Bring::Foreground;
    return runPick(spec, Value, ID) ? 0 : 1;
}

int PickClientKind(QString &Value, QString &ID)
{
    PickSpec spec;
    spec.sql = QStringLiteral("SELECT CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KIND_ORDER "
                              "FROM QX_CLIENT_KIND_TABLE ORDER BY CLIENT_KIND_ORDER");
    // The hidden columns still have to be selected: runPick looks up each listed field, and the ID
    // is read from CLIENT_KIND_ID. Value is not used as a filter, so spec.values stays empty.
    spec.columns = {{QStringLiteral("CLIENT_KIND_ID"), QString(), false},
                    {QStringLiteral("CLIENT_KIND_NAME"), QStringLiteral("客户类别")},
                    {QStringLiteral("CLIENT_KIND_ORDER"), QString(), false}};
    spec.valueField = QStringLiteral("CLIENT_KIND_NAME");
    spec.idField = QStringLiteral("CLIENT_KIND_ID");
    spec.notFound = QStringLiteral("客户类别数据库中不能找到符合查找条件的客户类别");
    spec.bring = Bring::Plain;
    return runPick(spec, Value, ID) ? 0 : 1;
}

namespace {

using LevelCondition = TSqlCondition (*)(const QString &, int, const QString &);

// The four tree pickers differ only in the levelCondition function they pass. The window belongs
// to the caller and is not freed here, and its node is read after exec has returned.
int pickTree(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
             const QString &alias, LevelCondition levelCondition)
{
    ForceFocus(picker.Dialog());
    if (picker.Dialog()->exec() != QDialog::Accepted)
        return 1;
    // The condition is built first, so if levelCondition throws, name still has its old text.
    condition = levelCondition(picker.NodeID(), picker.SelectedLevel(), alias);
    name = picker.NodeName();
    return 0;
}

} // namespace

int PickClientRegionCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                              const QString &alias)
{
    return pickTree(picker, name, condition, alias, ClientRegionLevelCondition);
}

int PickProductTypeCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                             const QString &alias)
{
    return pickTree(picker, name, condition, alias, ProductTypeLevelCondition);
}

int PickProviderRegionCondition(TTreePickerLink &picker, QString &name,
                                TSqlCondition &condition, const QString &alias)
{
    return pickTree(picker, name, condition, alias, ProviderRegionLevelCondition);
}

int PickIntoTypeCondition(TTreePickerLink &picker, QString &name, TSqlCondition &condition,
                          const QString &alias)
{
    return pickTree(picker, name, condition, alias, IntoTypeLevelCondition);
}

namespace {

int askPhone(QString &Value, TSqlCondition &condition, const QString &alias,
             const QString &column)
{
    if (!alias.isEmpty())
        SqlName{alias}; // raises EConvertError for an alias that is not a plain name
    std::unique_ptr<TTextAnswerLink> form = needFactory(DialogFactories().PhoneForm, "TSelectPhoneForm");
    ForceFocus(form->Dialog());
    if (form->Dialog()->exec() != QDialog::Accepted)
        return 1;
    // Blanks around the number are cut because the patterns below add their own; an extra one
    // would stop the match.
    const QString n = form->Text().trimmed();
    Value = n;
    const QString col = alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
    const QString like = col + QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QString blank = QStringLiteral("% ");
    // For "555" the bound patterns are "% 555 %" and "% 555": the first finds the number followed
    // by a blank, the second finds it at the end of the text. Both need a blank in front, so
    // "1555" does not match. The two values must stay in the order of the two question marks.
    condition = TSqlCondition(QLatin1Char('(') + like + QStringLiteral(" OR ") + like +
                                  QLatin1Char(')'),
                              {blank + EscapeLikeText(n) + QStringLiteral(" %"),
                               blank + EscapeLikeText(n)});
    return 0;
}

void pickNumberValue(QString &Value, QString &ID, const QString &fieldCaption,
                     const QString &stockCaption)
{
    const int choice = SelectOneOfTwo(QStringLiteral("选择库存数量"),
                                      QStringLiteral("输入查找数量"),
                                      QStringLiteral("查找操作选择"));
    // Only the answer 1 leads to the stock column; any other result goes on to the number window.
    if (choice == 1) {
        std::unique_ptr<TTextAnswerLink> form = needFactory(DialogFactories().StatusForm, "TSetStatusForm");
        form->Dialog()->setWindowTitle(fieldCaption + QStringLiteral("查找"));
        form->AddItem(stockCaption);
        if (form->Dialog()->exec() == QDialog::Accepted) {
            Value = stockCaption;
            // Here ID carries a column name instead of a number, so a caller can tell this choice
            // from a typed number, where ID equals Value.
            ID = QStringLiteral("ENDPRODUCT_NUMBER");
        }
        return;
    }
    std::unique_ptr<TTextAnswerLink> form = needFactory(DialogFactories().FindNumberForm, "TSelectFindNumberForm");
    if (form->Dialog()->exec() != QDialog::Accepted)
        return;
    // The text as typed; the find dialog binds it as a number, or refuses the condition.
    Value = form->Text();
    ID = Value;
}

} // namespace

int AskClientPhoneCondition(QString &Value, TSqlCondition &condition, const QString &alias)
{
    return askPhone(Value, condition, alias, QStringLiteral("CLIENT_PHONE_NEW"));
}

int AskProviderPhoneCondition(QString &Value, TSqlCondition &condition, const QString &alias)
{
    return askPhone(Value, condition, alias, QStringLiteral("PROVIDER_PHONE_NEW"));
}

// Runs the same steps as PickMaxNumberValue. Nothing in Value or ID says which limit was asked
// for, so the caller has to keep track of that.
void PickMinNumberValue(QString &Value, QString &ID, const QString &fieldCaption,
                        const QString &stockCaption)
{
    pickNumberValue(Value, ID, fieldCaption, stockCaption);
}

void PickMaxNumberValue(QString &Value, QString &ID, const QString &fieldCaption,
                        const QString &stockCaption)
{
    pickNumberValue(Value, ID, fieldCaption, stockCaption);
}
