#pragma once

#include "access/DBSocketBase.h"
#include "access/oracle/BindArena.h"
#include "access/oracle/OracleClientAPI.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class OracleDBResult;

// What the session start needs from the connection dialogs: the expired-password sheet and the saved
// connection's password update. Registered by the program; without them an expired password fails.
struct OracleSessionServices
{
    // Asks for a new password: answers false when cancelled.
    std::function<bool(const QString &connectionName, const QString &user, QString *oldPassword,
                       QString *newPassword)>
        GetNewPassword;
    // ChangeConnectionPassword(server type, connection name, new password).
    std::function<void(int serverType, const QString &connectionName, const QString &newPassword)>
        ChangeConnectionPassword;
};
void SetOracleSessionServices(OracleSessionServices services);

// The driver socket of one Oracle session through the client library.
class OracleAPISocket : public DBSocketBase, public DBSocket
{
public:
    // Null when the client library cannot be loaded (the loader has shown its window).
    static std::shared_ptr<OracleAPISocket> create();
    ~OracleAPISocket() override;

    // DBSocket
    bool connect() override;
    void close() override;
    int32_t errorNo() override;
    bool hasPersistentConnection() override { return true; }
    bool isSwitchDBAfterConnect() override { return false; }
    bool ping() override;
    int32_t runQuery(const char *query, uint64_t length) override;
    bool implementsRunQueryBindSQL() const override { return true; }
    int32_t runQueryBindSQL(BindSQL *bindSQL) override;
    bool acceptsBindArray(const BindArraySQL &array) const override;
    int32_t runQueryBindArray(BindArraySQL *array) override;
    std::shared_ptr<DBResult> grabPendingDbResult() override;
    bool hasMoreResult() override { return false; }
    bool readNextResult() override { return false; }
    QVariant lookupBackendPid() override
    {
        return QVariant::fromValue<qulonglong>(static_cast<qulonglong>(m_sessionId));
    }
    QString getLastErrorMessage() override { return getLastMessage(true); }
    bool getFileData(const QString &fileName, const QString &directory, bool *outExists,
                     QByteArray *outData) override;

    // BasicSocketInfo
    QVariant getServerVersion() override;
    QVariant getSimplifiedServerVersion() override;
    QVariant getServerEdition() override { return QVariant(0); }
    QVariant getServerInfo() override;
    QVariant getClientVersion() override;
    QVariant getClientInfo() override;
    QVariant getProtocolVersion() override { return {}; }
    QVariant getHostInfo() override { return QString(""); }
    QVariant getSSLCipher() override { return QString(""); }

    // DBSocketBase
    QString getLastWarningMessage() override { return getLastMessage(false); }
    void stopQuery() override;
    void _clearLastResult() override;
    std::shared_ptr<BasicResultInfoProtocol> _retainInfoProxyOfLastResult() override;

    sword status() const { return m_status; }
    void setStatus(sword status) { m_status = status; }
    // A failure found outside the client library; it stands until the next statement.
    void setLocalError(const QString &message);
    OCIEnv *environmentHandler() const { return environmentHandler_; }
    OCISvcCtx *serviceContextHandler() const { return serviceContextHandler_; }
    OCIError *errorHandler() const { return errorHandler_; }

    // The connect string of an address: the net service name in mode 1, else a descriptor. Empty, with
    // *problem set, when host, port or service name could change the descriptor's structure.
    static QString connectStringFor(const ImmutableDBSocketAddress &address, QString *problem);
    static const char *DateTimeFormatForType(int type);
    // Version numbers of a banner; -1 when it holds no "Release".
    static int64_t versionNumberOfBanner(const QString &banner);
    static int64_t simplifiedVersionOfBanner(const QString &banner);

protected:
    OracleAPISocket();

private:
    QString getLastMessage(bool errors);
    // A query, one row of a change, or the rows of an array (its outcome read into it).
    int32_t execute(OCIStmt *stmt, struct OracleBindMemory *binds, BindArraySQL *array = nullptr);
    bool bindValues(OCIStmt *stmt, BindSQL *bindSQL, struct OracleBindMemory &memory);
    bool bindArray(OCIStmt *stmt, const BindArraySQL &array, struct OracleBindMemory &memory);
    void readArrayOutcome(OCIStmt *stmt, BindArraySQL *array);
    int32_t runRowsOneByOne(BindArraySQL *array);
    // The statement of the text, prepared (m_status tells); a change is kept for its next run.
    OCIStmt *preparedStatement(const QByteArray &text);
    // After a failure before the execute.
    void dropStatement(OCIStmt *stmt);
    QByteArray bindText(const QVariant &value) const;
    bool dateOf(const QVariant &value, OCIDate *date);
    sword timestampOf(const QVariant &value, ub2 type, OCIDateTime *dt);
    void readSessionId();
    void notConnected();
    void forgetKeptStatement();

    bool m_libraryLoaded = false;
    OCIEnv *environmentHandler_ = nullptr;
    OCISession *sessionHandler = nullptr;
    OCIServer *serverHandler = nullptr;
    OCISvcCtx *serviceContextHandler_ = nullptr;
    // The session a break from another thread may reach: set once the session began, cleared under
    // m_breakLock before close() frees the handles.
    OCISvcCtx *m_breakTarget = nullptr;
    std::mutex m_breakLock;
    OCIError *errorHandler_ = nullptr;
    sword m_status = 0;
    bool m_hasPendingResult = false;
    int64_t m_version = 0;
    std::unique_ptr<char[]> m_versionStr;
    int64_t m_sessionId = 0;
    // A failure found before any library call (the connect descriptor check).
    QString m_localError;
    // The change just run with bind values and its prepared statement, run again while the same text
    // comes again and again with new values. Any other statement lets it go: a parsed cursor would
    // keep naming what it named before a schema switch.
    QByteArray m_keptText;
    OCIStmt *m_keptStatement = nullptr;
    BindArena m_bindArena;
};
