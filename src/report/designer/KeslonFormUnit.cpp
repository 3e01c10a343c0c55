/*
 * Runs the report designer window: it builds menus, tool bars, field lists and the page, and
 * passes the editing commands on to the grid control, ReportControl1, which holds the template
 * being drawn. m_document says where a save goes: a file, a caller's byte array or the stored
 * template named by TemplateId. The open and save methods work on it together with m_fileName,
 * m_stream and m_saved, and closing asks the user when m_saved is false. Zoom and page position go
 * through SetZoom and placePage. The caller sets the field list and the bindings before the first
 * show, which is when they are read.
 */
#include "report/designer/KeslonFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageBox.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/SavePrintTableFormUnit.h"
#include "report/template/ReportControl.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <algorithm>
#include <cstdlib>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kNoDocument = QStringLiteral("[无报表]");
const QString kChoose = QStringLiteral("操作选择窗口");

QString templateFilter()
{
    return QStringLiteral("报表模板文件 (*.%1);;所有文件 (*)").arg(QLatin1String(TKeslonForm::kExtension));
}

uint32_t toColorRef(const QColor &c)
{
    // Red goes into the lowest byte and blue into the third, the layout of a Windows COLORREF;
    // alpha is dropped. Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023, which
    // fromColorRef takes apart again.
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

QColor fromColorRef(uint32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

QString &TKeslonForm::CommandLineTemplate()
{
    // One text for the whole process, made at the first call. Set it before a designer is
    // constructed; the constructor reads it and does not clear it, so a later window opens the
    // same file.
    static QString file;
    return file;
}

TKeslonForm::TKeslonForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeslonForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The designer takes the whole available screen: its tool bars and field lists fit there.
    setWindowState(Qt::WindowMaximized);
    ReportRunTime1 = new TReportRunTime(this);
    ReportRunTime1->EnableEdit = false;
    ReportRunTime1->EditEpt = false;
    // The file, list and font dialogs are kept as callable members, and the commands go through
    // these, so another callable can take a dialog's place. An empty path means that the user
    // cancelled.
    ChooseTemplateFile = [this](bool save, const QString &preset) {
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("保存报表模板"), preset, templateFilter())
                    : QFileDialog::getOpenFileName(this, QStringLiteral("打开报表模板"), preset, templateFilter());
    };
    ChoosePictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择图片"), QString(),
                                            QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.ico)"));
    };
    OpenTemplateList = [](TSavePrintTableEditForm &list) { return list.exec(); };
    ChooseFont = [this](QFont &font, QColor &color) {
        ui::TFontDialog dialog(this);
        dialog.SetFont(font);
        dialog.SetColor(color);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        font = dialog.Font();
        color = dialog.Color();
        return true;
    };
    buildWindow();
    setWindowTitle(kNoDocument);
    // Comes after buildWindow, since OpenFile loads into the grid made there, and after the
    // default title, which OpenFile replaces. An exception from the load is shown and ends here,
    // so the window still comes up.
    if (!CommandLineTemplate().isEmpty()) {
        try {
            OpenFile(CommandLineTemplate());
        } catch (const std::exception &e) {
            ShowPrompt(QString::fromUtf8(e.what()));
        }
    }
    ReportControl1->UpdatePageSize();
}

TKeslonForm::~TKeslonForm() = default;

void TKeslonForm::buildWindow()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // The desk grows with the scroll area but does not shrink below the minimum size that
    // placePage gives it; when that is larger than the view, scroll bars appear.
    ScrollBox1->setWidgetResizable(true);
    // The page stands on a desk, where placePage puts it.
    m_desk = new QWidget;
    m_desk->installEventFilter(this);
    ReportControl1 = new TReportControl(m_desk);
    // The grid resizes itself too (a click at another zoom returns it to 100).
    ReportControl1->installEventFilter(this);
    ScrollBox1->setWidget(m_desk);
    connect(ReportControl1, &TReportControl::Changed, this, [this] { edited(); });

    MainMenu = new QMenuBar(this);
    ToolBar1 = new QToolBar(this);
    ToolBar2 = new QToolBar(this);
    // Makes one command. A menu, if given, takes it in, and a hint also puts it on the first tool
    // bar, so a command with an empty hint is found in the menu only. The action is returned so
    // that a shorter icon text can be set for the bar.
    auto command = [this](QMenu *menu, const QString &text, const QString &hint, QKeySequence key,
                          std::function<void()> run) {
        auto *action = new QAction(text, this);
        action->setToolTip(hint.isEmpty() ? text : hint);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, run);
        if (menu)
            menu->addAction(action);
        if (!hint.isEmpty())
            ToolBar1->addAction(action);
        addAction(action);
        return action;
    };
    // A command of the grid itself, bound to the grid (it lives as long as the window).
    auto grid = [control = ReportControl1](void (TReportControl::*op)()) {
        return [control, op] { (control->*op)(); };
    };
    QMenu *file = MainMenu->addMenu(QStringLiteral("文件(&F)"));
    command(file, QStringLiteral("打开(&O)"), QStringLiteral("打开report文件"), QKeySequence(Qt::CTRL | Qt::Key_O),
            [this] { OpenClick(); });
    command(file, QStringLiteral("关闭(&C)"), QStringLiteral("关闭当前文件"), {}, [this] { CloseDocumentClick(); });
    command(file, QStringLiteral("保存"), QStringLiteral("保存"), QKeySequence(Qt::Key_F2), [this] { SaveTemplate(); });
    command(file, QStringLiteral("另存为(&S)"), QString(), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveAs(); });
    command(file, QStringLiteral("报表属性设置(&M)"), QStringLiteral("打印设置"), {}, [this] { PageSetupClick(); });
    command(file, QStringLiteral("退出(&X)"), QStringLiteral("退出"), QKeySequence(Qt::ALT | Qt::Key_F4),
            [this] { close(); });
    QMenu *table = MainMenu->addMenu(QStringLiteral("表格(&T)"));
    command(table, QStringLiteral("新建表格(&N)"), QStringLiteral("新建表格"), QKeySequence(Qt::CTRL | Qt::Key_N),
            [this] { NewTableClick(); });
    command(table, QStringLiteral("插入行(&I)"), QStringLiteral("插入一行表格"), {}, grid(&TReportControl::InsertLine));
    command(table, QStringLiteral("添加行(&A)"), QStringLiteral("添加一行表格"), {}, [this] {
        if (currentCell())
            ReportControl1->AddLine();
    });
    command(table, QStringLiteral("删除行(&D)"), QStringLiteral("删除一行表格"), {}, grid(&TReportControl::DeleteLines));
    command(table, QStringLiteral("插入单元格"), QStringLiteral("插入一个单元格"), {}, grid(&TReportControl::InsertCell));
    command(table, QStringLiteral("添加单元格"), QStringLiteral("添加单元格"), {}, grid(&TReportControl::AddCell));
    command(table, QStringLiteral("删除单元格"), QStringLiteral("删除单元格"), {}, grid(&TReportControl::DeleteCells));
    command(table, QStringLiteral("合并单元格(&C)"), QStringLiteral("合并单元格"), {}, grid(&TReportControl::CombineCells))
        ->setIconText(QStringLiteral("合"));
    command(table, QStringLiteral("纵向拆分单元格"), QStringLiteral("纵向拆分单元格"), {}, [this] { VSplitClick(); })
        ->setIconText(QStringLiteral("拆"));
    command(table, QStringLiteral("拆分单元格(&L)"), QString(), {}, [this] {
        ReportControl1->SplitCell();
        ApplyToolbarFont();
    });
    command(table, QStringLiteral("边框线"), QStringLiteral("单元格边框设置"), {}, [this] { BorderClick(); });
    command(table, QStringLiteral("斜线"), QStringLiteral("单元格斜线设置"), {}, [this] { DiagonalClick(); });
    command(table, QStringLiteral("字体..."), QStringLiteral("字体设置"), {}, [this] { FontClick(); });
    command(table, QStringLiteral("颜色..."), QStringLiteral("单元格颜色设置"), {}, [this] { ColorClick(); });
    PreviewAction = command(nullptr, QStringLiteral("打印预览"), QStringLiteral("打印预览"), {}, [this] { PreviewClick(); });
    command(nullptr, QStringLiteral("打印"), QStringLiteral("打印"), {}, [this] { PrintClick(); });
    command(nullptr, QStringLiteral("适合窗口"), QStringLiteral("宿放为窗口大小"), {}, [this] {
        ReportControl1->EndCellEdit();
        FitToWindow();
    });
    command(nullptr, QStringLiteral("放大"), QStringLiteral("放大"), {}, [this] {
        ReportControl1->EndCellEdit();
        SetZoom(m_zoom + 10);
    });
    command(nullptr, QStringLiteral("缩小"), QStringLiteral("缩小"), {}, [this] {
        ReportControl1->EndCellEdit();
        SetZoom(m_zoom - 10);
    });
    command(nullptr, QStringLiteral("填图片"), QStringLiteral("填图片"), {}, [this] { PictureClick(); });
    command(nullptr, QStringLiteral("清图片"), QStringLiteral("清图片"), {}, [this] { ClearPictureClick(); });

    // The font and format bar.
    FontBox = new QFontComboBox(ToolBar2);
    if (FontBox->count() > 1)
        FontBox->setCurrentIndex(1);
    const int song = FontBox->findText(QStringLiteral("宋体"));
    if (song >= 0)
        FontBox->setCurrentIndex(song);
    SizeBox = new QComboBox(ToolBar2);
    SizeBox->setEditable(true);
    SizeBox->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    SizeBox->setCurrentText(QStringLiteral("9"));
    ToolBar2->addWidget(FontBox);
    ToolBar2->addWidget(SizeBox);
    auto toggle = [this](const QString &text) {
        auto *b = new QToolButton(ToolBar2);
        b->setText(text);
        b->setCheckable(true);
        ToolBar2->addWidget(b);
        return b;
    };
    BoldButton = toggle(QStringLiteral("粗"));
    ItalicButton = toggle(QStringLiteral("斜"));
    UnderlineButton = toggle(QStringLiteral("下"));
    for (QToolButton *b : {BoldButton, ItalicButton, UnderlineButton})
        connect(b, &QToolButton::clicked, this, [this] { ApplyToolbarFont(); });
    // These signals are connected only after both boxes have their starting values, since a change
    // made by code would fire them too.
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this] { ApplyToolbarFont(); });
    connect(SizeBox, &QComboBox::currentTextChanged, this, [this] { ApplyToolbarFont(); });
    const QString aligns[6] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右"),
                               QStringLiteral("上"), QStringLiteral("居"), QStringLiteral("下")};
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            ToolBar2->addSeparator();
        AlignButtons[i] = toggle(aligns[i]);
        // The click has already switched the button itself, so pressing one that is down leaves
        // the group with none down. setChecked does not emit clicked, so clearing the other two
        // cannot call this handler again. For i = 4 the loop covers 3 to 5 and clears 3 and 5.
        connect(AlignButtons[i], &QToolButton::clicked, this, [this, i] {
            // One button of a group is down at a time.
            const int first = i < 3 ? 0 : 3;
            for (int k = first; k < first + 3; ++k)
                if (k != i)
                    AlignButtons[k]->setChecked(false);
            AlignClick();
        });
    }
    ToolBar2->addSeparator();
    ToolBar2->addWidget(new QLabel(QStringLiteral("数值格式:"), ToolBar2));
    FormatBox = new QComboBox(ToolBar2);
    FormatBox->setEditable(true);
    FormatBox->addItems({"0", "0.0", "0.00", "0,.00", "0,.000", "0,.0000", QStringLiteral("大写金额")});
    // -1 leaves the box without a choice. activated comes only from the user, so setting an index
    // in code does not run FormatChosen.
    FormatBox->setCurrentIndex(-1);
    ToolBar2->addWidget(FormatBox);
    connect(FormatBox, &QComboBox::activated, this, [this] { FormatChosen(); });
    ToolBar2->addWidget(new QLabel(QStringLiteral("变量与函数"), ToolBar2));
    VariableBox = new QComboBox(ToolBar2);
    VariableBox->addItems({QStringLiteral("单位名称"), QStringLiteral("序号"), "SumPage()", "Sum()", "PageNum",
                           "PageNum/", "PageNum-", "Date", "Time", "DateTime"});
    VariableBox->setCurrentIndex(-1);
    ToolBar2->addWidget(VariableBox);
    connect(VariableBox, &QComboBox::activated, this, [this] { AddVariableClick(); });

    // The field lists at the side.
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    MasterListBox = new QListWidget(side);
    DetailListBox = new QListWidget(side);
    Button_AddMaster = new QPushButton(QStringLiteral("将数据字段增加到报表中"), side);
    Button_AddDetail = new QPushButton(QStringLiteral("将从表数据字段增加到报表中"), side);
    sideLayout->addWidget(new QLabel(QStringLiteral("主表数据 字段"), side));
    sideLayout->addWidget(MasterListBox, 1);
    sideLayout->addWidget(Button_AddMaster);
    sideLayout->addWidget(new QLabel(QStringLiteral("从表数据 字段"), side));
    sideLayout->addWidget(DetailListBox, 1);
    sideLayout->addWidget(Button_AddDetail);
    side->setFixedWidth(160);
    connect(Button_AddMaster, &QPushButton::clicked, this, [this] { AddFieldClick(true); });
    connect(Button_AddDetail, &QPushButton::clicked, this, [this] { AddFieldClick(false); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar1);
    layout->addWidget(ToolBar2);
    auto *body = new QHBoxLayout;
    body->addWidget(side);
    body->addWidget(ScrollBox1, 1);
    layout->addLayout(body, 1);
}

TReportCell *TKeslonForm::currentCell() const
{
    // May be null, so the commands that use the cell test it first. The last selected cell need
    // not still be part of the selection, which is why some commands also ask Selection or
    // IsCellSelected.
    return ReportControl1->LastSelectedCell();
}

// --- documents

bool TKeslonForm::OpenFile(const QString &path)
{
    // Read errors leave as exceptions for the caller to show; the saved mark and the title are
    // then not reached.
    m_document = Document::File;
    m_fileName = path;
    const bool loaded = ReportControl1->LoadFromFile(path); // file errors go to the caller
    m_saved = true;
    setWindowTitle(path);
    return loaded;
}

bool TKeslonForm::OpenStream(QByteArray *stream)
{
    if (!stream)
        return false;
    m_document = Document::Stream;
    // Only the address is kept: the array belongs to the caller and has to live as long as
    // SaveTemplate may write to it. A null pointer is turned away above and leaves the open
    // document alone.
    m_stream = stream;
    const bool loaded = ReportControl1->LoadFromStream(*stream, 0);
    m_saved = true;
    return loaded;
}

// Loads the template named by TemplateId, from the folder when one is set, otherwise from the
// table. TemplateId must be in place before the call; false means that a message was already
// shown.
bool TKeslonForm::LoadStoredTemplate()
{
    if (!TemplateFolder.isEmpty()) {
        const QString path = QDir(TemplateFolder).filePath(TemplateId);
        if (!printtemplates::IsTemplateId(TemplateId) || !QFile::exists(path)) {
            ShowPrompt(QStringLiteral("报表模版文件:") + path + QStringLiteral("\r\n没有找到报表模版文件"));
            return false;
        }
        try {
            OpenFile(path);
        } catch (const std::exception &e) {
            ShowPrompt(QString::fromUtf8(e.what()));
            return false;
        }
        UpdateOldies(path);
    } else {
        QByteArray content;
        bool found = false;
        // A table name cannot be bound like a value and is put into the SQL as text, so it has to
        // pass this test first; the id is bound. A name that fails counts as not found.
        if (printtemplates::IsTemplateTable(TemplateTable)) {
            db::Statement st = db::Database::instance().prepare(
                QStringLiteral("SELECT PRINT_TABLE FROM %1 WHERE PRINT_ID = :PRINT_ID").arg(TemplateTable));
            st.bind(QStringLiteral("PRINT_ID"), TemplateId);
            if (st.step()) {
                found = true;
                content = st.value(0).toByteArray();
            }
        }
        if (!found) {
            ShowPrompt(QStringLiteral("数据库里没有找到报表模版文件"));
            return false;
        }
        ReportControl1->LoadFromStream(content, 0);
    }
    SetZoom(100);
    // OpenFile has set Document::File in the folder case; this last assignment turns the target
    // back to the stored template, so that SaveTemplate goes through writeStored.
    m_document = Document::Stored;
    return true;
}

void TKeslonForm::UpdateOldies(const QString &)
{
    SetZoom(100);
}

void TKeslonForm::OpenClick()
{
    const int answer = SelectOneOfTwo(QStringLiteral("打开保存在数据库里的报表模板"),
                                      QStringLiteral("打开保存在其它地方的报表模板"), kChoose);
    if (answer == 1) {
        if (TemplateTable.isEmpty() && TemplateFolder.isEmpty()) {
            ShowPrompt(QStringLiteral("没有保存模板的文件或数据表,不能打开报表模板文件"));
            return;
        }
        TSavePrintTableEditForm list(this);
        list.ReportKey = ReportKey;
        list.PrintType = PrintType;
        list.TemplateFolder = TemplateFolder;
        list.TemplateTable = TemplateTable;
        if (OpenTemplateList(list) != QDialog::Accepted)
            return;
        const TPrintTemplateRow picked = list.CurrentRow();
        // LoadStoredTemplate reads TemplateId, so the pick has to be in place before the load. The
        // old pair is kept and put back when the load fails, so that TemplateId does not name a
        // template that was not loaded.
        const QString keepId = TemplateId, keepTitle = TemplateTitle;
        TemplateId = picked.PrintId;
        TemplateTitle = picked.PrintName;
        if (!LoadStoredTemplate()) {
            TemplateId = keepId;
            TemplateTitle = keepTitle;
            return;
        }
        forgetStoredRow();
    } else if (answer == 2) {
        const QString chosen = ChooseTemplateFile(false, QString());
        if (chosen.isEmpty())
            return;
        try {
            OpenFile(chosen);
        } catch (const std::exception &e) {
            ShowPrompt(QString::fromUtf8(e.what()));
            return;
        }
        TemplateTitle = QFileInfo(chosen).completeBaseName();
        UpdateOldies(chosen);
        SetZoom(100);
        forgetStoredRow();
    }
}

void TKeslonForm::CloseDocumentClick()
{
    if (ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("确实要关闭报表吗？"),
                        ui::MessageIcon::Question, ui::MessageButtons::OkCancel) != ui::MessageAnswer::Ok)
        return;
    // A file target without a name is the state of an unnamed document: the next SaveTemplate sees
    // the empty name and goes to SaveAs.
    m_document = Document::File;
    m_fileName.clear();
    forgetStoredRow();
    ReportControl1->EndCellEdit();
    ReportControl1->ClearTable();
    ReportControl1->ForgetPageSize();
    ReportControl1->UpdatePageSize();
    setWindowTitle(kNoDocument);
    FitToWindow();
}

bool TKeslonForm::SaveTemplate()
{
    // A cell edit still open has to be ended before the grid is written out.
    ReportControl1->EndCellEdit();
    switch (m_document) {
    case Document::None:
        return true;
    case Document::File:
        if (m_fileName.isEmpty())
            return SaveAs();
        try {
            ReportControl1->SaveToFile(m_fileName);
        } catch (const std::exception &e) {
            ShowPrompt(QString::fromUtf8(e.what()));
            return false;
        }
        m_saved = true;
        return true;
    case Document::Stream:
        // Emptied first, so nothing of a longer earlier template can remain behind the new one.
        m_stream->clear();
        ReportControl1->SaveToStream(*m_stream, 0);
        m_saved = true;
        return true;
    case Document::Stored:
        break;
    }
    if (TemplateId.isEmpty()) {
        ShowPrompt(QStringLiteral("没有报表模板记录编号,报表模板不能保存"));
        return false;
    }
    if (TemplateFolder.isEmpty() && TemplateTable.isEmpty()) {
        ShowPrompt(QStringLiteral("没有保存模板文件的路经或数据表,不能保存报表模板文件"));
        return false;
    }
    TTransactionSteps steps;
    // The || keeps Commit from being called after a failed write. m_saved becomes true only when
    // both have succeeded.
    if (!steps.Run(QStringLiteral("报表模板保存过程发生错误"), [&] { return writeStored(TemplateId); })
        || !steps.Commit())
        return false;
    m_saved = true;
    return true;
}

// Writes the grid's template under the given id, into the folder if one is set, else into the
// table. It shows no message and turns exceptions into false, because it runs as a step of
// TTransactionSteps, whose callers pass the text for a failure.
bool TKeslonForm::writeStored(const QString &id)
{
    if (!TemplateFolder.isEmpty()) {
        if (!printtemplates::IsTemplateId(id))
            return false;
        try {
            ReportControl1->SaveToFile(QDir(TemplateFolder).filePath(id));
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }
    if (!printtemplates::IsTemplateTable(TemplateTable))
        return false;
    QByteArray content;
    ReportControl1->SaveToStream(content, 0);
    db::Database &db = db::Database::instance();
    const db::Params params{{QStringLiteral("PRINT_ID"), id}, {QStringLiteral("PRINT_TABLE"), content}};
    try {
        // An UPDATE of a missing row would change nothing and raise no error, so the count decides
        // between UPDATE and INSERT. The id is the key in both, and the table name has passed the
        // test above.
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRINT_ID = :PRINT_ID").arg(TemplateTable),
                     {{QStringLiteral("PRINT_ID"), id}}).toInt() > 0)
            db.exec(QStringLiteral("UPDATE %1 SET PRINT_TABLE = :PRINT_TABLE WHERE PRINT_ID = :PRINT_ID")
                        .arg(TemplateTable), params);
        else
            db.exec(QStringLiteral("INSERT INTO %1 (PRINT_ID, PRINT_TABLE) VALUES (:PRINT_ID, :PRINT_TABLE)")
                        .arg(TemplateTable), params);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// Gives fourteen characters: BX and the time, with two digits for each part from year to second.
// When the id is taken, one second is added: an id ending in 101559 is followed by one ending in
// 101600, as the step is made on the time and not on the number.
QString TKeslonForm::newTemplateId() const
{
    db::Database &db = db::Database::instance();
    QDateTime at = QDateTime::currentDateTime();
    for (;;) {
        const QString id = QStringLiteral("BX") + at.toString(QStringLiteral("yyMMddhhmmss"));
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :PRINT_ID"),
                     {{QStringLiteral("PRINT_ID"), id}}).toInt() == 0)
            return id;
        at = at.addSecs(1);
    }
}

bool TKeslonForm::SaveAs()
{
    ReportControl1->EndCellEdit();
    const int answer = SelectOneOfTwo(QStringLiteral("将报表模板保存到数据库里"),
                                      QStringLiteral("将报表模板保存到其它地方"), kChoose);
    if (answer == 1)
        return saveIntoDatabase();
    if (answer == 2)
        return saveElsewhere();
    return false;
}

bool TKeslonForm::saveIntoDatabase()
{
    TSavePrintTableForm title(this);
    if (title.exec() != QDialog::Accepted) {
        ShowPrompt(QStringLiteral("报表模板没有保存到数据库里"));
        return false;
    }
    if (TemplateFolder.isEmpty() && TemplateTable.isEmpty()) {
        ShowPrompt(QStringLiteral("没有保存模板文件的路经或数据表,不能保存报表模板文件"));
        return false;
    }
    // The row and its content in one transaction: a content that cannot be written leaves no row.
    const QString id = m_rowId.isEmpty() ? newTemplateId() : m_rowId;
    const QString titleFailed = QStringLiteral("报表模板标题保存过程发生错误");
    TTransactionSteps steps;
    const db::Params row{{QStringLiteral("PRINT_INDEX"), ReportKey}, {QStringLiteral("PRINT_ID"), id},
                         {QStringLiteral("PRINT_NAME"), title.Title()}, {QStringLiteral("PRINT_TYPE"), PrintType}};
    // m_rowId tells whether this document already has a title row of its own. If so, the row is
    // updated under the same id, and a second save makes no copy; if not, the new id goes in with
    // an INSERT.
    const bool rowWritten = m_rowId.isEmpty()
        ? steps.Exec(titleFailed,
                     QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) "
                                    "VALUES (:PRINT_INDEX, :PRINT_ID, :PRINT_NAME, :PRINT_TYPE)"),
                     row)
        : steps.Exec(titleFailed,
                     QStringLiteral("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = :PRINT_NAME, PRINT_TYPE = :PRINT_TYPE "
                                    "WHERE PRINT_INDEX = :PRINT_INDEX AND PRINT_ID = :PRINT_ID"),
                     row);
    if (!rowWritten)
        return false;
    if (!steps.Run(QStringLiteral("报表模板保存过程发生错误"), [&] { return writeStored(id); }) || !steps.Commit())
        return false;
    // The members change only here, after the commit, so a failed save leaves the earlier id,
    // title and target in force. m_rowId now holds the id, and the next save to the database takes
    // the UPDATE branch.
    m_rowId = id;
    TemplateId = id;
    TemplateTitle = title.Title();
    m_document = Document::Stored;
    m_saved = true;
    return true;
}

bool TKeslonForm::saveElsewhere()
{
    QString chosen = ChooseTemplateFile(true, m_document == Document::File ? m_fileName : QString());
    if (chosen.isEmpty())
        return false;
    // Only a name without a suffix gets one: "list" is extended, "list.v2" is left alone.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + QLatin1String(kSaveExtension);
    try {
        ReportControl1->SaveToFile(chosen);
    } catch (const std::exception &e) {
        ShowPrompt(QString::fromUtf8(e.what()));
        return false;
    }
    m_saved = true;
    // OpenFile sets the target to File, so the old one has to be noted before. Reading the file
    // back also sets the file name and the window title to the new path.
    const Document keep = m_document;
    OpenFile(chosen);
    // A stored template stays the target of the save command.
    if (keep == Document::Stored)
        m_document = Document::Stored;
    UpdateOldies(chosen);
    return true;
}

// --- window

void TKeslonForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event also comes when the window returns from being minimised. The flag keeps the
    // list boxes from being filled twice; it also means that a FieldList changed after the first
    // show is not picked up here.
    if (m_shown)
        return;
    m_shown = true;
    ReportRunTime1->PrintFields = FieldList;
    for (const TPrintFields &f : std::as_const(FieldList)) {
        if (f.DisplayName.isEmpty())
            continue;
        if (f.InMaster)
            MasterListBox->addItem(f.DisplayName);
        if (f.InDetail)
            DetailListBox->addItem(f.DisplayName);
    }
    QStringList bindings;
    // Each name that is set becomes one line: a binding A gives SetDataSet(A); and an empty one
    // gives none, so the list has zero to two lines. The old bindings are taken off before the new
    // ones go in.
    for (const QString &b : {FirstBinding, SecondBinding})
        if (!b.isEmpty())
            bindings << QStringLiteral("SetDataSet(") + b + QStringLiteral(");");
    ReportRunTime1->UnbindAll();
    ReportRunTime1->SetSetData(bindings);
    ReportControl1->SetZoom(m_zoom);
    placePage();
}

void TKeslonForm::closeEvent(QCloseEvent *event)
{
    // The editor is ended before m_saved is read, so an edit that is handed over at this moment
    // can still count as unsaved work.
    ReportControl1->EndCellEdit();
    if (!m_saved) {
        const ui::MessageAnswer answer = ui::showMessage(
            this, QStringLiteral("注意"), QStringLiteral("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”"),
            ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
        // The window stays open on a cancel and also when a wanted save did not succeed, which
        // includes backing out of the SaveAs question. A no closes it without saving.
        if (answer == ui::MessageAnswer::Cancel || (answer == ui::MessageAnswer::Yes && !SaveTemplate())) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void TKeslonForm::keyPressEvent(QKeyEvent *event)
{
    // Esc (also in the cell editor) does not close the window: only closing asks about an
    // unsaved drawing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKeslonForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitToWindow();
}

// Chooses a zoom of at most 100 at which the page fits into the window's height less 160 and its
// width less 171. A window 760 high and a page 1000 high give (760 - 160) * 100 / 1000 = 60; if
// the width has room to spare it stays at 100, and the smaller value, 60, is used. A page size of
// 0 is kept out of the division and counts as 100.
void TKeslonForm::FitToWindow()
{
    const TReportTemplate &t = ReportControl1->Template();
    int vertical = 100, horizontal = 100;
    if (height() - 160 < t.PageHeight && t.PageHeight > 0)
        vertical = (height() - 160) * 100 / t.PageHeight;
    if (width() - 171 < t.PageWidth && t.PageWidth > 0)
        horizontal = (width() - 171) * 100 / t.PageWidth;
    SetZoom(std::min(vertical, horizontal));
}

// m_zoom is read back and not taken from percent, so clicking past a bound does not pile up steps
// that would have to be undone before the zoom moves again.
void TKeslonForm::SetZoom(int percent)
{
    ReportControl1->SetZoom(percent);
    m_zoom = ReportControl1->Zoom(); // the grid holds the zoom to its bounds
    placePage();
}

void TKeslonForm::placePage()
{
    // With a window 1000 wide, a scroll box of 840 and a page of 600, left is (840 - 600 - 20) / 2
    // = 110. With a window 900 high and a page of 500, top is (900 - 500 - 150) / 2 + 5 = 130.
    const int pageWidth = ReportControl1->width(), pageHeight = ReportControl1->height();
    // 5 pixels from the left, centred in the scroll box when the page is narrower than the
    // window less 20; 5 from the top, or centred in the window less 150 when there is room.
    int left = 5;
    if (pageWidth < width() - 20)
        left = std::max(5, (ScrollBox1->width() - pageWidth - 20) / 2);
    int top = 5;
    if (const int half = (height() - pageHeight - 150) / 2; half > 0)
        top = half + 5;
    ReportControl1->move(left, top);
    m_desk->setMinimumSize(left + pageWidth + 5, top + pageHeight + 5);
}

bool TKeslonForm::eventFilter(QObject *watched, QEvent *event)
{
    // The grid may have changed its own zoom, so it is read again here. placePage can resize the
    // desk and so come back to this filter; it ends there, because the same sizes give the same
    // minimum size and no further resize.
    if ((watched == m_desk || watched == ReportControl1) && event->type() == QEvent::Resize) {
        m_zoom = ReportControl1->Zoom();
        placePage();
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands

void TKeslonForm::NewTableClick()
{
    // NewTable wants the columns first, although the dialog asks for the rows first; both are
    // plain ints, so swapping them would compile and turn the table round.
    TfrmNewTable dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->NewTable(dialog.Columns(), dialog.Rows());
    m_document = Document::File;
    m_fileName.clear();
}

void TKeslonForm::VSplitClick()
{
    if (!currentCell())
        return;
    TVSplitForm dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->VSplitCell(dialog.Count());
}

void TKeslonForm::BorderClick()
{
    TReportCell *cell = currentCell();
    if (!cell || ReportControl1->Selection().isEmpty()) {
        ui::showMessage(this, QStringLiteral("警告"), QStringLiteral("请选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    TBorderForm dialog(this);
    const bool shown[4] = {cell->LeftShown, cell->TopShown, cell->RightShown, cell->BottomShown};
    const int widths[4] = {cell->LeftWidth, cell->TopWidth, cell->RightWidth, cell->BottomWidth};
    for (size_t i = 0; i < 4; ++i) {
        dialog.Sides[i]->setChecked(shown[i]);
        dialog.Widths[i]->setValue(widths[i]);
    }
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->SetCellLines(dialog.Sides[0]->isChecked(), dialog.Sides[1]->isChecked(),
                                     dialog.Sides[2]->isChecked(), dialog.Sides[3]->isChecked(),
                                     dialog.Widths[0]->value(), dialog.Widths[1]->value(),
                                     dialog.Widths[2]->value(), dialog.Widths[3]->value());
    edited();
}

void TKeslonForm::DiagonalClick()
{
    if (!currentCell())
        return;
    TDiagonalForm dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->SetCellDiagonal(dialog.Mask());
}

void TKeslonForm::FontClick()
{
    TReportCell *cell = currentCell();
    if (!cell || ReportControl1->Selection().isEmpty()) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("请选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    // The dialog opens on the cell's face and its size in points.
    QFont font(cell->Font.Face());
    // The sign of Height is dropped, and pixels become points: at 96 dpi a height of -12 gives 12
    // * 720 / 96 / 10 = 9. At least 1 is passed, because setPointSize does not accept 0 or less.
    font.setPointSize(std::max(1, std::abs(cell->Font.Height) * 720 / reportmodel::kScreenDpi / 10));
    QColor color = fromColorRef(cell->TextColor);
    if (!ChooseFont(font, color))
        return;
    TLogFont log = reportmodel::DefaultFont();
    log.SetFace(font.family());
    // The way back from points to pixels, kept negative: 9 points at 96 dpi give -12. In a Windows
    // LOGFONT a negative height means the height of the characters and not that of the line cell.
    log.Height = -reportmodel::RoundHalfUp(font.pointSizeF() * reportmodel::kScreenDpi / 72.0);
    log.Weight = int(font.weight());
    log.Italic = font.italic();
    log.Underline = font.underline();
    log.StrikeOut = font.strikeOut();
    ReportControl1->SetCellFont(log);
    ReportControl1->SetCellTextColor(toColorRef(color));
}

void TKeslonForm::ColorClick()
{
    TReportCell *cell = currentCell();
    if (!cell || ReportControl1->Selection().isEmpty()) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("请选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    TColorForm dialog(this);
    dialog.SetColors(fromColorRef(cell->TextColor), fromColorRef(cell->FillColor));
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->SetCellColors(toColorRef(dialog.TextColor()), toColorRef(dialog.BackColor()));
}

void TKeslonForm::PageSetupClick()
{
    if (ShowPageSetup(this, ReportControl1) == 1)
        edited();
}

void TKeslonForm::AddFieldClick(bool master)
{
    QListWidget *list = master ? MasterListBox : DetailListBox;
    TReportCell *cell = currentCell();
    if (!cell) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("请先选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    if (!list->currentItem()) {
        ShowPrompt(QStringLiteral("没有选择数据字段"));
        return;
    }
    if (!ReportControl1->IsCellSelected(cell)) {
        ShowPrompt(QStringLiteral("请先选择单元格"));
        return;
    }
    const QString name = list->currentItem()->text();
    // Braces mark a field of the master list, square brackets one of the detail list: a field Name
    // becomes {Name} or [Name].
    ReportControl1->SetCellText(master ? QStringLiteral("{") + name + QStringLiteral("}")
                                       : QStringLiteral("[") + name + QStringLiteral("]"));
    ApplyToolbarFont();
    edited();
}

void TKeslonForm::AddVariableClick()
{
    TReportCell *cell = currentCell();
    if (!cell || !ReportControl1->IsCellSelected(cell) || VariableBox->currentIndex() < 0)
        return;
    // Angle brackets set a variable or function apart from the two kinds of field: PageNum goes in
    // as <PageNum>.
    ReportControl1->SetCellText(QStringLiteral("<") + VariableBox->currentText() + QStringLiteral(">"));
    ApplyToolbarFont();
}

void TKeslonForm::FormatChosen()
{
    if (!currentCell() || FormatBox->findText(FormatBox->currentText()) < 0)
        return;
    ReportControl1->SetCellDisplayFormat(FormatBox->currentText());
}

void TKeslonForm::ApplyToolbarFont()
{
    // Runs on changes of the tool bar, also while nothing is selected, so it returns quietly
    // instead of showing a message as FontClick does.
    if (!currentCell() || ReportControl1->Selection().isEmpty())
        return;
    bool ok = false;
    // A size that is no whole number above 0 falls back to 9; "10.5" does too, since toInt fails
    // on it.
    int size = SizeBox->currentText().toInt(&ok);
    if (!ok || size <= 0)
        size = 9;
    TLogFont log = reportmodel::DefaultFont();
    log.SetFace(FontBox->currentFont().family());
    log.Height = -reportmodel::RoundHalfUp(size * reportmodel::kScreenDpi / 72.0);
    log.Weight = BoldButton->isChecked() ? 700 : 400;
    log.Italic = ItalicButton->isChecked();
    log.Underline = UnderlineButton->isChecked();
    ReportControl1->SetCellFont(log);
}

void TKeslonForm::AlignClick()
{
    // 3 stands for no button down, a value that the loop cannot produce. With only button 4 down,
    // horizontal stays 3 and the cell's own value is used, while vertical becomes 1.
    int horizontal = 3, vertical = 3;
    for (int i = 0; i < 3; ++i) {
        if (AlignButtons[i]->isChecked())
            horizontal = i;
        if (AlignButtons[i + 3]->isChecked())
            vertical = i;
    }
    // A group with no button down leaves that alignment as it is.
    TReportCell *cell = currentCell();
    if (!cell)
        return;
    ReportControl1->SetCellAlign(horizontal == 3 ? cell->HorzAlign : horizontal,
                                 vertical == 3 ? cell->VertAlign : vertical);
}

void TKeslonForm::PictureClick()
{
    TReportCell *cell = currentCell();
    if (!cell) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("请先选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    const QString file = ChoosePictureFile();
    if (!file.isEmpty())
        ReportControl1->LoadCellBitmap(cell, file);
}

void TKeslonForm::ClearPictureClick()
{
    TReportCell *cell = currentCell();
    if (!cell) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("请先选择单元格!!!"), ui::MessageIcon::Warning);
        return;
    }
    ReportControl1->ClearCellBitmap(cell);
    edited();
}

void TKeslonForm::PreviewClick()
{
    if (!TReportRunTime::OutputAvailable()) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("未安装打印机"), ui::MessageIcon::Warning);
        return;
    }
    // The report runs on a copy passed through memory, so the preview takes the drawing as it
    // stands, without saving it and without touching m_document or m_saved.
    QByteArray stream;
    ReportControl1->SaveToStream(stream, 0);
    if (!ReportRunTime1->LoadTemplateFromStream(stream, 0))
        return;
    ReportRunTime1->DefaultDataSet = ListDataSet;
    // The name matches an entry offered in VariableBox, which AddVariableClick puts into a cell
    // between angle brackets.
    ReportRunTime1->SetVarValue(QStringLiteral("单位名称"), CompanyName);
    ReportRunTime1->ReportTitle = TemplateTitle;
    ReportRunTime1->PreviewReport(true);
}

void TKeslonForm::PrintClick()
{
    // The first call returns a callable, and the second pair of brackets runs it. Printing asks
    // for an installed printer, whereas the preview asks OutputAvailable.
    if (!TReportRunTime::PrinterInstalled()()) {
        ui::showMessage(this, QStringLiteral("提示信息"), QStringLiteral("未安装打印机"), ui::MessageIcon::Warning);
        return;
    }
    QByteArray stream;
    ReportControl1->SaveToStream(stream, 0);
    if (!ReportRunTime1->LoadTemplateFromStream(stream, 0))
        return;
    ReportRunTime1->SetVarValue(QStringLiteral("单位名称"), CompanyName);
    ReportRunTime1->ReportTitle = TemplateTitle;
    ReportRunTime1->PrintReport(true);
}
