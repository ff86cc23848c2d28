#pragma once

#include <QString>
#include <cstdint>

class SQLContext;
class DBSocketBase;

// Escapes string literals for one connection's server and builds the statements that switch the
// session's schema. One object per connection, shared with its socket and detached context copies;
// its scratch buffer is not locked (one thread at a time).
class SQLEscapeMethods
{
public:
    SQLEscapeMethods() = default;
    virtual ~SQLEscapeMethods();
    SQLEscapeMethods(const SQLEscapeMethods &) = delete;
    SQLEscapeMethods &operator=(const SQLEscapeMethods &) = delete;

    virtual uint64_t maxOutputLengthOfInputLengthOfEscXStr(uint64_t n) const { return 2 * n + 1; }
    // Writes the escaped bytes to out (room for maxOutputLength... bytes); answers the output length.
    virtual uint64_t EscCStrLengthTo(const char *bytes, uint64_t n, char *out);
    // True when EscCStrLengthTo only writes every single quote twice: such text is escaped without
    // its bytes where the encoding reads them back unchanged (EscStrUsingEscCStr).
    virtual bool doublesSingleQuotesOnly() const { return false; }
    // Escapes into the scratch buffer when it fits, else into a new buffer handed out through
    // *bufferToFree. Answers the escaped bytes, or null when no memory was to be had.
    const char *EscCStrLengthNewLengthNewBuffer(const char *bytes, uint64_t n, uint64_t *newLength,
                                                char **bufferToFree);
    QString EscStr(const QString &text);
    void reduceMemoryUseSafely();

    virtual bool isDatabaseEquivalentToSqlSchema() const { return false; }
    virtual QString getQueryToSwitchDB(const QString &name) const;
    virtual QString getQueryToSwitchSqlSchema(const QString &name) const;
    bool dbSocketSwitchDB(DBSocketBase *socket, const QString &name);
    bool dbSocketSwitchSqlSchema(DBSocketBase *socket, const QString &name);

    SQLContext *sqlContext() const { return m_sqlContext; }
    void setBindedSqlContext(SQLContext *context) { m_sqlContext = context; }
    void setAPIDbConn(void *connection) { m_dbConnPtr = connection; }
    void *apiDbConn() const { return m_dbConnPtr; }
    void invalidateTheContext();

    uint64_t scratchCapacity() const { return m_capacity; }

private:
    bool runSwitch(DBSocketBase *socket, const QString &statement);

    SQLContext *m_sqlContext = nullptr;
    void *m_dbConnPtr = nullptr;
    char *m_buffer = nullptr;
    uint64_t m_capacity = 0;
};

class OracleEscapeMethods : public SQLEscapeMethods
{
public:
    // Every single quote written twice; the output ends with a NUL not counted in the answer.
    uint64_t EscCStrLengthTo(const char *bytes, uint64_t n, char *out) override;
    bool doublesSingleQuotesOnly() const override { return true; }
    bool isDatabaseEquivalentToSqlSchema() const override { return true; }
    QString getQueryToSwitchDB(const QString &name) const override;
    QString getQueryToSwitchSqlSchema(const QString &name) const override { return getQueryToSwitchDB(name); }
};

// Escapes text through an escape object in the encoding; empty text without text or object.
QString EscStrUsingEscCStr(const QString &text, SQLEscapeMethods *methods, uint64_t encoding);
