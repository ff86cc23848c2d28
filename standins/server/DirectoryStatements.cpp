#include "standins/server/DirectoryStatements.h"

#include "standins/server/CatalogStatements.h"

namespace standin {

bool runDirectoryStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                           CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    if (!c.take("CREATE"))
        return false;
    bool replace = false;
    if (c.take("OR")) {
        if (!c.take("REPLACE"))
            return false;
        replace = true;
    }
    if (!c.take("DIRECTORY"))
        return false;
    std::string owner, name;
    if (!c.name(&owner, &name) || !owner.empty())
        return refuse(result, oraError(900));
    if (!c.take("AS") || c.atEnd() || c.at().kind != Token::String)
        return refuse(result, oraError(922));
    const std::string path = literalValue(c.at());
    ++c.k;
    if (!c.atEnd())
        return refuse(result, oraError(933));
    if (!hasPrivilege(sys, user, "CREATE ANY DIRECTORY"))
        return refuse(result, oraError(1031));
    if (!replace && exists(sys, "SELECT 1 FROM DIRECTORIES WHERE NAME = ?", {name}))
        return refuse(result, oraError(955));
    query(sys, "INSERT INTO DIRECTORIES VALUES (?, ?) ON CONFLICT (NAME) DO UPDATE SET PATH = excluded.PATH",
          {name, path});
    return true;
}

} // namespace standin
