#pragma once

// Opens the export wizard for an export request of the main window, a data window, a query tab, a
// saved export profile or a profile file handed to the program. Answers whether a wizard opened;
// an import request answers false.

struct TransferWizardRequest;

bool OpenExportWizardWindow(const TransferWizardRequest &request);
