#pragma once
#include "shell/forms/QXChildUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDialog>

class QKeyEvent;
class TQXDataSource;
class TQXQuery;

// What the pick pop-ups and the bill windows share: a modal window of 553 to 598 by 360
// pixels centred on its owner, the framework component set up with the program-wide look and
// date settings, a bottom button panel whose buttons the function keys run, the rights handed
// in by the opener (none until then) and the preparation of queries and data sources.
class TQXPopDialog : public QDialog
{
    Q_OBJECT
public:
    ~TQXPopDialog() override;

    TQXChild *QXChild;
    QWidget *ClientPanel;
    QWidget *Panel2;
    // The opener's rights, copied in explicitly (or looked up by the window); none until then.
    TRightData Rights;
    // The places of the panel's buttons where the window's description gives them (applied
    // at every show, after the first show's FormShow); empty: the panel's own row.
    TButtonPlaces ButtonPlaces;
    void PlaceButtons() { ButtonPlaces.ApplyTo(Panel2); }

    // The query's working values: year and month, operator, working date, focus colour and
    // dialect.
    void PrepareQuery(TQXQuery *query);
    // The rights and default colours into `dataSource`; the add, edit and delete buttons
    // each by its own right.
    void ApplyRights(TQXDataSource *dataSource);

    // Runs on the first show only.
    virtual void FormShow();
    // Closes (hides) the window with `result` unless the framework's close guard refuses.
    void done(int result) override;

protected:
    TQXPopDialog(QWidget *owner, const QString &name);

    // A button at the end of the button panel.
    TQXPanelButton *AddButton(const QString &name, const QString &caption, bool enabled,
                              std::function<void(QObject *)> handler);
    // The buttons ApplyRights enables by the rights, and the function keys.
    void SetCommandButtons(TQXPanelButton *add, TQXPanelButton *edit, TQXPanelButton *del);
    TPanelKeys Keys;
    // 确定 takes the focus when it is enabled and visible, and then `grid` does.
    void FocusOkThenGrid(QWidget *ok, QWidget *grid);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TQXPanelButton *m_add = nullptr, *m_edit = nullptr, *m_delete = nullptr;
    bool m_shown = false;
};
