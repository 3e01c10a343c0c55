/*
 * Gathers small interactive services that windows share: choice and sort dialogs, a query run
 * under a progress window, registry values, the backup folder, and helpers for input method, grid
 * footer and pictures. Windows come from the factories in DialogFactories(), so those must be
 * installed before a dialog function is called; a missing one raises an Exception. The fixed-size
 * choice functions all pass through runChoice, and a chosen sort term through SortOrderClause,
 * before it can reach SQL text. Registry values are not cached: each call opens its own key.
 */
#include "Fun/QXSelectUnit.h"

#include "Fun/QXDialogLinks.h"
#include "Fun/QXFun.h"
#include "Fun/QXFunRecords.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "platform/data/TextFormat.h"
#include "platform/image/Picture.h"
#include "platform/os/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

// Null until another unit installs it; until then SetFormImeName does nothing.
void (*ImeNameSetter)(QObject *component, const QString &imeName) = nullptr;

namespace {

// Turns a factory that was never installed into an Exception, so the callers need no test of their
// own before using the form.
std::unique_ptr<TSelectItemLink> itemForm(TSelectItemKind kind)
{
    if (!DialogFactories().SelectItemForm)
        throw Exception(QStringLiteral("The window TSelectItemForm is not available"));
    return DialogFactories().SelectItemForm(kind);
}

// Presets and results both count from 1, while the form's item index counts from 0: preset 2
// selects index 1, and preset 0 leaves the form's own initial selection. Any close other than
// Accepted gives 0, which is why 0 can't stand for an item.
int runChoice(TSelectItemKind kind, int preset, const QStringList &items, const QString &caption)
{
    std::unique_ptr<TSelectItemLink> form = itemForm(kind);
    for (const QString &t : items)
        form->AddItem(t);
    if (preset > 0)
        form->SetItemIndex(preset - 1);
    form->Dialog()->setWindowTitle(caption);
    ForceFocus(form->Dialog());
    return form->Dialog()->exec() == QDialog::Accepted ? form->Choice() : 0;
}

} // namespace

int SelectChoiceWithPreset(int preset, const QString &t1, const QString &t2, const QString &t3,
                           const QString &t4, const QString &t5, const QString &caption)
{
    return runChoice(TSelectItemKind::Item, preset, {t1, t2, t3, t4, t5}, caption);
}

int SelectChoice(const QString &t1, const QString &t2, const QString &t3, const QString &t4,
                 const QString &t5, const QString &t6, const QString &caption)
{
    return runChoice(TSelectItemKind::Item, 0, {t1, t2, t3, t4, t5, t6}, caption);
}

int SelectOneOfTwoPreset(int preset, const QString &t1, const QString &t2,
                         const QString &caption)
{
    return runChoice(TSelectItemKind::Item, preset, {t1, t2}, caption);
}

int SelectQueryChoiceOfThree(const QString &t1, const QString &t2, const QString &t3,
                             const QString &caption)
{
    return runChoice(TSelectItemKind::ItemQuery, 0, {t1, t2, t3}, caption);
}

int SelectQueryChoice(const QString &t1, const QString &t2, const QString &t3, const QString &t4,
                      const QString &caption)
{
    return runChoice(TSelectItemKind::ItemQuery, 0, {t1, t2, t3, t4}, caption);
}

// Asks for the ItemQuery kind of window, whereas SelectOneOfTwoPreset asks for Item, so the two
// are not interchangeable with preset 0.
int SelectOneOfTwo(const QString &t1, const QString &t2, const QString &caption)
{
    return runChoice(TSelectItemKind::ItemQuery, 0, {t1, t2}, caption);
}

QString SortOrderClause(const QString &alias, const QString &term, const QStringList &columns)
{
    // Returns the exception rather than throwing it, so that each throw stays visible where the
    // check fails.
    const auto refuse = [&](const QString &why) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the term is not
        // itself replaced.
        return EConvertError(QStringLiteral("'%1' is not a sort order: %2").arg(term, why));
    };
    // The temporary is built just for its constructor's check. The braces matter: with parentheses
    // the statement would declare a variable named alias and check nothing.
    if (!alias.isEmpty())
        SqlName{alias}; // raises EConvertError for anything but a plain name
    const QString qualified = alias.isEmpty() ? term : alias + QLatin1Char('.') + term;
    QStringList items;
    // Empty pieces are kept by this split, so an empty term or a stray comma ("A,,B" or "A,")
    // yields an item without words and is refused below.
    for (const QString &item : qualified.split(QLatin1Char(','))) {
        const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool descending =
            words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // One word is a column, two are a column and DESC in any letter case. An explicit ASC is
        // refused too.
        if (words.isEmpty() || (words.size() == 2 && !descending) || words.size() > 2)
            throw refuse(item);
        // At most one dot is allowed, so an alias put before an already qualified term ("A" with
        // "B.BILL_ID") makes three parts and is refused.
        const QStringList parts = words[0].split(QLatin1Char('.'));
        if (parts.size() > 2)
            throw refuse(words[0]);
        for (const QString &part : parts)
            SqlName{part}; // raises EConvertError for anything but a plain name
        // An empty column list switches this check off; the items have then passed only the name
        // checks.
        if (!columns.isEmpty()) {
            // A qualified item must be that column of the query; a plain one any of its columns
            // of that name.
            const bool known = std::any_of(columns.begin(), columns.end(), [&](const QString &c) {
                if (parts.size() == 2)
                    return c.compare(words[0], Qt::CaseInsensitive) == 0;
                // Without a dot lastIndexOf gives -1, so mid(0) keeps the whole name. Plain
                // "BILL_ID" thus matches "B.BILL_ID", but a qualified "B.BILL_ID" does not match a
                // column listed as plain "BILL_ID".
                const QString name = c.mid(c.lastIndexOf(QLatin1Char('.')) + 1);
                return name.compare(parts[0], Qt::CaseInsensitive) == 0;
            });
            if (!known)
                throw refuse(words[0] + QStringLiteral(" is no column of the query"));
        }
        items << (descending ? words[0] + QStringLiteral(" DESC") : words[0]);
    }
    return QStringLiteral(" ORDER BY ") + items.join(QLatin1Char(','));
}

// Produces the list that SortOrderClause checks against. A field described without a qualifier can
// be matched only by an unqualified sort item.
QStringList SortColumns(const std::vector<TFieldsData> &fields)
{
    QStringList columns;
    for (const TFieldsData &f : fields)
        columns << (f.TableQualifier.isEmpty() ? f.FieldName
                                               : f.TableQualifier + QLatin1Char('.') + f.FieldName);
    return columns;
}

// orderBy is both input and result: a non-empty value suppresses the question, so keeping the
// variable between calls is what makes the list ask once. The fallback is used as given, without
// going through SortOrderClause, so it must already be a complete clause.
void AskListOrder(QString &orderBy, const QStringList &captions, const QStringList &fieldNames,
                  const QStringList &columns, const QString &fallback, const QString &alias)
{
    if (orderBy.isEmpty() && !captions.isEmpty())
        SelectSortOrder(captions, fieldNames, alias, orderBy,
                        QString::fromUtf8("排序方式选择"), columns);
    if (orderBy.isEmpty())
        orderBy = fallback;
}

void SelectSortOrder(const QStringList &captions, const QStringList &fieldNames,
                     const QString &alias, QString &orderBy, const QString &caption,
                     const QStringList &columns)
{
    // Cleared first, so that a cancelled dialog, an unusable choice or an exception leaves no
    // earlier order behind.
    orderBy.clear();
    std::unique_ptr<TSelectItemLink> form = itemForm(TSelectItemKind::Item);
    if (captions.size() > 8)
        form->SetHeights(252, 166);
    for (int i = 0; i < captions.size() && i < 12; ++i)
        form->AddItem(QStringLiteral("按") + captions[i] + QStringLiteral("排序"));
    form->Dialog()->setWindowTitle(caption);
    ForceFocus(form->Dialog());
    if (form->Dialog()->exec() != QDialog::Accepted)
        return;
    const int k = form->Choice();
    // Captions and field names come as separate lists. Should there be fewer names than captions,
    // a choice beyond them ends as if cancelled instead of indexing past the end.
    if (k < 1 || k > fieldNames.size())
        return;
    // The clause goes into the statement text: only checked column names are taken.
    orderBy = SortOrderClause(alias, fieldNames[k - 1], columns);
}

// The progress display is started before the query is touched, and the query itself opens in the
// calling thread. Both ways out stop the display before going on, so the result message comes
// after it.
void RunQueryWithProgress(TQXQuery &query, const QString &sql, const QVariantList &values)
{
    SetScreenCursor(TScreenCursor::SqlWait);
    TQXThread progress;
    progress.Caption = QStringLiteral("正在读取数据，请稍候.....");
    progress.Kind = crFind;
    progress.Start();
    try {
        query.CloseData();
        query.SetStatement(db::BoundSql(sql, values));
        query.OpenData();
    } catch (...) {
        progress.Stop();
        SetScreenCursor(TScreenCursor::Default);
        throw;
    }
    progress.Stop();
    if (!query.IsEmpty()) {
        query.Next();
        query.Prior();
        ShowPromptFor(nullptr, QStringLiteral("共找到 ") + QString::number(query.RecordCount()) +
                                   QStringLiteral(" 个符合条件的纪录"));
    } else {
        ShowPrompt(QStringLiteral("没有找到符合条件的纪录"));
    }
    SetScreenCursor(TScreenCursor::Default);
}

// ---- Registry -------------------------------------------------------------------------------

namespace {

void warnKey(const QString &text)
{
    ui::showMessage(nullptr, QStringLiteral("提示信息"), text, ui::MessageIcon::Warning);
}

} // namespace

// A key that does not open and a value that cannot be written give the same warning and the same
// false, so callers can't tell them apart.
bool WriteRegString(const QString &name, const QString &value)
{
    os::RegistryKey key;
    if (!key.isOpen() || !key.writeString(name, value)) {
        warnKey(QStringLiteral("注册表打开错误"));
        return false;
    }
    return true;
}

QString ReadRegString(const QString &name)
{
    os::RegistryKey key;
    if (!key.isOpen()) {
        warnKey(QStringLiteral("注册表打开错误"));
        return QString();
    }
    return key.readString(name);
}

// The parsed number serves only as a test; the text goes back exactly as stored. An unopened key
// also ends as "", after the warning from ReadRegString.
QString ReadRegIntText(const QString &name)
{
    const QString text = ReadRegString(name);
    qint64 number = 0;
    return textformat::TryStrToInt(text, number) ? text : QString();
}

bool WriteRegString2(const QString &name, const QString &value) { return WriteRegString(name, value); }
QString ReadRegString2(const QString &name) { return ReadRegString(name); }

// ---- Backup folder ---------------------------------------------------------------------------

namespace {

// Accepts either separator at the end and otherwise adds "/". An empty folder would become "/", so
// callers must rule out an empty choice first, as both do.
QString withSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString chooseFolder()
{
    if (!DialogFactories().ChooseFolder)
        throw Exception(QStringLiteral("The window TOpenDirDialog is not available"));
    return DialogFactories().ChooseFolder();
}

const QString kBreak = QStringLiteral("\n\r");

} // namespace

// With confirm, a stored folder is offered for approval; without it, a stored folder is returned
// unasked. The chooser opens when nothing is stored or the user declines.
QString GetBackupFolder(const QString &valueName, bool confirm)
{
    os::RegistryKey key;
    if (!key.isOpen()) {
        ShowPromptFor(nullptr, QStringLiteral("数据备份保存位置读取错误"));
        return QString();
    }
    QString f = key.readString(valueName);
    bool choose = false;
    if (confirm) {
        if (!f.isEmpty()) {
            if (!AskYesNo(QStringLiteral("是否备份文件保存到:") + QLatin1Char('\r') + f)) {
                // Declining drops only the local copy. If the chooser is then cancelled, the
                // result is "" but the registry keeps the old folder.
                f.clear();
                choose = true;
            }
        } else {
            choose = true;
        }
    } else if (f.isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择数据备份保存位置"));
        choose = true;
    }
    if (choose) {
        const QString chosen = chooseFolder();
        if (!chosen.isEmpty()) {
            f = withSeparator(chosen);
            key.writeString(valueName, f);
        }
    }
    return f;
}

QString CheckBackupFolder(const QString &valueName, const QString &path, bool mayChoose)
{
    // Takes the later of the two kinds of separator: "D:/bak/a.zip" is cut to "D:/bak". With
    // neither present both searches give -1 and the whole path counts as the folder.
    const int cut = int(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    const QString d = cut < 0 ? path : path.left(cut);
    if (!d.isEmpty() && QFileInfo(d).isDir())
        return d + QLatin1Char('/');
    const QString head = QStringLiteral("指定保存数据备份文件的路径是:") + d + kBreak;
    if (!mayChoose) {
        ShowPrompt(head + QStringLiteral("此路径不存在,不能保存数据备份文件"));
        return QString();
    }
    // Shared by the two ways of giving no new folder: answering no and cancelling the chooser.
    const QString none = QStringLiteral("没有指定新的保存数据备份文件的路径") + kBreak +
                         QStringLiteral("不能备份数据");
    if (!AskYesNo(head + QStringLiteral("此路径不存在,是否选择新的保存数据备份文件的路径"))) {
        ShowPrompt(none);
        return QString();
    }
    const QString chosen = chooseFolder();
    if (chosen.isEmpty()) {
        ShowPrompt(none);
        return QString();
    }
    os::RegistryKey key;
    if (!key.isOpen() || !key.writeString(valueName, withSeparator(chosen))) {
        ShowPrompt(QStringLiteral("数据备份保存位置读取错误"));
        return QString();
    }
    if (QFileInfo(chosen).isDir())
        return withSeparator(chosen);
    ShowPrompt(QStringLiteral("选择的保存数据备份文件的路径是:") + chosen + kBreak +
               QStringLiteral("此路径不存在,不能保存数据备份文件"));
    return QString();
}

// ---- Input method, grid footer, picture -------------------------------------------------------

void SetFormImeName(QWidget *form, const QString &imeName)
{
    if (!form || !ImeNameSetter)
        return;
    // The window's controls and its components (the find dialogs are no widgets).
    for (QObject *component : form->findChildren<QObject *>()) {
        const auto *w = qobject_cast<const QWidget *>(component);
        if (w && ui::tag(w) == 100)
            continue;
        ImeNameSetter(component, imeName);
    }
}

// The first column with a matching name decides: if its footer is empty the result is "", even
// when a later column shows the same field.
QString GetGridColumnValue(const TGridFooterLink &grid, const QString &fieldName)
{
    if (grid.ColumnCount() <= 1)
        return QString();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        if (grid.ColumnFieldName(c).compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant v = grid.FooterValue(c);
        if (!v.isValid() || v.isNull())
            return QString();
        // Doubles take the program's own number formatting instead of QVariant's conversion; other
        // types use toString.
        if (v.typeId() == QMetaType::Double)
            return textformat::FloatToStr(v.toDouble());
        return v.toString();
    }
    return QString();
}

// The picture is loaded before the viewer is requested, so a bad file ends with messages and never
// creates a window. exec() holds the call until the viewer closes, after which the unique_ptr
// destroys it.
void ShowPictureFile(const QString &caption, const QString &filePath, const QString &fileName)
{
    const QImage picture = image::loadPicture(filePath, fileName);
    if (picture.isNull()) {
        // The viewer's message for a picture it cannot load, then the opener's.
        ShowPrompt(QStringLiteral("图形文件装载过程发生错误"));
        ShowPrompt(QStringLiteral("图片文件打开错误"));
        return;
    }
    if (!DialogFactories().ShowPictureForm)
        throw Exception(QStringLiteral("The window TShowPictureForm is not available"));
    std::unique_ptr<TShowPictureLink> viewer = DialogFactories().ShowPictureForm();
    viewer->Dialog()->setWindowTitle(caption);
    viewer->SetPicture(picture);
    viewer->Dialog()->raise();
    viewer->Dialog()->activateWindow();
    viewer->Dialog()->exec();
}
