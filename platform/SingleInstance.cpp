/*
 * Passes the file list of a second program start to the one already running, over a local socket
 * in the abstract namespace. The sending side connects, checks the peer's user, writes one encoded
 * list and waits for the other end to hang up. The listening side gathers bytes per connection
 * until the closing empty line, hangs up and then calls the callback. Both ends need the same
 * server name and the abstract namespace option, or they do not meet.
 */
#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The files travel as UTF-8 lines, the list closed by an empty line.
QByteArray Encode(const QStringList &files)
{
    QByteArray data;
    for (const QString &file : files) {
        // An empty name would read as the end of the list, and a name with a line break would
        // arrive as two, so both are left out. "/a" and "/b" become "/a\n/b\n\n"; an empty list is
        // just "\n".
        if (file.isEmpty() || file.contains(QLatin1Char('\n')))
            continue;
        data += file.toUtf8() + '\n';
    }
    return data + '\n';
}

// 1048576 bytes; read() aborts a connection that has gathered more, which bounds what an
// unfinished list can occupy.
constexpr qint64 kMostBytes = 1 << 20;

} // namespace

QString SingleInstanceServerName(const QString &program)
{
    return program + QLatin1Char('-') + QString::number(getuid());
}

bool LocalPeerIsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, not the peer. A failed or short answer counts as
    // another user.
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

bool HandFilesToRunningInstance(const QString &serverName, const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Only our own program may receive the paths.
    if (!LocalPeerIsSameUser(socket.socketDescriptor()))
        return false;
    socket.write(Encode(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running program closes the connection once it has read the list.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

SingleInstanceServer::SingleInstanceServer(const QString &serverName,
                                           std::function<void(const QStringList &)> openFiles,
                                           QObject *parent)
    : QObject(parent), m_name(serverName), m_openFiles(std::move(openFiles)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::accept);
}

bool SingleInstanceServer::listen()
{
    // The kernel refuses a name another process holds, and frees it when that process ends.
    return m_server->listen(m_name);
}

void SingleInstanceServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!LocalPeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Bytes that came before readyRead was connected may not be signalled again, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void SingleInstanceServer::read(QLocalSocket *socket)
{
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    if (pending.size() > kMostBytes) {
        socket->abort();
        return;
    }
    // "\n" alone is a finished empty list, while "/a\n" still waits for more.
    const bool complete = pending == "\n" || pending.endsWith("\n\n");
    if (!complete) {
        // Kept on the socket itself, so lists arriving over several connections at once do not
        // mix.
        socket->setProperty("pending", pending);
        return;
    }
    QStringList files;
    for (const QByteArray &line : pending.split('\n')) {
        if (!line.isEmpty())
            files << QString::fromUtf8(line);
    }
    socket->setProperty("pending", QByteArray());
    // Hanging up first releases the waiting sender before the callback does its work. The callback
    // also runs for an empty list.
    socket->disconnectFromServer();
    if (m_openFiles)
        m_openFiles(files);
}
