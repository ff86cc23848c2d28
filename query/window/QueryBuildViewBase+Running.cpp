// Running SQL: the request, parameter markers, the query type, and the two worker paths (one statement
// into result tabs, a script as a batch with message rows) on the window's serial queue.

#include "query/window/QueryBuildViewBase.h"

#include "query/window/QueryBuildViewBaseDelegateHandler.h"
#include "query/window/QueryParameterMarkers.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "grid/SQLBatchRunner.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "query/ScriptSplitting.h"
#include "query/ScriptType.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QThreadPool>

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
    return p.contains("DefaultRowHeight") ? p.value("DefaultRowHeight").toDouble() : 17.0;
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
    if (_sqlConnection->serverType() == kServerTypeOracle && p.contains("fAutoCommit"))
        _sqlConnection->setAutoCommit(p.value("fAutoCommit").toBool());
    else
        _sqlConnection->setAutoCommit(true);
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
        if (executer)
            executer->connection()->setAutoCommit(_sqlConnection->isAutoCommit());

    const QStringList names = CollectParameterMarkerNames(text, _sqlConnection.get());
    std::optional<QVariantMap> values;
    if (!names.isEmpty()) {
        values = runModalForVariableInputWithVariableNames(names);
        if (!values) {
            stopRunningSQL();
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
    if (dialog.exec() != QDialog::Accepted)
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
    m_workerBusy = true;
    QPointer<QueryBuildViewBase> self(this);
    _sqlExecuteQueue->start([this, self, text, mask] {
        QString error;
        const int type = analyzeQueryType(sqlStringForRunning());
        if (type == kQueryTypeSelect || type == kQueryTypeShow || type == kQueryTypeCall)
            runSelectQueryWithRunMask(mask, type, error);
        else
            runBatchWithRunMask(mask, error);
        m_workerBusy = false;
        RunOnMainThread([self, text, mask, error] {
            if (!self)
                return;
            // A stopped run says so once, in the stop alert; its ORA-01013 is no second sheet.
            if (!error.isEmpty() && !(self->m_stopRequested && error.contains("ORA-01013")))
                self->showErrorMessage(error);
            QVariantMap info{{"sql", text}, {"runMask", static_cast<qlonglong>(mask)}};
            if (!error.isEmpty())
                info.insert("error", error);
            NotificationCenter::defaultCenter().postNotification(QueryBuildViewDidRunQueryNotification,
                                                                 selfObject(self), info);
            emit self->runFinished();
        });
    });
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
    _fieldWidthMapArray.clear();
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
            if (auto *grid = qobject_cast<KRVSQLDatasetView *>(tabs->widget(i));
                grid && grid->datasetViewObject())
                _fieldWidthMapArray << grid->datasetViewObject()->fieldWidth();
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
            container->datasetViewObject()->setFieldwidth(_fieldWidthMapArray[i]);
            redrawDatasetViewGrid(container->datasetViewObject());
        }
        addRunResultRelatedTabViewItem(makeTabItem(container, QueryBuildViewResultTabViewIdentifier, label));
        if (select)
            tabViewForSQLResult()->setCurrentWidget(container);
    }
}

void QueryBuildViewBase::readDBMSOutput(SQLConnection *run)
{
    const QString output = run->getDBMSOutput();
    if (!output.isEmpty()) {
        RunOnMainThreadAndWait([&] {
            addRunResultRelatedTabViewItem(_DBMSOutputTabViewItem);
            _DBMSOutputTextView->setPlainText(output);
        });
    }
    run->disableDBMSOutput();
}

void QueryBuildViewBase::runSelectQueryWithRunMask(int64_t mask, int queryType, QString &error)
{
    SQLExecuter *executer = _sqlRunExecuter.get();
    SQLConnection *run = executer->connection();
    if (!executer->resultSets().isEmpty() || !m_batchResultSets.isEmpty())
        RunOnMainThreadAndWait([this] { prepareFieldWidthMaps(); });
    RunOnMainThreadAndWait([this] {
        hideRunQueryStatusText();
        removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewResultTabViewIdentifier);
        removeRunResultRelatedTabViewItemWithIdentifier(QueryBuildViewExplainTabViewIdentifier);
        removeRunResultRelatedTabViewItem(_messageTabViewItem);
        removeRunResultRelatedTabViewItem(_DBMSOutputTabViewItem);
        setStatusString(QString(""));
    });
    m_batchResultSets.clear();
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
            appendError(error, executer->lastErrorMessage());
            runFailed = true;
        }
        if (!executer->resultSets().isEmpty()) {
            const auto sets = executer->resultSets();
            RunOnMainThreadAndWait([&] { addResultTabs(sets, false); });
        }
    }
    if ((mask & kRunMaskExplain) && !runFailed) {
        runExplainWithSQL(text, queryType, error);
        RunOnMainThreadAndWait([this] {
            QTabWidget *tabs = tabViewForSQLResult();
            if (tabs->count() > 0 &&
                tabIdentifier(tabs->widget(tabs->count() - 1)) == QueryBuildViewExplainTabViewIdentifier)
                _currentResultDatasetView =
                    qobject_cast<KRVSQLDatasetView *>(tabs->widget(tabs->count() - 1));
        });
    }
    if (oracle)
        readDBMSOutput(run);
    RunOnMainThreadAndWait([this] {
        updateShowingEditorResultView();
        autoSelectRunResultRelatedTabViewItem();
        if (_showGridOrForm == 1)
            switchResultToViewStyle(_showGridOrForm);
    });
    clearStopRequests();
    _sqlEditedAfterLastRun = false;
    _sqlRunning = false;
    RunOnMainThreadAndWait([this] { showRunQueryStatusText(); });
}

void QueryBuildViewBase::runBatchWithRunMask(int64_t mask, QString &error)
{
    SQLExecuter *executer = _sqlRunExecuter.get();
    SQLConnection *run = executer->connection();
    RunOnMainThreadAndWait([this] { hideRunQueryStatusText(); });
    const QString text = sqlStringForRunning();
    double total = 0;
    if (!executer->resultSets().isEmpty() || !m_batchResultSets.isEmpty())
        RunOnMainThreadAndWait([this] { prepareFieldWidthMaps(); });
    RunOnMainThreadAndWait([this] {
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
    });
    const bool oracle = run->serverType() == kServerTypeOracle;
    if (mask & kRunMaskRun) {
        if (!run->isConnected())
            run->connect();
        if (oracle)
            run->enableDBMSOutput();
        executer->setQueryString(text);
        SQLBatchRunner runner(_sqlRunExecuter);
        const QList<QVariantMap> rows = runner.queryBatch(nullptr, &total, false, 0, nullptr, nullptr);
        m_batchResultSets = runner.resultSets();
        const auto sets = m_batchResultSets;
        RunOnMainThreadAndWait([&] {
            _messageArray << rows;
            addResultTabs(sets, true);
        });
    }
    if (mask & kRunMaskExplain) {
        const std::optional<QStringList> statements = MyParseScript(
            text, _sqlExplainExecuter->connection(), _sqlExplainExecuter->connection()->encoding());
        if (statements && !statements->isEmpty()) {
            const QString last = statements->last();
            QString explainError;
            runExplainWithSQL(last, analyzeQueryType(last), explainError);
            appendError(error, explainError);
            RunOnMainThreadAndWait([&] {
                QTabWidget *tabs = tabViewForSQLResult();
                if (tabs->count() > 0 &&
                    tabIdentifier(tabs->widget(tabs->count() - 1)) == QueryBuildViewExplainTabViewIdentifier)
                    _currentResultDatasetView =
                        qobject_cast<KRVSQLDatasetView *>(tabs->widget(tabs->count() - 1));
                _messageArray << QVariantMap{{"query", last},
                                             {"message", explainError.isEmpty()
                                                             ? QString("OK")
                                                             : QString("error : %1").arg(explainError)}};
                _delegateHandler->reloadMessages();
            });
        }
    }
    RunOnMainThreadAndWait([&] {
        const qsizetype count = _messageArray.size();
        const QString format = Localized(count < 2 ? "numqueryintime" : "numqueriesintime");
        _totalTimeTextField->setText(
            QString::asprintf(format.toUtf8().constData(), static_cast<long>(count), total));
        updateShowingEditorResultView();
    });
    if (oracle)
        readDBMSOutput(run);
    clearStopRequests();
    _sqlEditedAfterLastRun = false;
    _sqlRunning = false;
    RunOnMainThreadAndWait([this] {
        setExpandSQLMessage(false);
        showRunQueryStatusText();
        _delegateHandler->reloadMessages();
        autoSelectRunResultRelatedTabViewItem();
        if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject())
            setStatusString(_currentResultDatasetView->datasetViewObject()->statusString());
        refreshStatusString();
    });
}
