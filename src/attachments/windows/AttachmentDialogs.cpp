/*
 * Runs the view-or-export sequence for attachment rows and holds the replaceable desktop calls it
 * uses. The sequence reads title and record id from the current row, asks for the action, checks
 * that the stored copy exists, and then copies it out or makes a view copy to show. The record id
 * finds the stored copy, while the title serves as proposed file name and in messages. The desktop
 * calls sit in one static object, so a replacement holds for the whole program until the reset.
 */
#include "attachments/windows/AttachmentDialogs.h"

#include "attachments/core/AttachmentRows.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "platform/data/DataSet.h"
#include "platform/os/Shell.h"

#include <QFile>
#include <QFileDialog>

namespace {

TAttachmentDialogs standard()
{
    TAttachmentDialogs d;
    d.ChooseOpenFile = [](QWidget *owner, const QString &filter) {
        return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
    };
    // An export replaces a file of the chosen name without a question of the dialog's own.
    d.ChooseSaveFile = [](QWidget *owner, const QString &proposed) {
        return QFileDialog::getSaveFileName(owner, QString(), proposed, QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    d.ChooseAction = [](const QString &a, const QString &b, const QString &caption) {
        return SelectOneOfTwo(a, b, caption);
    };
    d.OpenDocument = [](const QString &path) { return os::openWithAssociatedProgram(path); };
    d.ShowPicture = [](const QString &caption, const QString &path, const QString &title) {
        ShowPictureFile(caption, path, title);
    };
    return d;
}

QString quoted(const QString &s) { return QStringLiteral("\"") + s + QStringLiteral("\""); }

} // namespace

TAttachmentDialogs &AttachmentDialogs()
{
    // Built on first use and handed out by reference, so assigning one of its functions changes
    // what later calls run.
    static TAttachmentDialogs d = standard();
    return d;
}

void ResetAttachmentDialogs() { AttachmentDialogs() = standard(); }

void ViewOrExportAttachment(const TAttachmentMember &member, TDataSet *rows, QWidget *owner, bool fromList)
{
    const bool picture = member.IsPicture();
    const bool empty = !rows || !rows->Active() || rows->IsEmpty();
    const QString title = empty ? QString() : rows->FieldByName(member.TitleColumn())->AsString();
    // An inactive or empty list and a row without a title end alike: a picture member tells the
    // user, a document member returns silently.
    if (title.isEmpty()) {
        if (picture)
            ShowPrompt(QStringLiteral("没有保存的图片"));
        return;
    }
    const QString id = rows->FieldByName(member.IdColumn())->AsString();
    const QString missing = quoted(title) + (picture ? QStringLiteral("图片文件不存在") : QStringLiteral("电子文档不存在"));
    const QString copyError = picture ? QStringLiteral("图片文件复制错误") : QStringLiteral("电子文档复制错误");
    const QString viewText = picture ? QStringLiteral("浏览图片") : QStringLiteral("浏览电子文档");
    const QString exportText = picture ? QStringLiteral("导出图片") : QStringLiteral("导出电子文档");
    // Pictures offer viewing first, documents exporting.
    const int choice = picture ? AttachmentDialogs().ChooseAction(viewText, exportText, QStringLiteral("操作选择窗口"))
                               : AttachmentDialogs().ChooseAction(exportText, viewText, QStringLiteral("操作选择窗口"));
    if (choice == 0)
        return;
    // The choice is the position of the text: pictures pass viewing first, so 2 means export,
    // while documents pass exporting first, so 1 does. 0 has already returned above.
    const bool exporting = picture ? choice == 2 : choice == 1;
    if (exporting) {
        const QString target = AttachmentDialogs().ChooseSaveFile(owner, title);
        if (target.isEmpty())
            return;
        if (!attachments::CopyExists(id)) {
            ShowPrompt(missing);
            return;
        }
        if (attachments::CopyOut(id, target))
            ShowPrompt((picture ? QStringLiteral("图片文件成功导出到：") : QStringLiteral("电子文档成功导出到：")) + target);
        else
            ShowPrompt(picture || fromList ? copyError : QStringLiteral("电子文档导出错误"));
        return;
    }
    if (!attachments::CopyExists(id)) {
        ShowPrompt(missing);
        return;
    }
    const QString view = attachments::CopyForView(id, title);
    if (view.isEmpty()) {
        ShowPrompt(copyError);
        return;
    }
    // Only the picture's view copy is removed here. A document's copy stays, because the program
    // started for it runs on its own and may still be reading the file.
    if (picture) {
        AttachmentDialogs().ShowPicture(QStringLiteral("图片显示窗口"), view, title);
        // The viewer has read the picture: its copy does not outlive the viewer.
        QFile::remove(view);
    } else if (!AttachmentDialogs().OpenDocument(view)) {
        ShowPrompt(QStringLiteral("系统中没有可以打开该电子文档的程序：") + title);
    }
}
