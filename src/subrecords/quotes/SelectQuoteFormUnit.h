#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"
#include "subrecords/quotes/QuoteMemberUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TFieldLayout;
class TFieldWidgets;
class TFindFormDialog;
class TQX3DLabel;
class TQXDBComboEdit;
class TSelectCodeTreeForm;
class TSelectEndproductEditForm;
class TSelectPrintTableForm;
class TSetFieldForm;

// The quotes of one partner, added, edited, saved and deleted in place: the panel over the
// grid is laid out from the quote layout and bound to the grid's current row. Find, print with
// the partner as master, the quote's documents and pictures, and the layout window for
// administrators. The partner register opens it modally and frees it.
class TSelectQuoteForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TSelectQuoteForm(const TQuoteMember &member, QWidget *owner = nullptr);
    ~TSelectQuoteForm() override;

    const TQuoteMember &Member;

    // Set by the opener: the partner's record id, number and name, the register's print
    // fields (this list writes its own into entries 38 to 75) and its list (the print's
    // master), the pickers it keeps (the window makes its own where none is handed).
    QString PartnerKey, PartnerCode, PartnerName;
    TPrintFieldsArray *PartnerPrintFields = nullptr;
    TDataSet *PartnerList = nullptr;
    TSelectEndproductEditForm *ProductPicker = nullptr;
    TSelectCodeTreeForm *TypePicker = nullptr;

    QWidget *Panel4;
    TQX3DLabel *Label24; // the partner's number and name
    QWidget *PanelShow;
    QPushButton *Button_Pay;  // "产品图片资料"
    QPushButton *Button_File; // "产品电子文档"
    // Bound to the product name; no layout places it (its button picks a product).
    TQXDBComboEdit *QXDBComboEdit_ENDPRODUCT_NAME;
    std::unique_ptr<TQXQuery> QyFieldName;
    std::unique_ptr<TQXQuery> QyEndProductType;
    TFindFormDialog *FindFormDialog;

    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    QStringList SortCaptions, SortFields;
    TSqlCondition FindCondition;
    // Runs the report chooser (tests drive it; else it is shown modally).
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;
    // Makes the family's layout window (tests may put their own in).
    std::function<std::unique_ptr<TSetFieldForm>(QWidget *owner)> MakeLayoutWindow;

    void FormShow() override;
    void ReloadQuotes();
    void ArrangeFields();
    void RefreshFieldDescriptions();
    // The panel from the layout rows, once per showing; the panel's height follows.
    void LayoutFields();

    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 设置[F3]
    void button_findClick(QObject *sender);
    void Button_PrintClick(QObject *sender);
    void AttachmentClick(bool pictures);
    void DSStateChange();

    // The picks act only while a row is edited or inserted; those told `always` run from
    // their button, else from Enter (true: the focus stays in the box).
    void PickProductType();
    void PickProduct();
    bool PickUnit(bool always);
    bool PickTextField(const QString &fieldName, bool always);
    bool PickDateField(const QString &fieldName, bool always);

    const TFieldLayout &PanelLayout() const { return *m_layout; }
    QWidget *FieldControl(const QString &fieldName, TFieldControlKind kind) const;
    QLabel *SlotLabel(int slot) const;

private:
    bool Editing() const;
    TSelectCodeTreeForm *Types();
    std::unique_ptr<TFieldLayout> m_layout;
    std::unique_ptr<TFieldWidgets> m_widgets;
    std::unique_ptr<TSelectCodeTreeForm> m_ownTypes;
    std::unique_ptr<TSelectEndproductEditForm> m_ownProducts;
};

// "厂商产品报价资料录入编辑窗口"
class TSelectProviderEndProductForm : public TSelectQuoteForm
{
    Q_OBJECT
public:
    explicit TSelectProviderEndProductForm(QWidget *owner = nullptr);
};

// "产品销售报价资料录入编辑窗口"
class TSelectClientEndProductForm : public TSelectQuoteForm
{
    Q_OBJECT
public:
    explicit TSelectClientEndProductForm(QWidget *owner = nullptr);
};
