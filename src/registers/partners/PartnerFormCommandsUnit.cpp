// The register's print, its strip of related windows and the region commands of its tree.
#include "registers/partners/PartnerFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"
#include "registers/partners/PartnerListUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace {

// The parent of a new region when no region code is set.
const QString kRoot = QStringLiteral("G001");

TPrintFields printField(const QString &name, const QString &caption, bool inDetail)
{
    TPrintFields f;
    f.FieldName = name;
    f.DisplayName = caption;
    f.DataSetKey = QStringLiteral("M");
    f.InMaster = true;
    // False keeps the field to the master list, which BuildPrintFields needs for the partner's own
    // fields in related prints.
    f.InDetail = inDetail;
    return f;
}

// The button is off while its window is shown, and on again afterwards whatever happens.
struct TButtonOff
{
    QPushButton *button;
    explicit TButtonOff(QPushButton *b) : button(b) { button->setEnabled(false); }
    // Always ends with the button enabled, whatever it was before, and the button has to outlive
    // this guard.
    ~TButtonOff() { button->setEnabled(true); }
};

// Runs one write of the region data set; a failure (a refused check shows its own message
// first) cancels what is pending and shows `failure`. True when the write went through.
bool regionWrite(TQXQuery *regions, const QString &failure, const std::function<bool()> &write)
{
    // Stays false both when the write throws and when it merely returns false, so a refusal
    // without an exception is handled like an error. Exceptions not derived from std::exception
    // pass through to the caller.
    bool done = false;
    try {
        done = write();
    } catch (const std::exception &) {
    }
    if (done)
        return true;
    // Only an open insert or edit has something to cancel; a failed delete may have left neither.
    if (regions->State() == dsInsert || regions->State() == dsEdit)
        regions->CancelData();
    ShowPrompt(failure);
    return false;
}

} // namespace

// Null when no button has that object name, so callers must test the result.
QPushButton *TPartnerForm::StripButton(const QString &name) const
{
    for (QPushButton *b : StripButtons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// The strip's windows that this program has are reached from it; the others stay disabled
// until their windows exist. Without payment records the payments button is hidden and the
// others close up.
namespace {

std::map<std::pair<QString, int>, TPartnerStripOpener> &stripOpeners()
{
    // Created on first use, so openers can be installed from static initialisers of other units
    // whatever order those run in. The key holds the stem as well as the kind, which lets client
    // and provider open different windows for the same button.
    static std::map<std::pair<QString, int>, TPartnerStripOpener> openers;
    return openers;
}

const TPartnerStripOpener *stripOpener(const QString &stem, TPartnerStripKind kind)
{
    const auto it = stripOpeners().find({stem, int(kind)});
    // The pointer stays good while further openers are installed, because a std::map does not move
    // its entries on insertion.
    return it == stripOpeners().end() ? nullptr : &it->second;
}

} // namespace

void InstallPartnerStripOpener(const QString &stem, TPartnerStripKind kind, TPartnerStripOpener opener)
{
    // A second opener for the same stem and kind replaces the first. Its button is enabled only
    // when ArrangeStrip runs after the installation.
    stripOpeners()[{stem, int(kind)}] = std::move(opener);
}

void TPartnerForm::ArrangeStrip()
{
    // Only "0" hides the payments; a blank or any other setting shows them.
    const bool payments = GetSetting(Partner.PaymentsModeSetting).trimmed() != QLatin1String("0");
    for (std::size_t i = 0; i < Partner.Strip.size(); ++i) {
        const TPartnerStripButton &entry = Partner.Strip[i];
        // StripButtons and Partner.Strip run in parallel, so both must keep the same order and
        // length.
        QPushButton *b = StripButtons[i];
        // Attachments are handled by StripClick itself and gifts need the partner's OpenGifts;
        // another kind counts only once an opener has been installed for it.
        const bool built = entry.Kind == TPartnerStripKind::Documents ||
                           entry.Kind == TPartnerStripKind::Pictures ||
                           entry.Kind == TPartnerStripKind::DocumentsOrPictures ||
                           (entry.Kind == TPartnerStripKind::Gifts && Partner.OpenGifts) ||
                           stripOpener(Partner.Stem, entry.Kind);
        b->setEnabled(built);
        b->setVisible(entry.Kind != TPartnerStripKind::Payments || payments);
        // The property remembers the connection, so the strip can be arranged again, say after a
        // changed setting, without one click opening the window twice.
        if (built && !b->property("connected").toBool()) {
            b->setProperty("connected", true);
            // The handler keeps a reference to the entry, so Partner.Strip must not be resized or
            // replaced while the form lives.
            connect(b, &QPushButton::clicked, this,
                    ui::handled(this, [this, &entry, b] { StripClick(entry, b); }));
        }
    }
    // The buttons, 108 wide, stand at their lefts in the strip of 789, which differ without
    // the payments button (the client's gifts button moves up to second).
    std::vector<std::pair<QPushButton *, int>> lefts;
    // A hidden payments button is left out of the placing, and the remaining ones take their
    // second set of positions.
    for (std::size_t i = 0; i < Partner.Strip.size(); ++i)
        if (Partner.Strip[i].Kind != TPartnerStripKind::Payments || payments)
            lefts.emplace_back(StripButtons[i],
                               payments ? Partner.Strip[i].Left : Partner.Strip[i].LeftWithoutPayments);
    PlaceStripButtons(Panel3, lefts, 2, 108, 789);
}

void TPartnerForm::StripClick(const TPartnerStripButton &entry, QPushButton *button)
{
    if (entry.Kind == TPartnerStripKind::Gifts) {
        // An empty list opens nothing.
        if (!Query->Active() || Query->IsEmpty())
            return;
        // Holds the button off until OpenGifts returns or throws.
        const TButtonOff off(button);
        Partner.OpenGifts(this, Query);
        return;
    }
    // Asked before the attachment handling, so an opener installed for documents or pictures takes
    // the place of the built-in list.
    if (const TPartnerStripOpener *opener = stripOpener(Partner.Stem, entry.Kind)) {
        (*opener)(*this, button);
        return;
    }
    // The combined button starts out as documents, so its refusal on an empty list speaks of
    // documents; the real kind is settled by the question further down.
    TAttachmentKind kind = entry.Kind == TPartnerStripKind::Pictures ? TAttachmentKind::Picture
                                                                      : TAttachmentKind::Document;
    QString refusal = kind == TAttachmentKind::Picture ? Partner.Say("没有客户记录,不能有客户图片资料")
                                                       : Partner.Say("没有客户记录,不能有客户电子文档");
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(refusal);
        return;
    }
    if (entry.Kind == TPartnerStripKind::DocumentsOrPictures) {
        const int choice = SelectOneOfTwo(u8("显示保存文档资料"), u8("显示保存图片资料"), u8("操作选择"));
        // Anything but the two offered answers opens nothing.
        if (choice != 1 && choice != 2)
            return;
        kind = choice == 2 ? TAttachmentKind::Picture : TAttachmentKind::Document;
    }
    TAttachmentOpening opening;
    opening.Button = button;
    opening.OwnerRows = Query;
    opening.Refusal = refusal;
    opening.Rights = Rights;
    // Read only after the test for an empty list above, since the key and both headings come from
    // the current row.
    opening.OwnerKey = Query->FieldByName(Partner.RecordKey())->AsString();
    opening.HeadingText1 = Query->FieldByName(Partner.NumberColumn())->AsString();
    opening.HeadingText2 = Query->FieldByName(Partner.NameColumn())->AsString();
    OpenAttachmentList(AttachmentMember(Partner.Stem, kind), opening);
}

namespace {

// The register's printable fields: status, region, then every shown description.
TPrintFieldsArray registerPrintFields(const TPartnerMember &partner, const TFieldsDataArray &fields)
{
    TPrintFieldsArray out;
    // These two always lead the list and are skipped in the loop, so a description of STATUS does
    // not print twice. Given STATUS, a visible name and a hidden phone, the result is status,
    // region and name.
    out << printField(QStringLiteral("STATUS"), u8("状态"), true)
        << printField(partner.RegionName(), partner.Say("客户区域"), true);
    for (const TFieldsData &d : fields) {
        if (d.FieldName == QLatin1String("STATUS") || d.FieldName == partner.RegionName() ||
            !d.Visible || d.FieldName.isEmpty())
            continue;
        out << printField(d.FieldName, d.DisplayName, true);
    }
    return out;
}

// A fresh installation's register prints the columns of the member's default rows; the
// program-wide captions are left as they are.
TReportKeyRegistrar registerKey(const TPartnerMember &(*member)())
{
    // CLIENT becomes ClientFormMaster. button_printClick builds its key by the same rule, and the
    // two must stay equal for the default template to belong to that print. The member is fetched
    // inside the two functions, not while the registrar's arguments are made.
    return TReportKeyRegistrar([member] { return member().Stem.left(1) + member().Stem.mid(1).toLower() +
                                                 QStringLiteral("FormMaster"); },
                               [member] {
                                   // Works on a copy, so clearing PublishCaption does not disturb
                                   // the shared member.
                                   TPartnerMember quiet = member();
                                   quiet.PublishCaption = nullptr;
                                   TFieldsDataArray fields;
                                   QStringList captions, sorts;
                                   BuildPartnerDescriptions(quiet, quiet.Fields().DefaultRows, true,
                                                            fields, captions, sorts);
                                   return WithMoneyTotals(registerPrintFields(quiet, fields));
                               });
}

const TReportKeyRegistrar printKeys[] = {registerKey(&ClientPartner), registerKey(&ProviderPartner)};

} // namespace

void TPartnerForm::BuildPrintFields()
{
    // Takes the descriptions as they stand now, so FieldsData has to be filled first and this run
    // again after it changes.
    PrintFields = registerPrintFields(Partner, FieldsData);
    // The master record of the related windows' prints: the partner's own fields on the
    // master list only, so that the related list's captions name its own rows.
    PartnerPrintFields.clear();
    // The loop variable is a copy: clearing InDetail here leaves PrintFields with its detail
    // columns.
    for (TPrintFields f : PrintFields) {
        f.InDetail = false;
        PartnerPrintFields << f;
    }
}

void TPartnerForm::button_printClick(QObject *)
{
    // Without an open list or the print right the click does nothing and shows no message.
    if (!Query->Active() || !Rights.Print)
        return;
    PrintList({Partner.Stem.left(1) + Partner.Stem.mid(1).toLower() + QStringLiteral("FormMaster"),
               Partner.Say("设置客户资料报表(单表报表模版)"), Partner.FormKey, Partner.Say("客户资料"),
               PrintFields, Rights, Query, DBGrid1, RunPrintChooser});
}

// The region data set of the tree commands: its descriptions, its two checks (order number
// unique among the siblings, code not taken), its generated values and its update object.
void TPartnerForm::SetUpRegionQuery()
{
    const QString code = Partner.RegionKey();
    // Entries 1 and 2 are left without a column name, because the region's code and name columns
    // depend on the partner; they are filled in by index just below. The order of the four must
    // therefore stay.
    m_regionFields = WithAuditFields({CodeTableField("ORDER_ID", "纪录编号", "C", "", true),
                                      CodeTableField("", "纪录编号", "C"),
                                      CodeTableField("", "", "C", "T", true),
                                      CodeTableField("NOTE", "备注", "C")});
    m_regionFields[1].FieldName = code;
    m_regionFields[2].FieldName = Partner.RegionName();
    m_regionFields[2].DisplayName = Partner.Say("客户区域");
    m_regionChecks.resize(2);
    // The parent is part of the check, so an order number need only be unique among siblings: 3
    // may occur under two different parents, but a second 3 under the same one is refused.
    m_regionChecks[0].Conditions[0] = {"PRIOR_ID", "PRIOR_ID", "", "", "C"};
    m_regionChecks[0].Conditions[1] = {"ORDER_ID", "ORDER_ID", "", "", "C"};
    m_regionChecks[0].KeyField = QStringLiteral("ORDER_ID");
    m_regionChecks[0].Message = u8("序号重复");
    m_regionChecks[1].Conditions[0] = {code, code, "", "", "C"};
    m_regionChecks[1].KeyField = code;
    m_regionChecks[1].Message = u8("纪录编号重复");
    // Both checks share one statement and refuse when a matching row is found.
    for (TCheckData &check : m_regionChecks) {
        check.SelectSql = Partner.RegionCheckSql;
        check.MustNotExist = true;
    }
    TEditDataArray unused;
    SetAuditValues(m_regionInsert, unused);
    // Put in front of the audit values so that index 0 is the code and index 1 the order number.
    // MenuItem1Click fills in both by these indexes before each new row.
    m_regionInsert.insert(m_regionInsert.begin(), {GivenValue(""), GivenValue("ORDER_ID")});
    m_regionInsert[0].FieldName = code;
    // The query is given a bare pointer, so the form keeps the update object alive as a member.
    UpRegion = std::make_unique<TUpdateSQL>();
    SetCodeTableStatements(*UpRegion, Partner.RegionTable,
                           {code, QStringLiteral("PRIOR_ID"), Partner.RegionName(),
                            QStringLiteral("ORDER_ID"), QStringLiteral("NOTE")},
                           code);
    QyRegion->SetTableName(Partner.RegionTable);
    QyRegion->SetCachedUpdates(true);
    QyRegion->SetUpdateObject(UpRegion.get());
    QyRegion->SetFieldsData(m_regionFields);
    QyRegion->SetCheckData(m_regionChecks);
    QyRegion->SetInsertData(m_regionInsert);
}

void TPartnerForm::ForgetPickerTree()
{
    // The picker holds its own copy of the region tree, which is out of date after an add, a
    // rename or a delete. Without a picker, or with an empty tree, there is nothing to drop.
    if (RegionPicker && RegionPicker->QXTreeView->topLevelItemCount() > 0)
        RegionPicker->QXTreeView->ClearNodes();
}

// ---- region commands ---------------------------------------------------------------------

void TPartnerForm::MenuItem1Click()
{
    // The checks that need no data come first, then the new code is worked out, and the dialog
    // opens on a pending row. The tree gets its node only after the row has been written.
    if (!Rights.Add) {
        ShowPrompt(Partner.Say("您没有编辑权限，不能增加新的客户区域"));
        return;
    }
    if (!m_selected) {
        ShowPrompt(Partner.Say("必须选择一个客户区域(节点)"));
        return;
    }
    // A code has room for four levels below the root; a fifth would not fit its column.
    if (TQXTreeView::Level(m_selected) >= kCodeMaxLevel) {
        ShowPrompt(QString::fromUtf8(Partner.RegionTree->levelMessage));
        return;
    }
    // No region code means the new region goes directly below the root.
    const QString parent = RegionCode.isEmpty() ? kRoot : RegionCode;
    const QString code = NextChildCode(*Partner.RegionTree, parent);
    // An empty code is the sign that the parent has no number left; without this test a row would
    // be started with no key.
    if (code.isEmpty()) {
        ShowPrompt(u8("该节点的下级编号已用完(最多999个)，不能再增加新的纪录"));
        return;
    }
    // Set before AppendData, because the new row takes its generated values from here and the
    // dialog then shows the order number read back from that row.
    m_regionInsert[0].Value = code;
    m_regionInsert[1].Value = QString::number(NextOrderId(*Partner.RegionTree, parent));
    const std::unique_ptr<TSetPartnerRegionForm> made = Partner.MakeRegionDialog(this);
    TSetPartnerRegionForm &dialog = *made;
    QyRegion->AppendData();
    try {
        dialog.QXEdit1->setText(QyRegion->FieldByName(QStringLiteral("ORDER_ID"))->AsString());
        ForceFocus(&dialog);
        if (dialog.exec() != QDialog::Accepted) {
            // The row was opened before the dialog, so leaving the dialog has to take it back.
            QyRegion->CancelData();
            return;
        }
        QyRegion->FieldByName(QStringLiteral("ORDER_ID"))->SetAsString(dialog.QXEdit1->text());
        QyRegion->FieldByName(Partner.RegionName())->SetAsString(dialog.QXEdit2->text());
        // The parent must be in the row before the post, since the order number is checked among
        // the siblings.
        QyRegion->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(parent);
        if (!regionWrite(QyRegion.get(), Partner.Say("客户区域数据保存过程发生错误"), [this] {
                QyRegion->PostData();
                // A refused check may leave the row in insert without throwing; only a data set
                // back in browse counts as saved.
                return QyRegion->State() == dsBrowse;
            }))
            return;
    } catch (...) {
        // Reached by failures outside the write itself, such as one in the dialog or in setting a
        // field. The pending row is dropped before the error goes on, so the next command does not
        // meet a half-filled one.
        if (QyRegion->State() == dsInsert || QyRegion->State() == dsEdit)
            QyRegion->CancelData();
        throw;
    }
    ForgetPickerTree();
    // In an empty tree the node is added without a parent and becomes the top one.
    QXTreeView->AddNode(QXTreeView->Root() ? m_selected : nullptr, dialog.QXEdit2->text(), code);
}

bool TPartnerForm::RegionCommandTarget(const char *noRight)
{
    // The common gate of rename and delete, each passing its own text for the missing right; the
    // add right covers both. After true, m_selected is not null and lies below the root, which is
    // level 0 and can be neither renamed nor deleted here.
    if (!Rights.Add) {
        ShowPrompt(Partner.Say(noRight));
        return false;
    }
    if (!m_selected) {
        ShowPrompt(Partner.Say("必须选择一个客户区域(节点)"));
        return false;
    }
    if (TQXTreeView::Level(m_selected) == 0) {
        ShowPrompt(Partner.Say("当前节点不是客户区域(节点)"));
        return false;
    }
    return true;
}

void TPartnerForm::MenuItem20Click()
{
    if (!RegionCommandTarget("您没有编辑权限，不能修改客户区域"))
        return;
    const QString code = QXTreeView->GetNodeID(m_selected);
    const std::unique_ptr<TSetPartnerRegionForm> made = Partner.MakeRegionDialog(this);
    TSetPartnerRegionForm &dialog = *made;
    // The tree nodes give only code and name, so the order number is read from the table. The
    // table and column names come from the partner, and the code is passed as a parameter.
    dialog.QXEdit1->setText(GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                                        QStringLiteral("SELECT ORDER_ID FROM %1 WHERE %2 = ?")
                                            .arg(Partner.RegionTable, Partner.RegionKey()),
                                        {code}));
    dialog.QXEdit2->setText(QXTreeView->GetNodeName(m_selected));
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // ModifyData works on the current row, so the query must stand on the selected region first.
    // If the row cannot be found, nothing is changed.
    if (!QyRegion->Locate(Partner.RegionKey(), code)) {
        ShowPrompt(Partner.Say("客户区域数据查找过程发生错误"));
        return;
    }
    // The same rule as for adding: the edit counts only once the query is back in browse, and the
    // tree is left alone until then.
    if (!regionWrite(QyRegion.get(), Partner.Say("客户区域数据保存过程发生错误"), [&] {
            QyRegion->ModifyData();
            QyRegion->FieldByName(QStringLiteral("ORDER_ID"))->SetAsString(dialog.QXEdit1->text());
            QyRegion->FieldByName(Partner.RegionName())->SetAsString(dialog.QXEdit2->text());
            QyRegion->PostData();
            return QyRegion->State() == dsBrowse;
        }))
        return;
    m_selected->setText(0, dialog.QXEdit2->text());
    // The node's stored name is set along with its visible text, because the next rename and the
    // delete question read it through GetNodeName.
    QXTreeView->SetNodeName(m_selected, dialog.QXEdit2->text());
    // The selected node need not be the tree's current item; only a rename of the current one
    // changes the region name the form holds.
    if (m_selected == QXTreeView->currentItem())
        RegionName = dialog.QXEdit2->text();
    ForgetPickerTree();
    // The list shows the new name through its lookup at once.
    if (Query->Active())
        DBGrid1->viewport()->update();
}

void TPartnerForm::MenuItem3Click()
{
    if (!RegionCommandTarget("您没有编辑权限，不能删除客户区域"))
        return;
    // Deleting a region with children would leave their rows pointing at a parent that is gone.
    if (m_selected->childCount() > 0) {
        ShowPrompt(Partner.Say("请先删除该客户区域(节点)的下级客户区域(节点)"));
        return;
    }
    const QString code = QXTreeView->GetNodeID(m_selected);
    // Counts the partners filed directly under this code. Lower regions need no count, since the
    // test above has already ruled them out.
    if (GetSqlNumber(QStringLiteral("ZIVavuRiroRizi"),
                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(Partner.Table, Partner.RegionKey()),
                     {code}) > 0) {
        ShowPrompt(Partner.Say("有该客户区域下的客户资料,该客户区域不能删除"));
        return;
    }
    if (!AskYesNo(Partner.Say("是否删除客户区域：") + QXTreeView->GetNodeName(m_selected)))
        return;
    // As with the rename, the query has to stand on this region, or DeleteData would take another
    // row.
    if (!QyRegion->Locate(Partner.RegionKey(), code)) {
        ShowPrompt(Partner.Say("客户区域数据查找过程发生错误"));
        return;
    }
    if (!regionWrite(QyRegion.get(), Partner.Say("客户区域数据删除过程发生错误"), [&] {
            // The user has already answered the question above, so the query's own confirmation is
            // switched off.
            QyRegion->NoDeleteConfirm = true;
            QyRegion->DeleteData();
            // Success is judged by looking for the code again: if it can still be found, the
            // delete is reported as failed.
            return !QyRegion->Locate(Partner.RegionKey(), code);
        }))
        return;
    TTreeNode *node = m_selected;
    // The node goes only once the row is known to be gone, so a failed delete leaves the tree as
    // it was.
    QXTreeView->DeleteNode(node, false);
    ForgetPickerTree();
}
