// Views (SELECT extraction, check-option clause, drop and rename statements), routines (signatures,
// identity, copies, duplicate names) and the shared duplicate-name rule.
#include "model/TAdmFileNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmView.h"
#include "support/access/ScriptedSocket.h"

#include "ModelMoreFixtures.h"
#include <QSet>

#include <gtest/gtest.h>

using korvane::test::ScriptedConnection;
using korvane::test::ScriptedServer;

namespace {

// The wanted name itself is tried first, then the suffix _copy, then _copy2, _copy3 and so on. The
// first gap wins: with q and q_copy2 taken the answer is q_copy, and with only q_copy taken q
// itself is still free.
TEST(DuplicateNames, FirstFreeAmongCopyNames)
{
    struct Row
    {
        QStringList taken;
        QString expected;
    } rows[] = {
        {{}, "q"},
        {{"q"}, "q_copy"},
        {{"q", "q_copy"}, "q_copy2"},
        {{"q", "q_copy", "q_copy2", "q_copy3"}, "q_copy4"},
        {{"q", "q_copy2"}, "q_copy"},
        {{"q_copy"}, "q"},
    };
    for (const Row &r : rows) {
        // The name rule knows nothing about lists. It asks the callback about one candidate at a
        // time, so each caller decides what counts as taken; here that is an exact, case-sensitive
        // lookup.
        const QSet<QString> taken(r.taken.begin(), r.taken.end());
        EXPECT_EQ(ChooseDuplicateName("q", [&](const QString &n) { return taken.contains(n); }), r.expected)
            << r.taken.join(",").toStdString();
    }
}

// The location is that of the blank before WITH, so "select 1", eight characters long, gives 8.
// That blank is required: the clause alone is not found. Letter case is free, but a doubled blank
// inside the clause or a blank after it prevents a match.
TEST(ViewText, CheckOptionClauseAtTheEnd)
{
    struct Row
    {
        QString text;
        qsizetype location; // -1: not found
    } rows[] = {
        {"select 1 WITH CHECK OPTION", 8},
        {"select 1 with local check option", 8},
        {"select 1 WITH CASCADED CHECK OPTION", 8},
        {"select 1 WITH  CHECK OPTION", -1},
        {"select 1 WITH CHECK OPTION ", -1},
        {"select 1", -1},
        {"WITH CHECK OPTION", -1},
        {"x WITH CHECK OPTION", 1},
    };
    for (const Row &r : rows) {
        const TextRange found = TAdmView::rangeOfCheckOptionFromSchema(r.text, {0, r.text.size()});
        EXPECT_EQ(found.location, r.location) << r.text.toStdString();
        // A found range must reach the end of the text, so that cutting at its location removes
        // the clause and leaves nothing behind.
        if (found.found()) {
            EXPECT_EQ(found.location + found.length, r.text.size());
        }
    }
    // Only the given range counts.
    const QString text = "select 1 WITH CHECK OPTION; more";
    // 26 is the 8 characters of the select plus the 18 of the blank and clause, so the range stops
    // just before the semicolon. With the whole text as range the clause is no longer at the end
    // and is not found.
    EXPECT_EQ(TAdmView::rangeOfCheckOptionFromSchema(text, {0, 26}).location, 8);
    EXPECT_FALSE(TAdmView::rangeOfCheckOptionFromSchema(text, {0, text.size()}).found());
}

// Types 3 and 5 differ in what they are given: type 3 passes the bare select, type 5 a CREATE VIEW
// text. For type 3 a trailing read-only or check-option clause is cut off, but a check option
// followed by a constraint name stays in the select.
TEST(ViewText, SelectExtractionPerServerType)
{
    struct Row
    {
        int type, version;
        QString text;
        // A null select stands for a text that could not be taken apart, such as one without AS
        // or, at version 50012, one with a DEFINER clause.
        QString select; // null: nil answer
        QString algorithm, definer, security;
    } rows[] = {
        {1, 50100,
         "CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`localhost` SQL SECURITY DEFINER VIEW `db`.`v` AS select "
         "1 AS "
         "`a`",
         "select 1 AS `a`", "UNDEFINED", "`root`@`localhost`", "DEFINER"},
        {1, 50100, "create view v as select a from t WITH LOCAL CHECK OPTION", "select a from t", "", "", ""},
        {1, 50100, "CREATE VIEW `we``ird name` AS select 2", "select 2", "", "", ""},
        {1, 50012, "CREATE DEFINER=`root`@`%` VIEW v AS select 1", QString(), "", "", ""},
        {1, 50100, "CREATE ALGORITHM VIEW v AS select 1", QString(), "", "", ""},
        {1, 50100, "SELECT 1", QString(), "", "", ""},
        {1, 50100, "CREATE VIEW v select 1", QString(), "", "", ""},
        {6, 100000, "CREATE\n\tVIEW v\nAS\n  select 3", "select 3", "", "", ""},
        {2, 90000, "CREATE VIEW \"my view\".\"v\" AS SELECT 4", "SELECT 4", "", "", ""},
        {4, 0, "CREATE VIEW v AS SELECT 5 WITH CASCADED CHECK OPTION", "SELECT 5", "", "", ""},
        {3, 0, "  select * from emp with read only\n", "select * from emp", "", "", ""},
        {3, 0, "select * from emp WITH CHECK OPTION", "select * from emp", "", "", ""},
        {3, 0, "select * from emp WITH CHECK OPTION CONSTRAINT c1",
         "select * from emp WITH CHECK OPTION CONSTRAINT c1", "", "", ""},
        {5, 0, "CREATE VIEW dbo.v AS SELECT a FROM t", "SELECT a FROM t", "", "", ""},
    };
    for (const Row &r : rows) {
        auto c = connectionOfType(r.type, r.version);
        // The preset value shows whether the call writes its output: a row that expects an empty
        // algorithm fails if "untouched" is still there afterwards.
        QString algorithm = "untouched", definer, security;
        const QString select =
            TAdmView::extractSelectQueryFromSchema(r.text, &algorithm, &definer, &security, c.get());
        // QString treats null and empty as equal, so the comparison below cannot tell a refusal
        // from an empty select. Nullness needs its own check.
        EXPECT_EQ(select.isNull(), r.select.isNull()) << r.text.toStdString();
        EXPECT_EQ(select, r.select) << r.text.toStdString();
        // The header outputs are compared only where a select was extracted, and not for types 3
        // and 5.
        if (r.select.isNull() || r.type == 3 || r.type == 5)
            continue;
        EXPECT_EQ(algorithm.isNull() ? QString("") : algorithm, r.algorithm) << r.text.toStdString();
        EXPECT_EQ(definer, r.definer);
        EXPECT_EQ(security, r.security);
    }
}

// Tests on this fixture run model objects against a scripted server and then read back which
// statements reached it. The server object is shared with the connection, so its log can be read
// directly.
class SchemaOnScriptedServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = std::make_shared<ScriptedConnection>(server, 3);
        // A fatal failure here ends SetUp, and the test body is then skipped instead of running on
        // a connection that is not open.
        ASSERT_TRUE(connection->connect());
        schema = TAdmSchema::GetInstanceByContext(connection);
        schema->setName("HR");
        schema->setActive(true);
    }
    // Pings are left out, so that tests can rely on the position of the statements they caused,
    // such as the last one.
    QStringList statements() const
    {
        QStringList out;
        for (const QString &s : server->statements()) {
            if (!s.startsWith("ping"))
                out << s;
        }
        return out;
    }
    std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
    std::shared_ptr<ScriptedConnection> connection;
    TAdmSchemaPtr schema;
};

TEST_F(SchemaOnScriptedServer, ViewDropAndRenameStatements)
{
    auto view = TAdmView::GetInstanceByContext(connection);
    ASSERT_TRUE(view->initWithHolder(schema));
    view->setName("V1");
    EXPECT_EQ(view->owner(), "HR") << "the Oracle view keeps the holder's name as its owner";
    EXPECT_TRUE(view->drop());
    EXPECT_TRUE(view->rename("V2"));
    // The successful rename above sent its statement but did not change the object's own name. It
    // is still V1, which is why asking for V1 is refused here.
    EXPECT_FALSE(view->rename("V1")) << "same name";
    const QStringList sent = statements();
    // Calling last() on an empty list is undefined, so the test must stop here if the statements
    // did not arrive.
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent.contains("drop view \"HR\".\"V1\"")) << sent.join(" | ").toStdString();
    // This also shows that the refused rename sent nothing, since the statement for V2 is still
    // the last one.
    EXPECT_TRUE(sent.last().startsWith("RENAME \"V1\" TO \"V2\"")) << sent.join(" | ").toStdString();

    auto orphan = TAdmView::GetInstanceByContext(connection);
    orphan->setName("X");
    // The unfiltered log is counted here, so even a ping would make the comparison below fail.
    const qsizetype before = server->statements().size();
    EXPECT_FALSE(orphan->drop());
    EXPECT_FALSE(orphan->rename("Y"));
    EXPECT_EQ(server->statements().size(), before) << "no schema holder: nothing sent";
}

// Version 80300 is the first in the table where the view is renamed as a view; at 80200 the kind
// handed to the schema is "table". Types 1 and 4 answer false without reaching the schema, so the
// recorded kind stays empty.
TEST(ViewRename, PostgreSQLKindByVersionAndOtherTypesRefuse)
{
    struct Row
    {
        int type, version;
        bool sends;
        QString kind;
    } rows[] = {
        {2, 80200, true, "table"}, {2, 80300, true, "view"}, {1, 50100, false, ""}, {4, 0, false, ""}};
    for (const Row &r : rows) {
        // A schema whose rename is recorded instead of run.
        struct RecordingSchema : TAdmSchema
        {
            QString kind, identity;
            // Answering true without running anything makes the result of the view's rename depend
            // only on whether it got as far as this call.
            bool RenameEntity(const QString &id, const QString &k, const QString &, const QString &) override
            {
                identity = id;
                kind = k;
                return true;
            }
        };
        auto c = connectionOfType(r.type, r.version);
        // The factory would create a plain TAdmSchema, so the recording subclass is built directly
        // and given its connection by hand.
        auto schema = std::make_shared<RecordingSchema>();
        schema->initWithSharedConnection(c);
        schema->setName("public");
        auto view = TAdmView::GetInstanceByContext(c);
        view->initWithHolder(schema);
        view->setName("v");
        EXPECT_EQ(view->rename("w"), r.sends) << r.type << " " << r.version;
        EXPECT_EQ(schema->kind, r.kind);
        if (r.sends) {
            // Only the presence of the name is checked, which leaves the quoting and qualification
            // of the identity open.
            EXPECT_TRUE(schema->identity.contains("v"));
        }
    }
}

TEST(OtherSchemas, IndexOutsideTheListAnswersNull)
{
    OtherSchemasGroup group;
    auto c = connectionOfType(3);
    for (const char *n : {"B", "A", "C"}) {
        auto s = TAdmSchema::GetInstanceByContext(c);
        s->setName(n);
        group.addSchema(s);
    }
    // Three schemas give the valid indexes 0 to 2, so -1 and 3 are the nearest values outside on
    // either side.
    EXPECT_EQ(group.schemaAtIndex(-1), nullptr);
    EXPECT_EQ(group.schemaAtIndex(3), nullptr);
    // The comparison function answers negative, zero or positive rather than a bool. Its last
    // parameter receives the context pointer, which is not needed here. B, A, C becomes A, B, C.
    group.sortUsingFunction([](const TAdmSchemaPtr &a, const TAdmSchemaPtr &b,
                               void *) { return QString::compare(a->name(), b->name()); },
                            nullptr);
    EXPECT_EQ(group.schemaAtIndex(0)->name(), "A");
    EXPECT_EQ(group.schemaAtIndex(2)->name(), "C");
    group.removeAllSchemas();
    EXPECT_EQ(group.numberOfSchemas(), 0);
}

// A routine whose copy statement is recorded.
struct RecordingRoutine : TAdmStoredProc
{
    QString copiedAs;
    // Not owned and only compared by address; the schema must outlive the routine's use of it.
    TAdmObjectSpace *copiedInto = nullptr;
    bool runDuplicateSQL(TAdmObjectSpace *schema, const QString &procName) override
    {
        copiedInto = schema;
        copiedAs = procName;
        return true;
    }
};

// A schema that lists given routines.
struct ListingSchema : TAdmSchema
{
    // Tests append to this list between calls, and the next duplicate() sees the added names.
    QList<TAdmNamedObjectPtr> routines;
    QList<TAdmNamedObjectPtr> storedprocs() const override { return routines; }
    // Does nothing, so that a reload cannot replace the listed routines with ones read through the
    // connection.
    void GetStoredProcsAndReloadCategories(bool) override {}
};

TEST(Routines, SignatureIdentityAndCopies)
{
    auto c = connectionOfType(3);
    auto schema = TAdmSchema::GetInstanceByContext(c);
    schema->setName("HR");
    auto routine = [&](const QString &name, const QString &params) {
        auto r = TAdmStoredProc::GetInstanceByContext(c);
        r->setHolder(schema);
        r->setName(name);
        r->setParam(params);
        r->setProcedureType("FUNCTION");
        return r;
    };
    // Two overloads: same schema, name and kind, different parameters. Identity and signature must
    // both tell them apart, while a separate object with equal parameters counts as the same
    // routine.
    auto a = routine("GET_SAL", "P_ID NUMBER"), b = routine("GET_SAL", "P_NAME VARCHAR2");
    EXPECT_FALSE(a->hasEqualIDWith(*b));
    EXPECT_TRUE(a->hasEqualIDWith(*routine("GET_SAL", "P_ID NUMBER")));
    EXPECT_NE(a->objectSignature(), b->objectSignature());
    EXPECT_EQ(a->objectSignature(), "\"GET_SAL\"(P_ID NUMBER)");
    // The signature keeps the parentheses even without parameters and quotes the name. The
    // completion text below has the same shape but leaves the name unquoted.
    EXPECT_EQ(routine("get sal", "")->objectSignature(), "\"get sal\"()");
    EXPECT_EQ(routine("get sal", "P_ID NUMBER")->objectNameForAutoCompletion(), "get sal(P_ID NUMBER)");
    EXPECT_EQ(a->entityTypeId(), 6);

    a->setSecuritydefiner(false);
    auto trigger = TAdmStoredProc::GetInstanceByContext(c, false);
    EXPECT_TRUE(trigger->securitydefiner()) << "a new routine runs with the definer's rights";
    // Moves the flag away from its initial true, so that a copy which merely starts from the
    // defaults would be noticed.
    trigger->setSecuritydefiner(false);
    auto copy = trigger->copyProc();
    EXPECT_FALSE(copy->isStoredProc()) << "the copy keeps the source's flags, not the factory's";
    EXPECT_FALSE(copy->securitydefiner());
    EXPECT_EQ(a->copyProc()->param(), "P_ID NUMBER");
}

TEST(Routines, DuplicateTakesTheFirstFreeNameOfTheSameKind)
{
    auto c = connectionOfType(3);
    auto schema = std::make_shared<ListingSchema>();
    schema->initWithSharedConnection(c);
    schema->setName("HR");
    auto listed = [&](const QString &name, const QString &kind) {
        auto r = TAdmStoredProc::GetInstanceByContext(c);
        r->setName(name);
        r->setProcedureType(kind);
        schema->routines << r;
    };
    // Built directly because the factory would return a plain routine whose copy statement is not
    // recorded. That makes the init() call necessary here.
    auto source = std::make_shared<RecordingRoutine>();
    source->init();
    source->setName("P");
    source->setProcedureType("PROCEDURE");
    // duplicate() takes no target; it copies into the holder, as the check of copiedInto below
    // shows.
    source->setHolder(schema);

    schema->setActive(false);
    EXPECT_FALSE(source->duplicate()) << "an inactive target";
    schema->setActive(true);
    EXPECT_TRUE(source->duplicate());
    // No routine is listed yet, not even the source itself, so the plain name is free and no
    // suffix is added.
    EXPECT_EQ(source->copiedAs, "P");
    listed("P", "function");
    EXPECT_TRUE(source->duplicate());
    EXPECT_EQ(source->copiedAs, "P") << "a function of that name does not take the procedure's name";
    listed("p", "procedure");
    source->duplicate();
    EXPECT_EQ(source->copiedAs, "P") << "Oracle names compare with letter case";
    // The first entry that really collides. The source's kind is written "PROCEDURE" and this one
    // "procedure", so kinds match regardless of letter case although names do not.
    listed("P", "procedure");
    source->duplicate();
    EXPECT_EQ(source->copiedAs, "P_copy");
    listed("P_copy", "PROCEDURE");
    source->duplicate();
    EXPECT_EQ(source->copiedAs, "P_copy2");
    EXPECT_EQ(source->copiedInto, schema.get());
    EXPECT_FALSE(source->duplicateTo(nullptr));
}

} // namespace

TEST(Routines, DesignAndRunAnswerWhetherADesignerOpened)
{
    auto c = connectionOfType(3);
    auto routine = TAdmStoredProc::GetInstanceByContext(c);
    routine->setName("P");
    QObject window;
    QStringList asked;
    struct Row
    {
        const char *name;
        bool installed;
        bool opens;
    } rows[] = {
        {"no designer installed", false, false},
        {"the designer opens nothing", true, false},
        {"the designer opens", true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        // The opener is static state shared by all routines, and this one captures the row, the
        // window and the list by reference. It must not stay installed after they are gone.
        if (row.installed)
            TAdmStoredProc::setDesignerOpener(
                [&](const std::shared_ptr<TAdmStoredProc> &r, TAdmStoredProc::DesignerRun run) {
                    // Indexed by the enum's value, so the texts must stay in the order design,
                    // run, debug.
                    const char *const runs[] = {" design", " run", " debug"};
                    asked << r->name() + runs[int(run)];
                    return row.opens ? &window : nullptr;
                });
        else
            TAdmStoredProc::setDesignerOpener(nullptr);
        EXPECT_EQ(TAdmStoredProc::hasDesignerOpener(), row.installed);
        // A null window from the opener counts as not opened. The opener is still asked in that
        // case, which the list of requests below confirms.
        EXPECT_EQ(routine->performDesignAction(nullptr), row.opens);
        EXPECT_EQ(routine->executeDesignView(nullptr), row.opens);
        EXPECT_EQ(routine->debugDesignView(nullptr), row.opens);
        EXPECT_EQ(asked, row.installed ? QStringList({"P design", "P run", "P debug"}) : QStringList());
    }
    // Removes the opener before the captured locals go out of scope and keeps it from reaching
    // later tests.
    TAdmStoredProc::setDesignerOpener(nullptr);
}
