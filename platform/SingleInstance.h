#pragma once

// One running program per user: a second start hands the files it was given to the running one
// over a local socket, and exits. The socket lives in the abstract namespace, so a program that was
// killed leaves no file behind; both ends check the peer's user before anything is read or sent.

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The socket's name: the program's name and the user's id.
QString SingleInstanceServerName(const QString &program);

// Whether the peer of a connected local socket runs as this process's user.
bool LocalPeerIsSameUser(qintptr socketDescriptor);

// Hands the files to the running program; false when none answers (this one is the first).
bool HandFilesToRunningInstance(const QString &serverName, const QStringList &files, int timeoutMs = 2000);

class SingleInstanceServer : public QObject
{
    Q_OBJECT
public:
    // openFiles gets the files of each second start, in the order given.
    SingleInstanceServer(const QString &serverName, std::function<void(const QStringList &)> openFiles,
                         QObject *parent = nullptr);
    // Listens, unless a running program holds the name (one that was killed has let it go).
    bool listen();

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_name;
    std::function<void(const QStringList &)> m_openFiles;
    QLocalServer *m_server;
};
