#pragma once

// A window of its own that the program opens beside its main window (the query log, the cloud
// welcome pages, an information window). Left to itself the platform puts such a window at the
// screen's top left, over the menu bar; this one opens centred over the window it came from, kept
// inside that screen, and Escape closes it as it would a dialog.

#include <QRect>

class QWidget;

// The top left of a window of that size centred over the anchor's frame and moved inside the
// screen's area (its top left wins when the window is larger than the area).
QPoint FreeWindowTopLeft(const QRect &anchorFrame, const QSize &size, const QRect &screenArea);

// Places the window over the window of anchor when it is not on screen yet (a window already open
// keeps where the user put it), lets Escape close it, and brings it to the front.
void ShowFreeWindow(QWidget *window, const QWidget *anchor);
