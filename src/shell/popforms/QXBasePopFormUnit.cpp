#include "shell/popforms/QXBasePopFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/UpdateSQL.h"

TQXBasePopForm::TQXBasePopForm(QWidget *owner)
    : TQXBasePopEditShowForm(owner, TPopKind{true}),
      QueryOwned(std::make_unique<TQXQuery>(this)),
      UpdateSQLOwned(std::make_unique<TUpdateSQL>()), Query(QueryOwned.get()),
      UpdateSQL1(UpdateSQLOwned.get())
{
    Query->SetName(QStringLiteral("Query"));
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UpdateSQL1);
    Query->SetStatusEditValue(QStringLiteral("未审核"));
    Query->SqlType = SqlDialect;
    Query->QXDS = DS.get();
    DS->SetDataSet(Query);
    EditDataSet = Query;
    QXChild->AddDataSet(Query);
}

TQXBasePopForm::~TQXBasePopForm()
{
    // The query is closed while the window's data source still knows it.
    FormDestroy();
}

void TQXBasePopForm::FormShow()
{
    PrepareQuery(Query);
    TQXBasePopEditShowForm::FormShow();
}
