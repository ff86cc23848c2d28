#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

// The beginning of a text value too large to hold whole (a large CLOB fetched for a grid), with the
// whole value's length in characters. The whole value is read from the server when it is needed.
class PartialText
{
public:
    PartialText() = default;
    PartialText(const QString &beginning, int64_t length) : m_beginning(beginning), m_length(length) {}

    const QString &beginning() const { return m_beginning; }
    int64_t length() const { return m_length; }

    bool operator==(const PartialText &o) const
    {
        return m_length == o.m_length && m_beginning == o.m_beginning;
    }

    // The raw form a driver stores it in: a head no UTF-8 text begins with (0xFF never occurs in
    // UTF-8), the length, then the beginning's bytes.
    static QByteArray rawForm(const char *beginning, size_t bytes, uint64_t length);
    // The beginning's bytes and the length of a raw form; false for any other value.
    static bool fromRawForm(const char *raw, uint64_t rawLength, const char **beginning, uint64_t *bytes,
                            uint64_t *length);

private:
    QString m_beginning;
    int64_t m_length = 0;
};

Q_DECLARE_METATYPE(PartialText)

// True when the value is a PartialText.
inline bool IsPartialText(const QVariant &value)
{
    return value.userType() == qMetaTypeId<PartialText>();
}
