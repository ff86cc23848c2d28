#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TunnelServerLink;

// The program's services the tunnels call: texts, prompts, alerts, the connection lookup of the main
// controller and the saved-password store. Defaults work without them (key texts, Qt dialogs when a
// QApplication exists, no lookup); the program installs the connection lookup and the saved-password
// store at start-up (InstallTunnelServices, mainwindow/KorvaneApp.h).
struct TunnelServices
{
    std::function<QString(const QString &key)> localized;
    std::function<bool()> hasGUI;
    // Password box: the typed text, or none on Cancel. May be called from any thread.
    std::function<std::optional<QString>(const QString &title, const QString &message)> inputPassword;
    // Yes/no question (host keys): true for yes. May be called from any thread.
    std::function<bool(const QString &title, const QString &message)> confirm;
    std::function<void(const QString &title, const QString &message)> alert;
    // findServer:connType:QCXProjectUUID: of the main controller.
    std::function<TunnelServerLink *(const QString &name, int type, const QString &projectUUID)> findServer;
    // The saved SSH password of a connection ("sshpass" of its settings), when any.
    std::function<std::optional<QString>(const QString &ownerName)> savedSSHPassword;
    // The user default "showsshdebugmessage".
    std::function<bool()> showSSHDebugMessage;
    // Progress window while a tunnel comes up; the handle closes it. None without a GUI.
    std::function<std::function<void()>(const QString &title, std::function<void()> onStop)> beginProgress;
};

TunnelServices &tunnelServices();
// The services with every unset member filled by its default.
void resetTunnelServices();

QString TunnelLocalized(const QString &key);
// "%@: %@" with the localized "sshtunnel" and the localized reason.
QString TunnelErrorText(const QString &reasonKey);
// Replaces each "%@" of a strings-table format in turn; arguments without a place are appended on lines
// of their own.
QString TunnelFormat(QString format, const QStringList &args);
// Runs f on the thread of the application object and waits for it.
void RunOnTunnelMainThreadAndWait(const std::function<void()> &f);
// Waits ms milliseconds; on the application's thread its events keep being served meanwhile (the
// password hand-over and the progress window's Stop button need them).
void ServeTunnelEventsFor(int ms);
