#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file in the same folder, flushes it to disk and renames it over path,
// so a reader sees either the old or the new content, never a half-written file. The temporary file
// is readable by its owner alone until it is complete.
// mode: permission bits of a new file (an existing file keeps its own). Answers false on any
// failure; the old file is then untouched and the temporary file removed.
bool WriteFileAtomically(const QString &path, const QByteArray &data, int mode = 0644);

// The same for a file only its owner may read (settings, secrets): 0600, whatever mode an earlier
// version left on it.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &data);
// The same, with the reason of a failure (the system's message, naming the step) in *error.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error);

// Removes the temporary files that writes of path cut short (a kill, a crash) left beside it. Only
// files older than a few minutes go: a write under way in another instance keeps its own.
void RemoveStaleTemporaryFiles(const QString &path);
