#pragma once

// What the main window's gestures choose, without a window: the delete action of a type id, the
// web addresses the Help menu may open, and the answer of the host-key question.

#include <QString>

// The action the Delete key runs for a selected row of that type id ("DeleteTable:", ...); empty
// when none (the computer beeps).
QString DeleteActionForTypeId(int typeId);

// Only web addresses (http, https) open in the browser.
bool IsWebAddress(const QString &address);
