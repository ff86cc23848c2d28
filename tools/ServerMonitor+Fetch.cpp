// Loading the server monitor's pages off the main thread, and the statements that end sessions
// and change parameters, queued behind a running fetch.

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "tools/ServerMonitor.h"
#include "tools/ServerMonitorGridModel.h"
#include "tools/ServerMonitorShared.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

using namespace ServerMonitorSQL;

QList<ServerMonitorFetch::Source> ServerMonitor::checkedSources() const
{
    QList<ServerMonitorFetch::Source> sources;
    for (const SourceConnection &source : m_sourceconnections)
        if (source.selected && !source.askingPassword) // not while its password is asked
            sources.append({source.name, source.qcxSync, source.projectUUID, source.mySQLConnection});
    return sources;
}

bool ServerMonitor::isFetching() const
{
    return m_fetchesUnshown > 0;
}

void ServerMonitor::ProcessList(bool popError)
{
    // By index: a password question's event loop may rebuild the list (a cloud sync).
    for (int i = 0; i < m_sourceconnections.size(); ++i)
        DoConnection(m_sourceconnections[i], popError);
    startFetch(popError);
}

void ServerMonitor::VariablesList(bool popError)
{
    ProcessList(popError);
}

void ServerMonitor::RefreshProcessList()
{
    if (isFetching())
        return; // one background fetch at a time: this refresh is dropped
    setWorking(true);
    ProcessList(false);
}

void ServerMonitor::RefreshVariablesList()
{
    if (isFetching())
        return;
    setWorking(true);
    VariablesList(false);
}

namespace {

// A page as a fetch read it: the connects that failed, the sources refused, and the page's rows.
struct FetchedPage
{
    QList<ServerMonitorFetch::ConnectFailure> failures, refused;
    QList<QVariantMap> processRows;
    QList<VariableRow> variableRows;
};

} // namespace

void ServerMonitor::startFetch(bool popError)
{
    // Counted until its page is shown, not until its worker ends: a second fetch may be waiting for the
    // first, and a refresh between a worker's end and its page would run beside both.
    ++m_fetchesUnshown;
    const int page = m_listtype;
    const int width = static_cast<int>(m_sourceconnections.size()) + 1;
    RunDetachedBeside<FetchedPage>(
        this, m_generation,
        [shared = m_shared, turn = m_shared->turns.take(), sources = checkedSources(),
         projects = m_projectInfos, page, width](const TaskTicket &) {
            return shared->turns.inTurn(turn, [&] {
                FetchedPage fetched;
                fetched.failures = ServerMonitorFetch::ConnectAll(sources);
                fetched.refused = fetched.failures;
                if (page == kProcessList)
                    fetched.processRows =
                        ServerMonitorFetch::FetchProcessList(sources, projects, &fetched.refused);
                else
                    fetched.variableRows =
                        ServerMonitorFetch::FetchVariableList(sources, page, width, &fetched.refused);
                return fetched;
            });
        },
        [this, popError, page](FetchedPage fetched) {
            --m_fetchesUnshown;
            if (popError)
                reportConnectFailures(fetched.failures);
            m_refused = fetched.refused;
            if (m_listtype != page)
                return;
            if (page == kProcessList)
                UpdateProcessList(fetched.processRows, popError);
            else
                UpdateVariableList(fetched.variableRows, popError);
        });
}

void ServerMonitor::reportConnectFailures(const QList<ServerMonitorFetch::ConnectFailure> &failures)
{
    for (const ServerMonitorFetch::ConnectFailure &failure : failures) {
        const int index = sourceIndex(failure.name, failure.projectUUID);
        if (index >= 0 && !m_sourceconnections[index].mySQLConnection->isConnected())
            m_sourceconnections[index].selected = false;
        rebuildOutline();
        showStatementError(failure.message);
    }
}

void ServerMonitor::applyProcessRows(QList<QVariantMap> rows)
{
    m_numOnTop = ProcessListOrdering::sortProcessList(rows, m_plSortDescriptor, m_plOnTopList,
                                                      m_keysIdentifyProcessList);
    m_rows = std::move(rows);
    m_gridModel->setProcessRows(m_rows, m_numOnTop);
}

void ServerMonitor::UpdateProcessList(const QList<QVariantMap> &rows, bool popError)
{
    if (m_windowWillClose)
        return;
    const int currentColumn = m_dbgrid->currentIndex().column();
    // Columns chosen by their header stay chosen as columns; chosen rows follow their processes.
    const QStringList focusColumns = popError ? QStringList() : selectedColumnKeys();
    if (!popError && focusColumns.isEmpty()) {
        m_plFocusList.clear();
        ProcessListOrdering::storeHighlightedRows(m_plFocusList, selectedProcessRows(),
                                                  m_keysIdentifyProcessList);
    }
    const bool drawColumns = popError || !m_columnsDrawn;
    if (drawColumns)
        DrawProcessListGrid();
    applyProcessRows(rows);
    if (drawColumns)
        widenUnsavedColumnsToContents();
    setupStatusBar();
    setBottomBarItemsAction();
    showSortIndicator();
    if (!focusColumns.isEmpty()) {
        selectColumnKeys(focusColumns);
    } else if (!popError) {
        const QList<int> found =
            ProcessListOrdering::retrieveFocusRows(m_rows, m_plFocusList, m_keysIdentifyProcessList);
        m_plFocusList.clear();
        QItemSelection selection;
        for (const int row : found)
            selection.select(m_gridModel->index(row, 0),
                             m_gridModel->index(row, m_gridModel->columnCount() - 1));
        m_dbgrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        if (!found.isEmpty())
            m_dbgrid->selectionModel()->setCurrentIndex(
                m_gridModel->index(found.first(), std::max(currentColumn, 0)), QItemSelectionModel::NoUpdate);
    } else {
        SetupTitle();
    }
    emit pageShown();
}

void ServerMonitor::UpdateVariableList(const QList<VariableRow> &rows, bool popError)
{
    if (m_windowWillClose)
        return;
    QList<VariableRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const VariableRow &a, const VariableRow &b) { return SortVariables(a, b) < 0; });
    if (popError || !m_columnsDrawn)
        DrawVariablesGrid();
    m_gridModel->setVariableRows(sorted);
    setupStatusBar();
    setBottomBarItemsAction();
    if (popError)
        SetupTitle();
    emit pageShown();
}

int ServerMonitor::GetColumnWidth(const QString &identifier, int defaultWidth) const
{
    return m_fieldwidth.contains(identifier) ? m_fieldwidth.value(identifier).toInt() : defaultWidth;
}

void ServerMonitor::storeColumnWidths()
{
    const QList<ServerMonitorGridModel::Column> &columns = m_gridModel->columns();
    for (int i = 0; i < columns.size(); ++i)
        m_fieldwidth.insert(columns[i].identifier, m_dbgrid->columnWidth(i));
}

void ServerMonitor::DrawProcessListGrid()
{
    QList<ServerMonitorGridModel::Column> columns;
    QList<int> widths;
    for (const ProcessColumn &column : ProcessListColumns(m_counts, !m_sourceProjects.isEmpty())) {
        const QString title =
            column.headerKey == QLatin1String("CPU Time") ? column.headerKey : Localized(column.headerKey);
        columns.append({column.identifier, title});
        widths << GetColumnWidth(column.identifier, column.defaultWidth);
    }
    const QSignalBlocker blocker(m_dbgrid->horizontalHeader());
    m_gridModel->setColumns(columns);
    for (int i = 0; i < widths.size(); ++i)
        m_dbgrid->setColumnWidth(i, widths[i]);
    m_columnsDrawn = true;
}

// A column the user never sized shows at least its header and its longest cell, so that the
// connection and user names of the sessions can be told apart; a saved width stays as it was.
void ServerMonitor::widenUnsavedColumnsToContents()
{
    constexpr int kWidestAutomatic = 400;
    const QSignalBlocker blocker(m_dbgrid->horizontalHeader());
    const QList<ServerMonitorGridModel::Column> &columns = m_gridModel->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (m_fieldwidth.contains(columns[i].identifier))
            continue;
        const int content = std::max(static_cast<const QAbstractItemView *>(m_dbgrid)->sizeHintForColumn(i),
                                     m_dbgrid->horizontalHeader()->sectionSizeHint(i));
        if (content > m_dbgrid->columnWidth(i))
            m_dbgrid->setColumnWidth(i, std::min(content, kWidestAutomatic));
    }
}

void ServerMonitor::DrawVariablesGrid()
{
    // The names' column is headed by its page: the status page lists status values.
    QList<ServerMonitorGridModel::Column> columns{
        {QStringLiteral("Variables"),
         Localized(m_listtype == kStatus ? QStringLiteral("status") : QStringLiteral("variables"))}};
    QList<int> widths{GetColumnWidth(QStringLiteral("Variables"), 200)};
    for (const SourceConnection &source : m_sourceconnections)
        if (source.selected) {
            // Same-named connections are two columns; a cloud one's title names its project.
            const QString key = ConnectionKey(source.name, source.projectUUID);
            QString title = source.name;
            for (const ProjectInfo &project : m_projectInfos)
                if (!source.projectUUID.isEmpty() && project.uuid == source.projectUUID)
                    title += QStringLiteral(" (%1)").arg(project.name);
            columns.append({key, title});
            widths << GetColumnWidth(key, 200);
        }
    const QSignalBlocker blocker(m_dbgrid->horizontalHeader());
    m_gridModel->setColumns(columns);
    for (int i = 0; i < widths.size(); ++i)
        m_dbgrid->setColumnWidth(i, widths[i]);
    m_columnsDrawn = true;
}

int ServerMonitor::sourceIndexOfRow(const QVariantMap &row) const
{
    return sourceIndex(row.value(QStringLiteral("Connection")).toString(),
                       row.value(QStringLiteral("ProjectUUID")).toString());
}

// The identifiers of the columns selected whole (by a click on their header), in grid order.
QStringList ServerMonitor::selectedColumnKeys() const
{
    QStringList keys;
    if (!m_dbgrid || m_gridModel->rowCount() == 0)
        return keys;
    QList<int> columns;
    for (const QModelIndex &index : m_dbgrid->selectionModel()->selectedColumns())
        columns << index.column();
    std::sort(columns.begin(), columns.end());
    for (const int column : columns)
        keys << m_gridModel->columns().value(column).identifier;
    return keys;
}

void ServerMonitor::selectColumnKeys(const QStringList &keys)
{
    QItemSelection selection;
    const QList<ServerMonitorGridModel::Column> &columns = m_gridModel->columns();
    for (int column = 0; column < columns.size(); ++column)
        if (keys.contains(columns[column].identifier) && m_gridModel->rowCount() > 0)
            selection.select(m_gridModel->index(0, column),
                             m_gridModel->index(m_gridModel->rowCount() - 1, column));
    m_dbgrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The header shows the first sort key's direction on its column; a click on a header never moves it
// away from the keys.
void ServerMonitor::showSortIndicator()
{
    QHeaderView *header = m_dbgrid->horizontalHeader();
    const QSignalBlocker blocker(header);
    int column = -1;
    if (m_listtype == kProcessList && !m_plSortDescriptor.isEmpty()) {
        const QList<ServerMonitorGridModel::Column> &columns = m_gridModel->columns();
        for (int i = 0; i < columns.size() && column < 0; ++i)
            if (columns[i].identifier == m_plSortDescriptor.first().key)
                column = i;
    }
    header->setSortIndicatorShown(column >= 0);
    // Qt's header draws Qt::AscendingOrder as a downward arrow: an ascending key shows the upward one.
    if (column >= 0)
        header->setSortIndicator(column, m_plSortDescriptor.first().ascending ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
}

QList<QVariantMap> ServerMonitor::selectedProcessRows() const
{
    QList<QVariantMap> rows;
    if (!m_dbgrid || !m_gridModel->isProcessPage())
        return rows;
    QList<int> indexes;
    for (const QModelIndex &index : m_dbgrid->selectionModel()->selectedIndexes())
        if (!indexes.contains(index.row()))
            indexes << index.row();
    std::sort(indexes.begin(), indexes.end());
    for (const int row : indexes)
        if (row < m_rows.size())
            rows << m_rows[row];
    return rows;
}

void ServerMonitor::showStatementError(const QString &message)
{
    if (message.isEmpty())
        return;
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(), message,
        view()->window());
    alert->setObjectName(QStringLiteral("servermonitorerror"));
    MakeSheet(alert.get());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert.release()->open();
}

// Runs the statements (monitored connection index, text) one after another behind a running fetch,
// shows each error, then calls after on the main thread.
void ServerMonitor::runStatements(const QList<std::pair<int, QString>> &statements,
                                  std::function<void()> after)
{
    setWorking(true);
    QList<std::pair<std::shared_ptr<SQLConnection>, QString>> work;
    for (const auto &[index, statement] : statements)
        work.append({m_sourceconnections[index].mySQLConnection, statement});
    RunDetachedBeside<QStringList>(
        this, m_generation,
        [shared = m_shared, turn = m_shared->turns.take(), work](const TaskTicket &) {
            return shared->turns.inTurn(turn, [&] {
                QStringList errors;
                for (const auto &[connection, statement] : work) {
                    if (!connection->isConnected() && !connection->connect()) {
                        errors << connection->getLastErrorMessage();
                        continue;
                    }
                    errors << ServerMonitorFetch::RunStatement(*connection, statement);
                }
                return errors;
            });
        },
        [this, after = std::move(after)](QStringList errors) {
            for (const QString &error : errors)
                showStatementError(error);
            after();
        });
}

void ServerMonitor::EndProcessButton()
{
    if (m_listtype != kProcessList)
        return;
    const QList<QVariantMap> rows = selectedProcessRows();
    if (rows.isEmpty())
        return;
    QStringList ids, connections;
    for (const QVariantMap &row : rows) {
        ids << row.value(QStringLiteral("Id")).toString();
        const QString project = row.value(QStringLiteral("ProjectName")).toString();
        connections << row.value(QStringLiteral("Connection")).toString() +
                           (project.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(project));
    }
    auto *box = NewSheet(
        QMessageBox::Warning, QString(), Localized(QStringLiteral("warning")),
        LocalizedWithArguments(QStringLiteral("rusureendprocess"),
                               {ids.join(QStringLiteral(", ")), connections.join(QStringLiteral(", "))}),
        QMessageBox::NoButton, view()->window());
    box->setObjectName(QStringLiteral("endprocessalert"));
    QPushButton *ok = box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    connect(box, &QMessageBox::finished, this, [this, box, ok] {
        if (box->clickedButton() != ok)
            return;
        const QList<QVariantMap> chosen = selectedProcessRows();
        if (chosen.isEmpty())
            return;
        QList<std::pair<int, QString>> statements;
        bool reload = true;
        QString refused;
        for (const QVariantMap &row : chosen) {
            const int index = sourceIndexOfRow(row);
            if (index < 0)
                continue;
            if (!DoConnection(m_sourceconnections[index], false)) {
                reload = false;
                break;
            }
            const QString statement = GetEndProcessQuery(m_sourceconnections[index].serverType, row);
            if (statement.isEmpty()) {
                // Id and Serial that are not whole numbers never reach a statement.
                refused = Localized(QStringLiteral("error"));
                continue;
            }
            statements.append({index, statement});
        }
        showStatementError(refused);
        runStatements(statements, [this, reload] {
            if (reload)
                ProcessListButton();
            else
                setBottomBarItemsAction();
        });
    });
    box->open();
}

void ServerMonitor::updateVariables(int row, int column)
{
    if (m_listtype != kVariables || row < 0 || row >= m_gridModel->rowCount() || column <= 0 ||
        column >= m_gridModel->columnCount())
        return;
    const QString name = m_gridModel->cellText(row, 0);
    const QString value = m_gridModel->cellText(row, column);
    const QString key = m_gridModel->columns()[column].identifier;
    int index = -1;
    for (int i = 0; i < m_sourceconnections.size() && index < 0; ++i)
        if (ConnectionKey(m_sourceconnections[i].name, m_sourceconnections[i].projectUUID) == key)
            index = i;
    if (index < 0)
        return;
    const std::optional<QString> typed = InputBox(m_sourceconnections[index].name, name, value);
    if (!typed)
        return;
    // The value goes in as typed (a text value with its quotes); the name is the row's.
    runStatements({{index, GetSetVariableQuery(m_sourceconnections[index].serverType, name, *typed)}},
                  [this] { RefreshVariablesList(); });
}
