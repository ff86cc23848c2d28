#pragma once

// The Data Transfer tab: copies the objects and rows of a schema onto a schema of a connection of the
// tree, or into an SQL dump file. The run is the transfer engine on a thread of its own, with its own
// copies of the connections; the log fills as the engine reports, and Pause, Resume and Stop reach the
// engine at once. Closing the tab during a run asks first, then stops the run and closes once it ended.

#include "platform/Task.h"
#include "transfer/DataTransferChoice.h"
#include "ui/tabs/KRVViewController.h"

#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class DTTransfer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class SchemaBox;
class SQLConnectionBase;
class TAdmServer;
struct DataTransferRequest;

class DataTransferWindow : public KRVViewController
{
    Q_OBJECT
public:
    explicit DataTransferWindow(const DataTransferRequest &request);
    ~DataTransferWindow() override;

    QString tabTitle() const override;
    bool isProcessing() const override { return isRunning(); }
    bool tabShouldClose(KRVTabViewItem *item) override;
    QDialog *tabClosingAlert() override;
    bool tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode) override;
    void tabWillClose() override;

    // What the controls say now.
    DataTransferChoice choice() const;
    void StartButton();
    void PauseButton();
    void StopButton();
    bool isRunning() const { return m_job.isRunning(); }
    // A read of the target schema's work tables is on its way.
    bool isReadingTarget() const { return m_strayChecks.isRunning(); }
    bool isPaused() const;
    // The object names listed per kind once the source's lists arrived.
    QStringList listed(DataTransferChoice::Kind kind) const;

protected:
    QWidget *loadView() override;

private:
    std::shared_ptr<TAdmServer> serverNamed(const QString &name) const;
    void loadObjectLists();
    // Names in the log the work tables an earlier run left in the target schema, read through a copy of
    // the target's open connection; nothing for a closed one (the run names them at its end).
    void nameStrayWorkTables();
    // The connection the engine logs on with, for the source or the target: the tree's own when it is
    // open (its session holds the password typed when it opened), else a copy with the password asked
    // for when none is saved. Null when the user cancelled.
    std::shared_ptr<SQLConnectionBase> logOnConnection(const std::shared_ptr<TAdmServer> &server,
                                                       const QString &passwordLabelKey, bool *cancelled);
    void runEnded(bool succeeded);
    void askToStop();
    void setRunning(bool running);
    void appendLog(const QString &line);

    QString m_presetConnection;
    QString m_presetSchema;
    std::shared_ptr<DTTransfer> m_engine;
    bool m_begun = false; // the engine's first line arrived
    SerialWorker m_worker;
    TaskGeneration m_listLoads;
    TaskGeneration m_strayChecks;
    QString m_strayNamedFor; // the connection and schema whose work tables the log named
    RunningJob m_job{this};

    QComboBox *m_sourceConnection = nullptr;
    SchemaBox *m_sourceSchema = nullptr;
    QRadioButton *m_toSchema = nullptr;
    QRadioButton *m_toFile = nullptr;
    QComboBox *m_targetConnection = nullptr;
    SchemaBox *m_targetSchema = nullptr;
    QLineEdit *m_filePath = nullptr;
    QComboBox *m_fileEncoding = nullptr;
    std::array<QCheckBox *, DataTransferChoice::KindCount> m_all{};
    std::array<QListWidget *, DataTransferChoice::KindCount> m_lists{};
    QMap<QString, QCheckBox *> m_options;
    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stop = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QPointer<QPlainTextEdit> m_log;
};

// The opener of the schema menu's and the Tools menu's Data Transfer item.
void InstallDataTransferWindow();
