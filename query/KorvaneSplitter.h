#pragma once

// Splits a whole SQL text into trimmed, non-empty statements with the SQL analysis engine's splitter
// for the connection's dialect. On MySQL and MariaDB connections the split starts with a given
// delimiter and reports the one in force at the end, so a file split piece by piece carries it on.

#include <QString>
#include <QStringList>
#include <cstdint>

class SQLConnection;
class KSplitter;

class KorvaneSplitter
{
public:
    static constexpr uint64_t kNotFound = ~uint64_t(0);

    KorvaneSplitter(SQLConnection *connection, const QString &query, const QString &delimiter = QString());
    ~KorvaneSplitter();
    KorvaneSplitter(const KorvaneSplitter &) = delete;
    KorvaneSplitter &operator=(const KorvaneSplitter &) = delete;

    const QStringList &queries() const { return m_queries; }
    // The UTF-8 byte offset just after the last statement found (where its delimiter follows);
    // kNotFound when there was none.
    uint64_t getOffsetLastEOS() const { return m_offsetLastEOS; }
    // MySQL and MariaDB: the delimiter in force at the end of the text (";" when none was set).
    QString delimiter() const;

private:
    KSplitter *splitter = nullptr;
    QStringList m_queries;
    uint64_t m_offsetLastEOS = kNotFound;
};

// The engine's dialect code for a server type; 0 for one without a dialect.
int DialectCodeOfServerType(int32_t serverType);

// Blanks, tabs and line ends cut from both ends (QString::trimmed would take other white space too).
QString TrimBlanksAndLineEnds(const QString &text);
