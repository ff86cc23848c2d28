/*
 * Stamps a new profile with the current time and derives its display name.
 */
#include "transfer/sync/TAdmSyncProfile.h"

TAdmSyncProfile::TAdmSyncProfile() : createdDate(QDateTime::currentDateTime()), modifiedDate(createdDate) {}

QString TAdmSyncProfile::displayName() const
{
    return QString(name).replace(QLatin1Char(':'), QLatin1Char('/'));
}
