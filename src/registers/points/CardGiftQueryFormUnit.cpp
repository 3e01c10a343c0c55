/*
 * Shows how many gifts clients were given, summed either by gift or by client, and leads from a
 * summary line to its single records and from a summary to a printed report. Each summary has its
 * own query, grid, order and read state, while the region chosen in the tree and the find
 * condition are shared by both. Region, find, order and radio button all end in BuildSummary,
 * which puts the SQL together and reads only when its inputs have changed. The detail window
 * reuses the same two conditions, so its records are narrowed in the same way as the summary.
 */
#include "registers/points/CardGiftQueryFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/GiftWindowsUnit.h"
#include "registers/points/SelectClientGiftShowFormUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// A static object, so the window is registered under this name during program start, before anyone
// can ask for it.
static const TProgramWindowRegistrar registrar(QStringLiteral("CardGiftQueryForm"),
                                               OwnedWindow<TCardGiftQueryForm>);

namespace {

// The region code in use while no tree node is chosen; no region condition goes with it.
const QString kRoot = QStringLiteral("G001");
// BuildReport compares the label with this prefix to see whether the find had a text. Whatever
// writes ConditionLabel must therefore start with it.
const QString kFindPrefix = QStringLiteral("查找条件：");

// The parts of one summary's SQL and its captions. The statement is put together as head, further
// conditions, group, order; head already contains WHERE, so a condition is joined on with AND.
struct TSummaryText
{
    const char *head;
    const char *group;
    const char *keyCaption; // the order captions' first item
    const char *key;        // the key of the orders
    const char *title;
    const char *report;
};
// The order of the entries matters: TextOf takes index 0 for the gift summary and 1 for the client
// summary. The join drops gifts whose client record does not exist. Clients are grouped by number
// and name, not by record, so two records that share both become one line.
const TSummaryText kTexts[] = {
    {"SELECT A.GIFT_NAME,COUNT(GIFT_NAME) AS GIFT_COUNT,SUM(A.GIFT_NUMBER) AS GIFT_NUMBER,"
     "SUM(A.GIFT_MONEY) AS GIFT_MONEY,SUM(A.GIFT_INTEGRAL) AS GIFT_INTEGRAL FROM QX_CLIENT_GIFT_TABLE A,"
     "QX_CLIENT_TABLE B WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID",
     " GROUP BY A.GIFT_NAME ", "按礼品名称排序", "A.GIFT_NAME", "礼品赠送数据统计报表", "RepSumGiftName"},
    {"SELECT B.CLIENT_ID,B.CLIENT_NAME,COUNT(GIFT_NAME) AS GIFT_COUNT,SUM(A.GIFT_NUMBER) AS GIFT_NUMBER,"
     "SUM(A.GIFT_MONEY) AS GIFT_MONEY,SUM(A.GIFT_INTEGRAL) AS GIFT_INTEGRAL FROM QX_CLIENT_GIFT_TABLE A,"
     "QX_CLIENT_TABLE B WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID",
     " GROUP BY B.CLIENT_ID,B.CLIENT_NAME ", "按客户编号排序", "B.CLIENT_ID", "客户礼品赠送数据统计报表",
     "RepSumClient"}};

const TSummaryText &TextOf(TCardGiftQueryForm::TSummary s) { return kTexts[s == TCardGiftQueryForm::TSummary::ByGift ? 0 : 1]; }

// The five orders of a summary: its key first, then by count, quantity, value and points, the
// ties broken by the key.
QString OrderOf(TCardGiftQueryForm::TSummary s, int choice)
{
    // The key keeps its table alias. Choice 2 of the client summary gives ORDER BY GIFT_COUNT
    // DESC,B.CLIENT_ID,GIFT_MONEY DESC,GIFT_INTEGRAL DESC.
    const QString key = QString::fromLatin1(TextOf(s).key);
    switch (choice) {
    case 1: return QStringLiteral(" ORDER BY ") + key + QStringLiteral(",GIFT_NUMBER DESC,GIFT_MONEY DESC,GIFT_INTEGRAL DESC");
    case 2: return QStringLiteral(" ORDER BY GIFT_COUNT DESC,") + key + QStringLiteral(",GIFT_MONEY DESC,GIFT_INTEGRAL DESC");
    case 3: return QStringLiteral(" ORDER BY GIFT_NUMBER DESC,") + key + QStringLiteral(",GIFT_MONEY DESC,GIFT_INTEGRAL DESC");
    case 4: return QStringLiteral(" ORDER BY GIFT_MONEY DESC,") + key + QStringLiteral(",GIFT_NUMBER DESC,GIFT_INTEGRAL DESC");
    case 5: return QStringLiteral(" ORDER BY GIFT_INTEGRAL DESC,") + key + QStringLiteral(",GIFT_NUMBER DESC,GIFT_MONEY DESC");
    // An unknown choice gives no ORDER BY at all, and the statement is still valid.
    default: return {};
    }
}

TFieldsData column(const char *name, const QString &caption, const char *type, const char *footer)
{
    TFieldsData f = CodeTableField(name, "", type);
    f.DisplayName = caption;
    f.FooterKind = QString::fromUtf8(footer);
    // Wrapped in QLatin1String so that the texts are compared; a bare == between two char pointers
    // would compare addresses.
    if (QLatin1String(name) == QLatin1String("GIFT_MONEY")) {
        f.LedgerMoney = true;
        f.DigitCount = 13;
    }
    return f;
}

// The last four columns must stay count, quantity, value and points, in this order, with at least
// one column before them: button_printClick places its totals by counting back from the end. The
// client captions are read at the moment of the call, so they have to be loaded before.
TFieldsDataArray SummaryFields(TCardGiftQueryForm::TSummary s)
{
    TFieldsDataArray f;
    if (s == TCardGiftQueryForm::TSummary::ByGift) {
        f.push_back(column("GIFT_NAME", u8("礼品名称"), "C", "合计:"));
    } else {
        f.push_back(column("CLIENT_ID", ClientFieldCaption(QStringLiteral("CLIENT_ID")), "C", "合计:"));
        f.push_back(column("CLIENT_NAME", ClientFieldCaption(QStringLiteral("CLIENT_NAME")), "C", "@Count"));
    }
    f.push_back(column("GIFT_COUNT", u8("赠送次数"), "N", "@Sum"));
    f.push_back(column("GIFT_NUMBER", u8("赠送数量"), "N", "@Sum"));
    f.push_back(column("GIFT_MONEY", u8("礼品价值"), "N", "@Sum"));
    f.push_back(column("GIFT_INTEGRAL", u8("消费积分"), "N", "@Sum"));
    return f;
}

} // namespace

// The find fields are those of the gift window, but that the unit price is found as a text
// with the value button (which opens nothing for it).
TFieldsDataArray GiftStatisticsFindFields()
{
    TFieldsDataArray fields = GiftFieldsData(TGiftList::Management);
    // Fields without a find type cannot be searched and are dropped. This comes before the Choices
    // are set, so that front() is the first field the find window really offers. At least one
    // field has to remain.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const TFieldsData &f) { return f.FindType.isEmpty(); }),
                 fields.end());
    fields.front().Choices = u8("已赠送;未赠送");
    for (TFieldsData &f : fields)
        if (f.FieldName == QLatin1String("GIFT_PRICE")) {
            f.FieldType = QStringLiteral("C");
            f.FindType = QStringLiteral("DT");
        }
    return fields;
}

TCardGiftQueryForm::TCardGiftQueryForm(QWidget *owner)
    : TQXAnalyzeForm(owner), QyClient(std::make_unique<TQXQuery>(this))
{
    setObjectName(QStringLiteral("CardGiftQueryForm"));
    setWindowTitle(u8("客户礼品赠送统计报表窗口"));
    SizeToMainClient();
    ComposeName = QStringLiteral("产品销售管理");
    ProgramName = QStringLiteral("客户礼品赠送统计报表");
    button_analyze->hide();
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    // Has to run before SummaryFields further down, which copies the client captions into the
    // field list.
    LoadGiftClientCaptions();

    QyClient->SetName(QStringLiteral("QyClient"));
    QyClient->SqlType = SqlDialect;
    // The query and its data source refer to each other, so the source is made from the query
    // first and then handed back to it.
    DSClient = std::make_unique<TQXDataSource>(this, QyClient.get());
    QyClient->QXDS = DSClient.get();
    QXChild->AddDataSet(QyClient.get());
    QXChild->AddDataSource(DSClient.get());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    ClientLayout->addLayout(body, 1);
    QXTreeView = new TQXTreeView(ClientArea);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setFixedWidth(200);
    body->addWidget(QXTreeView);
    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    ConditionLabel = new QLabel(ClientArea);
    ConditionLabel->setAlignment(Qt::AlignCenter);
    right->addWidget(ConditionLabel);
    Grids = new QStackedWidget(ClientArea);
    right->addWidget(Grids, 1);
    // Makes a grid and adds it as a page of Grids. A stacked widget shows the page added first, so
    // the gift grid is on top until BuildSummary chooses.
    auto grid = [this](const char *name, TQXDataSource *source) {
        auto *g = new TQXNDBGrid(Grids);
        g->setObjectName(QString::fromLatin1(name));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->SetDataSource(source);
        Grids->addWidget(g);
        return g;
    };
    DBGridGift = grid("DBGridGift", DS.get());
    SetUpListGrid(DBGridGift, Query, QStringLiteral("CardGiftQueryForm"),
                  QStringLiteral("SYS_SHOW_CLIENT_GIFT_TABLE"));
    DBGridClient = grid("DBGridClient", DSClient.get());

    RadioGift = new QRadioButton(u8("按礼品名称汇总"), ClientArea);
    RadioClient = new QRadioButton(u8("按客户名称汇总"), ClientArea);
    RadioGift->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioGift);
    group->addButton(RadioClient);
    // clicked comes from the user and not from setChecked, so BuildSummary can set the radio
    // buttons without being called again through them.
    connect(RadioGift, &QRadioButton::clicked, ui::handled(RadioGift, [this] { BuildSummary(TSummary::ByGift); }));
    connect(RadioClient, &QRadioButton::clicked, ui::handled(RadioClient, [this] {
        // The client summary asks for its order when it is first chosen. If the user cancels, the
        // order stays empty, the summary is read without ORDER BY, and the next click asks again.
        if (m_client.order.isEmpty())
            AskOrder(TSummary::ByClient);
        BuildSummary(TSummary::ByClient);
    }));
    auto *radios = new QHBoxLayout;
    radios->addStretch(1);
    radios->addWidget(RadioGift);
    radios->addWidget(RadioClient);
    radios->addStretch(1);
    right->addLayout(radios);
    Button_Detail = new QPushButton(u8("赠送明细资料"), ClientArea);
    Button_Detail->setObjectName(QStringLiteral("Button_Detail"));
    connect(Button_Detail, &QPushButton::clicked, ui::handled(Button_Detail, [this] { Button_DetailClick(); }));
    auto *detail = new QHBoxLayout;
    detail->addStretch(1);
    detail->addWidget(Button_Detail);
    detail->addStretch(1);
    right->addLayout(detail);

    // Both lists are kept in the form because printing takes its export columns from them.
    GiftFields = SummaryFields(TSummary::ByGift);
    ClientFields = SummaryFields(TSummary::ByClient);
    Query->SetFieldsData(GiftFields);
    DBGridGift->SetFieldsData(GiftFields);
    QyClient->SetFieldsData(ClientFields);
    DBGridClient->SetFieldsData(ClientFields);
    // Each grid is laid out by its query: captions, footers, stored layout.
    QyClient->DBNGride = DBGridClient;

    FindFields = GiftStatisticsFindFields();
    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    SetUpGiftFind(*FindFormDialog, u8("客户礼品赠送数据"), FindFields);

    // The tree calls back on a change of node. QXTreeViewChange reads nothing until m_shown is
    // set, so filling the tree does not start a query.
    SetUpListTree(QXTreeView, u8("客户区域"), ClientRegionTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    RegionCode = kRoot;
}

// The members are destroyed after this body has run, so FormDestroy still finds the client query
// and its data source alive.
TCardGiftQueryForm::~TCardGiftQueryForm()
{
    FormDestroy();
}

TQXQuery *TCardGiftQueryForm::QueryOf(TSummary summary) const
{
    return summary == TSummary::ByGift ? Query : QyClient.get();
}

// Identifies what a summary was read for. The values are part of it because the SQL holds only
// question marks: A.GIFT_NAME = ? with the value X at the root gives G001|A.GIFT_NAME = ?|X, and
// another value gives another key. The order is not in the key, so AskOrder clears the read flag
// instead.
QString TCardGiftQueryForm::ReadKey() const
{
    return RegionCode + QLatin1Char('|') + FindCondition.sql() + QLatin1Char('|') +
           QVariant(FindCondition.values()).toStringList().join(QLatin1Char('|'));
}

// Builds the tree and selects its root while m_shown is still false, then asks for a find. If it
// is accepted, the gift summary is ordered and read; if not, the gift grid is opened empty and
// waits for a find, a region or a radio button.
void TCardGiftQueryForm::FormShow()
{
    TQXAnalyzeForm::FormShow();
    PrepareQuery(QyClient.get());
    ApplyRightsToDataSource(DSClient.get());
    QXTreeView->BuildRoot();
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        m_selected = QXTreeView->Root();
    }
    // Set only after the root is selected. Set earlier, that selection could read all the data
    // before the user has given a condition.
    m_shown = true;
    if (AskFind()) {
        AskOrder(TSummary::ByGift);
        BuildSummary(TSummary::ByGift);
        return;
    }
    // Nothing is shown until a find or a region asks for it.
    FindCondition = TSqlCondition();
    ConditionLabel->setText(kFindPrefix + u8("不显示资料"));
    Query->CloseData();
    // The condition compares GIFT_ID with the literal text GIFT_ID, which is meant to match no
    // record. The query is thus open, with its columns in place but no lines.
    Query->SetStatement(TSqlCondition(QString::fromUtf8(kTexts[0].head) +
                                      QStringLiteral(" AND A.GIFT_ID ='GIFT_ID'") +
                                      QString::fromLatin1(kTexts[0].group)));
    Query->OpenData();
    // The open query holds the empty result and not a summary, so the next BuildSummary must not
    // take it for one.
    m_gift.read = false;
}

// The label changes only when the find is accepted. The caller has to start the reading itself.
bool TCardGiftQueryForm::AskFind()
{
    QString text;
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return false;
    ConditionLabel->setText(kFindPrefix + text);
    return true;
}

// Asks for one of five orders, with the first one preset, and returns false if none was chosen.
// Nothing is read here; the order takes effect at the next BuildSummary.
bool TCardGiftQueryForm::AskOrder(TSummary summary)
{
    const int choice = SelectChoiceWithPreset(1, u8(TextOf(summary).keyCaption), u8("按赠送次数排序"),
                                              u8("按赠送数量排序"), u8("按礼品价值排序"), u8("按消费积分排序"),
                                              u8("排序选择窗口"));
    if (choice < 1)
        return false; // the summary keeps its order
    State(summary).order = OrderOf(summary, choice);
    // Without this the new order would have no effect, because ReadKey does not contain it and
    // BuildSummary would keep the old result.
    State(summary).read = false;
    return true;
}

// Brings a summary to the front and reads it if needed. Switching from gift to client and back
// with the same region and find reads nothing the second time; only the page changes.
void TCardGiftQueryForm::BuildSummary(TSummary summary)
{
    Shown = summary;
    (summary == TSummary::ByGift ? RadioGift : RadioClient)->setChecked(true);
    TState &state = State(summary);
    TQXQuery *query = QueryOf(summary);
    // Active is asked as well as the key, so a query closed since its last reading, or one that
    // failed to open, is read again.
    if (!(state.read && state.readFor == ReadKey() && query->Active())) {
        TSqlCondition where = RegionCondition.andWith(FindCondition);
        const TSummaryText &text = TextOf(summary);
        query->CloseData();
        // The placeholders are bound by position, so SQL and values both come from the same
        // combined condition. With neither region nor find, head is followed directly by the
        // grouping.
        query->SetStatement(TSqlCondition(QString::fromUtf8(text.head) +
                                              (where.isEmpty() ? QString() : QStringLiteral("  AND  ") + where.sql()) +
                                              QString::fromLatin1(text.group) + state.order,
                                          where.values()));
        query->OpenData();
        state.read = true;
        state.readFor = ReadKey();
    }
    Grids->setCurrentWidget(summary == TSummary::ByGift ? DBGridGift : DBGridClient);
}

// Turns the chosen node into RegionCode and RegionCondition and reads the shown summary again.
// Without a node the region falls back to the root with no condition, and the method returns
// without reading.
void TCardGiftQueryForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    if (!node) {
        Query->CloseData();
        m_gift.read = false;
        RegionCode = kRoot;
        RegionCondition = TSqlCondition();
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    const int level = TQXTreeView::Level(node);
    RegionCondition = TSqlCondition();
    // Level 0 is the root, which sets no condition and so includes the clients of all regions.
    if (level > 0) {
        const TSqlCondition subtree = ClientRegionLevelCondition(RegionCode, level, QStringLiteral("B"));
        // A region without a subtree condition is matched by its own code alone. Otherwise the
        // parentheses hold the OR together when the find is joined on with AND, and the region's
        // own code comes first in the values because its question mark does.
        RegionCondition = subtree.isEmpty()
                              ? TSqlCondition(QStringLiteral(" B.CLIENT_REGION_ID = ? "), {RegionCode})
                              : TSqlCondition(QStringLiteral(" (B.CLIENT_REGION_ID = ? OR ") + subtree.sql() +
                                                  QStringLiteral(") "),
                                              QVariantList{RegionCode} + subtree.values());
    }
    if (m_shown)
        BuildSummary(Shown);
}

// A cancelled find leaves the data as it is.
void TCardGiftQueryForm::button_findClick(QObject *)
{
    if (!AskFind())
        return;
    // The gift summary asks for its order after each find, the client summary only while it has
    // none.
    if (Shown == TSummary::ByGift || m_client.order.isEmpty())
        AskOrder(Shown);
    // Both flags are cleared, so even an unchanged find fetches fresh data, and the hidden summary
    // is read again when it is next chosen.
    m_gift.read = m_client.read = false;
    BuildSummary(Shown);
}

void TCardGiftQueryForm::Button_DetailClick()
{
    TQXQuery *query = QueryOf(Shown);
    // The detail needs a current line to take its values from, so a closed, empty or non-browsing
    // query ends here.
    if (!query->Active() || query->IsEmpty() || query->State() != dsBrowse)
        return;
    // Lives until the method returns, so it also covers the time the detail window is open.
    const ui::TDisabledWhile held(Button_Detail);
    // Made at the first use and kept for later ones, so the title and SQL have to be set anew each
    // time.
    if (!DetailForm)
        DetailForm = std::make_unique<TSelectClientGiftShowForm>(this);
    TSqlCondition line;
    auto value = [query](const char *f) { return query->FieldByName(QString::fromLatin1(f))->AsString(); };
    if (Shown == TSummary::ByGift) {
        line = TSqlCondition(QStringLiteral("A.GIFT_NAME = ?"), {value("GIFT_NAME")});
        DetailForm->DetailTitle = u8("礼品名称:") + value("GIFT_NAME");
    } else {
        // Number and name together are what the client summary groups by, so both are needed to
        // find the records of one line.
        line = TSqlCondition(QStringLiteral("B.CLIENT_ID = ? AND B.CLIENT_NAME = ?"),
                             {value("CLIENT_ID"), value("CLIENT_NAME")});
        DetailForm->DetailTitle = u8("客户编号:") + value("CLIENT_ID") + QStringLiteral("  ") + u8("客户名称:") +
                                  value("CLIENT_NAME");
    }
    // Never empty, since line is always part of it. That is why the statement below can end its
    // fixed part with AND.
    const TSqlCondition where = RegionCondition.andWith(FindCondition).andWith(line);
    DetailForm->DetailSql = TSqlCondition(
        QStringLiteral("SELECT A.*,B.CLIENT_ID,B.CLIENT_NAME FROM QX_CLIENT_GIFT_TABLE A,QX_CLIENT_TABLE B "
                       "WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID AND ") +
            where.sql() + QStringLiteral(" ORDER BY A.GIFT_DATE,A.GIFT_ID"),
        where.values());
    // Comes after DetailTitle and DetailSql are set and before exec, which returns only when the
    // window is closed.
    DetailForm->ShowGiftDetails();
    ForceFocus(DetailForm.get());
    DetailForm->exec();
}

// Builds a new report and source for the summary and keeps both in the form, because the report
// goes on reading from the source. The returned reference is valid until the next call for the
// same summary.
report::Report &TCardGiftQueryForm::BuildReport(TSummary summary)
{
    const TSummaryText &text = TextOf(summary);
    auto &rep = summary == TSummary::ByGift ? RepSumGiftName : RepSumClient;
    auto &source = summary == TSummary::ByGift ? GiftSource : ClientSource;
    // The report is replaced before the source, so the old report is gone before the data it was
    // built on.
    rep = std::make_unique<report::Report>(QString::fromLatin1(text.report));
    source = std::make_unique<report::DataSetSource>(QueryOf(summary));
    TListReportLayout layout;
    layout.heading = CurrentCompanyName;
    layout.title = u8(text.title);
    layout.titleSize = 14;
    // The condition line is left out when the find was for all data.
    const QString condition = ConditionLabel->text();
    // A find for all data has an empty text, so the label then equals the bare prefix and no
    // subtitle is printed.
    layout.subtitle = condition == kFindPrefix ? QString() : condition;
    layout.numberWidth = 14;
    layout.linesPerPage = 34;
    layout.footer = TListReportFooter::CountPageDate;
    layout.rowLines = true;
    layout.frame = true;
    layout.totalCaption = u8("合计：");
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignTop;
    if (summary == TSummary::ByGift) {
        layout.columns.push_back({u8("礼品名称"), QStringLiteral("GIFT_NAME"), 0.36});
    } else {
        // The headings of the report are fixed texts and do not follow ClientFieldCaption as the
        // grid and the export do.
        layout.columns.push_back({u8("会员编号"), QStringLiteral("CLIENT_ID"), 0.17});
        // A long name breaks every 32 bytes into a taller box in a smaller font.
        using report::fromPixels;
        layout.columns.push_back({u8("会员名称"), QStringLiteral("CLIENT_NAME"), 0.27, Qt::AlignLeft | Qt::AlignTop,
                                  false, 32, {fromPixels(8), fromPixels(14), 9}, {fromPixels(1), fromPixels(22), 8}});
    }
    // The given shares add up to 0.84 by gift (0.36 + 3 × 0.16) and 0.86 by client (0.17 + 0.27 +
    // 3 × 0.14). That leaves 0.16 or 0.14 for the points column, whose own share is 0.
    const qreal share = summary == TSummary::ByGift ? 0.16 : 0.14;
    layout.columns.push_back({u8("赠送次数"), QStringLiteral("GIFT_COUNT"), share, number, true});
    layout.columns.push_back({u8("赠送数量"), QStringLiteral("GIFT_NUMBER"), share, number, true});
    layout.columns.push_back({u8("礼品价值"), QStringLiteral("GIFT_MONEY"), share, number, true});
    layout.columns.push_back({u8("会员积分"), QStringLiteral("GIFT_INTEGRAL"), 0, number, true});
    BuildListReport(*rep, source.get(), layout);
    return *rep;
}

// Previews the shown summary and adds a line of totals for the exported sheet. Without the print
// right, or with nothing to print, it does nothing.
void TCardGiftQueryForm::button_printClick(QObject *)
{
    TQXQuery *query = QueryOf(Shown);
    if (!Rights.Print || !query->Active() || query->IsEmpty())
        return;
    report::Report &rep = BuildReport(Shown);
    const TFieldsDataArray &fields = Shown == TSummary::ByGift ? GiftFields : ClientFields;
    TListReportExport exp;
    exp.data = query;
    exp.name = u8(TextOf(Shown).title);
    exp.numbered = true;
    exp.storedMargins = true;
    // The columns follow the field list, and the footer below is laid out by the same list, so the
    // totals stand under the right columns.
    for (const TFieldsData &f : fields)
        exp.columns.push_back({f.FieldName, QString(), f.DisplayName});
    TPrevForm *preview = PreviewListReport(this, rep, exp);
    // The sheet ends with the totals under their columns, "合计：" before them.
    double totals[4] = {0, 0, 0, 0};
    const char *const summed[4] = {"GIFT_COUNT", "GIFT_NUMBER", "GIFT_MONEY", "GIFT_INTEGRAL"};
    // The totals need a pass over the whole query. The bookmark brings the user's line back, and
    // the controls are off meanwhile so that the grid does not move along; they are switched on
    // again only after the return.
    const TBookmark at = query->GetBookmark();
    query->DisableControls();
    for (query->First(); !query->Eof(); query->Next())
        for (int i = 0; i < 4; ++i)
            totals[i] += StrToMoney(query->FieldByName(QString::fromLatin1(summed[i]))->AsString());
    query->GotoBookmark(at);
    query->EnableControls();
    TExcelFieldArray footer(fields.size());
    // The fifth place from the end is the one just before the four totals: index 0 of the 5 gift
    // fields, index 1 of the 6 client fields.
    footer[fields.size() - 5].FieldName = u8("合计：");
    // summed and totals share their index with the last four fields, so i = 0 is the count and i =
    // 3 the points.
    for (int i = 0; i < 4; ++i)
        footer[fields.size() - 4 + size_t(i)].FieldName = FormatMoney(totals[i], 10, false);
    preview->ExcelFooter = footer;
}
