#pragma once

// What the Data Transfer window's controls chose, and the profile and refusal that follow from it:
// rules without a widget. The profile is built for one run and never saved.

#include "model/TAdmDataTransferProfile.h"

#include <QString>
#include <QStringList>
#include <array>

struct DataTransferChoice
{
    // The object kinds of the window's lists, in their order.
    enum Kind { Tables, Views, Procedures, Functions, Sequences, KindCount };
    struct Objects
    {
        bool all = true;
        QStringList chosen; // the names ticked when not all
    };

    QString sourceConnection;
    QString sourceSchema;
    bool toFile = false;
    QString targetConnection; // a schema on a connection of the tree
    QString targetSchema;
    QString filePath; // or a dump file
    StringEncoding fileEncoding = kStringEncodingUTF8;
    std::array<Objects, KindCount> objects;

    // The Oracle options with their defaults.
    bool continueOnError = false;
    bool dropBeforeCreate = true;
    bool lockTables = false;
    bool includeSchemaName = false;
    bool createTables = true;
    bool createRecords = true;
    bool createIndexes = true;
    bool createTriggers = true;
    bool includeForeignKeys = true;
    bool includeUniques = true;
    bool includeChecks = true;
    bool completeInsert = false;
    bool ignoreLargeObjects = false;
    bool useTransaction = true;
};

// The dictionary's object type of each kind ("TABLE", ...).
const char *DataTransferObjectType(DataTransferChoice::Kind kind);

// Why the choice cannot start (a localisation key's text), or an empty text.
QString DataTransferRefusal(const DataTransferChoice &choice);

// The profile of one run of the choice.
TAdmDataTransferProfilePtr DataTransferProfile(const DataTransferChoice &choice);
