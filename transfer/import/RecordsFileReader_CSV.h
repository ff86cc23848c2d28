#pragma once

// Delimited text import files (the CSV and text formats), read record by record through the C reader
// of csv_reader.h, and the analysis of a file's beginning: field count, names and proposed types.

#include "transfer/import/RecordsFileReader_Base.h"

struct csv_handle;

class RecordsFileReader_CSV : public RecordsFileReader_Base
{
public:
    explicit RecordsFileReader_CSV(ImportStatementTarget *importObject = nullptr);
    ~RecordsFileReader_CSV() override;

    // The record separator code of a file: what ends its first line.
    static int32_t AutoDetectSeparatorForFile(const QString &path);

    bool analysisFileContent() override;
    int32_t getFieldType(char *text) const;
    void updateIfNecessaryFieldTypeAtIndex(uint32_t index, int32_t type);

    bool openStream() override;
    bool readRecord() override;
    void closeStream() override;
    double fileCurrentPosition() const override;

protected:
    // The decimal and thousands separators looked for as the values write them: the settings' characters
    // in that encoding (a no-break space is two bytes in UTF-8).
    void takeNumberSeparatorsIn(uint64_t encoding);

private:
    void applyOptions();
    void skipRaw(uint64_t count);
    // Proposes a type for each of the record's first fields.
    void typeRecordFields(const struct csv_record &record);

    csv_handle *m_csvHandle;
};
