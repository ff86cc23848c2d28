#pragma once

#include <QByteArray>
#include <QStringList>

// The statements of an Oracle script as the program's own splitter cuts them, each with its
// terminator and the comments before it.
QStringList ScriptStatements(const QByteArray &script);
