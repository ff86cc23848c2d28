// Oracle views on the stand-in server: saved from their statements and read back, duplicated into
// a schema under the first free name with their layout file, compiled, and shown in the
// information pane with the rows and privileges of their release.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmView_oracle.h"
#include "platform/Localized.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

namespace {

// A loop over banners calls start again, which replaces the server and scott with those of the new
// banner. Views are looked up in the list scott already holds, so start has to return true before
// a test asks for one; hence ASSERT_TRUE around the call.
class ViewsOnStandin : public OracleServerOnStandin
{
protected:
    // scott with EMP and the view EMP_V, on a server of the banner.
    bool start(const std::string &banner, const std::string &scottFlags = "")
    {
        // The pointer is tested before Activate is called on it, and both must succeed before a
        // statement can be sent.
        server = open(banner, scottFlags);
        if (!server || !server->Activate())
            return false;
        // The order matters: the view selects from EMP, and the comment needs the view to exist.
        // The named check option is what the tests later read back as query option 2 with the
        // constraint name EMP_V_CK.
        for (
            const char *statement :
            {"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2))",
             "CREATE VIEW EMP_V AS SELECT EMPNO, ENAME FROM EMP WHERE SAL > 0 WITH CHECK OPTION CONSTRAINT EMP_V_CK",
             "COMMENT ON TABLE EMP_V IS 'paid staff'"}) {
            const QString message = runStatement(*server, statement);
            // An empty message means the statement went through. Because start returns a bool, a
            // failure is recorded with ADD_FAILURE and returned; the ASSERT macros work in void
            // functions.
            if (!message.isEmpty()) {
                ADD_FAILURE() << statement << ": " << message.toStdString();
                return false;
            }
        }
        scott = activeSchema(server, "SCOTT");
        // GetViews fills the list that view() searches, so a schema whose views cannot be listed
        // counts as a failed start.
        return scott && scott->GetViews();
    }
    std::shared_ptr<TAdmView_oracle> view(TAdmSchema &schema, const QString &name) const
    {
        // The result is null both for a name missing from the list and for an object of another
        // class, so callers assert it before use. The list is searched as it stands, not loaded
        // here.
        return std::dynamic_pointer_cast<TAdmView_oracle>(schema.FindView(name, schema.views()));
    }
    QStringList viewNames(TAdmSchema &schema) const
    {
        // The list is loaded again first, so that views created on the server since the last load
        // are counted.
        schema.GetViews();
        QStringList names;
        for (const TAdmNamedObjectPtr &v : schema.views())
            names << v->name();
        return names;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> scott;
};

TEST_F(ViewsOnStandin, DefinitionLoadsAndASavedEditReadsBackEqual)
{
    ASSERT_TRUE(start(kBanner112));
    auto loaded = view(*scott, "EMP_V");
    ASSERT_TRUE(loaded);
    // The query, the restriction and the comment are checked after GetViewInfo has reported the
    // view as whole; with a partial read the comparisons below would say nothing about the
    // parsing.
    ASSERT_TRUE(loaded->GetViewInfo().isWhole());
    EXPECT_EQ(loaded->text(), "SELECT EMPNO, ENAME FROM EMP WHERE SAL > 0") << "the restriction cut off";
    // The tail WITH CHECK OPTION CONSTRAINT EMP_V_CK of the created view comes back in two parts:
    // option 2 and the constraint's name.
    EXPECT_EQ(loaded->queryOption(), 2);
    EXPECT_EQ(loaded->constraintName(), "EMP_V_CK");
    EXPECT_EQ(loaded->comment(), "paid staff");
    // The columns are loaded by a call of their own, which has to come before GetFieldDefs and
    // FindField are asked.
    loaded->GetFieldsInfo();
    QStringList columns;
    for (const auto &field : loaded->GetFieldDefs())
        columns << field->name();
    EXPECT_EQ(columns, QStringList({"EMPNO", "ENAME"}));
    ASSERT_TRUE(loaded->FindField("ENAME"));
    EXPECT_FALSE(loaded->FindField("ename")) << "the name as loaded, exactly";
    // SAL stands in the WHERE clause but not in the select list, so it is no column of the view.
    EXPECT_FALSE(loaded->FindField("SAL"));
}

TEST_F(ViewsOnStandin, SavedEditsReadBackAsSaved)
{
    // Edits a designer makes, saved through their statements and read back. From 11.0 the read-only
    // text the server derives from the restriction is compared too, and the copy still has the old.
    const struct
    {
        const char *name;
        std::function<void(TAdmView_oracle &)> edit;
        // True where the edit changes the restriction: none to read only alters the text the
        // server derives, while removing a comment does not.
        bool readOnlyTextChanges;
    } edits[] = {
        {"a read-only query",
         [](TAdmView_oracle &v) {
             v.setText("SELECT EMPNO FROM EMP");
             v.setQueryOption(1);
             v.setConstraintName("EMP_V_RO");
         },
         true},
        {"the comment removed", [](TAdmView_oracle &v) { v.setComment(""); }, false},
        {"no restriction, a new comment",
         [](TAdmView_oracle &v) {
             v.setQueryOption(0);
             v.setConstraintName("");
             v.setComment("all of it");
         },
         true},
    };
    for (const char *banner : {kBanner102, kBanner112})
        for (const auto &e : edits) {
            SCOPED_TRACE(std::string(banner) + ": " + e.name);
            // The address test picks out the first edit, so the server is set up once per banner
            // and the later edits work on what the earlier ones left. The third edit thus starts
            // from a read-only view without a comment. Reordering the edits changes what each of
            // them tests.
            if (&e == &edits[0]) {
                ASSERT_TRUE(start(banner));
            }
            auto current = view(*scott, "EMP_V");
            ASSERT_TRUE(current && current->GetViewInfo().isWhole());
            // The edit goes into a copy, because GetAddChangeSQL needs the view as loaded beside
            // it to find out what changed.
            auto edited = std::dynamic_pointer_cast<TAdmView_oracle>(current->copyView());
            e.edit(*edited);
            // The null name keeps the view's own name in the statements.
            const QStringList statements = edited->GetAddChangeSQL(current.get(), QString());
            ASSERT_FALSE(statements.isEmpty());
            for (const QString &statement : statements)
                ASSERT_EQ(runStatement(*server, statement), "") << statement.toStdString();
            ASSERT_TRUE(scott->GetViews());
            auto reread = view(*scott, "EMP_V");
            ASSERT_TRUE(reread && reread->GetViewInfo().isWhole());
            // For the first edit on 11.2 the copy still carries the read-only text from before the
            // save and the view read back carries the new one, so they compare as changed. On 10.2
            // that text is left out of the comparison and the same edit compares as unchanged.
            const bool differs = e.readOnlyTextChanges && banner == kBanner112;
            EXPECT_EQ(edited->compare(reread.get()), differs ? TAdmCompareChanged : TAdmCompareUnchanged)
                << reread->text().toStdString() << " / " << reread->comment().toStdString();
            // The statements and the comparison have to agree: no statement exactly where nothing
            // differs.
            EXPECT_EQ(edited->GetAddChangeSQL(reread.get(), QString()).isEmpty(), !differs);
            // The view read again equals itself.
            auto again = view(*scott, "EMP_V");
            ASSERT_TRUE(again && again->GetViewInfo().isWhole());
            // This holds for the edits where the comparison above differs too, since both sides
            // now come from the server and carry the same read-only text.
            EXPECT_EQ(std::dynamic_pointer_cast<TAdmView_oracle>(again->copyView())->compare(reread.get()),
                      TAdmCompareUnchanged);
        }
}

TEST_F(ViewsOnStandin, DuplicateTakesTheFirstFreeNameAndItsLayoutFile)
{
    // Making and reading views of another schema takes the DBA's privileges.
    ASSERT_TRUE(start(kBanner102, "dba"));
    const QString saved = QString::fromStdString(korvane::test::TestHomePath()) + "/saved-views";
    server->setSavepath(saved);
    auto hr = activeSchema(server, "HR");
    ASSERT_TRUE(hr);
    // hr already holds EMP_V and EMP_V_copy.
    ASSERT_EQ(runStatement(*server, "CREATE TABLE HR.T (A NUMBER)"), "");
    ASSERT_EQ(runStatement(*server, "CREATE VIEW HR.EMP_V AS SELECT A FROM HR.T"), "");
    ASSERT_EQ(runStatement(*server, "CREATE VIEW HR.\"EMP_V_copy\" AS SELECT A FROM HR.T"), "");
    // The path is built from the save folder, the schema, the folder Views and the view's name, so
    // the save folder has to be set before this call.
    const QString layout = ViewLayoutFilePath(scott.get(), "EMP_V");
    ASSERT_EQ(layout, saved + "/SCOTT/Views/EMP_V.qbs");
    // The folder is made here for SCOTT. The test makes none for HR, so the copy further down also
    // needs its target folder to come into being.
    ASSERT_TRUE(QDir().mkpath(saved + "/SCOTT/Views"));
    {
        // The block ends the life of the file object, which flushes and closes it. Without that
        // the word might still sit in the buffer when duplicateTo copies the file.
        QFile file(layout);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("layout");
    }
    auto emp = view(*scott, "EMP_V");
    ASSERT_TRUE(emp);
    ASSERT_TRUE(emp->duplicateTo(hr.get()));
    // EMP_V and EMP_V_copy are taken, so the third candidate wins; the counting starts at 2, and
    // there is no EMP_V_copy1.
    EXPECT_EQ(viewNames(*hr), QStringList({"EMP_V", "EMP_V_copy", "EMP_V_copy2"}));
    auto copy = view(*hr, "EMP_V_copy2");
    ASSERT_TRUE(copy && copy->GetViewInfo().isWhole());
    EXPECT_EQ(copy->text(), "SELECT EMPNO, ENAME FROM EMP WHERE SAL > 0");
    EXPECT_EQ(copy->queryOption(), 2);
    EXPECT_NE(copy->constraintName(), "EMP_V_CK") << "the server names the copy's constraint";
    EXPECT_EQ(copy->comment(), "paid staff");
    QFile copied(saved + "/HR/Views/EMP_V_copy2.qbs");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "layout");

    // Within its own schema the name is always taken by the view itself; no layout file is no failure.
    QFile::remove(layout);
    ASSERT_TRUE(emp->duplicateTo(scott.get()));
    EXPECT_EQ(viewNames(*scott), QStringList({"EMP_V", "EMP_V_copy"}));
    EXPECT_FALSE(QFile::exists(saved + "/SCOTT/Views/EMP_V_copy.qbs"));
}

TEST_F(ViewsOnStandin, LayoutFileOfAnyNameStaysUnderTheSaveFolder)
{
    ASSERT_TRUE(start(kBanner102));
    const QString saved = QString::fromStdString(korvane::test::TestHomePath()) + "/saved";
    server->setSavepath(saved);
    const struct
    {
        // Replacement is character by character: the six characters of "../../" become six
        // underscores, so "../../escape" ends as "______escape.qbs" inside the Views folder. A
        // leading dot is replaced as well, while the dot of the extension stays.
        QString view, path;
    } cases[] = {
        {"EMP_V", "/SCOTT/Views/EMP_V.qbs"},
        {"../../escape", "/SCOTT/Views/______escape.qbs"},
        {"a/b", "/SCOTT/Views/a_b.qbs"},
        {".hidden", "/SCOTT/Views/_hidden.qbs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        EXPECT_EQ(ViewLayoutFilePath(scott.get(), c.view), saved + c.path);
    }
    // With an empty save folder the result must be empty too; a path put together regardless would
    // begin at the root, as "/SCOTT/Views/EMP_V.qbs".
    server->setSavepath("");
    EXPECT_EQ(ViewLayoutFilePath(scott.get(), "EMP_V"), "") << "no save folder, no file";
}

TEST_F(ViewsOnStandin, FailedDuplicateStopsWithTheServersMessage)
{
    ASSERT_TRUE(start(kBanner102));
    auto hr = activeSchema(server, "HR");
    ASSERT_TRUE(hr);
    // A table holds the name in hr: the view list does not show it, the server refuses it.
    ASSERT_EQ(runStatement(*server, "CREATE TABLE HR.EMP_V (A NUMBER)"), "");
    auto emp = view(*scott, "EMP_V");
    ASSERT_TRUE(emp);
    // Since hr lists no view EMP_V, that name counts as free and is sent to the server. Tables and
    // views share one namespace in Oracle, so the statement fails, and the duplicate must stop
    // there and not go on to EMP_V_copy.
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return emp->duplicateTo(hr.get()); }, "ORA-00955"));
    EXPECT_TRUE(viewNames(*hr).isEmpty());
}

TEST_F(ViewsOnStandin, CompileRunsOnTheServer)
{
    ASSERT_TRUE(start(kBanner102));
    auto emp = view(*scott, "EMP_V");
    ASSERT_TRUE(emp);
    EXPECT_TRUE(emp->runAlterAction("COMPILE"));
    // The drop goes past the model, so emp lives on in memory and its next COMPILE reaches the
    // server with a name that no longer exists.
    ASSERT_EQ(runStatement(*server, "DROP VIEW EMP_V"), "");
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return emp->runAlterAction("COMPILE"); }, "ORA-00942"));
}

TEST_F(ViewsOnStandin, InformationRowsAndPrivilegesByRelease)
{
    const struct
    {
        const char *banner;
        // From 8.1.7 to 9.2 the superview row is added, 11 to 12. From 10.2 to 11.2 two rows are
        // added, 12 to 14, one of them the editioning flag.
        qsizetype rows;
        bool superview, editioning;
        // The order counts, since the lists are compared as a whole. Against 8.1.7, release 9.2
        // adds 211, 214 and 19; 10.2 puts 215, which is MERGE VIEW, before 19; 11.2 adds none.
        QStringList privileges;
    } cases[] = {
        {kBanner817, 11, false, false, {"9", "16", "23", "29"}},
        {kBanner92, 12, true, false, {"211", "9", "214", "16", "19", "23", "29"}},
        {kBanner102, 12, true, false, {"211", "9", "214", "16", "215", "19", "23", "29"}},
        {kBanner112, 14, true, true, {"211", "9", "214", "16", "215", "19", "23", "29"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.banner);
        ASSERT_TRUE(start(c.banner));
        auto emp = view(*scott, "EMP_V");
        ASSERT_TRUE(emp && emp->GetViewInfo().isWhole());
        const QStringList labels = emp->getObjectLabels();
        const QVariantList values = emp->getObjectValues();
        // Labels and values are two parallel lists, joined by position alone. Both sizes are
        // asserted because the lines below index into them.
        ASSERT_EQ(labels.size(), c.rows);
        ASSERT_EQ(values.size(), c.rows);
        EXPECT_EQ(labels.first(), Localized("viewname"));
        EXPECT_EQ(values.first(), "EMP_V");
        EXPECT_EQ(labels.last(), Localized("comment"));
        EXPECT_EQ(values.last(), "paid staff");
        EXPECT_EQ(labels.contains(Localized("superviewname")), c.superview);
        EXPECT_EQ(labels.contains(Localized("editioningview")), c.editioning);
        // The status is found through the position of its label, so the check does not depend on
        // which rows a release puts before it.
        EXPECT_EQ(values.at(labels.indexOf(Localized("status"))), "VALID");
        EXPECT_EQ(emp->GetSupportedPrivs(), c.privileges);
        if (c.banner != kBanner817) {
            EXPECT_TRUE(emp->getObjectDDL().contains("VIEW \"SCOTT\".\"EMP_V\""))
                << emp->getObjectDDL().toStdString();
        }
    }
}

} // namespace
