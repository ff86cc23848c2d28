#pragma once

// The licence text shown in a window of the program, for a computer where no application opens the
// bundle's text file.

class QString;
class QWidget;

// Shows the file's text (plain, read-only) in one window, raised when it is open already. False when
// the file cannot be read.
bool ShowLicenseWindow(const QString &path, QWidget *parent);
