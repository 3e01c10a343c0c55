#pragma once
#include "registers/fields/FieldConfigUnit.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

// "EXCEL导入字段设置窗口": pairs sheet columns with product fields and stores the pairs in
// QX_INTO_ENDPRODUCT_FIELD_TABLE, so that the next import starts from the same pairs.
class TSelectEndproductExcelFieldForm : public QDialog
{
public:
    explicit TSelectEndproductExcelFieldForm(QWidget *parent = nullptr);

    // Set before showing: the product configuration rows in their order, the sheet's titles.
    std::vector<TFieldConfigRow> FieldConfig;
    QStringList SheetTitles;

    QComboBox *ExcelCombo, *FieldCombo;
    QListWidget *QXListBox1, *QXListBox2; // mapped sheet titles, mapped product captions
    QPushButton *Button_Right1, *SpeedButton1, *Button_ok, *Button_Close;

    void FormShow();
    void Button_Right1Click();
    void SpeedButton1Click();
    void Button_okClick();

    const QStringList &OfferedCaptions() const { return m_offeredCaptions; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList m_offeredCaptions, m_offeredFields;
    bool m_shown = false;
};
