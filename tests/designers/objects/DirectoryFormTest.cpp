// The directory form without a server: when a save re-creates the directory, its statement with
// the name quoted and the path a literal, the read of its path and the title.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "designers/objects/DirectoryForm.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

TEST(DirectoryChangeStatus, OnlyAnEditedPathThatDiffersIsSaved)
{
    EXPECT_EQ(DirectoryChangeStatus(false, "/a", "/b"), 0);
    EXPECT_EQ(DirectoryChangeStatus(true, "/a", "/b"), 2);
    // Typed back: edited, but nothing to save.
    EXPECT_EQ(DirectoryChangeStatus(true, "/a", "/a"), 0);
    EXPECT_EQ(DirectoryChangeStatus(true, "", ""), 0);
}

TEST(DirectoryStatements, TheNameIsQuotedAndThePathALiteral)
{
    const auto connection = PlainConnection(3, 90000);
    const struct
    {
        const char *name, *path, *statement;
    } cases[] = {
        {"D", "/data/in", "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/in'"},
        {"D", "/data/it's", "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/it''s'"},
        {"a\"b", "", "CREATE OR REPLACE DIRECTORY \"a\"\"b\" AS ''"},
        {"<directory_name>", "C:\\in", "CREATE OR REPLACE DIRECTORY \"<directory_name>\" AS 'C:\\in'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DirectoryCreateStatement(c.name, c.path, connection.get()), c.statement) << c.path;
    EXPECT_EQ(DirectoryPathQuery("O'D", connection.get()),
              "SELECT DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES WHERE DIRECTORY_NAME = 'O''D'");
    EXPECT_EQ(DirectoryTitle("D", "Untitled", "prod"), "D @ (prod)");
    EXPECT_EQ(DirectoryTitle("", "Untitled", "prod"), "Untitled @ (prod)");
}

} // namespace
