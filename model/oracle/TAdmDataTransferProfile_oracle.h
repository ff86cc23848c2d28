#pragma once

// The transfer profile of an Oracle source: stores the Oracle family of settings that the generic
// profile answers neutrally. Both connection types are Oracle.

#include "model/TAdmDataTransferProfile.h"

// The Oracle family as stored: type, getter, setter, field and default.
#define KORVANE_ORACLE_TRANSFER_SETTINGS(X)                                                                  \
    X(QList<NonFlattenPath>, sourceTables, setSourceTables, m_sourceTables, {})                              \
    X(QList<NonFlattenPath>, sourceViews, setSourceViews, m_sourceViews, {})                                 \
    X(QList<NonFlattenPath>, sourceFuncs, setSourceFuncs, m_sourceFuncs, {})                                 \
    X(QList<NonFlattenPath>, sourceProcs, setSourceProcs, m_sourceProcs, {})                                 \
    X(QList<NonFlattenPath>, sourceSequences, setSourceSequences, m_sourceSequences, {})                     \
    X(bool, isSelectAllTables, setSelectAllTables, m_selectAllTables, false)                                 \
    X(bool, isSelectAllViews, setSelectAllViews, m_selectAllViews, false)                                    \
    X(bool, isSelectAllFuncs, setSelectAllFuncs, m_selectAllFuncs, false)                                    \
    X(bool, isSelectAllProcs, setSelectAllProcs, m_selectAllProcs, false)                                    \
    X(bool, isSelectAllSequences, setSelectAllSequences, m_selectAllSequences, false)                        \
    X(bool, isLockTables, setLockTables, m_lockTables, false)                                                \
    X(bool, isIncludeSchemaNameInStatements, setIncludeSchemaNameInStatements,                               \
      m_includeSchemaNameInStatements, false)                                                                \
    X(bool, isIncludeForeignKeys, setIncludeForeignKeys, m_includeForeignKeys, true)                         \
    X(bool, isIncludeUniques, setIncludeUniques, m_includeUniques, true)                                     \
    X(bool, isIncludeChecks, setIncludeChecks, m_includeChecks, true)                                        \
    X(bool, isCreateIndexes, setCreateIndexes, m_createIndexes, true)                                        \
    X(bool, isCreateTriggers, setCreateTriggers, m_createTriggers, true)                                     \
    X(bool, isIgnoreBLOB, setIgnoreBLOB, m_ignoreBLOB, false)                                                \
    X(bool, isUseTransaction, setUseTransaction, m_useTransaction, true)

class TAdmDataTransferProfile_oracle : public TAdmDataTransferProfile
{
public:
    int32_t sourceConnectionType() const override { return 3; }
    int32_t toServerConnectionType() const override { return 3; }

    // A list setter replaces the entries; the last path component names the object.
#define KORVANE_ORACLE_SETTING(Type, getter, setter, field, initial)                                         \
    Type getter() const override                                                                             \
    {                                                                                                        \
        return field;                                                                                        \
    }                                                                                                        \
    void setter(const Type &v) override                                                                      \
    {                                                                                                        \
        field = v;                                                                                           \
    }
    KORVANE_ORACLE_TRANSFER_SETTINGS(KORVANE_ORACLE_SETTING)
#undef KORVANE_ORACLE_SETTING

private:
#define KORVANE_ORACLE_FIELD(Type, getter, setter, field, initial) Type field = initial;
    KORVANE_ORACLE_TRANSFER_SETTINGS(KORVANE_ORACLE_FIELD)
#undef KORVANE_ORACLE_FIELD
};
