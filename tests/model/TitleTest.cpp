// Window and tab titles of model objects.
#include "ModelFixtures.h"

#include "model/DbIdentifierForTitle.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"

#include <gtest/gtest.h>

TEST(DbIdentifierForTitle, NameQualifiedByParentAndConnection)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    server->setName("Prod");
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("HR");
    // The server link puts the connection's name in parentheses after the schema's, giving "HR
    // (Prod)". The table below gets only a holder, and its title takes the holder's name as a
    // prefix instead, "HR.EMP", with no server part.
    schema->setServer(server);
    auto table = TAdmTable::GetInstanceByContext(server->sqlConnection());
    table->setName("EMP");
    table->setHolder(schema);
    // Neither a holder nor a server is set here, so nothing qualifies the name and the title is
    // plain "TMP".
    auto loose = TAdmTable::GetInstanceByContext(server->sqlConnection());
    loose->setName("TMP");

    struct Row
    {
        const char *name;
        const TAdmObject *object;
        const char *title;
    } rows[] = {
        {"connection", server.get(), "Prod"},
        {"schema under its own connection", schema.get(), "HR (Prod)"},
        {"table in a schema (a table names no server)", table.get(), "HR.EMP"},
        {"object without connection or parent", loose.get(), "TMP"},
        {"no object", nullptr, ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(GetDbIdentifierForTitle(r.object), QString(r.title)) << r.name;
}
