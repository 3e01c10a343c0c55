#pragma once
#include "attachments/members/AttachmentMembers.h"
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <functional>

class TCustomExtLabel;
class TQXDBComboEdit;
class TQXDBEdit;

// The window over one attachment row of its list (TEdit<X>FileForm, TEdit<X>PictureForm):
// stores a chosen file as the row's copy, views or exports it, edits note and order.
class TAttachmentStoreForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    explicit TAttachmentStoreForm(const TAttachmentMember &member, QWidget *owner = nullptr);

    const TAttachmentMember &Member;
    QString OwnerKey;
    QString HeadingText1, HeadingText2;
    QString Heading; // the heading shown
    bool AddOnShow = false;
    bool EditOnShow = false;
    // Deletes the current row without a question (the list's delete, with its copy).
    std::function<void()> DeleteRowNow;

    TCustomExtLabel *Label24;
    TQXDBComboEdit *QXDBComboEdit1;
    TQXDBEdit *QXDBEdit2; // note
    TQXDBEdit *QXDBEdit1; // order

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void QXDBComboEdit1ButtonClick();
    void StoreFile();
    void ViewOrExport();
};

// The heading label of a member's windows.
TCustomExtLabel *NewAttachmentHeading(const TAttachmentMember &member, int width, QWidget *parent);
