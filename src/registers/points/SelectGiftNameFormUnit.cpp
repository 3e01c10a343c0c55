/*
 * Maintains the gift catalogue and hands a chosen gift back to a caller. The constructor ties
 * edits, grid, duplicate check and write statements to one query; OpenGiftNameList and
 * button_findClick then fill that query in two ways, by part of a name or by the find dialog's
 * condition. PickGiftFromCatalogue runs the whole sequence: it creates the window, opens the
 * filtered list, shows it modally and reads the current row.
 */
#include "registers/points/SelectGiftNameFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// A condition goes between these two pieces, as " WHERE ..." with its own leading blank; kByName
// brings its blank along and has to stay last.
const QString kListHead = QStringLiteral("SELECT * FROM QX_GIFT_NAME_TABLE");
const QString kByName = QStringLiteral(" ORDER BY GIFT_NAME");

} // namespace

TSelectGiftNameForm::TSelectGiftNameForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectGiftNameForm"));
    setWindowTitle(u8("礼品资料录入编辑窗口"));
    // 689 wide (past the base's range), only the height fixed at 400.
    setMaximumWidth(QWIDGETSIZE_MAX);
    resize(689, 400);
    setFixedHeight(400);
    button_Ok->setText(u8("确认[F3]"));
    // The find has its key only (F10), while the data source enables its hidden button.
    button_find->hide();
    button_find->KeyWhileHidden = true;
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->hide();

    auto *panel = new QGridLayout(Panel3);
    panel->setContentsMargins(4, 2, 4, 2);
    // Columns below 4 go in the first row as label and edit side by side: column 2 puts the label
    // at 2 and the edit at 3. Column 4 starts the second row, with the label at 0 and an edit
    // spanning grid columns 1 to 3.
    auto edit = [this, panel](const char *field, const char *caption, int column) {
        auto *e = new TQXDBEdit(Panel3);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        panel->addWidget(new QLabel(u8(caption), Panel3), column < 4 ? 0 : 1, column < 4 ? column : 0);
        panel->addWidget(e, column < 4 ? 0 : 1, column < 4 ? column + 1 : 1, 1, column < 4 ? 1 : 3);
        return e;
    };
    NameEdit = edit("GIFT_NAME", "礼品名称", 0);
    PriceEdit = edit("GIFT_PRICE", "礼品单价", 2);
    PriceEdit->SetEditType(etFloat);
    PriceEdit->setMaxLength(9);
    NoteEdit = edit("NOTE", "备注", 4);

    FieldsData = WithAuditFields({CodeTableField("GIFT_NAME", "礼品名称", "C", "T", true, NameEdit),
                                  CodeTableField("GIFT_PRICE", "礼品单价", "N", "T", true, PriceEdit),
                                  CodeTableField("NOTE", "备注", "C", "T")});
    FieldsData[0].FooterKind = u8("合计");
    // Editing columns before the creation columns, as the catalogue lists them.
    std::swap(FieldsData[3], FieldsData[5]);
    // Together with the swap above, entries a, b, c, d at positions 3 to 6 become c, d, a, b. The
    // indexes rest on exactly three catalogue fields coming first; adding one there means shifting
    // them.
    std::swap(FieldsData[4], FieldsData[6]);
    // Date fields take find type D whatever they had; the others get T only where none was set.
    // The loop has to precede the calls below that hand FieldsData to the query, the grid and the
    // find dialog.
    for (TFieldsData &f : FieldsData)
        if (f.FieldType == QLatin1String("D"))
            f.FindType = QStringLiteral("D");
        else if (f.FindType.isEmpty())
            f.FindType = QStringLiteral("T");
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    Query->DBNGride = DBGrid; // laid out by the query: captions, footers, stored layout
    DBGrid->FormName = QStringLiteral("SelectGiftNameForm");
    DBGrid->LayoutTable = QStringLiteral("SYS_SHOW_GIFT_NAME_TABLE");
    DBGrid->UserID = CurrentUserId;
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));

    // The statement stops after WHERE, ready for the condition on GIFT_NAME. A row found means the
    // name is taken, which MustNotExist turns into a refusal.
    TCheckData name;
    name.Conditions[0] = {QStringLiteral("GIFT_NAME"), QStringLiteral("GIFT_NAME"), {}, {}, QStringLiteral("C")};
    name.SelectSql = TSqlText("SELECT GIFT_NAME FROM QX_GIFT_NAME_TABLE WHERE ");
    name.KeyField = QStringLiteral("GIFT_NAME");
    name.MustNotExist = true;
    name.Message = u8("已有该名称的礼品,礼品名称重复");
    name.Control = NameEdit;
    CheckData = {name};
    Query->SetCheckData(CheckData);
    Query->SetTableName(QStringLiteral("QX_GIFT_NAME_TABLE"));
    // GIFT_NAME is both a written column and the key, so the uniqueness check above also protects
    // the way a row is found.
    SetCodeTableStatements(*UpdateSQL1, QStringLiteral("QX_GIFT_NAME_TABLE"),
                           {QStringLiteral("GIFT_NAME"), QStringLiteral("GIFT_PRICE"), QStringLiteral("NOTE")},
                           QStringLiteral("GIFT_NAME"));
    Query->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    Query->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // 确认 picks only while the list is browsed.
    DS->OnStateChange = [this](TDataSource *) {
        button_Ok->setEnabled(Query->State() == dsBrowse);
    };

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = u8("礼品资料");
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->SetFields(FieldsData);
}

TSelectGiftNameForm::~TSelectGiftNameForm() = default;

// The filter travels as a bound value, and EscapeLikeText works with the ESCAPE clause so that
// wildcards typed by the user count as plain characters: "50%" becomes the pattern %50\%%. An
// empty filter drops the WHERE altogether, since LIKE '%%' would leave out rows whose name is
// null.
void TSelectGiftNameForm::OpenGiftNameList(const QString &filter)
{
    Query->CloseData();
    if (filter.isEmpty())
        Query->SetStatement(TSqlCondition(kListHead + kByName));
    else
        Query->SetStatement(TSqlCondition(kListHead + QStringLiteral(" WHERE GIFT_NAME LIKE ? ESCAPE '\\'") + kByName,
                                          {QStringLiteral("%") + EscapeLikeText(filter) + QStringLiteral("%")}));
    Query->OpenData();
}

void TSelectGiftNameForm::FormShow()
{
    TQXAppPopForm::FormShow();
    SetAuditValues(InsertData, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // A list opened beforehand is kept; reopening it here would lose the name filter set by
    // PickGiftFromCatalogue.
    if (!Query->Active())
        OpenGiftNameList(QString());
}

void TSelectGiftNameForm::button_findClick(QObject *)
{
    // Running a new query would replace the rows under an unfinished edit, so a find starts from
    // browse state only. Closing the dialog without OK leaves the list as it is.
    if (Query->State() != dsBrowse || !FindFormDialog->Execute())
        return;
    if (FindFormDialog->IsAllData()) {
        RunQueryWithProgress(*Query, kListHead + kByName);
        return;
    }
    // Text and values come from the same condition object, because the placeholders in the one are
    // filled in order by the other.
    const TSqlCondition condition = FindFormDialog->GetCondition();
    RunQueryWithProgress(*Query, kListHead + QStringLiteral(" WHERE ") + condition.sql() + kByName,
                         condition.values());
}

void TSelectGiftNameForm::DBGridDblClick(QObject *sender)
{
    button_OkClick(sender);
}

std::optional<TPickedGift> PickGiftFromCatalogue(QWidget *owner, const QString &typedName,
                                                 const TRightData &rights)
{
    TSelectGiftNameForm catalogue(owner);
    catalogue.Rights = rights;
    // Has to come before exec, so that FormShow finds the query active and leaves the filtered
    // rows alone.
    catalogue.OpenGiftNameList(typedName.trimmed());
    if (catalogue.exec() != QDialog::Accepted)
        return std::nullopt;
    // Name and price are taken as strings while the window still exists; it and its query are
    // destroyed on return.
    return TPickedGift{catalogue.Query->FieldByName(QStringLiteral("GIFT_NAME"))->AsString(),
                       catalogue.Query->FieldByName(QStringLiteral("GIFT_PRICE"))->AsString()};
}
