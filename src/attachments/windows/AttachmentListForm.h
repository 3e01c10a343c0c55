#pragma once
#include "attachments/members/AttachmentMembers.h"
#include "Fun/QXFunRecords.h"
#include "shell/popforms/QXAppPopFormUnit.h"

class TCustomExtLabel;
class TFindFormDialog;
class TFileStaging;

// The list of one owner's documents or pictures (TSelect<X>FileForm, TSelect<X>PictureForm):
// adds and edits rows through the store window, deletes a row with its copy, views or
// exports the current one. The member gives everything the lists differ in.
class TAttachmentListForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TAttachmentListForm(const TAttachmentMember &member, QWidget *owner = nullptr);
    ~TAttachmentListForm() override;

    const TAttachmentMember &Member;
    QString OwnerKey;
    QString HeadingText1, HeadingText2, HeadingText3, HeadingText4;
    // The provider lists' find condition; empty: all the owner's rows.
    TSqlCondition FindCondition;

    TCustomExtLabel *Label24;
    TQXPanelButton *button_View; // the view button ("浏览电子文档" / "浏览图片")
    std::unique_ptr<TFindFormDialog> FindFormDialog;

    // An opener's browse-only list: no add, edit or delete.
    void SetBrowseOnly();
    QString HeadingText() const;

    void FormShow() override;
    void OpenList();
    void ViewOrExport();

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void DBGridDblClick(QObject *sender) override;

    // Deletes the current row and its copy (the question first unless `ask` is false).
    void DeleteCurrentRow(bool ask);

    TFieldsDataArray FieldsData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TFieldsDataArray FindFields;

private:
    void OpenStoreWindow(bool add);
    bool eventFilter(QObject *watched, QEvent *event) override;
    TFileStaging *m_staging = nullptr;
};
