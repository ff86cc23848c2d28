/*
 * Walks the source level by level and recurses into nested dictionaries, so an edit to a copied
 * record's privileges leaves the source as it was.
 */
#include "designers/privileges/PrivilegeDictionary.h"

PrivilegeRecordDictionary copyMutableCopy(const PrivilegeRecordDictionary &source)
{
    PrivilegeRecordDictionary copy;
    for (auto it = source.entries.cbegin(); it != source.entries.cend(); ++it) {
        // A null record or nested dictionary keeps its key with a null value, so both sides hold
        // the same keys.
        if (const auto *record = std::get_if<std::shared_ptr<TAdmObjectPrivDef>>(&it.value())) {
            copy.entries.insert(it.key(), *record ? std::make_shared<TAdmObjectPrivDef>(**record)
                                                  : std::shared_ptr<TAdmObjectPrivDef>());
        } else {
            const auto &nested = std::get<std::shared_ptr<PrivilegeRecordDictionary>>(it.value());
            copy.entries.insert(it.key(),
                                nested ? std::make_shared<PrivilegeRecordDictionary>(copyMutableCopy(*nested))
                                       : std::shared_ptr<PrivilegeRecordDictionary>());
        }
    }
    return copy;
}
