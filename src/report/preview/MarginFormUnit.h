#pragma once
#include <QDialog>
#include <QString>

class QSpinBox;
class QPushButton;
class TReportControl;
class TReportTemplate;

// The base of the report property dialogs: created only through CreateDialog.
class TBrevanForm : public QDialog
{
    Q_OBJECT
protected:
    explicit TBrevanForm(QWidget *owner);
};

// "报表属性设置" of the runtime: margins and paper of a template file. "确定" writes the file.
class TMarginForm : public TBrevanForm
{
    Q_OBJECT
public:
    static TMarginForm *CreateDialog(QWidget *owner, const QString &fileName,
                                     TReportTemplate *inMemory = nullptr);

    // The paper size code of a page size of its own.
    static constexpr int kCustomPaper = 256;

    bool Applied() const { return m_applied; }
    QSpinBox *TopEdit, *BottomEdit, *LeftEdit, *RightEdit;
    QPushButton *Button_Setup, *Button_OK, *Button_Cancel;
    TReportControl *Grid; // hidden: the template being set

    void Button_SetupClick();
    void Button_OKClick();
    void Button_CancelClick();

private:
    TMarginForm(QWidget *owner, const QString &fileName, TReportTemplate *inMemory);
    QString m_fileName;
    TReportTemplate *m_inMemory;
    bool m_applied = false;
};

// The template's paper fields into the current printer's device mode (each marked as set), and
// back (`withCode`: the paper size code and orientation too); nothing without a printer.
void PaperIntoDevMode(const TReportTemplate &t);
void PaperFromDevMode(TReportTemplate &t, bool withCode);

// The runtime's property dialog on a template file (or, for a template read from a table row,
// on the runtime's template in memory).
TMarginForm *CreateMarginForm(QWidget *owner, const QString &fileName,
                              TReportTemplate *inMemory = nullptr);
