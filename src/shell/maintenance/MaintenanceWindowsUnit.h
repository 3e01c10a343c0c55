#pragma once

// Registers the factories of the old-data deletion window and the repair window with the
// main window's registry of program windows.
void InstallMaintenanceWindows();
