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

class TAdmDataTransferProfile
{
public:
    virtual ~TAdmDataTransferProfile() = default;

    // A new profile of the caller; every transfer type gives the Oracle profile in this program.
    static std::shared_ptr<TAdmDataTransferProfile> GetInstanceByDataTransferType(int transferType);

    QString sourceConnectionName() const { return m_sourceConnectionName; }
    void setSourceConnectionName(const QString &v) { m_sourceConnectionName = v; }
    QString sourceConnectionProjectName() const { return m_sourceConnectionProjectName; }
    void setSourceConnectionProjectName(const QString &v) { m_sourceConnectionProjectName = v; }
    QString sourceConnectionProjectOwnerKorvaneID() const { return m_sourceConnectionProjectOwnerKorvaneID; }
    void setSourceConnectionProjectOwnerKorvaneID(const QString &v)
    {
        m_sourceConnectionProjectOwnerKorvaneID = v;
    }
    QString sourceDatabaseName() const { return m_sourceDatabaseName; }
    void setSourceDatabaseName(const QString &v) { m_sourceDatabaseName = v; }
    bool isToServer() const { return m_toServer; }
    void setToServer(bool v) { m_toServer = v; }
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
    QString toServerDatabaseName() const { return m_toServerDatabaseName; }
    void setToServerDatabaseName(const QString &v) { m_toServerDatabaseName = v; }
    QDateTime createdDate() const { return m_createdDate; }
    void setCreatedDate(const QDateTime &v) { m_createdDate = v; }
    QDateTime modifiedDate() const { return m_modifiedDate; }
    void setModifiedDate(const QDateTime &v) { m_modifiedDate = v; }

    bool isToFile() const { return m_toFile; }
    void setToFile(bool v) { m_toFile = v; }
    // A leading tilde is expanded when the file is opened.
    QString toFilePath() const { return m_toFilePath; }
    void setToFilePath(const QString &v) { m_toFilePath = v; }
    // The bookmark, when set, names the file in place of the path.
    const std::optional<SecurityScopedBookmark> &toFileSSB() const { return m_toFileSSB; }
    void setToFileSSB(const std::optional<SecurityScopedBookmark> &v) { m_toFileSSB = v; }
    bool toFileSameAsSource() const { return m_toFileSameAsSource; }
    void setToFileSameAsSource(bool v) { m_toFileSameAsSource = v; }
    uint64_t toFileServerType() const { return m_toFileServerType; }
    void setToFileServerType(uint64_t v) { m_toFileServerType = v; }
    uint64_t toFileServerVersion() const { return m_toFileServerVersion; }
    void setToFileServerVersion(uint64_t v) { m_toFileServerVersion = v; }
    uint64_t toFileEncoding() const { return m_toFileEncoding; }
    void setToFileEncoding(uint64_t v) { m_toFileEncoding = v; }

    bool isContinueOnError() const { return m_continueOnError; }
    void setContinueOnError(bool v) { m_continueOnError = v; }
    bool isCreateTable() const { return m_createTable; }
    void setCreateTable(bool v) { m_createTable = v; }
    bool convertObjectName() const { return m_convertObjectName; }
    void setConvertObjectName(bool v) { m_convertObjectName = v; }
    bool convertToUpperCase() const { return m_convertToUpperCase; }
    void setConvertToUpperCase(bool v) { m_convertToUpperCase = v; }
    bool isDropTableBeforeCreate() const { return m_dropTableBeforeCreate; }
    void setDropTableBeforeCreate(bool v) { m_dropTableBeforeCreate = v; }
    bool sourceServerIsFrom11_1() const { return m_sourceServerIsFrom11_1; }
    bool targetServerIsFrom11_1() const { return m_targetServerIsFrom11_1; }
    bool isCreateRecord() const { return m_createRecord; }
    void setCreateRecord(bool v) { m_createRecord = v; }
    bool isUseCompleteInsert() const { return m_useCompleteInsert; }
    void setUseCompleteInsert(bool v) { m_useCompleteInsert = v; }

    virtual int32_t sourceConnectionType() const { return 0; }
    virtual int32_t toServerConnectionType() const { return 0; }

    // TAdmDataTransferProfileOracleSettings: setters ignore their argument here.
    virtual QList<NonFlattenPath> sourceTables() const { return {}; }
    virtual void setSourceTables(const QList<NonFlattenPath> &) {}
    virtual QList<NonFlattenPath> sourceViews() const { return {}; }
    virtual void setSourceViews(const QList<NonFlattenPath> &) {}
    virtual QList<NonFlattenPath> sourceProcs() const { return {}; }
    virtual void setSourceProcs(const QList<NonFlattenPath> &) {}
    virtual QList<NonFlattenPath> sourceFuncs() const { return {}; }
    virtual void setSourceFuncs(const QList<NonFlattenPath> &) {}
    virtual QList<NonFlattenPath> sourceSequences() const { return {}; }
    virtual void setSourceSequences(const QList<NonFlattenPath> &) {}
    virtual bool isSelectAllTables() const { return false; }
    virtual void setSelectAllTables(bool) {}
    virtual bool isSelectAllViews() const { return false; }
    virtual void setSelectAllViews(bool) {}
    virtual bool isSelectAllFuncs() const { return false; }
    virtual void setSelectAllFuncs(bool) {}
    virtual bool isSelectAllProcs() const { return false; }
    virtual void setSelectAllProcs(bool) {}
    virtual bool isSelectAllSequences() const { return false; }
    virtual void setSelectAllSequences(bool) {}
    virtual bool isLockTables() const { return false; }
    virtual void setLockTables(bool) {}
    virtual bool isIncludeSchemaNameInStatements() const { return false; }
    virtual void setIncludeSchemaNameInStatements(bool) {}
    virtual bool isIncludeForeignKeys() const { return false; }
    virtual void setIncludeForeignKeys(bool) {}
    virtual bool isIncludeUniques() const { return false; }
    virtual void setIncludeUniques(bool) {}
    virtual bool isIncludeChecks() const { return false; }
    virtual void setIncludeChecks(bool) {}
    virtual bool isCreateIndexes() const { return false; }
    virtual void setCreateIndexes(bool) {}
    virtual bool isCreateTriggers() const { return false; }
    virtual void setCreateTriggers(bool) {}
    virtual bool isIgnoreBLOB() const { return false; }
    virtual void setIgnoreBLOB(bool) {}
    virtual bool isUseTransaction() const { return false; }
    virtual void setUseTransaction(bool) {}

private:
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
    std::optional<SecurityScopedBookmark> m_toFileSSB;
    bool m_toFileSameAsSource = true;
    uint64_t m_toFileServerType = 0;
    uint64_t m_toFileServerVersion = 0;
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
