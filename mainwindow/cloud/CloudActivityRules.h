#pragma once

// What the main window answers the cloud activity panel, as rules without a window: the labels of
// connection types, the messages for removed objects, and the path of a saved query named by an
// activity entry (names from other users' entries, so checked before they make a path).

#include <QString>
#include <optional>

// Removed-object kinds of the activity sheet.
enum CloudActivityRemovedKind {
    CloudActivityRemovedQuery = 1,
    CloudActivityRemovedModel = 2,
    CloudActivityRemovedConnection = 3
};
// Object types of an activity entry.
enum CloudActivityObjectType { CloudActivityObjectQuery = 1, CloudActivityObjectConnection = 3 };

// "Oracle Connection" and its kin by server type; "(Removed)" for no connection (0) or any other type.
QString CloudActivityServerTypeLabel(int serverType);
// The message key of a removed-object kind; empty for any other kind.
QString CloudActivityRemovedMessageKey(int kind);
// Whether a catalog, schema or query name of an entry may name a path component: a valid cloud
// object name, not empty, not "." and not "..".
bool IsCloudActivityPathName(const QString &name);
// Whether the server type keeps catalogs (PostgreSQL and SQL Server).
bool CloudActivityTypeHasCatalogs(int serverType);
// The saved query file of an entry: the save folder, the catalog (server types with catalogs), the
// schema, then "<query>.sql". None when a name is unfit or the path would leave the save folder
// (symbolic links resolved where they exist).
std::optional<QString> CloudActivityQueryPath(const QString &savepath, int serverType,
                                              const QString &catalogName, const QString &schemaName,
                                              const QString &queryName);
