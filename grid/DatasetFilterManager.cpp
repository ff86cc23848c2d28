#include "grid/DatasetFilterManager.h"

int16_t MySQLDatasetFilterManager::sortTypeForField(const NonFlattenPath &field) const
{
    for (const MySQLDatasetFilter &f : m_sorts)
        if (f.fieldId == field)
            return f.sortid == 1 || f.sortid == 2 ? f.sortid : 0;
    return 0;
}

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
