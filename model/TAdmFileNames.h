#pragma once

// Names shared by the model objects that are duplicated or kept as files: the free-name choice of a
// copy, the stored form of names that may hold "/", and the warning alert of file operations.

#include <QString>
#include <functional>

class TAdmObject;

// The first free name among name, name + "_copy", name + "_copy2", name + "_copy3", ...
QString ChooseDuplicateName(const QString &name, const std::function<bool(const QString &)> &isTaken);

// Names are stored with "/" as ":" (the form used in file names) and shown with "/" again.
QString StoredFileObjectName(const QString &name);
QString DisplayFileObjectName(const QString &stored);

// The file name a typed profile name (or a chosen file's path) is saved under: the name with extension
// replacing an extension that differs ("daily.xml" and "daily.KOPE" give "daily.kope"), kept as it is
// when it already ends in it; a name ending in a number or a phrase after its dot ("v1.2") keeps it.
QString NameWithReplacedExtension(const QString &name, const QString &extension);

// The folder of the files a holder keeps: a connection's save path, or an object space's save path
// followed by its (safe) name; empty for other holders and for holders without a save path.
QString SaveFolderOfHolder(const TAdmObject *holder);

// The localised format of key with its "%@" filled with value (the value is never a format).
QString LocalizedFormat(const QString &key, const QString &value);

// A modal alert titled with the localised "warning", the text shown as plain text, the localised
// "ok" button and, with withCancel, a "cancel" button; true only when "ok" was pressed.
bool ModelWarningAlert(const QString &text, bool withCancel);

// Renames a file-backed object's file without replacing another; on failure shows the error alert:
// the localised nameTakenKey with newName when another file holds the name, else the reason.
bool RenameObjectFile(const QString &from, const QString &to, const QString &nameTakenKey,
                      const QString &newName);
