/*
 * Finds which objects a database object uses and which use it, from the dictionary of Oracle,
 * PostgreSQL or SQL Server. DependencyWithAdmObject turns a model object into a root node;
 * fetchUsingList and fetchUsedByList build the statement for the connection's server type, run it
 * and make a child node of each row. Children share the connection and can be fetched in turn, so
 * the tree grows one level per call. Oracle is asked by owner, name and type, the other two by
 * object id. The aliases in the SQL texts, the code tables and childOfRow have to agree.
 */
#include "mainwindow/Dependency.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmUser.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/NullValue.h"

#include <utility>

namespace {

// The two Oracle texts mirror each other: this one filters on the dependent object and returns the
// REFERENCED_ columns, the next does the reverse. %2 to %4 come in as finished literals, so no
// quotes stand here.
const char *const kOracleUsing =
    "SELECT REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE FROM SYS.%1 WHERE OWNER = %2 AND NAME "
    "= %3 AND TYPE = %4";
const char *const kOracleUsedBy =
    "SELECT OWNER, NAME, TYPE FROM SYS.%1 WHERE REFERENCED_OWNER = %2 AND REFERENCED_NAME = %3 AND "
    "REFERENCED_TYPE = %4";
// PostgreSQL records what a view uses under its rewrite rule, not under the view. The subquery
// therefore finds the rules whose ev_class is the object, and the outer query lists what those
// rules refer to; %5 drops the object itself. The joins try one catalog after another on refobjid,
// and COALESCE takes the name from the one that matched. %1 and %4 stand directly before the next
// word, so their fragments must end in a space or be empty.
const char *const kPostgreSQLUsing =
    "SELECT DISTINCT CASE WHEN cl.relkind IS NOT NULL THEN cl.relkind WHEN nsp.oid > 0 THEN 'n' WHEN "
    "lan.oid > 0 THEN 'l' WHEN typ.oid > 0 THEN 'T' WHEN pro.oid > 0 THEN 'p' %1ELSE ' ' END AS "
    "objtype, COALESCE(cl.relname, lan.lanname, nsp.nspname, typ.typname, pro.proname%2) AS depname, "
    "(SELECT nspname FROM pg_namespace WHERE oid = COALESCE(cl.relnamespace, typ.typnamespace, "
    "pro.pronamespace%3)) AS depnamespace, d.deptype, d.refobjid FROM pg_depend d LEFT JOIN pg_class "
    "cl ON cl.oid = d.refobjid LEFT JOIN pg_attribute att ON att.attrelid = d.refobjid AND "
    "att.attnum = d.refobjsubid LEFT JOIN pg_language lan ON lan.oid = d.refobjid LEFT JOIN "
    "pg_namespace nsp ON nsp.oid = d.refobjid LEFT JOIN pg_type typ ON typ.oid = d.refobjid LEFT "
    "JOIN pg_proc pro on pro.oid = d.refobjid %4WHERE d.refobjid <> %5::OID AND d.objid IN (SELECT "
    "DISTINCT objid FROM pg_depend d INNER JOIN pg_rewrite r ON r.oid = d.objid WHERE d.refobjid = "
    "%6:: OID AND r.ev_class = %7:: OID );";
// A dependent rewrite rule is replaced by its relation here: COALESCE(r.ev_class, d.objid) returns
// the view's oid rather than the rule's, so the child can be fetched by it. The last condition
// drops the object's own rule, and column defaults (pg_attrdef) are left out. A constraint gives
// its contype as the code, so 'p' is a primary key and functions need another letter, 'o'.
const char *const kPostgreSQLUsedBy =
    "SELECT DISTINCT CASE WHEN cl.relkind IS NOT NULL THEN cl.relkind WHEN rcl.oid >0 THEN 'v' WHEN "
    "con.oid >0 THEN con.contype WHEN tg.oid >0 THEN 'g' WHEN typ.oid >0 THEN 'T' WHEN pro.oid >0 "
    "THEN 'o' WHEN opc.oid >0 THEN 'l' WHEN opr.oid >0 THEN 'e' WHEN conv.oid >0 THEN 'n' WHEN "
    "cas.oid >0 THEN 'a' %1ELSE ' ' END AS objtype, COALESCE(r.ev_class, d.objid) AS objid, "
    "COALESCE(rcl.relname, typ.typname, con.conname, cl.relname, pro.proname, tg.tgname, "
    "conv.conname, cstyp.typname||'->'||cttyp.typname, opc.opcname, opr.oprname%2) AS depname, "
    "(SELECT nspname FROM pg_namespace WHERE oid = COALESCE(rcl.relnamespace, typ.typnamespace, "
    "con.connamespace, cl.relnamespace, pro.pronamespace, conv.connamespace, opc.opcnamespace, "
    "opr.oprnamespace%3)) AS depnamespace, d.deptype FROM pg_depend d LEFT JOIN pg_class c ON c.oid "
    "= d.classid LEFT JOIN pg_class cl ON cl.oid = d.objid LEFT JOIN pg_rewrite r ON r.oid = d.objid "
    "LEFT JOIN pg_class rcl ON rcl.oid = r.ev_class LEFT JOIN pg_type typ ON typ.oid = d.objid LEFT "
    "JOIN pg_constraint con ON con.oid = d.objid LEFT JOIN pg_proc pro ON pro.oid = d.objid LEFT "
    "JOIN pg_trigger tg ON tg.oid = d.objid LEFT JOIN pg_conversion conv ON conv.oid = d.objid LEFT "
    "JOIN pg_cast cas ON cas.oid = d.objid LEFT JOIN pg_type cstyp ON cstyp.oid = cas.castsource "
    "LEFT JOIN pg_type cttyp ON cttyp.oid = cas.casttarget LEFT JOIN pg_opclass opc ON opc.oid = "
    "d.objid LEFT JOIN pg_operator opr ON opr.oid = d.objid %4WHERE c.relname <> 'pg_attrdef' AND "
    "d.refobjid = %5::OID AND (r.oid IS NULL OR r.ev_class <> %6::OID )";
// The union adds the parent links of sysobjects to the recorded dependencies, so a trigger or
// constraint counts as using its table. UNION also merges the repeated rows that sysdepends has
// for several columns of one object.
const char *const kSQLServerUsingSysdepends =
    "SELECT r.id AS object_id, r.name, u.name AS schema_name, r.type FROM (SELECT d.id AS object_id, "
    "o.uid AS schema_id, d.depid AS referenced_id FROM sysdepends d LEFT JOIN sysobjects o ON o.id = "
    "d.id UNION SELECT d.id AS object_id, d.uid AS schema_id, d.parent_obj AS referenced_id FROM "
    "sysobjects d WHERE d.parent_obj <> 0) d LEFT JOIN sysusers u ON u.uid = d.schema_id LEFT JOIN "
    "sysobjects r ON r.id = d.referenced_id WHERE u.name = %1 AND d.object_id = %2";
// %1 to %4 take names from kSQLServerUsingNames, %5 and %6 the schema literal and the id. From
// 2008 on the inner select reads d.referencing_id AS object_id and d.referenced_id AS
// referenced_id from sys.sql_expression_dependencies, joined to sys.objects on d.referencing_id.
const char *const kSQLServerUsingSys =
    "SELECT r.object_id, r.name, s.name AS schema_name, r.type FROM (SELECT d.%1 AS object_id, "
    "o.schema_id, d.%2 AS referenced_id FROM sys.%3 d LEFT JOIN sys.objects o ON o.object_id = d.%4 "
    "UNION SELECT d.object_id AS object_id, d.schema_id, d.parent_object_id AS referenced_id FROM "
    "sys.objects d WHERE d.parent_object_id <> 0) d LEFT JOIN sys.schemas s ON s.schema_id = "
    "d.schema_id LEFT JOIN sys.objects r ON r.object_id = d.referenced_id WHERE s.name = %5 AND "
    "d.object_id = %6";
const char *const kSQLServerUsedBySysdepends =
    "SELECT p.id AS object_id, p.name, u.name AS schema_name, p.type FROM (SELECT d.depid AS "
    "object_id, o.uid AS schema_id, d.id AS referencing_id FROM sysdepends d LEFT JOIN sysobjects o "
    "ON o.id = d.depid UNION SELECT d.parent_obj AS object_id, d.uid AS schema_id, d.id AS "
    "referencing_id FROM sysobjects d WHERE d.parent_obj <> 0) d LEFT JOIN sysusers u ON u.uid = "
    "d.schema_id LEFT JOIN sysobjects p ON p.id = d.referencing_id WHERE u.name = %1 AND d.object_id "
    "= %2";
const char *const kSQLServerUsedBySys =
    "SELECT p.object_id, p.name, s.name AS schema_name, p.type FROM (SELECT d.%1 AS object_id, "
    "o.schema_id, d.%2 AS referencing_id FROM sys.%3 d LEFT JOIN sys.objects o ON o.object_id = d.%4 "
    "UNION SELECT d.parent_object_id AS object_id, d.schema_id, d.object_id AS referencing_id FROM "
    "sys.objects d WHERE d.parent_object_id <> 0) d LEFT JOIN sys.schemas s ON s.schema_id = "
    "d.schema_id LEFT JOIN sys.objects p ON p.object_id = d.referencing_id WHERE s.name = %5 AND "
    "d.object_id = %6";

// The operator-family fragments of the PostgreSQL statements, from 8.3 on.
const char *const kPostgreSQLUsingFragments[] = {"WHEN opf.oid > 0 THEN 'a' ", ", opf.opfname",
                                                 ", opf.opfnamespace",
                                                 "LEFT JOIN pg_opfamily opf ON opf.oid = d.refobjid "};
// The four slots are CASE branches, names, namespaces and joins, in the order of the markers.
// Operators and support functions of an operator family are reached through pg_amop and pg_amproc,
// and share the codes 'e' and 'o' with plain operators and functions.
const char *const kPostgreSQLUsedByFragments[] = {
    "WHEN opf.oid >0 THEN 'y' WHEN amopr.oid >0 THEN 'e' WHEN amproc.oid >0 THEN 'o' ",
    ", opf.opfname, amopr.oprname, amproc.amproc::text", ", opf.opfnamespace, amopr.oprnamespace",
    "LEFT JOIN pg_opfamily opf ON opf.oid = d.objid LEFT JOIN pg_amop amop ON amop.oid = d.objid LEFT JOIN "
    "pg_operator amopr ON amopr.oid = amop.amopopr LEFT JOIN pg_amproc amproc ON amproc.oid = d.objid "};

// The column and view names of SQL Server's sys form: before 2008, from 2008 on.
const char *const kSQLServerUsingNames[2][4] = {
    {"object_id", "referenced_major_id", "sql_dependencies", "object_id"},
    {"referencing_id", "referenced_id", "sql_expression_dependencies", "referencing_id"}};
const char *const kSQLServerUsedByNames[2][4] = {
    {"referenced_major_id", "object_id", "sql_dependencies", "referenced_major_id"},
    {"referenced_id", "referencing_id", "sql_expression_dependencies", "referenced_id"}};

struct CodeText
{
    const char *code, *text;
};

// A letter can mean different things in the two tables: 'p' is a function here but a primary key
// in kPGUsedByTypes, 'n' a schema here but a conversion there. Each table must stay with its own
// statement.
const CodeText kPGUsingTypes[] = {
    {"r", "TABLE"},  {"i", "INDEX"},    {"S", "SEQUENCE"}, {"v", "VIEW"},     {"t", "TOAST TABLE"},
    {"n", "SCHEMA"}, {"l", "LANGUAGE"}, {"T", "TYPE"},     {"p", "FUNCTION"}, {"a", "OPERATOR FAMILY"}};
const CodeText kPGUsedByTypes[] = {{"r", "TABLE"},          {"i", "INDEX"},       {"S", "SEQUENCE"},
                                   {"v", "VIEW"},           {"t", "TOAST TABLE"}, {"n", "CONVERSION"},
                                   {"l", "OPERATOR CLASS"}, {"T", "TYPE"},        {"p", "PRIMARY KEY"},
                                   {"a", "CAST"},           {"c", "CHECK"},       {"f", "FOREIGN KEY"},
                                   {"u", "UNIQUE"},         {"x", "EXCLUDE"},     {"g", "TRIGGER"},
                                   {"o", "FUNCTION"},       {"e", "OPERATOR"},    {"y", "OPERATOR FAMILY"}};
const CodeText kPGDepTypes[] = {{"i", "INTERNAL"}, {"n", "NORMAL"}, {"p", "PIN"}, {"a", "AUTO"}};
// The codes are two characters wide, padded with a blank as the server returns them: 'U ' matches
// and 'U' does not. Several codes may share a text, as FN, IF and TF all read FUNCTION.
const CodeText kMSSQLTypes[] = {{"AF", "AGGREGATE"},      {"C ", "CHECK"},         {"D ", "DEFAULT"},
                                {"F ", "FOREIGN KEY"},    {"FN", "FUNCTION"},      {"FS", "FUNCTION"},
                                {"FT", "FUNCTION"},       {"IF", "FUNCTION"},      {"TF", "FUNCTION"},
                                {"IT", "INTERNAL TABLE"}, {"P ", "PROCEDURE"},     {"PC", "PROCEDURE"},
                                {"RF", "PROCEDURE"},      {"X ", "PROCEDURE"},     {"PG", "PLAN GUIDE"},
                                {"PK", "PRIMARY KEY"},    {"R ", "RULE"},          {"S ", "SYSTEM TABLE"},
                                {"SN", "SYNONYM"},        {"SQ", "SERVICE QUEUE"}, {"TA", "TRIGGER"},
                                {"TR", "TRIGGER"},        {"TT", "TABLE TYPE"},    {"U ", "TABLE"},
                                {"UQ", "UNIQUE"},         {"V ", "VIEW"}};

// The comparison is exact and case-sensitive, which the PostgreSQL tables rely on: 't' is a toast
// table, 'T' a type. A null result lets the caller choose its own fallback.
template <size_t N> const char *lookUp(const CodeText (&table)[N], const QString &code)
{
    for (const CodeText &row : table) {
        if (code == QLatin1String(row.code))
            return row.text;
    }
    return nullptr;
}

// An unlisted code is shown as it is: the relkind 'm' of a materialized view stays 'm', and the '
// ' of the ELSE branch stays a blank.
template <size_t N> QString textOrCode(const CodeText (&table)[N], const QString &code)
{
    const char *text = lookUp(table, code);
    return text ? QString::fromLatin1(text) : code;
}

QString literal(const QString &value, SQLConnectionBase *connection)
{
    return FormatValue(value, connection);
}

QString textOf(const QVariant &value)
{
    return value.isValid() && !IsNullValue(value) ? value.toString() : QString();
}

// How the root node of a kind is made on a server type.
enum class RootForm { None, Oracle, IdOnly, IdAndDeptype };

struct RootKind
{
    RootForm form = RootForm::None;
    QString type;
};

RootKind rootKind(int typeId, int serverType)
{
    // A null text means that no root is made for the kind on that server. The Oracle text is not
    // checked, so a call must pass one. A procedure gives PROCEDURE on Oracle and SQL Server but
    // FUNCTION on PostgreSQL; a materialized view gives None outside Oracle.
    const auto byServer = [serverType](const char *oracle, const char *postgres, const char *sqlServer) {
        switch (serverType) {
        case kServerTypeOracle:
            return RootKind{RootForm::Oracle, QString::fromLatin1(oracle)};
        case kServerTypePostgreSQL:
            return postgres ? RootKind{RootForm::IdAndDeptype, QString::fromLatin1(postgres)} : RootKind{};
        case kServerTypeSQLServer:
            return sqlServer ? RootKind{RootForm::IdOnly, QString::fromLatin1(sqlServer)} : RootKind{};
        default:
            return RootKind{};
        }
    };
    switch (typeId) {
    case kTypeIdTable:
        return byServer("TABLE", "TABLE", "TABLE");
    case kTypeIdView:
        return byServer("VIEW", "VIEW", "VIEW");
    case kTypeIdProcedure:
        return byServer("PROCEDURE", "FUNCTION", "PROCEDURE");
    case kTypeIdFunction:
        return byServer("FUNCTION", "FUNCTION", "FUNCTION");
    case kTypeIdSequence:
        return byServer("SEQUENCE", "SEQUENCE", nullptr);
    case kTypeIdType:
        return byServer("TYPE", "TYPE", nullptr);
    case kTypeIdIndex:
        return byServer("INDEX", "INDEX", nullptr);
    case kTypeIdMaterializedView:
        return byServer("MATERIALIZED VIEW", nullptr, nullptr);
    case kTypeIdSynonym:
    case kTypeIdPublicSynonym:
        return {RootForm::Oracle, QStringLiteral("SYNONYM")};
    case kTypeIdPackage:
        return {RootForm::Oracle, QStringLiteral("PACKAGE")};
    case kTypeIdMaterializedViewLog:
        return {RootForm::Oracle, QStringLiteral("MATERIALIZED VIEW LOG")};
    case kTypeIdJava:
        // The type text is the object's own kind of Java; filled in by the caller.
        return {RootForm::Oracle, QString()};
    case kTypeIdXMLSchema:
        return {RootForm::Oracle, QStringLiteral("XML SCHEMA")};
    default:
        return {};
    }
}

} // namespace

QString ParsePGUsingType(const QString &code)
{
    return textOrCode(kPGUsingTypes, code);
}

QString ParsePGUsedByType(const QString &code)
{
    return textOrCode(kPGUsedByTypes, code);
}

QString ParsePGDepType(const QString &code)
{
    return textOrCode(kPGDepTypes, code);
}

// Null and unknown are kept apart: a null type gets a text of its own, while an unlisted code
// gives an empty string and not the code itself, as the PostgreSQL functions do.
QString ParseMSSQLType(const QVariant &code)
{
    if (!code.isValid() || IsNullValue(code))
        return QStringLiteral("<null>");
    const char *text = lookUp(kMSSQLTypes, code.toString());
    return text ? QString::fromLatin1(text) : QString();
}

QString OracleDependencyStatement(bool usedBy, bool dbaView, const QString &ownerLiteral,
                                  const QString &nameLiteral, const QString &typeLiteral)
{
    // ALL_DEPENDENCIES shows only what the user may access; DBA_DEPENDENCIES covers the whole
    // database but needs the right to read it.
    const QString view = dbaView ? QStringLiteral("DBA_DEPENDENCIES") : QStringLiteral("ALL_DEPENDENCIES");
    // One arg() call with several strings fills the markers in a single pass, so a name that
    // itself contains %3 is not filled again, as it could be with chained calls.
    return QString::fromLatin1(usedBy ? kOracleUsedBy : kOracleUsing)
        .arg(view, ownerLiteral, nameLiteral, typeLiteral);
}

QString PostgreSQLDependencyStatement(bool usedBy, int version, qint64 oid)
{
    const char *const *fragments = usedBy ? kPostgreSQLUsedByFragments : kPostgreSQLUsingFragments;
    QStringList f;
    // Before 8.3 the four markers become empty: version 80214 gets no operator family parts, 80300
    // gets all four.
    for (int i = 0; i < 4; ++i)
        f << (version >= 80300 ? QString::fromLatin1(fragments[i]) : QString());
    const QString id = QString::number(oid);
    if (usedBy)
        return QString::fromLatin1(kPostgreSQLUsedBy).arg(f[0], f[1], f[2], f[3], id, id);
    return QString::fromLatin1(kPostgreSQLUsing).arg(f[0], f[1], f[2], f[3], id, id, id);
}

QString SQLServerDependencyStatement(bool usedBy, int version, const QString &ownerLiteral, qint64 oid)
{
    const QString id = QString::number(oid);
    // Version 8000000 takes the sysdepends text, 9000000 the sys text with the first row of names,
    // and 10000000 the sys text with the second.
    if (version < 9000000)
        return QString::fromLatin1(usedBy ? kSQLServerUsedBySysdepends : kSQLServerUsingSysdepends)
            .arg(ownerLiteral, id);
    const char *const *names =
        (usedBy ? kSQLServerUsedByNames : kSQLServerUsingNames)[version < 10000000 ? 0 : 1];
    return QString::fromLatin1(usedBy ? kSQLServerUsedBySys : kSQLServerUsingSys)
        .arg(QString::fromLatin1(names[0]), QString::fromLatin1(names[1]), QString::fromLatin1(names[2]),
             QString::fromLatin1(names[3]), ownerLiteral, id);
}

Dependency::Dependency(const QString &name, const QString &type,
                       std::shared_ptr<SQLConnectionBase> connection, const QString &owner, bool isDBAUser)
    : m_name(name), m_type(type), m_owner(owner), m_connection(std::move(connection)), m_oid(0),
      m_isDBAUser(isDBAUser)
{
}

// The type of the fifth argument picks the constructor. With five arguments a bare integer id
// would convert to bool and silently select the one above, so an id has to be passed as a
// QVariant.
Dependency::Dependency(const QString &name, const QString &type,
                       std::shared_ptr<SQLConnectionBase> connection, const QString &owner,
                       const QVariant &oid, const QString &deptype)
    : m_name(name), m_type(type), m_owner(owner), m_connection(std::move(connection)), m_oid(oid),
      m_deptype(deptype)
{
}

// Makes the root node, or returns null when the object is not a named one, has no connection
// through its schema, or is of a kind that rootKind does not support on the server. No dependency
// statement runs here; the lists are filled by the fetch methods.
DependencyPtr Dependency::DependencyWithAdmObject(TAdmObject *object)
{
    auto *named = dynamic_cast<TAdmNamedObject *>(object);
    if (!named)
        return nullptr;
    // A public synonym belongs to the connection itself.
    if (auto *synonym = dynamic_cast<TAdmSynonym *>(object); synonym && synonym->isPublic()) {
        TAdmServer *server = getServerEntity(object);
        if (!server)
            return nullptr;
        // Oracle lists public synonyms under the owner PUBLIC, so that fixed text takes the place
        // of a schema name.
        return std::make_shared<Dependency>(named->name(), QStringLiteral("SYNONYM"), server->sqlConnection(),
                                            QStringLiteral("PUBLIC"), server->DBAUser());
    }
    TAdmSchema *schema = getSchemaEntity(object);
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sharedConnection() : nullptr;
    if (!connection)
        return nullptr;
    RootKind kind = rootKind(GetTypeIdForEntity(object), connection->serverType());
    QString name = named->name();
    // rootKind sees only the kind and leaves the Java text empty; the Oracle filter on TYPE needs
    // the object's own type.
    if (auto *java = dynamic_cast<TAdmJava *>(object))
        kind.type = java->javaType();
    // The dictionary knows an XML schema by its internal name, not by its URL.
    if (auto *xmlSchema = dynamic_cast<TAdmXMLSchema *>(object))
        name = xmlSchema->internalObjectName();
    switch (kind.form) {
    case RootForm::Oracle: {
        // Without a server object the DBA flag is false, and the statement reads ALL_DEPENDENCIES.
        TAdmServer *server = schema->serverObject();
        return std::make_shared<Dependency>(name, kind.type, connection, schema->name(),
                                            server && server->DBAUser());
    }
    case RootForm::IdOnly:
    case RootForm::IdAndDeptype:
        return std::make_shared<Dependency>(named->name(), kind.type, connection, schema->name(), QVariant());
    case RootForm::None:
        break;
    }
    return nullptr;
}

namespace {

// An empty result means there is nothing to ask, for a node without a connection or with another
// server type; fetchInto stops on it.
QString statementOf(const Dependency &node, bool usedBy)
{
    SQLConnectionBase *c = node.connection();
    if (!c)
        return QString();
    switch (c->serverType()) {
    case kServerTypeOracle:
        return OracleDependencyStatement(usedBy, node.isDBAUser(), literal(node.owner(), c),
                                         literal(node.name(), c), literal(node.type(), c));
    case kServerTypePostgreSQL:
        return PostgreSQLDependencyStatement(usedBy, c->_getVersion(), node.oid().toLongLong());
    case kServerTypeSQLServer:
        return SQLServerDependencyStatement(usedBy, c->_getVersion(), literal(node.owner(), c),
                                            node.oid().toLongLong());
    default:
        return QString();
    }
}

} // namespace

QString Dependency::usingStatement() const
{
    return statementOf(*this, false);
}

QString Dependency::usedByStatement() const
{
    return statementOf(*this, true);
}

// A successful fetch happens once, but the copy is set again from the fetched list on each call,
// so entries removed from or reordered in the copy come back. Both lists point to the same shared
// nodes.
void Dependency::fetchUsingList()
{
    if (!m_isUsingListFetched)
        _fetchUsingList();
    m_usingCopy = m_usingList;
}

void Dependency::fetchUsedByList()
{
    if (!m_isUsedByListFetched)
        _fetchUsedByList();
    m_usedByCopy = m_usedByList;
}

// The flag follows fetchInto's answer, which is false only without a live connection. A failed
// statement also counts as fetched, with an empty list, and is not sent again.
void Dependency::_fetchUsingList()
{
    if (fetchInto(false, &m_usingList))
        m_isUsingListFetched = true;
}

void Dependency::_fetchUsedByList()
{
    if (fetchInto(true, &m_usedByList))
        m_isUsedByListFetched = true;
}

bool Dependency::fetchInto(bool usedBy, QList<DependencyPtr> *list)
{
    // Not connected: nothing asked, so a later call tries again.
    if (!m_connection || !m_connection->isConnected())
        return false;
    list->clear();
    const int serverType = m_connection->serverType();
    // A PostgreSQL or SQL Server node without an object id has nothing to select by.
    if ((serverType == kServerTypePostgreSQL || serverType == kServerTypeSQLServer) &&
        (!m_oid.isValid() || IsNullValue(m_oid)))
        return true;
    const QString statement = usedBy ? usedByStatement() : usingStatement();
    if (statement.isEmpty())
        return true;
    QString error;
    const QVariantList rows = RowsOnWorker(*m_connection, statement, &error);
    if (!error.isEmpty())
        return true;
    for (const QVariant &row : rows)
        *list << childOfRow(usedBy, row.toMap());
    return true;
}

// The keys must match the column names of the statements, upper case for Oracle and lower case for
// the others. A child takes over the connection, and on Oracle the DBA flag too, so deeper levels
// read the same dictionary view.
DependencyPtr Dependency::childOfRow(bool usedBy, const QVariantMap &row) const
{
    switch (m_connection->serverType()) {
    case kServerTypeOracle:
        if (usedBy)
            return std::make_shared<Dependency>(textOf(row.value("NAME")), textOf(row.value("TYPE")),
                                                m_connection, textOf(row.value("OWNER")), m_isDBAUser);
        return std::make_shared<Dependency>(textOf(row.value("REFERENCED_NAME")),
                                            textOf(row.value("REFERENCED_TYPE")), m_connection,
                                            textOf(row.value("REFERENCED_OWNER")), m_isDBAUser);
    case kServerTypePostgreSQL: {
        // The id column is objid for used by and refobjid for using, as the statements name it.
        // The letter goes to the table of the same direction: 'p' gives PRIMARY KEY for used by
        // and FUNCTION for using.
        const QString code = textOf(row.value("objtype"));
        return std::make_shared<Dependency>(textOf(row.value("depname")),
                                            usedBy ? ParsePGUsedByType(code) : ParsePGUsingType(code),
                                            m_connection, textOf(row.value("depnamespace")),
                                            QVariant(row.value(usedBy ? "objid" : "refobjid").toLongLong()),
                                            ParsePGDepType(textOf(row.value("deptype"))));
    }
    // This is the SQL Server case, since fetchInto stops earlier on other server types. The id
    // stays a QVariant so that a null survives: a referenced object with no row in sys.objects
    // gives a child with an empty name, for which fetchInto later returns an empty list without
    // asking the server.
    default:
        return std::make_shared<Dependency>(textOf(row.value("name")), ParseMSSQLType(row.value("type")),
                                            m_connection, textOf(row.value("schema_name")),
                                            row.value("object_id"));
    }
}
