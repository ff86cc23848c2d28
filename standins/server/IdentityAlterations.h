#pragma once

// ALTER TABLE ... MODIFY of an identity column: MODIFY c GENERATED [ALWAYS | BY DEFAULT [ON NULL]] AS
// IDENTITY [(options)] changes how its values come and the options given (START WITH LIMIT VALUE
// carries on after the highest value the column holds), MODIFY c DROP IDENTITY makes it a plain column
// that keeps its values. A column that is not an identity column answers ORA-30673.

#include "standins/server/IdentityOptions.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace standin {

struct IdentityModification
{
    std::string column; // as stored
    bool drop = false;  // DROP IDENTITY
    bool always = false, onNull = false;
    IdentityOptions options;
};

// Whether the ALTER TABLE text is one MODIFY of a column's identity clause; false for any other.
bool readIdentityModification(const std::string &sql, IdentityModification *out);

// The change of the stored column text a modification needs, when any: the default clause and NOT NULL
// that the column's text holds now, and the text they become.
struct IdentityColumnText
{
    std::string from, to;
};

// Applies the modification to the column's record and sequence; `highest` is the largest (or, counting
// down, the smallest) value the column holds, empty without rows. ORA-30673 for a column that is not an
// identity column; `text` says how the column's stored text changes (from empty: it stays).
OraError modifyIdentityColumn(sqlite3 *sys, const std::string &owner, const std::string &table,
                              const IdentityModification &change, const std::string &highest,
                              IdentityColumnText *text);

// A table renamed keeps its identity columns and their sequences; false when the store cannot be written.
bool renameIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &from,
                           const std::string &to);

} // namespace standin
