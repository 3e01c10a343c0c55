#pragma once
#include "attachments/members/AttachmentMembers.h"
#include "shell/forms/QXChildUnit.h"

#include <QString>

class QWidget;
class TDataSet;

// What an owner window hands when it opens the attachment list of its current row.
struct TAttachmentOpening
{
    QWidget *Button = nullptr;   // the opener's button, disabled while the list is shown
    TDataSet *OwnerRows = nullptr; // the owner's list: refused when it is empty
    QString Refusal;             // the prompt for an empty owner list
    QString OwnerKey;
    QString HeadingText1, HeadingText2, HeadingText3, HeadingText4;
    TRightData Rights;           // the opener's rights (add, edit and delete of the list)
    bool BrowseOnly = false;     // a query window or read-only card: view and export only
};

// Shows the member's list window modally for one owner row. The button is enabled again and
// the window freed also when showing fails. False when refused (empty owner list).
bool OpenAttachmentList(const TAttachmentMember &member, const TAttachmentOpening &opening);
