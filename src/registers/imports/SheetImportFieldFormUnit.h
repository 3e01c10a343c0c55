#pragma once
#include "component/controls/QXEditUnit.h"
#include "registers/imports/SheetImportUnit.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

// "EXCEL导入字段设置窗口": pairs sheet columns with register fields and stores the pairs in the
// member's mapping table, so that the next import starts from the same pairs.
class TSheetImportFieldForm : public QDialog
{
public:
    TSheetImportFieldForm(const TSheetImportMember &member, QWidget *parent = nullptr);

    // Set before showing: the sheet's titles.
    QStringList SheetTitles;

    TQXComboBox *ExcelCombo, *FieldCombo;
    TQXListBox *QXListBox1, *QXListBox2; // mapped sheet titles, mapped field captions
    QPushButton *Button_Right1, *SpeedButton1, *Button_ok, *Button_Close;

    void FormShow();
    void Button_Right1Click();
    void SpeedButton1Click();
    void Button_okClick();

    const QStringList &OfferedCaptions() const { return m_offeredCaptions; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const TSheetImportMember &m_member;
    QStringList m_offeredCaptions, m_offeredFields;
    bool m_shown = false;
};
