#pragma once
#include "platform/office/SheetReader.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class TQXQuery;
class TSelectEndproductExcelFieldForm;
class TErrorMsgForm;

// "物质资料从Excel文件导入窗口": chooses the spreadsheet, shows its first sheet, asks for the
// column mapping and appends the rows as products under the opener's product type.
class TSelectEndproductExcelIntoForm : public QDialog
{
public:
    explicit TSelectEndproductExcelIntoForm(QWidget *parent = nullptr);
    ~TSelectEndproductExcelIntoForm() override;

    // Set by the opener: its open product query and the product type to import into.
    TQXQuery *ProductQuery = nullptr;
    QString TypeId;

    // The file dialog; empty when cancelled. Replaceable for tests.
    std::function<QString()> ChooseFile;

    QLineEdit *QXComboEdit1;
    QPushButton *FileButton, *Button_ok, *Button_Close;
    QStackedWidget *GridStack;
    QTableView *SheetGrid, *EmptyGrid;
    QProgressBar *ProgressBar1;

    // Opens `fileName` (the file button after the dialog); false with its prompt.
    bool OpenFile(const QString &fileName);
    void QXComboEdit1ButtonClick();
    void Button_okClick();

    bool SheetOpen() const { return m_open; }
    const office::Sheet &Sheet() const { return m_sheet; }

private:
    office::Sheet m_sheet;
    bool m_open = false;
};
