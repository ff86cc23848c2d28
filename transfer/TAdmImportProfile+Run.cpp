// The import run: the job's objects executed record by record on the job's own connection, with
// counters, pause and stop, and the log.

#include "Common/ServerType.h"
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
};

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
    for (int count = object.readRecordFromBase(); count > 0; count = object.readRecordFromBase()) {
        records += count;
        const QString parseError = object.getBase()->getLastErrorMessage();
        if (!parseError.isEmpty()) {
            job._logMessage(QStringLiteral("Parse error:"), nullptr, &parseError);
            job.statErrors += 1;
            whole = false;
            break;
        }
        if (job.stopImport) {
            next = Next::Finish;
            break;
        }
        while (job.pauseImport && !job.stopImport)
            Sleep(10);
        if (job.stopImport) {
            next = Next::Finish;
            break;
        }
        job.statProcessed += count;
        // A record the source holds but that cannot be imported as written is that record's error.
        if (const QString recordError = object.getBase()->recordError(); !recordError.isEmpty()) {
            job._logMessage(QString::asprintf("Cannot import row %lld:",
                                              static_cast<long long>(job.statProcessed.load())),
                            nullptr, &recordError);
            job.statErrors += 1;
            next = nextOrFinish();
            if (next == Next::Finish)
                break;
            continue;
        }
        next = executeRecord(object, count);
        if (next == Next::Finish)
            break;
        if (jsonEstimate)
            advanceEstimate();
        else
            job.statProgress = finishedSize + object.getFileCurrentPosition();
        next = Next::Record;
    }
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
