/*
 * Shows a form for synchronising the rows of two Oracle schemas, runs the work on a background job
 * and reports how it ended. A start takes a snapshot of the form, checks it, copies the server's
 * connection, configures a new delegate and hands all of it to the job. While the job works, the
 * two threads share the delegate's stop and pause requests and the window's counters, which a
 * timer displays. The log and the results are read only when runEnded is called. The run must be
 * over before the window goes, since the delegate holds pointers to those counters.
 */
#include "transfer/sync/DataSynchronizeWindow.h"

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "query/PrivateConnection.h"
#include "transfer/SchemaBox.h"
#include "transfer/sync/DBRecordsSyncDelegate_oracle.h"
#include "transfer/sync/DBSynchronizer.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString Title()
{
    return Localized(QStringLiteral("datasynchronize"));
}

// The name is looked up afresh on each call, so a server renamed or removed since the box was
// filled gives null, which runConnection checks for. Of several Oracle servers with one name the
// first is taken.
TAdmServerPtr OracleServerNamed(const QString &name)
{
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->serverType() == kServerTypeOracle && server->name() == name)
            return server;
    return nullptr;
}

QCheckBox *NewBox(const char *name, const char *titleKey, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(Localized(QString::fromLatin1(titleKey)), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLineEdit *NewLine(const char *name, const QString &text, QWidget *parent)
{
    auto *line = new QLineEdit(text, parent);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

} // namespace

// Only the server's name and the schema are kept here; loadView uses them later to preselect the
// boxes, and the server itself is looked up again by name.
DataSynchronizeWindow::DataSynchronizeWindow(const DataSynchronizeRequest &request)
    : m_presetConnection(request.server ? request.server->name() : QString()), m_presetSchema(request.schema)
{
}

// The worker counts into members of this object, so it has to finish before they are destroyed.
DataSynchronizeWindow::~DataSynchronizeWindow()
{
    stopAndWait();
}

QString DataSynchronizeWindow::tabTitle() const
{
    // The preset schema serves for the title until loadView has made the box. With HR as the
    // source the title ends in " @HR"; with no schema it is the bare title.
    const QString source = m_sourceSchema ? m_sourceSchema->currentText() : m_presetSchema;
    return source.isEmpty() ? Title() : Title() + QStringLiteral(" @") + source;
}

QWidget *DataSynchronizeWindow::loadView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("datasynchronizewindow"));
    auto *layout = new QVBoxLayout(page);

    auto *sides = new QGroupBox(page);
    auto *form = new QFormLayout(sides);
    m_connection = new QComboBox(sides);
    m_connection->setObjectName(QStringLiteral("connection"));
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->serverType() == kServerTypeOracle)
            m_connection->addItem(server->name());
    // The box is not editable, so a preset name missing from the list leaves the current entry
    // selected.
    m_connection->setCurrentText(m_presetConnection);
    // Both schemas are of the one connection.
    m_sourceSchema = new SchemaBox(QStringLiteral("sourceSchema"), m_presetSchema, sides);
    m_targetSchema = new SchemaBox(QStringLiteral("targetSchema"), QString(), sides);
    // Both boxes are filled from the same server, since one session has to see both schemas. The
    // lambda is copied into the connection below, so it captures nothing but this.
    const auto showSchemas = [this](const QString &name, bool connectionChanged) {
        for (SchemaBox *box : {m_sourceSchema, m_targetSchema})
            box->showSchemasOf(OracleServerNamed(name), connectionChanged);
    };
    // The first filling is called by hand, with false, because the signal is connected only
    // afterwards; adding the servers and preselecting one therefore does not count as a change of
    // connection.
    showSchemas(m_connection->currentText(), false);
    QObject::connect(m_connection, &QComboBox::currentTextChanged, page,
                     [showSchemas](const QString &name) { showSchemas(name, true); });
    m_databaseLink = NewLine("databaseLink", QString(), sides);
    m_tablePairs = new QPlainTextEdit(sides);
    m_tablePairs->setObjectName(QStringLiteral("tablePairs"));
    m_tablePairs->setMaximumHeight(60);
    m_tablePairs->setPlaceholderText(Localized(QStringLiteral("datasynctablepairshint")));
    form->addRow(Localized(QStringLiteral("connection")), m_connection);
    form->addRow(Localized(QStringLiteral("datasyncsourceschema")), m_sourceSchema);
    form->addRow(Localized(QStringLiteral("datasynctargetschema")), m_targetSchema);
    form->addRow(Localized(QStringLiteral("datasyncdblink")), m_databaseLink);
    form->addRow(Localized(QStringLiteral("datasynctablepairs")), m_tablePairs);

    auto *options = new QGroupBox(Localized(QStringLiteral("options")), page);
    auto *optionRows = new QVBoxLayout(options);
    auto *kinds = new QHBoxLayout;
    m_insert = NewBox("insert", "datasyncinsert", true, options);
    m_update = NewBox("update", "datasyncupdate", true, options);
    m_delete = NewBox("delete", "datasyncdelete", true, options);
    m_both = NewBox("bothDirections", "datasyncboth", false, options);
    for (QCheckBox *box : {m_insert, m_update, m_delete, m_both})
        kinds->addWidget(box);
    auto *output = new QHBoxLayout;
    m_apply = NewBox("apply", "datasyncapply", true, options);
    m_commitOnError = NewBox("commitOnError", "datasynccommitonerror", false, options);
    m_scriptPath = NewLine("scriptPath", QString(), options);
    m_scriptPath->setPlaceholderText(Localized(QStringLiteral("datasyncscript")));
    auto *choose = new QPushButton(Localized(QStringLiteral("datatransferchoosefile")), options);
    choose->setObjectName(QStringLiteral("chooseScript"));
    output->addWidget(m_apply);
    output->addWidget(m_commitOnError);
    output->addWidget(m_scriptPath, 1);
    output->addWidget(choose);
    optionRows->addLayout(kinds);
    optionRows->addLayout(output);
    QObject::connect(choose, &QPushButton::clicked, page, [this] {
        // A cancelled dialog gives an empty path, and the path already typed then stays.
        const QString path = QFileDialog::getSaveFileName(m_scriptPath->window(), Title(),
                                                          m_scriptPath->text(), QStringLiteral("*.sql"));
        if (!path.isEmpty())
            m_scriptPath->setText(path);
    });

    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(Localized(QStringLiteral("start")), page);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_pause = new QPushButton(Localized(QStringLiteral("pause")), page);
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    m_stop = new QPushButton(Localized(QStringLiteral("stop")), page);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_label = new QLabel(page);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    // Markup characters in the status are shown as they are, not read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_start);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_label, 1);

    m_results = new QTableWidget(0, 4, page);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setHorizontalHeaderLabels(
        {Localized(QStringLiteral("datasynctable")), Localized(QStringLiteral("datasyncinserted")),
         Localized(QStringLiteral("datasyncupdated")), Localized(QStringLiteral("datasyncdeleted"))});
    m_results->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_log = new QPlainTextEdit(page);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);

    layout->addWidget(sides);
    layout->addWidget(options);
    layout->addLayout(buttons);
    layout->addWidget(m_results, 1);
    layout->addWidget(new QLabel(Localized(QStringLiteral("datasynclog")), page));
    layout->addWidget(m_log, 1);

    m_progress = new QTimer(page);
    // The counters are polled five times a second, so the worker need not post anything to this
    // thread for each row.
    m_progress->setInterval(200);
    QObject::connect(m_progress, &QTimer::timeout, page, [this] { showProgress(); });
    QObject::connect(m_start, &QPushButton::clicked, page, [this] { StartButton(); });
    QObject::connect(m_pause, &QPushButton::clicked, page, [this] { PauseButton(); });
    QObject::connect(m_stop, &QPushButton::clicked, page, [this] { StopButton(); });
    QObject::connect(m_sourceSchema, &QComboBox::currentTextChanged, page,
                     [this] { emit tabTitleChanged(); });
    // Comes last because it uses the three buttons, the label's timer and the pause text, which
    // must exist by then.
    setRunning(false);
    return page;
}

// The result is a copy by value that the worker receives, so edits made to the form during a run
// do not reach it. Typed names are trimmed; the connection is not, because it must equal the
// server's name exactly.
DataSynchronizeChoice DataSynchronizeWindow::choice() const
{
    DataSynchronizeChoice c;
    c.sourceConnection = m_connection->currentText();
    c.sourceSchema = m_sourceSchema->currentText().trimmed();
    c.targetSchema = m_targetSchema->currentText().trimmed();
    c.databaseLink = m_databaseLink->text().trimmed();
    c.tablePairs = ParseTablePairs(m_tablePairs->toPlainText());
    c.insert = m_insert->isChecked();
    c.update = m_update->isChecked();
    c.remove = m_delete->isChecked();
    c.bothDirections = m_both->isChecked();
    c.apply = m_apply->isChecked();
    c.commitOnError = m_commitOnError->isChecked();
    c.scriptPath = m_scriptPath->text().trimmed();
    return c;
}

// Makes the connection the run will own, or answers null. Null with cancelled false means that
// there is no such Oracle server, or that its connection is of another kind or has no address;
// null with cancelled true means that the user dismissed the password prompt.
std::shared_ptr<SQLConnection> DataSynchronizeWindow::runConnection(const QString &serverName,
                                                                    bool *cancelled)
{
    *cancelled = false;
    const TAdmServerPtr server = OracleServerNamed(serverName);
    auto *given = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    if (!given || !given->address())
        return nullptr;
    // A copy made here, on the main thread: the run never touches the tree's connection.
    std::shared_ptr<SQLConnection> copy(NewConnectionLike(given));
    // The prompt appears only for a server that is not active and wants its password asked for;
    // otherwise the copy is used as it was made.
    if (!server->Active() && server->ShouldAskPasswordBeforeConnect()) {
        const std::optional<QString> password = InputPasswordBox(
            Title(), LocalizedWithArguments(QStringLiteral("datasyncpassword"), {server->name()}));
        if (!password) {
            *cancelled = true;
            return nullptr;
        }
        // The password goes into a duplicate of the address. Setting it on the given one would
        // change the address of the tree's connection as well.
        auto address = std::make_shared<DBSocketAddress>(*given->address());
        address->setPassword(*password);
        copy->setAddressNoCopy(address);
    }
    return copy;
}

// Everything that can refuse or cancel the start comes before m_delegate, the log and the results
// table are touched, so an early return leaves the last run's output on display.
void DataSynchronizeWindow::StartButton()
{
    if (isRunning())
        return;
    const DataSynchronizeChoice chosen = choice();
    if (const QString refusal = DataSynchronizeRefusal(chosen); !refusal.isEmpty()) {
        QMessageBox::warning(view()->window(), Title(), refusal);
        return;
    }
    bool cancelled = false;
    const std::shared_ptr<SQLConnection> connection = runConnection(chosen.sourceConnection, &cancelled);
    if (!connection)
        return;
    // The run's session works in the source schema, whatever the tree's connection was opened in.
    connection->setDefaultSchema(chosen.sourceSchema);
    // Each run gets a new delegate, so the stop request, pause, error number and log of the
    // previous run do not carry over.
    auto delegate = std::make_shared<DBRecordsSyncDelegate_oracle>();
    ConfigureRecordSync(*delegate, chosen);
    // Zeroed before the worker can count; m_tables, m_records and m_modified are then advanced
    // through the pointers passed here.
    m_tables = m_records = m_modified = 0;
    delegate->setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
        &m_tables, &m_records, &m_modified);
    if (!chosen.scriptPath.isEmpty()) {
        auto file = std::make_shared<QFile>(chosen.scriptPath);
        // Opened before the job starts, so that a path that cannot be written is reported at once
        // and no rows are touched. An existing file is emptied at this point, whatever the run
        // does later.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QMessageBox::warning(
                view()->window(), Title(),
                LocalizedWithArguments(QStringLiteral("datasyncscriptfailed"), {chosen.scriptPath}));
            return;
        }
        delegate->setActiveHandleForSyncQueries(file);
    }
    // Set before the buttons are enabled, because PauseButton and StopButton act on m_delegate.
    m_delegate = delegate;
    m_log->clear();
    m_results->setRowCount(0);
    setRunning(true);
    // The job holds its own shared pointers and its own copy of the choice, so they live as long
    // as the worker needs them. The value of RunRecordSync arrives in runEnded as made.
    m_job.start<bool>([delegate, connection, chosen](
                          const TaskTicket &) { return RunRecordSync(*delegate, chosen, connection.get()); },
                      [this](bool made) { runEnded(made); });
}

// Flips the request only; the worker holds when it next reaches checkPause. The button names what
// the next click will do, so it reads "resume" while a pause is requested.
void DataSynchronizeWindow::PauseButton()
{
    if (!m_delegate || !isRunning())
        return;
    m_delegate->setPause(!m_delegate->isPaused());
    m_pause->setText(Localized(m_delegate->isPaused() ? QStringLiteral("resume") : QStringLiteral("pause")));
}

bool DataSynchronizeWindow::isPaused() const
{
    return m_delegate && m_delegate->isPaused();
}

// Returns at once; the buttons and the status change when runEnded is called. This also ends a
// paused run, because checkPause lets its caller go on a stop request.
void DataSynchronizeWindow::StopButton()
{
    if (m_delegate && isRunning())
        m_delegate->requestStop();
}

// The counters are atomic, so they can be read while the worker advances them. The two are loaded
// one after the other and may be a moment apart.
void DataSynchronizeWindow::showProgress()
{
    m_label->setText(
        LocalizedWithArguments(QStringLiteral("datasyncprogress"),
                               {QString::number(m_tables.load()), QString::number(m_modified.load())}));
}

void DataSynchronizeWindow::runEnded(bool made)
{
    // The run is over: its log and results are read on this thread only now.
    DBRecordsSyncDelegate_oracle &d = *m_delegate;
    // m_delegate is kept until the next start, and without this line it would hold the file open
    // for just as long.
    d.setActiveHandleForSyncQueries(nullptr); // closes the script file
    QString log = d.logs();
    // One trailing line break is removed, so the log does not end in an empty line.
    if (log.endsWith(QLatin1Char('\n')))
        log.chop(1);
    m_log->setPlainText(log);
    for (const QVariant &entry : d.syncResults()) {
        const QVariantMap result = entry.toMap();
        const int row = m_results->rowCount();
        m_results->insertRow(row);
        // Equal names are shown once: EMP with EMP gives "EMP", EMP with EMP2 gives "EMP > EMP2".
        const QString table = result.value("table1").toString() == result.value("table2").toString()
                                  ? result.value("table1").toString()
                                  : result.value("table1").toString() + QStringLiteral(" > ") +
                                        result.value("table2").toString();
        const QString cells[] = {table, result.value("insert").toString(), result.value("update").toString(),
                                 result.value("delete").toString()};
        for (int column = 0; column < 4; ++column)
            m_results->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    QStringList status;
    // The order of the tests matters. failWithError also sets the stop request, so testing for a
    // stop before the error number would report a failed run as merely stopped.
    if (!made)
        status << Localized(QStringLiteral("datasyncencodings"));
    else if (d.errorNo() != 0)
        status << Localized(QStringLiteral("datasyncfailed"));
    else if (d.isStopRequested())
        status << Localized(QStringLiteral("datasyncstopped"));
    else
        status << Localized(QStringLiteral("datasyncfinished"));
    // A run that compared no table, or ignored some, did not make the target equal.
    const bool ended = made && d.errorNo() == 0 && !d.isStopRequested();
    // These notes follow only a run that reached its end. No table reached takes precedence;
    // otherwise, with 5 tables reached and 2 ignored, the note is given 2 and 5.
    if (ended && d.reachedTables() == 0)
        status << Localized(QStringLiteral("datasyncnonecompared"));
    else if (ended && d.ignoredTables() != 0)
        status << LocalizedWithArguments(
            QStringLiteral("datasynctablesignored"),
            {QString::number(d.ignoredTables()), QString::number(d.reachedTables())});
    // Tested apart from how the run ended, so this note can follow any of the outcomes above.
    if (d.scriptWritingStopped())
        status << Localized(QStringLiteral("datasyncscriptstopped"));
    // Stops the timer as well, which would otherwise replace the final status with the counters at
    // its next tick.
    setRunning(false);
    m_label->setText(status.join(QLatin1Char(' ')));
}

// Unlike StopButton, this also withdraws a pause. It does not wait, so the run may still be
// working when it returns.
void DataSynchronizeWindow::askToStop()
{
    if (!m_delegate || !isRunning())
        return;
    m_delegate->setPause(false);
    m_delegate->requestStop();
}

// Blocks the calling thread until the worker is done. The request has to come first: the job's
// function ignores its TaskTicket, so the delegate's stop request is what cuts the walk short.
void DataSynchronizeWindow::stopAndWait()
{
    askToStop();
    m_job.stopAndJoin();
}

// Switches the buttons and the timer to match a run that starts or has ended. It records no state
// itself, so it has to be called at both ends of a run.
void DataSynchronizeWindow::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_pause->setEnabled(running);
    m_stop->setEnabled(running);
    if (running) {
        // Replaces the previous run's status at once, not only after the first 200 ms.
        showProgress();
        m_progress->start();
    } else {
        m_progress->stop();
        // A run that ended while paused would otherwise leave "resume" on the button for the next
        // one.
        m_pause->setText(Localized(QStringLiteral("pause")));
    }
    emit isProcessingChanged();
}

bool DataSynchronizeWindow::tabShouldClose(KRVTabViewItem *)
{
    return !isRunning();
}

// The alert has no parent, so whoever receives it must delete it. No is the default button, so
// pressing Enter keeps the run going.
QDialog *DataSynchronizeWindow::tabClosingAlert()
{
    auto *alert =
        new QMessageBox(QMessageBox::Question, Title(), Localized(QStringLiteral("datasyncrunning")),
                        QMessageBox::Yes | QMessageBox::No);
    alert->setObjectName(QStringLiteral("datasyncclosealert"));
    alert->setDefaultButton(QMessageBox::No);
    return alert;
}

// Any answer but Yes leaves the run untouched and returns false. Yes asks the run to stop and
// returns true, even if the tab has to stay open a little longer.
bool DataSynchronizeWindow::tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode)
{
    if (returnCode != QMessageBox::Yes)
        return false;
    // The tab closes once the stopped run ended and showed its end.
    askToStop();
    // Closes at once if the job allows it; otherwise the callback closes the tab later. Not
    // joining here leaves the main thread free to show the end of the run.
    if (m_job.mayCloseNow([this] { performCloseTab(); }))
        performCloseTab();
    return true;
}

// Waits for the worker whichever way the tab came to close, so none is left counting into this
// window.
void DataSynchronizeWindow::tabWillClose()
{
    stopAndWait();
}

// Registers the opener, so it must run before a request can open this tab. Each request adds a new
// tab with its own window, and the opener answers true each time.
void InstallDataSynchronizeWindow()
{
    SetDataSynchronizeOpener([](const DataSynchronizeRequest &request) {
        TabControlViewManager::sharedInstance()->addTabByViewController(new DataSynchronizeWindow(request));
        return true;
    });
}
