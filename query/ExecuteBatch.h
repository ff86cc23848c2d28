#pragma once

// The Execute SQL File window ("ExecuteBatch"): runs a SQL file of any size on a private connection
// copied from a saved connection, on a detached worker thread (RunDetached), with a timer showing the
// counters and the log every 250 ms. Not modal; several can run at once.
//
// Ownership: the worker holds the run state (ExecuteBatchSession) by shared_ptr and reaches the window
// only through its ticket on the main thread, so a window closed while a run goes on frees nothing it
// uses.

#include "model/TAdmServer.h"
#include "platform/Task.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
struct ExecuteBatchSession;

class ExecuteBatch : public QDialog
{
    Q_OBJECT
public:
    explicit ExecuteBatch(QWidget *parent = nullptr);
    ~ExecuteBatch() override;

    void setServer(const TAdmServerPtr &server, const QString &databaseName, const QString &schemaName);
    void setBatchFile(const QString &path);
    void PrepareShow();

    // Buttons (the targets of cmdStart and cmdClose change with the state).
    void StartButton();
    void PauseButton();
    void ResumeButton();
    void StopButton();
    void CloseButton();
    void ChooseFile();
    void ContinueWhenError(bool on);

    // State for tests and for the window.
    bool isExecuting() const;
    bool isPaused() const;
    bool isWorkerRunning() const;
    QString messageLogText() const;
    // The default schema the last run's own connection was given; empty before any run.
    QString runDefaultSchema() const;

    // Outlets
    QLabel *lblDatabase = nullptr;
    QLabel *lblQueries = nullptr;
    QLabel *lblServer = nullptr;
    QLabel *lblSchema = nullptr;
    QLabel *txtSchemaName = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblEncoding = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblError = nullptr;
    QLabel *lblProcessed = nullptr;
    QProgressBar *barExecuteProgress = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdStart = nullptr;
    QCheckBox *continueOnErrorsButton = nullptr;
    QComboBox *encodingPopupButton = nullptr;
    QToolButton *fileChooser = nullptr;
    QLineEdit *fileTextField = nullptr;
    QPlainTextEdit *logTextView = nullptr;
    QTabWidget *tabView = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend struct ExecuteBatchSession;
    void buildWindow();
    void fillLabels();
    void setStartAction(const char *key, void (ExecuteBatch::*action)());
    void setCloseAction(const char *key, void (ExecuteBatch::*action)());
    void _resetButtons();
    void showCounters();
    void showAll();
    void runEnded(bool stopped);
    // The schema the file runs in.
    QString runSchema() const;
    // After the file was read through: the run, or first the question when it names other schemas.
    void fileRead(const std::optional<QStringList> &named);
    void startRun();
    void endBeforeRun();

    TAdmServerPtr server;
    QString databasename = QString("");
    QString schemaname = QString("");
    QString batchfile;
    uint64_t m_fileEncoding;
    std::shared_ptr<ExecuteBatchSession> m_session;
    bool m_closeConfirmed = false;
    TaskGeneration m_runs;
    QTimer m_refresh;
    QMetaObject::Connection m_startConnection, m_closeConnection;
};
