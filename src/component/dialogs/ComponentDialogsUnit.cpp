/*
 * Connects the common dialog factories to the concrete forms of this layer. Each factory makes a
 * link object that creates and owns one form and passes the calls of an abstract link interface on
 * to that form's controls, so callers need not know the form classes. InstallComponentDialogs
 * fills the factories and must run before one of them is used. The folder chooser has no link: it
 * runs its dialog to the end and returns a path, remembering the choice for the next call.
 */
#include "component/dialogs/ComponentDialogsUnit.h"

#include "Fun/QXDialogLinks.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QXSetFormUnit.h"
#include "component/dialogs/OpenDirDialogUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/SelectFindNumberFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemQueryFormUnit.h"
#include "component/dialogs/SelectPhoneFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/dialogs/ShowPictureFormUnit.h"
#include "platform/ui/Colors.h"

#include <QImage>

namespace {

// A link owns its window.
template <typename Form, typename Link>
class Owning : public Link
{
public:
    // The form is made without a parent, so this pointer is its only owner and the window goes
    // when the link goes. The pointer from Dialog() must not be kept longer than the link.
    Owning() : form(std::make_unique<Form>()) {}
    QDialog *Dialog() override { return form.get(); }
    std::unique_ptr<Form> form;
};

class SelectLink : public Owning<TSelectForm, TSelectFormLink>
{
public:
    TQuery &Query_Select() override { return form->Query_Select; }
    // The grid takes a TColor, hence the conversion from QColor.
    void SetGridColor(const QColor &color) override { form->DBGrid->SetColor(ui::fromQColor(color)); }
};

class StatusLink : public Owning<TSetStatusForm, TTextAnswerLink>
{
public:
    void AddItem(const QString &text) override { form->QXComboBox1->addItem(text); }
    QString Text() const override { return form->QXComboBox1->currentText(); }
};

class NumberLink : public Owning<TSelectFindNumberForm, TTextAnswerLink>
{
public:
    QString Text() const override { return form->YearEdit->text(); }
};

class PhoneLink : public Owning<TSelectPhoneForm, TTextAnswerLink>
{
public:
    QString Text() const override { return form->PhoneEdit->text(); }
};

// One link serves both radio forms, which only need the same member names: RadioGroup and Choice.
// The base depends on the template parameter, so form must be written this->form to be found.
template <typename Form>
class ItemLink : public Owning<Form, TSelectItemLink>
{
public:
    void AddItem(const QString &text) override { this->form->RadioGroup->AddItem(text); }
    int ItemCount() const override { return this->form->RadioGroup->Count(); }
    void SetItemIndex(int index) override { this->form->RadioGroup->SetItemIndex(index); }
    int Choice() const override { return this->form->Choice; }
    void SetHeights(int windowHeight, int radioGroupHeight) override
    {
        this->form->RadioGroup->setFixedHeight(radioGroupHeight);
        // Only the height changes; the present width is passed back in.
        this->form->resize(this->form->width(), windowHeight);
    }
};

class PictureLink : public Owning<TShowPictureForm, TShowPictureLink>
{
public:
    void SetPicture(const QImage &picture) override { form->SetPicture(picture); }
};

// The folder chosen last, offered again by the next chooser.
QString &lastFolder()
{
    // Lives as long as the program runs and starts empty, which the chooser takes as no earlier
    // choice.
    static QString folder;
    return folder;
}

} // namespace

void InstallComponentDialogs()
{
    TDialogFactories &f = DialogFactories();
    f.SelectForm = [] { return std::make_unique<SelectLink>(); };
    f.StatusForm = [] { return std::make_unique<StatusLink>(); };
    f.FindNumberForm = [] { return std::make_unique<NumberLink>(); };
    f.PhoneForm = [] { return std::make_unique<PhoneLink>(); };
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda cannot deduce by itself. Every kind other than ItemQuery gets
    // TSelectItemForm.
    f.SelectItemForm = [](TSelectItemKind kind) -> std::unique_ptr<TSelectItemLink> {
        if (kind == TSelectItemKind::ItemQuery)
            return std::make_unique<ItemLink<TSelectItemQueryForm>>();
        return std::make_unique<ItemLink<TSelectItemForm>>();
    };
    f.ShowPictureForm = [] { return std::make_unique<PictureLink>(); };
    // How SetFormImeName reaches the controls and find dialogs of this layer.
    ImeNameSetter = SetImeNameByKind;
    f.ChooseFolder = []() -> QString {
        TOpenDirDialog dialog;
        if (!lastFolder().isEmpty())
            dialog.DirOpenForm()->SetDirectory(lastFolder());
        // A cancelled dialog gives an empty string and leaves the remembered folder as it was.
        if (!dialog.Execute())
            return QString();
        QString folder;
        dialog.GetDirectory(folder);
        // Remembered as the form shows it, while the caller's copy ends in a separator: for
        // "/data/out" the caller gets "/data/out/" and "/data/out" is kept.
        lastFolder() = dialog.DirOpenForm()->Directory();
        return folder;
    };
}
