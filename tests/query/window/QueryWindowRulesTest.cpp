// Rules of the query window that need no server: where run-related tabs go, query types, and the
// completion entries of engine candidates.

#include "query/window/QueryBuildViewBase.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the tab identifiers present before the insertion and the index the new tab must
// take. An index equal to the number of identifiers means appending.
TEST(QueryWindowRules, RunRelatedTabsGoWhereThePlacementTableSays)
{
    struct Case
    {
        const char *name;
        QStringList ids;
        const char *item;
        bool below;
        int index;
    };
    // The status tab matters only in the layout below: a result goes to 1 in {message, status},
    // ahead of status, but to 3 in {editor, message, status}, after it. For explain, the last
    // result sits at 3, so 4 puts it between the results and dbmsoutput.
    const Case cases[] = {
        {"result before profile", {"editor", "message", "profile", "status"}, "result", false, 2},
        {"result appended as tabs, status ignored", {"editor", "message", "status"}, "result", false, 3},
        {"result before status below", {"message", "status"}, "result", true, 1},
        {"message after the editor tab", {"editor", "result", "result"}, "message", false, 1},
        {"message before the first result below", {"result", "result", "dbmsoutput"}, "message", true, 0},
        {"message appended below without results", {"dbmsoutput"}, "message", true, 1},
        {"explain after the last result",
         {"editor", "message", "result", "result", "dbmsoutput"},
         "explain",
         false,
         4},
        {"explain before profile", {"message", "result", "profile"}, "explain", true, 2},
        {"explain appended", {"editor"}, "explain", false, 1},
        {"DBMS output appended", {"editor", "message", "result"}, "dbmsoutput", false, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunResultTabInsertIndex(c.ids, c.item, c.below), c.index) << c.name;
}

// The type follows the keyword, not whether rows come back: WITH counts as other, while DESCRIBE
// and REPAIR share the type of SHOW.
TEST(QueryWindowRules, ScriptTypesGiveTheQueryTypeOfTheirPath)
{
    const struct
    {
        const char *scriptType;
        int queryType;
    } cases[] = {{"SELECT", kQueryTypeSelect}, {"SHOW", kQueryTypeShow},  {"DESCRIBE", kQueryTypeShow},
                 {"REPAIR", kQueryTypeShow},   {"CALL", kQueryTypeCall},  {"UPDATE", kQueryTypeOther},
                 {"WITH", kQueryTypeOther},    {"NONE", kQueryTypeOther}, {"SCRIPT", kQueryTypeOther}};
    for (const auto &c : cases)
        EXPECT_EQ(QueryTypeOfScriptType(c.scriptType), c.queryType) << c.scriptType;
}

// An entry is name2, the separator and an image number chosen by the mask; name1 never shows up in
// it. Masks 4 and 8 share image 11. With mask 0 the separator is dropped too, and without name2
// the entry is empty whatever the mask.
TEST(QueryWindowRules, CandidatesBecomeEntriesWithTheImageOfTheirMask)
{
    const QString sep(QChar(1));
    const struct
    {
        QVariantMap candidate;
        QString entry;
    } cases[] = {
        {{{"name2", "SCOTT"}, {"mask", 1}}, "SCOTT" + sep + "1"},
        {{{"name1", "E"}, {"name2", "ENAME"}, {"mask", 2}}, "ENAME" + sep + "20"},
        {{{"name2", "EMP"}, {"mask", 4}}, "EMP" + sep + "11"},
        {{{"name2", "E"}, {"mask", 8}}, "E" + sep + "11"},
        {{{"name2", "F"}, {"mask", 128}}, "F" + sep + "13"},
        {{{"name2", "X"}, {"mask", 0}}, "X"},
        {{{"mask", 4}}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueryBuildViewBase::CompletionEntryOfCandidate(c.candidate), c.entry)
            << c.entry.toStdString();
}

} // namespace

namespace {

// Tags and states don't run in parallel: 1001 is state 1 and 1002 is state 0, so one can't be
// computed from the other by subtracting an offset.
TEST(QueryWindowRules, AccessoryEditorTagsAndStatesMapBothWays)
{
    struct Case
    {
        int tag;
        int state;
    };
    // Tags outside 1001 to 1004 fall back to state 1; 1000 and 1005 probe both edges of that
    // range.
    const Case tags[] = {{1001, 1}, {1002, 0}, {1003, 2}, {1004, 3}, {0, 1}, {1000, 1}, {1005, 1}, {-1, 1}};
    for (const Case &c : tags)
        EXPECT_EQ(AccessoryEditorStateOfTag(c.tag), c.state) << c.tag;

    struct Choice
    {
        int state;
        int tag;
        const char *titleKey;
        const char *image;
    };
    const Choice choices[] = {{0, 1002, "image", "Image_Template"},
                              {1, 1001, "text", "Text_Template"},
                              {2, 1003, "hex", "Hex_Template"},
                              {3, 1004, "dyncol", "Dynamic Column_Template"}};
    for (const Choice &c : choices) {
        const AccessoryEditorChoice *choice = AccessoryEditorChoiceOfState(c.state);
        // Has to be an ASSERT, because the lines below dereference the pointer.
        ASSERT_TRUE(choice) << c.state;
        EXPECT_EQ(choice->tag, c.tag);
        EXPECT_STREQ(choice->titleKey, c.titleKey);
        EXPECT_STREQ(choice->image, c.image);
    }
    // States just outside 0 to 3 give null instead of a default, unlike unknown tags, so callers
    // must check the pointer.
    EXPECT_EQ(AccessoryEditorChoiceOfState(4), nullptr);
    EXPECT_EQ(AccessoryEditorChoiceOfState(-1), nullptr);
}

} // namespace
