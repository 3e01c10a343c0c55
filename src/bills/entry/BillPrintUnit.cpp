/*
 * Sets up the print chooser with one bill's header, lines and joint field list, then shows it.
 * Without a lines data set nothing is shown.
 */
#include "bills/entry/BillPrintUnit.h"

#include "Fun/QXFileUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

void PrintBill(const TBillPrint &p)
{
    if (!p.Lines)
        return;
    TSelectPrintTableForm chooser(p.Owner);
    chooser.ReportKey = p.ReportKey;
    chooser.TemplateKind = 2;
    chooser.MasterDetailTitle = p.MasterDetailTitle;
    chooser.MasterDetailFields = BillPrintFields(p.LineFields, p.HeaderFrom, p.HeaderFields);
    chooser.FirstBinding = p.HeaderBinding;
    if (p.TemplateTable.isEmpty())
        chooser.TemplateFolder = p.TemplateFolder.isEmpty() ? DatabaseFolder : p.TemplateFolder;
    else
        chooser.TemplateTable = p.TemplateTable;
    chooser.Rights = p.Rights;
    // Drops the part before the first comma: "M,IntoOutEndproductForm.Query" gives
    // "IntoOutEndproductForm.Query". A binding without a comma gives nothing, and the header is
    // then not offered.
    const QString binding = p.HeaderBinding.section(QLatin1Char(','), 1);
    if (!binding.isEmpty() && p.Header)
        chooser.OfferDataSet(binding, p.Header);
    chooser.SecondBinding = QStringLiteral("D,") + p.WindowName + QStringLiteral(".Query");
    chooser.OfferDataSet(p.WindowName + QStringLiteral(".Query"), p.Lines);
    ShowPrintChooser(chooser, p.Lines);
}

TPrintFieldsArray BillPrintFields(const TPrintFieldsArray &lines, int headerFrom,
                                  const TPrintFieldsArray &header)
{
    TPrintFieldsArray fields = lines;
    // With 30 line fields and headerFrom 38, eight empty entries go in and the header starts at
    // index 38. Longer line lists get no padding, and the header starts right after them.
    while (fields.size() < headerFrom)
        fields.push_back({});
    fields += header;
    return fields;
}
