/*
 * Reads one Oracle materialized view from the catalog, shows its properties and opens its windows.
 * Two loads fill the same object: loadInfo gathers the definition a designer edits, and
 * obtainObjectDetail gathers what the information rows display. Static builders shape each
 * statement to the server release, written as a number such as 92000, so the rest of the code
 * reads a column only where its release selects it. Both loads need a holder schema and a
 * connection. The rows are then rendered from the members alone, so the detail load has to run
 * before labels and values are shown.
 */
#include "model/oracle/TAdmMaterializedView_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kMaterializedViewDesigner("MaterializedViewDesign");
} // namespace

namespace {

// The definition for the designer: date format, release pieces, the comment view, owner and name.
const QString kLoadInfoQuery = QStringLiteral(
    "SELECT                 TO_CHAR(S.START_WITH, %1) START_WITH,                 S.NEXT,       "
    "          S.TYPE REFRESH_METHOD,                 S.REFRESH_METHOD REFRESH_TYPE,            "
    "     S.MASTER_ROLLBACK_SEG,                 (SELECT R.ROLLBACK_SEG FROM SYS.ALL_REFRESH R WHERE "
    "R.REFGROUP = S.REFRESH_GROUP) LOCAL_ROLLBACK_SEG,                 S.UPDATABLE,             "
    "    S.QUERY,                 %2                %3                %4                T.DEGREE, "
    "                T.CACHE,                 T.LOGGING,                 T.TABLESPACE_NAME TABLE_TABLESPACE_NAME, "
    "                T.PCT_FREE TABLE_PCT_FREE,                 T.PCT_USED TABLE_PCT_USED,      "
    "           T.INI_TRANS TABLE_INI_TRANS,                 T.MAX_TRANS TABLE_MAX_TRANS,       "
    "          T.INITIAL_EXTENT TABLE_INITIAL_EXTENT,                 T.NEXT_EXTENT TABLE_NEXT_EXTENT, "
    "                T.MIN_EXTENTS TABLE_MIN_EXTENTS,                 T.MAX_EXTENTS TABLE_MAX_EXTENTS, "
    "                T.PCT_INCREASE TABLE_PCT_INCREASE,                 T.BUFFER_POOL TABLE_BUFFER_POOL, "
    "                T.FREELISTS TABLE_FREELISTS,                 T.FREELIST_GROUPS TABLE_FREELIST_GROUPS, "
    "                (SELECT MVC.COMMENTS FROM SYS.%5 MVC WHERE MVC.OWNER = S.OWNER AND MVC.%6 = "
    "S.NAME%7) COMMENTS                 FROM                 SYS.ALL_SNAPSHOTS S,               "
    "  %8                SYS.ALL_TABLES T                 WHERE                 S.OWNER = %9    "
    "             AND S.NAME = %10                 AND T.OWNER = S.OWNER                 AND T.TABLE_NAME "
    "= S.NAME                 %11");
// The INDEX_ aliases matter: loadInfo hands that prefix to readPhysicalAttributes, just as the
// TABLE_ aliases of the definition query serve the container. An alias changed here has to change
// there too.
const QString kIndexInfoQuery = QStringLiteral(
    "SELECT                     I.TABLESPACE_NAME INDEX_TABLESPACE_NAME,                     I.PCT_FREE "
    "INDEX_PCT_FREE,                     I.INI_TRANS INDEX_INI_TRANS,                     I.MAX_TRANS "
    "INDEX_MAX_TRANS,                     I.INITIAL_EXTENT INDEX_INITIAL_EXTENT,                "
    "     I.NEXT_EXTENT INDEX_NEXT_EXTENT,                     I.MIN_EXTENTS INDEX_MIN_EXTENTS, "
    "                    I.MAX_EXTENTS INDEX_MAX_EXTENTS,                     I.PCT_INCREASE INDEX_PCT_INCREASE, "
    "                    I.BUFFER_POOL INDEX_BUFFER_POOL,                     I.FREELISTS INDEX_FREELISTS, "
    "                    I.FREELIST_GROUPS INDEX_FREELIST_GROUPS                     FROM       "
    "              SYS.ALL_INDEXES I                     WHERE                     I.OWNER = %1 "
    "                    AND I.TABLE_NAME = %2");
// Row movement and compression are facts of the container table, so the view is joined to the
// ALL_TABLES row of the same owner and name. It is an inner join: without that table row the query
// returns nothing and the displayed properties stay as they were.
const QString kDetailQuery = QStringLiteral(
    "SELECT \t\tMV.BUILD_MODE, \t\tMV.UPDATABLE, \t\tMV.REWRITE_ENABLED, \t\tMV.QUERY, \t\tMV.REFRESH_MODE, "
    "\t\tMV.MASTER_ROLLBACK_SEG, \t\tMV.REFRESH_METHOD, \t\tMV.FAST_REFRESHABLE, \t\tMV.STALENESS, "
    "\t\tMV.COMPILE_STATE, \t\tMV.UPDATE_LOG, \t\tMV.MASTER_LINK, \t\tMV.REWRITE_CAPABILITY, \t\tMV.LAST_REFRESH_TYPE, "
    "\t\tMV.LAST_REFRESH_DATE, \t\tMV.AFTER_FAST_REFRESH, \t\tT.ROW_MOVEMENT, \t\t%1%2 COMMENTS "
    "\t\tFROM \t\tALL_MVIEWS MV, \t\tALL_TABLES T \t\tWHERE MV.OWNER = T.OWNER \t\tAND MV.MVIEW_NAME "
    "= T.TABLE_NAME \t\tAND MV.OWNER = %3 \t\tAND MV.MVIEW_NAME = %4");
// Used in both directions: the server writes START_WITH with this mask, and loadInfo puts the same
// mask into the TO_DATE expression it builds. A change therefore keeps the two in step, but a mask
// without the time part would lose the hour of the schedule.
const QString kDateFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");

// Gives the text from the named release on and an empty string below it. At version 92000 a
// fragment for 90000 is kept and one for 100000 vanishes. Column fragments carry their own
// trailing comma, so the select list stays valid when one drops out.
QString from(int32_t version, int32_t release, const char *text)
{
    return version >= release ? QString::fromLatin1(text) : QStringLiteral("");
}

// A NULL column leaves the property unchanged.
// The container's DEGREE as the server lists it, in the view's own codes: DEFAULT (a bare PARALLEL, the
// server's default degree) is 1, a degree of 1 (no parallelism) is 0, and an empty one is unset.
int64_t degreeOfDictionary(const QString &text)
{
    // The dictionary pads DEGREE with blanks, so without the trim neither the empty test nor the
    // comparison with DEFAULT would match.
    const QString degree = text.trimmed();
    if (degree.isEmpty())
        return -1;
    if (degree == QLatin1String("DEFAULT"))
        return 1;
    // "4" gives 4 and "1" gives 0. Text that is not a number makes toLongLong return 0, so it also
    // ends as no parallelism.
    const int64_t number = degree.toLongLong();
    return number > 1 ? number : 0;
}

// Guards the assignments in loadInfo that must tell a NULL from a value. A NULL then keeps what
// the member held before, which after clearContent is the default for the members that method
// resets.
bool has(const QVariantMap &row, const char *column)
{
    return !OracleDictionary::isSqlNull(row.value(QString::fromLatin1(column)));
}

} // namespace

// The base class goes first, and if it refuses the holder nothing of this class is touched.
bool TAdmMaterializedView_oracle::initWithHolder(const std::shared_ptr<TAdmSchema> &holder)
{
    if (!TAdmMaterializedView::initWithHolder(holder))
        return false;
    setName(QStringLiteral(""));
    clearContent();
    // clearContent does not cover these five, so they are reset here. They become null strings,
    // while clearContent writes empty ones; the two compare equal in Qt and differ only under
    // isNull.
    for (QString *unset : {&m_refreshMethod, &m_refreshConstraint, &m_compress, &m_build, &m_prebuiltOption})
        *unset = QString();
    return true;
}

void TAdmMaterializedView_oracle::clearContent()
{
    for (QString *text :
         {&m_refreshStartWith, &m_refreshNext, &m_refreshType, &m_refreshRollbackSegmentMaster,
          &m_refreshRollbackSegmentLocal, &m_comment, &m_rowMovement})
        *text = QStringLiteral("");
    // -1 means no degree is known, which is different from 0, an explicit absence of parallelism.
    m_degree = -1;
    m_updatable = m_queryRewrite = false;
    // An index is assumed until the catalog says otherwise. loadInfo relies on this default: a
    // NULL USE_NO_INDEX leaves it true, and the index attributes are then read.
    m_useIndex = true;
    setText(QStringLiteral(""));
}

std::shared_ptr<TAdmMaterializedView_oracle> TAdmMaterializedView_oracle::copy() const
{
    auto copy = std::make_shared<TAdmMaterializedView_oracle>();
    // This must come before the assignments below, because it blanks the name, the text and the
    // editable fields. The copy hangs under the same schema as the original but is not added to it
    // here.
    copy->initWithHolder(holder());
    copy->setName(name());
    copy->setConnection(connection());
    copy->setText(text());
// Expands to one assignment for each entry of KORVANE_MVIEW_TEXTS, so a text added to that list is
// copied without a change here. Members outside the list, such as the degree, the flags and the
// physical attributes, need their own line below.
#define KORVANE_MVIEW_COPY(field, Setter) copy->m_##field = m_##field;
    KORVANE_MVIEW_TEXTS(KORVANE_MVIEW_COPY)
#undef KORVANE_MVIEW_COPY
    copy->m_degree = m_degree;
    copy->m_updatable = m_updatable;
    copy->m_queryRewrite = m_queryRewrite;
    copy->m_useIndex = m_useIndex;
    copy->m_rewriteEnabled = m_rewriteEnabled;
    copy->m_normalPhyAttrs = m_normalPhyAttrs;
    copy->m_indexPhyAttrs = m_indexPhyAttrs;
    return copy;
}

// Fills the eleven places of the definition query in one arg call. Qt replaces them in a single
// pass, so an owner or name that contains "%1" is not expanded again; chained arg calls would lose
// that. At 81700 the refresh mode and prebuilt columns are present, while the ALL_MVIEWS columns,
// table and join condition are all absent. Those three pieces share the limit 90000 and must keep
// sharing it, or the statement would name an alias that is not in its FROM list.
QString TAdmMaterializedView_oracle::loadInfoStatement(int32_t version, const QString &owner,
                                                       const QString &name, const FormatContext *context)
{
    // From 10.0 view comments have a dictionary view of their own. Before that they are stored as
    // comments on the container table, hence the other column name and the extra TABLE_TYPE
    // condition.
    const bool ten = version >= 100000;
    return kLoadInfoQuery.arg(
        FormatValue(kDateFormat, context), from(version, 81000, "S.REFRESH_MODE, S.PREBUILT, "),
        from(version, 90000, "MV.BUILD_MODE, MV.REWRITE_ENABLED, MV.USE_NO_INDEX, "),
        from(version, 100000, "T.COMPRESSION, "),
        ten ? QStringLiteral("ALL_MVIEW_COMMENTS") : QStringLiteral("ALL_TAB_COMMENTS"),
        ten ? QStringLiteral("MVIEW_NAME") : QStringLiteral("TABLE_NAME"),
        ten ? QStringLiteral("") : QStringLiteral(" AND MVC.TABLE_TYPE = 'TABLE'"),
        from(version, 90000, "SYS.ALL_MVIEWS MV, "), FormatValue(owner, context), FormatValue(name, context),
        from(version, 90000, "AND MV.OWNER = S.OWNER AND MV.MVIEW_NAME = S.NAME"));
}

QString TAdmMaterializedView_oracle::indexInfoStatement(const QString &owner, const QString &name,
                                                        const FormatContext *context)
{
    return kIndexInfoQuery.arg(FormatValue(owner, context), FormatValue(name, context));
}

QString TAdmMaterializedView_oracle::detailStatement(int32_t version, const QString &owner,
                                                     const QString &name, const FormatContext *context)
{
    // The query text puts the alias COMMENTS right after the second piece, so the comment subquery
    // must stay last in both variants. With another column after it, the alias would land on that
    // column.
    return kDetailQuery.arg(
        from(version, 90000, "MV.USE_NO_INDEX, "),
        version >= 100000
            ? QStringLiteral("MV.STALE_SINCE, T.COMPRESSION, (SELECT MVC.COMMENTS FROM ALL_MVIEW_COMMENTS "
                             "MVC WHERE MVC.OWNER = MV.OWNER AND MVC.MVIEW_NAME = MV.MVIEW_NAME)")
            : QStringLiteral("(SELECT MVC.COMMENTS FROM ALL_TAB_COMMENTS MVC WHERE MVC.OWNER = MV.OWNER AND "
                             "MVC.TABLE_NAME = MV.MVIEW_NAME AND MVC.TABLE_TYPE = 'TABLE')"),
        FormatValue(owner, context), FormatValue(name, context));
}

// Reads the definition in two steps: the main row first, then the index row if the view uses an
// index. The old content is cleared only after the main read succeeded, and the members are then
// filled from the row.
DefinitionRead TAdmMaterializedView_oracle::loadInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    SQLConnectionBase *c = sharedConnection().get();
    if (!schema || !c)
        return DefinitionRead::failed(QString());
    const int32_t v = version();
    QVariantList rows;
    // A read that fails leaves the definition this object held.
    if (const RowsOutcome outcome =
            OracleDictionary::readRows(c, loadInfoStatement(v, schema->name(), name(), c), false, &rows);
        !outcome.isComplete())
        return DefinitionRead::of(outcome);
    // The definition row has no row movement: keep what the detail read gave, which the list's
    // Maintain menu reads.
    const QString rowMovement = m_rowMovement;
    // Must follow the read above and precede the empty test below, so that a view missing from the
    // catalog ends up cleared rather than showing its former definition.
    clearContent();
    m_rowMovement = rowMovement;
    if (rows.isEmpty())
        return DefinitionRead::failed(QStringLiteral("The materialized view %1 is not found.").arg(name()));
    const QVariantMap row = rows.first().toMap();
    const auto text = [&](const char *column) { return OracleDictionary::rowText(row, column); };
    // Kept as an SQL expression, not as a plain date, so that it has the same form as NEXT, which
    // the dictionary already stores as an expression.
    if (has(row, "START_WITH"))
        m_refreshStartWith = QStringLiteral("TO_DATE(%1, %2)")
                                 .arg(FormatValue(text("START_WITH"), c), FormatValue(kDateFormat, c));
    if (has(row, "NEXT"))
        m_refreshNext = text("NEXT");
    // The query crosses the two names: REFRESH_METHOD is the alias of S.TYPE, which holds
    // COMPLETE, FAST or FORCE, while REFRESH_TYPE is the alias of S.REFRESH_METHOD, which tells
    // ROWID from PRIMARY KEY. Values other than those compared here are not taken over.
    const QString method = text("REFRESH_METHOD");
    if (method == QLatin1String("COMPLETE") || method == QLatin1String("FAST") ||
        method == QLatin1String("FORCE"))
        m_refreshMethod = method;
    const QString type = text("REFRESH_TYPE");
    if (type == QLatin1String("ROWID") || type == QLatin1String("PRIMARY KEY"))
        m_refreshType = type;
    // A NULL segment is written as a null string here, replacing the empty one from clearContent.
    m_refreshRollbackSegmentMaster =
        has(row, "MASTER_ROLLBACK_SEG") ? text("MASTER_ROLLBACK_SEG") : QString();
    m_refreshRollbackSegmentLocal = has(row, "LOCAL_ROLLBACK_SEG") ? text("LOCAL_ROLLBACK_SEG") : QString();
    // ALL_SNAPSHOTS answers YES or NO in this column, unlike the Y or N of ALL_MVIEWS that the
    // detail load compares with.
    if (has(row, "UPDATABLE"))
        m_updatable = text("UPDATABLE") == QLatin1String("YES");
    if (has(row, "QUERY"))
        setText(text("QUERY"));
    const QString mode = text("REFRESH_MODE");
    // COMMIT, DEMAND and NEVER pass through. Any other value, and any release below 81000, where
    // the column is not selected, becomes AUTOMATIC.
    m_refreshMode = v >= 81000 && (mode == QLatin1String("COMMIT") || mode == QLatin1String("DEMAND") ||
                                   mode == QLatin1String("NEVER"))
                        ? mode
                        : QStringLiteral("AUTOMATIC");
    // Below 9.0 the ALL_MVIEWS columns are not in the row, so the build is derived from PREBUILT:
    // at 81700 YES gives PREBUILT and anything else IMMEDIATE. Below 81000 that column is missing
    // as well and the build is left empty.
    if (v < 90000) {
        m_build = v < 81000                                  ? QStringLiteral("")
                  : text("PREBUILT") == QLatin1String("YES") ? QStringLiteral("PREBUILT")
                                                             : QStringLiteral("IMMEDIATE");
        m_queryRewrite = false;
        m_useIndex = true;
    } else {
        const QString build = text("BUILD_MODE");
        if (build == QLatin1String("IMMEDIATE") || build == QLatin1String("DEFERRED") ||
            build == QLatin1String("PREBUILT"))
            m_build = build;
        if (has(row, "REWRITE_ENABLED"))
            m_queryRewrite = text("REWRITE_ENABLED") == QLatin1String("Y");
        // The column is a negative: Y means the view was made without an index. It has to be
        // settled before the index query further down, which depends on it.
        if (has(row, "USE_NO_INDEX"))
            m_useIndex = text("USE_NO_INDEX") != QLatin1String("Y");
    }
    if (v >= 100000 && has(row, "COMPRESSION"))
        m_compress = text("COMPRESSION") == QLatin1String("ENABLED") ? QStringLiteral("COMPRESS")
                                                                     : QStringLiteral("NOCOMPRESS");
    m_degree = degreeOfDictionary(text("DEGREE"));
    // CACHE comes padded with blanks like DEGREE, so an untrimmed comparison with Y would fail and
    // report NOCACHE.
    if (has(row, "CACHE"))
        m_cache = text("CACHE").trimmed() == QLatin1String("Y") ? QStringLiteral("CACHE")
                                                                : QStringLiteral("NOCACHE");
    if (has(row, "LOGGING"))
        m_logging =
            text("LOGGING") == QLatin1String("YES") ? QStringLiteral("LOGGING") : QStringLiteral("NOLOGGING");
    if (has(row, "TABLE_TABLESPACE_NAME"))
        m_normalTablespace = text("TABLE_TABLESPACE_NAME");
    if (has(row, "COMMENTS"))
        m_comment = text("COMMENTS");
    // The prefix selects the container's columns by their TABLE_ aliases, keeping them apart from
    // the index attributes that are read later.
    OracleDictionary::readPhysicalAttributes(&m_normalPhyAttrs, row, "TABLE_");

    if (m_useIndex) {
        QVariantList indexRows;
        const RowsOutcome outcome =
            OracleDictionary::readRows(c, indexInfoStatement(schema->name(), name(), c), false, &indexRows);
        if (!outcome.isComplete())
            return DefinitionRead::of(outcome);
        // Finding no index row is not a failure: the index members keep their values and the load
        // still counts as whole.
        if (!indexRows.isEmpty()) {
            const QVariantMap index = indexRows.first().toMap();
            if (has(index, "INDEX_TABLESPACE_NAME"))
                m_indexTablespace = OracleDictionary::rowText(index, "INDEX_TABLESPACE_NAME");
            OracleDictionary::readPhysicalAttributes(&m_indexPhyAttrs, index, "INDEX_");
        }
    }
    return DefinitionRead::whole();
}

// Fills the displayed properties from ALL_MVIEWS. The text, updatable, refresh mode and method,
// comment, compression and index flag are shared with loadInfo, so the load that ran last decides
// them. Owner and name identify one view, so the loop handles one row, or none, in which case
// nothing changes.
void TAdmMaterializedView_oracle::obtainObjectDetail()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    SQLConnectionBase *c = sharedConnection().get();
    QVariantList rows;
    // The order of the tests matters: the statement reads the schema's name, so it may be built
    // only once schema and connection are known to exist.
    if (!schema || !c ||
        !OracleDictionary::fetchRows(c, detailStatement(version(), schema->name(), name(), c), false, &rows))
        return;
    const int32_t v = version();
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const auto text = [&](const char *column) { return OracleDictionary::rowText(row, column); };
        setText(text("QUERY"));
        m_updatable = text("UPDATABLE") == QLatin1String("Y");
        // Kept apart from m_queryRewrite, which loadInfo sets for the designer. The build mode and
        // master rollback segment below likewise have their own members beside the designer's
        // m_build and m_refreshRollbackSegmentMaster.
        m_rewriteEnabled = text("REWRITE_ENABLED") == QLatin1String("Y");
        m_refreshMode = text("REFRESH_MODE");
        m_refreshMethod = text("REFRESH_METHOD");
        m_buildMode = text("BUILD_MODE");
        m_fastRefreshable = text("FAST_REFRESHABLE");
        m_compileState = text("COMPILE_STATE");
        // The one source of row movement in this code; loadInfo carries the value across its own
        // clearing.
        m_rowMovement = text("ROW_MOVEMENT");
        m_lastRefreshDate = text("LAST_REFRESH_DATE");
        m_updateLog = text("UPDATE_LOG");
        m_masterRollbackSeg = text("MASTER_ROLLBACK_SEG");
        m_masterLink = text("MASTER_LINK");
        m_rewriteCapability = text("REWRITE_CAPABILITY");
        m_lastRefreshType = text("LAST_REFRESH_TYPE");
        m_afterFastRefresh = text("AFTER_FAST_REFRESH");
        m_comment = text("COMMENTS");
        m_useIndex = v >= 90000 && text("USE_NO_INDEX") != QLatin1String("Y");
        m_staleness = v >= 100000 ? text("STALENESS") : QStringLiteral("");
        // STALE_SINCE and COMPRESSION are selected from 100000 only, so below that the members are
        // set blank instead of being read from a column the row lacks.
        m_staleSince = v >= 100000 ? text("STALE_SINCE") : QStringLiteral("");
        m_compress = v < 100000 || !has(row, "COMPRESSION")            ? QStringLiteral("")
                     : text("COMPRESSION") == QLatin1String("ENABLED") ? QStringLiteral("COMPRESS")
                                                                       : QStringLiteral("NOCOMPRESS");
    }
}

// Passes the clause on unchanged, with the object type, schema and name to apply it to. Without a
// schema it returns false and runs nothing.
bool TAdmMaterializedView_oracle::runAlterAction(const QString &clause)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema)
        return false;
    return RunOracleAlterOf(sharedConnection().get(), QStringLiteral("MATERIALIZED VIEW"), schema->name(),
                            name(), clause);
}

// The schema carries out the drop, identified by this view's name within it. A view without a
// holder returns false.
bool TAdmMaterializedView_oracle::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema && schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()),
                                        QStringLiteral("materialized view"), QStringLiteral(""));
}

QStringList TAdmMaterializedView_oracle::GetSupportedPrivs() const
{
    // The answer is borrowed from a table object made for the current connection, so the privilege
    // list is kept in the table class. The object serves just for this question and is released on
    // return.
    auto table = TAdmTable::GetInstanceByContext(sharedConnection());
    if (!table)
        return {};
    // Set before the question is asked, so that the table can answer for the server this view
    // belongs to.
    table->setConnection(sharedConnection());
    return table->GetSupportedPrivs();
}

QList<int> TAdmMaterializedView_oracle::retrieveSupportedPrivileges(SQLConnectionBase *connection)
{
    return TAdmTable_oracle::supportedPrivileges(connection);
}

bool TAdmMaterializedView_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kMaterializedViewDesigner, this);
}

namespace {
TAdmMaterializedView_oracle::ViewerOpener &viewerOpener()
{
    // Created at the first call, so the program may install its opener during startup without
    // depending on the order in which static objects are built. It starts empty, and the returned
    // reference is what setViewerViewOpener writes to.
    static TAdmMaterializedView_oracle::ViewerOpener opener;
    return opener;
}
} // namespace

void TAdmMaterializedView_oracle::setViewerViewOpener(ViewerOpener opener)
{
    viewerOpener() = std::move(opener);
}

bool TAdmMaterializedView_oracle::openViewerViewWithEntity(
    const std::shared_ptr<TAdmMaterializedView_oracle> &view)
{
    // The opener is tested before the call because calling an empty std::function throws. A null
    // view or no installed opener gives false.
    return view && viewerOpener() && viewerOpener()(view);
}

bool TAdmMaterializedView_oracle::performOpenAction(QObject *)
{
    // shared_from_this needs the view to be owned by a shared_ptr already, as one from copy is. It
    // yields a base pointer; the static cast is valid because this object is of the derived class.
    return openViewerViewWithEntity(
        std::static_pointer_cast<TAdmMaterializedView_oracle>(shared_from_this()));
}

bool TAdmMaterializedView_oracle::openDesignView(QObject *)
{
    // An open designer of the view came to the front: that answers the request too.
    if (!ShouldCreateNewInstance(kMaterializedViewDesigner, this))
        return true;
    // Reached only when no designer for this view is open. The designer gets shared ownership of
    // the view, so the view lives as long as that reference is held.
    return OpenOracleDesigner({kMaterializedViewDesigner, shared_from_this(), sharedConnection(), {}});
}

namespace {
// The information rows: the label key, the first release that shows it, and the value.
struct MviewRow
{
    // The key is looked up through Localized when labels are built, so it must stay a plain
    // Latin-1 key and not a display text.
    const char *key;
    int32_t from;
    QString (*value)(const TAdmMaterializedView_oracle &);
};
// The lambda captures nothing, which lets it convert to the plain function pointer in MviewRow.
// Rows that need more than a getter's text, such as yes or no flags, are written out by hand.
#define KORVANE_MVIEW_ROW(key, from, getter)                                                                 \
    {                                                                                                        \
        key, from, [](const TAdmMaterializedView_oracle &m) { return QString(m.getter()); }                  \
    }
// Used from 9.0 on; the order here is the order on screen. A limit of 0 shows the row at every
// release that reaches this table. At 92000 the rows marked 92000 appear, while those marked
// 100000 and 110000 are left out.
const MviewRow kRows9[] = {
    {"materializedviewname", 0, [](const TAdmMaterializedView_oracle &m) { return m.name(); }},
    KORVANE_MVIEW_ROW("containername", 0, containerName),
    KORVANE_MVIEW_ROW("query", 0, text),
    KORVANE_MVIEW_ROW("querylength", 0, queryLength),
    {"updatable", 0,
     [](const TAdmMaterializedView_oracle &m) { return OracleDictionary::yesNoText(m.updatable()); }},
    KORVANE_MVIEW_ROW("updatelog", 0, updateLog),
    KORVANE_MVIEW_ROW("masterrollbackseg", 0, masterRollbackSeg),
    KORVANE_MVIEW_ROW("masterlink", 0, masterLink),
    {"rewriteenabled", 0,
     [](const TAdmMaterializedView_oracle &m) { return OracleDictionary::yesNoText(m.rewriteEnabled()); }},
    KORVANE_MVIEW_ROW("rewritecapability", 0, rewriteCapability),
    KORVANE_MVIEW_ROW("refreshmode", 0, refreshMode),
    KORVANE_MVIEW_ROW("refreshmethod", 0, refreshMethod),
    KORVANE_MVIEW_ROW("buildmode", 0, buildMode),
    KORVANE_MVIEW_ROW("fastrefreshable", 0, fastRefreshable),
    KORVANE_MVIEW_ROW("lastrefreshtype", 0, lastRefreshType),
    KORVANE_MVIEW_ROW("lastrefreshdate", 0, lastRefreshDate),
    KORVANE_MVIEW_ROW("staleness", 0, staleness),
    KORVANE_MVIEW_ROW("afterfastrefresh", 0, afterFastRefresh),
    KORVANE_MVIEW_ROW("unknownprebuilt", 92000, unknownRebuilt),
    KORVANE_MVIEW_ROW("unknownplsqlfunction", 92000, unknownPLSQLFunc),
    KORVANE_MVIEW_ROW("unknownexternaltable", 92000, unknownExternalTable),
    KORVANE_MVIEW_ROW("unknownconsiderfresh", 92000, unknownConsiderFresh),
    KORVANE_MVIEW_ROW("unknownimport", 92000, unknownImport),
    KORVANE_MVIEW_ROW("unknowntrustedfd", 100000, unknownTrustedFD),
    KORVANE_MVIEW_ROW("compilestate", 0, compileState),
    {"usenoindex", 0,
     [](const TAdmMaterializedView_oracle &m) { return OracleDictionary::yesNoText(!m.useIndex()); }},
    KORVANE_MVIEW_ROW("stalesince", 100000, staleSince),
    KORVANE_MVIEW_ROW("pcttables", 110000, numPctTables),
    KORVANE_MVIEW_ROW("freshpctregions", 110000, numFreshPctRegions),
    KORVANE_MVIEW_ROW("stalepctregions", 110000, numStalePctRegions),
    KORVANE_MVIEW_ROW("rowmovement", 0, rowMovement),
    KORVANE_MVIEW_ROW("compression", 100000, compress),
    KORVANE_MVIEW_ROW("comment", 0, comment),
};
// Below 9.0; the rows from 81000 are the refresh mode, prebuilt and row movement.
const MviewRow kRows8[] = {
    {"name", 0, [](const TAdmMaterializedView_oracle &m) { return m.name(); }},
    KORVANE_MVIEW_ROW("query", 0, text),
    {"updatable", 0,
     [](const TAdmMaterializedView_oracle &m) { return OracleDictionary::yesNoText(m.updatable()); }},
    KORVANE_MVIEW_ROW("updatelog", 0, updateLog),
    KORVANE_MVIEW_ROW("masterrollbackseg", 0, masterRollbackSeg),
    KORVANE_MVIEW_ROW("masterlink", 0, masterLink),
    KORVANE_MVIEW_ROW("type", 0, refreshMethod),
    KORVANE_MVIEW_ROW("lastrefreshdate", 0, lastRefreshDate),
    KORVANE_MVIEW_ROW("refreshmode", 81000, refreshMode),
    {"prebuilt", 81000,
     [](const TAdmMaterializedView_oracle &m) {
         // Derived from the build mode that the detail load stored, not from m_build, which
         // belongs to the designer.
         return OracleDictionary::yesNoText(m.buildMode() == QLatin1String("PREBUILT"));
     }},
    KORVANE_MVIEW_ROW("rowmovement", 81000, rowMovement),
    KORVANE_MVIEW_ROW("comment", 0, comment),
};
#undef KORVANE_MVIEW_ROW

// Taking the array by reference lets one function serve both tables, whose lengths differ. A row
// above the given version is skipped without leaving a gap, so at 80500 the older table yields
// nine rows, without refresh mode, prebuilt and row movement.
template <size_t N, class Visit> void visitRows(const MviewRow (&rows)[N], int32_t version, Visit visit)
{
    for (const MviewRow &row : rows)
        if (version >= row.from)
            visit(row);
}
} // namespace

// Label and value are paired by position. This method and getObjectValues must therefore pick the
// same table and the same version test; a row filtered in one alone would shift all that follow
// it.
QStringList TAdmMaterializedView_oracle::getObjectLabels()
{
    QStringList labels;
    const auto add = [&](const MviewRow &row) { labels << Localized(QString::fromLatin1(row.key)); };
    // The two tables are arrays of different length and so of different types, which is why the
    // choice is between two calls and not between two tables passed to one call.
    version() >= 90000 ? visitRows(kRows9, version(), add) : visitRows(kRows8, version(), add);
    return labels;
}

QVariantList TAdmMaterializedView_oracle::getObjectValues()
{
    QVariantList values;
    // Each value comes from a member through the row's function, with no query run here, so the
    // list is as fresh as the last load.
    const auto add = [&](const MviewRow &row) { values << row.value(*this); };
    version() >= 90000 ? visitRows(kRows9, version(), add) : visitRows(kRows8, version(), add);
    return values;
}

// The type is spelled with an underscore here, unlike the two words used for ALTER in
// runAlterAction. Without a schema the owner is passed as an empty string and the request is still
// made.
QString TAdmMaterializedView_oracle::getObjectDDL()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return OracleObjectDDL(sharedConnection().get(), QStringLiteral("MATERIALIZED_VIEW"), name(),
                           schema ? schema->name() : QStringLiteral(""));
}
