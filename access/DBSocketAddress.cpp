/*
 * Fills addresses and duplicates them through the read-only interface. A copy starts as a
 * default-constructed address and receives its values from setSocketAddress, so what that method
 * leaves out would silently stay at its default in the copy.
 */
#include "access/DBSocketAddress.h"

// The login seeds both _login and _cloudLogin: built with "bob", both getters return "bob" until a
// setter changes one of them.
DBSocketAddress::DBSocketAddress(const QString &connectionName, const QString &host, const QString &port,
                                 const QString &socketFile, int32_t mode, const QString &serviceName,
                                 const QString &instanceType, int32_t authRole, bool useOSAuth,
                                 const QString &db, int32_t authType, const QString &domain,
                                 const QString &login, const QString &password, const QString &dbFilePath,
                                 const QByteArray &dbFileBookmark, bool encrypted,
                                 const QString &encryptPassword)
    : _connectionName(connectionName), _host(host), _port(port), _socketFile(socketFile), _mode(mode),
      _serviceName(serviceName), _instanceType(instanceType), _authRole(authRole), _useOSAuth(useOSAuth),
      _db(db), _authType(authType), _domain(domain), _login(login), _cloudLogin(login), _password(password),
      _dbFilePath(dbFilePath), _dbFileBookmark(dbFileBookmark), _encrypted(encrypted),
      _encryptPassword(encryptPassword)
{
}

void DBSocketAddress::setSocketAddress(const ImmutableDBSocketAddress &o)
{
    _connectionName = o.connectionName();
    _host = o.host();
    _port = o.port();
    _socketFile = o.socketFile();
    _mode = o.mode();
    _serviceName = o.serviceName();
    _instanceType = o.instanceType();
    _authRole = o.authRole();
    _useOSAuth = o.useOSAuth();
    _db = o.db();
    _authType = o.authType();
    _domain = o.domain();
    _login = o.login();
    // Read from its own getter rather than derived from login, because setCloudLogin can make the
    // two differ.
    _cloudLogin = o.cloudLogin();
    _password = o.password();
    _dbFilePath = o.dbFilePath();
    _dbFileBookmark = o.dbFileBookmark();
    _encrypted = o.encrypted();
    _encryptPassword = o.encryptPassword();
}

std::shared_ptr<DBSocketAddress> DBSocketAddress::copyAsSocketAddress() const
{
    auto copy = std::make_shared<DBSocketAddress>();
    // The virtual call dispatches on the new object, a plain DBSocketAddress here, so an override
    // of setSocketAddress in the source's class does not take part.
    copy->setSocketAddress(*this);
    return copy;
}
