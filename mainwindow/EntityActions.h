#pragma once

// The main window's commands on the selected objects by kind: delete, drop, duplicate, empty and
// truncate, dumps to SQL files, and the schema-level tools (find, monitor, transfer, synchronize).
// Free functions over the window's controller: they keep no state of their own.

#include <QList>
#include <QString>
#include <memory>

class KorvaneMain;
class QObject;
class TAdmSchema;
class TAdmTable;

namespace EntityActions {

void FindInSchema(KorvaneMain &main, QObject *sender);
void FindInDatabase(KorvaneMain &main, QObject *sender);
// The server monitor tab (the open one comes to the front).
void ServerMonitorButton(KorvaneMain &main, QObject *sender);
void ImportIntoModel(KorvaneMain &main, QObject *sender);
// The Data Transfer tab on the selected schema (or connection), from the schema menu and Tools.
void DataTransferButton(KorvaneMain &main, QObject *sender);
void DataSynchronizeButton(KorvaneMain &main, QObject *sender);
void StructureSynchronizeButton(KorvaneMain &main, QObject *sender);
// Delete, drop and duplicate by kind tag: the selected objects the tag accepts, after one
// confirmation for deletes; then the first object's kind refreshes.
void DeleteEntitiesForTag(KorvaneMain &main, int tag);
void DuplicateEntitiesForTag(KorvaneMain &main, int tag);
// A delete or drop command by name ("DeleteTable:", "DropPackage"); NO when it has no kind tag.
bool DeleteOrDropByAction(KorvaneMain &main, const QString &action);
void DuplicateByTypeId(KorvaneMain &main, int typeId);
// Table commands on the selected tables (empty and truncate confirm first).
void DeleteTable(KorvaneMain &main, QObject *sender);
void DuplicateTable(KorvaneMain &main, QObject *sender);
void DuplicateTableStructure(KorvaneMain &main, QObject *sender);
void EmptyTable(KorvaneMain &main, QObject *sender);
void TruncateTable(KorvaneMain &main, QObject *sender);
void CopyNameToClipboard(KorvaneMain &main, QObject *sender);
// Dumps to an SQL file chosen in a save panel; a menu item tagged 239 (tables) or 135 (schema)
// writes the rows as well as the structure.
void DumpTableSQLFile(KorvaneMain &main, QObject *sender);
void DumpDatabaseToSQLFile(KorvaneMain &main, QObject *sender);
bool DumpTablesToFile(const std::shared_ptr<TAdmSchema> &schema,
                      const QList<std::shared_ptr<TAdmTable>> &tables, const QString &path,
                      bool includingData, bool fileMadeForDump = false);

} // namespace EntityActions
