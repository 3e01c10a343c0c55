#pragma once
#include "platform/data/DataTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

// One field of a data set: a column of its rows (fkData), a value computed per row by the
// data set's OnCalcFields (fkCalculated), or a value looked up in another data set by key
// (fkLookup). Values are read and written for the data set's current row.
//
// Reading a null value gives "" / 0 / an invalid date; assigning "" to a number or date
// clears it. A text that is not a number or date raises EConvertError.
class TField
{
public:
    TField(TDataSet *dataSet, const QString &fieldName, TFieldType type, int size = 0,
           TFieldKind kind = fkData);
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    QString FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_kind; }
    bool Calculated() const { return m_kind != fkData; }
    bool Lookup() const { return m_kind == fkLookup; }
    bool IsBlob() const { return m_dataType == ftMemo || m_dataType == ftBlob; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }

    // Position among the data set's fields; moving a field shifts the others.
    int Index() const;
    void SetIndex(int index);
    // Column of the row that holds the value; -1 for calculated and lookup fields.
    int FieldNo() const { return m_fieldNo; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label);
    QString DisplayName() const { return DisplayLabel(); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString &format) { m_editFormat = format; }
    // The input mask a bound edit takes, in the class library's form ("!9999/99/99;1;_":
    // mask, literals saved (1) or not (0), blank character); empty: none.
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment a) { m_alignment = a; m_alignmentSet = true; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // This field can be changed now: the data set can be modified and the field is not
    // read-only (calculated fields only during OnCalcFields).
    bool CanModify() const;

    // Lookup definition: the value is LookupResultField of the LookupDataSet row whose
    // LookupKeyFields equal this data set's KeyFields (names separated by ';').
    QString KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &names) { m_keyFields = names; }
    TDataSet *LookupDataSet() const { return m_lookupDataSet; }
    void SetLookupDataSet(TDataSet *ds) { m_lookupDataSet = ds; }
    QString LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString &names) { m_lookupKeyFields = names; }
    QString LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString &name) { m_lookupResultField = name; }

    bool IsNull() const;
    void Clear();

    // The value typed by the field: QString, qint64, double, QDate, QDateTime, bool,
    // QByteArray, or an invalid variant for null.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant &value) { SetValue(value); }

    QString AsString() const;
    // The text AsString gives for a value typed as Value() returns it.
    QString StringOf(const QVariant &typed) const;
    void SetAsString(const QString &text);
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    QDate AsDate() const { return AsDateTime().date(); }
    void SetAsDate(const QDate &value) { SetAsDateTime(QDateTime(value, QTime(0, 0))); }
    // Money as the class library reads it for ledger cells: a float.
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetAsFloat(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

    // The text shown in browse (by DisplayFormat) and the text offered for editing
    // (by EditFormat); SetText is how a typed text is assigned.
    QString DisplayText() const { return GetText(true); }
    QString Text() const { return GetText(false); }
    void SetText(const QString &text);

    // The value when the row was read, and the value after the pending change.
    QVariant OldValue() const;
    // The old value as it is kept (not typed): what the row's read gave.
    QVariant OldStoredValue() const;
    QVariant NewValue() const { return Value(); }

    // Formats a stored value of this field (used for rows other than the current one).
    QString FormatValue(const QVariant &stored, bool displayText) const;
    // A stored value of this field typed as Value() returns it.
    QVariant TypedValue(const QVariant &stored) const;

    std::function<void(TField *)> OnChange;
    std::function<void(TField *)> OnValidate;
    std::function<void(TField *, QString &text, bool displayText)> OnGetText;
    std::function<void(TField *, const QString &text)> OnSetText;

private:
    friend class TDataSet;
    QString GetText(bool displayText) const;
    QVariant ToStored(const QVariant &typed) const;
    void changed(bool layout);

    TDataSet *m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    TFieldKind m_kind;
    int m_fieldNo = -1;
    int m_calcIndex = -1;
    bool m_default = false; // created from the columns at open, not defined by the program
    QString m_displayLabel;
    bool m_visible = true;
    int m_displayWidth = 0;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    bool m_readOnly = false;
    bool m_required = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignmentSet = false;
    int m_tag = 0;
    QString m_keyFields;
    TDataSet *m_lookupDataSet = nullptr;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};
