#pragma once

// The engine's run-time pieces: variables (scalars, records, index-by tables), scopes, raised
// errors and the predefined exceptions.

#include "standins/server/plsql/Ast.h"
#include "standins/server/plsql/Value.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plsql {

struct Var;
struct Cursor;
using VarPtr = std::shared_ptr<Var>;

// An index-by table's key: numbers sort as numbers, texts as texts.
struct Key
{
    double number = 0;
    std::string text;
    bool operator<(const Key &o) const { return number != o.number ? number < o.number : text < o.text; }
};

struct Var
{
    enum Shape { Scalar, Record, Table } shape = Scalar;
    Type type;
    bool constant = false, notNull = false;
    Value value;
    std::vector<std::string> fieldOrder;
    std::map<std::string, VarPtr> fields;
    std::map<Key, VarPtr> elements;
    VarPtr element;        // Table: a fresh element's shape
    bool textKeys = false; // Table: INDEX BY VARCHAR2
    // Table: an index-by table, or a nested table or VARRAY (dense from 1, made by its constructor or
    // EXTEND; atomicNull until then). extent: the slots made, deleted ones included; limit: a VARRAY's.
    Collection collection = Collection::IndexBy;
    size_t extent = 0, limit = 0;
    // A REF CURSOR variable: the cursor it points at (shared by the variables assigned from it).
    bool refCursor = false;
    std::shared_ptr<Cursor> cursor;
    // Record: an object type's instance when the type is set, its fields the attributes; until it is
    // constructed or assigned the object itself is NULL.
    std::shared_ptr<const Unit> objectType;
    std::string objectOwner;
    bool atomicNull = false;

    VarPtr clone() const;
};

// An error on its way out: the ORA number, its first line, the user exception it is (if any) and the
// ORA-06512 lines gathered so far.
struct Raised
{
    int code = 0;
    std::string text;
    const Decl *user = nullptr;
    std::vector<std::string> stack;
};

struct Cursor
{
    const Decl *decl = nullptr;
    bool open = false;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    size_t next = 0;
    bool fetched = false, found = false;
    // Closed again: only the declaration stays.
    void reset() { *this = Cursor{decl, false, {}, {}, 0, false, false}; }
};

struct Package;

struct Scope
{
    Scope *parent = nullptr;
    Package *package = nullptr; // the package whose declarations these are
    std::unordered_map<std::string, VarPtr> vars;
    std::unordered_map<std::string, const Decl *> types;
    std::unordered_map<std::string, std::vector<const Routine *>> routines;
    std::unordered_map<std::string, const Decl *> exceptions;
    std::unordered_map<std::string, std::shared_ptr<Cursor>> cursors;
};

struct Package
{
    std::string owner, name, specDdl, bodyDdl;
    std::shared_ptr<const Unit> spec, body;
    Scope scope;
    bool ready = false;
};

// A variable of a built-in package's type ("DBMS_OUTPUT.CHARARR", "DBMS_DEBUG.RUNTIME_INFO"); null for
// a name that is none.
VarPtr builtinPackageType(const std::string &name);
// XMLTYPE as the engine runs it: an object type of SYS whose one attribute is the document's text; its
// methods are native (XmlValues.h).
const std::shared_ptr<const Unit> &xmlTypeUnit();
// HTTPURITYPE: an object type of SYS whose one attribute is its URL; its methods fetch the URL as
// UTL_HTTP does, which a server without a network access list refuses.
const std::shared_ptr<const Unit> &httpUriTypeUnit();

// The SQL functions a PL/SQL expression hands to a query ("SELECT f(:1, ...)"): the checker knows
// them, the interpreter runs them so.
bool isSqlFunction(const std::string &name);
// The values of the session or of the firing event (SYSDATE, USER, ORA_SYSEVENT, ...).
bool isSessionValue(const std::string &name);

// The code of a predefined exception name (0: not one).
int predefinedException(const std::string &name);
// "ORA-nnnnn: message" for the errors the engine raises itself.
std::string oraText(int code, const std::string &message);

} // namespace plsql
