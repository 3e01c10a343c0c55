/*
 * Puts working Qt dialogs behind the link interfaces, so that code asking DialogFactories() for a
 * window gets one a test can read and click. Installed fills that global table and empties it
 * again at the end of its scope. A factory hands the window to its caller, while the test reaches
 * the same object through SelectForm::live(), the last pointers in Installed, or the dialog passed
 * to its callback. TreePicker is not in the table: a test makes one and passes it in. Content goes
 * into the OkCloseDialog layout, and its two buttons join when finish() is called.
 */
#pragma once
// Small real windows standing in for the control layer's dialogs, built on the links the common
// functions use; the tests drive them on the offscreen platform like the real ones.
#include "Fun/QXDialogLinks.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

#include <QButtonGroup>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace testdialogs {

// A dialog with 确定 and 关闭 under its content.
class OkCloseDialog : public QDialog
{
public:
    // The buttons have no parent yet. They get one, and with it an owner, when finish() adds them
    // to the layout.
    OkCloseDialog()
    {
        layout = new QVBoxLayout(this);
        ok = new QPushButton(QStringLiteral("确定"));
        close = new QPushButton(QStringLiteral("关闭"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Call once. Widgets added before it stand above the buttons; later ones must be inserted by
    // index, as SelectItem does.
    void finish()
    {
        layout->addWidget(ok);
        layout->addWidget(close);
    }
    QVBoxLayout *layout;
    QPushButton *ok;
    QPushButton *close;
};

class SelectForm : public TSelectFormLink
{
public:
    // Members are built in declaration order, so query exists before source takes its address. The
    // model belongs to the dialog, and so does the grid once the layout takes it.
    SelectForm() : source(&query)
    {
        model = new TDataSetModel(&source, &dialog);
        grid = new QTableView;
        grid->setModel(model);
        dialog.layout->addWidget(grid);
        dialog.finish();
        dialog.setWindowTitle(QStringLiteral("数据选择窗口"));
        live().append(this);
    }
    // Leaving the list here lets a test prove that a pick freed its window: live() is then empty.
    ~SelectForm() override { live().removeAll(this); }
    QDialog *Dialog() override { return &dialog; }
    TQuery &Query_Select() override { return query; }
    void SetGridColor(const QColor &c) override { gridColor = c; }

    // The forms alive now (the one a pick shows is the last).
    static QList<SelectForm *> &live()
    {
        static QList<SelectForm *> forms;
        return forms;
    }

    TQuery query;
    TDataSource source;
    OkCloseDialog dialog; // goes first, with the grid and model on the data source
    TDataSetModel *model;
    QTableView *grid;
    QColor gridColor;
};

class TextAnswer : public TTextAnswerLink
{
public:
    TextAnswer()
    {
        edit = new QLineEdit;
        dialog.layout->addWidget(edit);
        dialog.finish();
    }
    QDialog *Dialog() override { return &dialog; }
    // Items are recorded for the test and not shown in the window.
    void AddItem(const QString &t) override { items << t; }
    QString Text() const override { return edit->text(); }
    OkCloseDialog dialog;
    QLineEdit *edit;
    QStringList items;
};

class SelectItem : public TSelectItemLink
{
public:
    // finish() comes first here because the radio buttons arrive later through AddItem, which
    // inserts them above the two buttons.
    explicit SelectItem(TSelectItemKind k) : kind(k)
    {
        dialog.finish();
        dialog.setWindowTitle(QStringLiteral("打印选择窗口"));
        connect();
    }
    QDialog *Dialog() override { return &dialog; }
    void AddItem(const QString &text) override
    {
        auto *b = new QRadioButton(text);
        // The id is the count before adding, so ids run 0, 1, 2. After adding, count minus one is
        // the layout index: the second button gets id 1 and goes to index 1, just above 确定.
        group.addButton(b, int(group.buttons().size()));
        dialog.layout->insertWidget(int(group.buttons().size()) - 1, b);
    }
    int ItemCount() const override { return int(group.buttons().size()); }
    void SetItemIndex(int index) override
    {
        // An index with no button changes nothing, since button() gives null for an unknown id.
        if (QAbstractButton *b = group.button(index))
            b->setChecked(true);
    }
    int Choice() const override { return choice; }
    void SetHeights(int w, int r) override
    {
        windowHeight = w;
        radioHeight = r;
    }
    QStringList texts() const
    {
        QStringList t;
        for (QAbstractButton *b : group.buttons())
            t << b->text();
        return t;
    }
    int checkedIndex() const { return group.checkedId(); }

    TSelectItemKind kind;
    OkCloseDialog dialog;
    QButtonGroup group;
    // Stays 0 until 确定 is pressed with a button checked, then holds the index plus one: the first
    // item gives 1.
    int choice = 0;
    int windowHeight = 0;
    int radioHeight = 0;

private:
    void connect()
    {
        // Removes the plain accept wired by OkCloseDialog. With it left in place, 确定 would close
        // the window even with nothing checked, when checkedId() is -1.
        QObject::disconnect(dialog.ok, nullptr, &dialog, nullptr);
        QObject::connect(dialog.ok, &QPushButton::clicked, &dialog, [this] {
            if (group.checkedId() < 0)
                return;
            choice = group.checkedId() + 1;
            dialog.accept();
        });
    }
};

class TreePicker : public TTreePickerLink
{
public:
    TreePicker() { dialog.finish(); }
    QDialog *Dialog() override { return &dialog; }
    QString NodeID() const override { return id; }
    QString NodeName() const override { return name; }
    int SelectedLevel() const override { return level; }
    OkCloseDialog dialog;
    // The test sets the node's id, name and level directly; there is no tree to click.
    QString id = QStringLiteral("G001");
    QString name;
    int level = 0;
};

class Picture : public TShowPictureLink
{
public:
    Picture()
    {
        label = new QLabel;
        dialog.layout->addWidget(label);
        dialog.finish();
    }
    QDialog *Dialog() override { return &dialog; }
    void SetPicture(const QImage &p) override { picture = p; }
    OkCloseDialog dialog;
    QLabel *label;
    QImage picture;
};

// Installs the stand-ins for the test's scope; the last windows made stay readable.
struct Installed
{
    Installed()
    {
        // The lambdas that capture this write into the Installed object, so it must outlive every
        // call to them. The last pointers own nothing: read them while the caller still holds the
        // window.
        auto &f = DialogFactories();
        f.SelectForm = [] { return std::make_unique<SelectForm>(); };
        f.StatusForm = [this] {
            auto w = std::make_unique<TextAnswer>();
            lastStatus = w.get();
            return w;
        };
        f.FindNumberForm = [] { return std::make_unique<TextAnswer>(); };
        f.PhoneForm = [] { return std::make_unique<TextAnswer>(); };
        f.SelectItemForm = [this](TSelectItemKind k) {
            auto w = std::make_unique<SelectItem>(k);
            lastItem = w.get();
            return w;
        };
        f.ShowPictureForm = [this] {
            ++picturesMade;
            return std::make_unique<Picture>();
        };
        // Read at the time of the call, so a test may set folderAnswer after installing.
        f.ChooseFolder = [this] { return folderAnswer; };
    }
    // Puts an empty table in place, not the one found at construction.
    ~Installed() { DialogFactories() = TDialogFactories(); }
    TextAnswer *lastStatus = nullptr;
    SelectItem *lastItem = nullptr;
    int picturesMade = 0;
    QString folderAnswer;
};

} // namespace testdialogs
