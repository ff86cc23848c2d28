/*
 * Carries the options of one data transfer from the code that sets them to the code that reads
 * them. Settings shared by all transfers are stored in private members behind plain getters and
 * setters. Settings that belong to certain server families are listed once in a macro table, which
 * this class expands into virtual getters with neutral answers and setters that do nothing; a
 * derived class overrides the pairs it wants to store. A caller therefore gets its profile from
 * GetInstanceByDataTransferType, sets the options, and passes it on through the base class
 * pointer.
 */
#pragma once

// The option set of one data transfer: where the objects come from, where they go (another server
// or an SQL dump file) and how the DDL and the rows are written. The engine only reads it; the SQL
// dump of an object space builds a fresh one for every run. The generic class answers the Oracle
// family of settings with neutral values; TAdmDataTransferProfile_oracle stores them.

#include "app/SecurityScopedBookmark.h"
#include "model/format/NonFlattenPath.h"
#include "platform/StringEncoding.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// The family settings: type, getter, setter and the families that declare it (M MySQL, P PostgreSQL,
// O Oracle, S SQLite, Q SQL Server, X mixed transfers).
#define KORVANE_TRANSFER_FAMILY_SETTINGS(X)                                                                  \
    X(QList<NonFlattenPath>, sourceTables, setSourceTables, "MPOSQX")                                        \
    X(QList<NonFlattenPath>, sourceViews, setSourceViews, "MPOSQ")                                           \
    X(QList<NonFlattenPath>, sourceProcs, setSourceProcs, "MOQ")                                             \
    X(QList<NonFlattenPath>, sourceFuncs, setSourceFuncs, "MPOQ")                                            \
    X(QList<NonFlattenPath>, sourceSequences, setSourceSequences, "PO")                                      \
    X(QList<NonFlattenPath>, sourceEvents, setSourceEvents, "M")                                             \
    X(QList<NonFlattenPath>, sourceTypes, setSourceTypes, "P")                                               \
    X(bool, isSelectAllTables, setSelectAllTables, "MPOSQX")                                                 \
    X(bool, isSelectAllViews, setSelectAllViews, "MPOSQ")                                                    \
    X(bool, isSelectAllProcs, setSelectAllProcs, "MOQ")                                                      \
    X(bool, isSelectAllFuncs, setSelectAllFuncs, "MPOQ")                                                     \
    X(bool, isSelectAllSequences, setSelectAllSequences, "PO")                                               \
    X(bool, isSelectAllEvents, setSelectAllEvents, "M")                                                      \
    X(bool, isSelectAllTypes, setSelectAllTypes, "P")                                                        \
    X(bool, isLockTables, setLockTables, "MPOQX")                                                            \
    X(bool, isIncludeSchemaNameInStatements, setIncludeSchemaNameInStatements, "POS")                        \
    X(bool, isIncludeForeignKeys, setIncludeForeignKeys, "MPOSQ")                                            \
    X(bool, isIncludeUniques, setIncludeUniques, "POSQ")                                                     \
    X(bool, isIncludeChecks, setIncludeChecks, "POSQ")                                                       \
    X(bool, isCreateIndexes, setCreateIndexes, "MPOSQX")                                                     \
    X(bool, isCreateTriggers, setCreateTriggers, "MPOSQX")                                                   \
    X(bool, isIgnoreBLOB, setIgnoreBLOB, "OX")                                                               \
    X(bool, isUseTransaction, setUseTransaction, "MPOSQX")                                                   \
    X(QString, sourceSchemaName, setSourceSchemaName, "PQX")                                                 \
    X(QString, toServerSchemaName, setToServerSchemaName, "PQX")                                             \
    X(bool, isCreateSchema, setCreateSchema, "PQX")                                                          \
    X(bool, isCreateDatabase, setCreateDatabase, "MPX")                                                      \
    X(bool, isDropWithCascade, setDropWithCascade, "PX")                                                     \
    X(bool, isUseDDL, setUseDDL, "MS")                                                                       \
    X(bool, isIncludeAutoIncrement, setIncludeAutoIncrement, "MS")                                           \
    X(bool, isUseExtendedInsert, setUseExtendedInsert, "MQX")                                                \
    X(bool, isUseDelayInsert, setUseDelayInsert, "MX")                                                       \
    X(bool, isUseHexadecimal, setUseHexadecimal, "MPSQX")                                                    \
    X(bool, isLockInsert, setLockInsert, "MPQX")                                                             \
    X(bool, isRunMultipleInsertStatements, setRunMultipleInsertStatements, "PX")                             \
    X(bool, isUseSingleTransaction, setUseSingleTransaction, "M")                                            \
    X(bool, isIncludeEngineType, setIncludeEngineType, "M")                                                  \
    X(bool, isIncludeCharacterSet, setIncludeCharacterSet, "M")                                              \
    X(bool, isIncludeOwnerTo, setIncludeOwnerTo, "P")                                                        \
    X(bool, isIncludeExcludes, setIncludeExcludes, "P")                                                      \
    X(bool, isCreateRules, setCreateRules, "P")                                                              \
    X(bool, isIncludeStorage, setIncludeStorage, "Q")

// The setters only store: none of them checks its value, adjusts another setting or tells anyone
// of the change. Combinations that must agree are up to the code that fills the profile. The class
// has no locking, so a profile shared between threads should be filled before it is handed over.
class TAdmDataTransferProfile
{
public:
    // Profiles are handled through base class pointers, so the destructor is virtual to let a
    // derived class release its own settings.
    virtual ~TAdmDataTransferProfile() = default;

    // A new profile of the caller; every transfer type gives the Oracle profile in this program.
    static std::shared_ptr<TAdmDataTransferProfile> GetInstanceByDataTransferType(int transferType);

    // The source is described by names and not by a live connection, so code that uses the profile
    // has to look the connection up itself. The common accessors are not virtual: a derived class
    // cannot change what they answer.
    QString sourceConnectionName() const { return m_sourceConnectionName; }
    void setSourceConnectionName(const QString &v) { m_sourceConnectionName = v; }
    QString sourceConnectionProjectName() const { return m_sourceConnectionProjectName; }
    void setSourceConnectionProjectName(const QString &v) { m_sourceConnectionProjectName = v; }
    QString sourceConnectionProjectOwnerKorvaneID() const { return m_sourceConnectionProjectOwnerKorvaneID; }
    void setSourceConnectionProjectOwnerKorvaneID(const QString &v)
    {
        m_sourceConnectionProjectOwnerKorvaneID = v;
    }
    // For families that also have schemas, the schema name is kept apart, in the family setting
    // sourceSchemaName.
    QString sourceDatabaseName() const { return m_sourceDatabaseName; }
    void setSourceDatabaseName(const QString &v) { m_sourceDatabaseName = v; }
    // Independent of isToFile: setting one flag does not clear the other, and both start as false.
    // A new profile thus has no destination until the caller chooses one.
    bool isToServer() const { return m_toServer; }
    void setToServer(bool v) { m_toServer = v; }
    // These names describe the target in the same way as the source names above; setting them does
    // not switch isToServer on.
    QString toServerConnectionName() const { return m_toServerConnectionName; }
    void setToServerConnectionName(const QString &v) { m_toServerConnectionName = v; }
    QString toServerConnectionProjectName() const { return m_toServerConnectionProjectName; }
    void setToServerConnectionProjectName(const QString &v) { m_toServerConnectionProjectName = v; }
    QString toServerConnectionProjectOwnerKorvaneID() const
    {
        return m_toServerConnectionProjectOwnerKorvaneID;
    }
    void setToServerConnectionProjectOwnerKorvaneID(const QString &v)
    {
        m_toServerConnectionProjectOwnerKorvaneID = v;
    }
    // The target schema, where the family has one, is the separate setting toServerSchemaName.
    QString toServerDatabaseName() const { return m_toServerDatabaseName; }
    void setToServerDatabaseName(const QString &v) { m_toServerDatabaseName = v; }
    // Both dates are invalid QDateTime values until they are set. No setter of this class updates
    // the modified date, so whoever changes a profile has to set it.
    QDateTime createdDate() const { return m_createdDate; }
    void setCreatedDate(const QDateTime &v) { m_createdDate = v; }
    QDateTime modifiedDate() const { return m_modifiedDate; }
    void setModifiedDate(const QDateTime &v) { m_modifiedDate = v; }

    // Turning this off keeps the path and the bookmark, so they are still there when it is turned
    // on again.
    bool isToFile() const { return m_toFile; }
    void setToFile(bool v) { m_toFile = v; }
    // A leading tilde is expanded when the file is opened.
    QString toFilePath() const { return m_toFilePath; }
    // Stores the text unchanged, with any leading tilde still in it, so toFilePath returns exactly
    // what was set. A bookmark set earlier stays in force; clear it as well if the new path is to
    // be used.
    void setToFilePath(const QString &v) { m_toFilePath = v; }
    // The bookmark, when set, names the file in place of the path.
    const std::optional<SecurityScopedBookmark> &toFileSSB() const { return m_toFileSSB; }
    // Passing an empty optional removes the bookmark, after which the path names the file again.
    // The getter returns a reference into the profile, so it shows later changes and must not
    // outlive the profile.
    void setToFileSSB(const std::optional<SecurityScopedBookmark> &v) { m_toFileSSB = v; }
    // Stored apart from the server type and version below: setting those does not switch this flag
    // off, and a caller that wants another target server has to set all of them.
    bool toFileSameAsSource() const { return m_toFileSameAsSource; }
    void setToFileSameAsSource(bool v) { m_toFileSameAsSource = v; }
    uint64_t toFileServerType() const { return m_toFileServerType; }
    void setToFileServerType(uint64_t v) { m_toFileServerType = v; }
    uint64_t toFileServerVersion() const { return m_toFileServerVersion; }
    void setToFileServerVersion(uint64_t v) { m_toFileServerVersion = v; }
    // Holds one of the program's string encoding codes, not a charset name, and begins as UTF-8.
    uint64_t toFileEncoding() const { return m_toFileEncoding; }
    void setToFileEncoding(uint64_t v) { m_toFileEncoding = v; }

    // The options from here to the complete insert flag begin as false, so code that builds a new
    // profile has to switch on everything it wants.
    bool isContinueOnError() const { return m_continueOnError; }
    void setContinueOnError(bool v) { m_continueOnError = v; }
    // Table definitions and rows are chosen separately: isCreateTable for the first,
    // isCreateRecord for the second. With only the second set, the profile asks for rows without
    // table definitions.
    bool isCreateTable() const { return m_createTable; }
    void setCreateTable(bool v) { m_createTable = v; }
    bool convertObjectName() const { return m_convertObjectName; }
    void setConvertObjectName(bool v) { m_convertObjectName = v; }
    // Gives the direction of the name conversion and does not turn convertObjectName on by itself.
    bool convertToUpperCase() const { return m_convertToUpperCase; }
    void setConvertToUpperCase(bool v) { m_convertToUpperCase = v; }
    // A separate choice from isCreateTable; setting it does not switch table creation on.
    bool isDropTableBeforeCreate() const { return m_dropTableBeforeCreate; }
    void setDropTableBeforeCreate(bool v) { m_dropTableBeforeCreate = v; }
    bool sourceServerIsFrom11_1() const { return m_sourceServerIsFrom11_1; }
    bool targetServerIsFrom11_1() const { return m_targetServerIsFrom11_1; }
    bool isCreateRecord() const { return m_createRecord; }
    void setCreateRecord(bool v) { m_createRecord = v; }
    bool isUseCompleteInsert() const { return m_useCompleteInsert; }
    void setUseCompleteInsert(bool v) { m_useCompleteInsert = v; }

    // The two connection types are answered by virtual methods and not by stored members. This
    // class gives 0 for both, and a derived class overrides them with the type it stands for.
    virtual int32_t sourceConnectionType() const { return 0; }
    virtual int32_t toServerConnectionType() const { return 0; }

    // The families of settings of each server type and of mixed transfers, declared once in
    // KORVANE_TRANSFER_FAMILY_SETTINGS: here every setter ignores its argument and every getter
    // answers the neutral value of its type (NO, an empty list, an empty text).
#define KORVANE_NEUTRAL_SETTING(Type, getter, setter, families)                                              \
    virtual Type getter() const                                                                              \
    {                                                                                                        \
        return Type{};                                                                                       \
    }                                                                                                        \
    virtual void setter(const Type &) {}
    // One table row becomes one pair of methods: the row for isCreateRules gives a virtual getter
    // that returns false and a virtual setEvery-style setter, setCreateRules, that takes a const
    // bool reference and drops it. An override must repeat that reference parameter exactly, or it
    // hides the setter instead of replacing it. The family letters are not used in this expansion.
    // A type with a comma in it, such as a map of two types, would be split into two macro
    // arguments and needs an alias first.
    KORVANE_TRANSFER_FAMILY_SETTINGS(KORVANE_NEUTRAL_SETTING)
#undef KORVANE_NEUTRAL_SETTING
    // Mixed transfers name the two types; the setters ignore them as well.
    virtual void setSourceConnectionType(int32_t) {}
    // On this class the getter still answers 0 after the call; only an override can make the value
    // stick.
    virtual void setToServerConnectionType(int32_t) {}

private:
    // Names start as null strings, which count as empty, so an unset name and one set to empty
    // text look the same to isEmpty.
    QString m_sourceConnectionName;
    QString m_sourceConnectionProjectName;
    QString m_sourceConnectionProjectOwnerKorvaneID;
    QString m_sourceDatabaseName;
    bool m_toServer = false;
    QString m_toServerConnectionName;
    QString m_toServerConnectionProjectName;
    QString m_toServerConnectionProjectOwnerKorvaneID;
    QString m_toServerDatabaseName;
    QDateTime m_createdDate;
    QDateTime m_modifiedDate;
    bool m_toFile = false;
    QString m_toFilePath;
    // Empty at first, which means that the path is used.
    std::optional<SecurityScopedBookmark> m_toFileSSB;
    // The one flag here that starts as true: a file dump follows the source server unless told
    // otherwise.
    bool m_toFileSameAsSource = true;
    // Zero is the starting value of type and version, kept until a caller names a target.
    uint64_t m_toFileServerType = 0;
    uint64_t m_toFileServerVersion = 0;
    // The only number here with a start value other than zero, so a dump has a usable encoding
    // even when the caller sets none.
    uint64_t m_toFileEncoding = kStringEncodingUTF8;
    bool m_continueOnError = false;
    bool m_createTable = false;
    bool m_convertObjectName = false;
    bool m_convertToUpperCase = false;
    bool m_dropTableBeforeCreate = false;
    bool m_sourceServerIsFrom11_1 = false;
    bool m_targetServerIsFrom11_1 = false;
    bool m_createRecord = false;
    bool m_useCompleteInsert = false;
};

using TAdmDataTransferProfilePtr = std::shared_ptr<TAdmDataTransferProfile>;
