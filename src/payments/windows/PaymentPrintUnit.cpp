/*
 * Fills the report chooser with a payment list and shows it. RunPaymentPrint turns the print
 * description, the fields and the grid's footers into a template setup and a spreadsheet export.
 * The static array registers a builder of first-run fields under each report key, so a key passed
 * in at print time has to be spelt as it is there.
 */
#include "payments/windows/PaymentPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/template/FirstRunTemplates.h"

#include <QHeaderView>
#include <QPushButton>


namespace {

// The column is looked up by logical index but its footer by visual position, so both are needed:
// for logical column 4 dragged to the front, FieldAt gets 4 and FooterText gets 0. A field the
// grid does not have gives an empty text.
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

// A list's first-run template shows the columns the list shows over the default rows of a
// fresh installation (its partner layout still empty).
TReportKeyRegistrar paymentKey(const char *key, TPaymentFamily family, TPaymentList list)
{
    // Family and list are captured by value because the builder outlives this call.
    return TReportKeyRegistrar(QString::fromLatin1(key), [family, list] {
        const TPaymentNames &names = PaymentNames(family);
        // The program-wide captions the build publishes.
        const TTextsKept kept{&PaymentIdCaption(names),      &PaymentDateCaption(names),
                              &PaymentTextCaption(names, 1), &PaymentTextCaption(names, 2),
                              &PaymentTextCaption(names, 3), &PaymentTextCaption(names, 4),
                              &PartnerIdCaption(names),      &PartnerNameCaption(names)};
        TMemoryDataSet noPartnerRows;
        noPartnerRows.AddField(QStringLiteral("FIELD_NAME"), ftString, 30);
        noPartnerRows.CreateDataSet();
        const TPaymentDescriptions d =
            BuildPaymentDescriptions(names, DefaultPaymentRows(names), list, &noPartnerRows);
        return WithMoneyTotals(ShownPrintFields(d.Prints, d.Fields));
    });
}

const TReportKeyRegistrar printKeys[] = {
    paymentKey("StockPayMoneyForm", TPaymentFamily::Purchase, TPaymentList::Management),
    paymentKey("SellPayMoneyForm", TPaymentFamily::Sale, TPaymentList::Management),
    paymentKey("SelectProviderStockMney", TPaymentFamily::Purchase, TPaymentList::Partner),
    paymentKey("SelectClientSellMneyEdit", TPaymentFamily::Sale, TPaymentList::Partner),
};

} // namespace

std::function<void(TSelectPrintTableForm &)> &PaymentPrintChooser()
{
    // Empty until a caller assigns through the returned reference.
    static std::function<void(TSelectPrintTableForm &)> chooser;
    return chooser;
}

void RunPaymentPrint(const TPaymentPrint &print, TPrintFieldsArray fields, TQXQuery &list,
                     TQXNDBGrid *grid, const TRightData &rights)
{
    // The array is the function's own copy, so clearing the flags leaves the caller's descriptions
    // as they were.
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
    // Only the spreadsheet loses the refund columns; the template fields set above still hold
    // them. The skip has to come first, since "RETURN_MONEY" would also match "_MONEY" below.
    for (const TPrintFields &f : std::as_const(fields)) {
        if (f.FieldName.contains(QLatin1String("RETURN_MONEY")))
            continue;
        chooser.ExcelColumns.push_back({f.FieldName, QString(), f.DisplayName});
        const bool totalled = print.TotalledOnly.isEmpty()
                                  ? f.FieldName.contains(QLatin1String("NUMBER_FIELD")) ||
                                        f.FieldName.contains(QLatin1String("_MONEY"))
                                  : f.FieldName.contains(print.TotalledOnly);
        // Each exported column gets an entry, with an empty text when it is not totalled, so
        // ExcelTotals stays in step with ExcelColumns.
        chooser.ExcelTotals.push_back({f.FieldName, QString(), totalled ? footerOf(grid, f.FieldName) : QString()});
    }
    if (PaymentPrintChooser())
        PaymentPrintChooser()(chooser);
    else
        ShowPrintChooser(chooser, &list);
}
