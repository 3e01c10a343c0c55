#pragma once
#include "registers/imports/SheetImportFormUnit.h"

class QWidget;

// "客户资料从Excel文件导入窗口": clients appended from the first sheet of a spreadsheet under
// the region chosen in the client register (TargetId, TargetName), through the register's
// client query (TargetQuery).
class TSelectClientExcelIntoForm : public TSheetImportForm
{
public:
    explicit TSelectClientExcelIntoForm(QWidget *parent = nullptr);

protected:
    std::unique_ptr<TSheetImportFieldForm> CreateMappingDialog() override;
};

// The import window over the client register's `clients` into the region `regionId`, shown
// modally (the register's "批量导入" makes its refusals first).
void ShowClientImport(TQXQuery *clients, const QString &regionId, const QString &regionName,
                      QWidget *owner);
