/*
 * Displays one partner's row on a card built over TFieldEditForm. The constructor adds a heading,
 * a status strip and, depending on the partner, a points box and a kind lookup, but reads no data.
 * FormShow does the reading: it opens the lookup, selects the row by RecordId, binds the controls,
 * lays out the fields and fills heading and strip. RecordId therefore has to be set before the
 * show.
 */
#include "registers/partners/ShowPartnerFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

TShowPartnerForm::TShowPartnerForm(const TPartnerMember &partner, QWidget *owner)
    : TFieldEditForm(partner.Fields(), owner, true), Partner(partner),
      QyMaster(std::make_unique<TQXQuery>(this))
{
    setWindowTitle(partner.CardCaption);

    auto *top = new QWidget(this);
    top->setFixedHeight(32);
    Label24 = new TQX3DLabel(top);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->setGeometry(15, 6, 777, 20);
    // Relies on the base constructor having installed a QVBoxLayout, since the cast is not
    // checked. Index 0 puts the heading above the field panel.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, top);

    Panel1->setFixedHeight(partner.CardPanelHeight);
    // For a partner without points both pointers stay null, so code that uses them has to test
    // first.
    if (partner.WithPoints) {
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        blue.setColor(QPalette::Text, Qt::blue);
        Label27 = new QLabel(u8("客户积分"), Panel1);
        Label27->setObjectName(QStringLiteral("Label27"));
        Label27->setPalette(blue);
        Label27->move(615, 162);
        QXDBEdit_CLIENT_OWE_MONEY = new TQXDBEdit(Panel1);
        QXDBEdit_CLIENT_OWE_MONEY->setObjectName(QStringLiteral("QXDBEdit_CLIENT_OWE_MONEY"));
        // Despite the control's name, the box is bound to the points column, CLIENT_INTEGRAL for a
        // client.
        QXDBEdit_CLIENT_OWE_MONEY->SetDataField(partner.Column("_INTEGRAL"));
        QXDBEdit_CLIENT_OWE_MONEY->SetDataSource(DS.get());
        QXDBEdit_CLIENT_OWE_MONEY->setPalette(blue);
        ui::setTag(QXDBEdit_CLIENT_OWE_MONEY, 2);
        QXDBEdit_CLIENT_OWE_MONEY->setGeometry(666, 158, 135, 20);
    }
    Panel3 = new QLabel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    // The strip takes the lowest 25 pixels of the panel: with a client's height of 206 it starts
    // at 181, just below the points box, which ends at 178.
    Panel3->setGeometry(0, partner.CardPanelHeight - 25, 807, 25);

    Panel2->setFixedHeight(72);
    // A live layout would undo the fixed geometry given to the close button below. Deleting it
    // leaves the buttons themselves in place, so they are hidden one by one and the close button
    // is shown again, centred: (807 - 76) / 2 is about 366.
    delete Panel2->layout();
    for (QWidget *b : Panel2->findChildren<TQXPanelButton *>())
        b->hide();
    button_close->show();
    button_close->setGeometry(366, 23, 76, 27);

    QyMaster->SetName(QStringLiteral("QyMaster"));
    if (partner.WithKind) {
        // The kind's name looked up beside the columns read.
        QyClientKindName = std::make_unique<TQXQuery>(this);
        QyClientKindName->SetName(QStringLiteral("QyClientKindName"));
        QyClientKindName->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));
        // A lookup field takes its value from the kind table by matching the kind id, so the
        // partner statement needs no join. It is added here, before QyMaster is opened.
        TField *kind = QyMaster->AddField(partner.Column("_KIND_NAME"), ftString, 50, fkLookup);
        kind->SetKeyFields(partner.Column("_KIND_ID"));
        kind->SetLookupDataSet(QyClientKindName.get());
        kind->SetLookupKeyFields(partner.Column("_KIND_ID"));
        kind->SetLookupResultField(partner.Column("_KIND_NAME"));
    }
    setFixedSize(807, partner.CardHeight);
}

TShowPartnerForm::~TShowPartnerForm() = default;

TShowClientForm::TShowClientForm(QWidget *owner) : TShowPartnerForm(ClientPartner(), owner)
{
    setObjectName(QStringLiteral("ShowClientForm"));
}

TShowProviderForm::TShowProviderForm(QWidget *owner) : TShowPartnerForm(ProviderPartner(), owner)
{
    setObjectName(QStringLiteral("ShowProviderForm"));
}

void TShowPartnerForm::FormShow()
{
    TFieldEditForm::FormShow();
    // Centres the card over the visible main window at a fixed height of 50. With the main window
    // at x 100 and 1400 wide, a frame of 807 goes to 100 + 593 / 2 = 396; a negative result
    // becomes 0 so the left edge stays reachable.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible()) {
            const QRect m = main->frameGeometry();
            move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2), 50);
        }
    // Opened before the partner row so that the lookup field finds its kinds when the row is read.
    if (QyClientKindName)
        QyClientKindName->OpenData();
    // Table and key names cannot be SQL parameters and come from the partner description; the
    // record id is bound as a value.
    QyMaster->SQL().SetText(QStringLiteral("SELECT * FROM %1 WHERE %2 = :RECORD_ID")
                                .arg(Partner.Table, Partner.RecordKey()));
    QyMaster->ParamByName(QStringLiteral("RECORD_ID")).SetValue(RecordId);
    QyMaster->OpenData();
    EditDataSet = QyMaster.get();
    DS->SetDataSet(QyMaster.get());
    LayoutFields();
    // A record id that matches no row gives empty texts here and for the status, so the card opens
    // blank instead of reading fields of an empty result.
    const QString region = QyMaster->IsEmpty()
                               ? QString()
                               : QyMaster->FieldByName(Partner.RegionKey())->AsString();
    Label24->SetCaption(region.isEmpty() ? QString() : Partner.RegionPath(region));
    const QString status = QyMaster->IsEmpty()
                               ? QString()
                               : QyMaster->FieldByName(QStringLiteral("STATUS"))->AsString();
    Panel3->setText(status);
    QPalette palette = Panel3->palette();
    // Only the unapproved status turns the strip red; any other text, the empty one included, gets
    // the button colour. The Window role shows because the constructor switched on
    // autoFillBackground.
    palette.setColor(QPalette::Window, status == u8("未审核") ? QColor(Qt::red)
                                                              : palette.color(QPalette::Button));
    Panel3->setPalette(palette);
    DS->ColorControls();
}
