/*
 * Compares two definitions by their whole maps, so a stored state 0 differs from an absent
 * privilege.
 */
#include "designers/privileges/TAdmObjectPrivDef.h"

TAdmCompareResult TAdmObjectPrivDef::compare(const TAdmObjectPrivDef &other) const
{
    if (&other == this || m_privDict == other.m_privDict)
        return TAdmCompareUnchanged;
    return TAdmCompareChanged;
}
