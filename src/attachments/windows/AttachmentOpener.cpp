/*
 * Checks that the owner list has a current row, hands the opener's values to a new list window and
 * runs it modally.
 */
#include "attachments/windows/AttachmentOpener.h"

#include "attachments/windows/AttachmentListForm.h"
#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Controls.h"

bool OpenAttachmentList(const TAttachmentMember &member, const TAttachmentOpening &o)
{
    if (!o.OwnerRows || !o.OwnerRows->Active() || o.OwnerRows->IsEmpty()) {
        ShowPrompt(o.Refusal);
        return false;
    }
    const ui::TDisabledWhile held(o.Button);
    TAttachmentListForm list(member);
    list.OwnerKey = o.OwnerKey;
    list.HeadingText1 = o.HeadingText1;
    list.HeadingText2 = o.HeadingText2;
    list.HeadingText3 = o.HeadingText3;
    list.HeadingText4 = o.HeadingText4;
    list.Rights = o.Rights;
    // This has to follow the assignment of Rights, which would otherwise set the cleared flags
    // again.
    if (o.BrowseOnly)
        list.SetBrowseOnly();
    list.exec();
    return true;
}
