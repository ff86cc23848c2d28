#pragma once

// The main window's commands on the selected objects by kind: delete, drop, duplicate, empty and
// truncate, dumps to SQL files, and the schema-level tools (find, monitor, transfer, synchronize).
// KorvaneMain derives from it.

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <memory>

class KorvaneMain;
class QObject;
class TAdmSchema;
class TAdmTable;

class KorvaneMainEntityActions
{
public:
    explicit KorvaneMainEntityActions(KorvaneMain &main) : m_main(main) {}

    void FindInSchema(QObject *sender);
    void FindInDatabase(QObject *sender);
    // The server monitor tab (the open one comes to the front).
    void ServerMonitorButton(QObject *sender);
    void ImportIntoModel(QObject *sender);
    // The Data Transfer tab on the selected schema (or connection), from the schema menu and Tools.
    void DataTransferButton(QObject *sender);
    void DataSynchronizeButton(QObject *sender);
    void StructureSynchronizeButton(QObject *sender);
    // Delete, drop and duplicate by kind tag (KorvaneMain+EntityAction.cpp): the selected objects
    // the tag accepts, after one confirmation for deletes; then the first object's kind refreshes.
    void DeleteEntitiesForTag(int tag);
    void DuplicateEntitiesForTag(int tag);
    // A delete or drop command by name ("DeleteTable:", "DropPackage"); NO when it has no kind tag.
    bool DeleteOrDropByAction(const QString &action);
    void DuplicateByTypeId(int typeId);
    // Table commands on the selected tables (empty and truncate confirm first).
    void DeleteTable(QObject *sender);
    void DuplicateTable(QObject *sender);
    void DuplicateTableStructure(QObject *sender);
    void EmptyTable(QObject *sender);
    void TruncateTable(QObject *sender);
    void CopyNameToClipboard(QObject *sender);
    // Dumps to an SQL file chosen in a save panel; a menu item tagged 239 (tables) or 135 (schema)
    // writes the rows as well as the structure.
    void DumpTableSQLFile(QObject *sender);
    void DumpDatabaseToSQLFile(QObject *sender);
    bool DumpTablesToFile(const std::shared_ptr<TAdmSchema> &schema,
                          const QList<std::shared_ptr<TAdmTable>> &tables, const QString &path,
                          bool includingData, bool fileMadeForDump = false);

protected:
    void emptyOrTruncateSelectedTables(bool truncate);
    QList<TAdmObjectPtr> entitiesForAction(bool requireSpaceForDiagram) const;

private:
    KorvaneMain &m_main;
};
