/*
 * Shows the filter pane and feeds the grid its foreign key settings. Those come from two lists:
 * the stored ones handed in by the caller and the ones derived from the table's key definitions.
 * Installing applies what is known at once, then reads the keys again on the connection's worker
 * and applies the merged list a second time.
 */
#include "grid/DatasetFilterManager.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPicker.h"
#include "grid/SQLDatasetView.h"
#include "grid/TableView.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"

void TableView::ToggleFilter()
{
    if (!m_editor || !m_datasetView || !m_datasetView->filterManager())
        return;
    m_editor->swapViewerWithViewer(m_datasetView->filterManager()->filterView());
}

namespace {

QVariantList KeySettingsOfTable(const TAdmTable &table)
{
    QVariantList settings;
    // Empty entries in the definition list are skipped, so the result can be shorter than that
    // list.
    for (const TAdmForeignKeyDefPtr &key : table.GetForeignKeyDefs())
        if (key)
            settings.append(GetKeySettingsFromKeyDef(*key));
    return settings;
}

} // namespace

void TableView::installForeignKeyPickers(const QVariantList &stored)
{
    m_storedForeignKeys = stored;
    if (const auto table = std::dynamic_pointer_cast<TAdmTable>(m_table))
        m_tableForeignKeys = KeySettingsOfTable(*table);
    // The keys already in the model reach the grid right away; readTableForeignKeys() replaces
    // them once the worker has answered.
    applyForeignKeySettings();
    readTableForeignKeys();
}

// The stored settings come first: a key's stored columns win over the table's bare key.
void TableView::applyForeignKeySettings()
{
    if (m_datasetView)
        m_datasetView->setForeignKeySettings(m_storedForeignKeys + m_tableForeignKeys);
}

void TableView::keepForeignKeySettings(const QVariantMap &settings)
{
    // A matching key is overwritten in place, so its position holds; otherwise the settings are
    // appended. The grid sees the change at the next applyForeignKeySettings().
    for (QVariant &stored : m_storedForeignKeys)
        if (CompareKeySettings(stored.toMap(), settings)) {
            stored = settings;
            return;
        }
    m_storedForeignKeys.append(settings);
}

// The keys are read into a copy of the table: the model's own lists stay the GUI thread's.
void TableView::readTableForeignKeys()
{
    const auto table = std::dynamic_pointer_cast<TAdmTable>(m_table);
    const std::shared_ptr<TAdmSchema> schema = table ? table->holder() : nullptr;
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sharedConnection() : nullptr;
    // A null table has already led to a null connection here, so name() is not called on it.
    if (!connection || table->name().isEmpty())
        return;
    std::shared_ptr<TAdmTable> copy = table->cloneTableWithConnection(connection);
    if (!copy)
        return;
    RunTask<QVariantList>(
        connection->serialWorker(), this, m_foreignKeyRuns,
        [copy, connection](const TaskTicket &) {
            copy->GetForeignKeysInfo();
            return KeySettingsOfTable(*copy);
        },
        [this](QVariantList settings) {
            // Only the table's list is replaced; the stored settings survive the reread.
            m_tableForeignKeys = std::move(settings);
            applyForeignKeySettings();
        });
}
