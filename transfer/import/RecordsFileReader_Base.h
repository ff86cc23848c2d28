#pragma once

// The record model the format readers fill, the analysis results (field count, names, proposed
// types), the row window and error text, and the five statement builders the import object calls once
// per record.

#include "model/format/RecordsFileReader.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class ImportStatementTarget;
class SQLConnection;

// Copies at most n bytes and always terminates within them; answers false when the text was cut.
bool my_strncpy(char *destination, const char *source, size_t n);

// One mapped target column: its quoted name (at most 195 bytes, terminated within them) and key flag.
struct ImportFieldName
{
    static constexpr size_t kNameSize = 195;
    std::array<char, kNameSize> name{};
    uint8_t key = 0;
};

struct RowsRange
{
    uint64_t location = 0; // 1-based first record; 0 from the start
    uint64_t length = 0;   // 0: to the end
};

class RecordsFileReader_Base : public RecordsFileReader
{
public:
    explicit RecordsFileReader_Base(ImportStatementTarget *importObject = nullptr);

    void setSourceFileName(const QString &path) { m_sFileName = path; }
    QString getSourceFileName() const { return m_sFileName; }
    void setRangeOfRowsToRead(uint64_t location, uint64_t length) { m_rowsRange = {location, length}; }
    void setEncoding(uint64_t encoding) { m_encoding = encoding; }
    uint64_t encoding() const { return m_encoding; }
    void setFieldNameRow(int32_t row) { m_fieldNameRow = row < 0 ? 0 : row; }
    int32_t fieldNameRow() const { return m_fieldNameRow; }
    // Keeps the connection for formatting and connects it.
    void setTargetSomeSQLConnection(SQLConnection *connection);

    virtual bool analysisFileContent();
    // Kilobytes; 0 when the file cannot be opened.
    double fileSize() const;
    virtual bool openStream();
    virtual bool readRecord();
    void skipRecords(uint64_t count);
    virtual void closeStream();
    virtual double fileCurrentPosition() const { return 0; }
    uint32_t recordsReadSoFar() const { return m_nRecordsReadSoFar; }
    QString getLastErrorMessage() const { return m_sErrorMsg; }
    void setLastErrorMessage(const QString &message) { m_sErrorMsg = message; }
    // Why the record just read cannot be imported as written, the source itself read on (empty for
    // a good record): that record's error, where the last error message ends the source.
    QString recordError() const { return m_recordError; }
    // When the last analysis answered NO, the title and text of the message that tells the user why.
    QString analysisErrorTitle() const { return m_analysisErrorTitle; }
    QString analysisErrorText() const { return m_analysisErrorText; }

    uint32_t totalFieldsCount() const { return m_nTotalFieldsCount; }
    const QStringList &fieldNames() const { return m_asFieldNames; }
    std::vector<int32_t> &fieldTypes() { return m_aFieldTypes; }
    std::vector<uint8_t> &ignoreMask() { return m_afIgnoreMask; }
    // The mapped target columns, in source column order; names longer than 195 bytes are refused.
    bool setFieldNames(const std::vector<std::pair<QByteArray, bool>> &names);

    // The current record's values.
    const char *columnValue(uint32_t index) const;
    uint32_t columnLength(uint32_t index) const;
    bool columnIsNull(uint32_t index) const;

    // The column's SQL literal; none for an index beyond the columns.
    const char *formatColumnValueAtIndex(uint32_t index);
    QVariant bindColumnValueAtIndex(uint32_t index, int *outType, bool *nchar);

    // Each answers the number of statements' records prepared; 0 ends the import of the object.
    int readRecordForInsert();
    int readRecordForExtendedInsert();
    int readRecordForUpdate();
    int readRecordForUpdateWithInsert();
    int readRecordForDelete();

protected:
    void allocInternalArrays();
    void clearRecord();
    bool setColumnAtIndex(uint32_t index, const char *value, uint32_t length);
    // A record whose values lie in one block: the block copied once, then each column as a span of it.
    bool setRecordBlock(const char *data, size_t length);
    bool setColumnInBlock(uint32_t index, size_t offset, uint32_t length);
    // An SQL NULL rather than a text (a JSON null).
    bool setColumnNullAtIndex(uint32_t index);
    char *streamBufferWithSize(size_t size) { return growBuffer(m_szStreamBuffer, size); }
    // openStream's common part: the window's records skipped and the count armed.
    void armRowWindow();
    // A record was read: the counts move on.
    void countRecord();
    bool isOracle() const;
    void setAnalysisError(const QString &title, const QString &text);
    // The analysis could not open the file.
    void setAnalysisOpenError();
    // The analysis could not parse the file of that format ("JSON", "XML"), for the reason given.
    void setAnalysisParseError(const QString &format, const QString &why);

    QString m_sFileName;
    RowsRange m_rowsRange;
    ImportStatementTarget *m_importObject;
    uint64_t m_encoding = 4; // UTF-8
    int32_t m_fieldNameRow = 0;
    std::vector<ImportFieldName> m_iFieldNames;
    std::vector<char> m_szStreamBuffer;
    int32_t m_nRemainRecords = -1;
    QString m_sErrorMsg;
    QString m_recordError;
    QString m_analysisErrorTitle;
    QString m_analysisErrorText;
    uint32_t m_nTotalFieldsCount = 0;
    uint32_t m_nRecordsReadSoFar = 0;
    bool m_skipping = false; // the records before the window are being passed over
    std::vector<uint8_t> m_afIgnoreMask;
    std::vector<int32_t> m_aFieldTypes;
    QStringList m_asFieldNames;

private:
    struct Column
    {
        bool present = false;
        bool null = false;
        size_t offset = 0;
        uint32_t length = 0;
    };
    // One value written into a statement: a bind marker and bound value, or a literal.
    void appendValue(uint32_t index, QByteArray &text, struct ImportStatement &statement, qsizetype number);
    char *terminatedColumnValue(uint32_t index);
    template <class Visit> void forEachMappedColumn(Visit visit);
    void appendAssignment(QByteArray &text, const ImportFieldName &field, uint32_t index,
                          struct ImportStatement &values, qsizetype number, const QByteArray &end);
    bool isConditionColumn(const ImportFieldName &field) const { return field.key != 0; }
    bool isIdentityColumn(const ImportFieldName &field) const;

    SQLConnection *m_connection = nullptr;
    std::vector<char> m_recordBuffer;
    uint32_t m_recordLength = 0;
    std::vector<Column> m_columns;
};
