#pragma once
#include "registers/imports/SheetImportFieldFormUnit.h"

// "EXCEL导入字段设置窗口" of the client import: sheet columns paired with client fields, stored
// in QX_INTO_CLIENT_FIELD_TABLE; a sheet column is mapped only once.
class TSelectClientExcelFieldForm : public TSheetImportFieldForm
{
public:
    explicit TSelectClientExcelFieldForm(QWidget *parent = nullptr);
};
