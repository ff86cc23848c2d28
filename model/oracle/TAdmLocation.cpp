/*
 * Compares two external table locations by directory and file name together, so a change in either
 * marks the entry changed.
 */
#include "model/oracle/TAdmLocation.h"

#include "model/TAdmObject.h"

int TAdmLocation::compare(const TAdmLocation &other) const
{
    if (this == &other)
        return TAdmCompareUnchanged;
    return m_directory == other.m_directory && m_locationSpec == other.m_locationSpec ? TAdmCompareUnchanged
                                                                                      : TAdmCompareChanged;
}
