// A connection as the cloud keeps it: the JSON object written for the sync library and read back,
// per server type, with the local-only fields an update keeps and the folder names the cloud may not
// choose.

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "model/TAdmServer.h"
#include "platform/StringEncoding.h"

#include <QDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Both values become folder names in the save path, and a load is refused when either is not a
// well-formed uuid.
constexpr const char *kUser = "0a1b2c3d-0000-4000-8000-00000000beef";
constexpr const char *kProject = "9f8e7d6c-1111-4111-8111-0000000000aa";

// Stands in for a signed-in user. The uuid is an ordinary field, so a test can change it between
// two loads.
class SignedInAccount : public CloudCenter
{
public:
    bool isLogin() const override { return true; }
    QString uuid() const override { return user; }
    QString korvaneID() const override { return QStringLiteral("ada@example.com"); }
    QString user = QString::fromLatin1(kUser);
};

class CloudJson : public ::testing::Test
{
protected:
    // The registered pointer refers to a member of the fixture, so TearDown has to clear it before
    // the account is destroyed.
    void SetUp() override { SetCloudCenter(&account); }
    void TearDown() override { SetCloudCenter(nullptr); }
    // A connection of the type in a cloud project, every field the object carries set.
    static TAdmServerPtr Filled(int type)
    {
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(type);
        // The project is first set as a temporary value and then committed; the tests do both
        // steps before any load.
        server->setQcxProjectUUIDTmp(QString::fromLatin1(kProject));
        server->qcxCommitTmp();
        server->setName("Sales");
        DBSocketAddress *address = server->sqlConnection()->address();
        address->setHost("db.example.com");
        address->setPort("1522");
        // The local and cloud logins differ on purpose, here and for both tunnels below, so a test
        // can tell which one was written or read.
        address->setLogin("local-login");
        address->setCloudLogin("cloud-login");
        // Connection mode, service name and role are filled only for Oracle; the other types are
        // compared without them.
        if (type == kServerTypeOracle) {
            address->setMode(1);
            address->setServiceName("ORCL_TNS");
            address->setInstanceType("SERVICE_NAME");
            address->setAuthRole(1);
            address->setUseOSAuth(true);
        }
        server->autoconnect = true;
        server->usetunnel = server->options.useSSHTunnel = true;
        server->options.useCompression = true;
        server->sqlConnection()->setTimeoutValue(45);
        server->sqlConnection()->setEncoding(kStringEncodingUTF8);
        // Password, key path and local login are filled in so that their absence from the written
        // object can be checked.
        SSHParam ssh;
        ssh.host = "jump.example.com";
        ssh.port = 2222;
        ssh.authmethod = 0;
        ssh.login = "local-ssh";
        ssh.password = "ssh secret";
        ssh.savepwd = true;
        ssh.pkeypath = "/home/ada/.ssh/id";
        server->options.sshParam = ssh;
        server->cloudSSHUsername = "cloud-ssh";
        server->options.useHTTPTunnel = true;
        server->options.httpParam.url = "https://tunnel.example.com/t.php";
        server->options.httpParam.useauth = true;
        server->options.httpParam.encodeBase64 = true;
        server->options.httpParam.login = "local-http";
        server->options.httpParam.password = "http secret";
        server->options.httpParam.savepwd = true;
        server->cloudHTTPUsername = "cloud-http";
        return server;
    }
    // An otherwise unconfigured connection that belongs to the project, used as the target of a
    // load. What it holds afterwards therefore comes from the object or from defaults.
    static TAdmServerPtr InProject(int type)
    {
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(type);
        server->setQcxProjectUUIDTmp(QString::fromLatin1(kProject));
        server->qcxCommitTmp();
        return server;
    }
    // The parser throws on malformed text, so a connection that writes something other than JSON
    // fails the test at this point.
    static nlohmann::json Object(const TAdmServerPtr &server)
    {
        return nlohmann::json::parse(server->qcxSaveJson().toStdString());
    }
    SignedInAccount account;
};

TEST_F(CloudJson, EveryServerTypeComesBackAsItWentWithoutItsSecrets)
{
    const struct
    {
        int type;
        const char *conntype;
    } cases[] = {{kServerTypeMySQL, "MySQL"},
                 {kServerTypePostgreSQL, "PGSQL"},
                 {kServerTypeOracle, "Oracle"},
                 {kServerTypeMariaDB, "MariaDB"}};
    for (const auto &c : cases) {
        const TAdmServerPtr original = Filled(c.type);
        const QString text = original->qcxSaveJson();
        const nlohmann::json object = nlohmann::json::parse(text.toStdString());
        EXPECT_EQ(object["conntype"], c.conntype);
        EXPECT_EQ(object["username"], "cloud-login") << "the cloud name, never the local login";
        // The whole text is searched, not particular keys, so a secret would be noticed under any
        // name.
        for (const char *secret :
             {"ssh secret", "http secret", "/home/ada/.ssh/id", "local-login", "local-ssh"})
            EXPECT_FALSE(text.contains(secret)) << c.conntype << " " << secret;
        // Numbers and flags are written as strings too, such as "0" or "NO", so a reader has to
        // convert them.
        for (const auto &[key, value] : object.items())
            EXPECT_TRUE(value.is_string()) << key;

        const TAdmServerPtr copy = InProject(c.type);
        // The second argument is true for a connection that is new on this computer and false for
        // an update of an existing one. An update keeps local logins and passwords, as the next
        // test shows.
        ASSERT_TRUE(copy->qcxLoadJson(text, true)) << c.conntype;
        // The copy is written out again and the two objects are compared, so a field lost or
        // altered while reading shows up as a difference.
        EXPECT_EQ(Object(copy), object) << c.conntype;
        EXPECT_EQ(copy->savepath(), KorvaneApplicationSupportFolderByServerType(c.type) + "/korvanecloud/" +
                                        kUser + "/" + kProject + "/Sales");
        EXPECT_EQ(copy->sqlConnection()->address()->login(), "cloud-login")
            << "a new connection signs in as named";
        // A new connection has no local login to keep, so all three flags come up and the cloud
        // names become the names in use.
        EXPECT_TRUE(copy->useCloudUsername && copy->useCloudSSHUsername && copy->useCloudHTTPUsername);
        EXPECT_EQ(copy->options.sshParam->login, "cloud-ssh");
        EXPECT_TRUE(copy->options.sshParam->password.isEmpty() && copy->options.sshParam->pkeypath.isEmpty());
        EXPECT_FALSE(copy->options.sshParam->savepwd || copy->options.httpParam.savepwd);
        EXPECT_EQ(copy->options.httpParam.login, "cloud-http");
    }
}

TEST_F(CloudJson, AnUpdateKeepsThePasswordsKeyAndLoginsOfThisComputer)
{
    const TAdmServerPtr local = Filled(kServerTypeOracle);
    // With these flags down, the connection uses its own logins, and the update must neither raise
    // them nor replace the logins.
    local->useCloudUsername = local->useCloudSSHUsername = local->useCloudHTTPUsername = false;
    // Starting from the connection's own object leaves the SSH host and user name as the only
    // differences.
    nlohmann::json changed = Object(local);
    changed["ssh_host"] = "other-jump.example.com";
    changed["ssh_username"] = "someone-else";
    ASSERT_TRUE(local->qcxLoadJson(QString::fromStdString(changed.dump()), false));
    EXPECT_EQ(local->options.sshParam->host, "other-jump.example.com");
    // The new name is stored as the cloud name even though it is not in use; the login the tunnel
    // uses stays "local-ssh".
    EXPECT_EQ(local->cloudSSHUsername, "someone-else");
    EXPECT_EQ(local->options.sshParam->password, "ssh secret");
    EXPECT_TRUE(local->options.sshParam->savepwd);
    EXPECT_EQ(local->options.sshParam->pkeypath, "/home/ada/.ssh/id");
    EXPECT_EQ(local->options.sshParam->login, "local-ssh");
    EXPECT_EQ(local->options.httpParam.password, "http secret");
    EXPECT_EQ(local->options.httpParam.login, "local-http");
    EXPECT_EQ(local->sqlConnection()->address()->login(), "local-login");
    EXPECT_FALSE(local->useCloudUsername || local->useCloudSSHUsername || local->useCloudHTTPUsername);
}

TEST_F(CloudJson, OracleModesRolesIntervalsAndMethodsAsTheObjectSpellsThem)
{
    TAdmServerPtr oracle = Filled(kServerTypeOracle);
    nlohmann::json tns = Object(oracle);
    EXPECT_EQ(tns["conntypeora"], "TNS");
    EXPECT_EQ(tns["tns"], "ORCL_TNS");
    EXPECT_FALSE(tns.contains("initialdatabase"));
    EXPECT_EQ(tns["orarole"], "SYSDBA");
    // The service name stays the same and only its key depends on the mode: "tns" in mode 1,
    // "initialdatabase" in mode 0.
    oracle->sqlConnection()->address()->setMode(0);
    // A value without a spelling in the object is left out instead of being written as a number.
    // Role 5 drops "orarole", and method 2 below drops "ssh_authenmethod".
    oracle->sqlConnection()->address()->setAuthRole(5);
    oracle->sqlConnection()->setTimeoutValue(0);
    oracle->options.sshParam->authmethod = 2;
    const nlohmann::json basic = Object(oracle);
    EXPECT_EQ(basic["conntypeora"], "Basic");
    EXPECT_EQ(basic["initialdatabase"], "ORCL_TNS");
    EXPECT_FALSE(basic.contains("tns"));
    EXPECT_FALSE(basic.contains("orarole")) << "a role of no name";
    EXPECT_EQ(basic["usepinginterval"], "NO");
    EXPECT_EQ(basic["pinginterval"], "0");
    EXPECT_FALSE(basic.contains("ssh_authenmethod"));

    // The interval counts only with YES and a positive number: "30" gives 30, while "-5", "x" or a
    // NO beside "30" all give 0. The OS flag is read loosely: " yes" with its leading space, "T"
    // and "9" are on, "0" and "no" are off.
    const struct
    {
        const char *usePing, *ping;
        int64_t interval;
        const char *osAuth;
        bool osAuthOn;
    } reads[] = {{"YES", "30", 30, " yes", true},
                 {"YES", "0", 0, "T", true},
                 {"YES", "-5", 0, "9", true},
                 {"NO", "30", 0, "0", false},
                 {"YES", "x", 0, "no", false}};
    for (const auto &r : reads) {
        // Each row changes its own copy, so values from one row do not reach the next.
        nlohmann::json object = basic;
        object["usepinginterval"] = r.usePing;
        object["pinginterval"] = r.ping;
        object["oraosauthentication"] = r.osAuth;
        const TAdmServerPtr read = InProject(kServerTypeOracle);
        ASSERT_TRUE(read->qcxLoadJson(QString::fromStdString(object.dump()), true));
        EXPECT_EQ(read->sqlConnection()->timeoutValue(), r.interval) << r.usePing << " " << r.ping;
        EXPECT_EQ(read->sqlConnection()->address()->useOSAuth(), r.osAuthOn) << r.osAuth;
        // The template was written with method 2 and so lacks the key; reading falls back to 1 and
        // does not restore the 2.
        EXPECT_EQ(read->options.sshParam->authmethod, 1u) << "no method reads as a key";
        EXPECT_EQ(read->sqlConnection()->address()->mode(), 0);
    }
}

TEST_F(CloudJson, TheServersOwnCharacterSetReadsBackAsUtf8WithItsFlag)
{
    TAdmServerPtr mysql = Filled(kServerTypeMySQL);
    mysql->options.useMyCharset = true;
    const nlohmann::json object = Object(mysql);
    // Filled set the encoding to UTF-8, but the character set flag takes precedence and "0" is
    // written. Reading "0" raises the flag again and sets UTF-8 as the encoding.
    EXPECT_EQ(object["windowsencoding"], "0");
    const TAdmServerPtr read = InProject(kServerTypeMySQL);
    ASSERT_TRUE(read->qcxLoadJson(QString::fromStdString(object.dump()), true));
    EXPECT_TRUE(read->options.useMyCharset);
    EXPECT_EQ(read->sqlConnection()->encoding(), kStringEncodingUTF8);
}

TEST_F(CloudJson, NamesFromTheCloudStayInsideTheCloudFolderOrAreRefused)
{
    const QString folder = KorvaneApplicationSupportFolderByServerType(kServerTypeOracle) + "/korvanecloud/" +
                           kUser + "/" + kProject + "/";
    // Each slash becomes a colon, so "../../x" turns into the single folder name "..:..:x". The
    // names ".", ".." and the empty one contain no slash to replace and are refused outright.
    const struct
    {
        const char *name;
        const char *lastComponent; // none: refused
    } cases[] = {{"../../x", "..:..:x"}, {"a/b", "a:b"},  {"Sales", "Sales"},
                 {".", nullptr},         {"..", nullptr}, {"", nullptr}};
    for (const auto &c : cases) {
        const TAdmServerPtr server = Filled(kServerTypeOracle);
        nlohmann::json object = Object(server);
        object["connectionname"] = c.name;
        // A recognisable path that no load would produce, so a refused load can be seen to have
        // left it alone.
        server->setSavepath("/kept");
        EXPECT_EQ(server->qcxLoadJson(QString::fromStdString(object.dump()), false),
                  c.lastComponent != nullptr)
            << c.name;
        EXPECT_EQ(server->savepath(), c.lastComponent ? folder + c.lastComponent : QString("/kept"))
            << c.name;
        // Only the folder name is altered; the connection keeps the name as the cloud spelled it,
        // slashes included. After a refusal it is still "Sales".
        EXPECT_EQ(server->name(), c.lastComponent ? QString(c.name) : QString("Sales")) << c.name;
    }
    // Uuids that are no uuids, and texts that are no object, change nothing either.
    const TAdmServerPtr server = Filled(kServerTypeOracle);
    // Written while both uuids are well formed, so the refusals that follow come from the uuids
    // and not from the text.
    const QString text = server->qcxSaveJson();
    account.user = "../other-user";
    EXPECT_FALSE(server->qcxLoadJson(text, false));
    // Restored before the project uuid is spoiled, so that the next refusal has only that one
    // cause.
    account.user = QString::fromLatin1(kUser);
    server->setQcxProjectUUIDTmp("x/../..");
    server->qcxCommitTmp();
    EXPECT_FALSE(server->qcxLoadJson(text, false));
    for (const char *notAnObject : {"[1, 2]", "not json", "\"text\""})
        EXPECT_FALSE(server->qcxLoadJson(notAnObject, true)) << notAnObject;
    // A freshly filled connection supplies the path to expect when none of the refused loads has
    // moved this one.
    EXPECT_EQ(server->savepath(), Filled(kServerTypeOracle)->savepath());
}

} // namespace
