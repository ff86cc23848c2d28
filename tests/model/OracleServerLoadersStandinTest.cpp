// The connection object's server-level lists on the stand-in server: users, roles and their grants,
// profiles, tablespaces with their space use and data files, tablespace names and groups, and
// directories; the user and role statements the model builds, run for real (a created user logs on,
// a locked one is refused), and the tablespace and directory actions.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "Common/ObjectTypeId.h"

#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmSynonym_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmUserProfile.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "platform/Localized.h"

#include <functional>

namespace {

class ServerListsOnStandin : public OracleServerOnStandin
{
protected:
    std::shared_ptr<TAdmServer_oracle> connect(const std::string &banner, const std::string &flags = "dba",
                                               const std::vector<std::string> &options = {})
    {
        server = open(banner, flags, options);
        if (!server || !server->Activate())
            return nullptr;
        server->GetDBAUser(true);
        return server;
    }
    // Runs a statement as scott; answers the server's message (empty on success).
    QString run(const QString &statement)
    {
        SQLConnectionBase *c = server->sqlConnection().get();
        c->_clearErrorBuffer();
        c->queryString(statement);
        return c->getLastErrorMessage();
    }
    QString runAll(const QStringList &statements)
    {
        for (const QString &statement : statements)
            if (QString message = run(statement); !message.isEmpty())
                return statement + ": " + message;
        return {};
    }
    // Logs on as another account; answers the server's message (empty when it let the account in).
    QString logon(const QString &user, const QString &password)
    {
        auto other = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        other->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
            QString("other"), QString("127.0.0.1"), QString::number(process()->port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), user, password,
            QString(""), QByteArray(), false, QString("")));
        const bool connected = other->sqlConnection()->connect();
        const QString message = other->sqlConnection()->getLastErrorMessage();
        return connected ? QString() : (message.isEmpty() ? QStringLiteral("refused") : message);
    }
    template <class T> std::shared_ptr<T> find(const QList<TAdmNamedObjectPtr> &list, const QString &name)
    {
        for (const TAdmNamedObjectPtr &object : list)
            if (object->name() == name)
                return std::dynamic_pointer_cast<T>(object);
        return nullptr;
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

TEST_F(ServerListsOnStandin, UsersWithAndWithoutDictionaryRights)
{
    ASSERT_TRUE(connect(kBanner112));
    ASSERT_EQ(run("ALTER USER HR ACCOUNT LOCK PASSWORD EXPIRE"), "");
    server->GetUsers(true);
    auto hr = find<TAdmUser_oracle>(server->users(), "HR");
    ASSERT_TRUE(hr);
    EXPECT_EQ(hr->accountStatus().toString(), "EXPIRED & LOCKED");
    EXPECT_TRUE(hr->expired());
    EXPECT_TRUE(hr->locked());
    EXPECT_EQ(hr->authentication().toString(), "PASSWORD") << "NULL password column";
    EXPECT_EQ(hr->password(), "**********");
    EXPECT_EQ(hr->defaultTablespace(), "USERS");
    EXPECT_EQ(hr->temporaryTablespace().toString(), "TEMP");
    EXPECT_EQ(hr->profile(), "DEFAULT");
    EXPECT_EQ(hr->createddate().toString().size(), 19) << hr->createddate().toString().toStdString();
    EXPECT_FALSE(hr->lockDate().toString().isEmpty());
    EXPECT_EQ(hr->getObjectLabels().size(), hr->getObjectValues().size());
    auto scott = find<TAdmUser_oracle>(server->users(), "SCOTT");
    ASSERT_TRUE(scott);
    EXPECT_EQ(scott->accountStatus().toString(), "OPEN");
    EXPECT_EQ(scott->roles().value("DBA").toInt(), 5) << "granted, default role";
    EXPECT_EQ(scott->roles().value("CONNECT").toInt(), 5);
    EXPECT_EQ(server->FindUserByID(scott->uid()), scott);

    ASSERT_EQ(run("CREATE USER GUEST IDENTIFIED EXTERNALLY"), "");
    server->GetUsers(true);
    EXPECT_EQ(find<TAdmUser_oracle>(server->users(), "SCOTT"), scott) << "found again, reused";
    EXPECT_EQ(find<TAdmUser_oracle>(server->users(), "GUEST")->authentication().toString(), "EXTERNAL");

    // Without the rights: ALL_USERS, and no roles.
    ASSERT_TRUE(connect(kBanner112, ""));
    server->GetUsers(true);
    ASSERT_EQ(server->users().size(), 2);
    auto plain = find<TAdmUser_oracle>(server->users(), "HR");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->authentication().toString(), "") << "USER_USERS does not say";
    EXPECT_FALSE(plain->createddate().toString().isEmpty());
    EXPECT_EQ(plain->defaultTablespace(), "") << "another account's settings are not readable";
    auto own = find<TAdmUser_oracle>(server->users(), "SCOTT");
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->defaultTablespace().isEmpty()) << "its own account is readable";
    EXPECT_EQ(own->accountStatus().toString(), "OPEN");
    EXPECT_EQ(own->authentication().toString(), "") << "USER_USERS does not say";
    EXPECT_TRUE(server->roles().isEmpty());
}

TEST_F(ServerListsOnStandin, GeneratedUserStatementsTakeEffect)
{
    ASSERT_TRUE(connect(kBanner112));
    server->GetUsers(true);
    auto draft = std::dynamic_pointer_cast<TAdmUser_oracle>(
        TAdmUser::GetInstanceByContext(server->sqlConnection(), true));
    draft->setServer(server);
    draft->setAuthentication("PASSWORD");
    draft->setPassword("s3cret");
    draft->setDefaultTablespace("USERS");
    draft->setRoleList(QVariantMap{{"CONNECT", 5}, {"RESOURCE", 1}});
    draft->setQuotas({{"USERS", {false, 2, 2}}});
    ASSERT_EQ(runAll(draft->GetAddChangeSQL(nullptr, "CLERK1")), "");
    EXPECT_EQ(logon("clerk1", "s3cret"), "") << "a created user logs on";
    EXPECT_TRUE(logon("clerk1", "wrong").contains("ORA-01017"));

    server->GetUsers(true);
    auto loaded = find<TAdmUser_oracle>(server->users(), "CLERK1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->roles(), (QVariantMap{{"CONNECT", 5}, {"RESOURCE", 1}})) << "DEFAULT ROLE CONNECT only";
    loaded->GetQuotaTablespaces();
    ASSERT_EQ(loaded->quotas().size(), 1);
    EXPECT_EQ(loaded->quotas().value("USERS"), (SelectedTablespace{false, 2, 2})) << "2 MBytes";

    auto edit = std::dynamic_pointer_cast<TAdmUser_oracle>(loaded->copyUser());
    edit->setLocked(true);
    edit->setRoleList(QVariantMap{{"CONNECT", 0}, {"RESOURCE", 7}});
    edit->setQuotas({{"USERS", {true, 0, 0}}});
    ASSERT_EQ(runAll(edit->GetAddChangeSQL(loaded.get(), "CLERK1")), "");
    EXPECT_TRUE(logon("clerk1", "s3cret").contains("ORA-28000")) << "locked";
    server->GetUsers(true);
    loaded = find<TAdmUser_oracle>(server->users(), "CLERK1");
    EXPECT_EQ(loaded->roles(), (QVariantMap{{"RESOURCE", 7}})) << "a grant shows after reload";
    loaded->GetQuotaTablespaces();
    EXPECT_TRUE(loaded->quotas().value("USERS").unlimited);

    // The maintenance actions of the main window.
    ASSERT_TRUE(loaded->runAlterAction("ACCOUNT UNLOCK"));
    ASSERT_TRUE(loaded->runAlterAction("PASSWORD EXPIRE"));
    EXPECT_TRUE(logon("clerk1", "s3cret").contains("ORA-28001"));
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return loaded->runAlterAction("ACCOUNT SHUFFLE"); },
                                              "ORA-00922"));
    // Granted CONNECT is gone: without CREATE SESSION the account cannot log on.
    ASSERT_EQ(run("ALTER USER CLERK1 IDENTIFIED BY \"again\""), "");
    ASSERT_EQ(run("REVOKE RESOURCE FROM CLERK1"), "");
    EXPECT_TRUE(logon("clerk1", "again").contains("ORA-01045"));
    ASSERT_EQ(run("GRANT CREATE SESSION TO CLERK1"), "");
    EXPECT_EQ(logon("clerk1", "again"), "");

    ASSERT_TRUE(loaded->drop());
    server->GetUsers(true);
    EXPECT_FALSE(server->FindUserByName("CLERK1"));
    EXPECT_TRUE(logon("clerk1", "again").contains("ORA-01017"));
}

TEST_F(ServerListsOnStandin, QuotasOfOtherAccountsNeedTheRights)
{
    ASSERT_TRUE(connect(kBanner112));
    ASSERT_EQ(run("ALTER USER HR QUOTA 5 M ON USERS"), "");
    ASSERT_EQ(run("ALTER USER SCOTT QUOTA UNLIMITED ON USERS"), "");
    server->GetUsers(true);
    auto scott = find<TAdmUser_oracle>(server->users(), "SCOTT");
    auto hr = find<TAdmUser_oracle>(server->users(), "HR");
    ASSERT_TRUE(scott && hr);
    hr->GetQuotaTablespaces();
    EXPECT_EQ(hr->quotas().value("USERS"), (SelectedTablespace{false, 5, 2})) << "5 MBytes";
    // Without the DBA flag the loader reads USER_TS_QUOTAS: the connected account's own quotas,
    // never another user's.
    server->setDBAUser(false);
    scott->GetQuotaTablespaces();
    hr->GetQuotaTablespaces();
    EXPECT_EQ(scott->quotas().keys(), QStringList{"USERS"});
    EXPECT_TRUE(scott->quotas().value("USERS").unlimited);
    EXPECT_TRUE(hr->quotas().isEmpty());

    ASSERT_TRUE(connect(kBanner112, ""));
    EXPECT_EQ(run("ALTER USER HR QUOTA 5 M ON USERS"), "ORA-01031: insufficient privileges");
    EXPECT_TRUE(run("SELECT * FROM SYS.DBA_TS_QUOTAS").contains("ORA-00942"));
}

TEST_F(ServerListsOnStandin, RolesGrantsAndProfiles)
{
    ASSERT_TRUE(connect(kBanner112));
    ASSERT_EQ(run("CREATE ROLE CLERK IDENTIFIED BY pw"), "");
    ASSERT_EQ(run("CREATE ROLE AUDITOR"), "");
    ASSERT_EQ(run("GRANT CLERK TO AUDITOR WITH ADMIN OPTION"), "");
    ASSERT_EQ(run("GRANT AUDITOR TO HR"), "");
    EXPECT_EQ(run("GRANT AUDITOR TO CLERK"), "ORA-01934: circular role grant detected");
    EXPECT_EQ(run("GRANT AUDITOR TO NOBODY"), "ORA-01917: user or role 'NOBODY' does not exist");
    EXPECT_EQ(run("REVOKE CLERK FROM HR"), "ORA-01951: ROLE 'CLERK' not granted to 'HR'");
    EXPECT_EQ(run("CREATE ROLE HR"), "ORA-01921: role name 'HR' conflicts with another user or role name");
    server->GetRoles(true);
    ASSERT_FALSE(server->roles().isEmpty());
    EXPECT_EQ(server->roles().first()->name(), "PUBLIC");
    auto clerk = find<TAdmRole_oracle>(server->roles(), "CLERK");
    auto auditor = find<TAdmRole_oracle>(server->roles(), "AUDITOR");
    ASSERT_TRUE(clerk && auditor);
    EXPECT_EQ(clerk->authentication(), "PASSWORD");
    EXPECT_EQ(auditor->authentication(), "NOT IDENTIFIED");
    EXPECT_EQ(auditor->roleList().value("CLERK").toInt(), 7) << "role to role: on the grantee";
    EXPECT_EQ(clerk->memberList().value("AUDITOR").toInt(), 7) << "and on the granted role";
    EXPECT_EQ(auditor->memberList().value("HR").toInt(), 5);
    EXPECT_EQ(find<TAdmUser_oracle>(server->users(), "HR")->roles().value("AUDITOR").toInt(), 5);

    auto edit = std::dynamic_pointer_cast<TAdmRole_oracle>(clerk->copyGroup());
    edit->setAuthentication("NOT IDENTIFIED");
    edit->setMemberList(QVariantMap{{"AUDITOR", 1}, {"SCOTT", 1}});
    ASSERT_EQ(runAll(edit->GetAddChangeSQL(clerk.get(), "CLERK")), "");
    server->GetRoles(true);
    clerk = find<TAdmRole_oracle>(server->roles(), "CLERK");
    EXPECT_EQ(clerk->authentication(), "NOT IDENTIFIED");
    EXPECT_EQ(clerk->memberList().value("AUDITOR").toInt(), 5) << "the admin option went";
    ASSERT_TRUE(clerk->drop());
    server->GetRoles(true);
    EXPECT_FALSE(server->FindRole("CLERK"));
    EXPECT_FALSE(find<TAdmRole_oracle>(server->roles(), "AUDITOR")->roleList().contains("CLERK"));

    server->GetUserProfiles(true);
    auto profile = find<TAdmUserProfile>(server->userProfiles(), "DEFAULT");
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->resources().size(), 4) << "four rows, one profile";
    EXPECT_EQ(profile->resources().first()->name(), "COMPOSITE_LIMIT");
    EXPECT_EQ(profile->resources().first()->type(), "KERNEL");
    EXPECT_EQ(profile->resources().first()->limit(), "UNLIMITED");

    ASSERT_TRUE(connect(kBanner112, ""));
    server->GetRoles(true);
    server->GetUserProfiles(true);
    EXPECT_TRUE(server->roles().isEmpty());
    EXPECT_TRUE(server->userProfiles().isEmpty());
    EXPECT_EQ(run("CREATE ROLE X"), "ORA-01031: insufficient privileges");
}

TEST_F(ServerListsOnStandin, TablespacesPerReleaseWithSpaceUse)
{
    struct Case
    {
        const char *banner;
        bool dba;
        size_t informationRows;
    } cases[] = {{kBanner112, true, 26},  {kBanner112, false, 22}, {kBanner102, true, 21},
                 {kBanner102, false, 18}, {kBanner92, true, 16},   {kBanner817, false, 15}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.banner) + (c.dba ? " dba" : ""));
        ASSERT_TRUE(connect(c.banner, c.dba ? "dba" : ""));
        server->GetTablespaces(true);
        ASSERT_EQ(server->tablespaces().size(), 5);
        auto users = find<TAdmTablespace_oracle>(server->tablespaces(), "USERS");
        auto temp = find<TAdmTablespace_oracle>(server->tablespaces(), "TEMP");
        ASSERT_TRUE(users && temp);
        EXPECT_EQ(users->type(), "PERMANENT");
        EXPECT_EQ(users->status(), "ONLINE");
        EXPECT_EQ(users->initialExtent(), 65536);
        EXPECT_EQ(users->maxExtents(), 2147483645);
        EXPECT_EQ(temp->allocationType(), "UNIFORM");
        EXPECT_EQ(temp->uniformSize(), 1048576);
        EXPECT_EQ(users->getObjectLabels().size(), qsizetype(c.informationRows));
        EXPECT_EQ(users->getObjectValues().size(), qsizetype(c.informationRows));
        if (c.dba) {
            EXPECT_DOUBLE_EQ(users->usedSize(), 1.0);
            EXPECT_DOUBLE_EQ(users->freeSize(), 4.0);
            EXPECT_DOUBLE_EQ(users->totalSize(), 5.0);
            EXPECT_DOUBLE_EQ(users->usedPercent(), 20.0);
            EXPECT_DOUBLE_EQ(temp->usedSize(), 2.0) << "from the temporary space headers";
            EXPECT_DOUBLE_EQ(temp->freeSize(), 18.0);
            EXPECT_EQ(users->pluggedIn(), "NO");
        } else {
            EXPECT_DOUBLE_EQ(users->totalSize(), 0.0);
        }
    }

    // 11.2 columns and a DBA's group and flashback.
    ASSERT_TRUE(connect(kBanner112));
    server->GetTablespaces(true);
    auto temp = find<TAdmTablespace_oracle>(server->tablespaces(), "TEMP");
    EXPECT_EQ(temp->tablespaceGroup(), "TEMPGROUP");
    EXPECT_EQ(temp->flashback(), "YES");
    EXPECT_EQ(find<TAdmTablespace_oracle>(server->tablespaces(), "USERS")->tableCompression(), "NOCOMPRESS");
    EXPECT_EQ(find<TAdmTablespace_oracle>(server->tablespaces(), "USERS")->maxSize(), 2147483645);
    server->GetTablespaceGroups(true);
    EXPECT_EQ(server->tablespaceGroups(), QStringList{"TEMPGROUP"});
}

TEST_F(ServerListsOnStandin, TablespaceLookupDataFilesAndNames)
{
    for (const char *banner : {kBanner102, kBanner92}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(connect(banner));
        server->GetTablespaces(true);
        // An UNDO tablespace is found in any case from 10.0 on; others never are.
        EXPECT_EQ(bool(server->FindTablespace("undotbs1")), banner == kBanner102);
        EXPECT_TRUE(server->FindTablespace("UNDOTBS1"));
        EXPECT_FALSE(server->FindTablespace("users"));
    }

    for (const char *banner : {kBanner817, kBanner92}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(connect(banner));
        server->GetTablespaces(true);
        auto temp = find<TAdmTablespace_oracle>(server->tablespaces(), "TEMP");
        temp->GetDataFiles();
        ASSERT_EQ(temp->dataFiles().size(), 1) << "DBA_DATA_FILES before 9.0, DBA_TEMP_FILES from it";
        EXPECT_EQ(temp->dataFiles().first()->name(), "temp01.dbf");
    }
    auto system = find<TAdmTablespace_oracle>(server->tablespaces(), "SYSTEM");
    system->GetDataFiles();
    ASSERT_EQ(system->dataFiles().size(), 1);
    const auto file = system->dataFiles().first();
    EXPECT_EQ(file->name(), "system01.dbf");
    EXPECT_EQ(file->path(), "/u01/oradata/ORCL/");
    EXPECT_EQ(file->oldPath(), file->path());
    EXPECT_EQ(file->size(), 734003200);
    EXPECT_EQ(file->autoextend(), 1);
    EXPECT_EQ(file->nextSize(), 10485760) << "1280 blocks of 8192 bytes";
    EXPECT_EQ(file->maxSize(), 34359721984);

    ASSERT_TRUE(connect(kBanner112, ""));
    server->GetTablespaces(true);
    auto users = find<TAdmTablespace_oracle>(server->tablespaces(), "USERS");
    users->GetDataFiles();
    EXPECT_TRUE(users->dataFiles().isEmpty()) << "no data files without the rights";
    server->GetTablespaceNames(true);
    ASSERT_EQ(server->tablespaces().size(), 5);
    auto nameOnly = find<TAdmTablespace_oracle>(server->tablespaces(), "USERS");
    EXPECT_NE(nameOnly, users) << "no reuse";
    EXPECT_EQ(nameOnly->type(), "PERMANENT");
    EXPECT_EQ(nameOnly->initialExtent(), 0);
    // The name-only list is not the full one: the lazy loader reads it again.
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(19, false));
    EXPECT_EQ(find<TAdmTablespace_oracle>(server->tablespaces(), "USERS")->initialExtent(), 65536);
}

// The DDL pane of a tablespace: the server's CREATE text with its files, or the failure line for
// one the server no longer has.
TEST_F(ServerListsOnStandin, TablespaceDdlPaneShowsTheServersText)
{
    ASSERT_TRUE(connect(kBanner112));
    server->GetTablespaces(true);
    auto users = find<TAdmTablespace_oracle>(server->tablespaces(), "USERS");
    auto temp = find<TAdmTablespace_oracle>(server->tablespaces(), "TEMP");
    ASSERT_TRUE(users && temp);
    const QString ddl = users->getObjectDDL();
    EXPECT_TRUE(ddl.startsWith("CREATE TABLESPACE \"USERS\" DATAFILE '/u01/oradata/ORCL/users01.dbf' SIZE "))
        << ddl.toStdString();
    EXPECT_TRUE(temp->getObjectDDL().startsWith("CREATE TEMPORARY TABLESPACE \"TEMP\" TEMPFILE '"))
        << temp->getObjectDDL().toStdString();
    users->setName("GONE");
    EXPECT_EQ(users->getObjectDDL(), "-- " + Localized("failtorenderddl"));
}

TEST_F(ServerListsOnStandin, TablespaceActionsRenameAndDrop)
{
    ASSERT_TRUE(connect(kBanner112));
    server->GetTablespaces(true);
    auto users = find<TAdmTablespace_oracle>(server->tablespaces(), "USERS");
    ASSERT_TRUE(users->runAlterAction("READ ONLY"));
    server->GetTablespaces(true);
    EXPECT_EQ(users->status(), "READ ONLY");
    ASSERT_TRUE(users->runAlterAction("READ WRITE"));
    ASSERT_TRUE(users->runAlterAction("OFFLINE NORMAL"));
    server->GetTablespaces(true);
    EXPECT_EQ(users->status(), "OFFLINE");
    ASSERT_TRUE(users->runAlterAction("ONLINE"));
    ASSERT_TRUE(users->runAlterAction("COALESCE"));
    auto temp = find<TAdmTablespace_oracle>(server->tablespaces(), "TEMP");
    ASSERT_TRUE(temp->runAlterAction("SHRINK SPACE"));
    struct Refusal
    {
        const char *tablespace, *action, *error;
    } refusals[] = {{"USERS", "SHRINK SPACE", "ORA-12916"},
                    {"TEMP", "READ ONLY", "ORA-03217"},
                    {"UNDOTBS1", "READ ONLY", "ORA-30021"},
                    {"SYSTEM", "OFFLINE IMMEDIATE", "ORA-01541"}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.action);
        EXPECT_TRUE(korvane::test::FailsWithAlert(
            [&] {
                return find<TAdmTablespace_oracle>(server->tablespaces(), r.tablespace)
                    ->runAlterAction(r.action);
            },
            r.error));
    }

    EXPECT_FALSE(users->rename("USERS")) << "the current name runs nothing";
    ASSERT_TRUE(users->rename("APPDATA"));
    EXPECT_EQ(users->name(), "USERS") << "kept until the list is reloaded";
    server->GetUsers(true);
    EXPECT_EQ(find<TAdmUser_oracle>(server->users(), "HR")->defaultTablespace(), "APPDATA");
    server->GetTablespaces(true);
    auto renamed = find<TAdmTablespace_oracle>(server->tablespaces(), "APPDATA");
    ASSERT_TRUE(renamed);
    ASSERT_TRUE(renamed->drop());
    server->GetTablespaces(true);
    EXPECT_FALSE(server->FindTablespace("APPDATA"));
    EXPECT_EQ(run("DROP TABLESPACE SYSTEM"), "ORA-01550: cannot drop system tablespace");
    EXPECT_TRUE(korvane::test::FailsWithAlert(
        [&] { return find<TAdmTablespace_oracle>(server->tablespaces(), "SYSTEM")->drop(); }, "ORA-01550"))
        << "the connection's own statement reports the server's refusal";
    EXPECT_EQ(run("ALTER TABLESPACE NOWHERE ONLINE"), "ORA-00959: tablespace 'NOWHERE' does not exist");

    ASSERT_TRUE(connect(kBanner92));
    EXPECT_EQ(run("ALTER TABLESPACE USERS RENAME TO X"),
              "ORA-02142: missing or invalid ALTER TABLESPACE option")
        << "RENAME from 10.0";
}

TEST_F(ServerListsOnStandin, DirectoriesListedGrantedAndDropped)
{
    const std::string folder = korvane::test::TestHomePath();
    ASSERT_TRUE(
        connect(kBanner112, "dba", {"--directory", "DATA_DIR=" + folder, "--directory", "LOGS=/var/log"}));
    server->GetDirectories(true);
    ASSERT_EQ(server->directories().size(), 2);
    auto data = find<TAdmDirectory>(server->directories(), "DATA_DIR");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->owner(), "SYS");
    EXPECT_EQ(data->pathName(), QString::fromStdString(folder));
    EXPECT_EQ(data->GetSupportedPrivs(), (QList<int>{207, 208}));
    EXPECT_EQ(data->getObjectValues(), (QVariantList{"SYS", "DATA_DIR", QString::fromStdString(folder)}));
    ASSERT_TRUE(data->drop());
    server->GetDirectories(true);
    EXPECT_EQ(server->directories().size(), 1);
    EXPECT_EQ(run("DROP DIRECTORY DATA_DIR"), "ORA-04043: object DATA_DIR does not exist");

    ASSERT_TRUE(connect(kBanner817, "dba", {"--directory", "LOGS=/var/log"}));
    server->GetDirectories(true);
    ASSERT_EQ(server->directories().size(), 1);
    EXPECT_EQ(find<TAdmDirectory>(server->directories(), "LOGS")->GetSupportedPrivs(), QList<int>{207})
        << "read only before 9.0";
}

TEST_F(ServerListsOnStandin, PublicLinksAndSynonyms)
{
    ASSERT_TRUE(connect(kBanner112));
    ASSERT_EQ(run("CREATE PUBLIC SYNONYM PUB_EMP FOR SCOTT.EMP"), "");
    ASSERT_EQ(run("CREATE SYNONYM MINE FOR SCOTT.EMP"), "");
    ASSERT_EQ(run("CREATE PUBLIC DATABASE LINK REMOTE CONNECT TO hr IDENTIFIED BY hr USING 'orcl'"), "");
    ASSERT_EQ(run("CREATE DATABASE LINK PRIVATE_LINK USING 'orcl'"), "");
    server->GetPublicSynonyms(true);
    ASSERT_EQ(server->publicsynonyms().size(), 1) << "public ones only";
    auto synonym = find<TAdmSynonym_oracle>(server->publicsynonyms(), "PUB_EMP");
    ASSERT_TRUE(synonym);
    EXPECT_TRUE(synonym->isPublic());
    EXPECT_EQ(synonym->tableOwner(), "SCOTT");
    EXPECT_EQ(synonym->tableName(), "EMP");
    EXPECT_EQ(synonym->dbLink(), "");
    server->GetPublicDatabaseLinks(true);
    ASSERT_EQ(server->publicdatabaselinks().size(), 1);
    auto link = find<TAdmDatabaseLink>(server->publicdatabaselinks(), "REMOTE");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isPublic());
    EXPECT_EQ(link->entityTypeId(), 50);
    EXPECT_EQ(link->userName().toUpper(), "HR");
    EXPECT_EQ(link->host(), "orcl");
    EXPECT_FALSE(link->created().isEmpty());
    server->GetPublicDatabaseLinks(true);
    server->GetPublicSynonyms(true);
    EXPECT_EQ(server->FindPublicDatabaseLink("REMOTE"), link) << "reused";
    EXPECT_EQ(server->FindPublicSynonym("PUB_EMP"), synonym);
    ASSERT_TRUE(synonym->drop());
    server->GetPublicSynonyms(true);
    EXPECT_TRUE(server->publicsynonyms().isEmpty());
}

// What a failed load leaves behind: per loader, after a server error with and without the alert.
TEST_F(ServerListsOnStandin, FailedLoadsLeaveTheirListsAsTheTableSays)
{
    enum Left { Unchanged, Emptied, PublicOnly };
    struct Case
    {
        const char *name;
        std::function<void(TAdmServer_oracle &, bool)> load;
        std::function<qsizetype(const TAdmServer_oracle &)> size;
        Left shown, hidden;
    } cases[] = {
        {"users", [](TAdmServer_oracle &s, bool e) { s.GetUsers(e, false); },
         [](const TAdmServer_oracle &s) { return s.users().size(); }, Unchanged, Emptied},
        {"roles", [](TAdmServer_oracle &s, bool e) { s.GetRoles(e, false); },
         [](const TAdmServer_oracle &s) { return s.roles().size(); }, Emptied, PublicOnly},
        {"profiles", [](TAdmServer_oracle &s, bool e) { s.GetUserProfiles(e); },
         [](const TAdmServer_oracle &s) { return s.userProfiles().size(); }, Emptied, Emptied},
        {"tablespaces", [](TAdmServer_oracle &s, bool e) { s.GetTablespaces(e); },
         [](const TAdmServer_oracle &s) { return s.tablespaces().size(); }, Unchanged, Emptied},
        {"tablespace names", [](TAdmServer_oracle &s, bool e) { s.GetTablespaceNames(e); },
         [](const TAdmServer_oracle &s) { return s.tablespaces().size(); }, Emptied, Emptied},
        {"tablespace groups", [](TAdmServer_oracle &s, bool e) { s.GetTablespaceGroups(e); },
         [](const TAdmServer_oracle &s) { return s.tablespaceGroups().size(); }, Emptied, Emptied},
        {"directories", [](TAdmServer_oracle &s, bool e) { s.GetDirectories(e); },
         [](const TAdmServer_oracle &s) { return s.directories().size(); }, Unchanged, Emptied},
        {"public links", [](TAdmServer_oracle &s, bool e) { s.GetPublicDatabaseLinks(e); },
         [](const TAdmServer_oracle &s) { return s.publicdatabaselinks().size(); }, Unchanged, Emptied},
        {"public synonyms", [](TAdmServer_oracle &s, bool e) { s.GetPublicSynonyms(e); },
         [](const TAdmServer_oracle &s) { return s.publicsynonyms().size(); }, Unchanged, Emptied},
    };
    ASSERT_TRUE(connect(kBanner112, "dba", {"--fault-control", "--directory", "LOGS=/var/log"}));
    ASSERT_EQ(run("CREATE PUBLIC SYNONYM PUB_EMP FOR SCOTT.EMP"), "");
    ASSERT_EQ(run("CREATE PUBLIC DATABASE LINK REMOTE USING 'orcl'"), "");
    for (const Case &c : cases) {
        for (const bool showError : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (showError ? " shown" : " hidden"));
            c.load(*server, true);
            const qsizetype loaded = c.size(*server);
            ASSERT_GT(loaded, 0);
            korvane::test::AlertCatcher alerts;
            ASSERT_EQ(process()->setFaults({1, 942, -1, 0}), 0);
            c.load(*server, showError);
            const Left left = showError ? c.shown : c.hidden;
            EXPECT_EQ(c.size(*server), left == Unchanged ? loaded : left == PublicOnly ? 1 : 0);
            if (showError) {
                EXPECT_TRUE(alerts.waitFor(1));
                EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-00942"));
            }
            process()->setFaults({});
        }
    }
}

// A closed connection shows nothing of what it loaded; the lists come back from the server on reopening.
TEST_F(ServerListsOnStandin, CloseForgetsTheServerLists)
{
    struct Case
    {
        const char *name;
        std::function<qsizetype(const TAdmServer_oracle &)> size;
    } cases[] = {
        {"users", [](const TAdmServer_oracle &s) { return s.users().size(); }},
        {"roles", [](const TAdmServer_oracle &s) { return s.roles().size(); }},
        {"tablespaces", [](const TAdmServer_oracle &s) { return s.tablespaces().size(); }},
        {"directories", [](const TAdmServer_oracle &s) { return s.directories().size(); }},
        {"public links", [](const TAdmServer_oracle &s) { return s.publicdatabaselinks().size(); }},
        {"public synonyms", [](const TAdmServer_oracle &s) { return s.publicsynonyms().size(); }},
    };
    ASSERT_TRUE(connect(kBanner112, "dba", {"--directory", "LOGS=/var/log"}));
    ASSERT_EQ(run("CREATE PUBLIC SYNONYM PUB_EMP FOR SCOTT.EMP"), "");
    ASSERT_EQ(run("CREATE PUBLIC DATABASE LINK REMOTE USING 'orcl'"), "");
    server->GetSelectedTypeOfObjects(kTypeIdAll, false);
    for (const Case &c : cases)
        ASSERT_GT(c.size(*server), 0) << c.name;
    ASSERT_TRUE(server->Close());
    for (const Case &c : cases)
        EXPECT_EQ(c.size(*server), 0) << c.name << " kept after Close";
    ASSERT_TRUE(server->Activate());
    server->GetDBAUser(true);
    server->GetSelectedTypeOfObjects(kTypeIdAll, false);
    for (const Case &c : cases)
        EXPECT_GT(c.size(*server), 0) << c.name << " not loaded again";
}

} // namespace

namespace {

// The space query fails (the second statement of the load); the caller decides whether that is shown.
TEST_F(ServerListsOnStandin, TheSpaceQueryShowsItsErrorOnlyWhenAsked)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "asked" : "not asked");
        ASSERT_TRUE(connect(kBanner112, "dba", {"--fault-control"}));
        server->GetTablespaces(false);
        standin::FaultSwitches faults;
        faults.failStatement = 2;
        faults.failCode = 942;
        ASSERT_EQ(process()->setFaults(faults), 0);
        korvane::test::AlertCatcher alerts;
        server->GetTablespaces(shown);
        if (shown) {
            EXPECT_TRUE(alerts.waitFor(1));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(alerts.texts().size(), shown ? 1 : 0) << alerts.texts().join("; ").toStdString();
        EXPECT_EQ(process()->setFaults({}), 1) << "the fault struck the space query";
        ASSERT_EQ(server->tablespaces().size(), 5) << "the list itself came";
    }
}

} // namespace

namespace {

// The session drops after the first round trip of a list longer than one (the client asks 256 rows a
// trip): the rows read before the drop must not pass for the list (hidden: emptied as for any hidden failure;
// shown: the list stays).
TEST_F(ServerListsOnStandin, ASessionDroppedPartWayThroughAListLeavesNoPartOfIt)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ASSERT_TRUE(connect(kBanner112, "dba", {"--fault-control"}));
        for (int n = 0; n < 300; ++n)
            ASSERT_EQ(run(QString("CREATE PUBLIC SYNONYM PUB_%1 FOR SCOTT.EMP").arg(n, 3, 10, QChar('0'))),
                      "");
        server->GetPublicSynonyms(true);
        ASSERT_EQ(server->publicsynonyms().size(), 300);
        standin::FaultSwitches drop;
        drop.dropAfterFetches = 1;
        ASSERT_EQ(process()->setFaults(drop), 0);
        korvane::test::AlertCatcher alerts;
        server->GetPublicSynonyms(shown);
        EXPECT_EQ(process()->setFaults({}), 1) << "the drop struck after the first round trip";
        EXPECT_EQ(server->publicsynonyms().size(), shown ? 300 : 0);
        if (shown) {
            EXPECT_TRUE(alerts.waitFor(1)) << "the alert of the dropped session";
            EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-03113"))
                << alerts.texts().join(" ").toStdString();
        }
    }
}

// The schema list follows the same rule when its first fetch fails with the session alive: shown, the
// list stays and the error is told; hidden, it is emptied.
TEST_F(ServerListsOnStandin, ASchemaListWhoseFetchFailsLeavesNoPartOfIt)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ASSERT_TRUE(connect(kBanner112, "dba", {"--fault-control"}));
        server->GetSchemas(true);
        const qsizetype all = server->schemas().size();
        ASSERT_GE(all, 2) << "scott and hr at least";
        const auto current = server->currentSchema();
        const qsizetype others = server->otherSchemasGroup()->numberOfSchemas();
        standin::FaultSwitches cut;
        cut.dropAfterFetches = 0;
        cut.fetchText = "FROM SYS.ALL_USERS";
        cut.fetchFailCode = 1555;
        ASSERT_EQ(process()->setFaults(cut), 0);
        korvane::test::AlertCatcher alerts;
        server->GetSchemas(shown);
        EXPECT_EQ(process()->setFaults({}), 1) << "the cut struck";
        EXPECT_EQ(server->schemas().size(), shown ? all : 0);
        if (shown) {
            // The tree's schema nodes stay whole with the list they belong to.
            EXPECT_EQ(server->currentSchema(), current);
            EXPECT_EQ(server->otherSchemasGroup()->numberOfSchemas(), others);
            EXPECT_TRUE(alerts.waitFor(1)) << "the alert of the failed fetch";
            EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-01555"))
                << alerts.texts().join(" ").toStdString();
        }
    }
}

} // namespace
