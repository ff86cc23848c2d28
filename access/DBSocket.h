#pragma once

// The interfaces every driver socket and driver result implements. A connection never talks to a
// client library or a tunnel directly: it owns one socket (a DBSocketBase that also implements
// DBSocket) and reads rows through DBResult objects.

#include "access/tabu_table.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class SQLDatasetField;
class BindSQL;
class BindArraySQL;

// Status of a finished statement (the class BasicResultInfo is the immutable snapshot of it).
class BasicResultInfoProtocol
{
public:
    virtual ~BasicResultInfoProtocol() = default;
    virtual bool hasABadState() const = 0;
    virtual uint64_t getAffectedRows() const = 0;
    virtual uint64_t getWarningCount() const = 0;
    virtual QVariant getInsertId() const = 0;
    virtual QString getErrorMessage() const = 0;
    virtual QString getQueryInfo() const = 0;
};

// One statement's rows on the driver side. Valid until the next statement runs on the same socket.
class DBResult : public BasicResultInfoProtocol
{
public:
    virtual uint64_t encoding() const = 0;
    virtual bool hasTableBody() const = 0;
    virtual void setRecoversSourceTablesOfFields(bool recovers) = 0;
    virtual bool supportDoNotFetchBLOB() const = 0;
    virtual void setDoNotFetchBLOB() = 0;
    // Large text values come as their beginning and their length (PartialText) instead of whole.
    virtual void setLargeTextAsBeginning() {}
    virtual bool supportCursor() const = 0;
    virtual void setCursorOffset(uint64_t offset, uint64_t limit) = 0;
    virtual uint64_t numberOfColumns() const = 0;
    virtual uint64_t numberOfRowsInTotal() const = 0;
    // Appends at most maxCount rows to table (column count == numberOfColumns); answers how many, 0 at
    // the end. The error variant sets *error to 1 when fetching failed.
    virtual uint64_t fetchRowsMaxCount(tabu_table *table, uint64_t maxCount) = 0;
    virtual uint64_t fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error) = 0;
    // Why the fetches ended before the last row: empty while every fetch succeeded. Kept by the result
    // itself, so that another statement's message cannot replace or clear it.
    virtual QString fetchErrorMessage() const = 0;
    // One field per column, owned by the caller.
    virtual QList<SQLDatasetField> newFetchFields() = 0;
    virtual uint64_t fetchNumberOfSourceTables() = 0;
    // Frees the driver's statement; later fetches append nothing.
    virtual void invalidateThisResult() = 0;
};

class DBNoticeReceiver
{
public:
    virtual ~DBNoticeReceiver() = default;
    virtual void postNotice(const QString &notice, const QString &extraInfoString) = 0;
};

// Banner and version information; every answer may be an invalid QVariant (none).
class BasicSocketInfo
{
public:
    virtual ~BasicSocketInfo() = default;
    virtual QVariant getServerVersion() { return {}; }
    virtual QVariant getServerEdition() { return {}; }
    virtual QVariant getSimplifiedServerVersion() { return QVariant(0); }
    virtual QVariant getServerInfo() { return {}; }
    virtual QVariant getClientVersion() { return {}; }
    virtual QVariant getClientInfo() { return {}; }
    virtual QVariant getProtocolVersion() { return {}; }
    virtual QVariant getHostInfo() { return {}; }
    virtual QVariant getSSLCipher() { return {}; }
};

// What a concrete socket adds to DBSocketBase. A concrete socket derives from both:
//   class OracleAPISocket : public DBSocketBase, public DBSocket
class DBSocket : public BasicSocketInfo
{
public:
    virtual bool connect() = 0;
    // Ends the session. The owner drops its reference right after; no separate release follows.
    virtual void close() = 0;
    virtual int32_t errorNo() = 0;
    virtual bool hasPersistentConnection() = 0;
    virtual bool isSwitchDBAfterConnect() = 0;
    virtual bool ping() = 0;
    // Bytes in the socket's encoding. Sockets take lockSocket() only around the server round trip.
    virtual int32_t runQuery(const char *query, uint64_t length) = 0;
    virtual std::shared_ptr<DBResult> grabPendingDbResult() = 0;
    virtual bool hasMoreResult() = 0;
    virtual bool readNextResult() = 0;
    virtual QVariant lookupBackendPid() = 0;
    // The driver's latest message: the empty text when the last call succeeded.
    virtual QString getLastErrorMessage() = 0;
    virtual bool requireForceClose(int64_t timeout)
    {
        (void)timeout;
        return false;
    }

    // Bind statements: the connection calls runQueryBindSQL only when this answers true.
    virtual bool implementsRunQueryBindSQL() const { return false; }
    virtual int32_t runQueryBindSQL(BindSQL *bindSQL)
    {
        (void)bindSQL;
        return -1;
    }
    // Array statements: the rows of a bind statement in one execute, the outcome into the array. The
    // connection calls runQueryBindArray only for rows this accepts, and otherwise runs them one by one.
    virtual bool acceptsBindArray(const BindArraySQL &array) const
    {
        (void)array;
        return false;
    }
    virtual int32_t runQueryBindArray(BindArraySQL *array)
    {
        (void)array;
        return -1;
    }
    // Reads a server file (Oracle BFILE). Sockets without it do nothing and answer false.
    virtual bool getFileData(const QString &fileName, const QString &directory, bool *outExists,
                             QByteArray *outData)
    {
        (void)fileName, (void)directory, (void)outExists, (void)outData;
        return false;
    }
};

class BasicResultInfo;
class DBSocketAddress;

// The protocol DBSocketBase: what a connection and an escape object ask of any socket.
class DBSocketBaseProtocol
{
public:
    virtual ~DBSocketBaseProtocol() = default;
    virtual int32_t runQueryStr(const QString &query) = 0;
    virtual std::shared_ptr<BasicResultInfo> latestResultInfo() const = 0;
    virtual bool switchDB(const QString &name) = 0;
    virtual bool switchSqlSchema(const QString &name) = 0;
    virtual bool shouldHandleNoticeMessages() const = 0;
    virtual bool setNoticeReceiver(DBNoticeReceiver *receiver) = 0;
};
