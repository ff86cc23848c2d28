#pragma once

// The DBMS_DEBUG functions a query may call from DUAL ("SELECT DBMS_DEBUG.INITIALIZE FROM DUAL"):
// the block that computes the one value, and the column's name.

#include <string>

namespace standin {

// False for any other statement.
bool debugQueryBlock(const std::string &sql, std::string *block, std::string *column);

} // namespace standin
