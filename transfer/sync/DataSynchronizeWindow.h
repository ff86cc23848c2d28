#pragma once

// The Data Synchronization tab: makes the rows of a target schema's tables equal to a source schema's,
// applied at once, written as a script, or both. The target schema is on the source's connection or
// reached through a database link of the source. The run is the Oracle record delegate's walk on a thread
// the tab owns, over its own copy of the connection; the counters show while it runs, the log and the
// per-table counts when it ends. Closing the tab during a run asks first, then stops the run and closes
// once it ended.

#include "platform/Task.h"
#include "transfer/sync/DataSynchronizeChoice.h"
#include "ui/tabs/KRVViewController.h"

#include <QPointer>
#include <atomic>
#include <memory>

class DBRecordsSyncDelegate_oracle;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class SQLConnection;
class SchemaBox;
struct DataSynchronizeRequest;

class DataSynchronizeWindow : public KRVViewController
{
    Q_OBJECT
public:
    explicit DataSynchronizeWindow(const DataSynchronizeRequest &request);
    ~DataSynchronizeWindow() override;

    QString tabTitle() const override;
    bool isProcessing() const override { return isRunning(); }
    bool tabShouldClose(KRVTabViewItem *item) override;
    QDialog *tabClosingAlert() override;
    bool tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode) override;
    void tabWillClose() override;

    // What the controls say now.
    DataSynchronizeChoice choice() const;
    void StartButton();
    void PauseButton();
    void StopButton();
    bool isRunning() const { return m_job.isRunning(); }
    bool isPaused() const;

protected:
    QWidget *loadView() override;

private:
    // The run's copy of the source connection, with the password asked for when the tree's connection
    // is closed and keeps none; null when the user cancelled.
    std::shared_ptr<SQLConnection> runConnection(const QString &serverName, bool *cancelled);
    void runEnded(bool made);
    void askToStop();
    void stopAndWait();
    void setRunning(bool running);
    void showProgress();

    QString m_presetConnection;
    QString m_presetSchema;
    std::shared_ptr<DBRecordsSyncDelegate_oracle> m_delegate;
    std::atomic<uint64_t> m_tables{0}, m_records{0}, m_modified{0};
    RunningJob m_job{this};

    QComboBox *m_connection = nullptr;
    SchemaBox *m_sourceSchema = nullptr;
    SchemaBox *m_targetSchema = nullptr;
    QLineEdit *m_databaseLink = nullptr;
    QPlainTextEdit *m_tablePairs = nullptr;
    QCheckBox *m_insert = nullptr;
    QCheckBox *m_update = nullptr;
    QCheckBox *m_delete = nullptr;
    QCheckBox *m_both = nullptr;
    QCheckBox *m_apply = nullptr;
    QCheckBox *m_commitOnError = nullptr;
    QLineEdit *m_scriptPath = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_label = nullptr;
    QTimer *m_progress = nullptr;
    QPointer<QPlainTextEdit> m_log;
    QTableWidget *m_results = nullptr;
};

// The opener of the schema menu's and the Tools menu's Data Synchronization item.
void InstallDataSynchronizeWindow();
