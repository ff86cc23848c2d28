/*
 * Answers quoting, charset and literal questions from the stored server type, encoding and escape
 * object. Backend, query and result charset all come from one lookup on the same encoding. Copies
 * share the escape object, so it can outlive the context it points back to.
 */
#include "access/SQLContext.h"

#include "access/FileObject.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"

SQLContext::~SQLContext()
{
    // A stub sharing the object may die first; the comparison keeps it from cutting the link to
    // another, still living context.
    if (m_escapeMethods && m_escapeMethods->sqlContext() == this)
        m_escapeMethods->invalidateTheContext();
    m_escapeMethods.reset();
}

QString SQLContext::backendCharset() const
{
    return SQLEncoding::charsetForStringEncodingInSqlContext(mEncoding, this);
}

QString SQLContext::queryCharset() const
{
    return SQLEncoding::charsetForStringEncodingInSqlContext(mEncoding, this);
}

QString SQLContext::resultCharset() const
{
    return SQLEncoding::charsetForStringEncodingInSqlContext(mEncoding, this);
}

QString SQLContext::EscStr(const QString &text) const
{
    return EscStrUsingEscCStr(text, m_escapeMethods.get(), mEncoding);
}

QString SQLContext::schemaForUnqualifiedNames() const
{
    // options() answers {0, 1}, so the default schema is what comes back here.
    return options().qualifiesWithDefaultSchema ? getDefaultSchema() : QString();
}

QString SQLContext::stringFromBytes(const QByteArray &bytes) const
{
    return stringFromCString(bytes.constData(), static_cast<uint64_t>(bytes.size()), mEncoding);
}

QString SQLContext::serverValueLiteral(const QVariant &value) const
{
    // Type 3 with exactly a FileObject gives a literal; anything else gives a null string.
    if (mServiceProvider == 3 && value.metaType() == QMetaType::fromType<FileObject>())
        return value.value<FileObject>().insertString();
    return QString();
}

char *SQLContext::EscCStrLengthToStr(const char *bytes, uint64_t length, char *out) const
{
    // Without an escape object, out comes back unwritten.
    if (m_escapeMethods)
        m_escapeMethods->EscCStrLengthTo(bytes, length, out);
    return out;
}

std::unique_ptr<SQLContextStub> SQLContext::copyAsSQLContext() const
{
    auto stub = std::make_unique<SQLContextStub>();
    stub->m_isEnablesServerCharsetSupport = m_isEnablesServerCharsetSupport;
    stub->m_defaultNamespace = m_defaultNamespace;
    stub->mEncoding = mEncoding;
    stub->setServerType(mServiceProvider);
    stub->version = version;
    stub->m_escapeMethods = m_escapeMethods;
    return stub;
}
