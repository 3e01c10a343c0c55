#include "component/grid/ListGridUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Application.h"

void SetUpListGrid(TQXNDBGrid *grid, TQXQuery *query, const QString &formName,
                   const QString &layoutTable)
{
    grid->FormName = formName;
    grid->LayoutTable = layoutTable;
    grid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    grid->UserID = CurrentUserId;
    query->DBNGride = grid;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested,
                     ui::handled(grid, [grid] { grid->RestoreDefaultLayout(); }));
}
