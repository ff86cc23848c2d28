#pragma once

#include "access/tabu_table.h"
#include "platform/StringEncoding.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SQLDatasetField;

// Copies length bytes of source to destination with every occurrence of c written twice; answers the
// new length. destination must hold 2 * length bytes; no terminating zero is written.
size_t my_escape_pascal_string(char *destination, const char *source, size_t length, char c);

// Turns the rows of a row buffer into INSERT or UPDATE texts, as many rows per call as fit.
// The caller fills the input fields, calls readyToStart once, then generates until none is answered.
struct RowToQueryWrapper
{
    enum Mode : int32_t { OneRowPerCall = 0, ManyRowsPerStatement = 1, OneRowPerStatement = 2 };
    enum Error : int32_t { NoError = 0, RowDoesNotFit = 1, OutOfMemory = 2, NoKeyColumns = 3 };

    static constexpr const char *RS_STATEMENT_PREFIX = "";
    static constexpr const char *RS_VALUES = " VALUES ";
    static constexpr const char *RS_NULL = "NULL";
    static constexpr const char *RS_UPDATE = "UPDATE ";
    static constexpr const char *RS_SET = " SET ";

    // Input.
    const tabu_table *rows = nullptr;
    uint64_t nextRow = 0;
    bool quoteIdentifiers = false;
    bool writeColumnList = false;
    bool quoteTableName = false;
    char quoteChar = '"';
    const char *tableName = nullptr;
    std::vector<const SQLDatasetField *> fields;
    uint32_t encoding = kStringEncodingUTF8;
    const char *statementPrefix = RS_STATEMENT_PREFIX;
    uint32_t bufferSize = 0;
    int32_t mode = OneRowPerCall;
    char separator = '\n';

    // Output.
    int32_t error = NoError;
    const tabu_row *currentRow = nullptr;
    int32_t statementsOfLastCall = 0;
    int32_t textLengthOfLastCall = -1;

    // Answers the length of the column list, or 0 when none is wanted or it was built already.
    uint32_t readyToStart();
    void precomputeEscapeFieldNames();
    bool hasMoreQueries();

    // The texts in buffer (bufferSize bytes), or in a new buffer (delete[] by the caller) when buffer is
    // null; starts, when given, gets the start of every statement. nullptr when nothing was written.
    char *generateMoreQueries(char *buffer, size_t unusedSize, std::vector<char *> *starts);
    char *generateMoreUpdateQueries(char *buffer, size_t unusedSize, std::vector<char *> *starts);

    const std::string &escapedTableName() const { return m_escapedTableName; }
    const std::string &columnList() const { return m_columnList; }
    // Why the last call answered nothing, for the user.
    QString errorMessage() const;

private:
    using RowWriter = void (RowToQueryWrapper::*)(const tabu_row &, bool statementStart,
                                                  std::string &out) const;
    char *generate(char *buffer, std::vector<char *> *starts, RowWriter writer, bool update);
    std::string escapeName(const char *bytes, size_t length) const;
    void appendValue(const tabu_row &row, uint32_t column, std::string &out) const;
    void insertRow(const tabu_row &row, bool statementStart, std::string &out) const;
    void updateRow(const tabu_row &row, bool statementStart, std::string &out) const;
    size_t estimateInsert(const tabu_row &row, bool statementStart) const;
    size_t estimateUpdate(const tabu_row &row) const;
    bool isNumeric(uint32_t column) const;
    bool isKey(uint32_t column) const;

    std::string m_escapedTableName;
    std::string m_columnList;
    std::vector<std::string> m_escapedFieldNames;
    size_t m_escapedNamesLength = 0;
    bool m_namesReady = false;
};
