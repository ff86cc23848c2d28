#pragma once

class QDialog;
class QWidget;

// The one way to run a window modally: RunModal shows the dialog application-modal (a dialog made a
// sheet stays one) and returns the code given to StopModal (or QDialog's own accept/reject code).
// Once it closes, the window it was over (its parent's, else the one it is run over, else the one active
// when it opened) takes the keys and clicks again. StopModal may be called from any thread; it is
// delivered on the main thread. Both must not outlive the dialog.
int RunModal(QDialog *dialog, QWidget *over = nullptr);
void StopModal(QDialog *dialog, int code);

// Makes the dialog a sheet on its parent's window (application-modal without a parent), for open():
// once it is done, that window takes the keys and clicks again, as after RunModal.
// Safe to call again on a dialog kept for reuse.
void MakeSheet(QDialog *dialog);

// Shows the dialog application-modal without waiting for it (not a sheet, not a nested run); once it
// is done, its parent's window takes the keys and clicks again.
void OpenApplicationModal(QDialog *dialog);
