#pragma once
#include "registers/imports/SheetImportFieldFormUnit.h"

// "EXCEL导入字段设置窗口" of the product import: sheet columns paired with product fields,
// stored in QX_INTO_ENDPRODUCT_FIELD_TABLE.
class TSelectEndproductExcelFieldForm : public TSheetImportFieldForm
{
public:
    explicit TSelectEndproductExcelFieldForm(QWidget *parent = nullptr);
};
