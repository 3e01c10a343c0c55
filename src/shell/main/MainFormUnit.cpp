/*
 * Builds the main window of the management program and runs its commands. CreateMainForm installs
 * the program windows, then the constructor builds the menus first, because the tool bar and the
 * icon panels look up menu items by caption in m_items and copy their state. FormCreate then opens
 * the database and loads the settings, and FormShow runs once, at the first show. Tool buttons,
 * icons and links that run a command trigger the matching menu item, which leads to
 * OpenProgramWindow or to a click handler. QXMain is asked along the way which windows are open
 * and what the user may do.
 */
#include "shell/main/MainFormUnit.h"

#include "Fun/CompanyContactUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "component/dialogs/ImesFormUnit.h"
#include "component/controls/QXButtonUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/main/QXMainUnit.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QRadioButton>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// Serves both as the menu's title and as the group name handed to CheckRight, so a change of
// wording also changes which rights are looked up.
const QString kSystemGroup = QStringLiteral("系统管理");
const QString kCloseOthers = QStringLiteral("请先关闭其它的窗口");

QString noRightText(const QString &program)
{
    return QStringLiteral("您没有在程序\"") + program + QStringLiteral("\"中的权限");
}

QString todayText()
{
    // The quoted characters are taken literally, the rest is the date pattern: 5 March 2024 gives
    // 2024年03月05日.
    return QDate::currentDate().toString(QStringLiteral("yyyy'年'MM'月'dd'日'"));
}

// A setting as a whole number; `empty` when it is empty or missing.
int settingNumber(const QString &name, int empty)
{
    const QString text = GetSetting(name);
    // A text of blanks counts as empty. llround takes halves away from zero, so a value of 2.5
    // becomes 3.
    return text.trimmed().isEmpty() ? empty : int(std::llround(StrToMoney(text)));
}

// The drawn picture of an icon: a rounded tile with the first two characters of its caption.
QPixmap iconPicture(const QString &caption, int size, const QColor &color)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    // Radius and letters scale with the size: 60 pixels give a corner radius of 10 and letters of
    // 20 pixels, 32 pixels give about 5.3 and 10. The inset of one pixel leaves room for the
    // smoothed outline, which would otherwise be cut at the edge.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(size / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(2));
    return pm;
}

struct TIconRow
{
    QString caption; // under the icon
    QString runs;    // the menu item it runs
};

// One row describes a big button at the left and the icon panel it brings up: the button's text,
// the panel's heading and the panel's contents. A link has no separate target, because its text is
// also the caption of the menu item it runs.
struct TPanelInfo
{
    QString button;
    QString title;
    QString objectName;
    QList<TIconRow> icons;
    QStringList links;
};

const QList<TPanelInfo> &panelTable()
{
    // Built on the first call and kept for the whole run, so the references handed out stay valid.
    // The order matters: row i supplies big button i, icon panel i and the lists m_icons[i],
    // m_iconCaptions[i] and m_links[i], and the loops elsewhere count on exactly five rows.
    static const QList<TPanelInfo> panels = [] {
        auto s = [](const char *t) { return QString::fromUtf8(t); };
        auto same = [&](std::initializer_list<const char *> list) {
            QList<TIconRow> rows;
            for (const char *t : list)
                rows.append({s(t), s(t)});
            return rows;
        };
        auto texts = [&](std::initializer_list<const char *> list) {
            QStringList l;
            for (const char *t : list)
                l.append(s(t));
            return l;
        };
        QList<TPanelInfo> p;
        p.append({s("产品销售管理"), s("产品销售管理"), s("PanelSell"),
                  same({"客户资料录入编辑", "客户礼品赠送管理", "产品销售单据管理",
                        "库存产品资料录入编辑", "产品销售收款管理"}),
                  texts({"产品销售分类查询管理", "产品销售分区查询管理", "产品销售分类统计报表",
                         "产品销售分区统计报表", "产品销售单据统计报表", "产品销售收款统计报表",
                         "客户礼品赠送统计报表"})});
        p.append({s("产品采购管理"), s("产品采购管理"), s("PanelStock"),
                  same({"厂商资料录入编辑", "产品采购单据管理", "库存产品资料录入编辑",
                        "产品采购付款管理"}),
                  texts({"产品采购分类查询管理", "产品采购分区查询管理", "产品采购分类统计报表",
                         "产品采购分区统计报表", "产品采购单据统计报表", "产品采购付款统计报表"})});
        QList<TIconRow> inOut = same({"产品入出库类别录入编辑", "产品入出库单据管理"});
        // This icon's text differs from the menu item it runs. Its enabling follows the menu item,
        // while setItemVisible compares the shown text, so hiding the menu item by its caption
        // leaves this icon in place.
        inOut.append({s("产品库存资料管理"), s("库存产品资料录入编辑")});
        p.append({s("其它入出库管理"), s("产品其它入出库管理"), s("PanelIntOut"), inOut,
                  texts({"产品入出库明细查询管理", "产品入出库分类查询管理", "产品入出库明细统计报表",
                         "产品入出库分类统计报表", "产品入出库单据统计报表"})});
        QList<TIconRow> store = same({"产品采购单据管理", "产品销售单据管理"});
        store.append({s("其它入出库单据管理"), s("产品入出库单据管理")});
        store.append(same({"库存产品资料录入编辑", "库存产品盘点资料管理", "库存产品进出平衡台帐"}));
        p.append({s("产品库房管理"), s("产品库房管理"), s("PanelEndProduct"), store,
                  texts({"产品销售分类查询管理", "产品销售分类统计报表", "产品采购分类查询管理",
                         "产品采购分类统计报表", "产品入出库明细查询管理", "产品入出库明细统计报表"})});
        p.append({s("基本数据录入"), s("基本数据录入编辑"), s("PanelBase"),
                  same({"产品类别资料录入编辑", "产品单位资料录入编辑", "厂商区域资料录入编辑",
                        "产品入出库类别录入编辑", "公司员工资料录入编辑", "金额小数位数及进位方式设置",
                        "客户区域资料录入编辑", "客户类别资料录入编辑", "公司部门资料录入编辑"}),
                  {}});
        return p;
    }();
    return panels;
}

// The hint is more than a tooltip: ToolButton finds a button by it, and the button's picture is
// drawn from it. The text in runs must equal a menu caption, or the click finds nothing to run.
struct TToolRow
{
    const char *name;
    const char *hint;
    int tag;
    const char *runs; // nullptr: closes the main window
};

const TToolRow kToolButtons[] = {
    {"ToolButton10", "库房产品资料录入编辑", 300, "库存产品资料录入编辑"},
    {"ToolButton8", "客户资料录入编辑", 100, "客户资料录入编辑"},
    {"ToolButton4", "产品销售单据管理", 100, "产品销售单据管理"},
    {"ToolButton6", "产品销售收款管理", 100, "产品销售收款管理"},
    {"ToolButton1", "厂商资料录入编辑", 10, "厂商资料录入编辑"},
    {"ToolButton12", "产品采购单据管理", 10, "产品采购单据管理"},
    {"ToolButton2", "产品采购付款管理", 10, "产品采购付款管理"},
    {"ToolButton9", "数据备份", 0, "数据备份"},
    {"ToolButton3", "关闭系统", 0, nullptr},
};

// Menu-lock tags of the items that have one.
int itemTag(const QString &formKey)
{
    // The values repeat the tags in kToolButtons, so that a menu item and the tool button for the
    // same window carry the same number. Form keys not named here get 0, the value addItem gives
    // as well.
    if (formKey == QLatin1String("ClientForm") || formKey == QLatin1String("SellEndproductForm")
        || formKey == QLatin1String("SellPayMoneyForm"))
        return 100;
    if (formKey == QLatin1String("ProviderForm") || formKey == QLatin1String("StockEndproductForm")
        || formKey == QLatin1String("StockPayMoneyForm"))
        return 10;
    if (formKey == QLatin1String("EndProductForm"))
        return 300;
    return 0;
}

} // namespace

void TIconLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// ---- the backup procedures' view of the main window -------------------------------------------

class TMainForm::BackupServices : public TBackupServices
{
public:
    explicit BackupServices(TMainForm &form) : m_form(form) {}
    QString GetBackupFolder(const QString &valueName, bool confirm) override
    {
        // Without the leading :: the call would find this method itself and recurse without end.
        // The same holds for CheckBackupFolder below.
        return ::GetBackupFolder(valueName, confirm);
    }
    QString CheckBackupFolder(const QString &valueName, const QString &path,
                              bool mayChoose) override
    {
        return ::CheckBackupFolder(valueName, path, mayChoose);
    }
    bool AnyProgramWindowOpen() override { return m_form.QXMain->Count() > 0; }
    // The data sets that are still open (a pop-up's, a picker's) would hold their tables while
    // the archive is written and the tables are packed.
    void CloseAllDataSets() override { db::Database::instance().closeDataSets(); }

private:
    TMainForm &m_form;
};

// ---- creation ---------------------------------------------------------------------------------

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("管理系统"));
    setMinimumSize(600, 460);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(13);
    setFont(f);

    QXMain = new TQXMain(this);
    // The position of the window list in the menu bar: the five program groups take 0 to 4, the
    // system menu 5, help 6, and the blank menu added last in buildMenus takes 7. A menu inserted
    // before it shifts this number.
    QXMain->MainMenuIndex = 7;
    QXMain->ImageFile = QStringLiteral("DORIzov");
    QXMain->HideToolBar = false;
    QXMain->IsHidePanel = false;
    QXMain->AboutClick = [this] { AboutClick(); };

    // Made before m_backup, whose constructor takes the services object.
    m_services = std::make_unique<BackupServices>(*this);
    m_backup = std::make_unique<TBackupRestore>(*m_services);

    // The order is fixed by the lookups. The tool bar reads the enabled state of the menu items,
    // and the icon panels read the menu items and, for the sale bill icon, a tool button.
    buildMenus();
    buildToolBar();
    buildClientArea();
    buildStatusBar();

    Timer = new QTimer(this);
    // 100 seconds, so the date in the status bar changes within about that time after midnight.
    Timer->setInterval(100000);
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);

    // Held as a replaceable function, so N44Click depends on the answer and not on the dialog.
    // getColor returns an invalid colour when the user cancels.
    ChooseColor = [this](const QColor &current) {
        return QColorDialog::getColor(current, this);
    };

    // Comes last because it writes into the labels and panels built above, and because
    // ApplyPaymentModes, called from it, walks the menu items, tool buttons and icon lists.
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The program windows still open (the application ending without their close) go first,
    // while the menus and bars they lock are whole.
    QXMain->FreeChildren();
    ClearUnitDecimalsCache();
}

void TMainForm::addItem(QMenu *menu, const QString &caption, std::function<void()> handler)
{
    QAction *a = menu->addAction(caption);
    ui::setTag(a, 0);
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    // The caption is the key by which tool buttons, icons, links and setItemVisible find the
    // action, so two items must not share one.
    m_items.insert(caption, a);
}

void TMainForm::addProgramItem(QMenu *menu, const TProgramWindowInfo &info)
{
    // A separator goes before each item except the menu's first. It is stored under the item's
    // caption so that setItemVisible can hide both together and leave no double line.
    if (!menu->actions().isEmpty())
        m_separators.insert(info.MenuCaption, menu->addSeparator());
    // The handler keeps a reference to the table row and not a copy, so the row must stay in place
    // as long as this window lives.
    addItem(menu, info.MenuCaption, [this, &info] { OpenProgramWindow(info); });
    QAction *a = m_items.value(info.MenuCaption);
    ui::setTag(a, itemTag(info.FormKey));
    // An item whose window has no registered factory stays visible but grey. Tool buttons, icons
    // and links copy this state when they are built.
    a->setEnabled(HasProgramWindow(info.FormKey));
}

void TMainForm::buildMenus()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QXMain->MainMenu = MainMenu;
    const QStringList groups{QStringLiteral("产品销售管理"), QStringLiteral("产品采购管理"),
                             QStringLiteral("其它入出库管理"), QStringLiteral("产品库房管理"),
                             QStringLiteral("基本数据录入编辑")};
    // Items appear in the order of the program table. A row whose ComposeName equals none of these
    // groups gets no menu item, and then no icon or link can reach it either.
    for (const QString &group : groups) {
        QMenu *menu = MainMenu->addMenu(group);
        for (const auto &info : ProgramWindowTable())
            if (info.ComposeName == group)
                addProgramItem(menu, info);
    }

    QMenu *sys = MainMenu->addMenu(kSystemGroup);
    // Adds a system item that calls a method of this window. With a key, the item is enabled only
    // if that window is registered; an empty key, as for backup and restore, leaves it enabled.
    auto item = [&](const char *caption, void (TMainForm::*handler)(), const QString &key) {
        addItem(sys, QString::fromUtf8(caption), [this, handler] { (this->*handler)(); });
        if (!key.isEmpty())
            m_items.value(QString::fromUtf8(caption))->setEnabled(HasProgramWindow(key));
    };
    item("用户管理", &TMainForm::UserClick, SystemFormKey::User);
    item("用户口令修改", &TMainForm::PasswordChangeClick, SystemFormKey::PasswordChange);
    sys->addSeparator();
    item("数据备份", &TMainForm::BackupClick, {});
    item("数据恢复", &TMainForm::RestoreClick, {});
    sys->addSeparator();
    item("过时数据删除", &TMainForm::DeleteDataClick, SystemFormKey::DeleteData);
    sys->addSeparator();
    item("数据修复", &TMainForm::DataRebuildClick, SystemFormKey::DataRebuild);
    // The appearance items are hidden in this system.
    QAction *hiddenSeparator = sys->addSeparator();
    hiddenSeparator->setVisible(false);
    item("设置输入法", &TMainForm::N35Click, {});
    item("设置窗口图像", &TMainForm::N5Click, {});
    item("改变主窗口颜色", &TMainForm::N44Click, {});
    // Only the visibility is switched off. The actions keep their handlers and stay in m_items, so
    // a lookup by caption still finds them.
    for (const char *hidden : {"设置输入法", "设置窗口图像", "改变主窗口颜色"})
        m_items.value(QString::fromUtf8(hidden))->setVisible(false);
    sys->addSeparator();
    item("单据编号方式和收付款设置", &TMainForm::SetAutoIDClick, SystemFormKey::SetAutoID);
    sys->addSeparator();
    addItem(sys, QStringLiteral("退出[T]"), [this] { close(); });

    QMenu *help = MainMenu->addMenu(QStringLiteral("帮助[F1]"));
    addItem(help, QStringLiteral("帮助"), [] {});
    m_items.value(QStringLiteral("帮助"))->setShortcut(QKeySequence(Qt::Key_F1));
    addItem(help, QStringLiteral("关于"), [this] { AboutClick(); });
    m_items.value(QStringLiteral("关于"))->setEnabled(HasProgramWindow(SystemFormKey::About));

    // Index 7: the list of open windows, shown while it has items.
    QMenu *windows = MainMenu->addMenu(QStringLiteral(" "));
    windows->menuAction()->setVisible(false);
}

void TMainForm::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: rgb(0,138,69); border: 0; }"));
    addToolBar(ToolBar1);
    for (const TToolRow &row : kToolButtons) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(row.name));
        const QString hint = QString::fromUtf8(row.hint);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(62, 37);
        b->setIconSize(QSize(32, 32));
        // Skips the first two characters, because many hints begin alike and the picture shows
        // just two. 产品销售单据管理 is drawn as 销售 and 产品采购单据管理 as 采购, where both would otherwise read
        // 产品.
        b->setIcon(QIcon(iconPicture(hint.mid(2), 32, QColor(0, 96, 160))));
        ui::setTag(b, row.tag);
        if (row.runs) {
            const QString runs = QString::fromUtf8(row.runs);
            connect(b, &QToolButton::clicked, this, [this, runs] { RunMenuItem(runs); });
            // Copied once, while the bar is built. If the menu has no such caption the button
            // stays enabled, and RunMenuItem then does nothing.
            if (QAction *item = m_items.value(runs))
                b->setEnabled(item->isEnabled());
        } else {
            connect(b, &QToolButton::clicked, this, [this] { close(); });
        }
        // The tool bar shows or hides a widget through its action.
        b->setProperty("toolAction", QVariant::fromValue<QObject *>(ToolBar1->addWidget(b)));
        m_toolButtons.append(b);
    }
}

QWidget *TMainForm::buildIconPanel(int index)
{
    const TPanelInfo &info = panelTable().at(index);
    auto *panel = new QFrame(PanelShow);
    panel->setObjectName(info.objectName);
    panel->setFixedSize(730, 580);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);

    auto *title = new QLabel(info.title, panel);
    QFont tf = title->font();
    tf.setPixelSize(24);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: rgb(0,64,128);"));
    title->setGeometry(0, 16, 730, 36);
    title->setAlignment(Qt::AlignCenter);

    // Icons in rows of three (base data) or a single wide row, each with its caption below.
    const int perRow = info.icons.size() > 6 ? 3 : qMin<int>(int(info.icons.size()), 3);
    const int cellW = 200, cellH = 120;
    // Rounds up: five icons at three per row give (5 + 2) / 3 = 2 rows. perRow follows from the
    // number of icons, so a panel needs at least one, or this line divides by zero.
    const int rows = (int(info.icons.size()) + perRow - 1) / perRow;
    const int top = info.links.isEmpty() ? 90 : 80;
    for (int i = 0; i < info.icons.size(); ++i) {
        const int r = i / perRow, c = i % perRow;
        // The last row may be shorter and is centred by its own length. With five icons the first
        // row starts at (730 - 600) / 2 = 65 and the second, holding two, at (730 - 400) / 2 =
        // 165.
        const int inRow = r == rows - 1 ? int(info.icons.size()) - r * perRow : perRow;
        const int left = (730 - inRow * cellW) / 2 + c * cellW;
        const QString caption = info.icons.at(i).caption;
        const QString runs = info.icons.at(i).runs;
        auto *icon = new TIconLabel(panel);
        icon->setPixmap(iconPicture(caption, 60, QColor(0, 128, 192)));
        icon->setGeometry(left + (cellW - 60) / 2, top + r * cellH, 60, 60);
        icon->setCursor(Qt::PointingHandCursor);
        icon->setToolTip(QStringLiteral("用鼠标左键双击图标"));
        auto *label = new TIconLabel(caption, panel);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(left, top + r * cellH + 64, cellW, 22);
        // The two lists run in parallel: entry i of one belongs to entry i of the other. PanelIcon
        // and setItemVisible search the caption and then take the icon at the same index, so
        // always append to both.
        m_icons[index].append(icon);
        m_iconCaptions[index].append(label);
        // The sale panel's bill icon follows the tool button, which the lock switches too.
        QObject *probe = m_items.value(runs);
        if (index == 0 && runs == QLatin1String("产品销售单据管理"))
            probe = ToolButton(runs);
        // The probe is read at each double click, because a lock can switch it long after the
        // panel was built. The enabling that follows is done just once and tells whether the
        // window exists at all.
        connect(icon, &TIconLabel::doubleClicked, this,
                [this, runs, probe] { iconDoubleClicked(runs, probe); });
        const bool available = m_items.value(runs) && m_items.value(runs)->isEnabled();
        icon->setEnabled(available);
        label->setEnabled(available);
    }
    // The band of text links.
    if (!info.links.isEmpty()) {
        auto *band = new QFrame(panel);
        band->setGeometry(20, 430, 690, 130);
        band->setStyleSheet(QStringLiteral("QFrame { background: rgb(230,240,250); }"));
        for (int i = 0; i < info.links.size(); ++i) {
            const QString caption = info.links.at(i);
            auto *link = new TIconLabel(caption, band);
            link->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; } QLabel:disabled { color: gray; }"));
            link->setCursor(Qt::PointingHandCursor);
            link->setToolTip(QStringLiteral("用鼠标左键双击文字"));
            // Three links to a row, 225 pixels apart, with rows 36 apart. The seventh link of the
            // sale panel lands at x 20, y 84 and ends at 110, inside the band's height of 130; a
            // fourth row would end at 146 and be cut off.
            link->setGeometry(20 + (i % 3) * 225, 12 + (i / 3) * 36, 220, 26);
            link->setEnabled(m_items.value(caption) && m_items.value(caption)->isEnabled());
            connect(link, &TIconLabel::doubleClicked, this, [this, caption] {
                iconDoubleClicked(caption, m_items.value(caption));
            });
            m_links[index].append(link);
        }
    }
    return panel;
}

void TMainForm::buildClientArea()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, ui::toQColor(0xC08000));
    Panel1->setPalette(pal);
    setCentralWidget(Panel1);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();

    ButtonColumn = new QWidget(Panel1);
    ButtonColumn->setObjectName(QStringLiteral("ButtonColumn"));
    for (int i = 0; i < 5; ++i) {
        auto *b = new TQXButton(ButtonColumn);
        b->setObjectName(QStringLiteral("QXButton%1").arg(i + 1));
        b->SetCaption(panelTable().at(i).button);
        b->SetColor(0xC08000);
        b->setFixedSize(131, 49);
        b->setCursor(Qt::PointingHandCursor);
        QFont bf(QStringLiteral("System"));
        bf.setPixelSize(13);
        bf.setBold(true);
        b->setFont(bf);
        b->setGeometry(19, i * 60, 131, 49);
        connect(b, &QAbstractButton::clicked, this, [this, i] { ShowPanel(i + 1); });
        BigButtons.append(b);
    }
    // Five buttons at a pitch of 60 need 4 * 60 + 49 = 289 pixels, since no gap follows the last.
    // The width of 169 is a button of 131 with 19 on either side, and ArrangePanels starts
    // PanelMain at the same 169.
    ButtonColumn->resize(169, 4 * 60 + 49);

    PanelMain = new QWidget(Panel1);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    // Must exist before the loop below, since buildIconPanel makes each panel a child of it. The
    // five panels lie on top of one another there, and ShowPanel brings one to the front.
    PanelShow = new QFrame(PanelMain);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    static_cast<QFrame *>(PanelShow)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelShow->setAutoFillBackground(true);
    QPalette white = PanelShow->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelShow->setPalette(white);
    for (int i = 0; i < 5; ++i)
        IconPanels.append(buildIconPanel(i));
}

void TMainForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("QXStatusBar"));
    StatusPanel0 = new QLabel(bar);
    StatusPanel1 = new QLabel(bar);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    StatusPanel1->setAlignment(Qt::AlignCenter);
    // The stretch factors 3 and 2 share the width in the same proportion as the minimum width that
    // FormCreate sets for the first label.
    bar->addWidget(StatusPanel0, 3);
    bar->addWidget(StatusPanel1, 2);
}

void TMainForm::FormCreate()
{
    // Stays true when a later step throws. Only a refusal by AttachMainWindow sets it to false,
    // and CreateMainForm then discards the window.
    m_created = true;
    try {
        // 1: the whole screen, maximised. The window's place and size are those of the screen's
        // work area: a frame that reaches past the edges would leave the right edge off screen
        // wherever the desktop does not maximise.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        MainClientHeight = Panel1->height();
        MainClientWidth = Panel1->width();
        setWindowState(windowState() | Qt::WindowMaximized);
        // 3, 4: temporary folder, the database name, the status bar.
        TempFolder = GetTempDir();
        QXMain->DataBaseName = QStringLiteral("ZIVavuRiroRizi");
        const int screenWidth = QGuiApplication::primaryScreen()
                                    ? QGuiApplication::primaryScreen()->geometry().width()
                                    : 1024;
        // Three fifths of the screen less 20 pixels: a screen 1920 wide gives 1152 - 20 = 1132.
        // Without a screen, 1024 is assumed.
        StatusPanel0->setMinimumWidth(RoundEven(screenWidth / 5.0 * 3) - 20);
        StatusPanel0->setText(StatusBarText);
        StatusPanel1->setText(todayText());
        // 5: the database.
        db::Database &database = db::Database::instance();
        // The database may be open already and is then left as it is. It has to be open before the
        // queries for company data and captions further down.
        if (!database.isOpen())
            database.open();
        // 6, 7: the database folder and its parent; stray table files of the parent go.
        DatabaseFolder = GetAliasPath(db::kAliasName);
        {
            // cleanPath drops a trailing slash, so that the last slash found is the one before the
            // folder's own name. Otherwise the cut would return the same folder instead of its
            // parent.
            const QString clean = QDir::cleanPath(DatabaseFolder);
            const int cut = clean.lastIndexOf(QLatin1Char('/'));
            // A folder directly under the root, such as /data, has its last slash at 0 and gives
            // an empty DataFolder. The clean-up below is then skipped rather than run without a
            // proper folder.
            DataFolder = cut > 0 ? clean.left(cut) : QString();
            if (!DataFolder.isEmpty())
                ClearTableFiles(DataFolder);
        }
        // 8: the only running copy.
        if (!QXMain->AttachMainWindow(
                QDate::fromString(CurrentWorkingDate, QStringLiteral("yyyy-MM-dd"))
                    .toString(QStringLiteral("yyyyMM")))) {
            // Leaves before company data and settings are read. Returning alone would not tell the
            // caller, because a constructor has no result; the flag does.
            m_created = false;
            return;
        }
        // 9 to 13: company, settings, captions, payment modes, switches.
        CurrentCompanyName = GetSqlValue(
            QXMain->DataBaseName,
            QStringLiteral("SELECT COMPANY_NAME FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"));
        // A column name cannot be bound as a query parameter, so it is put into the text. That
        // works here because the three names are constants in this list; values from elsewhere
        // belong in a bound parameter, as :A in the caption query below.
        for (auto [column, value] : {std::pair{"COMPANY_PHONE", &CurrentCompanyPhone},
                                     {"COMPANY_FAX", &CurrentCompanyFax},
                                     {"COMPANY_ADDRESS", &CurrentCompanyAddress}})
            *value = GetSqlValue(QXMain->DataBaseName,
                                 QStringLiteral("SELECT %1 FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'")
                                     .arg(QLatin1String(column)));
        CostPriceMethod = settingNumber(QStringLiteral("成本价格方式"), 0);
        // The setting is worded in the negative, so it is turned round here. DateDescending below
        // does the same with the setting for ascending order.
        FinancialFormat = !GetSettingFlag(QStringLiteral("非财务格式"));
        // Reads the display name the company gave to a field. A missing or blank name gives the
        // built-in caption, so labels never end up empty.
        auto caption = [this](const char *table, const char *field, const char *fallback) {
            const QString text = GetSqlValue(
                QXMain->DataBaseName,
                QStringLiteral("SELECT FIELD_DISPLAY_NAME FROM %1 WHERE FIELD_NAME = :A")
                    .arg(QString::fromLatin1(table)),
                {QString::fromLatin1(field)});
            return text.trimmed().isEmpty() ? QString::fromUtf8(fallback) : text;
        };
        ProductIdCaption = caption("SYS_ENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_ID", "产品编号");
        ProductNameCaption = caption("SYS_ENDPRODUCT_FIELD_TABLE", "ENDPRODUCT_NAME", "产品名称");
        EmployeeIdCaption = caption("SYS_EMPLOYEE_FIELD_TABLE", "EMPLOYEE_ID", "员工编号");
        EmployeeNameCaption = caption("SYS_EMPLOYEE_FIELD_TABLE", "EMPLOYEE_NAME", "员工姓名");
        // Defaults to 1 and not 0, because ApplyPaymentModes takes 0 as the mode without separate
        // payments. With no setting stored, the receipt and payment items therefore stay visible.
        SaleReceiptMode = settingNumber(QStringLiteral("销售收款方式"), 1);
        PurchasePaymentMode = settingNumber(QStringLiteral("采购付款方式"), 1);
        ApplyPaymentModes();
        StockOutReminder = GetSettingFlag(QStringLiteral("启动出库大于库存提醒"));
        DateDescending = !GetSettingFlag(QStringLiteral("日期升序排序"));
        // 14, 15: background picture and colour.
        const QString picture = QXMain->GetBackgroundImage();
        if (!picture.isEmpty()) {
            Image1->setPixmap(QPixmap(picture));
            Image1->show();
        }
        // Written by N44Click as a decimal number under the same name. An empty text means no
        // colour was chosen, and the colour set in buildClientArea stays.
        const QString color = ReadRegIntText(QStringLiteral("VAZiviColor"));
        if (!color.isEmpty()) {
            QPalette pal = Panel1->palette();
            pal.setColor(QPalette::Window, ui::toQColor(color.toInt()));
            Panel1->setPalette(pal);
        }
    } catch (const std::exception &e) {
        // The steps after a failing one are skipped; the window is still made.
        ui::Application::handleException(this, e);
    }
}

void TMainForm::ApplyPaymentModes()
{
    // Zero hides the payment window and its report, any other mode shows them. Both directions are
    // set on each call, so the method can be repeated after a settings change and brings hidden
    // items back.
    const bool sale = SaleReceiptMode != 0;
    const bool purchase = PurchasePaymentMode != 0;
    for (const char *c : {"产品销售收款管理", "产品销售收款统计报表"})
        setItemVisible(QString::fromUtf8(c), sale);
    for (const char *c : {"产品采购付款管理", "产品采购付款统计报表"})
        setItemVisible(QString::fromUtf8(c), purchase);
}

// Switches every place where a command appears under this caption: menu item, separator, tool
// button, icon and link. Places that do not exist are passed over: 产品销售收款管理 has a tool button and
// an icon, while 产品销售收款统计报表 has a link instead.
void TMainForm::setItemVisible(const QString &caption, bool visible)
{
    if (QAction *a = m_items.value(caption))
        a->setVisible(visible);
    if (QAction *s = m_separators.value(caption))
        s->setVisible(visible);
    if (QToolButton *b = ToolButton(caption))
        if (auto *action = qobject_cast<QAction *>(b->property("toolAction").value<QObject *>()))
            action->setVisible(visible);
    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < m_iconCaptions[p].size(); ++i)
            if (m_iconCaptions[p].at(i)->text() == caption) {
                // The icon and the text under it are separate labels, so both must be switched or
                // one would be left standing alone.
                m_icons[p].at(i)->setVisible(visible);
                m_iconCaptions[p].at(i)->setVisible(visible);
            }
        for (TIconLabel *link : m_links[p])
            if (link->text() == caption)
                link->setVisible(visible);
    }
}

// Finds a button by its tooltip, so a changed hint in kToolButtons breaks both setItemVisible and
// the probe of the sale bill icon. Returns null when no hint matches.
QToolButton *TMainForm::ToolButton(const QString &hint) const
{
    for (QToolButton *b : m_toolButtons)
        if (b->toolTip() == hint)
            return b;
    return nullptr;
}

// The panel number counts from 1, as in ShowPanel, while the lists count from 0. A number outside
// 1 to 5 or an unknown caption gives null.
TIconLabel *TMainForm::PanelIcon(int panel, const QString &caption) const
{
    if (panel < 1 || panel > 5)
        return nullptr;
    for (int i = 0; i < m_iconCaptions[panel - 1].size(); ++i)
        if (m_iconCaptions[panel - 1].at(i)->text() == caption)
            return m_icons[panel - 1].at(i);
    return nullptr;
}

TIconLabel *TMainForm::PanelLink(int panel, const QString &caption) const
{
    if (panel < 1 || panel > 5)
        return nullptr;
    for (TIconLabel *link : m_links[panel - 1])
        if (link->text() == caption)
            return link;
    return nullptr;
}

// ---- showing ----------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before FormShow and not after it: a prompt or dialog opened in there can lead to
        // another show event, which must not start the sequence again. A failed first show is not
        // repeated either.
        m_shown = true;
        // Qt does not carry exceptions through its event handling, so they have to be caught
        // before this handler returns.
        try {
            FormShow();
        } catch (const std::exception &e) {
            ui::Application::handleException(this, e);
        }
    }
}

void TMainForm::FormShow()
{
    setWindowTitle(CurrentCompanyName + QStringLiteral("duzazor"));
    Timer->start();
    // The enrolment's settings window may have changed the payment modes since creation.
    ApplyPaymentModes();
    ArrangePanels();
    // Administrators start on the panel for base data, everyone else on the sale panel.
    ShowPanel(IsAdministrator ? 5 : 1);
    m_backup->AutomaticBackupOffer(TBackupPlace::FromProgramVariables());
    if (!CanOpenChildWindow())
        showStockReminders();
}

void TMainForm::showStockReminders()
{
    // The right is passed as a question to be asked when needed, not as an answer worked out
    // beforehand. It names the same group and program as the stock product item of the store menu.
    ShowStockReminders([this] {
        return QXMain->CheckRight(QStringLiteral("产品库房管理"),
                                  QStringLiteral("库存产品资料录入编辑"), CurrentUserId);
    });
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The client area is known only once the window is laid out (the size read at creation is
    // the unshown default); module windows take their size from it when they open.
    if (Panel1) {
        MainClientHeight = Panel1->height();
        MainClientWidth = Panel1->width();
    }
    ArrangePanels();
}

void TMainForm::ArrangePanels()
{
    if (!Panel1)
        return;
    const int w = Panel1->width(), h = Panel1->height();
    Image1->setGeometry(0, 0, w, h);
    const int columnHeight = ButtonColumn->height();
    // A fifth of the spare height goes above the column, not half: with a height of 689 it is
    // placed at (689 - 289) / 5 = 80.
    ButtonColumn->move(0, RoundEven((h - columnHeight) / 5.0));
    PanelMain->setGeometry(169, 0, qMax(0, w - 169), h);
    // Leaves 20 pixels free at the top, right and bottom. At a client width of 1169, PanelMain is
    // 1000 wide and PanelShow 980, so an icon panel of 730 is placed at x 125.
    PanelShow->setGeometry(0, 20, PanelMain->width() - 20, PanelMain->height() - 40);
    for (QWidget *panel : IconPanels)
        panel->move(RoundEven((PanelShow->width() - panel->width()) / 2.0),
                    RoundEven((PanelShow->height() - panel->height()) / 2.0));
}

void TMainForm::ShowPanel(int n)
{
    if (n < 1 || n > 5)
        return;
    for (int i = 0; i < BigButtons.size(); ++i) {
        TQXButton *b = BigButtons.at(i);
        const bool selected = i == n - 1;
        // Every button is set again on each call, so the one selected before loses its pressed
        // look and yellow text without having to be remembered.
        b->SetBevelStyle(selected ? bbLowered : bbRaised);
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, selected ? ui::toQColor(ui::clYellow) : Qt::white);
        b->setPalette(pal);
        b->update();
    }
    // The other panels stay visible underneath. They have the same size and position and an opaque
    // background, so raising one is enough to cover them.
    IconPanels.at(n - 1)->raise();
    m_currentPanel = n;
}

void TMainForm::TimerTimer()
{
    StatusPanel1->setText(todayText());
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The base class runs first because it settles whether the close is accepted. A refused close
    // must leave the data sets open for the windows that go on using them.
    QMainWindow::closeEvent(event);
    // FormClose: every data set still open on the database is closed.
    if (event->isAccepted())
        db::Database::instance().closeDataSets();
}

// ---- commands ---------------------------------------------------------------------------------

bool TMainForm::CanOpenChildWindow()
{
    // The answer is the reverse of what the name suggests: true means that a system window is open
    // and nothing else may be opened, and the user has then been told. Callers return on true.
    if (QXMain->SystemWindowOpen) {
        ShowPromptFor(nullptr, QStringLiteral("当数据备份与恢复窗口打开时,不能打开其它的窗口"));
        return true;
    }
    return false;
}

// The way in for the tool buttons. An unknown caption or a disabled item is passed over silently,
// while iconDoubleClicked tells the user.
void TMainForm::RunMenuItem(const QString &caption)
{
    if (QAction *a = m_items.value(caption); a && a->isEnabled())
        a->trigger();
}

void TMainForm::iconDoubleClicked(const QString &caption, QObject *lockProbe)
{
    // The probe is either a menu action or a tool button, and the casts find out which. A null
    // probe fails both and counts as locked, so a caption without a menu item ends in the prompt
    // as well.
    bool enabled = false;
    if (auto *a = qobject_cast<QAction *>(lockProbe))
        enabled = a->isEnabled();
    else if (auto *w = qobject_cast<QWidget *>(lockProbe))
        enabled = w->isEnabled();
    if (!enabled) {
        ShowPrompt(QStringLiteral("请先关闭打开的其它窗口"));
        return;
    }
    if (QAction *a = m_items.value(caption))
        a->trigger();
}

void TMainForm::OpenProgramWindow(const TProgramWindowInfo &info)
{
    if (CanOpenChildWindow())
        return;
    // Comes before the right is checked and before the factory runs: a window already open is
    // brought forward again, and no second one is made for the same key.
    if (QXMain->ActivateChild(info.FormKey)) {
        // Placed again through its framework component.
        if (TChildForm *entry = QXMain->FindByKey(info.FormKey); entry && entry->Handle)
            if (auto *child = entry->Handle->findChild<TQXChild *>(QString(), Qt::FindDirectChildrenOnly))
                child->ShowChild(ChildShowMode);
        return;
    }
    // The check sits here, behind the menu action, so it covers the menu, tool buttons, icons and
    // links alike.
    if (!QXMain->CheckRight(info.ComposeName, info.ProgramName, CurrentUserId)) {
        ShowPromptFor(nullptr, noRightText(info.ProgramName));
        return;
    }
    const TProgramWindowFactory factory = ProgramWindowFactory(info.FormKey);
    if (!factory)
        return;
    TProgramWindowContext context;
    // A window owned by the application gets no owner, and is not given one below either; the
    // others belong to this window.
    context.Owner = info.ApplicationOwned ? nullptr : this;
    context.Lock = info.Lock;
    // The bars are handed over only to a window that declares a lock, so that the others have
    // nothing to switch off.
    if (info.Lock != TLockPairs::None) {
        context.ToolBar = ToolBar1;
        context.MainMenu = MainMenu;
    }
    QWidget *window = factory(context);
    if (!window)
        return;
    // For a factory that did not use the owner. The Qt::Window flag is needed, or the window would
    // be embedded as a plain child of the main window. setParent hides the widget, so this has to
    // come before showChild.
    if (!info.ApplicationOwned && window->parentWidget() != this)
        window->setParent(this, window->windowFlags() | Qt::Window);
    // Closing deletes the window, so no pointer to it may be kept here beyond the registration.
    window->setAttribute(Qt::WA_DeleteOnClose);
    showChild(window, !info.ApplicationOwned);
    // The handler leads back into this method, where ActivateChild finds the registered window by
    // its key. It refers to the same table row as the menu item does.
    QXMain->RegisterChild(info.FormKey, window, [this, &info] { OpenProgramWindow(info); },
                          info.MenuCaption);
}

void TMainForm::showChild(QWidget *window, bool notOnTop)
{
    // Only a direct child counts, so a component belonging to something nested deeper is not taken
    // by mistake. NotTopShow is set first because ShowChild is what shows the window; a window
    // without the component is simply shown.
    if (auto *child = window->findChild<TQXChild *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->NotTopShow = notOnTop;
        child->ShowChild(ChildShowMode);
    } else {
        window->show();
    }
}

void TMainForm::openSystemWindow(const QString &formKey, const QString &caption,
                                 std::function<void()> handler)
{
    // Unlike OpenProgramWindow, this checks neither rights nor an open window of the same key and
    // hands over no bars to lock. The callers must have done those checks already.
    const TProgramWindowFactory factory = ProgramWindowFactory(formKey);
    if (!factory)
        return;
    TProgramWindowContext context;
    context.Owner = this;
    QWidget *window = factory(context);
    if (!window)
        return;
    if (window->parentWidget() != this)
        window->setParent(this, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    showChild(window, true);
    QXMain->RegisterChild(formKey, window, std::move(handler), caption);
}

bool TMainForm::runModal(const QString &formKey)
{
    const TProgramWindowFactory factory = ProgramWindowFactory(formKey);
    if (!factory)
        return false;
    TProgramWindowContext context;
    // The dialog lives for this one call: exec blocks until it is closed, and the unique_ptr
    // deletes it on return, also when an exception passes through.
    std::unique_ptr<QWidget> window(factory(context));
    if (auto *dialog = qobject_cast<QDialog *>(window.get()))
        dialog->exec();
    // True says that a window could be made, not that the user confirmed it. Only a missing
    // factory gives false.
    return true;
}

void TMainForm::UserClick()
{
    const QString key = SystemFormKey::User;
    // The test stops at the first true, so with a system window open the user sees that prompt and
    // no other window is brought forward.
    if (CanOpenChildWindow() || QXMain->ActivateChild(key))
        return;
    if (!IsAdministrator) {
        ShowPromptFor(nullptr, noRightText(QStringLiteral("人员管理")));
        return;
    }
    openSystemWindow(key, QStringLiteral("用户管理"), [this] { UserClick(); });
}

void TMainForm::PasswordChangeClick()
{
    const QString key = SystemFormKey::PasswordChange;
    if (CanOpenChildWindow() || QXMain->ActivateChild(key))
        return;
    // There is no check for a right or for an administrator, so each user can reach this window.
    openSystemWindow(key, QStringLiteral("用户口令修改"), [this] { PasswordChangeClick(); });
}

void TMainForm::BackupClick()
{
    // Stricter than UserClick: no program window at all may be open, whereas the user window can
    // open beside others.
    if (QXMain->Count() > 0) {
        ShowPromptFor(nullptr, kCloseOthers);
        return;
    }
    if (!QXMain->CheckRight(kSystemGroup, QStringLiteral("数据备份"), CurrentUserId)) {
        ShowPromptFor(nullptr, noRightText(QStringLiteral("数据备份")));
        return;
    }
    m_backup->BackupDatabase(TBackupPlace::FromProgramVariables());
}

void TMainForm::RestoreClick()
{
    if (!IsAdministrator)
        ShowPrompt(QStringLiteral("只有系统管理员才能有恢复数据库的权限"));
    if (QXMain->Count() > 0) {
        ShowPromptFor(nullptr, kCloseOthers);
        return;
    }
    if (IsAdministrator)
        m_backup->RestoreDatabase(TBackupPlace::FromProgramVariables());
}

void TMainForm::DeleteDataClick()
{
    const QString key = SystemFormKey::DeleteData;
    // With the deletion window itself open the count is above 0 but the flag is set, so the call
    // goes on to ActivateChild and brings that window forward instead of asking the user to close
    // it.
    if (QXMain->Count() > 0 && !QXMain->SystemWindowOpen) {
        ShowPromptFor(nullptr, kCloseOthers);
        return;
    }
    if (QXMain->ActivateChild(key))
        return;
    if (!QXMain->CheckRight(kSystemGroup, QStringLiteral("过时数据删除"), CurrentUserId)) {
        ShowPromptFor(nullptr, noRightText(QStringLiteral("过时数据删除")));
        return;
    }
    // Tested before the flag below is raised. Otherwise a window that is not registered would
    // leave the flag set with nothing to show, and CanOpenChildWindow would block the rest.
    if (!HasProgramWindow(key))
        return;
    QXMain->SystemWindowOpen = true;
    openSystemWindow(key, QStringLiteral("过时数据删除"), [this] { DeleteDataClick(); });
}

void TMainForm::DataRebuildClick()
{
    if (QXMain->Count() > 0 && !QXMain->SystemWindowOpen) {
        ShowPromptFor(nullptr, kCloseOthers);
        return;
    }
    if (!IsAdministrator) {
        ShowPromptFor(nullptr, noRightText(QStringLiteral("数据修复")));
        return;
    }
    runModal(SystemFormKey::DataRebuild);
}

void TMainForm::SetAutoIDClick()
{
    if (QXMain->Count() > 0) {
        ShowPromptFor(nullptr, kCloseOthers);
        return;
    }
    // The settings change the cost-price method of the whole company: administrators only.
    if (!IsAdministrator) {
        ShowPromptFor(nullptr, noRightText(QStringLiteral("单据编号方式和收付款设置")));
        return;
    }
    // Runs after a cancelled dialog too, which does no harm: the modes are then unchanged and the
    // same visibility is set again.
    if (runModal(SystemFormKey::SetAutoID))
        ApplyPaymentModes();
}

void TMainForm::AboutClick()
{
    // The about box is made once, at start-up, owned by this window until the program ends.
    auto *about = findChild<QDialog *>(QStringLiteral("AboutForm"), Qt::FindDirectChildrenOnly);
    // Nothing found means that the box has not been made yet. It is found again only if the
    // factory gives it the object name AboutForm and this window as parent, and its exec can then
    // be repeated on the same object.
    if (!about) {
        const TProgramWindowFactory factory = ProgramWindowFactory(SystemFormKey::About);
        if (!factory)
            return;
        TProgramWindowContext context;
        context.Owner = this;
        about = qobject_cast<QDialog *>(factory(context));
        if (!about)
            return;
    }
    about->exec();
}

void TMainForm::N35Click()
{
    TSelectImesForm form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    // Taken over for the running program and also stored, so that the choice is not limited to
    // this session.
    CurrentImeName = form.QXComboBox1->currentText();
    WriteRegString(QStringLiteral("VAZiviImes"), CurrentImeName);
}

void TMainForm::N5Click()
{
    TSelectReportForm form(this);
    form.setWindowTitle(QStringLiteral("操作选择窗口"));
    // The general dialog with two choices is relabelled for this use: the first button sets a
    // picture, the second clears it. The branches below depend on that assignment.
    form.RadioButton1->setText(QStringLiteral("设置新的窗口背景图像"));
    form.RadioButton2->setText(QStringLiteral("清除窗口背景图像"));
    if (form.exec() != QDialog::Accepted)
        return;
    if (form.RadioButton2->isChecked()) {
        QXMain->ClearBackgroundImage();
        Image1->hide();
        return;
    }
    const QString picture = QXMain->ChooseBackgroundImage();
    // No picture chosen leaves the present background as it was.
    if (picture.isEmpty())
        return;
    Image1->setPixmap(QPixmap(picture));
    Image1->show();
    update();
}

void TMainForm::N44Click()
{
    // An unset ChooseColor is treated like a cancelled dialog: the invalid colour ends the method
    // before anything is changed or stored.
    const QColor color = ChooseColor ? ChooseColor(Panel1->palette().color(QPalette::Window))
                                     : QColor();
    if (!color.isValid())
        return;
    ShowPrompt(QStringLiteral("如果有主窗口图像，只有在\"改变主窗口图像\"菜单里清除窗口背景图像，"
                              "才能看到主窗口颜色"));
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, color);
    Panel1->setPalette(pal);
    // Stored as a decimal number because FormCreate reads it back with toInt, which expects base
    // 10.
    WriteRegString2(QStringLiteral("VAZiviColor"), QString::number(ui::fromQColor(color)));
}

QWidget *CreateMainForm()
{
    // Must run before the window is built, since buildMenus enables items according to which
    // windows are registered.
    InstallProgramWindows();
    auto *form = new TMainForm;
    // The constructor cannot return a refusal, so it is asked for here. Null tells the caller that
    // there is no window to run; otherwise the caller owns the form, which is made without a
    // parent.
    if (!form->Created()) {
        delete form;
        return nullptr;
    }
    return form;
}
