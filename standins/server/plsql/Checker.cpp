#include "standins/server/plsql/Checker.h"

#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/Supplied.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace plsql {

namespace {

// A call's arguments fit a parameter list: no more than it has, names it has, every parameter without
// a default given.
bool fits(const Routine &r, const Expr *call)
{
    const size_t count = call && call->kind == Expr::Call ? call->args.size() : 0;
    if (count > r.params.size())
        return false;
    std::set<std::string> given;
    for (size_t i = 0; i < count; ++i) {
        const std::string &name = call->argNames[i];
        if (name.empty()) {
            given.insert(r.params[i].name);
            continue;
        }
        if (std::none_of(r.params.begin(), r.params.end(), [&](const Param &p) { return p.name == name; }))
            return false;
        given.insert(name);
    }
    return std::all_of(r.params.begin(), r.params.end(),
                       [&](const Param &p) { return p.defaultValue || given.count(p.name); });
}

// Names PL/SQL itself answers, beside the session values (isSessionValue).
const std::set<std::string> kOwnNames = {"SQLCODE",   "SQLERRM",  "RAISE_APPLICATION_ERROR",
                                         "INSERTING", "UPDATING", "DELETING"};
bool isBuiltinName(const std::string &name)
{
    return kOwnNames.count(name) || isSessionValue(name);
}
const std::set<std::string> kBuiltinPackages = {"DBMS_OUTPUT",   "DBMS_LOCK",    "DBMS_MVIEW", "DBMS_STATS",
                                                "DBMS_METADATA", "DBMS_JAVA",    "XDB",        "DBMS_DEBUG",
                                                "SYS",           "DBMS_UTILITY", "DBMS_SQL"};
// Functions the engine runs itself in PL/SQL (beside those it hands to SQL: isSqlFunction).
const std::set<std::string> kNativeFunctions = {"CAST",
                                                "REGEXP_LIKE",
                                                "REGEXP_SUBSTR",
                                                "REGEXP_INSTR",
                                                "REGEXP_REPLACE",
                                                "REGEXP_COUNT",
                                                "RAWTOHEX",
                                                "HEXTORAW",
                                                "BITAND",
                                                "ACOS",
                                                "ASIN",
                                                "ATAN",
                                                "ATAN2",
                                                "COS",
                                                "SIN",
                                                "TAN",
                                                "COSH",
                                                "SINH",
                                                "TANH",
                                                "SYS_GUID",
                                                "SYS_EXTRACT_UTC",
                                                "XMLTYPE",
                                                "HTTPURITYPE",
                                                "TO_BLOB",
                                                "BFILENAME",
                                                "CONVERT",
                                                "NLS_CHARSET_ID",
                                                "NLS_CHARSET_NAME"};

class Checker
{
public:
    Checker(Host &host, bool checkTables) : m_host(host), m_checkTables(checkTables) {}

    std::vector<CompileError> errors;

    void unit(const Unit &u)
    {
        switch (u.kind) {
        case Unit::AnonymousBlock:
        case Unit::Trigger:
            push();
            if (u.block) {
                block(*u.block);
            } else {
                items(u.items);
                for (const TimingPoint &p : u.points)
                    block(*p.block);
            }
            pop();
            break;
        case Unit::Procedure:
        case Unit::Function:
            push();
            declareRoutine(*u.routine);
            routine(*u.routine);
            pop();
            break;
        case Unit::Package:
            m_package = u.name;
            push();
            items(u.items);
            pop();
            break;
        case Unit::PackageBody: {
            m_package = u.name;
            const StoredUnit spec = m_host.storedUnit(m_host.currentSchema(), u.name, "PACKAGE");
            if (spec.name.empty() || !spec.unit) {
                errors.push_back(plsError(304, u.at, u.name));
                return;
            }
            push();
            items(spec.unit->items);
            items(u.items);
            if (u.block)
                block(*u.block);
            pop();
            for (const Decl &d : spec.unit->items)
                if (d.kind == Decl::Subprogram && !defines(u.items, *d.routine))
                    errors.push_back(plsError(323, u.at, d.name));
            break;
        }
        case Unit::ObjectType:
            for (const Param &a : u.attributes)
                type(a.type);
            break;
        case Unit::CollectionType:
            push();
            items(u.items);
            pop();
            break;
        case Unit::TypeBody: {
            // The methods see their type's attributes and, members and constructors, SELF.
            const StoredUnit typeUnit = m_host.storedUnit(m_host.currentSchema(), u.name, "TYPE");
            push();
            if (typeUnit.unit)
                for (const Param &a : typeUnit.unit->attributes)
                    top().values.insert(a.name);
            top().values.insert("SELF");
            top().objects["SELF"] = u.name;
            // A constructor is called through its type's name, with the attribute constructor.
            for (const Decl &d : u.items)
                if (d.routine->form != Routine::Constructor)
                    declareRoutine(*d.routine);
            for (const Decl &d : u.items)
                routine(*d.routine);
            pop();
            break;
        }
        }
    }

private:
    struct Names
    {
        std::set<std::string> values; // variables, constants, parameters, cursors, exceptions
        std::set<std::string> types;
        std::map<std::string, std::vector<const Routine *>> routines;
        std::set<std::string> tables;               // records of a table's or cursor's row
        std::map<std::string, std::string> objects; // variables of a schema's object type: the type
    };

    void push() { m_scopes.emplace_back(); }
    void pop() { m_scopes.pop_back(); }
    Names &top() { return m_scopes.back(); }

    static bool defines(const std::vector<Decl> &items, const Routine &declared)
    {
        for (const Decl &d : items)
            if (d.kind == Decl::Subprogram && d.name == declared.name && d.routine->block &&
                d.routine->params.size() == declared.params.size())
                return true;
        return false;
    }

    void declareRoutine(const Routine &r) { top().routines[r.name].push_back(&r); }

    void routine(const Routine &r)
    {
        push();
        for (const Param &p : r.params) {
            type(p.type);
            if (p.defaultValue)
                expression(*p.defaultValue);
            top().values.insert(p.name);
            noteObject(p.name, p.type);
        }
        if (r.function)
            type(r.returns);
        if (r.pipelined && r.returns.named.empty())
            errors.push_back({r.returns.at.line, r.returns.at.column,
                              "PLS-00630: pipelined functions must have a supported collection return type",
                              630});
        // A routine's labels are its own.
        const bool pipelined = m_pipelined;
        std::vector<std::set<std::string>> labels;
        m_pipelined = r.pipelined;
        labels.swap(m_labels);
        if (r.block)
            block(*r.block);
        m_labels.swap(labels);
        m_pipelined = pipelined;
        pop();
    }

    void items(const std::vector<Decl> &decls)
    {
        for (const Decl &d : decls)
            declaration(d);
    }

    void block(const Block &b)
    {
        push();
        items(b.decls);
        statements(b.body);
        for (const Handler &h : b.handlers) {
            for (const std::string &name : h.exceptions)
                if (name != "OTHERS" && !predefinedException(name) && !known(name))
                    errors.push_back(plsError(201, b.at, name));
            statements(h.body);
        }
        pop();
    }

    void declaration(const Decl &d)
    {
        const size_t before = errors.size();
        switch (d.kind) {
        case Decl::Variable:
            type(d.type);
            objectVariable(d.type);
            if (d.init)
                expression(*d.init);
            top().values.insert(d.name);
            noteObject(d.name, d.type);
            break;
        case Decl::Exception:
        case Decl::Pragma:
            top().values.insert(d.kind == Decl::Pragma ? d.pragmaName : d.name);
            break;
        case Decl::Cursor:
            push();
            for (const Param &p : d.params) {
                type(p.type);
                top().values.insert(p.name);
            }
            sql(*d.query);
            pop();
            top().values.insert(d.name);
            break;
        case Decl::RecordType:
            for (const Param &f : d.params)
                type(f.type);
            top().types.insert(d.name);
            break;
        case Decl::TableType:
        case Decl::Subtype:
            type(d.type);
            top().types.insert(d.name);
            break;
        case Decl::RefCursorType:
            if (!d.type.anchor.empty() || !d.type.named.empty())
                type(d.type);
            top().types.insert(d.name);
            break;
        case Decl::Subprogram:
            declareRoutine(*d.routine);
            routine(*d.routine);
            break;
        }
        if (errors.size() > before && d.kind != Decl::Subprogram)
            errors.push_back({d.at.line, d.at.column, "PL/SQL: Item ignored", 0});
    }

    bool known(const std::string &name) const
    {
        for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s)
            if (s->values.count(name) || s->routines.count(name) || s->types.count(name))
                return true;
        return false;
    }

    bool storedName(const std::string &name)
    {
        return !m_host.storedKinds(m_host.currentSchema(), name).empty() ||
               !m_host.tableColumns(m_host.currentSchema(), name).empty();
    }

    void type(const TypeRef &t)
    {
        if (!t.anchor.empty()) {
            const std::string &first = t.anchor[0];
            if (t.anchor.size() == 1 && known(first))
                return;
            if (!m_host
                     .tableColumns(t.anchor.size() > 2 ? first : m_host.currentSchema(),
                                   t.anchor[t.anchor.size() > 2 ? 1 : 0])
                     .empty() ||
                (t.anchor.size() >= 2 && known(first)) || (t.anchor.size() >= 2 && storedName(first)))
                return;
            std::string name;
            for (const std::string &p : t.anchor)
                name += (name.empty() ? "" : ".") + p;
            errors.push_back(plsError(201, t.at, name));
            return;
        }
        if (!t.qualifier.empty()) {
            qualifiedType(t);
            return;
        }
        if (t.named.empty() || known(t.named) || builtinPackageType(t.named) || t.named == "SYS_REFCURSOR")
            return;
        if (!m_host.storedKinds(m_host.currentSchema(), t.named).empty())
            return; // a schema-level type
        errors.push_back(plsError(201, t.at, t.named));
    }

    // PACKAGE.TYPE (a type its spec declares) or SCHEMA.TYPE.
    void qualifiedType(const TypeRef &t)
    {
        const std::string written = t.qualifier + "." + t.named;
        if ((t.qualifier == m_package && known(t.named)) || builtinPackageType(written))
            return;
        const std::vector<std::string> kinds = m_host.storedKinds(m_host.currentSchema(), t.qualifier);
        if (std::find(kinds.begin(), kinds.end(), "PACKAGE") != kinds.end()) {
            const StoredUnit spec = m_host.storedUnit(m_host.currentSchema(), t.qualifier, "PACKAGE");
            if (!spec.valid || !spec.unit) {
                errors.push_back(plsError(905, t.at, m_host.currentSchema() + "." + t.qualifier));
                return;
            }
            for (const Decl &d : spec.unit->items)
                if (d.name == t.named && (d.kind == Decl::RecordType || d.kind == Decl::TableType ||
                                          d.kind == Decl::Subtype || d.kind == Decl::RefCursorType))
                    return;
            errors.push_back(
                {t.at.line, t.at.column, "PLS-00302: component '" + t.named + "' must be declared", 302});
            return;
        }
        if (kinds.empty() && !m_host.storedKinds(t.qualifier, t.named).empty())
            return; // SCHEMA.TYPE
        errors.push_back(plsError(201, t.at, written));
    }

    // A variable of a schema-level collection type is not run here (a parameter of one is kept for its
    // callers, and fails when called); object types are.
    void objectVariable(const TypeRef &t)
    {
        if (t.anchor.empty() && !t.named.empty() && !known(t.named) && !builtinPackageType(t.named)) {
            const std::vector<std::string> kinds = m_host.storedKinds(m_host.currentSchema(), t.named);
            if (std::find(kinds.begin(), kinds.end(), "TYPE") != kinds.end() && !objectType(t.named) &&
                !collectionType(t.named))
                errors.push_back(plsError(999, t.at));
        }
    }

    bool collectionType(const std::string &name)
    {
        const StoredUnit u = m_host.storedUnit(m_host.currentSchema(), name, "TYPE");
        return u.unit && u.unit->kind == Unit::CollectionType;
    }

    bool objectType(const std::string &name)
    {
        const StoredUnit u = m_host.storedUnit(m_host.currentSchema(), name, "TYPE");
        return u.unit && u.unit->kind == Unit::ObjectType;
    }

    void noteObject(const std::string &name, const TypeRef &t)
    {
        if (t.anchor.empty() && !t.named.empty() && !known(t.named) &&
            (objectType(t.named) || t.named == "XMLTYPE" || t.named == "HTTPURITYPE"))
            top().objects[name] = t.named;
    }

    // The object type of the variable a name reads (the innermost one of that name); null for none.
    const std::string *objectOf(const std::string &name) const
    {
        for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s)
            if (s->values.count(name)) {
                auto it = s->objects.find(name);
                return it == s->objects.end() ? nullptr : &it->second;
            }
        return nullptr;
    }

    // An attribute or a method of an object type, or PLS-00302.
    void component(const std::string &type, const Expr &e)
    {
        static const std::set<std::string> xmlMethods = {"EXTRACT",    "EXTRACTVALUE", "EXISTSNODE",
                                                         "GETCLOBVAL", "GETSTRINGVAL", "GETNUMBERVAL",
                                                         "TRANSFORM"};
        static const std::set<std::string> uriMethods = {"GETURL", "GETCLOB", "GETBLOB", "GETXML"};
        if (type == "XMLTYPE" || type == "HTTPURITYPE") {
            if (!(type == "XMLTYPE" ? xmlMethods : uriMethods).count(e.parts[1]))
                errors.push_back({e.at.line, e.at.column,
                                  "PLS-00302: component '" + e.parts[1] + "' must be declared", 302});
            return;
        }
        const StoredUnit u = m_host.storedUnit(m_host.currentSchema(), type, "TYPE");
        if (!u.unit)
            return;
        const std::string &name = e.parts[1];
        const bool found = std::any_of(u.unit->attributes.begin(), u.unit->attributes.end(),
                                       [&](const Param &a) { return a.name == name; }) ||
                           std::any_of(u.unit->items.begin(), u.unit->items.end(),
                                       [&](const Decl &d) { return d.name == name; });
        if (!found)
            errors.push_back(
                {e.at.line, e.at.column, "PLS-00302: component '" + name + "' must be declared", 302});
    }

    void statements(const std::vector<StmtPtr> &list)
    {
        // A GOTO goes to a label of its own statement list or of one around it.
        m_labels.emplace_back();
        for (const StmtPtr &s : list)
            if (!s->label.empty())
                m_labels.back().insert(s->label);
        for (const StmtPtr &s : list)
            statement(*s);
        m_labels.pop_back();
    }

    bool labelled(const std::string &name) const
    {
        return std::any_of(m_labels.begin(), m_labels.end(),
                           [&](const std::set<std::string> &l) { return l.count(name) > 0; });
    }

    void statement(const Stmt &s)
    {
        const size_t before = errors.size();
        const auto check = [&](const ExprPtr &e) {
            if (e)
                expression(*e);
        };
        switch (s.kind) {
        case Stmt::Assign:
            if (s.target->kind != Expr::Bind)
                expression(*s.target);
            check(s.value);
            break;
        case Stmt::Call:
            if (s.call->base)
                expression(*s.call);
            else
                call(*s.call, false);
            break;
        case Stmt::ForRange:
        case Stmt::ForCursor:
            for (const ExprPtr &e : s.conds)
                check(e);
            for (const ExprPtr &e : s.args)
                check(e);
            if (s.sql)
                sql(*s.sql);
            if (!s.name.empty() && !known(s.name))
                errors.push_back(plsError(201, s.at, s.name));
            push();
            top().values.insert(s.var);
            statements(s.body);
            pop();
            break;
        case Stmt::Sql:
            sql(*s.sql);
            break;
        case Stmt::Goto:
            if (!labelled(s.name))
                errors.push_back({s.at.line, s.at.column,
                                  "PLS-00375: illegal GOTO statement; this label cannot be branched to",
                                  375});
            break;
        case Stmt::PipeRow:
            if (!m_pipelined)
                errors.push_back({s.at.line, s.at.column,
                                  "PLS-00629: PIPE statement cannot be used in non-pipelined functions",
                                  629});
            break;
        case Stmt::ForAll:
            for (const ExprPtr &e : s.conds)
                check(e);
            if (!s.name.empty() && !known(s.name))
                errors.push_back(plsError(201, s.at, s.name));
            push();
            top().values.insert(s.var);
            if (s.sql)
                sql(*s.sql);
            else
                statements(s.body);
            pop();
            break;
        case Stmt::Execute:
            for (const ExprPtr &e : s.args)
                check(e);
            for (const std::vector<std::string> &t : s.targets)
                if (!t.empty() && !known(t[0]))
                    errors.push_back(plsError(201, s.at, t[0]));
            break;
        case Stmt::Open:
        case Stmt::Fetch:
        case Stmt::Close:
            if (!known(s.name))
                errors.push_back(plsError(201, s.at, s.name));
            for (const ExprPtr &e : s.args)
                check(e);
            if (s.sql)
                sql(*s.sql);
            for (const std::vector<std::string> &t : s.targets)
                if (!t.empty() && t[0][0] != ':' && !known(t[0]))
                    errors.push_back(plsError(201, s.at, t[0]));
            break;
        case Stmt::Raise:
            if (!s.name.empty() && !predefinedException(s.name) && !known(s.name) &&
                s.name.find('.') == std::string::npos)
                errors.push_back(plsError(201, s.at, s.name));
            break;
        case Stmt::Nested:
            block(*s.block);
            break;
        default:
            break;
        }
        if (s.kind != Stmt::ForRange && s.kind != Stmt::ForCursor && s.kind != Stmt::Nested &&
            s.kind != Stmt::ForAll) {
            for (const ExprPtr &e : s.conds)
                check(e);
            check(s.selector);
            if (s.kind != Stmt::Assign)
                check(s.value);
            for (const auto &branch : s.branches)
                statements(branch);
            statements(s.elseBody);
            statements(s.body);
        }
        if (errors.size() > before && s.kind != Stmt::If && s.kind != Stmt::Loop && s.kind != Stmt::While &&
            s.kind != Stmt::Nested && s.kind != Stmt::ForRange && s.kind != Stmt::ForCursor &&
            s.kind != Stmt::CaseStmt)
            errors.push_back(
                {s.at.line, s.at.column,
                 s.kind == Stmt::Sql ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored", 0});
    }

    // Embedded SQL: its PL/SQL names are looked up at run time; the INTO targets must be declared and
    // its tables must exist.
    void sql(const SqlText &q)
    {
        for (const std::vector<std::string> &target : q.into)
            if (target[0][0] != ':' && !known(target[0]))
                errors.push_back(plsError(201, q.at, target[0]));
        // A block runs its SQL with the session's privileges; a stored unit with its owner's, and its
        // owner's own tables are looked up when it runs.
        const size_t verbEnd = q.text.find_first_of(" \t\r\n(");
        std::string verb = q.text.substr(0, verbEnd);
        std::transform(verb.begin(), verb.end(), verb.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        const bool changes = verb == "INSERT" || verb == "UPDATE" || verb == "DELETE" || verb == "MERGE";
        for (size_t i = 0; i < q.tableRefs.size(); ++i) {
            const SqlText::TableRef &table = q.tableRefs[i];
            int refused = 0;
            if (m_checkTables)
                refused = m_host.namesTable(table.written) ? 0 : 942;
            else if (table.written.find('.') == std::string::npos)
                continue;
            if (!refused)
                refused = m_host.tableRefusal(table.written, changes && i == 0 ? verb : "SELECT",
                                              changes && i == 0, !m_checkTables);
            if (!refused)
                continue;
            const Where at = placeIn(q, table.offset);
            errors.push_back({at.line, at.column,
                              refused == 942 ? "PL/SQL: ORA-00942: table or view does not exist"
                                             : "PL/SQL: ORA-01031: insufficient privileges",
                              refused, q.at.line, q.at.column});
            break;
        }
    }

    static Where placeIn(const SqlText &q, size_t offset)
    {
        const std::string before = q.text.substr(0, offset);
        const size_t newline = before.rfind('\n');
        if (newline == std::string::npos)
            return {q.at.line, q.at.column + static_cast<int>(offset)};
        return {q.at.line + static_cast<int>(std::count(before.begin(), before.end(), '\n')),
                static_cast<int>(offset - newline)};
    }

    void call(const Expr &e, bool function)
    {
        for (const ExprPtr &a : e.args)
            expression(*a);
        const std::string name = joined(e.parts);
        if (e.parts.size() == 1) {
            for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s) {
                auto it = s->routines.find(name);
                if (it != s->routines.end()) {
                    if (std::none_of(it->second.begin(), it->second.end(), [&](const Routine *r) {
                            return fits(*r, &e) && r->function == function;
                        }))
                        errors.push_back(plsError(306, e.at, name));
                    return;
                }
                if (s->values.count(name) || s->types.count(name))
                    return; // a table element or a cursor; a collection type's constructor
            }
            if (isBuiltinName(name) || isSqlFunction(name) || kNativeFunctions.count(name))
                return;
            if (collectionType(name))
                return; // its constructor takes any number of elements
            if (const StoredUnit type = m_host.storedUnit(m_host.currentSchema(), name, "TYPE");
                type.unit && type.unit->kind == Unit::ObjectType) {
                // The attribute constructor takes one argument per attribute, the type's own theirs.
                const size_t count = e.kind == Expr::Call ? e.args.size() : 0;
                if (count != type.unit->attributes.size() &&
                    std::none_of(type.unit->items.begin(), type.unit->items.end(), [&](const Decl &d) {
                        return d.routine->form == Routine::Constructor && fits(*d.routine, &e);
                    }))
                    errors.push_back(plsError(306, e.at, name));
                return;
            }
            StoredUnit u;
            for (const char *kind : {"PROCEDURE", "FUNCTION"})
                if (u.name.empty())
                    u = m_host.storedUnit(m_host.currentSchema(), name, kind);
            if (!u.name.empty()) {
                if (u.unit && u.valid && !fits(*u.unit->routine, &e))
                    errors.push_back(plsError(306, e.at, name));
                else if (!u.valid)
                    errors.push_back(plsError(905, e.at, m_host.currentSchema() + "." + name));
                return;
            }
            errors.push_back(plsError(201, e.at, name));
            return;
        }
        qualified(e);
    }

    // PACKAGE.MEMBER, SCHEMA.UNIT, RECORD.FIELD, TABLE.METHOD, SEQUENCE.NEXTVAL.
    void qualified(const Expr &e)
    {
        const std::string &first = e.parts[0];
        if (const std::string *type = objectOf(first)) {
            component(*type, e);
            return;
        }
        if (!known(first) && first != m_package && isSuppliedPackage(first)) {
            if (e.parts.size() != 2 || !suppliedMember(first, e.parts[1]))
                errors.push_back({e.at.line, e.at.column,
                                  "PLS-00302: component '" + e.parts[1] + "' must be declared", 302});
            return;
        }
        if (known(first) || kBuiltinPackages.count(first) || first == m_package)
            return;
        if ((first == "XMLTYPE" && e.parts.size() == 2 && e.parts[1] == "CREATEXML") ||
            (first == "HTTPURITYPE" && e.parts.size() == 2 && e.parts[1] == "CREATEURI"))
            return;
        if ((e.parts.size() == 2 || e.parts.size() == 3) &&
            (e.parts.back() == "NEXTVAL" || e.parts.back() == "CURRVAL"))
            return;
        const std::vector<std::string> kinds = m_host.storedKinds(m_host.currentSchema(), first);
        if (std::find(kinds.begin(), kinds.end(), "PACKAGE") != kinds.end()) {
            const StoredUnit spec = m_host.storedUnit(m_host.currentSchema(), first, "PACKAGE");
            if (!spec.valid || !spec.unit) {
                errors.push_back(plsError(905, e.at, m_host.currentSchema() + "." + first));
                return;
            }
            bool found = false;
            for (const Decl &d : spec.unit->items)
                found = found || d.name == e.parts[1];
            if (!found)
                errors.push_back({e.at.line, e.at.column,
                                  "PLS-00302: component '" + e.parts[1] + "' must be declared", 302});
            return;
        }
        if (std::find(kinds.begin(), kinds.end(), "TYPE") != kinds.end() && objectType(first))
            component(first, e); // TYPE.STATIC_METHOD
        if (!kinds.empty())
            return;
        // A schema's unit: SCHEMA.NAME
        if (!m_host.storedKinds(first, e.parts[1]).empty())
            return;
        errors.push_back(plsError(201, e.at, joined(e.parts)));
    }

    static std::string joined(const std::vector<std::string> &parts)
    {
        std::string s;
        for (const std::string &p : parts)
            s += (s.empty() ? "" : ".") + p;
        return s;
    }

    void expression(const Expr &e)
    {
        switch (e.kind) {
        case Expr::Name:
            if (!e.args.empty()) {
                expression(*e.args[0]);
                return;
            }
            if (e.parts.size() == 1) {
                if (known(e.parts[0]) || isBuiltinName(e.parts[0]))
                    return;
                call(e, true);
                return;
            }
            qualified(e);
            return;
        case Expr::Call:
            if (e.base) {
                // A member of what its base reads: the base's names are checked, the member when it runs.
                expression(*e.base);
                for (const ExprPtr &a : e.args)
                    expression(*a);
                return;
            }
            call(e, true);
            return;
        case Expr::Attribute:
            if (e.parts[0] != "SQL" && !known(e.parts[0]))
                errors.push_back(plsError(201, e.at, e.parts[0]));
            return;
        default:
            for (const ExprPtr &a : e.args)
                if (a)
                    expression(*a);
            if (e.elseExpr)
                expression(*e.elseExpr);
        }
    }

    Host &m_host;
    bool m_checkTables = false;
    bool m_pipelined = false;
    std::vector<std::set<std::string>> m_labels;
    std::vector<Names> m_scopes;
    std::string m_package;
};

} // namespace

std::vector<CompileError> checkUnit(const Unit &unit, Host &host, bool checkTables)
{
    Checker c(host, checkTables);
    c.unit(unit);
    std::stable_sort(c.errors.begin(), c.errors.end(), [](const CompileError &a, const CompileError &b) {
        const int aLine = a.sortLine ? a.sortLine : a.line, bLine = b.sortLine ? b.sortLine : b.line;
        const int aColumn = a.sortLine ? a.sortColumn : a.column,
                  bColumn = b.sortLine ? b.sortColumn : b.column;
        if (aLine != bLine || aColumn != bColumn)
            return aLine != bLine ? aLine < bLine : aColumn < bColumn;
        if ((a.sortLine != 0) != (b.sortLine != 0))
            return a.sortLine != 0;
        // At one place the server lists "Statement ignored" before the error that caused it.
        return a.number == 0 && b.number != 0;
    });
    return c.errors;
}

std::vector<CompileError> compileUnit(const std::string &source, Host &host, std::shared_ptr<Unit> *unit,
                                      bool checkTables)
{
    Parsed parsed = parseUnit(source);
    if (!parsed.errors.empty())
        return parsed.errors;
    if (unit)
        *unit = parsed.unit;
    return checkUnit(*parsed.unit, host, checkTables);
}

} // namespace plsql
