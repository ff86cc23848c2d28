#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file in the same folder, flushes it to disk and renames it over path,
// so a reader sees either the old or the new content, never a half-written file.
// mode: permission bits of a new file (an existing file keeps its own). Answers false on any
// failure; the old file is then untouched and the temporary file removed.
bool WriteFileAtomically(const QString &path, const QByteArray &data, int mode = 0644);
