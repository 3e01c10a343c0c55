// The data set of every window: status rules, hooks around the window's handlers, the save and
// delete cases, grid layout at open.
#include "Fun/QXQueryUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/SqlLexer.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/base/Exceptions.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");
constexpr int kShownLimit = 261632;

// Status-rule messages: the pieces before and after the status, without and with StatusMsg.
struct RuleText
{
    const char *before;
    const char *after;
    const char *beforeWithMsg; // after StatusMsg; null: the same text with or without it
    const char *afterWithMsg;
};

const RuleText kEditRow{"状态为： “ ", " ”  " "的记录不能编辑", nullptr, nullptr};
const RuleText kEditMasterRefused{"主档纪录状态为：  “", " ”  " "的记录不能编辑", "的状态是 “",
                                  " ” , 不能修改记录"};
const RuleText kEditMasterNotAllowed{"主档纪录状态为： “ ", " ”" "的记录不能编辑", "的状态是 “ ",
                                     " ” , 不能修改记录"};
const RuleText kDeleteRowRefused{"状态为：  “ ", " ”  " " 的记录不能删除", nullptr, nullptr};
const RuleText kDeleteRowNotAllowed{"状态为： “ ", " ”  " " 的记录不能删除", nullptr, nullptr};
const RuleText kDeleteMaster{"主档纪录状态为： “ ", " ”  " " 的记录不能删除", "的状态是 “ ",
                             " ” , 该记录不能删除"};
const RuleText kAppendMasterRefused{"主档纪录状态为：  “", " ”  " "的从档不能增加新记录",
                                    "的状态是 “", " ” , 不能增加新的记录"};
const RuleText kAppendMasterNotAllowed{"主档纪录状态为： “ ", " ”" "的从档不能增加新记录",
                                       "的状态是 “ ", " ” , 不能增加新的记录"};

QString ruleMessage(const RuleText &t, const QString &status, const QString &statusMsg)
{
    if (t.beforeWithMsg && !statusMsg.isEmpty())
        return statusMsg + u8(t.beforeWithMsg) + status + u8(t.afterWithMsg);
    return u8(t.before) + status + u8(t.after);
}

bool editingState(const TDataSet *ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// A value of a field for a bound parameter, typed by the field's type.
QVariant typedForField(const TField *field, const QString &text)
{
    switch (field->DataType()) {
    case ftInteger:
    case ftBoolean:
    case ftFloat: {
        if (text.trimmed().isEmpty())
            return QVariant();
        double v = 0;
        if (field->DataType() == ftBoolean)
            return field->AsBoolean();
        if (textformat::TryStrToFloat(text, v))
            return field->DataType() == ftInteger ? QVariant(qint64(std::llround(v)))
                                                  : QVariant(v);
        return StrToMoney(text);
    }
    case ftDate: {
        QDate d;
        if (textformat::TryStrToDate(text, d))
            return d;
        return text;
    }
    default:
        return text;
    }
}

} // namespace

const char *const TQXQuery::kChangedElsewhereEdit =
    "该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据";
const char *const TQXQuery::kChangedElsewhereDelete =
    "该记录已被其它用户修改或在其它窗口被修改,没有删除,请查看修改后的数据";
const char *const TQXQuery::kDeletedElsewhere = "该记录已被其它用户删除或在其它窗口被删除";

TSqlCondition TRowCondition::condition() const
{
    QStringList parts;
    for (const QString &c : Columns)
        parts << c + QStringLiteral(" = ?");
    return TSqlCondition(parts.join(QStringLiteral(" and ")), Values);
}

TQXQuery::TQXQuery(QWidget *owner)
    : m_owner(owner), m_internalUpdate(std::make_unique<TUpdateSQL>())
{
}

TQXQuery::~TQXQuery()
{
    m_heldGrids.reset(); // the grids may be gone already
    CloseDestroying();
}

void TQXQuery::SetTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    m_tableName = name;
    m_checkedTable.clear();
    SQL().SetText(QStringLiteral("SELECT  *  FROM  ") + name);
}

void TQXQuery::SetStatusEditValue(const QString &status)
{
    if (!m_allowed)
        m_allowed.emplace();
    m_allowed->append(status);
}

void TQXQuery::SetStatusEditEndValue(const QString &status)
{
    if (!m_refused)
        m_refused.emplace();
    m_refused->append(status);
}

// ---- status rules ---------------------------------------------------------------------------

TQXQuery::StatusVerdict TQXQuery::Verdict(QString &status) const
{
    if (!ActiveStatus || !Active() || IsEmpty())
        return StatusVerdict::Free;
    const TField *f = FindField(QStringLiteral("STATUS"));
    if (!f)
        return StatusVerdict::Free;
    status = f->AsString();
    return VerdictOf(status);
}

TQXQuery::StatusVerdict TQXQuery::VerdictOf(const QString &status) const
{
    if (status.trimmed().isEmpty())
        return StatusVerdict::Free;
    if (m_refused)
        return m_refused->contains(status) ? StatusVerdict::Refused : StatusVerdict::Free;
    if (m_allowed && !m_allowed->contains(status))
        return StatusVerdict::NotAllowed;
    return StatusVerdict::Free;
}

void TQXQuery::Refuse(const QString &message)
{
    ShowPrompt(message);
    Abort();
}

QString TQXQuery::RowRuleMessage(RuleOp op, const QString &status) const
{
    if (op == RuleOp::Edit)
        return ruleMessage(kEditRow, status, QString());
    const bool refused = m_refused && m_refused->contains(status);
    return ruleMessage(refused ? kDeleteRowRefused : kDeleteRowNotAllowed, status, QString());
}

void TQXQuery::RowRules(RuleOp op)
{
    QString s;
    if (Verdict(s) != StatusVerdict::Free)
        Refuse(RowRuleMessage(op, s));
}

bool TQXQuery::StatusGuarded() const
{
    if (!ActiveStatus || !Active() || IsEmpty() || m_tableName.isEmpty())
        return false;
    const TField *f = FindField(QStringLiteral("STATUS"));
    return f && f->FieldKind() == fkData;
}

TRowCondition TQXQuery::ShownRowCondition()
{
    BuildRowCondition(); // reads the key columns of the modify statement
    TRowCondition c;
    for (const QString &column : std::as_const(m_rowConditionColumns)) {
        const TField *f = FindField(column);
        if (!f)
            return {};
        c.Columns << SqlName(column).text();
        c.Values << f->Value();
    }
    return c;
}

bool TQXQuery::ReadStoredStatus(const TRowCondition &condition, QString &status)
{
    const TSqlCondition c = condition.condition();
    try {
        db::Statement st = db::Database::instance().prepare(
            QStringLiteral("SELECT STATUS FROM ") + CheckedTableName() + QStringLiteral(" WHERE ") + c.sql());
        st.bindValues(c.values());
        const bool found = st.step();
        if (found)
            status = st.text(0);
        st.reset();
        return found;
    } catch (const EDatabaseError &) {
        return false; // a status the table does not keep (a joined one): nothing to compare
    }
}

bool TQXQuery::StoredStatusChanged(QString &stored)
{
    if (!StatusGuarded() || (State() != dsBrowse && State() != dsEdit))
        return false;
    const TRowCondition c = ShownRowCondition();
    if (c.isEmpty())
        return false;
    if (!ReadStoredStatus(c, stored))
        return false; // gone: the write tells that
    return stored != FieldByName(QStringLiteral("STATUS"))->AsString();
}

bool TQXQuery::RereadRow()
{
    if (!Active() || IsEmpty() || State() != dsBrowse)
        return false;
    BuildRowCondition();
    QStringList keys;
    for (const QString &column : std::as_const(m_rowConditionColumns))
        if (const TField *f = FindField(column); f && f->FieldKind() == fkData)
            keys << f->FieldName();
    if (keys.isEmpty())
        return false;
    try {
        return RefreshRecord(keys.join(QLatin1Char(';')));
    } catch (const EDatabaseError &) {
        return false;
    }
}

void TQXQuery::FollowMovedRow()
{
    if (!Active() || IsEmpty() || State() != dsBrowse || m_internalUpdate->RecordKey.isEmpty())
        return;
    QStringList keys;
    for (const QString &column : std::as_const(m_internalUpdate->RecordKey)) {
        const TField *f = FindField(column);
        if (!f || f->FieldKind() != fkData)
            return;
        keys << f->FieldName();
    }
    try {
        if (RefreshRecord(keys.join(QLatin1Char(';'))))
            return;
    } catch (const EDatabaseError &) {
        return; // the list cannot read it: it stays as shown
    }
    DropCurrentRow();
}

void TQXQuery::StoredRowRule(RuleOp op)
{
    QString stored;
    if (!StoredStatusChanged(stored))
        return;
    // The list shows the row as stored, and the shown row's rule then holds; a row the list
    // cannot read again is judged by its stored status.
    if (!RereadRow() && VerdictOf(stored) != StatusVerdict::Free)
        Refuse(RowRuleMessage(op, stored));
}

bool TQXQuery::StatusWhenEditBegan(QString &status) const
{
    if (!m_oldTaken || m_oldRow != GetBookmark())
        return false;
    QVariant v;
    const TField *f = FindField(QStringLiteral("STATUS"));
    if (!SnapshotValue(f, v))
        return false;
    status = f->StringOf(v);
    return true;
}

void TQXQuery::MasterRules(RuleOp op)
{
    if (!QyMaster)
        return;
    if (op == RuleOp::Append && (!QyMaster->Active() || QyMaster->IsEmpty()))
        Refuse(u8("主数据库页面没有数据纪录，从数据页面不能有新的纪录"));
    QString s;
    const StatusVerdict v = QyMaster->Verdict(s);
    if (v == StatusVerdict::Free)
        return;
    const bool refused = v == StatusVerdict::Refused;
    switch (op) {
    case RuleOp::Edit:
        Refuse(ruleMessage(refused ? kEditMasterRefused : kEditMasterNotAllowed, s, StatusMsg));
    case RuleOp::Delete:
        Refuse(ruleMessage(kDeleteMaster, s, StatusMsg));
    case RuleOp::Append:
        Refuse(ruleMessage(refused ? kAppendMasterRefused : kAppendMasterNotAllowed, s,
                           StatusMsg));
    }
}

// ---- hooks around the window's handlers -------------------------------------------------------

void TQXQuery::InstallHooks()
{
    m_hooksInstalled = true;
    m_winBeforeInsert = std::move(BeforeInsert);
    m_winBeforeEdit = std::move(BeforeEdit);
    m_winAfterOpen = std::move(AfterOpen);
    m_winAfterScroll = std::move(AfterScroll);
    m_winBeforePost = std::move(BeforePost);
    m_winUpdateError = std::move(OnUpdateError);
    BeforeInsert = [this](TDataSet *) { HookBeforeInsert(); };
    BeforeEdit = [this](TDataSet *) { HookBeforeEdit(); };
    AfterOpen = [this](TDataSet *ds) {
        if (m_winAfterOpen)
            m_winAfterOpen(ds);
    };
    AfterScroll = [this](TDataSet *) { HookAfterScroll(); };
    BeforePost = [this](TDataSet *) { HookBeforePost(); };
    OnUpdateError = [this](TDataSet *, EDatabaseError &e, TUpdateKind kind,
                           TUpdateAction &action) { HookUpdateError(e, kind, action); };
}

void TQXQuery::HookBeforeInsert()
{
    MasterRules(RuleOp::Append);
    if (!Internal && !NewBill)
        FocusActiveControl();
    if (m_winBeforeInsert)
        m_winBeforeInsert(this);
}

void TQXQuery::HookBeforeEdit()
{
    if (Internal || NewBill) {
        SetColoring(false);
    } else {
        RowRules(RuleOp::Edit);
        MasterRules(RuleOp::Edit);
        FocusActiveControl();
    }
    if (m_checkData) {
        for (TCheckData &check : *m_checkData) {
            if (!HasField(check.KeyField) || check.SelectHead().trimmed().isEmpty())
                continue;
            for (TCheckFieldsData &c : check.Conditions) {
                if (c.FieldName.isEmpty() || c.TableField.isEmpty())
                    continue;
                if (const TField *f = FindField(c.FieldName))
                    c.OldValue = f->AsString();
            }
        }
    }
    if (m_winBeforeEdit)
        m_winBeforeEdit(this);
}

void TQXQuery::HookBeforePost()
{
    if (!RowWrittenThrough && m_winBeforePost)
        m_winBeforePost(this);
}

void TQXQuery::HookAfterScroll()
{
    if (ChildOpen.Active && ChildOpen.DetailQuery && !ChildOpen.DetailSql.isBlank()) {
        TQuery *detail = ChildOpen.DetailQuery;
        detail->Close();
        QStringList parts;
        QVariantList values;
        for (const TFieldName &link : ChildOpen.Links) {
            if (link.MasterField.isEmpty() || link.DetailField.isEmpty())
                continue;
            const TField *f = FieldByName(link.MasterField);
            const QString text = f->AsString();
            parts << SqlName(link.DetailField).text() + QStringLiteral(" = :QX_LINK_%1")
                                                            .arg(values.size() + 1);
            if (link.FieldType == QLatin1String("N"))
                values << StrToMoney(text);
            else if (link.FieldType == QLatin1String("D"))
                values << typedForField(f, text);
            else
                values << text;
        }
        detail->SQL().SetText(ChildOpen.DetailSql.text() + parts.join(QStringLiteral(" and ")));
        for (int i = 0; i < values.size(); ++i)
            detail->ParamByName(QStringLiteral("QX_LINK_%1").arg(i + 1)).SetValue(values[i]);
        detail->Open();
    }
    if (!m_opening && m_winAfterScroll)
        m_winAfterScroll(this);
}

void TQXQuery::HookUpdateError(EDatabaseError &e, TUpdateKind kind, TUpdateAction &action)
{
    if (m_winUpdateError)
        m_winUpdateError(this, e, kind, action);
    // Editing again cannot start while the cache is being written: done once it gave up.
    m_reEditPending = true;
}

void TQXQuery::ReEditAfterUpdateError()
{
    if (!m_reEditPending)
        return;
    m_reEditPending = false;
    if (Active() && !IsEmpty() && !editingState(this)) {
        NotEdit = true;
        ModifyData();
    }
}

// ---- controls, grids, data source ---------------------------------------------------------------

void TQXQuery::SetColoring(bool on)
{
    if (QXDS)
        QXDS->SetColoring(on);
}

void TQXQuery::GridsByState()
{
    // While the controls are held the grids keep their state: it is applied once, when the
    // controls come back (an import would otherwise disable and enable them at every row).
    if (ControlsDisabled()) {
        if (m_gridsPending || (!DBGride && !DBNGride))
            return;
        m_gridsPending = true;
        if (!m_heldGrids) {
            m_heldGrids = std::make_unique<TDataSource>(this);
            m_heldGrids->OnDataChange = [this](TDataSource *, TField *field) {
                if (!field && m_gridsPending && !ControlsDisabled())
                    GridsByState();
            };
        }
        return;
    }
    m_gridsPending = false;
    const bool browse = State() == dsBrowse;
    for (TQXGridReceiver *g : {DBGride, DBNGride}) {
        if (!g)
            continue;
        QWidget *w = g->GridWidget();
        if (w && ui::tag(w) != 1)
            w->setEnabled(browse);
    }
}

void TQXQuery::RecalcFooters()
{
    // While the controls are held the grid is not told of the rows: it reads its sums again
    // when they come back.
    if (!DBNGride || ControlsDisabled() || !DBNGride->FooterSumsActive() || State() != dsBrowse)
        return;
    DisableControls();
    const bool wasOpening = m_opening;
    m_opening = true;
    const TBookmark here = GetBookmark();
    try {
        DBNGride->RecalcFooterSums();
    } catch (...) {
        m_opening = wasOpening;
        EnableControls();
        throw;
    }
    if (here && BookmarkValid(here))
        GotoBookmark(here);
    m_opening = wasOpening;
    EnableControls();
}

void TQXQuery::ResetFlags()
{
    Internal = false;
    Deferred = false;
    NewBill = false;
}

void TQXQuery::FocusActiveControl()
{
    if (Internal || ActiveControl.isEmpty() || !m_owner)
        return;
    QWidget *w = m_owner->findChild<QWidget *>(ActiveControl);
    if (w && ui::tag(w) != 5)
        w->setFocus();
}

void TQXQuery::ColourActiveControl()
{
    if (ActiveControl.isEmpty() || !m_owner)
        return;
    for (QWidget *w : m_owner->findChildren<QWidget *>(ActiveControl)) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, ui::toQColor(ColorOnFocus));
            w->setPalette(p);
            return;
        }
    }
}

void TQXQuery::FocusField(QWidget *control, const QString &fieldName)
{
    if (control)
        control->setFocus();
    else if (QXDS)
        QXDS->FocusField(fieldName);
}

void TQXQuery::TakeSnapshot()
{
    // The shown row keeps its stored values while it is edited (the edit has its own buffer),
    // so one copy of them is the snapshot.
    const int row = CurrentRow();
    const TRowData *data = row >= 0 && row < ViewRowCount() ? ShownRow(row) : nullptr;
    if (data)
        m_oldRowData = QByteArray(reinterpret_cast<const char *>(data), qsizetype(data->bytes()));
    else
        m_oldRowData.clear();
    m_oldTaken = true;
    m_oldRow = GetBookmark();
}

TUpdateSQL::TOldValue TQXQuery::SnapshotOldValues() const
{
    return [this](const QString &name) -> std::optional<QVariant> {
        const TField *f = FindField(name);
        if (!f || f->FieldKind() != fkData || f->FieldNo() < 0)
            return std::nullopt;
        if (m_oldRowData.isEmpty() || !m_oldTaken || m_oldRow != GetBookmark())
            return f->OldStoredValue(); // an edit begun without ModifyData: the row as read
        const auto *row = reinterpret_cast<const TRowData *>(m_oldRowData.constData());
        if (f->FieldNo() >= row->count())
            return std::nullopt;
        return row->variant(f->FieldNo());
    };
}

namespace {

// The values the current row's stored fields hold, to give them again after the row is
// re-entered.
std::vector<std::pair<TField *, QVariant>> storedFieldValues(const TQXQuery &query)
{
    std::vector<std::pair<TField *, QVariant>> values;
    for (int i = 0; i < query.FieldCount(); ++i)
        if (TField *f = query.Fields(i); f->FieldKind() == fkData && f->FieldNo() >= 0)
            values.emplace_back(f, f->Value());
    return values;
}

} // namespace

void TQXQuery::EditAgainUnwritten()
{
    const bool unwritten = !m_writtenOverData.isEmpty() && m_writtenOverRow == GetBookmark();
    // A browsed row shows what its table holds again, so that a cancel leaves the stored
    // values; the edit takes the values the row was posted with.
    std::vector<std::pair<TField *, QVariant>> posted;
    if (unwritten && State() == dsBrowse && UpdateStatus() == usUnmodified) {
        const auto *row = reinterpret_cast<const TRowData *>(m_writtenOverData.constData());
        std::vector<QVariant> stored;
        for (int i = 0; i < row->count(); ++i)
            stored.push_back(row->variant(i));
        posted = storedFieldValues(*this);
        ReplaceCurrentRow(TRowData::fromVariants(stored));
    }
    NotEdit = true;
    ModifyData();
    for (const auto &[f, value] : posted)
        f->SetValue(value);
    if (unwritten)
        m_oldRowData = m_writtenOverData;
}

void TQXQuery::DropUnwritten()
{
    if (editingState(this))
        CancelData();
    DropCurrentRow();
}

void TQXQuery::InsertAgainUnwritten()
{
    const auto posted = storedFieldValues(*this);
    DropCurrentRow();
    // The row keeps the values it was given: none is generated anew.
    const bool internal = Internal;
    Internal = true; // the focus stays where it is
    try {
        Append();
    } catch (...) {
        Internal = internal;
        throw;
    }
    Internal = internal;
    for (const auto &[f, value] : posted)
        f->SetValue(value);
    ClearCheckOldValues();
    GridsByState();
}

bool TQXQuery::SnapshotValue(const TField *f, QVariant &value) const
{
    if (m_oldRowData.isEmpty() || !f || f->FieldKind() != fkData || f->FieldNo() < 0)
        return false;
    const auto *row = reinterpret_cast<const TRowData *>(m_oldRowData.constData());
    if (f->FieldNo() >= row->count())
        return false;
    value = f->TypedValue(row->variant(f->FieldNo()));
    return true;
}

QStringList TQXQuery::OldValues() const
{
    QStringList texts;
    if (!m_oldTaken)
        return texts;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField *f = Fields(i);
        QVariant v;
        texts << (SnapshotValue(f, v) ? f->StringOf(v) : f->AsString());
    }
    return texts;
}

// ---- open and close -----------------------------------------------------------------------------

void TQXQuery::OpenData()
{
    if (!m_hooksInstalled)
        InstallHooks();
    if (QyDetail)
        QyDetail->CloseData();
    if (!Active()) {
        DisableControls();
        m_opening = true;
        // However opening ends, the controls and the grid's width changes come back.
        auto restore = [this] {
            EnableControls();
            if (DBNGride)
                DBNGride->SetColWidthChange(true);
            m_opening = false;
        };
        try {
            ApplyStoredLayout();
            if (DBNGride)
                DBNGride->SetColWidthChange(false);
            // With a count field the query shows at most this many rows and tells the full
            // count.
            if (!CountField.isEmpty())
                SetMaxRows(kShownLimit);
            try {
                Open();
            } catch (EDatabaseError &) {
                ApplyFieldsDescriptions();
                restore();
                ShowPrompt(u8("数据库操作过程发生错误"));
                Abort();
            }
            LargeResultNotice();
            ApplyStoredOrder();
            ApplyFieldsDescriptions();
        } catch (...) {
            if (m_opening)
                restore();
            throw;
        }
        restore();
        if (DBNGride)
            DBNGride->ApplyColumns();
        else if (DBGride)
            DBGride->ApplyColumns();
    }
    if (m_winAfterScroll)
        m_winAfterScroll(this);
}

void TQXQuery::CloseData()
{
    Close();
    if (DBGride)
        DBGride->MarkNotLaidOut();
    if (DBNGride)
        DBNGride->MarkNotLaidOut();
}

namespace {

std::vector<TGridLayoutEntry> storedLayout(TQXGridReceiver *grid, bool &ordered)
{
    std::vector<TGridLayoutEntry> entries;
    ordered = false;
    if (!grid || !grid->LoadLayout(entries))
        return {};
    ordered = std::any_of(entries.begin(), entries.end(),
                          [](const TGridLayoutEntry &e) { return !e.Order.isEmpty(); });
    if (ordered)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TGridLayoutEntry &a, const TGridLayoutEntry &b) {
                             return StrToMoney(a.Order) < StrToMoney(b.Order);
                         });
    return entries;
}

} // namespace

void TQXQuery::ApplyStoredLayout()
{
    m_layoutEntries.clear();
    m_layoutOrdered = false;
    if (!DBNGride || !m_fieldsData || m_fieldsData->empty())
        return;
    bool ordered = false;
    m_layoutEntries = storedLayout(DBNGride, ordered);
    m_layoutOrdered = ordered;
    const std::vector<TGridLayoutEntry> &entries = m_layoutEntries;
    if (entries.empty())
        return;
    for (TFieldsData &d : *m_fieldsData) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const TGridLayoutEntry &e) {
            return e.FieldName.compare(d.FieldName, Qt::CaseInsensitive) == 0;
        });
        if (it == entries.end()) {
            d.Visible = false; // a described field the stored layout does not show
            continue;
        }
        if (d.Width == -1)
            continue;
        // Whole characters: a column narrower than two is hidden (10 pixels hide a field).
        const int chars = int(it->PixelWidth * 0.16);
        if (chars >= 2) {
            d.Width = chars;
        } else {
            d.Width = 0;
            if (d.FooterKind != QLatin1String("@Sum") && d.FooterKind != QLatin1String("@Count")) {
                d.Visible = false;
                DBNGride->DeleteFieldLayout(d.FieldName);
            }
        }
    }
}

// Fields exist only once the query is open, so the stored order is applied then.
void TQXQuery::ApplyStoredOrder()
{
    if (!DBNGride || !m_fieldsData || m_fieldsData->empty() || !m_layoutOrdered)
        return;
    int position = 0;
    for (const TGridLayoutEntry &e : m_layoutEntries) {
        if (TField *f = FindField(e.FieldName)) {
            if (position < FieldCount())
                f->SetIndex(position);
            ++position;
        }
    }
}

void TQXQuery::ApplyFieldsDescriptions()
{
    if (m_fieldsData && Active())
        ApplyFieldsData(*this, *m_fieldsData);
}

void ApplyFieldsData(TDataSet &set, const TFieldsDataArray &descriptions)
{
    if (set.FieldCount() < 2)
        return;
    // The first description of each name (compared without case), found by a look-up instead
    // of a walk over the descriptions for every field: a bill display reopens its lists at
    // every step. Names are ASCII, as the tables' columns are; with any other name the walk.
    auto asciiKey = [](const QString &name, QString &key) {
        bool lower = false;
        for (QChar c : name) {
            if (c.unicode() >= 0x80)
                return false;
            lower = lower || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        }
        key = lower ? name.toUpper() : name;
        return true;
    };
    QHash<QString, const TFieldsData *> byName;
    bool ascii = true;
    byName.reserve(qsizetype(descriptions.size()));
    for (const TFieldsData &x : descriptions) {
        QString key;
        if (!(ascii = asciiKey(x.FieldName, key)))
            break;
        if (!byName.contains(key))
            byName.insert(key, &x);
    }
    for (int i = 0; i < set.FieldCount(); ++i) {
        TField *f = set.Fields(i);
        const TFieldsData *d = nullptr;
        QString key;
        if (ascii && asciiKey(f->FieldName(), key)) {
            d = byName.value(key, nullptr);
        } else {
            for (const TFieldsData &x : descriptions) {
                if (x.FieldName.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    d = &x;
                    break;
                }
            }
        }
        if (!d) {
            f->SetVisible(false);
            continue;
        }
        const bool number = d->FieldType == QLatin1String("N");
        if (f->Tag() == 0) {
            if (number)
                f->SetDisplayWidth(13);
            else if (d->FieldType == QLatin1String("D"))
                f->SetDisplayWidth(10);
        }
        if (number)
            f->SetDisplayFormat(QStringLiteral("0.########"));
        f->SetDisplayLabel(d->DisplayName);
        if (d->Width > 0)
            f->SetDisplayWidth(d->Width);
        f->SetVisible(d->Visible);
        if (d->Width == -1) {
            f->SetVisible(true);
            f->SetDisplayWidth(0);
        }
    }
}

void TQXQuery::LargeResultNotice()
{
    if (CountField.isEmpty() || RecordCount() < kShownLimit)
        return;
    // The statement from its FROM up to its ORDER (both outside brackets, literals and
    // comments), counted with the query's own parameters.
    namespace sql = db::sql;
    const sql::Tokens tokens = sql::tokenize(SQL().Text());
    const std::vector<size_t> froms = sql::topLevel(
        tokens, 0, tokens.size(), [](const sql::Token &t) { return t.isWord("FROM"); });
    if (froms.empty())
        return;
    const size_t from = froms.front();
    const std::vector<size_t> orders = sql::topLevel(
        tokens, from, tokens.size(), [](const sql::Token &t) { return t.isWord("ORDER"); });
    const size_t order = orders.empty() ? tokens.size() : orders.front();
    QStringList countField; // a plain or table-qualified name
    for (const QString &part : CountField.split(QLatin1Char('.')))
        countField << SqlName(part).text();
    const QString counting = QStringLiteral("SELECT COUNT(") + countField.join(QLatin1Char('.')) +
                             QStringLiteral(") ") + sql::join(tokens, from, order);
    // The values in the order the counting statement names them: a named parameter once, at
    // its first place; each "?" marker the value of its place in the query's own text.
    int marker = 0;
    for (size_t i = 0; i < from; ++i)
        marker += tokens[i].is(QLatin1Char('?')) ? 1 : 0;
    QVariantList params;
    QStringList named;
    for (size_t i = from; i < order; ++i) {
        const sql::Token &t = tokens[i];
        if (t.is(QLatin1Char('?'))) {
            params << Values().value(marker++);
        } else if (t.kind == sql::Token::Param && t.text.startsWith(QLatin1Char(':'))
                   && !named.contains(t.text.mid(1), Qt::CaseInsensitive)) {
            named << t.text.mid(1);
            params << ParamByName(named.last()).Value();
        }
    }
    const double count = GetSqlNumber(kDatabase, counting, params);
    ShowPrompt(u8("记录总数是：") + textformat::FloatToStr(count) + QStringLiteral(",\n\r") +
               u8("实际显示记录数量是：261632。"));
}

// ---- append, modify, post, cancel, delete -------------------------------------------------------

void TQXQuery::AppendData()
{
    if (Internal || NewBill)
        SetColoring(false);
    bool generated = true;
    try {
        Append();
        ClearCheckOldValues();
        GridsByState();
        if (GenerateOnAppend) {
            // The generated values fill the row one by one: its calculated fields are worked
            // out once, after them.
            THeldCalcFields held(*this);
            generated = GenerateInsertValues();
            held.Release();
        }
    } catch (...) {
        if (editingState(this))
            CancelData();
        throw;
    }
    if (!generated)
        Abort();
}

void TQXQuery::ModifyData()
{
    if (Internal || NewBill)
        SetColoring(false);
    else if (State() == dsBrowse)
        StoredRowRule(RuleOp::Edit); // then the status rule of the edit, on the row as stored
    Edit();
    if (!Internal)
        GridsByState();
    TakeSnapshot();
    if (NotEdit) {
        NotEdit = false;
    } else if (m_editData) {
        for (const TEditData &e : *m_editData)
            FieldByName(e.FieldName)->SetAsString(e.Value);
    }
    if (!Internal && !NewBill)
        ColourActiveControl();
}

void TQXQuery::PostData()
{
    if (!editingState(this))
        return;
    Posted = false;
    RowWrittenThrough = false;
    if (Internal || NewBill)
        SetColoring(false);
    if (!Internal && !CheckBeforePost()) {
        ConfirmedCheckSql = TSqlCondition();
        Abort();
    }
    bool saved = true;
    auto finish = [this] {
        GridsByState();
        SetColoring(true);
        RecalcFooters();
        ResetFlags();
        ConfirmedCheckSql = TSqlCondition();
    };
    try {
        const bool isEdit = State() == dsEdit;
        const TRowCondition rowCondition = BuildRowCondition();
        if (CachedUpdates() && !Deferred) {
            if (!m_tableName.isEmpty() && !rowCondition.isEmpty()) {
                // An edit writes only over the row it began from, read in the transaction that
                // writes it: under a status rule over the status it began from, and, unless
                // internal, over the values it read in the columns it writes.
                std::optional<db::Transaction> guard;
                QString began, stored;
                const bool snapshot = m_oldTaken && m_oldRow == GetBookmark();
                const bool statusGuard = isEdit && StatusGuarded() && StatusWhenEditBegan(began);
                const bool rowGuard = isEdit && !Internal;
                QHash<QString, QVariant> storedRow;
                TStoredRow verdict = TStoredRow::Same;
                if (statusGuard || rowGuard)
                    guard.emplace();
                if (rowGuard)
                    verdict = m_internalUpdate->StoredRow(ukModify, SnapshotOldValues(), &storedRow);
                QString refusal;
                bool found = false; // the stored status, from the row when it was read
                if (statusGuard && storedRow.contains(QStringLiteral("STATUS"))) {
                    stored = storedRow.value(QStringLiteral("STATUS")).toString();
                    found = true;
                } else if (statusGuard && verdict != TStoredRow::Gone) {
                    found = ReadStoredStatus(rowCondition, stored);
                }
                if (found && stored != began)
                    refusal = RowRuleMessage(RuleOp::Edit, stored);
                else if (verdict == TStoredRow::Changed || verdict == TStoredRow::Moved)
                    refusal = u8(kChangedElsewhereEdit);
                if (!refusal.isEmpty()) {
                    guard->rollback();
                    CancelData();
                    if (verdict == TStoredRow::Moved)
                        FollowMovedRow();
                    else
                        RereadRow();
                    Refuse(refusal);
                }
                const QByteArray writtenOver = snapshot ? m_oldRowData : QByteArray();
                saved = WriteRowThrough(rowCondition, isEdit,
                                        rowGuard && verdict == TStoredRow::Same ? &storedRow : nullptr);
                if (saved) {
                    Posted = true;
                    Post();
                    m_writtenOverData = writtenOver;
                    m_writtenOverRow = GetBookmark();
                    CommitRecord(GetBookmark()); // this row is in its table already
                    if (guard)
                        guard->commit();
                }
            } else {
                Post();
                m_reEditPending = false;
                m_failedApplyRow = 0;
                CheckStoredRows = !Internal;
                try {
                    ApplyUpdates();
                } catch (...) {
                    ReEditAfterUpdateError();
                    if (State() == dsEdit)
                        m_failedApplyRow = GetBookmark();
                    throw;
                }
                Posted = true;
            }
        } else {
            CheckStoredRows = !Internal;
            Post();
            Posted = true;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (!saved)
        Abort();
}

void TQXQuery::CancelData()
{
    if (Deferred && WriteThrough && CachedUpdates())
        CancelUpdates();
    // Cancelling the edit a failed apply left also drops the change it left in the cache, so
    // that no later apply writes what was cancelled.
    const bool revert = m_failedApplyRow && State() == dsEdit && CachedUpdates() &&
                        GetBookmark() == m_failedApplyRow;
    m_failedApplyRow = 0;
    Cancel();
    if (revert)
        RevertRecord();
    GridsByState();
    SetColoring(true);
    RecalcFooters();
    ResetFlags();
}

void TQXQuery::DeleteDetailRows(const QString &detailKey)
{
    if (DetailTable.isEmpty())
        return;
    if (QyDetail)
        QyDetail->CloseData();
    if (KeyValue.isEmpty())
        Refuse(u8("没有KeyValue 属性"));
    bool ok = false;
    try {
        ok = ExecSqlFmt(kDatabase, "DELETE FROM %s WHERE %s = ?",
                        {SqlName::table(DetailTable), SqlName(KeyValue)}, {detailKey});
    } catch (Exception &) {
        ok = false;
    }
    if (!ok)
        Refuse(DetailDError + u8("删除过程发生错误"));
}

void TQXQuery::DeleteData()
{
    Posted = false;
    RowWrittenThrough = false;
    // The question is skipped for this one delete only, whichever way it ends: refused,
    // answered No, failed or done.
    struct ClearNoDeleteConfirm
    {
        bool &flag;
        ~ClearNoDeleteConfirm() { flag = false; }
    } clearNoDeleteConfirm{NoDeleteConfirm};
    if (!Active() || IsEmpty())
        return;
    if (!Internal && !Deferred) {
        StoredRowRule(RuleOp::Delete);
        RowRules(RuleOp::Delete);
    }
    MasterRules(RuleOp::Delete);
    if (!NoDeleteConfirm && !AskYesNo(u8("请确认是否删除")))
        Abort();
    TakeSnapshot();
    const TRowCondition rowCondition = BuildRowCondition();
    const QString detailKey = KeyValue.isEmpty() ? QString() : FieldByName(KeyValue)->AsString();

    // The row, its detail rows and the cached change go together or not at all.
    if (CachedUpdates() && !Deferred && !m_tableName.isEmpty() && !rowCondition.isEmpty()) {
        db::Transaction transaction;
        const TBookmark row = GetBookmark();
        // Only the row as the list read it is deleted, checked in the transaction: under a
        // status rule the status shown, and the values read in the columns a modify writes.
        TStoredRow verdict = TStoredRow::Same;
        QHash<QString, QVariant> storedRow;
        if (!Internal)
            verdict = m_internalUpdate->StoredRow(ukDelete, SnapshotOldValues(), &storedRow);
        QString refusal;
        if (!Internal && StatusGuarded() && verdict != TStoredRow::Gone) {
            const QString shown = FieldByName(QStringLiteral("STATUS"))->AsString();
            QString stored;
            if (storedRow.contains(QStringLiteral("STATUS")))
                stored = storedRow.value(QStringLiteral("STATUS")).toString();
            else if (!ReadStoredStatus(rowCondition, stored))
                stored = shown;
            if (stored != shown)
                refusal = RowRuleMessage(RuleOp::Delete, stored);
        }
        if (refusal.isEmpty() && (verdict == TStoredRow::Changed || verdict == TStoredRow::Moved))
            refusal = u8(kChangedElsewhereDelete);
        if (!refusal.isEmpty()) {
            transaction.rollback();
            if (verdict == TStoredRow::Moved)
                FollowMovedRow();
            else
                RereadRow();
            Refuse(refusal);
        }
        // A row another window deleted leaves the list, with nothing written.
        const bool gone = verdict == TStoredRow::Gone;
        Delete();
        try {
            if (!gone) {
                DeleteDetailRows(detailKey);
                DeleteRowThrough(rowCondition);
            }
            transaction.commit();
        } catch (...) {
            transaction.rollback();
            CancelUpdates(); // the row comes back as it is in the table
            if (BookmarkValid(row))
                GotoBookmark(row);
            throw;
        }
        CommitRecord(row); // the other rows' cached changes stay for their own save
        CancelData();
        if (gone)
            ShowPrompt(u8(kDeletedElsewhere));
    } else if (CachedUpdates() && !Deferred) {
        const TBookmark row = GetBookmark();
        CheckStoredRows = !Internal;
        try {
            db::Transaction transaction;
            Delete();
            DeleteDetailRows(detailKey);
            m_reEditPending = false;
            ApplyUpdates();
            transaction.commit();
        } catch (...) {
            // The lines went back with the transaction: the delete must not stay in the cache,
            // or a later apply would write it without them. The row comes back first, so that
            // the update-error edit is about it.
            CancelUpdates();
            if (BookmarkValid(row))
                GotoBookmark(row);
            ReEditAfterUpdateError();
            CancelData();
            throw;
        }
    } else {
        db::Transaction transaction;
        Delete();
        DeleteDetailRows(detailKey);
        transaction.commit();
    }
    ResetFlags();
    Posted = true;
}

void TQXQuery::SetBillStatus(const QString &status)
{
    if (!Active() || IsEmpty())
        return;
    // A status that another window has stored already is not written again; the row is read
    // again instead. Any other stored change is refused when the status is posted.
    QString stored;
    if (State() == dsBrowse && StoredStatusChanged(stored) && stored == status) {
        RereadRow();
        return;
    }
    Internal = true;
    try {
        ModifyData();
        FieldByName(StatusField.isEmpty() ? QStringLiteral("STATUS") : StatusField)
            ->SetAsString(status);
        FieldByName(VerifyNameField.isEmpty() ? QStringLiteral("VERIFY_NAME") : VerifyNameField)
            ->SetAsString(OperatorName);
        FieldByName(VerifyDateField.isEmpty() ? QStringLiteral("VERIFY_DATE") : VerifyDateField)
            ->SetAsString(WorkingDate);
        PostData();
    } catch (...) {
        Internal = false;
        if (editingState(this))
            CancelData();
        throw;
    }
    Internal = false;
    if (editingState(this))
        CancelData();
}
