// Saved queries and profiles listed from the files of a connection's or a schema's folder: which
// files count, kept objects across reloads, missing folders, names that must not leave their
// folder, the profile lists per object type id, releasing, opening a schema, advanced databases
// and the code pages of the cloud connection format.
#include "ModelFixtures.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "model/ProfileKinds.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "transfer/ProfileKinds.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Creates the missing folders as well, so a test can name a file at any depth. The content plays
// no part in these tests, which go by file names and paths.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("select 1 from dual");
}

// Keeps the order of the list, so comparing the result with a QStringList checks the order as well
// as the names.
template <class T> QStringList namesOf(const QList<std::shared_ptr<T>> &list)
{
    QStringList names;
    for (const auto &object : list)
        names << object->name();
    return names;
}

class SavedQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The profile kinds are shared by the whole process. Each test installs the usual ones
        // first, and tests that replace them install them again at the end.
        InstallProfileKinds();
        // Every test of the process shares one home folder: each gets a folder of its own.
        root =
            QDir::homePath() + "/queries-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        server = TAdmServer::GetInstanceByServerType(3);
        ASSERT_TRUE(server);
        server->setName("local");
        server->setSavepath(root + "/local");
    }
    // Makes a new schema object at each call, on the server's own connection and linked to the
    // server but not added to its list. The link matters: the schema finds its folder through the
    // server's save path.
    std::shared_ptr<TAdmSchema_oracle> schemaNamed(const QString &name)
    {
        auto schema = NewModelObject<TAdmSchema_oracle>(server->sqlConnection());
        schema->initWithSharedConnection(server->sqlConnection());
        schema->setName(name);
        schema->setServer(server);
        return schema;
    }
    // Asks the server at each call, so it follows a later setSavepath and also a test that
    // replaces the server.
    QString folder() const { return server->savepath(); }

    QString root;
    TAdmServerPtr server;
};

TEST_F(SavedQueries, ConnectionListsSqlFilesOfAnyCaseAndKeepsObjectsAcrossReloads)
{
    touch(folder() + "/a.SQL");
    touch(folder() + "/b.sql");
    touch(folder() + "/c.txt");
    server->GetQueriesLocalAndReloadCategories(true);
    // "a.SQL" counts although its extension is in capitals, and "c.txt" does not. The names are
    // shown without the extension.
    ASSERT_EQ(namesOf(server->queries()), QStringList({"a", "b"}));
    const TAdmQueryPtr b = server->FindQuery("B");
    ASSERT_TRUE(b) << "the lookup ignores letter case";
    EXPECT_EQ(b->path(), folder() + "/b.sql");
    EXPECT_EQ(b->holder(), server);
    EXPECT_NE(b->connection(), server->sqlConnection()) << "a query has a connection of its own";
    EXPECT_EQ(b->connection()->serverType(), 3) << "with the settings of the connection";

    ASSERT_TRUE(QFile::remove(folder() + "/a.SQL"));
    // The reload compares the folder with the list: "a" goes because its file is gone, and "b"
    // must remain the same object, since other code may be holding it.
    server->GetQueriesLocalAndReloadCategories(false);
    ASSERT_EQ(namesOf(server->queries()), QStringList({"b"}));
    EXPECT_EQ(server->queries().first(), b) << "a query still in the folder keeps its object";

    // A save path that points to a missing folder empties the list. An empty save path is a
    // different case, in which a schema keeps what it has.
    server->setSavepath(root + "/never-made");
    server->GetQueriesLocalAndReloadCategories(true);
    EXPECT_TRUE(server->queries().isEmpty()) << "a missing folder lists nothing";
}

TEST_F(SavedQueries, FilesDifferingOnlyInLetterCaseKeepAnObjectEach)
{
    touch(folder() + "/Report.sql");
    touch(folder() + "/report.sql");
    // The first load creates the objects and the second has to find them again. Matching by name
    // without regard to case would give both files the same object there, which a single load
    // could not show.
    for (int load = 0; load < 2; ++load) {
        server->GetQueriesLocalAndReloadCategories(true);
        ASSERT_EQ(server->queries().size(), 2) << "load " << load;
        QStringList paths;
        for (const TAdmQueryPtr &query : server->queries())
            paths << QFileInfo(query->path()).fileName() + "=" + query->name();
        // Sorted because the order of two names that differ in case alone is not what this test is
        // about.
        paths.sort();
        EXPECT_EQ(paths, QStringList({"Report.sql=Report", "report.sql=report"})) << "load " << load;
    }
}

TEST_F(SavedQueries, SchemaReadsItsOwnFolderAndKeepsItsListWithoutASavePath)
{
    auto hr = schemaNamed("HR");
    touch(folder() + "/HR/monthly.sql");
    touch(folder() + "/top.sql"); // the connection's, not the schema's
    // The schema reads the folder below the connection's that has its own name, here "local/HR",
    // so "top.sql" one level up must not appear.
    hr->GetQueriesLocalAndReloadCategories(false);
    ASSERT_EQ(namesOf(hr->queries()), QStringList({"monthly"}));
    const TAdmQueryPtr monthly = hr->queries().first();
    EXPECT_EQ(monthly->path(), folder() + "/HR/monthly.sql");
    EXPECT_EQ(monthly->holder(), hr);
    // The query's own connection starts in the schema that holds it, so its statements find the
    // objects of HR.
    EXPECT_EQ(monthly->connection()->getDefaultSchema(), "HR");
    EXPECT_EQ(hr->FindQuery("MONTHLY"), monthly) << "letter case is ignored whatever the connection";

    // Without a save path there is no folder to compare with, so the list is left alone. With the
    // path back and the file removed, the same call drops the query.
    server->setSavepath("");
    hr->GetQueriesLocalAndReloadCategories(false);
    EXPECT_EQ(hr->queries(), QList<TAdmQueryPtr>({monthly})) << "no save path: the list stays";

    server->setSavepath(root + "/local");
    ASSERT_TRUE(QFile::remove(folder() + "/HR/monthly.sql"));
    hr->GetQueriesLocalAndReloadCategories(false);
    EXPECT_TRUE(hr->queries().isEmpty()) << "a query whose file went is dropped";
}

TEST_F(SavedQueries, SchemaNamesCannotLeadOutOfTheConnectionFolder)
{
    // Files a schema name could reach by walking up: above the connection's folder and in it.
    touch(root + "/outside.sql");
    touch(root + "/outside.kopeq");
    touch(folder() + "/own.sql");
    struct Row
    {
        const char *name;
        const char *folder; // where the schema's files lie instead, inside the connection's folder
    };
    // Each name would lead somewhere else if used as it stands. "..", for example, reaches the
    // folder with "outside.sql", and "../local" comes back to the connection's own folder with
    // "own.sql". As a single component "../.." becomes five underscores, while "a/../.." keeps its
    // dots because they follow a letter.
    const Row rows[] = {{"..", "__"}, {"../..", "_____"}, {"a/../..", "a_.._.."}, {"../local", "___local"}};
    for (const Row &row : rows) {
        // This file proves that the schema reads the replacement folder; an empty list alone could
        // also mean that nothing was read.
        touch(folder() + "/" + row.folder + "/inside.sql");
        auto schema = schemaNamed(row.name);
        schema->GetQueriesLocalAndReloadCategories(false);
        schema->GetImportExportProfiles(8);
        ASSERT_EQ(namesOf(schema->queries()), QStringList({"inside"})) << row.name;
        EXPECT_EQ(schema->queries().first()->path(), folder() + "/" + row.folder + "/inside.sql") << row.name;
        // "outside.kopeq" lies above the connection's folder, so a profile in this list would have
        // been reached by walking up.
        EXPECT_TRUE(schema->queryProfiles().isEmpty()) << row.name;
    }
}

TEST_F(SavedQueries, ConnectionLoadsType8OnlyUntilTheCloudCopyIsFetched)
{
    touch(folder() + "/first.sql");
    touch(folder() + "/weekly.kopeq");
    EXPECT_FALSE(server->GetSelectedTypeOfObjects(1, true)) << "only saved queries are handled";
    EXPECT_TRUE(server->queries().isEmpty());

    // Type 8 loads two lists in one call, the saved queries and the query profiles of the same
    // folder.
    ASSERT_TRUE(server->GetSelectedTypeOfObjects(8, false));
    EXPECT_EQ(namesOf(server->queries()), QStringList({"first"}));
    ASSERT_EQ(namesOf(server->queryProfiles()), QStringList({"weekly"}));
    const auto weekly = std::dynamic_pointer_cast<TAdmExportProfile>(server->queryProfiles().first());
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->typeId(), 8);
    EXPECT_EQ(weekly->holder(), server);
    // The flag chooses the class: true finds export profiles, false finds profiles of any other
    // class. The name is compared without regard to case.
    EXPECT_EQ(server->FindQueryProfiles("WEEKLY", true), weekly);
    EXPECT_FALSE(server->FindQueryProfiles("weekly", false)) << "an export profile is not of another class";

    server->setCloudQueryObtained(true);
    // Added after the flag was set, so that it appears exactly when the folder is read again: not
    // with the plain call, but with the refresh.
    touch(folder() + "/second.sql");
    EXPECT_FALSE(server->GetSelectedTypeOfObjects(8, false)) << "fetched: nothing to load";
    EXPECT_EQ(namesOf(server->queries()), QStringList({"first"}));
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(8, true)) << "a refresh loads again";
    EXPECT_EQ(namesOf(server->queries()), QStringList({"first", "second"}));
    EXPECT_EQ(server->queryProfiles().first(), weekly) << "the reload keeps the profile object";
}

TEST_F(SavedQueries, ClosingTheConnectionForgetsTheFetchedCloudCopy)
{
    touch(folder() + "/first.sql");
    server->setCloudQueryObtained(true);
    // Confirms that the flag holds back the loading; only then does the load after Close show that
    // closing has cleared it.
    ASSERT_FALSE(server->GetSelectedTypeOfObjects(8, false));
    ASSERT_TRUE(server->Close());
    EXPECT_FALSE(server->cloudQueryObtained());
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(8, false)) << "after closing, the queries load again";
    EXPECT_EQ(namesOf(server->queries()), QStringList({"first"}));
}

TEST_F(SavedQueries, ProfilesLandInTheListOfTheirTypeId)
{
    const QString space = folder() + "/HR/";
    // One file for each kind of profile, and two that belong to none: "plain" has no extension and
    // "notes.txt" a foreign one. Neither may turn up in any list.
    for (const char *file :
         {"imp.kopi", "tab.kope", "vw.kopev", "qry.kopeq", "mv.kopem", "plain", "notes.txt"})
        touch(space + file);
    struct Row
    {
        const char *name;
        int typeId;
        QStringList tables, views, queries, materialized;
    };
    // Several type ids lead to the same list. Type 1 takes imports and exports of tables, while 3
    // and 153 take the exports alone; 4 and 130 share the views, 56 and 132 the materialized
    // views. Types 2 and 5 fill no list.
    const Row rows[] = {
        {"tables with import", 1, {"imp", "tab"}, {}, {}, {}},
        {"table exports", 3, {"tab"}, {}, {}, {}},
        {"table exports by profile id", 153, {"tab"}, {}, {}, {}},
        {"views", 4, {}, {"vw"}, {}, {}},
        {"view profiles", 130, {}, {"vw"}, {}, {}},
        {"queries", 8, {}, {}, {"qry"}, {}},
        {"materialized views", 56, {}, {}, {}, {"mv"}},
        {"materialized view profiles", 132, {}, {}, {}, {"mv"}},
        {"import profile id", 2, {}, {}, {}, {}},
        {"routines", 5, {}, {}, {}, {}},
    };
    for (const Row &row : rows) {
        // A new schema for each row, so a list filled by the row before cannot hide that this one
        // loaded nothing, or too much.
        auto hr = schemaNamed("HR");
        hr->GetImportExportProfiles(row.typeId);
        QStringList materialized;
        // This list holds general model objects rather than profiles, so each one is cast to reach
        // its name.
        for (const TAdmObjectPtr &profile : hr->materializedViewProfiles())
            materialized << std::dynamic_pointer_cast<TAdmProfile>(profile)->name();
        EXPECT_EQ(namesOf(hr->tableProfiles()), row.tables) << row.name;
        EXPECT_EQ(namesOf(hr->viewProfiles()), row.views) << row.name;
        EXPECT_EQ(namesOf(hr->queryProfiles()), row.queries) << row.name;
        EXPECT_EQ(materialized, row.materialized) << row.name;
        // The general list is filled by the call without a type id, and loading a single type must
        // leave it empty.
        EXPECT_TRUE(hr->profiles().isEmpty()) << row.name;
    }
}

TEST_F(SavedQueries, ReloadedProfilesKeepTheirObjectsAndDirection)
{
    auto hr = schemaNamed("HR");
    // Same name in both directions: the files differ in extension alone, so neither the lookup nor
    // the reload may go by name only.
    touch(folder() + "/HR/daily.kopi");
    touch(folder() + "/HR/daily.kope");
    touch(folder() + "/HR/mv.kopem");
    hr->GetImportExportProfiles(1);
    hr->GetImportExportProfiles(56);
    const auto import = hr->FindImportExportProfiles("DAILY", 1, false);
    // Asked for by type 3 but loaded by type 1. Both use the table list, so the profile is found,
    // and it keeps the type id 1 it was made with.
    const auto tableExport = hr->FindImportExportProfiles("daily", 3, true);
    ASSERT_TRUE(import && tableExport);
    EXPECT_NE(import, tableExport);
    EXPECT_TRUE(std::dynamic_pointer_cast<TAdmImportProfile>(import));
    EXPECT_EQ(std::dynamic_pointer_cast<TAdmExportProfile>(tableExport)->typeId(), 1);
    EXPECT_EQ(import->filePath(), folder() + "/HR/daily.kopi");
    EXPECT_EQ(tableExport->filePath(), folder() + "/HR/daily.kope");
    const auto mv = hr->FindImportExportProfiles("mv", 56, true);
    ASSERT_TRUE(mv);
    EXPECT_EQ(mv->filePath(), folder() + "/HR/mv.kopem");
    EXPECT_FALSE(hr->FindImportExportProfiles("mv", 4, true)) << "the view list holds no materialized views";

    hr->GetImportExportProfiles(1);
    hr->GetImportExportProfiles(56);
    // "daily.kope" comes before "daily.kopi" in the folder, so the export is listed first.
    // Comparing the objects shows that each kept its own direction and was not swapped for the
    // other or made anew.
    EXPECT_EQ(hr->tableProfiles(), QList<std::shared_ptr<TAdmProfile>>({tableExport, import}))
        << "in folder order";
    EXPECT_EQ(hr->FindImportExportProfiles("mv", 132, true), mv);

    // Without a type id the call fills the general list. The two "daily" profiles are in it; "mv",
    // which has a list of its own, is not.
    hr->GetImportExportProfiles();
    EXPECT_EQ(namesOf(hr->profiles()), QStringList({"daily", "daily"})) << "all profiles of the space";
    EXPECT_TRUE(hr->FindImportExportProfiles("daily", false));
    EXPECT_TRUE(hr->FindImportExportProfiles("daily", true));
}

// An export profile of a class derived from the export profile class.
class ScheduledExportProfile : public TAdmExportProfile
{
};

TEST_F(SavedQueries, ProfileLookupsCompareTheExactClass)
{
    // Starts from a copy of the current kinds, so the extensions stay as they are and just the
    // making of export profiles is replaced.
    ProfileKinds kinds = *CurrentProfileKinds();
    kinds.newExportProfile = [](const QString &name, const std::shared_ptr<TAdmObject> &holder, int typeId) {
        auto profile = NewModelObject<ScheduledExportProfile>(nullptr);
        profile->initWithNameHolder(name, holder);
        profile->setTypeId(typeId);
        return std::shared_ptr<TAdmProfile>(profile);
    };
    SetProfileKinds(kinds);
    auto hr = schemaNamed("HR");
    touch(folder() + "/HR/nightly.kopev");
    hr->GetImportExportProfiles(4);
    ASSERT_EQ(hr->viewProfiles().size(), 1);
    EXPECT_FALSE(hr->FindImportExportProfiles("nightly", 4, true)) << "a subclass is not the export class";
    // The flag false stands for "not exactly the export class", so the derived profile is found
    // this way although it is an export profile by inheritance.
    EXPECT_EQ(hr->FindImportExportProfiles("nightly", 4, false), hr->viewProfiles().first());
    // Puts the usual kinds back for the tests that follow in this process.
    InstallProfileKinds();
}

TEST_F(SavedQueries, WithoutProfileKindsNoProfileFileIsFound)
{
    ResetProfileKinds();
    touch(folder() + "/HR/daily.kope");
    touch(folder() + "/weekly.kopeq");
    auto hr = schemaNamed("HR");
    hr->GetImportExportProfiles(1);
    server->GetQueryProfiles();
    // The files are there, but without kinds no extension is known by which to recognise them, so
    // the lists stay empty and no call fails.
    EXPECT_TRUE(hr->tableProfiles().isEmpty());
    EXPECT_TRUE(server->queryProfiles().isEmpty());
    InstallProfileKinds();
}

TEST_F(SavedQueries, ReleasingEmptiesEveryList)
{
    auto hr = schemaNamed("HR");
    for (const char *file : {"q.sql", "imp.kopi", "tab.kope", "vw.kopev", "qry.kopeq", "mv.kopem"})
        touch(folder() + "/HR/" + file);
    hr->GetQueriesLocalAndReloadCategories(false);
    // One type id for each of the four lists; the call without a type id below fills the general
    // list. Everything must hold something first, or the empty lists after the release would prove
    // little.
    for (int typeId : {1, 4, 8, 56})
        hr->GetImportExportProfiles(typeId);
    hr->GetImportExportProfiles();
    ASSERT_FALSE(hr->queries().isEmpty());
    ASSERT_FALSE(hr->profiles().isEmpty());
    ASSERT_FALSE(hr->materializedViewProfiles().isEmpty());

    hr->releaseAllEntities();
    EXPECT_TRUE(hr->queries().isEmpty());
    EXPECT_TRUE(hr->queriesCategories().isEmpty());
    EXPECT_TRUE(hr->queriesNotInCategories().isEmpty());
    // The lists of profiles outside a category are checked too: one left filled would keep its
    // profiles alive after the release. The materialized views are checked separately because
    // their list has another element type.
    for (const auto &list :
         {hr->profiles(), hr->profilesNotInCategories(), hr->tableProfiles(),
          hr->tableProfilesNotInCategories(), hr->viewProfiles(), hr->viewProfilesNotInCategories(),
          hr->queryProfiles(), hr->queryProfilesNotInCategories()})
        EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(hr->materializedViewProfiles().isEmpty());
}

TEST(SavedQueriesOpenSchema, OpeningLoadsQueriesAndProfilesWithMaterializedViewsOnOracleAndPostgres)
{
    // Extensions for every server type, so that only the opening decides which kinds load.
    InstallProfileKinds();
    ProfileKinds kinds = *CurrentProfileKinds();
    // Both functions ignore the server type they are given and answer as for type 3. Otherwise
    // types 1 and 2 would have no extensions and their lists would be empty whatever the opening
    // does.
    kinds.importExtension = [](int32_t) { return TAdmImportProfile::FileExtension(3); };
    kinds.exportExtensionForType = [](int typeId, int32_t) {
        return TAdmExportProfile::FileExtension(typeId, 3);
    };
    SetProfileKinds(kinds);
    struct Row
    {
        int serverType;
        bool materializedViews;
    };
    // The three types load the same files except for the materialized views, which types 3 and 2
    // load and type 1 leaves out.
    for (const Row row : {Row{3, true}, Row{2, true}, Row{1, false}}) {
        ScriptedConnections connections;
        // A folder for each server type, so the rounds do not see each other's files.
        const QString root = QDir::homePath() + "/queries-open-" + QString::number(row.serverType);
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(row.serverType);
        ASSERT_TRUE(server);
        server->setSavepath(root);
        auto hr = NewModelObject<TAdmSchema_oracle>(server->sqlConnection());
        hr->initWithSharedConnection(server->sqlConnection());
        hr->setName("HR");
        hr->setServer(server);
        for (const char *file : {"q.sql", "imp.kopi", "vw.kopev", "qry.kopeq", "mv.kopem"})
            touch(root + "/HR/" + file);

        // No list is loaded by hand before this, so what the checks below find was loaded by
        // opening the schema.
        ASSERT_TRUE(hr->OpenSchema(true, -1)) << row.serverType;
        EXPECT_EQ(namesOf(hr->queries()), QStringList({"q"})) << row.serverType;
        EXPECT_EQ(namesOf(hr->tableProfiles()), QStringList({"imp"})) << row.serverType;
        EXPECT_EQ(namesOf(hr->viewProfiles()), QStringList({"vw"})) << row.serverType;
        EXPECT_EQ(namesOf(hr->queryProfiles()), QStringList({"qry"})) << row.serverType;
        EXPECT_EQ(hr->materializedViewProfiles().size(), row.materializedViews ? 1 : 0) << row.serverType;
    }
    InstallProfileKinds();
}

TEST_F(SavedQueries, KindsWithoutAnExtensionMatchNoFile)
{
    // This edition names profile files for Oracle only: other server types have no extensions.
    server = TAdmServer::GetInstanceByServerType(1);
    server->setSavepath(root);
    // "plain" is the important one: an unknown extension is an empty text, and a comparison that
    // accepted it would take a file without an extension for a profile. "bare" does the same for
    // the connection's own folder.
    for (const char *file : {"plain", "x.kope", "y.kopi"})
        touch(root + "/HR/" + file);
    touch(root + "/bare");
    auto hr = schemaNamed("HR");
    for (int typeId : {1, 4, 8, 56})
        hr->GetImportExportProfiles(typeId);
    hr->GetImportExportProfiles();
    server->GetQueryProfiles();
    EXPECT_TRUE(hr->tableProfiles().isEmpty());
    EXPECT_TRUE(hr->viewProfiles().isEmpty());
    EXPECT_TRUE(hr->queryProfiles().isEmpty());
    EXPECT_TRUE(hr->profiles().isEmpty());
    EXPECT_TRUE(server->queryProfiles().isEmpty());
}

TEST(SavedQueriesOpenSchema, Type8ReloadsTheSchemaFolderUntilFetched)
{
    InstallProfileKinds();
    ScriptedConnections connections;
    const QString root = QDir::homePath() + "/queries-type8";
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setSavepath(root);
    auto hr = NewModelObject<TAdmSchema_oracle>(server->sqlConnection());
    hr->initWithSharedConnection(server->sqlConnection());
    hr->setName("HR");
    hr->setServer(server);
    touch(root + "/HR/one.sql");
    EXPECT_TRUE(hr->GetSelectedTypeOfObjects(true, 8, false));
    EXPECT_EQ(namesOf(hr->queries()), QStringList({"one"}));
    hr->setCloudQueryObtained(true);
    touch(root + "/HR/two.sql");
    // The file "two" is already in the folder, so a count that stays at one shows that the folder
    // was not read.
    EXPECT_FALSE(hr->GetSelectedTypeOfObjects(true, 8, false)) << "fetched: the subclass answers";
    EXPECT_EQ(hr->queries().size(), 1);
    EXPECT_TRUE(hr->GetSelectedTypeOfObjects(true, 8, true));
    EXPECT_EQ(namesOf(hr->queries()), QStringList({"one", "two"}));
}

class AdvancedDatabases : public ::testing::Test
{
protected:
    // The main login, password and host are the values an advanced database falls back to or must
    // not disturb, so the tests look for them by name afterwards.
    void SetUp() override
    {
        server = TAdmServer::GetInstanceByServerType(3);
        auto address = std::make_shared<DBSocketAddress>();
        address->setLogin("main_user");
        address->setPassword("main_pw");
        address->setHost("db.example");
        server->sqlConnection()->setAddressNoCopy(address);
        server->advdatabasenames = {"HR", "SALES", "OPS"};
    }
    // Stores the password through the store now in use, with the fixture's reversible one
    // installed, so that the loading code can read it back.
    QByteArray blobOf(const QByteArray &password)
    {
        QByteArray blob;
        CurrentSavedPasswordStore().StorePassword("korvane", "advdatabases", &blob, password);
        return blob;
    }
    ReversiblePasswordStore store;
    TAdmServerPtr server;
};

TEST_F(AdvancedDatabases, OneSpacePerNameWithTheAccountLoginOnItsOwnConnection)
{
    struct Row
    {
        const char *name;
        bool asList;
    };
    // The same accounts in both accepted forms. By name, the map finds its account whatever the
    // order; by position, the list has to follow the names HR, SALES, OPS, with an empty map
    // holding the place of OPS, which has no account.
    for (const Row row : {Row{"accounts by name", false}, Row{"accounts by position", true}}) {
        // Called again for each round to get a new server; otherwise the HR schema and the
        // accounts of the first round would still be there in the second.
        SetUp();
        const QVariantMap sales{
            {"username", "sales_user"}, {"passkey", blobOf("sales_pw")}, {"dbname", "SALES"}};
        const QVariantMap hr{{"username", "hr_user"}, {"passkey", blobOf("hr_pw")}, {"dbname", "HR"}};
        server->advdatabaseaccounts = row.asList ? QVariant(QVariantList{hr, sales, QVariantMap()})
                                                 : QVariant(QVariantMap{{"SALES", sales}, {"HR", hr}});
        auto existing = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        existing->setName("HR");
        existing->setServer(server);
        // HR is on the server already, so of the three names two are left to be made, in the order
        // of the names.
        server->AddSchema(existing);

        QList<TAdmObjectSpacePtr> list;
        server->LoadAdvancedDatabases(&list);
        ASSERT_EQ(list.size(), 2) << row.name << ": HR exists already";
        EXPECT_EQ(list[0]->name(), "SALES") << row.name;
        EXPECT_EQ(list[1]->name(), "OPS") << row.name;
        for (const TAdmObjectSpacePtr &space : list) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TAdmSchema>(space)) << row.name;
            EXPECT_EQ(space->sharedServer(), server) << row.name;
            // A connection of its own for each space is what allows another login; on the shared
            // one, the account of SALES would replace the main user for all schemas.
            ASSERT_NE(space->sharedConnection(), server->sqlConnection()) << row.name;
            EXPECT_EQ(space->sharedConnection()->address()->host(), "db.example") << row.name;
        }
        EXPECT_EQ(list[0]->sharedConnection()->address()->login(), "sales_user") << row.name;
        EXPECT_EQ(list[0]->sharedConnection()->address()->password(), "sales_pw") << row.name;
        // OPS has no account in either form, so its connection keeps the main login.
        EXPECT_EQ(list[1]->sharedConnection()->address()->login(), "main_user") << row.name;
        EXPECT_EQ(server->sqlConnection()->address()->login(), "main_user")
            << row.name << ": the account never reaches the shared connection";
        EXPECT_EQ(server->sqlConnection()->address()->password(), "main_pw") << row.name;
    }
}

TEST_F(AdvancedDatabases, FactoryMakesTheSpacesAndAnUnreadablePasswordIsEmpty)
{
    server->advdatabasenames = {"SALES"};
    server->advdatabaseaccounts =
        QVariantMap{{"SALES", QVariantMap{{"username", "sales_user"}, {"passkey", "garbage"}}}};
    int made = 0;
    QList<TAdmObjectSpacePtr> list;
    // The factory receives the context prepared for the space and decides the class to make. It is
    // called once here, for the single name.
    server->LoadAdvancedDatabases(&list, [&](const std::shared_ptr<SQLContext> &context) {
        ++made;
        return TAdmObjectSpacePtr(TAdmSchema::GetInstanceByContext(context));
    });
    EXPECT_EQ(made, 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->sharedConnection()->address()->login(), "sales_user");
    EXPECT_EQ(list[0]->sharedConnection()->address()->password(), "");
}

TEST(CodePages, EncodingsAndWindowsCodePagesBothWays)
{
    struct Row
    {
        const char *name;
        uint64_t encoding;
        uint32_t codepage;
        uint64_t back; // the encoding the code page gives again
    };
    // The way back need not return to the start: 0x80000A03 gives code page 950, and 950 gives
    // 0x80000423. In the same way 0x80000A01 shares 932 with Shift JIS and comes back as 8. The
    // last column therefore records the expected answer for each row.
    const Row rows[] = {
        {"none", 0, 0, 0},
        {"UTF-8", 4, 65001, 4},
        {"ISO Latin 1", 5, 28591, 5},
        {"ASCII", 1, 20127, 1},
        {"Windows Latin 1", 12, 1252, 12},
        {"Cyrillic Windows", 11, 1251, 11},
        {"Shift JIS", 8, 932, 8},
        {"UTF-16", 10, 1200, 10},
        {"Mac OS Roman", 30, 10000, 30},
        {"ISO Latin 2", 9, 28592, 9},
        {"KOI8-R", 0x80000A02, 20866, 0x80000A02},
        {"Big 5", 0x80000A03, 950, 0x80000423},
        {"Japanese code-page form, not in the character-set table", 0x80000A01, 932, 8},
        {"Big 5 HKSCS, no Windows name", 0x80000A06, 951, 0x80000A06},
        {"EUC-JP, no Windows code page", 3, 0, 0},
        {"unknown encoding", 0x80000A05, 0, 0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(TAdmServer::convertEncodingEnumToWindowsCodepage(row.encoding), row.codepage) << row.name;
        // Code page 0 means that there is none, so such rows, EUC-JP for example, have no way back
        // to check.
        if (row.codepage != 0) {
            EXPECT_EQ(TAdmServer::convertWindowsCodepageToEncodingEnum(row.codepage), row.back) << row.name;
        }
    }
    EXPECT_EQ(TAdmServer::convertWindowsCodepageToEncodingEnum(4242), 0u) << "no encoding has that code page";
}

} // namespace
