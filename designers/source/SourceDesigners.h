#pragma once

// Fills the routine model's designer opener, registers the designer with the registry and the
// window-instance policy, and its recovery with the autosave controller. Apart from
// StoredProcedureView_oracle.h, so that what only installs the designer does not rebuild with every
// change to the designers' classes.
void InstallSourceDesigners();
