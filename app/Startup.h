#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The SSH tunnel layer's prompt role: answers ssh's one question (a host-key confirmation or a
// password) by asking the running program, and answers the exit status. None without that layer.
using TunnelPromptFunction = std::function<int(int argc, char **argv)>;

// Builds and shows the main window once the application object exists; the answer owns it for the
// run loop's life. The program passes the main window layer's builder.
class QObject;
using MainWindowBuilder = std::function<std::unique_ptr<QObject>()>;

// The program's entry: SSH password prompt (TUNNEL_ID set), command-line tool, or the application.
int KorvaneDeskMain(int argc, char **argv, const TunnelPromptFunction &tunnelPrompt,
                    const MainWindowBuilder &buildMainWindow);

// The prompt role: answers one question of ssh on standard output through the tunnel layer. Without
// it no password is known (a line end, status 0) and a yes/no question cannot be asked (status 1).
int RunPasswordPrompt(int argc, char **argv, const TunnelPromptFunction &tunnelPrompt);

// YES when the application is to start after all; NO when an option was handled.
bool handleCommandLine(int argc, char **argv);
void printUsage();

// One-time moves of old settings, before the run loop.
void migrate_settings();
void migrate_connection_passwords();
QStringList readCmdJob();

// The yes/no question of a host-key confirmation: the last non-blank character (the first
// character is never skipped) is "?".
bool IsYesNoQuestion(const char *question);
