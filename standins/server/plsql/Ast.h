#pragma once

// The tree of a PL/SQL unit or anonymous block as the parser builds it. Names are upper case as the
// server folds them (quoted names as written). Each node keeps the line and column it starts at, for
// the error stack.

#include "standins/server/plsql/Lexer.h"
#include "standins/server/plsql/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace plsql {

struct Expr;
struct Stmt;
struct Block;
struct Routine;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

struct Where
{
    int line = 0, column = 0;
};

struct Expr
{
    enum Kind {
        Literal,  // value
        Name,     // parts: a variable, a constant, a parameterless function, a record field
        Bind,     // name: a host bind of the block
        Unary,    // op (NOT, -, +) args[0]
        Binary,   // op (AND OR = <> < <= > >= + - * / || **) args[0], args[1]
        Call,     // parts with args; argNames[i] non-empty for a named argument
        IsNull,   // args[0], negated for IS NOT NULL
        Like,     // args[0] LIKE args[1] [ESCAPE args[2]], negated
        Between,  // args[0] BETWEEN args[1] AND args[2], negated
        In,       // args[0] IN (args[1..]), negated
        Case,     // searched when args[0] is null: WHEN args[1+2i] THEN args[2+2i], ELSE elseExpr
        Attribute // parts (SQL or a cursor) % attr: FOUND NOTFOUND ROWCOUNT ISOPEN
    } kind = Literal;
    Where at;
    Value value;
    std::vector<std::string> parts;
    std::string name, op, attr;
    std::vector<ExprPtr> args;
    std::vector<std::string> argNames;
    ExprPtr elseExpr;
    // Call: the element, field or method parts[0] of what base reads ("t(i).tab(j)", "r.tab.first()");
    // without parts, an element of what base reads ("t(i)(j)")
    ExprPtr base;
    bool negated = false;
    int depth = 1; // of the tree below, the node included
};

// A declared type as written: a scalar, name%TYPE, table%ROWTYPE or a declared record/table type.
struct TypeRef
{
    Type scalar;
    std::vector<std::string> anchor; // %TYPE or %ROWTYPE of this name
    bool rowType = false;
    std::string named;     // a type declared in the block or package, or a schema's type
    std::string qualifier; // named's package or schema when written PKG.NAME or SCHEMA.NAME
    Where at;
};

// The kinds of collection: an index-by table, a nested table, a VARRAY.
enum class Collection { IndexBy, Nested, Varray };

// A piece of embedded SQL: its text with the places of the names in it, to be bound at run time.
struct SqlText
{
    std::string text; // as written, from its first word to before the ";"
    struct Ref
    {
        size_t offset, length;          // in text
        std::vector<std::string> parts; // the dotted name
        bool bind = false;              // a :name of the block
        // name(index)[.field]: a collection's element when the name is one, over elementLength
        std::shared_ptr<Expr> element;
        size_t elementLength = 0;
    };
    std::vector<Ref> refs;
    std::vector<std::string> tables; // the tables it names after FROM, INTO, UPDATE, JOIN
    struct TableRef
    {
        size_t offset;       // in text
        std::string written; // the dotted name as written
    };
    std::vector<TableRef> tableRefs;            // the same, as written and where they stand
    std::vector<std::vector<std::string>> into; // SELECT ... INTO these targets (removed from text)
    bool bulk = false;                          // BULK COLLECT INTO collections
    Where at;
};

struct Param
{
    std::string name;
    bool in = true, out = false;
    TypeRef type;
    ExprPtr defaultValue;
    Where at;
};

struct Handler
{
    std::vector<std::string> exceptions; // OTHERS included by name
    std::vector<StmtPtr> body;
};

struct Decl
{
    enum Kind {
        Variable,
        Exception,
        Cursor,
        RecordType,
        TableType,
        RefCursorType,
        Subtype,
        Pragma,
        Subprogram
    } kind = Variable;
    std::string name;
    Where at;
    TypeRef type;                                // Variable; TableType: the element type
    Collection collection = Collection::IndexBy; // TableType
    bool indexByText = false;                    // TableType: INDEX BY VARCHAR2
    size_t limit = 0;                            // TableType: a VARRAY's
    bool constant = false, notNull = false;
    ExprPtr init;
    // Cursor: its parameters and query; RecordType: its fields (name, type)
    std::vector<Param> params;
    std::unique_ptr<SqlText> query;
    // Pragma EXCEPTION_INIT(name, code)
    std::string pragmaName;
    int pragmaCode = 0;
    std::shared_ptr<Routine> routine; // Subprogram
};

struct Block
{
    std::vector<Decl> decls;
    std::vector<StmtPtr> body;
    std::vector<Handler> handlers;
    Where at;
};

struct Stmt
{
    enum Kind {
        Null,
        Assign,    // target (Expr Name/Bind/Call for an element), value
        Call,      // call (Expr Call or Name)
        If,        // conds[i] -> branches[i]; elseBody
        CaseStmt,  // selector (may be null), conds/branches, elseBody (hasElse)
        Loop,      // body
        While,     // conds[0], body
        ForRange,  // var, conds[0] .. conds[1], reverse, body
        ForCursor, // var, cursor name (parts) with args, or query
        Exit,      // conds[0] optional (WHEN)
        Continue,
        Return, // value optional
        Raise,  // name empty: re-raise
        Sql,    // sql (DML, SELECT INTO)
        Commit,
        Rollback, // name: a savepoint
        Savepoint,
        Open,  // name with args; or FOR sql (a query), or FOR value (a text) USING args
        Fetch, // name into targets; bulk: BULK COLLECT INTO, value: its LIMIT
        Close,
        Execute, // EXECUTE IMMEDIATE value [[BULK COLLECT] INTO targets] [USING args]
        Nested,  // block
        Goto,    // name: the label
        PipeRow, // value
        ForAll   // var IN conds[0] .. conds[1], or INDICES OF | VALUES OF name; sql: the DML, or body: its
                 // EXECUTE IMMEDIATE
    } kind = Null;
    Where at;
    ExprPtr target, value, call;
    std::vector<ExprPtr> conds;
    std::vector<std::vector<StmtPtr>> branches;
    std::vector<StmtPtr> elseBody, body;
    bool hasElse = false, reverse = false;
    bool bulk = false;           // Fetch, Execute: BULK COLLECT INTO
    bool saveExceptions = false; // ForAll
    std::string over;            // ForAll: INDICES or VALUES (OF name), else a range
    enum Using { In, Out, InOut };
    std::vector<Using> usingModes; // Execute: each USING argument's
    ExprPtr selector;
    std::string var, name, label;
    std::vector<ExprPtr> args;
    std::vector<std::vector<std::string>> targets;
    std::unique_ptr<SqlText> sql;
    std::unique_ptr<Block> block;
};

// Whether a dynamic statement's text is a CALL, which EXECUTE IMMEDIATE does not run yet.
bool dynamicTextNotRun(const std::string &text);
// Whether a dynamic statement's text is DDL, which commits as it runs.
bool dynamicDdl(const std::string &text);

// A procedure or function: stand-alone, in a package, or local to a block.
struct Routine
{
    // An object type's methods: members take the object as SELF, constructors return it.
    enum Form { Plain, Member, Static, Constructor } form = Plain;
    bool map = false, order = false; // the member function that compares two objects of its type
    bool selfInOut = false;          // a member declared SELF IN OUT itself (a procedure's always is)
    bool function = false;
    bool invokerRights = false; // AUTHID CURRENT_USER: runs with the caller's names
    bool pipelined = false;     // PIPE ROW hands out the rows of its result
    std::string name;
    std::vector<Param> params;
    TypeRef returns;
    std::unique_ptr<Block> block; // null for a declaration only (package spec, forward)
    Where at;
};

// One timing point of a compound trigger: "BEFORE STATEMENT", "BEFORE EACH ROW", "AFTER EACH ROW",
// "AFTER STATEMENT" or "INSTEAD OF EACH ROW", and its section.
struct TimingPoint
{
    std::string name;
    std::unique_ptr<Block> block;
};

// A stored unit or an anonymous block.
struct Unit
{
    enum Kind {
        AnonymousBlock,
        Procedure,
        Function,
        Package,
        PackageBody,
        Trigger,
        ObjectType,
        TypeBody,
        CollectionType // CREATE TYPE ... AS TABLE OF | VARRAY (n) OF: items[0] is its TableType
    } kind = AnonymousBlock;
    std::string name;
    bool invokerRights = false;       // Package: AUTHID CURRENT_USER
    std::shared_ptr<Routine> routine; // Procedure, Function
    std::unique_ptr<Block> block;     // AnonymousBlock, Trigger; PackageBody: its initialisation
    std::vector<Decl> items;          // Package, PackageBody, compound trigger: the declarations;
                                      // ObjectType, TypeBody: the methods
    std::vector<Param> attributes;    // ObjectType
    std::vector<TimingPoint> points;  // a compound trigger's sections (its block is null)
    // Trigger: its table, timing and events, as the trigger store keeps them
    Where at;
};

} // namespace plsql
