// The job profile: the values of a new profile and its display name.
#include "transfer/sync/TAdmSyncProfile.h"

#include <gtest/gtest.h>

namespace {

// Default-built job profiles are checked field by field, then their display names are checked
// against a short table. Each test builds its own profiles, so no state passes between the two.
TEST(TAdmSyncProfile, ANewProfileHoldsItsDefaults)
{
    // The clock is read before the profile is built, so a creation date taken during construction
    // cannot be earlier than this.
    const QDateTime before = QDateTime::currentDateTime();
    const TAdmSyncProfile p;
    EXPECT_EQ(p.type(), 1);
    EXPECT_EQ(p.sourceServerType, 0);
    EXPECT_EQ(p.targetServerType, 0);
    EXPECT_EQ(p.syncmode, 0);
    for (const QString &text :
         {p.name, p.sourceconnectionname, p.sourcedatabase, p.sourceschema, p.targetconnectionname,
          p.targetdatabase, p.targetschema, p.adv_queryFilePath}) {
        // A default QString is both null and empty, so this check is what tells a text set to
        // empty from one left unset.
        EXPECT_FALSE(text.isNull());
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_TRUE(p.tablesCorrespondences.isEmpty());
    EXPECT_FALSE(p.adv_queryFileSSB.has_value());
    EXPECT_GE(p.createdDate, before);
    // Equality needs one clock reading for both dates; two readings could differ by a millisecond.
    EXPECT_EQ(p.modifiedDate, p.createdDate);
    const struct
    {
        const char *name;
        bool value, expected;
    } flags[] = {
        {"sourceCloudServerCreatedFrom11_1", p.sourceCloudServerCreatedFrom11_1, false},
        {"targetCloudServerCreatedFrom11_1", p.targetCloudServerCreatedFrom11_1, false},
        {"adv_genQueryFile", p.adv_genQueryFile, false},
        {"adv_commitEvenOnError", p.adv_commitEvenOnError, false},
        {"adv_disableForeignKeyCheck", p.adv_disableForeignKeyCheck, false},
        {"adv_strictStructureCheck", p.adv_strictStructureCheck, true},
        {"compareTables", p.compareTables, true},
        {"compareViewRules", p.compareViewRules, true},
        {"comparePartition", p.comparePartition, true},
        {"createSQL", p.createSQL, true},
        {"changeSQL", p.changeSQL, true},
        {"dropSQL", p.dropSQL, true},
        {"dropWithCascade", p.dropWithCascade, false},
        {"compareAfterExecution", p.compareAfterExecution, false},
        {"continueOnErrors", p.continueOnErrors, false},
    };
    // The name goes into the message because two unequal booleans alone would not say which flag
    // is wrong.
    for (const auto &flag : flags)
        EXPECT_EQ(flag.value, flag.expected) << flag.name;
}

TEST(TAdmSyncProfile, TheDisplayNameWritesColonsAsSlashes)
{
    const struct
    {
        const char *name, *display;
    } cases[] = {{"db:sync", "db/sync"}, {"a:b:c", "a/b/c"}, {"plain", "plain"}, {"", ""}, {":", "/"}};
    // Replacement covers each colon, not just the first: "a:b:c" must give "a/b/c".
    for (const auto &c : cases) {
        TAdmSyncProfile p;
        p.name = c.name;
        EXPECT_EQ(p.displayName().toStdString(), c.display);
    }
}

} // namespace
