#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// What reading "tnsnames.ora" found: the net service names in file order, and one line for every
// entry (or file) left out, saying which and why.
struct TNSNamesReading
{
    QStringList names;
    QStringList skipped;
};

// Reads a "tnsnames.ora" text entry by entry. An entry starts at a line whose first column holds its
// name; lines that start with a blank or a parenthesis continue it. "#" starts a comment to the line's
// end. An entry is NAME[, NAME...] = (...), its parentheses balanced; a bad entry is skipped and the
// rest are kept. Text that is not UTF-8 is read as Latin-1. An IFILE = path entry reads that file in
// its place: relative to the folder of file, at most kTNSIncludeDepth deep, each file once. file
// names the text in the skip messages; empty, IFILE entries are skipped.
TNSNamesReading ReadTNSNamesText(const QByteArray &content, const QString &file = {});

// Reads one file: a regular file of at most kTNSFileLimit bytes (a pipe, a device or a larger file
// is skipped, never waited on or read without end).
TNSNamesReading ReadTNSNamesAt(const QString &path);

// Appends the names of a text to names; true when names then holds any.
bool ReadTNSNamesFile(const QByteArray &content, QStringList *names);

// The files tried, in order: $TNS_ADMIN/tnsnames.ora, $ORACLE_HOME/network/admin/tnsnames.ora,
// $ORACLE_HOME/net80/admin/tnsnames.ora, /etc/tnsnames.ora.
QStringList TNSNamesFileCandidates(const QProcessEnvironment &environment);

// Reads the first candidate that is a readable regular file and appends its names; false when names
// then holds none. skipped (when given) gets what was left out, candidates refused on the way too.
bool GetNetServiceName(const QProcessEnvironment &environment, QStringList *names,
                       QStringList *skipped = nullptr);

inline constexpr qint64 kTNSFileLimit = 16 * 1024 * 1024;
inline constexpr int kTNSIncludeDepth = 8;
