#pragma once
#include <QColor>
#include <QMargins>
#include <QString>
#include <Qt>
#include <functional>
#include <utility>
#include <vector>

class QPushButton;
class QWidget;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSqlCondition;
struct TCellAttr;
struct TGridDrawState;

// What every list window does alike with its grid: the current user's stored column layout
// under `formName` in `layoutTable`, the query laying its columns out through the grid, and the
// right mouse button offering the default columns back. Without a query (a data set the window
// fills itself) the window lays the grid out.
void SetUpListGrid(TQXNDBGrid *grid, TQXQuery *query, const QString &formName,
                   const QString &layoutTable);

// Opens `statement` in a list's query with its grid disabled meanwhile: `opened` then lays out
// the open query's fields and the grid takes its stored columns. The grid is enabled again and
// `done` runs (the find text in the title) also when opening fails; the failure passes on.
void ReloadListGrid(TQXNDBGrid *grid, TQXQuery *query, const TSqlCondition &statement,
                    const std::function<void()> &opened, const std::function<void()> &done);

// A row's own colour in a list grid: behind the text of an unselected row (the text then in
// the window text colour), as the text colour of the selected one. An invalid colour leaves
// the cell as it is.
void PaintRowColour(TCellAttr &canvas, const TGridDrawState &state, const QColor &colour);

// How a list window's body looks; the defaults are those of the register windows (the find
// text centred over its panel less 10).
struct TListBodyStyle
{
    int TreeWidth = 220;
    Qt::Alignment TitleAlignment = Qt::AlignCenter; // empty: the label's own
    int TitleHeight = 0;               // above 0: that fixed height instead of the text's
    int TitleInset = 10;               // the title this much narrower than its panel, centred
    int TitleWidth = 0;                // above 0: that fixed width instead, centred
    bool BusyPanel = true;             // "正在处理数据......" stacked behind the grid
    bool SelectRows = false;
    QMargins StripMargins{0, 2, 0, 2}; // around the buttons of the strip
    QString StripName;                 // the object name of the buttons' panel

    // The look of the lists whose rows are selected whole: a centred title 22 pixels high and
    // no margins around the strip's buttons.
    static TListBodyStyle WholeRows(int treeWidth);
};

// The body of a list window, laid on `host`: the code tree on the left; on the right the title
// label (the find text), the grid with the busy panel behind it and, under them, a strip of
// buttons centred in its area. The widgets keep the names the windows give them (QXTreeView,
// QX3DLabel1, DBGrid1, PanelShow, Panel6).
struct TListBody
{
    TQXTreeView *Tree = nullptr;
    TQX3DLabel *Title = nullptr;
    TQXNDBGrid *Grid = nullptr;
    QWidget *Busy = nullptr;      // null without a busy panel
    QWidget *StripArea = nullptr; // the strip's whole width
    QWidget *Strip = nullptr;     // the buttons' own panel, centred in StripArea

    // A button at the end of the strip.
    QPushButton *AddButton(const QString &name, const QString &caption) const;
};
TListBody BuildListBody(QWidget *host, const TListBodyStyle &style = {});

// The busy panel: "正在处理数据......" in 隶书, bold, 35 pixels, centred on $F1E16D.
QWidget *MakeBusyPanel(QWidget *parent);
// Lays a busy panel behind `grid`, which a box layout of its parent holds: the two share the
// grid's place (and stretch), the grid in front. Returns the panel for WhileListBusy; null
// when the grid is in no box layout.
QWidget *StackBusyPanel(QWidget *grid);
// A body's strip (TListBody::Strip) with its buttons at fixed lefts and `top`, each `width`
// wide, in place of their row: the strip becomes `stripWidth` wide (0: the first left, the
// buttons and as much again on the right) and stays centred in its area. Its other buttons are
// hidden.
void PlaceStripButtons(QWidget *strip, const std::vector<std::pair<QPushButton *, int>> &lefts,
                       int top, int width, int stripWidth = 0);

// Runs `work` with the busy panel shown in place of the grid, and the grid back afterwards,
// also when `work` throws. Without a panel (null), only runs it.
void WhileListBusy(QWidget *busyPanel, const std::function<void()> &work);
