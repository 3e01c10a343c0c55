#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductListUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <memory>

class QLabel;
class TFieldLayout;
class TFieldWidgets;
class TFindFormDialog;
class TQX3DLabel;
class TQXTreeView;
class TField;
struct TCellAttr;
struct TGridDrawState;
using TTreeNode = class QTreeWidgetItem;

// "产品选择编辑窗口": the product picker of the bill-line windows. It lists the products under
// the type tree by the opener's condition or the find, and adds, edits and deletes them in
// place through the edit panel Panel3, laid out from the product configuration. A management
// window creates one on first need, hands it to its line windows and frees it; closing only
// hides it. After OK the opener reads the chosen product from Query.
class TSelectEndproductEditForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectEndproductEditForm(QWidget *owner = nullptr);
    ~TSelectEndproductEditForm() override;

    QWidget *Panel5;
    TQXTreeView *QXTreeView;
    QWidget *Panel4;
    TQX3DLabel *QX3DLabel1;
    std::unique_ptr<TQXQuery> QyEndProductType;
    std::unique_ptr<TQXQuery> QyFieldName;
    TFindFormDialog *FindFormDialog;

    // The product filter (values bound); set by the opener before each showing.
    TSqlCondition ProductCondition;
    QString TypeId = QStringLiteral("G001");
    QString TypeName = QStringLiteral("产品类别");
    QString NewRowUnit;
    bool AutoProductId = false;
    bool NotListedYet = true;
    QStringList SortCaptions, SortFields;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TProductStockValues StockValues; // 售价金额 and 成本金额

    // What an opener does before showing: the filter of the typed text on one column (`equal`:
    // the code equal to it; else the column containing it; empty text: no filter), the bar's
    // caption, centred over `captionWidth` pixels from the bar's left 5 (0: the bar's width
    // less 10), and the root selected.
    void SetTypedFilter(const QString &fieldName, bool equal, const QString &typed,
                        int captionWidth = 0);

    void FormShow() override;
    void OrderQueryFields();
    void ApplyFieldDescriptions();
    void RefreshList();
    void QXTreeViewChange(TTreeNode *node);
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    QColor RowColour(int row);

    // The edit panel.
    void LayoutFields();
    QWidget *PlaceField(const QString &fieldName, const QString &findType, double slot,
                        const QString &caption);
    void TidyLayout();
    const TFieldLayout &PanelLayout() const { return *m_layout; }
    QWidget *FieldControl(const QString &fieldName, TFieldControlKind kind) const;
    QLabel *SlotLabel(int slot) const;
    // The unit list from the button (`always`) or on Enter; true when the focus is to stay.
    bool ChooseUnit(bool always);
    bool ChooseTextFieldValue(const QString &fieldName, bool always);
    void DSDataChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Editing() const;
    void BuildFieldDescriptions(const std::vector<TFieldConfigRow> &rows);
    void ShowConditionText(const QString &text);
    void PlaceCaption();
    void PanelButton(const QString &fieldName);
    void DateButton(const QString &fieldName, bool fromEnter, bool &stay);
    std::unique_ptr<TFieldLayout> m_layout;
    std::unique_ptr<TFieldWidgets> m_widgets;
    TTreeNode *m_selected = nullptr;
    bool m_shownOnce = false;
    int m_captionWidth = 0;
};
