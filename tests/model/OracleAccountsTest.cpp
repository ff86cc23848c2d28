// Users, roles and tablespaces without a server: the comparison of an edited copy with the object as
// loaded, the CREATE/ALTER, GRANT/REVOKE, DEFAULT ROLE and QUOTA statements, the tablespace list
// statement per release, data file names and the tablespace information pane.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/oracle/OracleGrantStatements.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmUser_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

class OracleAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = TAdmServer::GetInstanceByServerType(3);
        server->setSQLConnection(PlainConnection(3, 112040));
    }
    std::shared_ptr<TAdmUser_oracle> user(const QString &name = QStringLiteral("SCOTT")) const
    {
        auto u = std::dynamic_pointer_cast<TAdmUser_oracle>(
            TAdmUser::GetInstanceByContext(server->sqlConnection(), true));
        u->setServer(server);
        u->setName(name);
        return u;
    }
    // SCOTT as a DBA's loader lists him: password account, USERS/TEMP, granted CONNECT (default) and
    // DBA with the admin option, a 10 MB quota on USERS.
    std::shared_ptr<TAdmUser_oracle> loadedUser() const
    {
        auto u = user();
        u->setPassword("**********");
        u->setAuthentication("PASSWORD");
        u->setDefaultTablespace("USERS");
        u->setTemporaryTablespace("TEMP");
        u->setProfile("DEFAULT");
        u->setRoleList(QVariantMap{{"CONNECT", 5}, {"DBA", 3}});
        u->setQuotas({{"USERS", {false, 10485760, 0}}});
        return u;
    }
    std::shared_ptr<TAdmRole_oracle> role(const QString &name) const
    {
        auto r = std::dynamic_pointer_cast<TAdmRole_oracle>(
            TAdmGroup::GetInstanceByContext(server->sqlConnection(), true));
        r->setServer(server);
        r->setName(name);
        return r;
    }
    TAdmServerPtr server;
};

TEST(OracleGrantStatements, DecisionTableForOneGrantedRole)
{
    const QVariant absent;
    struct Case
    {
        int value;
        QVariant loaded;
        QStringList statements;
    } cases[] = {
        {1, absent, {"GRANT R TO U"}},
        {3, absent, {"GRANT R TO U WITH ADMIN OPTION"}},
        {6, absent, {"GRANT R TO U WITH ADMIN OPTION"}},
        {0, absent, {}},
        {0, 5, {"REVOKE R FROM U"}},
        {3, 3, {}},
        {3, 1, {"GRANT R TO U WITH ADMIN OPTION"}},
        {1, 3, {"REVOKE R FROM U", "GRANT R TO U"}},
        {5, 7, {"REVOKE R FROM U", "GRANT R TO U"}},
        {1, 5, {}},
        {4, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(OracleGrantChangeStatements("R", "U", c.value, c.loaded), c.statements);
    }
}

TEST_F(OracleAccounts, NewUserStatements)
{
    auto plain = user();
    plain->setAuthentication("PASSWORD");
    plain->setPassword("tiger");
    EXPECT_EQ(plain->GetAddChangeSQL(nullptr, "NEWBIE"),
              QStringList{"CREATE USER \"NEWBIE\" IDENTIFIED BY \"tiger\""})
        << "without profile and tablespaces only the authentication clause";

    auto full = loadedUser();
    full->setPassword("tiger");
    full->setExpired(true);
    full->setLocked(true);
    full->setRoleList(QVariantMap{{"CONNECT", 5}, {"DBA", 0}, {"RESOURCE", 7}});
    full->setQuotas({{"USERS", {false, 2, 3}},
                     {"SYSAUX", {false, 100, 0}},
                     {"TOOLS", {true, 0, 0}},
                     {"EMPTY", {false, 0, 1}}});
    EXPECT_EQ(
        full->GetAddChangeSQL(nullptr, "NEWBIE"),
        (QStringList{"CREATE USER \"NEWBIE\" IDENTIFIED BY \"tiger\" PROFILE \"DEFAULT\" DEFAULT TABLESPACE "
                     "\"USERS\" TEMPORARY TABLESPACE \"TEMP\" PASSWORD EXPIRE ACCOUNT LOCK",
                     "GRANT \"CONNECT\" TO \"NEWBIE\"", "GRANT \"RESOURCE\" TO \"NEWBIE\" WITH ADMIN OPTION",
                     "ALTER USER \"NEWBIE\" DEFAULT ROLE \"CONNECT\", \"RESOURCE\"",
                     "ALTER USER \"NEWBIE\" QUOTA 100  ON \"SYSAUX\"",
                     "ALTER USER \"NEWBIE\" QUOTA UNLIMITED ON \"TOOLS\"",
                     "ALTER USER \"NEWBIE\" QUOTA 2048 M ON \"USERS\""}));

    // The external name is a literal: a quote in it cannot end the statement.
    auto global = user();
    global->setAuthentication("GLOBAL");
    global->setExternalName("CN=O'Brien,O=Example");
    EXPECT_EQ(global->GetAddChangeSQL(nullptr, "OBRIEN"),
              QStringList{"CREATE USER \"OBRIEN\" IDENTIFIED GLOBALLY AS 'CN=O''Brien,O=Example'"});
    auto external = user();
    external->setAuthentication("EXTERNAL");
    EXPECT_EQ(external->GetAddChangeSQL(nullptr, "OPS$X"),
              QStringList{"CREATE USER \"OPS$X\" IDENTIFIED EXTERNALLY"});
}

TEST_F(OracleAccounts, ExistingUserStatements)
{
    struct Case
    {
        const char *name;
        std::function<void(TAdmUser_oracle &)> edit;
        QStringList statements;
    } cases[] = {
        {"unchanged copy", [](TAdmUser_oracle &) {}, {}},
        {"new password",
         [](TAdmUser_oracle &u) { u.setPassword("lion"); },
         {"ALTER USER \"SCOTT\" IDENTIFIED BY \"lion\""}},
        {"expired keeps the placeholder password out",
         [](TAdmUser_oracle &u) { u.setExpired(true); },
         {"ALTER USER \"SCOTT\" PASSWORD EXPIRE"}},
        {"expired with a new tablespace",
         [](TAdmUser_oracle &u) {
             u.setExpired(true);
             u.setDefaultTablespace("TOOLS");
         },
         {"ALTER USER \"SCOTT\" PASSWORD EXPIRE DEFAULT TABLESPACE \"TOOLS\""}},
        {"lock and profile",
         [](TAdmUser_oracle &u) {
             u.setLocked(true);
             u.setProfile("MONITORING_PROFILE");
         },
         {"ALTER USER \"SCOTT\" PROFILE \"MONITORING_PROFILE\" ACCOUNT LOCK"}},
        {"to external",
         [](TAdmUser_oracle &u) { u.setAuthentication("EXTERNAL"); },
         {"ALTER USER \"SCOTT\" IDENTIFIED EXTERNALLY"}},
        {"to global, a quote in the name",
         [](TAdmUser_oracle &u) {
             u.setAuthentication("GLOBAL");
             u.setExternalName("CN=O'Brien");
         },
         {"ALTER USER \"SCOTT\" IDENTIFIED GLOBALLY AS 'CN=O''Brien'"}},
        {"profile and tablespaces emptied",
         [](TAdmUser_oracle &u) {
             u.setProfile("");
             u.setDefaultTablespace("");
             u.setTemporaryTablespace("");
         },
         {}},
        {"tablespace emptied beside a lock",
         [](TAdmUser_oracle &u) {
             u.setDefaultTablespace("");
             u.setLocked(true);
         },
         {"ALTER USER \"SCOTT\" ACCOUNT LOCK"}},
        {"default role box only",
         [](TAdmUser_oracle &u) {
             u.setRoleList(QVariantMap{{"CONNECT", 5}, {"DBA", 7}});
         },
         {"ALTER USER \"SCOTT\" DEFAULT ROLE \"CONNECT\", \"DBA\""}},
        {"no default role left",
         [](TAdmUser_oracle &u) {
             u.setRoleList(QVariantMap{{"CONNECT", 1}, {"DBA", 3}});
         },
         {"ALTER USER \"SCOTT\" DEFAULT ROLE NONE"}},
        {"admin box cleared",
         [](TAdmUser_oracle &u) {
             u.setRoleList(QVariantMap{{"CONNECT", 5}, {"DBA", 1}});
         },
         {"REVOKE \"DBA\" FROM \"SCOTT\"", "GRANT \"DBA\" TO \"SCOTT\"",
          "ALTER USER \"SCOTT\" DEFAULT ROLE \"CONNECT\""}},
        {"role revoked and one granted",
         [](TAdmUser_oracle &u) {
             u.setRoleList(QVariantMap{{"CONNECT", 0}, {"DBA", 3}, {"RESOURCE", 1}});
         },
         {"REVOKE \"CONNECT\" FROM \"SCOTT\"", "GRANT \"RESOURCE\" TO \"SCOTT\"",
          "ALTER USER \"SCOTT\" DEFAULT ROLE NONE"}},
        {"quota removed with zero, unlimited added",
         [](TAdmUser_oracle &u) {
             u.setQuotas({{"USERS", {false, 0, 0}}, {"TOOLS", {true, 5, 2}}});
         },
         {"ALTER USER \"SCOTT\" QUOTA UNLIMITED ON \"TOOLS\"", "ALTER USER \"SCOTT\" QUOTA 0  ON \"USERS\""}},
        {"quota unit changed",
         [](TAdmUser_oracle &u) {
             u.setQuotas({{"USERS", {false, 10, 2}}});
         },
         {"ALTER USER \"SCOTT\" QUOTA 10 M ON \"USERS\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = loadedUser();
        auto copy = std::dynamic_pointer_cast<TAdmUser_oracle>(loaded->copyUser());
        c.edit(*copy);
        EXPECT_EQ(copy->GetAddChangeSQL(loaded.get(), "SCOTT"), c.statements);
    }

    // compare: answers 13 for a cleared expiry, but no clause covers it: no bare ALTER USER is sent.
    auto expired = loadedUser();
    expired->setExpired(true);
    auto unexpired = std::dynamic_pointer_cast<TAdmUser_oracle>(expired->copyUser());
    unexpired->setExpired(false);
    EXPECT_EQ(unexpired->compare(expired.get()), TAdmCompareChanged);
    EXPECT_EQ(unexpired->GetAddChangeSQL(expired.get(), "SCOTT"), QStringList());

    // An unlimited quota that stays unlimited says nothing, whatever its amount fields hold.
    auto unlimited = loadedUser();
    unlimited->setQuotas({{"USERS", {true, 0, 0}}});
    auto edited = std::dynamic_pointer_cast<TAdmUser_oracle>(unlimited->copyUser());
    edited->setQuotas({{"USERS", {true, 99, 3}}});
    EXPECT_EQ(edited->GetAddChangeSQL(unlimited.get(), "SCOTT"), QStringList());

    // The copy is a value: its edits never reach the loaded user.
    auto loaded = loadedUser();
    auto copy = std::dynamic_pointer_cast<TAdmUser_oracle>(loaded->copyUser());
    copy->setRoleList(QVariantMap{});
    copy->setQuotas({});
    EXPECT_EQ(loaded->roles().size(), 2);
    EXPECT_EQ(loaded->quotas().size(), 1);
}

TEST_F(OracleAccounts, RoleStatements)
{
    auto fresh = role("");
    EXPECT_EQ(fresh->authentication(), "NONE");
    fresh->setRoleList(QVariantMap{{"CONNECT", 1}, {"DBA", 2}, {"RESOURCE", 0}});
    fresh->setMemberList(QVariantMap{{"SCOTT", 1}});
    EXPECT_EQ(fresh->GetAddChangeSQL(nullptr, "CLERK"),
              (QStringList{"CREATE ROLE \"CLERK\" IDENTIFIED GLOBALLY", "GRANT \"CONNECT\" TO \"CLERK\"",
                           "GRANT \"DBA\" TO \"CLERK\" WITH ADMIN OPTION", "GRANT \"CLERK\" TO \"SCOTT\""}));

    const auto loadedRole = [&] {
        auto r = role("CLERK");
        r->setAuthentication("PASSWORD");
        r->setPassword("**********");
        r->setRoleList(QVariantMap{{"CONNECT", 1}});
        r->setMemberList(QVariantMap{{"SCOTT", 3}, {"HR", 1}});
        return r;
    };
    struct Case
    {
        const char *name;
        std::function<void(TAdmRole_oracle &)> edit;
        QStringList statements;
    } cases[] = {
        {"unchanged", [](TAdmRole_oracle &) {}, {}},
        {"password only",
         [](TAdmRole_oracle &r) { r.setPassword("s3cret"); },
         {"ALTER ROLE \"CLERK\" IDENTIFIED BY \"s3cret\""}},
        {"not identified",
         [](TAdmRole_oracle &r) { r.setAuthentication("NOT IDENTIFIED"); },
         {"ALTER ROLE \"CLERK\" NOT IDENTIFIED"}},
        {"member ticked and unticked",
         [](TAdmRole_oracle &r) {
             r.setMemberList(QVariantMap{{"SCOTT", 3}, {"HR", 0}, {"OE", 1}});
         },
         {"REVOKE \"CLERK\" FROM \"HR\"", "GRANT \"CLERK\" TO \"OE\""}},
        {"admin option of a member cleared",
         [](TAdmRole_oracle &r) {
             r.setMemberList(QVariantMap{{"SCOTT", 1}, {"HR", 1}});
         },
         {"REVOKE \"CLERK\" FROM \"SCOTT\"", "GRANT \"CLERK\" TO \"SCOTT\""}},
        {"granted role revoked, account first",
         [](TAdmRole_oracle &r) {
             r.setAuthentication("EXTERNAL");
             r.setRoleList(QVariantMap{{"CONNECT", 0}});
         },
         {"ALTER ROLE \"CLERK\" IDENTIFIED EXTERNALLY", "REVOKE \"CONNECT\" FROM \"CLERK\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = loadedRole();
        auto copy = std::dynamic_pointer_cast<TAdmRole_oracle>(loaded->copyGroup());
        c.edit(*copy);
        EXPECT_EQ(copy->GetAddChangeSQL(loaded.get(), "CLERK"), c.statements);
    }
}

TEST(OracleTablespaceStatement, TemplatePerReleaseAndRights)
{
    struct Case
    {
        int64_t version;
        bool dba;
        const char *begins, *ends;
        bool blockSize;
    } cases[] = {
        {112040, true, "SELECT DISTINCT UT.TABLESPACE_NAME, \t\tUT.BLOCK_SIZE",
         "UT.COMPRESS_FOR, UT.PLUGGED_IN, ET.ENCRYPTIONALG, T.FLASHBACK_ON, TG.GROUP_NAME FROM SYS.DBA_TABLESPACES UT, "
         "SYS.V_$ENCRYPTED_TABLESPACES ET, SYS.V_$TABLESPACE T, SYS.DBA_TABLESPACE_GROUPS TG \t\tWHERE T.TS# = "
         "ET.TS#(+) AND T.NAME = UT.TABLESPACE_NAME AND UT.TABLESPACE_NAME = TG.TABLESPACE_NAME(+)",
         true},
        {112040, false, "SELECT DISTINCT UT.TABLESPACE_NAME", "UT.COMPRESS_FOR FROM SYS.USER_TABLESPACES UT",
         true},
        {102040, true, "SELECT UT.TABLESPACE_NAME, \t\tUT.BLOCK_SIZE",
         "UT.BIGFILE, UT.PLUGGED_IN, T.FLASHBACK_ON, TG.GROUP_NAME FROM SYS.DBA_TABLESPACES UT, SYS.V_$TABLESPACE T, "
         "SYS.DBA_TABLESPACE_GROUPS TG \t\tWHERE T.NAME = UT.TABLESPACE_NAME AND UT.TABLESPACE_NAME = "
         "TG.TABLESPACE_NAME(+)",
         true},
        {92010, true, "SELECT UT.TABLESPACE_NAME, \t\tUT.INITIAL_EXTENT",
         "UT.ALLOCATION_TYPE \t\t, UT.BLOCK_SIZE, UT.FORCE_LOGGING, UT.SEGMENT_SPACE_MANAGEMENT, UT.PLUGGED_IN FROM "
         "SYS.DBA_TABLESPACES UT",
         true},
        {81700, false, "SELECT UT.TABLESPACE_NAME, \t\tUT.INITIAL_EXTENT",
         "UT.ALLOCATION_TYPE \t\t FROM SYS.USER_TABLESPACES UT", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const QString statement = OracleTablespacesStatement(c.version, c.dba);
        EXPECT_TRUE(statement.startsWith(QString::fromLatin1(c.begins))) << statement.toStdString();
        EXPECT_TRUE(statement.endsWith(QString::fromLatin1(c.ends))) << statement.toStdString();
        EXPECT_EQ(statement.contains("BLOCK_SIZE"), c.blockSize);
    }
}

TEST(OracleDataFile, NameSplitEqualityAndColumnNumbers)
{
    struct Split
    {
        const char *file, *path, *name;
    } splits[] = {
        {"/u01/oradata/ORCL/users01.dbf", "/u01/oradata/ORCL/", "users01.dbf"},
        {"C:\\oradata\\ORCL\\USERS01.DBF", "C:\\oradata\\ORCL\\", "USERS01.DBF"},
        {"C:\\ora/data\\x.dbf", "C:\\ora/data\\", "x.dbf"},
        {"D:/ora\\data/y.dbf", "D:/ora\\data/", "y.dbf"},
        {"plain.dbf", "", "plain.dbf"},
    };
    for (const Split &s : splits) {
        const auto [path, name] = TAdmDataFile::splitFileName(QString::fromLatin1(s.file));
        EXPECT_EQ(path, QString::fromLatin1(s.path)) << s.file;
        EXPECT_EQ(name, QString::fromLatin1(s.name)) << s.file;
    }

    auto a = TAdmDataFile::GetInstanceByContext(nullptr);
    a->setName("a.dbf");
    a->setPath("/x/");
    a->setSize(100);
    a->setSizeUnit("M");
    auto b = a->copyDataFile();
    b->setName("b.dbf");
    b->setPath("/y/");
    b->setReuse(true);
    EXPECT_TRUE(a->equals(*b)) << "name, path and reuse take no part";
    b->setNextSize(1);
    EXPECT_FALSE(a->equals(*b));

    EXPECT_EQ(TAdmTablespace_oracle::leadingInteger(QVariant()), 0);
    EXPECT_EQ(TAdmTablespace_oracle::leadingInteger(QString("")), 0);
    EXPECT_EQ(TAdmTablespace_oracle::leadingInteger(QString("2147483645")), 2147483645);
    EXPECT_EQ(TAdmTablespace_oracle::leadingInteger(QString("65536K")), 65536);
}

} // namespace

// A quota the server reports in bytes shows in the largest unit that holds it whole.
TEST(OracleQuotas, BytesReadBackInTheLargestWholeUnit)
{
    const struct
    {
        int64_t bytes;
        SelectedTablespace shown;
    } cases[] = {
        {-1, {true, 0, 0}},
        {0, {false, 0, 0}},
        {1000, {false, 1000, 0}},
        {1536, {false, 1536, 0}},
        {3072, {false, 3, 1}},
        {10485760, {false, 10, 2}},
        {1610612736, {false, 1536, 2}},
        {1073741824, {false, 1, 3}},
        {1099511627776, {false, 1024, 3}}, // no unit beyond GBytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectedTablespace::fromBytes(c.bytes), c.shown) << c.bytes;
}
