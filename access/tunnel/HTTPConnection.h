#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QNetworkRequest;

// Answers an HTTP authentication challenge (the tunnel socket, when its settings ask for it).
class HTTPConnectionDelegate
{
public:
    virtual ~HTTPConnectionDelegate() = default;
    virtual std::optional<QString> loginForConnection() = 0;
    virtual std::optional<QString> passwordForConnection() = 0;
};

// One synchronous HTTP request. The calling thread waits in its own event loop (no polling) until the
// answer is complete or the request's time-out passes. TLS certificates are verified.
class HTTPConnection
{
public:
    struct Response
    {
        QByteArray body;
        bool failed = false; // no HTTP answer: the error text says why
        QString errorText;
        int statusCode = -1; // -1: no HTTP status
        QString statusPhrase;
        QString mimeType;
    };

    static Response sendRequest(const QNetworkRequest &request, const QByteArray &body,
                                HTTPConnectionDelegate *delegate);
};
