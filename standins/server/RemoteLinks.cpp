/*
 * Finds names followed by "@link" in a statement's tokens and decides whether each link leads back
 * to this same server. resolveLoopbackLinks looks the link up in the SYS store, compares its kept
 * login with the account's password, and hands back the statement with the link names removed.
 * refuseRemoteQuery checks no login: it turns the first link of a query into an error. Both find
 * links through isLinkMark and linkNameAt, so they agree on what counts as one.
 */
#include "standins/server/RemoteLinks.h"

#include "standins/server/CatalogStatements.h"

#include <openssl/evp.h>

namespace standin {

namespace {

// The link named after an "@" at the solid index, as its dotted name; empty for none.
std::string linkNameAt(const Cursor &c, size_t at, size_t *end)
{
    std::string link;
    size_t k = at + 1;
    for (; k < c.s.size() && isName(c.tokens[c.s[k]]); k += 2) {
        link += (link.empty() ? "" : ".") + identifierName(c.tokens[c.s[k]]);
        if (k + 1 >= c.s.size() || c.tokens[c.s[k + 1]].text != ".")
            break;
    }
    *end = k;
    return link;
}

bool isLinkMark(const Cursor &c, size_t i)
{
    // An "@" inside a text or quoted name is part of that token, so it is not taken for a link.
    const Token &at = c.tokens[c.s[i]];
    return at.kind == Token::Punct && at.text == "@" && i > 0 && isName(c.tokens[c.s[i - 1]]);
}

} // namespace

std::string accountPasswordDigest(const std::string &user, const std::string &password)
{
    // The user name is part of the input, so two accounts with one password get different digests.
    // The result is 64 lowercase hex digits.
    std::string input = "korvane-standin:" + user + ":" + password;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(input.data(), input.size(), md, &len, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

LinkResolution resolveLoopbackLinks(sqlite3 *sys, const std::string &schema, const std::string &sql,
                                    std::string *resolved, OraError *refusal)
{
    if (sql.find('@') == std::string::npos)
        return LinkResolution::NoLinks;
    Cursor c = cursorOf(sql);
    if (c.atEnd())
        return LinkResolution::NoLinks;
    static const char *heads[] = {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"};
    if (std::none_of(std::begin(heads), std::end(heads), [&](const char *w) { return isWord(c.at(), w); }))
        return LinkResolution::NoLinks;
    // Edits go to a copy: c.tokens stays as read, and texts are emptied rather than erased, so the
    // indices in c.s fit both.
    std::vector<Token> tokens = c.tokens;
    bool any = false;
    for (size_t i = 1; i + 1 < c.s.size(); ++i) {
        if (!isLinkMark(c, i))
            continue;
        size_t end = i;
        const std::string link = linkNameAt(c, i, &end);
        if (link.empty())
            return LinkResolution::NoLinks;
        // The session's own link first, then a public one.
        const std::vector<std::string> users = query(
            sys,
            "SELECT COALESCE(USERNAME, '') FROM STORED_DB_LINKS WHERE DB_LINK = ? AND OWNER IN (?, 'PUBLIC') "
            "ORDER BY OWNER = 'PUBLIC'",
            {link, schema});
        if (users.empty()) {
            *refusal = oraError(2019);
            return LinkResolution::Refused;
        }
        // The same filter and order as the lookup above, so both front() values come from the same
        // link row.
        const std::vector<std::string> owners = query(
            sys,
            "SELECT OWNER FROM STORED_DB_LINKS WHERE DB_LINK = ? AND OWNER IN (?, 'PUBLIC') ORDER BY OWNER = 'PUBLIC'",
            {link, schema});
        const std::vector<std::string> kept =
            query(sys, "SELECT PASSWORD_DIGEST FROM STORED_DB_LINK_LOGINS WHERE OWNER = ? AND DB_LINK = ?",
                  {owners.front(), link});
        const std::vector<std::string> account =
            query(sys, "SELECT PASSWORD FROM USERS WHERE USERNAME = ?", {users.front()});
        if (account.empty() || kept.empty()) {
            *refusal = oraError(12154);
            return LinkResolution::Refused;
        }
        if (account.front() != kept.front()) {
            *refusal = oraError(1017);
            return LinkResolution::Refused;
        }
        for (size_t k = i; k <= end && k < c.s.size(); ++k)
            tokens[c.s[k]].text.clear();
        any = true;
        i = end;
    }
    if (!any)
        return LinkResolution::NoLinks;
    // Written only once every link found has passed; with NoLinks or Refused, *resolved is left
    // untouched.
    resolved->clear();
    for (const Token &t : tokens)
        *resolved += t.text;
    return LinkResolution::Loopback;
}

bool refuseRemoteQuery(sqlite3 *sys, const std::string &schema, const std::string &sql,
                       CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    if (c.atEnd() || (!isWord(c.at(), "SELECT") && !isWord(c.at(), "WITH")))
        return false;
    for (size_t i = 1; i + 1 < c.s.size(); ++i) {
        if (!isLinkMark(c, i))
            continue;
        size_t end = i;
        const std::string link = linkNameAt(c, i, &end);
        if (link.empty())
            return false;
        const bool known =
            exists(sys, "SELECT 1 FROM STORED_DB_LINKS WHERE DB_LINK = ? AND OWNER IN (?, 'PUBLIC')",
                   {link, schema});
        // The first link settles the answer, so later ones are not looked at.
        return refuse(result, oraError(known ? 12154 : 2019));
    }
    return false;
}

} // namespace standin
