#pragma once
#include "registers/fields/FieldConfigUnit.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TQXComboBox;
class TQXEdit;

// "字段选择窗口": one slot of a member's layout. The settings window fills the public fields
// from the slot's row and shows it modally; OK writes the slot's row (or, with an empty
// caption, clears the slot) and leaves what was written in the public fields.
class TSelectFieldForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectFieldForm(const TFieldMember &member, QWidget *owner = nullptr);

    QString FieldName;
    QString DisplayName;
    QString FindType;
    QString FieldType;
    QString FieldWidth;
    QString DisplayWidth;
    QString FieldOrder; // the slot, "1" to the member's last

    QLabel *Label1, *Label2, *Label3;
    TQXEdit *QXEdit1;         // caption, at most 12 bytes of GBK text
    TQXComboBox *QXComboBox1; // field kind
    TQXComboBox *QXComboBox2; // input mode
    QCheckBox *CheckBox1;     // "是排序字段"
    QPushButton *Button_ok, *Button_Close;

    QString FieldOfKind(const QString &itemText) const { return m_member.FieldOfKind(itemText); }
    bool GetFieldDefaults(const QString &fieldName, QString &fieldType, int &fieldWidth,
                          int &displayWidth, QString &findType) const;

    void FormShow();
    void QXComboBox1Change();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusIfOpen(QWidget *w);
    // A kind with a caption of its own sets it and locks picked input.
    void ApplyKindShow(const TConfigFieldKind::TShow &show);
    void clearSlot();
    void assignSlot(const QString &caption);

    const TFieldMember &m_member;
    bool m_shown = false;
};
