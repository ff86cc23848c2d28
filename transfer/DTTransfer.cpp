#include "transfer/DTTransfer.h"

#include "Common/ServerType.h"
#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "model/ModelConnection.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"
#include "platform/Task.h"
#include "transfer/DTErrorRules.h"
#include "transfer/DTProcesses.h"
#include "transfer/DTRowArray.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <chrono>
#include <thread>

const char *const sqlDelimiter = ";";
const char *const plsqlDelimiter = "\n/\n";

namespace {

constexpr int64_t kDefaultBufferLimit = 0x100000;
// A statement is named in the log by this many characters at most.
constexpr int kLoggedStatementLength = 1024;

const QString kFileHeader = QStringLiteral(
    "/*\n Korvane %1 %2\n\n Source Server         : %3\n%4 Source Server Version : %5\n%6%7%8\n%9"
    " Target Server Version : %10\n File Encoding         : %11\n\n Date: %12\n*/\n\n");

std::shared_ptr<SQLConnection> NewOwnConnection()
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(NewConnectionForServerType(0));
    if (connection)
        connection->doNotLogsQuery();
    return connection;
}

// The own connection takes the settings of the given one; an Oracle schema comes from the profile.
void TakeConnectionSettings(std::shared_ptr<SQLConnection> &own, SQLConnectionBase *given,
                            const QString &schema, const char *side)
{
    auto *settings = dynamic_cast<SQLConnection *>(given);
    if (!settings || !own) {
        SystemLog(QStringLiteral("DT: %1 connection is not set probably!").arg(QLatin1String(side)));
        own.reset();
        return;
    }
    CopyConnectionConfig(own.get(), settings);
    if (own->serverType() == kServerTypeOracle)
        own->setDefaultSchema(schema);
}

} // namespace

QString InComment(const QString &name)
{
    // Control characters and line separators are written as escapes, so that no name ends a "--"
    // line, and "*/" is broken, so that none ends the header's block comment.
    QString safe = EscapedControlCharacters(name);
    return safe.replace(QLatin1String("*/"), QLatin1String("* /"));
}

QString FormatMsgLine(const QString &text)
{
    if (text.isEmpty())
        return text;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    return text.left(end) + QLatin1Char('\n');
}

// What one run holds: the file being written and the bookmark being accessed.
struct DTTransfer::Run
{
    std::unique_ptr<QSaveFile> file;
    // The file's text waiting for its write, and the rows it carries: they count as transferred once
    // written.
    QByteArray pending;
    uint64_t pendingRows = 0;
    std::optional<SecurityScopedBookmark> bookmark;
    QString path;
    bool reachedEnd = false;
    bool sourcePingSuspended = false;
    bool targetPingSuspended = false;
};

DTTransfer::DTTransfer(const TAdmDataTransferProfilePtr &profile,
                       const std::shared_ptr<SQLConnectionBase> &sourceConnection,
                       const std::shared_ptr<SQLConnectionBase> &targetConnection, bool isCallFromDump)
    : m_profile(profile), m_sourceConnection(NewOwnConnection()), m_targetConnection(NewOwnConnection()),
      m_isCallFromDump(isCallFromDump)
{
    TakeConnectionSettings(m_sourceConnection, sourceConnection.get(), m_profile->sourceDatabaseName(),
                           "source");
    if (m_profile->isToServer()) {
        TakeConnectionSettings(m_targetConnection, targetConnection.get(), m_profile->toServerDatabaseName(),
                               "target");
    } else if (m_profile->isToFile() && m_sourceConnection && m_targetConnection) {
        // Never opened: it tells the server type, version and encoding the file is written for.
        CopyConnectionConfig(m_targetConnection.get(), m_sourceConnection.get());
        if (!m_profile->toFileSameAsSource()) {
            m_targetConnection->setServerType(int32_t(m_profile->toFileServerType()));
            m_targetConnection->version = int32_t(m_profile->toFileServerVersion());
        }
        m_targetConnection->setEncoding(m_profile->toFileEncoding());
    } else if (m_sourceConnection && m_targetConnection) {
        // Nowhere: the items are still built for the source's own server type.
        CopyConnectionConfig(m_targetConnection.get(), m_sourceConnection.get());
    }
    m_data.reset(kDefaultBufferLimit);
}

DTTransfer::~DTTransfer()
{
    if (m_sourceConnection && m_sourceConnection->isConnected())
        m_sourceConnection->disconnect();
    if (m_profile->isToServer() && m_targetConnection && m_targetConnection->isConnected())
        m_targetConnection->disconnect();
}

void DTTransfer::setProgressIndicator(QProgressBar *bar)
{
    m_progressIndicator = bar;
}

void DTTransfer::setProgressTextField(QLabel *label)
{
    m_progressTextField = label;
}

QProgressBar *DTTransfer::progressIndicator() const
{
    return m_progressIndicator;
}

QLabel *DTTransfer::progressTextField() const
{
    return m_progressTextField;
}

void DTTransfer::Cancel()
{
    bool already = false;
    bool breaksTarget = false;
    {
        std::lock_guard lock(m_arrayLock);
        already = m_cancel.exchange(true);
        breaksTarget = !m_inRowArray;
    }
    m_data.wake();
    if (already || !m_running)
        return;
    // A statement the server holds keeps the run until it ends: the break ends it now. A row array
    // finishes instead, and no other starts.
    for (const std::shared_ptr<SQLConnection> &connection : {m_sourceConnection, m_targetConnection})
        if (connection && connection->isConnected() && (connection != m_targetConnection || breaksTarget))
            connection->stopQuery();
    logMessage(QStringLiteral("Stopping..."));
}

bool DTTransfer::isOutputToServer() const
{
    return m_profile->isToServer();
}

bool DTTransfer::isOutputToFile() const
{
    return !m_profile->isToServer() && m_profile->isToFile();
}

QStringList DTTransfer::logLines() const
{
    std::lock_guard lock(m_logLock);
    return m_logLines;
}

void DTTransfer::changeBar(const std::function<void(QProgressBar &)> &change, bool wait) const
{
    if (!m_progressIndicator)
        return;
    QPointer<QProgressBar> bar = m_progressIndicator;
    const auto apply = [bar, change] {
        if (bar)
            change(*bar);
    };
    if (wait)
        RunOnMainThreadAndWait(apply);
    else
        RunOnMainThread(apply);
}

void DTTransfer::showText(const QString &text) const
{
    if (!m_progressTextField)
        return;
    QPointer<QLabel> label = m_progressTextField;
    RunOnMainThread([label, text] {
        if (label)
            label->setText(text);
    });
}

bool DTTransfer::shouldContinue() const
{
    while (m_pause && !m_cancel)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !m_cancel;
}

void DTTransfer::appendLogLine(const QString &line)
{
    {
        std::lock_guard lock(m_logLock);
        m_logLines.append(line);
    }
    if (m_showMessage) {
        const auto show = m_showMessage;
        RunOnMainThreadAndWait([show, line] { show(line); });
    }
    if (m_fileLog) {
        const QByteArray text = QStringLiteral("[%1] %2")
                                    .arg(QLocale::system().toString(QDateTime::currentDateTime()), line)
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), m_fileLog);
    }
}

void DTTransfer::logMessage(const QString &text)
{
    showText(text);
    // A message is one line: a name holding a line break writes it as an escape, never a line of its own.
    const QString line = FormatMsgLine(text);
    appendLogLine(QStringLiteral("[Msg] %1 %2")
                      .arg(m_msgPrefix, line.isEmpty()
                                            ? line
                                            : EscapedControlCharacters(line.chopped(1)) + QLatin1Char('\n')));
}

void DTTransfer::logStepError(const QString &step, const QString &error)
{
    logError(QStringLiteral("%1:\n%2").arg(EscapedControlCharacters(step), error));
}

void DTTransfer::logError(const QString &text)
{
    logError(text, !m_profile->isContinueOnError());
}

void DTTransfer::logError(const QString &text, bool stops)
{
    if (stops)
        m_cancel = true;
    ++m_numErrors;
    const QString line = QStringLiteral("[Err] %1 %2").arg(m_msgPrefix, FormatMsgLine(text));
    SystemLog(line.trimmed());
    if (stops && m_isCallFromDump) {
        // A dump that stops on errors tells the user in an alert on its progress window; the log
        // keeps the line as well.
        {
            std::lock_guard lock(m_logLock);
            m_logLines.append(line);
        }
        showAlert(text);
        return;
    }
    showText(text);
    appendLogLine(line);
}

void DTTransfer::showAlert(const QString &text)
{
    QPointer<QProgressBar> bar = m_progressIndicator;
    // The alert of a dump names what failed and where its file stands, the server's words after.
    const QString message = LocalizedWithArguments(QStringLiteral("dumpfailed"), {dumpedWhat()});
    const QString details = text.trimmed() + QStringLiteral("\n\n") + fileFate();
    RunOnMainThreadAndWait([bar, message, details] {
        QMessageBox box(bar ? bar->window() : nullptr);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(Localized(QStringLiteral("error")));
        SetPlainAlertTexts(box, message, details);
        box.setDefaultButton(box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole));
        // A sheet on the dump's window, waited for: the engine goes on once it is read.
        MakeSheet(&box);
        RunModal(&box);
    });
}

QString DTTransfer::dumpedWhat() const
{
    if (m_sourceProcess && m_objectIndex < m_sourceProcess->numberOfObjects()) {
        const QString object = m_sourceProcess->objectTitle(m_objectIndex);
        if (!object.isEmpty())
            return object;
    }
    if (m_profile->isSelectAllTables())
        return QStringLiteral("schema %1").arg(m_profile->sourceDatabaseName());
    QStringList tables;
    for (const NonFlattenPath &path : m_profile->sourceTables())
        tables << path.lastPathComponent();
    return (tables.size() == 1 ? QStringLiteral("table %1") : QStringLiteral("tables %1"))
        .arg(tables.join(QStringLiteral(", ")));
}

QString DTTransfer::targetFilePath() const
{
    if (m_profile->toFileSSB())
        return m_profile->toFileSSB()->url().toLocalFile();
    QString path = m_profile->toFilePath();
    if (path.startsWith(QLatin1Char('~')))
        path = QDir::homePath() + path.mid(1);
    return path;
}

QString DTTransfer::fileFate() const
{
    const QString path = targetFilePath();
    // A file made empty for the run is no previous file: it goes with the run.
    const bool previous = QFileInfo::exists(path) && !(m_targetFileMadeForRun && QFileInfo(path).size() == 0);
    return LocalizedWithArguments(previous ? QStringLiteral("dumpfilekept") : QStringLiteral("dumpnofile"),
                                  {path});
}

void DTTransfer::logEndOfDump(bool written)
{
    if (written) {
        logMessage(QStringLiteral("%1: %2").arg(
            Localized(QStringLiteral("datatransferfinished")),
            LocalizedWithArguments(QStringLiteral("dumpwritten"), {targetFilePath()})));
        return;
    }
    const bool stopped = m_cancel && m_numErrors == 0;
    logMessage(QStringLiteral("%1: %2").arg(
        Localized(stopped ? QStringLiteral("datatransferstopped") : QStringLiteral("datatransferfailed")),
        fileFate()));
}

bool DTTransfer::checkErrorForConnection(SQLConnection *connection, const QString &message)
{
    if (connection != m_sourceConnection.get() && connection != m_targetConnection.get())
        return false;
    return checkError(connection, message, connection->getLastErrorMessage(),
                      connection->getLastErrorNumber());
}

bool DTTransfer::checkError(SQLConnection *connection, const QString &message, const QString &error,
                            int32_t number)
{
    if (connection == m_targetConnection.get() &&
        IsMissingObjectDropError(connection->serverType(), connection->version, number, error, message))
        return false;
    if (error.isEmpty())
        return true;
    // The break a Stop sends ends the running statement with 1013: that is the stop, not an error.
    if (number == 1013 && m_cancel)
        return false;
    if (!m_profile->isContinueOnError() && m_profile->isUseTransaction() &&
        message.contains(QLatin1String("INSERT INTO"), Qt::CaseInsensitive)) {
        // The rows before the failing one stay on the target.
        if (connection->serverType() == kServerTypeOracle) {
            connection->queryString(QStringLiteral("COMMIT"));
            if (connection == m_targetConnection.get() && connection->getLastErrorMessage().isEmpty())
                commitRows();
            if (!connection->isAutoCommit())
                connection->setAutoCommit(true);
        } else {
            connection->queryString(QStringLiteral("COMMIT;"));
        }
        logMessage(QStringLiteral("End transaction on target server"));
    }
    const bool cancelledBefore = m_cancel;
    logStepError(message, error);
    SystemLog(QStringLiteral("Error:[%1][%2]").arg(number).arg(error));
    if (number == 1577) {
        // This error is reported but neither counted nor stopping; a Stop pressed before stays.
        --m_numErrors;
        if (!cancelledBefore)
            m_cancel = false;
    }
    return false;
}

void DTTransfer::addData(DTData data)
{
    queueFileRows();
    m_data.add(std::move(data));
}

QString &DTTransfer::beginFileRow(const std::optional<QString> &message)
{
    if (message)
        queueFileRows();
    return m_fileRows.beginRow(message);
}

void DTTransfer::endFileRow(bool written)
{
    m_fileRows.endRow(written);
    // A batch never holds more than the budget left: with none left each row is an item, as before.
    const uint64_t bytes = m_fileRows.bytes();
    if (bytes >= DTRowBatch::kFullBytes || int64_t(bytes) > m_data.remaining())
        queueFileRows();
}

void DTTransfer::queueFileRows()
{
    if (!m_fileRows.isEmpty())
        m_data.add(m_fileRows.take());
}

void DTTransfer::noteLeftOut(const QString &object, const QString &reason)
{
    {
        std::lock_guard lock(m_logLock);
        m_leftOut.append(object);
    }
    logMessage(QStringLiteral("Left out %1: %2").arg(object, reason));
}

QStringList DTTransfer::leftOutObjects() const
{
    std::lock_guard lock(m_logLock);
    return m_leftOut;
}

QStringList DTTransfer::leftOnTarget() const
{
    std::lock_guard lock(m_logLock);
    return m_leftOnTarget;
}

void DTTransfer::addMessage(const QString &text)
{
    std::lock_guard lock(m_messageLock);
    m_message.append(text);
}

void DTTransfer::logQueuedMessages()
{
    QStringList messages;
    {
        std::lock_guard lock(m_messageLock);
        messages.swap(m_message);
    }
    for (const QString &message : messages)
        logMessage(message);
}

namespace {
// The server as the connection reaches it: the net service name, or the host with its port.
QString ServerOf(const DBSocketAddress *address)
{
    if (!address)
        return QString();
    if (address->mode() == 1 || address->host().isEmpty())
        return address->serviceName().isEmpty() ? address->connectionName() : address->serviceName();
    return address->port().isEmpty() ? address->host() : address->host() + QLatin1Char(':') + address->port();
}

// A connection through a net service name has no host of its own: the name says where it goes.
QString NetServiceNameOf(const DBSocketAddress &address)
{
    return QStringLiteral("%1 (net service name)").arg(address.serviceName());
}
} // namespace

bool DTTransfer::openConnection(SQLConnection *connection)
{
    if (connection->connect(true))
        return true;
    logError(QStringLiteral("Failed to connect to server \"%1\": %2")
                 .arg(ServerOf(connection->address()), connection->getLastErrorMessage()));
    return false;
}

bool DTTransfer::selectSchemaForConnection(SQLConnection *connection)
{
    const QString schema = connection->getDefaultSchema();
    if (connection->selectDB(schema))
        return true;
    logError(QStringLiteral("Access denied to the %1 \"%2\": %3")
                 .arg(QStringLiteral("schema"), schema, connection->getLastErrorMessage()));
    return false;
}

QString DTTransfer::fileHeader() const
{
    const int sourceType = m_sourceConnection ? m_sourceConnection->serverType() : 0;
    const auto typeIn = [sourceType](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), sourceType) != types.end();
    };
    const DBSocketAddress *address = m_sourceConnection ? m_sourceConnection->address() : nullptr;
    const QString host = !address                            ? QString()
                         : !address->host().isEmpty()        ? address->host()
                         : !address->serviceName().isEmpty() ? NetServiceNameOf(*address)
                                                             : QString();
    const QString hostLine = typeIn({1, 6, 2, 3, 5})
                                 ? QStringLiteral(" Source Host           : %1\n").arg(InComment(host))
                                 : QString();
    const QString databaseLine =
        typeIn({1, 6, 2, 4, 5})
            ? QStringLiteral(" Source Database       : %1\n").arg(InComment(m_profile->sourceDatabaseName()))
            : QString();
    const QString schemaLine =
        typeIn({2, 3, 5})
            ? QStringLiteral(" Source Schema         : %1\n").arg(InComment(m_profile->sourceDatabaseName()))
            : QString();
    // Which schema the statements name, so that a reader knows where the script will make its objects.
    const QString namingLine =
        QStringLiteral(" Schema In Statements  : %1\n")
            .arg(m_profile->isIncludeSchemaNameInStatements()
                     ? InComment(m_profile->sourceDatabaseName())
                     : QStringLiteral("none (the objects are made in the schema the script runs in)"));
    const StringEncodingInfo *encoding =
        FindStringEncoding(m_targetConnection ? m_targetConnection->encoding() : m_profile->toFileEncoding());
    const QString date =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MM/dd/yyyy HH:mm:ss AP"));
    return kFileHeader
        .arg(QStringLiteral("Oracle"), InComment(m_ctrlName), InComment(m_profile->sourceConnectionName()),
             QString())
        .arg(m_sourceConnection ? m_sourceConnection->version : 0)
        .arg(hostLine, databaseLine, schemaLine + namingLine, QString())
        .arg(m_targetConnection ? m_targetConnection->version : 0)
        .arg(QString::fromLatin1(encoding ? encoding->ianaName : ""), date);
}

namespace {
// The file is written in pieces of about this size rather than a system call per row.
constexpr qsizetype kFileWriteSize = qsizetype(1) << 18;
} // namespace

void DTTransfer::appendText(Run &run, QStringView text) const
{
    if (m_targetConnection->encoding() != kStringEncodingUTF8) {
        run.pending += m_targetConnection->cStringFromString(text.toString());
        return;
    }
    // Encoded in place behind what waits already: no text of its own per row.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype before = run.pending.size();
    run.pending.resize(before + encoder.requiredSpace(text.size()));
    char *end = encoder.appendToBuffer(run.pending.data() + before, text);
    run.pending.truncate(end - run.pending.constData());
}

bool DTTransfer::writePending(Run &run)
{
    if (run.pending.isEmpty())
        return true;
    const bool written = run.file->write(run.pending) == run.pending.size();
    run.pending.truncate(0);
    if (written)
        m_numTransferredRecords += run.pendingRows;
    run.pendingRows = 0;
    return written;
}

bool DTTransfer::write(Run &run, const QString &text)
{
    appendText(run, text);
    return writeWhenFull(run);
}

bool DTTransfer::writeWhenFull(Run &run)
{
    if (run.pending.size() < kFileWriteSize || writePending(run))
        return true;
    logError(QStringLiteral("Cannot write to file: %1").arg(m_profile->toFilePath()));
    m_cancel = true;
    return false;
}

bool DTTransfer::openFile(Run &run)
{
    if (m_profile->toFileSSB()) {
        run.bookmark = m_profile->toFileSSB();
        run.bookmark->startAccessing();
        run.path = run.bookmark->url().toLocalFile();
    } else {
        run.path = m_profile->toFilePath();
        if (run.path.startsWith(QLatin1Char('~')))
            run.path = QDir::homePath() + run.path.mid(1);
    }
    if (!run.path.isEmpty()) {
        const QString folder = QFileInfo(run.path).absolutePath();
        if (!QFileInfo::exists(folder))
            CreateDirectories(folder);
        run.file = std::make_unique<QSaveFile>(run.path);
        if (!run.file->open(QIODevice::WriteOnly))
            run.file.reset();
    }
    if (!run.file) {
        logError(
            QStringLiteral("%1 \n\t%2").arg(Localized(QStringLiteral("cannotOpenFileForWriting")), run.path));
        return false;
    }
    return write(run, fileHeader());
}

void DTTransfer::stepProgress(uint64_t load)
{
    m_processedItemCount += load;
    if (m_processedItemCount <= m_progressBarInterval || !m_progressIndicator)
        return;
    // An item of many rows may pass several steps at once.
    const uint64_t steps = m_processedItemCount / (m_progressBarInterval + 1);
    m_processedItemCount %= m_progressBarInterval + 1;
    changeBar(
        [steps](QProgressBar &bar) {
            bar.setValue(int(std::min<int64_t>(bar.value() + int64_t(steps), bar.maximum())));
        },
        isOutputToServer() || m_isCallFromDump);
}

QString DTTransfer::stepOf(const DTData &item) const
{
    return QStringLiteral("Transfer Data [%1]")
        .arg(MinimaxString(item.sql(), kLoggedStatementLength, 0, QStringLiteral(" ... "),
                           m_targetConnection->encoding()));
}

void DTTransfer::execute(const DTData &item)
{
    SQLConnection &target = *m_targetConnection;
    if (!item.needsRowsOf().isEmpty() && m_failed.contains(item.needsRowsOf())) {
        if (!item.part().isEmpty() && !m_failed.contains(item.part()))
            m_skipped << item.part();
        return;
    }
    const uint64_t losses = target.transactionLosses();
    std::unique_ptr<SQLResult> result;
    if (item.isBind()) {
        BindSQL bind(item.sql(), *item.values(), *item.types(), *item.nchars());
        result = target.queryBindSQL(&bind);
    } else {
        result = target.queryString(item.sql());
    }
    if (result)
        result->fetchIsOver();
    // Only an error names the step: shortening every row's statement for it cost the writer a copy a row.
    const auto step = [&] { return stepOf(item); };
    if (item.size() != 0) {
        if (target.serverType() == kServerTypePostgreSQL) {
            m_numTransferredRecords += item.load();
        } else if (target.serverType() == kServerTypeSQLServer) {
            for (;;) {
                m_numTransferredRecords += target.getLastAffectedRows();
                if (!target.getLastErrorMessage().isEmpty())
                    checkErrorForConnection(&target, step());
                if (!target.hasMoreResult() || !target.readNextResult())
                    break;
            }
        } else {
            countRows(item, target.getLastAffectedRows());
        }
    }
    settle(item, target.getLastErrorMessage(), target.getLastErrorNumber(), losses);
}

void DTTransfer::settle(const DTData &item, const QString &error, int32_t number, uint64_t losses)
{
    SQLConnection &target = *m_targetConnection;
    const auto step = [&] { return stepOf(item); };
    const bool failed = !error.isEmpty();
    const bool lost = failed && targetLost(step(), error, number);
    // A transaction the link took along took its rows: none of them is committed by a later COMMIT.
    if (target.transactionLosses() != losses)
        forgetUncommittedRows();
    if (failed && number == 1013 && m_cancel) {
        // Broken by a Stop: what it would have made is not done, not failed.
        for (const QString &part : {item.part(), item.rowsPart()})
            if (!part.isEmpty() && !m_skipped.contains(part))
                m_skipped << part;
        return;
    }
    if (failed && !lost)
        checkError(&target, step(), error, number);
    if (failed && !IsMissingObjectDropError(target.serverType(), target.version, number, error, item.sql())) {
        for (const QString &part : {item.part(), item.rowsPart()})
            if (!part.isEmpty() && !m_failed.contains(part))
                m_failed << part;
        return;
    }
    if (!item.part().isEmpty() && !m_made.contains(item.part()))
        m_made << item.part();
    if (!item.part().isEmpty() && item.size() == 0 && !item.rowsHeldIn().isEmpty())
        m_madeAside.insert({item.rowsHeldIn(), item.part()});
    if (item.commitsRows())
        commitRows();
    if (item.rollsBackRows())
        forgetUncommittedRows();
    if (item.dropsNewTable())
        forgetNewTable(item.rowsHeldIn());
    if (!item.landsRowsOf().isEmpty()) {
        // A DDL statement commits what ran before it.
        commitRows();
        m_landed << item.landsRowsOf();
        // The new table is the table now.
        const auto aside = m_madeAside.equal_range(item.landsRowsOf());
        for (auto it = aside.first; it != aside.second; ++it)
            m_made.removeAll(it->second);
        const auto held = m_heldRows.find(item.landsRowsOf());
        if (held != m_heldRows.end()) {
            m_numTransferredRecords += held->second;
            m_heldRows.erase(held);
        }
    }
}

size_t DTTransfer::executeRows(const std::vector<DTData> &items, size_t from, size_t count)
{
    SQLConnection &target = *m_targetConnection;
    const DTData &first = items[from];
    const uint64_t losses = target.transactionLosses();
    BindArraySQL array(first.sql(), *first.types(), *first.nchars());
    array.rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
        array.rows.push_back(*items[from + i].values());
    array.goesOnAfterErrors = m_profile->isContinueOnError();
    {
        std::lock_guard lock(m_arrayLock);
        if (m_cancel)
            return 0;
        m_inRowArray = true;
    }
    target.queryBindArraySQL(&array);
    {
        std::lock_guard lock(m_arrayLock);
        m_inRowArray = false;
    }
    countRows(first, array.affectedRows);
    // Each row as its own execute would have come out, in order: a failed one logged in its place.
    const size_t run = std::max<size_t>(1, size_t(array.rowsRun));
    auto error = array.errors.begin();
    for (size_t i = 0; i < run; ++i) {
        const DTData &item = items[from + i];
        if (error != array.errors.end() && size_t(error->row) == i) {
            settle(item, error->message, error->number, losses);
            ++error;
        } else {
            settle(item, QString(), 0, losses);
        }
        stepProgress(item.load());
    }
    return run;
}

bool DTTransfer::targetLost(const QString &step, const QString &error, int32_t number)
{
    SQLConnection &target = *m_targetConnection;
    if (target.isConnected() && !IsLostLinkError(number))
        return false;
    // One new session is tried at once; a server that answers takes the next statement as before.
    if (target.connect(true))
        return false;
    // Every statement still queued would only try again and fail the same way: the run ends here,
    // going on after errors or not, and the closing line names what stands.
    logError(
        QStringLiteral("The target server was lost: %1 cannot be reached again (%2). The run stops here.\n"
                       "%3:\n%4")
            .arg(ServerOf(target.address()), target.getLastErrorMessage(), step, error),
        true);
    return true;
}

void DTTransfer::countRows(const DTData &item, uint64_t rows)
{
    if (m_targetConnection->isAutoCommit()) {
        if (item.rowsHeldIn().isEmpty()) {
            m_numTransferredRecords += rows;
            m_committedInPlace[item.rowsPart()] += rows;
        } else {
            m_heldRows[item.rowsHeldIn()] += rows;
        }
        return;
    }
    m_uncommittedRows[item.rowsHeldIn()] += rows;
    if (item.rowsHeldIn().isEmpty())
        m_uncommittedInPlace[item.rowsPart()] += rows;
}

void DTTransfer::commitRows()
{
    for (const auto &[table, rows] : m_uncommittedRows) {
        if (table.isEmpty())
            m_numTransferredRecords += rows;
        else
            m_heldRows[table] += rows;
    }
    for (const auto &[part, rows] : m_uncommittedInPlace)
        m_committedInPlace[part] += rows;
    forgetUncommittedRows();
}

void DTTransfer::forgetUncommittedRows()
{
    m_uncommittedRows.clear();
    m_uncommittedInPlace.clear();
}

void DTTransfer::forgetNewTable(const QString &table)
{
    m_dropped << table;
    const auto aside = m_madeAside.equal_range(table);
    for (auto it = aside.first; it != aside.second; ++it)
        m_made.removeAll(it->second);
    m_heldRows.erase(table);
    m_uncommittedRows.erase(table);
}

void DTTransfer::dropWhatWasMadeAside()
{
    SQLConnection &target = *m_targetConnection;
    for (const DTData &item : m_targetProcess->cleanupItems()) {
        if (m_landed.contains(item.rowsHeldIn()) || m_dropped.contains(item.rowsHeldIn()))
            continue;
        if (target.isConnected()) {
            if (std::unique_ptr<SQLResult> result = target.queryString(item.sql()))
                result->fetchIsOver();
            if (target.getLastErrorMessage().isEmpty() ||
                IsMissingObjectDropError(target.serverType(), target.version, target.getLastErrorNumber(),
                                         target.getLastErrorMessage(), item.sql())) {
                forgetNewTable(item.rowsHeldIn());
                continue;
            }
        }
        // The user drops what the run could not: the log says what and how.
        if (m_made.contains(item.part()))
            logMessage(
                QStringLiteral("Left on the target in schema %1: %2, made by this run and not dropped; drop "
                               "it there with %3")
                    .arg(m_profile->toServerDatabaseName(), item.part(), item.sql()));
    }
}

namespace {
// Whether a part of the list already names the object of that title ("table T" in "table T with the
// transferred rows" or "drop of the old table T"): its title would name it twice.
bool NamedIn(const QStringList &parts, const QString &title)
{
    for (const QString &part : parts) {
        for (qsizetype at = part.indexOf(title); at >= 0; at = part.indexOf(title, at + 1)) {
            const qsizetype end = at + title.size();
            if ((at == 0 || part.at(at - 1) == QLatin1Char(' ')) &&
                (end == part.size() || part.at(end) == QLatin1Char(' ')))
                return true;
        }
    }
    return false;
}
} // namespace

bool DTTransfer::brokenByStop(const QString &error) const
{
    return m_cancel && error.startsWith(QLatin1String("ORA-01013"));
}

void DTTransfer::noteDefinitionNotRead(const QString &title, const QString &error)
{
    m_unreadObjects << title;
    // A read the stop broke is the stop, not a failure: the object is only not done.
    if (brokenByStop(error)) {
        m_unusedParts << title;
        return;
    }
    logStepError(QStringLiteral("Get definition of %1").arg(title), error);
    m_unusedParts << QStringLiteral("%1 (failed)").arg(title);
}

void DTTransfer::logWhatStands(const QStringList &notDone)
{
    const auto listed = [](const QStringList &parts) {
        return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QLatin1String(", "));
    };
    QStringList pending;
    for (const QString &part : m_failed)
        pending << QStringLiteral("%1 (failed)").arg(part);
    // Each part once: one that failed is not named again as unused or skipped.
    for (const QString &part : m_unusedParts)
        if (!pending.contains(part) && !NamedIn(pending, part))
            pending << part;
    for (const QString &part : m_skipped)
        if (!NamedIn(pending, part))
            pending << part;
    for (const QString &part : notDone)
        if (!part.isEmpty() && !NamedIn(pending, part) && !m_failed.contains(part) && !m_made.contains(part))
            pending << part;
    // A new table still standing after the drops of what was made aside is one the run could not drop.
    QStringList left;
    for (const DTData &drop : m_targetProcess->cleanupItems())
        if (m_made.contains(drop.part()) && !left.contains(drop.rowsHeldIn()))
            left << drop.rowsHeldIn();
    {
        std::lock_guard lock(m_logLock);
        m_leftOnTarget = left;
    }
    const QString leftLine =
        left.isEmpty()
            ? QString()
            : QStringLiteral(" Left on the target, to be dropped: %1.").arg(left.join(QLatin1String(", ")));
    // Rows written straight into a table stay there once committed, whatever became of the rest.
    QStringList made = m_made;
    for (const auto &[part, rows] : m_committedInPlace)
        if (rows != 0 && !part.isEmpty())
            made << QStringLiteral("%1 %2").arg(rows).arg(part);
    // One substitution for all: a name holding "%4" stays as it is.
    logMessage(QStringLiteral("%1 On the target now: %2. Not done: %3. Rows committed: %4.%5")
                   .arg(!m_cancel          ? QStringLiteral("The run ended with errors.")
                        : m_numErrors != 0 ? QStringLiteral("The run stopped at an error before its end.")
                                           : QStringLiteral("The run stopped before its end."),
                        listed(made), listed(pending), QString::number(m_numTransferredRecords), leftLine));
}

void DTTransfer::handle(Run &run, const DTData &item)
{
    if (const std::optional<bool> &on = item.autoCommit()) {
        // A file's connection only records the setting.
        if (m_targetConnection->isAutoCommit() != *on)
            m_targetConnection->setAutoCommit(*on);
        return;
    }
    if (isOutputToServer()) {
        execute(item);
    } else if (run.file) {
        if (const std::optional<QString> &open = item.openDelimiter())
            appendText(run, *open);
        appendText(run, item.sql());
        if (const std::optional<QString> &close = item.closeDelimiter())
            appendText(run, *close);
        appendText(run, u"\n");
        if (item.size() != 0)
            run.pendingRows += item.load();
        writeWhenFull(run);
    }
    stepProgress(item.load());
}

void DTTransfer::consume(Run &run)
{
    // A file's items come off the queue and go back to the producer in batches: a lock a batch, not
    // two a row. A server's come one by one, so that those a stop leaves queued can all be named.
    // Rows of one bound statement go to an Oracle server many to an execute.
    const bool arrays =
        isOutputToServer() && m_targetConnection && m_targetConnection->serverType() == kServerTypeOracle;
    const size_t batchSize = arrays ? m_rowArrays.rows : isOutputToServer() ? 1 : 256;
    const auto producing = [this] { return m_isGettingData.load(); };
    const auto proceed = [this] { return shouldContinue(); };
    std::vector<DTData> batch;
    for (;;) {
        if (!shouldContinue())
            break;
        logQueuedMessages();
        m_data.waitForItem(producing, proceed);
        if (arrays)
            m_data.waitForMore(m_rowArrays.rows, m_rowArrays.bytes, IsArrayRow, producing, proceed);
        m_data.takeSome(&batch, batchSize);
        if (batch.empty()) {
            if (!m_isGettingData && m_data.isEmpty())
                break;
            continue;
        }
        size_t handled = 0;
        while (handled < batch.size()) {
            // A stop that came while the writer waited for this item holds it back, to be named as
            // not done; one that comes while an array runs takes effect after it.
            if (!shouldContinue())
                break;
            const DTData &item = batch[handled];
            if (item.hasMessage())
                logMessage(*item.message());
            const size_t rows = arrays ? RowsInOneExecute(batch, handled, m_rowArrays) : 1;
            if (rows > 1) {
                handled += executeRows(batch, handled, rows);
                continue;
            }
            handle(run, item);
            ++handled;
        }
        m_data.putBack(&batch, handled);
        m_data.handled(&batch);
    }
}

void DTTransfer::getData()
{
    for (uint64_t i = 0; shouldContinue() && i < m_sourceProcess->numberOfObjects(); ++i) {
        m_objectIndex = i;
        const std::shared_ptr<TAdmObject> object = m_sourceProcess->objectAtIndex(i);
        const std::shared_ptr<TAdmObject> converted =
            object ? m_targetProcess->convertObject(object) : nullptr;
        if (!converted || !shouldContinue())
            continue;
        const auto table = std::dynamic_pointer_cast<TAdmTable>(converted);
        if (!table) {
            m_targetProcess->processObject(converted);
            continue;
        }
        if (m_profile->isCreateTable())
            m_targetProcess->processObject(converted);
        if (m_profile->isCreateRecord() && m_targetProcess->acceptsRowsOf(*table))
            transferTable(table);
    }
    if (shouldContinue())
        m_objectIndex = m_sourceProcess->numberOfObjects();
    for (const std::shared_ptr<TAdmTable> &table : m_sourceProcess->tablesReferringToTheRun())
        if (shouldContinue())
            m_targetProcess->processReferringTable(table);
    for (const auto &[schema, table] : m_sourceProcess->unseenReferencesToTheRun())
        if (shouldContinue())
            m_targetProcess->processUnseenReference(schema, table);
    m_targetProcess->processRemainData();
    queueFileRows();
    m_isGettingData = false;
    m_data.wake();
}

void DTTransfer::transferTable(const std::shared_ptr<TAdmTable> &table)
{
    SQLConnection &source = *m_sourceConnection;
    const QString name = FormatIdent(table->name(), &source);
    addMessage(QStringLiteral("Get table data for %1").arg(name));
    m_targetProcess->switchToHandleDataForTable(table);
    // A page carries the row identifier and the row number after the table's own columns.
    const bool paged = source.serverType() == kServerTypeOracle && m_queryLimit > 0;
    const bool transaction =
        m_profile->isUseTransaction() && m_targetConnection->serverType() == kServerTypeOracle;
    const auto proceed = [this] { return shouldContinue(); };
    uint64_t offset = 0;
    bool begun = false;
    RowsOutcome outcome = RowsOutcome::allRows(0);
    while (shouldContinue()) {
        std::unique_ptr<DTDataResult> result =
            m_sourceProcess->dataResultForTable(*table, offset, m_queryLimit);
        if (!result) {
            outcome = RowsOutcome::cut(QString(), offset);
            break;
        }
        QVariant row = result->nextRow();
        if (!row.isValid()) {
            // A failed first fetch must not pass for the end of the rows.
            outcome = result->outcome();
            result->fetchIsOver();
            break;
        }
        QList<SQLDatasetField> fields = result->fetchFields();
        if (paged && fields.size() >= 3)
            fields.resize(fields.size() - 2);
        m_targetProcess->setDataFields(fields);
        if (offset == 0) {
            m_targetProcess->runBeginOptionsForData();
            begun = true;
        }
        if (transaction) {
            // A file has no server: its rows' COMMIT is only written.
            if (isOutputToServer())
                logMessage(QStringLiteral("Begin transaction on target server"));
            requestTargetAutoCommit(false);
        }
        // After the first row, rows the target writes from their bytes are never converted.
        const bool raw = m_targetProcess->takesRawRowsOf(*result);
        const tabu_row *rawRow = nullptr;
        do {
            if (rawRow) {
                m_targetProcess->processRawRow(*rawRow, *result);
            } else {
                QVariantList values = row.toList();
                if (paged && values.size() >= 3)
                    values.resize(values.size() - 2);
                m_targetProcess->processData(values);
            }
            ++m_numProcessedRecords;
            m_data.waitForBudget(proceed);
            ++offset;
            if (!shouldContinue())
                break;
            if (raw)
                rawRow = result->fetchRawRow();
            else
                row = result->nextRow();
        } while (raw ? rawRow != nullptr : row.isValid());
        // Stopped before the end of the rows, the read tells so.
        result->fetchIsOver();
        outcome = result->outcome();
        if (!outcome.isComplete() || m_queryLimit == 0)
            break;
    }
    if (outcome.isComplete() && !shouldContinue())
        outcome = RowsOutcome::stopped(offset);
    // The break a Stop sends ends the held read with 1013: that is the stop, not a failed read.
    if (outcome.isCut() && brokenByStop(outcome.error()))
        outcome = RowsOutcome::stopped(offset);
    if (outcome.isComplete()) {
        if (begun) {
            m_targetProcess->runEndOptionsForData();
            if (transaction)
                requestTargetAutoCommit(true);
        }
    } else {
        if (outcome.isCut())
            logError(outcome.error());
        // No part of a table whose rows did not all arrive is used: it stays as it was, unless the
        // rows went straight into it without a transaction.
        const bool keptAsItWas =
            !isOutputToServer() || (transaction && begun) || m_targetProcess->rowsGoAside();
        const QString part = m_targetProcess->abandonRowsOfTable(begun);
        if (transaction && begun)
            requestTargetAutoCommit(true);
        if (outcome.isCut()) {
            m_cutTables << table->name();
            m_unusedParts << QStringLiteral("%1 (failed)").arg(part);
            logMessage(QStringLiteral("The rows of %1 did not all arrive (%2 read): %3")
                           .arg(name)
                           .arg(offset)
                           .arg(keptAsItWas ? QStringLiteral("the table is left as it was")
                                            : QStringLiteral("the rows written before stay in the table")));
        } else {
            m_unusedParts << part;
        }
    }
    m_targetProcess->switchToHandleDataForTable(nullptr);
}

void DTTransfer::transfer(Run &run)
{
    const QVariantMap preferences =
        GetPreferencesDictionary().value(QStringLiteral("DataTransferPreferences")).toMap();
    m_queryLimit = int64_t(preferences.value(QStringLiteral("queryLimit"), 0).toULongLong());
    m_data.reset(int64_t(
        preferences.value(QStringLiteral("bufferLimit"), quint64(kDefaultBufferLimit)).toULongLong()));
    m_fileRows = DTRowBatch();
    m_numErrors = m_numProcessedRecords = 0;
    m_numTransferredRecords = m_processedItemCount = m_totalLoads = 0;
    {
        std::lock_guard lock(m_logLock);
        m_leftOut.clear();
        m_leftOnTarget.clear();
    }
    forgetUncommittedRows();
    m_committedInPlace.clear();
    m_heldRows.clear();
    m_made.clear();
    m_landed.clear();
    m_dropped.clear();
    m_skipped.clear();
    m_cutTables.clear();
    m_unreadObjects.clear();
    m_unusedParts.clear();
    m_madeAside.clear();
    m_failed.clear();
    m_objectIndex = 0;
    if (!m_sourceConnection || !m_targetConnection) {
        logError(QStringLiteral("Source process cannot be initiated"));
        return;
    }
    logMessage(QStringLiteral("Gather Information"));
    changeBar([](QProgressBar &bar) { bar.setRange(0, 0); }, false);
    if (!openConnection(m_sourceConnection.get()) || !selectSchemaForConnection(m_sourceConnection.get()))
        return;
    if (isOutputToServer() && !openConnection(m_targetConnection.get()))
        return;
    if (isOutputToFile()) {
        if (m_profile->toFileSameAsSource())
            m_targetConnection->version = m_sourceConnection->version;
        if (!openFile(run))
            return;
    }

    if (m_processMaker) {
        std::tie(m_sourceProcess, m_targetProcess) = m_processMaker(*this);
    } else {
        m_sourceProcess = DTSourceProcess::GetInstanceByDataTransfer(*this);
        m_targetProcess = DTTargetProcess::GetInstanceByDataTransfer(*this);
    }
    if (!m_sourceProcess)
        logError(QStringLiteral("Source process cannot be initiated"));
    else if (!m_targetProcess)
        logError(QStringLiteral("Target process cannot be initiated"));
    if (m_sourceProcess && m_targetProcess) {
        m_sourceProcess->prepareObjects();
        m_sourceProcess->runBeginOptions();
        m_targetProcess->runBeginOptions();
        m_sourceConnection->setSuspendPing(true);
        run.sourcePingSuspended = true;
        bool ready = true;
        if (isOutputToServer()) {
            m_targetConnection->setSuspendPing(true);
            run.targetPingSuspended = true;
            ready = selectSchemaForConnection(m_targetConnection.get());
        }
        if (ready) {
            m_totalLoads = m_sourceProcess->numberOfObjects() + m_sourceProcess->totalRowsCount();
            m_progressBarInterval = m_totalLoads / 100;
            changeBar(
                [](QProgressBar &bar) {
                    bar.setRange(0, 100);
                    bar.setValue(0);
                },
                false);
            m_isGettingData = true;
            {
                // The worker's end joins the producer, which stops at the next object or row after
                // a cancel.
                SerialWorker producer;
                producer.post([this] { getData(); });
                consume(run);
            }
            m_sourceProcess->runEndOptions();
            m_targetProcess->runEndOptions();
            logQueuedMessages();
            // What the end options queued is handled like every other item, errors included.
            while (shouldContinue()) {
                std::optional<DTData> item = m_data.take();
                if (!item)
                    break;
                if (item->hasMessage())
                    logMessage(*item->message());
                handle(run, *item);
                m_data.handled(item->size());
            }
            if (isOutputToServer() && !m_cancel && m_targetConnection->isConnected())
                m_targetProcess->checkMadeObjects();
            run.reachedEnd = true;
            if (isOutputToServer() && (m_cancel || m_numErrors != 0)) {
                // Nothing further runs: name what did not.
                QStringList notDone;
                while (std::optional<DTData> item = m_data.take()) {
                    notDone << item->part();
                    m_data.handled(item->size());
                }
                notDone << m_targetProcess->pendingParts();
                // The object the producer was at may be undone in part: what of it stands is named
                // as made.
                for (uint64_t i = m_objectIndex; i < m_sourceProcess->numberOfObjects(); ++i)
                    notDone << m_sourceProcess->objectTitle(i);
                // Rows that were not committed are not kept: a DROP below would commit them.
                if (m_targetConnection->isConnected() && !m_targetConnection->isAutoCommit()) {
                    if (std::unique_ptr<SQLResult> result =
                            m_targetConnection->queryString(QStringLiteral("ROLLBACK")))
                        result->fetchIsOver();
                    forgetUncommittedRows();
                    m_targetConnection->setAutoCommit(true);
                }
                dropWhatWasMadeAside();
                logWhatStands(notDone);
            }
            if (isOutputToServer() && m_targetConnection->isConnected())
                m_targetProcess->nameStrayWorkTables();
        }
    }
    if (m_cancel && m_targetProcess)
        m_targetProcess->runCancelOptions();
    if (run.sourcePingSuspended)
        m_sourceConnection->setSuspendPing(false);
    if (run.targetPingSuspended)
        m_targetConnection->setSuspendPing(false);
    m_sourceProcess.reset();
    m_targetProcess.reset();
}

bool DTTransfer::Start()
{
    m_cancel = false;
    m_pause = false;
    m_isGettingData = false;
    Run run;
    m_running = true;
    transfer(run);
    m_running = false;
    bool succeeded = !m_cancel && m_numErrors == 0 && run.reachedEnd;
    bool written = false;
    if (run.file) {
        // A cancelled or unfinished run keeps nothing under the target's name, nor does one that
        // went on after a table's rows were cut or an object's definition was not read: the file
        // there stays as it was.
        if (m_cancel || !run.reachedEnd || !m_cutTables.isEmpty() || !m_unreadObjects.isEmpty()) {
            run.file->cancelWriting();
            if ((!m_cutTables.isEmpty() || !m_unreadObjects.isEmpty()) && !m_cancel) {
                QStringList why;
                if (!m_cutTables.isEmpty())
                    why << QStringLiteral("the rows of %1 did not all arrive")
                               .arg(m_cutTables.join(QLatin1String(", ")));
                if (!m_unreadObjects.isEmpty())
                    why << QStringLiteral("the definition of %1 could not be read")
                               .arg(m_unreadObjects.join(QLatin1String(", ")));
                const QString text = QStringLiteral("The file %1 is not written: %2")
                                         .arg(run.path, why.join(QLatin1String("; ")));
                logError(text);
                // Going on after errors, a dump shows none of them: this one the user is told.
                if (m_isCallFromDump)
                    showAlert(text);
            }
        } else if (!writePending(run) || !run.file->commit()) {
            logError(QStringLiteral("Cannot write to file: %1").arg(run.path));
            succeeded = false;
        } else {
            written = true;
        }
        run.file.reset();
    }
    if (isOutputToFile() && !written && m_targetFileMadeForRun) {
        // What the save panel made for the run goes with it, unless something was written there since.
        const QString path = targetFilePath();
        if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
            QFile::remove(path);
    }
    if (m_isCallFromDump)
        logEndOfDump(written);
    if (run.bookmark)
        run.bookmark->stopAccessing();
    if (m_sourceConnection && m_sourceConnection->isConnected())
        m_sourceConnection->disconnect();
    if (isOutputToServer() && m_targetConnection && m_targetConnection->isConnected())
        m_targetConnection->disconnect();
    const bool filled = run.reachedEnd && !m_cancel;
    changeBar(
        [filled](QProgressBar &bar) {
            if (bar.maximum() == 0)
                bar.setRange(0, 100);
            else if (filled)
                bar.setValue(bar.maximum());
        },
        true);
    return succeeded;
}

void InstallTransferEngine()
{
    SetTransferEngineFactory(
        [](const TAdmDataTransferProfilePtr &profile, const std::shared_ptr<SQLConnectionBase> &source,
           const std::shared_ptr<SQLConnectionBase> &target, bool isCallFromDump) -> TransferEnginePtr {
            if (!profile)
                return nullptr;
            return std::make_shared<DTTransfer>(profile, source, target, isCallFromDump);
        });
}
