#pragma once

#include "app/servertypes/ServerTypes.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// User defaults of this program ("kind" is ignored by GetUserDefaultValue).
QVariant GetUserDefaultValue(int kind, const QString &key);
void SetUserDefaultValue(const QString &key, const QVariant &value);
void SynchronizeUserDefault();
// The "preferences" user default, the dictionary of all user preferences (empty when none is stored).
QVariantMap GetPreferencesDictionary();
// Stores the "preferences" dictionary and flushes the user defaults.
void StorePreferencesDictionary(const QVariantMap &preferences);
// The settings-store value of an accepted key, else the old per-edition defaults, converted by kind:
// 1 dictionary or list, 2 text ("1"/"0" for booleans), 3 list; anything else a null QVariant.
QVariant GetUserDefaultValueByServerType(int serverType, int kind, const QString &key);

// Folders below the user's Application Support (XDG data) and Caches (XDG cache) folders; each is
// created when missing and returned as a path, even when it could not be created.
QString CompanyApplicationSupportFolder();
QString KorvaneApplicationSupportFolder();
QString KorvaneApplicationSupportFolderByServerType(int serverType);
QString KorvaneDataShaperApplicationSupportFolder();
QString KorvaneCachesFolder();

// Creates every missing folder of path; permissions (e.g. 0700) apply to folders it creates, -1 for
// the default. NO (and a system-log line) when a folder cannot be created.
bool CreateDirectories(const QString &path, int permissions = -1);
