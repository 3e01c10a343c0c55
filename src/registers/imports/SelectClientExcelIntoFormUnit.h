#pragma once
#include "registers/imports/SheetImportFormUnit.h"

class QWidget;
class TQXTreeView;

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

// The client register's "批量导入": refused without the verify right, without any region, or
// without a region node chosen in `regions`; otherwise the import window over `clients`
// into the chosen region, shown modally.
void OpenClientImport(TQXQuery *clients, TQXTreeView *regions, bool verifyRight, QWidget *owner);
