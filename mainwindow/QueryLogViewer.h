#pragma once

// The query log as View > Query Log shows it: a window of the program's own, read-only, scrolled
// to the latest statement, so that the log opens whatever the desktop has for text files. Secrets
// are masked in the file itself; the window only reads it.

#include <QString>

class QWidget;

// Shows the log at that path in the one log window (brought to the front when open), read again;
// it first opens over the window of anchor.
QWidget *ShowQueryLog(const QString &path, const QWidget *anchor);
