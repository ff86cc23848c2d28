/*
 * Runs the Oracle schema's shared machinery: activation, renaming, loading object kinds on demand,
 * and building dump profiles. A request for an object type id is matched to a kind, whose loader
 * reads the dictionary and hands its result to setKindList; the kind's obtained flag then prevents
 * a second load until a refresh or a release. Id table, loader table and the Kind enum are tied
 * together by position alone. The dump profiles complete the caller's dictionaries with defaults
 * first and then copy the settings from them.
 */
#include "model/oracle/TAdmSchema_oracle.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"

#include <algorithm>

TAdmObject *TAdmSchema_oracle::parent() const
{
    return serverObject();
}

QString TAdmSchema_oracle::savepath() const
{
    TAdmServer *server = serverObject();
    return server ? server->savepath() : QStringLiteral("");
}

// The identity goes into the statement as given, so the caller must pass it already quoted or
// qualified as needed; the new name is formatted here. A table gives ALTER TABLE identity RENAME
// TO name, with the suffix directly after the name. An inactive schema returns false without
// sending anything.
bool TAdmSchema_oracle::RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                                     const QString &suffix)
{
    if (!Active())
        return false;
    SQLConnectionBase *connection = sharedConnection().get();
    const QString upper = kind.toUpper();
    if (upper == QLatin1String("VIEW") || upper == QLatin1String("SEQUENCE") ||
        upper == QLatin1String("SYNONYM")) {
        // The RENAME form has no place for a schema beside the new name, so this schema is
        // selected on the connection first.
        ConnectionSelectDB(connection, name());
        connection->queryString(
            QStringLiteral("RENAME %1 TO %2").arg(identity, FormatIdent(newName, connection)));
    } else {
        connection->queryString(QStringLiteral("ALTER %1 %2 RENAME TO %3%4")
                                    .arg(upper, identity, FormatIdent(newName, connection), suffix));
    }
    return reportStatementOutcome(connection);
}

bool TAdmSchema_oracle::Activate()
{
    // An active schema goes straight to the base class, so repeated calls do not switch the
    // session's current schema again.
    if (m_fActive)
        return TAdmSchema::Activate();
    return activateAfter([this] { ConnectionSelectDB(sharedConnection().get(), name()); });
}

namespace {
// The type id of each lazily loaded kind, in the order of TAdmSchema_oracle::Kind.
constexpr int kKindTypeIds[TAdmSchema_oracle::KindCount] = {53, 23, 22, 41, 48, 51, 55, 56, 57, 72, 70, 73};
} // namespace

// True means that a loader ran, not that it succeeded; false means the kind was already loaded or
// the id is unknown here. As an example, id 22 stands at position 2, which is SequenceKind, and so
// calls GetSequences.
bool TAdmSchema_oracle::extraGetSelectedTypeOfObjects(bool, int typeId, bool refresh)
{
    // Plain functions rather than member pointers: the loaders are declared in interface bases, and
    // a member pointer into a base subobject trips the sanitizer's dynamic type check.
    using Loader = void (*)(TAdmSchema_oracle &, bool);
    // The order must follow the Kind enum. A kind added there without an entry here would leave a
    // null pointer at the end of the table, and its type id would be left as 0.
    static const Loader loaders[KindCount] = {
        [](TAdmSchema_oracle &s, bool e) { s.GetTriggers(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetTypes(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetSequences(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetSynonyms(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetDatabaseLinks(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetPackages(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetIndexes(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetMaterializedViews(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetMaterializedViewsLogs(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetXMLSchemas(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetJava(e); },
        [](TAdmSchema_oracle &s, bool e) { s.GetRecycleBinObjects(e); },
    };
    for (int kind = 0; kind < KindCount; ++kind) {
        if (kKindTypeIds[kind] != typeId)
            continue;
        // A refresh goes past the flag and loads again.
        if (m_kinds[kind].obtained && !refresh)
            return false;
        // A kind counts as loaded only when its load succeeded, so that a failed one is tried again.
        SQLConnectionBase *connection = sharedConnection().get();
        // Success is judged from the connection's state after the load, so an error left by an
        // earlier statement has to be cleared first or it would count against this load.
        connection->_clearErrorBuffer();
        loaders[kind](*this, true);
        m_kinds[kind].obtained = ConnectionSucceeded(connection);
        return true;
    }
    return false;
}

bool TAdmSchema_oracle::IsObjectGottenForExtraSelectedType(int typeId) const
{
    for (int kind = 0; kind < KindCount; ++kind) {
        if (kKindTypeIds[kind] == typeId)
            return m_kinds[kind].obtained;
    }
    // For an id outside the table there is nothing to load here, so it is reported as already
    // obtained.
    return true;
}

void TAdmSchema_oracle::releaseAllEntities()
{
    // Assigning fresh lists also sets obtained back to false, so the next request for a kind reads
    // the dictionary again.
    for (KindLists &lists : m_kinds)
        lists = KindLists();
    m_materializedViewProfiles.clear();
    TAdmSchema::releaseAllEntities();
}

// The Find methods search the internal list and the list getters return the shown one; filling
// both here keeps them equal after a load. The obtained flag is left to the caller.
void TAdmSchema_oracle::setKindList(Kind kind, const QList<TAdmNamedObjectPtr> &objects)
{
    m_kinds[kind].internal = objects;
    m_kinds[kind].shown = m_kinds[kind].internal;
}

QStringList TAdmSchema_oracle::getAvailableFieldTypes(bool includeBoolean) const
{
    QStringList names = {
        "BFILE",
        "BLOB",
        "CHAR",
        "CHAR VARYING",
        "CHARACTER",
        "CHARACTER VARYING",
        "CLOB",
        "DATE",
        "DECIMAL",
        "DOUBLE PRECISION",
        "FLOAT",
        "INT",
        "INTEGER",
        "LONG",
        "LONG RAW",
        "LONG VARCHAR",
        "NATIONAL CHAR",
        "NATIONAL CHAR VARYING",
        "NATIONAL CHARACTER",
        "NATIONAL CHARACTER VARYING",
        "NCHAR",
        "NCHAR VARYING",
        "NCLOB",
        "NUMBER",
        "NUMERIC",
        "NVARCHAR2",
        "RAW",
        "REAL",
        "ROWID",
        "SMALLINT",
        "UROWID",
        "VARCHAR",
        "VARCHAR2",
    };
    if (includeBoolean)
        names << "BOOLEAN";
    // Without a connection the version counts as 0, so the types that need 9.0 or 10.0 are left
    // out.
    const int32_t version = sharedConnection() ? sharedConnection()->version : 0;
    if (version >= 90000)
        names << "INTERVAL DAY TO SECOND"
              << "INTERVAL YEAR TO MONTH"
              << "TIMESTAMP"
              << "TIMESTAMP WITH LOCAL TIME ZONE"
              << "TIMESTAMP WITH TIME ZONE";
    // The place of an addition does not matter because of the sort below: BINARY_DOUBLE ends up
    // between BFILE and BLOB.
    if (version >= 100000)
        names << "BINARY_DOUBLE"
              << "BINARY_FLOAT";
    // Character-code order, not the locale's.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return names;
}

// Dump profiles.
namespace {
struct DumpDefault
{
    const char *key;
    bool value;
};
const DumpDefault kDumpObjectDefaults[] = {
    {"includeTables", true},    {"includeViews", true},     {"includeProcedures", true},
    {"includeFunctions", true}, {"includeSequences", true},
};
const DumpDefault kDumpOptionDefaults[] = {
    {"toIgnoreErrors", false},     {"toDropObjects", true},       {"toLockSourceTables", false},
    {"toIncludeSchemaName", true}, {"toCreateTriggers", true},    {"toIncludeForeignKeys", true},
    {"toIncludeUniques", true},    {"toIncludeChecks", true},     {"toCreateIndexes", true},
    {"toCompleteInsert", false},   {"toIgnoreLobForFile", false},
};

// Values the caller has set stay untouched, even when they are false; missing keys alone are
// added. The array's length is deduced, so a new default needs just a new table entry.
template <size_t N> void AddMissingDefaults(QVariantMap *dictionary, const DumpDefault (&defaults)[N])
{
    for (const DumpDefault &entry : defaults) {
        const QString key = QString::fromLatin1(entry.key);
        if (!dictionary->contains(key))
            dictionary->insert(key, entry.value);
    }
}

// A missing key reads as false. Options whose default is true therefore depend on
// AddMissingDefaults having run before.
bool Flag(const QVariantMap &dictionary, const char *key)
{
    return dictionary.value(QString::fromLatin1(key)).toBool();
}

// The option defaults, the large-object rule and the eleven option settings both dumps share.
TAdmDataTransferProfilePtr DumpProfileWithOptions(const TAdmSchema_oracle &schema, QVariantMap *options)
{
    // The defaults must come before the large-object rule and the setters. With toIgnoreLobForFile
    // true, toCompleteInsert becomes true even if the caller passed false, and the caller's
    // dictionary shows that change.
    AddMissingDefaults(options, kDumpOptionDefaults);
    // Without large objects the column list must name the columns that remain.
    if (Flag(*options, "toIgnoreLobForFile"))
        options->insert(QStringLiteral("toCompleteInsert"), true);

    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    const TAdmServer *server = schema.serverObject();
    // A schema without a server still gets a profile, with an empty connection name.
    profile->setSourceConnectionName(server ? server->name() : QStringLiteral(""));
    profile->setSourceDatabaseName(schema.name());
    profile->setContinueOnError(Flag(*options, "toIgnoreErrors"));
    profile->setDropTableBeforeCreate(Flag(*options, "toDropObjects"));
    profile->setLockTables(Flag(*options, "toLockSourceTables"));
    profile->setIncludeSchemaNameInStatements(Flag(*options, "toIncludeSchemaName"));
    profile->setCreateTriggers(Flag(*options, "toCreateTriggers"));
    profile->setIncludeForeignKeys(Flag(*options, "toIncludeForeignKeys"));
    profile->setIncludeUniques(Flag(*options, "toIncludeUniques"));
    profile->setIncludeChecks(Flag(*options, "toIncludeChecks"));
    profile->setCreateIndexes(Flag(*options, "toCreateIndexes"));
    profile->setUseCompleteInsert(Flag(*options, "toCompleteInsert"));
    profile->setIgnoreBLOB(Flag(*options, "toIgnoreLobForFile"));
    return profile;
}
} // namespace

// Both dictionaries are changed in place and must not be null: afterwards they hold every default
// the caller had left out. Object kinds are chosen as whole groups, so passing includeViews as
// false drops all views from the selection.
std::shared_ptr<TAdmDataTransferProfile>
TAdmSchema_oracle::ProfileForDumpToFileWithObjects(QVariantMap *objects, QVariantMap *options)
{
    AddMissingDefaults(objects, kDumpObjectDefaults);
    if (!Active())
        Activate();
    TAdmDataTransferProfilePtr profile = DumpProfileWithOptions(*this, options);
    profile->setSelectAllTables(Flag(*objects, "includeTables"));
    profile->setSelectAllViews(Flag(*objects, "includeViews"));
    profile->setSelectAllProcs(Flag(*objects, "includeProcedures"));
    profile->setSelectAllFuncs(Flag(*objects, "includeFunctions"));
    profile->setSelectAllSequences(Flag(*objects, "includeSequences"));
    return profile;
}

// Takes its tables from the list instead of an object dictionary, and does not activate the schema
// itself.
std::shared_ptr<TAdmDataTransferProfile>
TAdmSchema_oracle::ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &tables, QVariantMap *options)
{
    TAdmDataTransferProfilePtr profile = DumpProfileWithOptions(*this, options);
    QList<NonFlattenPath> paths;
    for (const TAdmTablePtr &table : tables) {
        // Null entries are skipped; a list without usable tables gives a profile with no source
        // tables.
        if (table)
            paths.append(PathFromDEMObject(table.get()));
    }
    profile->setSourceTables(paths);
    // Turned off so that the profile rests on the paths set above and not on the whole schema.
    profile->setSelectAllTables(false);
    return profile;
}
