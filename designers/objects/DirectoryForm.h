#pragma once

// The directory designer's rules without a widget: whether a save must re-create the directory,
// its one CREATE OR REPLACE DIRECTORY statement, the read of its path and the title of the tab.

#include <QString>

class FormatContext;

// The placeholder name of a directory not saved yet.
inline const QString kDirectoryPlaceholderName = QStringLiteral("<directory_name>");

// 0 nothing to save, 2 the directory is created again; a directory is never altered (1).
int DirectoryChangeStatus(bool modified, const QString &loadedPath, const QString &typedPath);

// CREATE OR REPLACE DIRECTORY "name" AS 'path', the name quoted and the path a literal.
QString DirectoryCreateStatement(const QString &name, const QString &path, const FormatContext *connection);
// The DIRECTORY_PATH of the directory of that name.
QString DirectoryPathQuery(const QString &name, const FormatContext *connection);
// "name @ (connection)", the name "untitled" for a new directory.
QString DirectoryTitle(const QString &name, const QString &untitled, const QString &serverName);
