#include "shell/MaintenanceWindowsUnit.h"

#include "shell/DataRebuildFormUnit.h"
#include "shell/DeleteFormUnit.h"
#include "shell/ProgramWindowsUnit.h"

void InstallMaintenanceWindows()
{
    RegisterProgramWindow(SystemFormKey::DeleteData, [](const TProgramWindowContext &context) {
        return new TDeleteDataForm(context.Owner);
    });
    // Modal, owned by the application: the main window runs it and frees it.
    RegisterProgramWindow(SystemFormKey::DataRebuild, [](const TProgramWindowContext &) {
        return new TDataRebuildForm(nullptr);
    });
}
