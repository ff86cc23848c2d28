#include "access/tunnel/HTTPConnection.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HTTPConnection::Response HTTPConnection::sendRequest(const QNetworkRequest &request, const QByteArray &body,
                                                     HTTPConnectionDelegate *delegate)
{
    Response response;
    QNetworkAccessManager manager;
    int challenges = 0;
    bool cancelled = false;
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &manager,
                     [&](QNetworkReply *reply, QAuthenticator *auth) {
                         // A second challenge means the credential failed: go on without one.
                         if (challenges++ > 0)
                             return;
                         std::optional<QString> login, password;
                         if (delegate != nullptr) {
                             login = delegate->loginForConnection();
                             if (login)
                                 password = delegate->passwordForConnection();
                         }
                         if (login && password) {
                             auth->setUser(*login);
                             auth->setPassword(*password);
                         } else {
                             cancelled = true;
                             reply->abort();
                         }
                     });
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (cancelled || !status.isValid()) {
        response.failed = true;
        response.errorText = cancelled ? QStringLiteral("Authentication cancelled") : reply->errorString();
    } else {
        response.statusCode = status.toInt();
        response.statusPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        response.mimeType =
            reply->header(QNetworkRequest::ContentTypeHeader).toString().section(';', 0, 0).trimmed();
        response.body = reply->readAll();
    }
    delete reply;
    return response;
}
