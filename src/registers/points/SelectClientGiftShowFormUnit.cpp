/*
 * Lists gift rows for reading only, from a title and a statement supplied by the opener. The
 * constructor strips the base window of its editing buttons and its write path and sets up the
 * grid; ShowGiftDetails then loads the rows and can be called again for another statement. While
 * painting, the grid asks RowColour for the background of each row.
 */
#include "registers/points/SelectClientGiftShowFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/GiftWindowsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>
#include <QVBoxLayout>

TSelectClientGiftShowForm::TSelectClientGiftShowForm(QWidget *owner)
    : TQXAppPopForm(owner), QyFieldName(std::make_unique<TQXQuery>(this))
{
    setObjectName(QStringLiteral("SelectClientGiftShowForm"));
    setWindowTitle(u8("礼品赠送明细显示窗口"));
    setFixedSize(790, 450);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *b : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                       static_cast<QWidget *>(button_delete), static_cast<QWidget *>(button_save),
                       static_cast<QWidget *>(button_cancel), static_cast<QWidget *>(button_find),
                       static_cast<QWidget *>(Button_Print), static_cast<QWidget *>(button_Ok)})
        b->hide();
    // Read only: no cache, nothing to write through.
    Query->SetCachedUpdates(false);
    Query->SetUpdateObject(nullptr);

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->SetAlignment(Qt::AlignCenter);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    Button_Client = AddButton(QStringLiteral("Button_Client"), u8("客户资料"), true,
                              [this](QObject *) { Button_ClientClick(); });

    FieldsData = GiftFieldsData(TGiftList::Details);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    // Laid out by the query: captions, footers, stored layout.
    SetUpListGrid(DBGrid, Query, QStringLiteral("SelectClientGiftShowForm"),
                  QStringLiteral("SYS_SHOW_CLIENT_GIFT_TABLE"));
    // The field argument is ignored, so a row is coloured across all its cells.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };
    // Only the statement is set here; the query goes unopened to ShowGiftClient when the client
    // card is asked for.
    QyFieldName->SQL().SetText(QStringLiteral("SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER"));
}

TSelectClientGiftShowForm::~TSelectClientGiftShowForm() = default;

// DetailTitle and DetailSql must be set before each call. The rows of the previous statement are
// closed before the new one goes in.
void TSelectClientGiftShowForm::ShowGiftDetails()
{
    TitleLabel->SetCaption(DetailTitle);
    Query->CloseData();
    Query->SetStatement(DetailSql);
    Query->OpenData();
}

void TSelectClientGiftShowForm::Button_ClientClick()
{
    ShowGiftClient(this, Query, QyFieldName.get(), Button_Client, u8("没有会员礼品赠送记录"));
}

// An invalid QColor means the row has no colour of its own. Valid rows run from 0 to
// ViewRowCount() - 1: with five rows, row 4 is looked up and row 5 gets the invalid colour, as
// does any row of a closed query.
QColor TSelectClientGiftShowForm::RowColour(int row) const
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    // Read by row number, since the grid paints rows other than the current one. Trimming lets a
    // status padded with blanks still match.
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status == kGiftNotGiven ? QColor(208, 255, 220) : QColor();
}
