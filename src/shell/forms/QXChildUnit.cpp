#include "shell/forms/QXChildUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "platform/data/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "shell/forms/WindowPlacementUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <cmath>
#include <utility>

namespace {

qint64 g_nextHandle = 1;

// The key press or close a window's filter handled last, and where: kept only until the next
// call of any window's filter. Each window's filter is one of the application's event
// filters, which Qt calls by their place in a list; a window made while a handler runs (a
// modal window) puts its filter at the front of that list, so the filter that ran the handler
// stands one place further on and is called again, at once, with the same event. Recognised
// by this, a key or a close runs its handler once.
struct TJustHandled
{
    const QObject *filter = nullptr;
    const QEvent *event = nullptr;
    const QObject *at = nullptr;
};
TJustHandled g_justHandled;

bool IsYes(const QVariant &v)
{
    return v.isValid() && v.toString() == QStringLiteral("是");
}

bool IsMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

bool IsGrid(const QWidget *w)
{
    return qobject_cast<const TQXNDBGrid *>(w) || qobject_cast<const TQXDBGrid *>(w);
}

// The control whose OnSelect handler Enter raises, or nullptr.
TSelectEvent *SelectHandler(QWidget *w)
{
    if (auto *e = qobject_cast<TQXLineEditBase *>(w))
        return e->OnSelect ? &e->OnSelect : nullptr;
    if (auto *m = qobject_cast<TQXMEdit *>(w))
        return m->OnSelect ? &m->OnSelect : nullptr;
    return nullptr;
}

// The language font; with `keepSize` the control's own size stays.
void SetLanguageFont(QWidget *w, const QString &language, bool keepSize)
{
    QFont font = LanguageFont(language);
    if (keepSize) {
        const QFont own = w->font();
        if (own.pointSizeF() > 0)
            font.setPointSizeF(own.pointSizeF());
        else if (own.pixelSize() > 0)
            font.setPixelSize(own.pixelSize());
    }
    w->setFont(font);
}

void SetTriple(qxcontrols::TFocusColors *c, ui::TColor focus, ui::TColor leave, ui::TColor color)
{
    c->SetColorOnFocus(focus);
    c->SetColorBeforeFocus(leave);
    c->SetColor(color);
}

} // namespace

QFont LanguageFont(const QString &language)
{
    if (language == QStringLiteral("GB"))
        return QFont(QStringLiteral("宋体"), 9);
    return QFont(QStringLiteral("新細明體"), 10);
}

// ---- TQXFormMessages ----------------------------------------------------------------------------

TQXFormMessages &TQXFormMessages::instance()
{
    static TQXFormMessages messages;
    return messages;
}

void TQXFormMessages::Post(int kind, qint64 handle, QWidget *form)
{
    QPointer<QWidget> window(form);
    QMetaObject::invokeMethod(
        this,
        [this, kind, handle, window] {
            switch (kind) {
            case Hide: emit TQXHideFormMessage(handle, window.data()); break;
            case Show: emit TQXShowFormMessage(handle, window.data()); break;
            default: emit TQXCloseFormMessage(handle, window.data()); break;
            }
        },
        Qt::QueuedConnection);
}

// ---- TQXChild -------------------------------------------------------------------------------------

TQXChild::TQXChild(QWidget *owner) : QObject(nullptr), m_owner(owner)
{
    if (owner) {
        if (!owner->findChildren<TQXChild *>(Qt::FindDirectChildrenOnly).isEmpty())
            throw EInvalidOperation(QStringLiteral("TQXChild控件只能有一个"));
        setParent(owner);
    }
}

TQXChild::~TQXChild()
{
    if (m_setup)
        qApp->removeEventFilter(this);
}

const QStringList &TQXChild::RightColumns()
{
    static const QStringList columns{
        QStringLiteral("ADD_RIGHT"),   QStringLiteral("EDIT_RIGHT"),
        QStringLiteral("DElETE_RIGHT"), QStringLiteral("BROWSE_RIGHT"),
        QStringLiteral("PRINT_RIGHT"), QStringLiteral("VERIFY_RIGHT"),
        QStringLiteral("CURRENCY_RIGHT")};
    return columns;
}

void TQXChild::AddDataSet(TDataSet *dataSet)
{
    if (dataSet && std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void TQXChild::AddDataSource(TQXDataSource *dataSource)
{
    if (dataSource && std::find(m_dataSources.begin(), m_dataSources.end(), dataSource) ==
                          m_dataSources.end())
        m_dataSources.push_back(dataSource);
}

void TQXChild::Setup()
{
    if (!m_owner || m_setup)
        return;
    m_setup = true;
    FormHandle = g_nextHandle++;
    // Key preview: the window sees every key of its controls before they do.
    qApp->installEventFilter(this);
    InstallWindowPlacement();
    ApplyLook(m_owner);
}

void TQXChild::ApplyLook(QWidget *form)
{
    if (!form)
        return;
    for (TDataSet *ds : m_dataSets) {
        if (auto *q = dynamic_cast<TQXQuery *>(ds)) {
            q->SqlType = SqlType;
            q->ColorOnFocus = Color;
        }
    }
    for (TQXDataSource *src : m_dataSources) {
        src->BrowseColor = Color;
        src->EditColor = EditColor;
    }
    const auto widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const int t = ui::tag(w);
        if (auto *g = qobject_cast<TQXDBGrid *>(w)) {
            g->SetColorOnFocus(Color);
            g->SetColor(Color);
            g->viewport()->setCursor(Qt::PointingHandCursor);
            if (t == 100)
                g->setSelectionBehavior(QAbstractItemView::SelectRows);
            SetLanguageFont(g, Language, false);
            continue;
        }
        if (auto *g = qobject_cast<TQXNDBGrid *>(w)) {
            g->ColorOnFocus = Color;
            // A grid the window has coloured keeps its colour; the look runs again at show.
            g->SetLookColor(Color);
            g->viewport()->setCursor(Qt::PointingHandCursor);
            if (t != 100)
                SetLanguageFont(g, Language, false);
            continue;
        }
        if (auto *tv = qobject_cast<TQXTreeView *>(w)) {
            // A tree the window has coloured keeps its colour.
            tv->SetLookColor(ui::toQColor(Color));
            SetLanguageFont(tv, Language, false);
            continue;
        }
        if (qobject_cast<QLabel *>(w)) {
            if (t == 0)
                SetLanguageFont(w, Language, false);
            continue;
        }
        auto *colors = dynamic_cast<qxcontrols::TFocusColors *>(w);
        if (!colors)
            continue;
        SetTriple(colors, Color, Color, Color);
        const bool tag100Kind = qobject_cast<TQXEdit *>(w) || qobject_cast<TQXListBox *>(w) ||
                                qobject_cast<TQXComboBox *>(w) ||
                                qobject_cast<TQXComboEdit *>(w) ||
                                qobject_cast<TQXLComboEdit *>(w);
        const bool tag3Kind = qobject_cast<TQXEdit *>(w) || qobject_cast<TQXDBEdit *>(w) ||
                              qobject_cast<TQXDBMemo *>(w);
        if (t == 3 && tag3Kind)
            SetTriple(colors, LabelColor, LabelColor, LabelColor);
        if (t == 100 && tag100Kind)
            SetTriple(colors, ColorOnFocus, EditColor, EditColor);
        if (qobject_cast<TQXDBMemo *>(w)) {
            if (t != 10)
                SetLanguageFont(w, Language, false);
        } else {
            const bool sizeKept = t == 10 && (qobject_cast<TQXLineEditBase *>(w) != nullptr);
            SetLanguageFont(w, Language, sizeKept);
            if (auto *l = qobject_cast<TQXLCustomComboEdit *>(w))
                l->SetButtonFont(sizeKept ? l->ButtonFont() : LanguageFont(Language));
        }
    }
}

// ---- rights ---------------------------------------------------------------------------------------

TRightData WindowRights(TRightData rights)
{
    rights.Edit = rights.Delete = rights.Add;
    return rights;
}

TRightData TQXChild::GetWindowRights(const QString &composeName, const QString &programName,
                                     const QString &userId) const
{
    return WindowRights(GetRights(composeName, programName, userId));
}

TRightData TQXChild::GetRights(const QString &composeName, const QString &programName,
                               const QString &userId) const
{
    TRightData r;
    const int composeId = int(GetSqlNumber(
        DataBaseName, QStringLiteral("SELECT COMPOSE_ID FROM SYS_COMPOSE_TABLE WHERE COMPOSE_NAME = ?"),
        {composeName}));
    if (composeId == 0) {
        ShowPrompt(composeName + QStringLiteral("程序组找不到"));
        return r;
    }
    const int programId = int(GetSqlNumber(
        DataBaseName,
        QStringLiteral("SELECT PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ? AND "
                       "COMPOSE_ID = ?"),
        {programName, composeId}));
    if (programId == 0) {
        ShowPrompt(programName + QStringLiteral("程序找不到"));
        return r;
    }
    const QVariant row = GetSqlRow(
        DataBaseName,
        QStringLiteral("SELECT ADD_RIGHT, EDIT_RIGHT, DELETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, "
                       "VERIFY_RIGHT, CURRENCY_RIGHT FROM SYS_RIGHT_TABLE WHERE COMPOSE_ID = ? "
                       "AND PROGRAM_ID = ? AND USE_ID = ?"),
        {composeId, programId, userId});
    if (!row.isValid() || row.typeId() != QMetaType::QVariantList)
        return r;
    const QVariantList v = row.toList();
    r.Add = IsYes(v.value(0));
    r.Edit = IsYes(v.value(1));
    r.Delete = IsYes(v.value(2));
    r.Browse = IsYes(v.value(3));
    r.Print = IsYes(v.value(4));
    r.Verify = IsYes(v.value(5));
    r.Currency = IsYes(v.value(6));
    r.Found = true;
    return r;
}

QString TQXChild::GetRight(const QString &userId, int composeId, int programId,
                           int rightIndex) const
{
    QString result = QStringLiteral("否");
    if (rightIndex < 0 || rightIndex >= RightColumns().size())
        return result;
    const QVariant v = GetSqlRowFmt(
        DataBaseName,
        "SELECT %s FROM SYS_RIGHT_TABLE WHERE USE_ID = ? AND COMPOSE_ID = ? AND PROGRAM_ID = ?",
        {SqlName(RightColumns()[rightIndex])}, {userId, composeId, programId});
    if (v.isValid() && !v.toString().isEmpty())
        result = v.toString();
    return result;
}

bool TQXChild::SetRight(const QString &userId, int composeId, int programId,
                        const QString &value, int rightIndex)
{
    if (DataBaseName.isEmpty()) {
        ShowPrompt(QStringLiteral("DataBaseName必须有一个值"));
        return false;
    }
    if (rightIndex < 0 || rightIndex >= RightColumns().size())
        return false;
    const SqlName column(RightColumns()[rightIndex]);
    const QVariantList key{userId, composeId, programId};
    const QVariant found = GetSqlRow(
        DataBaseName,
        QStringLiteral("SELECT USE_ID FROM SYS_RIGHT_TABLE WHERE USE_ID = ? AND COMPOSE_ID = ? "
                       "AND PROGRAM_ID = ?"),
        key);
    // An engine error passes on: a right that was not stored never looks stored.
    db::Statement st = db::Database::instance().prepare(
        found.isValid()
            ? FormatSql("UPDATE SYS_RIGHT_TABLE SET %s = ? WHERE USE_ID = ? AND COMPOSE_ID = ? "
                        "AND PROGRAM_ID = ?",
                        {column})
            : FormatSql("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, %s) "
                        "VALUES (?, ?, ?, ?)",
                        {column}));
    st.bindValues(found.isValid() ? QVariantList{value} + key : key + QVariantList{value});
    st.exec();
    return true;
}

// ---- placing --------------------------------------------------------------------------------------

QPoint TQXChild::ChildPosition(int mainHeight, int mainClientWidth, int height, int width)
{
    // Halves to even, as the rounding of the original arithmetic does.
    int top = int(std::nearbyint((mainHeight - height) / 2.0 + 5));
    if (top > 90)
        top = 90;
    int left = int(std::nearbyint((mainClientWidth - width) / 2.0 - 1));
    if (left < 2)
        left = 2;
    return QPoint(left, top);
}

QWidget *TQXChild::MainWindow() const
{
    if (!m_owner)
        return nullptr;
    if (QWidget *p = m_owner->parentWidget())
        return p->window();
    // A window the application owns (the ledger) is placed over the program's main window
    // all the same.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != m_owner && w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

qint64 TQXChild::ShowChild(int mode)
{
    try {
        ShowMode = mode;
        QWidget *form = m_owner;
        if (!form)
            throw Exception(QStringLiteral("no window"));
        PostMessage(TQXFormMessages::Show);
        if (!form->isVisible()) {
            const bool onTop = form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (mode != 1 && !NotTopShow && !onTop)
                form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            form->show();
        }
        // The place from the size the window has once shown: before its first show its layout
        // has not yet given it its size.
        QWidget *main = MainWindow();
        const int mainHeight = main ? main->frameGeometry().height() : MainClientHeight;
        const int mainWidth = main ? main->width() : MainClientWidth;
        const QPoint pos = ChildPosition(mainHeight, mainWidth, form->height(), form->width());
        // Inside the screen's available area (a Tag 10 window at its top left corner).
        form->move(InsideScreen(form, ui::tag(form) == 10 ? QPoint(-4, -4) : pos));
        return FormHandle;
    } catch (const std::exception &) {
        PostMessage(TQXFormMessages::Close);
        return 0;
    }
}

void TQXChild::ShowMainBars()
{
    QWidget *main = MainWindow();
    if (!main)
        return;
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        bar->setVisible(true);
    if (QWidget *panel = main->findChild<QWidget *>(QStringLiteral("MainPanel")))
        panel->setVisible(true);
}

void TQXChild::PostMessage(int kind)
{
    if (FormHandle == -1)
        return;
    TQXFormMessages::instance().Post(kind, FormHandle, m_owner);
}

// ---- hooks ----------------------------------------------------------------------------------------

bool TQXChild::FormKeyDownHook(QKeyEvent *key)
{
    bool taken = false;
    if (EnterMove && Options != 0 && m_owner) {
        QWidget *active = QApplication::focusWidget();
        if (active && active->window() != m_owner->window())
            active = nullptr;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                  Qt::MetaModifier));
        if (active && plain) {
            if ((key->key() == Qt::Key_Down && (Options & moUpDn)) ||
                (enter && (Options & moEnter))) {
                bool stay = false;
                if (key->key() == Qt::Key_Down) {
                    stay = IsGrid(active) || IsMemo(active);
                } else {
                    if (TSelectEvent *select = SelectHandler(active)) {
                        bool keep = false;
                        (*select)(active, keep);
                        stay = keep;
                    }
                    if (!stay)
                        stay = qobject_cast<TQXDBMemo *>(active) != nullptr;
                }
                if (!stay)
                    taken = ui::moveFocus(active, ui::FocusMove::Next);
            } else if (key->key() == Qt::Key_Up && (Options & moUpDn)) {
                if (!IsGrid(active) && !IsMemo(active))
                    taken = ui::moveFocus(active, ui::FocusMove::Previous);
            }
        }
    }
    if (OnKeyDown)
        OnKeyDown(m_owner, key);
    return taken;
}

void TQXChild::FormCloseQueryHook(bool &canClose)
{
    for (TDataSet *ds : m_dataSets) {
        canClose = true;
        const TDataSetState state = ds->State();
        if (ds->Tag() == 0 && (state == dsEdit || state == dsInsert)) {
            ShowPrompt(QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
            canClose = false;
            return;
        }
    }
    if (OnCloseQuery)
        OnCloseQuery(m_owner, canClose);
    if (canClose && FormHandle != -1) {
        PostMessage(TQXFormMessages::Close);
        FormHandle = -1;
    }
}

void TQXChild::FormDestroyHook()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The window's handlers on its data sources call into the window, whose own parts may be
    // gone already (the clean-up runs from the destructor of a base class): they are dropped
    // before the data sets close, which would tell them the state change.
    std::vector<TDataSource *> sources(m_dataSources.begin(), m_dataSources.end());
    for (TDataSet *ds : m_dataSets)
        for (TDataSource *source : ds->DataSources())
            if (auto *own = dynamic_cast<TQXDataSource *>(source);
                own && m_owner && (own->Owner() == m_owner || m_owner->isAncestorOf(own->Owner())))
                sources.push_back(source);
    for (TDataSource *source : sources) {
        source->OnStateChange = nullptr;
        source->OnDataChange = nullptr;
        source->OnUpdateData = nullptr;
    }
    for (TDataSet *ds : m_dataSets) {
        try {
            ds->Close();
        } catch (const std::exception &e) {
            ui::Application::handleException(m_owner, e);
        }
    }
    if (m_owner) {
        for (TQXNDBGrid *grid : m_owner->findChildren<TQXNDBGrid *>()) {
            try {
                grid->SaveLayout();
            } catch (const std::exception &e) {
                ui::Application::handleException(m_owner, e);
            }
        }
    }
    if (OnDestroy)
        OnDestroy(m_owner);
}

void TQXChild::FormShowHook()
{
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window's own controls exist by now (they are made after the base creation).
    ApplyLook(m_owner);
    if (OnShow)
        OnShow(m_owner);
}

void TQXChild::StateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool minimised = newState & Qt::WindowMinimized;
    const bool wasMinimised = oldState & Qt::WindowMinimized;
    const bool maximised = (newState & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized);
    const bool restored = !minimised && (wasMinimised || (oldState & Qt::WindowMaximized)) &&
                          !(newState & Qt::WindowMaximized);
    if (restored && RestoreTop != 0 && m_owner)
        m_owner->move(m_owner->x(), RestoreTop);
    if (FormHandle == -1)
        return;
    if (minimised && !wasMinimised) {
        if (MainMenuChange)
            ShowMainBars();
        PostMessage(TQXFormMessages::Hide);
    } else if (maximised || restored) {
        PostMessage(TQXFormMessages::Show);
    }
}

bool TQXChild::eventFilter(QObject *watched, QEvent *event)
{
    const TJustHandled last = std::exchange(g_justHandled, TJustHandled{});
    if (!m_owner)
        return false;
    if (last.filter == this && last.event == event && last.at == watched)
        return false; // the same delivery again: its handler has run
    // The window's handlers run here; what they raise goes to the application exception
    // handler without unwinding through Qt's event delivery. A key or close whose handler
    // raised is taken (a close so refused).
    try {
        return FilterEvent(watched, event);
    } catch (const std::exception &e) {
        ui::Application::handleException(m_owner, e);
    } catch (...) {
        ui::Application::handleException(m_owner, Exception(QStringLiteral("Unknown exception")));
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return event->type() == QEvent::KeyPress;
}

bool TQXChild::FilterEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Seen once per key: at the control that has the focus (or the window itself).
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_owner.data())
            return false;
        // A key its control ignores travels on to the control's parents; the handler may
        // have moved the focus meanwhile (a modal window came and went), so the key is
        // known by its first widget and not taken again on the way up.
        if (event == m_keyEvent && m_keyReceiver && w != m_keyReceiver &&
            w->isAncestorOf(m_keyReceiver))
            return false;
        QWidget *focus = QApplication::focusWidget();
        if (focus ? w != focus : w != m_owner.data())
            return false;
        m_keyEvent = event;
        m_keyReceiver = w;
        const bool taken = FormKeyDownHook(static_cast<QKeyEvent *>(event));
        g_justHandled = {this, event, w};
        return taken;
    }
    case QEvent::KeyRelease: {
        // Only the release of this window's own key ends it: a key released in a window over
        // this one (a dialog its key opened) leaves the key still on its way up here known.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == m_owner.data())
            m_keyEvent = nullptr;
        return false;
    }
    case QEvent::Close:
        if (watched == m_owner.data()) {
            bool canClose = true;
            FormCloseQueryHook(canClose);
            g_justHandled = {this, event, watched};
            if (!canClose) {
                event->ignore();
                return true;
            }
        }
        return false;
    case QEvent::Show:
        if (watched == m_owner.data())
            FormShowHook();
        return false;
    case QEvent::WindowStateChange:
        if (watched == m_owner.data())
            StateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState(),
                         m_owner->windowState());
        return false;
    default:
        return false;
    }
}
