/*
 * Holds the behaviour driver sockets share: it encodes query text for the driver, switches
 * database or schema through the escape methods, and guards settings that must not change during a
 * connection. State such as the destination address is updated only after the matching switch has
 * succeeded.
 */
#include "access/DBSocketBase.h"

#include "access/BasicResultInfo.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"

#include "platform/SystemLog.h"

DBSocketBase::DBSocketBase() = default;

DBSocketBase::~DBSocketBase()
{
    m_noticeReceiver = nullptr;
}

int32_t DBSocketBase::runQueryStr(const QString &query)
{
    DBSocket *socket = asDBSocket();
    if (socket == nullptr) {
        SystemLog(QStringLiteral("runQueryStr: Protocol DBSocket is not implemented."));
        return -1;
    }
    uint64_t length = 0;
    // The local array owns the buffer, so it has to live until runQuery returns.
    QByteArray bytes = cStringFromString(query, m_ourEncoding, &length);
    return socket->runQuery(bytes.constData(), length);
}

bool DBSocketBase::switchDB(const QString &name)
{
    if (asDBSocket() == nullptr || !m_escapeMethods)
        return false;
    if (!m_escapeMethods->dbSocketSwitchDB(this, name))
        return false;
    // Reached only after a successful switch, so a failed one keeps the old database in the
    // address. An empty name is stored as null, meaning none.
    if (m_destAddress)
        m_destAddress->setDB(name.isEmpty() ? QString() : name);
    return true;
}

bool DBSocketBase::switchSqlSchema(const QString &name)
{
    if (!m_escapeMethods)
        return false;
    // Here the schema is the database, so the address is updated by switchDB and setSqlSchema is
    // not called.
    if (m_escapeMethods->isDatabaseEquivalentToSqlSchema())
        return switchDB(name);
    if (asDBSocket() == nullptr || !m_escapeMethods->dbSocketSwitchSqlSchema(this, name))
        return false;
    setSqlSchema(name);
    return true;
}

bool DBSocketBase::setNoticeReceiver(DBNoticeReceiver *receiver)
{
    if (m_fConnected)
        return false;
    m_noticeReceiver = receiver;
    return true;
}

void DBSocketBase::setDestinationAddress(const ImmutableDBSocketAddress *address)
{
    // Later changes to the caller's address do not reach this socket; null drops the stored one.
    m_destAddress = address ? address->copyAsSocketAddress() : nullptr;
}

bool DBSocketBase::setClientEncoding(uint64_t encoding)
{
    if (m_fConnected)
        return false;
    m_ourEncoding = encoding;
    return true;
}

void DBSocketBase::_updateLatestResultInfo()
{
    std::shared_ptr<BasicResultInfoProtocol> proxy = _retainInfoProxyOfLastResult();
    m_latestResultInfo = BasicResultInfo::initWithSomeResultInfo(proxy.get());
}

bool DBSocketBase::setConnectOptions(const QVariant &options, const QString &key)
{
    (void)options, (void)key;
    return false;
}

QString _fingerprint(const void *object)
{
    const auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
    const uint16_t v = static_cast<uint16_t>((a & 0xffffu) ^ (a >> 16));
    static const char marks[4] = {'*', '/', '-', '_'};
    QString tag;
    for (int shift = 14; shift >= 0; shift -= 2)
        tag.append(QLatin1Char(marks[(v >> shift) & 3]));
    tag.append(QLatin1Char(static_cast<char>('a' + (((a >> 4) + (a >> 12)) % 16))));
    return tag;
}
