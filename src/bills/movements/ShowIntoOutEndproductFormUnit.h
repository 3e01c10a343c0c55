#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QDate>
#include <functional>
#include <memory>

class QLabel;
class TQX3DLabel;
class TQXThread;
class TSelectPrintTableForm;

// "产品入出库明细显示窗口" of a ledger period: every approved movement of one product in the
// period over the purchase, sale and in/out bills, one row per bill line with the in or out
// quantity, money and second quantity, and the net quantity under the grid. Writes nothing:
// the rows live only in the window's data set.
class TShowIntoOutEndproductForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowIntoOutEndproductForm(QWidget *owner = nullptr);
    ~TShowIntoOutEndproductForm() override;

    // Set by the opener before showing: the lines (alias A) and bills (alias B) of the
    // movements, values bound; the title above the grid. The print right goes into Rights.
    TSqlCondition MovementCondition;
    QString TitleText;

    // Runs the print chooser (tests drive it); empty: shown modally.
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    TQX3DLabel *TitleLabel;
    QLabel *PanelShow;            // the totals line
    std::unique_ptr<TQXThread> Progress;

    void FormShow() override;
    // Reads the six kinds into the list, once, when the window shows.
    void BuildMovementList();
    void Button_PrintClick(QObject *sender);
    const TPrintFieldsArray &PrintFields() const { return m_printFields; }
    const TFieldsDataArray &FieldsData() const { return m_fields; }

private:
    TFieldsDataArray m_fields;
    TPrintFieldsArray m_printFields;
    QString m_secondCaption;
    double m_in = 0, m_out = 0, m_inNew = 0, m_outNew = 0;
    bool m_built = false;
};

// The condition of one product's approved movements in a ledger period: code and name, the
// standard too when the ledger tells products apart by it (`standard` not null), the period's
// first and last day. Every value is bound; the dates as "yyyy-MM-dd".
TSqlCondition PeriodMovementCondition(const QString &code, const QString &name, const QString *standard,
                                      const QDate &start, const QDate &end);
// "日期范围:" and the period, "2024年03月01日--2024年03月31日".
QString PeriodMovementTitle(const QDate &start, const QDate &end);

// What the ledger's drill-down hands over for its current row.
struct TPeriodMovementRequest
{
    QString ProductId, ProductName, ProductStandard;
    // The ledger tells products apart by their standard too (the setting "台帐型号规格" off).
    bool ByStandard = true;
    QDate PeriodStart, PeriodEnd;
    bool PrintRight = false; // the opener's own print right
};
// Opens the list modally (without owner), brought to the front, and frees it afterwards.
void ShowPeriodMovements(const TPeriodMovementRequest &request);
