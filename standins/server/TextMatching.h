#pragma once

// The server's LIKE and REGEXP_LIKE on a session's SQLite connection. They follow the session's
// NLS_COMP and NLS_SORT: with LINGUISTIC and BINARY_CI, LIKE ignores letter case; with BINARY_CI
// REGEXP_LIKE does. Letter case is folded over all of Unicode, not only ASCII.

#include <sqlite3.h>
#include <string>

namespace standin {

struct MatchRules
{
    bool linguistic = false; // NLS_COMP = LINGUISTIC
    bool binaryCi = false;   // NLS_SORT = BINARY_CI
};

// Replaces SQLite's LIKE (with and without ESCAPE) and adds REGEXP_LIKE; rules outlive db.
void installTextMatching(sqlite3 *db, const MatchRules *rules);

// Applies "ALTER SESSION SET <name> = <value>" for NLS_COMP and NLS_SORT; the ORA error text of a
// value the server refuses, else empty.
std::string setMatchRule(MatchRules &rules, const std::string &name, const std::string &value);

} // namespace standin
