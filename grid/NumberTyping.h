#pragma once

// Typing into a number cell or field: the text must read through the number formatter ("", "[Null]"
// or a number) before it leaves the editor. Text that does not read stays in the editor: the keys that
// would leave it are refused with a beep, and it is never handed over as the cell's value.

class QEvent;
class QLineEdit;
class QObject;

// Turns the rule on or off for a line edit (a form field or a grid cell's editor).
void SetNumberTyping(QLineEdit *line, bool on);
// Whether the line edit holds text the number formatter does not read.
bool HoldsUnreadNumber(const QLineEdit *line);
// Whether the key event would leave such an editor; it is then refused with a beep (consume it).
bool RefusesLeavingKey(QObject *object, QEvent *event);
