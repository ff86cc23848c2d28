/*
 * Fills one connection with settings, copies them to a second one created for another server type,
 * and checks that they arrive. It then changes the source and checks that the target keeps its
 * values, so both the copied values and their independence are covered. Neither connection is ever
 * opened, so no server is needed.
 */
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyConnectionConfig, TargetTakesEverySettingOnAnAddressOfItsOwn)
{
    SQLConnection source(3, QStringLiteral("db.example"), QStringLiteral("scott"), QStringLiteral("tiger"),
                         1521);
    source.version = 112040;
    source.setEncoding(4);
    source.setUsesSSL(true);
    source.setUsesCompression(true);
    source.setTimeoutValue(45);
    source.setUsesSSHTunnel(true);
    HTTPParam http;
    http.url = QStringLiteral("https://tunnel.example/t.php");
    http.useauth = true;
    http.login = QStringLiteral("web");
    http.password = QStringLiteral("secret");
    http.encodeBase64 = true;
    source.setHTTPParameter(http);
    source.setUsesHTTPTunnel(true);
    source.setIsStreamResult(true);
    // Set after the HTTP tunnel is switched on, which keeps autocommit on. That is why the check
    // below compares the target with the source and not with false.
    source.setAutoCommit(false);

    // Starts with a server type other than the source's 3, so the check on serverType shows that
    // the copy replaced it.
    SQLConnection target(1);
    CopyConnectionConfig(&target, &source);
    EXPECT_EQ(target.serverType(), 3);
    EXPECT_EQ(target.version, 112040);
    ASSERT_NE(target.address(), nullptr);
    EXPECT_NE(target.sharedAddress(), source.sharedAddress()) << "each connection changes its own address";
    EXPECT_EQ(target.address()->host(), "db.example");
    EXPECT_EQ(target.address()->login(), "scott");
    EXPECT_EQ(target.address()->password(), "tiger");
    EXPECT_EQ(target.encoding(), 4u);
    EXPECT_TRUE(target.usesSSL());
    EXPECT_TRUE(target.usesCompression());
    EXPECT_EQ(target.timeoutValue(), 45);
    EXPECT_TRUE(target.usesSSHTunnel());
    EXPECT_TRUE(target.usesHTTPTunnel());
    EXPECT_EQ(target.HTTPParameter().url, http.url);
    EXPECT_EQ(target.HTTPParameter().password, http.password);
    EXPECT_TRUE(target.HTTPParameter().encodeBase64);
    EXPECT_TRUE(target.isStreamResult());
    // Through the HTTP tunnel every statement commits: the connection keeps autocommit on.
    EXPECT_EQ(target.isAutoCommit(), source.isAutoCommit());
    EXPECT_EQ(target.isCaseSensitive(), source.isCaseSensitive());
    EXPECT_FALSE(target.isConnected());

    // The record is a copy: changing the source's later does not reach the target.
    HTTPParam other = http;
    other.url = QStringLiteral("https://elsewhere.example/");
    source.setHTTPParameter(other);
    EXPECT_EQ(target.HTTPParameter().url, http.url);
    // Changes the address in place. If both connections held the same address object, the target's
    // host would change with it.
    source.address()->setHost(QStringLiteral("moved.example"));
    EXPECT_EQ(target.address()->host(), "db.example");
}

} // namespace
