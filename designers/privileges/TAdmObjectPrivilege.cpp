/*
 * Edits the state map of one entry and matches entries by name. A click marks the entry modified,
 * while setPrivilege leaves that flag to its caller.
 */
#include "designers/privileges/TAdmObjectPrivilege.h"

void TAdmObjectPrivilege::setPrivilege(const QString &key, int state, bool createPrivIfNotExist)
{
    if (createPrivIfNotExist || m_privilegeDict.contains(key))
        m_privilegeDict.insert(key, state);
}

void TAdmObjectPrivilege::setPrivilegeOnClick(const QString &key)
{
    auto it = m_privilegeDict.find(key);
    if (it == m_privilegeDict.end())
        return;
    // The test keeps a state outside 0 to 3 out of the cycle; 3 gives (3 + 1) % 4 = 0.
    if (*it >= 0 && *it <= 3)
        *it = (*it + 1) % 4;
    m_modified = true;
}

bool TAdmObjectPrivilege::isEqual(const TAdmObjectPrivilege &other) const
{
    return m_schemaName == other.m_schemaName && m_objectName == other.m_objectName &&
           m_columnName == other.m_columnName;
}
