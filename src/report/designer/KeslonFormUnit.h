#pragma once
#include "report/runtime/ReportRunTime.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

class QAction;
class QComboBox;
class QFontComboBox;
class QListWidget;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class TDataSet;
class TReportControl;
class TSavePrintTableEditForm;

// "报表设计": the report designer window. Draws one template on the grid control and stores it
// in the template storage (a SYS_PRINT_NAME_TABLE row with its content in the template folder or
// a template table), in a template file anywhere, or in the stream handed over by a preview.
class TKeslonForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKeslonForm(QWidget *parent = nullptr);
    ~TKeslonForm() override;

    // The template file named on the program's command line (empty when none): every designer
    // window opens it when created.
    static QString &CommandLineTemplate();
    // The extension the file dialogs list template files by, and the one a template saved
    // elsewhere gets when its name has none.
    static constexpr const char *kExtension = "rep";
    static constexpr const char *kSaveExtension = "ept";

    // Inputs, set by the opener before showing.
    TPrintFieldsArray FieldList;
    QString ReportKey, PrintType;
    QString TemplateFolder, TemplateTable;
    QString TemplateId, TemplateTitle;
    QString TemplateDatabase;
    QString FirstBinding, SecondBinding;
    TDataSet *ListDataSet = nullptr;
    QString CompanyName;

    enum class Document { None, File, Stream, Stored };
    Document DocumentKind() const { return m_document; }
    QString FileName() const { return m_fileName; }
    bool Saved() const { return m_saved; }

    bool OpenFile(const QString &path);
    bool OpenStream(QByteArray *stream);
    bool LoadStoredTemplate();
    bool SaveTemplate();
    bool SaveAs();
    void FitToWindow();
    void UpdateOldies(const QString &path);
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }

    // Commands as the menus and tool bars run them.
    void OpenClick();
    void CloseDocumentClick();
    void NewTableClick();
    void VSplitClick();
    void BorderClick();
    void DiagonalClick();
    void FontClick();
    void ColorClick();
    void PageSetupClick();
    void AddFieldClick(bool master);
    void AddVariableClick();
    void FormatChosen();
    void ApplyToolbarFont();
    void AlignClick();
    void PictureClick();
    void ClearPictureClick();
    void PreviewClick();
    void PrintClick();

    TReportControl *ReportControl1;
    QScrollArea *ScrollBox1;
    TReportRunTime *ReportRunTime1;
    QMenuBar *MainMenu;
    QToolBar *ToolBar1, *ToolBar2;
    QListWidget *MasterListBox, *DetailListBox;
    QPushButton *Button_AddMaster, *Button_AddDetail;
    QFontComboBox *FontBox;
    QComboBox *SizeBox, *FormatBox, *VariableBox;
    QToolButton *BoldButton, *ItalicButton, *UnderlineButton;
    QToolButton *AlignButtons[6]; // left, centre, right, top, middle, bottom
    QAction *PreviewAction;
    // The template file to open or save ("" when cancelled); replaceable in tests.
    std::function<QString(bool save, const QString &preset)> ChooseTemplateFile;
    std::function<QString()> ChoosePictureFile;
    // The font dialog with effects: opens on `font` and `color`, gives the choice (false when
    // cancelled); replaceable in tests.
    std::function<bool(QFont &font, QColor &color)> ChooseFont;
    // Shows the template list window modally (its result); replaceable in tests.
    std::function<int(TSavePrintTableEditForm &)> OpenTemplateList;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void placePage();
    void edited() { m_saved = false; }
    TReportCell *currentCell() const;
    bool writeStored(const QString &id);
    bool saveIntoDatabase();
    bool saveElsewhere();
    QString newTemplateId() const;

    Document m_document = Document::None;
    QString m_fileName;
    QByteArray *m_stream = nullptr;
    // The template row this window stored through save as: a later save as into the database
    // renames it and overwrites its content, while the drawing is still the one stored.
    QString m_rowId;
    // Another drawing (the document closed, another template or file opened) is saved as a
    // template of its own, never over the one stored before.
    void forgetStoredRow() { m_rowId.clear(); }
    bool m_saved = true;
    int m_zoom = 100;
    bool m_shown = false;
    QWidget *m_desk = nullptr;
};
