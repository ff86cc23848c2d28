#pragma once

class QToolBar;

// A tool bar button the pointer left while a menu or a window opened from a menu held the mouse
// gets no leave from the toolkit and stays drawn as under the pointer. The next pointer move in the
// window clears the hover of every button of the bar the pointer is no longer over.
void ClearStaleToolbarHover(QToolBar *toolbar);
