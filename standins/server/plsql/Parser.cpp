/*
 * Recursive-descent parser that turns PL/SQL text into a tree of units, declarations, statements
 * and expressions. Each parse function at the end builds one Parser, whose constructor makes the
 * tokens and applies conditional compilation, and then runs one grammar rule on it. The rules
 * share the index m_i into the token list and report an error by throwing Failed. resumable()
 * keeps the errors of plain statements and goes on after them; run() or parseCondition() catches
 * the rest, and a caller gets either a tree or errors. Embedded SQL is not parsed: sqlText()
 * records its text, names, binds and INTO targets.
 */
#include "standins/server/plsql/Parser.h"

#include "standins/server/plsql/Conditional.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

namespace plsql {

// Compares the first run of letters, in upper case, with CALL after skipping blanks and opening
// parentheses: " call p(1)" gives true, "CALLER" false. For a blank text find_first_not_of() gives
// npos, the loop does not run and the answer is false. statement() uses this to refuse a literal
// given to EXECUTE IMMEDIATE.
bool dynamicTextNotRun(const std::string &text)
{
    size_t at = text.find_first_not_of(" \t\r\n(");
    std::string word;
    for (; at < text.size() && isalpha(static_cast<unsigned char>(text[at])); ++at)
        word += static_cast<char>(toupper(static_cast<unsigned char>(text[at])));
    return word == "CALL";
}

// Takes the first word as dynamicTextNotRun() does, but an opening parenthesis is not skipped, so
// a text that starts with one has an empty first word and gives false. The whole word has to
// match: "drop table t" is DDL, "dropped" is not.
bool dynamicDdl(const std::string &text)
{
    size_t at = text.find_first_not_of(" \t\r\n");
    std::string word;
    for (; at < text.size() && isalpha(static_cast<unsigned char>(text[at])); ++at)
        word += static_cast<char>(toupper(static_cast<unsigned char>(text[at])));
    for (const char *ddl : {"CREATE", "DROP", "ALTER", "TRUNCATE", "GRANT", "REVOKE", "RENAME", "COMMENT",
                            "ANALYZE", "AUDIT", "PURGE", "FLASHBACK"})
        if (word == ddl)
            return true;
    return false;
}

// What detail means depends on the number: a name to put into the sentence for 201, 304, 306, 323
// and 905, the message itself for 103 and the numbers without a case, and nothing for 676. The
// number is padded to five digits, so 103 reads PLS-00103, and is also stored by itself, because
// resumable() tests it.
CompileError plsError(int number, const Where &at, const std::string &detail)
{
    char head[16];
    std::snprintf(head, sizeof head, "PLS-%05d: ", number);
    std::string text = head;
    switch (number) {
    case 103:
        text += detail;
        break;
    case 201:
        text += "identifier '" + detail + "' must be declared";
        break;
    case 304:
        text += "cannot compile body of '" + detail + "' without its package spec";
        break;
    case 306:
        text += "wrong number or types of arguments in call to '" + detail + "'";
        break;
    case 323:
        text += "subprogram or cursor '" + detail +
                "' is declared in the package spec and must be "
                "defined in the package body";
        break;
    case 676:
        text += "duplicate Timing Point section is not allowed";
        break;
    case 905:
        text += "object " + detail + " is invalid";
        break;
    case 999:
        text += "implementation restriction (may be temporary) " + detail;
        break;
    default:
        text += detail;
    }
    return {at.line, at.column, text, number};
}

namespace {

// Carries one error out of however many nested rules are active. It is caught in resumable(),
// run() and parseCondition(), and in sqlText() around its trial parse of a collection element.
struct Failed
{
    CompileError error;
};

// Reserved words that never name a variable or start an expression.
const std::set<std::string> kReserved = {
    "BEGIN",  "END",    "DECLARE", "EXCEPTION", "IF",   "THEN",  "ELSE",    "ELSIF",  "LOOP",   "WHILE",
    "FOR",    "WHEN",   "IS",      "AS",        "OF",   "IN",    "OUT",     "RETURN", "SELECT", "INSERT",
    "UPDATE", "DELETE", "FROM",    "WHERE",     "INTO", "AND",   "OR",      "NOT",    "CASE",   "EXIT",
    "BY",     "ORDER",  "GROUP",   "HAVING",    "WITH", "UNION", "TABLE",   "CURSOR", "TYPE",   "VALUES",
    "SET",    "LIKE",   "BETWEEN", "NULL",      "ON",   "TO",    "DISTINCT"};

// Keeps the source by reference, because sqlText() cuts statement text out of it by token offset,
// so the string has to outlive the parser. One instance serves one parse: the position, the
// nesting depth and the kept errors are never reset.
class Parser
{
public:
    Parser(const std::string &source, const std::string &unit = {}) : m_source(source), m_t(tokenize(source))
    {
        // Runs before any rule looks at a token. A failure throws out of the constructor, so run()
        // is left without a parser and reports just this error.
        if (CompileError error; !conditionallyCompiled(m_t, &error, unit))
            throw Failed{error};
    }

    // The text has to start at PROCEDURE, FUNCTION, PACKAGE or TYPE. For a routine the unit's
    // position stays at that first keyword; for a package or a type it moves to the name, and past
    // an owner if one is given, since endLabel() quotes a package's position in its message.
    std::shared_ptr<Unit> unit()
    {
        auto u = std::make_shared<Unit>();
        u->at = where();
        if (peek().is("PROCEDURE") || peek().is("FUNCTION")) {
            const bool function = peek().is("FUNCTION");
            ++m_i;
            u->kind = function ? Unit::Function : Unit::Procedure;
            u->routine = routine(function, true);
            u->name = u->routine->name;
        } else if (accept("PACKAGE")) {
            const bool body = accept("BODY");
            u->kind = body ? Unit::PackageBody : Unit::Package;
            u->at = where();
            u->name = identifier();
            if (accept(".")) { // an owner the CREATE named
                u->at = where();
                u->name = identifier();
            }
            u->invokerRights = authid();
            expectOneOf({"IS", "AS"});
            // A text that stops early cannot keep this loop turning: declaration() fails on the
            // End token, plainEnd() finds no ";" from there, and resumable() throws the error on.
            // In a package spec the second argument is true, which makes declaration() refuse
            // routine bodies.
            while (!peek().is("END") && !peek().is("BEGIN"))
                resumable([&] { declaration(u->items, !body); });
            // The initialization part is optional and belongs to a body only. In a spec a BEGIN
            // ends the loop above, is not taken here, and then fails at the END expected next.
            if (body && accept("BEGIN")) {
                u->block = std::make_unique<Block>();
                u->block->at = where();
                u->block->body = statements({"EXCEPTION", "END"});
                if (accept("EXCEPTION"))
                    u->block->handlers = handlers();
            }
            expect("END");
            endLabel(u->name, u->at);
            expect(";");
        } else if (accept("TYPE")) {
            objectType(*u);
        } else {
            fail({"PROCEDURE", "FUNCTION", "PACKAGE"});
        }
        endOfText();
        return u;
    }

    // The errors the parse went on after (see resumable); the unit does not compile when there is one.
    const std::vector<CompileError> &resumedErrors() const { return m_errors; }

    // Parses an anonymous block or a trigger's body. A compound trigger fills points with its
    // sections and items with their shared declarations and leaves block null; otherwise block is
    // set, and labels before it are read and dropped.
    std::shared_ptr<Unit> block(bool compoundTrigger)
    {
        auto u = std::make_shared<Unit>();
        u->at = where();
        if (compoundTrigger) {
            compound(*u);
        } else {
            // Labels may name the block.
            while (accept("<<")) {
                identifier();
                expect(">>");
            }
            u->block = anonymousBlock();
        }
        endOfText();
        return u;
    }

private:
    // The index is held at the last token, so a rule may look ahead past the end and gets End back
    // instead of reading outside the vector.
    const Token &peek(size_t ahead = 0) const { return m_t[std::min(m_i + ahead, m_t.size() - 1)]; }
    Where where() const { return {peek().line, peek().column}; }
    // Token::is() matches only words and symbols, so a quoted name "END" or a string 'END' is
    // never taken for the keyword. The text has to be in upper case, as the lexer folds words that
    // way.
    bool accept(const char *text)
    {
        if (!peek().is(text))
            return false;
        ++m_i;
        return true;
    }
    // Reports the token at m_i, so a rule must call this before it consumes the offending token.
    // The list only feeds the message; nothing checks it against what the rule would accept.
    [[noreturn]] void fail(std::initializer_list<const char *> expected) const
    {
        std::string list;
        for (const char *e : expected)
            list += std::string(list.empty() ? "" : " ") + e;
        std::string text = "Encountered the symbol \"" + symbolText(peek()) +
                           "\" when expecting one of the following:\n\n   " + list;
        throw Failed{plsError(103, where(), text)};
    }
    // For syntax that is recognised but refused: the parse stops with PLS-00999 at the given
    // place, unless resumable() can go on after the statement.
    [[noreturn]] void restricted(const Where &at) const { throw Failed{plsError(999, at)}; }
    // Counts one level of nesting while it lives: text nested deeper than a fixed depth is refused
    // before the parse (or the checks and the run after it) runs out of stack.
    struct Nesting
    {
        explicit Nesting(Parser &p) : parser(p)
        {
            // Level 255 still passes and level 256 throws. The number 123 matters, since
            // resumable() always throws it on.
            if (++parser.m_depth > kMaxNesting)
                throw Failed{plsError(123, parser.where(), "program too large (Diana nodes)")};
        }
        // Runs while an error unwinds too, so a statement that resumable() skips leaves the depth
        // as it was before the statement.
        ~Nesting() { --parser.m_depth; }
        Parser &parser;
    };
    // Blocks, statements and parentheses nest 255 deep, as on the server; a chain of operators makes a
    // tree of its own length.
    static constexpr int kMaxNesting = 255;
    static constexpr int kMaxTreeDepth = 1000;
    void expect(const char *text)
    {
        if (!accept(text))
            fail({text});
    }
    void expectOneOf(std::initializer_list<const char *> texts)
    {
        for (const char *t : texts)
            if (accept(t))
                return;
        fail(texts);
    }
    void endOfText()
    {
        // A client may leave the SQL*Plus "/" after the unit.
        accept("/");
        if (peek().kind != Token::End)
            fail({"end-of-file"});
    }
    // A quoted name passes whatever its text. Among plain words just those in kReserved are
    // refused, so OPEN or LIMIT count as names here; that is why statement() tests its keywords
    // before it tries an assignment or a call.
    bool isName(const Token &t) const
    {
        return t.kind == Token::Quoted || (t.kind == Token::Word && !kReserved.count(t.text));
    }
    // A name where the server takes a reserved word too: a record's field, a routine's (TYPE, DELETE).
    std::string anyName()
    {
        // Without this set a missing name would swallow the word that gives the text its
        // structure: "PROCEDURE IS" fails at IS instead of declaring a routine called IS.
        static const std::set<std::string> structural = {"IS", "AS", "BEGIN", "END", "DECLARE", "RETURN"};
        if (peek().kind != Token::Word && peek().kind != Token::Quoted)
            fail({"<an identifier>", "<a double-quoted delimited-identifier>"});
        if (peek().kind == Token::Word && structural.count(peek().text))
            fail({"<an identifier>", "<a double-quoted delimited-identifier>"});
        return m_t[m_i++].text;
    }
    std::string identifier()
    {
        if (!isName(peek()))
            fail({"<an identifier>", "<a double-quoted delimited-identifier>"});
        return m_t[m_i++].text;
    }
    // AUTHID DEFINER | CURRENT_USER; true for CURRENT_USER.
    bool authid()
    {
        if (!accept("AUTHID"))
            return false;
        // Looked at before expectOneOf() consumes the word, which also refuses anything but the
        // two choices.
        const bool invoker = peek().is("CURRENT_USER");
        expectOneOf({"DEFINER", "CURRENT_USER"});
        return invoker;
    }

    // --- types ----------------------------------------------------------------------------------
    TypeRef typeRef()
    {
        // The result takes one of three forms: anchor for a %TYPE or %ROWTYPE, named (perhaps with
        // a qualifier) for a type known by its name, or scalar for a built-in one. Callers tell
        // them apart by which of anchor and named is empty.
        TypeRef r;
        r.at = where();
        if (!isName(peek()) && !peek().is("TABLE"))
            fail({"<an identifier>", "<a double-quoted delimited-identifier>", "table", "long", "double",
                  "ref", "char", "time", "timestamp", "interval", "date", "binary", "national", "character",
                  "nchar"});
        std::vector<std::string> parts{m_t[m_i++].text};
        while (accept("."))
            parts.push_back(identifier());
        // emp.sal%TYPE gives the anchor EMP, SAL; emp%ROWTYPE gives the anchor EMP with rowType
        // set.
        if (accept("%")) {
            if (accept("ROWTYPE"))
                r.rowType = true;
            else
                expect("TYPE");
            r.anchor = parts;
            return r;
        }
        if (parts.size() > 1) {
            // A built-in package's type, or a schema-level type: an object type (not run here).
            const std::string &package = parts[parts.size() - 2];
            // Only the last two parts of a longer path are kept: hr.pkg.t gives named T with
            // qualifier PKG. For the two packages tested here the package stays inside named
            // instead, and the qualifier is left empty.
            if (package == "DBMS_DEBUG" || package == "DBMS_OUTPUT") {
                r.named = package + "." + parts.back();
            } else {
                r.named = parts.back();
                r.qualifier = package;
            }
            return r;
        }
        static const std::set<std::string> scalars = {
            "NUMBER",  "VARCHAR2",  "VARCHAR", "CHAR",           "NCHAR",          "NVARCHAR2",
            "DATE",    "TIMESTAMP", "BOOLEAN", "PLS_INTEGER",    "BINARY_INTEGER", "INTEGER",
            "INT",     "SMALLINT",  "CLOB",    "NCLOB",          "NATURAL",        "POSITIVE",
            "FLOAT",   "REAL",      "LONG",    "SIMPLE_INTEGER", "BINARY_DOUBLE",  "BINARY_FLOAT",
            "DECIMAL", "NUMERIC",   "RAW",     "ROWID",          "STRING",         "BLOB",
            "BFILE"};
        std::string word = parts[0];
        // The ANSI names of more words: DOUBLE PRECISION, [NATIONAL] CHARACTER VARYING, NCHAR VARYING.
        if (word == "DOUBLE" && accept("PRECISION"))
            word = "FLOAT";
        // The test itself consumes the word after NATIONAL, so NATIONAL standing alone stays an
        // ordinary type name. NATIONAL CHARACTER VARYING becomes NCHAR here and NVARCHAR2 in the
        // step after it.
        const bool national = word == "NATIONAL" && (accept("CHARACTER") || accept("CHAR"));
        if (national || word == "CHARACTER")
            word = national ? "NCHAR" : "CHAR";
        if ((word == "CHAR" || word == "NCHAR") && accept("VARYING"))
            word = word == "CHAR" ? "VARCHAR2" : "NVARCHAR2";
        // Any other word is kept as the name of a type. Whether such a type exists is not checked
        // here.
        if (!scalars.count(word)) {
            r.named = word;
            return r;
        }
        // Synonyms are folded so that later code meets fewer base names: INT becomes INTEGER, REAL
        // becomes NUMBER and STRING becomes VARCHAR2.
        r.scalar.base = word == "VARCHAR" || word == "STRING"                      ? "VARCHAR2"
                        : word == "INT" || word == "SMALLINT"                      ? "INTEGER"
                        : word == "DECIMAL" || word == "NUMERIC" || word == "REAL" ? "NUMBER"
                        : word == "NCLOB"                                          ? "CLOB"
                        : word == "BINARY_FLOAT"                                   ? "BINARY_DOUBLE"
                                                                                   : word;
        if (accept("(")) {
            // The first number goes into both fields, and the base type then decides which one
            // stays: VARCHAR2(30 CHAR) keeps length 30 and clears precision, NUMBER(10,2) keeps
            // precision 10 and scale 2 and clears length. CHAR or BYTE after the number is read
            // but not kept.
            r.scalar.length = r.scalar.precision = number();
            if (accept(",")) {
                r.scalar.scale = number();
            }
            if (!accept("CHAR"))
                accept("BYTE");
            expect(")");
            if (!r.scalar.isNumeric())
                r.scalar.precision = 0;
            else
                r.scalar.length = 0;
        }
        // The time zone words are consumed but leave no mark in the result, which equals that of a
        // plain TIMESTAMP.
        if (word == "TIMESTAMP" && accept("WITH")) {
            accept("LOCAL");
            expect("TIME");
            expect("ZONE");
        }
        return r;
    }
    int number()
    {
        // The lexer makes a minus sign a token of its own, so it is read apart from the digits:
        // -20001 arrives as "-" and 20001. Negative scales and the codes of EXCEPTION_INIT depend
        // on this.
        bool negative = accept("-");
        if (peek().kind != Token::Number)
            fail({"<an integer>"});
        const int n = atoi(m_t[m_i++].text.c_str());
        return negative ? -n : n;
    }

    // --- declarations ---------------------------------------------------------------------------
    std::vector<Param> params()
    {
        // Serves routines, cursors and methods. Without a parenthesis the list is empty, while an
        // empty pair "()" is an error, because a name is read at once. OUT alone switches in off;
        // IN OUT leaves in at its default and sets out.
        std::vector<Param> list;
        if (!accept("("))
            return list;
        do {
            Param p;
            p.at = where();
            p.name = identifier();
            if (accept("IN")) {
                p.out = accept("OUT");
            } else if (accept("OUT")) {
                p.in = false;
                p.out = true;
            }
            accept("NOCOPY");
            p.type = typeRef();
            if (accept(":=") || accept("DEFAULT"))
                p.defaultValue = expression();
            list.push_back(std::move(p));
        } while (accept(","));
        expect(")");
        return list;
    }

    // PROCEDURE/FUNCTION after its keyword: header, then a body or (unless required) a ";".
    std::shared_ptr<Routine> routine(bool function, bool bodyRequired)
    {
        auto r = std::make_shared<Routine>();
        // The caller has just consumed PROCEDURE or FUNCTION, so the token before m_i is that
        // keyword, and the routine's position is taken from it. Calling this with the keyword
        // still unread would record the wrong place.
        r->at = {m_t[m_i - 1].line, m_t[m_i - 1].column};
        r->function = function;
        Where nameAt = where();
        r->name = anyName();
        if (accept(".")) { // an owner the CREATE named
            nameAt = where();
            r->name = anyName();
        }
        r->params = params();
        if (function) {
            expect("RETURN");
            r->returns = typeRef();
        }
        // The options may come in any order and may repeat. PIPELINED and AUTHID are kept in the
        // routine; the other three are accepted and dropped.
        for (;;) {
            if (accept("PIPELINED")) {
                r->pipelined = true;
                continue;
            }
            if (accept("DETERMINISTIC") || accept("PARALLEL_ENABLE") || accept("RESULT_CACHE"))
                continue;
            if (peek().is("AUTHID")) {
                r->invokerRights = authid();
                continue;
            }
            break;
        }
        // A header closed by ";" leaves block null, which marks a forward declaration or an entry
        // of a package spec. declaration() tests that same null to refuse bodies in a spec.
        if (!bodyRequired && accept(";"))
            return r;
        if (!accept("IS") && !accept("AS"))
            bodyRequired ? fail({"IS", "AS"}) : fail({";", "IS", "AS"});
        routineBlock(*r, nameAt);
        return r;
    }

    // After IS or AS: the declarations and the body.
    void routineBlock(Routine &r, const Where &nameAt)
    {
        // A call spec is refused for stand-alone and packaged routines. method() looks for these
        // words before it calls this, so a method with a call spec never gets here.
        if (peek().is("LANGUAGE") || peek().is("EXTERNAL"))
            restricted(where());
        r.block = std::make_unique<Block>();
        r.block->at = where();
        // Everything up to BEGIN is a declaration. One that fails and is plain up to its ";" is
        // noted and skipped, so later errors in the same routine are reported too.
        while (!peek().is("BEGIN"))
            resumable([&] { declaration(r.block->decls, false); });
        routineBody(*r.block, r.name, nameAt);
    }

    // END [name]: a name there must be the unit's own, as the server checks it.
    void endLabel(const std::string &name, const Where &nameAt)
    {
        // The second test is for routines named through anyName(): one called DELETE may repeat
        // that word after END, although isName() refuses it as reserved. With no name after END
        // there is nothing to compare.
        if (!isName(peek()) && !(peek().kind == Token::Word && peek().text == name))
            return;
        const Where at = where();
        const std::string label = m_t[m_i++].text;
        if (label != name)
            throw Failed{plsError(113, at,
                                  "END identifier '" + label + "' must match '" + name + "' at line " +
                                      std::to_string(nameAt.line) + ", column " +
                                      std::to_string(nameAt.column))};
    }

    // TYPE name AS OBJECT (attributes and method declarations) [modifiers], or TYPE BODY name AS the
    // methods' definitions END. Collection types are not run here.
    void objectType(Unit &u)
    {
        const bool body = accept("BODY");
        u.kind = body ? Unit::TypeBody : Unit::ObjectType;
        u.at = where();
        u.name = identifier();
        if (accept(".")) {
            u.at = where();
            u.name = identifier();
        }
        if (!body) {
            // FORCE and the AUTHID clause of a type are read over; the value authid() returns is
            // not stored.
            accept("FORCE");
            authid();
        }
        expectOneOf({"IS", "AS"});
        if (body) {
            // Methods are not read through resumable(), so an error in a method's header ends the
            // whole parse. Errors in the declarations and statements inside a method can still be
            // collected.
            while (!peek().is("END"))
                methodItem(u, true);
            expect("END");
            if (isName(peek()))
                ++m_i;
            expect(";");
            return;
        }
        // TYPE t AS TABLE OF or AS VARRAY. The type becomes one TableType declaration with the
        // unit's own name in items, the same form that declaration() gives a collection type
        // declared inside a block.
        if (!peek().is("OBJECT")) {
            u.kind = Unit::CollectionType;
            Decl d;
            d.at = where();
            d.name = u.name;
            if (!collectionType(d))
                fail({"object", "table", "varray", "varying"});
            while (accept("NOT") || accept("FINAL") || accept("INSTANTIABLE") || accept("PERSISTABLE")) {
            }
            accept(";");
            u.items.push_back(std::move(d));
            return;
        }
        ++m_i;
        expect("(");
        do {
            // One of these words at the start of an item makes it a method, so unquoted they
            // cannot name an attribute.
            static const char *const methodWords[] = {"MEMBER",       "STATIC", "CONSTRUCTOR",
                                                      "MAP",          "ORDER",  "FINAL",
                                                      "INSTANTIABLE", "NOT",    "OVERRIDING"};
            if (std::any_of(std::begin(methodWords), std::end(methodWords),
                            [&](const char *w) { return peek().is(w); })) {
                methodItem(u, false);
                // In a do loop, continue jumps to the accept(",") test at the bottom, so the comma
                // after a method is still consumed.
                continue;
            }
            Param a;
            a.at = where();
            a.name = identifier();
            a.type = typeRef();
            u.attributes.push_back(std::move(a));
        } while (accept(","));
        expect(")");
        while (accept("NOT") || accept("FINAL") || accept("INSTANTIABLE")) {
        }
        accept(";");
    }

    // TABLE OF type [NOT NULL] [INDEX BY type] | VARRAY (n) OF type [NOT NULL] into a TableType
    // declaration; false when neither stands here.
    bool collectionType(Decl &d)
    {
        // Set before the form is known. When the answer is false no token has been consumed, but
        // kind is already changed, so a caller that goes on has to set it again, as declaration()
        // does for REF CURSOR.
        d.kind = Decl::TableType;
        if (accept("TABLE")) {
            expect("OF");
            d.type = typeRef();
            if (accept("NOT"))
                expect("NULL");
            d.collection = Collection::Nested;
            if (accept("INDEX")) {
                expect("BY");
                const TypeRef key = typeRef();
                d.collection = Collection::IndexBy;
                // True only when the key is a built-in text type: INDEX BY VARCHAR2(30) sets it,
                // INDEX BY PLS_INTEGER does not.
                d.indexByText = key.anchor.empty() && key.named.empty() && key.scalar.isText();
            }
            return true;
        }
        // VARYING has to be followed by ARRAY. The comma expression runs expect() for its effect
        // and then yields true, so both spellings reach the same code.
        if (accept("VARRAY") || (accept("VARYING") && (expect("ARRAY"), true))) {
            expect("(");
            // A limit below 1 becomes 1, which also keeps a negative number from turning into a
            // huge size_t.
            d.limit = static_cast<size_t>(std::max(1, number()));
            expect(")");
            expect("OF");
            d.type = typeRef();
            if (accept("NOT"))
                expect("NULL");
            d.collection = Collection::Varray;
            return true;
        }
        return false;
    }

    // Wraps the method in a Subprogram declaration, so the items of an object type have the same
    // shape as those of a package. withBody is true for a type body, where each header needs its
    // IS or AS part.
    void methodItem(Unit &u, bool withBody)
    {
        Decl d;
        d.at = where();
        d.kind = Decl::Subprogram;
        d.routine = method(withBody);
        d.name = d.routine->name;
        u.items.push_back(std::move(d));
    }

    // [modifiers] [MAP | ORDER] MEMBER | STATIC | CONSTRUCTOR FUNCTION/PROCEDURE name (params)
    // [RETURN type | RETURN SELF AS RESULT], with its IS ... END; in a type body.
    std::shared_ptr<Routine> method(bool withBody)
    {
        // These modifiers may come in any order and are dropped; nothing in the Routine records
        // them.
        while (accept("NOT") || accept("FINAL") || accept("INSTANTIABLE") || accept("OVERRIDING")) {
        }
        auto r = std::make_shared<Routine>();
        // MAP and ORDER exclude each other: after MAP the word ORDER is not tried, and fails at
        // the next test.
        r->map = accept("MAP");
        r->order = !r->map && accept("ORDER");
        r->form = Routine::Member;
        if (accept("STATIC"))
            r->form = Routine::Static;
        else if (accept("CONSTRUCTOR"))
            r->form = Routine::Constructor;
        // Member is the form set at the start, so a header without any of the three words also
        // arrives here and fails for want of MEMBER.
        if (r->form == Routine::Member && !accept("MEMBER"))
            fail({"MEMBER", "STATIC", "CONSTRUCTOR", "MAP", "ORDER"});
        r->function = accept("FUNCTION");
        // A constructor has to be a FUNCTION, so PROCEDURE is not even tried for it and the
        // message names FUNCTION alone.
        if (!r->function && (r->form == Routine::Constructor || !accept("PROCEDURE")))
            r->form == Routine::Constructor ? fail({"FUNCTION"}) : fail({"FUNCTION", "PROCEDURE"});
        r->at = {m_t[m_i - 1].line, m_t[m_i - 1].column};
        const Where nameAt = where();
        r->name = identifier();
        r->params = params();
        // SELF may be declared as the first parameter; it is the object the method runs on either way.
        if (!r->params.empty() && r->params.front().name == "SELF") {
            // Of a declared SELF only its OUT flag survives. Taking it out of the list keeps the
            // remaining parameters in line with the arguments a caller writes.
            r->selfInOut = r->params.front().out;
            r->params.erase(r->params.begin());
        }
        if (r->function) {
            expect("RETURN");
            // RETURN SELF AS RESULT is fixed wording for a constructor, so returns is left at its
            // default.
            if (r->form == Routine::Constructor) {
                expect("SELF");
                expect("AS");
                expect("RESULT");
            } else {
                r->returns = typeRef();
            }
        }
        while (accept("DETERMINISTIC") || accept("PARALLEL_ENABLE") || accept("RESULT_CACHE")) {
        }
        // In a type's declaration the header ends here, with the "," or ")" after it left for
        // objectType() to read.
        if (!withBody)
            return r;
        expectOneOf({"IS", "AS"});
        // A call spec (LANGUAGE JAVA or C, EXTERNAL): kept without a block, refused when called.
        if (peek().is("LANGUAGE") || peek().is("EXTERNAL")) {
            skipTo(";");
            return r;
        }
        routineBlock(*r, nameAt);
        return r;
    }

    // Reads from BEGIN through the last ";". statements() stops in front of EXCEPTION or END
    // without consuming it, so both are taken here.
    void routineBody(Block &b, const std::string &name, const Where &nameAt)
    {
        expect("BEGIN");
        b.body = statements({"EXCEPTION", "END"});
        if (accept("EXCEPTION"))
            b.handlers = handlers();
        expect("END");
        endLabel(name, nameAt);
        expect(";");
    }

    void declaration(std::vector<Decl> &decls, bool spec)
    {
        Decl d;
        d.at = where();
        // Checked first so that a list that ends too early gets the message naming what may start
        // a declaration, instead of one asking for an identifier.
        if (peek().kind == Token::End || peek().is("END") || peek().is("BEGIN"))
            fail(
                {"begin", "function", "pragma", "procedure", "subtype", "type", "<an identifier>", "cursor"});
        if (accept("PROCEDURE") || accept("FUNCTION")) {
            d.kind = Decl::Subprogram;
            d.routine = routine(m_t[m_i - 1].is("FUNCTION"), false);
            d.name = d.routine->name;
            if (spec && d.routine->block)
                fail({";"});
            decls.push_back(std::move(d));
            return;
        }
        if (accept("PRAGMA")) {
            const Where at = where();
            if (accept("AUTONOMOUS_TRANSACTION")) {
                if (spec)
                    throw Failed{{at.line, at.column,
                                  "PLS-00710: Pragma AUTONOMOUS_TRANSACTION cannot be specified here", 710}};
                expect(";");
                d.kind = Decl::Pragma;
                d.pragmaName = "AUTONOMOUS_TRANSACTION";
                decls.push_back(std::move(d));
                return;
            }
            if (accept("SERIALLY_REUSABLE") || accept("RESTRICT_REFERENCES")) {
                skipTo(";");
                return;
            }
            expect("EXCEPTION_INIT");
            expect("(");
            d.kind = Decl::Pragma;
            d.pragmaName = identifier();
            expect(",");
            d.pragmaCode = number();
            expect(")");
            expect(";");
            // The code belongs to the exception it names, declared before it.
            for (Decl &e : decls)
                if (e.kind == Decl::Exception && e.name == d.pragmaName)
                    e.pragmaCode = d.pragmaCode;
            decls.push_back(std::move(d));
            return;
        }
        if (accept("CURSOR")) {
            d.kind = Decl::Cursor;
            d.name = identifier();
            d.params = params();
            // The cursor's declared row type is parsed for its syntax and not kept.
            if (accept("RETURN"))
                typeRef();
            // A package spec may give just the cursor's header; query then stays null.
            if (spec && accept(";")) {
                decls.push_back(std::move(d));
                return;
            }
            expect("IS");
            if (!peek().is("SELECT") && !peek().is("WITH"))
                fail({"select", "with"});
            // With false no INTO is looked for. The text ends at the first ";" outside
            // parentheses, which is left for the expect() below.
            d.query = sqlText(false);
            expect(";");
            decls.push_back(std::move(d));
            return;
        }
        if (accept("TYPE") || accept("SUBTYPE")) {
            const bool subtype = m_t[m_i - 1].is("SUBTYPE");
            d.name = identifier();
            expect("IS");
            if (subtype) {
                d.kind = Decl::Subtype;
                d.type = typeRef();
            } else if (accept("RECORD")) {
                d.kind = Decl::RecordType;
                expect("(");
                do {
                    Param f;
                    f.at = where();
                    f.name = anyName();
                    f.type = typeRef();
                    if (accept("NOT"))
                        expect("NULL");
                    if (accept(":=") || accept("DEFAULT"))
                        f.defaultValue = expression();
                    d.params.push_back(std::move(f));
                } while (accept(","));
                expect(")");
            } else if (collectionType(d)) {
            } else if (accept("REF")) {
                // The branch before this one is empty because collectionType() has already filled
                // in d while being tested.
                expect("CURSOR");
                d.kind = Decl::RefCursorType;
                if (accept("RETURN"))
                    d.type = typeRef();
            } else {
                fail({"record", "table", "varray", "ref"});
            }
            expect(";");
            decls.push_back(std::move(d));
            return;
        }
        d.name = identifier();
        if (accept("EXCEPTION")) {
            d.kind = Decl::Exception;
            expect(";");
            decls.push_back(std::move(d));
            return;
        }
        d.constant = accept("CONSTANT");
        d.type = typeRef();
        if (accept("NOT")) {
            expect("NULL");
            d.notNull = true;
        }
        // A variable may go without a value, but a CONSTANT without one fails here.
        if (accept(":=") || accept("DEFAULT"))
            d.init = expression();
        else if (d.constant)
            fail({":=", "default"});
        expect(";");
        decls.push_back(std::move(d));
    }

    // Passes over everything up to the symbol, without regard to parentheses, and consumes it. At
    // the end of the text the loop stops and expect() reports the symbol as missing.
    void skipTo(const char *symbol)
    {
        while (peek().kind != Token::End && !peek().is(symbol))
            ++m_i;
        expect(symbol);
    }

    // Serves the outermost block as well as the blocks nested in statements; for the nested ones
    // the depth is counted by statement(). A name after END is read over and, unlike in
    // endLabel(), not compared.
    std::unique_ptr<Block> anonymousBlock()
    {
        auto b = std::make_unique<Block>();
        b->at = where();
        if (accept("DECLARE"))
            while (!peek().is("BEGIN"))
                resumable([&] { declaration(b->decls, false); });
        expect("BEGIN");
        b->body = statements({"EXCEPTION", "END"});
        if (accept("EXCEPTION"))
            b->handlers = handlers();
        expect("END");
        if (isName(peek()))
            ++m_i;
        expect(";");
        return b;
    }

    // COMPOUND TRIGGER, the declarations its sections share, then each timing point's section once:
    // "BEFORE STATEMENT IS BEGIN ... END BEFORE STATEMENT;", ..., and END [name];
    void compound(Unit &u)
    {
        expect("COMPOUND");
        expect("TRIGGER");
        // The shared declarations run up to the first word of a timing point. The do loop below
        // then asks for at least one section, even when END stands here.
        while (!peek().is("BEFORE") && !peek().is("AFTER") && !peek().is("INSTEAD") && !peek().is("END"))
            resumable([&] { declaration(u.items, false); });
        do {
            const Where at = where();
            const std::string point = timingPoint();
            // timingPoint() returns one fixed spelling for each point, so comparing strings is
            // enough to find a repeated section. The error is placed where the second one starts.
            for (const TimingPoint &p : u.points)
                if (p.name == point)
                    throw Failed{plsError(676, at)};
            expect("IS");
            auto b = std::make_unique<Block>();
            b->at = where();
            expect("BEGIN");
            b->body = statements({"EXCEPTION", "END"});
            if (accept("EXCEPTION"))
                b->handlers = handlers();
            expect("END");
            // The section ends by naming its own timing point.
            for (size_t a = 0, b; a < point.size(); a = b + 1) {
                // This b marks the end of the current word and hides the block of the same name,
                // which is used again after the loop. For "BEFORE EACH ROW" the three words are
                // expected in turn; after ROW find() gives npos, min() makes it the length, and
                // the next a lies past the end.
                b = std::min(point.find(' ', a), point.size());
                expect(point.substr(a, b - a).c_str());
            }
            expect(";");
            u.points.push_back({point, std::move(b)});
        } while (!peek().is("END"));
        expect("END");
        if (isName(peek()))
            ++m_i;
        expect(";");
    }

    // Returns the point as words joined by single spaces, such as "AFTER STATEMENT" or "BEFORE
    // EACH ROW". compound() stores this as the section's name and splits it at those spaces to
    // check the section's END, so the format must stay as it is.
    std::string timingPoint()
    {
        if (accept("INSTEAD")) {
            expect("OF");
            expect("EACH");
            expect("ROW");
            return "INSTEAD OF EACH ROW";
        }
        if (!accept("BEFORE") && !accept("AFTER"))
            fail({"before", "after", "instead"});
        const std::string timing = m_t[m_i - 1].is("BEFORE") ? "BEFORE" : "AFTER";
        if (accept("STATEMENT"))
            return timing + " STATEMENT";
        expect("EACH");
        expect("ROW");
        return timing + " EACH ROW";
    }

    std::vector<Handler> handlers()
    {
        // Called with EXCEPTION already consumed, and needs at least one WHEN. A handler may list
        // several exceptions joined by OR, and a packaged one is kept as a single dotted string
        // such as PKG.E.
        std::vector<Handler> list;
        do {
            if (!peek().is("WHEN"))
                fail({"when"});
            ++m_i;
            Handler h;
            do {
                std::string name = peek().is("OTHERS") ? (++m_i, std::string("OTHERS")) : identifier();
                while (accept("."))
                    name += "." + identifier();
                h.exceptions.push_back(name);
            } while (accept("OR"));
            expect("THEN");
            // WHEN ends the body as well as END, so the next handler starts where this list stops.
            h.body = statements({"WHEN", "END"});
            list.push_back(std::move(h));
        } while (peek().is("WHEN"));
        return list;
    }

    // --- statements -----------------------------------------------------------------------------
    std::vector<StmtPtr> statements(std::initializer_list<const char *> enders)
    {
        // Reads statements up to one of the enders, which stays unread so that the caller can see
        // which it was. An empty list is an error, since PL/SQL wants at least NULL; there. If the
        // only statements present have failed, resumed prevents a second error about a list that
        // was not really empty.
        std::vector<StmtPtr> list;
        bool resumed = false; // a statement failed and the parse went on after it
        for (;;) {
            // Enders are tested only where a statement would start, so the WHEN of "EXIT WHEN x >
            // 1;" inside a handler does not end the handler.
            for (const char *e : enders)
                if (peek().is(e)) {
                    if (list.empty() && !resumed)
                        fail({"begin",
                              "case",
                              "declare",
                              "exit",
                              "for",
                              "goto",
                              "if",
                              "loop",
                              "mod",
                              "null",
                              "pragma",
                              "raise",
                              "return",
                              "select",
                              "update",
                              "while",
                              "with",
                              "<an identifier>",
                              "<a double-quoted delimited-identifier>",
                              "<a bind variable>",
                              "<<",
                              "close",
                              "current",
                              "delete",
                              "fetch",
                              "lock",
                              "insert",
                              "open",
                              "rollback",
                              "savepoint",
                              "set",
                              "sql",
                              "execute",
                              "commit",
                              "forall",
                              "merge",
                              "pipe"});
                    return list;
                }
            // resumable() has to stand to the left of ||. With resumed first, the call would be
            // skipped once it is true, nothing would be consumed and the loop would never end.
            resumed = !resumable([&] { list.push_back(statement()); }) || resumed;
        }
    }

    // Parses one statement with its labels and its closing ";". The first word picks the branch,
    // and names are tried after the keywords, since many statement keywords are not in kReserved.
    // Statements that hold others come back here through statements() or anonymousBlock(), which
    // is why the nesting is counted at this point.
    StmtPtr statement()
    {
        const Nesting nested(*this);
        std::string label;
        while (accept("<<")) {
            label = identifier();
            expect(">>");
        }
        auto s = std::make_unique<Stmt>();
        s->at = where();
        s->label = label;
        // A reference to the first token: it does not move with m_i, so the t.is() tests further
        // down still look at the statement's first word.
        const Token &t = peek();
        if (accept("GOTO")) {
            s->kind = Stmt::Goto;
            s->name = identifier();
            expect(";");
        } else if (accept("PIPE")) {
            s->kind = Stmt::PipeRow;
            expect("ROW");
            expect("(");
            s->value = expression();
            expect(")");
            expect(";");
        } else if (accept("FORALL")) {
            s->kind = Stmt::ForAll;
            s->var = identifier();
            expect("IN");
            if (accept("INDICES") || accept("VALUES")) {
                // over keeps the word INDICES or VALUES, and name the collection it applies to.
                // For a plain range both stay empty and conds holds the low and the high bound.
                s->over = m_t[m_i - 1].text;
                expect("OF");
                s->name = identifier();
            } else {
                s->conds.push_back(additive());
                expect("..");
                s->conds.push_back(additive());
            }
            if (accept("SAVE")) {
                expect("EXCEPTIONS");
                s->saveExceptions = true;
            }
            if (!peek().is("INSERT") && !peek().is("UPDATE") && !peek().is("DELETE") && !peek().is("EXECUTE"))
                fail({"insert", "update", "delete", "execute"});
            if (peek().is("EXECUTE")) {
                // A dynamic statement for each index, in body; one with INTO is not run here.
                if (!peek(1).is("IMMEDIATE"))
                    fail({"insert", "update", "delete", "execute"});
                const Where at = where();
                // The nested call also consumes the ";", so this path has no expect(";") of its
                // own, unlike the SQL path below.
                s->body.push_back(statement());
                if (!s->body.back()->targets.empty())
                    restricted(at);
            } else {
                s->sql = sqlText(true);
                expect(";");
            }
        } else if (t.is("EXECUTE") && peek(1).is("IMMEDIATE")) {
            accept("EXECUTE");
            accept("IMMEDIATE");
            s->kind = Stmt::Execute;
            s->value = expression();
            // Only a text written as a literal can be judged during the parse. One put together
            // from variables is a different kind of expression and passes this test.
            if (s->value->kind == Expr::Literal && s->value->value.kind == Value::Text &&
                dynamicTextNotRun(s->value->value.text))
                restricted(s->at);
            s->bulk = bulkCollect();
            // After BULK COLLECT the word INTO is required, otherwise it is optional. The comma
            // expression runs expect() and then yields true, so both cases go on to read the
            // targets.
            if (s->bulk ? (expect("INTO"), true) : accept("INTO"))
                do
                    s->targets.push_back(dottedName());
                while (accept(","));
            if (accept("USING"))
                do {
                    const bool in = accept("IN"), out = accept("OUT");
                    // usingModes and args grow together, one entry for each bind. No mode word
                    // means In, OUT alone means Out, and IN OUT means InOut.
                    s->usingModes.push_back(out ? (in ? Stmt::InOut : Stmt::Out) : Stmt::In);
                    s->args.push_back(expression());
                } while (accept(","));
            if (peek().is("RETURNING") || peek().is("RETURN"))
                restricted(where());
            expect(";");
        } else if (accept("NULL")) {
            // kind is not set for NULL; so the statement keeps the default kind of Stmt.
            expect(";");
        } else if (accept("IF")) {
            s->kind = Stmt::If;
            do {
                // conds and branches stay in step: the condition at an index guards the branch at
                // the same index. The ELSE part is kept apart in elseBody.
                s->conds.push_back(expression());
                expect("THEN");
                s->branches.push_back(statements({"ELSIF", "ELSE", "END"}));
            } while (accept("ELSIF"));
            if (accept("ELSE")) {
                s->hasElse = true;
                s->elseBody = statements({"END"});
            }
            expect("END");
            expect("IF");
            expect(";");
        } else if (accept("CASE")) {
            s->kind = Stmt::CaseStmt;
            // With a selector, CASE x WHEN 1, the conds are values to compare with it. Without one
            // selector stays null and the conds are conditions in their own right.
            if (!peek().is("WHEN"))
                s->selector = expression();
            if (!peek().is("WHEN"))
                fail({"when"});
            while (accept("WHEN")) {
                s->conds.push_back(expression());
                expect("THEN");
                s->branches.push_back(statements({"WHEN", "ELSE", "END"}));
            }
            if (accept("ELSE")) {
                // Records that an ELSE was written, so that a CASE without one can be told apart;
                // in PL/SQL such a statement raises an error when no branch matches.
                s->hasElse = true;
                s->elseBody = statements({"END"});
            }
            expect("END");
            expect("CASE");
            expect(";");
        } else if (accept("LOOP")) {
            s->kind = Stmt::Loop;
            loopBody(*s);
        } else if (accept("WHILE")) {
            s->kind = Stmt::While;
            s->conds.push_back(expression());
            expect("LOOP");
            loopBody(*s);
        } else if (accept("FOR")) {
            s->var = identifier();
            expect("IN");
            // Needs two tokens of look-ahead, because a range may start with a parenthesis too:
            // FOR r IN (SELECT ...) is a query, FOR i IN (a + 1)..9 is not.
            if (peek().is("(") && (peek(1).is("SELECT") || peek(1).is("WITH"))) {
                ++m_i;
                s->kind = Stmt::ForCursor;
                // The opening parenthesis is already consumed, so sqlText() starts at depth 0 and
                // stops at the ")" that closes the query.
                s->sql = sqlText(false);
                expect(")");
            } else {
                s->reverse = accept("REVERSE");
                const size_t mark = m_i;
                // A single name directly followed by LOOP can only be a cursor, since a range
                // would need ".." after its first bound.
                if (isName(peek()) && !peek(1).is("..") && !peek(1).is("(") && !peek(1).is(".") &&
                    peek(1).is("LOOP")) {
                    s->kind = Stmt::ForCursor;
                    s->name = identifier();
                } else if (isName(peek()) && peek(1).is("(") && cursorCall()) {
                    s->kind = Stmt::ForCursor;
                    s->name = identifier();
                    expect("(");
                    do
                        s->args.push_back(expression());
                    while (accept(","));
                    expect(")");
                } else {
                    m_i = mark;
                    // The bounds are stored as written, low first, with REVERSE too; the direction
                    // is only in the reverse flag.
                    s->kind = Stmt::ForRange;
                    s->conds.push_back(additive());
                    expect("..");
                    s->conds.push_back(additive());
                }
            }
            expect("LOOP");
            loopBody(*s);
        } else if (accept("EXIT") || accept("CONTINUE")) {
            s->kind = m_t[m_i - 1].is("EXIT") ? Stmt::Exit : Stmt::Continue;
            // WHEN is reserved, so in "EXIT WHEN done" it is not mistaken for a loop label.
            if (isName(peek()))
                s->name = identifier();
            if (accept("WHEN"))
                s->conds.push_back(expression());
            expect(";");
        } else if (accept("RETURN")) {
            s->kind = Stmt::Return;
            if (!peek().is(";"))
                s->value = expression();
            expect(";");
        } else if (accept("RAISE")) {
            s->kind = Stmt::Raise;
            // A bare RAISE; leaves name empty. In PL/SQL that raises the current exception again.
            if (!peek().is(";")) {
                s->name = identifier();
                while (accept("."))
                    s->name += "." + identifier();
            }
            expect(";");
        } else if (t.is("SELECT") || t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("WITH") ||
                   t.is("LOCK") || t.is("MERGE")) {
            s->kind = Stmt::Sql;
            // With true, a SELECT or WITH standing as a statement has to have an INTO list, and
            // sqlText() fails when there is none.
            s->sql = sqlText(true);
            expect(";");
        } else if (accept("COMMIT")) {
            s->kind = Stmt::Commit;
            accept("WORK");
            expect(";");
        } else if (accept("ROLLBACK")) {
            s->kind = Stmt::Rollback;
            accept("WORK");
            // An empty name means the whole transaction; ROLLBACK TO s keeps the savepoint's name.
            if (accept("TO")) {
                accept("SAVEPOINT");
                s->name = identifier();
            }
            expect(";");
        } else if (accept("SAVEPOINT")) {
            s->kind = Stmt::Savepoint;
            s->name = identifier();
            expect(";");
        } else if (accept("OPEN")) {
            s->kind = Stmt::Open;
            s->name = identifier();
            // Three forms share this statement. OPEN c(1) fills only args; OPEN c FOR SELECT ...
            // fills sql; OPEN c FOR followed by an expression fills value. With FOR, args holds
            // the USING binds instead of cursor arguments, so sql and value have to be looked at
            // before args.
            if (accept("FOR")) {
                // A REF CURSOR opened for a query, or for a text with its binds.
                if (peek().is("SELECT") || peek().is("WITH"))
                    s->sql = sqlText(false);
                else
                    s->value = expression();
                if (accept("USING"))
                    do {
                        accept("IN");
                        s->args.push_back(expression());
                    } while (accept(","));
            } else if (accept("(")) {
                do
                    s->args.push_back(expression());
                while (accept(","));
                expect(")");
            }
            expect(";");
        } else if (accept("FETCH")) {
            s->kind = Stmt::Fetch;
            s->name = identifier();
            s->bulk = bulkCollect();
            expect("INTO");
            do
                s->targets.push_back(dottedName());
            while (accept(","));
            // LIMIT is read only after BULK COLLECT, and value then holds the row limit. Without
            // BULK the word is left in place and fails at the ";" expected next.
            if (s->bulk && accept("LIMIT"))
                s->value = expression();
            expect(";");
        } else if (accept("CLOSE")) {
            s->kind = Stmt::Close;
            s->name = identifier();
            expect(";");
        } else if (t.is("DECLARE") || t.is("BEGIN")) {
            s->kind = Stmt::Nested;
            // anonymousBlock() consumes the block's own ";", so none is expected here.
            s->block = anonymousBlock();
        } else if (t.kind == Token::Bind || isName(t)) {
            // The left side is read as an expression before it is known what the statement is; the
            // next token decides. With := it becomes the target, as in t(1) := 5, where t(1) is
            // parsed as a Call. Otherwise it has to be a procedure call.
            ExprPtr target = t.kind == Token::Bind ? primary() : nameExpression();
            if (accept(":=")) {
                s->kind = Stmt::Assign;
                s->target = std::move(target);
                s->value = expression();
            } else {
                // A bind or an attribute such as c%FOUND cannot be called as a procedure, so only
                // := could have followed it.
                if (target->kind != Expr::Name && target->kind != Expr::Call)
                    fail({":="});
                s->kind = Stmt::Call;
                s->call = std::move(target);
            }
            // Written out instead of expect(";") because the message depends on what came before:
            // after an assigned value the operators that could continue it are listed, after a
            // call the symbols that could extend the name.
            if (!peek().is(";")) {
                if (s->kind == Stmt::Assign)
                    fail({"*",
                          "&",
                          "=",
                          "-",
                          "+",
                          ";",
                          "<",
                          "/",
                          ">",
                          "at",
                          "in",
                          "is",
                          "mod",
                          "remainder",
                          "not",
                          "rem",
                          "<an exponent (**)>",
                          "<>",
                          "or",
                          "!=",
                          "or",
                          "~=",
                          ">=",
                          "<=",
                          "<>",
                          "and",
                          "or",
                          "like",
                          "like2",
                          "like4",
                          "likec",
                          "between",
                          "||",
                          "multiset",
                          "member",
                          "submultiset"});
                fail({":=", ".", "(", "@", "%", ";"});
            }
            ++m_i;
        } else {
            fail({"begin",  "case",   "declare", "end",   "exception", "exit",           "for",
                  "goto",   "if",     "loop",    "mod",   "null",      "pragma",         "raise",
                  "return", "select", "update",  "while", "with",      "<an identifier>"});
        }
        return s;
    }

    bool bulkCollect()
    {
        if (!accept("BULK"))
            return false;
        expect("COLLECT");
        return true;
    }

    // Whether a name with a parenthesis after FOR ... IN is a cursor call rather than a range bound:
    // the parenthesis closes right before LOOP.
    bool cursorCall() const
    {
        // Scans from the parenthesis after the name without consuming anything. For c(1, f(2))
        // LOOP the depth goes 1, 2, 1, 0 and the next token is LOOP, so the answer is true; for
        // f(1)..10 the token after the closing parenthesis is "..", so it is false.
        int depth = 0;
        for (size_t k = m_i + 1; k < m_t.size(); ++k) {
            if (m_t[k].is("("))
                ++depth;
            else if (m_t[k].is(")") && --depth == 0)
                return k + 1 < m_t.size() && m_t[k + 1].is("LOOP");
            else if (m_t[k].kind == Token::End)
                return false;
        }
        return false;
    }

    // Shared by LOOP, WHILE and FOR, which have consumed the word LOOP before the call. A label
    // after END LOOP is read over and not compared with the loop's own.
    void loopBody(Stmt &s)
    {
        s.body = statements({"END"});
        expect("END");
        expect("LOOP");
        if (isName(peek()))
            ++m_i;
        expect(";");
    }

    std::vector<std::string> dottedName()
    {
        std::vector<std::string> parts;
        if (peek().kind == Token::Bind) {
            // The colon is kept in the first part, so a bind :X and a variable X stay different
            // targets. :NEW.sal gives the two parts ":NEW" and "SAL".
            parts.push_back(":" + m_t[m_i++].text);
            // :NEW.column of a trigger
            if (peek().is(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::Quoted)) {
                parts.push_back(peek(1).text);
                m_i += 2;
            }
            return parts;
        }
        parts.push_back(identifier());
        while (accept("."))
            parts.push_back(identifier());
        return parts;
    }

    // Embedded SQL up to the ";" (or the ")" closing it): its text, the names in it and, for a
    // statement's SELECT, the INTO targets taken out.
    std::unique_ptr<SqlText> sqlText(bool statement)
    {
        auto q = std::make_unique<SqlText>();
        q->at = where();
        // Places recorded in refs and tableRefs are relative to this offset, so they index the
        // stored text directly.
        const size_t start = peek().offset;
        const bool select = peek().is("SELECT") || peek().is("WITH");
        int depth = 0;
        size_t intoFrom = 0, intoTo = 0;
        std::string previous;
        bool fromList = false;
        while (peek().kind != Token::End) {
            const Token &t = peek();
            // Both stops count only outside parentheses, and the stopping token is left for the
            // caller. A statement does not stop at ")", while a query that stands inside
            // parentheses ends there.
            if (depth == 0 && (t.is(";") || (!statement && t.is(")"))))
                break;
            if (t.is("("))
                ++depth;
            else if (t.is(")"))
                --depth;
            // Taken once and only at depth 0, so a subquery is never searched for it, and only for
            // SELECT or WITH, as the INTO of an INSERT names a table. An intoFrom of 0 can mean
            // "not found yet", because SELECT or WITH always comes before INTO.
            if (select && statement && depth == 0 && !intoFrom &&
                (t.is("INTO") || (t.is("BULK") && peek(1).is("COLLECT")))) {
                intoFrom = t.offset;
                q->bulk = bulkCollect();
                expect("INTO");
                do
                    q->into.push_back(dottedName());
                while (accept(","));
                intoTo = peek().offset;
                previous = "INTO";
                continue;
            }
            // Tracks whether names may be tables. In "FROM emp e, dept d WHERE" emp follows FROM
            // and dept follows a comma, so both are tables, while the aliases e and d follow a
            // name and go to refs. An opening parenthesis switches the flag off, so a column list
            // after a table's name is not read as more tables.
            if (t.is("FROM") || t.is("JOIN") || t.is("UPDATE") || t.is("USING") || (t.is("INTO") && !select))
                fromList = true;
            else if (t.is("WHERE") || t.is("SET") || t.is("ORDER") || t.is("GROUP") || t.is("VALUES") ||
                     t.is("ON") || t.is("(") || t.is("HAVING") || t.is("CONNECT") || t.is("START"))
                fromList = false;
            if (t.kind == Token::Bind) {
                SqlText::Ref ref{t.offset - start, t.length, {t.text}, true, nullptr, 0};
                ++m_i;
                if (peek().is(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::Quoted)) {
                    ref.parts.push_back(peek(1).text);
                    // The place has to cover the column as well: for :NEW.sal the length is 8, not
                    // the 4 of the bind alone.
                    ref.length = peek(1).offset + peek(1).length - t.offset;
                    m_i += 2;
                }
                q->refs.push_back(ref);
            } else if ((t.kind == Token::Word || t.kind == Token::Quoted) && previous != ".") {
                // A dotted name becomes one entry, so e.sal is a single ref with two parts. A ref
                // is only a candidate: SQL words that kReserved lacks, such as JOIN or NVL, get
                // one as well, so its presence does not show that a PL/SQL variable is meant.
                const size_t from = t.offset, nameToken = m_i;
                std::vector<std::string> parts{t.text};
                size_t end = t.offset + t.length;
                ++m_i;
                while (peek().is(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::Quoted)) {
                    parts.push_back(peek(1).text);
                    end = peek(1).offset + peek(1).length;
                    m_i += 2;
                }
                // name(i) may be a collection's element: kept as an expression, its inner names read on.
                std::shared_ptr<Expr> element;
                size_t elementEnd = 0;
                if (peek().is("(") && !kReserved.count(parts[0])) {
                    const size_t after = m_i;
                    try {
                        // A trial parse from the name on. nameExpression() throws on what only SQL
                        // allows, such as COUNT(*), and the ref then simply has no element. m_i
                        // goes back to the parenthesis in both cases, so names inside it get refs
                        // of their own.
                        m_i = nameToken;
                        element = nameExpression();
                        // The end of the last token the trial consumed. For tab(i).f the name's
                        // own length is 3 and the element's is 8.
                        elementEnd = m_t[m_i - 1].offset + m_t[m_i - 1].length;
                    } catch (const Failed &) {
                        element.reset();
                    }
                    m_i = after;
                }
                // A table's name and SQL's own words never stand for a PL/SQL value.
                if (fromList && (previous == "FROM" || previous == "JOIN" || previous == "UPDATE" ||
                                 previous == "INTO" || previous == "USING" || previous == ",")) {
                    // For hr.Emp, tables gets EMP, the last part as the lexer folded it, and
                    // tableRefs gets the whole name as written in the source, with its place.
                    q->tables.push_back(parts.back());
                    q->tableRefs.push_back({from - start, m_source.substr(from, end - from)});
                } else if (parts.size() > 1 || t.kind == Token::Quoted || !kReserved.count(parts[0]))
                    q->refs.push_back(
                        {from - start, end - from, parts, false, element, element ? elementEnd - from : 0});
                // Keywords pass through here too, which is how previous comes to be FROM or JOIN
                // when the table's name is read on the next turn.
                previous = parts.back();
                continue;
            } else {
                ++m_i;
            }
            previous = t.kind == Token::Word ? t.text : t.text;
        }
        const size_t end = peek().offset;
        std::string text = m_source.substr(start, end - start);
        if (intoFrom) {
            // The INTO list goes; the places after it move back.
            const size_t a = intoFrom - start, b = intoTo - start;
            // The INTO list is overwritten with as many blanks, so the text keeps its length and
            // the places recorded after the list still hold. In "SELECT a INTO b FROM t" the 7
            // characters from offset 9 become blanks and FROM stays at 16.
            text = text.substr(0, a) + std::string(b - a, ' ') + text.substr(b);
            std::vector<SqlText::Ref> kept;
            for (const SqlText::Ref &r : q->refs)
                if (r.offset < a || r.offset >= b)
                    kept.push_back(r);
            q->refs = kept;
        }
        // Trimming only at the end leaves all recorded places valid. Blanks at the front cannot
        // occur, as the text starts at a token.
        while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        q->text = text;
        // A cursor's or a loop's query is read with statement false and needs no INTO; only a
        // query that stands as a statement does.
        if (select && statement && q->into.empty())
            throw Failed{plsError(428, q->at, "an INTO clause is expected in this SELECT statement")};
        return q;
    }

    // --- expressions ----------------------------------------------------------------------------
    ExprPtr make(Expr::Kind kind, const Where &at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->at = at;
        return e;
    }
    // The callers pass the place where the left operand starts, so all nodes of a chain such as a
    // + b + c carry the position of a.
    ExprPtr binary(const std::string &op, ExprPtr a, ExprPtr b, const Where &at)
    {
        auto e = make(Expr::Binary, at);
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return settled(std::move(e));
    }
    // Notes the depth of a node whose operands are settled: a long chain of operators makes a deep
    // tree without nesting the parse, and the checks and the run walk it recursively.
    ExprPtr settled(ExprPtr e)
    {
        // Operands may be null, as the missing selector of a searched CASE is. The result is the
        // larger of the node's present depth and one more than its deepest operand, so a depth set
        // beforehand is never lowered; nameExpression() relies on that.
        for (const ExprPtr &a : e->args)
            if (a)
                e->depth = std::max(e->depth, a->depth + 1);
        if (e->elseExpr)
            e->depth = std::max(e->depth, e->elseExpr->depth + 1);
        // A chain of 2000 additions is read by the loop in additive() and never trips the Nesting
        // counter, so its tree is stopped here.
        if (e->depth > kMaxTreeDepth)
            throw Failed{plsError(123, e->at, "program too large (Diana nodes)")};
        return e;
    }

public:
    // Lets parseCondition() check that nothing follows the expression it has read.
    void end() { endOfText(); }

    // Loosest operator first: OR, AND, NOT, the relations, then + - ||, * /, and last signs and
    // **. Each rule calls the next tighter one for its operands, so a OR b AND c becomes OR with
    // the operands a and (b AND c). Parentheses and call arguments come back through here, which
    // is why the nesting is counted at this level.
    ExprPtr expression()
    {
        const Nesting nested(*this);
        const Where at = where();
        ExprPtr e = conjunction();
        while (accept("OR"))
            e = binary("OR", std::move(e), conjunction(), at);
        return e;
    }

private:
    ExprPtr conjunction()
    {
        const Where at = where();
        ExprPtr e = negation();
        while (accept("AND"))
            e = binary("AND", std::move(e), negation(), at);
        return e;
    }
    ExprPtr negation() { return settled(negationNode()); }
    ExprPtr negationNode()
    {
        const Where at = where();
        if (accept("NOT")) {
            // A row of NOTs recurses without passing through expression(), so it needs a count of
            // its own.
            const Nesting nested(*this);
            auto e = make(Expr::Unary, at);
            e->op = "NOT";
            e->args.push_back(negation());
            return e;
        }
        return relation();
    }
    // Relations do not chain. After one operator the rule returns, so in "a = b = c" the second =
    // is left over and the caller fails on it.
    ExprPtr relation() { return settled(relationNode()); }
    ExprPtr relationNode()
    {
        const Where at = where();
        ExprPtr e = additive();
        // The order of this list does not matter, because the lexer has already made "<=" a single
        // token that "<" does not match.
        static const char *ops[] = {"=", "<>", "!=", "~=", "^=", "<", ">", "<=", ">="};
        for (const char *op : ops)
            if (accept(op)) {
                // The other spellings of "not equal" are all stored as <>, so later code has one
                // operator to handle.
                const std::string name = op[0] == '!' || op[0] == '~' || op[0] == '^' ? "<>" : op;
                return binary(name, std::move(e), additive(), at);
            }
        if (accept("IS")) {
            auto r = make(Expr::IsNull, at);
            r->negated = accept("NOT");
            expect("NULL");
            r->args.push_back(std::move(e));
            return r;
        }
        // NOT is consumed only when one of the three words follows it, so one of the branches
        // below is bound to match and the negation cannot get lost.
        const bool negated =
            peek().is("NOT") && (peek(1).is("LIKE") || peek(1).is("BETWEEN") || peek(1).is("IN"));
        if (negated)
            ++m_i;
        if (accept("LIKE")) {
            auto r = make(Expr::Like, at);
            r->negated = negated;
            // The arguments are the value, the pattern and, only when ESCAPE was written, the
            // escape character.
            r->args.push_back(std::move(e));
            r->args.push_back(additive());
            if (accept("ESCAPE"))
                r->args.push_back(additive());
            return r;
        }
        if (accept("BETWEEN")) {
            auto r = make(Expr::Between, at);
            r->negated = negated;
            r->args.push_back(std::move(e));
            // The bounds are read by additive(), which leaves the AND between them alone. Reading
            // them with expression() would swallow it as a logical operator.
            r->args.push_back(additive());
            expect("AND");
            r->args.push_back(additive());
            return r;
        }
        if (accept("IN")) {
            auto r = make(Expr::In, at);
            r->negated = negated;
            r->args.push_back(std::move(e));
            expect("(");
            // The first argument is the value tested; the ones after it are the list.
            do
                r->args.push_back(expression());
            while (accept(","));
            expect(")");
            return r;
        }
        return e;
    }
    ExprPtr additive()
    {
        // || has the same rank as + and -, and the loop groups to the left, so 'a' || 1 + 2 is
        // read as ('a' || 1) + 2.
        const Where at = where();
        ExprPtr e = multiplicative();
        for (;;) {
            if (accept("+"))
                e = binary("+", std::move(e), multiplicative(), at);
            else if (accept("-"))
                e = binary("-", std::move(e), multiplicative(), at);
            else if (accept("||"))
                e = binary("||", std::move(e), multiplicative(), at);
            else
                return e;
        }
    }
    ExprPtr multiplicative()
    {
        const Where at = where();
        ExprPtr e = unary();
        for (;;) {
            if (accept("*"))
                e = binary("*", std::move(e), unary(), at);
            else if (accept("/"))
                e = binary("/", std::move(e), unary(), at);
            else
                return e;
        }
    }
    ExprPtr unary() { return settled(unaryNode()); }
    ExprPtr unaryNode()
    {
        const Where at = where();
        if (accept("-") || accept("+")) {
            const Nesting nested(*this);
            auto e = make(Expr::Unary, at);
            // Taken from the token just consumed, as either sign may have matched. A row of signs
            // recurses here directly, hence the Nesting above.
            e->op = m_t[m_i - 1].text;
            e->args.push_back(unary());
            return e;
        }
        ExprPtr e = primary();
        // ** binds tighter than a sign before it and takes a signed operand after it: -2 ** 2 is
        // read as -(2 ** 2), and 2 ** -1 is accepted. Since the right side is a unary() again, 2
        // ** 3 ** 2 groups to the right.
        if (accept("**")) {
            const Nesting nested(*this);
            return binary("**", std::move(e), unary(), at);
        }
        return e;
    }
    ExprPtr primary() { return settled(primaryNode()); }
    ExprPtr primaryNode()
    {
        const Where at = where();
        const Token &t = peek();
        if (t.kind == Token::Number) {
            ++m_i;
            auto e = make(Expr::Literal, at);
            e->value = Value::num(strtod(t.text.c_str(), nullptr));
            return e;
        }
        if (t.kind == Token::String) {
            ++m_i;
            auto e = make(Expr::Literal, at);
            e->value = Value::str(t.text);
            return e;
        }
        if (t.kind == Token::Bind) {
            ++m_i;
            auto e = make(Expr::Bind, at);
            e->name = t.text;
            // :NEW.column of a trigger
            if (peek().is(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::Quoted)) {
                e->parts.push_back(peek(1).text);
                m_i += 2;
            }
            return e;
        }
        // No value is set, so the literal keeps the default value of Expr, which stands for NULL
        // here.
        if (accept("NULL"))
            return make(Expr::Literal, at);
        // Looks for the string first, because DATE and TIMESTAMP are not in kReserved and may
        // begin something else. DATE '2024-01-31' becomes the call TO_DATE('2024-01-31',
        // 'YYYY-MM-DD').
        if ((t.is("DATE") || t.is("TIMESTAMP")) && peek(1).kind == Token::String) {
            // DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]': their conversions.
            const bool date = t.is("DATE");
            auto e = make(Expr::Call, at);
            e->parts = {date ? "TO_DATE" : "TO_TIMESTAMP"};
            for (const std::string &text :
                 {peek(1).text, std::string(date ? "YYYY-MM-DD" : "YYYY-MM-DD HH24:MI:SS.FF")}) {
                auto literal = make(Expr::Literal, at);
                literal->value = Value::str(text);
                // argNames always gets one entry for each argument; an empty one means the
                // argument is given by position.
                e->argNames.emplace_back();
                e->args.push_back(std::move(literal));
            }
            m_i += 2;
            return e;
        }
        if (t.is("CAST") && peek(1).is("(")) {
            // CAST(value AS type): the type's name is the call's, its limits the declared type's.
            m_i += 2;
            auto e = make(Expr::Call, at);
            e->parts = {"CAST"};
            e->argNames.emplace_back();
            e->args.push_back(expression());
            expect("AS");
            const TypeRef type = typeRef();
            e->name = type.named.empty() && type.anchor.empty() ? type.scalar.base : type.named;
            // The limit travels in value: CAST(x AS VARCHAR2(10)) gives the name VARCHAR2 and the
            // value 10.
            e->value = Value::num(type.scalar.length ? type.scalar.length : type.scalar.precision);
            expect(")");
            return e;
        }
        if (accept("TRUE") || accept("FALSE")) {
            auto e = make(Expr::Literal, at);
            e->value = Value::truth(m_t[m_i - 1].is("TRUE"));
            return e;
        }
        // Parentheses leave no node of their own; the grouping shows only in the shape of the
        // tree.
        if (accept("(")) {
            ExprPtr e = expression();
            expect(")");
            return e;
        }
        if (accept("CASE")) {
            auto e = make(Expr::Case, at);
            // The first place is the selector, or null for a searched CASE. It is filled in either
            // case so that the WHEN and THEN parts always stand in pairs from index 1: CASE x WHEN
            // 1 THEN 'a' END gives x, 1, 'a'.
            e->args.push_back(peek().is("WHEN") ? nullptr : expression());
            if (!peek().is("WHEN"))
                fail({"when"});
            while (accept("WHEN")) {
                e->args.push_back(expression());
                expect("THEN");
                e->args.push_back(expression());
            }
            if (accept("ELSE"))
                e->elseExpr = expression();
            // The expression closes with END alone, while the CASE statement needs END CASE.
            expect("END");
            return e;
        }
        if (t.is("SQL") && peek(1).is("%")) {
            // The attribute's index goes into args and a field after it into name, so
            // SQL%BULK_EXCEPTIONS(i).ERROR_INDEX has one argument and the name ERROR_INDEX.
            m_i += 2;
            auto e = make(Expr::Attribute, at);
            e->parts = {"SQL"};
            e->attr = identifier();
            // SQL%BULK_ROWCOUNT(i), SQL%BULK_EXCEPTIONS(i).ERROR_INDEX, SQL%BULK_EXCEPTIONS.COUNT
            if (accept("(")) {
                e->args.push_back(expression());
                expect(")");
            }
            if (accept("."))
                e->name = anyName();
            return e;
        }
        if (isName(t) || t.is("SQL"))
            return nameExpression();
        fail({"(", "-", "+", "case", "mod", "new", "not", "null", "<an identifier>",
              "<a double-quoted delimited-identifier>", "<a bind variable>", "<a number>",
              "<a single-quoted SQL string>"});
    }

    // name[.name...][(args)][%attribute]
    ExprPtr nameExpression()
    {
        // Takes the current token as a name without a test, so callers have to check it first.
        // After a dot reserved words are let in as well, which allows t.DELETE.
        const Where at = where();
        std::vector<std::string> parts{m_t[m_i++].text};
        while (peek().is(".") && (isName(peek(1)) || peek(1).kind == Token::Word)) {
            parts.push_back(peek(1).text);
            m_i += 2;
        }
        if (accept("%")) {
            auto e = make(Expr::Attribute, at);
            e->parts = parts;
            e->attr = identifier();
            return e;
        }
        // Without parentheses the node is a Name, even if it turns out to be a function called
        // without arguments. With them it is a Call, which also covers a collection element such
        // as t(i): the syntax is the same, so the tree does not tell the two apart.
        if (!peek().is("(")) {
            auto e = make(Expr::Name, at);
            e->parts = parts;
            return e;
        }
        ++m_i;
        auto e = make(Expr::Call, at);
        e->parts = parts;
        if (!accept(")")) {
            do {
                std::string name;
                // Two tokens are needed to see a named argument. For p(1, b => 2) argNames holds
                // an empty string and B, in step with args.
                if (isName(peek()) && peek(1).is("=>")) {
                    name = m_t[m_i].text;
                    m_i += 2;
                }
                e->argNames.push_back(name);
                e->args.push_back(expression());
            } while (accept(","));
            expect(")");
        }
        // t(i).field: the field of a table element; t(i).tab(j) an element of a field; .method() a
        // method of what stands before it.
        // t(i)(j): an element of an element.
        while ((peek().is(".") && (isName(peek(1)) || peek(1).kind == Token::Word)) || peek().is("(")) {
            // Each turn wraps what has been read so far, so the outermost node is the last step
            // written: t(i).f(j) is a Call of F whose base is the Call t(i).
            std::string name;
            if (peek().is(".")) {
                name = peek(1).text;
                m_i += 2;
            }
            if (!peek().is("(")) {
                // A field is a Name node with the record it is taken from as its only argument; a
                // plain variable is a Name without arguments.
                auto field = make(Expr::Name, at);
                field->parts = {name};
                field->args.push_back(std::move(e));
                e = settled(std::move(field));
                continue;
            }
            ++m_i;
            auto member = make(Expr::Call, at);
            // parts stays empty for t(i)(j), where the second index applies to the element itself.
            if (!name.empty())
                member->parts = {name};
            member->base = std::move(e);
            if (!accept(")")) {
                do {
                    member->argNames.emplace_back();
                    member->args.push_back(expression());
                } while (accept(","));
                expect(")");
            }
            // base is not among args, so settled() would not see it. Its depth is put in first,
            // and settled() can only raise it.
            member->depth = member->base->depth + 1;
            e = settled(std::move(member));
        }
        return e;
    }

    // Parses one statement or declaration. One that fails, when it is plain up to its ";" (no block,
    // branch or routine of its own), keeps its error and the parse goes on after that ";": the server's
    // parser lists each error it finds.
    // False when it failed and the parse went on.
    template <typename F> bool resumable(F parse)
    {
        const size_t start = m_i;
        try {
            parse();
            return true;
        } catch (const Failed &failed) {
            // Measured from where the statement began, not from where it failed, so a block opened
            // before the error is noticed too.
            const size_t end = plainEnd(start);
            // Thrown on in three cases: the size limit 123, which is no slip in a single
            // statement; no plain end; or a failure noticed when the parse had already passed that
            // ";", so that going back would read tokens twice.
            if (failed.error.number == 123 || end == kNoEnd || m_i > end)
                throw;
            m_errors.push_back(failed.error);
            m_i = end + 1;
            return false;
        }
    }
    static constexpr size_t kNoEnd = static_cast<size_t>(-1);
    // The index of the ";" that ends the plain statement or declaration at start; kNoEnd when a word
    // that opens or closes a block or branch comes first, or none does.
    size_t plainEnd(size_t start) const
    {
        // Any of these words before the ";" means that the skip could land inside a block or a
        // branch. The test is a coarse one: an error in "EXIT WHEN x + ;" is not resumed, because
        // the statement contains WHEN.
        static const std::set<std::string> structural = {"BEGIN", "END",       "IF",        "LOOP",    "THEN",
                                                         "ELSE",  "ELSIF",     "EXCEPTION", "DECLARE", "WHEN",
                                                         "CASE",  "PROCEDURE", "FUNCTION",  "<<"};
        for (size_t j = start; j < m_t.size() && m_t[j].kind != Token::End; ++j) {
            if (m_t[j].is(";"))
                return j;
            if ((m_t[j].kind == Token::Word || m_t[j].kind == Token::Symbol) && structural.count(m_t[j].text))
                return kNoEnd;
        }
        return kNoEnd;
    }

    const std::string &m_source;
    std::vector<Token> m_t;
    std::vector<CompileError> m_errors;
    // Index of the next unread token. A rule that wants to know which of several keywords it
    // accepted looks at m_i - 1.
    size_t m_i = 0;
    int m_depth = 0;
};

template <typename F> Parsed run(const std::string &source, F f, const std::string &unit = {})
{
    Parsed p;
    // Declared outside the try block so that the errors kept before a throw can still be read
    // after it.
    std::optional<Parser> parser;
    try {
        parser.emplace(source, unit);
        p.unit = f(*parser);
    } catch (const Failed &failed) {
        p.unit = nullptr;
        p.errors.push_back(failed.error);
    }
    // The kept errors go in front of the one that ended the parse, as they were met earlier in the
    // source. Any of them voids the unit, even when the parse reached the end and built a tree.
    if (parser && !parser->resumedErrors().empty()) {
        p.unit = nullptr;
        p.errors.insert(p.errors.begin(), parser->resumedErrors().begin(), parser->resumedErrors().end());
    }
    return p;
}

} // namespace

Parsed parseUnit(const std::string &source)
{
    return run(source, [](Parser &p) { return p.unit(); });
}

// Parses the text of an anonymous block, with or without labels before it. As with parseUnit(),
// the unit is null whenever errors is not empty.
Parsed parseBlock(const std::string &text)
{
    return run(text, [](Parser &p) { return p.block(false); });
}

// The name goes to the Parser constructor, which hands it to conditional compilation; the grammar
// itself does not use it.
Parsed parseTrigger(const std::string &text, bool compound, const std::string &name)
{
    return run(
        text, [compound](Parser &p) { return p.block(compound); }, name);
}

// Reads a single expression that has to fill the whole text, so "a > 1 b" fails at b. On failure
// it returns null and writes the error through the pointer, which must not be null; on success the
// pointer is left alone. No statement is parsed here, so there are no kept errors to collect.
std::shared_ptr<Expr> parseCondition(const std::string &text, CompileError *error)
{
    try {
        Parser parser(text);
        std::shared_ptr<Expr> e = parser.expression();
        parser.end();
        return e;
    } catch (const Failed &failed) {
        *error = failed.error;
        return nullptr;
    }
}

} // namespace plsql
