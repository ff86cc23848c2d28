#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The SSH tunnel layer's answer to the prompt process: 0 and the password, or any other status for
// "no password". The caller passes none until that layer is linked in.
using TunnelPasswordFunction = std::function<int(QString &password, const QString &cipher,
                                                 const QString &tunnelId, const QString &phrase)>;

// Builds and shows the main window once the application object exists; the answer owns it for the
// run loop's life. The program passes the main window layer's builder.
class QObject;
using MainWindowBuilder = std::function<std::unique_ptr<QObject>()>;

// The program's entry: SSH password prompt (TUNNEL_ID set), command-line tool, or the application.
int KorvaneDeskMain(int argc, char **argv, const TunnelPasswordFunction &passwordByScripting,
                    const MainWindowBuilder &buildMainWindow);

// The prompt role: answers one question of ssh on standard output. Exit status 0, or 1 when the
// yes/no dialog cannot be shown.
int RunPasswordPrompt(int argc, char **argv, const TunnelPasswordFunction &passwordByScripting);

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
