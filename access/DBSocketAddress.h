/*
 * Describes a connection target as a read-only interface plus the mutable value class that
 * implements it. Code that only reads takes the interface, and when it needs an address of its own
 * it calls copyAsSocketAddress and changes the result. The setters store what they are given
 * without checks or conversion, so the difference between null and empty text survives from setter
 * to getter and through a copy.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// Declared ahead because the interface's copy method names the class before its definition; a
// shared_ptr to an incomplete type is enough for a declaration.
class DBSocketAddress;

// Read side of an address. A null QString is "none"; the empty text is a value of its own
// (for socketFile: none = the server's default file, empty = no socket file).
class ImmutableDBSocketAddress
{
public:
    // Virtual so that deleting an address through a pointer to the interface runs the destructor
    // of the real class.
    virtual ~ImmutableDBSocketAddress() = default;
    virtual QString connectionName() const = 0;
    virtual QString host() const = 0;
    virtual QString port() const = 0;
    virtual QString socketFile() const = 0;
    virtual int32_t mode() const = 0;
    virtual QString serviceName() const = 0;
    virtual QString instanceType() const = 0;
    virtual int32_t authRole() const = 0;
    virtual bool useOSAuth() const = 0;
    virtual QString db() const = 0;
    virtual int32_t authType() const = 0;
    virtual QString domain() const = 0;
    virtual QString login() const = 0;
    virtual QString cloudLogin() const = 0;
    virtual QString password() const = 0;
    virtual QString dbFilePath() const = 0;
    virtual QByteArray dbFileBookmark() const = 0;
    virtual bool encrypted() const = 0;
    virtual QString encryptPassword() const = 0;
    // Part of the read side so that a holder of a const interface can still get a mutable address;
    // DBSocketBase::setDestinationAddress depends on this.
    virtual std::shared_ptr<DBSocketAddress> copyAsSocketAddress() const = 0;
};

// Where and how a socket connects. Each connect works on its own copy (copyAsSocketAddress).
class DBSocketAddress : public ImmutableDBSocketAddress
{
public:
    // Gives null texts, zero numbers and false flags. copyAsSocketAddress needs this constructor
    // to create its target.
    DBSocketAddress() = default;
    // Many neighbouring parameters share the type QString, so swapping two of them, such as host
    // and port, still compiles; check the order at each call. There is no parameter for
    // cloudLogin, which starts equal to login.
    DBSocketAddress(const QString &connectionName, const QString &host, const QString &port,
                    const QString &socketFile, int32_t mode, const QString &serviceName,
                    const QString &instanceType, int32_t authRole, bool useOSAuth, const QString &db,
                    int32_t authType, const QString &domain, const QString &login, const QString &password,
                    const QString &dbFilePath, const QByteArray &dbFileBookmark, bool encrypted,
                    const QString &encryptPassword);

    // The getters return by value. Qt's implicit sharing makes that cheap, and a text obtained
    // earlier stays unchanged when a setter runs later.
    QString connectionName() const override { return _connectionName; }
    QString host() const override { return _host; }
    QString port() const override { return _port; }
    QString socketFile() const override { return _socketFile; }
    int32_t mode() const override { return _mode; }
    QString serviceName() const override { return _serviceName; }
    QString instanceType() const override { return _instanceType; }
    int32_t authRole() const override { return _authRole; }
    bool useOSAuth() const override { return _useOSAuth; }
    QString db() const override { return _db; }
    int32_t authType() const override { return _authType; }
    QString domain() const override { return _domain; }
    QString login() const override { return _login; }
    QString cloudLogin() const override { return _cloudLogin; }
    QString password() const override { return _password; }
    QString dbFilePath() const override { return _dbFilePath; }
    QByteArray dbFileBookmark() const override { return _dbFileBookmark; }
    bool encrypted() const override { return _encrypted; }
    QString encryptPassword() const override { return _encryptPassword; }

    void setConnectionName(const QString &v) { _connectionName = v; }
    void setHost(const QString &v) { _host = v; }
    void setPort(const QString &v) { _port = v; }
    void setSocketFile(const QString &v) { _socketFile = v; }
    void setMode(int32_t v) { _mode = v; }
    void setServiceName(const QString &v) { _serviceName = v; }
    void setInstanceType(const QString &v) { _instanceType = v; }
    void setAuthRole(int32_t v) { _authRole = v; }
    void setUseOSAuth(bool v) { _useOSAuth = v; }
    // Keeps null and empty apart, so DBSocketBase::switchDB turns an empty name into null before
    // calling this.
    void setDB(const QString &v) { _db = v; }
    void setAuthType(int32_t v) { _authType = v; }
    void setDomain(const QString &v) { _domain = v; }
    // Changes _login alone, unlike the constructor: after building with "bob" and calling
    // setLogin("eve"), cloudLogin() still returns "bob".
    void setLogin(const QString &v) { _login = v; }
    void setCloudLogin(const QString &v) { _cloudLogin = v; }
    void setPassword(const QString &v) { _password = v; }
    void setDbFilePath(const QString &v) { _dbFilePath = v; }
    void setDbFileBookmark(const QByteArray &v) { _dbFileBookmark = v; }
    void setEncrypted(bool v) { _encrypted = v; }
    void setEncryptPassword(const QString &v) { _encryptPassword = v; }

    // Replaces every field with the other's.
    virtual void setSocketAddress(const ImmutableDBSocketAddress &other);
    // A new address of the same class; subclasses override to keep their class.
    std::shared_ptr<DBSocketAddress> copyAsSocketAddress() const override;

private:
    // Private, so subclasses go through the accessors. A new field needs a matching getter in the
    // interface and an assignment in setSocketAddress, which sees the other address only through
    // that interface.
    QString _connectionName;
    QString _host;
    QString _port;
    QString _socketFile;
    // The numbers and flags carry initializers because, unlike QString, they would be
    // indeterminate in a default-constructed local address.
    int32_t _mode = 0;
    QString _serviceName;
    QString _instanceType;
    int32_t _authRole = 0;
    bool _useOSAuth = false;
    QString _db;
    int32_t _authType = 0;
    QString _domain;
    QString _login;
    QString _cloudLogin;
    QString _password;
    QString _dbFilePath;
    QByteArray _dbFileBookmark;
    bool _encrypted = false;
    QString _encryptPassword;
};
