#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "registers/partners/PartnerMemberUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;
class TUpdateSQL;
class TSelectPrintTableForm;
class QMenu;
using TTreeNode = class QTreeWidgetItem;
struct TCellAttr;
struct TGridDrawState;
class TField;

class TPartnerForm;
// A strip window that lies in a layer above the registers (the partner's bills): that layer
// installs its opener by partner stem and strip kind; a button with an opener is enabled.
using TPartnerStripOpener = std::function<void(TPartnerForm &form, QPushButton *button)>;
void InstallPartnerStripOpener(const QString &stem, TPartnerStripKind kind, TPartnerStripOpener opener);

// The register of a partner: its rows under the region tree, found, added and edited through
// the edit window, approved, moved and deleted; its columns, find fields and sort choices come
// from the partner's field configuration; the region commands of its tree, its print and the
// strip of related windows.
class TPartnerForm : public TQXDForm
{
    Q_OBJECT
public:
    TPartnerForm(const TPartnerMember &partner, QWidget *owner = nullptr);
    ~TPartnerForm() override;

    const TPartnerMember &Partner;
    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow;
    QWidget *Panel6;
    QWidget *Panel3;
    // The strip's buttons by name ("SpeedButton1" ...), in the member's order.
    std::vector<QPushButton *> StripButtons;
    QPushButton *StripButton(const QString &name) const;
    std::unique_ptr<TUpdateSQL> UpStatus;
    // Writes the member's MoneyColumns alone (none without them); handed to the partner's
    // bills window, which writes the row through it.
    std::unique_ptr<TUpdateSQL> UpMoney;
    std::unique_ptr<TQXQuery> QyRegion;
    std::unique_ptr<TQXQuery> QyClientKindName; // clients
    std::unique_ptr<TQXQuery> QyFieldName;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TSelectCodeTreeForm> RegionPicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;
    // Made by the first opening of the partner's bills and kept for the next ones.
    std::unique_ptr<TSelectEndproductEditForm> ProductPicker;

    QString RegionCode, RegionName, LoadedCode;
    TSqlCondition FindCondition;
    QString FindText;
    QStringList SortCaptions, SortFields;
    bool Creating = true;
    bool AutoNumbering = false;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    // The list's print fields (status, region, the configured fields, the audit fields) and
    // the partner's own (the same on the master list only), handed to related windows, which
    // write their own fields after the partner's.
    TPrintFieldsArray PrintFields;
    TPrintFieldsArray PartnerPrintFields;
    // The region commands of the tree ("增加客户区域", "修改客户区域", "删除客户区域").
    QMenu *PopupMenu;
    // Runs the report chooser (tests drive it; else it is shown modally).
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    void FormShow() override;
    void ArrangeListFields();
    void BuildFieldDescriptions();
    void ReloadList();
    void QXTreeViewChange(TTreeNode *node);

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void DBGrid1DblClick();
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;   // the field settings (providers)
    void button_cancelClick(QObject *sender) override; // 移动
    void button_checkClick(QObject *sender) override;  // 审核
    void button_findClick(QObject *sender);
    void Button_OtherClick(QObject *sender);           // 设 置
    void DBGrid1ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);
    void DSStateChange();
    // The employee in charge from the employee picker (kept once made); true on a choice.
    bool PickEmployee(QString &name);
    // The region picker, made on first use and kept.
    TSelectCodeTreeForm *Picker();

    void button_printClick(QObject *sender);
    void StripClick(const TPartnerStripButton &entry, QPushButton *button);
    void MenuItem1Click();  // add a region under the selected node
    void MenuItem20Click(); // rename the selected region
    void MenuItem3Click();  // delete the selected region

protected:
    TTreeNode *m_selected = nullptr;
    void ArrangeStrip();
    void BuildPrintFields();
    // The picker's tree reads the regions again at its next showing.
    void ForgetPickerTree();
    void SetUpRegionQuery();
    // The add right and a selected region (not the root); shows the refusal.
    bool RegionCommandTarget(const char *noRight);
    // Whether the selected node's region is stored: one deleted in its own window while this
    // tree still shows it is no node to put partners in.
    bool SelectedRegionStored() const;
    std::unique_ptr<TUpdateSQL> UpRegion;
    TFieldsDataArray m_regionFields;
    TCheckDataArray m_regionChecks;
    TInsertDataArray m_regionInsert;

private:
    enum class Command { Add, Edit, DoubleClick };
    // The guards of add, edit and double click; true when the command may go on.
    bool Guard(Command command);
    void OpenEditWindow(bool add);
    void FieldSettings();
};
