/*
 * Displays one client as a card: the constructor adds a region header, points box and status strip
 * to the general field form, and FormShow loads the row and fills them. QyMaster reads the client
 * by ClientRecordId and feeds the bound boxes through DS, while QyClientKindName supplies the
 * kind's name. ClientRecordId must therefore be set before the window is shown.
 */
#include "registers/clients/ShowClientFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

TShowClientForm::TShowClientForm(QWidget *owner)
    : TFieldEditForm(ClientFieldMember(), owner, true), QyMaster(std::make_unique<TQXQuery>(this)),
      QyClientKindName(std::make_unique<TQXQuery>(this))
{
    setObjectName(QStringLiteral("ShowClientForm"));
    setWindowTitle(u8("客户资料显示窗口"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    auto *top = new QWidget(this);
    top->setFixedHeight(32);
    Label24 = new TQX3DLabel(top);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->setGeometry(15, 6, 777, 20);
    // The cast is unchecked: the base form's layout has to be a QVBoxLayout. Index 0 puts the
    // header above everything else.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, top);

    Panel1->setFixedHeight(206);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    blue.setColor(QPalette::Text, Qt::blue);
    Label27 = new QLabel(u8("客户积分"), Panel1);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->setPalette(blue);
    Label27->move(615, 162);
    QXDBEdit_CLIENT_OWE_MONEY = new TQXDBEdit(Panel1);
    QXDBEdit_CLIENT_OWE_MONEY->setObjectName(QStringLiteral("QXDBEdit_CLIENT_OWE_MONEY"));
    // Despite the control's name, it shows the points column, CLIENT_INTEGRAL.
    QXDBEdit_CLIENT_OWE_MONEY->SetDataField(QStringLiteral("CLIENT_INTEGRAL"));
    QXDBEdit_CLIENT_OWE_MONEY->SetDataSource(DS.get());
    QXDBEdit_CLIENT_OWE_MONEY->setPalette(blue);
    ui::setTag(QXDBEdit_CLIENT_OWE_MONEY, 2);
    QXDBEdit_CLIENT_OWE_MONEY->setGeometry(666, 158, 135, 20);
    Panel3 = new QLabel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    Panel3->setGeometry(0, 181, 807, 25);

    Panel2->setFixedHeight(72);
    // Without its layout, Panel2 no longer positions its children, so the fixed place given to
    // button_close below holds.
    delete Panel2->layout();
    // Hides the panel's buttons as a group; button_close is shown again afterwards.
    for (QWidget *b : Panel2->findChildren<TQXPanelButton *>())
        b->hide();
    button_close->show();
    button_close->setGeometry(366, 23, 76, 27);

    QyMaster->SetName(QStringLiteral("QyMaster"));
    QyClientKindName->SetName(QStringLiteral("QyClientKindName"));
    QyClientKindName->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));
    // The kind's name looked up beside the columns read.
    TField *kind = QyMaster->AddField(QStringLiteral("CLIENT_KIND_NAME"), ftString, 50, fkLookup);
    // The client row's CLIENT_KIND_ID is looked up in the same column of the kind query, and the
    // matching CLIENT_KIND_NAME becomes this field's value.
    kind->SetKeyFields(QStringLiteral("CLIENT_KIND_ID"));
    kind->SetLookupDataSet(QyClientKindName.get());
    kind->SetLookupKeyFields(QStringLiteral("CLIENT_KIND_ID"));
    kind->SetLookupResultField(QStringLiteral("CLIENT_KIND_NAME"));
    setFixedSize(807, 310);
}

// The header only forward-declares TQXQuery, so the unique_ptr members need their destructor here,
// where the type is complete.
TShowClientForm::~TShowClientForm() = default;

void TShowClientForm::FormShow()
{
    TFieldEditForm::FormShow();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible()) {
            const QRect m = main->frameGeometry();
            // Centres the card horizontally on the main window, but not left of the screen's
            // origin. With a main window at x 100 and 1000 wide and a card frame 807 wide, x
            // becomes 100 + 193 / 2 = 196.
            move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2), 50);
        }
    // Opened before QyMaster, so that the kind's name can be found when the client row is read.
    QyClientKindName->OpenData();
    QyMaster->SQL().SetText(QStringLiteral(
        "SELECT * FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = :CLIENT_RECORD_ID"));
    QyMaster->ParamByName(QStringLiteral("CLIENT_RECORD_ID")).SetValue(ClientRecordId);
    QyMaster->OpenData();
    EditDataSet = QyMaster.get();
    DS->SetDataSet(QyMaster.get());
    // Runs after EditDataSet and DS point to the opened query.
    LayoutFields();
    // If no row has this id, the region and status stay empty and no field is read.
    const QString region = QyMaster->IsEmpty()
                               ? QString()
                               : QyMaster->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString();
    Label24->SetCaption(region.isEmpty() ? QString() : GetClientRegionPathName(region));
    const QString status = QyMaster->IsEmpty()
                               ? QString()
                               : QyMaster->FieldByName(QStringLiteral("STATUS"))->AsString();
    Panel3->setText(status);
    QPalette palette = Panel3->palette();
    // 未审核 turns the strip red; another status, or none, gives it the normal button colour.
    palette.setColor(QPalette::Window, status == u8("未审核") ? QColor(Qt::red)
                                                              : palette.color(QPalette::Button));
    Panel3->setPalette(palette);
    DS->ColorControls();
}
