#pragma once

// The commands a script may hold for the client that runs it, not for the server (the table of
// SQLSplitter/OracleClientCommands.h, which the splitter reads too), and the script calls @file and
// @@file. Each takes its line; the server would refuse every one of them. Comments are no statements
// either.

#include "SQLSplitter/OracleClientCommands.h"

#include <QString>
#include <QStringList>

// One command line at the head of a piece, with what the run does with it.
struct ClientCommandLine
{
    QString line; // trimmed
    oracleclient::Action action = oracleclient::Action::Skip;
    QString reason; // of a refused command
};

// The piece of a script as the runner takes it apart: what it does not send and what it sends.
struct ScriptPiece
{
    QList<ClientCommandLine> clientCommands; // the command lines at its head, in order
    QString statement;                       // what remains for the server; empty when nothing does
};

// A piece the splitter cut: client command lines at its head are taken off one by one; a piece of
// comments and blanks only leaves no statement.
ScriptPiece TakeScriptPiece(const QString &piece);

// The command a line starts with, or null when the line is SQL; *scriptCall tells @file and @@file.
const oracleclient::Command *ClientCommandOfLine(const QString &line, bool *scriptCall);

// The anonymous block that runs an EXECUTE line's call.
QString BlockOfExecuteLine(const QString &line);
