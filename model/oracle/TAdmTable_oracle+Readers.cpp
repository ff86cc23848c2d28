// The definition readers of an Oracle table that go through its schema's detail loaders (keys and
// constraints, indexes), and the lookups of its indexes and triggers by their loaded names.

#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

TAdmIndexPtr TAdmTable_oracle::FindIndexOfOwner(const QString &name, const QString &owner) const
{
    for (const TAdmIndexPtr &index : m_indexes) {
        const auto *oracle = dynamic_cast<const TAdmIndex_oracle *>(index.get());
        if (oracle && oracle->oldowner() == owner && index->oldname == name)
            return index;
    }
    return nullptr;
}

TAdmTriggerPtr TAdmTable_oracle::FindTriggerOfOwner(const QString &name, const QString &owner) const
{
    for (const TAdmTriggerPtr &trigger : m_triggers)
        if (trigger->oldOwner() == owner && trigger->oldName == name)
            return trigger;
    return nullptr;
}

void TAdmTable_oracle::GetIndexesInfoWithUpdatePrimaryKeyInfo(bool)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty() || !schema)
        return;
    m_indexes.clear();
    schema->GetTableIndexes(this, false);
}

void TAdmTable_oracle::GetForeignKeysInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty() || !schema)
        return;
    m_foreignKeys.clear();
    m_checks.clear();
    m_uniques.clear();
    if (m_primaryKey)
        m_primaryKey->removeAllColumns();
    schema->GetTableConstraints(this, false);
}
