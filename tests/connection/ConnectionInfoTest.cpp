#include "connection/ConnectionInfo.h"
#include "ExchangeFileFixture.h"
#include "access/SQLConnection.h"

#include <QClipboard>
#include <QLabel>
#include <QTabWidget>

namespace {

const QString kGeneral = "********************\n*General\n********************\n";
const QString kAdvanced = "********************\n*Advanced\n********************\n";
const QString kSSH = "********************\n*SSH\n********************\n";
const QString kOther = "********************\n*Other\n********************\n";

std::unique_ptr<ConnectionInfo> shown(const TAdmServerPtr &server)
{
    std::unique_ptr<ConnectionInfo> window(ConnectionInfo::GetInstanceByContext(server->sqlConnection()));
    window->setServerModel(server);
    window->PrepareShow();
    return window;
}

QStringList labelsOf(const ConnectionInfo &window)
{
    QStringList labels;
    for (const auto &[label, value] : window.generalPageLines())
        labels << label;
    return labels;
}

} // namespace

TEST(ConnectionInfoText, DisplayQuantity)
{
    const struct
    {
        int32_t kilobytes;
        const char *text;
    } cases[] = {
        {0, "0 KB"},
        {1023, "1023 KB"},
        {1024, "1.00 MB (1024 KB)"},
        {1536, "1.50 MB (1536 KB)"},
        {1048575, "1024.00 MB (1048575 KB)"},
        {1048576, "1.00 GB (1048576 KB)"},
        {-5, "-5 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConnectionInfo::_displayQuantity(c.kilobytes), c.text) << c.kilobytes;
}

TEST_F(ExchangeFileTest, InformationWindowLinesPerConnection)
{
    const struct
    {
        const char *what;
        QVariantMap settings;
        QStringList labels;
    } cases[] = {
        {"basic",
         {},
         {"Project Name",
          "Connection Name:", "Type:", "Host:", "Port:", "Service Name:", "Role:", "OS Authentication:",
          "User Name:", "Settings Location:", "Status:", "Server Version:", "Client Version:", "SSH Host:"}},
        {"sid and OS authentication",
         {{"instancetype", "SID"}, {"useosauthentication", true}},
         {"Project Name",
          "Connection Name:", "Type:", "Host:", "Port:", "SID:", "Role:", "OS Authentication:",
          "Settings Location:", "Status:", "Server Version:", "Client Version:", "SSH Host:"}},
        {"TNS",
         {{"connectionmode", 1}, {"servicename", "SALES"}, {"authenticationrole", 7}},
         {"Project Name", "Connection Name:", "Type:", "Net Service Name:", "OS Authentication:",
          "User Name:", "Settings Location:", "Status:", "Server Version:", "Client Version:", "SSH Host:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto window = shown(connection(c.settings));
        EXPECT_EQ(labelsOf(*window), c.labels);
        // Each line is on the page, 22 points below the one before.
        for (int i = 0; i < c.labels.size(); ++i) {
            auto *label = window->generalView()->findChild<QLabel *>(QString("label%1").arg(i));
            auto *value = window->generalView()->findChild<QLabel *>(QString("value%1").arg(i));
            ASSERT_TRUE(label && value);
            EXPECT_EQ(label->geometry(), QRect(17, 6 + 22 * i, 160, 14));
            EXPECT_EQ(value->x(), 179);
            EXPECT_EQ(value->toolTip(), window->generalPageLines()[i].second);
        }
    }
    const auto basic = shown(connection({}));
    keepScreenshot(basic.get(), "connection-info.png");
    const auto lines = basic->generalPageLines();
    EXPECT_EQ(lines[0].second, "N/A");
    EXPECT_EQ(lines[2].second, "Basic");
    EXPECT_EQ(lines[5].second, "ORCL");
    EXPECT_EQ(lines[6].second, "Default");
    EXPECT_EQ(lines[10].second, "Not connected");
    EXPECT_EQ(lines[11].second, "N/A");
    EXPECT_EQ(lines[13].second, "N/A");
    const auto tns = shown(connection({{"connectionmode", 1}, {"servicename", "SALES"}}));
    EXPECT_EQ(tns->generalPageLines()[2].second, "TNS");
    EXPECT_EQ(tns->generalPageLines()[3].second, "SALES");
}

TEST_F(ExchangeFileTest, InformationWindowCopiesTheSettingsAsText)
{
    const QString basicGeneral =
        kGeneral + "Project Name: N/A\nConnection Name: basic\nType: Basic\nService Name: ORCL\n"
                   "Host: db1.example.com\nPort: 1521\nRole: Default\nOS Authentication: No\n"
                   "User Name: scott\nSave password: Yes\n";
    const QString noTunnel = kSSH + "Use SSH Tunnel: No\n";
    const QString other = kOther + "Server Version: N/A\n";
    const struct
    {
        const char *what;
        QVariantMap settings;
        QString text;
    } cases[] = {
        {"basic",
         {{"savepassword", 1}, {"timeout", 240}, {"autoconnect", 1}},
         basicGeneral + "\n" + kAdvanced +
             "Settings Location: \nKeepalive: Yes\nInterval (sec): 240\nAuto connect: Yes\n" + "\n" +
             noTunnel + "\n" + other},
        {"TNS with OS authentication and an SSH key",
         {{"connectionmode", 1},
          {"servicename", "SALES"},
          {"useosauthentication", true},
          {"authenticationrole", 1},
          {"usetunnel", 1},
          {"tunnel_param", QVariantList{"bastion", 2222, "jump", "", 1, 1, "/home/u/.ssh/id_ed25519", 1}}},
         kGeneral +
             "Project Name: N/A\nConnection Name: basic\nType: TNS\nNet Service Name: SALES\nRole: SYSDBA\n"
             "OS Authentication: Yes\n\n" +
             kAdvanced + "Settings Location: \nKeepalive: No\nAuto connect: No\n\n" + kSSH +
             "Use SSH Tunnel: Yes\nHost: bastion\nPort: 2222\nUser Name: jump\nAuthentication Method: Public Key\n"
             "Private Key: /home/u/.ssh/id_ed25519\nSave passphrase: Yes\nUse compression: Yes\n\n" +
             other},
        {"SSH password",
         {{"usetunnel", 1}, {"tunnel_param", QVariantList{"bastion", 22, "jump", "", 0, 0, "", 0}}},
         basicGeneral.chopped(QString("Save password: Yes\n").size()) + "Save password: No\n\n" + kAdvanced +
             "Settings Location: \nKeepalive: No\nAuto connect: No\n\n" + kSSH +
             "Use SSH Tunnel: Yes\nHost: bastion\nPort: 22\nUser Name: jump\nAuthentication Method: Password\n"
             "Save password: No\nUse compression: No\n\n" +
             other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TAdmServerPtr server = connection(c.settings);
        server->sqlConnection()->address()->setPassword("tiger");
        if (server->options.sshParam)
            server->options.sshParam->password = "jumpsecret";
        auto window = shown(server);
        window->copyButton()->click();
        const QString copied = QGuiApplication::clipboard()->text();
        EXPECT_EQ(copied.toStdString(), c.text.toStdString());
        EXPECT_FALSE(copied.contains("tiger") || copied.contains("jumpsecret"));
    }
}

TEST_F(ExchangeFileTest, InformationWindowSecondPageOnlyForSQLServer)
{
    auto oracle = shown(connection({}));
    EXPECT_EQ(oracle->tabView()->count(), 1);
    TAdmServerPtr sqlServer = connection({});
    sqlServer->setSQLConnection(std::make_shared<SQLConnection>(5));
    auto window = shown(sqlServer);
    window->show();
    ASSERT_EQ(window->tabView()->count(), 2);
    window->tabView()->setCurrentIndex(1);
    EXPECT_FALSE(window->copyButton()->isVisible());
    window->tabView()->setCurrentIndex(0);
    EXPECT_TRUE(window->copyButton()->isVisible());
    // Another server type copies the empty text.
    QGuiApplication::clipboard()->setText("before");
    window->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}
