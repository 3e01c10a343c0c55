#pragma once
#include "registers/imports/SheetImportFormUnit.h"

// "物质资料从Excel文件导入窗口": products appended from the first sheet of a spreadsheet under
// the opener's product type (TargetId), through the opener's product query (TargetQuery).
class TSelectEndproductExcelIntoForm : public TSheetImportForm
{
public:
    explicit TSelectEndproductExcelIntoForm(QWidget *parent = nullptr);

protected:
    std::unique_ptr<TSheetImportFieldForm> CreateMappingDialog() override;
};
