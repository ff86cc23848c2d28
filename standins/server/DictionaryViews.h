#pragma once

// The dictionary views of the stand-in are tables in the SYS database, one per view, created for the
// server's release: a view of a later release is missing (ORA-00942) and a column of a later
// release is too (ORA-00904). Their rows are rebuilt from the schemas whenever a statement reads them.
// The USER_ form of a view shows the rows of the session's current schema, as the server's does.

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace standin {

// A column of a dictionary view: its name, declared type and the first release that has it.
struct ViewColumn
{
    const char *name;
    const char *type;
    int from;
};

struct DictionaryView
{
    const char *name; // without the ALL_/DBA_ prefix, or the whole name when plain
    const ViewColumn *columns;
    size_t count;
    bool plain = false; // a view without the ALL_ and DBA_ forms, such as RECYCLEBIN
    int from = 0;       // the first release with the view
    // The rows of the ALL_ form a session sees, a condition on the session's functions; the rows of
    // every schema are in the DBA_ form. None: the ALL_ form shows every row.
    const char *seenWhen = nullptr;
    // The table that holds the rows: the DBA_ form of a view whose ALL_ form a condition limits.
    std::string table() const { return plain ? name : std::string(seenWhen ? "DBA_" : "ALL_") + name; }
};

// Every name the view answers to: its ALL_, DBA_ and USER_ forms, or its plain name.
std::vector<std::string> viewNames(const DictionaryView &view);

// The values of one row by column name; a missing name is NULL.
using DictionaryRow = std::map<std::string, std::string>;

// Whether the view exists on the release.
bool viewExists(const DictionaryView &view, int version);
// Drops and creates the view's table (and its DBA_ form) for the release.
bool createDictionaryView(sqlite3 *sys, const DictionaryView &view, int version, std::string *err);
// The view's columns of the release with their declared types, as a table's definition lists them.
std::string dictionaryColumns(const DictionaryView &view, int version);
bool insertDictionaryRow(sqlite3 *sys, const DictionaryView &view, int version, const DictionaryRow &row,
                         std::string *err);

// While one lives on a thread, the rows that thread inserts into sys reuse one prepared statement per
// view instead of preparing one a row (a rebuild of many tables' rows); they are finalized with it.
class DictionaryStatementScope
{
public:
    explicit DictionaryStatementScope(sqlite3 *sys);
    ~DictionaryStatementScope();
    DictionaryStatementScope(const DictionaryStatementScope &) = delete;
    DictionaryStatementScope &operator=(const DictionaryStatementScope &) = delete;
    sqlite3_stmt *statement(const DictionaryView &view, int version, std::string *err);
    sqlite3 *database() const { return m_sys; }

private:
    sqlite3 *m_sys;
    std::map<std::pair<const DictionaryView *, int>, sqlite3_stmt *> m_statements;
    DictionaryStatementScope *m_outer;
};
// A number right-aligned in ten columns, as the server writes DEGREE and INSTANCES.
std::string padded(const std::string &number);

} // namespace standin
