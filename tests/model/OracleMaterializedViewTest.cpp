// Materialized views without a server: what an edit forces (nothing, ALTER, or creating the view
// again) and the statements as golden files (tests/data/oracle-ddl/mview-*.sql, one statement a
// line); the information rows by release.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Localized.h"
#include "support/access/ScriptedSocket.h"

#include <functional>

#include <QFile>
#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

using View = TAdmMaterializedView_oracle;

// Supplies views that belong to a SCOTT schema of a chosen release. The release alone decides
// which words and clauses the views write, so no server is needed.
struct Holder : PlainOracleSchema
{
    explicit Holder(int version) : PlainOracleSchema("SCOTT", version) {}
    // A view with no name and no definition, which counts as a new design item until it is filled.
    std::shared_ptr<View> view() const
    {
        auto v = std::make_shared<View>();
        v->initWithHolder(schema);
        return v;
    }
    // SALES_MV as loaded: refreshed on demand by FORCE with rowids, built at once, indexed.
    std::shared_ptr<View> loaded() const
    {
        // The edits below are measured against these values, so changing one here can change what
        // a case means: the "rowid to primary key" case, for example, relies on ROWID being set.
        auto v = view();
        v->setName("SALES_MV");
        v->setText("SELECT * FROM SALES");
        v->setRefreshMode("DEMAND");
        v->setRefreshMethod("FORCE");
        v->setRefreshType("ROWID");
        v->setBuild("IMMEDIATE");
        v->setDegree(1);
        v->setComment("Daily");
        return v;
    }
};

// Each case copies a loaded view, edits the pair, then checks both the verdict of compare() and
// the statements written for it. The two must agree: a light change is altered in place, a full
// change creates the view again.
TEST(OracleMaterializedView, EditsDecideBetweenAlterAndCreatingAgain)
{
    struct Case
    {
        const char *name;
        // Gets both views because some cases need another starting point than loaded() gives, and
        // must change the loaded side as well.
        std::function<void(View &loaded, View &copy)> edit;
        int compare;
        const char *file; // null: no statement
    };
    const Case cases[] = {
        {"unchanged", [](View &, View &) {}, TAdmCompareUnchanged, nullptr},
        {"refresh switched to never", [](View &, View &c) { c.setRefreshMode("NEVER"); }, TAdmCompareChanged,
         "mview-recreate-never-refresh.sql"},
        {"rowid to primary key", [](View &, View &c) { c.setRefreshType("PRIMARY KEY"); },
         TAdmCompareChangedLightly, "mview-alter-with-primary-key.sql"},
        {"primary key to rowid",
         [](View &l, View &c) {
             // The loaded view starts with ROWID, so it is moved to PRIMARY KEY first. The
             // direction matters: the opposite switch above is an ALTER, while this one creates
             // the view again.
             l.setRefreshType("PRIMARY KEY");
             c.setRefreshType("ROWID");
         },
         TAdmCompareChanged, nullptr},
        {"default index turned on",
         [](View &l, View &c) {
             // The default index is on unless told otherwise, so the loaded side has to be turned
             // off for this to be an edit.
             l.setUseIndex(false);
             c.setUseIndex(true);
         },
         TAdmCompareChanged, nullptr},
        {"default index turned off", [](View &, View &c) { c.setUseIndex(false); }, TAdmCompareChanged,
         "mview-recreate-using-no-index.sql"},
        {"no parallel", [](View &, View &c) { c.setDegree(0); }, TAdmCompareChangedLightly,
         "mview-alter-noparallel.sql"},
        {"buffer pool stays keep",
         [](View &l, View &c) {
             // An equal value other than the default on both sides must not be taken for a change.
             l.normalPhyAttrs()->setBufferPool("KEEP");
             c.normalPhyAttrs()->setBufferPool("KEEP");
         },
         TAdmCompareUnchanged, nullptr},
        {"buffer pool to recycle",
         [](View &l, View &c) {
             // Both sides carry a pool of their own, so the ALTER has to name the new one,
             // RECYCLE, and not just notice that one is set.
             l.normalPhyAttrs()->setBufferPool("KEEP");
             c.normalPhyAttrs()->setBufferPool("RECYCLE");
         },
         TAdmCompareChangedLightly, "mview-alter-buffer-pool.sql"},
        {"initial extent and freelist groups only",
         [](View &, View &c) {
             // These two attributes differ from the loaded view but are left out of the
             // comparison, so the edit gives no statement at all.
             c.normalPhyAttrs()->setInitialExtent("65536");
             c.normalPhyAttrs()->setFreelistGroups("2");
         },
         TAdmCompareUnchanged, nullptr},
        {"comment removed", [](View &, View &c) { c.setComment(""); }, TAdmCompareChangedLightly,
         "mview-alter-comment-removed.sql"},
        {"index attributes are not compared", [](View &, View &c) { c.indexPhyAttrs()->setPctFree("20"); },
         TAdmCompareUnchanged, nullptr},
        // A segment the catalog reports as NULL is unset; only a set empty one asks for DEFAULT.
        {"comment only, no master segment loaded",
         [](View &l, View &c) {
             // Qt's == treats a null and an empty QString as equal, so the two are told apart only
             // by isNull(). Null on both sides has to leave the master segment out, and only the
             // comment is written.
             l.setRefreshRollbackSegmentMaster(QString());
             c.setRefreshRollbackSegmentMaster(QString());
             c.setComment("Hourly");
         },
         TAdmCompareChangedLightly, "mview-alter-comment-only.sql"},
        {"master segment given where none was",
         [](View &l, View &c) {
             // From null to a name is a light change, written as an ALTER.
             l.setRefreshRollbackSegmentMaster(QString());
             c.setRefreshRollbackSegmentMaster("RBS1");
         },
         TAdmCompareChangedLightly, "mview-alter-master-rollback-segment.sql"},
        {"master segment back to the default",
         [](View &l, View &c) {
             // The empty string is set but not null, so it asks for the default segment. Unlike
             // the step from null to RBS1, this one creates the view again.
             l.setRefreshRollbackSegmentMaster("RBS1");
             c.setRefreshRollbackSegmentMaster("");
         },
         TAdmCompareChanged, nullptr},
    };
    const Holder holder(112040);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pair, since an edit may change the loaded side too.
        auto base = holder.loaded();
        auto copy = base->copy();
        c.edit(*base, *copy);
        // The edited copy is the object asked, and the loaded view is what it is measured against.
        EXPECT_EQ(copy->compare(base.get()), c.compare);
        // The empty name argument means that the view keeps the name it has.
        const QStringList statements = copy->GetAddChangeSQL(base.get(), QString());
        // Cases with a file compare the whole text, one statement a line with a closing line
        // break. Without a file the verdict decides: unchanged gives no statements, and anything
        // else has to begin with CREATE. No DROP comes first, because this schema does not list
        // the view.
        if (c.file)
            EXPECT_EQ((statements.join("\n") + "\n").toStdString(), OracleDdlGolden(c.file).toStdString());
        else if (c.compare == TAdmCompareUnchanged)
            EXPECT_TRUE(statements.isEmpty()) << statements.join("\n").toStdString();
        else
            EXPECT_TRUE(statements.value(0).startsWith("CREATE MATERIALIZED VIEW")) << "created again";
    }
}

// With no loaded view to compare with, GetAddChangeSQL() writes the full definition, and the
// release picks the words.
TEST(OracleMaterializedView, NewViewsAreCreatedWithTheirClauses)
{
    struct Case
    {
        const char *name;
        int version;
        std::function<void(View &)> fill;
        const char *file;
    };
    const Case cases[] = {
        {"new with comment", 112040,
         [](View &v) {
             v.setRefreshMode("DEMAND");
             v.setRefreshMethod("COMPLETE");
             v.setBuild("IMMEDIATE");
             v.setDegree(1);
             v.setComment("Daily sales");
         },
         "mview-create-new-with-comment.sql"},
        {"only a local rollback segment", 112040, [](View &v) { v.setRefreshRollbackSegmentLocal("RB1"); },
         "mview-create-local-rollback-segment.sql"},
        {"snapshot on 8.1.7", 81700,
         [](View &v) {
             // START WITH and NEXT are expressions, not quoted dates: "SYSDATE + 1" is passed as
             // it stands.
             v.setRefreshMode("AUTOMATIC");
             v.setRefreshStartWith("SYSDATE");
             v.setRefreshNext("SYSDATE + 1");
             v.setComment("Old");
         },
         "mview-create-snapshot-817.sql"},
        {"prebuilt without attributes", 112040,
         [](View &v) {
             v.setBuild("PREBUILT");
             v.setRefreshMode("DEMAND");
         },
         "mview-create-prebuilt.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Holder holder(c.version);
        auto fresh = holder.view();
        EXPECT_TRUE(fresh->isNewDesignItem());
        // The query is set before fill runs, so a case could replace it; every case here keeps it.
        fresh->setText("SELECT * FROM SALES");
        c.fill(*fresh);
        // The view has no name of its own yet, so the name to save under is passed here.
        const QStringList statements = fresh->GetAddChangeSQL(nullptr, "SALES_MV");
        EXPECT_EQ((statements.join("\n") + "\n").toStdString(), OracleDdlGolden(c.file).toStdString());
    }
}

TEST(OracleMaterializedView, InformationRowsFollowTheRelease)
{
    struct Case
    {
        int version;
        // Labels and values are both held to this number. 8.1 adds three rows to the nine of 8.0,
        // which makes 12.
        qsizetype rows;
        // The key of the name row changes with 9.0, so the first label shows which set of rows was
        // chosen.
        const char *first;
    };
    // 9.0: 22 rows; 9.2 adds five unknown rows, 10.0 three more, 11.0 three more.
    const Case cases[] = {{80500, 9, "name"},
                          {81700, 12, "name"},
                          {90100, 22, "materializedviewname"},
                          {92000, 27, "materializedviewname"},
                          {102000, 30, "materializedviewname"},
                          {112000, 33, "materializedviewname"}};
    // Read straight from the source tree, so KORVANE_SOURCE_DIR must be set. A file that cannot be
    // opened ends the test here, before every label is reported as missing.
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> strings = ParseStringsTable(file.readAll());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        auto view = Holder(c.version).loaded();
        // Only the 8.1 pass below looks at the effect of this value, in its "prebuilt" row.
        view->setBuildMode("PREBUILT");
        const QStringList labels = view->getObjectLabels();
        const QVariantList values = view->getObjectValues();
        // This test runs without the bundle, so the labels are their keys: the pane shows each one's text.
        for (const QString &label : labels)
            EXPECT_TRUE(strings.contains(label)) << label.toStdString();
        EXPECT_EQ(labels.size(), c.rows);
        EXPECT_EQ(values.size(), c.rows);
        EXPECT_EQ(labels.value(0), Localized(c.first));
        EXPECT_EQ(values.value(0).toString(), "SALES_MV");
        // The row is found by its label, and its position then picks the value. If the label is
        // absent, indexOf() gives -1 and value(-1) an empty variant, so the check fails cleanly.
        if (c.version >= 81000 && c.version < 90000) {
            EXPECT_EQ(values.value(labels.indexOf(Localized("prebuilt"))).toString(), "YES");
        }
    }
    // The lists are compared in order, so a reordering of the privileges fails as well.
    EXPECT_EQ(View::retrieveSupportedPrivileges(PlainConnection(3, 81700).get()),
              (QList<int>{1, 9, 15, 16, 19, 23, 29}));
    EXPECT_FALSE(Holder(112040).loaded()->rename("OTHER"));
}

// A view the schema lists is created again by dropping it first; the list row fills the view.
TEST(OracleMaterializedView, ListedViewIsDroppedBeforeItIsCreatedAgain)
{
    auto scripted = std::make_shared<ScriptedServer>();
    scripted->serverVersion = 112040;
    auto connection = std::make_shared<ScriptedConnection>(scripted, 3);
    ASSERT_TRUE(connection->connect());
    // The cast is unchecked: it holds because a connection of this kind gives an Oracle schema.
    auto schema = std::static_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
    // The name has to match the quoted 'SCOTT' in the scripted statement below, or the list query
    // would not meet its reply.
    schema->setName("SCOTT");
    schema->setActive(true);
    ScriptedReply reply;
    reply.columns = {"MVIEW_NAME",  "QUERY",        "UPDATABLE", "USE_NO_INDEX",
                     "COMPRESSION", "REFRESH_MODE", "COMMENTS"};
    // USE_NO_INDEX is a negative flag, so N here reads as useIndex() true. ENABLED compression
    // reads as the clause word COMPRESS.
    reply.rows = {{"SALES_MV", "SELECT * FROM SALES", "N", "N", "ENABLED", "DEMAND", "Daily"}};
    scripted->script(TAdmSchema_oracle::materializedViewsStatement(112040, "'SCOTT'"), reply);
    schema->GetMaterializedViews(true);
    ASSERT_EQ(schema->materializedviews().size(), 1);
    // A checked cast this time, so an entry of another class stops the test instead of being
    // misread.
    auto listed = std::dynamic_pointer_cast<View>(schema->materializedviews().first());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->text(), "SELECT * FROM SALES");
    EXPECT_TRUE(listed->useIndex());
    EXPECT_EQ(listed->compress(), "COMPRESS");
    EXPECT_EQ(listed->comment(), "Daily");

    // The edit is made on a copy, and the listed view stays as the state to compare with.
    auto copy = listed->copy();
    copy->setText("SELECT * FROM SALES WHERE AMOUNT > 0");
    const QStringList statements = copy->GetAddChangeSQL(listed.get(), QString());
    // Dropping the view loses its comment too, so "Daily" is written again although it was not
    // edited. The order counts: the old view must go before the new one takes its name, and the
    // comment needs the new view.
    ASSERT_EQ(statements.size(), 3) << statements.join("\n").toStdString();
    EXPECT_EQ(statements[0], "DROP MATERIALIZED VIEW \"SCOTT\".\"SALES_MV\";");
    // Start and end are checked apart, which leaves the clauses between them to the golden files.
    EXPECT_TRUE(statements[1].startsWith("CREATE MATERIALIZED VIEW \"SCOTT\".\"SALES_MV\""));
    EXPECT_TRUE(statements[1].endsWith(" AS SELECT * FROM SALES WHERE AMOUNT > 0")) << "no semicolon";
    EXPECT_EQ(statements[2], "COMMENT ON MATERIALIZED VIEW \"SCOTT\".\"SALES_MV\" IS 'Daily';");
    EXPECT_FALSE(copy->GetAddChangeSQL(nullptr, "OTHER_MV").value(0).startsWith("DROP"))
        << "saved under another name: nothing to drop";
}

// The designer's definition as the catalog rows give it: a periodic refresh reads as AUTOMATIC with
// START WITH as a TO_DATE call, and so does every view below 8.1; a method outside the three stays
// unset; without the default index the index query is not run; null storage values are empty and a
// null buffer pool DEFAULT. DEGREE keeps what the server means by it when the view is created again:
// DEFAULT (the server's default degree) a bare PARALLEL, 1 (no parallelism) NOPARALLEL; both were
// turned round.
TEST(OracleMaterializedView, DefinitionLoadsForTheDesigner)
{
    // Each case runs the whole way round: catalog row to model values, then back to the statement
    // that creates the view again.
    struct Case
    {
        int version;
        // The degree keeps the leading blanks of the catalog text, which the loader has to strip.
        // A noIndex of Y loads as useIndex() false.
        const char *mode, *method, *degree, *noIndex;
        // The row always says IMMEDIATE for the build mode, yet the 8.0.5 case expects an empty
        // last part: the release decides whether it is used.
        const char *loaded;    // refreshMode | refreshMethod | START WITH | degree | useIndex | build
        const char *recreated; // the parallel clause of the view created again
    };
    // The stored degree is not the catalog number. DEFAULT is held as 1 and written as PARALLEL, 1
    // is held as 0 and written as NOPARALLEL, and 4 stays 4 and is written as PARALLEL 4.
    const Case cases[] = {
        {112040, "PERIODIC", "FORCE", "   DEFAULT", "Y",
         "AUTOMATIC|FORCE|TO_DATE('2026-12-17 18:00:00', 'YYYY-MM-DD HH24:MI:SS')|1|no|IMMEDIATE",
         " PARALLEL LOGGING "},
        {102040, "DEMAND", "NEVER", "         1", "N",
         "DEMAND|<unset>|TO_DATE('2026-12-17 18:00:00', 'YYYY-MM-DD HH24:MI:SS')|0|yes|IMMEDIATE",
         " NOPARALLEL LOGGING "},
        {80500, "DEMAND", "COMPLETE", "         4", "N",
         "AUTOMATIC|COMPLETE|TO_DATE('2026-12-17 18:00:00', 'YYYY-MM-DD HH24:MI:SS')|4|yes|",
         " PARALLEL 4 LOGGING "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // A new scripted server for each case keeps its record of statements separate, which the
        // index check below depends on.
        auto scripted = std::make_shared<ScriptedServer>();
        scripted->serverVersion = c.version;
        auto connection = std::make_shared<ScriptedConnection>(scripted, 3);
        ASSERT_TRUE(connection->connect());
        auto schema = TAdmSchema::GetInstanceByContext(connection);
        schema->setName("SCOTT");
        auto v = std::make_shared<View>();
        v->initWithHolder(schema);
        // The owner and the name go into the load statement, so both have to be set before
        // loadInfo().
        v->setName("SALES_MV");
        ScriptedReply reply;
        reply.columns = {
            "START_WITH",   "NEXT",           "REFRESH_METHOD",    "REFRESH_TYPE", "UPDATABLE", "QUERY",
            "REFRESH_MODE", "PREBUILT",       "BUILD_MODE",        "USE_NO_INDEX", "DEGREE",    "CACHE",
            "LOGGING",      "TABLE_PCT_FREE", "TABLE_BUFFER_POOL", "COMMENTS"};
        // The values follow the order of the columns above. The two nulls are TABLE_PCT_FREE and
        // TABLE_BUFFER_POOL, which load differently: the first empty, the second as DEFAULT.
        reply.rows = {{"2026-12-17 18:00:00", "SYSDATE + 1", c.method, "PRIMARY KEY", "NO",
                       "SELECT * FROM SALES", c.mode, "NO", "IMMEDIATE", c.noIndex, c.degree, "    N", "YES",
                       std::nullopt, std::nullopt, "Daily"}};
        scripted->script(View::loadInfoStatement(c.version, "SCOTT", "SALES_MV", connection.get()), reply);
        // A reply with a column but no rows: a view whose index details come back empty still has
        // to load whole.
        ScriptedReply noIndex;
        noIndex.columns = {"INDEX_TABLESPACE_NAME"};
        scripted->script(View::indexInfoStatement("SCOTT", "SALES_MV", connection.get()), noIndex);
        const DefinitionRead read = v->loadInfo();
        // The checks that follow mean nothing after a partial read, so the test stops here with
        // the reader's own message.
        ASSERT_TRUE(read.isWhole()) << read.error().toStdString();
        // A null method would print the same as an empty one, so it is shown as <unset>. Joining
        // the values into one string shows all six at once when a case fails.
        EXPECT_EQ(QStringList({v->refreshMode(), v->refreshMethod().isNull() ? "<unset>" : v->refreshMethod(),
                               v->refreshStartWith(), QString::number(v->degree()),
                               v->useIndex() ? "yes" : "no", v->build()})
                      .join('|')
                      .toStdString(),
                  c.loaded);
        EXPECT_EQ(v->refreshNext(), "SYSDATE + 1");
        EXPECT_EQ(v->refreshType(), "PRIMARY KEY");
        EXPECT_EQ(v->cache(), "NOCACHE");
        EXPECT_EQ(v->logging(), "LOGGING");
        EXPECT_EQ(v->comment(), "Daily");
        EXPECT_EQ(v->normalPhyAttrs()->pctFree(), "") << "a null value loads empty";
        EXPECT_EQ(v->normalPhyAttrs()->bufferPool(), "DEFAULT");
        // Looks for the exact index statement among those sent, to tell a query that was skipped
        // from one that found nothing.
        const bool indexRead =
            scripted->statements().contains(View::indexInfoStatement("SCOTT", "SALES_MV", connection.get()));
        EXPECT_EQ(indexRead, v->useIndex()) << "the index query runs only for a view with its index";

        auto edited = v->copy();
        // Changing the query forces the view to be created again, which writes all its clauses,
        // the parallel one included, though the degree itself was not edited.
        edited->setText("SELECT * FROM SALES WHERE AMOUNT > 0");
        const QString recreated = edited->GetAddChangeSQL(v.get(), QString()).join('\n');
        // The blanks around the expected clause matter: " PARALLEL LOGGING " matches neither
        // NOPARALLEL nor PARALLEL 4.
        EXPECT_TRUE(recreated.contains(c.recreated)) << recreated.toStdString();
    }
}

} // namespace
