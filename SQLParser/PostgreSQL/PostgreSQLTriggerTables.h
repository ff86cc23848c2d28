#pragma once

// A trigger function names no table of its own: the CREATE TRIGGER statements of the script that
// execute it do. Read with a scan of the script's words (strings, dollar-quoted bodies, quoted names and
// comments are passed over as wholes), not with a parse, so a large script costs one pass.

#include <string>
#include <string_view>
#include <vector>

namespace pgtrigger {

// Dequoted names; qualifier empty when none is written.
struct TableName
{
    std::string qualifier;
    std::string name;
};

// The tables of the script's CREATE TRIGGER statements whose EXECUTE FUNCTION or PROCEDURE names the
// function (qualifier may be null or empty: any schema; names compared as the engine compares PostgreSQL
// names), in text order, each table once.
std::vector<TableName> TablesOfTriggersExecuting(std::string_view script, const char *functionQualifier,
                                                 const char *functionName);

} // namespace pgtrigger
