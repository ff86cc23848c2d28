#pragma once

#include "model/format/FormatContext.h"
#include "platform/StringEncoding.h"

#include <QString>
#include <cstdint>
#include <memory>

class SQLEscapeMethods;
class SQLContextStub;

struct st_SQLContextOptions
{
    uint32_t reserved : 1;
    // FormatIdentUnderSchema qualifies names without schema with the default schema.
    uint32_t qualifiesWithDefaultSchema : 1;
};

// What quoting and escaping need of a server type, even without a live link.
class SQLContext : public FormatContext
{
public:
    SQLContext() = default;
    ~SQLContext() override;
    SQLContext(const SQLContext &) = delete;
    SQLContext &operator=(const SQLContext &) = delete;

    virtual void setServerType(int32_t type) { mServiceProvider = type; }
    int32_t serverType() const override { return mServiceProvider; }
    uint64_t encoding() const { return mEncoding; }
    virtual void setEncoding(uint64_t encoding) { mEncoding = encoding; }
    bool isEnablesServerCharsetSupport() const { return m_isEnablesServerCharsetSupport; }
    void setEnablesServerCharsetSupport(bool v) { m_isEnablesServerCharsetSupport = v; }
    QString getDefaultSchema() const { return m_defaultNamespace; }
    void setDefaultSchema(const QString &schema) { m_defaultNamespace = schema; }
    SQLEscapeMethods *sqlEscapeMethods() const { return m_escapeMethods.get(); }
    const std::shared_ptr<SQLEscapeMethods> &sharedSqlEscapeMethods() const { return m_escapeMethods; }
    st_SQLContextOptions options() const { return {0, 1}; }

    QString backendCharset() const;
    QString queryCharset() const;
    QString resultCharset() const;

    QString EscStr(const QString &text) const override;
    int32_t serverVersion() const override { return version; }
    QString schemaForUnqualifiedNames() const override;
    QString stringFromBytes(const QByteArray &bytes) const override;
    QString serverValueLiteral(const QVariant &value) const override;
    // Escapes bytes into out (room for maxOutputLengthOfInputLengthOfEscXStr bytes); answers out.
    char *EscCStrLengthToStr(const char *bytes, uint64_t length, char *out) const;

    // A detached copy without a link, sharing this context's escape object.
    std::unique_ptr<SQLContextStub> copyAsSQLContext() const;

    // Read directly by many callers.
    int32_t version = 0;
    int32_t edition = 0;

protected:
    int32_t mServiceProvider = 0;
    uint64_t mEncoding = kStringEncodingISOLatin1;
    std::shared_ptr<SQLEscapeMethods> m_escapeMethods;
    bool m_isEnablesServerCharsetSupport = false;
    QString m_defaultNamespace;

    friend class SQLContextStub;
};

class SQLContextStub : public SQLContext
{
};
