/*
 * Escapes text for use in SQL literals and switches a session's database or schema. EscStr passes
 * text to EscStrUsingEscCStr, which either doubles the quotes directly or goes through encoded
 * bytes, the virtual EscCStrLengthTo and back. Subclasses supply the escaping rule and the switch
 * statements, while the base keeps the scratch buffer and sends the statements. The scratch buffer
 * is shared by successive calls, so a result in it must be used before the next one.
 */
#include "access/SQLEscapeMethods.h"

#include "access/DBSocketBase.h"
#include "access/SQLContext.h"
#include "access/SQLEncoding.h"
#include "model/format/FormatIdent.h"
#include "platform/StringEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// With the default bound of 2n + 1, inputs of up to 255 bytes fit (511); 256 would need 513.
constexpr uint64_t kScratchSize = 512;
}

SQLEscapeMethods::~SQLEscapeMethods()
{
    std::free(m_buffer);
}

// The base rule changes nothing and adds no terminator, so callers have to go by the returned
// length.
uint64_t SQLEscapeMethods::EscCStrLengthTo(const char *bytes, uint64_t n, char *out)
{
    std::memcpy(out, bytes, n);
    return n;
}

const char *SQLEscapeMethods::EscCStrLengthNewLengthNewBuffer(const char *bytes, uint64_t n,
                                                              uint64_t *newLength, char **bufferToFree)
{
    *bufferToFree = nullptr;
    // Sized for the worst case before escaping, because EscCStrLengthTo does not check for room.
    const uint64_t needed = maxOutputLengthOfInputLengthOfEscXStr(n);
    char *target = nullptr;
    if (needed > m_capacity) {
        // The scratch buffer is created on the first call, which still gets a block of its own;
        // later calls that fit use the scratch.
        if (m_buffer == nullptr) {
            m_buffer = static_cast<char *>(std::malloc(kScratchSize));
            m_capacity = m_buffer ? kScratchSize : 0;
        }
        target = static_cast<char *>(std::malloc(needed));
        if (target == nullptr)
            return nullptr;
        *bufferToFree = target;
    } else {
        target = m_buffer;
    }
    *newLength = EscCStrLengthTo(bytes, n, target);
    // The caller frees *bufferToFree, which is null when the scratch was used. A scratch result is
    // valid only until the next escape or reduceMemoryUseSafely.
    return target;
}

QString SQLEscapeMethods::EscStr(const QString &text)
{
    return EscStrUsingEscCStr(text, this, m_sqlContext ? m_sqlContext->encoding() : kStringEncodingUTF8);
}

void SQLEscapeMethods::reduceMemoryUseSafely()
{
    std::free(m_buffer);
    m_buffer = nullptr;
    // The capacity must drop with the buffer: at 0 the next escape allocates again instead of
    // writing through a null pointer.
    m_capacity = 0;
}

QString SQLEscapeMethods::getQueryToSwitchDB(const QString &) const
{
    // Null means there is no such statement, which runSwitch reports as a failure on a persistent
    // connection.
    return QString();
}

QString SQLEscapeMethods::getQueryToSwitchSqlSchema(const QString &) const
{
    return QString();
}

bool SQLEscapeMethods::runSwitch(DBSocketBase *socket, const QString &statement)
{
    DBSocket *dbSocket = socket ? socket->asDBSocket() : nullptr;
    if (dbSocket == nullptr)
        return false;
    // Comes before the null test, so without a persistent connection even a server that has no
    // switch statement reports success.
    if (!dbSocket->hasPersistentConnection())
        return true; // every request stands alone: nothing to switch
    if (statement.isNull())
        return false;
    // The socket answers 0 for success.
    return socket->runQueryStr(statement) == 0;
}

bool SQLEscapeMethods::dbSocketSwitchDB(DBSocketBase *socket, const QString &name)
{
    return runSwitch(socket, getQueryToSwitchDB(name));
}

bool SQLEscapeMethods::dbSocketSwitchSqlSchema(DBSocketBase *socket, const QString &name)
{
    return runSwitch(socket, getQueryToSwitchSqlSchema(name));
}

void SQLEscapeMethods::invalidateTheContext()
{
    // Neither pointer is owned, so they are only forgotten. Afterwards EscStr falls back to UTF-8.
    m_sqlContext = nullptr;
    m_dbConnPtr = nullptr;
}

uint64_t OracleEscapeMethods::EscCStrLengthTo(const char *bytes, uint64_t n, char *out)
{
    uint64_t o = 0;
    for (uint64_t i = 0; i < n; ++i) {
        out[o++] = bytes[i];
        // The seven bytes of O'Brien become the eight of O''Brien. Input made only of quotes gives
        // 2n bytes, and the NUL then takes the last place of the 2n + 1 bound.
        if (bytes[i] == '\'')
            out[o++] = '\'';
    }
    out[o] = '\0';
    return o;
}

QString OracleEscapeMethods::getQueryToSwitchDB(const QString &name) const
{
    // An empty name yields no statement, so the switch fails on a persistent connection rather
    // than sending an empty identifier.
    if (name.isEmpty())
        return QString();
    // Without a bound context still quote as Oracle does: the name must never become SQL text.
    QString quoted = sqlContext() ? FormatIdent0(name, sqlContext())
                                  : QLatin1Char('"') +
                                        QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                                        QLatin1Char('"');
    return QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA = %1").arg(quoted);
}

namespace {
// Whether the text's bytes in the encoding read back as the same text: UTF-8 without surrogates (a
// lone one would not), ISO Latin 1 below U+0100.
bool ReadsBackUnchanged(const QString &text, uint64_t encoding)
{
    // Other encodings answer false and take the route through bytes, where characters they cannot
    // hold are replaced.
    if (encoding == kStringEncodingUTF8)
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    if (encoding == kStringEncodingISOLatin1)
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    return false;
}
} // namespace

QString EscStrUsingEscCStr(const QString &text, SQLEscapeMethods *methods, uint64_t encoding)
{
    if (text.isNull() || methods == nullptr)
        return QString("");
    // The common case without a copy into bytes and back, nor one when there is no quote to double.
    if (!text.isEmpty() && methods->doublesSingleQuotesOnly() && ReadsBackUnchanged(text, encoding)) {
        if (!text.contains(QLatin1Char('\'')))
            return text;
        // replace works in place, so it needs a copy; text belongs to the caller.
        QString doubled = text;
        return doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    }
    uint64_t length = 0;
    const QByteArray bytes = cStringFromString(text, encoding, &length);
    uint64_t newLength = 0;
    char *toFree = nullptr;
    const char *escaped =
        methods->EscCStrLengthNewLengthNewBuffer(bytes.constData(), length, &newLength, &toFree);
    // The text is decoded before the free below, since escaped may point into that very block. A
    // failed allocation gives the fallback text.
    QString result = escaped ? stringFromCString(escaped, newLength, encoding) : QString("");
    std::free(toFree);
    return result;
}
