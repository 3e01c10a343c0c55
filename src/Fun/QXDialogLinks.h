#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QImage;
class QWidget;
class TQuery;

// What the common functions ask of the small dialogs of the control layer (the grid pick, the
// tree pickers, the status, number, phone and radio-choice windows, the picture viewer and the
// folder chooser). The functions live below that layer, so they reach the windows through
// these links; the control layer implements them and installs its factories in
// DialogFactories() at start-up (tests install their own windows). Each link owns nothing
// but its window's view of the answer; the window is freed with the link.

// TSelectForm ("数据选择窗口"): a modal grid over its query; OK leaves the chosen row current.
class TSelectFormLink
{
public:
    virtual ~TSelectFormLink() = default;
    virtual QDialog *Dialog() = 0;
    virtual TQuery &Query_Select() = 0;
    virtual void SetGridColor(const QColor &color) = 0;
};

// A tree picker (client region, product type, provider region, in/out type): after OK the
// chosen node, never the root (level 1 for a top-level node).
class TTreePickerLink
{
public:
    virtual ~TTreePickerLink() = default;
    virtual QDialog *Dialog() = 0;
    virtual QString NodeID() const = 0;
    virtual QString NodeName() const = 0;
    virtual int SelectedLevel() const = 0;
};

// TSetStatusForm ("状态选择窗口") and the windows whose answer is the text of one control:
// TSelectFindNumberForm (`YearEdit`), TSelectPhoneForm (`PhoneEdit`).
class TTextAnswerLink
{
public:
    virtual ~TTextAnswerLink() = default;
    virtual QDialog *Dialog() = 0;
    // The status dialog's list `QXComboBox1`; the other windows ignore it.
    virtual void AddItem(const QString &) {}
    // The answer's text as the control holds it.
    virtual QString Text() const = 0;
};

// TSelectItemForm and TSelectItemQueryForm: a radio group; `Choice` counts from 1, 0 when none.
class TSelectItemLink
{
public:
    virtual ~TSelectItemLink() = default;
    virtual QDialog *Dialog() = 0;
    virtual void AddItem(const QString &text) = 0;
    virtual int ItemCount() const = 0;
    // Selects item `index` (from 0); -1 selects none.
    virtual void SetItemIndex(int index) = 0;
    virtual int Choice() const = 0;
    // Outer height of the window and height of its radio group (SelectSortOrder's tall form).
    virtual void SetHeights(int windowHeight, int radioGroupHeight) = 0;
};

// TShowPictureForm: shows a picture already decoded (ShowPictureFile decodes it first, so a
// file that cannot be shown never opens an empty viewer).
class TShowPictureLink
{
public:
    virtual ~TShowPictureLink() = default;
    virtual QDialog *Dialog() = 0;
    virtual void SetPicture(const QImage &picture) = 0;
};

enum class TSelectItemKind { Item, ItemQuery };

struct TDialogFactories
{
    std::function<std::unique_ptr<TSelectFormLink>()> SelectForm;
    std::function<std::unique_ptr<TTextAnswerLink>()> StatusForm;
    std::function<std::unique_ptr<TTextAnswerLink>()> FindNumberForm;
    std::function<std::unique_ptr<TTextAnswerLink>()> PhoneForm;
    std::function<std::unique_ptr<TSelectItemLink>(TSelectItemKind)> SelectItemForm;
    std::function<std::unique_ptr<TShowPictureLink>()> ShowPictureForm;
    // TOpenDirDialog: the chosen folder, or the empty text when cancelled.
    std::function<QString()> ChooseFolder;
};

// The installed factories; a function whose window has no factory raises Exception.
TDialogFactories &DialogFactories();
