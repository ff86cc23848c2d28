// Running SQL: the request, parameter markers, the query type, and the two paths (one statement into
// result tabs, a script as a batch with message rows): the pane is made ready here, the statements run
// as one job on the window's serial worker, and the job's value is shown when it comes back.

#include "query/window/QueryBuildViewBase.h"

#include "platform/ModalSession.h"
#include "query/window/QueryBuildViewBaseDelegateHandler.h"
#include "query/window/QueryParameterMarkers.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "grid/CustomTableView.h"
#include "grid/Editor.h"
#include "grid/GridColumnWidths.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLBatchRunner.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/ClientCommands.h"
#include "query/ScriptSplitting.h"
#include "query/ScriptType.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QThread>
#include <type_traits>

namespace {

constexpr int kMaxResultTabs = 20;

QVariant selfObject(QueryBuildViewBase *window)
{
    return QVariant::fromValue(static_cast<QObject *>(window));
}

QString trimmedScript(const QString &text)
{
    int begin = 0, end = static_cast<int>(text.size());
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

int QueryTypeOfScriptType(const QString &scriptType)
{
    static const QStringList kShowLike = {"SHOW",  "EXPLAIN", "DESCRIBE", "OPTIMIZE",
                                          "CHECK", "ANALYZE", "REPAIR"};
    if (scriptType == "SELECT")
        return kQueryTypeSelect;
    if (kShowLike.contains(scriptType))
        return kQueryTypeShow;
    if (scriptType == "CALL")
        return kQueryTypeCall;
    return kQueryTypeOther;
}

int QueryBuildViewBase::analyzeQueryType(const QString &text) const
{
    const QString sql = text.isEmpty() ? sqlString() : text;
    return QueryTypeOfScriptType(analyzeScriptType(sql, _sqlConnection.get()));
}

double QueryBuildViewBase::defaultRowHeight() const
{
    const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    return PreferenceNumber(p, "DefaultRowHeight");
}

bool QueryBuildViewBase::getShowStatus()
{
    return GetUserDefaultValue(0, "preferences").toMap().value("ShowProfileAndStatus").toBool();
}

bool QueryBuildViewBase::getShowProfile(TAdmServer *server)
{
    if (!getShowStatus() || !server || !server->allowProfiling)
        return false;
    auto *c = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    const int32_t v = c ? c->serverVersion() : 0;
    return v >= 50128 || (v >= 50037 && v <= 50099);
}

void QueryBuildViewBase::runSQLWithRunMask(int64_t mask)
{
    setSQLStringForRunning(sqlString());
    runSQL(sqlString(), mask);
}

void QueryBuildViewBase::runSQLIfMatchQueryType(int64_t mask)
{
    if (isSQLMatchQueryType(static_cast<int32_t>(mask)))
        runSQLWithRunMask(kRunMaskRun);
}

void QueryBuildViewBase::runSelectedSQL()
{
    runSQL(_editorEditorView->selectedString(), kRunMaskRun);
}
void QueryBuildViewBase::runSQLFromCurrentCursorPosition()
{
    runSQL(_editorEditorView->currentStatement(), kRunMaskRun);
}
void QueryBuildViewBase::explainSelectedSQL()
{
    runSQL(_editorEditorView->selectedString(), kRunMaskExplain);
}

void QueryBuildViewBase::runSQL(const QString &text, int64_t mask)
{
    if (_sqlRunning)
        return;
    NotificationCenter::defaultCenter().postNotification(
        QueryBuildViewWillRunQueryNotification, selfObject(this),
        {{"sql", text}, {"runMask", static_cast<qlonglong>(mask)}});
    _sqlRunning = true;
    // Requests left raised by a stop without a worker (a cancelled dialog) would skip this run silently.
    clearStopRequests();
    m_stopRequested = false;
    const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    _sqlConnection->setAutoCommit(_sqlConnection->serverType() != kServerTypeOracle ||
                                  PreferenceFlag(p, "fAutoCommit"));
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
        if (executer)
            executer->connection()->setAutoCommit(_sqlConnection->isAutoCommit());

    const QStringList names = CollectParameterMarkerNames(text, _sqlConnection.get());
    std::optional<QVariantMap> values;
    if (!names.isEmpty()) {
        values = runModalForVariableInputWithVariableNames(names);
        if (!values) {
            // Nothing ran: the stop alert tells the user so, not that a query was stopped.
            stopRunningSQL(Localized("parameterscancelled"));
            return;
        }
    }
    setIsProcessing(true);
    runSQL(text, values ? &*values : nullptr, mask);
}

std::optional<QVariantMap>
QueryBuildViewBase::runModalForVariableInputWithVariableNames(const QStringList &names)
{
    if (parameterDialogAnswer) {
        const auto answer = std::move(parameterDialogAnswer);
        parameterDialogAnswer = nullptr;
        return answer(names);
    }
    QDialog dialog(view()->window());
    dialog.setWindowTitle(Localized("getParameters"));
    auto *form = new QFormLayout(&dialog);
    QList<QLineEdit *> fields;
    for (const QString &name : names) {
        auto *field = new QLineEdit(&dialog);
        field->setMinimumWidth(300);
        field->setProperty("parameterName", name);
        form->addRow(new QLabel(name, &dialog), field);
        fields << field;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (RunModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    QVariantMap values;
    for (QLineEdit *field : fields)
        values.insert(field->property("parameterName").toString(), field->text());
    return values;
}

void QueryBuildViewBase::runSQL(const QString &text, const QVariantMap *variables, int64_t mask)
{
    setSQLStringForRunning(variables ? SubstituteParameterMarkers(text, *variables, _sqlConnection.get())
                                     : text);
    const int type = analyzeQueryType(sqlStringForRunning());
    // Client command lines at the head (SHOW ERRORS, DESCRIBE t) are the batch's to take off: read by
    // its first word, the text would go to the server whole as one query.
    const bool clientLines = _sqlConnection && _sqlConnection->serverType() == kServerTypeOracle &&
                             !TakeScriptPiece(sqlStringForRunning()).clientCommands.isEmpty();
    const bool select =
        !clientLines && (type == kQueryTypeSelect || type == kQueryTypeShow || type == kQueryTypeCall);
    select ? prepareSelectRun() : prepareBatchRun(mask);
    // The job only runs statements; what it brings back is shown here, if this run is still the newest.
    RunTask<QueryRunResult>(
        *m_runWorker, this, m_runGeneration,
        [this, mask, type, select](const TaskTicket &ticket) {
            return select ? runSelectQueryWithRunMask(ticket, mask, type) : runBatchWithRunMask(ticket, mask);
        },
        [this, text, mask](const QueryRunResult &result) {
            result.batch ? showBatchRun(result) : showSelectRun(result, mask);
            finishRun(text, mask, result.error);
        });
}

void QueryBuildViewBase::finishRun(const QString &text, int64_t mask, const QString &error)
{
    // A stopped run says so once, in the stop alert; its ORA-01013 is no second sheet.
    if (!error.isEmpty() && !(m_stopRequested && error.contains("ORA-01013")))
        showErrorMessage(error);
    QVariantMap info{{"sql", text}, {"runMask", static_cast<qlonglong>(mask)}};
    if (!error.isEmpty())
        info.insert("error", error);
    NotificationCenter::defaultCenter().postNotification(QueryBuildViewDidRunQueryNotification,
                                                         selfObject(this), info);
    emit runFinished();
}

void QueryBuildViewBase::appendError(QString &error, const QString &message) const
{
    if (message.isEmpty())
        return;
    if (!error.isEmpty())
        error += "\n";
    error += message;
}

void QueryBuildViewBase::prepareFieldWidthMaps()
{
    static_assert(std::is_same_v<decltype(_fieldWidthMapArray)::value_type, GridColumnWidths>);
    _fieldWidthMapArray.clear();
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
            if (auto *grid = qobject_cast<KRVSQLDatasetView *>(tabs->widget(i));
                grid && grid->datasetViewObject())
                _fieldWidthMapArray << grid->datasetViewObject()->dataSource().fieldWidth();
}

void QueryBuildViewBase::clearStopRequests()
{
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter}) {
        if (!executer)
            continue;
        executer->connection()->setStopQuery(false);
        executer->setStopQueryView(false);
        executer->setStopFetch(false);
    }
}

// Result tabs for the first 20 sets (main thread).
void QueryBuildViewBase::addResultTabs(const QList<std::shared_ptr<SQLDataset>> &sets, bool select)
{
    const int n = static_cast<int>(std::min<qsizetype>(sets.size(), kMaxResultTabs));
    for (int i = 0; i < n; ++i) {
        const QString label = sets.size() < 2 ? queryResultTabTitle()
                                              : QStringLiteral("%1 %2").arg(queryResultTabTitle()).arg(i + 1);
        auto *container = new KRVSQLDatasetView;
        std::unique_ptr<SQLDatasetView> grid =
            SQLDatasetView::GetInstanceByDataset(sets[i], queryResultViewType());
        grid->setShowTextInGrid(_showTextInGrid);
        grid->setShowImageInGrid(_showImageInGrid);
        grid->setSQLExecuter(_sqlRunExecuter);
        container->setDelegate(this);
        container->setDatasetViewObject(std::move(grid));
        container->setRowHeight(defaultRowHeight());
        if (i == 0)
            _currentResultDatasetView = container;
        if (i < _fieldWidthMapArray.size() && !_fieldWidthMapArray[i].isEmpty()) {
            container->datasetViewObject()->dataSource().setFieldwidth(_fieldWidthMapArray[i]);
            redrawDatasetViewGrid(container->datasetViewObject());
        }
        addRunResultRelatedTabViewItem(makeTabItem(container, QueryBuildViewResultTabViewIdentifier, label));
        if (select)
            tabViewForSQLResult()->setCurrentWidget(container);
    }
}

QString QueryBuildViewBase::readDBMSOutput(SQLConnection *run)
{
    const QString output = run->getDBMSOutput();
    run->disableDBMSOutput();
    return output;
}

void QueryBuildViewBase::showDBMSOutput(const QString &output)
{
    if (output.isEmpty())
        return;
    addRunResultRelatedTabViewItem(_DBMSOutputTabViewItem);
    _DBMSOutputTextView->setPlainText(output);
}

bool QueryBuildViewBase::waitForWorker(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Lower layers may still ask the main thread for a step (an alert): it is served meanwhile.
    while (m_runWorker->isBusy()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    return true;
}

void QueryBuildViewBase::prepareSelectRun()
{
    if (!_sqlRunExecuter->resultSets().isEmpty() || !m_batchResultSets.isEmpty())
        prepareFieldWidthMaps();
    hideRunQueryStatusText();
    removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewResultTabViewIdentifier);
    removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewExplainTabViewIdentifier);
    removeRunResultRelatedTabViewItem(_messageTabViewItem);
    removeRunResultRelatedTabViewItem(_DBMSOutputTabViewItem);
    setStatusString(QString(""));
    m_batchResultSets.clear();
}

QueryRunResult QueryBuildViewBase::runSelectQueryWithRunMask(const TaskTicket &ticket, int64_t mask,
                                                             int queryType)
{
    QueryRunResult result;
    SQLExecuter *executer = _sqlRunExecuter.get();
    SQLConnection *run = executer->connection();
    const bool oracle = run->serverType() == kServerTypeOracle;
    QString text = sqlStringForRunning();
    if (oracle) {
        const std::optional<QStringList> statements = MyParseScript(text, run, run->encoding());
        if (statements && statements->size() == 1)
            text = statements->first();
        else if (text.endsWith(';'))
            text.chop(1);
        else
            text = trimmedScript(text);
        setSQLStringForRunning(text);
        if (!run->isConnected())
            run->connect();
        run->enableDBMSOutput();
    }
    bool runFailed = false;
    if (mask & kRunMaskRun) {
        const std::optional<QString> single = MyParseQuery(text, run, run->encoding());
        executer->setQueryString(single ? *single : QString(""));
        if (!executer->OpenQueryNoThread()) {
            appendError(result.error, executer->lastErrorMessage());
            runFailed = true;
        }
        result.resultSets = executer->resultSets();
    }
    if ((mask & kRunMaskExplain) && !runFailed)
        result.explainSet = runExplainWithSQL(ticket, text, queryType, result.error);
    if (oracle)
        result.dbmsOutput = readDBMSOutput(run);
    clearStopRequests();
    return result;
}

void QueryBuildViewBase::showSelectRun(const QueryRunResult &result, int64_t mask)
{
    if (!result.resultSets.isEmpty())
        addResultTabs(result.resultSets, false);
    if (mask & kRunMaskExplain) {
        addExplainTab(result.explainSet);
        QTabWidget *tabs = tabViewForSQLResult();
        if (tabs->count() > 0 &&
            tabIdentifier(tabs->widget(tabs->count() - 1)) == QueryBuildViewExplainTabViewIdentifier)
            _currentResultDatasetView = qobject_cast<KRVSQLDatasetView *>(tabs->widget(tabs->count() - 1));
    }
    showDBMSOutput(result.dbmsOutput);
    updateShowingEditorResultView();
    autoSelectRunResultRelatedTabViewItem();
    if (_showGridOrForm == 1)
        switchResultToViewStyle(_showGridOrForm);
    _sqlEditedAfterLastRun = false;
    _sqlRunning = false;
    resetCurrentResultGrid();
    showRunQueryStatusText();
}

void QueryBuildViewBase::resetCurrentResultGrid()
{
    SQLDatasetView *grid =
        _currentResultDatasetView ? _currentResultDatasetView->datasetViewObject() : nullptr;
    if (!grid)
        return;
    if (Editor *editor = grid->editor()) {
        editor->getEditorSynchronization()->ClearAllContent();
        editor->getEditorSynchronization()->ClearData();
    }
    if (grid->dbgrid())
        grid->dbgrid()->scrollToTop();
}

void QueryBuildViewBase::prepareBatchRun(int64_t mask)
{
    (void)mask;
    hideRunQueryStatusText();
    if (!_sqlRunExecuter->resultSets().isEmpty() || !m_batchResultSets.isEmpty())
        prepareFieldWidthMaps();
    _messageArray.clear();
    _delegateHandler->reloadMessages();
    _messageTextView->clear();
    if (tabViewForSQLResult()->indexOf(_messageTabViewItem) < 0) {
        _messageGrid->verticalHeader()->setDefaultSectionSize(static_cast<int>(defaultRowHeight()));
        addRunResultRelatedTabViewItem(_messageTabViewItem);
    }
    removeRunResultRelatedTabViewItem(_DBMSOutputTabViewItem);
    removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewResultTabViewIdentifier);
    removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewExplainTabViewIdentifier);
}

QueryRunResult QueryBuildViewBase::runBatchWithRunMask(const TaskTicket &ticket, int64_t mask)
{
    QueryRunResult result;
    result.batch = true;
    SQLExecuter *executer = _sqlRunExecuter.get();
    SQLConnection *run = executer->connection();
    const QString text = sqlStringForRunning();
    const bool oracle = run->serverType() == kServerTypeOracle;
    if (mask & kRunMaskRun) {
        if (!run->isConnected())
            run->connect();
        if (oracle)
            run->enableDBMSOutput();
        executer->setQueryString(text);
        SQLBatchRunner runner(_sqlRunExecuter);
        result.messages = runner.queryBatch(nullptr, &result.totalTime, false, 0, nullptr, nullptr);
        result.resultSets = runner.resultSets();
    }
    if (mask & kRunMaskExplain) {
        const std::optional<QStringList> statements = MyParseScript(
            text, _sqlExplainExecuter->connection(), _sqlExplainExecuter->connection()->encoding());
        if (statements && !statements->isEmpty()) {
            result.explained = true;
            result.explainStatement = statements->last();
            result.explainSet =
                runExplainWithSQL(ticket, result.explainStatement, analyzeQueryType(result.explainStatement),
                                  result.explainError);
            appendError(result.error, result.explainError);
        }
    }
    if (oracle)
        result.dbmsOutput = readDBMSOutput(run);
    clearStopRequests();
    return result;
}

void QueryBuildViewBase::showBatchRun(const QueryRunResult &result)
{
    m_batchResultSets = result.resultSets;
    _messageArray << result.messages;
    addResultTabs(result.resultSets, true);
    if (result.explained) {
        addExplainTab(result.explainSet);
        QTabWidget *tabs = tabViewForSQLResult();
        if (tabs->count() > 0 &&
            tabIdentifier(tabs->widget(tabs->count() - 1)) == QueryBuildViewExplainTabViewIdentifier)
            _currentResultDatasetView = qobject_cast<KRVSQLDatasetView *>(tabs->widget(tabs->count() - 1));
        _messageArray << QVariantMap{{"query", result.explainStatement},
                                     {"message", result.explainError.isEmpty()
                                                     ? QString("OK")
                                                     : QString("error : %1").arg(result.explainError)}};
        _delegateHandler->reloadMessages();
    }
    const qsizetype count = _messageArray.size();
    const QString format =
        LocalizedNoun(count, QStringLiteral("numqueryintime"), QStringLiteral("numqueriesintime"));
    _totalTimeTextField->setText(
        QString::asprintf(format.toUtf8().constData(), static_cast<long>(count), result.totalTime));
    updateShowingEditorResultView();
    showDBMSOutput(result.dbmsOutput);
    _sqlEditedAfterLastRun = false;
    _sqlRunning = false;
    setExpandSQLMessage(false);
    resetCurrentResultGrid();
    showRunQueryStatusText();
    _delegateHandler->reloadMessages();
    autoSelectRunResultRelatedTabViewItem();
    if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject())
        setStatusString(_currentResultDatasetView->datasetViewObject()->statusString());
    refreshStatusString();
}
