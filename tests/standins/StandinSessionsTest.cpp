// Two sessions of one stand-in server: what one changes, the other's dictionary sees.

#include "standins/StandinClientSession.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using korvane::test::Client;

// A session that ends while another reads the dictionary held the schema's file for a moment: the
// catalog read found it locked and the dictionary answered no tables at all, without an error.
TEST(StandinSessions, DictionaryReadRightAfterAnotherSessionsDDLSeesEveryTable)
{
    // Many tables make the catalog read long enough to meet the other session's end.
    constexpr int kTables = 4000;
    const std::string home = korvane::test::TestHomePath() + "/standin-many";
    std::filesystem::create_directories(home);
    {
        std::ofstream seed(home + "/seed.sql");
        seed << "BEGIN;\n";
        for (int i = 0; i < kTables; ++i)
            seed << "CREATE TABLE M" << i << " (A NUMBER);\n";
        seed << "COMMIT;\n";
    }
    korvane::test::StandinServerProcess server(
        home + "/data", {"--user", "scott:tiger", "--seed", "SCOTT=" + home + "/seed.sql"});
    ASSERT_TRUE(server.start());
    Client reader;
    ASSERT_EQ(reader.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << reader.error();
    EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"),
              std::to_string(kTables));
    for (int i = 0; i < 8; ++i) {
        {
            Client writer;
            ASSERT_EQ(writer.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << writer.error();
            ASSERT_EQ(writer.run("CREATE TABLE X" + std::to_string(i) + " (A NUMBER)"), OCI_SUCCESS)
                << writer.error();
        }
        EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"),
                  std::to_string(kTables + 1 + i));
    }
}
