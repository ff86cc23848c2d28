#include "access/tunnel/SSHTunnelPrompt.h"

#include "access/tunnel/SSHProof.h"
#include "access/tunnel/SSHTunnel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <openssl/crypto.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint32 kRequestMagic = 0x4b535031; // "KSP1"
constexpr int kAnswerWaitMs = 10 * 60 * 1000; // a user typing a password

QPointer<QLocalServer> &server()
{
    static QPointer<QLocalServer> s;
    return s;
}

void wipe(QString &s)
{
    std::fill(s.begin(), s.end(), QChar(0));
    s.clear();
}

void wipe(QByteArray &b)
{
    OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

void answerClient(QLocalSocket *socket)
{
    QDataStream in(socket);
    in.startTransaction();
    quint32 magic = 0;
    qint32 kind = 0;
    QString tunnelId, phrase;
    in >> magic >> kind >> tunnelId >> phrase;
    if (!in.commitTransaction())
        return; // wait for the rest
    QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);

    int status = -1;
    QString answer;
    struct ucred cred
    {
    };
    socklen_t len = sizeof cred;
    const bool haveCred =
        ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0;
    if (magic == kRequestMagic && haveCred)
        status = SSHTunnel::AnswerPromptRequest(answer, cred.pid, cred.uid, tunnelId, phrase, kind == 1);

    QByteArray reply;
    {
        QDataStream out(&reply, QIODevice::WriteOnly);
        out << qint32(status) << answer;
    }
    wipe(answer);
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(reply);
        socket->flush();
        socket->disconnectFromServer();
    }
    wipe(reply);
}

} // namespace

namespace SSHPasswordService {

QString ensureListening()
{
    if (server())
        return server()->fullServerName();
    if (QCoreApplication::instance() == nullptr)
        return QString();
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    const QString name = QStringLiteral("%1/korvane-ssh-%2").arg(dir).arg(::getpid());
    auto *s = new QLocalServer(QCoreApplication::instance());
    s->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!s->listen(name)) {
        delete s;
        return QString();
    }
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket *socket = s->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { answerClient(socket); });
            if (socket->bytesAvailable() > 0)
                answerClient(socket);
        }
    });
    server() = s;
    return s->fullServerName();
}

void shutdown()
{
    delete server().data();
}

int request(const QString &socketName, bool confirm, const QString &tunnelId, const QString &phrase,
            QString &answer)
{
    answer.clear();
    if (socketName.isEmpty())
        return -1;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(5000))
        return -1;
    QByteArray req;
    {
        QDataStream out(&req, QIODevice::WriteOnly);
        out << kRequestMagic << qint32(confirm ? 1 : 0) << tunnelId << phrase;
    }
    socket.write(req);
    socket.flush();
    QByteArray reply;
    qint32 status = -1;
    for (;;) {
        if (!socket.waitForReadyRead(kAnswerWaitMs) && socket.bytesAvailable() == 0)
            break;
        reply += socket.readAll();
        QDataStream in(reply);
        in >> status >> answer;
        if (in.status() == QDataStream::Ok)
            break;
        status = -1;
        answer.clear();
    }
    wipe(reply);
    return status;
}

} // namespace SSHPasswordService

bool IsYesNoQuestion(const QByteArray &question)
{
    int i = int(question.size()) - 1;
    while (i > 0 && std::isspace(static_cast<unsigned char>(question.at(i))))
        --i;
    return i >= 0 && question.at(i) == '?';
}

bool VerifyAncestorIsKorvane(const QByteArray &candidate, pid_t *outPid)
{
    const pid_t ssh = ::getppid();
    const QString exe = ProcExecutable(ssh);
    const QString expected = QFileInfo(SSHTunnel::sshProgram()).canonicalFilePath();
    if (exe.isEmpty() || (exe != expected && QFileInfo(exe).fileName() != QLatin1String("ssh")))
        return false;
    const pid_t app = ProcParentPid(ssh);
    if (app <= 0)
        return false;
    if (outPid != nullptr)
        *outPid = app;
    return SSHProofMatches(candidate, app, SSHProofPrefixA());
}

bool VerifyParentProcessIsSSH(const QByteArray &proof)
{
    return SSHProofMatches(proof, ::getppid(), SSHProofPrefixB());
}

int GetPasswordByScripting(QString &out, const QVariant &key, const QVariant &tunnelId, const QString &phrase)
{
    out.clear();
    // Only the prompt process (a text key) is served; the running program answers over its local
    // socket, which checks the peer itself.
    const bool textKey = key.typeId() == QMetaType::QByteArray || key.typeId() == QMetaType::QString;
    if (!key.isValid() || !tunnelId.isValid() || !textKey)
        return -1;
    if (!VerifyAncestorIsKorvane(key.toByteArray(), nullptr))
        return -1;
    QFile proofFile(SSHProofFolder() + QLatin1Char('/') + tmpFifoNameForTunnelPID(::getppid()));
    if (!proofFile.open(QIODevice::ReadOnly))
        return -1;
    QByteArray proof = proofFile.read(64);
    proofFile.close();
    proofFile.remove();
    const bool proven = VerifyParentProcessIsSSH(proof);
    wipe(proof);
    if (!proven)
        return -1;
    const QString socketName = QString::fromLocal8Bit(qgetenv(kTunnelSocketVariable));
    return SSHPasswordService::request(socketName, false, tunnelId.toString(), phrase, out);
}

int SSHTunnelPromptMain(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr)
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QByteArray question = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QString tunnelId = QString::fromLocal8Bit(qgetenv("TUNNEL_ID"));

    if (argc > 1 && IsYesNoQuestion(question)) {
        QString answer;
        const int rc =
            SSHPasswordService::request(QString::fromLocal8Bit(qgetenv(kTunnelSocketVariable)), true,
                                        tunnelId, QString::fromLocal8Bit(question.left(495)), answer);
        if (rc != 0)
            return 1;
        std::printf("%s\n", qPrintable(answer));
        std::fflush(stdout);
        return 0;
    }

    QString password;
    int rc = -1;
    if (qEnvironmentVariableIsSet("CIPHER"))
        rc =
            GetPasswordByScripting(password, qgetenv("CIPHER"), tunnelId,
                                   argc > 1 ? QString::fromLocal8Bit(question) : QStringLiteral("Password:"));
    if (rc == 0) {
        QByteArray bytes = password.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        wipe(bytes);
        wipe(password);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}
