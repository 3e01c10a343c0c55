/*
 * Edits one attachment row and stores the chosen file as its copy. The window works on the data
 * set of the list that opened it, and starts adding or editing as soon as it is shown. The button
 * in the title field stores a file while the row is being edited and views or exports it
 * otherwise. Storing posts the row itself, first to have a row for the copy and again once the
 * copy is in place, while the save button posts the remaining edits.
 */
#include "attachments/windows/AttachmentStoreForm.h"

#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentDialogs.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/ui/Controls.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A null data set counts as not editing, so callers need no check of their own.
bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

QString quoted(const QString &s) { return QStringLiteral("\"") + s + QStringLiteral("\""); }

} // namespace

TAttachmentStoreForm::TAttachmentStoreForm(const TAttachmentMember &member, QWidget *owner)
    : TQXBasePopEditShowForm(owner), Member(member)
{
    setObjectName(QStringLiteral("TEditAttachmentForm"));
    setWindowTitle(member.StoreWindowCaption());
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(6, 4, 6, 4);
    Label24 = NewAttachmentHeading(member, 793, Panel1);
    Label24->setFixedHeight(28);
    layout->addWidget(Label24, 0, Qt::AlignCenter);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    const bool picture = member.IsPicture();
    auto *label2 = new QLabel(picture ? QStringLiteral("图片名称") : QStringLiteral("文件名称"), Panel1);
    label2->setObjectName(QStringLiteral("Label2"));
    QXDBComboEdit1 = new TQXDBComboEdit(Panel1);
    QXDBComboEdit1->setObjectName(QStringLiteral("QXDBComboEdit1"));
    ui::setTag(QXDBComboEdit1, 2); // always read-only: the title comes from the chosen file
    QXDBComboEdit1->SetButtonHint(QStringLiteral("电子文件选择"));
    QXDBComboEdit1->SetDataSource(DS.get());
    QXDBComboEdit1->SetDataField(member.TitleColumn());
    QXDBComboEdit1->OnButtonClick = [this](QObject *) { QXDBComboEdit1ButtonClick(); };
    auto *label12 = new QLabel(QStringLiteral("备注"), Panel1);
    QXDBEdit2 = new TQXDBEdit(Panel1);
    QXDBEdit2->setObjectName(QStringLiteral("QXDBEdit2"));
    QXDBEdit2->SetDataSource(DS.get());
    QXDBEdit2->SetDataField(QStringLiteral("NOTE"));
    auto *label1 = new QLabel(QStringLiteral("序号"), Panel1);
    QXDBEdit1 = new TQXDBEdit(Panel1);
    QXDBEdit1->setObjectName(QStringLiteral("QXDBEdit1"));
    QXDBEdit1->SetEditType(etInteger);
    QXDBEdit1->SetMaxLength(member.OrderLength);
    QXDBEdit1->SetDataSource(DS.get());
    QXDBEdit1->SetDataField(member.OrderColumnName());
    if (member.OrderLength > 4)
        QXDBEdit1->setFocusPolicy(Qt::ClickFocus); // outside the tab order, still editable
    grid->addWidget(label2, 0, 0);
    grid->addWidget(QXDBComboEdit1, 0, 1, 1, 3);
    grid->addWidget(label12, 1, 0);
    grid->addWidget(QXDBEdit2, 1, 1);
    grid->addWidget(label1, 1, 2);
    grid->addWidget(QXDBEdit1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);
    Button_Print->hide();
    button_Ok->hide();
    // Two rows of buttons; print and 审核[F3] stand nowhere.
    ButtonPlaces.PanelHeight = 64;
    // Each pair shares one column, the first button at top 6 and the second at top 33. Starting at
    // 214 in steps of 76, the five columns stand at 214, 290, 366, 442 and 518.
    const std::pair<TQXPanelButton *, TQXPanelButton *> columns[] = {
        {Button_add, button1_first}, {button_edit, button1_prior}, {button_delete, button1_next},
        {button_save, button1_last}, {button_cancel, button_close}};
    int left = 214;
    for (const auto &[upper, lower] : columns) {
        ButtonPlaces.Set(upper, left, 6);
        ButtonPlaces.Set(lower, left, 33);
        left += 76;
    }
    // Restored from the minimised state, the window comes back to its member's top.
    QXChild->RestoreTop = member.StoreRestoreTop;
    setFixedSize(807, member.StoreHeight);
}

void TAttachmentStoreForm::FormShow()
{
    TQXBasePopEditShowForm::FormShow();
    // Done after the base class has shown the form, keeping its horizontal position and changing
    // only the top.
    move(x(), 50);
    Label24->SetCaption(Heading);
    if (AddOnShow)
        Button_addClick(this);
    else if (EditOnShow)
        button_editClick(this);
    // The add or edit call above may not have brought the data set into an editing state, so this
    // is checked before the focus moves.
    if (editing(EditDataSet))
        QXDBComboEdit1->setFocus();
}

// The owner key can be written only once the base class has started the new row. Without it the
// row would belong to no owner and the list's select would not find it.
void TAttachmentStoreForm::Button_addClick(QObject *sender)
{
    TQXBasePopEditShowForm::Button_addClick(sender);
    if (editing(EditDataSet))
        EditDataSet->FieldByName(Member.Owner().OwnerColumn)->SetAsString(OwnerKey);
}

void TAttachmentStoreForm::button_editClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_editClick(sender);
    QXDBComboEdit1->setFocus();
}

// The title is filled by StoreFile, so an empty one means that no file has been stored yet. The
// posts inside StoreFile go to the query directly and skip this check, which lets a new row be
// written before it has a title.
void TAttachmentStoreForm::button_saveClick(QObject *sender)
{
    if (QXDBComboEdit1->text().trimmed().isEmpty()) {
        ShowPromptFor(this, Member.IsPicture() ? QStringLiteral("必须选择要保存的图片文件")
                                               : QStringLiteral("必须选择要保存的电子文档"));
        QXDBComboEdit1->setFocus();
        return;
    }
    TQXBasePopEditShowForm::button_saveClick(sender);
}

void TAttachmentStoreForm::QXDBComboEdit1ButtonClick()
{
    if (editing(EditDataSet))
        StoreFile();
    else
        ViewOrExport();
}

// Passing false makes a failed document export read as an export error here, where the list
// reports a copy error.
void TAttachmentStoreForm::ViewOrExport() { ViewOrExportAttachment(Member, EditDataSet, this, false); }

// Stores a chosen file in steps ordered so that a failure can be taken back: the row is secured,
// the file chosen and checked, the copy prepared, the title set, the copy placed and the row
// posted. Up to the prepared copy the title field is unchanged, so the early returns leave the
// former title in the row.
void TAttachmentStoreForm::StoreFile()
{
    TQXQuery *q = EditDataSet;
    if (!editing(q))
        return;
    const bool picture = Member.IsPicture();
    const QString noTitle = picture ? QStringLiteral("必须选择要保存的图片文件") : QStringLiteral("必须选择要保存的电子文档");
    TField *titleField = q->FieldByName(Member.TitleColumn());
    const QString oldTitle = titleField->AsString();
    if (!oldTitle.isEmpty()) {
        const QString question = picture
            ? QStringLiteral("以前保存的图片文件") + quoted(oldTitle) + QStringLiteral("将被新选的图片文件替换，是否继续")
            : QStringLiteral("以前保存的电子文档") + quoted(oldTitle) + QStringLiteral("将被新选的电子文档替换，是否继续");
        if (!AskYesNo(question))
            return;
    }
    if (q->State() == dsInsert) {
        // The new row is written at once, so the copy always has its row.
        q->Internal = true;
        try {
            q->PostData();
        } catch (const std::exception &) {
        }
        q->Internal = false;
    }
    // A successful post ends the insert, so the row is put back into edit for the title to be set
    // below. An empty data set has no row to edit.
    if (!editing(q)) {
        if (q->IsEmpty())
            return;
        q->ModifyData();
    }
    const QString chosen = AttachmentDialogs().ChooseOpenFile(
        this, picture ? QStringLiteral("BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)") : QString());
    if (chosen.isEmpty())
        return;
    const QString title = attachments::TitleOf(chosen);
    if (title.isEmpty() || !attachments::IsPlainName(title)) {
        ShowPrompt(noTitle);
        return;
    }
    if (picture) {
        // The suffix is compared in upper case: "a.jpeg" gives ".JPEG" and passes, "a.png" gives
        // ".PNG" and is refused, and a name without a suffix gives "." and is refused too. The
        // filter of the file dialog alone does not guarantee the type, hence this check.
        const QString ext = QStringLiteral(".") + QFileInfo(title).suffix().toUpper();
        if (ext != QLatin1String(".BMP") && ext != QLatin1String(".JPG") && ext != QLatin1String(".JPEG")) {
            ShowPrompt(QStringLiteral("图片格式必须是: BMP 、JPG 或 JPEG 格式"));
            return;
        }
    }
    const QString id = q->FieldByName(Member.IdColumn())->AsString();
    const QString storeError = picture ? QStringLiteral("图片文件保存过程发生错误") : QStringLiteral("电子文档保存过程发生错误");
    // With a former title the row stays and only the error is shown. Without one the pending edit
    // is cancelled before the row is deleted, so that the delete meets a row no longer in edit.
    auto failed = [&] {
        if (oldTitle.isEmpty() && DeleteRowNow) {
            // A first store that failed takes its new row away; its title is still empty.
            q->CancelData();
            DeleteRowNow();
        }
        ShowError(storeError);
    };
    switch (attachments::PrepareCopy(id, chosen)) {
    case attachments::TStoreResult::Stored:
        break;
    case attachments::TStoreResult::FolderFailed:
        ShowPrompt(QStringLiteral("文件夹 ") + attachments::DataFileFolder() + QStringLiteral(" 建立过程发生错误"));
        return;
    case attachments::TStoreResult::BadName:
        ShowError(storeError); // a record id that is no plain name names no file: nothing touched
        return;
    case attachments::TStoreResult::CopyFailed:
        failed();
        return;
    }
    titleField->SetAsString(title);
    // The title is already in the edit buffer here. If placing fails, the old one goes back first,
    // because the row must not name a file that was not stored.
    if (!attachments::PlaceCopy(id)) {
        titleField->SetAsString(oldTitle);
        failed();
        return;
    }
    // The row names the new copy at once, so the table and the folder agree whatever the user
    // does next; it stays in edit and can only be saved.
    q->Internal = true;
    try {
        q->PostData();
    } catch (const std::exception &) {
    }
    q->Internal = false;
    if (!editing(q))
        q->ModifyData();
    // The new title is already posted and its copy placed, so a cancel could no longer bring back
    // the former file.
    button_cancel->setEnabled(false);
}
