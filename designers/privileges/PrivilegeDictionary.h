#pragma once

// The dictionary operations of the privilege lists: a case-blind key lookup, and the deep copy of
// the privilege manager's lists (dictionaries of records, or of dictionaries of records, keyed by
// grantee and grantor) whose edits never reach the source.

#include "designers/privileges/TAdmObjectPrivDef.h"

#include <QMap>
#include <QString>
#include <memory>
#include <variant>

// The value of the first key, in the dictionary's key order, that equals key ignoring case; a
// default value (null, invalid) when none does.
template <class Map>
typename Map::mapped_type objectForCaseInsensitiveKey(const Map &dict, const QString &key)
{
    for (auto it = dict.cbegin(); it != dict.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return typename Map::mapped_type();
}

struct PrivilegeRecordDictionary;
using PrivilegeRecordValue =
    std::variant<std::shared_ptr<TAdmObjectPrivDef>, std::shared_ptr<PrivilegeRecordDictionary>>;

struct PrivilegeRecordDictionary
{
    QMap<QString, PrivilegeRecordValue> entries;
};

// New dictionaries and new records at every level (records copied as TAdmObjectPrivDef copies:
// same grantee object, own privilege dictionary).
PrivilegeRecordDictionary copyMutableCopy(const PrivilegeRecordDictionary &source);
