#pragma once

// The index and constraint views of the stand-in's data dictionary (ALL_/DBA_INDEXES, _IND_COLUMNS,
// _IND_EXPRESSIONS, _JOIN_IND_COLUMNS, _CONSTRAINTS and _CONS_COLUMNS), with the real column names
// and types, the columns of later releases only from their release. Their rows come from the
// CREATE TABLE and CREATE INDEX texts that each schema database keeps: constraints with their names
// as written (unnamed ones SYS_C and digits): keys (with the key's index under the key's name),
// foreign keys with the key they reference, checks, and a check per NOT NULL column, as the server
// reports them (check columns without positions; a disabled constraint DISABLED, a disabled key
// without an index); expressions and DESC columns as function-based
// indexes.

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace standin {

struct SchemaCatalog
{
    struct Object
    {
        std::string name, table, sql;
        // A view's columns as the database derives them: name and declared type.
        std::vector<std::pair<std::string, std::string>> columns = {};
    };
    std::string schema;
    std::vector<Object> tables, indexes, views; // in name order
};

// The release number of a banner: the digits of the release with the dots removed (112040).
int versionOfBanner(const std::string &banner);

// Creates the views' tables for the server's release in the SYS database (once per start).
bool createIndexDictionary(sqlite3 *sys, int version, std::string *err);
// Replaces their rows by those of the catalogs, every schema's: ALL_CONSTRAINTS and ALL_CONS_COLUMNS
// show a session the constraints of the tables it may see (korvane_sees_table), the DBA_ forms all.
bool refreshIndexDictionary(sqlite3 *sys, const std::vector<SchemaCatalog> &catalogs, int version,
                            std::string *err);
// Reads the tables and indexes of one schema database; false when it cannot be read.
bool readSchemaCatalog(const std::string &path, const std::string &schema, SchemaCatalog *catalog);

// Whether a statement reads these views, and whether it names one of their DBA_ forms.
bool namesIndexDictionary(const std::string &sql);
bool namesDbaIndexView(const std::string &sql);

} // namespace standin
