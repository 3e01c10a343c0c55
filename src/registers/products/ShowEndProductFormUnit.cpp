/*
 * Shows a read-only product card that follows the current row of the opener's query. SourceQuery
 * supplies that row and is what the navigation buttons move; QyMaster holds the product record
 * found for it and feeds the controls. ShowProductCard checks the rows and the browse right,
 * prepares the layout, sets the public members and runs the card modally, so these members must be
 * set before FormShow. LookUpProduct runs again after each move, and ApplyMoneyRight keeps the
 * cost price button in step with the currency right.
 */
#include "registers/products/ShowEndProductFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "attachments/members/AttachmentMembers.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SetEndProductNoteFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDb = QStringLiteral("ZIVavuRiroRizi");
} // namespace

TShowEndProductForm::TShowEndProductForm(QWidget *owner)
    : TFieldEditForm(EndProductCardFieldMember(), owner), QyMaster(std::make_unique<TQXQuery>(this))
{
    setObjectName(QStringLiteral("ShowEndProductForm"));
    setWindowTitle(u8("库存产品资料显示窗口"));
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品资料录入编辑");

    Panel4 = new QWidget(this);
    Panel4->setFixedHeight(32);
    Label240 = new TQX3DLabel(Panel4);
    Label240->setObjectName(QStringLiteral("Label240"));
    Label240->SetAutoSize(false);
    Label240->SetAlignment(Qt::AlignCenter);
    Label240->setGeometry(5, 6, 797, 20);
    // The cast relies on the base class having installed a QVBoxLayout; index 0 puts the title
    // strip above everything already in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Panel4);
    Panel1->setFixedHeight(160);

    // Only moving, closing, the description and the pictures: the card changes nothing.
    Panel2->setFixedHeight(72);
    for (TQXPanelButton *b : {Button_add, button_edit, button_delete, button_save,
                       button_cancel, Button_Print, button_Ok})
        if (b)
            b->hide();
    SpeedButton2 = new QPushButton(u8("产品说明"), Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = new QPushButton(u8("产品图片资料"), Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        row->addWidget(SpeedButton2);
        row->addWidget(SpeedButton1);
    }
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    QyMaster->SetName(QStringLiteral("QyMaster"));
    DS->OnStateChange = [this](TDataSource *) { ApplyMoneyRight(); };
    setFixedSize(807, 264);
}

TShowEndProductForm::~TShowEndProductForm() = default;

void TShowEndProductForm::FormShow()
{
    // The base class gets the opener's rows as its edit data set, so its navigation moves the
    // opener's row. The controls themselves are bound to QyMaster further down.
    EditDataSet = SourceQuery;
    FieldDataSet = FieldNameQuery;
    TFieldEditForm::FormShow();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible()) {
            // Centres the card over the main window, 50 pixels from the top. A main window at x
            // 100 and 1000 wide with a card frame of 807 gives 100 + 193 / 2 = 196; a negative
            // result becomes 0.
            const QRect m = main->frameGeometry();
            move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2), 50);
        }
    // Repeated after the base show, and disabled as well, so that a button shown again there still
    // takes no input.
    for (TQXPanelButton *b : {Button_add, button_edit, button_delete, button_save,
                       button_cancel, Button_Print, button_Ok})
        if (b) {
            b->hide();
            b->setEnabled(false);
        }
    DS->SetDataSet(QyMaster.get());
    LayoutFields();
    LookUpProduct();
    DS->ColorControls();
    ApplyMoneyRight();
    button_close->setFocus();
}

// Of the product edits' buttons only the sale price's (the cost price) stays, 19 wide, and only
// with the money right. The data source hides the buttons of a browsing card, so this runs
// after it, at the show and after every state change.
void TShowEndProductForm::ApplyMoneyRight()
{
    // A field that the layout does not show as a combo edit fails the cast and is skipped.
    for (const char *f : {"ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_SELL_PRICE"})
        if (auto *edit = qobject_cast<TQXDBComboEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Picker))) {
            const bool on = QLatin1String(f) == QLatin1String("ENDPRODUCT_SELL_PRICE") && Rights.Currency;
            edit->SetButtonVisible(true); // hidden, 0 wide, while disabled
            edit->SetButtonEnabled(on);
            if (on)
                edit->SetButtonWidth(19);
        }
}

void TShowEndProductForm::FormActivate() {}

void TShowEndProductForm::PickFieldValue(const QString &fieldName)
{
    // The currency right is tested here too, so the cost price does not depend on the button state
    // alone.
    if (fieldName != QLatin1String("ENDPRODUCT_SELL_PRICE") || !Rights.Currency)
        return;
    ShowProductCostPrice(this, QyMaster.get(), false, SourceQuery);
}

void TShowEndProductForm::FormCloseQuery(bool &) {}

void TShowEndProductForm::LookUpProduct()
{
    auto text = [this](const char *f) { return SourceQuery->FieldByName(QString::fromLatin1(f))->AsString(); };
    // A row that names its product without its code (a price quote) finds it by name and
    // standard.
    const bool byCode = SourceQuery->FindField(QStringLiteral("ENDPRODUCT_ID")) != nullptr;
    // Placeholders are matched by position, so the values must be appended in the order of the
    // conditions. Code P1, name Bolt and a displayed standard M8 give three conditions with the
    // values P1, Bolt, M8; without a code column only Bolt and M8 remain.
    QString sql = byCode ? QStringLiteral("SELECT * FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = ? AND ENDPRODUCT_NAME = ?")
                         : QStringLiteral("SELECT * FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_NAME = ?");
    QVariantList values;
    if (byCode)
        values << text("ENDPRODUCT_ID");
    values << text("ENDPRODUCT_NAME");
    // 规格 (ENDPRODUCT_STANDARD) narrows the search when the card's own layout shows it (the
    // program-wide caption is empty until a product window has loaded the layout).
    if (!Caption(QStringLiteral("ENDPRODUCT_STANDARD")).isEmpty()) {
        sql += QStringLiteral(" AND ENDPRODUCT_STANDARD = ?");
        values << text("ENDPRODUCT_STANDARD");
    }
    // No match leaves QyMaster open but empty. The description button then only prompts, and the
    // picture opening gets no owner key.
    QyMaster->CloseData();
    QyMaster->SetStatement(TSqlCondition(sql, values));
    QyMaster->OpenData();
    // The type is read from the opener's row, not from QyMaster, so that row must carry
    // ENDPRODUCT_TYPE_ID unless the title is hidden.
    if (HideTypeTitle) {
        Panel4->setFixedHeight(0);
        Label240->SetCaption(QString());
    } else {
        Label240->SetCaption(GetProductTypePathName(text("ENDPRODUCT_TYPE_ID")));
    }
}

// In all four handlers the base class moves the opener's row first. Looking up before the move
// would show the product just left.
void TShowEndProductForm::button1_firstClick(QObject *s) { TFieldEditForm::button1_firstClick(s); LookUpProduct(); }
void TShowEndProductForm::button1_priorClick(QObject *s) { TFieldEditForm::button1_priorClick(s); LookUpProduct(); }
void TShowEndProductForm::button1_nextClick(QObject *s) { TFieldEditForm::button1_nextClick(s); LookUpProduct(); }
void TShowEndProductForm::button1_lastClick(QObject *s) { TFieldEditForm::button1_lastClick(s); LookUpProduct(); }

void TShowEndProductForm::SpeedButton2Click()
{
    if (!QyMaster->Active() || QyMaster->IsEmpty()) {
        ShowPrompt(u8("没有产品记录,不能有产品说明资料"));
        return;
    }
    // Lives until the function returns, so the button stays disabled while the modal window is up.
    const ui::TDisabledWhile held(SpeedButton2);
    TSetEndProductNoteForm note(nullptr);
    note.ProductRecordId = QyMaster->FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"))->AsString();
    note.Rights = Rights;
    // The note window copies Add into Edit and Delete when it is shown, so Add is the one that
    // must be false to keep it read-only.
    note.Rights.Add = note.Rights.Edit = note.Rights.Delete = false;
    ForceFocus(&note);
    note.ShowModal();
}

void TShowEndProductForm::SpeedButton1Click()
{
    TAttachmentOpening o;
    o.Button = SpeedButton1;
    o.OwnerRows = QyMaster.get();
    o.Refusal = u8("没有产品记录,不能有产品图片资料");
    if (QyMaster->Active() && !QyMaster->IsEmpty()) {
        auto text = [this](const char *f) { return QyMaster->FieldByName(QString::fromLatin1(f))->AsString(); };
        o.OwnerKey = text("ENDPRODUCT_RECORD_ID");
        o.HeadingText1 = text("ENDPRODUCT_ID");
        o.HeadingText2 = text("ENDPRODUCT_NAME");
        o.HeadingText3 = text("ENDPRODUCT_STANDARD");
    }
    o.Rights = Rights;
    o.Rights.Add = o.Rights.Edit = o.Rights.Delete = false;
    OpenAttachmentList(AttachmentMember(QStringLiteral("ENDPRODUCT"), TAttachmentKind::Picture), o);
}

void ShowProductCard(TQXQuery *source, QPushButton *button, bool hideTypeTitle, TDataSet *layout)
{
    if (!source || !source->Active() || source->IsEmpty())
        return;
    // The card is constructed before the check because LookUpRights and the ProgramName in the
    // refusal belong to it.
    TShowEndProductForm card(nullptr);
    if (!card.LookUpRights().Browse) {
        ShowPromptFor(nullptr, u8("您没有在程序\"") + card.ProgramName + u8("\"中的权限"));
        return;
    }
    // Declared at function scope because layout may point to it until the modal card has closed.
    TQXQuery own;
    if (!layout) {
        OpenFieldConfiguration(EndProductFieldMember(), own);
        layout = &own;
    } else if (!layout->Active()) {
        // The opener's layout, closed: opened, and given the default rows when it is empty.
        // One already open is shown as it is.
        layout->Open();
        if (layout->IsEmpty()) {
            // The result already fetched is empty, so the data set is closed and opened again to
            // read the seeded rows.
            layout->Close();
            SeedDefaultRows(EndProductFieldMember());
            layout->Open();
        }
    }
    const ui::TDisabledWhile held(button);
    card.FieldNameQuery = layout;
    card.SourceQuery = source;
    card.HideTypeTitle = hideTypeTitle;
    ForceFocus(&card);
    card.ShowModal();
}
