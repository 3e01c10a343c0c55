#pragma once
#include "attachments/members/AttachmentMembers.h"

#include <QString>
#include <functional>

class QWidget;
class TDataSet;

// What the attachment windows ask of the desktop, replaceable in tests: the file dialogs, the
// choice between viewing and exporting, opening a document with its program and showing a
// picture.
struct TAttachmentDialogs
{
    std::function<QString(QWidget *owner, const QString &filter)> ChooseOpenFile;
    std::function<QString(QWidget *owner, const QString &proposed)> ChooseSaveFile;
    std::function<int(const QString &first, const QString &second, const QString &caption)> ChooseAction;
    std::function<bool(const QString &path)> OpenDocument;
    std::function<void(const QString &caption, const QString &path, const QString &title)> ShowPicture;
};
TAttachmentDialogs &AttachmentDialogs(); // the standard ones until replaced
void ResetAttachmentDialogs();

// View or export the current row of `rows` (the member's columns): the choice, then the copy
// out or the view copy, with the member's messages. `fromList`: a failed export is told as
// a failed copy, as the list windows tell it.
void ViewOrExportAttachment(const TAttachmentMember &member, TDataSet *rows, QWidget *owner, bool fromList);
