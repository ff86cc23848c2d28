#pragma once

// What an ALTER TABLE asks of the rows its table holds, as the server refuses it: a mandatory
// column without a default added to a table with rows (ORA-01758), a character column made
// shorter than a value it holds (ORA-01441), a column made NOT NULL over a row without a value
// (ORA-02296), a unique constraint added over duplicate keys (ORA-02299), a check constraint added
// that a row breaks (ORA-02293). Pure: the server runs each requirement's query and refuses at the first row
// found.

#include "standins/server/TableDefinition.h"

#include <string>
#include <vector>

namespace standin {

struct RowRequirement
{
    enum Kind { EmptyTable, ValuesFit, NoNulls, UniqueKeys, CheckHolds } kind;
    std::string column;                  // the column as the table stands before the statement
    long size = -1;                      // ValuesFit: the new length
    bool characters = false;             // ValuesFit: the length counts characters, not bytes
    ValidatedConstraint constraint = {}; // UniqueKeys, CheckHolds: the constraint added
};

// The requirements of an alteration of the table whose stored CREATE TABLE text is given.
std::vector<RowRequirement> rowRequirements(const std::string &storedCreate,
                                            const TableAlteration &alteration);
// The query that answers a row when the table (as qualified, "alias"."name") breaks it.
std::string violationQuery(const RowRequirement &requirement, const std::string &qualifiedTable);
// The server's error for a broken requirement on a table of schema.
OraError violationError(const RowRequirement &requirement, const std::string &schema);

} // namespace standin
