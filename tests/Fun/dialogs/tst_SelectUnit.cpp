// Choice dialogs, sort order, the query under the progress window, registry values, backup
// folders, grid footers and the picture viewer, driven on the offscreen platform.
#include "Fun/QXSelectUnit.h"

#include "Fun/QXFunRecords.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXThreadUnit.h"
#include "TestDialogs.h"
#include "platform/os/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using testhelpers::MessageResponder;
using testhelpers::whenModalShown;

namespace {

// Each test gets its own dialog doubles and an empty registry file in a temporary folder, so no
// stored value carries over from one test to another.
class SelectUnitTest : public ::testing::Test
{
protected:
    // Stands in for the program's windows while a test runs: lastItem is the latest choice window,
    // folderAnswer is what the folder chooser returns, and picturesMade counts the viewers
    // created.
    testdialogs::Installed dialogs;
    QTemporaryDir dir;

    void SetUp() override { os::setRegistryFile(dir.filePath("registry.ini")); }
    // Runs before the members are destroyed, so the registry no longer points into the folder when
    // QTemporaryDir removes it.
    void TearDown() override { os::setRegistryFile(QString()); }

    // Reads the choice window as shown, then picks item `item` (from 1; 0 closes it).
    struct Seen
    {
        QString title;
        QStringList items;
        // -1 means that no item is checked, as when a choice opens without a preset.
        int checked = -1;
        int windowHeight = 0, radioHeight = 0;
        TSelectItemKind kind = TSelectItemKind::Item;
    };
    // Call this before the routine that opens the window, as that routine blocks until the window
    // closes. The callback writes to seen by reference, so seen must outlive the call.
    void choose(int item, Seen &seen)
    {
        whenModalShown([this, item, &seen](QDialog *d) {
            // Read inside the callback, because the routine under test creates the window only
            // after choose has returned.
            testdialogs::SelectItem *w = dialogs.lastItem;
            // Copied while the window is still open; the checks run after the routine has finished
            // with it.
            seen = {d->windowTitle(), w->texts(), w->checkedIndex(), w->windowHeight,
                    w->radioHeight, w->kind};
            if (item == 0) {
                w->dialog.close->click();
                return;
            }
            // The routines number items from 1 and the window from 0, so item 2 becomes index 1.
            w->SetItemIndex(item - 1);
            w->dialog.ok->click();
        });
    }
};

TEST_F(SelectUnitTest, SortOrderWithNineCaptionsIsTallAndGivesTheQualifiedField)
{
    QStringList captions, fields;
    for (int i = 1; i <= 9; ++i) {
        captions << QStringLiteral("字段%1").arg(i);
        fields << QStringLiteral("FIELD_%1").arg(i);
    }
    // Breaks the FIELD_n pattern at the second place, so choosing item 2 shows that captions and
    // fields are paired by position.
    fields[1] = QStringLiteral("BILL_DATE");
    Seen seen;
    choose(2, seen);
    // A leftover value, to show that the routine replaces the text instead of adding to it.
    QString orderBy = QStringLiteral("old");
    SelectSortOrder(captions, fields, QStringLiteral("A"), orderBy, QStringLiteral("排序选择"));
    EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY A.BILL_DATE"));
    EXPECT_EQ(seen.title, QStringLiteral("排序选择"));
    EXPECT_EQ(seen.items.size(), 9);
    EXPECT_EQ(seen.items.first(), QStringLiteral("按字段1排序"));
    // Nine captions are one more than the designed window holds, so both heights are set
    // explicitly.
    EXPECT_EQ(seen.windowHeight, 252);
    EXPECT_EQ(seen.radioHeight, 166);
}

TEST_F(SelectUnitTest, SortOrderOffersTwelveOfFourteenCaptionsAndCancelGivesNothing)
{
    QStringList captions, fields;
    for (int i = 1; i <= 14; ++i) {
        captions << QStringLiteral("列%1").arg(i);
        fields << QStringLiteral("COL_%1").arg(i);
    }
    Seen seen;
    // Item 12 is the last one offered; captions 13 and 14 are dropped without an error.
    choose(12, seen);
    QString orderBy;
    SelectSortOrder(captions, fields, QString(), orderBy, QStringLiteral("排序"));
    EXPECT_EQ(seen.items.size(), 12);
    EXPECT_EQ(seen.items.last(), QStringLiteral("按列12排序"));
    EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY COL_12"));

    choose(0, seen);
    // Closing the window must clear an earlier order, not leave it in place.
    orderBy = QStringLiteral("old");
    SelectSortOrder(captions, fields, QString(), orderBy, QStringLiteral("排序"));
    EXPECT_TRUE(orderBy.isEmpty());

    // Eight captions keep the designed height.
    choose(1, seen);
    SelectSortOrder(captions.mid(0, 8), fields.mid(0, 8), QString(), orderBy, QString());
    // 0 means that the routine set no height: eight captions are the most that fit the design, and
    // nine are the first to enlarge it.
    EXPECT_EQ(seen.windowHeight, 0);
}

TEST_F(SelectUnitTest, SortFieldThatIsNotAPlainNameIsRefused)
{
    Seen seen;
    choose(1, seen);
    QString orderBy;
    // A field name becomes part of the SQL text and cannot be bound as a value, so anything but a
    // plain name is refused before a clause is built.
    EXPECT_THROW(SelectSortOrder({QStringLiteral("日期")}, {QStringLiteral("X; DROP TABLE T")},
                                 QString(), orderBy, QString()),
                 EConvertError);
    EXPECT_TRUE(orderBy.isEmpty());
}

// The orders the line-query windows offer: qualified columns, DESC, two columns; each checked
// against the columns their field descriptions give the query.
TEST_F(SelectUnitTest, SortOrderTakesTheQueryWindowsOrdersOfTheQuerysColumns)
{
    std::vector<TFieldsData> fields(4);
    fields[0].FieldName = "BILL_DATE", fields[0].TableQualifier = "B";
    fields[1].FieldName = "BILL_ID", fields[1].TableQualifier = "B";
    fields[2].FieldName = "DETAIL_DATE", fields[2].TableQualifier = "A";
    fields[3].FieldName = "ENDPRODUCT_ID";
    // A qualifier is put before the name with a dot; the last field has none and stays a bare
    // name. This list is what the terms below are checked against.
    const QStringList columns = SortColumns(fields);
    EXPECT_EQ(columns, (QStringList{"B.BILL_DATE", "B.BILL_ID", "A.DETAIL_DATE", "ENDPRODUCT_ID"}));

    // An alias is put before the term: A with DETAIL_DATE gives A.DETAIL_DATE, which the query
    // has. Names match without regard to case and keep their spelling, while desc is written as
    // DESC.
    const struct { const char *alias, *term, *clause; } accepted[] = {
        {"", "B.BILL_DATE DESC,B.BILL_ID DESC", " ORDER BY B.BILL_DATE DESC,B.BILL_ID DESC"},
        {"", "B.BILL_DATE,B.BILL_ID", " ORDER BY B.BILL_DATE,B.BILL_ID"},
        {"", "A.DETAIL_DATE desc", " ORDER BY A.DETAIL_DATE DESC"},
        {"", "ENDPRODUCT_ID", " ORDER BY ENDPRODUCT_ID"},
        {"", "BILL_ID", " ORDER BY BILL_ID"},     // plain: a column of that name
        {"A", "DETAIL_DATE", " ORDER BY A.DETAIL_DATE"},
        {"", "b.bill_date", " ORDER BY b.bill_date"},
    };
    for (const auto &c : accepted)
        EXPECT_EQ(SortOrderClause(c.alias, c.term, columns), QString::fromUtf8(c.clause)) << c.term;

    // Every part of a term must pass, so one bad column refuses the whole order. The alias counts
    // too: A with BILL_DATE asks for A.BILL_DATE, but the query has that column only under B.
    const struct { const char *alias, *term; } refused[] = {
        {"", "B.NOT_IN_QUERY"},
        {"", "C.BILL_DATE"},                      // the column, but of another table
        {"", "A.ENDPRODUCT_ID,B.BILL_DATE"},      // ENDPRODUCT_ID is unqualified in the query
        {"A", "BILL_DATE"},
        {"", "B.BILL_DATE ASC DESC"},
        {"", "B.BILL_DATE NULLS"},
        {"", "B.BILL_DATE,,B.BILL_ID"},
        {"", ""},
        {"", "A.B.BILL_DATE"},
        {"", "B.BILL_DATE;DELETE FROM SYS_USER_TABLE"},
        {"", "(SELECT 1)"},
        {"A;", "BILL_ID"},
    };
    for (const auto &c : refused)
        EXPECT_THROW(SortOrderClause(c.alias, c.term, columns), EConvertError) << c.term;
    // Without the query's columns only the form is checked.
    EXPECT_EQ(SortOrderClause("", "X.ANY DESC,Y", {}), QStringLiteral(" ORDER BY X.ANY DESC,Y"));
    // An empty column list turns off the lookup but not the check of the form, so an expression is
    // still refused.
    EXPECT_THROW(SortOrderClause("", "X.ANY+1", {}), EConvertError);

    // Through the chooser: the chosen order, or a refusal that leaves no order.
    const QStringList captions = {"单据日期", "外来"};
    // The second term is well formed but names a table the query lacks, so it is offered as an
    // item and refused only once chosen.
    const QStringList terms = {"B.BILL_DATE DESC,B.BILL_ID DESC", "Z.BILL_DATE"};
    Seen seen;
    choose(1, seen);
    QString orderBy;
    SelectSortOrder(captions, terms, QString(), orderBy, QStringLiteral("排序方式选择"), columns);
    EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY B.BILL_DATE DESC,B.BILL_ID DESC"));
    choose(2, seen);
    EXPECT_THROW(SelectSortOrder(captions, terms, QString(), orderBy, QString(), columns),
                 EConvertError);
    // orderBy still held the first clause before this call, so the routine must have cleared it
    // before raising.
    EXPECT_TRUE(orderBy.isEmpty());
}

TEST_F(SelectUnitTest, ChoiceRoutinesAddTheirItemsInOrderWithPresetAndWindowKind)
{
    Seen seen;
    choose(0, seen);
    // The preset counts from 1, so 1 checks index 0. Closing still returns 0: a preset item does
    // not count as a choice.
    EXPECT_EQ(SelectChoiceWithPreset(1, "a", "b", "", "d", "e", QStringLiteral("选择")), 0);
    EXPECT_EQ(seen.checked, 0); // opened with the first item selected
    // The empty caption keeps its place, so the number returned still matches the position of the
    // argument.
    EXPECT_EQ(seen.items, (QStringList{"a", "b", "", "d", "e"}));
    EXPECT_EQ(seen.kind, TSelectItemKind::Item);

    choose(3, seen);
    EXPECT_EQ(SelectQueryChoice("w", "x", "y", "z", QStringLiteral("查询")), 3);
    EXPECT_EQ(seen.kind, TSelectItemKind::ItemQuery);
    // The query choice takes no preset, so nothing is checked when it opens.
    EXPECT_EQ(seen.checked, -1);

    choose(2, seen);
    EXPECT_EQ(SelectOneOfTwoPreset(2, "p", "q", QString()), 2);
    EXPECT_EQ(seen.checked, 1);
    choose(6, seen);
    EXPECT_EQ(SelectChoice("1", "2", "3", "4", "5", "6", QString()), 6);
    choose(1, seen);
    EXPECT_EQ(SelectQueryChoiceOfThree("1", "2", "3", QString()), 1);
    EXPECT_EQ(seen.items.size(), 3);
}

TEST_F(SelectUnitTest, RegistryValuesAndIntegerTexts)
{
    WriteRegString(QStringLiteral("VAZiviColor"), QStringLiteral("abc"));
    EXPECT_EQ(ReadRegString(QStringLiteral("VAZiviColor")), QStringLiteral("abc"));
    // The stored text is there but is not an integer, so the integer reader gives an empty text
    // instead of abc.
    EXPECT_EQ(ReadRegIntText(QStringLiteral("VAZiviColor")), QString());
    WriteRegString2(QStringLiteral("VAZiviColor"), QStringLiteral("255"));
    // Written through the second writer and read through the first reader's integer form: 255
    // replaces abc, so both work on the same stored value.
    EXPECT_EQ(ReadRegIntText(QStringLiteral("VAZiviColor")), QStringLiteral("255"));
    // A value that was never written reads as empty, with no error.
    EXPECT_EQ(ReadRegString2(QStringLiteral("VAZiviImes")), QString());
}

TEST_F(SelectUnitTest, RegistryKeyThatCannotBeOpenedWarnsAndKeepsNothing)
{
    // An ordinary file stands where the registry path needs a folder, so the registry file can be
    // neither created nor opened.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    os::setRegistryFile(dir.filePath("blocker/registry.ini"));
    MessageResponder boxes;
    WriteRegString(QStringLiteral("VAZiviImes"), QStringLiteral("x"));
    EXPECT_EQ(ReadRegString(QStringLiteral("VAZiviImes")), QString());
    EXPECT_EQ(GetBackupFolder(QStringLiteral("VAZiviData"), true), QString());
    // One message per call, in call order: the write and the read share a text, while the backup
    // folder routine reports the failure in its own words.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("注册表打开错误"),
                                          QStringLiteral("注册表打开错误"),
                                          QStringLiteral("数据备份保存位置读取错误")}));
    EXPECT_EQ(boxes.shown()[0].request.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].request.caption, QStringLiteral("提示信息"));
}

TEST_F(SelectUnitTest, BackupFolderIsConfirmedOrChosenAndKept)
{
    const QString chosen = dir.filePath("backups");
    QDir().mkpath(chosen);
    // The folder chooser will answer with this path, which has no trailing slash; the routine adds
    // one before it returns and stores the folder.
    dialogs.folderAnswer = chosen;
    {
        // Nothing stored, no confirmation: told to choose, then kept.
        MessageResponder boxes;
        EXPECT_EQ(GetBackupFolder(QStringLiteral("VAZiviData"), false), chosen + "/");
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("必须选择数据备份保存位置")});
        EXPECT_EQ(ReadRegString(QStringLiteral("VAZiviData")), chosen + "/");
    }
    {
        // Stored and confirmed.
        MessageResponder boxes;
        boxes.answer(ui::MessageAnswer::Yes);
        // With no answer left in the chooser, the folder returned can come only from the registry.
        dialogs.folderAnswer.clear();
        EXPECT_EQ(GetBackupFolder(QStringLiteral("VAZiviData"), true), chosen + "/");
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("是否备份文件保存到:\r") + chosen + "/ ?"});
    }
    {
        // Stored, refused, and the choice cancelled: nothing.
        MessageResponder boxes;
        boxes.answer(ui::MessageAnswer::No);
        // folderAnswer is still empty from the block above, which acts as a cancelled chooser
        // after the No. The stored folder is not used as a fallback.
        EXPECT_EQ(GetBackupFolder(QStringLiteral("VAZiviData"), true), QString());
    }
}

TEST_F(SelectUnitTest, CheckBackupFolderDropsTheFileNameOrExplainsTheMissingFolder)
{
    const QString folder = dir.filePath("bk");
    QDir().mkpath(folder);
    // The folder exists, so only the file name is cut off: bk/data.bak gives bk/.
    EXPECT_EQ(CheckBackupFolder(QStringLiteral("VAZiviData"), folder + "/data.bak", false),
              folder + "/");
    MessageResponder boxes;
    const QString missing = dir.filePath("none");
    // With false as the last argument a missing folder is only explained; with true, as further
    // down, the user is also asked for another one.
    EXPECT_EQ(CheckBackupFolder(QStringLiteral("VAZiviData"), missing + "/data.bak", false),
              QString());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("指定保存数据备份文件的路径是:") + missing +
                                         "\n\r" + QStringLiteral("此路径不存在,不能保存数据备份文件")});
    // Drops the texts collected so far, so the later checks see only the prompts of their own
    // step.
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    dialogs.folderAnswer = folder;
    EXPECT_EQ(CheckBackupFolder(QStringLiteral("VAZiviData"), missing + "/data.bak", true),
              folder + "/");
    // The replacement folder is also stored, so the next backup starts from it.
    EXPECT_EQ(ReadRegString(QStringLiteral("VAZiviData")), folder + "/");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::No);
    EXPECT_EQ(CheckBackupFolder(QStringLiteral("VAZiviData"), missing + "/data.bak", true),
              QString());
    // Only the last text is compared, because the question answered with No comes before it.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("没有指定新的保存数据备份文件的路径\n\r不能备份数据"));
}

// A grid reduced to two parallel lists. Both are indexed by column without a check, so footers
// needs an entry for each field, even if it is an empty QVariant.
struct Grid : TGridFooterLink
{
    QStringList fields;
    QVariantList footers;
    int ColumnCount() const override { return int(fields.size()); }
    QString ColumnFieldName(int c) const override { return fields[c]; }
    QVariant FooterValue(int c) const override { return footers[c]; }
};

TEST_F(SelectUnitTest, GridColumnValueReadsTheFooterOfTheFirstMatchingColumn)
{
    Grid one;
    one.fields = {QStringLiteral("MONEY")};
    one.footers = {12.5};
    // A grid with a single column gives an empty text, although the name matches and the footer
    // holds 12.5.
    EXPECT_EQ(GetGridColumnValue(one, QStringLiteral("MONEY")), QString());
    Grid g;
    g.fields = {QStringLiteral("NAME"), QStringLiteral("MONEY"), QStringLiteral("QTY")};
    // Covers an empty footer, a fraction and a whole number: they read as an empty text, 1234.5
    // and 3, with no padding or grouping.
    g.footers = {QVariant(), 1234.5, QVariant(qlonglong(3))};
    EXPECT_EQ(GetGridColumnValue(g, QStringLiteral("MONEY")), QStringLiteral("1234.5"));
    EXPECT_EQ(GetGridColumnValue(g, QStringLiteral("QTY")), QStringLiteral("3"));
    EXPECT_EQ(GetGridColumnValue(g, QStringLiteral("NAME")), QString());
    // An unknown column gives the same empty text as an empty footer, so a caller cannot tell the
    // two apart.
    EXPECT_EQ(GetGridColumnValue(g, QStringLiteral("PRICE")), QString());
}

TEST_F(SelectUnitTest, PictureFileThatCannotBeShownIsRefusedWithoutAViewer)
{
    // The stored file has no extension; the original name is passed separately, and the loop
    // varies only that name over the same unreadable content.
    const QString bad = dir.filePath("REC0001");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    for (const char *name : {"photo.JPG", "scan.bmp", "notes.txt"}) {
        MessageResponder boxes;
        ShowPictureFile(QStringLiteral("图片"), bad, QString::fromLatin1(name));
        // The viewer's message, then the opener's: two prompts in the program's words.
        EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("图形文件装载过程发生错误"),
                                              QStringLiteral("图片文件打开错误")}))
            << name;
        EXPECT_EQ(boxes.captions(), (QStringList{QStringLiteral("提示信息"),
                                                 QStringLiteral("提示信息")}))
            << name;
    }
    // Counted over all three names: the content is checked before a viewer is created.
    EXPECT_EQ(dialogs.picturesMade, 0);
}

TEST_F(SelectUnitTest, PictureFileIsShownInTheViewerWithItsCaption)
{
    const QString stored = dir.filePath("REC0002");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The format is given by name because the stored file has no extension for QImage to derive it
    // from.
    ASSERT_TRUE(img.save(stored, "BMP"));
    QString title;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        // The viewer is modal, so ShowPictureFile returns only after this closes it.
        d->accept();
    });
    ShowPictureFile(QStringLiteral("产品图片"), stored, QStringLiteral("Red.BMP"));
    EXPECT_EQ(dialogs.picturesMade, 1);
    EXPECT_EQ(title, QStringLiteral("产品图片"));
}

TEST_F(SelectUnitTest, FormImeNameSkipsTag100AndLeavesTheKindsToTheControlLayer)
{
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *code = new QLineEdit(&form);
    // Tag 100 takes a control out of the pass altogether: the setter is not even called for it.
    ui::setTag(code, 100);
    auto *label = new QLabel(&form);
    auto *component = new QObject(&form);
    QList<QObject *> asked;
    // The setter is a lambda without captures, so it reaches the list through a static pointer.
    // The pointer is aimed in a separate statement because a static is initialised only once.
    static QList<QObject *> *seen = nullptr;
    seen = &asked;
    ImeNameSetter = [](QObject *c, const QString &ime) {
        seen->append(c);
        if (auto *w = qobject_cast<QLineEdit *>(c))
            ui::setImeName(w, ime);
    };
    SetFormImeName(&form, QStringLiteral("中文 - 拼音"));
    // The setter is global and writes to a local list, so it must be removed before that list goes
    // out of scope.
    ImeNameSetter = nullptr;
    EXPECT_EQ(ui::imeName(name), QStringLiteral("中文 - 拼音"));
    EXPECT_TRUE(ui::imeName(code).isEmpty());
    // The label and the plain QObject are passed to the setter as well, so the form pass filters
    // by tag only and the setter decides which types take a name.
    EXPECT_TRUE(asked.contains(label));
    EXPECT_TRUE(asked.contains(component));
    EXPECT_FALSE(asked.contains(code));
}

class RunQueryTest : public DbTest
{
protected:
    void SetUp() override
    {
        // Three rows with distinct names, so the count in a message shows which condition really
        // applied.
        db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(10));"
                                     "INSERT INTO T VALUES (1, 'a'), (2, 'b'), (3, 'c');"));
    }
    void TearDown() override { SetScreenCursor(TScreenCursor::Default); }
};

TEST_F(RunQueryTest, CountsTheRowsFoundWithTheConditionsValuesBound)
{
    TQXQuery q;
    MessageResponder boxes;
    bool progressSeen = false;
    // AfterOpen runs inside the call, when the query has just opened; after the call returns, the
    // progress window is gone and could not be observed.
    q.AfterOpen = [&](TDataSet *) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TThreadForm *>(w) && w->isVisible() &&
                w->windowTitle() == QStringLiteral("正在读取数据，请稍候....."))
                progressSeen = true;
    };
    // The second question mark is inside quotes and is plain text, so the single value 2 fills the
    // only marker. IDs 2 and 3 match, which gives the count of 2.
    RunQueryWithProgress(q, QStringLiteral("SELECT * FROM T WHERE ID >= ? AND NAME <> '?'"),
                         {2});
    EXPECT_TRUE(progressSeen);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("共找到 2 个符合条件的纪录")});
    // Counting the rows must leave the query on its first record.
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(ScreenCursor(), TScreenCursor::Default);
    testhelpers::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TThreadForm *>(w) && w->isVisible());
}

TEST_F(RunQueryTest, NoRowsSaysSoAndLeavesTheQueryOpenAndEmpty)
{
    TQXQuery q;
    MessageResponder boxes;
    // The value is bound, so its quotes are data and no name equals it. Pasted into the statement
    // it would read NAME = 'x' OR '1'='1' and match all three rows.
    RunQueryWithProgress(q, QStringLiteral("SELECT * FROM T WHERE NAME = ?"),
                         {QStringLiteral("x' OR '1'='1")});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("没有找到符合条件的纪录")});
    // No match is not a failure: the query stays open with no rows, so callers can still use it.
    EXPECT_TRUE(q.Active());
    EXPECT_TRUE(q.IsEmpty());
}

TEST_F(RunQueryTest, AFailingStatementPassesOnWithTheWindowClosedAndTheCursorRestored)
{
    TQXQuery q;
    MessageResponder boxes;
    EXPECT_ANY_THROW(RunQueryWithProgress(q, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    // Both the program's own cursor state and Qt's override must be back, or the hourglass would
    // stay after the error.
    EXPECT_EQ(ScreenCursor(), TScreenCursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // One marker and no values: the mismatch is raised as a database error instead of the marker
    // being treated as null.
    EXPECT_THROW(RunQueryWithProgress(q, QStringLiteral("SELECT * FROM T WHERE ID = ?"), {}),
                 EDatabaseError);
}

} // namespace
