/*
 * Runs the general sheet import for clients: the form supplies the client member, a fixed window
 * and the client mapping dialog, and ShowClientImport sets the target before it runs the form.
 */
#include "registers/imports/SelectClientExcelIntoFormUnit.h"

#include "Fun/QXFun.h"
#include "registers/imports/SelectClientExcelFieldFormUnit.h"
#include "registers/imports/members/ImportMembersUnit.h"

TSelectClientExcelIntoForm::TSelectClientExcelIntoForm(QWidget *parent)
    : TSheetImportForm(ClientImportMember(), parent)
{
    // A fixed border with the system menu and a minimise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientImportMember().WindowSize);
}

std::unique_ptr<TSheetImportFieldForm> TSelectClientExcelIntoForm::CreateMappingDialog()
{
    return std::make_unique<TSelectClientExcelFieldForm>(this);
}

void ShowClientImport(TQXQuery *clients, const QString &regionId, const QString &regionName,
                      QWidget *owner)
{
    // Lives on the stack while exec blocks, so `clients` must stay valid until the window closes.
    TSelectClientExcelIntoForm import(owner);
    import.TargetQuery = clients;
    import.TargetId = regionId;
    import.TargetName = regionName;
    ForceFocus(&import);
    import.exec();
}
