#pragma once

// Folder and file names built from connection, schema or object names (which come from users and
// servers) pass through SafePathComponent, so that no such name can leave its parent folder.

#include <QString>

// One path component: "/" , "\\" and NUL become "_", and leading dots become "_" (so "." and ".."
// and hidden names cannot appear). An empty name becomes "_".
QString SafePathComponent(const QString &name);

// parent + "/" + SafePathComponent(name).
QString SafeChildPath(const QString &parent, const QString &name);

// Renames a file or folder without ever replacing another one: refused when something else already
// exists at the target. A rename that changes only letter case works on case-sensitive and
// case-insensitive file systems alike. *error receives the reason on failure, and *targetTaken
// whether the refusal was another file at the target.
bool RenamePathWithoutOverwriting(const QString &from, const QString &to, QString *error = nullptr,
                                  bool *targetTaken = nullptr);
