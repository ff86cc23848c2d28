// The two walks over a fake delegate whose entities are sorted integers at text URLs: every mode and
// direction as one table of exact call sequences, stop polling, the range tail, and the exits of a
// synchronizer that carries a range, compares its level in one query, or gets no enumeration.
#include "Common/ServerType.h"
#include "FakeSyncDelegate.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmIndex.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmView.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBSynchronizer.h"

#include <gtest/gtest.h>

using korvane::test::FakeSyncDelegate;

namespace {

// Both walks are run over the same inputs, so the tests can state where they agree and where they
// part.
enum class WalkKind { WithoutReordering, WithReordering };

// One input for a walk, with the exact calls it must make. The order of calls counts as much as
// their content, since the record is compared as one string.
struct WalkCase
{
    const char *name;
    QList<int> side1, side2;
    // A sum of 1 for modify, 2 for insert and 4 for delete, so 3 is insert and modify, and 7 is
    // all three.
    int32_t mode;
    // With 1 the first URL is the source, with 0 the second one is, and 65 works both ways.
    int16_t direction;
    // Calls are joined by "; ". "copy 1 one/>two/" copies entity 1 from side 1 to side 2, and
    // "remove 4 two/" removes entity 4 from side 2.
    std::string expected;
};

// Side 1 holds 1 and the tail 7, 8 alone, side 2 holds 4 and 6 alone; 2, 3 and 5 are on both sides and
// 3 differs.
const QList<int> kOne{1, 2, 3, 5, 7, 8};
// Side 2 ends at 6, before side 1 does, so 7 and 8 are reached only after one list has run out and
// the tail has to be handled.
const QList<int> kTwo{2, 3, 4, 5, 6};

// Both ways, an entity on one side only can be copied across or removed, and the mode decides.
// Insert alone copies 4 back to side 1, and delete alone removes 1 from side 1. With both bits set
// side 1 leads again: 1 is copied to side 2 and 4 is removed from side 2, just as in the forward
// case.
const WalkCase kWalkCases[] = {
    {"modify forward", kOne, kTwo, 1, 1, "descend 3"},
    {"insert forward", kOne, kTwo, 2, 1, "copy 1 one/>two/; copy 7 one/>two/; copy 8 one/>two/"},
    {"insert and modify forward", kOne, kTwo, 3, 1,
     "copy 1 one/>two/; descend 3; copy 7 one/>two/; copy 8 one/>two/"},
    {"delete forward", kOne, kTwo, 4, 1, "remove 4 two/; remove 6 two/"},
    {"delete and modify forward", kOne, kTwo, 5, 1, "descend 3; remove 4 two/; remove 6 two/"},
    {"insert and delete forward", kOne, kTwo, 6, 1,
     "copy 1 one/>two/; remove 4 two/; remove 6 two/; copy 7 one/>two/; copy 8 one/>two/"},
    {"all forward", kOne, kTwo, 7, 1,
     "copy 1 one/>two/; descend 3; remove 4 two/; remove 6 two/; copy 7 one/>two/; copy 8 one/>two/"},
    {"modify both ways", kOne, kTwo, 1, 65, "descend 3"},
    {"insert both ways", kOne, kTwo, 2, 65,
     "copy 1 one/>two/; copy 4 two/>one/; copy 6 two/>one/; copy 7 one/>two/; copy 8 one/>two/"},
    {"insert and modify both ways", kOne, kTwo, 3, 65,
     "copy 1 one/>two/; descend 3; copy 4 two/>one/; copy 6 two/>one/; copy 7 one/>two/; copy 8 one/>two/"},
    {"delete both ways", kOne, kTwo, 4, 65,
     "remove 1 one/; remove 4 two/; remove 6 two/; remove 7 one/; remove 8 one/"},
    {"delete and modify both ways", kOne, kTwo, 5, 65,
     "remove 1 one/; descend 3; remove 4 two/; remove 6 two/; remove 7 one/; remove 8 one/"},
    {"insert and delete both ways", kOne, kTwo, 6, 65,
     "copy 1 one/>two/; remove 4 two/; remove 6 two/; copy 7 one/>two/; copy 8 one/>two/"},
    {"all both ways", kOne, kTwo, 7, 65,
     "copy 1 one/>two/; descend 3; remove 4 two/; remove 6 two/; copy 7 one/>two/; copy 8 one/>two/"},
    {"all with the second URL as source", kOne, kTwo, 7, 0,
     "remove 1 one/; descend 3; copy 4 two/>one/; copy 6 two/>one/; remove 7 one/; remove 8 one/"},
    {"empty source side deletes", {}, {1, 2}, 4, 1, "remove 1 two/; remove 2 two/"},
    {"empty source side inserts back", {}, {1, 2}, 2, 65, "copy 1 two/>one/; copy 2 two/>one/"},
    {"empty other side", {1, 2}, {}, 7, 1, "copy 1 one/>two/; copy 2 one/>two/"},
    {"both sides empty", {}, {}, 7, 65, ""},
    {"tail on the other side", {1}, {1, 2, 3}, 7, 1, "remove 2 two/; remove 3 two/"},
    {"equal sides", {1, 2, 4}, {1, 2, 4}, 7, 1, ""},
};

std::string Walk(const WalkCase &c, WalkKind kind, bool answersTwo)
{
    // The synchronizer is handed the address of this delegate. Declared first, the delegate is
    // destroyed last and outlives it.
    FakeSyncDelegate delegate;
    delegate.lists["one/"] = c.side1;
    delegate.lists["two/"] = c.side2;
    // Entity 3 counts as different wherever both sides hold it. Cases without a 3 on both sides
    // therefore have no descent.
    delegate.changed = {3};
    delegate.answersTwoForLater = answersTwo;
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    s.setMode(c.mode);
    s.setDirection(c.direction);
    if (kind == WalkKind::WithReordering)
        s.synchronizeWithReordering();
    else
        s.synchronizeWithoutReordering();
    // A walk that runs to its end dismisses exactly once, even when both lists are empty and no
    // other call is recorded.
    EXPECT_EQ(delegate.dismissed, 1) << c.name;
    return delegate.calls.join(QStringLiteral("; ")).toStdString();
}

TEST(SynchronizerWalk, EveryModeAndDirectionFilesTheDifferences)
{
    // The answer of 2 is tried with the plain walk only. The other two runs use the delegate's
    // usual answers and must give the same calls from both walks.
    for (const WalkCase &c : kWalkCases) {
        EXPECT_EQ(Walk(c, WalkKind::WithoutReordering, false), c.expected) << c.name;
        EXPECT_EQ(Walk(c, WalkKind::WithReordering, false), c.expected) << c.name << " (reordering)";
        // Any non-zero answer other than -1 counts as side B's entity coming first.
        EXPECT_EQ(Walk(c, WalkKind::WithoutReordering, true), c.expected) << c.name << " (answer 2)";
    }
}

TEST(SynchronizerWalk, WithReorderingAChangedEntityIsDescendedIntoAndItsChildrenWalked)
{
    FakeSyncDelegate delegate;
    delegate.lists["one/"] = {1, 3};
    delegate.lists["two/"] = {1, 3};
    delegate.lists["one/3/"] = {10, 11};
    delegate.lists["two/3/"] = {11, 12};
    delegate.changed = {3};
    // This makes the descent into 3 produce a child synchronizer that walks one/3/ and two/3/. In
    // that child 10 is copied, 11 is equal and 12 is removed. Without the setting only the descent
    // itself is recorded, as in the table of cases above.
    delegate.makesChildren = true;
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    s.setMode(7);
    s.setDirection(1);
    s.synchronizeWithReordering();
    EXPECT_EQ(delegate.calls.join("; ").toStdString(), "descend 3; copy 10 one/3/>two/3/; remove 12 two/3/");
    EXPECT_EQ(delegate.dismissed, 2); // the child and the parent
}

TEST(SynchronizerWalk, AtDepthOneTheReorderingWalkDescendsWithoutTheModifyBit)
{
    FakeSyncDelegate delegate;
    delegate.lists["one/"] = {3};
    delegate.lists["two/"] = {3};
    delegate.changed = {3};
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    // Insert alone, so the modify bit is missing, and 3 is on both sides, so there is nothing to
    // insert. The descent can only come from the depth of 1.
    s.setMode(SyncModeInsert);
    s.setDirection(1);
    s.setDepthOfPath(1);
    s.synchronizeWithReordering();
    EXPECT_EQ(delegate.calls.join("; ").toStdString(), "descend 3");
    // The delegate keeps its record from the first walk, so an unchanged string means that this
    // second walk added no call.
    s.synchronizeWithoutReordering();
    EXPECT_EQ(delegate.calls.join("; ").toStdString(), "descend 3"); // the plain walk needs the bit
}

struct StopCase
{
    const char *name;
    QList<int> side1, side2;
    // A poll is due after 10,000 counted steps. One-sided steps count one each and need 10,000
    // comparisons to get there; steps on both sides count two each and need 5,000.
    int comparesBeforeFirstPoll;
};

// Consecutive integers in ascending order, the order the walks rely on: Range(0, 30000) runs from
// 0 to 29999. A count of zero gives an empty list.
QList<int> Range(int from, int count)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values.append(from + i);
    return values;
}

TEST(SynchronizerWalk, AStopIsSeenAtTheNextPollAndEndsTheWalkWithDismiss)
{
    const StopCase cases[] = {
        // A step of one side counts once, a step of both sides twice.
        {"one-sided steps", Range(0, 30000), Range(100000, 10), 10000},
        {"steps on both sides", Range(0, 30000), Range(0, 30000), 5000},
    };
    for (const StopCase &c : cases) {
        for (WalkKind kind : {WalkKind::WithoutReordering, WalkKind::WithReordering}) {
            FakeSyncDelegate delegate;
            delegate.lists["one/"] = c.side1;
            delegate.lists["two/"] = c.side2;
            // The first poll already answers stop, so the number of comparisons made by then shows
            // exactly where the walk polled.
            delegate.stopsAtPoll = 1;
            DBSynchronizer s;
            s.setDelegate(&delegate);
            s.setUrl1(QStringLiteral("one/"));
            s.setUrl2(QStringLiteral("two/"));
            s.setMode(7);
            s.setDirection(1);
            if (kind == WalkKind::WithReordering)
                s.synchronizeWithReordering();
            else
                s.synchronizeWithoutReordering();
            // Checks that the loop ends right at the poll. One step more would raise the count.
            EXPECT_EQ(delegate.compares, c.comparesBeforeFirstPoll) << c.name;
            EXPECT_EQ(delegate.polls, 2) << c.name; // the loop's poll and the one after the loop
            EXPECT_FALSE(delegate.calls.join(" ").contains("remove")) << c.name << ": no tail after a stop";
            EXPECT_EQ(delegate.dismissed, 1) << c.name;
        }
    }
}

TEST(SynchronizerWalk, APollThatSaysGoOnStartsTheCountAgain)
{
    FakeSyncDelegate delegate;
    delegate.lists["one/"] = Range(0, 25000);
    // One entity above all the others keeps side 2 from running out, so each of the 25,000 steps
    // is a comparison inside the loop. It is left alone at the end, because the mode only inserts.
    delegate.lists["two/"] = Range(100000, 1);
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    s.setMode(SyncModeInsert);
    s.setDirection(1);
    s.synchronizeWithoutReordering();
    // 25,000 one-sided steps: polls at 10,000 and 20,000, then the one after the loop.
    EXPECT_EQ(delegate.polls, 3);
    // Every entity of side 1 was copied, so the polls that said go on neither skipped nor repeated
    // a step.
    EXPECT_EQ(delegate.calls.size(), 25000);
}

// The shared pointer stored in the list owns the branch. The returned raw pointer does not, and is
// valid only as long as the list or a copy of the entity lives.
Branch *MakeBranch(QVariantList *entities, int lower)
{
    auto branch = std::make_shared<Branch>();
    branch->setPrimaryKeyLowerBound({lower});
    entities->append(QVariant::fromValue(branch));
    return branch.get();
}

TEST(SynchronizerWalk, RangesLeftOnTheSourceSideAreComparedWithAnEmptyRangeOfTheOtherSide)
{
    // Run once for each source side, so that neither URL is hard-wired as the one holding the
    // ranges.
    for (int16_t direction : {int16_t(1), int16_t(0)}) {
        FakeSyncDelegate delegate;
        QVariantList ranges;
        for (int lower : {1, 2, 3, 4})
            MakeBranch(&ranges, lower);
        const QString source = direction ? "one/" : "two/";
        delegate.entities[source] = ranges;
        // The empty list has to be entered. A URL without any entry gives the plain walk no
        // enumeration, and it would end before it reached the ranges.
        delegate.lists[direction ? "two/" : "one/"] = {};
        // Ranges with an even bound are equal to the empty range.
        delegate.equalRange = [](const Branch &range) {
            return range.getPrimaryKeyLowerBoundAtIndex(0).toInt() % 2 == 0;
        };
        DBSynchronizer s;
        s.setDelegate(&delegate);
        s.setUrl1(QStringLiteral("one/"));
        s.setUrl2(QStringLiteral("two/"));
        // Modify alone is enough for ranges that only the source has: they are compared and
        // descended into, not copied as missing entities.
        s.setMode(SyncModeModify);
        s.setDirection(direction);
        s.synchronizeWithoutReordering();
        // Of the bounds 1 to 4, the ranges at 2 and 4 are equal to the empty range and are
        // skipped, leaving 1 and 3.
        EXPECT_EQ(delegate.calls.join("; ").toStdString(), "descend range 1; descend range 3") << direction;
        const QString otherUrl = direction ? "two/" : "one/";
        // An empty range is requested for each of the four source ranges, the equal ones included,
        // and always at the URL of the other side.
        EXPECT_EQ(delegate.emptyRangeUrls, QStringList(4, otherUrl)) << direction;
    }
}

TEST(SynchronizerWalk, AStopEndsTheRangeTail)
{
    FakeSyncDelegate delegate;
    QVariantList ranges;
    for (int lower : {1, 3, 5})
        MakeBranch(&ranges, lower);
    delegate.entities["one/"] = ranges;
    delegate.lists["two/"] = {};
    // All three ranges differ, so without a stop each of 1, 3 and 5 would be descended into.
    delegate.equalRange = [](const Branch &) { return false; };
    delegate.stopsAtPoll = 2; // the poll after the loop goes on, the one of the first descent stops
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    s.setMode(SyncModeModify);
    s.setDirection(1);
    s.synchronizeWithoutReordering();
    // The descent into range 1 is already recorded when the stop is seen, and ranges 3 and 5 are
    // no longer touched.
    EXPECT_EQ(delegate.calls.join("; ").toStdString(), "descend range 1");
}

TEST(SynchronizerWalk, ExitsBeforeTheWalk)
{
    // A synchronizer that carries a range is only dismissed.
    {
        FakeSyncDelegate delegate;
        DBSynchronizer s;
        s.setDelegate(&delegate);
        // A branch without any bounds is enough, since it is the presence of a range that ends the
        // walk early.
        s.setBranch(std::make_shared<Branch>());
        s.synchronizeWithoutReordering();
        // Neither side was enumerated, so the exit comes before any list is asked for.
        EXPECT_EQ(delegate.enumerations, 0);
        EXPECT_EQ(delegate.dismissed, 1);
    }
    // A level of an Oracle or SQLite side at depth 2 or more is compared in one query.
    for (int type : {kServerTypeOracle, kServerTypeSQLite, kServerTypeMySQL}) {
        for (int64_t depth : {1, 2, 3}) {
            FakeSyncDelegate delegate;
            DBSynchronizer s;
            auto connection = std::make_shared<SQLConnectionBase>();
            // Only the first connection is given a type. The second keeps its default, so the type
            // of the first is what varies between the cases.
            connection->setServerType(type);
            // The handles and the connections in the URLs are the same objects, so the
            // synchronizer finds the same connection by either route.
            s.setResourceHandleAtIndex(connection, 0);
            s.setResourceHandleAtIndex(std::make_shared<SQLConnectionBase>(), 1);
            s.setDelegate(&delegate);
            s.setUrl1(QVariantList{ConnectionEntity(connection), QStringLiteral("db")});
            s.setUrl2(QVariantList{ConnectionEntity(s.getResourceHandleAtIndex(1)), QStringLiteral("db")});
            s.setDepthOfPath(depth);
            s.synchronizeWithoutReordering();
            // For example, Oracle at depth 2 gives one query and no enumeration, Oracle at depth 1
            // enumerates both sides, and MySQL enumerates at all three depths.
            const bool inOneQuery = depth >= 2 && type != kServerTypeMySQL;
            EXPECT_EQ(delegate.minusQueries, inOneQuery ? 1 : 0) << type << " " << depth;
            EXPECT_EQ(delegate.enumerations, inOneQuery ? 0 : 2) << type << " " << depth;
            EXPECT_EQ(delegate.dismissed, 1) << type << " " << depth;
            s.synchronizeWithReordering(); // never in one query
            // The counter still holds the result of the plain walk, so an unchanged value shows
            // that the reordering walk sent no such query.
            EXPECT_EQ(delegate.minusQueries, inOneQuery ? 1 : 0) << type << " " << depth;
        }
    }
    // No enumeration for one URL: the walk ends without dismissing.
    {
        FakeSyncDelegate delegate;
        // Only the first URL has a list. The missing entry for "two/" stands for a failed
        // enumeration, which differs from an empty one.
        delegate.lists["one/"] = {1};
        DBSynchronizer s;
        s.setDelegate(&delegate);
        s.setUrl1(QStringLiteral("one/"));
        s.setUrl2(QStringLiteral("two/"));
        s.setMode(7);
        s.synchronizeWithoutReordering();
        EXPECT_EQ(delegate.dismissed, 0);
        EXPECT_TRUE(delegate.calls.isEmpty());
        s.synchronizeWithReordering(); // an absent enumeration is an empty list here
        // The count was 0 after the plain walk, so this one dismissal belongs to the reordering
        // walk alone.
        EXPECT_EQ(delegate.dismissed, 1);
    }
}

TEST(SynchronizerWalk, AnIgnoredSynchronizerContributesNothingWhenDismissed)
{
    FakeSyncDelegate delegate;
    delegate.lists["one/"] = {1};
    delegate.lists["two/"] = {};
    DBSynchronizer s;
    s.setDelegate(&delegate);
    s.setUrl1(QStringLiteral("one/"));
    s.setUrl2(QStringLiteral("two/"));
    // Both lists exist here, so the walk has all it needs. The flag alone keeps the delegate from
    // hearing of the dismissal.
    s.setIgnored(true);
    s.synchronizeWithoutReordering();
    EXPECT_EQ(delegate.dismissed, 0);
    s.setIgnored(false);
    // With the flag cleared, a direct call reaches the delegate, which shows that the flag is
    // looked at on dismissal and leaves no lasting mark.
    s.dismiss();
    EXPECT_EQ(delegate.dismissed, 1);
}

} // namespace

namespace {

// One object that both sides hold under the same name, with the conditions that decide whether it
// is replaced whole, descended into, or only has its table status asked for.
struct ReplaceCase
{
    const char *name;
    const char *kind; // "view", "routine", "index", "trigger", "sequence", "table"
    int serverType;
    // Zero means untagged. The tag decides the outcome: a changed view is replaced with tag 7 and
    // causes no call with tag 0.
    int64_t tag;
    // The first flag makes the delegate report X as different. The second is the delegate's answer
    // on whether tables are compared, and it shows in the untagged table cases: with it the status
    // call is followed by a descent, without it the status call stands alone.
    bool changed, comparesTables;
    std::string expected;
};

// Builds an object of the given kind for the given connection. Any name that is not listed ends up
// as a table, so a misspelt kind would not fail here.
SyncModelObjectPtr ModelObject(const char *kind, const std::shared_ptr<SQLContext> &context)
{
    std::shared_ptr<TAdmNamedObject> object;
    // The copy into a std::string makes the comparisons below work on the characters. Comparing
    // the const char pointers would compare addresses.
    const std::string k = kind;
    if (k == "view")
        object = TAdmView::GetInstanceByContext(context);
    else if (k == "routine")
        object = TAdmStoredProc::GetInstanceByContext(context);
    else if (k == "index")
        object = TAdmIndex::GetInstanceByContext(context);
    else if (k == "trigger")
        object = TAdmTrigger::GetInstanceByContext(context);
    else if (k == "sequence")
        object = TAdmSequence::GetInstanceByContext(context);
    else
        object = TAdmTable::GetInstanceByContext(context);
    // Both sides get the same name, so the walk pairs them instead of treating them as one missing
    // and one extra object.
    object->setName("X");
    return object;
}

TEST(SynchronizerWalk, TheReorderingWalkReplacesWholeObjectsThroughChildrenOfATaggedSynchronizer)
{
    // For a tagged view the descent is recorded first, and the replacement follows only if the
    // object changed. An equal view therefore stops at "descend X". The tagged table skips the
    // status call and is descended into even though tables are not compared.
    const ReplaceCase cases[] = {
        {"a changed view, tagged", "view", kServerTypeOracle, 7, true, true, "descend X; replace X with X"},
        {"an equal view, tagged", "view", kServerTypeOracle, 7, false, true, "descend X"},
        {"a changed view, untagged", "view", kServerTypeOracle, 0, true, true, ""},
        {"a changed routine on MySQL", "routine", kServerTypeMySQL, 3, true, true,
         "descend X; replace X with X"},
        {"a changed Oracle index", "index", kServerTypeOracle, 5, true, true, "descend X; replace X with X"},
        {"a changed Oracle trigger", "trigger", kServerTypeOracle, 5, true, true,
         "descend X; replace X with X"},
        {"a changed Oracle sequence", "sequence", kServerTypeOracle, 5, true, true,
         "descend X; replace X with X"},
        // Elsewhere an index is a part like any other: descended into.
        {"a changed MySQL index", "index", kServerTypeMySQL, 5, true, true, "descend X"},
        {"a changed table compared", "table", kServerTypeOracle, 0, true, true, "table status X; descend X"},
        {"a changed table not compared", "table", kServerTypeOracle, 0, true, false, "table status X"},
        {"a changed table, tagged", "table", kServerTypeOracle, 2, true, false, "descend X"},
    };
    for (const ReplaceCase &c : cases) {
        auto sides =
            std::make_pair(std::make_shared<SQLConnectionBase>(), std::make_shared<SQLConnectionBase>());
        // Both sides get the same type. Whether an index is replaced whole depends on it: on
        // Oracle it is, on MySQL it is only descended into.
        sides.first->setServerType(c.serverType);
        sides.second->setServerType(c.serverType);
        FakeSyncDelegate delegate;
        // The replacement is made by the child of the tagged synchronizer, so without children the
        // record would end at the descent.
        delegate.makesChildren = true;
        if (c.changed)
            delegate.changedNames = {"X"};
        delegate.comparesTables = c.comparesTables;
        // Each object is built with the connection of its own side, the one that also stands in
        // that side's URL.
        const QVariant a = QVariant::fromValue(ModelObject(c.kind, sides.first));
        const QVariant b = QVariant::fromValue(ModelObject(c.kind, sides.second));
        DBSynchronizer s;
        s.setResourceHandleAtIndex(sides.first, 0);
        s.setResourceHandleAtIndex(sides.second, 1);
        s.setAsMainSynchronizer();
        s.setDelegate(&delegate);
        s.setUrl1(QVariantList{ConnectionEntity(sides.first)});
        s.setUrl2(QVariantList{ConnectionEntity(sides.second)});
        s.setMode(SyncModeModify);
        s.setDirection(1);
        s.setDepthOfPath(2);
        s.setTag(c.tag);
        // The entities are filed under the URLs as the synchronizer reports them, so this has to
        // come after both URLs are set and before the walk asks for the lists.
        delegate.listUrlEntities = {{s.url1(), {a}}, {s.url2(), {b}}};
        s.synchronizeWithReordering();
        EXPECT_EQ(delegate.calls.join("; ").toStdString(), c.expected) << c.name;
    }
}

} // namespace
