/*
 * Holds the settings of one job as plain public fields, whose initializers and constructor supply
 * the starting values.
 */
#pragma once

// The saved settings of a synchronisation job, with the values of a new profile. Nothing stores, loads
// or runs a profile yet.

#include "app/SecurityScopedBookmark.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

class TAdmSyncProfile
{
public:
    TAdmSyncProfile();

    // Returns serverType, which is separate from the source and target server types below.
    int32_t type() const { return serverType; }
    // The name with every ":" written as "/".
    QString displayName() const;

    int32_t serverType = 1;
    int32_t sourceServerType = 0;
    int32_t targetServerType = 0;
    QString name{""};
    QString sourceconnectionname{""}, sourceconnectionprojectname{""},
        sourceconnectionprojectownerkorvaneid{""}, sourcedatabase{""}, sourceschema{""};
    QString targetconnectionname{""}, targetconnectionprojectname{""},
        targetconnectionprojectownerkorvaneid{""}, targetdatabase{""}, targetschema{""};
    // The constructor copies createdDate into modifiedDate, so createdDate must stay declared
    // first; members are initialised in this order whatever the initializer list says. Both start
    // out equal.
    QDateTime createdDate, modifiedDate;
    bool sourceCloudServerCreatedFrom11_1 = false;
    bool targetCloudServerCreatedFrom11_1 = false;
    QVariantList tablesCorrespondences;
    int64_t syncmode = 0;
    bool adv_genQueryFile = false;
    QString adv_queryFilePath{""};
    // Empty until a bookmark is assigned, so test it before reading the value.
    std::optional<SecurityScopedBookmark> adv_queryFileSSB;
    bool adv_commitEvenOnError = false;
    bool adv_disableForeignKeyCheck = false;
    bool adv_strictStructureCheck = true;
    // Each kind of object takes part in the comparison unless it is switched off.
    bool compareTables = true, compareViews = true, compareProcAndFunc = true, compareEvents = true,
         compareSequences = true, compareTablespaceAndPhyAttr = true, comparePrimaryKeys = true,
         compareIndexes = true, compareForeignKeys = true, compareTriggers = true, compareUniques = true,
         compareChecks = true, compareRules = true, compareExcludes = true, compareCharset = true,
         compareAutoIncValue = true, compareDefiner = true, comparePartition = true, compareViewRules = true;
    bool createSQL = true, changeSQL = true, dropSQL = true;
    // These switches start off, unlike the comparison and SQL switches above, so each has to be
    // chosen.
    bool dropWithCascade = false, compareAfterExecution = false, continueOnErrors = false;
};
