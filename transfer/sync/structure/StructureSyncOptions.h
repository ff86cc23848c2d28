#pragma once

// The choices of one structure comparison, passed by value: which kinds and table parts are compared,
// the mode bits of every synchronizer (1 changed, 2 source-only, 4 target-only objects) and the
// database and schema of each side (an Oracle side names its schema in the database field).

#include <QString>
#include <cstdint>

struct StructureSyncOptions
{
    bool compareTables = false;
    bool comparePrimaryKeys = false;
    bool compareIndexes = false;
    bool compareForeignKeys = false;
    bool compareTriggers = false;
    bool compareUniques = false;
    bool compareChecks = false;
    bool compareRules = false;
    bool compareExcludes = false;
    bool compareCharset = false;
    bool compareAutoIncValue = false;
    bool compareTablespaceAndPhyAttr = false;
    bool comparePartition = false;
    bool compareViews = false;
    bool compareViewRules = false;
    bool compareProcFunc = false;
    bool compareSequences = false;
    bool compareEvents = false;
    bool compareDefiner = false;
    bool dropWithCascade = false;
    int32_t syncMode = 0;
    QString sourceDatabaseName;
    QString sourceSchemaName;
    QString targetDatabaseName;
    QString targetSchemaName;
};
