/*
 * Runs the entry window shared by purchase, sale and in/out bills: a header panel, a grid of
 * lines, a panel for the line being typed and a button bar. What differs between the kinds, such
 * as table names, columns, captions and sign rules, comes from the member description given to the
 * constructor. Typed figures go into the line arithmetic m_line, which sends results to the line
 * query through columnChanged and to the boxes through showBoxes. FormShow must run before lines
 * are worked on, because it builds that arithmetic and hooks the line query. The button handlers
 * wrap those of the base form, preparing the row before them or reloading lines and swapping
 * editors after them.
 */
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/entry/BillPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/SelectDateUnit.h"
#include "bills/entry/BillTotalsUnit.h"
#include "bills/entry/PurchaseLineSaveUnit.h"
#include "bills/lists/BillCopyUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/products/ProductDialogsUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

namespace {

using B = TLineBox;
using K = TFieldControlKind;

// The seven boxes the save copies into their columns.
constexpr B kSaved[] = {B::Quantity, B::TaxShould, B::Money, B::Kickback, B::Should, B::Tax,
                        B::SecondQuantity};
// The boxes laid over a bound twin of the line panel (the price and tax-rate boxes are bound
// themselves).
constexpr B kPlainBoxes[] = {B::Quantity, B::Money, B::Kickback, B::Should, B::Tax,
                             B::TaxShould, B::SecondQuantity, B::RealPrice, B::KickbackRate};

// A null query counts as not being edited, so handlers can ask before the opener has assigned the
// queries.
bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

// The button bar of the entry windows, 97 high: the rows of buttons, each row centred on the
// window, 27 high with 8 between the rows. A button is as wide as given, wider where its
// caption needs more room than that leaves inside the button's frame.
struct TBarButton
{
    QPushButton *button;
    int width;
};
void LayOutButtonBar(QWidget *bar, int windowWidth,
                     std::initializer_list<std::initializer_list<TBarButton>> rows)
{
    constexpr int kBarHeight = 97, kHeight = 27, kGap = 8;
    // Deleting a Qt layout leaves the widgets it managed alive, as they belong to their parent
    // widget. With the layout gone, nothing moves the buttons away from the positions set below.
    delete bar->layout();
    bar->setFixedHeight(kBarHeight);
    const int count = int(rows.size());
    // The block of rows is centred in the bar. Two rows give (97 - 54 - 8) / 2 = 17, so the first
    // row starts at 17 and the second at 17 + 27 + 8 = 52.
    int top = (kBarHeight - count * kHeight - (count - 1) * kGap) / 2;
    for (const auto &row : rows) {
        std::vector<int> widths;
        int total = 0;
        for (const TBarButton &b : row) {
            // The style is asked how much of a button of the given width is left for text, since
            // frame and padding differ from style to style.
            QStyleOptionButton option;
            option.initFrom(b.button);
            option.text = b.button->text();
            option.rect = QRect(0, 0, b.width, kHeight);
            const int room =
                b.button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b.button).width();
            const int needed = b.button->fontMetrics().horizontalAdvance(option.text);
            // A button grows by exactly what its caption lacks. With 76 given, 68 left inside the
            // frame and a caption of 90, it becomes 76 + 22 = 98; a caption that fits leaves it at
            // 76.
            widths.push_back(b.width + std::max(0, needed - room));
            total += widths.back();
        }
        // Buttons in a row touch each other, so the total is just the sum of the widths. Eight
        // buttons of 76 make 608, and in a window of 818 the row starts at 105. A row wider than
        // the window starts at 0 instead of a negative position.
        int left = std::max(0, (windowWidth - total) / 2);
        size_t i = 0;
        for (const TBarButton &b : row) {
            b.button->setGeometry(left, top, widths[i], kHeight);
            left += widths[i++];
        }
        top += kHeight + kGap;
    }
}

// The kind of the line panel's control that shows a box's field.
K twinKind(B box) { return box == B::Price ? K::Picker : K::Number; }

} // namespace

// The two panel descriptions are settled before the body runs, because the layouts and widgets
// made there are built over them. A member that supplies its own panel function takes precedence
// over the common description made from Panels. The queries are not needed yet: controls are
// created unbound here and FormShow binds them.
TBillEntryForm::TBillEntryForm(const TBillEntryMember &member, QWidget *owner)
    : TQXAppPopBillForm(owner), m_member(member),
      m_headerMember(member.HeaderPanel ? member.HeaderPanel() : BillHeaderFieldMember(member.Panels)),
      m_lineMember(member.LinePanel ? member.LinePanel() : BillLineFieldMember(member.Panels))
{
    setObjectName(member.FormName);
    setWindowTitle(member.FormCaption);
    setFixedSize(818, 560);
    // These are starting words only; SetBillTypeCaptions replaces them with the receipt or return
    // wording once the type of the current bill is known.
    BillWord = member.StartBillWord;
    LineWord = member.StartLineWord;
    button_Ok->setText(u8("审核[F3]"));
    button1_first->setText(u8("首单"));
    button1_prior->setText(u8("前单"));
    button1_next->setText(u8("下单"));
    button1_last->setText(u8("末单"));
    Button_Copy = AddButton(QStringLiteral("Button_Copy"), u8("单据复制"), false,
                            [this](QObject *) { Button_CopyClick(); });
    SpeedButton5 = AddButton(QStringLiteral("SpeedButton5"), u8("产品库存资料"), true,
                             [this](QObject *) { SpeedButton5Click(); });
    // The commands above; paging, copy, product card and close below.
    LayOutButtonBar(Panel2, width(),
                    {{{Button_New, 76}, {button_add, 76}, {button_edit, 76}, {button_delete, 76},
                      {button_save, 76}, {button_cancel, 76}, {button_Ok, 76}, {Button_Print, 76}},
                     {{button1_first, 76}, {button1_prior, 76}, {button1_next, 76}, {button1_last, 76},
                      {Button_Copy, 76}, {SpeedButton5, 147}, {button_close, 76}}});

    // Title and header panel above the grid, line panel below it.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    // Taking the panel out and adding it again makes it the last item of the layout, which places
    // it under the grid.
    clientLayout->removeWidget(Panel4);
    clientLayout->addWidget(Panel4);
    Label240 = new TQX3DLabel(Panel3);
    Label240->setObjectName(QStringLiteral("Label240"));
    Label240->SetAlignment(Qt::AlignCenter);
    Label240->setGeometry(0, 4, member.TitleWidth, 26);
    Panel5 = new QWidget(Panel3);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->move(0, 33);
    QXPanel1 = new TQXPanel(Panel5);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->SetFlat(ui::fromQColor(Panel3->palette().color(QPalette::Window)));
    auto *face = new QVBoxLayout(Panel5);
    // The panel's height is set by hand in LayoutMasterFields, so this layout must not force a
    // minimum size of its own on the panel.
    face->setSizeConstraint(QLayout::SetNoConstraint);
    face->setContentsMargins(0, 0, 0, 0);
    face->addWidget(QXPanel1);

    // Layout and widgets come in pairs: the layout decides which field goes where, the widgets
    // carry it out. Both pairs must exist before the boxes below are made and before wireControls,
    // which look controls up through them.
    m_headerLayout = std::make_unique<TFieldLayout>(m_headerMember);
    m_headerWidgets = std::make_unique<TFieldWidgets>(QXPanel1, *m_headerLayout, true);
    m_lineLayout = std::make_unique<TFieldLayout>(m_lineMember);
    m_lineWidgets = std::make_unique<TFieldWidgets>(Panel4, *m_lineLayout, true);
    // Applied without a data source for now. LayoutMasterFields and LayoutDetailFields apply the
    // layouts again with DSMaster and DSDetail when the window is first shown.
    m_headerWidgets->Apply(*m_headerLayout, nullptr);
    m_lineWidgets->Apply(*m_lineLayout, nullptr);

    // These boxes are not bound to a column. They start hidden, LayoutDetailFields lays them over
    // their bound twins, and SwapAmountEditors shows them while a line is typed.
    for (B b : plainBoxes()) {
        if (b == B::Price) {
            // A plain price box keeps the cost-price button of its twin.
            auto *price = new TQXComboEdit(Panel4);
            price->setObjectName(member.BoxNames[size_t(b)]);
            price->SetEditType(etFloat);
            // The same button face as its twin's.
            price->SetGlyphKind(gkEllipsis);
            price->SetButtonHint(member.CostPriceHint);
            price->OnButtonClick = [this](QObject *) { CostPriceButtonClick(); };
            ui::setTag(price, 500);
            price->hide();
            Boxes[size_t(b)] = price;
            continue;
        }
        auto *box = new TQXLComboEdit(Panel4);
        box->setObjectName(member.BoxNames[size_t(b)]);
        box->SetEditType(etFloat);
        box->SetButtonWidth(0);
        ui::setTag(box, b == B::Tax || b == B::TaxShould ? 502 : 500);
        box->hide();
        if (b == B::KickbackRate || b == B::TaxRate) {
            box->SetButtonWidth(16);
            box->SetButtonCaption(QStringLiteral("%"));
        }
        Boxes[size_t(b)] = box;
    }
    // Without plain price and rate boxes, the bound controls themselves stand in the Boxes array.
    // The loop below uses the entries without a null test, so such a member's line panel must hold
    // both fields as a picker and a number control.
    if (!member.PlainPriceAndRate) {
        Boxes[size_t(B::Price)] = qobject_cast<QLineEdit *>(
            m_lineWidgets->Widget(*m_lineLayout, member.BoxShown[size_t(B::Price)], K::Picker));
        Boxes[size_t(B::TaxRate)] = qobject_cast<QLineEdit *>(
            m_lineWidgets->Widget(*m_lineLayout, member.BoxShown[size_t(B::TaxRate)], K::Number));
    }
    // The index in Boxes is the numeric value of the TLineBox entry, and the same index is used
    // for BoxNames and BoxShown in the member. Reordering the enumeration means reordering those
    // tables too.
    for (int i = 0; i < LineBoxCount; ++i) {
        QLineEdit *box = Boxes[size_t(i)];
        box->installEventFilter(this);
        const B which = B(i);
        // Qt sends textEdited for typing but not for setText, so the texts that showBoxes writes
        // back do not come round again as input.
        connect(box, &QLineEdit::textEdited, this, [this, which](const QString &text) {
            // The state is passed on before the text, so the arithmetic judges this keystroke by
            // whether the line is being edited now.
            m_line.SetEditing(lineEditing());
            m_line.SetText(which, text);
            showBoxes();
        });
    }
    wireControls();

    DSMaster->OnStateChange = [this](TDataSource *) { stateChanged(); };
    DSDetail->OnStateChange = [this](TDataSource *) { stateChanged(); };
    // A new bill by the add right and the approval by the verify right, both only while the
    // lines are browsed.
    DSDetail->ButtonNew = Button_New;
    DSDetail->ButtonCheck = button_Ok;
    // Closing and moving to another bill wait for the typed line's save or cancel.
    DSDetail->Button_Close = button_close;
    DSDetail->ButtonFirst = button1_first;
    DSDetail->ButtonPrior = button1_prior;
    DSDetail->ButtonNext = button1_next;
    DSDetail->ButtonLast = button1_last;
    DBGrid->FormName = member.GridFormName;
    DBGrid->LayoutTable = member.GridLayoutTable;
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = true;
    // The lines take the header's colours: an approval, its withdrawal or a new kind repaints them.
    DBGrid->SetColourSource(DSMaster.get());
    // The two marks are independent: an unapproved return has a green row with red text, an
    // approved receipt has neither. Without a current header row the cell keeps its normal look.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        if (!MasterQuery || !MasterQuery->Active() || MasterQuery->IsEmpty())
            return;
        // Lines of an unapproved bill on green.
        if (headerText(QStringLiteral("STATUS")) == u8("未审核"))
            PaintRowColour(canvas, state, QColor(208, 255, 220));
        if (!receipt())
            canvas.FontColor = Qt::red;
    };
    DBGrid->installEventFilter(this);
    DBGrid->viewport()->installEventFilter(this);

    // The client of the bill is compared with the one its lines were loaded or last saved under,
    // and WriteBillTotals is told when they differ. Purchase totals are kept at 2 decimals, while
    // sale and in/out totals follow the MoneyDecimals setting.
    BillSave().LinesChanged = [this](bool deleted) {
        const QString client = headerText(QStringLiteral("CLIENT_RECORD_ID"));
        WriteBillTotals(*m_member.Totals, *MasterQuery, MoneyRoundRule,
                        deleted ? TTotalsAfter::Delete : TTotalsAfter::Save,
                        m_member.SaleRules || m_member.InOutRules ? MoneyDecimals : 2,
                        client != m_pointsClient);
        // A deletion does not move the remembered client on, so a change of client is still
        // reported at the next save of a line.
        if (!deleted)
            m_pointsClient = client;
    };
}

TBillEntryForm::~TBillEntryForm()
{
    // The line query belongs to the opener and outlives the window: its events go with it.
    if (DetailQuery) {
        // The handlers capture this window, so a query that kept them would call into a destroyed
        // object at its next insert or post.
        DetailQuery->SetWindowBeforeInsert(nullptr);
        DetailQuery->AfterInsert = nullptr;
        DetailQuery->SetWindowBeforePost(nullptr);
        // The opener's grid is put back only if the query still points to this window's grid; a
        // grid assigned by someone else in the meantime is left alone.
        if (DetailQuery->DBNGride == DBGrid)
            DetailQuery->DBNGride = m_openerLineGrid;
    }
}

// Gives the combo controls of both panels their button and select actions. The control kind is
// tested before the field name, so a date or value list field is handled as such whatever it is
// called. The field name is captured by value, because the handlers run long after the loop has
// ended.
void TBillEntryForm::wireControls()
{
    const auto &controls = m_headerLayout->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_headerWidgets->Widget(i));
        if (!edit)
            continue;
        const QString field = controls[i].FieldName;
        if (controls[i].Kind == K::Date) {
            edit->OnButtonClick = [this, field](QObject *) { DateButtonClick(false, field); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { DateSelect(false, field, stay); };
        } else if (controls[i].Kind == K::ValueList) {
            edit->OnButtonClick = [this, field](QObject *) { ChooseTextField(false, field, true); };
            // The button opens the value list regardless of the text, while the select event opens
            // it only for a blank field. The result goes to the control as its stay flag, which is
            // true after a cancelled list.
            edit->OnSelect = [this, field](QObject *, bool &stay) {
                stay = ChooseTextField(false, field, false);
            };
        } else if (field == m_member.PartnerName) {
            edit->OnButtonClick = [this](QObject *) { PartnerButtonClick(); };
        } else if (field == QLatin1String("BILL_EMPLOYEE_NAME")) {
            edit->OnButtonClick = [this](QObject *) { PickBillEmployee(); };
        } else if (field == m_member.PartnerRegionName) {
            edit->OnButtonClick = [this](QObject *) { PickPartnerRegion(); };
        }
    }
    const auto &lines = m_lineLayout->Controls();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_lineWidgets->Widget(i));
        if (!edit)
            continue;
        const QString field = lines[i].FieldName;
        if (lines[i].Kind == K::Date) {
            edit->OnButtonClick = [this, field](QObject *) { DateButtonClick(true, field); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { DateSelect(true, field, stay); };
        } else if (lines[i].Kind == K::ValueList) {
            edit->OnButtonClick = [this, field](QObject *) { ChooseTextField(true, field, true); };
            edit->OnSelect = [this, field](QObject *, bool &stay) {
                stay = ChooseTextField(true, field, false);
            };
        } else if (field.startsWith(QLatin1String("ENDPRODUCT_"))) {
            // The flag tells PickProduct where the call came from: the button opens the picker
            // even with an empty field, the select event only with some text typed.
            edit->OnButtonClick = [this, field](QObject *) { PickProduct(field, true); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { stay = PickProduct(field, false); };
        } else if (field == m_member.BoxShown[size_t(B::Price)]) {
            edit->setToolTip(m_member.CostPriceHint);
            edit->SetButtonHint(m_member.CostPriceHint);
            edit->OnButtonClick = [this](QObject *) { CostPriceButtonClick(); };
        }
    }
}

QWidget *TBillEntryForm::HeaderControl(const QString &field, TFieldControlKind kind) const
{
    return m_headerWidgets->Widget(*m_headerLayout, field, kind);
}

QWidget *TBillEntryForm::LineControl(const QString &field, TFieldControlKind kind) const
{
    return m_lineWidgets->Widget(*m_lineLayout, field, kind);
}

QLabel *TBillEntryForm::HeaderLabel(int slot) const { return m_headerWidgets->Label(slot); }
QLabel *TBillEntryForm::LineLabel(int slot) const { return m_lineWidgets->Label(slot); }

// Gives null when the field is not in the panel as a picker. The save reads the product id and
// name through this without a test, so a member's line panel must contain both.
TQXDBComboEdit *TBillEntryForm::ProductEdit(const char *field) const
{
    return qobject_cast<TQXDBComboEdit *>(LineControl(QString::fromLatin1(field), K::Picker));
}

TQXDBEdit *TBillEntryForm::UnitEdit() const
{
    return qobject_cast<TQXDBEdit *>(LineControl(QStringLiteral("ENDPRODUCT_UNIT"), K::Plain));
}

// A missing query, a closed or empty one and an unknown field all read as an empty string. Callers
// can therefore compare the result directly, but cannot tell these cases from a blank field.
QString TBillEntryForm::headerText(const QString &field) const
{
    if (!MasterQuery || !MasterQuery->Active() || MasterQuery->IsEmpty())
        return QString();
    TField *f = MasterQuery->FindField(field);
    return f ? f->AsString() : QString();
}

bool TBillEntryForm::receipt() const { return m_member.IsReceipt(billType()); }
QString TBillEntryForm::billType() const { return headerText(QStringLiteral("BILL_TYPE")); }

// Some kinds keep receipts and returns in different columns, so the name depends on the type of
// the current bill and must be asked for again after the type changes. The name may be empty for a
// box without a column; callers that loop over the boxes test for that.
const QString &TBillEntryForm::column(TLineBox box) const { return m_member.BoxColumn(box, billType()); }

std::vector<TLineBox> TBillEntryForm::plainBoxes() const
{
    std::vector<B> boxes(std::begin(kPlainBoxes), std::end(kPlainBoxes));
    if (m_member.PlainPriceAndRate)
        boxes.insert(boxes.end(), {B::Price, B::TaxRate});
    return boxes;
}

bool TBillEntryForm::lineEditing() const { return editing(DetailQuery); }
bool TBillEntryForm::headerEditing() const { return editing(MasterQuery); }

// Tells whether the user can actually see the field in the line panel: its control must be bound,
// in view and start above 120. The first control that matches the field decides, and a fixed
// control matches whatever kind was asked for.
bool TBillEntryForm::placed(const QString &field, TFieldControlKind kind) const
{
    for (const TPlacedControl &c : m_lineLayout->Controls())
        if (c.FieldName == field && (c.Fixed || c.Kind == kind))
            return c.Bound && c.InView && c.Top < 120;
    return false;
}

// ---- show ------------------------------------------------------------------------------

void TBillEntryForm::FormShow()
{
    // Money starts at 2 decimals and takes the MoneyDecimals setting for sale and in/out bills
    // alone, the same split as in the bill totals.
    TBillLineRounding rounding{MoneyRoundRule, PriceDecimals, PriceRoundRule, 2, m_member.SaleRules};
    if (m_member.SaleRules || m_member.InOutRules)
        rounding.moneyDecimals = MoneyDecimals;
    rounding.inOutRules = m_member.InOutRules;
    // The arithmetic is made anew at each show so that it takes the current rounding settings. The
    // new object has no callback, which is why columnChanged has to be set after this line.
    m_line = TBillLineArithmetic(rounding);
    // This is the way a computed figure reaches the row. The column is looked up at the time of
    // the change, so it follows the bill's type, and nothing is written when the box has no column
    // or the line is only browsed.
    m_line.columnChanged = [this](B box, TBillLineArithmetic::Column value) {
        const QString &column = this->column(box);
        if (column.isEmpty() || !editing(DetailQuery))
            return;
        // A bound box being typed writes its column itself when it is left.
        if (!m_member.PlainPriceAndRate && (box == B::Price || box == B::TaxRate) &&
            Box(box)->hasFocus())
            return;
        TField *f = DetailQuery->FieldByName(column);
        // An in/out line's figure reads 0 while its box is empty, as every other box does.
        if (!value && m_member.InOutRules)
            value = 0.0;
        // A figure without a value becomes null in the row, which keeps a blank apart from a typed
        // 0. In/out lines never get here without a value, as the step above made it 0.
        value ? f->SetAsFloat(*value) : f->Clear();
    };
    TQXAppPopBillForm::FormShow();
    if (DetailQuery) {
        // The line query lays out the line grid when it opens: captions, the user's stored
        // columns and the footer of sums.
        if (DetailQuery->DBNGride != DBGrid) {
            // The opener's grid is noted only while the query does not yet point to this grid. A
            // second show would otherwise record this window's own grid, and the destructor would
            // have nothing proper to give back.
            m_openerLineGrid = DetailQuery->DBNGride;
            DetailQuery->DBNGride = DBGrid;
        }
        // The condition on the entry for DETAIL_RECORD_ID is set again before every insert,
        // because the user may have moved to another bill since the last one.
        DetailQuery->SetWindowBeforeInsert([this](TDataSet *) {
            if (!MasterQuery || MasterQuery->IsEmpty())
                return;
            if (TInsertDataArray *inserts = DetailQuery->InsertDataArray())
                for (TInsertData &d : *inserts)
                    if (d.FieldName == QLatin1String("DETAIL_RECORD_ID"))
                        d.Condition = TSqlCondition(QStringLiteral("BILL_RECORD_ID = ?"),
                                                    {headerText(QStringLiteral("BILL_RECORD_ID"))});
        });
        DetailQuery->AfterInsert = [this](TDataSet *) {
            // button_addClick clears this flag first and reads it afterwards to learn whether the
            // base form really appended a line.
            m_lineAppended = true;
            defaultTaxRate();
        };
        // Every post of a line (save, the add-line command, a copied line): the stock
        // question, then the amounts computed again. No aborts the post.
        DetailQuery->SetWindowBeforePost([this](TDataSet *) {
            // In a save from the boxes the quantity is taken as typed. In other posts it comes
            // from the row, where a return may be stored negative: -5 is passed on as 5, so the
            // stock question always gets a plain amount.
            const QString quantity =
                m_typedSave ? Box(B::Quantity)->text()
                            : textformat::FloatToStr(std::abs(StrToMoney(
                                  DetailQuery->FieldByName(column(B::Quantity))->AsString())));
            if (!PrepareBillLinePost(m_member, *DetailQuery, billType(),
                                     quantity, m_line, AskStockShortage))
                throw EAbort();
        });
    }
    // Captions and panel layout are done at the first show only; later shows keep the placed
    // controls and just refresh the fields and lines below.
    if (!m_laidOut) {
        m_laidOut = true;
        SetBillTypeCaptions();
        LayoutMasterFields();
        LayoutDetailFields();
    }
    // The line fields exist once the query has been open: then they take the layout's order.
    if (DetailQuery && DetailQuery->FieldCount() <= LineBoxCount)
        ReloadLines();
    // The order of these three calls matters. OrderLineFields closes the line query,
    // BuildLineFieldsData hands the column settings to query and grid, and ReloadLines opens the
    // query, which is when the grid is laid out from them.
    OrderLineFields();
    BuildLineFieldsData();
    ReloadLines();
    // With automatic numbering the user has no bill number to type, so entry starts at the date
    // instead of the number.
    if (MasterQuery)
        MasterQuery->ActiveControl = AutoNumbering ? QStringLiteral("QXDBComboEdit_BILL_DATE")
                                                   : QStringLiteral("QXDBEdit_BILL_ID");
    stateChanged();
}

void TBillEntryForm::LayoutMasterFields()
{
    // Places the configured header fields, binds them and sizes the panels. Slots are filled
    // first, then the note may be widened, then the widgets are applied; the height is computed
    // from the finished layout.
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(QyFieldName);
    m_headerLayout->LayoutFields(rows);
    if (rows.empty())
        m_headerLayout->TidyLayout();
    // In a sale bill the note may spread over slot 3 when no field was placed there. This has to
    // come after LayoutFields, which fills the slots, and before Apply, which gives the widgets
    // their sizes.
    if (m_member.Panels.Sale && m_headerLayout->SlotEmpty(3))
        if (TPlacedControl *note = m_headerLayout->FixedControl(QStringLiteral("BILL_TEXT_NOTE")))
            note->Width = 336;
    m_headerWidgets->Apply(*m_headerLayout, DSMaster.get());
    const int height = BillPanelHeight(*m_headerLayout, 25);
    Panel5->resize(818, height);
    Panel3->setFixedHeight(33 + height);
    // The user's own captions for the spare text fields are stored under the last digit of the
    // field name, so BILL_TEXT_FIELD2 sets caption 2. ChooseTextField finds the caption again by
    // the same digit, which allows one digit only.
    for (const TFieldConfigRow &row : ReadFieldRows(QyFieldName))
        if (row.FieldName.startsWith(QLatin1String("BILL_TEXT_FIELD")))
            BillHeaderTextCaption(m_member.CaptionKind, row.FieldName.right(1).toInt()) = row.DisplayName;
}

void TBillEntryForm::LayoutDetailFields()
{
    // Without a query of configured fields the member's default rows are used. OrderLineFields and
    // BuildLineFieldsData make the same choice, which keeps panel, grid and printout on one set of
    // fields.
    std::vector<TFieldConfigRow> rows =
        QyFieldNameDetail ? ReadFieldRows(QyFieldNameDetail) : m_lineMember.DefaultRows;
    m_lineLayout->LayoutFields(rows);
    if (rows.empty())
        m_lineLayout->TidyLayout();
    m_lineWidgets->Apply(*m_lineLayout, DSDetail.get());
    // The real price is shown, never tabbed to.
    if (QWidget *real = LineControl(m_member.BoxShown[size_t(B::RealPrice)], K::Number))
        real->setFocusPolicy(Qt::ClickFocus);
    // The boxes lie over their bound twins, next to them in the tab order.
    for (B b : plainBoxes()) {
        QWidget *twin = LineControl(m_member.BoxShown[size_t(b)], twinKind(b));
        if (!twin)
            continue;
        // The twin has its final place only after Apply, so the box copies the geometry here and
        // not when it is created. A later change to the layout must copy it again.
        Box(b)->setGeometry(twin->geometry());
        QWidget::setTabOrder(twin, Box(b));
    }
    Panel4->setFixedHeight(BillPanelHeight(*m_lineLayout, 22));
}

// Turns the configured line fields into print fields in the same order. Where the member has a
// real price, it is inserted directly after the price: quantity, price, money prints as quantity,
// price, real price, money.
TPrintFieldsArray BillLinePrintFields(const TBillEntryMember &member,
                                      const std::vector<TFieldConfigRow> &rows)
{
    TPrintFieldsArray fields;
    const QString &price = member.BoxShown[size_t(B::Price)];
    const QString &realPrice = member.BoxShown[size_t(B::RealPrice)];
    for (const TFieldConfigRow &row : rows) {
        fields.push_back({row.FieldName, row.DisplayName, QStringLiteral("D"), false, true});
        if (row.FieldName == price && !realPrice.isEmpty())
            fields.push_back({realPrice, u8("实售单价"), QStringLiteral("D"), false, true});
    }
    return fields;
}

// Names the amount fields that BuildLineFieldsData gives the money decimals, the rounding rule
// and, if set, the ledger format. Prices, rates and quantities are left out on purpose, as they do
// not follow the money settings.
QStringList BillLineMoneyFields(const TBillEntryMember &member)
{
    return {member.BoxShown[size_t(B::Money)], member.BoxShown[size_t(B::Kickback)],
            member.BoxShown[size_t(B::Should)], member.BoxShown[size_t(B::Tax)],
            member.BoxShown[size_t(B::TaxShould)]};
}

void TBillEntryForm::OrderLineFields()
{
    if (!DetailQuery)
        return;
    // Fields are hidden from index 1 on, so the first one keeps its place and visibility. The
    // query is closed while its fields are rearranged; the caller has to open it again.
    DetailQuery->CloseData();
    for (int i = 1; i < DetailQuery->FieldCount(); ++i)
        DetailQuery->Fields(i)->SetVisible(false);
    int at = 1;
    const std::vector<TFieldConfigRow> rows =
        QyFieldNameDetail ? ReadFieldRows(QyFieldNameDetail) : m_lineMember.DefaultRows;
    // The position advances only when a configured field exists in the query, so an unknown name
    // leaves no gap in the order.
    for (const TFieldConfigRow &row : rows)
        if (TField *f = DetailQuery->FindField(row.FieldName))
            DetailQuery->MoveField(f, at++);
    for (const char *f : {"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = DetailQuery->FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}

void TBillEntryForm::BuildLineFieldsData()
{
    // Both lists are rebuilt at every show and would otherwise collect the same columns twice.
    DetailFieldsData.clear();
    PrintFieldsData.clear();
    const std::vector<TFieldConfigRow> rows =
        QyFieldNameDetail ? ReadFieldRows(QyFieldNameDetail) : m_lineMember.DefaultRows;
    const QString price = m_member.BoxShown[size_t(B::Price)];
    const QString moneyShown = m_member.BoxShown[size_t(B::Money)];
    const QStringList money = BillLineMoneyFields(m_member);
    bool hasMoney = false;
    for (const TFieldConfigRow &row : rows) {
        TFieldsData d;
        d.FieldName = row.FieldName;
        d.DisplayName = row.DisplayName;
        d.Width = row.DisplayWidth;
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FindType = row.FindType;
        d.TableQualifier = QStringLiteral("A");
        d.FooterKind = TypeFooterKind(d.FieldType);
        // In the footer the key column carries the word for the total and the product id column
        // the number of lines, in place of the kind that follows from their field type.
        if (row.FieldName == QLatin1String("DETAIL_RECORD_ID"))
            d.FooterKind = u8("合计");
        if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            d.FooterKind = QStringLiteral("@Count");
        if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            ProductIdCaption = row.DisplayName;
        else if (row.FieldName == QLatin1String("ENDPRODUCT_NAME"))
            ProductNameCaption = row.DisplayName;
        else if (row.FieldName == QLatin1String("ENDPRODUCT_STANDARD"))
            ProductStandardCaption = row.DisplayName;
        else if (row.FieldName == m_member.Name(qPrintable(m_member.LineTextStem + QLatin1Char('1'))))
            BillLineTextCaption(m_member.CaptionKind, 1) = row.DisplayName;
        else if (row.FieldName == m_member.Name(qPrintable(m_member.LineTextStem + QLatin1Char('2'))))
            BillLineTextCaption(m_member.CaptionKind, 2) = row.DisplayName;
        // Where a real price exists too, the member may ask for the price column to have no footer
        // figure.
        if (row.FieldName == price && !m_member.BoxShown[size_t(B::RealPrice)].isEmpty()
            && m_member.PriceWithoutFooter)
            d.FooterKind.clear();
        if (row.FieldName == m_member.BoxShown[size_t(B::KickbackRate)])
            d.FindType.clear();
        if (money.contains(row.FieldName)) {
            d.Decimals = QString::number(MoneyDecimals);
            d.RoundRule = MoneyRoundRule;
            // The ledger format comes last for a money column, because it replaces the configured
            // width and the footer kind set earlier in the loop.
            if (FinancialFormat) {
                d.LedgerMoney = true;
                d.DigitCount = 11;
                d.Width = 21;
                d.FooterKind = QStringLiteral("@Sum");
            }
        }
        hasMoney = hasMoney || row.FieldName == moneyShown;
        DetailFieldsData.push_back(d);
    }
    // The print fields are made from the configured rows, not from DetailFieldsData, so the hidden
    // money column and the four audit columns added below do not reach the printout.
    PrintFieldsData = BillLinePrintFields(m_member, rows);
    if (!hasMoney) {
        // The money column is always summed, if only in a column of no width.
        TFieldsData d;
        d.FieldName = moneyShown;
        d.FooterKind = QStringLiteral("@Sum");
        d.FieldType = QStringLiteral("N");
        d.Width = -1;
        DetailFieldsData.push_back(d);
    }
    const std::pair<const char *, const char *> audit[] = {{"CREATE_NAME", "建档人员"},
                                                           {"CREATE_DATE", "建档日期"},
                                                           {"EDIT_NAME", "修改人员"},
                                                           {"EDIT_DATE", "修改日期"}};
    for (const auto &[field, caption] : audit) {
        TFieldsData d;
        d.FieldName = QString::fromLatin1(field);
        d.DisplayName = u8(caption);
        // The ending of the name decides the type: CREATE_DATE becomes a date column searched as a
        // date, CREATE_NAME a character column searched as text.
        const bool date = d.FieldName.endsWith(QLatin1String("DATE"));
        d.FieldType = date ? QStringLiteral("D") : QStringLiteral("C");
        d.FindType = date ? QStringLiteral("D") : QStringLiteral("T");
        d.TableQualifier = QStringLiteral("A");
        DetailFieldsData.push_back(d);
    }
    if (DetailQuery)
        DetailQuery->SetFieldsData(DetailFieldsData);
    DBGrid->SetFieldsData(DetailFieldsData);
}

void TBillEntryForm::SetBillTypeCaptions()
{
    const QString type = headerText(QStringLiteral("BILL_TYPE"));
    const bool isReturn = !type.isEmpty() && !m_member.IsReceipt(type);
    Label240->SetCaption(isReturn ? m_member.ReturnTitle : m_member.ReceiptTitle);
    BillWord = isReturn ? m_member.ReturnBillWord : m_member.ReceiptBillWord;
    LineWord = isReturn ? m_member.ReturnLineWord : m_member.ReceiptLineWord;
    Label240->setGeometry(0, 4, m_member.TitleWidth, 26);
    // The footer is red like the lines whenever the type is not the receipt's (an empty one
    // included, whose caption still reads as a receipt); a receipt's is black.
    DBGrid->SetFooterFontColor(!m_member.IsReceipt(type) ? ui::clRed : ui::clBlack);
}

void TBillEntryForm::ReloadLines()
{
    if (!DetailQuery || !MasterQuery || !MasterQuery->Active())
        return;
    // The query is closed before its statement is replaced, then opened with the key of the
    // current header row. The statement has to be set again each time because Button_NewClick puts
    // a different one in its place.
    DetailQuery->CloseData();
    DetailQuery->SQL().SetText(QStringLiteral("SELECT * FROM ") + m_member.DetailTable +
                               QStringLiteral(" WHERE BILL_RECORD_ID = :BILL_RECORD_ID "
                                              "ORDER BY DETAIL_RECORD_ID"));
    DetailQuery->ParamByName(QStringLiteral("BILL_RECORD_ID"))
        .SetAsString(headerText(QStringLiteral("BILL_RECORD_ID")));
    DetailQuery->OpenData();
    // The bill's client at loading is the starting point for the comparison in LinesChanged.
    m_pointsClient = headerText(QStringLiteral("CLIENT_RECORD_ID"));
    // The header may have moved to a bill of another type, so the captions, colours and amount
    // editors are brought in line after each load.
    SetBillTypeCaptions();
    SwapAmountEditors();
}

// ---- state -------------------------------------------------------------------------------

void TBillEntryForm::stateChanged()
{
    // Runs whenever either data source changes state. A fixed partner loses the button altogether,
    // while a window without a partner picker keeps it disabled. ApplyMoneyRight stays last, so
    // that the cost-price button ends up as the user's right demands.
    if (auto *partner = qobject_cast<TQXDBComboEdit *>(HeaderControl(m_member.PartnerName, K::Picker))) {
        if (PartnerFixed) {
            partner->SetButtonWidth(0);
        } else if (!PickPartner) {
            // No partner picker to open yet.
            partner->SetButtonEnabled(false);
        }
    }
    // The copy button is not handed to the data source as the New button is, so it takes its state
    // from that one.
    Button_Copy->setEnabled(Button_New->isEnabled());
    SwapAmountEditors();
    ApplyMoneyRight();
}

// The cost-price button of the price boxes is there only with the money right; the data
// source's state work would show it again, so this runs after it.
void TBillEntryForm::ApplyMoneyRight()
{
    if (Rights.Currency)
        return;
    // Covers both the bound price control and the box laid over it. When the member has no plain
    // price box, these are the same control and the second pass changes nothing. The button ends
    // up visible but disabled, and CostPriceButtonClick tests the right once more.
    for (QWidget *w : {LineControl(m_member.BoxShown[size_t(B::Price)], K::Picker),
                       static_cast<QWidget *>(Box(B::Price))})
        if (auto *price = qobject_cast<TQXCustomComboEdit *>(w)) {
            price->SetButtonVisible(true);
            price->SetButtonEnabled(false);
        }
}

void TBillEntryForm::SwapAmountEditors()
{
    // For each amount the bound twin is shown while browsing and the plain box while the line is
    // typed, so one of the two is visible at a time. If the field is not placed in the panel, the
    // box stays hidden in both states.
    const bool typing = lineEditing();
    for (B b : plainBoxes()) {
        QWidget *twin = LineControl(m_member.BoxShown[size_t(b)], twinKind(b));
        if (!twin || !placed(m_member.BoxShown[size_t(b)], twinKind(b))) {
            Box(b)->hide();
            continue;
        }
        twin->setVisible(!typing);
        // The real price twin is excluded because it is for reading only and must not become a tab
        // stop when browsing starts again.
        twin->setFocusPolicy(!typing && b != B::RealPrice ? Qt::StrongFocus : Qt::NoFocus);
        Box(b)->setVisible(typing);
        Box(b)->setFocusPolicy(typing ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void TBillEntryForm::defaultTaxRate()
{
    // An empty setting leaves the new line's rate untouched. Otherwise the rate is filled in when
    // its field is visible in the panel, or in any case if the member asks for that. The column
    // depends on the bill type, so the type should be set first.
    if (DefaultTaxRate.isEmpty())
        return;
    if (m_member.DefaultTaxRateAlways || placed(m_member.BoxShown[size_t(B::TaxRate)], K::Number))
        DetailQuery->FieldByName(column(B::TaxRate))->SetAsFloat(StrToMoney(DefaultTaxRate));
}

bool TBillEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (int i = 0; i < LineBoxCount; ++i)
            if (watched == Boxes[size_t(i)]) {
                // The arithmetic has to know which box the user is in. The event is only watched
                // here and still goes on to the base form and the box itself.
                event->type() == QEvent::FocusIn ? m_line.Enter(B(i)) : m_line.Exit(B(i));
                break;
            }
    if (event->type() == QEvent::MouseButtonPress && watched == DBGrid->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A right click on the grid restores its default layout. Returning true ends the event
        // here, so the grid does not also treat it as a normal press.
        if (mouse->button() == Qt::RightButton) {
            DBGrid->RestoreDefaultLayout();
            return true;
        }
    }
    return TQXAppPopBillForm::eventFilter(watched, event);
}

void TBillEntryForm::showBoxes()
{
    // The box with the focus is skipped, so the text and cursor under the user's hands are not
    // replaced by a formatted figure. Equal texts are skipped as well, which avoids needless
    // changes.
    for (int i = 0; i < LineBoxCount; ++i)
        if (Boxes[size_t(i)]->text() != m_line.Text(B(i)) && !Boxes[size_t(i)]->hasFocus())
            Boxes[size_t(i)]->setText(m_line.Text(B(i)));
}

void TBillEntryForm::clearPlainBoxes()
{
    for (B b : kSaved)
        Box(b)->clear();
}

void TBillEntryForm::loadBoxes(bool adding)
{
    // Calculation is switched off while the stored figures go in one after another; with it on,
    // the first ones would be combined with leftovers of the previous line.
    m_line.SetEditing(false);
    // Two column sets keep every kind's figures positive.
    const bool positive = receipt() || m_member.TwoColumnSets();
    m_line.SetReceipt(positive);
    // The shown figure is positive while a return's column holds it negative when receipts and
    // returns share one set of columns. A return of 5 therefore loads the text 5 and the column
    // value -5, the same sign that the save writes.
    const double sign = positive ? 1 : -1;
    for (int i = 0; i < LineBoxCount; ++i) {
        TField *f = DetailQuery->FindField(m_member.BoxShown[size_t(i)]);
        const QString text = f && !adding ? f->AsString() : QString();
        m_line.Load(B(i), text);
        // Price and rate are left out here because their column values are read from the stored
        // columns below, not derived from the shown text.
        if (!column(B(i)).isEmpty() && B(i) != B::Price && B(i) != B::TaxRate)
            m_line.LoadColumn(B(i), text.isEmpty() ? TBillLineArithmetic::Column()
                                                   : TBillLineArithmetic::Column(StrToMoney(text) * sign));
    }
    // The price and the rate as stored (an in/out line's shown rate is a derived whole one).
    auto stored = [this](B b) -> TBillLineArithmetic::Column {
        TField *f = DetailQuery->FieldByName(column(b));
        return f->IsNull() ? TBillLineArithmetic::Column() : TBillLineArithmetic::Column(f->AsFloat());
    };
    m_line.LoadColumn(B::Price, stored(B::Price));
    m_line.LoadColumn(B::TaxRate, stored(B::TaxRate));
    m_line.SetEditing(lineEditing());
    for (int i = 0; i < LineBoxCount; ++i)
        Boxes[size_t(i)]->setText(m_line.Text(B(i)));
}

void TBillEntryForm::resetNewLineBoxes()
{
    m_line.SetEditing(false);
    m_line.SetReceipt(receipt() || m_member.TwoColumnSets());
    // The new row's columns: the bound price and rate boxes show its own; the others keep
    // the last line's texts until they are cleared below.
    for (int i = 0; i < LineBoxCount; ++i) {
        // Not every box has a column, and a null column is passed on as no value, not as 0.
        TField *f = column(B(i)).isEmpty() ? nullptr : DetailQuery->FindField(column(B(i)));
        m_line.LoadColumn(B(i), f && !f->IsNull() ? TBillLineArithmetic::Column(f->AsFloat())
                                                  : TBillLineArithmetic::Column());
    }
    // The amount boxes are cleared with the line's arithmetic on, as typing would clear them;
    // the real price and the discount rate keep their texts.
    m_line.SetEditing(lineEditing());
    for (B b : kSaved)
        m_line.SetText(b, QString());
    // Unlike showBoxes, this writes the focused box too, since none of the old line's text may
    // remain in a new line.
    for (int i = 0; i < LineBoxCount; ++i)
        Boxes[size_t(i)]->setText(m_line.Text(B(i)));
}

// ---- commands ------------------------------------------------------------------------------

void TBillEntryForm::Button_NewClick(QObject *sender)
{
    if (!MasterQuery || !DetailQuery || !MasterQuery->Active() || !DetailQuery->Active())
        return;
    const int choice = SelectOneOfTwoPreset(1, m_member.NewReceiptItem, m_member.NewReturnItem,
                                            u8("操作选择"));
    const QString type = choice == 1 ? m_member.ReceiptType : m_member.ReturnType;
    DetailQuery->CloseData();
    // The key is compared with its own column name as plain text, which opens the query with its
    // columns but without the lines of the bill that was current before.
    DetailQuery->SQL().SetText(QStringLiteral("SELECT * FROM ") + m_member.DetailTable +
                               QStringLiteral(" WHERE BILL_RECORD_ID = 'BILL_RECORD_ID' "
                                              "ORDER BY DETAIL_RECORD_ID"));
    DetailQuery->OpenData();
    TQXAppPopBillForm::Button_NewClick(sender);
    // The base form may not have started a new bill. Writing the type and partner would then hit a
    // header row that is not being edited, so the work stops here.
    if (!NewBillMode || !headerEditing())
        return;
    // The type is written before the captions and the tax rate are handled, because both depend on
    // it.
    MasterQuery->FieldByName(m_member.NewBillTreeColumn)->SetAsString(NewBillRegionId);
    MasterQuery->FieldByName(QStringLiteral("BILL_TYPE"))->SetAsString(type);
    if (PartnerFixed) {
        MasterQuery->FieldByName(m_member.PartnerRecordId)->SetAsString(FixedPartnerRecordId);
        MasterQuery->FieldByName(m_member.PartnerId)->SetAsString(FixedPartnerId);
        MasterQuery->FieldByName(m_member.PartnerName)->SetAsString(FixedPartnerName);
        // The listed partner fields are copied when the opener supplied an active partner query. A
        // field missing there is skipped, while the header must have each one that is found.
        if (QyFixedPartner && QyFixedPartner->Active())
            for (const QString &c : m_member.PartnerCopied)
                if (TField *from = QyFixedPartner->FindField(c))
                    MasterQuery->FieldByName(c)->SetAsString(from->AsString());
    }
    SetBillTypeCaptions();
    if (lineEditing()) {
        // The first line was appended before the bill had its type: its rate goes into the
        // kind's column now.
        defaultTaxRate();
        resetNewLineBoxes();
    } else {
        clearPlainBoxes();
    }
    if (QWidget *id = HeaderControl(QStringLiteral("BILL_ID"), K::Plain))
        id->setFocus();
}

void TBillEntryForm::button_addClick(QObject *sender)
{
    m_lineAppended = false;
    TQXAppPopBillForm::button_addClick(sender);
    // A refused add leaves the line being typed, its boxes and the focus as they were.
    if (!m_lineAppended || !DetailQuery || DetailQuery->State() != dsInsert)
        return;
    resetNewLineBoxes();
    if (auto *id = ProductEdit("ENDPRODUCT_ID"))
        id->setFocus();
}

void TBillEntryForm::button_editClick(QObject *sender)
{
    TQXAppPopBillForm::button_editClick(sender);
    // A line still being inserted starts with blank boxes, while an existing line starts with its
    // stored figures.
    if (lineEditing())
        loadBoxes(DetailQuery->State() == dsInsert);
    if (auto *id = ProductEdit("ENDPRODUCT_ID"))
        id->setFocus();
}

void TBillEntryForm::button_saveClick(QObject *sender)
{
    if (!lineEditing())
        return;
    // Moving the focus to the button makes the control being typed lose it. The arithmetic then
    // finishes that box before the texts are read for the checks and the save below.
    button_save->setFocus();
    const QString refusal = BillLineSaveRefusal(
        m_member, {headerText(m_member.PartnerName), headerText(m_member.PartnerRecordId),
                   ProductEdit("ENDPRODUCT_ID")->text(), ProductEdit("ENDPRODUCT_NAME")->text(),
                   UnitEdit()->text(), headerText(QStringLiteral("INTO_TYPE_ID")), headerEditing()});
    if (!refusal.isEmpty()) {
        ShowPrompt(refusal);
        return;
    }
    // A member with its own writer receives the texts of all boxes and decides itself about
    // columns and signs; the loop below then writes nothing.
    if (m_member.WriteLine) {
        std::array<QString, LineBoxCount> texts;
        for (int i = 0; i < LineBoxCount; ++i)
            texts[size_t(i)] = Boxes[size_t(i)]->text();
        m_member.WriteLine(*DetailQuery, billType(), texts);
    }
    // Else the boxes reach their columns with the sign of the bill type.
    for (B b : kSaved) {
        if (m_member.WriteLine)
            break;
        TField *f = DetailQuery->FieldByName(m_member.BoxColumns[size_t(b)]);
        // On a receipt 5 is stored as 5 and a blank as null. On a return 5 is stored as -5, and a
        // blank goes through the same conversion, so the column gets a number.
        const QString text = Box(b)->text();
        if (!receipt())
            f->SetAsFloat(-StrToMoney(text));
        else if (text.trimmed().isEmpty())
            f->Clear();
        else
            f->SetAsFloat(StrToMoney(text));
    }
    // Tells the before-post handler to take the quantity from its box. The guard below clears the
    // flag even when the post is aborted by an exception; left on, it would make a later copied
    // line use the box text.
    m_typedSave = true;
    struct Done { bool &flag; ~Done() { flag = false; } } done{m_typedSave};
    TQXAppPopBillForm::button_saveClick(sender);
    SwapAmountEditors();
}

void TBillEntryForm::button_cancelClick(QObject *sender)
{
    TQXAppPopBillForm::button_cancelClick(sender);
    // If the base form left the line query closed, the current bill's lines are opened again; an
    // open query is left where it stands.
    if (DetailQuery && !DetailQuery->Active())
        ReloadLines();
    SwapAmountEditors();
}

void TBillEntryForm::button_deleteClick(QObject *sender)
{
    // The key is taken before the base form acts, as it is the only way to tell afterwards whether
    // the same bill is still current or has been deleted.
    const QString bill = headerText(QStringLiteral("BILL_RECORD_ID"));
    const bool hadLines = DetailQuery && DetailQuery->Active() && !DetailQuery->IsEmpty();
    try {
        TQXAppPopBillForm::button_deleteClick(sender);
        // A bill that stays (a line deleted, the choice closed; with the member's rule also
        // the question answered No) has its totals brought up to its lines.
        if (!bill.isEmpty() && headerText(QStringLiteral("BILL_RECORD_ID")) == bill &&
            (hadLines || m_member.TotalsWhenDeleteDeclined)) {
            db::Transaction transaction;
            WriteBillTotals(*m_member.Totals, *MasterQuery, MoneyRoundRule, TTotalsAfter::Delete,
                            m_member.SaleRules || m_member.InOutRules ? MoneyDecimals : 2);
            transaction.commit();
        }
    } catch (...) {
        // The lines as stored: a refused delete left its line in its table.
        ReloadLines();
        throw;
    }
    ReloadLines();
}

void TBillEntryForm::button1_firstClick(QObject *sender)
{
    TQXAppPopBillForm::button1_firstClick(sender);
    // The line query is opened for one bill key and does not follow the header by itself, so a
    // move of the header has to be followed by a reload. The other three paging commands do the
    // same.
    ReloadLines();
}

void TBillEntryForm::button1_priorClick(QObject *sender)
{
    TQXAppPopBillForm::button1_priorClick(sender);
    ReloadLines();
}

void TBillEntryForm::button1_nextClick(QObject *sender)
{
    TQXAppPopBillForm::button1_nextClick(sender);
    ReloadLines();
}

void TBillEntryForm::button1_lastClick(QObject *sender)
{
    TQXAppPopBillForm::button1_lastClick(sender);
    ReloadLines();
}

void TBillEntryForm::button_OkClick(QObject *)
{
    if (!MasterQuery)
        return;
    TBillApprovalSettings settings;
    settings.family = m_member.Family;
    settings.priceDecimals = PriceDecimals;
    settings.priceRule = PriceRoundRule;
    settings.statusUpdate = UpStatus;
    settings.masterUpdate = UpMaster;
    if (m_member.Family == TBillFamily::Sale) {
        // Client, points and direction are read now and captured by value, since the step runs
        // later, inside the approval, when the header should no longer be asked.
        const QString client = headerText(QStringLiteral("CLIENT_RECORD_ID"));
        const double points = StrToMoney(headerText(QStringLiteral("BILL_SELL_INTEGRAL")));
        // The direction follows from the status before the change, because RunBillApproval goes on
        // only when the other status is chosen. For 30 points, approving adds 30 and withdrawing
        // the approval takes 30 away.
        const bool approving = headerText(QStringLiteral("STATUS")) != u8("已审核");
        settings.beforeLines = [client, points, approving] {
            return MoveClientPoints(client, approving ? points : -points);
        };
    }
    // The client list is read again only after a successful change, and only if the window was
    // opened from an active one.
    if (RunBillApproval(this, *MasterQuery, settings) && QyFixedClient && QyFixedClient->Active())
        RefreshClientPoints(*QyFixedClient, UpFixedClient);
}

void TBillEntryForm::Button_PrintClick(QObject *)
{
    if (!DetailQuery)
        return;
    TBillPrint print;
    print.Owner = this;
    print.ReportKey = m_member.PrintKey;
    print.MasterDetailTitle = m_member.PrintNewText;
    // BuildLineFieldsData fills this list, so a printout has its line fields only after the window
    // has been shown.
    print.LineFields = PrintFieldsData;
    print.HeaderFields = MasterPrintFields;
    print.HeaderFrom = m_member.MasterPrintFrom;
    print.HeaderBinding = PrintDataSets;
    print.Header = MasterQuery;
    print.WindowName = objectName();
    print.Lines = DetailQuery;
    print.TemplateFolder = DatabaseFolder;
    print.Rights = Rights;
    PrintBill(print);
}

void TBillEntryForm::Button_CopyClick()
{
    if (!MasterQuery || !DetailQuery)
        return;
    TBillCopy copy;
    copy.Family = m_member.Family;
    copy.Owner = this;
    copy.Header = MasterQuery;
    copy.Lines = DetailQuery;
    copy.AutoNumbering = AutoNumbering;
    copy.ReloadLines = [this] { ReloadLines(); };
    CopyCurrentBill(copy);
    SetBillTypeCaptions();
}

void TBillEntryForm::SpeedButton5Click()
{
    if (!DetailQuery || !DetailQuery->Active() || DetailQuery->IsEmpty())
        return;
    const TRightData rights =
        QXChild->GetRights(u8("产品库房管理"), u8("库存产品资料录入编辑"), CurrentUserId);
    if (!rights.Browse) {
        ShowPromptFor(nullptr, u8("您没有在程序\"库存产品资料录入编辑\"中的权限"));
        return;
    }
    ShowProductCard(DetailQuery, SpeedButton5);
}

// ---- picks -----------------------------------------------------------------------------

bool TBillEntryForm::PickProduct(const QString &field, bool fromButton)
{
    // The result says whether the picker was opened, not whether a product was chosen: it is true
    // after a cancelled dialog too. A line that is only browsed, or an empty field merely left,
    // gives false.
    if (!lineEditing())
        return false;
    auto *edit = qobject_cast<QLineEdit *>(LineControl(field, K::Picker));
    const QString typed = edit ? edit->text().trimmed() : QString();
    if (typed.isEmpty() && !fromButton)
        return false;
    // A picker supplied by the opener is preferred. Otherwise the window makes its own at the
    // first use and keeps it for later picks.
    TSelectEndproductEditForm *picker = ProductPicker;
    if (!picker) {
        if (!m_ownPicker)
            m_ownPicker = std::make_unique<TSelectEndproductEditForm>(this);
        picker = m_ownPicker.get();
    }
    // The caption centred over this window's title band less 10.
    picker->SetTypedFilter(field, field == QLatin1String("ENDPRODUCT_ID"), typed,
                           Label240->parentWidget()->width() - 10);
    ForceFocus(picker);
    // The editing state is tested again after the dialog, because the line must still be open for
    // writing when the product is copied in.
    if (picker->exec() == QDialog::Accepted && lineEditing()) {
        TDataSet *chosen = picker->Query;
        auto from = [chosen](const char *name) {
            return chosen->FieldByName(QString::fromLatin1(name))->AsString();
        };
        m_line.SetEditing(true);
        // The price is set as though the user were in the price box, so the arithmetic treats it
        // as the entered figure; endPick leaves the box again on both ways out.
        m_line.Enter(B::Price);
        for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD",
                              "ENDPRODUCT_UNIT", "ENDPRODUCT_TYPE_ID"})
            DetailQuery->FieldByName(QString::fromLatin1(f))->SetAsString(from(f));
        DetailQuery->FieldByName(m_member.CostColumn(billType()))->SetAsString(from("ENDPRODUCT_COST_PRICE"));
        // The member's own rule names the price column if it has one. Otherwise a sale proposes
        // the selling price and the other kinds the cost price.
        const QString priceColumn =
            m_member.ProposedPrice ? m_member.ProposedPrice(billType())
                                   : QString::fromLatin1(m_member.SaleRules ? "ENDPRODUCT_SELL_PRICE"
                                                                            : "ENDPRODUCT_COST_PRICE");
        const QString price = chosen->FieldByName(priceColumn)->AsString();
        // A product without a price gives a line without a price, not one priced at 0.
        m_line.SetColumn(B::Price, price.trimmed().isEmpty()
                                       ? TBillLineArithmetic::Column()
                                       : TBillLineArithmetic::Column(StrToMoney(price)));
        // The real price starts equal to the list price. This must come before PriceForClient,
        // which may then apply the client's own price.
        if (!m_member.BoxShown[size_t(B::RealPrice)].isEmpty())
            m_line.SetText(B::RealPrice, m_line.Text(B::Price));
        const auto endPick = [this] {
            m_line.Exit(B::Price);
            showBoxes();
            // showBoxes passes over a focused box, so the price is written directly to be right
            // wherever the focus is.
            Box(B::Price)->setText(m_line.Text(B::Price));
        };
        try {
            // The rate is set before the client price, and clientPrice works from the list price
            // already put into the arithmetic above. Without a client on the bill the list price
            // stands.
            if (m_member.SaleRules) {
                if (placed(m_member.BoxShown[size_t(B::TaxRate)], K::Number))
                    taxRateByType();
                if (!headerText(QStringLiteral("CLIENT_RECORD_ID")).isEmpty())
                    m_line.PriceForClient(clientPrice(from("ENDPRODUCT_RECORD_ID")));
            }
        } catch (...) {
            // A lookup the database refused ends the pick there: the line stays being typed
            // and its boxes show what the pick gave it so far, which is what a save writes.
            endPick();
            throw;
        }
        endPick();
    }
    // The quantity is next, when it lies above the line note (a note moved up into an empty
    // row comes first in the tab order).
    QWidget *quantity = Box(B::Quantity);
    bool aboveNote = true;
    for (const TFixedField &f : m_lineMember.FixedFields)
        if (f.WideRow)
            if (QWidget *note = LineControl(f.FieldName, K::Plain); note && note->isVisible())
                aboveNote = quantity->y() < note->y();
    if (quantity->isVisible() && quantity->isEnabled() && aboveNote)
        quantity->setFocus();
    return true;
}

void TBillEntryForm::taxRateByType()
{
    // Chooses the tax rate for a picked product. Without the per-type setting the default rate
    // applies, and a blank default clears the rate.
    if (!TaxRateByProductType) {
        m_line.SetColumn(B::TaxRate, DefaultTaxRate.trimmed().isEmpty()
                                         ? TBillLineArithmetic::Column()
                                         : TBillLineArithmetic::Column(StrToMoney(DefaultTaxRate)));
        return;
    }
    const QString type = DetailQuery->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
    // Rates are kept for the first three characters of the product type, so type 0010203 is looked
    // up as 001. A type without a rate leaves the line without one; the default is not used
    // instead.
    const QString rate = GetSqlValue(
        db::kDatabaseName,
        QStringLiteral("SELECT ENDPRODUCT_TAX_RATE FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE WHERE "
                       "ENDPRODUCT_TYPE_ID = ?"),
        {type.left(3)});
    m_line.SetColumn(B::TaxRate, rate.trimmed().isEmpty() ? TBillLineArithmetic::Column()
                                                          : TBillLineArithmetic::Column(StrToMoney(rate)));
}

// Looks for the client's price from the most specific source to the most general: a price for this
// product and client kind, then a discount for the top product type if that setting is on, then
// the discount of the client kind. The first that yields something wins, and an empty result means
// that no special price was found.
QString TBillEntryForm::clientPrice(const QString &productRecordId)
{
    const QString kind = GetSqlValue(
        db::kDatabaseName,
        QStringLiteral("SELECT CLIENT_KIND_ID FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = ?"),
        {headerText(QStringLiteral("CLIENT_RECORD_ID"))});
    if (kind.trimmed().isEmpty())
        return {};
    QString price = GetSqlValue(db::kDatabaseName,
                                QStringLiteral("SELECT CLIENT_ENDPRODUCT_PRICE FROM "
                                               "QX_CLIENT_ENDPRODUCT_PRICE_TABLE WHERE "
                                               "ENDPRODUCT_RECORD_ID = ? AND CLIENT_KIND_ID = ?"),
                                {productRecordId, kind});
    // The list price is what PickProduct has just stored in the arithmetic, so this method gives a
    // proper discount only after that step. A missing price counts as 0.
    const double list = m_line.ColumnValue(B::Price).value_or(0);
    if (price.trimmed().isEmpty() && KindDiscountByProductType) {
        const QString top = TopLevelProductType(
            DetailQuery->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString());
        if (!top.isEmpty()) {
            const QString rate = GetSqlValue(
                db::kDatabaseName,
                QStringLiteral("SELECT CLIENT_KICKBACK_RATE FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE "
                               "WHERE ENDPRODUCT_TYPE_ID = ? AND CLIENT_KIND_ID = ?"),
                {top, kind});
            // The rate is the percentage to pay, not the part taken off: a rate of 85 on a list
            // price of 200 gives 170, which is then rounded by the price rule.
            if (!rate.trimmed().isEmpty())
                price = m_line.RoundPrice(StrToMoney(rate) * list / 100);
        }
    }
    if (price.trimmed().isEmpty()) {
        const QString rate = GetSqlValue(
            db::kDatabaseName,
            QStringLiteral("SELECT CLIENT_KICKBACK_RATE FROM QX_CLIENT_KIND_TABLE WHERE CLIENT_KIND_ID = ?"),
            {kind});
        if (!rate.trimmed().isEmpty())
            price = m_line.RoundPrice(StrToMoney(rate) * list / 100);
    }
    return price.trimmed();
}

void TBillEntryForm::CostPriceButtonClick()
{
    if (!Rights.Currency)
        return;
    if (!DetailQuery || !DetailQuery->Active() || DetailQuery->IsEmpty()) {
        ShowPrompt(m_member.NoLineCostMessage);
        return;
    }
    TField *cost = DetailQuery->FieldByName(m_member.CostColumn(billType()));
    TCostPriceForm dialog(nullptr);
    dialog.PriceText = cost->AsString();
    // While the line is only browsed the dialog may show the cost price but not change it. The
    // state is tested again after it closes, before anything is written.
    dialog.CanEdit = lineEditing();
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || !lineEditing())
        return;
    cost->SetAsString(dialog.PriceText);
    // The cost price is kept in the kind's own column only.
    if (m_member.TwoColumnSets())
        for (const QString &c : {m_member.CostPriceColumn, m_member.ReturnCostPriceColumn})
            if (c != cost->FieldName())
                DetailQuery->FieldByName(c)->Clear();
}

void TBillEntryForm::PickBillEmployee()
{
    if (!headerEditing() || !EmployeePicker)
        return;
    // Set before each run because the picker outlives this call and could still hold another
    // setting; a bill's employee must be a real choice here.
    EmployeePicker->AllowNoEmployee = false;
    ForceFocus(EmployeePicker);
    if (EmployeePicker->exec() == QDialog::Accepted)
        MasterQuery->FieldByName(QStringLiteral("BILL_EMPLOYEE_NAME"))
            ->SetAsString(EmployeePicker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString());
}

void TBillEntryForm::PickPartnerRegion()
{
    if (!headerEditing() || !RegionPicker)
        return;
    ForceFocus(RegionPicker);
    if (RegionPicker->exec() != QDialog::Accepted)
        return;
    // Choosing the region already on the bill writes nothing. A new one writes the id, and the
    // name too if that is a stored column; a calculated name follows from the id.
    if (RegionPicker->NodeID != headerText(m_member.PartnerRegionId)) {
        MasterQuery->FieldByName(m_member.PartnerRegionId)->SetAsString(RegionPicker->NodeID);
        if (TField *name = MasterQuery->FindField(m_member.PartnerRegionName); name && name->FieldKind() == fkData)
            name->SetAsString(RegionPicker->NodeName);
    }
}

void TBillEntryForm::PartnerButtonClick()
{
    if (!MasterQuery || !MasterQuery->Active())
        return;
    // An existing bill that has payment rows must keep its partner, since those payments were made
    // for it. The test applies to a bill being edited, not to one being inserted.
    if (MasterQuery->State() == dsEdit &&
        !GetSqlValue(db::kDatabaseName,
                     QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_RECORD_ID = ?").arg(m_member.PayTable),
                     {headerText(QStringLiteral("BILL_RECORD_ID"))})
             .isEmpty()) {
        ShowPrompt(u8("有该单据的付款资料,不能修改") +
                   (m_member.PartnerCaption ? *m_member.PartnerCaption : QString()));
        return;
    }
    if (!headerEditing() || !PickPartner)
        return;
    // The text typed so far is passed along, so that the picker can start from it.
    auto *edit = qobject_cast<QLineEdit *>(HeaderControl(m_member.PartnerName, K::Picker));
    PickPartner(*this, edit ? edit->text().trimmed() : QString());
}

void TBillEntryForm::TakePartner(TDataSet &chosen)
{
    if (!headerEditing())
        return;
    // The names are written in their provider form and turned into the member's own by Name. A
    // field missing in the chosen row or in the header is skipped, so partner lists with fewer
    // columns can be used.
    for (const char *f : {"PROVIDER_RECORD_ID", "PROVIDER_ID", "PROVIDER_NAME", "PROVIDER_RELATION_NAME",
                          "PROVIDER_PHONE", "PROVIDER_ADD", "PROVIDER_REGION_ID", "PROVIDER_REGION_NAME"}) {
        const QString name = m_member.Name(f);
        TField *from = chosen.FindField(name);
        // A calculated or looked-up region name follows the region id.
        if (TField *to = MasterQuery->FindField(name); from && to && to->FieldKind() == fkData)
            to->SetAsString(from->AsString());
    }
}

std::function<bool(QString &name)> TBillEntryForm::EmployeePickerFunction()
{
    TSelectEmployeeForm *employees = EmployeePicker;
    if (!employees)
        return {};
    // The returned function holds the picker and not this window, so the picker has to live as
    // long as the function is used. Without a picker an empty function is returned, which callers
    // must test for.
    return [employees](QString &name) {
        // The pick works on a copy, so a cancelled choice leaves the caller's name as it was. An
        // empty condition is the sign that nothing was chosen.
        QString value = name;
        TSqlCondition condition;
        TSelectEmployeeForm::SelectEmployeeCondition(employees, value, condition);
        const bool chosen = !condition.isEmpty();
        if (chosen)
            name = value;
        return chosen;
    };
}

void TBillEntryForm::DateButtonClick(bool line, const QString &field)
{
    TDataSet *ds = line ? static_cast<TDataSet *>(DetailQuery) : MasterQuery;
    if (!editing(ds))
        return;
    auto *edit = qobject_cast<QLineEdit *>(line ? LineControl(field, K::Date) : HeaderControl(field, K::Date));
    // The dialog starts from the text in the control, which may not have reached the field yet. An
    // empty result means no date was chosen and keeps the old one.
    const QString date = PickDate(edit ? edit->text() : QString(), CurrentWorkingDate);
    if (!date.isEmpty())
        ds->FieldByName(field)->SetAsString(date);
}

void TBillEntryForm::DateSelect(bool line, const QString &field, bool &stay)
{
    TDataSet *ds = line ? static_cast<TDataSet *>(DetailQuery) : MasterQuery;
    if (!editing(ds))
        return;
    auto *edit = qobject_cast<QLineEdit *>(line ? LineControl(field, K::Date) : HeaderControl(field, K::Date));
    if (!edit)
        return;
    if (!line && field != QLatin1String("BILL_DATE") && !m_member.SpareDatesCheckedOnEnter) {
        // Only a blank spare date opens the picker; any other text is left to the post.
        if (!edit->text().trimmed().isEmpty())
            return;
    } else if (CheckDateText(edit->text(), u8("错误的日期格式"))) {
        return;
    }
    const QString date = PickDate(edit->text(), CurrentWorkingDate);
    // Without a chosen date the field is not written, and the control is told to stay so that the
    // user can correct the text.
    if (date.isEmpty()) {
        stay = true;
        return;
    }
    ds->FieldByName(field)->SetAsString(date);
}

bool TBillEntryForm::ChooseTextField(bool line, const QString &field, bool always)
{
    TDataSet *ds = line ? static_cast<TDataSet *>(DetailQuery) : MasterQuery;
    if (!editing(ds))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(line ? LineControl(field, K::ValueList)
                                                : HeaderControl(field, K::ValueList));
    // The select event leaves a filled field alone; the button passes always and opens the list
    // even then.
    if (!always && edit && !edit->text().trimmed().isEmpty())
        return false;
    // The last digit of the field name picks the caption stored when the layout was read: a field
    // ending in 2 uses caption 2.
    const int n = field.right(1).toInt();
    const QString caption = line ? BillLineTextCaption(m_member.CaptionKind, n)
                                 : BillHeaderTextCaption(m_member.CaptionKind, n);
    const TFieldMember &member = line ? m_lineMember : m_headerMember;
    TSelectEditForm editor(this);
    editor.Rights = Rights;
    // A field for which no list can be set up gives false, so the user is not held in it. A
    // cancelled list gives true, and a chosen value is written and gives false.
    if (!editor.SetEditTable(field, caption, member.ValueListTableOf(field)))
        return false;
    ForceFocus(&editor);
    if (editor.exec() != QDialog::Accepted)
        return true;
    ds->FieldByName(field)->SetAsString(editor.Query->FieldByName(field)->AsString());
    return false;
}
