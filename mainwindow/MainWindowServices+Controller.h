#pragma once

// The shared main controller as the sender of a model object's design and new actions (null before
// its window is built and in runs without one). Apart from the main window's services so that the
// designers that only hand it on rebuild with none of them.

class QObject;

QObject *SharedMainWindowController();
