#pragma once
#include "registers/imports/SheetImportUnit.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class TQXQuery;
class TSheetImportFieldForm;

// The import window of a member: chooses the spreadsheet, shows its first sheet, asks for the
// column mapping and appends the rows to the opener's register under the chosen tree node.
class TSheetImportForm : public QDialog
{
public:
    TSheetImportForm(const TSheetImportMember &member, QWidget *parent = nullptr);
    ~TSheetImportForm() override;

    // Set by the opener: its open register query, the tree node to import into (code, name).
    TQXQuery *TargetQuery = nullptr;
    QString TargetId, TargetName;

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
    const TSheetImportMember &Member() const { return m_member; }

protected:
    // The member's mapping dialog.
    virtual std::unique_ptr<TSheetImportFieldForm> CreateMappingDialog();
    void keyPressEvent(QKeyEvent *event) override;

private:
    const TSheetImportMember &m_member;
    office::Sheet m_sheet;
    bool m_open = false;
};
