#pragma once

// A statement with bind variables on its way to the driver socket: the statement and, per bind position
// (:1, :2, ...), a value, the client library's data type code and a national-character flag.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

// An output variable: a zeroed buffer the driver fills during execution (type 5: a NUL-terminated text
// in the connection's encoding).
class BindOutputObject
{
public:
    explicit BindOutputObject(uint64_t length);
    BindOutputObject(const BindOutputObject &) = delete;
    BindOutputObject &operator=(const BindOutputObject &) = delete;

    char *pointer() { return m_ptr.data(); }
    const char *pointer() const { return m_ptr.data(); }
    uint64_t length() const { return m_ptrlen; }

private:
    std::vector<char> m_ptr;
    uint64_t m_ptrlen;
};

// Values are QString, QByteArray, QDateTime, FileObject, the null value (KNullValue) or a
// BindOutputObject* (owned by the caller, valid until the statement has run).
class BindSQL
{
public:
    BindSQL(const QString &query, const QVariantList &values, const QList<int> &types,
            const QList<bool> &nchars);
    // The bytes are not copied: the caller keeps them valid until the statement has run.
    BindSQL(const char *cquery, uint32_t length, const QVariantList &values, const QList<int> &types,
            const QList<bool> &nchars);

    QString query; // none (null) when the statement was given as bytes
    QVariantList values;
    QList<int> types;
    QList<bool> nchars;
    bool usecquery = false;
    const char *cquery = nullptr;
    uint32_t cquerylen = 0;
};

Q_DECLARE_METATYPE(BindOutputObject *)
