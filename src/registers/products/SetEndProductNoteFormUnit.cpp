/*
 * Edits the one description row of a product through a memo bound to the inherited query. The
 * opener must set ProductRecordId and Rights before the window is shown, because FormShow selects
 * by that id and derives the edit and delete rights from the add right.
 */
#include "registers/products/SetEndProductNoteFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"

#include <QVBoxLayout>

TSetEndProductNoteForm::TSetEndProductNoteForm(QWidget *owner) : TQXBasePopForm(owner)
{
    setObjectName(QStringLiteral("SetEndProductNoteForm"));
    setWindowTitle(QString::fromUtf8("产品说明录入编辑窗口"));
    resize(759, 409);
    QXDBMemo1 = new TQXDBMemo(Panel1);
    QXDBMemo1->setObjectName(QStringLiteral("QXDBMemo1"));
    auto *layout = new QVBoxLayout(Panel1);
    layout->addWidget(QXDBMemo1);
    for (QWidget *b : {static_cast<QWidget *>(Button_add), static_cast<QWidget *>(button_find),
                       static_cast<QWidget *>(Button_Print), static_cast<QWidget *>(button_Ok)})
        b->hide();

    Query->SetTableName(QStringLiteral("QX_ENDPRODUCT_NOTE_TABLE"));
    // The WHERE clause uses the old key value, so the row is found by the id it was loaded with.
    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE QX_ENDPRODUCT_NOTE_TABLE SET ENDPRODUCT_RECORD_ID = :ENDPRODUCT_RECORD_ID,",
         "  ENDPRODUCT_NOTE = :ENDPRODUCT_NOTE",
         "WHERE ENDPRODUCT_RECORD_ID = :OLD_ENDPRODUCT_RECORD_ID"});
    UpdateSQL1->InsertSQL().SetLines(
        {"INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE)",
         "VALUES (:ENDPRODUCT_RECORD_ID, :ENDPRODUCT_NOTE)"});
    UpdateSQL1->DeleteSQL().SetLines(
        {"DELETE FROM QX_ENDPRODUCT_NOTE_TABLE WHERE ENDPRODUCT_RECORD_ID = :OLD_ENDPRODUCT_RECORD_ID"});
    // The memo covers only the note text, so the key of a new row is filled here; without it the
    // select in FormShow would not find the saved row again.
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"))->SetAsString(ProductRecordId);
    };
    QXDBMemo1->SetDataSource(DS.get());
    QXDBMemo1->SetDataField(QStringLiteral("ENDPRODUCT_NOTE"));
}

TSetEndProductNoteForm::~TSetEndProductNoteForm()
{
    FormDestroy();
}

void TSetEndProductNoteForm::FormShow()
{
    // Changing and deleting the description go with the opener's add right.
    Rights.Edit = Rights.Delete = Rights.Add;
    TQXBasePopForm::FormShow();
    Query->CloseData();
    Query->SetStatement(TSqlCondition(
        QStringLiteral("SELECT * FROM QX_ENDPRODUCT_NOTE_TABLE WHERE ENDPRODUCT_RECORD_ID = ?"),
        {ProductRecordId}));
    Query->OpenData();
}

void TSetEndProductNoteForm::button_editClick(QObject *sender)
{
    if (!Query->Active() || !Rights.Add)
        return;
    // A product without a description has no row to edit, so one is appended, and AfterInsert
    // gives it the product's id.
    if (Query->IsEmpty())
        Query->AppendData();
    else
        TQXBasePopForm::button_editClick(sender);
    QXDBMemo1->setFocus();
}
