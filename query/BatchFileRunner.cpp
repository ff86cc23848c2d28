/*
 * Runs a SQL script of any size on a worker thread: run() reads a block, decodes it, splits it and
 * hands the statements to runSomeQueries(), which goes through runOne() to the
 * BatchStatementRunner. What a block leaves unfinished is encoded back to bytes and put in front
 * of the next read, so a statement or character cut by a block's end is seen whole later. Stop and
 * pause are atomics polled between steps, so a statement already handed to the runner is not
 * interrupted by them. The log lists share one mutex, and the clock has its own. The closing
 * functions run a statement on a real connection and word the log.
 */
#include "query/BatchFileRunner.h"

#include "Common/ServerType.h"
#include "access/QueryLog.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "access/SQLResult.h"
#include "platform/Localized.h"
#include "query/ClientCommands.h"
#include "query/KorvaneSplitter.h"
#include "query/ScriptEncoding.h"

#include <QIODevice>
#include <QRegularExpression>
#include <chrono>
#include <thread>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// A byte-order mark at the start of the file: its length and the explicit byte order that reads the
// rest, so that later blocks (without a mark) decode in the same order. 0 and the encoding unchanged
// when there is none.
std::pair<qsizetype, uint64_t> ByteOrderOfFile(const QByteArray &first, uint64_t encoding)
{
    // A UTF-32 little-endian mark begins with these same two bytes, so this is true for it as
    // well; the encoding the caller chose decides which of the two tests counts.
    const bool le16 = first.startsWith("\xFF\xFE");
    // The length is passed because the mark holds zero bytes, at which a plain C string would end.
    const bool le32 = first.startsWith(QByteArray("\xFF\xFE\x00\x00", 4));
    if (encoding == kEncodingUTF32 || encoding == kEncodingUTF32LE) {
        if (le32)
            return {4, kEncodingUTF32LE};
        // The big-endian mark counts only when the caller left the byte order open. With
        // kEncodingUTF32LE the bytes 00 00 FE FF give {0, kEncodingUTF32LE}.
        if (encoding == kEncodingUTF32 && first.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
            return {4, kEncodingUTF32BE};
    }
    if (encoding == kEncodingUTF16 || encoding == kEncodingUTF16LE) {
        if (le16)
            return {2, kEncodingUTF16LE};
        if (encoding == kEncodingUTF16 && first.startsWith("\xFE\xFF"))
            return {2, kEncodingUTF16BE};
    }
    if (encoding == kEncodingUTF8 && first.startsWith("\xEF\xBB\xBF"))
        return {3, encoding};
    return {0, encoding};
}

} // namespace

// Answers how many bytes from the front of the block can be decoded now; run() carries the bytes
// after them over to the next block. 0 means that not even one character is complete.
qsizetype BatchFileRunner::computeLengthOfDecodablePrefix(const QByteArray &block, uint64_t encoding)
{
    if (IsUTF16Encoding(encoding) || IsUTF32Encoding(encoding)) {
        // Whole units; a UTF-16 surrogate pair cut by the block's end waits for the next block too.
        const ByteRange range = DecodableRangeOfEncoding(block, encoding);
        // The offset is counted from the start of the block, so the high byte of the last unit can
        // be looked up from it.
        qsizetype end = range.location + range.length;
        if (IsUTF16Encoding(encoding) && end >= 2) {
            const bool bigEndian = encoding == kEncodingUTF16BE;
            const auto hi = static_cast<unsigned char>(block[end - (bigEndian ? 2 : 1)]);
            // D8 to DB is the high byte of a leading surrogate, whose partner has not been read
            // yet. A little-endian block ending in 3D D8 has D8 at end - 1 and gives up those two
            // bytes; in big-endian order the same unit is D8 3D, with D8 at end - 2.
            if (hi >= 0xD8 && hi <= 0xDB)
                end -= 2;
        }
        return end;
    }
    return DecodableRangeOfEncoding(block, encoding).length;
}

QStringList BatchFileRunner::errorLogs() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_errorLogs;
}

// With continueOnError off, the first error also raises stopSignal, which the loops of run() and
// runSomeQueries() test. The line is stored before the flag is raised, so a thread that sees this
// stop finds its reason in the log.
void BatchFileRunner::logError(const QString &line)
{
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_errorLogs.append(line);
    }
    if (!continueOnError.load())
        stopSignal.store(true);
}

void BatchFileRunner::logNote(const QString &line)
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_notes.append(line);
}

QStringList BatchFileRunner::notes() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_notes;
}

// Holds the worker while pause is set and keeps that time off the clock. The answer is false
// whenever a stop is asked, paused or not, so callers use it as their test for going on.
bool BatchFileRunner::waitWhilePaused()
{
    const bool paused = pause.load();
    if (paused)
        m_clock.pause();
    // A stop must end the wait too; otherwise a paused run could not be stopped until someone
    // cleared pause.
    while (pause.load()) {
        if (stopSignal.load())
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (paused)
        m_clock.resume();
    return !stopSignal.load();
}

void BatchRunClock::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = Clock::now();
    m_paused = Clock::duration::zero();
    m_pausedAt.reset();
    m_end.reset();
}

// Only the first of several calls counts, so a repeated pause does not move the moment the pause
// began. After stop() it does nothing.
void BatchRunClock::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pausedAt && !m_end)
        m_pausedAt = Clock::now();
}

void BatchRunClock::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After stop() nothing is added: a run stopped during a pause already has its end at the
    // pause's start, and subtracting the pause again would make the time too short.
    if (m_pausedAt && !m_end)
        m_paused += Clock::now() - *m_pausedAt;
    m_pausedAt.reset();
}

// The first call fixes the end. Started at 0 s, paused at 10 s and stopped at 15 s, the run ends
// at 10 s.
void BatchRunClock::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_end)
        m_end = m_pausedAt ? *m_pausedAt : Clock::now();
}

double BatchRunClock::seconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_start)
        return 0;
    // The end wins over an open pause, and that over the current time. Start at 0 s, pause at 4 s,
    // resume at 9 s, stop at 12 s: 12 - 0 - 5 = 7 seconds. During the pause the answer stands at
    // 4.
    const Clock::time_point until = m_end ? *m_end : m_pausedAt ? *m_pausedAt : Clock::now();
    return std::chrono::duration<double>(until - *m_start - m_paused).count();
}

// Turns carried text back into bytes so that the next read can simply be appended and decoded with
// it. If the strict encoding fails, the failure is reported and the bytes come from the other
// conversion, so the run goes on.
QByteArray BatchFileRunner::encodeCarry(const QString &unfinished) const
{
    QByteArray bytes;
    if (EncodeTextStrict(unfinished, m_encoding, &bytes))
        return bytes;
    C_VerboseError("%s", "execute-batch");
    C_VerboseError("%s", "Error in split-text-file algorithm (Error no. 2)");
    return cStringFromString(unfinished, m_encoding, nullptr);
}

namespace {

// The name as the server keeps it: an unquoted part folded to upper case, a quoted one as written.
QString StoredName(const QString &written)
{
    // Group 1 is a quoted part without its quotes, group 2 an unquoted one; dots and blanks
    // between parts belong to neither. hr . "Region_Api" becomes HR.Region_Api.
    static const QRegularExpression part(QStringLiteral("\"([^\"]+)\"|([^.\\s\"]+)"));
    QStringList parts;
    for (QRegularExpressionMatchIterator it = part.globalMatch(written); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        parts << (match.capturedLength(1) ? match.captured(1) : match.captured(2).toUpper());
    }
    return parts.join(QLatin1Char('.'));
}

// The unit a CREATE or ALTER statement compiles and its name ("Package body REGION_API"), or an
// empty text.
QString CompiledUnitOfStatement(const QString &statement, bool *altered)
{
    // The two-word units stand before PACKAGE and TYPE because the first alternative that fits is
    // taken: with PACKAGE first, "PACKAGE BODY x" would yield a package named BODY.
    static const QRegularExpression head(
        QStringLiteral(
            "^\\s*(CREATE|ALTER)\\s+(?:OR\\s+REPLACE\\s+)?(?:(?:NON)?EDITIONABLE\\s+)?"
            "(?:FORCE\\s+)?(PACKAGE\\s+BODY|TYPE\\s+BODY|PACKAGE|PROCEDURE|FUNCTION|TRIGGER|TYPE|"
            "VIEW|LIBRARY|JAVA\\s+SOURCE)\\b\\s*((?:\"[^\"]+\"|[\\w$#]+)(?:\\s*\\.\\s*(?:\"[^\"]+\"|[\\w$#]+))?)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(statement);
    // *altered is not written on this path, so the caller has to initialise it.
    if (!match.hasMatch())
        return QString();
    *altered = match.captured(1).compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0;
    // Lower case and single blanks first, then a capital: "PACKAGE   BODY" becomes "Package body".
    // The unit group is a required part of the match, so there is a first character to change.
    QString unit = match.captured(2).toLower().simplified();
    unit[0] = unit[0].toUpper();
    const QString name = StoredName(match.captured(3));
    return name.isEmpty() ? unit : unit + QLatin1Char(' ') + name;
}

} // namespace

// "alter package hr.emp_api compile" gives "Package HR.EMP_API altered with compilation errors.";
// a statement that is not recognised gives "Statement created with compilation errors."
QString CompilationWarningText(const QString &statement)
{
    bool altered = false;
    const QString unit = CompiledUnitOfStatement(statement, &altered);
    // Both values go into one arg() call, which fills the places in a single pass, so a quoted
    // name containing "%2" stays as it is.
    return QStringLiteral("%1 %2 with compilation errors.")
        .arg(unit.isEmpty() ? QStringLiteral("Statement") : unit,
             altered ? QStringLiteral("altered") : QStringLiteral("created"));
}

QStringList BatchFileRunner::warningLogs() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_warningLogs;
}

void BatchFileRunner::runOne(const QString &statement, const Observer &observer)
{
    const BatchStatementAnswer answer = m_runner->runStatement(statement);
    // Numbers start at 1, and the counter moves only after logging: with 4 finished, a failure
    // here is logged as query 5.
    const uint64_t number = m_finished.load() + 1;
    if (!answer.error.isEmpty()) {
        logError(QStringLiteral("Error at query %1: %2").arg(number).arg(answer.error));
    } else if (answer.compiledWithErrors) {
        // The server took the unit but it does not compile: it is there, invalid.
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_warningLogs.append(
            QStringLiteral("Warning at query %1: %2").arg(number).arg(CompilationWarningText(statement)));
    }
    // Failed statements count as finished too. The log mutex is free again by now, so the observer
    // may call errorLogs() or warningLogs() without a deadlock.
    ++m_finished;
    if (observer.statementDone)
        observer.statementDone();
}

// Answers how many statements were run, counting refused commands but not remarks or skipped ones;
// run() sizes its next read by it. Within a piece the client commands come before the statement.
qint64 BatchFileRunner::runSomeQueries(const QStringList &statements, const Observer &observer)
{
    using oracleclient::Action;
    qint64 ran = 0;
    for (const QString &piece : statements) {
        if (stopSignal.load() || !waitWhilePaused())
            break;
        // Commands for a client's own use would only fail on the server; comments are no statement.
        const ScriptPiece taken = TakeScriptPiece(piece);
        for (const ClientCommandLine &command : taken.clientCommands) {
            if (stopSignal.load())
                break;
            const uint64_t number = m_finished.load() + 1;
            switch (command.action) {
            case Action::Remark:
                break;
            case Action::Skip:
                logNote(QStringLiteral("Skipped before query %1: client command not sent to the server: %2")
                            .arg(number)
                            .arg(command.line));
                break;
            case Action::Refuse:
                // A refused command is treated as a failed query: it takes a number, counts as
                // finished, informs the observer and stops the run when continueOnError is off.
                logError(QStringLiteral("Error at query %1: client command not run: %2: %3")
                             .arg(number)
                             .arg(command.line, command.reason));
                ++m_finished;
                ++ran;
                if (observer.statementDone)
                    observer.statementDone();
                break;
            case Action::Block:
                runOne(BlockOfExecuteLine(command.line), observer);
                ++ran;
                break;
            case Action::End:
                logNote(QStringLiteral("Ended before query %1: %2: the rest of the file is not run")
                            .arg(number)
                            .arg(command.line));
                // The count returned cannot tell run() that the script ended itself, so this flag
                // does. Returning at once also drops the statement of the same piece.
                m_endedByScript.store(true);
                return ran;
            case Action::Send: // no command: the server answers the line
                runOne(command.line, observer);
                ++ran;
                break;
            }
        }
        // The break in the command loop leaves only that loop; without this test the piece's
        // statement would still run after a stop.
        if (stopSignal.load())
            break;
        if (taken.statement.isEmpty())
            continue;
        runOne(taken.statement, observer);
        ++ran;
    }
    return ran;
}

// Both pointers are borrowed and must outlive the call. The counters, logs and flags are not reset
// here, so a stopSignal raised beforehand ends the run before its first statement.
void BatchFileRunner::run(QIODevice *file, SQLConnection *splitConnection, BatchStatementRunner *runner,
                          const Observer &observer)
{
    m_splitConnection = splitConnection;
    m_runner = runner;
    m_clock.start();
    // The clock stops with the run, however it ends.
    struct StopClock
    {
        BatchRunClock &clock;
        ~StopClock() { clock.stop(); }
    } stopClock{m_clock};
    // Progress is capped at one below this maximum, so the run itself never reports it as reached:
    // a 10,000-byte file has the maximum 10,001 and values up to 10,000.
    const qint64 maximum = file->size() + 1;
    if (observer.progressMaximum)
        observer.progressMaximum(maximum);
    if (observer.progressValue)
        observer.progressValue(0);
    file->seek(0);
    QByteArray block = file->read(kFirstReadSize);
    if (block.isEmpty())
        return;
    // The block loop decodes in an explicit byte order once the mark is read.
    const auto [markLength, encoding] = ByteOrderOfFile(block, m_encoding);
    // encodeCarry() uses this member as well, so carried bytes get the same byte order as the file
    // bytes appended to them.
    m_encoding = encoding;
    block.remove(0, markLength);
    // The mark counts as processed, which keeps the offsets in the encoding error relative to the
    // start of the file.
    m_processedBytes += static_cast<uint64_t>(markLength);

    const int serverType = m_splitConnection ? m_splitConnection->serverType() : 0;
    qint64 readSize = kFirstReadSize;
    bool moreData = true;
    QString delimiter("");
    for (;;) {
        if (stopSignal.load() || !waitWhilePaused())
            return;
        // The final block has nothing to wait for: it decodes whole, or the run says it does not.
        const qsizetype decodable =
            moreData ? computeLengthOfDecodablePrefix(block, m_encoding) : block.size();
        QString text;
        // A block that ends before its first whole character is read on with the next one.
        const bool readOn = decodable == 0 && moreData;
        if (!readOn &&
            (!DecodeTextStrict(block.constData(), decodable, m_encoding, &text) || text.isEmpty())) {
            // The block's first byte stands at this file offset: 8192 consumed and a block of 100
            // bytes give the range (8192, 8291).
            const uint64_t consumed = m_processedBytes.load();
            logError(QString::asprintf("Wrong file encoding at file offset range (%llu, %llu), execution is "
                                       "stopped.  (%lu queries has been run so far)",
                                       static_cast<unsigned long long>(consumed),
                                       static_cast<unsigned long long>(consumed + block.size() - 1),
                                       static_cast<unsigned long>(m_finished.load())));
            // Decoding failure ends the run even with continueOnError on, because the statements
            // after this point cannot be read.
            m_stoppedByEncodingError.store(true);
            return;
        }
        KorvaneSplitter splitter(m_splitConnection, text, delimiter);
        QStringList statements = readOn ? QStringList() : splitter.queries();
        QString unfinished;
        // The last statement of a block may continue in the next one, so it is held back until
        // more text has been seen. The final block holds nothing back.
        if (moreData && !readOn) {
            if (statements.isEmpty()) {
                unfinished = text;
            } else {
                // The search goes from the end because the same characters may occur earlier: in
                // "SELECT 1; SEL" the last piece "SEL" is found at 10, not at 0. Whatever follows
                // the piece is carried with it.
                const qsizetype at = text.lastIndexOf(statements.last());
                unfinished = text.mid(at < 0 ? text.size() : at);
                statements.removeLast();
            }
            if (IsMySQLFamily(serverType)) {
                // The carried text is split again, its delimiter command included, so the next
                // block must start with the delimiter in force before that text. Splitting only
                // the part ahead of it gives that one.
                if (unfinished.contains(QStringLiteral("delimiter "), Qt::CaseInsensitive))
                    delimiter = KorvaneSplitter(m_splitConnection, text.left(text.size() - unfinished.size()),
                                                delimiter)
                                    .delimiter();
                else
                    delimiter = splitter.delimiter();
            }
        }
        const qint64 ran = runSomeQueries(statements, observer);
        if (m_endedByScript.load() || stopSignal.load() || !waitWhilePaused())
            return;
        // Every pass splits the carried text anew, so a long statement read in small steps would
        // be split many times over. Doubling avoids this: 8192, 16384 and so on, reaching 64 MiB
        // after 13 doublings. More than one statement run brings the size back to 8192.
        readSize = ran > 1 ? kFirstReadSize : std::min(readSize * 2, kMaxReadSize);
        QByteArray carry = encodeCarry(unfinished);
        // The undecoded tail follows the unfinished text, as it does in the file.
        carry.append(block.mid(decodable));
        // This has to come before the next read is appended. A block of 8192 bytes with 200
        // unfinished and 1 undecoded adds 7991.
        m_processedBytes += static_cast<uint64_t>(block.size() - carry.size());
        if (!moreData)
            return;
        if (observer.progressValue)
            observer.progressValue(
                std::min<qint64>(static_cast<qint64>(m_processedBytes.load()), maximum - 1));
        const QByteArray next = file->read(readSize);
        // An empty read does not end the loop yet: the carry goes through one more pass as the
        // final block, where its last statement is run.
        if (next.isEmpty())
            moreData = false;
        else
            carry.append(next);
        block = carry;
        if (block.isEmpty())
            return;
    }
}

BatchStatementAnswer ConnectionStatementRunner::runStatement(const QString &statement)
{
    std::unique_ptr<SQLResult> result = m_connection->queryString(statement);
    BatchStatementAnswer answer;
    // An empty error text is what counts as success; the result object itself may be null and is
    // not used to judge the outcome.
    answer.error = m_connection->getLastErrorMessage();
    // Success with information: a stored unit created, but it did not compile.
    if (answer.error.isEmpty())
        answer.compiledWithErrors =
            m_connection->getLastWarningMessage().contains(QLatin1String("ORA-24344"));
    if (result)
        result->fetchIsOver(); // the rows are not read
    return answer;
}

QString messageLogString(const BatchLogInfo &info)
{
    const QString format = QStringLiteral("(yyyy-MM-dd HH:mm:ss)");
    QString log = QStringLiteral("[Execute Batch log]\n");
    log += QStringLiteral("Server: %1\nDatabase: %2\nBatch file: %3\n")
               .arg(info.serverName, info.databaseName, info.path);
    log += QStringLiteral("%1 execution started\n").arg(info.startTime.toString(format));
    const QString now = info.now.toString(format);
    // A stop request changes the wording at once, even while the last statement is still running.
    // The next test puts an error that ended the run ahead of the user's cancel.
    if (info.running && !info.stopAsked)
        log += QStringLiteral("%1 executing\n").arg(now);
    else if (!info.continueOnError && !info.errors.isEmpty())
        log += QStringLiteral("%1 error occurred, execution terminated\n").arg(now);
    else
        log +=
            QStringLiteral("%1 execution %2\n")
                .arg(now, info.stopAsked ? QStringLiteral("canceled by user") : QStringLiteral("finished"));
    log += QStringLiteral("went through %1 queries\n").arg(info.finished);
    // The localized text carries a printf-style %lu, which arg() does not fill, so the number is
    // put in by replacement.
    log += Localized(QStringLiteral("nErrorsEncountered"))
               .replace(QStringLiteral("%lu"), QString::number(info.errors.size())) +
           QStringLiteral("\n");
    if (!info.warnings.isEmpty())
        log += QStringLiteral("%1 unit(s) created with compilation errors\n").arg(info.warnings.size());
    QStringList lines = info.errors;
    // Lines are grouped as errors, warnings, then notes, not in the order they happened; the query
    // number in a line tells where it belongs.
    lines << info.warnings << info.notes;
    log += lines.join(QStringLiteral("\n"));
    return log;
}
