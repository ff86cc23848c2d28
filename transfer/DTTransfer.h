#pragma once

// One data transfer described by a profile, on the engine's own copies of the connections. What is
// built today is the SQL dump file of an Oracle schema's tables: the header, per table its DROP and
// CREATE statements (where the table model gives a definition) and its rows as INSERT statements.
// The file is written beside the target and takes its place only when the run ends without error
// or cancel, so a failed dump never leaves a partial file under the chosen name.

#include "model/TransferEngine.h"

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class SQLConnection;
class SQLDatasetField;
class TAdmSchema;
class TAdmTable;

class DTTransfer : public TransferEngine
{
public:
    // initWithProfile:sourceConnection:targetConnection:isCallFromDump:
    DTTransfer(const TAdmDataTransferProfilePtr &profile,
               const std::shared_ptr<SQLConnectionBase> &sourceConnection,
               const std::shared_ptr<SQLConnectionBase> &targetConnection, bool isCallFromDump);
    ~DTTransfer() override;

    void setProgressIndicator(QProgressBar *bar) override;
    void setProgressTextField(QLabel *label) override;
    QProgressBar *progressIndicator() const;
    QLabel *progressTextField() const;
    bool Start() override;
    void Cancel() override { m_cancel = true; }
    bool IsCancelled() const { return m_cancel; }

    TAdmDataTransferProfilePtr profile() const { return m_profile; }
    std::shared_ptr<SQLConnection> sourceConnection() const { return m_sourceConnection; }
    std::shared_ptr<SQLConnection> targetConnection() const { return m_targetConnection; }
    QString controlName() const { return m_ctrlName; }
    void setControlName(const QString &name) { m_ctrlName = name; }
    QString messagePrefix() const { return m_msgPrefix; }
    void setMessagePrefix(const QString &prefix) { m_msgPrefix = prefix; }
    uint64_t numberOfErrors() const { return m_numErrors; }
    uint64_t numberOfProcessedRecords() const { return m_numProcessedRecords; }
    uint64_t numberOfTransferredRecords() const { return m_numTransferredRecords; }
    // The log lines of the run ("[Msg] ..." and "[Err] ..."), in order.
    QStringList logLines() const { return m_logLines; }

    bool shouldContinue() const { return !m_cancel; }
    void logMessage(const QString &text);
    void logError(const QString &text);
    // The header text of a dump file.
    QString fileHeader() const;

private:
    struct Run;
    void transfer(Run &run);
    bool openConnection(SQLConnection *connection);
    bool selectSchemaForConnection(SQLConnection *connection);
    bool openFile(Run &run);
    QList<std::shared_ptr<TAdmTable>> prepareTables(TAdmSchema &schema);
    uint64_t queryRowsCountForTable(const TAdmTable &table);
    bool dumpTableStructure(Run &run, TAdmTable &table);
    void dumpTableRecords(Run &run, TAdmTable &table);
    bool ignoreField(const SQLDatasetField &field) const;
    QString targetName(const QString &name) const;
    QString valueText(const SQLDatasetField &field, const QVariant &value) const;
    // One item of the file: its text, the terminator and a line feed; load drives the progress.
    void write(Run &run, const QString &text, const char *terminator, uint64_t load = 0, bool isRow = false);
    void addHeader(Run &run, const QString &title);
    void addFooter(Run &run);
    void stepProgress(uint64_t load);
    // Bar and label change on the main thread; a dump waits for each step of the bar.
    void changeBar(const std::function<void(QProgressBar &)> &change, bool wait) const;
    void showText(const QString &text) const;

    TAdmDataTransferProfilePtr m_profile;
    std::shared_ptr<SQLConnection> m_sourceConnection;
    std::shared_ptr<SQLConnection> m_targetConnection;
    bool m_isCallFromDump = false;
    QString m_ctrlName = QStringLiteral("Data Transfer");
    QString m_msgPrefix = QStringLiteral("[Dtf]");
    uint64_t m_totalLoads = 0;
    uint64_t m_numErrors = 0;
    uint64_t m_numProcessedRecords = 0;
    uint64_t m_numTransferredRecords = 0;
    uint64_t m_progressBarInterval = 0;
    uint64_t m_processedItemCount = 0;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressTextField;
    std::atomic<bool> m_cancel{false};
    QStringList m_logLines;
};

// Makes DTTransfer the engine of the object model's dumps.
void InstallTransferEngine();

// The statement terminators of dump items.
extern const char *const sqlDelimiter;
extern const char *const plsqlDelimiter;
