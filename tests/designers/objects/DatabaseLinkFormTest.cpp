// The database link form without a server: the clauses of its statement in their order, both
// passwords masked on the preview (and so in the query log, which masks the same way), and the
// form of a link as the server reports it.
#include "ModelFixtures.h"

#include "access/QueryLog.h"
#include "access/SQLConnectionBase.h"
#include "designers/objects/DatabaseLinkForm.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Each row pairs a form with the exact text expected of it. The whole string is compared, so
// spacing, quoting and clause order all count.
TEST(DatabaseLinkCreateStatement, ClausesInTheirOrder)
{
    const auto connection = PlainConnection(3, 90000);
    const struct
    {
        const char *name;
        // Filled by position: service, user name, password, current user, shared, then the
        // authentication user and password. The two flags sit side by side, so swapping those
        // members would still compile and quietly change what the rows mean.
        DatabaseLinkForm form;
        bool isPublic;
        // Names and passwords stand in double quotes, but the service is a string literal whose
        // own quote is doubled: o'far becomes 'o''far'.
        const char *statement;
    } cases[] = {
        {"the current user, whatever the user field held",
         {"far", "SCOTT", "tiger", true, false, "", ""},
         false,
         "CREATE DATABASE LINK \"L\" CONNECT TO CURRENT_USER USING 'far'"},
        {"a user and password",
         {"far", "SCOTT", "tiger", false, false, "", ""},
         true,
         "CREATE PUBLIC DATABASE LINK \"L\" CONNECT TO \"SCOTT\" IDENTIFIED BY \"tiger\" USING 'far'"},
        {"no user: no CONNECT TO",
         {"far", "", "tiger", false, false, "", ""},
         false,
         "CREATE DATABASE LINK \"L\" USING 'far'"},
        {"no service: no USING", {"", "", "", false, false, "", ""}, false, "CREATE DATABASE LINK \"L\""},
        {"shared, authenticated",
         {"o'far", "SCOTT", "tiger", false, true, "AUTH", "s3cret"},
         true,
         "CREATE SHARED PUBLIC DATABASE LINK \"L\" CONNECT TO \"SCOTT\" IDENTIFIED BY \"tiger\" AUTHENTICATED BY "
         "\"AUTH\" IDENTIFIED BY \"s3cret\" USING 'o''far'"},
        {"shared with empty authentication fields, as the server then refuses it",
         {"", "", "", true, true, "", ""},
         false,
         "CREATE SHARED DATABASE LINK \"L\" CONNECT TO CURRENT_USER AUTHENTICATED BY \"\" IDENTIFIED BY \"\""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(DatabaseLinkCreateStatement(c.form, c.isPublic, "L", connection.get()), c.statement)
            << c.name;
}

TEST(DatabaseLinkPreviewStatement, BothPasswordsAreMaskedOnScreenAndInTheLog)
{
    const auto connection = PlainConnection(3, 90000);
    const DatabaseLinkForm form{"far", "SCOTT", "tiger", false, true, "AUTH", "s3cret"};
    // The mask takes the place of the password's quotes too, while both user names stay readable.
    const QString expected =
        "CREATE SHARED DATABASE LINK \"<databaselink_name>\" CONNECT TO \"SCOTT\" IDENTIFIED BY "
        "******** AUTHENTICATED BY \"AUTH\" IDENTIFIED BY ******** USING 'far'";
    EXPECT_EQ(DatabaseLinkPreviewStatement(form, false, "<databaselink_name>", connection.get()), expected);
    // Here the masking has only the finished statement to work from, with the real passwords in
    // it, not the form's fields.
    const QString logged =
        MaskSecretsInStatement(DatabaseLinkCreateStatement(form, false, "L", connection.get()));
    EXPECT_FALSE(logged.contains("tiger"));
    EXPECT_FALSE(logged.contains("s3cret"));
    // Two masks show that each password was replaced, not merely left out. QString::count includes
    // overlapping matches, so a run of nine asterisks would already count as two.
    EXPECT_EQ(logged.count("********"), 2);
}

TEST(DatabaseLinkFormOfModel, CurrentUserTicksTheBoxAndNoPasswordIsShown)
{
    // CURRENT_USER arrives in the user name's place and becomes the flag, leaving the name empty.
    const DatabaseLinkForm current = DatabaseLinkFormOfModel("CURRENT_USER", "far");
    EXPECT_TRUE(current.currentUser);
    EXPECT_EQ(current.userName, "");
    EXPECT_EQ(current.service, "far");
    const DatabaseLinkForm user = DatabaseLinkFormOfModel("SCOTT", "");
    EXPECT_FALSE(user.currentUser);
    EXPECT_EQ(user.userName, "SCOTT");
    // Only a user name and a service are passed in, so there is no password to fill in.
    EXPECT_EQ(user.password, "");
}

} // namespace
