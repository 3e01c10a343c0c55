/*
 * Edits the single row of points rules together with an on/off switch that is stored apart from it
 * as a program setting. The constructor binds the controls and opens the row, and FormShow puts it
 * into insert or edit if the user has the add right. There is no save button: FormCloseQuery
 * stores the switch, posts the row and reloads the settings in use, and a failure on the way stops
 * the close.
 */
#include "registers/points/SetClientDataFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Runs during static initialisation and registers the window under its name, the same text the
// constructor sets as object name.
static const TProgramWindowRegistrar registrar(QStringLiteral("SetClientDataForm"),
                                               OwnedWindow<TSetClientDataForm>);

namespace {

// The key under which the switch is both read in FormShow and saved in FormCloseQuery; the two
// have to use the same text.
const QString kSwitch = QStringLiteral("积分设置");

// The columns the write statements cover, SET_ID being the key. Some, such as INTEGRAL_NUMBER,
// have no control in this window. As a local static the list is built on first use.
const QStringList &RuleColumns()
{
    static const QStringList columns = {"SET_ID", "BUY_MONEY_INTEGRAL", "BUY_MIN_INTEGRAL",
                                        "USE_DECIMAL_INTEGRAL", "INTEGRAL_NUMBER",
                                        "INTEGRAL_MONEY_NUMBER", "ADVANCE_BIRTHDAY_NUMBER",
                                        "INTEGRAL_NOTE"};
    return columns;
}

// Takes no null, unlike a dataset handed in from outside: Query exists from the constructor on.
bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

} // namespace

TSetClientDataForm::TSetClientDataForm(QWidget *owner)
    : TQXBaseForm(owner), Query(std::make_unique<TQXQuery>(this)),
      UpdateSQL1(std::make_unique<TUpdateSQL>())
{
    setObjectName(QStringLiteral("SetClientDataForm"));
    setWindowTitle(u8("客户销售积分设置窗口"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("客户销售积分设置管理");

    Query->SetName(QStringLiteral("Query"));
    // The row stays in edit while the window is open: the close guard leaves it alone.
    Query->SetTag(100);
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UpdateSQL1.get());
    Query->SetTableName(QStringLiteral("QX_SET_INTEGRAL_TABLE"));
    SetCodeTableStatements(*UpdateSQL1, QStringLiteral("QX_SET_INTEGRAL_TABLE"), RuleColumns(),
                           QStringLiteral("SET_ID"));
    DS = std::make_unique<TQXDataSource>(this, Query.get());
    DS->ActiveColor = true;
    Query->QXDS = DS.get();
    QXChild->AddDataSet(Query.get());
    QXChild->AddDataSource(DS.get());

    CheckBox1 = new QCheckBox(u8("启用该项积分方式"), this);
    // A maxLength above 0 makes an integer box limited to that many characters; 0 leaves the edit
    // as free text without a limit, as for the note.
    auto edit = [this](const char *field, int maxLength) {
        auto *e = new TQXDBEdit(this);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        if (maxLength > 0) {
            e->SetEditType(etInteger);
            e->setMaxLength(maxLength);
        }
        return e;
    };
    MoneyEdit = edit("BUY_MONEY_INTEGRAL", 10);
    MinEdit = edit("BUY_MIN_INTEGRAL", 10);
    NoteEdit = edit("INTEGRAL_NOTE", 0);
    DecimalCombo = new TQXDBComboBox(this);
    DecimalCombo->addItems({u8("是"), u8("否")});
    DecimalCombo->SetDataSource(DS.get());
    DecimalCombo->SetDataField(QStringLiteral("USE_DECIMAL_INTEGRAL"));
    DecimalCombo->SetListOnly();
    // Never narrower than its items: the last box of the long row shows its value whole.
    DecimalCombo->setSizePolicy(QSizePolicy::Fixed, DecimalCombo->sizePolicy().verticalPolicy());
    Button_Close = new QPushButton(u8("关闭[F4]"), this);
    connect(Button_Close, &QPushButton::clicked, this, [this] { close(); });

    auto *rule = new QHBoxLayout;
    dialoglayout::add(rule, {new QLabel(u8("每消费"), this), MoneyEdit, new QLabel(u8("元积一分"), this),
                             new QLabel(u8("每次最低消费"), this), MinEdit,
                             new QLabel(u8("元才能积分"), this),
                             new QLabel(u8("不够积一分是否保留小数位"), this), DecimalCombo});
    dialoglayout::column(this, {CheckBox1, rule, dialoglayout::labelRow(this, u8("备注"), NoteEdit),
                                dialoglayout::buttonRow({Button_Close})});

    FieldsData = {CodeTableField("BUY_MONEY_INTEGRAL", "每消费", "N"),
                  CodeTableField("BUY_MIN_INTEGRAL", "每次最低消费", "N"),
                  CodeTableField("USE_DECIMAL_INTEGRAL", "不够积一分是否保留小数位", "C"),
                  CodeTableField("INTEGRAL_NOTE", "备注", "C")};
    Query->SetFieldsData(FieldsData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    Query->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_SET_INTEGRAL_TABLE"));
    Query->OpenData();
    QXChild->ApplyLook(this);
}

// The body runs before the members are destroyed, so Query and DS, whose plain pointers were given
// to QXChild, still exist during FormDestroy.
TSetClientDataForm::~TSetClientDataForm()
{
    FormDestroy();
}

void TSetClientDataForm::FormShow()
{
    TQXBaseForm::FormShow();
    CheckBox1->setChecked(GetSettingFlag(kSwitch));
    Rights = LookUpRights();
    PrepareQuery(Query.get());
    ApplyRightsToDataSource(DS.get());
    SetAuditValues(InsertData, EditData);
    // SET_ID has no control here, so a new row gets its key through this insert entry, which joins
    // the audit values.
    TInsertData key;
    key.FieldName = QStringLiteral("SET_ID");
    key.DisplayName = key.FieldName;
    key.Width = 12;
    key.Kind = QStringLiteral("T");
    InsertData.push_back(key);
    // An empty table gets its first row, otherwise the existing one is edited, so this window does
    // not add a second. Without the add right the row stays in browse state and FormCloseQuery
    // finds nothing to post.
    if (Rights.Add) {
        if (Query->IsEmpty())
            Query->AppendData();
        else
            Query->ModifyData();
        CheckBox1->setEnabled(true);
    } else {
        CheckBox1->setEnabled(false);
    }
    DS->ColorControls();
}

// The base may already have refused the close, and then nothing is saved. The switch is stored
// before the row and on its own: if the row fails afterwards, the switch keeps its new value.
void TSetClientDataForm::FormCloseQuery(bool &canClose)
{
    TQXBaseForm::FormCloseQuery(canClose);
    if (!canClose)
        return;
    // Each failure has been reported; the window stays open with the row as typed.
    if (!SaveSetting(kSwitch, CheckBox1->isChecked() ? u8("是") : u8("否"))) {
        canClose = false;
        return;
    }
    if (editing(Query.get())) {
        try {
            // Two kinds of failure end here. EAbort is by convention the silent exception, so it
            // gets no prompt; a database error is reported below. Both keep the window open.
            Query->PostData();
        } catch (const EAbort &) {
            canClose = false;
        } catch (const EDatabaseError &) {
            ShowPrompt(u8("数据保存过程发生错误"));
            canClose = false;
        }
        if (!canClose) {
            // The post can fail after the row has already left edit state. Putting it back lets
            // the user correct it, and makes the next close try again: with the row in browse
            // state the editing() test above would skip the save and let the window go.
            if (!editing(Query.get()) && Query->Active())
                Query->ModifyData();
            return;
        }
    }
    // The next bill earns by what was saved.
    LoadIntegralSettings();
}

void TSetClientDataForm::FormKeyDown(QKeyEvent *key)
{
    TQXBaseForm::FormKeyDown(key);
    // Only the bare key counts, which leaves Alt+F4 to the window system. Going through the button
    // takes the same close() path, so the saving in FormCloseQuery is not bypassed.
    if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)
        Button_Close->click();
}
