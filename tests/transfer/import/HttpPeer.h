#pragma once

// A small HTTP server of a test's own: each path answers as routed, others 404.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

// Answers on the main thread's loop, which the downloads keep turning.
class HttpPeer
{
public:
    struct Answer
    {
        QByteArray status; // empty: never answers
        QByteArray headers;
        QByteArray body;
    };
    HttpPeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    void route(const QByteArray &path, const Answer &answer) { m_routes[path] = answer; }
    // The path answers 401 unless the request brings these credentials ("user:password").
    void requireCredentials(const QByteArray &path, const QByteArray &credentials)
    {
        m_credentials[path] = credentials;
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        const auto found = m_routes.find(path);
        if (found == m_routes.end()) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (m_credentials.count(path) &&
                   !request.contains("Authorization: Basic " + m_credentials[path].toBase64() + "\r\n")) {
            socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (found->second.status.isEmpty()) {
            return; // the slow server: the request stays unanswered
        } else {
            socket->write("HTTP/1.1 " + found->second.status +
                          "\r\nContent-Length: " + QByteArray::number(found->second.body.size()) +
                          "\r\nConnection: close\r\n" + found->second.headers + "\r\n" + found->second.body);
        }
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    std::map<QByteArray, Answer> m_routes;
    std::map<QByteArray, QByteArray> m_credentials;
};
