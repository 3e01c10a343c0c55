/*
 * Shows one client's gifts in a modal window and lets the verify button change the status of a
 * gift. OpenClientGifts lends the window the register's client list; FormShow takes the current
 * client from it, builds the SELECT from the column descriptions the grid uses and opens the
 * query. The client list must therefore be set before the window is shown. A status change may
 * return a new points balance, which is put into the lent list.
 */
#include "registers/points/ShowCardGiftFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/GiftEditPanelUnit.h"
#include "registers/points/GiftWindowsUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TShowCardGiftForm::TShowCardGiftForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("ShowCardGiftForm"));
    setWindowTitle(u8("客户礼品赠送管理窗口"));
    ComposeName = QStringLiteral("产品销售管理");
    ProgramName = QStringLiteral("客户礼品赠送管理");
    button_Ok->setText(u8("审核"));
    // The find is hidden; the print button is shown but has nothing to do here.
    button_find->hide();
    AutoNumbering = GetSettingFlag(QStringLiteral("客户礼品赠送管理"));

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(0, 0, 0, 0);
    auto *client = new QHBoxLayout;
    ClientIdLabel = new QLabel(Panel3);
    ClientNameLabel = new QLabel(Panel3);
    client->addWidget(new QLabel(u8("客户编号:"), Panel3));
    client->addWidget(ClientIdLabel);
    client->addSpacing(24);
    client->addWidget(new QLabel(u8("客户名称:"), Panel3));
    client->addWidget(ClientNameLabel, 1);
    head->addLayout(client);
    // The rights go in as a lambda, so the panel gets the value in force when it asks, not the one
    // present while the constructor runs.
    Edits = new TGiftEditPanel(Panel3, DS.get(), Query, [this] { return Rights; });
    Edits->SetAutoNumber(AutoNumbering);
    head->addLayout(Edits->Layout);

    FieldsData = GiftFieldsData(TGiftList::OneClient);
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    // Laid out by the query: captions, footers, stored layout.
    SetUpListGrid(DBGrid, Query, QStringLiteral("ShowCardGiftForm"),
                  QStringLiteral("SYS_SHOW_CLIENT_GIFT_TABLE"));
    // An invalid colour from RowColour leaves the cell as it is. On a coloured row that is
    // selected just the font changes, so the selection's own background stays visible.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        if (!RowColour(state.Row).isValid())
            return;
        if (state.Selected) {
            canvas.FontColor = QColor(57, 180, 16);
        } else {
            canvas.Brush = QColor(152, 252, 224);
            canvas.FontColor = Qt::black;
        }
    };

    CheckData = {GiftNumberCheck()};
    UpStatus = std::make_unique<TUpdateSQL>();
    SetUpGiftQuery(Query, CheckData, *UpdateSQL1, *UpStatus);
    // A new gift takes the client's record id at once, because the list is selected by that
    // column. With automatic numbering the cursor starts on the date instead of the gift number.
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->SetAsString(ClientValue("CLIENT_RECORD_ID"));
        if (AutoNumbering)
            Edits->DateEdit->setFocus();
        else
            Edits->GiftIdEdit->setFocus();
    };
    // "审核" in browse state, by the verify right.
    DS->OnStateChange = [this](TDataSource *) {
        button_Ok->setEnabled(Rights.Verify && Query->State() == dsBrowse);
    };
}

// Defaulted here because destroying the unique_ptr in UpStatus needs the complete TUpdateSQL,
// whose header is included above.
TShowCardGiftForm::~TShowCardGiftForm() = default;

// Gives an empty text when the client list is missing, closed or empty, so the labels and the
// query parameter can use the result directly.
QString TShowCardGiftForm::ClientValue(const char *field) const
{
    if (!ClientDataSet || !ClientDataSet->Active() || ClientDataSet->IsEmpty())
        return {};
    return ClientDataSet->FieldByName(QString::fromLatin1(field))->AsString();
}

void TShowCardGiftForm::FormShow()
{
    TQXAppPopForm::FormShow();
    SetGiftInsertData(Query, AutoNumbering, InsertData, EditData);
    ClientIdLabel->setText(ClientValue("CLIENT_ID"));
    ClientNameLabel->setText(ClientValue("CLIENT_NAME"));
    Query->CloseData();
    // Every column of the gift, in the order of the descriptions (the status first).
    QStringList columns;
    for (const TFieldsData &f : FieldsData)
        columns << f.FieldName;
    // The client's id is bound to the placeholder as a value, while the column names are joined
    // into the text. A column added to the descriptions is thus read without a change here.
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                          QStringLiteral(" FROM QX_CLIENT_GIFT_TABLE WHERE "
                                                         "CLIENT_RECORD_ID = ? ORDER BY GIFT_DATE,GIFT_ID"),
                                      {ClientValue("CLIENT_RECORD_ID")}));
    Query->OpenData();
    // Repeats the rule of OnStateChange, so the button is set by the present rights even if
    // opening the query reported no change.
    button_Ok->setEnabled(Rights.Verify && Query->State() == dsBrowse);
}

void TShowCardGiftForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    const std::optional<QString> status = AskGiftStatus(this, Query);
    if (!status)
        return;
    // The balance is optional: without one the client list keeps the points it shows.
    const auto balance = ChangeGiftStatus(Query, UpdateSQL1, UpStatus.get(), *status);
    if (balance && ClientDataSet)
        ShowStoredValues(ClientDataSet, {{QStringLiteral("CLIENT_INTEGRAL"), *balance}});
}

// With 3 view rows, rows 0 to 2 are looked up, while -1 and 3 return the invalid colour, which
// means no highlight.
QColor TShowCardGiftForm::RowColour(int row) const
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status != kGiftGiven ? QColor(152, 252, 224) : QColor();
}

void OpenClientGifts(QWidget *owner, TQXQuery *clients)
{
    if (!clients || !clients->Active() || clients->IsEmpty())
        return;
    // exec blocks until the window closes, so the borrowed list pointer is not used after this
    // call.
    TShowCardGiftForm gifts(owner);
    gifts.ClientDataSet = clients;
    ForceFocus(&gifts);
    gifts.exec();
}
