#pragma once

// One data transfer described by a profile, on the engine's own copies of the connections. The
// source and target processes (DTProcesses.h) run on a producer thread and turn objects and rows into
// output items; the thread that called Start takes them off a byte-bounded queue and writes them to
// the dump file, executes them on the target server, or, with neither output, drops them. A dump file
// is written beside the target and takes its place only when the run ends without error or cancel, so
// a failed dump never leaves a partial file under the chosen name.

#include "model/TransferEngine.h"
#include "transfer/DTData.h"
#include "transfer/DTOutputQueue.h"
#include "transfer/DTRowArray.h"
#include "transfer/DTRowBatch.h"

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QIODevice;
class QObject;
class SQLConnection;
class DTSourceProcess;
class DTTargetProcess;
class TAdmTable;

class DTTransfer : public TransferEngine
{
public:
    // initWithProfile:sourceConnection:targetConnection:isCallFromDump:
    DTTransfer(const TAdmDataTransferProfilePtr &profile,
               const std::shared_ptr<SQLConnectionBase> &sourceConnection,
               const std::shared_ptr<SQLConnectionBase> &targetConnection, bool isCallFromDump = false);
    ~DTTransfer() override;

    void setProgressIndicator(QProgressBar *bar) override;
    void setProgressTextField(QLabel *label) override;
    QProgressBar *progressIndicator() const;
    QLabel *progressTextField() const;
    bool Start() override;
    void Cancel() override;
    void Pause() { m_pause = true; }
    void Resume() { m_pause = false; }
    bool IsCancelled() const { return m_cancel; }
    bool IsPaused() const { return m_pause; }

    TAdmDataTransferProfilePtr profile() const { return m_profile; }
    std::shared_ptr<SQLConnection> sourceConnection() const { return m_sourceConnection; }
    std::shared_ptr<SQLConnection> targetConnection() const { return m_targetConnection; }
    // Receives every log line on the main thread (showMessage:); the window of a dump's alert.
    QObject *callback() const { return m_callback; }
    void setCallback(QObject *callback) { m_callback = callback; }
    void setShowMessage(std::function<void(const QString &)> show) { m_showMessage = std::move(show); }
    // How many rows, and how many of their bytes, go to the target in one execute (tests take fewer,
    // so that a small table makes several arrays).
    void setRowArrayLimits(const DTRowArrayLimits &limits) { m_rowArrays = limits; }
    QString controlName() const { return m_ctrlName; }
    void setControlName(const QString &name) { m_ctrlName = name; }
    QString messagePrefix() const { return m_msgPrefix; }
    void setMessagePrefix(const QString &prefix) { m_msgPrefix = prefix; }
    FILE *fileLog() const { return m_fileLog; }
    void setFileLog(FILE *log) { m_fileLog = log; }
    uint64_t numberOfErrors() const { return m_numErrors; }
    uint64_t numberOfProcessedRecords() const { return m_numProcessedRecords; }
    uint64_t numberOfTransferredRecords() const { return m_numTransferredRecords; }
    // The log lines of the run ("[Msg] ..." and "[Err] ..."), in order.
    QStringList logLines() const;

    // Used by the processes, on the producer thread as well.
    bool shouldContinue() const;
    void logMessage(const QString &text);
    void logError(const QString &text);
    // The error of a step ("step:" then the error); the step's names are written on its one line.
    void logStepError(const QString &step, const QString &error);
    // YES when the connection has no error; else the server's error rules (the statement or step it ran).
    bool checkErrorForConnection(SQLConnection *connection, const QString &message);
    void addData(DTData data);
    // A row's statement for a file, appended to the text beginFileRow gives: queued with the rows
    // beside it as one item (DTRowBatch), always before the next item addData queues.
    QString &beginFileRow(const std::optional<QString> &message);
    void endFileRow(bool written);
    void addMessage(const QString &text);
    // An object of the source that the run does not write (a kind the transfer cannot write, or a
    // table whose structure cannot be): logged with the reason and kept for the end of the run.
    void noteLeftOut(const QString &object, const QString &reason);
    QStringList leftOutObjects() const override;
    // An object whose definition did not all arrive (title: its kind and name): the run's error, and it
    // is written nowhere, named as not done; a dump keeps the file it would have replaced. A read a Stop
    // broke is no error: the object is only not done.
    void noteDefinitionNotRead(const QString &title, const QString &error);
    // Whether the error is the break a Stop sends to a statement the server holds (1013).
    bool brokenByStop(const QString &error) const;
    // The tables a run onto a server made beside their tables and could not drop again when it
    // stopped before its end: left on the target, by the names its statements gave them.
    QStringList leftOnTarget() const;
    void setTargetFileMadeForRun(bool made) override { m_targetFileMadeForRun = made; }
    // Where the items go: a server, a file, or nowhere (read and converted, nothing written).
    bool isOutputToServer() const;
    bool isOutputToFile() const;
    int64_t queryLimit() const { return m_queryLimit; }
    // The target's autocommit as the producer wants it from here on; the writing thread switches it
    // when it reaches this place of the queue.
    void requestTargetAutoCommit(bool on) { addData(DTData::autoCommitSwitch(on)); }
    // The header text of a dump file.
    QString fileHeader() const;
    // Bytes of the row items queued and not yet taken.
    uint64_t queuedBytes() const { return m_data.queuedBytes(); }

    // The processes of a run, made by server type unless a maker is set (stand-in processes).
    using ProcessMaker =
        std::function<std::pair<std::unique_ptr<DTSourceProcess>, std::unique_ptr<DTTargetProcess>>(
            DTTransfer &)>;
    void setProcessMaker(ProcessMaker maker) { m_processMaker = std::move(maker); }

private:
    struct Run;
    void transfer(Run &run);
    void getData();
    void queueFileRows();
    void transferTable(const std::shared_ptr<TAdmTable> &table);
    bool openConnection(SQLConnection *connection);
    bool selectSchemaForConnection(SQLConnection *connection);
    bool openFile(Run &run);
    void consume(Run &run);
    void handle(Run &run, const DTData &item);
    void execute(const DTData &item);
    // The step an item's error names.
    QString stepOf(const DTData &item) const;
    // What an executed item's outcome makes of the run: its error logged, its parts and rows counted.
    void settle(const DTData &item, const QString &error, int32_t number, uint64_t transactionLosses);
    // The `count` row items from `from` on in one execute; answers how many ran (the rest were not
    // run: a row failed and the run does not go on after errors; none when a stop came first).
    size_t executeRows(const std::vector<DTData> &items, size_t from, size_t count);
    bool checkError(SQLConnection *connection, const QString &message, const QString &error, int32_t number);
    // An error that stops the run whatever Continue on error says.
    void logError(const QString &text, bool stops);
    // Whether the target is gone past one reconnect: then the run is stopped with one error.
    bool targetLost(const QString &step, const QString &error, int32_t number);
    // The rows an executed row item wrote, as they wait for their commit or their table's swap.
    void countRows(const DTData &item, uint64_t rows);
    void commitRows();
    // The rows not committed are gone (rolled back, or taken along by a lost transaction).
    void forgetUncommittedRows();
    // After a run onto a server that stopped before its end: what stands on the target and what not.
    void logWhatStands(const QStringList &notDone);
    // Drops the new tables that did not take their table's place, while the target answers.
    void dropWhatWasMadeAside();
    // The new table is gone: nothing made of it stands, none of its rows count.
    void forgetNewTable(const QString &table);
    bool write(Run &run, const QString &text);
    // The text encoded for the file behind what waits to be written.
    void appendText(Run &run, QStringView text) const;
    // Writes what waits once it is large enough; false, with the run cancelled, when that fails.
    bool writeWhenFull(Run &run);
    bool writePending(Run &run);
    void stepProgress(uint64_t load);
    void logQueuedMessages();
    void showAlert(const QString &text);
    // A dump's words: what it dumps (the object it was at), where its file stands after the run.
    QString dumpedWhat() const;
    QString targetFilePath() const;
    QString fileFate() const;
    // The run's last line: how it ended and what became of the file.
    void logEndOfDump(bool written);
    void appendLogLine(const QString &line);
    // Bar and label change on the main thread.
    void changeBar(const std::function<void(QProgressBar &)> &change, bool wait) const;
    void showText(const QString &text) const;

    TAdmDataTransferProfilePtr m_profile;
    std::shared_ptr<SQLConnection> m_sourceConnection;
    std::shared_ptr<SQLConnection> m_targetConnection;
    std::unique_ptr<DTSourceProcess> m_sourceProcess;
    std::unique_ptr<DTTargetProcess> m_targetProcess;
    QPointer<QObject> m_callback;
    std::function<void(const QString &)> m_showMessage;
    bool m_isCallFromDump = false;
    bool m_targetFileMadeForRun = false;
    QString m_ctrlName = QStringLiteral("Data Transfer");
    QString m_msgPrefix = QStringLiteral("[Dtf]");
    int64_t m_queryLimit = 0;
    uint64_t m_totalLoads = 0;
    std::atomic<uint64_t> m_numErrors{0};
    std::atomic<uint64_t> m_numProcessedRecords{0};
    uint64_t m_numTransferredRecords = 0;
    uint64_t m_progressBarInterval = 0;
    uint64_t m_processedItemCount = 0;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressTextField;
    FILE *m_fileLog = nullptr;
    std::atomic<bool> m_cancel{false};
    // A stop does not break a row array on its way: the rows before the break would stay in and make a
    // partial array. Held while a stop decides, and while the writer starts or ends an array.
    std::mutex m_arrayLock;
    bool m_inRowArray = false;
    std::atomic<bool> m_running{false}; // between the start of a run and the end of its statements
    std::atomic<bool> m_pause{false};
    DTOutputQueue m_data;
    DTRowArrayLimits m_rowArrays;
    DTRowBatch m_fileRows; // the producer's
    std::mutex m_messageLock;
    QStringList m_message;
    std::atomic<bool> m_isGettingData{false};
    mutable std::mutex m_logLock;
    QStringList m_logLines;
    QStringList m_leftOut;
    QStringList m_leftOnTarget;
    // Rows written and not committed, and rows committed into new tables not yet in place, by the
    // new table (empty: the rows' own table).
    std::map<QString, uint64_t> m_uncommittedRows;
    std::map<QString, uint64_t> m_heldRows;
    // Rows written straight into existing tables, by the part they make ("rows of table T"): those not
    // committed yet, and those the target holds now.
    std::map<QString, uint64_t> m_uncommittedInPlace;
    std::map<QString, uint64_t> m_committedInPlace;
    QStringList m_made;                          // what statements that ran made on the target, in order
    QStringList m_landed;                        // new tables that took their table's place
    QStringList m_dropped;                       // new tables dropped again
    std::multimap<QString, QString> m_madeAside; // by new table: what was made of it
    QStringList m_failed;                        // what statements that failed were to make
    QStringList m_skipped;                       // what was not run for want of the rows it needs
    std::atomic<uint64_t> m_objectIndex{0};      // the object the producer is at
    // The producer's, read once it ended: tables whose rows were cut, and what of the run their rows,
    // and those of a table stopped in the middle, were to make.
    QStringList m_cutTables;
    QStringList m_unreadObjects; // whose definitions did not all arrive
    QStringList m_unusedParts;
    ProcessMaker m_processMaker;
};

// Makes DTTransfer the engine of the object model's dumps.
void InstallTransferEngine();

// The statement terminators of dump items.
extern const char *const sqlDelimiter;
extern const char *const plsqlDelimiter;

// A text ending in several line feeds keeps the first; one without gets one; an empty text stays.
QString FormatMsgLine(const QString &text);
// A name as a comment of a dump file may hold it (no line break, no end of a block comment).
QString InComment(const QString &name);
