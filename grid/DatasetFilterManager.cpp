/*
 * Turns the entries of the filter list into the condition of the grid's SELECT, keeps the sort
 * rows, and reloads the grid for a changed filter. Commands that filter by a value add an entry
 * through v2addBoolFilterOfType; the list's apply and clear calls come back as delegate calls to
 * reapplyFilter. GetWhereString leaves two results behind: the flag colorTheHeaderCells goes by,
 * so that call has to come after it, and the last text, kept behind a mutex because a load's
 * worker reads it.
 */
#include "grid/DatasetFilterManager.h"

#include "grid/Editor.h"
#include "grid/FilterProfiles.h"
#include "grid/FormControls.h"
#include "grid/GridFilter.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridCommands.h"

#include "access/SQLConnection.h"
#include "platform/Localized.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>

MySQLDatasetFilterManager::MySQLDatasetFilterManager(SQLDatasetView *grid)
    : m_grid(grid), m_filterViewController(std::make_unique<FilterViewController>())
{
    m_filterViewController->setDelegate(this);
}

MySQLDatasetFilterManager::~MySQLDatasetFilterManager() = default;

// The connection the condition's names and values are written for.
const SQLConnection *MySQLDatasetFilterManager::conditionConnection() const
{
    // The dataset's own connection comes first; the executer's stands in when there is no dataset
    // or it has none. With neither, the condition is built with a null connection.
    if (m_grid && m_grid->dataset() && m_grid->dataset()->connection())
        return m_grid->dataset()->connection();
    if (m_grid && m_grid->sqlExecuter())
        return m_grid->sqlExecuter()->connection();
    return nullptr;
}

QString MySQLDatasetFilterManager::GetWhereString()
{
    const FilterCondition condition =
        ::GetWhereString(m_filterViewController->filterEntriesInfo(), conditionConnection());
    m_fNeedsColorTheTableHeader = condition.activeEntry;
    std::lock_guard<std::mutex> lock(m_lastLock);
    m_lastWhere = condition.text;
    return condition.text;
}

bool MySQLDatasetFilterManager::hasFilterEntries() const
{
    // Works on a copy in which each entry is switched on, so the list keeps its own settings. The
    // free function builds the text, not the member, because merely asking must not change
    // m_lastWhere or the header flag.
    QVariantList entries = m_filterViewController->filterEntriesInfo();
    for (QVariant &entry : entries) {
        QVariantMap on = entry.toMap();
        on.insert(QStringLiteral("active"), true);
        entry = on;
    }
    return !::GetWhereString(entries, conditionConnection()).text.trimmed().isEmpty();
}

QString MySQLDatasetFilterManager::lastWhereString() const
{
    std::lock_guard<std::mutex> lock(m_lastLock);
    return m_lastWhere;
}

int16_t MySQLDatasetFilterManager::sortTypeForField(const NonFlattenPath &field) const
{
    // setSortTypeForField stores the code it is given, so codes other than 1 and 2 can stand here;
    // they read as unsorted, a stored 3 answering 0.
    for (const MySQLDatasetFilter &f : m_sorts)
        if (f.fieldId == field)
            return f.sortid == 1 || f.sortid == 2 ? f.sortid : 0;
    return 0;
}

// A field has at most one row, and a changed row keeps its place. With rows a and b, setting a to
// 2 leaves a first; setting it to 0 and then to 1 puts it after b. A 0 for a field without a row
// does nothing.
void MySQLDatasetFilterManager::setSortTypeForField(int16_t sortid, const NonFlattenPath &field)
{
    for (qsizetype i = 0; i < m_sorts.size(); ++i) {
        if (m_sorts[i].fieldId == field) {
            if (sortid == 0)
                m_sorts.removeAt(i);
            else
                m_sorts[i].sortid = sortid;
            return;
        }
    }
    if (sortid != 0)
        m_sorts.append({sortid, field, field.lastPathComponent()});
}

void MySQLDatasetFilterManager::colorTheHeaderCells()
{
    if (!m_fNeedsColorTheTableHeader || !m_grid || !m_grid->dbgrid())
        return;
    QHeaderView *header = m_grid->dbgrid()->horizontalHeader();
    header->setAutoFillBackground(false);
    header->viewport()->update();
}

QWidget *MySQLDatasetFilterManager::filterView()
{
    // The lists are handed over before view() is called, and not again once there are names, so
    // showing the view repeatedly does not reset them.
    if (!m_filterViewController->isViewLoaded() && m_filterViewController->columnNameList().isEmpty()) {
        m_filterViewController->setColumnTypeList(computeFieldtypes());
        m_filterViewController->setColumnNameList(computeFieldnames());
    }
    return m_filterViewController->view();
}

QStringList MySQLDatasetFilterManager::computeFieldnames() const
{
    QStringList names;
    if (!m_grid || !m_grid->dataset())
        return names;
    for (const DatasetFieldRef &f : m_grid->dataset()->fieldsInOrder())
        if (f->name() != OracleExtraColumn_ROWNUM) // numbered outside the filtered query: ORA-00904
            names.append(f->name() == OracleExtraColumn_ROWID ? QStringLiteral("ROWID") : f->name());
    return names;
}

// Runs parallel to computeFieldnames, with the same order and the same skipped column, so that an
// index means the same field in both lists. A column left out of one must be left out of the
// other.
QList<int> MySQLDatasetFilterManager::computeFieldtypes() const
{
    QList<int> types;
    if (!m_grid || !m_grid->dataset())
        return types;
    for (const DatasetFieldRef &f : m_grid->dataset()->fieldsInOrder())
        if (f->name() != OracleExtraColumn_ROWNUM)
            types.append(static_cast<int>(f->typeEnum()));
    return types;
}

void MySQLDatasetFilterManager::DeleteAllRows()
{
    m_filterViewController->clearAllEntriesBtn();
}

void MySQLDatasetFilterManager::reapplyFilter()
{
    if (!m_grid || !m_grid->sqlExecuter())
        return;
    if (m_grid->state() == kGridBusy) {
        m_grid->pickers().state().applyFilterType = 1;
        return;
    }
    // The reload would drop a row typed but not saved: as the sorts, the filter waits for the browse state.
    if (m_grid->state() != kGridBrowse)
        return;
    // Open editors end before the new SQL is built, so that the reload does not meet one still
    // holding typed text.
    if (m_grid->dbgrid())
        m_grid->dbgrid()->commitEditing();
    if (Editor *editor = m_grid->editor())
        editor->getEditorSynchronization()->EditorEndEditing();
    m_grid->pager().setPage(1);
    SQLExecuter *executer = m_grid->sqlExecuter().get();
    SQLConnection *connection = executer->connection();
    // Failure is read from a change in the connection's last error. A message that stood there
    // before and is the same afterwards does not count: an empty text followed by a message raises
    // the alert. Without a connection both texts are empty and no query is opened.
    const QString before = connection ? connection->getLastErrorMessage() : QString();
    executer->GenQuerySql();
    const QString after = connection ? connection->getLastErrorMessage() : QString();
    if (after.isEmpty() || after == before) {
        if (connection && connection->isConnected())
            executer->OpenQueryThread();
    } else {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            QString(), m_grid->callbackViewWindow());
        alert->setAccessoryText(after);
        alert->runModal();
    }
    if (m_grid->dbgrid())
        m_grid->dbgrid()->setFocus();
}

QStringList MySQLDatasetFilterManager::LoadSettingNames() const
{
    return FilterProfileNames();
}

void MySQLDatasetFilterManager::loadProfileDidClick(const QString &name)
{
    // A profile that cannot be loaded leaves the entries as they are, without the beep that a
    // failed delete or save gives.
    if (const std::optional<QVariantList> entries = LoadFilterProfile(name))
        m_filterViewController->loadFromProfileEntries(*entries);
}

void MySQLDatasetFilterManager::deleteProfileDidClick(const QString &name)
{
    if (!DeleteFilterProfile(name))
        QApplication::beep();
}

void MySQLDatasetFilterManager::saveProfileDidClick(const QString &name)
{
    if (!SaveFilterProfile(name, m_filterViewController->filterEntriesInfo()))
        QApplication::beep();
}

void MySQLDatasetFilterManager::saveProfileAsDidClick()
{
    SaveFilterProfileAs(m_filterViewController->filterEntriesInfo(), AskFilterProfileName,
                        [] { QApplication::beep(); });
}

void MySQLDatasetFilterManager::tellsFilterIncludeMatchingFocusedValue()
{
    addFilterForFocusedValue(Localized(QStringLiteral("contains")));
}

void MySQLDatasetFilterManager::tellsFilterExcludeMatchingFocusedValue()
{
    addFilterForFocusedValue(Localized(QStringLiteral("doesntContain")));
}

void MySQLDatasetFilterManager::addFilterForFocusedValue(const QString &comparator)
{
    QString field, value;
    if (!m_grid || !GridCommands::focusedValueForFilter(*m_grid, &field, &value))
        return;
    static const struct
    {
        const char *key;
        int64_t code;
    } kComparators[] = {{"contains", 2},    {"doesntContain", -2}, {"equals", 6},
                        {"notEqualTo", -6}, {"moreThan", 7},       {"lessThan", 8}};
    // The comparison is between localized texts, so callers pass the translated name and not the
    // key. A negated criterion has the negative code of its counterpart: the text for
    // doesntContain gives -2, the one for contains 2. Without a match the entry is still added,
    // with -1.
    int64_t code = -1;
    for (const auto &c : kComparators)
        if (comparator == Localized(QLatin1String(c.key)))
            code = c.code;
    v2addBoolFilterOfType(code, field, value);
}

void MySQLDatasetFilterManager::addCustomFilterForValue(const QString &text)
{
    if (!m_grid || !m_grid->tableModel() || m_grid->tableModel()->columnCount() == 0)
        return;
    if (!m_grid->isGridView() &&
        dynamic_cast<SelectableImageView *>(m_grid->searchFormControlFromFirstResponder()))
        return;
    v2addBoolFilterOfType(kFilterCustomSQL, QString(), text);
}

void MySQLDatasetFilterManager::v2addBoolFilterOfType(int64_t code, const QString &field,
                                                      const QString &value)
{
    filterView(); // the entry's field pop-up lists the grid's fields
    m_filterViewController->addEntryWithCriteriaIndex(code, field, value);
}
