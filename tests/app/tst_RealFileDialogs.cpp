// The program's file dialogs as a user meets them: Qt's own dialog (no stand-in), its file name
// typed and its buttons pressed, opened through the program's windows on a fresh installation;
// what was written read back.
#include "report/template/FreshInstallation.h"
#include "../shell/main/MenuOpenerSupport.h"

#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentListForm.h"
#include "attachments/windows/AttachmentStoreForm.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/ui/Application.h"
#include "platform/text/Gbk.h"
#include "support/JpegMaker.h"
#include "../report/preview/PreviewPdf.h"
#include "report/template/ReportControl.h"
#include "report/preview/MarginFormUnit.h"
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include "registers/clients/ClientFormUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/designer/DesignerDialogs.h"
#include "registers/imports/SelectClientExcelIntoFormUnit.h"
#include "registers/imports/SelectClientExcelFieldFormUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/OpenDirFormUnit.h"
#include "platform/office/SheetWriter.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// What a user does in Qt's file dialog: the name typed into its file name box (as the input
// method delivers it), then its accept button pressed; or its cancel button.
struct FileDialogAnswer
{
    QString path;         // empty: cancelled
    QString proposed;     // what the name box held when the dialog came
    QStringList warnings; // Qt's own questions in the dialog (overwrite), answered Yes
    QStringList filters;  // the kinds of file it offers
    bool refused = false; // its accept button stayed disabled for the typed name: cancelled then
    bool came = false;
};

void answerFileDialog(FileDialogAnswer &answer)
{
    testhelpers::whenModalShown([&answer](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_TRUE(files) << d->metaObject()->className();
        testhelpers::DialogClosing closing{files};
        answer.came = true;
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        answer.proposed = name->text();
        answer.filters = files->nameFilters();
        auto *buttons = files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        if (answer.path.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        testhelpers::commitText(name, answer.path);
        // Qt's own question (a file that exists) comes inside the accept.
        testhelpers::whenModalShown([&answer](QDialog *q) {
            if (auto *box = qobject_cast<QMessageBox *>(q)) {
                answer.warnings << box->text();
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        }, 800);
        QPushButton *accept = buttons->button(QDialogButtonBox::Open);
        if (!accept)
            accept = buttons->button(QDialogButtonBox::Save);
        ASSERT_TRUE(accept);
        answer.refused = !accept->isEnabled();
        (answer.refused ? buttons->button(QDialogButtonBox::Cancel) : accept)->click();
    });
}

// The desktop's program for a file: what the shell's open hands it.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
    QByteArray bytes; // of the file opened, read at its opening
public slots:
    void open(const QUrl &url)
    {
        urls << url;
        bytes = readAll(url.toLocalFile());
    }
};

class RealFileDialogsTest : public FreshInstallationTest
{
protected:
    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        // Qt's own texts in Chinese, as the program's start-up installs them.
        ui::installChineseQtTexts();
    }

    QString folder(const char *name)
    {
        const QString f = dir.filePath(u(name));
        EXPECT_TRUE(QDir().mkpath(f));
        return f;
    }

    // The employee register opened from its menu item over one employee.
    TEmployeeForm *employees(TMainForm &main)
    {
        db.exec(u("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_ORDER_ID) "
                  "VALUES ('E1', '001', '李四', 1)"));
        return testhelpers::openFromMenu<TEmployeeForm>(main, boxes, "公司员工资料录入编辑",
                                                        [](QDialog *d) { testhelpers::clickButton(d, u("确定")); });
    }

    // The employee register opened from its menu item over 80 employees, a list of several pages.
    TEmployeeForm *employeesOverPages(TMainForm &main)
    {
        for (int i = 1; i <= 80; ++i)
            db.exec(QStringLiteral("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                                   "EMPLOYEE_ORDER_ID) VALUES ('E%1', '%2', '员工%2', %1)")
                        .arg(i)
                        .arg(i, 3, 10, QChar('0')));
        return testhelpers::openFromMenu<TEmployeeForm>(main, boxes, "公司员工资料录入编辑",
                                                        [](QDialog *d) { testhelpers::clickButton(d, u("确定")); });
    }

    // Presses the owner's attachment button and runs `work` in the list it opens, then closes it.
    void inList(QWidget *owner, const char *button, const std::function<void(TAttachmentListForm *)> &work)
    {
        bool listed = false;
        testhelpers::whenModalShownAs<TAttachmentListForm>([&](TAttachmentListForm *list) {
            listed = true;
            work(list);
            testhelpers::clickButton(list, u("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(owner, u(button)));
        testhelpers::processEvents();
        EXPECT_TRUE(listed);
    }

    // The list's 新增: the store window's file button, the file dialog answered, 保存.
    void addThroughStore(TAttachmentListForm *list, FileDialogAnswer &answer)
    {
        QTimer::singleShot(0, [&answer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<TAttachmentStoreForm *>(w); s && s->isVisible()) {
                    answerFileDialog(answer);
                    s->QXDBComboEdit1ButtonClick();
                    if (s->button_save->isEnabled())
                        testhelpers::clickButton(s, u("保存[F8]"));
                    if (s->button_cancel->isEnabled())
                        testhelpers::clickButton(s, u("取消[F9]"));
                    s->close();
                    return;
                }
            ADD_FAILURE() << "no store window";
        });
        testhelpers::clickButton(list, u("新增[F5]"));
        testhelpers::processEvents();
    }

    // The list's view button, the export chosen (`item`: 0 first, 1 second) and the dialog answered.
    void exportFromList(TAttachmentListForm *list, const char *button, int item, FileDialogAnswer &answer)
    {
        testhelpers::whenModalShown([&answer, item](QDialog *choice) {
            auto *pick = qobject_cast<TSelectItemBase *>(choice);
            ASSERT_TRUE(pick) << choice->metaObject()->className();
            answerFileDialog(answer);
            pick->RadioGroup->SetItemIndex(item);
            pick->Button_ok->click();
        });
        testhelpers::clickButton(list, u(button));
        testhelpers::processEvents();
    }
};

// A document with Chinese characters and spaces in its name and folder is stored through the
// store window's dialog and exported from the list wherever the user types: a new file, over an
// earlier file of that name (replaced without a question, as an export does), into a folder
// that does not exist or a place that cannot be written (the copy error, nothing written and
// nothing said to be done), or cancelled. Viewed, it is handed to the desktop's program for it
// under its own name.
TEST_F(RealFileDialogsTest, ADocumentIsStoredAndExportedWhereTheUserTypes)
{
    const QString doc = QDir(folder("原件 文件夹")).filePath(u("合同 第一份.txt"));
    writeFile(doc, "contract one");
    const QString out = folder("导出 目录");
    writeFile(QDir(out).filePath(u("旧 合同.txt")), "older text, longer than the contract");
    auto main = mainWindow();
    TEmployeeForm *reg = employees(*main);
    ASSERT_TRUE(reg);
    struct Case
    {
        const char *what;
        QString typed;
        QString said;     // the program's message; empty: none
        QByteArray wrote; // what the typed path holds afterwards
    } cases[] = {
        {"a new file", QDir(out).filePath(u("副本 一.txt")), u("电子文档成功导出到：") + QDir(out).filePath(u("副本 一.txt")),
         "contract one"},
        {"over an earlier file", QDir(out).filePath(u("旧 合同.txt")),
         u("电子文档成功导出到：") + QDir(out).filePath(u("旧 合同.txt")), "contract one"},
        {"in a folder that does not exist", QDir(out).filePath(u("没有的 目录/副本.txt")), u("电子文档复制错误"), "<missing>"},
        {"where nothing can be written", QStringLiteral("/proc/duzazor-export.txt"), u("电子文档复制错误"), "<missing>"},
        {"cancelled", QString(), QString(), "<missing>"},
    };
    FileDialogAnswer store{doc};
    DesktopOpener desktop;
    std::vector<FileDialogAnswer> answers;
    for (const Case &c : cases)
        answers.push_back(FileDialogAnswer{c.typed});
    inList(reg, "相关电子文档资料", [&](TAttachmentListForm *list) {
        addThroughStore(list, store);
        for (size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            boxes.clear();
            exportFromList(list, "浏览电子文档", 0, answers[i]); // 导出电子文档 comes first
            EXPECT_TRUE(answers[i].came);
            EXPECT_EQ(answers[i].proposed, u("合同 第一份.txt"));
            EXPECT_EQ(answers[i].warnings, QStringList());
            EXPECT_EQ(boxes.texts(), cases[i].said.isEmpty() ? QStringList() : QStringList{cases[i].said});
            if (!cases[i].typed.isEmpty()) {
                EXPECT_EQ(readAll(cases[i].typed), cases[i].wrote);
            }
        }
        boxes.clear();
        testhelpers::whenModalShown([](QDialog *choice) {
            auto *pick = qobject_cast<TSelectItemBase *>(choice);
            ASSERT_TRUE(pick) << choice->metaObject()->className();
            pick->RadioGroup->SetItemIndex(1); // 浏览电子文档
            pick->Button_ok->click();
        });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        testhelpers::clickButton(list, u("浏览电子文档"));
        testhelpers::processEvents();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_EQ(boxes.texts(), QStringList());
    });
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.urls.first().toLocalFile()).fileName(), u("合同 第一份.txt"));
    EXPECT_EQ(desktop.bytes, "contract one");
    EXPECT_TRUE(store.came);
    const QString id = db.value("SELECT FILE_RECORD_ID FROM QX_EMPLOYEE_MASTER_FILE_TABLE").toString();
    EXPECT_EQ(db.value("SELECT FILE_TITLE_NAME FROM QX_EMPLOYEE_MASTER_FILE_TABLE").toString(), u("合同 第一份.txt"));
    EXPECT_EQ(readAll(attachments::StoredCopyPath(id)), "contract one");
    EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(u("没有的 目录"))));
    closeWindows(*main, reg);
}

// The attachment folder cannot be made (a file of its name stands in the data folder): the
// store says so with the folder's path, copies nothing, and leaves the row in edit with its
// title empty; cancelled, the row written before the dialog stays with no title.
TEST_F(RealFileDialogsTest, AStoreWhoseFolderCannotBeMadeSaysSoAndCopiesNothing)
{
    const QString doc = QDir(folder("原件")).filePath(u("报告.txt"));
    writeFile(doc, "report");
    auto main = mainWindow();
    ASSERT_TRUE(QDir::isAbsolutePath(DataFolder));
    const QString blocked = QDir(DataFolder).filePath("DataFile");
    writeFile(blocked, "not a folder");
    TEmployeeForm *reg = employees(*main);
    ASSERT_TRUE(reg);
    FileDialogAnswer store{doc};
    QStringList said;
    bool saveOn = false, cancelOn = false, closed = false;
    QString title = "<none>";
    inList(reg, "相关电子文档资料", [&](TAttachmentListForm *list) {
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<TAttachmentStoreForm *>(w); s && s->isVisible()) {
                    answerFileDialog(store);
                    s->QXDBComboEdit1ButtonClick();
                    said = boxes.texts();
                    saveOn = s->button_save->isEnabled();
                    cancelOn = s->button_cancel->isEnabled();
                    title = s->QXDBComboEdit1->text();
                    testhelpers::clickButton(s, u("取消[F9]"));
                    closed = s->close();
                    if (s->isVisible() && s->button_save->isEnabled())
                        testhelpers::clickButton(s, u("保存[F8]")); // never left modal
                    s->close();
                    return;
                }
            ADD_FAILURE() << "no store window";
        });
        testhelpers::clickButton(list, u("新增[F5]"));
        testhelpers::processEvents();
    });
    EXPECT_TRUE(store.came);
    EXPECT_EQ(said, QStringList{u("文件夹 ") + blocked + u(" 建立过程发生错误")}) << said.join('/').toStdString();
    EXPECT_TRUE(saveOn);
    EXPECT_TRUE(cancelOn);
    EXPECT_TRUE(closed) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(title, QString());
    EXPECT_EQ(readAll(blocked), "not a folder");
    EXPECT_EQ(db.value("SELECT COUNT(*) || ':' || IFNULL(MAX(FILE_TITLE_NAME), '') FROM QX_EMPLOYEE_MASTER_FILE_TABLE")
                  .toString(),
              "1:");
    closeWindows(*main, reg);
}

// The picture store's dialog offers pictures only; a file of another kind typed in all the same
// is refused by the store, a picture of a Chinese name is stored and exported over an earlier
// file without a question.
TEST_F(RealFileDialogsTest, APictureIsChosenAmongPicturesAndExportedOverAnEarlierFile)
{
    const QString src = folder("照片 原件");
    const QString text = QDir(src).filePath(u("说明 文字.txt"));
    writeFile(text, "not a picture");
    const QString jpg = QDir(src).filePath(u("门店 正面.JPG"));
    writeFile(jpg, testjpeg::makeJpeg(40, 30, 3));
    const QString earlier = QDir(folder("导出")).filePath(u("门店.jpg"));
    writeFile(earlier, "an earlier file");
    auto main = mainWindow();
    TEmployeeForm *reg = employees(*main);
    ASSERT_TRUE(reg);
    FileDialogAnswer wrongKind{text}, picture{jpg}, out{earlier};
    QStringList saidAtWrongKind;
    inList(reg, "相关图片资料", [&](TAttachmentListForm *list) {
        addThroughStore(list, wrongKind);
        saidAtWrongKind = boxes.texts();
        boxes.clear();
        addThroughStore(list, picture);
        exportFromList(list, "浏览图片", 1, out); // 浏览图片 first, 导出图片 second
    });
    EXPECT_EQ(picture.filters, QStringList{u("BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)")});
    EXPECT_TRUE(wrongKind.came);
    EXPECT_TRUE(saidAtWrongKind.contains(u("图片格式必须是: BMP 、JPG 或 JPEG 格式")))
        << saidAtWrongKind.join('/').toStdString();
    EXPECT_EQ(out.proposed, u("门店 正面.JPG"));
    EXPECT_EQ(out.warnings, QStringList());
    EXPECT_EQ(boxes.texts(), QStringList{u("图片文件成功导出到：") + earlier});
    EXPECT_EQ(readAll(earlier), testjpeg::makeJpeg(40, 30, 3));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_EMPLOYEE_MASTER_PICTURE_TABLE WHERE PICTURE_TITLE_NAME = :T",
                       {{"T", u("门店 正面.JPG")}}).toInt(), 1);
    closeWindows(*main, reg);
}

// The client import's dialog offers the spreadsheet kinds; cancelled it leaves the import as it
// was, a name that does not exist leaves the dialog's open button disabled, and a sheet of a
// Chinese name in a folder with spaces is read and imported. A row the table refuses is listed,
// and the list saved through its own save dialog under a typed name.
TEST_F(RealFileDialogsTest, TheClientImportOpensTheSheetTheUserTypes)
{
    db.exec(u("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
              "VALUES ('001', '华北', 'G001', 1)"));
    // The row of the client "坏" is refused by the table.
    db.exec(u("CREATE TRIGGER refuse_bad BEFORE INSERT ON QX_CLIENT_TABLE WHEN NEW.CLIENT_NAME = '坏' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString sheet = QDir(folder("客户 资料")).filePath(u("新 客户.xlsx"));
    office::SheetWriter writer;
    const QList<QStringList> rows = {{u("编号"), u("名称")}, {"C10", u("丙公司")}, {"C11", u("坏")}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writer.setText(r + 1, c + 1, rows[r][c]);
    ASSERT_TRUE(writer.save(sheet));
    auto main = mainWindow();
    auto *reg = testhelpers::openFromMenu<TClientForm>(*main, boxes, "客户资料录入编辑",
                                                       [](QDialog *d) { testhelpers::clickButton(d, u("确定")); });
    ASSERT_TRUE(reg);
    QTreeWidgetItem *root = reg->QXTreeView->Root();
    root->setExpanded(true);
    testhelpers::processEvents();
    ASSERT_GT(root->childCount(), 0);
    reg->QXTreeView->setCurrentItem(root->child(0));
    testhelpers::processEvents();

    const QString errors = QDir(folder("客户 资料")).filePath(u("导入 错误.txt"));
    FileDialogAnswer cancelled, missing{QDir(folder("客户 资料")).filePath(u("没有的.xlsx"))}, typed{sheet},
        saved{errors};
    QString afterCancel, shown;
    int shownRows = -1;
    bool missingKeptOpen = false;
    QStringList listed;
    testhelpers::whenModalShown([&](QDialog *choice) {
        testhelpers::whenModalShownAs<TSelectClientExcelIntoForm>([&](TSelectClientExcelIntoForm *w) {
            answerFileDialog(cancelled);
            w->FileButton->click();
            afterCancel = w->QXComboEdit1->text();
            answerFileDialog(missing);
            w->FileButton->click();
            missingKeptOpen = missing.refused && w->QXComboEdit1->text().isEmpty();
            answerFileDialog(typed);
            w->FileButton->click();
            shown = w->QXComboEdit1->text();
            shownRows = w->SheetGrid->model()->rowCount();
            testhelpers::whenModalShownAs<TSelectClientExcelFieldForm>([&](TSelectClientExcelFieldForm *m) {
                for (auto [title, caption] : {std::pair{"编号", "客户编号"}, std::pair{"名称", "客户名称"}}) {
                    m->ExcelCombo->setCurrentIndex(m->ExcelCombo->findText(u(title)));
                    m->FieldCombo->setCurrentIndex(m->FieldCombo->findText(u(caption)));
                    m->Button_Right1Click();
                }
                testhelpers::whenModalShownAs<TErrorMsgForm>([&](TErrorMsgForm *list) {
                    listed = list->Lines();
                    answerFileDialog(saved);
                    list->Button_Save->click();
                    testhelpers::clickButton(list, u("关闭"));
                });
                m->Button_okClick();
            });
            w->Button_ok->click();
        });
        auto *pick = qobject_cast<TSelectItemBase *>(choice);
        ASSERT_TRUE(pick) << choice->metaObject()->className();
        pick->RadioGroup->SetItemIndex(3); // 批量导入
        pick->Button_ok->click();
    });
    boxes.answer(ui::MessageAnswer::Yes); // the backup reminder
    boxes.answer(ui::MessageAnswer::Yes); // 是否开始导入
    reg->button_save->click();
    testhelpers::processEvents();
    EXPECT_TRUE(cancelled.came);
    EXPECT_EQ(cancelled.filters, QStringList{"Excel (*.doc *.xls *.docx *.xlsx)"});
    EXPECT_EQ(afterCancel, QString());
    EXPECT_TRUE(missingKeptOpen);
    EXPECT_EQ(shown, sheet);
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CLIENT_ID || ':' || CLIENT_NAME || ':' || CLIENT_REGION_ID) FROM QX_CLIENT_TABLE")
                  .toString(),
              u("C10:丙公司:001"));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.first().contains(u("该客户资料导入过程发生错误"))) << listed.first().toStdString();
    EXPECT_TRUE(saved.came);
    EXPECT_EQ(saved.filters, QStringList{"txt (*.txt)"});
    EXPECT_EQ(readAll(errors), gbk::encode(listed.join("\r\n") + "\r\n"));
    EXPECT_TRUE(boxes.texts().contains(u("客户资料导入完成"))) << boxes.texts().join('/').toStdString();
    closeWindows(*main, reg);
}

// The report designer, opened from a list's print chooser: a picture of a Chinese name goes into
// a cell through the picture dialog; the template is saved elsewhere through its save dialog (a
// name typed without its extension gets the template extension) and opened again through its
// open dialog, the picture with it.
TEST_F(RealFileDialogsTest, TheDesignerTakesACellPictureAndSavesAndOpensATemplateElsewhere)
{
    const QString where = folder("模板 目录");
    auto main = mainWindow();
    TEmployeeForm *reg = employees(*main);
    ASSERT_TRUE(reg);
    const QString bmp = QDir(where).filePath(u("徽标 图.bmp"));
    {
        QImage logo(12, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(bmp, "BMP"));
    }
    FileDialogAnswer picture{bmp};
    bool pictured = false, reopenedPicture = false;
    FileDialogAnswer saveAs{QDir(where).filePath(u("我的 模板"))};
    FileDialogAnswer open{QDir(where).filePath(u("我的 模板.ept"))};
    QString savedTitle, openedTitle, openedFile;
    bool designed = false;
    auto trigger = [](QWidget *w, const char *text) {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == u(text)) {
                a->trigger();
                return true;
            }
        return false;
    };
    auto chooseSecond = [](FileDialogAnswer &answer) {
        testhelpers::whenModalShown([&answer](QDialog *choice) {
            auto *pick = qobject_cast<TSelectItemBase *>(choice);
            ASSERT_TRUE(pick) << choice->metaObject()->className();
            answerFileDialog(answer);
            pick->RadioGroup->SetItemIndex(1);
            pick->Button_ok->click();
        });
    };
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *designer) {
            designed = true;
            testhelpers::whenModalShown([](QDialog *d) {
                auto *table = qobject_cast<TfrmNewTable *>(d);
                ASSERT_TRUE(table) << d->metaObject()->className();
                table->Edit1->setText("2");
                table->Edit2->setText("2");
                table->Button_OK->click();
            });
            EXPECT_TRUE(trigger(designer, "新建表格(&N)"));
            TReportControl *grid = designer->ReportControl1;
            ASSERT_EQ(grid->Template().LineCount(), 2);
            grid->SetZoom(100);
            const TReportCell *cell = grid->Template().Line(1)->Cell(0);
            QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(cell->Bounds.Left + 6, cell->Bounds.Top + 6));
            answerFileDialog(picture);
            EXPECT_TRUE(trigger(designer, "填图片"));
            pictured = grid->Template().Line(1)->Cell(0)->HasPicture;
            chooseSecond(saveAs);
            EXPECT_TRUE(trigger(designer, "另存为(&S)"));
            testhelpers::processEvents();
            savedTitle = designer->windowTitle();
            chooseSecond(open);
            EXPECT_TRUE(trigger(designer, "打开(&O)"));
            testhelpers::processEvents();
            openedTitle = designer->TemplateTitle;
            reopenedPicture = designer->ReportControl1->Template().LineCount() == 2
                              && designer->ReportControl1->Template().Line(1)->Cell(0)->HasPicture;
            openedFile = designer->FileName();
            designer->close();
            testhelpers::processEvents();
            if (designer->isVisible()) {
                ADD_FAILURE() << "the designer stays open";
                designer->reject();
            }
        });
        // A single-table or a master-detail template: the first.
        testhelpers::whenModalShown([](QDialog *d) {
            if (auto *pick = qobject_cast<TSelectItemBase *>(d))
                pick->Button_ok->click();
        });
        chooser->Button_New->click();
        testhelpers::processEvents();
        chooser->reject();
    });
    if (!testhelpers::clickButton(reg, u("打印[F11]"))) {
        ASSERT_TRUE(testhelpers::clickButton(reg, u("打印F11")));
    }
    testhelpers::processEvents();
    EXPECT_TRUE(designed) << boxes.texts().join('/').toStdString();
    EXPECT_TRUE(picture.came);
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(reopenedPicture);
    EXPECT_TRUE(saveAs.came);
    EXPECT_TRUE(QFileInfo::exists(open.path));
    EXPECT_EQ(savedTitle, open.path);
    EXPECT_TRUE(open.came);
    EXPECT_FALSE(open.refused);
    EXPECT_EQ(openedFile, open.path);
    EXPECT_EQ(openedTitle, u("我的 模板"));
    closeWindows(*main, reg);
}

// Walks the program's folder chooser to `target` as a user does: a double click on the deepest
// folder of the list on the way there, until the target itself is listed; it is clicked, then 确定.
void chooseFolder(TDirOpenForm *chooser, const QString &target)
{
    QListWidget *list = chooser->DirectoryListBox1;
    for (int step = 0; step < 40; ++step) {
        QListWidgetItem *on = nullptr;
        int longest = -1;
        for (int i = 0; i < list->count(); ++i) {
            const QString path = list->item(i)->data(Qt::UserRole + 1).toString();
            if (path == target) {
                list->setCurrentItem(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                chooser->button_ok->click();
                return;
            }
            const QString prefix = path.endsWith('/') ? path : path + '/';
            if (target.startsWith(prefix) && path.size() > longest) {
                longest = int(path.size());
                on = list->item(i);
            }
        }
        if (!on)
            break;
        list->scrollToItem(on);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(on).center());
    }
    ADD_FAILURE() << "no way to " << target.toStdString();
    chooser->reject();
}

// The backup's folder is chosen in the program's folder chooser (a folder of a Chinese name
// with a space); the restore's Qt file dialog takes a typed name: a file that is no archive
// is refused and leaves the database as it was, the archive brings back what it holds.
TEST_F(RealFileDialogsTest, ABackupIntoAChosenFolderIsRestoredThroughTheTypedArchive)
{
    const QString bak = QFileInfo(folder("备份 目录")).canonicalFilePath();
    const QString notArchive = QDir(bak).filePath(u("不是 备份.txt"));
    writeFile(notArchive, "just text");
    auto main = mainWindow();
    QString chooser;
    testhelpers::whenModalShown([&](QDialog *d) {
        chooser = d->metaObject()->className();
        if (auto *dirs = qobject_cast<TDirOpenForm *>(d))
            chooseFolder(dirs, bak);
        else
            d->reject();
    });
    command(*main, "数据备份");
    EXPECT_EQ(chooser, "TDirOpenForm");
    const QStringList archives = QDir(bak).entryList({u("*备份文件")}, QDir::Files);
    ASSERT_EQ(archives.size(), 1) << boxes.texts().join('/').toStdString();
    const QString archive = QDir(bak).filePath(archives.first());
    EXPECT_EQ(boxes.texts(), QStringList{u("数据库成功备份到：") + archive});
    EXPECT_EQ(os::RegistryKey().readString("VAZiviData"), bak + '/');

    db.exec(u("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME) VALUES ('E9', '009', '后来')"));
    struct Case
    {
        const char *what;
        QString typed;
        QString said;
        int employees; // afterwards
    } cases[] = {
        {"cancelled", QString(), QString(), 1},
        {"a name that does not exist", QDir(bak).filePath(u("没有的 备份")), QString(), 1},
        {"a file that is no archive", notArchive, u("备份的数据库文件恢复失败"), 1},
        {"the archive", archive, u("备份的数据库文件已成功恢复"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes); // the restore's question
        FileDialogAnswer answer{c.typed};
        answerFileDialog(answer);
        command(*main, "数据恢复");
        EXPECT_TRUE(answer.came);
        EXPECT_EQ(answer.refused, c.typed == QDir(bak).filePath(u("没有的 备份")));
        const QString said = boxes.texts().join('/');
        if (c.said.isEmpty())
            EXPECT_EQ(said, QString());
        else
            EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        ASSERT_TRUE(db.isOpen());
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE").toInt(), c.employees);
    }
    main->close();
    testhelpers::processEvents();
}

// A list longer than a page, previewed from its print chooser: paged with the buttons at the
// zoom the user set, printed through the print dialog with a page range onto a PDF (only
// those pages, numbered of the whole), closed and previewed again from its first page.
TEST_F(RealFileDialogsTest, APreviewPagesPrintsARangeToPdfAndOpensAgainOnItsFirstPage)
{
    auto main = mainWindow();
    TEmployeeForm *reg = employeesOverPages(*main);
    ASSERT_TRUE(reg);
    const QString pdf = QDir(folder("打印 输出")).filePath(u("员工 第二三页.pdf"));
    QStringList statuses;
    int pages = 0, firstZoom = 0, reopenedZoom = 0;
    bool zoomKept = false, printed = false;
    QString reopenedAt;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        ASSERT_GT(chooser->RadioGroup->Count(), 0);
        chooser->RadioGroup->Button(0)->click();
        testhelpers::whenModalShownAs<TPreviewForm>([&](TPreviewForm *p) {
            pages = p->PageCount();
            firstZoom = p->Zoom();
            statuses << p->StatusText();
            p->Button_ZoomIn->click();
            const int zoom = p->Zoom();
            for (QToolButton *b : {p->Button_Next, p->Button_Last, p->Button_Prior, p->Button_First}) {
                b->click();
                statuses << p->StatusText();
            }
            zoomKept = p->Zoom() == zoom && p->ReportControl1->Zoom() == zoom;
            testhelpers::whenModalShownAs<QPrintDialog>([&](QPrintDialog *d) {
                printed = true;
                auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
                auto *range = d->findChild<QRadioButton *>(QStringLiteral("printRange"));
                auto *from = d->findChild<QSpinBox *>(QStringLiteral("from"));
                auto *to = d->findChild<QSpinBox *>(QStringLiteral("to"));
                if (!file || !range || !from || !to) {
                    ADD_FAILURE() << "the print dialog has no file name or page range";
                    d->reject();
                    return;
                }
                file->setText(pdf);
                range->click();
                to->setValue(3);
                from->setValue(2);
                testhelpers::clickButton(d, u("打印"));
                if (d->isVisible())
                    d->accept();
            });
            p->Button_Print->click();
            testhelpers::processEvents();
            p->Button_Close->click();
        });
        chooser->Button_Preview->click();
        testhelpers::processEvents();
        testhelpers::whenModalShownAs<TPreviewForm>([&](TPreviewForm *p) {
            reopenedAt = p->StatusText();
            reopenedZoom = p->Zoom();
            p->Button_Close->click();
        });
        chooser->Button_Preview->click();
        testhelpers::processEvents();
    });
    ASSERT_TRUE(testhelpers::clickButton(reg, u("打印")));
    testhelpers::processEvents();
    ASSERT_EQ(pages, 4);
    EXPECT_EQ(statuses, (QStringList{u("第1／4页"), u("第2／4页"), u("第4／4页"), u("第3／4页"), u("第1／4页")}));
    EXPECT_TRUE(zoomKept);
    EXPECT_TRUE(printed);
    EXPECT_EQ(reopenedAt, u("第1／4页"));
    EXPECT_EQ(reopenedZoom, firstZoom);
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF read back";
    EXPECT_EQ(text.count(QChar('\f')), 2) << text.toStdString(); // one form feed after each page
    for (const char *present : {"员工027", "员工078", "第 2/4 页", "第 3/4 页"})
        EXPECT_TRUE(text.contains(u(present))) << present;
    for (const char *absent : {"员工026", "员工079", "第 1/4 页", "第 4/4 页"})
        EXPECT_FALSE(text.contains(u(absent))) << absent;
    EXPECT_EQ(boxes.texts(), QStringList());
    closeWindows(*main, reg);
}

// A list exported to a spreadsheet file from its print chooser, the name typed in the save
// dialog: without its extension (".XLS" added), over an earlier file (Qt's question answered
// Yes, the file replaced), into a folder that does not exist or a place that cannot be written
// (the writer's failure, nothing said to be done), or cancelled.
TEST_F(RealFileDialogsTest, AListIsExportedToTheSpreadsheetFileTheUserTypes)
{
    db.exec(u("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_ORDER_ID) "
              "VALUES ('E1', '001', '李四', 1), ('E2', '002', '王五', 2)"));
    const QString out = folder("表格 输出");
    writeFile(QDir(out).filePath(u("旧 名单.XLS")), "an earlier file");
    auto main = mainWindow();
    auto *reg = testhelpers::openFromMenu<TEmployeeForm>(*main, boxes, "公司员工资料录入编辑",
                                                         [](QDialog *d) { testhelpers::clickButton(d, u("确定")); });
    ASSERT_TRUE(reg);
    struct Case
    {
        const char *what;
        QString typed, written; // written: the file expected, empty when none
        QString said;
        int questions; // Qt's own, inside the dialog
    } cases[] = {
        {"a new name without its extension", QDir(out).filePath(u("员工 名单")), QDir(out).filePath(u("员工 名单.XLS")),
         u("数据成功导出到：") + QDir(out).filePath(u("员工 名单.XLS")), 0},
        {"over an earlier file", QDir(out).filePath(u("旧 名单")), QDir(out).filePath(u("旧 名单.XLS")),
         u("数据成功导出到：") + QDir(out).filePath(u("旧 名单.XLS")), 1},
        {"in a folder that does not exist", QDir(out).filePath(u("没有的 目录/名单")), QString(),
         u("文件写入失败：") + QDir(out).filePath(u("没有的 目录/名单.XLS")), 0},
        {"where nothing can be written", QStringLiteral("/proc/duzazor"), QString(),
         u("文件写入失败：/proc/duzazor.XLS"), 0},
        {"cancelled", QString(), QString(), QString(), 0},
    };
    std::vector<FileDialogAnswer> answers;
    for (const Case &c : cases)
        answers.push_back(FileDialogAnswer{c.typed});
    std::vector<QStringList> said(answers.size());
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        ASSERT_TRUE(chooser->Button_Excel->isVisible() && chooser->Button_Excel->isEnabled());
        for (size_t i = 0; i < answers.size(); ++i) {
            boxes.clear();
            testhelpers::whenModalShown([&answers, i](QDialog *choice) {
                auto *pick = qobject_cast<TSelectItemBase *>(choice);
                ASSERT_TRUE(pick) << choice->metaObject()->className();
                answerFileDialog(answers[i]);
                pick->RadioGroup->SetItemIndex(0); // 导出成Excel文件
                pick->Button_ok->click();
            });
            chooser->Button_Excel->click();
            testhelpers::processEvents();
            said[i] = boxes.texts();
        }
    });
    ASSERT_TRUE(testhelpers::clickButton(reg, u("打印")));
    testhelpers::processEvents();
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(answers[i].came);
        EXPECT_EQ(answers[i].warnings.size(), cases[i].questions) << answers[i].warnings.join('/').toStdString();
        EXPECT_EQ(said[i], cases[i].said.isEmpty() ? QStringList() : QStringList{cases[i].said});
        if (!cases[i].written.isEmpty()) {
            const QByteArray bytes = readAll(cases[i].written);
            EXPECT_EQ(bytes.left(4), QByteArray::fromHex("09080800"));
            EXPECT_TRUE(bytes.contains(gbk::encode(u("王五"))));
        }
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2) << QDir(out).entryList(QDir::Files).join('/').toStdString();
    closeWindows(*main, reg);
}

// The preview's page settings on a landscape list: a margin changed and confirmed keeps the
// template's landscape page (on the PDF output that stands in for a missing printer, as on a
// printer); the pages are built again at the new margin, from page 1, and the template file
// keeps them for the next preview.
TEST_F(RealFileDialogsTest, ThePreviewsPageSettingsKeepALandscapeListLandscape)
{
    auto main = mainWindow();
    TEmployeeForm *reg = employeesOverPages(*main);
    ASSERT_TRUE(reg);
    struct Seen
    {
        QSize page;
        int orientation = 0, top = 0, pages = 0;
        QString status;
    };
    auto seen = [](TPreviewForm *p) {
        const TReportTemplate &t = p->ReportControl1->Template();
        return Seen{QSize(t.PageWidth, t.PageHeight), t.Orientation, t.MarginMm[1], p->PageCount(), p->StatusText()};
    };
    Seen before, after, again;
    bool set = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        chooser->RadioGroup->Button(0)->click();
        testhelpers::whenModalShownAs<TPreviewForm>([&](TPreviewForm *p) {
            before = seen(p);
            p->Button_Next->click();
            testhelpers::whenModalShown([&](QDialog *d) {
                auto *margins = qobject_cast<TMarginForm *>(d);
                ASSERT_TRUE(margins) << d->metaObject()->className();
                set = true;
                margins->TopEdit->setValue(margins->TopEdit->value() + 10);
                margins->Button_OK->click();
            });
            p->Button_PrintSetup->click();
            testhelpers::processEvents();
            after = seen(p);
            p->Button_Close->click();
        });
        chooser->Button_Preview->click();
        testhelpers::processEvents();
        testhelpers::whenModalShownAs<TPreviewForm>([&](TPreviewForm *p) {
            again = seen(p);
            p->Button_Close->click();
        });
        chooser->Button_Preview->click();
        testhelpers::processEvents();
    });
    ASSERT_TRUE(testhelpers::clickButton(reg, u("打印")));
    testhelpers::processEvents();
    ASSERT_TRUE(set);
    ASSERT_EQ(before.orientation, 2);
    ASSERT_GT(before.page.width(), before.page.height());
    for (const Seen *s : {&after, &again}) {
        EXPECT_EQ(s->page, before.page);
        EXPECT_EQ(s->orientation, 2);
        EXPECT_EQ(s->top, before.top + 10);
        // A larger top margin leaves room for fewer lines: never fewer pages.
        EXPECT_GE(s->pages, before.pages);
        EXPECT_EQ(s->status, u("第1／") + QString::number(s->pages) + u("页"));
    }
    EXPECT_EQ(boxes.texts(), QStringList());
    closeWindows(*main, reg);
}

} // namespace

#include "tst_RealFileDialogs.moc"
