/*
 * Runs a SQL file in two passes over one opened file. StartButton fills the session and starts the
 * first pass, which splits the file and collects the schemas its statements change, running none
 * of them; fileRead then starts the run, asks first, or gives up. startRun starts the second pass
 * on a worker with its own connection, and runEnded puts the window back. The buttons steer a pass
 * through flags on the session's current runner, which is replaced for each pass. isExecuting
 * holds from StartButton until the worker or endBeforeRun clears it, so it also covers the
 * question between the passes.
 */
#include "query/ExecuteBatch.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/MySQLEncoding.h"
#include "app/Preferences.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/BatchFileRunner.h"
#include "query/PrivateConnection.h"
#include "query/ScriptEncoding.h"
#include "query/ScriptSchemas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

constexpr auto kRefreshInterval = std::chrono::milliseconds(250);

// Runs nothing: notes the schemas each statement changes by name.
class SchemaCollector : public BatchStatementRunner
{
public:
    explicit SchemaCollector(SQLConnection *connection) : m_connection(connection) {}
    BatchStatementAnswer runStatement(const QString &statement) override
    {
        // Repeats are dropped and the order of first mention is kept: statements changing A, B and
        // A again leave A, B, the order in which the question lists them.
        for (const QString &schema : SchemasChangedByStatement(statement, m_connection))
            if (!schemas.contains(schema))
                schemas << schema;
        return {};
    }
    QStringList schemas;

private:
    SQLConnection *m_connection;
};

// PostgreSQL and SQL Server name a schema inside the database: the run's default schema is that
// schema, and an empty database name is the server's default one.
bool NamesASchema(int serverType)
{
    return serverType == kServerTypePostgreSQL || serverType == kServerTypeSQLServer;
}

} // namespace

// What the worker shares with the window; it keeps it alive until it ends. The flags are the block
// loop's own (runner).
struct ExecuteBatchSession
{
    std::atomic<bool> isExecuting{false};
    // Made anew by the worker for each run and kept after it is disconnected, so that
    // runDefaultSchema can still ask it.
    std::unique_ptr<SQLConnection> mySQLConnection;
    // Outlives its pass: the counters and the final log are read from it until the next start
    // brings a new one.
    std::shared_ptr<BatchFileRunner> runner;
    QDateTime startTime;
    std::atomic<qint64> endTime{0}; // the moment the run ended (ms since the epoch), set by the worker
    // Copies taken when Start is pressed, so a later setServer on the window changes neither the
    // names in the log nor the default schema the worker sets.
    QString serverName, databaseName, schemaName, path;
    int serverType = 0;
    // Opened by StartButton and read by both passes; resetting it at the end closes the file.
    std::unique_ptr<QFile> file;
    TAdmServerPtr server; // keeps the source connection alive during the run

    // False before the first start, when there is no runner yet.
    bool stopAsked() const { return runner && runner->stopSignal.load(); }
    QString messageLog() const
    {
        BatchLogInfo info;
        info.serverName = serverName;
        info.databaseName = databaseName;
        info.path = path;
        info.startTime = startTime;
        // An ended run's log keeps the moment it ended.
        info.now =
            endTime.load() ? QDateTime::fromMSecsSinceEpoch(endTime.load()) : QDateTime::currentDateTime();
        info.running = isExecuting.load();
        if (runner) {
            info.stopAsked = runner->stopSignal.load();
            info.continueOnError = runner->continueOnError.load();
            info.finished = runner->numberOfFinishedQuery();
            info.errors = runner->errorLogs();
            info.warnings = runner->warningLogs();
            info.notes = runner->notes();
        }
        return messageLogString(info);
    }
    // The run's report, queued to the main thread in its order; nothing once the window is gone.
    static void onWindow(const TaskTicket &ticket, ExecuteBatch *window,
                         std::function<void(ExecuteBatch *)> call)
    {
        ticket.toOwner([window, call = std::move(call)] { call(window); });
    }

    // The run; whether it was stopped.
    bool batchExecutionThread(SQLConnection *source, ExecuteBatch *window, const TaskTicket &ticket);
    // Before the run: the schemas the file changes by name, read through the run's own split; none
    // when a stop ended the reading.
    std::optional<QStringList> schemasNamedByTheFile(SQLConnection *source);
};

std::optional<QStringList> ExecuteBatchSession::schemasNamedByTheFile(SQLConnection *source)
{
    // Copied from the source but not connected here. The collector keeps a bare pointer to it, so
    // it is declared first and destroyed last.
    const std::unique_ptr<SQLConnection> split = NewConnectionLike(source);
    SchemaCollector collector(split.get());
    runner->run(file.get(), split.get(), &collector);
    // A stopped reading saw only part of the file, so its list could lack a schema. Returning no
    // list sends fileRead to endBeforeRun.
    if (runner->stopSignal.load())
        return std::nullopt;
    return collector.schemas;
}

bool ExecuteBatchSession::batchExecutionThread(SQLConnection *source, ExecuteBatch *window,
                                               const TaskTicket &ticket)
{
    // Set before the first report is queued, so that showAll draws the log with the start of this
    // run and not of the reading.
    startTime = QDateTime::currentDateTime();
    onWindow(ticket, window, [](ExecuteBatch *w) { w->showAll(); });
    mySQLConnection = NewConnectionLike(source);
    // On PostgreSQL, database shop with schema sales gives sales; a server outside NamesASchema
    // gets the database name. An empty name sets nothing and leaves the connection as it was
    // copied.
    const QString defaultSchema = NamesASchema(serverType) ? schemaName : databaseName;
    if (!defaultSchema.isEmpty())
        mySQLConnection->setDefaultSchema(defaultSchema);
    mySQLConnection->connect(); // a failed connect shows as the errors of the statements
    ConnectionStatementRunner statements(mySQLConnection.get());
    BatchFileRunner::Observer observer;
    // The callbacks capture ticket and window by reference, so none may be called after this
    // function returned. The closures they queue copy the numbers instead, as those run later on
    // the main thread.
    observer.progressMaximum = [&](qint64 m) {
        onWindow(ticket, window, [m](ExecuteBatch *w) {
            // QProgressBar counts in int: a maximum of 3000000000 is cut to 2147483647, and a
            // value above the bar's maximum shows as full.
            w->barExecuteProgress->setRange(0, static_cast<int>(std::min<qint64>(m, INT32_MAX)));
        });
    };
    observer.progressValue = [&](qint64 v) {
        onWindow(ticket, window, [v](ExecuteBatch *w) {
            w->barExecuteProgress->setValue(
                static_cast<int>(std::min<qint64>(v, w->barExecuteProgress->maximum())));
        });
    };
    observer.statementDone = [&] {
        // The log text is built when the main thread gets here, so it may already hold more
        // statements than the one that queued it.
        onWindow(ticket, window, [](ExecuteBatch *w) { w->logTextView->setPlainText(w->messageLogText()); });
    };
    runner->run(file.get(), mySQLConnection.get(), &statements, observer);
    // The end is stored before isExecuting is cleared. runEnded later draws the log from both,
    // with this moment in place of the current time.
    endTime = QDateTime::currentMSecsSinceEpoch();
    const bool stopped = runner->stopSignal.load();
    isExecuting = false;
    mySQLConnection->disconnect();
    // A stop confirmed in StopButton leaves the pause set; without this line isPaused would stay
    // true after the run ended.
    runner->pause = false;
    file.reset();
    return stopped;
}

void ExecuteBatch::showAll()
{
    showCounters();
    logTextView->setPlainText(messageLogText());
}

// Called on the main thread when the worker is done, or directly by endBeforeRun, where the timer
// is not running and stopping it does nothing.
void ExecuteBatch::runEnded(bool stopped)
{
    m_refresh.stop();
    showAll();
    // Only a run that was not stopped fills the bar; a stopped one leaves it where it stood.
    if (!stopped)
        barExecuteProgress->setValue(barExecuteProgress->maximum());
    _resetButtons();
    update();
}

// The session must exist before buildWindow: fillLabels ticks the checkbox there, which already
// calls ContinueWhenError, and that looks into the session.
ExecuteBatch::ExecuteBatch(QWidget *parent)
    : QDialog(parent), m_fileEncoding(kEncodingUTF8), m_session(std::make_shared<ExecuteBatchSession>())
{
    setObjectName(QStringLiteral("ExecuteBatch"));
    // An accepted close deletes the window, so a worker may reach it only through its ticket.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildWindow();
    // The counters and the log refresh while a run goes on.
    m_refresh.setInterval(kRefreshInterval);
    // Once a stop was asked, a tick draws nothing; the final state comes with runEnded.
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (isExecuting() && !m_session->stopAsked())
            showAll();
    });
}

// Signals the stop and does not wait for the worker.
ExecuteBatch::~ExecuteBatch()
{
    if (m_session->runner)
        m_session->runner->stopSignal = true;
}

void ExecuteBatch::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    tabView = new QTabWidget(this);
    layout->addWidget(tabView);

    // Tab 0: what runs where.
    auto *general = new QWidget;
    auto *form = new QFormLayout(general);
    lblServer = new QLabel;
    lblDatabase = new QLabel;
    lblSchema = new QLabel(Localized(QStringLiteral("executebatchschema")));
    txtSchemaName = new QLabel;
    lblFile = new QLabel(Localized(QStringLiteral("file")));
    fileTextField = new QLineEdit;
    fileChooser = new QToolButton;
    fileChooser->setText(QStringLiteral("…"));
    lblEncoding = new QLabel(Localized(QStringLiteral("encoding")));
    encodingPopupButton = new QComboBox;
    continueOnErrorsButton = new QCheckBox(Localized(QStringLiteral("executebatchcontinue")));
    form->addRow(Localized(QStringLiteral("executebatchserver")), lblServer);
    form->addRow(Localized(QStringLiteral("executebatchdatabase")), lblDatabase);
    form->addRow(lblSchema, txtSchemaName);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileTextField, 1);
    fileRow->addWidget(fileChooser);
    form->addRow(lblFile, fileRow);
    form->addRow(lblEncoding, encodingPopupButton);
    form->addRow(QString(), continueOnErrorsButton);
    tabView->addTab(general, Localized(QStringLiteral("general")));

    // Tab 1: the run.
    auto *progress = new QWidget;
    auto *runLayout = new QVBoxLayout(progress);
    auto *counters = new QFormLayout;
    lblQueries = new QLabel;
    lblProcessed = new QLabel;
    lblError = new QLabel;
    lblTime = new QLabel;
    counters->addRow(Localized(QStringLiteral("executebatchqueries")), lblQueries);
    counters->addRow(Localized(QStringLiteral("executebatchprocessed")), lblProcessed);
    counters->addRow(Localized(QStringLiteral("executebatcherrors")), lblError);
    counters->addRow(Localized(QStringLiteral("executebatchtime")), lblTime);
    runLayout->addLayout(counters);
    barExecuteProgress = new QProgressBar;
    runLayout->addWidget(barExecuteProgress);
    logTextView = new QPlainTextEdit;
    logTextView->setReadOnly(true);
    logTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    runLayout->addWidget(logTextView, 1);
    tabView->addTab(progress, Localized(QStringLiteral("executebatchlog")));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdStart = new QPushButton;
    cmdClose = new QPushButton;
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(fileChooser, &QToolButton::clicked, this, &ExecuteBatch::ChooseFile);
    connect(continueOnErrorsButton, &QCheckBox::toggled, this, &ExecuteBatch::ContinueWhenError);
    // The two bottom buttons have no target until here. fillLabels comes last because it writes
    // into the widgets made above.
    _resetButtons();
    fillLabels();
}

// Changes text and target together. The old connection is cut first, as otherwise one click would
// call both targets, for instance StartButton and PauseButton.
void ExecuteBatch::setStartAction(const char *key, void (ExecuteBatch::*action)())
{
    cmdStart->setText(Localized(QString::fromLatin1(key)));
    disconnect(m_startConnection);
    m_startConnection = connect(cmdStart, &QPushButton::clicked, this, action);
}

// The same for the other button, which cancels while idle and stops during a run.
void ExecuteBatch::setCloseAction(const char *key, void (ExecuteBatch::*action)())
{
    cmdClose->setText(Localized(QString::fromLatin1(key)));
    disconnect(m_closeConnection);
    m_closeConnection = connect(cmdClose, &QPushButton::clicked, this, action);
}

void ExecuteBatch::_resetButtons()
{
    setStartAction("start", &ExecuteBatch::StartButton);
    setCloseAction("cancel", &ExecuteBatch::CloseButton);
}

// Only stores the values; the labels and the encoding follow with PrepareShow. Null names become
// empty ones, so that later code has a single form for no name.
void ExecuteBatch::setServer(const TAdmServerPtr &saved, const QString &databaseName,
                             const QString &schemaName)
{
    server = saved;
    databasename = databaseName.isNull() ? QString("") : databaseName;
    schemaname = schemaName.isNull() ? QString("") : schemaName;
}

// Call PrepareShow afterwards: StartButton takes the path from the text field, so a path stored
// here but not yet copied into the field would be replaced by the field's text.
void ExecuteBatch::setBatchFile(const QString &path)
{
    batchfile = path;
}

void ExecuteBatch::fillLabels()
{
    setWindowTitle(Localized(QStringLiteral("executebatchfile")).replace(QStringLiteral("%@"), QString()));
    const int type = server ? server->serverType() : 0;
    fileTextField->setText(batchfile.isNull() ? QString("") : batchfile);
    lblServer->setText(server ? server->name() : QString(""));
    // An empty database name reads (Default) only on servers that name a schema apart from the
    // database; on others the label stays empty.
    lblDatabase->setText(databasename.isEmpty() && NamesASchema(type) ? QStringLiteral("(Default)")
                                                                      : databasename);
    txtSchemaName->setText(schemaname.isEmpty() ? QStringLiteral("(Default)") : schemaname);
    lblQueries->setText(QStringLiteral("0"));
    lblProcessed->setText(QStringLiteral("0"));
    lblError->setText(QStringLiteral("0"));
    lblTime->setText(QStringLiteral("N/A"));
    // If the box was off, this emits toggled and so also sets continueOnError on a runner left
    // from an earlier run.
    continueOnErrorsButton->setChecked(true);
    // Only PostgreSQL shows the schema row.
    lblSchema->setVisible(type == kServerTypePostgreSQL);
    // SQL Server hides the name as well, though its run still takes schemaname as the default
    // schema.
    txtSchemaName->setVisible(type == kServerTypePostgreSQL);
}

// To be called after setServer and setBatchFile. The popup is given the encoding of the server's
// connection; without such a connection m_fileEncoding keeps its value, UTF-8 in a new window.
void ExecuteBatch::PrepareShow()
{
    fillLabels();
    SQLConnection *connection =
        server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    if (connection)
        m_fileEncoding = connection->encoding();
    Preferences::getAllEncodings(encodingPopupButton, QString::number(m_fileEncoding));
}

bool ExecuteBatch::isExecuting() const
{
    return m_session->isExecuting.load();
}

bool ExecuteBatch::isPaused() const
{
    return m_session->runner && m_session->runner->pause.load();
}

QString ExecuteBatch::messageLogText() const
{
    return m_session->messageLog();
}

// Reads the runner while the worker may go on, so the numbers can come from slightly different
// moments. The time has six decimals: 1.5 seconds read 1.500000s.
void ExecuteBatch::showCounters()
{
    const BatchFileRunner *runner = m_session->runner.get();
    const uint64_t finished = runner ? runner->numberOfFinishedQuery() : 0;
    const qsizetype errors = runner ? runner->errorLogs().size() : 0;
    // A unit created with compilation errors did not succeed either, though it is no error.
    const qsizetype invalid = runner ? runner->warningLogs().size() : 0;
    lblQueries->setText(QString::number(finished));
    lblError->setText(QString::number(errors));
    // 10 finished with 2 errors and 1 warning show 7. The subtraction is signed and stops at 0, so
    // 3 finished with 4 errors show 0 instead of a huge unsigned number.
    lblProcessed->setText(
        QString::number(std::max<int64_t>(0, static_cast<int64_t>(finished) - errors - invalid)));
    // The run's own clock: it stands while the run is paused and stops with the run.
    lblTime->setText(QString::asprintf("%fs", runner ? runner->elapsedSeconds() : 0.0));
}

// The text in the field wins over the stored path, as it may have been typed. The file is opened
// before any run state changes, so a path that cannot be opened leaves the last run's counters and
// log in place.
void ExecuteBatch::StartButton()
{
    if (batchfile != fileTextField->text())
        batchfile = fileTextField->text();
    auto file = std::make_unique<QFile>(batchfile);
    if (batchfile.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        QApplication::beep();
        QMessageBox alert(QMessageBox::Warning, Localized(QStringLiteral("error")),
                          Localized(QStringLiteral("cannotOpenFile")), QMessageBox::Ok, this);
        alert.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        RunModal(&alert);
        return;
    }
    lblQueries->setText(QStringLiteral("0"));
    lblProcessed->setText(QStringLiteral("0"));
    lblError->setText(QStringLiteral("0"));
    lblTime->setText(QStringLiteral("0s"));
    logTextView->clear();
    // Called without a popup, just for the list. The popup's position is used as an index into it,
    // so both must keep the same order; with nothing selected the index is -1 and the encoding
    // stays as it was.
    const QList<MySQLEncoding> &encodings = Preferences::getAllEncodings(nullptr, QString());
    const int index = encodingPopupButton->currentIndex();
    if (index >= 0 && index < encodings.size())
        m_fileEncoding = encodings.at(index).encoding;

    // startExecutionForFileHandle:withFileEncoding: a run state of its own for every run.
    std::shared_ptr<ExecuteBatchSession> session = m_session;
    // First the file is read through without running anything: the runner of that reading answers
    // the Pause and Stop buttons until the run's own takes over.
    session->runner = std::make_shared<BatchFileRunner>(m_fileEncoding);
    session->file = std::move(file);
    session->server = server;
    session->serverName = server ? server->name() : QString();
    session->serverType = server ? server->serverType() : 0;
    session->databaseName = databasename;
    session->schemaName = schemaname;
    session->path = batchfile;
    session->startTime = QDateTime::currentDateTime();
    // Zero marks a run without an end: messageLog uses the current time until the worker or
    // endBeforeRun stores the real one.
    session->endTime = 0;
    // Set only after the runner exists, because CloseButton uses the runner untested whenever
    // isExecuting holds.
    session->isExecuting = true;
    SQLConnection *source = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    // The refresh timer is not running in this pass, so the counters cleared above stand still
    // until startRun.
    RunDetached<std::optional<QStringList>>(
        this, m_runs,
        [session, source](const TaskTicket &) { return session->schemasNamedByTheFile(source); },
        [this](const std::optional<QStringList> &named) { fileRead(named); });

    tabView->setCurrentIndex(1);
    setStartAction("pause", &ExecuteBatch::PauseButton);
    setCloseAction("stop", &ExecuteBatch::StopButton);
    update();
}

// Gives the name that fileRead compares the file's schemas with. That comparison is exact, case
// included, which is why the login goes through DictionarySpelling. Without a server, connection
// or address the name is returned empty.
QString ExecuteBatch::runSchema() const
{
    const int type = server ? server->serverType() : 0;
    const QString named = NamesASchema(type) ? schemaname : databasename;
    if (!named.isEmpty() || !server || !server->sqlConnection() || !server->sqlConnection()->address())
        return named;
    // Without a schema the file runs in the login's own.
    return DictionarySpelling(server->sqlConnection()->address()->login());
}

void ExecuteBatch::fileRead(const std::optional<QStringList> &named)
{
    if (!named) {
        endBeforeRun();
        return;
    }
    const QString schema = runSchema();
    QStringList others;
    // With sales as the run's schema, a file that changes sales and hr asks about hr alone, and
    // one that changes only sales starts at once.
    for (const QString &name : *named)
        if (name != schema)
            others << name;
    if (others.isEmpty()) {
        startRun();
        return;
    }
    // A statement that names its schema changes that schema wherever the file runs.
    auto *ask = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("executebatchotherschema")),
                         Localized(QStringLiteral("executebatchotherschemamessage"))
                             .arg(others.join(QStringLiteral(", ")), schema),
                         Localized(QStringLiteral("executebatchotherschemainfo")).arg(schema),
                         QMessageBox::NoButton, this);
    ask->setObjectName(QStringLiteral("otherSchemaQuestion"));
    QPushButton *run =
        ask->addButton(Localized(QStringLiteral("executebatchrunasitis")), QMessageBox::AcceptRole);
    run->setObjectName(QStringLiteral("runAsItIs"));
    QPushButton *cancel = ask->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelRun"));
    // Cancel is both the default and the escape button, so dismissing the question does not run
    // the file.
    ask->setDefaultButton(cancel);
    ask->setEscapeButton(cancel);
    connect(ask, &QMessageBox::finished, this, [this, ask, run] {
        // Buttons added with their own text have no standard result code, so the clicked button
        // itself is compared.
        if (ask->clickedButton() == run)
            startRun();
        else
            endBeforeRun();
    });
    ask->open();
}

void ExecuteBatch::endBeforeRun()
{
    // Nothing ran: the log tells a run canceled before its first statement.
    auto runner = std::make_shared<BatchFileRunner>(m_fileEncoding);
    // The new runner leaves behind whatever the reading counted, and its stop flag reaches the log
    // as stopAsked.
    runner->stopSignal = true;
    m_session->runner = std::move(runner);
    m_session->file.reset();
    m_session->endTime = QDateTime::currentMSecsSinceEpoch();
    m_session->isExecuting = false;
    // Passing true keeps the progress bar from jumping to full.
    runEnded(true);
}

// Entered from fileRead or from the answer to its question, with the reading finished and the file
// still open in the session.
void ExecuteBatch::startRun()
{
    std::shared_ptr<ExecuteBatchSession> session = m_session;
    // A new runner, so that counts and flags from the reading do not carry over into the run.
    session->runner = std::make_shared<BatchFileRunner>(m_fileEncoding);
    // Takes the checkbox as it stands now, after any question; later clicks reach this runner
    // through ContinueWhenError.
    session->runner->continueOnError = continueOnErrorsButton->isChecked();
    session->startTime = QDateTime::currentDateTime();
    SQLConnection *source = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    m_refresh.start();
    // The run holds the session: a window closed at once leaves it running to its next check.
    RunDetached<bool>(
        this, m_runs,
        [session, source, window = this](const TaskTicket &ticket) {
            return session->batchExecutionThread(source, window, ticket);
        },
        [this](bool stopped) { runEnded(stopped); });
}

void ExecuteBatch::PauseButton()
{
    if (m_session->runner)
        m_session->runner->pause = true;
    setStartAction("resume", &ExecuteBatch::ResumeButton);
}

void ExecuteBatch::ResumeButton()
{
    if (m_session->runner)
        m_session->runner->pause = false;
    setStartAction("pause", &ExecuteBatch::PauseButton);
}

// Pauses the run while asking, so that it does not go on behind the question. On Cancel the pause
// is lifted only if it was set here: a run the user had paused stays paused, in step with its
// Resume button.
void ExecuteBatch::StopButton()
{
    BatchFileRunner *runner = m_session->runner.get();
    if (!runner)
        return;
    const bool wasPaused = runner->pause.load();
    runner->pause = true;
    QMessageBox ask(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                    Localized(QStringLiteral("doyouwanttostopthebatchexecution")),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    ask.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    ask.button(QMessageBox::Cancel)->setText(Localized(QStringLiteral("cancel")));
    if (RunModal(&ask) == QMessageBox::Ok)
        runner->stopSignal = true; // the paused worker ends the run without another statement
    else if (!wasPaused)
        runner->pause = false;
}

// Not the same as isExecuting, which is also true while the question between the two passes is
// open and no worker is busy.
bool ExecuteBatch::isWorkerRunning() const
{
    return m_runs.isRunning();
}

// The worker creates and uses this connection, so it is read only while no worker runs.
QString ExecuteBatch::runDefaultSchema() const
{
    if (isWorkerRunning() || !m_session->mySQLConnection)
        return QString();
    return m_session->mySQLConnection->getDefaultSchema();
}

// The stop is set before close is called: closeEvent then finds it already asked and shows no
// question of its own.
void ExecuteBatch::CloseButton()
{
    if (isExecuting())
        m_session->runner->stopSignal = true;
    // The window closes once the stopped run ended and showed its end.
    if (MayCloseNow(m_runs, [this] { close(); }))
        close();
}

// A canceled dialog returns an empty path and changes nothing. The path also goes into the field,
// because StartButton reads it from there.
void ExecuteBatch::ChooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, Localized(QStringLiteral("executebatchfile")));
    if (path.isEmpty())
        return;
    batchfile = path;
    fileTextField->setText(path);
}

// Changes a run that is under way. Before the first start there is no runner, and startRun reads
// the checkbox itself.
void ExecuteBatch::ContinueWhenError(bool on)
{
    if (m_session->runner)
        m_session->runner->continueOnError = on;
}

// A run not yet told to stop refuses the close and asks; a stopped one whose worker is still busy
// refuses it and closes later; otherwise the close is accepted. Unlike StopButton this does not
// pause, so statements go on while the question is open.
void ExecuteBatch::closeEvent(QCloseEvent *event)
{
    // windowShouldClose: a running file asks first, in a sheet.
    if (isExecuting() && !m_session->stopAsked() && !m_closeConfirmed) {
        event->ignore();
        auto *sheet = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                               Localized(QStringLiteral("stopExecutionWarning")), QString(),
                               QMessageBox::Ok | QMessageBox::Cancel, this);
        sheet->button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        sheet->button(QMessageBox::Cancel)->setText(Localized(QStringLiteral("cancel")));
        connect(sheet, &QMessageBox::finished, this, [this](int result) {
            if (result != QMessageBox::Ok)
                return;
            // Closes at once; the worker ends the run at its next check and keeps its state alive.
            m_closeConfirmed = true;
            if (m_session->runner)
                m_session->runner->stopSignal = true;
            // Enters closeEvent again. The confirmed flag skips both the question and MayCloseNow;
            // without it the window would stay open until the worker ended.
            close();
        });
        sheet->open();
        return;
    }
    // windowWillClose: a confirmed close goes at once, any other once the run ended.
    if (m_session->runner)
        m_session->runner->stopSignal = true;
    if (!m_closeConfirmed && !MayCloseNow(m_runs, [this] { close(); })) {
        event->ignore();
        return;
    }
    event->accept();
}
