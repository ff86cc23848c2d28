// Rules of the query window that need no server: where run-related tabs go, query types, and the
// completion entries of engine candidates.

#include "query/window/QueryBuildViewBase.h"

#include <gtest/gtest.h>

namespace {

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
