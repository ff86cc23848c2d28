// The materialized view designer's pages without a widget: what the advanced page shows of a view and
// writes back, the controls each release offers, the date the pickers write, and the statements as
// they are sent.
#include "ModelFixtures.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/objects/MaterializedViewDesignRules.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Returns a new object on every call, so a test can fill one view and apply its form to another
// without shared state. The holder is null, which is why the schema part of a generated statement
// is empty, as in "\"\".\"MV1\"".
std::shared_ptr<TAdmMaterializedView_oracle> newView(int version = 112040)
{
    auto view = std::make_shared<TAdmMaterializedView_oracle>();
    view->initWithHolder(nullptr);
    view->setConnection(PlainConnection(kServerTypeOracle, version));
    // This query becomes the text after AS in a create statement. Two views from this helper
    // therefore agree on it before any form is applied.
    view->setText("SELECT EMPNO FROM EMP");
    return view;
}

} // namespace

TEST(MaterializedViewDesignRules, TheParallelDegreeShowsAsTheListAndTheField)
{
    const struct
    {
        // Model values are not plain counts: -1 shows as the blank list item, 0 as NOPARALLEL, 1
        // as PARALLEL without a number, and a higher value such as 4 as PARALLEL with that number.
        int64_t degree;
        const char *title, *field;
        // Only the blank list item disables the field; NOPARALLEL leaves it enabled and showing 0.
        bool fieldEnabled;
    } rows[] = {
        {-1, "", "", false},
        {0, "NOPARALLEL", "0", true},
        // the server's default degree: no number to show
        {1, "PARALLEL", "", true},
        {4, "PARALLEL", "4", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.degree);
        auto view = newView();
        view->setDegree(row.degree);
        const MaterializedViewForm form = MaterializedViewFormOfModel(*view);
        EXPECT_EQ(form.parallel, row.title);
        EXPECT_EQ(form.degree, row.field);
        EXPECT_EQ(form.degreeEnabled(), row.fieldEnabled);
        // Written back unchanged, the view keeps its degree.
        auto copy = newView();
        // The round trip must keep neighbouring meanings apart: the blank item has to come back as
        // -1 rather than 0, and PARALLEL with an empty field as 1.
        ApplyMaterializedViewForm(form, *copy);
        EXPECT_EQ(copy->degree(), row.degree);
    }
}

TEST(MaterializedViewDesignRules, ThePageWritesOnlyWhatItsControlsOffer)
{
    const struct
    {
        const char *name;
        // The lambdas capture nothing, so they convert to plain function pointers. The first
        // changes a default form; the second checks the view after that form was applied.
        void (*edit)(MaterializedViewForm &);
        void (*expect)(const TAdmMaterializedView_oracle &);
    } rows[] = {
        {"start and next are kept while the mode is AUTOMATIC",
         [](MaterializedViewForm &f) {
             // This row and the next fill in the same two expressions and differ only in the mode,
             // so the mode alone decides whether they reach the view.
             f.refreshMode = "AUTOMATIC";
             f.refreshStartWith = "SYSDATE";
             f.refreshNext = "SYSDATE + 1";
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_EQ(v.refreshStartWith(), "SYSDATE");
             EXPECT_EQ(v.refreshNext(), "SYSDATE + 1");
         }},
        {"another mode drops start and next",
         [](MaterializedViewForm &f) {
             f.refreshMode = "DEMAND";
             f.refreshStartWith = "SYSDATE";
             f.refreshNext = "SYSDATE + 1";
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_EQ(v.refreshMode(), "DEMAND");
             EXPECT_EQ(v.refreshStartWith(), "");
             EXPECT_EQ(v.refreshNext(), "");
         }},
        {"a prebuilt option only with a prebuilt build",
         [](MaterializedViewForm &f) {
             f.build = "IMMEDIATE";
             // The option is filled in although the build is IMMEDIATE; applying the form must
             // leave it empty on the view instead of carrying over a leftover choice.
             f.prebuiltOption = "WITH REDUCED PRECISION";
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_EQ(v.build(), "IMMEDIATE");
             EXPECT_EQ(v.prebuiltOption(), "");
         }},
        {"the prebuilt option with PREBUILT",
         [](MaterializedViewForm &f) {
             f.build = "PREBUILT";
             f.prebuiltOption = "WITH REDUCED PRECISION";
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_EQ(v.prebuiltOption(), "WITH REDUCED PRECISION");
         }},
        {"a rollback segment only while its box is on",
         [](MaterializedViewForm &f) {
             // The master segment gets a name but its box is not touched, while the local one gets
             // both. Only RBS2 may arrive.
             f.masterSegment = "RBS1";
             f.localSegmentOn = true;
             f.localSegment = "RBS2";
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_EQ(v.refreshRollbackSegmentMaster(), "");
             EXPECT_EQ(v.refreshRollbackSegmentLocal(), "RBS2");
         }},
        {"PARALLEL with a degree writes it",
         [](MaterializedViewForm &f) {
             f.parallel = "PARALLEL";
             // Spaces around the number are tolerated: " 6 " is written as 6.
             f.degree = " 6 ";
         },
         [](const TAdmMaterializedView_oracle &v) { EXPECT_EQ(v.degree(), 6); }},
        {"PARALLEL without a number is the server's degree, not NOPARALLEL",
         [](MaterializedViewForm &f) {
             f.parallel = "PARALLEL";
             // Text that is not a number gives 1, the same value that an empty field beside
             // PARALLEL stands for.
             f.degree = "x";
         },
         [](const TAdmMaterializedView_oracle &v) { EXPECT_EQ(v.degree(), 1); }},
        {"PARALLEL 1 is no parallelism on the server, not its default degree",
         [](MaterializedViewForm &f) {
             f.parallel = "PARALLEL";
             // A typed 1 cannot be stored as 1, because the model uses that value for the server's
             // default degree. It is stored as 0, which the page would then show as NOPARALLEL.
             f.degree = "1";
         },
         [](const TAdmMaterializedView_oracle &v) { EXPECT_EQ(v.degree(), 0); }},
        {"the no-index box and the check boxes",
         [](MaterializedViewForm &f) {
             // The box has the opposite sense of the model's flag: ticking it makes useIndex()
             // false.
             f.noIndex = true;
             f.forUpdate = true;
             f.queryRewrite = true;
         },
         [](const TAdmMaterializedView_oracle &v) {
             EXPECT_FALSE(v.useIndex());
             EXPECT_TRUE(v.updatable());
             EXPECT_TRUE(v.queryRewrite());
         }},
        {"an empty item leaves the view's cache, logging, compression and tablespaces",
         [](MaterializedViewForm &f) {
             f.cache = f.logging = f.compress = f.tablespace = f.indexTablespace = "";
         },
         [](const TAdmMaterializedView_oracle &v) {
             // These are the values the loop sets before it applies the form, so a blank written
             // over them would show up here.
             EXPECT_EQ(v.cache(), "CACHE");
             EXPECT_EQ(v.logging(), "NOLOGGING");
             EXPECT_EQ(v.compress(), "COMPRESS");
             EXPECT_EQ(v.normalTablespace(), "USERS");
             EXPECT_EQ(v.indexTablespace(), "INDX");
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto view = newView();
        view->setCache("CACHE");
        view->setLogging("NOLOGGING");
        view->setCompress("COMPRESS");
        view->setNormalTablespace("USERS");
        view->setIndexTablespace("INDX");
        // Starts from a default form, not from one read off the view, so each row depends only on
        // the fields it sets and on the form's defaults.
        MaterializedViewForm form;
        row.edit(form);
        ApplyMaterializedViewForm(form, *view);
        row.expect(*view);
    }
}

TEST(MaterializedViewDesignRules, AFilledPageReadsBackAsTheSameStatement)
{
    auto view = newView();
    view->setRefreshMode("AUTOMATIC");
    view->setRefreshStartWith("SYSDATE");
    view->setRefreshNext("SYSDATE + 1");
    view->setRefreshMethod("COMPLETE");
    view->setBuild("DEFERRED");
    view->setDegree(2);
    // The comment is not part of the first statement checked below, so only the comparison of the
    // whole lists could notice a change in it.
    view->setComment("nightly");
    const QStringList before = view->getCreateSQLs("MV1");
    auto copy = newView();
    ApplyMaterializedViewForm(MaterializedViewFormOfModel(*view), *copy);
    EXPECT_EQ(copy->getCreateSQLs("MV1"), before);
    // Spelling out the text guards against both views being wrong in the same way. value(0) yields
    // an empty string for an empty list, so that case fails the check instead of reading out of
    // bounds.
    EXPECT_EQ(before.value(0),
              "CREATE MATERIALIZED VIEW \"\".\"MV1\" PARALLEL 2 BUILD DEFERRED USING INDEX "
              "REFRESH START WITH SYSDATE NEXT SYSDATE + 1 COMPLETE DISABLE QUERY REWRITE AS "
              "SELECT EMPNO FROM EMP");
}

TEST(MaterializedViewDesignRules, EachReleaseOffersItsControls)
{
    // List comparison is order-sensitive, so this fixes the order of the items as well, with the
    // blank one first.
    const QStringList all{"", "DEMAND", "COMMIT", "AUTOMATIC", "NEVER"};
    const struct
    {
        // The pair 99999 and 100000 pins the exact step at which the constraint control appears.
        // The other steps are only bracketed: compression, for example, is absent at 81500 and
        // present at 90200.
        int32_t version;
        QStringList modes;
        bool createView, compress, build, constraint;
    } rows[] = {
        {80600, {"", "AUTOMATIC"}, false, false, false, false},
        {81500, all, false, false, true, false},
        {90200, all, true, true, true, false},
        {99999, all, true, true, true, false},
        {100000, all, true, true, true, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.version);
        const MaterializedViewLayout layout = MaterializedViewLayoutForRelease(row.version);
        EXPECT_EQ(layout.refreshModes, row.modes);
        EXPECT_EQ(layout.showCreateView, row.createView);
        EXPECT_EQ(layout.showCompress, row.compress);
        EXPECT_EQ(layout.showBuild, row.build);
        EXPECT_EQ(layout.showConstraint, row.constraint);
    }
}

TEST(MaterializedViewDesignRules, ThePickedDateIsAnOracleDateLiteral)
{
    const auto connection = PlainConnection(kServerTypeOracle, 112040);
    // Every part except the year is a single digit, so the expected text also proves zero padding:
    // 5:06:07 on 4 March becomes "2026-03-04 05:06:07".
    const QDateTime date(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
    EXPECT_EQ(MaterializedViewDateLiteral(date, connection.get()),
              "TO_DATE('2026-03-04 05:06:07', 'YYYY-MM-DD HH24:MI:SS')");
}

TEST(MaterializedViewDesignRules, StatementsAreSentOneARequestWithoutTheDisplaySemicolon)
{
    const struct
    {
        // Only a semicolon at the end goes, together with the white space around it; the one
        // inside 'a;b' stays. Entries with nothing left are dropped, so the third row turns three
        // entries into one, and an empty list stays empty.
        QStringList shown, sent;
    } rows[] = {
        {{"DROP MATERIALIZED VIEW \"D\".\"M\";",
          "CREATE MATERIALIZED VIEW \"D\".\"M\" AS SELECT 1 FROM DUAL"},
         {"DROP MATERIALIZED VIEW \"D\".\"M\"",
          "CREATE MATERIALIZED VIEW \"D\".\"M\" AS SELECT 1 FROM DUAL"}},
        {{"COMMENT ON MATERIALIZED VIEW \"D\".\"M\" IS 'a;b';\n"},
         {"COMMENT ON MATERIALIZED VIEW \"D\".\"M\" IS 'a;b'"}},
        {{"ALTER MATERIALIZED VIEW \"D\".\"M\" NOCACHE ;", " ; ", ""},
         {"ALTER MATERIALIZED VIEW \"D\".\"M\" NOCACHE"}},
        {{}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.shown.join('|').toStdString());
        EXPECT_EQ(MaterializedViewStatementsToSend(row.shown), row.sent);
    }
}
