// The Oracle view without a server: its CREATE and COMMENT statements, its comparison with the view
// as loaded, its working copy, and its catalog lengths.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmView_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Stands in for a loaded view with no server behind it: the schema and connection come from the
// base, and the version given to the constructor is what the release-dependent rules of compare go
// by.
struct ViewHolder : PlainOracleSchema
{
    // The version is written as one number, 112000 for 11.2 and 102000 for 10.2. A test that names
    // none runs as 11.2.
    explicit ViewHolder(int version = 112000) : PlainOracleSchema("SCOTT", version) {}
    std::shared_ptr<TAdmView_oracle> view() const
    {
        // The class is chosen by the connection, so the cast succeeds because the base supplies an
        // Oracle one.
        auto v = std::dynamic_pointer_cast<TAdmView_oracle>(TAdmView::GetInstanceByContext(connection));
        // The schema as holder gives the statements their "SCOTT" prefix, and the connection gives
        // compare its release.
        v->initWithHolder(schema);
        v->setConnection(connection);
        v->setName("EMP_V");
        v->setText("SELECT EMPNO, ENAME FROM EMP");
        return v;
    }
};

TEST(OracleView, StatementsOfANewView)
{
    const ViewHolder h;
    const struct
    {
        const char *name;
        // 0 writes no restriction and 1 writes WITH READ ONLY. Any other number writes WITH CHECK
        // OPTION, as the case with 7 shows.
        int option;
        const char *constraint;
        bool force, withSchema;
        // A null givenName becomes a null QString and leaves the view its own name; a given one
        // replaces it. The comment is written with its quotes doubled, "it's" as 'it''s', and an
        // empty comment on a new view gives no COMMENT statement.
        const char *givenName, *comment;
        QStringList statements;
    } cases[] = {
        {"plain",
         0,
         "",
         false,
         true,
         nullptr,
         "",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP"}},
        {"read only",
         1,
         "",
         false,
         true,
         nullptr,
         "",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH READ ONLY"}},
        {"named read only",
         1,
         "RO",
         false,
         true,
         nullptr,
         "",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH READ ONLY CONSTRAINT \"RO\""}},
        {"named check option",
         2,
         "C",
         false,
         true,
         nullptr,
         "",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH CHECK OPTION CONSTRAINT \"C\""}},
        {"any other option checks",
         7,
         "",
         false,
         true,
         nullptr,
         "",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH CHECK OPTION"}},
        {"forced, lower-case constraint",
         2,
         "c1",
         true,
         true,
         nullptr,
         "",
         {"CREATE FORCE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH CHECK OPTION CONSTRAINT \"c1\""}},
        {"without the schema, another name",
         0,
         "",
         false,
         false,
         "New View",
         "",
         {"CREATE VIEW \"New View\" AS SELECT EMPNO, ENAME FROM EMP"}},
        {"with a comment",
         0,
         "",
         false,
         true,
         nullptr,
         "it's the staff",
         {"CREATE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'it''s the staff'"}},
        {"comment without the schema",
         0,
         "",
         false,
         false,
         nullptr,
         "staff",
         {"CREATE VIEW \"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP", "COMMENT ON TABLE \"EMP_V\" IS 'staff'"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto v = h.view();
        v->setQueryOption(c.option);
        v->setConstraintName(c.constraint);
        v->setForceOnCreate(c.force);
        v->setComment(c.comment);
        // A null first argument means there is no loaded view to compare with, which yields CREATE
        // without OR REPLACE. The lists are joined into one string so that a missing, extra or
        // misplaced statement shows up in a single readable difference.
        EXPECT_EQ(v->GetAddChangeSQL(nullptr, c.givenName ? QString(c.givenName) : QString(), c.withSchema)
                      .join("\n")
                      .toStdString(),
                  c.statements.join("\n").toStdString());
    }
}

TEST(OracleView, ChangesAgainstTheViewAsLoaded)
{
    const struct
    {
        const char *name;
        int version;
        std::function<void(TAdmView_oracle &)> edit;
        // An empty list stands for "unchanged" and also decides the expected result of compare
        // below. Any change that counts re-creates the whole view and then repeats the comment,
        // even when the comment is the same. A removed comment is sent as IS '', since leaving the
        // statement out would keep the old one.
        QStringList statements;
    } cases[] = {
        {"unchanged", 112000, [](TAdmView_oracle &) {}, {}},
        {"a new query",
         112000,
         [](TAdmView_oracle &v) { v.setText("SELECT EMPNO FROM EMP"); },
         {"CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO FROM EMP",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'staff'"}},
        {"the comment removed",
         112000,
         [](TAdmView_oracle &v) { v.setComment(""); },
         {"CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS ''"}},
        {"read-only text on 11.2",
         112000,
         [](TAdmView_oracle &v) { v.setReadOnly("Y"); },
         {"CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'staff'"}},
        {"read-only text on 10.2", 102000, [](TAdmView_oracle &v) { v.setReadOnly("Y"); }, {}},
        {"FORCE",
         112000,
         [](TAdmView_oracle &v) { v.setForceOnCreate(true); },
         {"CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'staff'"}},
        {"a restriction",
         112000,
         [](TAdmView_oracle &v) { v.setQueryOption(1); },
         {"CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH READ ONLY",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'staff'"}},
        {"its constraint's name",
         112000,
         [](TAdmView_oracle &v) {
             // Option and name are set together because the name is written as part of the
             // restriction clause.
             v.setQueryOption(2);
             v.setConstraintName("EMP_V_CK");
         },
         {"CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_V\" AS SELECT EMPNO, ENAME FROM EMP WITH CHECK OPTION CONSTRAINT \"EMP_V_CK\"",
          "COMMENT ON TABLE \"SCOTT\".\"EMP_V\" IS 'staff'"}},
        // the editioning flag and the status are not the view's definition
        {"status and editioning",
         112000,
         [](TAdmView_oracle &v) {
             // Both values differ from the loaded view here, yet no statement may come of them:
             // they are not part of what CREATE VIEW writes.
             v.setStatus("INVALID");
             v.setEditioningView("Y");
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ViewHolder h(c.version);
        auto loaded = h.view();
        // The comment and the flag are set before the copy is taken, so both sides start equal and
        // the edit is the sole difference. Set afterwards, they would make even the "unchanged"
        // case differ.
        loaded->setComment("staff");
        // The flag needs a definite value for the cases that set "Y": on 11.2 that counts as a
        // change, though the CREATE text comes out the same as for the loaded view; on 10.2 it is
        // ignored.
        loaded->setReadOnly("N");
        auto edited = std::dynamic_pointer_cast<TAdmView_oracle>(loaded->copyView());
        ASSERT_TRUE(edited);
        c.edit(*edited);
        // Comparison and statements are checked against the same expectation, so that a view
        // reported as changed also yields something to run.
        EXPECT_EQ(edited->compare(loaded.get()),
                  c.statements.isEmpty() ? TAdmCompareUnchanged : TAdmCompareChanged);
        EXPECT_EQ(edited->GetAddChangeSQL(loaded.get(), QString()).join("\n").toStdString(),
                  c.statements.join("\n").toStdString());
    }
}

TEST(OracleView, ReadOnlyCountsOnlyWhenBothSidesAreEleven)
{
    const struct
    {
        // The limit is 110000, which itself counts as eleven. With 112000 against 102000, "Y" and
        // "N" still compare as unchanged, because one side is too old to take part.
        int mine, theirs;
        int result;
    } cases[] = {
        {112000, 112000, TAdmCompareChanged},
        {112000, 102000, TAdmCompareUnchanged},
        {102000, 112000, TAdmCompareUnchanged},
        {110000, 110000, TAdmCompareChanged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mine) + " " + std::to_string(c.theirs));
        // Two holders are needed because the release belongs to the connection; views from one
        // holder would share it.
        const ViewHolder a(c.mine), b(c.theirs);
        auto edited = a.view(), loaded = b.view();
        edited->setReadOnly("Y");
        loaded->setReadOnly("N");
        EXPECT_EQ(edited->compare(loaded.get()), c.result);
    }
}

TEST(OracleView, WorkingCopyAndCatalogLengths)
{
    const ViewHolder h;
    auto v = h.view();
    // Every value differs from an empty one, so a field the copy drops shows up below. The lengths
    // match their texts: PERSON_T has 8 characters, the OID text 27 and the query 28.
    v->setOwner("SCOTT");
    v->setStatus("VALID");
    v->setComment("staff");
    v->setSuperviewName("PERSON_V");
    v->setTypeText("PERSON_T");
    v->setTypeTextLength(8);
    v->setOIDText("WITH OBJECT IDENTIFIER (ID)");
    v->setOIDTextLength(27);
    v->setViewTypeOwner("SCOTT");
    v->setViewType("PERSON_T");
    v->setTextLength(28);
    // Set here so that its absence in the copy means something: copyView does not carry the
    // editioning flag over, and the list below expects it empty.
    v->setEditioningView("N");
    v->setReadOnly("Y");
    v->setForceOnCreate(true);
    v->setQueryOption(2);
    v->setConstraintName("CK");
    auto copy = std::dynamic_pointer_cast<TAdmView_oracle>(v->copyView());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "EMP_V");
    EXPECT_EQ(copy->text(), v->text());
    // The copy stays under the same schema object, so its statements keep the schema prefix.
    EXPECT_EQ(copy->holder(), h.schema);
    for (const auto &[got, want] :
         std::vector<std::pair<QString, QString>>{{copy->owner(), "SCOTT"},
                                                  {copy->status(), "VALID"},
                                                  {copy->comment(), "staff"},
                                                  {copy->superviewName(), "PERSON_V"},
                                                  {copy->typeText(), "PERSON_T"},
                                                  {copy->OIDText(), "WITH OBJECT IDENTIFIER (ID)"},
                                                  {copy->viewTypeOwner(), "SCOTT"},
                                                  {copy->viewType(), "PERSON_T"},
                                                  {copy->readOnly(), "Y"},
                                                  {copy->constraintName(), "CK"},
                                                  {copy->editioningView(), ""}})
        EXPECT_EQ(got, want);
    EXPECT_EQ(copy->typeTextLength(), 8);
    EXPECT_EQ(copy->OIDTextLength(), 27);
    EXPECT_EQ(copy->textLength(), 28);
    EXPECT_TRUE(copy->forceOnCreate());
    EXPECT_EQ(copy->queryOption(), 2);

    // The entries run in order on one view and build on each other. The first finds the 28 set
    // above, so a null text really sets 0. " 42 chars" gives 42, with the blank skipped and
    // reading stopped at the first non-digit. "none" has no number and leaves that 42 in place.
    const struct
    {
        QString text;
        int length;
    } lengths[] = {{QString(), 0}, {"", 0}, {"123", 123}, {" 42 chars", 42}, {"none", 42}};
    for (const auto &l : lengths) {
        SCOPED_TRACE(l.text.toStdString());
        v->setTextLengthWithString(l.text);
        EXPECT_EQ(v->textLength(), l.length);
    }
}

} // namespace
