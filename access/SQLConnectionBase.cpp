#include "access/SQLConnectionBase.h"

#include "Common/ServerType.h"
#include "access/BasicResultInfo.h"
#include "access/ConnectionWorker.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"
#include "access/SQLResult.h"
#include "platform/GuiGuard.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"
#include "platform/Task.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <optional>

std::atomic<bool> iHateNewSSH{false};

namespace {

// A timer may only be touched on its own thread.
void onTimerThread(QTimer *timer, std::function<void(QTimer *)> work)
{
    if (timer->thread() == QThread::currentThread())
        work(timer);
    else
        QMetaObject::invokeMethod(
            timer, [timer, work] { work(timer); }, Qt::QueuedConnection);
}

} // namespace

SQLConnectionBase::SQLConnectionBase() : m_address(std::make_shared<DBSocketAddress>())
{
    mEncoding = kStringEncodingISOLatin1;
    setServerType(0);
    version = 0;
}

SQLConnectionBase::~SQLConnectionBase()
{
    // Nothing the worker runs may outlive the connection it uses.
    m_worker.reset();
    m_alive->store(false);
    disconnect();
    dropKeepAliveTimer();
    if (m_socketPtr) {
        if (DBSocket *s = dbSocket())
            s->close();
        setSocket(nullptr);
    }
    _clearErrorBuffer();
    m_address.reset();
    m_noticeReceiver = nullptr;
}

void SQLConnectionBase::setServerType(int32_t type)
{
    mServiceProvider = type;
    _setSqlEscapeMethods(type == kServerTypeOracle ? std::make_shared<OracleEscapeMethods>() : nullptr);
}

void SQLConnectionBase::_setSqlEscapeMethods(const std::shared_ptr<SQLEscapeMethods> &methods)
{
    if (methods == m_escapeMethods)
        return;
    if (m_escapeMethods && m_escapeMethods->sqlContext() == this)
        m_escapeMethods->invalidateTheContext();
    m_escapeMethods = methods;
    if (m_escapeMethods)
        m_escapeMethods->setBindedSqlContext(this);
}

void SQLConnectionBase::setAutoCommit(bool v)
{
    m_fAutoCommit = v;
    if (m_socketPtr)
        m_socketPtr->setAutoCommit(v);
}

void SQLConnectionBase::setIsStreamResult(bool v)
{
    m_fIsStreamResult = v;
    if (m_socketPtr)
        m_socketPtr->setIsStreamResult(v);
}

void SQLConnectionBase::setUsesCursor(bool v)
{
    m_fUsesCursor = v;
    if (m_socketPtr)
        m_socketPtr->setUsesCursor(v);
}

void SQLConnectionBase::setAddressNoCopy(std::shared_ptr<DBSocketAddress> address)
{
    m_address = std::move(address);
}

bool SQLConnectionBase::setNoticeReceiver(DBNoticeReceiver *receiver)
{
    m_noticeReceiver = receiver;
    return true;
}

std::shared_ptr<DBSocketBase> SQLConnectionBase::_allocSocket()
{
    // The Oracle socket comes with SQLConnection, which overrides this hook.
    return nullptr;
}

bool SQLConnectionBase::_beforeConnect(bool wasConnected, DBSocketAddress *address)
{
    (void)wasConnected, (void)address;
    return true;
}

bool SQLConnectionBase::connect(bool onCallingThread)
{
    if (onCallingThread && !m_fConnected && m_linkLostTold && m_heldClosedAfterToldLoss)
        return false;
    const bool wasConnected = m_fConnected;
    if (m_fConnected) {
        DBSocket *s = dbSocket();
        bool rebuild = false;
        if (serverType() == kServerTypeSQLServer && m_timeoutValue >= 1 && s &&
            s->requireForceClose(m_timeoutValue))
            rebuild = true;
        if (!rebuild && usesSSHTunnel() && !iHateNewSSH.load() && !_tunnelProxyLastErrorMessage().isNull())
            rebuild = true;
        // The last call found the session ended (killed, logged off, the link broken): open a new
        // one even where pings are suspended, or every later statement meets the same error.
        if (!rebuild && s && IsLostLinkError(s->errorNo()))
            rebuild = true;
        if (!rebuild) {
            if (m_fSuspendPing || IsMySQLFamily(serverType()))
                return true;
            if (pingSession())
                return true;
        }
    }

    // A connect through its own thread shows the window with Stop and answers its caller: a listed wait,
    // for the socket's connect alone.
    std::optional<GuiGuardListedWait> listedWait;
    if (onCallingThread)
        GuardServerWork("a connect");
    else
        listedWait.emplace("access/SocketConnectHandler.cpp");

    // The old session ends here: a transaction it held is gone with it.
    if (wasConnected && m_fTransactionOpen) {
        DBSocket *s = dbSocket();
        noteTransactionLoss(s ? s->getLastErrorMessage() : QString());
    }
    dropKeepAliveTimer();
    m_fConnected = false;
    m_fConnecting = true;
    m_fCanceled = false;

    std::shared_ptr<DBSocketAddress> address =
        m_address ? m_address->copyAsSocketAddress() : std::make_shared<DBSocketAddress>();
    if (!_beforeConnect(wasConnected, address.get())) {
        m_fConnecting = false;
        return false;
    }
    if (m_socketPtr) {
        if (DBSocket *old = dbSocket())
            old->close();
        setSocket(nullptr);
    }
    std::shared_ptr<DBSocketBase> socket = _allocSocket();
    if (!socket) {
        m_fConnecting = false;
        return false;
    }
    socket->setSQLEscapeMethods(m_escapeMethods);
    socket->setDestinationAddress(address.get());
    socket->setClientEncoding(mEncoding);
    socket->setAutoCommit(m_fAutoCommit);
    socket->setIsStreamResult(m_fIsStreamResult);
    socket->setUsesCursor(m_fUsesCursor);
    socket->setNoticeReceiver(m_noticeReceiver);

    bool ok = false;
    if (onCallingThread) {
        ok = socket->asDBSocket() && socket->asDBSocket()->connect();
    } else {
        const int outcome = SocketConnectHandler::ConnectWithSocketAndContext(socket, this);
        if (outcome == kConnectCancelled)
            m_fCanceled = true;
        ok = outcome == kConnectSucceeded;
    }
    // After a cancel the connect thread owns the socket and closes it itself.
    if (!m_fCanceled)
        setSocket(socket);
    listedWait.reset();

    // What the session is asked once open (version, edition, the after-connect statements) is server
    // work of the connect: on the main thread it goes to the connection's worker, the windows painting.
    const auto afterSocketConnect = [&] {
        if (ok) {
            GuardServerWork("a connect's statements");
            DBSocket *s = socket->asDBSocket();
            if (s->errorNo() != 0)
                SystemLog(QStringLiteral("Connect succeed but with error: %1 (%2)")
                              .arg(s->errorNo())
                              .arg(s->getLastErrorMessage()));
            // The driver may have replaced an expired password during the connect.
            const DBSocketAddress *used = socket->destinationAddress();
            if (used && m_address && used->password() != m_address->password())
                m_address->setPassword(used->password());
            version = _getVersion();
            edition = _getEdition();
            s->lookupBackendPid();
            m_fTransactionOpen = false;
        }
        m_fConnected = ok;
        m_fConnecting = false;
        // Connects that fail after the told loss (a loader's own try) belong to the same loss.
        if (ok)
            m_linkLostTold = false;
        _afterConnect(ok);
    };
    if (!onCallingThread && IsMainThread())
        AfterConnectOnWorker(*this, afterSocketConnect);
    else
        afterSocketConnect();
    if (ok && serverType() != kServerTypeSQLServer && m_timeoutValue > 0)
        startKeepAliveTimer();
    if (wasConnected && !ok && !m_fCanceled) {
        // The session ended and no new one could be opened: whoever shows this connection learns it.
        DBSocket *s = dbSocket();
        m_linkLostTold = true;
        NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("SQLConnectionLinkLostNotification"),
            QVariant::fromValue(reinterpret_cast<quintptr>(this)),
            {{QStringLiteral("message"), s ? s->getLastErrorMessage() : QString()}});
    }
    return ok;
}

void SQLConnectionBase::disconnect()
{
    if (!m_fConnected)
        return;
    // A job on the worker may be inside the client library with this session's handles: the session
    // goes once the worker is done with it.
    waitForWorkerJobs();
    dropKeepAliveTimer();
    if (m_socketPtr) {
        if (DBSocket *s = dbSocket())
            s->close();
        setSocket(nullptr);
    }
    m_fConnected = false;
    _afterRealDisconnect();
    if (m_escapeMethods)
        m_escapeMethods->reduceMemoryUseSafely();
}

void SQLConnectionBase::setConnected(bool connected)
{
    if (m_socketPtr)
        m_socketPtr->setConnected(connected);
}

void SQLConnectionBase::setSocket(std::shared_ptr<DBSocketBase> socket)
{
    std::lock_guard<std::mutex> guard(m_socketSwapLock);
    m_socketPtr.swap(socket);
}

void SQLConnectionBase::stopQuery()
{
    // Called from any thread while the owner may close or replace the socket: the copy keeps the
    // socket alive through the break, and the socket itself refuses a break once its session closed.
    std::shared_ptr<DBSocketBase> socket;
    {
        std::lock_guard<std::mutex> guard(m_socketSwapLock);
        socket = m_socketPtr;
    }
    if (socket)
        socket->stopQuery();
}

SerialWorker &SQLConnectionBase::serialWorker()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (!m_worker)
        m_worker = std::make_unique<SerialWorker>();
    return *m_worker;
}

void SQLConnectionBase::startKeepAliveTimer()
{
    if (m_timeoutValue <= 0 || QAbstractEventDispatcher::instance(QThread::currentThread()) == nullptr)
        return;
    auto *timer = new QTimer();
    timer->setInterval(std::chrono::seconds(m_timeoutValue));
    // The timer fires in modal sessions and during mouse tracking too: Qt runs timers in every loop.
    QObject::connect(timer, &QTimer::timeout, [this] { keepAliveTick(); });
    timer->start();
    const std::lock_guard<std::mutex> guard(m_pingTimerLock);
    m_pingTimer = timer;
}

void SQLConnectionBase::onKeepAliveTimer(void (QTimer::*step)())
{
    const std::lock_guard<std::mutex> guard(m_pingTimerLock);
    if (QTimer *timer = m_pingTimer)
        QMetaObject::invokeMethod(timer, step,
                                  timer->thread() == QThread::currentThread() ? Qt::DirectConnection
                                                                              : Qt::QueuedConnection);
}

void SQLConnectionBase::keepAliveTick()
{
    // A thread with a loop of its own pings where it is; the main thread never waits on the server.
    if (!IsMainThread()) {
        timeout();
        return;
    }
    if (m_keepAlivePosted)
        return;
    m_keepAlivePosted = true;
    serialWorker().post([this] {
        timeout(); // a reconnect there drops the timer and cannot make one: it comes back below
        RunOnMainThread([this, alive = m_alive] {
            if (!alive->load())
                return;
            m_keepAlivePosted = false;
            resumeKeepAliveTimer();
        });
    });
}

void SQLConnectionBase::resumeKeepAliveTimer()
{
    if (m_fConnected && !m_fSuspendPing && m_pingTimer == nullptr && m_timeoutValue > 0 &&
        serverType() != kServerTypeSQLServer)
        startKeepAliveTimer();
}

void SQLConnectionBase::dropKeepAliveTimer()
{
    const std::lock_guard<std::mutex> guard(m_pingTimerLock);
    QTimer *timer = m_pingTimer.exchange(nullptr);
    if (timer == nullptr)
        return;
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
    onTimerThread(timer, [](QTimer *t) {
        t->stop();
        t->deleteLater();
    });
}

void SQLConnectionBase::timeout()
{
    if (m_fConnected && !m_fSuspendPing) {
        if (pingSession())
            return;
        dropKeepAliveTimer();
        const bool hadTransaction = m_fTransactionOpen;
        if (!connect())
            SystemLog(QStringLiteral("Reconnect failed with timeout interval %1").arg(m_timeoutValue));
        if (hadTransaction)
            SystemLog(QStringLiteral("Reconnect lost an open transaction: %1").arg(m_lastLossMessage));
        return;
    }
    dropKeepAliveTimer();
}

void SQLConnectionBase::setSuspendPing(bool suspend)
{
    m_fSuspendPing = suspend;
    if (suspend)
        dropKeepAliveTimer();
    else
        resumeKeepAliveTimer();
}

#define SOCKET_PASS(fn)                                                                                      \
    QVariant SQLConnectionBase::fn()                                                                         \
    {                                                                                                        \
        DBSocket *s = dbSocket();                                                                            \
        return s ? s->fn() : QVariant();                                                                     \
    }
SOCKET_PASS(getSimplifiedServerVersion)
SOCKET_PASS(getServerVersion)
SOCKET_PASS(getServerEdition)
SOCKET_PASS(getServerInfo)
SOCKET_PASS(getClientVersion)
SOCKET_PASS(getClientInfo)
SOCKET_PASS(getProtocolVersion)
SOCKET_PASS(getHostInfo)
SOCKET_PASS(getSSLCipher)
SOCKET_PASS(lookupBackendPid)
#undef SOCKET_PASS

QVariant SQLConnectionBase::getInsertId()
{
    if (!m_socketPtr || !m_socketPtr->latestResultInfo())
        return QVariant();
    return m_socketPtr->latestResultInfo()->getInsertId();
}

int32_t SQLConnectionBase::_getVersion()
{
    return getServerVersion().toInt();
}

int32_t SQLConnectionBase::_getEdition()
{
    return getServerEdition().toInt();
}

void SQLConnectionBase::getFileData(const QString &fileName, const QString &directory, bool *outExists,
                                    QByteArray *outData)
{
    GuardServerWork("a LOB read");
    if (DBSocket *s = dbSocket())
        s->getFileData(fileName, directory, outExists, outData);
}

QByteArray SQLConnectionBase::cStringFromString(const QString &text, uint64_t *outputLength) const
{
    return ::cStringFromString(text, mEncoding, outputLength);
}

QString SQLConnectionBase::stringWithCString(const char *bytes, uint64_t length) const
{
    return stringFromCString(bytes, length, mEncoding);
}
