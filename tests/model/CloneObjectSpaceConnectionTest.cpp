// A connection cloned from a saved connection or a schema: the source's settings, a connection of its own,
// and the schema's name as its default schema.
#include "access/SQLConnection.h"
#include "model/ModelConnection.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmSchema_oracle.h"

#include <gtest/gtest.h>

namespace {

// Sets encoding 5 and auto-commit off on the connection that the server and the schema share, so
// both rows must read the same values back from a different connection object.
TEST(CloneObjectSpaceConnection, FromServerAndSchema)
{
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    auto source = std::dynamic_pointer_cast<SQLConnection>(server->sqlConnection());
    ASSERT_TRUE(source);
    source->setEncoding(5);
    source->setAutoCommit(false);
    auto schema = NewModelObject<TAdmSchema_oracle>(server->sqlConnection());
    schema->initWithSharedConnection(server->sqlConnection());
    schema->setName("HR");
    schema->setServer(server);

    // QString() compares equal to an empty string, so the server row accepts a null or an empty
    // default schema, while the schema row must give its own name.
    const struct
    {
        const char *what;
        TAdmObject *object;
        QString defaultSchema;
    } cases[] = {{"server", server.get(), QString()}, {"schema", schema.get(), "HR"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<SQLConnection> clone = CloneObjectSpaceConnection(c.object);
        ASSERT_TRUE(clone);
        // Returning the source itself would also satisfy the encoding and auto-commit checks
        // below, hence the pointer comparison.
        EXPECT_NE(clone.get(), source.get());
        EXPECT_EQ(clone->serverType(), 3);
        EXPECT_EQ(clone->encoding(), 5u);
        EXPECT_FALSE(clone->isAutoCommit());
        EXPECT_FALSE(clone->isConnected());
        EXPECT_EQ(clone->getDefaultSchema(), c.defaultSchema);
    }
    EXPECT_EQ(CloneObjectSpaceConnection(nullptr), nullptr);
}

} // namespace
