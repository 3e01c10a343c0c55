#pragma once
#include "component/find/FindConditionUnit.h"
#include "component/controls/QXEditUnit.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

// What the two find windows share: the field, relation and value editors, FieldChange,
// PickDateValue, the keys and the building of one condition piece.
class TQXFindFormBase : public QDialog
{
    Q_OBJECT
public:
    explicit TQXFindFormBase(TFindStyle style, QWidget *parent = nullptr);

    // ---- State
    // The window's field descriptions, held by reference: later changes to an element are
    // seen here.
    const TFieldsDataArray *FieldsRef = nullptr;
    const TFieldsDataArray &Fields() const;
    TFindConnectNamearray Relations;
    bool AllData = false;
    QString FindKind;
    QString PopupValue;
    QString PopupID;
    QString PopupFieldName;
    TSqlCondition PopupCondition;
    bool NeedReset = true;
    TSqlType SqlType = urStandard;
    // The components' handlers, installed by Execute.
    TPopupWindowEvent PopupWindow;
    std::function<void()> OnFieldChanged;
    ui::TColor CalendarColor = ui::clWindow;
    // The date picker of the date kinds: shows a calendar for `date` (yyyy-mm-dd or empty);
    // true with the chosen date in `date`. The standard one is a modal calendar window.
    std::function<bool(QWidget *owner, ui::TColor color, QString &date)> DatePicker;

    // ---- Controls
    TQXComboBox *ComboBox1;
    TQXComboBox *ComboBox2;
    TQXComboBox *ComboBox3;
    TQXEdit *TextEdit;
    TQXComboEdit *DateEdit;
    TQXEdit *YearEdit;
    TQXEdit *MonthEdit;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *SureButton;
    QPushButton *CloseButton;
    QPushButton *AllDataButton;

    // The seven editors, for colours and the input method.
    QList<QWidget *> Editors() const;

    // Refills the field and relation lists when NeedReset; focus to ComboBox1.
    void FormShow();
    // Sets up the editors for the chosen field; `fieldName` gets the FieldName of an S field.
    void FieldChange(QString &fieldName);
    void PickDateValue();
    void CloseButtonClick() { reject(); }
    virtual void SureButtonClick() = 0;
    void AllDataButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The piece of the chosen field, relation and values; false after the refusal's message
    // (and the focus on the editor concerned). `display` gets the value of the display line.
    bool BuildPiece(TSqlCondition &piece, QString &display);
    // The relation's operator for the relation text: the first (List) or last (Single) match.
    QString RelationOperator() const;
    void RemoveLike();
    void ShowOnly(const QList<QWidget *> &shown);
    void SetValueFont(const QColor &color);
    QWidget *EditorFor(TFindEditor editor) const;
    // Lays out the editors in the upper part; the caller adds its own rows.
    class QGridLayout *Grid;
    virtual void AllDataChosen() {}
    // The focus entering a control (the list of conditions enables 清除 by its selection).
    virtual void ListBoxEntered(QObject *) {}

private:
    bool Recognised(const QString &kind) const;
    TFindStyle m_style;
};

// The window of the find dialog: conditions added one by one to a list, joined by 并且 / 或者.
class TQXFindForm : public TQXFindFormBase
{
    Q_OBJECT
public:
    explicit TQXFindForm(QWidget *parent = nullptr);

    // The SQL pieces, index for index as the lines of ListBox1.
    QList<TSqlCondition> Conditions;

    QRadioButton *AndButton;
    QRadioButton *OrButton;
    QLabel *Label4;
    QPushButton *DownButton;
    QPushButton *ClearButton;
    TQXListBox *ListBox1;

    void DownButtonClick();
    void SureButtonClick() override;
    void ClearButtonClick();
    bool SelectItem() const;

protected:
    void AllDataChosen() override;
    void ListBoxEntered(QObject *watched) override;
};
