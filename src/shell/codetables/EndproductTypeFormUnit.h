/*
 * Adds a tax page and a discount page to the code tree window, each with its own query, update
 * object and data source beside what the base class holds. The tree change, page change and tool
 * bar handlers are declared here together, since a click can concern the tree or either page.
 * AnyEditing() is overridden for the same reason: more than one query can be in an edit.
 */
#pragma once
#include "shell/codetables/CodeTreeFormUnit.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class TQXDBComboEdit;
class TQXLDBComboEdit;
class TQXDataSource;
class TQXNDBGrid;
class TQXPageControl;
class TQXQuery;
class TUpdateSQL;

// "产品类别资料录入编辑窗口": the product types; for administrators also the tax rate and the
// client-kind discounts of a top-level type with their program-wide switches, and the batch
// move of a type's products to another type.
class TEndproductTypeForm : public TCodeTreeForm
{
    Q_OBJECT
public:
    explicit TEndproductTypeForm(QWidget *owner = nullptr);
    // TQXQuery, TUpdateSQL and TQXDataSource are forward declared here, and unique_ptr can delete
    // a complete type only, so the destructor has to be defined in a source file that includes
    // them.
    ~TEndproductTypeForm() override;

    TQXPageControl *QXPageControl1;
    QWidget *TabSheetType, *TabSheetTax, *TabSheetDiscount;

    // Page "产品税率".
    std::unique_ptr<TQXQuery> QyEndproductTaxRate;
    // Members are destroyed in reverse order of declaration, so the data source goes first and the
    // query last. Keep this order here and for the client members.
    std::unique_ptr<TUpdateSQL> UpdateTaxRate;
    std::unique_ptr<TQXDataSource> DSTaxRate;
    QLineEdit *TaxTypeEdit;
    TQXLDBComboEdit *TaxRateEdit;
    TQXDBEdit *TaxNoteEdit;
    QCheckBox *CheckBox2;

    // Page "客户优惠折扣".
    std::unique_ptr<TQXQuery> QyClient;
    std::unique_ptr<TUpdateSQL> UpdateClient;
    std::unique_ptr<TQXDataSource> DSClient;
    QLineEdit *DiscountTypeEdit;
    TQXNDBGrid *DiscountGrid;
    TQXDBComboEdit *QXDBComboEdit1;
    TQXLDBComboEdit *KickbackRateEdit;
    TQXDBEdit *DiscountNoteEdit;
    QCheckBox *CheckBox3;

    void FormShow() override;
    void QXTreeViewChange(TTreeNode *node) override;
    void QXPageControl1Change();
    void Button_OtherClick(QObject *sender);
    void CheckBox2Click();
    void CheckBox3Click();
    void QyEndproductTaxRateAfterInsert();
    void QyClientAfterInsert();
    void QXDBComboEdit1ButtonClick();

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;

protected:
    bool AnyEditing() const override;

private:
    void RefreshTaxPage();
    void RefreshDiscountPage();
    bool FirstLevelSelected() const;
    QString FirstLevelCode() const;

    TFieldsDataArray m_taxFields, m_discountFields;
    TInsertDataArray m_taxInsert, m_discountInsert;
    TEditDataArray m_taxEdit, m_discountEdit;
    TCheckDataArray m_discountChecks;
    QString m_taxCode, m_discountCode;
};
