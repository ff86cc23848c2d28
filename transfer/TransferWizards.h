#pragma once

// The import and export wizards behind the main window's transfer opener.

struct TransferWizardRequest;

// Fills the transfer opener: import requests open an import wizard, export requests the export wizard.
void InstallTransferWizards();
bool OpenImportWizard(const TransferWizardRequest &request);
// The export wizard (transfer/export/).
bool OpenExportWizard(const TransferWizardRequest &request);
