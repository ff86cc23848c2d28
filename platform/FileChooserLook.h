#pragma once

// The program's file choosers are the toolkit's own window (not the desktop's). Left to itself it
// opens small, with detail columns narrower than what they show ("348...tes", "31 Dec...:53"); the
// application object has each one open wide enough for its columns, and the size, kind and date
// columns take the width of what the folder shown holds.

class QApplication;

void InstallFileChooserLook(QApplication &application);
