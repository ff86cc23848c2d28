#pragma once

// The export run: counts the rows of the checked objects, then runs each object's statement through
// a source executor, fetched in cycles, and hands every batch to the grid's writer of the file type.
// It runs on the wizard's worker thread; its log lines go to the host, which shows them on the main
// thread and returns once they are there.
//
// The grid's ExportOptions is the run's options record: its quotedFieldsChar is the text qualifier
// and its rowDelimiter a string ("\r\n", "\r" or "\n"). The run fills every field.

#include "access/SQLConnectionBase.h"
#include "grid/ExportWizard.h"
#include "transfer/export/ExportRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

class SQLExecuter;
class SQLDatasetView;

// What the run needs of the window that started it, beyond the writers' interface.
class ExportRunHost : public ExportWizard
{
public:
    // One log line, shown before the call returns.
    virtual void addMessage(const QString &line) = 0;
    void addMessageAndSchedule(const QString &line) override { addMessage(line); }
    // The total of rows to write (-1: not known beforehand), the object being written, the elapsed
    // seconds and rows written so far: shown on the main thread, not waited for.
    virtual void showTotal(int64_t total) { (void)total; }
    virtual void showCurrentObject(const QString &name) { (void)name; }
    virtual void showElapsed(double seconds, int64_t rows)
    {
        (void)seconds;
        (void)rows;
    }
    // One cycle of an object is written: its rows, and whether it opened and closed the file (the
    // progress bar moves at cycle ends).
    virtual void cycleWritten(int64_t rows, bool opened, bool closed)
    {
        (void)rows;
        (void)opened;
        (void)closed;
    }
    // The run ended (the buttons change).
    virtual void runEnded() {}

    // The connection whose statement the run waits for, if any: a stop breaks that statement, so the
    // run need not wait for the server to end it.
    void setBusyConnection(SQLConnectionBase *connection)
    {
        std::lock_guard lock(m_busyLock);
        m_busy = connection;
    }
    void breakBusyStatement()
    {
        std::lock_guard lock(m_busyLock);
        if (m_busy)
            m_busy->stopQuery();
    }

    std::atomic<bool> isRunningInLongTerm{false};
    std::atomic<bool> continueOnErrors{false};

private:
    std::mutex m_busyLock;
    SQLConnectionBase *m_busy = nullptr;
};

// The job as the wizard hands it over: its lists, folder, type and options, and its source.
struct ExportJob
{
    QList<ExportFilePtr> files;
    QList<ExportColumnPtr> columns;
    QString folder;
    int fileType = 0;
    ExportOptions options;
    QString timestampTitle; // empty: the file names are not stamped
    QDateTime startedAt;    // the time the names are stamped with (invalid: when the run starts)
    // The source: an executor (a query's, or a data window's) and a grid whose rows are written as
    // they are; none of them for objects of a schema.
    std::shared_ptr<SQLExecuter> executer;
    SQLDatasetView *sourceGrid = nullptr;
    bool openedOnObject = false; // the wizard's table, view or materialized view
    bool generatedProfile = true;
    int profileTypeId = 1;
    TAdmObjectPtr ownQuery; // the wizard's query
};

class ExportRun
{
public:
    ExportRun(ExportRunHost &host, ExportJob &job) : m_host(host), m_job(job) {}
    // The whole run, on the calling thread; the host's isRunningInLongTerm is already set.
    void run();

    // The rows fetched a cycle, from the user defaults (written with 10000 when missing).
    static uint64_t RowsPerCycle();
    // The file name of each entry as the run writes it (stamped when the job says so), and its path.
    static QList<QString> FileNames(const ExportJob &job);
    static QString FilePath(const ExportJob &job, const QString &name);
    // The existing files the job would replace (none when it appends), each once.
    static QStringList FilesToReplace(const ExportJob &job);

private:
    enum class ObjectEnd { Done, EndRun };
    bool objectMode() const;
    void countRows();
    ObjectEnd exportObject(const ExportFilePtr &entry, uint64_t rowsPerCycle, bool severalFiles);
    bool stopRequested() const { return m_host.signaledCanelExport.load(); }
    bool mustEnd() const
    {
        return stopRequested() || (m_host.hasErrors.load() && !m_host.continueOnErrors.load());
    }
    void finish(const char *line);
    void failed(const QString &message);

    ExportRunHost &m_host;
    ExportJob &m_job;
    QString m_savedStatement;
};
