#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The owners of attachments and the 25 members of the attachment design: one document list
// and store window pair per owner kind, and a picture pair for ten of them. Everything a
// member differs in is data here; the windows and the rows are one implementation.

enum class TAttachmentKind { Document, Picture };

// An owner kind: the stem of its attachment tables, the column naming the owner in them, and
// the owner's own table with its key column (the orphan sweep looks there).
struct TAttachmentOwner
{
    QString Stem;
    QString OwnerColumn;
    QString OwnerTable;
    QString OwnerTableColumn;
    bool HasPictures;
    // A double click on a row of the owner's lists views or exports it; the partner lists
    // leave the double click without effect.
    bool DoubleClickViews = true;
};

// One heading piece: caption + ":" + heading text, or the text alone without a caption.
struct THeadingPart
{
    enum When { Always, TextSet, CaptionSet, BothSet };
    const QString *Caption; // a program-wide caption; nullptr: the text alone
    int Text;               // 1 to 4: HeadingText1 to HeadingText4
    When Condition = Always;
    // Parts marked as alternatives in a row: only the first whose condition holds is shown.
    bool Alternative = false;
};

struct THeading
{
    std::vector<THeadingPart> Parts;
    QString Separator = QStringLiteral("  ");
    bool isEmpty() const { return Parts.empty(); }
    QString Build(const QStringList &texts) const; // texts: HeadingText1 to 4
};

enum class THeadingStyle {
    Design, // red bold 楷体 14 pixels
    Inset12, // inset 3-D label, 宋体 12 pixels
    Inset13, // inset 3-D label, 宋体 13 pixels
};

struct TAttachmentMember
{
    QString Stem;
    TAttachmentKind Kind;
    // Captions; with a title, the title followed by these.
    const QString *CaptionTitle;
    QString ListCaption;
    QString StoreCaption;
    QString Prefix;
    QString LayoutTable;
    QString FormKey;
    bool KeepsColumnOrder;
    bool OrderColumn; // the list shows the order column first
    THeading ListHeading;
    THeading StoreHeading; // empty: the list window's heading text
    // "编辑[F6]" on an empty list; empty: "没有" + title + "电子文档资料".
    QString EmptyEditPrompt;
    bool HasFind;
    bool ShortList;      // opened 360 pixels high
    bool ByRecordIdOnly; // rows matched by the record id alone
    int OrderLength;     // characters of the store window's order field (5: outside the tab order)
    THeadingStyle Style;
    int StoreHeight; // client area height of the store window
    // Top the store window takes again when restored from the minimised state (0: none).
    int StoreRestoreTop = 160;

    const TAttachmentOwner &Owner() const;
    QString Table() const;
    QString IdColumn() const;
    QString TitleColumn() const;
    QString OrderColumnName() const;
    QString ListWindowCaption() const;
    QString StoreWindowCaption() const;
    QString EditPromptOnEmpty() const;
    bool IsPicture() const { return Kind == TAttachmentKind::Picture; }
};

const std::vector<TAttachmentOwner> &AttachmentOwners();
const std::vector<TAttachmentMember> &AttachmentMembers();
// By owner stem ("EMPLOYEE", "STOCK_MONEY"); raises Exception for an unknown one.
const TAttachmentOwner &AttachmentOwner(const QString &stem);
const TAttachmentMember &AttachmentMember(const QString &stem, TAttachmentKind kind);
// The members of one owner: its document member, then its picture member when it has one.
std::vector<const TAttachmentMember *> MembersOf(const QString &stem);
