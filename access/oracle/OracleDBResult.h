#pragma once

#include "access/DBSocket.h"
#include "access/oracle/OracleClientAPI.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

class OracleAPISocket;

// One column's fetch buffers for one fetch call. Sizes and row counts are 32-bit: extended VARCHAR2
// columns (32767 characters, four bytes each) and large fetch sizes do not fit 16 bits.
struct oracle_fetch_field
{
    OCIDefine *define = nullptr;
    ub2 typeCode = 0;
    ub2 defineType = 0;
    ub1 charsetForm = 0;
    ub4 charSemantics = 0;
    sb2 precision = 0;
    sb1 scale = 0;
    ub4 rowCapacity = 0;
    ub4 valueSize = 0;
    ub4 currentRow = 0;
    ub2 *returnedLengths = nullptr; // the client library's define takes 16-bit lengths
    ub4 *pieceLengths = nullptr;
    sb2 *indicators = nullptr;
    void **values = nullptr;
    char *block = nullptr; // buffered kinds: rowCapacity x valueSize bytes
    uint64_t convertedCapacity = 0;
    uint64_t convertedLength = 0;
    char *converted = nullptr;
    ub2 objectTypeCode = 0;
    OCIType *typeDescriptor = nullptr;
    void **nullStructures = nullptr;
    void *nestedNullStructure = nullptr;
    const char *format = nullptr;
    ub1 formatLength = 0; // of format, measured once at the define and not for every value
};

oracle_fetch_field *oracle_fetch_field_init(uint32_t count, uint32_t rows);
void oracle_fetch_field_clear_data(oracle_fetch_field *fields, uint32_t count);
void oracle_fetch_field_free(oracle_fetch_field *fields, uint32_t count);

// The driver result of one statement run by the Oracle socket.
class OracleDBResult : public DBResult
{
public:
    // A statement the socket keeps for its next run (ownsStatement false) is not freed with the result.
    OracleDBResult(OCIStmt *statement, uint64_t encoding, OracleAPISocket *socket, bool selectStatement,
                   bool ownsStatement = true);
    ~OracleDBResult() override;
    OracleDBResult(const OracleDBResult &) = delete;
    OracleDBResult &operator=(const OracleDBResult &) = delete;

    // BasicResultInfo
    bool hasABadState() const override;
    uint64_t getAffectedRows() const override;
    uint64_t getWarningCount() const override { return 0; }
    QVariant getInsertId() const override { return {}; }
    QString getErrorMessage() const override;
    QString getWarningMessage() const;
    QString getQueryInfo() const override { return {}; }

    // DBResult
    uint64_t encoding() const override { return m_ourEncoding; }
    bool hasTableBody() const override { return m_APIStatement && selectStatement; }
    void setRecoversSourceTablesOfFields(bool recovers) override
    {
        m_fRecoversSourceTablesOfFields = recovers;
    }
    bool supportDoNotFetchBLOB() const override { return true; }
    void setDoNotFetchBLOB() override { m_fDoNotFetchBLOB = true; }
    void setLargeTextAsBeginning() override { m_fLargeTextAsBeginning = true; }
    bool supportCursor() const override { return false; }
    void setCursorOffset(uint64_t, uint64_t) override {}
    uint64_t numberOfColumns() const override { return m_numFields; }
    uint64_t numberOfRowsInTotal() const override { return m_nTuplesFetched; }
    uint64_t fetchRowsMaxCount(tabu_table *table, uint64_t maxCount) override;
    uint64_t fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error) override;
    QString fetchErrorMessage() const override { return m_fetchError; }
    QList<SQLDatasetField> newFetchFields() override;
    uint64_t fetchNumberOfSourceTables() override { return 0; }
    void invalidateThisResult() override;

private:
    void defineFetchField(oracle_fetch_field *field, ub4 position);
    // Converts the field's current value: answers its bytes where they lie when they need no conversion
    // (length in convertedLength), otherwise null with the value in the converted buffer.
    const char *manipulateDataForFetchField(oracle_fetch_field *field);
    uint64_t _dymanicFetchForFields(oracle_fetch_field *fields, uint32_t count);
    void setConverted(oracle_fetch_field *field, const char *bytes, uint64_t length);
    void _handleCDataType(oracle_fetch_field *field);
    void _handleVNU(oracle_fetch_field *field);
    void _handleDate(oracle_fetch_field *field);
    void _handleDateTime(oracle_fetch_field *field);
    void _handleLOB(oracle_fetch_field *field);
    // Object, collection, XML and reference values as constructor text (OracleDBResult+Objects.cpp).
    void _handleNTY(oracle_fetch_field *field);
    void _handleREF(oracle_fetch_field *field);
    OCIType *_tdoOfObject(void *instance, OCIType *fallback);
    void appendNTY(QByteArray &out, void *instance, OCIType *tdo, OCITypeCode code, void *nullStruct);
    void _manuiplateNTYValue(QByteArray &out, void *value, OCITypeCode code, OCIType *tdo, OCIInd nullInd,
                             void *nullStruct);
    OCITypeCode objectTypeCodeOf(OCIType *tdo);
    QByteArray escaped(const char *bytes, size_t n) const;

    OCIStmt *m_APIStatement;
    bool m_ownsStatement = true;
    uint64_t m_ourEncoding;
    uint32_t m_numFields = 0;
    bool selectStatement;
    uint64_t m_nTuplesFetched = 0;
    bool resultFetched = false;
    bool m_closedEarly = false; // invalidated before the last row was read
    QString m_fetchError;
    OracleAPISocket *m_oracleSocket;
    bool m_fRecoversSourceTablesOfFields = false;
    bool m_fDoNotFetchBLOB = false;
    bool m_fLargeTextAsBeginning = false;
    // The statement handles of CURSOR(...) columns by position, one per row slot, kept for every fetch.
    std::map<ub4, std::vector<OCIStmt *>> m_cursorHandles;
};
