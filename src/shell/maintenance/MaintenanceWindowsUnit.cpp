#include "shell/maintenance/MaintenanceWindowsUnit.h"

#include "shell/maintenance/DataRebuildFormUnit.h"
#include "shell/maintenance/DeleteFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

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
