#pragma once

// The block loop of the Execute SQL File window, without widgets: reads a SQL file of any size in
// blocks (8 KiB, doubling up to 64 MiB while a block yields at most one statement), decodes each block
// in the file's encoding, splits it with KorvaneSplitter, carries the unfinished last statement (and on
// MySQL the delimiter) to the next block, runs the statements through a BatchStatementRunner and
// keeps the counters and the error lines. The window drives it on a worker thread and shows it.
//
// Threads: run() on the worker; the flags are atomics any thread may set; errorLogs is guarded;
// the observer's calls come from the worker thread.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class QIODevice;
class SQLConnection;

// The time a run has run: from its start to its end, without the time it stood paused. Any thread.
class BatchRunClock
{
public:
    void start();
    void pause();
    void resume();
    void stop();
    double seconds() const;

private:
    using Clock = std::chrono::steady_clock;
    mutable std::mutex m_mutex;
    std::optional<Clock::time_point> m_start, m_pausedAt, m_end;
    Clock::duration m_paused{};
};

// The server's answer to one statement: its error text, empty on success; a success may come with
// compilation errors (a stored unit created invalid).
struct BatchStatementAnswer
{
    QString error;
    bool compiledWithErrors = false;
};

// Runs one statement.
class BatchStatementRunner
{
public:
    virtual ~BatchStatementRunner() = default;
    virtual BatchStatementAnswer runStatement(const QString &statement) = 0;
};

// Runs each statement on a connection: its error text, and a unit created invalid (ORA-24344) as
// compiled with errors; the rows of a query are not read.
class ConnectionStatementRunner : public BatchStatementRunner
{
public:
    explicit ConnectionStatementRunner(SQLConnection *connection) : m_connection(connection) {}
    BatchStatementAnswer runStatement(const QString &statement) override;

private:
    SQLConnection *m_connection;
};

// The log's text for a statement that compiled with errors ("Package body REGION_API created with
// compilation errors."), as a command-line client words it, with the unit's name.
QString CompilationWarningText(const QString &statement);

class BatchFileRunner
{
public:
    static constexpr qint64 kFirstReadSize = 8192;
    static constexpr qint64 kMaxReadSize = 64 * 1024 * 1024;

    struct Observer
    {
        std::function<void(qint64)> progressMaximum;
        std::function<void(qint64)> progressValue;
        std::function<void()> statementDone; // after each statement: the window shows the log
    };

    explicit BatchFileRunner(uint64_t encoding) : m_encoding(encoding) {}

    // The whole run over an open file; returns when the file ended, a stop was asked, an error stopped
    // the run or a block did not decode. splitConnection answers the server type and dialect of the
    // split (it need not be connected); runner runs the statements.
    void run(QIODevice *file, SQLConnection *splitConnection, BatchStatementRunner *runner,
             const Observer &observer = {});

    // The decodable length of a block (step by step in the .cpp).
    static qsizetype computeLengthOfDecodablePrefix(const QByteArray &block, uint64_t encoding);

    // Flags (any thread).
    std::atomic<bool> stopSignal{false};
    std::atomic<bool> pause{false};
    std::atomic<bool> continueOnError{true};

    // Counters and the log.
    uint64_t numberOfFinishedQuery() const { return m_finished.load(); }
    uint64_t processedBytes() const { return m_processedBytes.load(); }
    bool stoppedByEncodingError() const { return m_stoppedByEncodingError.load(); }
    QStringList errorLogs() const;
    // The statements that succeeded with compilation errors, one line each.
    QStringList warningLogs() const;
    void logError(const QString &line);
    // An EXIT or QUIT of the script ended the run.
    bool endedByScript() const { return m_endedByScript.load(); }
    // What the run skipped on purpose (client commands), in order.
    QStringList notes() const;
    // Seconds the run has run; fixed once it ended.
    double elapsedSeconds() const { return m_clock.seconds(); }

private:
    qint64 runSomeQueries(const QStringList &statements, const Observer &observer);
    void runOne(const QString &statement, const Observer &observer);
    // Waits while paused (polling every 10 ms); false when a stop ends the wait.
    bool waitWhilePaused();
    QByteArray encodeCarry(const QString &unfinished) const;
    void logNote(const QString &line);

    SQLConnection *m_splitConnection = nullptr;
    BatchStatementRunner *m_runner = nullptr;
    uint64_t m_encoding;
    std::atomic<uint64_t> m_finished{0};
    std::atomic<uint64_t> m_processedBytes{0};
    std::atomic<bool> m_stoppedByEncodingError{false};
    std::atomic<bool> m_endedByScript{false};
    mutable std::mutex m_logMutex;
    QStringList m_errorLogs;
    QStringList m_warningLogs;
    QStringList m_notes;
    BatchRunClock m_clock;
};

// The message log of a run (the window's log tab).
struct BatchLogInfo
{
    QString serverName;
    QString databaseName;
    QString path;
    QDateTime startTime;
    QDateTime now;
    bool running = false;
    bool stopAsked = false;
    bool continueOnError = true;
    uint64_t finished = 0;
    QStringList errors;
    QStringList warnings;
    QStringList notes;
};
QString messageLogString(const BatchLogInfo &info);
