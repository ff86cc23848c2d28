/*
 * Compares two privilege rows field by field, yielding only changed or unchanged.
 */
#include "designers/privileges/PrivilegeMapping.h"

TAdmCompareResult PrivilegeMapping::compare(const PrivilegeMapping &other) const
{
    // The name match is case-sensitive, so "Select" against "SELECT" counts as changed.
    const bool same = m_privilegeName == other.m_privilegeName && m_grant == other.m_grant &&
                      m_grantOption == other.m_grantOption && m_deny == other.m_deny;
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}
