#pragma once

// The commands a script may hold for the client that runs it, not for the server: CONNECT,
// DISCONNECT, EXIT, QUIT, SET, SPOOL, PROMPT and the script calls @file and @@file. Each takes its
// line; the server would refuse every one of them. Comments are no statements either.

#include <QString>

// The piece of a script as the runner takes it apart: what it skips and what it sends.
struct ScriptPiece
{
    QStringList clientCommands; // the command lines at its head, in order
    QString statement;          // what remains for the server; empty when nothing does
};

// A piece the splitter cut: client command lines at its head are taken off one by one; a piece of
// comments and blanks only leaves no statement.
ScriptPiece TakeScriptPiece(const QString &piece);

// The command a line starts with ("SET", "@", ...), or an empty text when the line is SQL.
QString ClientCommandOfLine(const QString &line);
