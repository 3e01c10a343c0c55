#pragma once
#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <memory>
#include <vector>

#include <QLineEdit>
class TField;

// A Qt item model over the data set of a data source, for the program's grids: one row per
// row of the data set in its order and filter (a new row being inserted included), one column
// per visible field in field order. Display text follows the field's display format, edit
// text its edit format; an edit moves to the row, puts the data set into edit (through the data
// source, so AutoEdit holds) and assigns the text as typed. A failing edit (a text that is not a
// number) goes to the application exception handler and leaves the value as it was.
// A data-set change that leaves the columns and the count of rows as they were (a row posted
// in place, a cancelled edit, controls enabled again) is told as changed rows, not as a reset:
// rows posted in place since the last change are told one by one, any other such change as one
// change of every row. Rows that join or leave, reads and filters reset the model. A field
// written in the row in edit tells its cell, or the whole row where calculated columns are
// shown (they are computed from the row).
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSource *dataSource, QObject *parent = nullptr);
    ~TDataSetModel() override;

    TDataSource *DataSource() const;
    TField *FieldAt(int column) const;
    int ColumnOf(const TField *field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The data set's cursor moved to `row` (-1 when there is none).
    void currentRowChanged(int row);

private:
    class TLink;
    friend class TLink;
    class TRowsTracker;
    friend class TRowsTracker;
    void rebuild();
    void dataSetChanged();
    void rowChanged(TField *field);
    std::vector<TField *> visibleFields() const;

    std::unique_ptr<TLink> m_link;
    std::unique_ptr<TRowsTracker> m_tracker;
    std::vector<TField *> m_columns;
    int m_rows = 0;
};

// Binds a line edit to one field of a data source: the edit shows the current row's value,
// is read-only while the data set browses (unless the data source edits automatically),
// puts the data set into edit when typing starts, and writes its text back when it loses the
// focus or when the row is posted. A write that fails (a wrong number or date) goes to the
// application exception handler on exit; on post it stops the post.
class TFieldEditBinding : public QObject
{
    Q_OBJECT
public:
    TFieldEditBinding(QLineEdit *edit, TDataSource *dataSource, const QString &fieldName,
                      QObject *parent = nullptr);
    ~TFieldEditBinding() override;

    TFieldDataLink &Link() { return m_link; }
    QLineEdit *Edit() const { return m_edit; }

private:
    void show();
    void updateReadOnly();
    void textEdited();
    void editingFinished();

    TFieldDataLink m_link;
    QPointer<QLineEdit> m_edit;
    bool m_showing = false;
};
