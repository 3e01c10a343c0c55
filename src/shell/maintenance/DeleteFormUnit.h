#pragma once
#include "shell/forms/QXBaseFormUnit.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class TQXThread;
class TQXPackTable;
class TYearForm;

// The window "数据删除选择窗口": deletes the records of one business area up to a year, or all
// business records, then packs the tables (TOldDataDeletion does the deleting). The main window
// opens it only while no other program window is open. A base form: its frame, font, Enter
// and arrow keys and rights names are those of the other program windows; it stays on top.
class TDeleteDataForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TDeleteDataForm(QWidget *owner = nullptr);
    ~TDeleteDataForm() override;

    // Whether the user has the add right of "系统管理" / "过时数据删除"; without it no option
    // can be chosen. Default: the add right of the rights looked up at the first show.
    std::function<bool()> HasAddRight;

    void FormShow() override;
    void Button_okClick();
    void Button_CloseClick();

    // The chosen option, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The year dialog, made the first time it is needed.
    TYearForm *YearForm();

    QGroupBox *RadioGroup = nullptr;
    QButtonGroup *Options = nullptr;
    QPushButton *Button_ok = nullptr;
    QPushButton *Button_Close = nullptr;

private:
    TYearForm *m_yearForm = nullptr;
    TQXThread *m_progress = nullptr;
    TQXPackTable *m_pack = nullptr;
};
