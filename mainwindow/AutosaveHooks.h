#pragma once

// The autosaving library's hooks the main window calls (WindowOpeners.h).

#include <functional>

// The autosave delay setter of the library that autosaves editors; the Preferences window calls it
// when its delay was changed. Empty without one.
void SetAutosavingDelaySetter(std::function<void(double)> setter);
std::function<void(double)> AutosavingDelaySetter();
// Offers the editors the last run left autosaved; the launch asks once its connections are open.
void SetAutosaveRecoveryOffer(std::function<void()> offer);
void OfferAutosaveRecovery();
