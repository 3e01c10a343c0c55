#include "payments/windows/PaymentPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QHeaderView>
#include <QPushButton>

namespace {

QString footerOf(TQXNDBGrid *grid, const QString &field)
{
    if (!grid)
        return QString();
    auto *model = dynamic_cast<TDataSetModel *>(grid->model());
    QHeaderView *header = grid->horizontalHeader();
    if (!model || !header)
        return QString();
    for (int v = 0; v < header->count(); ++v) {
        TField *f = model->FieldAt(header->logicalIndex(v));
        if (f && f->FieldName() == field)
            return grid->FooterText(v);
    }
    return QString();
}

} // namespace

std::function<void(TSelectPrintTableForm &)> &PaymentPrintChooser()
{
    static std::function<void(TSelectPrintTableForm &)> chooser;
    return chooser;
}

void RunPaymentPrint(const TPaymentPrint &print, TPrintFieldsArray fields, TQXQuery &list,
                     TQXNDBGrid *grid, const TRightData &rights)
{
    if (!print.DetailFlags)
        for (TPrintFields &f : fields)
            f.InDetail = false;
    TSelectPrintTableForm chooser;
    chooser.ReportKey = print.ReportKey;
    chooser.TemplateKind = 1;
    chooser.SingleTitle = print.Title;
    chooser.SingleFields = fields;
    chooser.FirstBinding = QStringLiteral("M,") + print.Binding;
    chooser.OfferDataSet(print.Binding, &list);
    chooser.TemplateFolder = DatabaseFolder;
    chooser.ListDataSet = &list;
    chooser.Rights = rights;
    chooser.NumberRows = true;
    chooser.Button_Excel->setEnabled(true);
    chooser.QXExcel->DataSet = &list;
    chooser.QXExcel->ReportName = print.ExportName;
    for (const TPrintFields &f : std::as_const(fields)) {
        if (f.FieldName.contains(QLatin1String("RETURN_MONEY")))
            continue;
        chooser.ExcelColumns.push_back({f.FieldName, QString(), f.DisplayName});
        const bool totalled = f.FieldName.contains(QLatin1String("NUMBER_FIELD")) ||
                              f.FieldName.contains(QLatin1String("_MONEY"));
        chooser.ExcelTotals.push_back({f.FieldName, QString(), totalled ? footerOf(grid, f.FieldName) : QString()});
    }
    if (PaymentPrintChooser())
        PaymentPrintChooser()(chooser);
    else
        ShowPrintChooser(chooser, &list);
}
