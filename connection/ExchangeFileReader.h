#pragma once

// Reading a connection exchange file (".kcx") into its elements, with Qt Core and libxml2 alone: the
// document is outside input (no network, no external entities or DTDs fetched or expanded), and what
// the file holds is only read here, never acted on.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One element's attributes as written; an absent attribute is the null text.
class ExchangeAttributes
{
public:
    QString text(const char *name) const { return m_values.value(QByteArray(name)); }
    // Absent gives the empty text.
    QString value(const char *name) const
    {
        const QString t = text(name);
        return t.isNull() ? QStringLiteral("") : t;
    }
    bool isTrue(const char *name) const { return text(name) == QLatin1String("true"); }
    bool has(const char *name) const { return !text(name).isNull(); }
    void set(const QByteArray &name, const QString &value);
    const QMap<QByteArray, QString> &all() const { return m_values; }

private:
    QMap<QByteArray, QString> m_values;
};

// A "Connection" element: its attributes, its line and its "Advance" children in file order.
struct ExchangeConnectionElement
{
    ExchangeAttributes attributes;
    long line = 0;
    QList<ExchangeAttributes> advances;
};

struct ExchangeFileReading
{
    QString failure; // why nothing could be read ("file, line N: ..."); empty when read
    ExchangeAttributes root;
    QList<ExchangeConnectionElement> connections;
};

// Reads the bytes of the file named fileName (for the messages): a well-formed document whose root is
// "Connections", or a failure.
ExchangeFileReading ReadExchangeFile(const QByteArray &bytes, const QString &fileName);
