// Saved queries and profiles as files beside their holders (create, duplicate, move, rename, drop),
// names that must not leave their folder, the synchronised-connection faults, and cloud projects in
// the settings store.
#include "ModelFixtures.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "model/ModelConnection.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProfile.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Creates the folders on the way, replaces an existing file and hands the path back, so a call can
// be used directly as the argument of setPath().
QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Sorted by name and limited to plain files, so the result can be compared with a fixed list
// whatever order the file system uses.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A connection with a save folder in the test's home and two Oracle schemas under it.
class QueryFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One process runs every test in one home folder: each test gets a folder of its own.
        root = QDir::homePath() + "/saved-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        server = TAdmServer::GetInstanceByServerType(3);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // server without checking it again.
        ASSERT_TRUE(server);
        server->setName("local");
        server->setSavepath(root + "/local");
        hr = schemaNamed("HR");
        scott = schemaNamed("SCOTT");
    }
    // A further schema of the same server. Its files lie in a folder with its name below the
    // server's save folder, for example local/HR, so both the server and the name must be set
    // before a path is asked for.
    TAdmSchemaPtr schemaNamed(const QString &name)
    {
        auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName(name);
        schema->setServer(server);
        return schema;
    }
    // Writes a real file and gives the query its holder and path. The holder may be the server
    // itself or a schema. Tests that look at a holder's queries() load that list from the folder
    // first.
    TAdmQueryPtr savedQuery(const TAdmObjectPtr &holder, const QString &name, const QString &text)
    {
        auto query = NewModelObject<TAdmQuery>(nullptr);
        query->setName(name);
        query->setHolder(holder);
        // The path comes from the holder and the raw name, so the file lands where the program
        // itself would look for it.
        query->setPath(TAdmQuery::pathInHolder(holder.get(), name));
        QString error;
        EXPECT_TRUE(query->writeToFile(text, &error)) << error.toStdString();
        return query;
    }
    // Makes the fixture's connection belong to the cloud project "P-1". The two values are first
    // set as pending and take effect with the commit, so the commit has to come last.
    void makeSynchronised()
    {
        server->setQcxSyncTmp(true);
        server->setQcxProjectUUIDTmp("P-1");
        server->qcxCommitTmp();
    }

    QString root;
    TAdmServerPtr server;
    TAdmSchemaPtr hr, scott;
    // A new fixture object is made for each test, so the number of caught alerts starts at zero
    // every time.
    korvane::test::AlertCatcher alerts;
};

TEST_F(QueryFolders, LayoutNamesAndText)
{
    // A slash cannot stand in a file name, so "a/b" is kept as "a:b" in name() and path() and
    // turned back into a slash in displayName() and displayPath().
    auto q = savedQuery(hr, "a/b", "select 1 from dual");
    EXPECT_EQ(q->path(), root + "/local/HR/a:b.sql");
    EXPECT_EQ(q->name(), "a:b");
    EXPECT_EQ(q->displayName(), "a/b");
    EXPECT_EQ(q->displayPath(), root + "/local/HR/a/b.sql");
    EXPECT_EQ(q->getObjectDDL(), "select 1 from dual");
    // The size in bytes of "select 1 from dual", which is plain ASCII and written without a byte
    // order mark or a line end.
    EXPECT_EQ(q->GetFilesize(), 18);
    EXPECT_EQ(q->qcxProjectUUID(), "") << "a local connection has no project";
    // A query held by the server itself lies directly in the save folder, with no schema folder in
    // between.
    EXPECT_EQ(savedQuery(server, "top", "x")->path(), root + "/local/top.sql");
    const QStringList values = [&] {
        QStringList out;
        for (const QVariant &v : q->getObjectValues())
            out << v.toString();
        return out;
    }();
    ASSERT_EQ(values.size(), q->getObjectLabels().size());
    EXPECT_EQ(values[0], "a/b");
    EXPECT_EQ(values[2], q->displayPath());

    // Names from users never leave their folder, and a schema name cannot either.
    struct Row
    {
        QString name;
    } rows[] = {{"../../escape"}, {".."}, {"."}, {".hidden"}, {QString("nul") + QChar(0) + "x"}, {"a\\b"}};
    for (const Row &r : rows) {
        const QString path = TAdmQuery::pathInHolder(hr.get(), r.name);
        // Comparing the parent folder catches a name that climbs up with .. as well as one that
        // would open a folder of its own.
        EXPECT_EQ(QFileInfo(path).absolutePath(), root + "/local/HR") << r.name.toStdString();
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith('.'));
    }
    // From a path such as local/X/q.sql, absolutePath() gives local/X, and the section drops its
    // last part. What remains must be the save folder, so the schema name "../../x" became exactly
    // one folder below it.
    auto evil = schemaNamed("../../x");
    EXPECT_EQ(QFileInfo(TAdmQuery::pathInHolder(evil.get(), "q")).absolutePath().section('/', 0, -2),
              root + "/local");
    server->setSavepath("");
    EXPECT_TRUE(TAdmQuery::pathInHolder(hr.get(), "q").isEmpty()) << "no save folder: no path at the root";
}

TEST_F(QueryFolders, DuplicateTakesFreeNamesAndCopiesAcrossHolders)
{
    auto q = savedQuery(hr, "q", "select 1");
    // The first duplicate takes q_copy. The second finds that name in use and goes on to q_copy2.
    EXPECT_TRUE(q->duplicate());
    EXPECT_TRUE(q->duplicate());
    EXPECT_EQ(filesIn(root + "/local/HR"), QStringList({"q.sql", "q_copy.sql", "q_copy2.sql"}));

    QList<TAdmQueryPtr> copies;
    // The other schema has no q.sql yet, so the copy keeps its name there. The new query objects
    // are handed out through the last argument with SCOTT as their holder.
    EXPECT_TRUE(TAdmQuery::duplicateQueries({q}, scott, &copies));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0]->path(), root + "/local/SCOTT/q.sql");
    EXPECT_EQ(copies[0]->getObjectDDL(), "select 1");
    EXPECT_EQ(copies[0]->holder(), scott);

    EXPECT_FALSE(q->duplicateTo(nullptr));
    auto view = TAdmView::GetInstanceByContext(nullptr);
    EXPECT_FALSE(TAdmQuery::duplicateQueries({q}, view)) << "a view is no query holder";
    auto missing = savedQuery(hr, "gone", "x");
    // The object stays while its file goes, which makes the copy fail when it is read.
    QFile::remove(missing->path());
    // The missing query stands first, so the copy made after it proves that one failure does not
    // end the loop. SCOTT already has q.sql from the earlier copy, so the new one is called
    // q_copy.sql, while the result as a whole is false.
    EXPECT_FALSE(TAdmQuery::duplicateQueries({missing, q}, scott)) << "a failed copy is and-ed in";
    EXPECT_TRUE(QFileInfo::exists(root + "/local/SCOTT/q_copy.sql")) << "the loop goes on after a failure";
}

TEST_F(QueryFolders, MoveKeepsTheNameAndNeverOverwrites)
{
    auto q = savedQuery(hr, "report", "select 2");
    // This form asks the user first. Nobody confirms here, so it returns false and the file stays
    // where it was.
    EXPECT_FALSE(TAdmQuery::moveQueries({q}, scott)) << "the warning was not confirmed";
    EXPECT_TRUE(QFileInfo::exists(q->path()));

    // Fills the old holder's list, so that the move has an entry to take out. Without it the later
    // check for an empty list would prove nothing.
    hr->GetQueriesLocalAndReloadCategories(false);
    ASSERT_EQ(hr->queries().size(), 1);
    // The move changes three things together: the file, the path and holder of the query object,
    // and the lists of both schemas.
    EXPECT_TRUE(TAdmQuery::moveQueriesWithoutAsking({q}, scott));
    EXPECT_EQ(q->path(), root + "/local/SCOTT/report.sql");
    EXPECT_FALSE(QFileInfo::exists(root + "/local/HR/report.sql"));
    EXPECT_EQ(q->holder(), scott);
    EXPECT_TRUE(hr->queries().isEmpty()) << "the old holder no longer lists the moved query";
    ASSERT_EQ(scott->queries().size(), 1) << "the target lists it";
    EXPECT_EQ(scott->queries().front()->path(), q->path());

    // HR can have a report.sql again since the first one has moved away. Its text differs, so
    // reading the target afterwards shows which file survived.
    auto other = savedQuery(hr, "report", "select 3");
    EXPECT_FALSE(TAdmQuery::moveQueriesWithoutAsking({other}, scott)) << "the target already has that file";
    QFile kept(root + "/local/SCOTT/report.sql");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "select 2");
}

TEST_F(QueryFolders, FileTakesTheProjectOfItsHolder)
{
    makeSynchronised();
    auto project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("P-9");
    // The holder decides the project: a connection gives its own, a schema gives that of its
    // connection, and a cloud project gives itself. "P-1" and "P-9" differ, so a mix-up of the two
    // sources would be noticed.
    struct Row
    {
        const char *name;
        TAdmObjectPtr holder;
        const char *projectUUID;
    } rows[] = {
        {"connection", server, "P-1"},
        {"schema of the connection", hr, "P-1"},
        {"cloud project", project, "P-9"},
    };
    for (const Row &r : rows) {
        auto file = NewModelObject<TAdmFile>(nullptr);
        file->setHolder(r.holder);
        EXPECT_EQ(file->qcxProjectUUID(), r.projectUUID) << r.name;
        EXPECT_EQ(file->holder(), r.holder) << r.name;
    }
}

TEST_F(QueryFolders, LoadingASynchronisedHoldersQueriesSyncsThemUnlessRunWithoutUserInterface)
{
    // A signed-in centre that counts the query syncs it is asked for.
    class CountingCenter : public CloudCenter
    {
    public:
        bool isLogin() const override { return true; }
        QString uuid() const override { return "U-1"; }
        QString korvaneID() const override { return "1"; }
        // Counts the request and does nothing else, so no cloud service is contacted.
        void syncQueriesOfHolder(const std::shared_ptr<TAdmObject> &) override { ++synced; }
        int synced = 0;
    } center;
    // Registers a pointer to a local object, so it has to be withdrawn before this function ends.
    SetCloudCenter(&center);
    auto project = TAdmProject::initWithAdmObject();
    makeSynchronised();
    // A plain pointer that owns nothing: the local variable keeps the project alive, and the guard
    // below clears the pointer again.
    server->holder = project.get();
    // Declared after the centre and the project, the guard runs before either is destroyed, also
    // when an assertion leaves the test early. Without it, later tests in the same process would
    // find a dangling centre and the changed interface setting.
    const auto restore = qScopeGuard([&] {
        SetCloudRunsWithoutUserInterface(false);
        SetCloudCenter(nullptr);
        server->holder = nullptr;
    });
    savedQuery(hr, "report", "select 1");
    for (const bool withoutUserInterface : {false, true}) {
        SetCloudRunsWithoutUserInterface(withoutUserInterface);
        // Set back for each pass, so that the second pass, which expects no sync, does not see the
        // count of the first.
        center.synced = 0;
        hr->GetQueriesAndReloadCategories(false);
        EXPECT_EQ(center.synced, withoutUserInterface ? 0 : 1) << withoutUserInterface;
        EXPECT_EQ(hr->queries().size(), 1) << "the folder is read either way";
    }
}

TEST_F(QueryFolders, RenameAndDrop)
{
    auto q = savedQuery(hr, "Report", "select 4");
    // On a file system that ignores letter case, the target name already exists as the very file
    // being renamed. That must not count as a taken name.
    EXPECT_TRUE(q->rename("report")) << "a change of letter case only";
    EXPECT_EQ(filesIn(root + "/local/HR"), QStringList({"report.sql"}));
    EXPECT_EQ(q->name(), "report");
    EXPECT_TRUE(q->qcxDirtyFlag());
    // Renaming to the current name and renaming to nothing are both refused without an alert: the
    // list checked below holds one text, the one for the taken name.
    EXPECT_FALSE(q->rename("report"));
    EXPECT_FALSE(q->rename(""));

    auto taken = savedQuery(hr, "taken", "x");
    (void)taken;
    EXPECT_FALSE(q->rename("taken"));
    EXPECT_EQ(alerts.texts(), QStringList{"querynameexists"});

    // Any other failure reports its own reason, not a taken name.
    auto lost = savedQuery(hr, "lost", "x");
    // With the file gone and the name "free" unused, the missing file is the one reason left for
    // the failure.
    QFile::remove(lost->path());
    EXPECT_FALSE(lost->rename("free"));
    ASSERT_EQ(alerts.texts().size(), 2);
    EXPECT_TRUE(alerts.texts()[1].contains("does not exist")) << alerts.texts()[1].toStdString();
    EXPECT_EQ(q->getObjectDDL(), "select 4");

    // A rename applies the same slash rule as a new query, so the file becomes a:b.sql.
    EXPECT_TRUE(q->rename("a/b"));
    EXPECT_EQ(q->path(), root + "/local/HR/a:b.sql");
    EXPECT_TRUE(TAdmQuery::dropQueries({q}));
    EXPECT_FALSE(QFileInfo::exists(root + "/local/HR/a:b.sql"));
    // The object outlives its file, so a second drop has nothing to remove and reports failure.
    EXPECT_FALSE(q->drop()) << "the file is gone";
}

TEST_F(QueryFolders, SynchronisedQueriesWhileSignedOut)
{
    // Comes before the query is used, because the project is taken from the connection, and that
    // is what makes the drop and the rename below need the cloud.
    makeSynchronised();
    auto q = savedQuery(hr, "synced", "select 5");
    EXPECT_EQ(q->qcxProjectUUID(), "P-1") << "the query takes its connection's project";
    // Signed out, a synchronised query is not dropped on this side alone: the file remains and the
    // result is false.
    EXPECT_FALSE(TAdmQuery::dropQueries({q})) << "nothing was dropped: no success";
    EXPECT_TRUE(QFileInfo::exists(q->path()));

    EXPECT_FALSE(q->rename("renamed"));
    // Signed out, the refusal is told once, after the list's editor would have closed.
    ASSERT_TRUE(alerts.waitFor(1)) << "the signed-out rename is told";
    EXPECT_TRUE(alerts.texts()[0].contains("cloudnotrenamed")) << alerts.texts()[0].toStdString();
    EXPECT_FALSE(q->qcxDirtyFlag()) << "a rename that did not happen leaves nothing to sync";
    EXPECT_TRUE(QFileInfo::exists(root + "/local/HR/synced.sql"));

    // A missing project is found before files move.
    EXPECT_FALSE(TAdmQuery::cloudProjectsPresent({q}, scott.get()));
    auto project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("P-1");
    TAdmProject::projects().append(project);
    EXPECT_TRUE(TAdmQuery::cloudProjectsPresent({q}, scott.get()));
    // The project list is shared by the whole process, so the entry must not be left for the tests
    // that follow.
    TAdmProject::projects().clear();
}

// A synchronised query's times come from the cloud's record, each from its own stamp; an absent
// stamp shows as no time.
TEST_F(QueryFolders, SynchronisedQueriesTellTheCloudsCreatedAndModifiedTimes)
{
    makeSynchronised();
    auto q = savedQuery(hr, "stamped", "select 6");
    // The middle rows have one stamp each. With created set and modified 0, the modified time must
    // stay empty instead of borrowing the created one, and the other way round.
    struct Row
    {
        int64_t created, modified;
    } rows[] = {{1'600'000'000, 1'700'000'000}, {1'600'000'000, 0}, {0, 1'700'000'000}, {0, 0}};
    // Stamps are seconds since 1970, so 1'600'000'000 is 12:26:40 UTC on 13 September 2020. Both
    // sides of the comparison are written in local time, so the zone of the machine does not
    // matter. A stamp of 0 gives an empty text, as an invalid QDateTime does in toString().
    const auto timeOf = [](int64_t stamp) {
        return stamp == 0 ? std::string()
                          : QDateTime::fromSecsSinceEpoch(stamp).toString(Qt::ISODate).toStdString();
    };
    const auto shown = [](const QDateTime &time) { return time.toString(Qt::ISODate).toStdString(); };
    for (const Row &r : rows) {
        q->setQcxCreatedTimestamp(r.created);
        q->setQcxModifiedTimestamp(r.modified);
        const std::string row = std::to_string(r.created) + "/" + std::to_string(r.modified);
        EXPECT_EQ(shown(q->GetFileCreateTime()), timeOf(r.created)) << row;
        EXPECT_EQ(shown(q->GetFileUpdateTime()), timeOf(r.modified)) << row;
    }
}

// A profile kind with its own extension.
struct ExportProfile : TAdmProfile
{
    int entityTypeId() const override { return 3; }
    // Answers just for type 3 on server type 3. If the profile passed another type id or server
    // type, the extension would be empty and the paths expected below would not match.
    QString fileExtension(int typeId, int32_t serverType) const override
    {
        return typeId == 3 && serverType == 3 ? QStringLiteral("krvexp") : QString();
    }
};

struct ServerExportProfile : TAdmServerProfile
{
    // Ignores both arguments, so the tests of server profiles depend on the folder and the name
    // alone.
    QString fileExtension(int, int32_t) const override { return QStringLiteral("krvexp"); }
};

TEST_F(QueryFolders, ProfilesBesideTheirHolders)
{
    auto profile = std::make_shared<ExportProfile>();
    profile->init();
    profile->initWithNameHolder("daily/full", hr);
    EXPECT_EQ(profile->name(), "daily:full");
    EXPECT_EQ(profile->displayName(), "daily/full");
    EXPECT_EQ(profile->filePath(), root + "/local/HR/daily:full.krvexp");
    // Naming the profile creates no file here. The test writes one, so that rename, duplicate and
    // drop have something to work on.
    writeFile(profile->filePath(), "<job/>");

    // The new name is compared in its stored form: "daily/full" becomes "daily:full", which is
    // already the current name, so there is nothing to rename.
    EXPECT_FALSE(profile->rename("daily/full")) << "the same name with the slash";
    EXPECT_FALSE(profile->rename(""));
    EXPECT_TRUE(QFileInfo::exists(profile->filePath()));

    EXPECT_TRUE(profile->duplicate());
    EXPECT_TRUE(profile->duplicate());
    EXPECT_EQ(filesIn(root + "/local/HR"),
              QStringList({"daily:full.krvexp", "daily:full_copy.krvexp", "daily:full_copy2.krvexp"}));
    // In the other schema the name is free, so the copy gets no _copy suffix.
    EXPECT_TRUE(profile->duplicateTo(scott.get()));
    EXPECT_TRUE(QFileInfo::exists(root + "/local/SCOTT/daily:full.krvexp"));
    EXPECT_FALSE(profile->duplicateTo(server.get())) << "a profile copies into a schema or catalog";

    EXPECT_TRUE(profile->rename("Daily/Full")) << "letter case only";
    EXPECT_TRUE(QFileInfo::exists(root + "/local/HR/Daily:Full.krvexp"));
    // A second object reaches the renamed file by its name alone, which shows that the file on
    // disk is all a profile needs to be found again.
    auto renamed = std::make_shared<ExportProfile>();
    renamed->init();
    renamed->initWithNameHolder("Daily/Full", hr);
    // The first duplicate made above holds this name. It is also the one refusal in this test so
    // far that raises an alert; the earlier ones were silent.
    EXPECT_FALSE(renamed->rename("daily/full_copy")) << "the name exists";
    EXPECT_EQ(alerts.texts().size(), 1);
    EXPECT_TRUE(renamed->drop());
    EXPECT_FALSE(renamed->drop());

    auto escaping = std::make_shared<ExportProfile>();
    escaping->init();
    escaping->initWithNameHolder("../../../etc", hr);
    EXPECT_EQ(QFileInfo(escaping->filePath()).absolutePath(), root + "/local/HR");
    writeFile(escaping->filePath(), "x");
    // Counted with the escaping profile's file already written. An equal count after the rename to
    // ".." means that the file got a new name in the same folder and neither vanished nor moved
    // out.
    const qsizetype before = filesIn(root + "/local/HR").size();
    EXPECT_TRUE(escaping->rename(".."));
    EXPECT_FALSE(QFileInfo::exists(escaping->filePath()));
    EXPECT_EQ(filesIn(root + "/local/HR").size(), before) << "renamed inside the folder";
    // Has to come before the server profile below, which rightly puts its file into this folder.
    EXPECT_EQ(QDir(root + "/local").entryList(QDir::Files), QStringList()) << "nothing left the folder";
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList());

    auto held = std::make_shared<ServerExportProfile>();
    held->initWithNameServer("nightly", server);
    writeFile(held->filePath(), "x");
    EXPECT_EQ(held->filePath(), root + "/local/nightly.krvexp");
    // A server profile's copy keeps its name, unlike the schema profile above, which looks for a
    // free one. Within the same server it would therefore land on its own file and is refused.
    EXPECT_FALSE(held->duplicate()) << "the copy keeps its name, and the file exists";
    auto other = TAdmServer::GetInstanceByServerType(3);
    // A save folder of its own makes the same file name free, so the copy to this server succeeds.
    other->setSavepath(root + "/other");
    EXPECT_TRUE(held->duplicateTo(other.get()));
    EXPECT_TRUE(QFileInfo::exists(root + "/other/nightly.krvexp"));
    EXPECT_TRUE(held->rename("weekly"));
    EXPECT_TRUE(QFileInfo::exists(root + "/local/weekly.krvexp"));
}

TEST(CloudProjects, RolesNamesAndOrder)
{
    auto project = TAdmProject::initWithAdmObject();
    EXPECT_EQ(project->qcxRole(), "");
    EXPECT_EQ(project->qcxProjectMembersCount(), 0);
    // Roles are compared without regard to letter case, and at most one of the four answers is
    // true. An empty role is none of them.
    struct Role
    {
        QString role;
        bool owner, admin, member, guest;
    } roles[] = {{"OwNeR", true, false, false, false},
                 {"admin", false, true, false, false},
                 {"Member", false, false, true, false},
                 {"GUEST", false, false, false, true},
                 {"", false, false, false, false}};
    for (const Role &r : roles) {
        // One project goes through all the roles, so an answer left over from the role before
        // would be noticed.
        project->setQcxRole(r.role);
        EXPECT_EQ(project->isOwner(), r.owner) << r.role.toStdString();
        EXPECT_EQ(project->isAdmin(), r.admin);
        EXPECT_EQ(project->isMember(), r.member);
        EXPECT_EQ(project->isGuest(), r.guest);
    }

    auto make = [](const QString &name, const QString &owner, const QString &ownerID) {
        auto p = TAdmProject::initWithAdmObject();
        p->setName(name);
        p->setQcxOwnerUserUUID(owner);
        p->setQcxOwnerKorvaneID(ownerID);
        return p;
    };
    QList<TAdmProjectPtr> list = {make("z", "other", "zed@x"), make("b", "me", "me@x"),
                                  make("A", "me", "me@x"), make("c", "third", "Amy@x")};
    const QList<TAdmProjectPtr> *const same = &list;
    // Sorts the list in place. The user's own projects come first, A before b, and then those of
    // others, c before z. The input order z, b, A, c makes sure that both groups have to be
    // rearranged.
    TAdmProject::sortProjects(&list, "me");
    ASSERT_EQ(same, &list);
    QStringList order;
    for (const auto &p : list)
        order << p->name();
    EXPECT_EQ(order, QStringList({"A", "b", "c", "z"}));

    // An empty refusal means the name is accepted. "b" is refused because "me" already owns a
    // project of that name, while "z" is accepted although the list has one, since that one
    // belongs to somebody else. A name of nothing but white space counts as missing.
    struct NameCase
    {
        QString text, refusal;
    } names[] = {{"  \n", "projectnamewarning"},
                 {"a/b", "projectnamehasinvalidchars"},
                 {"x|y", "projectnamehasinvalidchars"},
                 {"b", "projectnameexist"},
                 {"z", ""},
                 {" new ", ""}};
    for (const NameCase &n : names)
        EXPECT_EQ(TAdmProject::checkNewProjectName(n.text, list, "me"), n.refusal) << n.text.toStdString();
    EXPECT_EQ(TAdmProject::checkProjectRename("b"), "") << "no clash check on rename";
    EXPECT_FALSE(isValidCloudObjectName("a:b"));
    EXPECT_TRUE(isValidCloudObjectName("plain name"));
}

TEST(CloudProjects, KeptInTheSettingsStoreAndReloadedEqual)
{
    // The owner's fields are derived from the UUID and the name, so each project differs in every
    // stored value and a swap between the two would be seen after loading.
    auto make = [](const QString &uuid, const QString &name, const QString &role, int members, bool initial) {
        auto p = TAdmProject::initWithAdmObject();
        p->setQcxProjectUUID(uuid);
        p->setName(name);
        p->setQcxRole(role);
        p->setQcxProjectMembersCount(members);
        p->setQcxProjectIsInitial(initial);
        p->setQcxOwnerUserUUID("owner-" + uuid);
        p->setQcxOwnerKorvaneID(name + "@example.org");
        return p;
    };
    const QList<TAdmProjectPtr> saved = {make("U1", "Sales", "owner", 3, false),
                                         make("U2", "Ops", "Guest", 12, true)};
    TAdmProject::saveProjectsIntoPlist(saved, "account-1");
    // Saving also notes the name as the old one.
    EXPECT_EQ(saved[0]->nameOld(), "Sales");

    QList<TAdmProjectPtr> loaded;
    TAdmProject::loadProjectsFromPlist(&loaded, "account-1");
    ASSERT_EQ(loaded.size(), 2);
    for (const auto &original : saved) {
        // Matched by UUID, so the test does not depend on the order in which the store returns the
        // projects.
        auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto &p) {
            return p->qcxProjectUUID() == original->qcxProjectUUID();
        });
        // Ends the test if the project was not found, before the end iterator is used.
        ASSERT_NE(it, loaded.end());
        EXPECT_EQ((*it)->userPreference(), original->userPreference());
        EXPECT_EQ((*it)->isOwner(), original->isOwner());
    }
    QList<TAdmProjectPtr> other;
    // An account without an entry and a call without any account both leave the list as it was.
    TAdmProject::loadProjectsFromPlist(&other, "account-2");
    TAdmProject::loadProjectsFromPlist(&other); // nobody signed in
    EXPECT_TRUE(other.isEmpty());

    // Saving again replaces the account's entry; another account's entry stays.
    TAdmProject::saveProjectsIntoPlist({make("U9", "Other", "member", 1, false)}, "account-2");
    // Just the second project is saved this time, so "Sales" must be gone afterwards and not
    // merged with the new entry.
    TAdmProject::saveProjectsIntoPlist({saved[1]}, "account-1");
    // Emptied first, so that the size checked below counts what this load brings and nothing from
    // the one before.
    loaded.clear();
    TAdmProject::loadProjectsFromPlist(&loaded, "account-1");
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0]->name(), "Ops");
    other.clear();
    TAdmProject::loadProjectsFromPlist(&other, "account-2");
    EXPECT_EQ(other.size(), 1);

    auto partial = TAdmProject::initWithAdmObject();
    // Keys that are absent from the map leave harmless values: no members and an empty role.
    partial->loadUserPreference(QVariantMap{{"name", "N"}});
    EXPECT_EQ(partial->qcxProjectMembersCount(), 0);
    EXPECT_EQ(partial->qcxRole(), "");
    // An invalid variant changes nothing, so the name loaded just before is still there.
    partial->loadUserPreference(QVariant());
    EXPECT_EQ(partial->name(), "N");
    auto copy = saved[0]->copyProject();
    EXPECT_EQ(copy->qcxProjectUUID(), "U1");
    EXPECT_EQ(copy->name(), "") << "a copy starts without name and role";
    EXPECT_EQ(copy->qcxRole(), "");
}

} // namespace

namespace {

TEST(FileObjects, TextIsReadInTheEncodingItWasWrittenIn)
{
    const QString folder = QDir::homePath() + "/encodings";
    // A byte order mark decides first and does not become part of the text. Without one, the bytes
    // are read as UTF-8 if they are valid. In the last row \xE9 is followed by a plain t, which
    // UTF-8 does not allow, so the text is taken as Latin-1.
    struct Row
    {
        const char *file;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"utf8.sql", "select '\xC3\xA9t\xC3\xA9'", QString::fromUtf8("select 'été'")},
        {"bom.sql", "\xEF\xBB\xBFselect 1", "select 1"},
        {"utf16.sql", QByteArray("\xFF\xFEs\0e\0l\0", 8), "sel"},
        {"latin1.sql", "select '\xE9t\xE9'", QString::fromLatin1("select '\xE9t\xE9'")},
    };
    for (const Row &r : rows) {
        auto query = NewModelObject<TAdmQuery>(nullptr);
        query->setPath(writeFile(folder + "/" + r.file, r.bytes));
        EXPECT_EQ(query->getObjectDDL(), r.text) << r.file;
    }
    auto missing = NewModelObject<TAdmQuery>(nullptr);
    missing->setPath(folder + "/none.sql");
    QString error;
    // A file that cannot be read gives a null text together with an error message. getObjectDDL()
    // has no error argument and answers with an empty text instead.
    EXPECT_TRUE(missing->readFromFile(&error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(missing->getObjectDDL(), "");
    missing->setPath(folder + "/new/deeper/made.sql");
    // Neither folder exists yet, so writing has to create both. The letters outside ASCII show
    // that text written by the program is read back unchanged.
    EXPECT_TRUE(missing->writeToFile(QString::fromUtf8("ünïcode"), &error));
    EXPECT_EQ(missing->getObjectDDL(), QString::fromUtf8("ünïcode"));
}

} // namespace
