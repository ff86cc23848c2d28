// Comparison of an edited materialized view with the one as loaded, and the statements that create
// it (again) or alter it in place. Pure: nothing here talks to the server except the holder lookup
// that decides whether a re-creation drops the old view first.

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"

namespace {

// Two optional texts differ: one empty and the other not, or both set and different.
bool differs(const QString &a, const QString &b)
{
    // A null text counts as empty, so null against "" is no difference.
    return a.isEmpty() != b.isEmpty() || (!a.isEmpty() && a != b);
}

bool attributesDiffer(const TAdmPhysicalAttributes &e, const TAdmPhysicalAttributes &l)
{
    // The numbers are compared as text. The unit test catches what the text misses: a loaded "64"
    // and an edited "64" with a unit K look equal but mean different sizes. Free lists and the
    // buffer pool are not covered here; compare tests them itself.
    return differs(e.pctFree(), l.pctFree()) || differs(e.pctUsed(), l.pctUsed()) ||
           differs(e.iniTrans(), l.iniTrans()) || differs(e.maxTrans(), l.maxTrans()) ||
           differs(e.nextExtent(), l.nextExtent()) || differs(e.minExtents(), l.minExtents()) ||
           differs(e.maxExtents(), l.maxExtents()) || differs(e.pctIncrease(), l.pctIncrease()) ||
           // the loaded size is in bytes, so a unit means a new size
           (!e.nextExtent().isEmpty() && !e.nextExtentUnit().isEmpty());
}

bool bufferPoolDiffers(const QString &e, const QString &l)
{
    // A loaded DEFAULT and an edited view that names no pool mean the same, so that pair is no
    // change. With any other loaded pool, such as KEEP, an emptied one is a change.
    if (l == QLatin1String("DEFAULT"))
        return !e.isEmpty() && e != QLatin1String("DEFAULT");
    return differs(e, l);
}

// These two modes are handled by name. Any other non-empty mode is written after ON as it stands,
// so it has to be a word the server takes there, such as COMMIT or DEMAND.
const QString kNever = QStringLiteral("NEVER");
const QString kAutomatic = QStringLiteral("AUTOMATIC");

} // namespace

// Without a connection the answer is 0, which selects the oldest syntax throughout: SNAPSHOT as
// the object word, no query rewrite clause and no refresh constraints.
int32_t TAdmMaterializedView_oracle::version() const
{
    const std::shared_ptr<SQLConnectionBase> c = sharedConnection();
    return c ? c->version : 0;
}

QString TAdmMaterializedView_oracle::q(const QString &name) const
{
    return FormatIdent(name, sharedConnection().get());
}

QString TAdmMaterializedView_oracle::objectWord() const
{
    return version() >= 90000 ? QStringLiteral("MATERIALIZED VIEW") : QStringLiteral("SNAPSHOT");
}

// The tests run from the heaviest result to the lightest. Whatever needs the view to be created
// again must be found first, because an early light answer would send the edit to getAlterSQLs,
// which writes nothing for a changed query or build option.
int TAdmMaterializedView_oracle::compare(const TAdmMaterializedView_oracle *loaded) const
{
    if (!loaded)
        return TAdmCompareChanged;
    const TAdmMaterializedView_oracle &l = *loaded;
    // Some of these tests look one way only. Going from PRIMARY KEY to ROWID or removing the
    // master rollback segment needs a new view, while the opposite steps are light changes further
    // down. The query is compared exactly, so even a changed space creates the view again.
    if (text() != l.text() ||
        (!l.refreshRollbackSegmentMaster().isEmpty() && refreshRollbackSegmentMaster().isEmpty()) ||
        differs(refreshRollbackSegmentLocal(), l.refreshRollbackSegmentLocal()) ||
        (l.refreshType() == QLatin1String("PRIMARY KEY") && refreshType() == QLatin1String("ROWID")) ||
        differs(build(), l.build()) || updatable() != l.updatable() ||
        // the default index is only added or removed by creating the view again
        useIndex() != l.useIndex())
        return TAdmCompareChanged;
    // Going from DEMAND to COMMIT can be altered in place; going from COMMIT to NEVER creates the
    // view again.
    if (differs(refreshMode(), l.refreshMode()))
        return refreshMode() == kNever ? TAdmCompareChanged : TAdmCompareChangedLightly;
    // Past the mode test, an edited NEVER means the loaded view is NEVER too, so leftover refresh
    // settings are ignored.
    if (refreshMode() != kNever) {
        // Start and next times count only in automatic mode, the one mode for which they are
        // written.
        if (refreshMode() == kAutomatic &&
            (differs(refreshStartWith(), l.refreshStartWith()) || differs(refreshNext(), l.refreshNext())))
            return TAdmCompareChangedLightly;
        // From 10.0 a set refresh constraint is a change by its presence alone. It is not compared
        // with the loaded one, and getAlterSQLs writes it on the same condition.
        if (differs(refreshMethod(), l.refreshMethod()) ||
            (l.refreshType() == QLatin1String("ROWID") && refreshType() == QLatin1String("PRIMARY KEY")) ||
            (!refreshRollbackSegmentMaster().isEmpty() &&
             differs(refreshRollbackSegmentMaster(), l.refreshRollbackSegmentMaster())) ||
            (version() >= 100000 && !refreshConstraint().isEmpty()))
            return TAdmCompareChangedLightly;
    }
    if (differs(compress(), l.compress()) || degree() != l.degree() || differs(logging(), l.logging()) ||
        differs(cache(), l.cache()) || queryRewrite() != l.queryRewrite() ||
        differs(comment(), l.comment()) || normalTablespace() != l.normalTablespace() ||
        attributesDiffer(m_normalPhyAttrs, l.m_normalPhyAttrs) ||
        bufferPoolDiffers(m_normalPhyAttrs.bufferPool(), l.m_normalPhyAttrs.bufferPool()) ||
        differs(m_normalPhyAttrs.freelists(), l.m_normalPhyAttrs.freelists()))
        return TAdmCompareChangedLightly;
    return TAdmCompareUnchanged;
}

// The given name matters only when the view is created: null means the view's own name, while an
// ALTER always uses the own name. An unchanged view gives an empty list.
QStringList TAdmMaterializedView_oracle::GetAddChangeSQL(const TAdmMaterializedView_oracle *loaded,
                                                         const QString &givenName) const
{
    const int difference = compare(loaded);
    if (!loaded || difference == TAdmCompareChanged)
        return getCreateSQLs(givenName.isNull() ? name() : givenName);
    if (difference == TAdmCompareChangedLightly)
        return getAlterSQLs(*loaded);
    return {};
}

// Zero turns parallel work off, 1 leaves the degree to the server, and 4 gives " PARALLEL 4". A
// negative degree, such as -1, writes nothing. The leading space lets callers append the result
// directly.
QString TAdmMaterializedView_oracle::parallelClause() const
{
    if (m_degree == 0)
        return QStringLiteral(" NOPARALLEL");
    if (m_degree == 1)
        return QStringLiteral(" PARALLEL");
    if (m_degree >= 2)
        return QStringLiteral(" PARALLEL %1").arg(m_degree);
    return QStringLiteral("");
}

QString TAdmMaterializedView_oracle::rewriteClause() const
{
    // Query rewrite came with 8.1.5; an 8.0 server refuses the clause.
    if (version() < 81500)
        return QStringLiteral("");
    return queryRewrite() ? QStringLiteral(" ENABLE QUERY REWRITE")
                          : QStringLiteral(" DISABLE QUERY REWRITE");
}

// The limit here is 10.0, not the 9.0 of objectWord, so a 9.x server gets CREATE MATERIALIZED VIEW
// but COMMENT ON TABLE. An empty comment is written as '', which is how Oracle removes one;
// getAlterSQLs relies on this when the comment was cleared.
QString TAdmMaterializedView_oracle::commentStatement(const QString &viewName) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return QStringLiteral("COMMENT ON %1 %2.%3 IS %4;")
        .arg(version() >= 100000 ? QStringLiteral("MATERIALIZED VIEW") : QStringLiteral("TABLE"),
             q(schema ? schema->name() : QStringLiteral("")), q(viewName),
             comment().isEmpty() ? QStringLiteral("''") : FormatValue(comment(), sharedConnection().get()));
}

QStringList TAdmMaterializedView_oracle::getCreateSQLs(const QString &viewName) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const QString owner = q(schema ? schema->name() : QStringLiteral(""));
    QStringList statements;
    // The old view is dropped only when the new one takes its name and the schema still lists it.
    // Created under another name, the view leaves the old one in place. The drop has to come
    // first, or the CREATE would meet an existing object.
    if (!name().isEmpty() && name() == viewName && schema && schema->FindMaterializedView(viewName))
        statements << QStringLiteral("DROP %1 %2.%3;").arg(objectWord(), owner, q(viewName));

    // The container's attributes, shared by the build part and the prebuilt container's ALTER.
    QString attributes = m_normalPhyAttrs.sqlWithOriginalPhyAttrs(nullptr);
    if (!normalTablespace().isEmpty())
        attributes += QStringLiteral(" TABLESPACE ") + q(normalTablespace());
    if (!compress().isEmpty())
        attributes += QLatin1Char(' ') + compress();
    attributes += parallelClause();
    if (!logging().isEmpty())
        attributes += QLatin1Char(' ') + logging();
    if (!cache().isEmpty())
        attributes += QLatin1Char(' ') + cache();

    // A prebuilt container is a table that already exists, so CREATE takes no storage, BUILD or
    // index clause for it. Its attributes follow in an ALTER once the view exists.
    const bool prebuilt = build() == QLatin1String("PREBUILT");
    QString buildPart;
    if (prebuilt) {
        buildPart = QStringLiteral(" ON PREBUILT TABLE");
        if (!prebuiltOption().isEmpty())
            buildPart += QLatin1Char(' ') + prebuiltOption();
    } else {
        buildPart = attributes;
        if (!build().isEmpty())
            buildPart += QStringLiteral(" BUILD ") + build();
        // The refusal is spelled out because Oracle creates a default index when the clause is
        // left out.
        if (useIndex()) {
            buildPart += QStringLiteral(" USING INDEX") + m_indexPhyAttrs.sqlWithOriginalPhyAttrs(nullptr);
            if (!indexTablespace().isEmpty())
                buildPart += QStringLiteral(" TABLESPACE ") + q(indexTablespace());
        } else {
            buildPart += QStringLiteral(" USING NO INDEX");
        }
    }

    // An automatic view with start SYSDATE, next SYSDATE + 1, method FAST and type PRIMARY KEY
    // ends up as REFRESH START WITH SYSDATE NEXT SYSDATE + 1 FAST WITH PRIMARY KEY. The times are
    // SQL expressions and go in unquoted.
    QString schedule;
    if (refreshMode() != kNever) {
        if (refreshMode() == kAutomatic) {
            if (!refreshStartWith().isEmpty())
                schedule += QStringLiteral(" START WITH ") + refreshStartWith();
            if (!refreshNext().isEmpty())
                schedule += QStringLiteral(" NEXT ") + refreshNext();
        } else if (!refreshMode().isEmpty()) {
            schedule += QStringLiteral(" ON ") + refreshMode();
        }
        if (!refreshMethod().isEmpty())
            schedule += QLatin1Char(' ') + refreshMethod();
        if (!refreshType().isEmpty())
            schedule += QStringLiteral(" WITH ") + refreshType();
        // Both segments share one USING: the local part brings its own only when no master segment
        // was written before it.
        const bool master = !refreshRollbackSegmentMaster().isEmpty();
        if (master)
            schedule += QStringLiteral(" USING MASTER ROLLBACK SEGMENT ") + q(refreshRollbackSegmentMaster());
        if (!refreshRollbackSegmentLocal().isEmpty())
            schedule += QStringLiteral(" %1 LOCAL ROLLBACK SEGMENT ")
                            .arg(master ? QStringLiteral("") : QStringLiteral("USING")) +
                        q(refreshRollbackSegmentLocal());
        if (version() >= 100000 && !refreshConstraint().isEmpty())
            schedule += QStringLiteral(" USING %1 CONSTRAINTS").arg(refreshConstraint());
    }
    // With nothing to say about refreshing, NEVER is still written out; any other mode leaves the
    // choice to the server.
    const QString refreshPart = !schedule.isEmpty()       ? QStringLiteral(" REFRESH") + schedule
                                : refreshMode() == kNever ? QStringLiteral(" NEVER REFRESH")
                                                          : QStringLiteral("");

    // All eight pieces go in with one arg call, so a query holding LIKE '%2' keeps that text
    // instead of having it replaced by the owner.
    statements << QStringLiteral("CREATE %1 %2.%3%4%5%6%7 AS %8")
                      .arg(objectWord(), owner, q(viewName), buildPart, refreshPart,
                           updatable() ? QStringLiteral(" FOR UPDATE") : QStringLiteral(""), rewriteClause(),
                           text());
    if (prebuilt && !attributes.isEmpty())
        statements << QStringLiteral("ALTER %1 %2.%3%4;").arg(objectWord(), owner, q(viewName), attributes);
    if (!comment().isEmpty())
        statements << commentStatement(viewName);
    return statements;
}

// Expects an edit that compare called light. Changes to the query, build option, updatable flag,
// default index or local rollback segment are not written here, because they lead to
// getCreateSQLs.
QStringList TAdmMaterializedView_oracle::getAlterSQLs(const TAdmMaterializedView_oracle &l) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    QString attributes;
    // An emptied tablespace writes nothing, since there is no target to move to.
    if (!normalTablespace().isEmpty() && normalTablespace() != l.normalTablespace())
        attributes += QStringLiteral(" MOVE TABLESPACE ") + q(normalTablespace());
    attributes += m_normalPhyAttrs.sqlWithOriginalPhyAttrs(&l.m_normalPhyAttrs);
    // From 10.0 only a changed setting is written. Below that the loaded value is not consulted,
    // so a set compression goes into each ALTER built here.
    const bool compressionChanged =
        version() >= 100000 ? !compress().isEmpty() && compress() != l.compress() : !compress().isEmpty();
    if (compressionChanged)
        attributes += compress() == QLatin1String("COMPRESS") ? QStringLiteral(" COMPRESS")
                                                              : QStringLiteral(" NOCOMPRESS");
    // A degree of -1 has no clause, so changing to it leaves the server's setting alone.
    if (degree() != l.degree() && degree() != -1)
        attributes += parallelClause();
    if (!logging().isEmpty() && logging() != l.logging())
        attributes += QLatin1Char(' ') + logging();
    if (!cache().isEmpty() && cache() != l.cache())
        attributes += QLatin1Char(' ') + cache();

    // Only the changed parts are collected: if just the next time moved to SYSDATE + 7, the clause
    // is REFRESH NEXT SYSDATE + 7.
    QString schedule;
    if (refreshMode() != kNever) {
        if (refreshMode() == kAutomatic) {
            if (!refreshStartWith().isEmpty() && refreshStartWith() != l.refreshStartWith())
                schedule += QStringLiteral(" START WITH ") + refreshStartWith();
            if (!refreshNext().isEmpty() && refreshNext() != l.refreshNext())
                schedule += QStringLiteral(" NEXT ") + refreshNext();
        } else if (!refreshMode().isEmpty() && refreshMode() != l.refreshMode()) {
            schedule += QStringLiteral(" ON ") + refreshMode();
        }
        if (!refreshMethod().isEmpty() && refreshMethod() != l.refreshMethod())
            schedule += QLatin1Char(' ') + refreshMethod();
        if (l.refreshType() == QLatin1String("ROWID") && refreshType() == QLatin1String("PRIMARY KEY"))
            schedule += QStringLiteral(" WITH PRIMARY KEY");
        const QString master = refreshRollbackSegmentMaster();
        // Unlike in differs, null and empty are not the same here. A null master writes nothing,
        // an empty one against a null loaded one asks for the default segment, and a name is
        // written when it is new or changed.
        if (!master.isNull() &&
            (l.refreshRollbackSegmentMaster().isNull() || master != l.refreshRollbackSegmentMaster()))
            schedule += master.isEmpty() ? QStringLiteral(" USING DEFAULT MASTER ROLLBACK SEGMENT")
                                         : QStringLiteral(" USING MASTER ROLLBACK SEGMENT ") + q(master);
        if (version() >= 100000 && !refreshConstraint().isEmpty())
            schedule += QStringLiteral(" USING %1 CONSTRAINTS").arg(refreshConstraint());
    }
    const QString refreshPart = !schedule.isEmpty()       ? QStringLiteral(" REFRESH") + schedule
                                : refreshMode() == kNever ? QStringLiteral(" NEVER REFRESH")
                                                          : QStringLiteral("");
    // Below 8.1.5 rewriteClause is empty, so a changed rewrite flag adds nothing there.
    const QString rewritePart = queryRewrite() == l.queryRewrite() ? QStringLiteral("") : rewriteClause();
    QStringList statements;
    // The test looks at the schedule, not at the refresh part, so NEVER REFRESH alone causes no
    // ALTER; it is only repeated when something else changed, as in CACHE NEVER REFRESH. A light
    // change can also end with no statement, for example when only the degree went to -1.
    if (!attributes.isEmpty() || !schedule.isEmpty() || !rewritePart.isEmpty())
        statements << QStringLiteral("ALTER %1 %2.%3%4%5%6;")
                          .arg(objectWord(), q(schema ? schema->name() : QStringLiteral("")), q(name()),
                               attributes, refreshPart, rewritePart);
    // The comment needs a statement of its own, and a cleared one counts as a change too.
    if (differs(comment(), l.comment()))
        statements << commentStatement(name());
    return statements;
}
