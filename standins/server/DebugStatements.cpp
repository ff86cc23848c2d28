#include "standins/server/DebugStatements.h"

#include <regex>

namespace standin {

bool debugQueryBlock(const std::string &sql, std::string *block, std::string *column)
{
    static const std::regex query(
        R"(^\s*SELECT\s+((?:SYS\s*\.\s*)?DBMS_DEBUG\s*\.\s*(INITIALIZE|SET_TIMEOUT)\s*(\(\s*-?[0-9]+\s*\))?)\s+FROM\s+DUAL\s*$)",
        std::regex::icase);
    std::smatch m;
    if (!std::regex_match(sql, m, query))
        return false;
    *block = "BEGIN :1 := " + m[1].str() + "; END;";
    column->clear();
    for (char c : m[1].str())
        if (!isspace(static_cast<unsigned char>(c)))
            *column += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return true;
}

} // namespace standin
