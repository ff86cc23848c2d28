// Java objects on the stand-in server (rows given by the dictionary seed): listed by the schema's
// loader with their full names, source texts and resolvers, compiled, resolved, given their rights
// and dropped through their model objects.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmSchema.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmSchema_oracle.h"

namespace {

// The server opened by scottWithJava() stays in the fixture, so a test can switch its rights or
// send raw statements on the same server that its schema reads from.
class JavaOnStandin : public OracleServerOnStandin
{
protected:
    std::shared_ptr<TAdmSchema_oracle> scottWithJava(const std::string &banner)
    {
        // KORVANE_SOURCE_DIR has to name the source tree. When it is unset the path starts at
        // "/tests" and the seed is not taken from the tree.
        const std::string seed =
            qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/java-objects.sql";
        server = open(banner, "dba", {"--dictionary", seed});
        return activeSchema(server, "SCOTT");
    }
    // Dereferences `server`, so scottWithJava() has to run first.
    QString run(const QString &statement) { return runStatement(*server, statement); }
    std::shared_ptr<TAdmServer_oracle> server;
};

// Returns the first object of the given type, or null when the schema lists none. The seed holds
// one object of each type, so the first is the only one.
std::shared_ptr<TAdmJava> javaOf(const TAdmSchema_oracle &schema, const QString &type)
{
    for (const TAdmNamedObjectPtr &object : schema.java())
        if (auto java = std::dynamic_pointer_cast<TAdmJava>(object); java && java->javaType() == type)
            return java;
    return nullptr;
}

TEST_F(JavaOnStandin, SourcesClassesAndResourcesLoadWithTheirTextsAndNames)
{
    auto schema = scottWithJava(kBanner112);
    ASSERT_TRUE(schema);
    // The second pass reloads the list the first one filled, so a count still at 3 also shows that
    // a reload does not append duplicates.
    for (bool dba : {false, true}) {
        SCOPED_TRACE(dba ? "DBA_OBJECTS" : "ALL_OBJECTS");
        server->setDBAUser(dba);
        schema->GetJava(true);
        ASSERT_EQ(schema->java().size(), 3);
        auto source = javaOf(*schema, "JAVA SOURCE");
        auto javaClass = javaOf(*schema, "JAVA CLASS");
        auto resource = javaOf(*schema, "JAVA RESOURCE");
        ASSERT_TRUE(source && javaClass && resource);
        EXPECT_EQ(source->name(), "/7f3c2a1b_Greeter");
        EXPECT_EQ(source->longName(), "org/example/greetings/Greeter");
        EXPECT_EQ(resource->longName(), "greeting.properties") << "a short name is its own long name";
        EXPECT_EQ(source->plainSource(), "package org.example.greetings;\npublic class Greeter {\n}")
            << "in line order, a line break not doubled";
        EXPECT_EQ(source->resolver(), "((* SCOTT)(* PUBLIC))");
        EXPECT_TRUE(source->valid());
        EXPECT_FALSE(javaClass->valid());
        // Position 2 of the information rows is the status. value() yields an empty variant for a
        // short list, so a missing row fails the check instead of crashing.
        EXPECT_EQ(javaClass->getObjectValues().value(2), "INVALID");
        EXPECT_EQ(javaClass->getObjectLabels().size(), javaClass->getObjectValues().size());
        EXPECT_EQ(javaClass->getObjectDDL(), "") << "only a source has DDL";
        EXPECT_EQ(source->created(), "2026-01-02 10:00:00");
    }
    // Reloading finds each object again by name and type.
    auto source = javaOf(*schema, "JAVA SOURCE");
    // The source and the class share the name "/7f3c2a1b_Greeter", so the name alone could not
    // tell them apart. Comparing the pointers shows that a reload keeps the same instances, and
    // references held elsewhere stay current.
    auto javaClass = javaOf(*schema, "JAVA CLASS");
    schema->GetJava(true);
    EXPECT_EQ(javaOf(*schema, "JAVA SOURCE"), source);
    EXPECT_EQ(javaOf(*schema, "JAVA CLASS"), javaClass);
    EXPECT_EQ(source->GetSupportedPrivs(), (QList<int>{211, 12}));
    EXPECT_FALSE(source->rename("Other"));
}

TEST_F(JavaOnStandin, MaintenanceActionsAndDropReachTheServer)
{
    auto schema = scottWithJava(kBanner112);
    ASSERT_TRUE(schema);
    schema->GetJava(true);
    auto source = javaOf(*schema, "JAVA SOURCE");
    auto javaClass = javaOf(*schema, "JAVA CLASS");
    auto resource = javaOf(*schema, "JAVA RESOURCE");
    ASSERT_TRUE(source && javaClass && resource);
    // One action word gives different clauses by type: "COMPILE/RESOLVE" ends in COMPILE for a
    // source and in RESOLVE for a class.
    const struct
    {
        std::shared_ptr<TAdmJava> java;
        QString action, starts, ends;
    } cases[] = {
        {source, "COMPILE/RESOLVE", "ALTER JAVA SOURCE ", " COMPILE"},
        {javaClass, "COMPILE/RESOLVE", "ALTER JAVA CLASS ", " RESOLVE"},
        {javaClass, "SET_CURRENT_USER", "ALTER JAVA CLASS ", " AUTHID CURRENT_USER"},
        {source, "SET_DEFINER", "ALTER JAVA SOURCE ", " AUTHID DEFINER"},
    };
    for (const auto &c : cases) {
        const QString statement = c.java->alterStatement(c.action);
        EXPECT_TRUE(statement.startsWith(c.starts) && statement.endsWith(c.ends)) << statement.toStdString();
        EXPECT_TRUE(statement.contains("/7f3c2a1b_Greeter")) << statement.toStdString();
        EXPECT_TRUE(c.java->runAlterAction(c.action)) << statement.toStdString();
    }
    // An unknown action gives an empty statement, and running it reports failure.
    EXPECT_EQ(source->alterStatement("REBUILD"), "");
    EXPECT_FALSE(source->runAlterAction("REBUILD"));

    EXPECT_TRUE(resource->drop());
    schema->GetJava(true);
    EXPECT_EQ(schema->java().size(), 2);
    EXPECT_FALSE(javaOf(*schema, "JAVA RESOURCE"));
    // These run after the drop above: the first is refused only because the resource is already
    // gone. The third names an existing class, so its error is about the clause and not about the
    // object.
    const struct
    {
        const char *statement, *error;
    } refusals[] = {
        {"DROP JAVA RESOURCE \"greeting.properties\"", "ORA-04043"},
        {"ALTER JAVA CLASS NOPE RESOLVE", "ORA-04043"},
        {"ALTER JAVA CLASS \"/7f3c2a1b_Greeter\" SHRINK", "ORA-00922"},
    };
    // The message is built only when the check fails, and it then sends the statement a second
    // time, so the text shown is the second answer.
    for (const auto &r : refusals)
        EXPECT_TRUE(run(r.statement).startsWith(r.error))
            << r.statement << ": " << run(r.statement).toStdString();
}

TEST_F(JavaOnStandin, ReleasesBeforeNineGrantOnlyExecute)
{
    auto schema = scottWithJava(kBanner817);
    ASSERT_TRUE(schema);
    schema->GetJava(true);
    auto source = javaOf(*schema, "JAVA SOURCE");
    ASSERT_TRUE(source);
    // The same source offers 211 as well on the newer server; here 12 stands alone.
    EXPECT_EQ(source->GetSupportedPrivs(), (QList<int>{12}));
}

} // namespace
