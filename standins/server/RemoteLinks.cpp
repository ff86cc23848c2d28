#include "standins/server/RemoteLinks.h"

#include "standins/server/CatalogStatements.h"

namespace standin {

bool refuseRemoteQuery(sqlite3 *sys, const std::string &schema, const std::string &sql,
                       CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    if (c.atEnd() || (!isWord(c.at(), "SELECT") && !isWord(c.at(), "WITH")))
        return false;
    for (size_t i = 1; i + 1 < c.s.size(); ++i) {
        const Token &at = c.tokens[c.s[i]];
        // An "@" right after a name, then the link's dotted name.
        if (at.kind != Token::Punct || at.text != "@" || !isName(c.tokens[c.s[i - 1]]))
            continue;
        std::string link;
        for (size_t k = i + 1; k < c.s.size() && isName(c.tokens[c.s[k]]); k += 2) {
            link += (link.empty() ? "" : ".") + identifierName(c.tokens[c.s[k]]);
            if (k + 1 >= c.s.size() || c.tokens[c.s[k + 1]].text != ".")
                break;
        }
        if (link.empty())
            return false;
        const bool known =
            exists(sys, "SELECT 1 FROM STORED_DB_LINKS WHERE DB_LINK = ? AND OWNER IN (?, 'PUBLIC')",
                   {link, schema});
        return refuse(result, oraError(known ? 12154 : 2019));
    }
    return false;
}

} // namespace standin
