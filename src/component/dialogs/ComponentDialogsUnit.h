#pragma once

// Puts the small dialogs of this layer (grid pick, status, number, phone, radio choices,
// picture viewer, folder chooser) into DialogFactories(), through which the common functions
// open them, and the input-method setter of SetFormImeName into ImeNameSetter. The start-up
// calls it once the application object exists.
void InstallComponentDialogs();
