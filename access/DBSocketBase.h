#pragma once

#include "access/DBSocket.h"
#include "access/DBSocketAddress.h"
#include "platform/StringEncoding.h"

#include <atomic>
#include <mutex>

class SQLEscapeMethods;

// Common base of every driver socket. The lock covers only the server round trip of a statement's
// execution; it is never held while fetching or across calls.
class DBSocketBase : public DBSocketBaseProtocol
{
public:
    DBSocketBase();
    ~DBSocketBase() override;
    DBSocketBase(const DBSocketBase &) = delete;
    DBSocketBase &operator=(const DBSocketBase &) = delete;

    // DBSocketBase protocol
    int32_t runQueryStr(const QString &query) override;
    std::shared_ptr<BasicResultInfo> latestResultInfo() const override { return m_latestResultInfo; }
    bool switchDB(const QString &name) override;
    bool switchSqlSchema(const QString &name) override;
    bool shouldHandleNoticeMessages() const override { return m_noticeReceiver != nullptr; }
    bool setNoticeReceiver(DBNoticeReceiver *receiver) override;

    // The DBSocket side of this object, or null when the class does not implement it. Found once: the
    // cross cast ran several times for every statement. Null is not kept, as a base constructor sees it.
    DBSocket *asDBSocket()
    {
        DBSocket *socket = m_asDBSocket.load(std::memory_order_relaxed);
        if (!socket) {
            socket = dynamic_cast<DBSocket *>(this);
            m_asDBSocket.store(socket, std::memory_order_relaxed);
        }
        return socket;
    }

    void setDestinationAddress(const ImmutableDBSocketAddress *address);
    DBSocketAddress *destinationAddress() const { return m_destAddress.get(); }
    // Refused while connected.
    bool setClientEncoding(uint64_t encoding);
    void setInterpretiveEncoding(uint64_t encoding) { m_ourEncoding = encoding; }
    uint64_t interfaceEncoding() const { return m_ourEncoding; }

    virtual void setConnected(bool connected) { m_fConnected = connected; }
    bool isConnected() const { return m_fConnected; }
    void setAutoCommit(bool v) { m_fAutoCommit = v; }
    bool isAutoCommit() const { return m_fAutoCommit; }
    void setIsStreamResult(bool v) { m_fIsStreamResult = v; }
    bool isStreamResult() const { return m_fIsStreamResult; }
    void setUsesCursor(bool v) { m_fUsesCursor = v; }
    bool isUsesCursor() const { return m_fUsesCursor; }
    DBNoticeReceiver *noticeReceiver() const { return m_noticeReceiver; }

    void setSQLEscapeMethods(const std::shared_ptr<SQLEscapeMethods> &methods) { m_escapeMethods = methods; }
    const std::shared_ptr<SQLEscapeMethods> &sqlEscapeMethods() const { return m_escapeMethods; }

    std::shared_ptr<DBResult> getLastDbResult() const { return m_lastResult; }
    void setLastDbResult(const std::shared_ptr<DBResult> &result) { m_lastResult = result; }
    virtual void _clearLastResult() { setLastDbResult(nullptr); }
    // What _updateLatestResultInfo snapshots; the base has nothing to offer.
    virtual std::shared_ptr<BasicResultInfoProtocol> _retainInfoProxyOfLastResult() { return nullptr; }
    // Sockets call this at the end of each statement.
    void _updateLatestResultInfo();

    virtual bool setConnectOptions(const QVariant &options, const QString &key);
    virtual QString getLastWarningMessage() { return QString(""); }
    virtual void stopQuery() {}
    virtual void passInDetailErrorMessageArray(QStringList *messages) { (void)messages; }
    virtual void resetDetailErrorMessageArray() {}
    virtual void setSqlSchema(const QString &name) { (void)name; }

    // ThreadSafe
    void lockSocket() { m_lock.lock(); }
    bool tryLockSocket() { return m_lock.try_lock(); }
    void unlockSocket() { m_lock.unlock(); }

protected:
    std::shared_ptr<DBResult> m_lastResult;
    DBNoticeReceiver *m_noticeReceiver = nullptr;
    uint64_t m_ourEncoding = kStringEncodingUTF8;
    bool m_fConnected = false;
    std::shared_ptr<DBSocketAddress> m_destAddress;
    std::shared_ptr<BasicResultInfo> m_latestResultInfo;
    std::shared_ptr<SQLEscapeMethods> m_escapeMethods;
    bool m_fAutoCommit = true;
    bool m_fIsStreamResult = false;
    bool m_fUsesCursor = false;
    std::mutex m_lock;

private:
    std::atomic<DBSocket *> m_asDBSocket{nullptr};
};

// Identity tag for diagnostics: 9 characters derived from the object's address.
QString _fingerprint(const void *object);
inline QString fingerprint(const void *object)
{
    return _fingerprint(object);
}
