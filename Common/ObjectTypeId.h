#pragma once

// Object type ids: the integer kind of a model object that lists, menus, icons, loaders, shortcut
// files and the cloud client share. The values are stored in settings and files, so they never change.

// The kinds a model object answers.
inline constexpr int kTypeIdNone = -1;
inline constexpr int kTypeIdTable = 1;
inline constexpr int kTypeIdImportProfile = 2;
inline constexpr int kTypeIdTableExportProfile = 3;
inline constexpr int kTypeIdView = 4;
inline constexpr int kTypeIdProcedure = 5;
inline constexpr int kTypeIdFunction = 6;
inline constexpr int kTypeIdEvent = 7;
inline constexpr int kTypeIdQuery = 8;
inline constexpr int kTypeIdTablespace = 19;
inline constexpr int kTypeIdLanguage = 20;
inline constexpr int kTypeIdDomain = 21;
inline constexpr int kTypeIdSequence = 22;
inline constexpr int kTypeIdType = 23;
inline constexpr int kTypeIdOperator = 24;
inline constexpr int kTypeIdAggregate = 25;
inline constexpr int kTypeIdTriggerFunction = 32;
inline constexpr int kTypeIdCast = 33;
inline constexpr int kTypeIdConversion = 34;
inline constexpr int kTypeIdOperatorClass = 35;
inline constexpr int kTypeIdDatabase = 36;
inline constexpr int kTypeIdSchema = 37;
inline constexpr int kTypeIdConnection = 38;
// Every kind at once: a loader asked for it loads every list.
inline constexpr int kTypeIdAll = 39;
inline constexpr int kTypeIdOthersGroup = 40;
inline constexpr int kTypeIdSynonym = 41;
inline constexpr int kTypeIdDatabaseLink = 48;
inline constexpr int kTypeIdPublicSynonym = 49;
inline constexpr int kTypeIdPublicDatabaseLink = 50;
inline constexpr int kTypeIdPackage = 51;
inline constexpr int kTypeIdTrigger = 53;
inline constexpr int kTypeIdIndex = 55;
inline constexpr int kTypeIdMaterializedView = 56;
inline constexpr int kTypeIdMaterializedViewLog = 57;
inline constexpr int kTypeIdDirectory = 64;
inline constexpr int kTypeIdJava = 70;
inline constexpr int kTypeIdXMLSchema = 72;
inline constexpr int kTypeIdRecycleBin = 73;
inline constexpr int kTypeIdProject = 80;
inline constexpr int kTypeIdConnectionGroup = 103;
inline constexpr int kTypeIdSecurityGroup = 112;
inline constexpr int kTypeIdServerUser = 113;
inline constexpr int kTypeIdServerRole = 114;
inline constexpr int kTypeIdDatabaseUser = 115;
inline constexpr int kTypeIdDatabaseRole = 116;
inline constexpr int kTypeIdApplicationRole = 117;
inline constexpr int kTypeIdPartitionFunction = 122;
inline constexpr int kTypeIdPartitionScheme = 123;
inline constexpr int kTypeIdDatabaseTrigger = 124;
inline constexpr int kTypeIdServerTrigger = 125;
inline constexpr int kTypeIdLinkedServer = 126;
inline constexpr int kTypeIdAssembly = 127;
inline constexpr int kTypeIdViewExportProfile = 130;
inline constexpr int kTypeIdMaterializedViewExportProfile = 132;
inline constexpr int kTypeIdQueryExportProfile = 134;
inline constexpr int kTypeIdForeignServer = 144;

// Virtual groups of objects, listed as the kind they group.
inline constexpr int kTypeIdTableGroup = 96;
inline constexpr int kTypeIdViewGroup = 97;
inline constexpr int kTypeIdRoutineGroup = 98;
inline constexpr int kTypeIdEventGroup = 99;
inline constexpr int kTypeIdQueryGroup = 100;

// Further import profile ids, listed with the kind they import into.
inline constexpr int kTypeIdViewImportProfile = 129;
inline constexpr int kTypeIdMaterializedViewImportProfile = 131;
inline constexpr int kTypeIdTableImportProfile = 153;

// Icon kinds beyond the object kinds: objects the server marks not valid, disabled triggers, the
// other-schemas group and the public role.
inline constexpr int kTypeIdInvalidPackage = 52;
inline constexpr int kTypeIdDisabledTrigger = 54;
inline constexpr int kTypeIdInvalidTable = 65;
inline constexpr int kTypeIdInvalidView = 66;
inline constexpr int kTypeIdInvalidProcedure = 67;
inline constexpr int kTypeIdInvalidFunction = 68;
inline constexpr int kTypeIdInvalidType = 69;
inline constexpr int kTypeIdInvalidJava = 71;
inline constexpr int kTypeIdOtherSchemas = 105;
inline constexpr int kTypeIdPublicRole = 118;
