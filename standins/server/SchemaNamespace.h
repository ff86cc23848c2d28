#pragma once

// A schema's tables, views, sequences, private synonyms, procedures, functions, packages and types share
// one namespace: a name one of them has cannot make another of a different kind (ORA-00955). Indexes,
// triggers, constraints and bodies have namespaces of their own; each CREATE answers for its own kind.

#include <sqlite3.h>

#include <string>

namespace standin {

struct NamespaceCreate
{
    std::string kind; // TABLE, VIEW, SEQUENCE, SYNONYM, PROCEDURE, FUNCTION, PACKAGE, TYPE
    std::string owner, name;
};

// The CREATE of an object of the namespace, its owner and name as the server names them, for a
// session whose current schema is `schema`; false for any other statement.
bool namespaceCreate(const std::string &sql, const std::string &schema, NamespaceCreate *create);

// The kind of the object so named among those sys keeps (units, types, sequences, synonyms); empty for
// none. The caller holds sys's lock.
std::string storedNamespaceKind(sqlite3 *sys, const std::string &owner, const std::string &name);

} // namespace standin
