#pragma once
#include "platform/ui/Colors.h"

#include <QTabWidget>
#include <functional>

class TDataSet;
class TDataSource;

// A page control that refuses to change page while one of its watched data sources is being
// edited, and refuses to leave the first page while its master query is empty. Only changes
// by the user (mouse, keys, wheel) are asked; setCurrentIndex from the program is not.
class TQXPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TQXPageControl(QWidget *parent = nullptr);

    TDataSource *DataSource1 = nullptr;
    TDataSource *DataSource2 = nullptr;
    TDataSource *DataSource3 = nullptr;
    TDataSource *DataSource4 = nullptr;
    TDataSource *DataSource5 = nullptr;
    TDataSource *DataSource6 = nullptr;
    TDataSource *DataSource7 = nullptr;
    TDataSet *QyMaster = nullptr;
    ui::TColor Color = ui::clBtnFace;

    // The window's own handler, asked before a page change.
    std::function<void(QObject *sender, bool &allowChange)> OnChanging;

    // Puts CanChangePage in front of OnChanging and sets the hand cursor.
    void InstallGuard();
    void CanChangePage(QObject *sender, bool &allowChange);
    // Whether the user may leave the current page now (the guard, else OnChanging).
    bool AllowChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_guard = false;
};
