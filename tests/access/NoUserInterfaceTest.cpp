// Runs without an application object: a connect that would show the connecting window connects
// directly instead.
#include "support/access/ScriptedSocket.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace korvane::test;

TEST(NoUserInterface, ConnectWithWindowConnectsDirectly)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    auto server = std::make_shared<ScriptedServer>();
    server->connectDelayMs = 700; // longer than the window's delay: still no window, no event loop
    ScriptedConnection connection(server);
    EXPECT_TRUE(connection.connect(false));
    EXPECT_EQ(server->connects.load(), 1);

    server->connectFails = true;
    auto socket = std::make_shared<ScriptedSocket>(server);
    EXPECT_EQ(SocketConnectHandler::ConnectWithSocketAndContext(socket, &connection), 1);
}
