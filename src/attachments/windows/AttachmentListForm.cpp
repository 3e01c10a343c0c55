/*
 * Shows the attachments of one owner and drives adding, editing, deleting, finding and viewing
 * them. The constructor turns the member's data into columns, SQL statements and buttons. The
 * opener then sets owner key, headings and rights, and showing the window prepares the values for
 * new and edited rows, recovers leftover copies and opens the list. The store window edits the
 * list's own query, so both work on the same current row. A delete ties row and copy together
 * through a staging object that lives only while the delete runs.
 */
#include "attachments/windows/AttachmentListForm.h"

#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentDialogs.h"
#include "attachments/windows/AttachmentStoreForm.h"
#include "Fun/FileStagingUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

// Builds one column description. A hidden column gets width -2 whatever width is passed, and an
// empty find type keeps the column out of the find dialog.
TFieldsData field(const QString &name, const QString &caption, const char *type, bool required,
                  bool shown, const char *findType = "", int width = 10)
{
    TFieldsData f;
    f.FieldName = name;
    f.DisplayName = caption;
    f.FieldType = QString::fromLatin1(type);
    f.Required = required;
    f.Visible = shown;
    f.Width = shown ? width : -2;
    f.FindType = QString::fromLatin1(findType);
    return f;
}

// The order of the entries matters: OpenList selects the columns in this order, and the same array
// describes them to the query and the grid.
TFieldsDataArray fieldsOf(const TAttachmentMember &m)
{
    TFieldsDataArray out;
    if (m.OrderColumn)
        out.push_back(field(m.OrderColumnName(), QStringLiteral("序号"), "N", true, true, "", 5));
    const QString titleCaption = m.IsPicture() ? QStringLiteral("图片名称") : QStringLiteral("文档题目");
    // The provider lists offer these to their find dialog.
    out.push_back(field(m.TitleColumn(), titleCaption, "C", true, true, "T", 30));
    out.push_back(field(QStringLiteral("NOTE"), QStringLiteral("备注"), "C", false, true, "T", 30));
    out.push_back(field(QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"), "C", false, true, "T"));
    out.push_back(field(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"), "D", false, true, "D", 12));
    out.push_back(field(QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"), "C", false, true, "T"));
    out.push_back(field(QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"), "D", false, true, "D", 12));
    // Owner key and record id are hidden but must be selected, since the statements below write
    // them and match rows by them.
    out.push_back(field(m.Owner().OwnerColumn, m.Owner().OwnerColumn, "C", true, false));
    out.push_back(field(m.IdColumn(), QStringLiteral("纪录编号重复"), "C", true, false));
    return out;
}

void setUpdateStatements(const TAttachmentMember &m, TUpdateSQL *u)
{
    const QString owner = m.Owner().OwnerColumn, id = m.IdColumn(), title = m.TitleColumn(),
                  order = m.OrderColumnName(), table = m.Table();
    // For an owner column K and an id column R this gives "K = :OLD_K and R = :OLD_R", or just "R
    // = :OLD_R" when the record id alone decides. The OLD_ parameters carry the values from before
    // the edit, so the row is still found although the update writes these columns too.
    const QString where = m.ByRecordIdOnly
        ? QStringLiteral("%1 = :OLD_%1").arg(id)
        : QStringLiteral("%1 = :OLD_%1 and %2 = :OLD_%2").arg(owner, id);
    u->ModifySQL().SetLines({QStringLiteral("UPDATE %1 SET %2 = :%2, %3 = :%3, %4 = :%4, %5 = :%5, "
                                            "NOTE = :NOTE, EDIT_NAME = :EDIT_NAME, EDIT_DATE = :EDIT_DATE, "
                                            "CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE WHERE %6")
                                 .arg(table, owner, id, title, order, where)});
    u->InsertSQL().SetLines({QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, NOTE, EDIT_NAME, EDIT_DATE, "
                                            "CREATE_NAME, CREATE_DATE) VALUES (:%2, :%3, :%4, :%5, :NOTE, "
                                            ":EDIT_NAME, :EDIT_DATE, :CREATE_NAME, :CREATE_DATE)")
                                 .arg(table, owner, id, title, order)});
    u->DeleteSQL().SetLines({QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where)});
}

} // namespace

// Makes the heading label for the list and the store window, each passing its own width. The label
// has no text yet: both windows set it when they are shown, once the heading texts are known.
TCustomExtLabel *NewAttachmentHeading(const TAttachmentMember &member, int width, QWidget *parent)
{
    auto *label = new TQX3DLabel(parent);
    label->setObjectName(QStringLiteral("Label24"));
    label->SetAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    QFont font = label->font();
    if (member.Style == THeadingStyle::Design) {
        font.setFamily(QStringLiteral("楷体_GB2312"));
        font.setPixelSize(14);
        font.setBold(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
        label->SetDrawType(dtNone);
        label->SetTransparent(true);
    } else {
        font.setFamily(QStringLiteral("宋体"));
        font.setPixelSize(member.Style == THeadingStyle::Inset12 ? 12 : 13);
        if (member.Style == THeadingStyle::Inset13) {
            // Black whatever the desktop's text colour; the 12-pixel heading keeps the window's.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            label->setPalette(palette);
        }
        label->SetDrawType(dtLightInsert);
        label->SetLightColor(ui::clWhite);
        label->SetDarkColor(ui::clBlack);
        label->SetTransparent(true);
    }
    label->setFont(font);
    label->setMinimumHeight(24);
    return label;
}

// Everything set up here depends on the member alone. Owner key, heading texts and the opener's
// rights arrive after construction, so what needs them waits for FormShow.
TAttachmentListForm::TAttachmentListForm(const TAttachmentMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    setObjectName(QStringLiteral("TSelectAttachmentForm"));
    setWindowTitle(member.ListWindowCaption());
    // The contact and affair lists show 360 pixels high, the grid shortened.
    setFixedSize(790, member.ShortList ? 360 : 450);
    // The window's creation gives the list its add flag; the opener may take it away.
    Rights = TRightData{};
    Rights.Add = true;

    auto *headingLayout = new QHBoxLayout(Panel3);
    headingLayout->setContentsMargins(4, 2, 4, 2);
    Label24 = NewAttachmentHeading(member, 769, Panel3);
    headingLayout->addWidget(Label24, 0, Qt::AlignCenter);

    const QString viewCaption = member.IsPicture() ? QStringLiteral("浏览图片") : QStringLiteral("浏览电子文档");
    // button_View is set on both paths: with a find it is an additional button, without one the
    // find button is relabelled and takes over viewing.
    if (member.HasFind) {
        button_find->OnClick = [this](QObject *s) { button_findClick(s); };
        button_View = AddButton(member.IsPicture() ? QStringLiteral("button_Picture") : QStringLiteral("button_File"),
                                viewCaption, true, [this](QObject *) { ViewOrExport(); });
        DS->Button_Next = button_View;
        FindFormDialog = std::make_unique<TFindFormDialog>(this);
        FindFormDialog->Caption = member.IsPicture() ? QStringLiteral("图片") : QStringLiteral("电子文档");
        FindFormDialog->AllDataText = QStringLiteral("全部数据");
    } else {
        button_find->setText(viewCaption);
        button_find->OnClick = [this](QObject *) { ViewOrExport(); };
        button_View = button_find;
    }
    Button_Print->hide();
    button_Ok->hide();
    DS->Button_First = button_Ok;

    FieldsData = fieldsOf(member);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    if (FindFormDialog) {
        // Order, owner key and record id are not offered to the find.
        for (const TFieldsData &f : FieldsData)
            if (!f.FindType.isEmpty())
                FindFields.push_back(f);
        FindFormDialog->SetFields(FindFields);
    }
    DBGrid->FormName = member.FormKey;
    DBGrid->LayoutTable = member.LayoutTable;
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = member.KeepsColumnOrder;
    // The grid's viewport receives the mouse presses, so the filter for the right button has to
    // sit there and not on the grid itself.
    DBGrid->viewport()->installEventFilter(this);

    Query->SetTableName(member.Table());
    setUpdateStatements(member, UpdateSQL1);
    Query->BeforeDelete = [this](TDataSet *) {
        // The copy goes aside with the row; it is removed when the delete is written. A copy
        // that cannot be set aside (locked) stays where it is and the row goes all the same.
        const QString title = Query->FieldByName(Member.TitleColumn())->AsString();
        const QString id = Query->FieldByName(Member.IdColumn())->AsString();
        // m_staging is set only while DeleteCurrentRow runs; a delete started any other way leaves
        // the copy where it is. The id becomes a file name, so one that is no plain name is not
        // passed on.
        if (!title.isEmpty() && attachments::IsPlainName(id) && m_staging)
            m_staging->Stage(id);
    };
}

// Defined here because the header only forward-declares TFindFormDialog, and the unique_ptr needs
// the complete type to destroy it.
TAttachmentListForm::~TAttachmentListForm() = default;

// Call it after Rights has been assigned, or the assignment undoes it. Clearing Add is what counts
// in the end, since FormShow derives the other two flags from it.
void TAttachmentListForm::SetBrowseOnly()
{
    Rights.Add = Rights.Edit = Rights.Delete = false;
}

QString TAttachmentListForm::HeadingText() const
{
    return Member.ListHeading.Build({HeadingText1, HeadingText2, HeadingText3, HeadingText4});
}

// Rights given as Add false and Edit true therefore end with both false. OwnerKey must be set
// before this runs, because the order condition and the select below take its value here.
void TAttachmentListForm::FormShow()
{
    // The add flag alone enables add, edit and delete, here and in the store window.
    Rights.Edit = Rights.Delete = Rights.Add;
    TQXAppPopForm::FormShow();
    InsertData.clear();
    auto given = [](const char *name, const QString &value) {
        TInsertData d;
        d.FieldName = QString::fromLatin1(name);
        d.DisplayName = d.FieldName;
        d.Kind = QStringLiteral("A");
        d.Value = value;
        return d;
    };
    InsertData.push_back(given("CREATE_NAME", CurrentUserName));
    InsertData.push_back(given("CREATE_DATE", CurrentWorkingDate));
    // The record id of a new row is described by the member's prefix and a width of 12. IdInUse
    // goes along as the test for an id that is already taken, the same test the recovery of
    // leftovers uses below.
    TInsertData id;
    id.FieldName = Member.IdColumn();
    id.DisplayName = QStringLiteral("纪录编号");
    id.Kind = QStringLiteral("T");
    id.Prefix = Member.Prefix;
    id.Width = 12;
    id.InUse = attachments::IdInUse;
    InsertData.push_back(id);
    // The condition limits the order number to the rows of this owner, so other owners' numbers
    // play no part. The key is handed over as a bound value, not as part of the SQL text.
    TInsertData order;
    order.FieldName = Member.OrderColumnName();
    order.DisplayName = QStringLiteral("序号");
    order.Kind = QStringLiteral("C");
    order.Condition = TSqlCondition(Member.Owner().OwnerColumn + QStringLiteral(" = ?"), {OwnerKey});
    InsertData.push_back(order);
    Query->SetInsertData(InsertData);
    EditData = {{QStringLiteral("EDIT_NAME"), QString(), CurrentUserName},
                {QStringLiteral("EDIT_DATE"), QString(), CurrentWorkingDate}};
    Query->SetEditData(EditData);
    Label24->SetCaption(HeadingText());
    // Copies set aside by a run that ended before its commit or clean-up: those whose row is
    // still there go back, the others go.
    if (!attachments::DataFileFolder().isEmpty())
        TFileStaging::RecoverLeftovers(attachments::DataFileFolder(), [](const QString &id) {
            // A leftover whose name is no plain name answers false without a lookup and so counts
            // as one whose row is gone.
            return attachments::IsPlainName(id) && attachments::IdInUse(id);
        });
    OpenList();
}

// Builds the select anew from the member, the owner key and the current find condition. It runs on
// show and after each accepted find.
void TAttachmentListForm::OpenList()
{
    Query->CloseData();
    // The columns in the order of the list's descriptions.
    QStringList columns;
    // The order column is selected even when the list does not show it, because the store window
    // edits it and the update statements write it. When it is shown, FieldsData already contains
    // it, and adding it here would select it twice.
    if (!Member.OrderColumn)
        columns << Member.OrderColumnName();
    for (const TFieldsData &f : FieldsData)
        columns << f.FieldName;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(columns.join(QStringLiteral(", ")), Member.Table(), Member.Owner().OwnerColumn);
    // The values must follow the order of the placeholders: the owner key belongs to the first
    // one, the find values come after it. With a find condition F the text ends "WHERE owner = ?
    // AND F ORDER BY order,title".
    QVariantList values{OwnerKey};
    if (!FindCondition.isEmpty()) {
        sql += QStringLiteral(" AND ") + FindCondition.sql();
        values += FindCondition.values();
    }
    sql += QStringLiteral(" ORDER BY %1,%2").arg(Member.OrderColumnName(), Member.TitleColumn());
    Query->SetStatement(db::BoundSql(sql, values));
    Query->OpenData();
}

void TAttachmentListForm::ViewOrExport() { ViewOrExportAttachment(Member, Query, this, true); }

// Opens the store window on this list's query, for a new row or for the current one. The window is
// local and modal, so the query pointer and the captured this stay valid as long as it uses them.
void TAttachmentListForm::OpenStoreWindow(bool add)
{
    TAttachmentStoreForm store(Member);
    store.EditDataSet = Query;
    store.Rights = Rights;
    store.OwnerKey = OwnerKey;
    store.HeadingText1 = HeadingText1;
    store.HeadingText2 = HeadingText2;
    store.Heading = Member.StoreHeading.isEmpty()
        ? HeadingText()
        : Member.StoreHeading.Build({HeadingText1, HeadingText2, HeadingText3, HeadingText4});
    store.AddOnShow = add;
    store.EditOnShow = !add;
    // The store window calls this when a first store fails. Going through DeleteCurrentRow gives
    // that row the same handling of its copy as a delete by the user, only without the question.
    store.DeleteRowNow = [this] { DeleteCurrentRow(false); };
    store.ShowModal();
}

// Adding needs an open list but no row, so it works on an empty one; editing and deleting also
// require a current row.
void TAttachmentListForm::button_addClick(QObject *)
{
    if (!Query->Active())
        return;
    OpenStoreWindow(true);
}

void TAttachmentListForm::button_editClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(Member.EditPromptOnEmpty());
        return;
    }
    OpenStoreWindow(false);
}

void TAttachmentListForm::button_deleteClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    DeleteCurrentRow(true);
}

// DeleteData reaches the BeforeDelete handler, which sets the copy aside through m_staging. If the
// delete throws, the copy is put back and the exception goes on to the caller; otherwise Finish
// completes the removal.
void TAttachmentListForm::DeleteCurrentRow(bool ask)
{
    TFileStaging staging(attachments::DataFileFolder());
    m_staging = &staging;
    // Written on every call, so a silent delete does not switch off the question for the next one
    // asked by the user.
    Query->NoDeleteConfirm = !ask;
    try {
        Query->DeleteData();
    } catch (...) {
        // The staging object is local, so the pointer has to be cleared on this path as well as on
        // the normal one; otherwise it would dangle after the return.
        m_staging = nullptr;
        staging.Restore();
        throw;
    }
    m_staging = nullptr;
    staging.Finish();
}

// Cancelling the dialog keeps the former condition and the list as it is. Choosing all data stores
// an empty condition, which makes OpenList leave out the extra AND part.
void TAttachmentListForm::button_findClick(QObject *)
{
    if (!FindFormDialog || !FindFormDialog->Execute())
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    OpenList();
}

void TAttachmentListForm::DBGridDblClick(QObject *)
{
    if (Member.Owner().DoubleClickViews)
        ViewOrExport();
}

// A right press on the grid restores the default column layout and is consumed, so the grid does
// not see it. Other events go on to the base class.
bool TAttachmentListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        DBGrid->RestoreDefaultLayout();
        return true;
    }
    return TQXAppPopForm::eventFilter(watched, event);
}
