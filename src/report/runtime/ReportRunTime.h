#pragma once
#include "report/preview/PreviewFormUnit.h"
#include "report/runtime/REPmessformUnit.h"
#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;
namespace printing { struct TDeviceMode; }

// One printable field of a report key.
struct TPrintFields
{
    QString FieldName;
    QString DisplayName; // the caption between braces (master) or brackets (detail)
    QString DataSetKey;  // "M", "D", ...
    bool InMaster = false;
    bool InDetail = false;
};
using TPrintFieldsArray = QList<TPrintFields>;

// A data set bound under an alias, and a text variable.
struct TDatasetItem
{
    QString Alias; // upper-case
    TDataSet *DataSet = nullptr;
};
struct TVarTableItem
{
    QString Name; // upper-case
    QString Value;
};

// Fills a report template with data sets and variables, builds the pages (each a template
// stream of its own), and previews or prints them.
class TReportRunTime : public QObject
{
    Q_OBJECT
public:
    explicit TReportRunTime(QObject *owner = nullptr);
    ~TReportRunTime() override;

    // The template file; a non-empty name loads it at once ("打开报表错误" when it cannot).
    QString ReportFile() const { return m_reportFile; }
    bool SetReportFile(const QString &fileName);
    // A template kept in a table row ("格式不正确..." when it is not one).
    bool LoadTemplateFromStream(const QByteArray &stream, qint64 position = 0);
    const TReportTemplate &Template() const { return m_template; }

    // Binding commands, executed at once when assigned.
    QStringList SetData() const { return m_setData; }
    void SetSetData(const QStringList &commands);
    // "SetDataSet(alias,name)" or "SETVARVALUE(name,value)"; false (silently) when it fails.
    bool ExecuteBinding(const QString &command);
    // The data sets a binding may name ("Form.Component" or a bare component name), offered
    // by the window that prints; names are compared without regard to case.
    void OfferDataSet(const QString &name, TDataSet *dataSet);
    // Offers every data set `other` was offered (a designer opened by a chooser binds the
    // chooser's data sets by the same names).
    void OfferDataSetsOf(const TReportRunTime &other);
    void UnbindAll();
    const QList<TDatasetItem> &Bindings() const { return m_dataSets; }

    void SetVarValue(const QString &name, const QString &value);
    QString VarValue(const QString &name) const;
    const QList<TVarTableItem> &Variables() const { return m_vars; }

    // The template text language after translation of the captions in braces, brackets and
    // angle brackets.
    QString TranslateCellText(const QString &text) const;
    // The value of a "`" reference: key words, then the variables.
    QString EvaluateVariable(const QString &text) const;

    // Counts and writes the pages; the number of pages (0 when the build stopped).
    int BuildPages();
    const QList<QByteArray> &Pages() const { return m_pages; }
    int DetailLineIndex() const { return m_detailLine; }
    // Reads a page stream back (laid out) into `page`.
    static bool LoadPage(const QByteArray &stream, TReportTemplate &page);

    bool PreviewReport(bool printLook);
    // The designer window, modal, on ReportFile (a new document without one; a file that
    // cannot be read: "打开报表错误", and the window opens on no document).
    virtual void Design(QWidget *parent = nullptr);
    // The preview of the template file: reloads ReportFile, binds the SetData commands itself
    // (their data sets' controls off meanwhile), previews with printing off; neither set:
    // "ReportFile或SetData属性未填列，不能预览".
    virtual bool Preview();
    // Without the dialog the pages go to the system printer (none: "未安装打印机"); the dialog
    // also offers the PDF output, and is on it where the system has no printer.
    bool PrintReport(bool noDialog);
    // Builds and writes every page into a PDF file.
    bool PrintToPdf(const QString &fileName);
    bool AbortPrint();
    void RebuildPages();
    void ReportSettings();

    // Paints page stream `index` (from 0) isotropically onto the printable area of `device`.
    void PaintPage(QPainter &painter, int index, const QRectF &target) const;

    bool EnableEdit = false;
    bool EditEpt = false;
    bool AddSpace = false;
    bool FitToContent = false;
    QString ReportTitle;
    TPrintFieldsArray PrintFields;
    TDataSet *DefaultDataSet = nullptr;

    // The printer test (the printer list is not empty); replaceable where no printer exists.
    // Paper needs a printer; the preview and the print dialog also work on the program's own
    // PDF output (OutputAvailable), which stands in for a missing one.
    static std::function<bool()> &PrinterInstalled();
    static bool OutputAvailable();

    TPreviewForm *PreviewWindow() const { return m_preview; }
    TREPmessform *Progress() const { return m_progress.get(); }

private:
    struct BuildState;
    bool loadTemplate(const QByteArray &data, qint64 position);
    void bindIfNeeded();
    TDataSet *dataSetOf(const QString &alias) const;
    void fillCell(const TReportCell &from, TReportCell &to, bool blank, BuildState &state);
    std::unique_ptr<TReportLine> makeLine(const TReportLine &from, bool blank, BuildState &state);
    int runBuild(bool writing);
    QByteArray writePage(TReportTemplate &page, BuildState &state, int pageNumber);
    QString pageText(const TReportCell &cell, BuildState &state, int pageNumber);
    QString sumText(const TReportCell &cell, BuildState &state, bool page);
    // The template's paper fields as the printer's device mode takes them.
    void fillDevMode(printing::TDeviceMode &mode) const;
    // Puts them into the current printer's device mode (raises without a printer).
    void lockDevMode() const;
    void applyPaper(QPrinter &printer) const;
    bool printPages(QPagedPaintDevice &device, int from, int to);

    QString m_reportFile;
    QStringList m_setData;
    TReportTemplate m_template;
    QHash<QString, TDataSet *> m_offered;
    QList<TDatasetItem> m_dataSets;
    QList<TVarTableItem> m_vars;
    QList<QByteArray> m_pages;
    int m_pageCount = 0;
    int m_detailLine = 0;
    bool m_aborted = false;
    bool m_printing = false;
    QPointer<TPreviewForm> m_preview;
    std::unique_ptr<TREPmessform> m_progress;
};
