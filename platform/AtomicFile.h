#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

// Writes data to a temporary file in the same folder, flushes it to disk and renames it over path,
// so a reader sees either the old or the new content, never a half-written file. The temporary file
// is readable by its owner alone until it is complete.
// mode: permission bits of a new file (an existing file keeps its own). Answers false on any
// failure; the old file is then untouched and the temporary file removed, and error (when given)
// says what failed.
bool WriteFileAtomically(const QString &path, const QByteArray &data, int mode = 0644,
                         QString *error = nullptr);

// The same for a file only its owner may read (settings, secrets, profiles): 0600, whatever mode an
// earlier version left on it.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// A file written in pieces through a stdio stream: the stream writes a temporary file beside path
// (with keepContent, a copy of path's content comes first, for appending), and only
// CommitFileStream puts it in place, so a kill or a failure part-way leaves path as it was. A path
// that names something other than a plain file (a device, a pipe) is written itself. A new file
// gets mode less the process's mask, an existing one keeps its own. Answers nullptr on failure,
// with errno set.
FILE *OpenFileStreamAtomically(const QString &path, bool keepContent, int mode = 0644);
// Closes the stream and renames its file over path. False, with path untouched and the temporary
// file gone, when a write of the stream failed or the file cannot be completed.
bool CommitFileStream(FILE *fp);
// Closes the stream and removes its temporary file: path stays as it was.
void DiscardFileStream(FILE *fp);

// Removes the temporary files that writes of path cut short (a kill, a crash) left beside it: only
// plain files of this user named exactly <name>.tmp- and six letters or digits, and only when no live
// process holds the lock their writer takes (a write under way in another instance keeps its own;
// where the file system takes no locks, only files older than a few minutes go). Every write here
// does this first, so the next write of a file cleans what a killed one left.
void RemoveStaleTemporaryFiles(const QString &path);
// The same for every file of folder whose name ends in "." and one of extensions (any letter case),
// found by its temporary files: a first write of a file that was killed leaves one whose name is never
// written again, so no later write of it would clean up.
void RemoveStaleTemporaryFilesOfFolder(const QString &folder, const QStringList &extensions);

// Moves a file that cannot be read out of the way, never over another file: path becomes
// <path>.corrupt-<local time to the second>, with -2, -3, ... added when an earlier one of the same
// second is there. Answers the new path, or an empty string when the file stays where it was.
QString MoveUnreadableFileAside(const QString &path);
