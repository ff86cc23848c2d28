#include "transfer/export/ExportRun.h"

#include "Common/ObjectTypeId.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/SQLBatchRunner.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridExportWriters.h"
#include "model/EntityKinds.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "platform/UserDefaults.h"
#include "transfer/export/ExportRules.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// Marks the connection whose statement the run waits for while it waits.
class BusyOn
{
public:
    BusyOn(ExportRunHost &host, SQLConnectionBase *connection) : m_host(host)
    {
        m_host.setBusyConnection(connection);
    }
    ~BusyOn() { m_host.setBusyConnection(nullptr); }
    BusyOn(const BusyOn &) = delete;
    BusyOn &operator=(const BusyOn &) = delete;

private:
    ExportRunHost &m_host;
};

// The schema an object belongs to and the connection it is read on.
struct ExportBinding
{
    std::shared_ptr<TAdmSchema> schema;
    std::shared_ptr<SQLConnectionBase> connection;
};

ExportBinding BindingOf(const TAdmObject *object)
{
    if (const auto *table = dynamic_cast<const TAdmTable *>(object))
        return {table->holder(), table->connection()};
    if (const auto *view = dynamic_cast<const TAdmViewBase *>(object))
        return {view->holder(), view->connection()};
    if (const auto *query = dynamic_cast<const TAdmQuery *>(object))
        return {std::dynamic_pointer_cast<TAdmSchema>(query->qcxHolder()), query->connection()};
    return {};
}

SQLConnectionBase *CountingConnection(const ExportBinding &binding)
{
    std::shared_ptr<SQLConnectionBase> connection = binding.schema && binding.schema->sqlConnection()
                                                        ? binding.schema->sqlConnection()
                                                        : binding.connection;
    if (connection && !connection->isConnected())
        connection->connect();
    return connection.get();
}

// The qualified name of the object in statements.
QString QualifiedName(const ExportFile &entry, const ExportBinding &binding)
{
    if (binding.schema)
        return ObjectIdentityInSchema(entry.sourceName(), binding.schema.get());
    return FormatIdent(entry.sourceName(), binding.connection.get());
}

// The seconds since a start less the time spent paused, sampled by one thread: a pause counts from
// the first sample that sees it to the first that no longer does.
class PausableClock
{
public:
    explicit PausableClock(const QElapsedTimer &started) : m_started(started) {}
    double seconds(bool paused)
    {
        const qint64 now = m_started.nsecsElapsed();
        if (paused && m_pauseBegan < 0)
            m_pauseBegan = now;
        if (!paused && m_pauseBegan >= 0) {
            m_pausedNs += now - m_pauseBegan;
            m_pauseBegan = -1;
        }
        return static_cast<double>((m_pauseBegan >= 0 ? m_pauseBegan : now) - m_pausedNs) / 1e9;
    }

private:
    const QElapsedTimer &m_started;
    qint64 m_pausedNs = 0;
    qint64 m_pauseBegan = -1;
};

int64_t LeadingInteger(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    qsizetype n = 0;
    while (n < text.size() && text[n].isDigit())
        ++n;
    return n ? text.left(n).toLongLong() : 0;
}

} // namespace

uint64_t ExportRun::RowsPerCycle()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.value(QStringLiteral("exportlimitinquery")).isValid())
        defaults.setValue(QStringLiteral("exportlimitinquery"), 0);
    QVariant rows = defaults.value(QStringLiteral("exportfetchrowspercycle"));
    if (!rows.isValid()) {
        rows = 10000;
        defaults.setValue(QStringLiteral("exportfetchrowspercycle"), rows);
    }
    defaults.synchronize();
    const qlonglong n = rows.toLongLong();
    return n > 0 ? static_cast<uint64_t>(n) : 0;
}

QList<QString> ExportRun::FileNames(const ExportJob &job)
{
    // A copy of the names is stamped each run: a second run stamps the plain names again.
    QList<QString> names;
    for (const ExportFilePtr &entry : job.files)
        names.append(entry->exportFileName());
    if (!job.timestampTitle.isEmpty()) {
        const QDateTime when = job.startedAt.isValid() ? job.startedAt : QDateTime::currentDateTime();
        const QString stamp = ExportFormatTime(job.timestampTitle, when);
        for (qsizetype i = 0; i < names.size(); ++i)
            if (job.files[i]->selected() && !names[i].isEmpty())
                names[i] = ExportStampedName(names[i], stamp);
    }
    return names;
}

QString ExportRun::FilePath(const ExportJob &job, const QString &name)
{
    // A name typed or read from a profile names a file of the folder, never one elsewhere.
    return QDir(job.folder).filePath(ExportSafeFileName(name));
}

QStringList ExportRun::FilesToReplace(const ExportJob &job)
{
    if (job.options.append)
        return {};
    QStringList existing;
    const QList<QString> names = FileNames(job);
    for (qsizetype i = 0; i < job.files.size(); ++i) {
        if (!job.files[i]->selected() || names[i].isEmpty())
            continue;
        const QString path = FilePath(job, names[i]);
        if (QFileInfo(path).isFile() && !existing.contains(path))
            existing.append(path);
    }
    return existing;
}

bool ExportRun::objectMode() const
{
    if (m_job.sourceGrid)
        return false;
    const bool noStatement = !m_job.executer || m_job.executer->queryString().isEmpty();
    return (m_job.openedOnObject && !m_job.executer) ||
           (m_job.generatedProfile && m_job.profileTypeId != kTypeIdQuery && noStatement);
}

void ExportRun::finish(const char *line)
{
    m_host.addMessage(QString::fromLatin1(line));
    m_host.addMessage(QString::fromLatin1(ExportLog::kSeparator));
    m_host.isRunningInLongTerm.store(false);
    m_host.signaledCanelExport.store(false);
    m_host.pause.store(false);
    m_host.hasErrors.store(false);
    m_host.runEnded();
}

void ExportRun::countRows()
{
    for (const ExportFilePtr &entry : m_job.files) {
        if (!entry->selected() || entry->exportFileName().isEmpty())
            continue;
        const ExportBinding binding = BindingOf(entry->sourceObject().get());
        SQLConnectionBase *connection = CountingConnection(binding);
        if (!connection)
            continue;
        // A count the server failed or cut is an error of its object, never 0 rows.
        QVariantList rows;
        const RowsOutcome outcome = [&] {
            const BusyOn busy(m_host, connection);
            return ReadAllRows(*connection,
                               QStringLiteral("select count(*) from %1").arg(QualifiedName(*entry, binding)),
                               RowForm::Arrays, &rows);
        }();
        // A statement broken by a stop is the stop, not an error of its object.
        if (!outcome.isComplete() && stopRequested())
            return;
        if (!outcome.isComplete()) {
            m_host.addMessage(ExportLogLine(ExportLog::kError, outcome.error()));
            m_host.hasErrors.store(true);
            if (!m_host.continueOnErrors.load())
                return;
            entry->setSelected(false);
            continue;
        }
        const int64_t count = rows.isEmpty() ? 0 : LeadingInteger(rows.first().toList().value(0));
        entry->setNumberOfRows(static_cast<uint64_t>(count));
    }
}

void ExportRun::run()
{
    using namespace std::chrono_literals;
    m_host.processedRecords.store(0);
    QElapsedTimer started;
    started.start();
    // The elapsed time every 0.1 s until the run ends; the end wakes it at once. A pause (and the
    // question a Stop asks meanwhile) holds the clock: the time shown is the time the run worked.
    std::mutex elapsedLock;
    std::condition_variable elapsedWake;
    bool ended = false;
    std::thread elapsed([&] {
        PausableClock clock(started);
        const auto show = [&] {
            m_host.showElapsed(clock.seconds(m_host.pause.load()), m_host.processedRecords.load());
        };
        std::unique_lock<std::mutex> lock(elapsedLock);
        while (m_host.isRunningInLongTerm.load() && !ended) {
            show();
            elapsedWake.wait_for(lock, 100ms, [&] { return ended; });
        }
        show();
    });
    const auto stopElapsed = [&] {
        {
            std::lock_guard<std::mutex> lock(elapsedLock);
            ended = true;
        }
        elapsedWake.notify_all();
        elapsed.join();
    };
    const auto endRun = [&](const char *line) {
        finish(line);
        stopElapsed();
    };
    m_host.signaledCanelExport.store(false);
    m_host.continueOnErrors.store(m_job.options.continueOnErrors);

    const QString extension = ExportFileExtensionOfType(m_job.fileType);
    const QList<QString> names = FileNames(m_job);

    m_host.addMessage(ExportLogLine(ExportLog::kFormat, extension));
    m_host.addMessage(QString::fromLatin1(ExportLog::kGettingData));
    bool anyChecked = false;
    for (const ExportFilePtr &entry : m_job.files)
        anyChecked = anyChecked || entry->selected();
    if (!anyChecked) {
        m_host.hasErrors.store(true);
        m_host.addMessage(QString::fromLatin1(ExportLog::kObjectsNotFound));
    }

    if (objectMode()) {
        countRows();
        int64_t total = 0;
        for (const ExportFilePtr &entry : m_job.files)
            if (entry->selected() && !entry->exportFileName().isEmpty())
                total += static_cast<int64_t>(entry->numberOfRows());
        m_host.showTotal(total);
    } else if (m_job.sourceGrid && m_job.openedOnObject) {
        m_host.showTotal(m_host.selectedRowsOnly() ? m_host.getSelectedRowEnumerator().size()
                                                   : m_job.sourceGrid->numberOfRows());
    } else {
        m_host.showTotal(-1);
    }
    // A grid's own rows are written whole: its large texts are read first.
    if (m_job.sourceGrid)
        m_job.sourceGrid->largeValues().readWholeTexts(
            m_host.selectedRowsOnly() ? m_host.getSelectedRowEnumerator() : QList<int64_t>());
    if (stopRequested())
        return endRun(ExportLog::kStopped);
    if (m_host.hasErrors.load() && !m_host.continueOnErrors.load())
        return endRun(ExportLog::kUnsuccessful);

    const uint64_t rowsPerCycle = RowsPerCycle();
    if (!QDir().mkpath(m_job.folder))
        std::fprintf(stderr, "cannot create the export folder `%s'\n", qPrintable(m_job.folder));
    m_savedStatement = m_job.executer ? m_job.executer->queryString() : QString();
    int files = 0;
    for (const ExportFilePtr &entry : m_job.files)
        files += entry->selected() && !entry->exportFileName().isEmpty();

    const QList<QString> plainNames = [&] {
        QList<QString> kept;
        for (const ExportFilePtr &entry : m_job.files)
            kept.append(entry->exportFileName());
        return kept;
    }();
    for (qsizetype i = 0; i < m_job.files.size(); ++i)
        m_job.files[i]->setExportFileName(names[i]);
    bool endedAtOnce = false;
    for (const ExportFilePtr &entry : m_job.files) {
        if (mustEnd())
            break;
        if (!entry->selected() || entry->exportFileName().isEmpty())
            continue;
        if (exportObject(entry, rowsPerCycle, files > 1) == ObjectEnd::EndRun) {
            endedAtOnce = true;
            break;
        }
    }
    for (qsizetype i = 0; i < m_job.files.size(); ++i)
        m_job.files[i]->setExportFileName(plainNames[i]);
    if (endedAtOnce)
        return stopElapsed();
    if (stopRequested())
        return endRun(ExportLog::kStopped);
    endRun(m_host.hasErrors.load() ? ExportLog::kUnsuccessful : ExportLog::kSuccessful);
}

void ExportRun::failed(const QString &line)
{
    m_host.addMessage(line);
    finish(ExportLog::kUnsuccessful);
}

ExportRun::ObjectEnd ExportRun::exportObject(const ExportFilePtr &entry, uint64_t rowsPerCycle,
                                             bool severalFiles)
{
    const TAdmObjectPtr object = entry->sourceObject();
    const ExportBinding binding = BindingOf(object.get());
    const QString path = FilePath(m_job, entry->exportFileName());
    m_host.showCurrentObject(entry->sourceName());
    m_host.addMessage(
        ExportLogLine(ExportLog::kExportObject, entry->sourceObjectType(), entry->sourceName()));
    m_host.addMessage(ExportLogLine(ExportLog::kExportTo, path));

    const ExportColumnPtr record = entry->correspondingExportColumn(m_job.columns);
    const bool allFields = !record || record->allFields();
    QStringList chosen;
    QStringList quoted;
    if (!allFields) {
        chosen = record->selectedColumnNames();
        for (const QString &name : chosen)
            quoted.append(FormatIdent(name, binding.connection.get()));
        if (chosen.isEmpty())
            return ObjectEnd::Done;
    }
    const QString columnText = allFields ? QStringLiteral("*") : quoted.join(',');
    const bool isQuery = ExportSourceKindOf(object.get()) == ExportSourceKind::Query;
    std::shared_ptr<SQLExecuter> &executer = m_job.executer;
    if (severalFiles && executer)
        executer->setQueryString(object == m_job.ownQuery && !m_savedStatement.isEmpty() ? m_savedStatement
                                                                                         : QString());
    const bool reuse = m_job.sourceGrid || (executer && !executer->resultSets().isEmpty());
    const bool prepared = executer && executer->isDatasetPrepared() && !executer->queryString().isEmpty();
    if (!reuse && !prepared) {
        if ((!executer || executer->queryString().isEmpty()) && !m_job.openedOnObject &&
            !m_job.generatedProfile) {
            std::fputs("An internal error encountered, export stopped. (dataNotReady)\n", stderr);
            failed(QString::fromLatin1(ExportLog::kDataNotReady));
            return ObjectEnd::EndRun;
        }
        if (!executer) {
            auto *connection = dynamic_cast<SQLConnection *>(binding.connection.get());
            if (connection)
                executer = SQLExecuter::GetInstanceByContext(
                    connection, binding.schema ? binding.schema->name() : QString(), nullptr);
            if (!executer) {
                failed(QString::fromLatin1(ExportLog::kDataNotReady));
                return ObjectEnd::EndRun;
            }
        } else {
            executer->setStopFetch(false);
            executer->setTerminate(false);
        }
        if (executer->queryString().isEmpty()) {
            if (const auto *query = dynamic_cast<const TAdmQuery *>(object.get())) {
                executer->setQueryString(query->readFromFile(nullptr));
            } else {
                executer->setQueryString(
                    QStringLiteral("select %1 from %2").arg(columnText, QualifiedName(*entry, binding)));
                executer->setRpp(static_cast<int64_t>(entry->numberOfRows()));
            }
        }
        if (mustEnd())
            return ObjectEnd::Done;
    }

    const int type = m_job.fileType;
    FILE *fp = nullptr;
    bool jsonOpen = false;
    if (type == kExportJSON) {
        fp = GridExportWriters::beforeExportRowsToJSONFile(path, m_job.options, &m_host, nullptr);
        jsonOpen = fp != nullptr;
    }
    // Only a file written to its end takes the place of the previous file of its name: an object
    // given up, and any file of a stopped run (the writers' one finishing step drops it), leave the
    // previous file as it was, as a kill does.
    bool failed = false;
    const auto closeFile = [&] {
        if (jsonOpen && fp && !failed)
            GridExportWriters::afterExportRowsToJSONFile(fp);
        else if (fp)
            GridExportWriters::finishExportFile(fp, false);
        fp = nullptr;
        jsonOpen = false;
    };
    const auto giveUp = [&] {
        failed = true;
        closeFile();
        if (!reuse && executer)
            executer->clearResultSets();
        finish(ExportLog::kUnsuccessful);
        return ObjectEnd::EndRun;
    };
    const QString statement = executer ? executer->queryString() : QString();
    std::unique_ptr<SQLDatasetView> batch;
    // Sets [0, written) are complete in the file; set `written` is started when started is past it.
    int written = 0, started = 0;
    bool firstCycle = true;
    for (;;) {
        QList<std::shared_ptr<SQLDataset>> results;
        QString error;
        bool fetchedToEnd = true;
        if (reuse) {
            if (!m_job.sourceGrid)
                results = executer->resultSets();
        } else if (firstCycle) {
            // The text as a script: several statements are read whole, one alone in cycles.
            SQLBatchRunner runner(executer);
            const BusyOn busy(m_host, executer->connection());
            const QList<QVariantMap> answers =
                runner.queryBatch(nullptr, nullptr, false, static_cast<int>(rowsPerCycle), nullptr, nullptr);
            results = runner.resultSets();
            error = executer->lastErrorMessage();
            for (const QVariantMap &answer : answers) {
                const QString message = answer.value(QStringLiteral("message")).toString();
                if (message.startsWith(QLatin1String("Error : ")))
                    error = message.mid(8);
            }
            fetchedToEnd = !answers.isEmpty() || rowsPerCycle == 0 || executer->fetchToEnd();
        } else {
            const BusyOn busy(m_host, executer->connection());
            executer->OpenQuery(statement, rowsPerCycle, false);
            results = executer->resultSets();
            error = executer->lastErrorMessage();
            fetchedToEnd = executer->fetchToEnd();
        }
        firstCycle = false;
        const bool hasResults =
            m_job.sourceGrid || (executer && !executer->isTerminated() && !results.isEmpty());
        if (hasResults && error.isEmpty()) {
            const int sets = m_job.sourceGrid ? 1 : static_cast<int>(results.size());
            const int64_t before = m_host.processedRecords.load();
            const int startedBefore = started, writtenBefore = written;
            // Earlier statements' results are complete once a later one is read: each is written once.
            for (int j = written; j < sets; ++j) {
                ExportOptions options = m_job.options;
                if (j > 0) {
                    options.append = true;
                    options.includeColumnTitles = false;
                }
                SQLDatasetView *view = m_job.sourceGrid;
                if (!view) {
                    if (!batch)
                        batch = SQLDatasetView::GetInstanceWithoutDatasetByContext(executer->connection(),
                                                                                   kResultViewNone);
                    batch->setSQLDataset(results[j]);
                    view = batch.get();
                }
                const bool start = j >= started;
                const bool end = j < sets - 1 || fetchedToEnd;
                if (type == kExportXML)
                    fp = GridExportWriters::exportRowsToXMLFile(*view, path, options, &m_host, start, end, fp,
                                                                allFields, chosen);
                else if (type == kExportJSON && jsonOpen)
                    fp = GridExportWriters::exportRowsToJSONFile(*view, path, options, &m_host, start, end,
                                                                 fp, allFields, chosen);
                else if (type != kExportJSON)
                    fp = GridExportWriters::exportRowsToTextFile(*view, path, options, &m_host, start, end,
                                                                 fp, allFields, chosen);
                if (type == kExportJSON && !fp)
                    jsonOpen = false;
                started = std::max(started, j + 1);
                if (end)
                    written = j + 1;
                if (!fp && type != kExportJSON && !end)
                    break;
            }
            m_host.cycleWritten(m_host.processedRecords.load() - before, started > startedBefore,
                                written > writtenBefore && fetchedToEnd);
        } else if (error.isEmpty()) {
            if (executer && !executer->isDatasetPrepared() && !fetchedToEnd) {
                m_host.addMessage(QString::fromLatin1(ExportLog::kDataNotReady));
                if (!m_host.continueOnErrors.load())
                    return giveUp();
                m_host.hasErrors.store(true);
                failed = true;
            }
        } else if (stopRequested()) {
            // The stop broke the statement: the run ends as stopped.
            failed = true;
            break;
        } else {
            m_host.addMessage(ExportLogLine(ExportLog::kError, error));
            if (!m_host.continueOnErrors.load())
                return giveUp();
            m_host.hasErrors.store(true);
            failed = true;
        }
        const bool open = type == kExportJSON ? jsonOpen : fp != nullptr;
        if (!open || fetchedToEnd || stopRequested() || !error.isEmpty() || mustEnd())
            break;
    }
    closeFile();
    if (!reuse && executer) {
        executer->clearResultSets();
        if (!isQuery)
            executer->setQueryString(QString());
    }
    return ObjectEnd::Done;
}
