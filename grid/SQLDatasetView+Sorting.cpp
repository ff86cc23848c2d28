#include "grid/DatasetFilterManager.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

bool SQLDatasetView::isSortField(const QString &name) const
{
    if (!m_filterManager)
        return false;
    for (const MySQLDatasetFilter &row : m_filterManager->sortFilters())
        if (row.sortid != 0 && row.fieldId.lastPathComponent() == name)
            return true;
    return false;
}

void SQLDatasetView::SortColumn(int sortType, bool doRefresh)
{
    if (m_reloadSegment < 0 || !m_allowfilter || m_state != kGridBrowse || !m_filterManager || !m_dbgrid)
        return;
    const QList<int> columns = m_dbgrid->getSelectedTableColumns();
    if (columns.isEmpty())
        return;
    m_filterManager->removeAllSortings();
    for (int shown : columns) {
        if (shown < 0 || shown >= m_shownColumns.size())
            continue;
        m_sortColumnIndex = shown;
        const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shown]];
        m_filterManager->setSortTypeForField(static_cast<int16_t>(sortType),
                                             NonFlattenPath({column.field->name()}));
    }
    if (doRefresh)
        rebuildAndLoad();
}

void SQLDatasetView::RemoveAllSortingsDoRefresh(bool doRefresh)
{
    if (m_reloadSegment < 0 || !m_allowfilter || m_state != kGridBrowse || !m_filterManager)
        return;
    m_filterManager->removeAllSortings();
    if (doRefresh) {
        m_sortColumnIndex = 0;
        rebuildAndLoad();
    }
}

void SQLDatasetView::CustomSortDoRefresh(bool doRefresh)
{
    if (!m_filterManager || !m_dataset)
        return;
    QStringList keys;
    QHash<QString, DatasetFieldRef> byKey;
    for (const DatasetFieldRef &f : m_dataset->fieldsInOrder())
        if (shouldDrawField(*f)) {
            keys.append(f->composedName);
            byKey.insert(f->composedName, f);
        }
    QList<QPair<QString, bool>> order;
    for (const MySQLDatasetFilter &row : m_filterManager->sortFilters())
        for (const DatasetFieldRef &f : m_dataset->fieldsInOrder())
            if (shouldDrawField(*f) && NonFlattenPath({f->name()}) == row.fieldId) {
                order.append(qMakePair(f->composedName, row.sortid == 1));
                break;
            }
    if (!m_sortManager)
        m_sortManager = std::make_unique<SortManager>();
    if (!m_sortManager->runModalForSortKeys(keys, &order))
        return;
    m_filterManager->removeAllSortings();
    m_sortColumnIndex = order.isEmpty() ? 0 : keys.indexOf(order.first().first);
    for (const auto &[key, ascending] : order)
        if (DatasetFieldRef f = byKey.value(key))
            m_filterManager->setSortTypeForField(ascending ? 1 : 2, NonFlattenPath({f->name()}));
    if (doRefresh)
        rebuildAndLoad();
}

// A dialog of up to three sort keys, each ascending or descending.
bool SortManager::runModalForSortKeys(const QStringList &keys, QList<QPair<QString, bool>> *descriptors)
{
    if (keys.isEmpty())
        return false;
    QDialog dialog;
    auto *form = new QFormLayout(&dialog);
    QList<QPair<QComboBox *, QComboBox *>> rows;
    for (int i = 0; i < std::min<qsizetype>(3, keys.size()); ++i) {
        auto *key = new QComboBox(&dialog);
        key->addItem(QString());
        key->addItems(keys);
        auto *direction = new QComboBox(&dialog);
        direction->addItems({QStringLiteral("ascending"), QStringLiteral("descending")});
        if (i < descriptors->size()) {
            key->setCurrentText(descriptors->at(i).first);
            direction->setCurrentIndex(descriptors->at(i).second ? 0 : 1);
        }
        form->addRow(key, direction);
        rows.append(qMakePair(key, direction));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    descriptors->clear();
    for (const auto &[key, direction] : rows)
        if (!key->currentText().isEmpty())
            descriptors->append(qMakePair(key->currentText(), direction->currentIndex() == 0));
    return true;
}
