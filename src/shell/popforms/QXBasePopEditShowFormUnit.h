#pragma once
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <memory>

class QEventLoop;
class TQXDataSource;
class TQXQuery;

// The base of the record pop-ups: a modal window that shows or edits the current row of its
// opener's query (EditDataSet), with add, edit, delete, save, cancel, print, 确定 and close
// on a bottom button panel and the navigation over the opener's rows. The window never opens,
// closes or frees that query. The opener sets the program names (the window looks its rights
// up) or copies its own rights in; without either the window has none. Closing only hides
// the window; the opener reads its fields after 确定 and frees it.
class TQXBasePopEditShowForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TQXBasePopEditShowForm(QWidget *owner = nullptr);
    ~TQXBasePopEditShowForm() override;

    QWidget *Panel1;
    QWidget *Panel2;
    std::unique_ptr<TQXDataSource> DS;
    TQXPanelButton *Button_add, *button_edit, *button_delete, *button_save, *button_cancel,
        *button_find, *Button_Print, *button_Ok, *button_close, *button1_first, *button1_prior,
        *button1_next, *button1_last;

    // The places of the panel's buttons where the window's description gives them (applied
    // at every show, after FormShow); empty: the panel's own row.
    TButtonPlaces ButtonPlaces;
    void PlaceButtons() { ButtonPlaces.ApplyTo(Panel2); }

    TQXQuery *EditDataSet = nullptr;
    bool Added = false;
    // QDialog::Accepted after 确定, else QDialog::Rejected.
    int ModalResult = 0;

    // Shows the window modally and returns its ModalResult once it is hidden.
    int ShowModal();

    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *key) override;
    virtual void FormActivate();

    virtual void Button_addClick(QObject *sender);
    virtual void button_editClick(QObject *sender);
    virtual void button_deleteClick(QObject *sender);
    virtual void button_saveClick(QObject *sender);
    virtual void button_cancelClick(QObject *sender);
    virtual void button_OkClick(QObject *sender);
    virtual void button_closeClick(QObject *sender);
    virtual void button1_firstClick(QObject *sender);
    virtual void button1_priorClick(QObject *sender);
    virtual void button1_nextClick(QObject *sender);
    virtual void button1_lastClick(QObject *sender);

protected:
    // What a member of the family differs in: a window with its own query has a find
    // button, no navigation, no activation handler and no close guard of its own (the
    // framework's guard watches its query).
    struct TPopKind
    {
        bool OwnQuery;
    };
    TQXBasePopEditShowForm(QWidget *owner, TPopKind kind);

    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool Open() const;
    void CloseWith(int result);
    TPopKind m_kind;
    TPanelKeys m_keys;
    QEventLoop *m_modalLoop = nullptr;
};
