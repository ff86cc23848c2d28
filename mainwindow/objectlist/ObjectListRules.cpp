/*
 * Decides what the object list shows for each kind of object: its columns, cell texts and icons,
 * and which objects extend a selection or match a search text. The column tables pair an
 * identifier with a reader, a mark for the text format and a minimum server version; they are
 * built once, on first use. A cell's text passes through fixed steps: ObjectListKindOf folds the
 * type id, ObjectListIsKindObject checks the object, the column is found by identifier, its
 * version is compared, and Marked turns the value read into text. A new kind therefore needs both
 * a column table and a membership test.
 */
#include "mainwindow/objectlist/ObjectListRules.h"

#include "Common/ObjectTypeId.h"
#include "app/TextFunctions.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSequence.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

#include <QHash>

namespace {

// Columns read through the kind's class.
template <typename T>
ObjectListColumn Col(const char *identifier, CellMark mark, std::function<QVariant(const T &)> read,
                     int minimumVersion = 0)
{
    // Wraps a reader written for one class into one that takes any listed object, so columns of
    // different classes fit in one list. The cast is made on every read.
    ObjectListColumn column;
    column.identifier = QString::fromLatin1(identifier);
    column.mark = mark;
    column.minimumVersion = minimumVersion;
    // The reader is moved into the closure, which then owns it and can outlive this call.
    column.value = [read = std::move(read)](const TAdmObject &object) -> QVariant {
        const T *typed = dynamic_cast<const T *>(&object);
        // An object of another class gives an invalid QVariant. What that shows depends on the
        // mark: empty text for Plain, but "NO" for Bool and "0" for Number.
        return typed ? read(*typed) : QVariant();
    };
    return column;
}

template <typename T> ObjectListColumn Text(const char *identifier, std::function<QVariant(const T &)> read)
{
    // Leaves the minimum version at 0, so a Plain column that needs a version limit has to be
    // built with Col instead.
    return Col<T>(identifier, CellMark::Plain, std::move(read));
}

ObjectListColumn NameColumn()
{
    // Read through the common named class, which lets the same definition serve nearly all the
    // tables below.
    return Col<TAdmNamedObject>("name", CellMark::Plain, [](const TAdmNamedObject &o) { return o.name(); });
}

QList<ObjectListColumn> RightAligned(QList<ObjectListColumn> columns, std::initializer_list<const char *> ids)
{
    // Works on the list passed by value and returns it, so a table can be aligned while it is
    // being built. An id that matches no column has no effect.
    for (ObjectListColumn &column : columns) {
        for (const char *id : ids) {
            if (column.identifier == QLatin1String(id))
                column.rightAligned = true;
        }
    }
    return columns;
}

QList<ObjectListColumn> TableColumns()
{
    using T = TAdmTable;
    using M = CellMark;
    // Flags differ only in their mark: true shows "ENABLED" for "tablelock" and "YES" for "cache".
    // The number after a reader is the minimum version: "dependencies" stays empty at 99999 and
    // shows from 100000 on.
    return RightAligned(
        {
            NameColumn(),
            Text<T>("owner", [](const T &t) { return t.owner(); }),
            Text<T>("rows", [](const T &t) { return t.rows(); }),
            Text<T>("tablespace", [](const T &t) { return t.tableSpace(); }),
            Text<T>("comment", [](const T &t) { return t.comment(); }),
            Text<T>("status", [](const T &t) { return t.status(); }),
            Text<T>("logging", [](const T &t) { return t.logging(); }),
            Text<T>("compression", [](const T &t) { return t.compression(); }),
            Text<T>("generated", [](const T &t) { return t.generated(); }),
            Text<T>("clustername", [](const T &t) { return t.clusterName(); }),
            Text<T>("clusterowner", [](const T &t) { return t.clusterOwner(); }),
            Text<T>("iotname", [](const T &t) { return t.IOTName(); }),
            Text<T>("iottype", [](const T &t) { return t.IOTType(); }),
            Text<T>("lastanalyzed", [](const T &t) { return t.lastAnalyzed(); }),
            Col<T>("tablelock", M::Enabled, [](const T &t) { return t.tableLock(); }),
            Col<T>("rowmovement", M::Enabled, [](const T &t) { return t.rowMovement(); }),
            Col<T>(
                "dependencies", M::Enabled, [](const T &t) { return t.dependencies(); }, 100000),
            Col<T>("backedup", M::Bool, [](const T &t) { return t.backedUp(); }),
            Col<T>("cache", M::Bool, [](const T &t) { return t.cache(); }),
            Col<T>("partitioned", M::Bool, [](const T &t) { return t.partitioned(); }),
            Col<T>("temporary", M::Bool, [](const T &t) { return t.temporary(); }),
            Col<T>("secondary", M::Bool, [](const T &t) { return t.secondary(); }),
            Col<T>("nested", M::Bool, [](const T &t) { return t.nested(); }),
            Col<T>("monitoring", M::Bool, [](const T &t) { return t.monitoring(); }),
            Col<T>("degree", M::Degree, [](const T &t) { return qlonglong(t.degree()); }),
            Col<T>("instances", M::Degree, [](const T &t) { return qlonglong(t.instances()); }),
            Text<T>("bufferpool",
                    [](const T &t) {
                        // The attributes can be null; the invalid QVariant then prints as an empty
                        // cell. Wrapping the other branch in QVariant gives both the same type.
                        const TAdmPhysicalAttributesPtr attrs = t.normalPhyAttrs();
                        return attrs ? QVariant(attrs->bufferPool()) : QVariant();
                    }),
        },
        {"rows", "datalength"});
}

QList<ObjectListColumn> ViewColumns()
{
    using V = TAdmView;
    // The two lengths are printed as integers through the Number mark, so a value that cannot be
    // converted shows "0", not an empty cell.
    return RightAligned(
        {
            NameColumn(),
            Text<V>("status", [](const V &v) { return v.status(); }),
            Text<V>("comment", [](const V &v) { return v.comment(); }),
            Text<V>("superviewname", [](const V &v) { return v.superviewName(); }),
            Text<V>("typetext", [](const V &v) { return v.typeText(); }),
            Text<V>("oidtext", [](const V &v) { return v.OIDText(); }),
            Text<V>("viewtypeowner", [](const V &v) { return v.viewTypeOwner(); }),
            Text<V>("viewtype", [](const V &v) { return v.viewType(); }),
            Col<V>("typetextlength", CellMark::Number, [](const V &v) { return v.typeTextLength(); }),
            Col<V>("oidtextlength", CellMark::Number, [](const V &v) { return v.OIDTextLength(); }),
        },
        {"typetextlength", "oidtextlength"});
}

QList<ObjectListColumn> RoutineColumns()
{
    using R = TAdmStoredProc;
    // Every column here is Plain, so "valid" and "debug" show the text the object returns rather
    // than a word chosen by a mark. Functions and routine groups use this table too, through
    // ObjectListKindOf.
    return {
        NameColumn(),
        Text<R>("proceduretype", [](const R &r) { return r.procedureType(); }),
        Text<R>("valid", [](const R &r) { return r.status(); }),
        Text<R>("debug", [](const R &r) { return r.compiledDebug(); }),
        Text<R>("aggregate", [](const R &r) { return r.aggregate(); }),
        Text<R>("pipelined", [](const R &r) { return r.pipelined(); }),
        Text<R>("parallel", [](const R &r) { return r.parallel(); }),
        Text<R>("deterministicstring", [](const R &r) { return r.deterministicString(); }),
        Text<R>("authID", [](const R &r) { return r.authID(); }),
        Text<R>("createdate", [](const R &r) { return r.createDate(); }),
        Text<R>("lastddltime", [](const R &r) { return r.lastDDLTime(); }),
        Text<R>("timestamp", [](const R &r) { return r.timestamp(); }),
        Text<R>("implementationtypeowner", [](const R &r) { return r.implementationTypeOwner(); }),
        Text<R>("implementationtypename", [](const R &r) { return r.implementationTypeName(); }),
        Text<R>("interface", [](const R &r) { return r.interface(); }),
    };
}

QList<ObjectListColumn> QueryColumns()
{
    using Q = TAdmQuery;
    // The name is the query's displayName, so this table does without NameColumn. Size and times
    // are already formatted by their readers and stay Plain.
    return RightAligned(
        {
            Text<Q>("name", [](const Q &q) { return q.displayName(); }),
            Text<Q>("filesize",
                    [](const Q &q) {
                        // A negative size is raised to 0 before the cast; cast directly, -1 would
                        // become 18446744073709551615 bytes.
                        return KorvaneExt::fileSizeToStringFromByte(
                            quint64(qMax<int64_t>(0, q.GetFilesize())));
                    }),
            Text<Q>("updatetime",
                    [](const Q &q) { return KorvaneExt::formattedDate(q.GetFileUpdateTime()); }),
            Text<Q>("createtime",
                    [](const Q &q) { return KorvaneExt::formattedDate(q.GetFileCreateTime()); }),
            Text<Q>("modifieduser", [](const Q &q) { return q.qcxModifiedUser(); }),
            Text<Q>("createduser", [](const Q &q) { return q.qcxCreatedUser(); }),
        },
        {"filesize"});
}

QList<ObjectListColumn> TriggerColumns()
{
    using G = TAdmTrigger_oracle;
    // "valid" and "enable" are separate flags with their own word pairs, VALID or INVALID and
    // ENABLED or DISABLED, so one trigger can show any combination.
    return {
        NameColumn(),
        Text<G>("baseobjecttype", [](const G &g) { return g.baseObjectType(); }),
        Col<G>("valid", CellMark::Valid, [](const G &g) { return g.valid(); }),
        Text<G>("target", [](const G &g) { return g.target(); }),
        Text<G>("tableowner", [](const G &g) { return g.tableOwner(); }),
        Text<G>("tablename", [](const G &g) { return g.tableName(); }),
        Text<G>("nestedtablecolumn", [](const G &g) { return g.nestedTableColumn(); }),
        Text<G>("triggertype", [](const G &g) { return g.triggerType(); }),
        Text<G>("referencingnames", [](const G &g) { return g.referencingNames(); }),
        Text<G>("actiontype", [](const G &g) { return g.actionType(); }),
        Col<G>("enable", CellMark::Enabled, [](const G &g) { return g.enabled(); }),
    };
}

QList<ObjectListColumn> SynonymColumns()
{
    using S = TAdmSynonym;
    // Used for private and public synonyms alike; a change here shows in both lists.
    return {
        NameColumn(),
        Text<S>("tableowner", [](const S &s) { return s.tableOwner(); }),
        Text<S>("tablename", [](const S &s) { return s.tableName(); }),
        Text<S>("dblink", [](const S &s) { return s.dbLink(); }),
    };
}

QList<ObjectListColumn> TablespaceColumns()
{
    using T = TAdmTablespace_oracle;
    using M = CellMark;
    // Plugged-in and flashback states read DBA views: empty for another user.
    const auto forDBA = [](QVariant value, const T &t) {
        // The value has been read by the time this test runs, so the test hides the result and
        // does not save the read. A tablespace without a server object is treated as belonging to
        // an ordinary user.
        const TAdmServer *server = t.serverObject();
        return server && server->DBAUser() ? value : QVariant();
    };
    // Float prints two decimals, so a used size of 12.5 shows "12.50", while "maxsize" is left
    // empty when negative. "flashback" has to pass both the version limit and the DBA test. At
    // server version 100000 "bigfile" shows and "encrypted", which needs 110000, is empty.
    return RightAligned(
        {
            NameColumn(),
            Col<T>("blocksize", M::Number, [](const T &t) { return qlonglong(t.blockSize()); }),
            Col<T>("initialextent", M::Number, [](const T &t) { return qlonglong(t.initialExtent()); }),
            Col<T>("nextextent", M::Number, [](const T &t) { return qlonglong(t.nextExtent()); }),
            Col<T>("minextents", M::Number, [](const T &t) { return qlonglong(t.minExtents()); }),
            Col<T>("maxextents", M::Number, [](const T &t) { return qlonglong(t.maxExtents()); }),
            Col<T>("pctincrease", M::Number, [](const T &t) { return qlonglong(t.pctIncrease()); }),
            Col<T>("minextlen", M::Number, [](const T &t) { return qlonglong(t.minExtentSize()); }),
            Text<T>("status", [](const T &t) { return t.status(); }),
            Text<T>("type", [](const T &t) { return t.type(); }),
            Text<T>("logging", [](const T &t) { return t.logging(); }),
            Col<T>("forcelogging", M::Bool, [](const T &t) { return t.forceLogging(); }),
            Text<T>("extentmanagement", [](const T &t) { return t.extentManagement(); }),
            Text<T>("allocationtype", [](const T &t) { return t.allocationType(); }),
            Text<T>("segmentmanagement", [](const T &t) { return t.segmentManagement(); }),
            Col<T>("totalsize", M::Float, [](const T &t) { return t.totalSize(); }),
            Col<T>("usedsize", M::Float, [](const T &t) { return t.usedSize(); }),
            Col<T>("freesize", M::Float, [](const T &t) { return t.freeSize(); }),
            Col<T>("usedpercent", M::Float, [](const T &t) { return t.usedPercent(); }),
            Col<T>("maxsize", M::EmptyIfNeg, [](const T &t) { return qlonglong(t.maxSize()); }),
            Text<T>("pluggedin", [forDBA](const T &t) { return forDBA(t.pluggedIn(), t); }),
            Col<T>(
                "flashback", M::Plain, [forDBA](const T &t) { return forDBA(t.flashback(), t); }, 100000),
            Text<T>("tablecompression", [](const T &t) { return t.tableCompression(); }),
            Text<T>("retention", [](const T &t) { return t.retention(); }),
            Text<T>("tablespacegroup", [](const T &t) { return t.tablespaceGroup(); }),
            Col<T>(
                "bigfile", M::Bool, [](const T &t) { return t.bigFile(); }, 100000),
            Col<T>(
                "encrypted", M::Bool, [](const T &t) { return t.encrypted(); }, 110000),
        },
        {"blocksize", "initialextent", "nextextent", "minextents", "maxextents", "pctincrease", "minextlen",
         "totalsize", "usedpercent", "usedsize", "freesize", "maxsize"});
}

QList<ObjectListColumn> SequenceColumns()
{
    using S = TAdmSequence;
    // The limits and counters stay Plain although they are numbers: the Number mark goes through a
    // 64-bit integer, and Oracle sequence limits can have 28 digits. Their alignment is set
    // separately by the list of ids below.
    return RightAligned(
        {
            NameColumn(),
            Text<S>("min_value", [](const S &s) { return s.minValue(); }),
            Text<S>("max_value", [](const S &s) { return s.maxValue(); }),
            Text<S>("increment_by", [](const S &s) { return s.incrementBy(); }),
            Text<S>("cache_size", [](const S &s) { return s.cache(); }),
            Text<S>("last_number", [](const S &s) { return s.lastNumber(); }),
            Col<S>("cycle_flag", CellMark::Bool, [](const S &s) { return s.cycle(); }),
            Col<S>("order_flag", CellMark::Bool, [](const S &s) { return s.order(); }),
        },
        {"min_value", "max_value", "increment_by", "cache_size", "last_number"});
}

// "N/A" without a body, else the body's status.
template <typename T> QVariant BodyStatusText(const T &unit)
{
    // Both the flag and the pointer are tested before the status is read, so a unit that reports a
    // body but has no body object yet also shows "N/A". Types and packages share this template.
    return unit.hasBody() && unit.body() ? QVariant(unit.body()->status()) : QVariant(QStringLiteral("N/A"));
}

QList<ObjectListColumn> TypeColumns()
{
    using T = TAdmType_oracle;
    using M = CellMark;
    // "valid" is the status of the type itself and "bodystatus" that of its body, so a type can be
    // valid while its body is not.
    return RightAligned(
        {
            NameColumn(),
            Text<T>("typecode", [](const T &t) { return t.typecode(); }),
            Text<T>("valid", [](const T &t) { return t.status(); }),
            Text<T>("bodystatus", &BodyStatusText<T>),
            Col<T>("predefined", M::Bool, [](const T &t) { return t.predefined(); }),
            Col<T>("incomplete", M::Bool, [](const T &t) { return t.incomplete(); }),
            Col<T>("final", M::Bool, [](const T &t) { return t.isFinal(); }),
            Col<T>("instantiable", M::Bool, [](const T &t) { return t.instantiable(); }),
            Col<T>("attributes", M::Number, [](const T &t) { return t.attributes(); }),
            Col<T>("methods", M::Number, [](const T &t) { return t.methods(); }),
            Col<T>("localattributes", M::Number, [](const T &t) { return t.localAttributes(); }),
            Col<T>("localmethods", M::Number, [](const T &t) { return t.localMethods(); }),
            Text<T>("supertypeowner", [](const T &t) { return t.supertypeOwner(); }),
            Text<T>("supertypename", [](const T &t) { return t.supertypeName(); }),
        },
        {"attributes", "methods", "localattributes", "localmethods"});
}

QList<ObjectListColumn> DatabaseLinkColumns()
{
    using L = TAdmDatabaseLink;
    // Private and public database links share this table.
    return {
        NameColumn(),
        Text<L>("username", [](const L &l) { return l.userName(); }),
        Text<L>("host", [](const L &l) { return l.host(); }),
        Text<L>("created", [](const L &l) { return l.created(); }),
    };
}

QList<ObjectListColumn> PackageColumns()
{
    using P = TAdmPackage;
    // "valid" comes from the declaration part, while "bodystatus" and "debug" are about the body.
    // Identifiers are compared exactly, including case and prefix, so "m_timestamp" cannot be
    // asked for as "timestamp".
    return {
        NameColumn(),
        Text<P>("valid", [](const P &p) { return p.status(); }),
        Text<P>("bodystatus", &BodyStatusText<P>),
        Text<P>("debug", [](const P &p) { return p.bodyCompiledDebug(); }),
        Text<P>("created", [](const P &p) { return p.created(); }),
        Text<P>("lastddltime", [](const P &p) { return p.lastDDLTime(); }),
        Text<P>("m_timestamp", [](const P &p) { return p.timestamp(); }),
    };
}

QList<ObjectListColumn> IndexColumns()
{
    using I = TAdmIndex_oracle;
    using M = CellMark;
    // Builds a column that shows one of two words for a flag, for pairs that no CellMark offers:
    // an index whose valid() is false shows "UNUSABLE", not "INVALID". The closure keeps only the
    // pointers to the words, so they must be string literals or live as long as the table.
    const auto words = [](const char *identifier, const char *yes, const char *no, bool (I::*flag)() const) {
        return Text<I>(identifier, [=](const I &i) { return QString::fromLatin1((i.*flag)() ? yes : no); });
    };
    // EmptyIfNeg and Degree treat -1 differently: "numrows" shows nothing, "degree" shows
    // "DEFAULT". A count of 0 is a real value and shows "0" in both.
    return RightAligned(
        {
            NameColumn(),
            Text<I>("indextype", [](const I &i) { return i.typeInString(); }),
            Text<I>("target", [](const I &i) { return i.target(); }),
            Text<I>("tabletype", [](const I &i) { return i.tableType(); }),
            words("uniqueness", "UNIQUE", "NONUNIQUE", &I::uniqueness),
            Col<I>("compression", M::Enabled, [](const I &i) { return i.compression(); }),
            Text<I>("logging", [](const I &i) { return i.logging(); }),
            words("valid", "VALID", "UNUSABLE", &I::valid),
            Text<I>("tableschema", [](const I &i) { return i.tableSchema(); }),
            Text<I>("tablename", [](const I &i) { return i.tableName(); }),
            Col<I>("prefixlength", M::EmptyIfNeg, [](const I &i) { return qlonglong(i.compress()); }),
            Text<I>("tablespacename", [](const I &i) { return i.tablespace(); }),
            Col<I>("numrows", M::EmptyIfNeg, [](const I &i) { return qlonglong(i.numRows()); }),
            Text<I>("lastanalyzed", [](const I &i) { return i.lastAnalyzed(); }),
            Col<I>("degree", M::Degree, [](const I &i) { return qlonglong(i.degree()); }),
            Col<I>("instances", M::Degree, [](const I &i) { return qlonglong(i.instances()); }),
            Col<I>("partitioned", M::Bool, [](const I &i) { return i.partitioned(); }),
            Col<I>("temporary", M::Bool, [](const I &i) { return i.temporary(); }),
            Col<I>("secondary", M::Bool, [](const I &i) { return i.secondary(); }),
            Col<I>("generated", M::Bool, [](const I &i) { return i.generated(); }),
            Text<I>("bufferpool", [](const I &i) { return i.phyAttrs().bufferPool(); }),
            Text<I>("indextypeowner", [](const I &i) { return i.indextypeSchema(); }),
            Text<I>("indextypename", [](const I &i) { return i.indextypeName(); }),
            Text<I>("parameters", [](const I &i) { return i.indextypeParameters(); }),
            Text<I>("domainindexstatus", [](const I &i) { return i.domainIndexStatus(); }),
            Text<I>("domainindexopstatus", [](const I &i) { return i.domainIndexOPStatus(); }),
            Text<I>("functionbasedindexstatus", [](const I &i) { return i.functionBasedIndexStatus(); }),
            Col<I>("joinindex", M::Bool, [](const I &i) { return i.isJoin(); }),
            Col<I>(
                "iotredundantpkeyelim", M::Bool, [](const I &i) { return i.IOTRedundantPkeyElim(); }, 100000),
            Text<I>("visibility", [](const I &i) { return i.visibility(); }),
            Text<I>("domainindexmanagement", [](const I &i) { return i.domainIndexManagement(); }),
            Col<I>("autoindex", M::Bool, [](const I &i) { return i.isAutoIndex(); }),
        },
        {"prefixlength", "numrows", "degree", "instances"});
}

QList<ObjectListColumn> MaterializedViewColumns()
{
    using V = TAdmMaterializedView_oracle;
    using M = CellMark;
    // "usenoindex" is the reverse of the object's flag: useIndex() true shows "NO". "compress" and
    // "rowmovement" are texts here, not flags with a mark.
    return {
        NameColumn(),
        Col<V>("updatable", M::Bool, [](const V &v) { return v.updatable(); }),
        Col<V>("rewriteenabled", M::Bool, [](const V &v) { return v.rewriteEnabled(); }),
        Text<V>("refreshmode", [](const V &v) { return v.refreshMode(); }),
        Text<V>("lastrefreshdate", [](const V &v) { return v.lastRefreshDate(); }),
        Text<V>("fastrefreshable", [](const V &v) { return v.fastRefreshable(); }),
        Text<V>("staleness", [](const V &v) { return v.staleness(); }),
        Text<V>("compilestate", [](const V &v) { return v.compileState(); }),
        Text<V>("updatelog", [](const V &v) { return v.updateLog(); }),
        Text<V>("masterrollbackseg", [](const V &v) { return v.masterRollbackSeg(); }),
        Text<V>("masterlink", [](const V &v) { return v.masterLink(); }),
        Text<V>("rewritecapability", [](const V &v) { return v.rewriteCapability(); }),
        Text<V>("refreshmethod", [](const V &v) { return v.refreshMethod(); }),
        Text<V>("buildmode", [](const V &v) { return v.buildMode(); }),
        Text<V>("lastrefreshtype", [](const V &v) { return v.lastRefreshType(); }),
        Text<V>("afterfastrefresh", [](const V &v) { return v.afterFastRefresh(); }),
        Col<V>("usenoindex", M::Bool, [](const V &v) { return !v.useIndex(); }),
        Text<V>("stalesince", [](const V &v) { return v.staleSince(); }),
        Text<V>("comment", [](const V &v) { return v.comment(); }),
        Text<V>("compress", [](const V &v) { return v.compress(); }),
        Text<V>("rowmovement", [](const V &v) { return v.rowMovement(); }),
    };
}

QList<ObjectListColumn> MaterializedViewLogColumns()
{
    using L = TAdmMaterializedViewLog;
    using M = CellMark;
    // "rowmovement" is a text for logs, whereas tables show the column of the same name through
    // the Enabled mark. An identifier's format holds for its own kind only.
    return {
        NameColumn(),
        Text<L>("logtablename", [](const L &l) { return l.logTableName(); }),
        Col<L>("rowid", M::Bool, [](const L &l) { return l.rowId(); }),
        Col<L>("primarykey", M::Bool, [](const L &l) { return l.primaryKey(); }),
        Col<L>("objectid", M::Bool, [](const L &l) { return l.objectId(); }),
        Col<L>("filtercolumns", M::Bool, [](const L &l) { return l.hasFilterColumns(); }),
        Col<L>("sequence", M::Bool, [](const L &l) { return l.sequence(); }),
        Col<L>("includenewvalues", M::Bool, [](const L &l) { return l.newValues(); }),
        Col<L>("cache", M::Bool, [](const L &l) { return l.cache(); }),
        Text<L>("rowmovement", [](const L &l) { return l.rowMovement(); }),
        Text<L>("tablespacename", [](const L &l) { return l.tablespaceName(); }),
        Text<L>("logging", [](const L &l) { return l.logging(); }),
        Col<L>("degree", M::Degree, [](const L &l) { return qlonglong(l.degree()); }),
    };
}

QList<ObjectListColumn> DirectoryColumns()
{
    using D = TAdmDirectory;
    return {NameColumn(), Text<D>("path", [](const D &d) { return d.pathName(); })};
}

QList<ObjectListColumn> JavaColumns()
{
    using J = TAdmJava;
    // "status" is a flag here, turned into VALID or INVALID by the mark; for tables and views the
    // column of that name prints the object's own text.
    return {
        NameColumn(),
        Text<J>("type", [](const J &j) { return j.javaType(); }),
        Col<J>("status", CellMark::Valid, [](const J &j) { return j.valid(); }),
        Text<J>("created", [](const J &j) { return j.created(); }),
        Text<J>("lastddltime", [](const J &j) { return j.lastDDLTime(); }),
        Text<J>("timestamp", [](const J &j) { return j.timestamp(); }),
        Text<J>("longname", [](const J &j) { return j.longName(); }),
    };
}

QList<ObjectListColumn> XMLSchemaColumns()
{
    using X = TAdmXMLSchema;
    using M = CellMark;
    // The last four columns depend on the server version: at 100000 "hiertype" is filled and
    // "schemaid", "binary" and "hidden" are empty; from 110000 on all four are filled. "hiertype"
    // and "schemaid" are Plain but built with Col, because Text takes no version.
    return {
        NameColumn(),
        Col<X>("local", M::Bool, [](const X &x) { return x.local(); }),
        Text<X>("internalobjectname", [](const X &x) { return x.internalObjectName(); }),
        Text<X>("qualifiedschemaurl", [](const X &x) { return x.qualifiedSchemaURL(); }),
        Col<X>(
            "hiertype", M::Plain, [](const X &x) { return x.hierarchyType(); }, 100000),
        Col<X>(
            "schemaid", M::Plain, [](const X &x) { return x.schemaID(); }, 110000),
        Col<X>(
            "binary", M::Bool, [](const X &x) { return x.binary(); }, 110000),
        Col<X>(
            "hidden", M::Bool, [](const X &x) { return x.hidden(); }, 110000),
    };
}

QList<ObjectListColumn> RecycleBinColumns()
{
    using R = TAdmRecycleBinObject;
    // All values are shown as the object returns them, including "canundrop" and "canpurge", which
    // pass through no YES or NO mark. The right-aligned ids are texts as well.
    return RightAligned(
        {
            NameColumn(),
            Text<R>("objectname", [](const R &r) { return r.objectName(); }),
            Text<R>("type", [](const R &r) { return r.type(); }),
            Text<R>("tablespace", [](const R &r) { return r.tablespace(); }),
            Text<R>("createtime", [](const R &r) { return r.createTime(); }),
            Text<R>("droptime", [](const R &r) { return r.dropTime(); }),
            Text<R>("canundrop", [](const R &r) { return r.canUndrop(); }),
            Text<R>("canpurge", [](const R &r) { return r.canPurge(); }),
            Text<R>("operation", [](const R &r) { return r.operation(); }),
            Text<R>("dropscn", [](const R &r) { return r.dropScn(); }),
            Text<R>("partitionname", [](const R &r) { return r.partitionName(); }),
            Text<R>("related", [](const R &r) { return r.related(); }),
            Text<R>("baseobject", [](const R &r) { return r.baseObject(); }),
            Text<R>("purgeobject", [](const R &r) { return r.purgeObject(); }),
            Text<R>("space", [](const R &r) { return r.space(); }),
        },
        {"dropscn", "related", "baseobject", "purgeobject", "space"});
}

QList<ObjectListColumn> UserColumns()
{
    using U = TAdmUser;
    using O = TAdmUser_oracle;
    // Readers use two classes: "uid", "defaulttablespace" and "profile" need only the general
    // user, the others after the name need the Oracle one. A user of another class keeps the
    // former and shows the latter empty.
    return {
        NameColumn(),
        Col<U>("uid", CellMark::Number, [](const U &u) { return u.uid(); }),
        Text<O>("authentication", [](const O &o) { return o.authentication(); }),
        Text<O>("accountstatus", [](const O &o) { return o.accountStatus(); }),
        Text<O>("creationtime", [](const O &o) { return o.createddate(); }),
        Text<O>("locktime", [](const O &o) { return o.lockDate(); }),
        Text<O>("expirytime", [](const O &o) { return o.expiryDate(); }),
        Text<U>("defaulttablespace", [](const U &u) { return u.defaultTablespace(); }),
        Text<O>("temporarytablespace", [](const O &o) { return o.temporaryTablespace(); }),
        Text<U>("profile", [](const U &u) { return u.profile(); }),
        Text<O>("initialrsrc", [](const O &o) { return o.initialRsrcConsumerGroup(); }),
        Text<O>("externalname", [](const O &o) { return o.externalName(); }),
    };
}

QList<ObjectListColumn> RoleColumns()
{
    using R = TAdmRole_oracle;
    // The membership test for roles accepts any TAdmGroup, so an object that is not a
    // TAdmRole_oracle is still listed by name, with an empty "authentication".
    return {NameColumn(), Text<R>("authentication", [](const R &r) { return r.authentication(); })};
}

// Kinds whose identifiers outside their list show an empty text; the others show the name.
bool EmptyForUnlisted(int kind)
{
    // Expects a kind already folded by ObjectListKindOf; a group id such as kTypeIdTableGroup
    // would not be recognised.
    return kind == kTypeIdTable || kind == kTypeIdView || kind == kTypeIdProcedure || kind == kTypeIdQuery ||
           kind == kTypeIdType;
}

QString Marked(const QVariant &value, CellMark mark)
{
    // An invalid QVariant is converted like any other value: it gives "" for Plain, "NO" for Bool,
    // "0" for Number and "0.00" for Float. Readers that want an empty cell therefore need Plain,
    // or EmptyIfNeg with a negative number.
    switch (mark) {
    case CellMark::Plain:
        return value.toString();
    case CellMark::Bool:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case CellMark::Enabled:
        return value.toBool() ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED");
    case CellMark::Valid:
        return value.toBool() ? QStringLiteral("VALID") : QStringLiteral("INVALID");
    case CellMark::Number:
        return QString::number(value.toLongLong());
    case CellMark::Degree:
        // Only -1 stands for the default degree; 4 shows "4" and -2 would show "-2".
        return value.toLongLong() == -1 ? QStringLiteral("DEFAULT") : QString::number(value.toLongLong());
    case CellMark::Float:
        // Always two decimals: 3.14159 gives "3.14" and 7 gives "7.00".
        return QString::asprintf("%0.2f", value.toDouble());
    case CellMark::EmptyIfNeg:
        // Any negative number means no value: -1 gives an empty cell, 0 gives "0".
        return value.toLongLong() < 0 ? QString() : QString::number(value.toLongLong());
    }
    // Reached only for a value outside the enumerators. The switch has no default on purpose of
    // coverage: compilers that check enum switches can then report a new mark without a case.
    return QString();
}

} // namespace

int ObjectListKindOf(int typeId)
{
    // Folding an already folded id changes nothing, so callers may pass either form;
    // ObjectListCellText folds and the functions it calls fold again.
    switch (typeId) {
    case kTypeIdTableGroup:
        return kTypeIdTable;
    case kTypeIdViewGroup:
        return kTypeIdView;
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        return kTypeIdProcedure;
    case kTypeIdQueryGroup:
        return kTypeIdQuery;
    default:
        return typeId;
    }
}

const QList<ObjectListColumn> &ObjectListColumnsOfKind(int kind)
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and repeated calls for each cell cost one lookup. Each key here also has a membership test
    // in ObjectListIsKindObject; the two tables have to change together.
    static const QHash<int, QList<ObjectListColumn>> kinds{
        {kTypeIdTable, TableColumns()},
        {kTypeIdView, ViewColumns()},
        {kTypeIdProcedure, RoutineColumns()},
        {kTypeIdQuery, QueryColumns()},
        {kTypeIdTrigger, TriggerColumns()},
        {kTypeIdSynonym, SynonymColumns()},
        {kTypeIdPublicSynonym, SynonymColumns()},
        {kTypeIdTablespace, TablespaceColumns()},
        {kTypeIdSequence, SequenceColumns()},
        {kTypeIdType, TypeColumns()},
        {kTypeIdDatabaseLink, DatabaseLinkColumns()},
        {kTypeIdPublicDatabaseLink, DatabaseLinkColumns()},
        {kTypeIdPackage, PackageColumns()},
        {kTypeIdIndex, IndexColumns()},
        {kTypeIdMaterializedView, MaterializedViewColumns()},
        {kTypeIdMaterializedViewLog, MaterializedViewLogColumns()},
        {kTypeIdDirectory, DirectoryColumns()},
        {kTypeIdJava, JavaColumns()},
        {kTypeIdXMLSchema, XMLSchemaColumns()},
        {kTypeIdRecycleBin, RecycleBinColumns()},
        {kTypeIdServerUser, UserColumns()},
        {kTypeIdServerRole, RoleColumns()},
    };
    static const QList<ObjectListColumn> nameOnly{NameColumn()};
    static const QList<ObjectListColumn> none;
    // Only this lookup uses the folded kind. The switch below sees the id as passed, which is why
    // it names an event group beside the event.
    const auto it = kinds.find(ObjectListKindOf(kind));
    if (it != kinds.end())
        return *it;
    // Kinds that other server types list have no columns here.
    switch (kind) {
    case kTypeIdEvent:
    case kTypeIdEventGroup:
    case kTypeIdLanguage:
    case kTypeIdDomain:
    case kTypeIdOperator:
    case kTypeIdAggregate:
    case kTypeIdTriggerFunction:
    case kTypeIdCast:
    case kTypeIdConversion:
    case kTypeIdOperatorClass:
    case kTypeIdDatabaseUser:
    case kTypeIdDatabaseRole:
    case kTypeIdApplicationRole:
    case kTypeIdPartitionFunction:
    case kTypeIdPartitionScheme:
    case kTypeIdDatabaseTrigger:
    case kTypeIdServerTrigger:
    case kTypeIdLinkedServer:
    case kTypeIdAssembly:
    case kTypeIdForeignServer:
        // An empty list differs in meaning from the name-only one: ObjectListDetailColumns gives
        // such a kind no column set at all, unless it has an entry of its own.
        return none;
    default:
        // An id unknown to both the table and the switch can still be listed, by name alone.
        return nameOnly;
    }
}

namespace {

template <typename T> bool IsOfListedClass(const TAdmObject &object)
{
    // The cast also accepts subclasses, so a test on a general class such as TAdmTrigger covers
    // its Oracle variant.
    return dynamic_cast<const T *>(&object) != nullptr;
}

bool IsListedRoutine(const TAdmObject &object)
{
    const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object);
    // The class alone is not enough: a TAdmStoredProc whose isStoredProc() is false is kept out of
    // the routine list.
    return routine && routine->isStoredProc();
}

bool IsSavedQuery(const TAdmObject &object)
{
    // Compares the exact dynamic type, so objects of classes derived from TAdmQuery are refused,
    // which a dynamic_cast would let through.
    return typeid(object) == typeid(TAdmQuery);
}

} // namespace

bool ObjectListIsKindObject(const TAdmObject &object, int kind)
{
    using Test = bool (*)(const TAdmObject &);
    // Captureless tests as plain function pointers, one for each kind that has a column table.
    // They check class membership only; whether an object belongs to the current schema or server
    // is not asked here.
    static const QHash<int, Test> tests{
        {kTypeIdTable, &IsOfListedClass<TAdmTable>},
        {kTypeIdView, &IsOfListedClass<TAdmView>},
        {kTypeIdProcedure, &IsListedRoutine},
        {kTypeIdQuery, &IsSavedQuery},
        {kTypeIdTrigger, &IsOfListedClass<TAdmTrigger>},
        {kTypeIdSynonym, &IsOfListedClass<TAdmSynonym>},
        {kTypeIdPublicSynonym, &IsOfListedClass<TAdmSynonym>},
        {kTypeIdTablespace, &IsOfListedClass<TAdmTablespace>},
        {kTypeIdSequence, &IsOfListedClass<TAdmSequence>},
        {kTypeIdType, &IsOfListedClass<TAdmType_oracle>},
        {kTypeIdDatabaseLink, &IsOfListedClass<TAdmDatabaseLink>},
        {kTypeIdPublicDatabaseLink, &IsOfListedClass<TAdmDatabaseLink>},
        {kTypeIdPackage, &IsOfListedClass<TAdmPackage>},
        {kTypeIdIndex, &IsOfListedClass<TAdmIndex>},
        {kTypeIdMaterializedView, &IsOfListedClass<TAdmMaterializedView_oracle>},
        {kTypeIdMaterializedViewLog, &IsOfListedClass<TAdmMaterializedViewLog>},
        {kTypeIdDirectory, &IsOfListedClass<TAdmDirectory>},
        {kTypeIdJava, &IsOfListedClass<TAdmJava>},
        {kTypeIdXMLSchema, &IsOfListedClass<TAdmXMLSchema>},
        {kTypeIdRecycleBin, &IsOfListedClass<TAdmRecycleBinObject>},
        {kTypeIdServerUser, &IsOfListedClass<TAdmUser>},
        {kTypeIdServerRole, &IsOfListedClass<TAdmGroup>},
    };
    // A kind without its own test accepts any named object, which fits the name-only column list
    // such kinds get.
    const Test test = tests.value(ObjectListKindOf(kind), &IsOfListedClass<TAdmNamedObject>);
    return test(object);
}

QString ObjectListCellText(const TAdmObject *object, int typeId, const QString &identifier, int serverVersion)
{
    // A null object gives an empty cell, which lets the model pass its row's pointer without
    // checking it.
    if (!object)
        return QString();
    const int kind = ObjectListKindOf(typeId);
    // Checked before any column is read, because a list may hold objects of other classes and
    // their flags would otherwise come out as "NO" or "DISABLED" instead of empty.
    if (!ObjectListIsKindObject(*object, kind)) {
        // Import and export profiles listed with tables, views, queries and materialized views.
        const auto *profile = dynamic_cast<const TAdmProfile *>(object);
        // Such a profile shows text only in the "name" column; its other cells stay empty.
        if (profile && identifier == QLatin1String("name") &&
            (kind == kTypeIdTable || kind == kTypeIdView || kind == kTypeIdQuery ||
             kind == kTypeIdMaterializedView))
            return profile->displayName();
        return QString();
    }
    // The first column with the identifier settles the result; the code after the loop runs only
    // when the kind has no such column.
    for (const ObjectListColumn &column : ObjectListColumnsOfKind(kind)) {
        if (column.identifier != identifier)
            continue;
        // Compared before the reader is called, so a column the server is too old for is empty and
        // never shows a misleading "NO": "bigfile" at 90000 gives "".
        if (serverVersion < column.minimumVersion)
            return QString();
        return Marked(column.value(*object), column.mark);
    }
    if (EmptyForUnlisted(kind))
        return QString();
    // An identifier unknown to the kind falls back to the name for, say, a sequence, but gives an
    // empty text for a table, which EmptyForUnlisted has already returned above.
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->name() : QString();
}

int ObjectListIconTypeId(const TAdmObject &object, bool oracle)
{
    // Starts from the object's own type id, not from the listed kind, so a function among
    // procedures keeps its own icon. When a cast below fails, the plain id is returned.
    const int typeId = object.entityTypeId();
    switch (typeId) {
    case kTypeIdTable:
        // The invalid variant needs both the oracle flag and a status of exactly "INVALID"; an
        // empty or other status keeps the normal icon.
        if (const auto *table = dynamic_cast<const TAdmTable *>(&object))
            return oracle && table->status() == QLatin1String("INVALID") ? kTypeIdInvalidTable : kTypeIdTable;
        return kTypeIdTable;
    case kTypeIdView:
        if (const auto *view = dynamic_cast<const TAdmView *>(&object))
            return oracle && view->status() == QLatin1String("INVALID") ? kTypeIdInvalidView : kTypeIdView;
        return kTypeIdView;
    case kTypeIdProcedure:
    case kTypeIdFunction:
        if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object)) {
            // Procedures and functions share this case but each has its own invalid id, hence the
            // second look at typeId.
            if (oracle && routine->status().toString() == QLatin1String("INVALID"))
                return typeId == kTypeIdProcedure ? kTypeIdInvalidProcedure : kTypeIdInvalidFunction;
        }
        return typeId;
    case kTypeIdPackage:
        // A package whose body does not compile is as unusable as one whose declaration part does not.
        if (const auto *package = dynamic_cast<const TAdmPackage *>(&object)) {
            // The body is null for a package without one, so it is tested before its status is
            // read.
            const std::shared_ptr<TAdmPackageBody> body = package->body();
            if (oracle && (package->status() == QLatin1String("INVALID") ||
                           (body && body->status() == QLatin1String("INVALID"))))
                return kTypeIdInvalidPackage;
        }
        return typeId;
    case kTypeIdTrigger:
        // valid() alone chooses the icon. The oracle flag is not consulted, since the cast
        // succeeds only for the Oracle trigger class.
        if (const auto *trigger = dynamic_cast<const TAdmTrigger_oracle *>(&object))
            return trigger->valid() ? kTypeIdTrigger : kTypeIdDisabledTrigger;
        return kTypeIdTrigger;
    case kTypeIdServerRole:
        // Only the role named exactly "PUBLIC", in capitals, gets the separate icon, and only when
        // the oracle flag is set.
        if (const auto *named = dynamic_cast<const TAdmNamedObject *>(&object))
            return oracle && named->name() == QLatin1String("PUBLIC") ? kTypeIdPublicRole : kTypeIdServerRole;
        return kTypeIdServerRole;
    default:
        return typeId;
    }
}

namespace {

bool PairsForExtending(int t, int other)
{
    // The relation is not symmetric: 3 accepts 2, but 2 does not accept 3. The pair 5 and 6 works
    // both ways, and each type accepts itself.
    return t == other || (t == 3 && other == 2) || (t == 6 && other == 5) || (t == 5 && other == 6);
}

} // namespace

bool ObjectListMayExtendSelection(int t, int first, int last)
{
    // Both ends of the selection must suit the new type: t = 3 with ends 2 and 3 is allowed, t = 2
    // with the same ends is not, because 2 does not accept 3.
    return PairsForExtending(t, first) && PairsForExtending(t, last);
}

bool ObjectListSelectAllTakes(int a, int b)
{
    // The same pairs as in PairsForExtending, with a in the place of t: a = 3 takes b = 2, while a
    // = 2 refuses b = 3. A pair added to one has to be added to the other, or select-all and
    // extending would disagree.
    return b == a || (b == 2 && a == 3) || (b == 5 && a == 6) || (b == 6 && a == 5);
}

bool ObjectListNameMatches(const QString &name, const QString &text, int mode, bool ignoreCase)
{
    // Comes before the mode is looked at, so an empty search text matches every name, even with
    // mode 2 or an unknown mode.
    if (text.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // With the text "ord" and case ignored, "ORDERS" matches in modes 0 (contains) and 1 (starts
    // with), but not in 2 (equals) or 3 (ends with). With case respected it matches in none.
    switch (mode) {
    case 0:
        return name.contains(text, cs);
    case 1:
        return name.startsWith(text, cs);
    case 2:
        // Lowers both sides when case is ignored, so "Orders" equals "ORDERS"; otherwise the
        // strings must be identical.
        return ignoreCase ? name.toLower() == text.toLower() : name == text;
    case 3:
        return name.endsWith(text, cs);
    default:
        // An unknown mode matches nothing, so a wrong value empties the result instead of showing
        // every row.
        return false;
    }
}

SortDirection HeaderClickDirection(bool showsIndicator, int *tag)
{
    // A click on a header without the indicator starts a new cycle: the tag goes back to 0,
    // whatever it held, and the sort is ascending. The tag pointer must not be null.
    if (!showsIndicator) {
        *tag = 0;
        return SortDirection::Ascending;
    }
    // The old tag is kept because it decides the result, while the stored one is already switched
    // for the next click: 0 becomes -1 and -1 becomes 0.
    const int t = *tag;
    *tag = t == -1 ? 0 : -1;
    // ~t is 0 only for t = -1. From a tag of 0, successive clicks with the indicator showing give
    // Descending (tag now -1), then Default (tag now 0), then Descending again.
    return ~t == 0 ? SortDirection::Default : SortDirection::Descending;
}
