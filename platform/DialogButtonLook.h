#pragma once

// A desktop theme may put an icon on the standard buttons of dialogs and message boxes (a green tick
// on OK) while the buttons the program titles itself have none. The application's style keeps every
// button plain, the rest of the desktop's look as it is.

class QApplication;

void InstallDialogButtonLook(QApplication &application);
