#pragma once

#include "access/BindSQL.h"
#include "access/tabu_table.h"
#include "platform/StringEncoding.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FormatContext;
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

// One column of a grid row's UPDATE or INSERT, as the grid gathers it.
struct GridStatementColumn
{
    QString reference; // the column as the statement writes it
    QVariant value;
    int bindType = 0; // the driver's type code of the column
    bool nchar = false;
    // A text typed into the grid's own editor that already is SQL (an object-type value, or any
    // value in primitive values mode); text from anywhere else is bound or quoted.
    bool sqlText = false;
    bool objectType = false;
    // Written around the literal (%1) in the copy forms, e.g. an Oracle date conversion.
    QString conversion;
};

// A statement with its bind values; the output buffer, when there is one, is the last value.
struct GridStatement
{
    QString text;
    QVariantList values;
    QList<int> types;
    QList<bool> nchars;
    std::shared_ptr<BindOutputObject> output;

    bool isEmpty() const { return text.isEmpty(); }
    bool hasBinds() const { return !values.isEmpty(); }
    BindSQL bindSQL() const { return BindSQL(text, values, types, nchars); }
};

// The grid's statements for one row: the Oracle save forms with ":n" binds and the returned ROWID,
// and the literal forms of other servers and of copying rows.
struct GridRowStatements
{
    enum class Form { Literal, Bind };
    static constexpr int kRowidBufferLength = 255;
    static constexpr int kRowidBufferType = 5; // zero-terminated text
    static inline const QString kRowidBind = QStringLiteral(":KRV_ROWID");

    const FormatContext *connection = nullptr;
    Form form = Form::Literal;
    bool returningRowid = false; // Oracle INSERT: "returning ROWID into :KRV_ROWID"
    bool returningAll = false;   // PostgreSQL INSERT: " RETURNING *"

    // Empty when no column is given.
    GridStatement update(const QString &table, const QList<GridStatementColumn> &columns,
                         const QString &where) const;
    GridStatement insert(const QString &table, const QList<GridStatementColumn> &columns) const;
    static QString deleteStatement(const QString &table, const QString &where);
    // Counts the rows a WHERE matches, before a change that must touch one row.
    static QString countStatement(const QString &table, const QString &where);

private:
    QString valueText(const GridStatementColumn &column, GridStatement &statement) const;
};

Q_DECLARE_METATYPE(GridStatement)
