#pragma once

// The transfer profile of an Oracle source: stores the Oracle family of settings that the generic
// profile answers neutrally. Both connection types are Oracle.

#include "model/TAdmDataTransferProfile.h"

class TAdmDataTransferProfile_oracle : public TAdmDataTransferProfile
{
public:
    int32_t sourceConnectionType() const override { return 3; }
    int32_t toServerConnectionType() const override { return 3; }

    // A list setter replaces the entries; the last path component names the object.
    QList<NonFlattenPath> sourceTables() const override { return m_sourceTables; }
    void setSourceTables(const QList<NonFlattenPath> &v) override { m_sourceTables = v; }
    QList<NonFlattenPath> sourceViews() const override { return m_sourceViews; }
    void setSourceViews(const QList<NonFlattenPath> &v) override { m_sourceViews = v; }
    QList<NonFlattenPath> sourceFuncs() const override { return m_sourceFuncs; }
    void setSourceFuncs(const QList<NonFlattenPath> &v) override { m_sourceFuncs = v; }
    QList<NonFlattenPath> sourceProcs() const override { return m_sourceProcs; }
    void setSourceProcs(const QList<NonFlattenPath> &v) override { m_sourceProcs = v; }
    QList<NonFlattenPath> sourceSequences() const override { return m_sourceSequences; }
    void setSourceSequences(const QList<NonFlattenPath> &v) override { m_sourceSequences = v; }

    bool isSelectAllTables() const override { return m_selectAllTables; }
    void setSelectAllTables(bool v) override { m_selectAllTables = v; }
    bool isSelectAllViews() const override { return m_selectAllViews; }
    void setSelectAllViews(bool v) override { m_selectAllViews = v; }
    bool isSelectAllFuncs() const override { return m_selectAllFuncs; }
    void setSelectAllFuncs(bool v) override { m_selectAllFuncs = v; }
    bool isSelectAllProcs() const override { return m_selectAllProcs; }
    void setSelectAllProcs(bool v) override { m_selectAllProcs = v; }
    bool isSelectAllSequences() const override { return m_selectAllSequences; }
    void setSelectAllSequences(bool v) override { m_selectAllSequences = v; }
    bool isLockTables() const override { return m_lockTables; }
    void setLockTables(bool v) override { m_lockTables = v; }
    bool isIncludeSchemaNameInStatements() const override { return m_includeSchemaNameInStatements; }
    void setIncludeSchemaNameInStatements(bool v) override { m_includeSchemaNameInStatements = v; }
    bool isIncludeForeignKeys() const override { return m_includeForeignKeys; }
    void setIncludeForeignKeys(bool v) override { m_includeForeignKeys = v; }
    bool isIncludeUniques() const override { return m_includeUniques; }
    void setIncludeUniques(bool v) override { m_includeUniques = v; }
    bool isIncludeChecks() const override { return m_includeChecks; }
    void setIncludeChecks(bool v) override { m_includeChecks = v; }
    bool isCreateIndexes() const override { return m_createIndexes; }
    void setCreateIndexes(bool v) override { m_createIndexes = v; }
    bool isCreateTriggers() const override { return m_createTriggers; }
    void setCreateTriggers(bool v) override { m_createTriggers = v; }
    bool isIgnoreBLOB() const override { return m_ignoreBLOB; }
    void setIgnoreBLOB(bool v) override { m_ignoreBLOB = v; }
    bool isUseTransaction() const override { return m_useTransaction; }
    void setUseTransaction(bool v) override { m_useTransaction = v; }

private:
    QList<NonFlattenPath> m_sourceTables, m_sourceViews, m_sourceFuncs, m_sourceProcs, m_sourceSequences;
    bool m_selectAllTables = false;
    bool m_selectAllViews = false;
    bool m_selectAllFuncs = false;
    bool m_selectAllProcs = false;
    bool m_selectAllSequences = false;
    bool m_lockTables = false;
    bool m_includeSchemaNameInStatements = false;
    bool m_includeForeignKeys = true;
    bool m_includeUniques = true;
    bool m_includeChecks = true;
    bool m_createIndexes = true;
    bool m_createTriggers = true;
    bool m_ignoreBLOB = false;
    bool m_useTransaction = true;
};
