// The import run: the job's objects executed record by record on the job's own connection, with
// counters, pause and stop, and the log.

#include "Common/ServerType.h"
#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "access/SQLResult.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportSourceSecrets.h"
#include "transfer/import/ImportWizardInterface.h"
#include "transfer/import/RecordsFileReader_Base.h"
#include "transfer/import/SourceEncodingCheck.h"

#include <QDateTime>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr int32_t kMySQLServerGone = 2006;

double Now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

// One run of a job; the steps of the record loop in one place.
class ImportRun
{
public:
    explicit ImportRun(TAdmImportProfile &job) : job(job), c(*job.mySQLConnection) {}
    void run();

private:
    enum class Next { Record, Object, Finish };
    Next importObject(ImportObject &object);
    Next executeRecord(ImportObject &object, int count);
    // Append's and Copy's records of one bound INSERT go to an Oracle server many to an execute.
    bool sendsRowsInArrays(ImportObject &object) const;
    // The record joins the rows waiting for their execute; false when it cannot (another statement).
    bool keepRow(ImportObject &object);
    bool rowsAreFull() const;
    // The waiting rows in one execute, each one's outcome as its own execute gave it.
    Next sendRows(ImportObject &object);
    // Runs a statement; answers whether it succeeded.
    bool execute(ImportStatement &statement);
    bool executePlain(const QByteArray &text);
    // A statement that lost the session ends the run: every later one would fail the same way.
    Next nextOrFinish() { return !lostLink() && job.fContinueOnErr ? Next::Record : Next::Finish; }
    bool lostLink() { return IsLostLinkError(c.getLastErrorNumber()); }
    bool proveConnection();
    Next objectOrFinish() { return !lostLink() && job.fContinueOnErr ? Next::Object : Next::Finish; }
    void fail(const QString &message, const QByteArray &query, const QString &error = {});
    // The count of the last statement; none when its read failed or was cut (the error in *error).
    std::optional<int64_t> selectedCount(QString *error);
    void endCopy(bool commit, ImportObject &object);

    TAdmImportProfile &job;
    SQLConnection &c;
    bool tableCreated = false;
    bool copyOpen = false;
    // The counters as the Copy began: a rolled-back Copy leaves them as they were.
    int64_t addedBeforeCopy = 0, deletedBeforeCopy = 0;
    // The run ended early by a failure, or a Copy was rolled back: not "finished".
    bool failed = false;
    double finishedSize = 0;
    std::unique_ptr<SQLResult> m_result;
    // JSON files have no position to show: the progress is estimated in steps.
    bool jsonEstimate = false;
    double jsonStep = 0;
    void advanceEstimate();
    void warnOfEncoding(ImportObject &object);

    // The rows waiting for their execute: one statement's, with each row's number and the file's
    // position after it.
    struct WaitingRows
    {
        QByteArray text;
        QList<int> types;
        QList<bool> nchars;
        std::vector<QVariantList> rows;
        std::vector<int64_t> numbers;
        std::vector<double> positions;
        uint64_t bytes = 0;
    } waiting;
};

namespace {
// Rows and their bytes in one execute.
constexpr size_t kArrayRows = 1000;
constexpr uint64_t kArrayBytes = uint64_t(1) << 20;

uint64_t BytesOf(const QVariantList &values)
{
    uint64_t bytes = 0;
    for (const QVariant &value : values)
        bytes += value.typeId() == QMetaType::QByteArray ? uint64_t(value.toByteArray().size())
                 : value.typeId() == QMetaType::QString  ? uint64_t(value.toString().size()) * 2
                                                         : 8;
    return bytes;
}
} // namespace

bool ImportRun::sendsRowsInArrays(ImportObject &object) const
{
    const int mode = object.getImportMode();
    return c.serverType() == kServerTypeOracle && (mode == kImportAppend || mode == kImportCopy) &&
           !job.fUseExtendedInsert;
}

bool ImportRun::keepRow(ImportObject &object)
{
    const ImportStatement &insert = object.insertstr();
    if (insert.values.isEmpty())
        return false;
    if (!waiting.rows.empty() &&
        (insert.text != waiting.text || insert.types != waiting.types || insert.nchars != waiting.nchars ||
         insert.values.size() != waiting.rows.front().size()))
        return false;
    if (waiting.rows.empty()) {
        waiting.text = insert.text;
        waiting.types = insert.types;
        waiting.nchars = insert.nchars;
    }
    waiting.rows.push_back(insert.values);
    waiting.numbers.push_back(job.statProcessed.load());
    waiting.positions.push_back(finishedSize + object.getFileCurrentPosition());
    waiting.bytes += BytesOf(insert.values);
    return true;
}

bool ImportRun::rowsAreFull() const
{
    return waiting.rows.size() >= kArrayRows || waiting.bytes >= kArrayBytes;
}

ImportRun::Next ImportRun::sendRows(ImportObject &object)
{
    if (waiting.rows.empty())
        return Next::Record;
    const size_t count = waiting.rows.size();
    BindArraySQL array(waiting.text.constData(), static_cast<uint32_t>(waiting.text.size()), waiting.types,
                       waiting.nchars);
    array.rows = std::move(waiting.rows);
    array.goesOnAfterErrors = job.fContinueOnErr;
    c._clearErrorBuffer();
    c.queryBindArraySQL(&array);
    const char *word = object.getImportMode() == kImportCopy ? "copy" : "insert";
    if (count > 1 && array.errors.size() == 1 && array.errors.front().row == 0 &&
        IsLostLinkError(array.errors.front().number)) {
        // The lost session took every row of the execute along: all of them are named.
        fail(QString::asprintf("Cannot %s rows %lld - %lld:", word,
                               static_cast<long long>(waiting.numbers.front()),
                               static_cast<long long>(waiting.numbers.back())),
             waiting.text, array.errors.front().message);
        job.statErrors += 1;
        if (!jsonEstimate)
            job.statProgress = waiting.positions.back();
        waiting = WaitingRows{};
        return Next::Finish;
    }
    const size_t run = std::max<size_t>(1, size_t(array.rowsRun));
    Next next = Next::Record;
    auto error = array.errors.begin();
    for (size_t i = 0; i < run; ++i) {
        if (error == array.errors.end() || size_t(error->row) != i) {
            job.statAdded += 1;
            continue;
        }
        fail(QString::asprintf("Cannot %s row %lld:", word, static_cast<long long>(waiting.numbers[i])),
             waiting.text, error->message);
        job.statErrors += 1;
        if (IsLostLinkError(error->number) || !job.fContinueOnErr)
            next = Next::Finish;
        ++error;
    }
    // The rows after the one that ended the run never ran: one execute a row never read them.
    job.statProcessed -= int64_t(count - run);
    if (!jsonEstimate)
        job.statProgress = waiting.positions[run - 1];
    waiting = WaitingRows{};
    return next;
}

// Text that does not read in the chosen encoding would go in garbled: said once, where it starts. The
// XML parser reads the document's own declaration and reports its faults itself.
void ImportRun::warnOfEncoding(ImportObject &object)
{
    if (job.importType == kImportXML)
        return;
    const uint64_t encoding = job.importType == kImportJSON ? kStringEncodingUTF8 : job.encoding_;
    if (const std::optional<int64_t> line =
            FirstInvalidLine(object.getBase()->getSourceFileName(), encoding)) {
        const StringEncodingInfo *info = FindStringEncoding(encoding);
        job._logMessage(QStringLiteral("Warning: the file is not %1 text from line %2 on")
                            .arg(QString::fromLatin1(info ? info->localizedName : "encoded"))
                            .arg(*line));
    }
}

void ImportRun::advanceEstimate()
{
    const double maximum = job.m_progressMaximum;
    const bool odd = job.statProcessed % 2 == 1;
    const double step = job.statProgress < maximum * 0.5 ? (odd ? jsonStep : jsonStep / 10)
                                                         : (odd ? jsonStep / 10 : jsonStep / 20);
    const double next = std::floor(job.statProgress + step);
    if (next < maximum * 0.95)
        job.statProgress = next;
}

bool ImportRun::execute(ImportStatement &statement)
{
    c._clearErrorBuffer();
    if (c.serverType() == kServerTypeOracle && !statement.values.isEmpty()) {
        BindSQL bind(statement.text.constData(), static_cast<uint32_t>(statement.text.size()),
                     statement.values, statement.types, statement.nchars);
        m_result = c.queryBindSQL(&bind);
    } else {
        m_result =
            c.queryCStringLength(statement.text.constData(), static_cast<uint32_t>(statement.text.size()));
    }
    return c.getLastErrorMessage().isEmpty();
}

bool ImportRun::executePlain(const QByteArray &text)
{
    c._clearErrorBuffer();
    c.queryCStringLength(text.constData(), static_cast<uint32_t>(text.size()));
    return c.getLastErrorMessage().isEmpty();
}

void ImportRun::fail(const QString &message, const QByteArray &query, const QString &error)
{
    const QString text = error.isEmpty() ? c.getLastErrorMessage() : error;
    job._logMessage(message, &query, &text);
}

std::optional<int64_t> ImportRun::selectedCount(QString *error)
{
    // A count the server did not deliver is no zero: taking it so would insert a row that is there.
    RowReader reader(std::move(m_result));
    QVariantList row;
    const bool read = reader.next(&row);
    if (!read) {
        *error = reader.outcome().error();
        return std::nullopt;
    }
    reader.stop();
    if (row.isEmpty() || IsNullValue(row.first()))
        return 0;
    const QVariant value = row.first();
    if (value.typeId() == QMetaType::QByteArray)
        return stringFromCString(value.toByteArray().constData(),
                                 static_cast<uint64_t>(value.toByteArray().size()), job.encoding_)
            .toLongLong();
    return value.toLongLong();
}

// Copy mode's DELETE and the object's rows form one transaction: a run that ends early leaves the
// table as it was, and so do its counters, which say what the server holds.
void ImportRun::endCopy(bool commit, ImportObject &object)
{
    if (!copyOpen)
        return;
    copyOpen = false;
    if (commit && !executePlain("COMMIT")) {
        fail(QStringLiteral("Cannot commit the copy into [%1]:").arg(object.getTargetTableName()), "COMMIT");
        job.statErrors += 1;
        commit = false;
    }
    if (!commit) {
        executePlain("ROLLBACK");
        job.statAdded = addedBeforeCopy;
        job.statDeleted = deletedBeforeCopy;
        failed = true;
        job._logMessage(
            QStringLiteral("Rolled back [%1]: the table keeps its rows").arg(object.getTargetTableName()));
    }
    c.setAutoCommit(true);
}

ImportRun::Next ImportRun::executeRecord(ImportObject &object, int count)
{
    const int32_t type = c.serverType();
    switch (object.getImportMode()) {
    case kImportAppend:
    case kImportCopy: {
        const char *word = object.getImportMode() == kImportCopy ? "copy" : "insert";
        if (execute(object.insertstr())) {
            job.statAdded += count;
            return Next::Record;
        }
        const QString message = job.fUseExtendedInsert
                                    ? QString::asprintf("Cannot %s rows %lld - %lld:", word,
                                                        static_cast<long long>(job.statProcessed - count + 1),
                                                        static_cast<long long>(job.statProcessed.load()))
                                    : QString::asprintf("Cannot %s row %lld:", word,
                                                        static_cast<long long>(job.statProcessed.load()));
        fail(message, object.insertstr().text);
        job.statErrors += 1;
        if ((type == kServerTypeMySQL || type == kServerTypeMariaDB) &&
            c.getLastErrorNumber() == kMySQLServerGone)
            return Next::Finish;
        return nextOrFinish();
    }
    case kImportUpdate:
        if (execute(object.updatestr())) {
            job.statUpdated += static_cast<int64_t>(c.getLastAffectedRows());
            return Next::Record;
        }
        fail(QString::asprintf("Cannot update row %lld:", static_cast<long long>(job.statProcessed.load())),
             object.updatestr().text);
        job.statErrors += count;
        return nextOrFinish();
    case kImportUpdateAppend: {
        const QString message = QString::asprintf("Cannot update/append row %lld",
                                                  static_cast<long long>(job.statProcessed.load()));
        // The record's row is counted first: a count that cannot be read leaves the record out whole,
        // one error and neither an update nor an insert, so that each record has one outcome.
        ImportStatement *failed = nullptr;
        QString readError;
        std::optional<int64_t> found;
        if (!execute(object.selectstr())) {
            failed = &object.selectstr();
        } else if (found = selectedCount(&readError); !found) {
            failed = &object.selectstr();
        } else if (*found != 0) {
            if (execute(object.updatestr()))
                job.statUpdated += static_cast<int64_t>(c.getLastAffectedRows());
            else
                failed = &object.updatestr();
        } else if (execute(object.insertstr())) {
            job.statAdded += static_cast<int64_t>(c.getLastAffectedRows());
        } else {
            failed = &object.insertstr();
        }
        if (!failed)
            return Next::Record;
        fail(message, failed->text, readError);
        job.statErrors += 1;
        return nextOrFinish();
    }
    case kImportDelete:
        if (execute(object.deletestr())) {
            job.statDeleted += static_cast<int64_t>(c.getLastAffectedRows());
            return Next::Record;
        }
        fail(QString::asprintf("Cannot delete row %lld", static_cast<long long>(job.statProcessed.load())),
             object.deletestr().text);
        job.statErrors += 1;
        return nextOrFinish();
    default:
        return Next::Object;
    }
}

ImportRun::Next ImportRun::importObject(ImportObject &object)
{
    job.statTable += 1;
    job._logMessage(
        QStringLiteral("Import from - %1").arg(SourceTextWithoutPassword(object.getSourceOriginalPath())));
    // Nothing could be written: no table is created for it and a Copy does not empty the table.
    if (const QString reason = object.cannotImportReason(); !reason.isEmpty()) {
        job._logMessage(QStringLiteral("Cannot import into [%1]:").arg(object.getTargetTableName()), nullptr,
                        &reason);
        job.statErrors += 1;
        failed = true;
        return objectOrFinish();
    }
    if (object.isNewTable()) {
        job._logMessage(QStringLiteral("Create table [%1]").arg(object.getTargetTableName()));
        if (!executePlain(object.createstr())) {
            fail(QStringLiteral("Cannot create table table [%1]:").arg(object.getTargetTableName()),
                 object.createstr());
            job.statErrors += 1;
            return objectOrFinish();
        }
        tableCreated = true;
    }
    if (!object.beforeImport()) {
        job._logMessage(QStringLiteral("Cannot setup queries"));
        return objectOrFinish();
    }
    job._logMessage(QStringLiteral("Import table [%1]").arg(object.getTargetTableName()));
    warnOfEncoding(object);
    Next next = Next::Record;
    if (object.getImportMode() == kImportCopy) {
        c.setAutoCommit(false);
        copyOpen = true;
        addedBeforeCopy = job.statAdded;
        deletedBeforeCopy = job.statDeleted;
        const QByteArray remove = object.deleteHead();
        if (!executePlain(remove)) {
            fail(QString::asprintf("Cannot copy row %lld:", static_cast<long long>(job.statProcessed.load())),
                 remove);
            job.statErrors += 1;
            endCopy(false, object);
            object.afterImport();
            return objectOrFinish();
        }
        job.statDeleted += static_cast<int64_t>(c.getLastAffectedRows());
    }
    bool whole = true;
    int64_t records = 0;
    const bool arrays = sendsRowsInArrays(object);
    // Rows read before a stop, a parse error or the end go in their execute first: one execute a row
    // ran them before it.
    const auto sendWaiting = [&] { return arrays ? sendRows(object) : Next::Record; };
    for (int count = object.readRecordFromBase(); count > 0; count = object.readRecordFromBase()) {
        records += count;
        const QString parseError = object.getBase()->getLastErrorMessage();
        if (!parseError.isEmpty()) {
            if (sendWaiting() == Next::Finish) {
                next = Next::Finish;
                break;
            }
            job._logMessage(QStringLiteral("Parse error:"), nullptr, &parseError);
            job.statErrors += 1;
            whole = false;
            break;
        }
        if (job.stopImport) {
            sendWaiting();
            next = Next::Finish;
            break;
        }
        while (job.pauseImport && !job.stopImport)
            Sleep(10);
        if (job.stopImport) {
            sendWaiting();
            next = Next::Finish;
            break;
        }
        job.statProcessed += count;
        // A record the source holds but that cannot be imported as written is that record's error;
        // the rows before it go first, so the log keeps the records' order.
        if (const QString recordError = object.getBase()->recordError(); !recordError.isEmpty()) {
            if (arrays && sendRows(object) == Next::Finish) {
                job.statProcessed -= count;
                next = Next::Finish;
                break;
            }
            job._logMessage(QString::asprintf("Cannot import row %lld:",
                                              static_cast<long long>(job.statProcessed.load())),
                            nullptr, &recordError);
            job.statErrors += 1;
            next = nextOrFinish();
            if (next == Next::Finish)
                break;
            continue;
        }
        if (!arrays) {
            next = executeRecord(object, count);
        } else if (!keepRow(object)) {
            // Another statement: the rows before it go first; a failure among them ends the run
            // before this record, as one execute a row never read it.
            next = sendRows(object);
            if (next == Next::Finish) {
                job.statProcessed -= count;
                break;
            }
            if (!keepRow(object))
                next = executeRecord(object, count);
        }
        if (arrays && next != Next::Finish && rowsAreFull())
            next = sendRows(object);
        if (next == Next::Finish)
            break;
        if (jsonEstimate)
            advanceEstimate();
        else if (!arrays)
            job.statProgress = finishedSize + object.getFileCurrentPosition();
        next = Next::Record;
    }
    if (next != Next::Finish && sendWaiting() == Next::Finish)
        next = Next::Finish;
    // A parse error at the end of the data shows as no record at all.
    if (whole && next != Next::Finish && !object.getBase()->getLastErrorMessage().isEmpty()) {
        const QString parseError = object.getBase()->getLastErrorMessage();
        job._logMessage(QStringLiteral("Parse error:"), nullptr, &parseError);
        job.statErrors += 1;
        whole = false;
    }
    // A Copy that read no record would leave the table empty: it is rolled back and said so.
    if (copyOpen && whole && next != Next::Finish && records == 0) {
        const QString error = Localized("importcopynorecord");
        job._logMessage(QStringLiteral("Cannot copy into [%1]:").arg(object.getTargetTableName()), nullptr,
                        &error);
        job.statErrors += 1;
        whole = false;
    }
    endCopy(whole && next != Next::Finish, object);
    // A run ended by a failure (not by the user's stop), or a source cut short, did not finish.
    if ((next == Next::Finish && !job.stopImport) || !whole)
        failed = true;
    finishedSize += object.getFileSize();
    object.afterImport();
    return next == Next::Finish ? Next::Finish : Next::Object;
}

// The first use of the connection in a run: a session lost since the job was set up is found by the
// ordinary reconnect path (a ping, then a new session); one that cannot be opened ends the run at once.
bool ImportRun::proveConnection()
{
    c.setSuspendPing(false);
    c._clearErrorBuffer();
    if (c.connect())
        return true;
    const QString error = c.getLastErrorMessage();
    job._logMessage(QStringLiteral("Cannot connect:"), nullptr, &error);
    job.statErrors += 1;
    return false;
}

void ImportRun::run()
{
    job.statTable = job.statProcessed = job.statErrors = job.statAdded = job.statUpdated = job.statDeleted =
        0;
    job.statProgress = 0;
    job.elapsedTime = 0;
    job.startedTime = Now();
    job.importing = true;
    const bool connected = proveConnection();
    failed = !connected;
    c.setSuspendPing(true);
    if (job.importWizard) {
        const QStringList &extensions = job.m_fileExtensions;
        jsonEstimate = !extensions.isEmpty() && extensions.first() == "json";
    }
    if (jsonEstimate) {
        double total = 1;
        for (const auto &object : job.enabledImportObjects_) {
            object->prepareForImport(job.importMode);
            total = std::floor(total + object->getFileSize());
        }
        jsonStep = std::floor(total / 40);
    }
    if (connected) {
        for (const auto &object : job.enabledImportObjects_)
            if (importObject(*object) == Next::Finish)
                break;
    }
    if (jsonEstimate)
        job.statProgress = job.m_progressMaximum;
    job.importing = false;
    job._logMessage(QString::asprintf(
        "Processed: %lld, Added: %lld, Updated: %lld, Deleted: %lld, Error: %lld",
        static_cast<long long>(job.statProcessed.load()), static_cast<long long>(job.statAdded.load()),
        static_cast<long long>(job.statUpdated.load()), static_cast<long long>(job.statDeleted.load()),
        static_cast<long long>(job.statErrors.load())));
    job.afterImport(failed);
    // The new table joins the object list; the run does not wait for the list to load.
    if (job.importWizard && tableCreated)
        RunOnMainThread([] { TAdmImportProfile::_refreshKorvaneMain(); });
    c.setSuspendPing(false);
}

void TAdmImportProfile::importThread()
{
    ImportRun(*this).run();
}

bool TAdmImportProfile::beforeImport()
{
    if (importWizard) {
        if (!importWizard->beforeImport())
            return false;
        setLogFile(importWizard->getLogFilePointer());
        takeLogBuffer();
    }
    _logMessage(QStringLiteral("Import start"));
    _logMessage(QString::asprintf("Import type - %s", STR_ImportType[std::clamp(importType, 0, 8)]));
    return true;
}

void TAdmImportProfile::_refreshKorvaneMain()
{
    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
        main->RefreshTable(nullptr);
}

void TAdmImportProfile::afterImport(bool failed)
{
    QString text;
    if (stopImport) {
        _logMessage(QStringLiteral("Finished - Stopped before completion"));
        text = Localized("importcancel");
    } else {
        _logMessage(QStringLiteral("Finished - %1").arg(statErrors < 1 ? "Successfully" : "Unsuccessfully"));
        text = Localized(failed ? "importfailed" : "importfinish");
        m_succeeded = statErrors < 1 && !failed;
    }
    std::fflush(logfp);
    // The wizard hears it once the run ended.
    m_finishingText = text;
}

void TAdmImportProfile::start()
{
    endRun(); // the one before, if any
    m_succeeded = false;
    if (!beforeImport())
        return;
    stopImport = false;
    pauseImport = false;
    if (!mySQLConnection->isConnected())
        mySQLConnection->connect();
    if (!importWizard) {
        importThread();
        return;
    }
    // The wizard owns the job, and the job its run: the wizard's end stops the run and waits for it.
    m_fileExtensions = importWizard->fileExtensionOfType(importType);
    if (!m_run) {
        m_runOwner = std::make_unique<QObject>();
        m_run = std::make_unique<RunningJob>(m_runOwner.get());
        m_display = std::make_unique<QTimer>();
        m_display->setInterval(70);
        QObject::connect(m_display.get(), &QTimer::timeout, [this] {
            if (!pauseImport)
                _displayInfo();
        });
    }
    m_display->start();
    m_run->start<bool>(
        [this](const TaskTicket &) {
            importThread();
            return true;
        },
        [this](bool) {
            // The final counts show before the wizard learns that the run ended.
            m_display->stop();
            _displayInfo();
            importWizard->afterImport(m_finishingText);
        });
}

void TAdmImportProfile::endRun()
{
    if (!m_run)
        return;
    if (m_run->isRunning()) {
        stopImport = true;
        pauseImport = false;
    }
    m_run->stopAndJoin();
    m_display->stop();
}

bool TAdmImportProfile::pause()
{
    const bool paused = !pauseImport;
    if (paused)
        elapsedTime = elapsedTime + Now() - startedTime;
    else
        startedTime = Now();
    pauseImport = paused;
    return paused;
}

void TAdmImportProfile::stop()
{
    if (!pauseImport)
        pause();
    if (!importWizard) {
        sheetDidDismissStopButton(1);
        return;
    }
    importWizard->displayStopSheet(Localized("warning"), Localized("ok"), Localized("cancel"),
                                   Localized("rusurestopimport"),
                                   [this](int returnCode) { sheetDidDismissStopButton(returnCode); });
}

void TAdmImportProfile::sheetDidDismissStopButton(int returnCode)
{
    if (returnCode == 1) {
        stopImport = true;
        pauseImport = false;
    } else if (importWizard && importWizard->isPause()) {
        pauseImport = false;
    }
    startedTime = Now();
}

void TAdmImportProfile::_displayInfo()
{
    if (!importWizard)
        return;
    ImportProgress progress;
    progress.table = statTable;
    progress.processed = statProcessed;
    progress.errors = statErrors;
    progress.added = statAdded;
    progress.updated = statUpdated;
    progress.deleted = statDeleted;
    progress.progress = statProgress;
    const double elapsed = pauseImport ? elapsedTime.load() : Now() - startedTime + elapsedTime;
    progress.time = QString::asprintf("%.2fs", elapsed);
    if (logstrlock.tryLock()) {
        progress.log = std::exchange(logstrbuffer, QString());
        logstrlock.unlock();
    }
    importWizard->displayInfo(progress);
}
