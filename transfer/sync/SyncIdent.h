#pragma once

// Identifiers in the statements of synchronisation. FormatIdent leaves MySQL, MariaDB and SQL Server
// names as they are, so a name read from a server could change the statement; here those servers get
// their own quotes too (backticks, brackets, the quote doubled inside). Other servers: FormatIdent.

#include <QString>

class FormatContext;
class NonFlattenPath;

QString SyncIdent(const QString &name, const FormatContext *connection);
// The path as a dotted name, each component quoted by SyncIdent.
QString SyncIdent2(const NonFlattenPath &path, const FormatContext *connection);
// A name as a log line shows it: line breaks, tabs and other control characters as escapes (\n, \r,
// \t, \uXXXX), so that one name stays on one line and no name reads as a line of its own.
QString OneLineName(const QString &name);
