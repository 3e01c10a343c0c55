/*
 * Builds the body of a list window (tree, title, grid and button strip) and handles its reloads.
 * BuildListBody or StackBusyPanel puts the grid and a busy panel in one stacked layout, grid
 * first, and WhileListBusy relies on that order when it swaps them around a piece of work.
 * SetUpListGrid ties a grid to its query, and ReloadListGrid then runs a new statement through the
 * pair. Buttons sit in the strip's own layout until PlaceStripButtons deletes it and fixes their
 * positions by hand.
 */
#include "component/grid/ListGridUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

void SetUpListGrid(TQXNDBGrid *grid, TQXQuery *query, const QString &formName,
                   const QString &layoutTable)
{
    grid->FormName = formName;
    grid->LayoutTable = layoutTable;
    grid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    grid->UserID = CurrentUserId;
    // Without a query only the grid itself is set up; ReloadListGrid, in contrast, needs a query.
    if (query)
        query->DBNGride = grid;
    // With this policy a right click only emits the signal, so it restores the default layout
    // directly and opens no menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested,
                     ui::handled(grid, [grid] { grid->RestoreDefaultLayout(); }));
}

// The grid stays disabled while the query is closed, given its statement and reopened. `opened`
// runs inside the guarded part, so an exception from it is treated like a failed open: the grid is
// enabled again, `done` runs, and the exception goes on to the caller without ApplyColumns.
void ReloadListGrid(TQXNDBGrid *grid, TQXQuery *query, const TSqlCondition &statement,
                    const std::function<void()> &opened, const std::function<void()> &done)
{
    grid->setEnabled(false);
    try {
        query->CloseData();
        query->SetStatement(statement);
        query->OpenData();
        if (opened)
            opened();
    } catch (...) {
        grid->setEnabled(true);
        if (done)
            done();
        throw;
    }
    grid->setEnabled(true);
    // OpenData can return without an exception and still leave the query closed; the columns are
    // then left as they are.
    if (query->Active())
        grid->ApplyColumns();
    if (done)
        done();
}

// On a selected row the colour goes to the text and the brush is left alone, so the selection
// still shows. On other rows it fills the background, and the text is set to the plain window
// colour. An invalid colour changes nothing.
void PaintRowColour(TCellAttr &canvas, const TGridDrawState &state, const QColor &colour)
{
    if (!colour.isValid())
        return;
    if (state.Selected) {
        canvas.FontColor = colour;
    } else {
        canvas.Brush = colour;
        canvas.FontColor = ui::toQColor(ui::clWindowText);
    }
}

TListBodyStyle TListBodyStyle::WholeRows(int treeWidth)
{
    TListBodyStyle look;
    look.TreeWidth = treeWidth;
    look.TitleHeight = 22;
    look.SelectRows = true;
    look.StripMargins = {};
    return look;
}

TListBody BuildListBody(QWidget *host, const TListBodyStyle &style)
{
    TListBody body;
    body.Tree = new TQXTreeView(host);
    body.Tree->setObjectName(QStringLiteral("QXTreeView"));
    body.Tree->setFixedWidth(style.TreeWidth);
    auto *right = new QWidget(host);
    body.Title = new TQX3DLabel(right);
    body.Title->setObjectName(QStringLiteral("QX3DLabel1"));
    // A height of 0 leaves the label's own sizing in force.
    if (style.TitleHeight > 0) {
        body.Title->SetAutoSize(false);
        body.Title->setFixedHeight(style.TitleHeight);
    }
    if (style.TitleAlignment)
        body.Title->SetAlignment(style.TitleAlignment);

    QWidget *gridParent = right;
    QStackedLayout *stack = nullptr;
    QWidget *gridArea = nullptr;
    if (style.BusyPanel) {
        gridArea = new QWidget(right);
        stack = new QStackedLayout(gridArea);
        gridParent = gridArea;
    }
    body.Grid = new TQXNDBGrid(gridParent);
    body.Grid->setObjectName(QStringLiteral("DBGrid1"));
    if (style.SelectRows)
        body.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (stack) {
        body.Busy = MakeBusyPanel(gridArea);
        // The grid must go in before the panel: WhileListBusy takes widget 0 of the stack as the
        // one to return to.
        stack->addWidget(body.Grid);
        stack->addWidget(body.Busy);
        stack->setCurrentWidget(body.Grid);
    }

    body.StripArea = new QWidget(right);
    body.StripArea->setObjectName(QStringLiteral("Panel6"));
    body.Strip = new QWidget(body.StripArea);
    if (!style.StripName.isEmpty())
        body.Strip->setObjectName(style.StripName);
    auto *buttons = new QHBoxLayout(body.Strip);
    buttons->setContentsMargins(style.StripMargins);
    auto *stripLayout = new QHBoxLayout(body.StripArea);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the strip in the middle of its area.
    stripLayout->addStretch(1);
    stripLayout->addWidget(body.Strip);
    stripLayout->addStretch(1);

    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // A fixed title width wins over an inset. An odd inset gives its spare pixel to the right: 7
    // becomes 3 on the left and 4 on the right.
    if (style.TitleWidth > 0) {
        body.Title->setFixedWidth(style.TitleWidth);
        rightLayout->addWidget(body.Title, 0, Qt::AlignHCenter);
    } else if (style.TitleInset > 0) {
        auto *titleRow = new QHBoxLayout;
        titleRow->setContentsMargins(style.TitleInset / 2, 0, style.TitleInset - style.TitleInset / 2, 0);
        titleRow->addWidget(body.Title);
        rightLayout->addLayout(titleRow);
    } else {
        rightLayout->addWidget(body.Title);
    }
    rightLayout->addWidget(gridArea ? gridArea : static_cast<QWidget *>(body.Grid), 1);
    rightLayout->addWidget(body.StripArea);
    auto *hostLayout = new QHBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(body.Tree);
    hostLayout->addWidget(right, 1);
    return body;
}

// Needs the strip's box layout from BuildListBody, so buttons are added before PlaceStripButtons
// deletes it.
QPushButton *TListBody::AddButton(const QString &name, const QString &caption) const
{
    auto *b = new QPushButton(caption, Strip);
    b->setObjectName(name);
    static_cast<QHBoxLayout *>(Strip->layout())->addWidget(b);
    return b;
}

QWidget *MakeBusyPanel(QWidget *parent)
{
    auto *panel = new QLabel(u8("正在处理数据......"), parent);
    panel->setObjectName(QStringLiteral("PanelShow"));
    panel->setAlignment(Qt::AlignCenter);
    QFont font(u8("隶书"));
    font.setPixelSize(35);
    font.setBold(true);
    panel->setFont(font);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ui::toQColor(0xF1E16D));
    panel->setPalette(palette);
    // A label does not paint its Window colour by itself; without this the palette set above would
    // not show.
    panel->setAutoFillBackground(true);
    // Tag 100: the windows' look keeps its own font (it gives every untagged label the
    // language font).
    ui::setTag(panel, 100);
    return panel;
}

// Puts an already laid out grid into a stack at the same place. Returns null, with nothing
// changed, when the grid is not directly in a box layout; WhileListBusy accepts that null and just
// runs the work.
QWidget *StackBusyPanel(QWidget *grid)
{
    QWidget *parent = grid->parentWidget();
    auto *box = qobject_cast<QBoxLayout *>(parent->layout());
    const int index = box ? box->indexOf(grid) : -1;
    if (index < 0)
        return nullptr;
    // Read before the insertion, which moves the grid to index + 1 and gives this index to the new
    // area.
    const int stretch = box->stretch(index);
    auto *area = new QWidget(parent);
    box->insertWidget(index, area, stretch);
    box->removeWidget(grid);
    auto *stack = new QStackedLayout(area);
    grid->setParent(area);
    stack->addWidget(grid);
    QWidget *busy = MakeBusyPanel(area);
    stack->addWidget(busy);
    stack->setCurrentWidget(grid);
    return busy;
}

namespace {

// Keeps a strip of fixed size centred in its area, also where the area is narrower than it.
class TStripCentring : public QObject
{
public:
    // The strip owns this object, so the filter ends with the strip. The object name is how
    // PlaceStripButtons finds it again.
    explicit TStripCentring(QWidget *strip) : QObject(strip), m_strip(strip)
    {
        setObjectName(QStringLiteral("StripCentring"));
        strip->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            Centre();
        return QObject::eventFilter(watched, event);
    }
    void Centre()
    {
        const QWidget *area = m_strip->parentWidget();
        // An area of 300 and a strip of 201 give x = 50. An area of 100 and a strip of 140 give
        // -20, cutting both ends equally.
        m_strip->move(qRound((area->width() - m_strip->width()) / 2.0), 0);
    }

private:
    QWidget *m_strip;
};

} // namespace

// Shows just the listed buttons, at the given left positions. With no stripWidth the right margin
// mirrors the left one: lefts 10 and 100 at width 80 end at 180, so the strip is 190 wide.
void PlaceStripButtons(QWidget *strip, const std::vector<std::pair<QPushButton *, int>> &lefts,
                       int top, int width, int stripWidth)
{
    // A live layout would move the buttons back. On a later call there is none, and deleting null
    // does nothing.
    delete strip->layout();
    for (QPushButton *b : strip->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        b->hide();
    int first = 0, right = 0, height = 0;
    for (const auto &[b, left] : lefts) {
        b->setFixedWidth(width);
        b->move(left, top);
        b->show();
        // `right` still 0 marks the first button, whose left is taken as it is; a minimum with the
        // initial 0 would lose the margin.
        first = right == 0 ? left : std::min(first, left);
        right = std::max(right, left + width);
        height = std::max(height, b->sizeHint().height());
    }
    // The tallest size hint is known only after the first loop, hence a second one.
    for (const auto &entry : lefts)
        entry.first->setFixedHeight(height);
    strip->setFixedSize(stripWidth > 0 ? stripWidth : right + first, top + height + top);
    QWidget *area = strip->parentWidget();
    delete area->layout();
    area->setFixedHeight(strip->height());
    // A repeated call reuses the centring object, so the area does not collect several filters.
    // The cast rests on the object name alone.
    auto *centring = static_cast<TStripCentring *>(
        strip->findChild<QObject *>(QStringLiteral("StripCentring"), Qt::FindDirectChildrenOnly));
    if (!centring)
        centring = new TStripCentring(strip);
    // The filter acts only on later resizes, so the first placement is made here.
    centring->Centre();
}

void WhileListBusy(QWidget *busyPanel, const std::function<void()> &work)
{
    auto *stack = busyPanel ? static_cast<QStackedLayout *>(busyPanel->parentWidget()->layout())
                            : nullptr;
    if (!stack) {
        work();
        return;
    }
    QWidget *grid = stack->widget(0);
    stack->setCurrentWidget(busyPanel);
    // The grid comes back to the front on failure too, before the exception goes on.
    try {
        work();
    } catch (...) {
        stack->setCurrentWidget(grid);
        throw;
    }
    stack->setCurrentWidget(grid);
}
