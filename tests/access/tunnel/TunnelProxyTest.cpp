/*
 * Checks how one of two proxy kinds is chosen through a process-wide flag, how a proxy passes from
 * one connection to another, and how an error text reaches the proxies registered under one SSH
 * identity. The flag is static, so the first test writes it for each row and leaves it at the last
 * row's value. The later tests name the proxy class they want instead of going through that
 * choice. No test asks a proxy to open a tunnel; only the bookkeeping around it is exercised.
 */
#include "access/tunnel/TunnelProxy.h"
#include "access/SQLConnectionBase.h"
#include "access/tunnel/SSHTunnelPrompt.h"
#include "access/tunnel/TunnelLinks.h"

#include <gtest/gtest.h>

namespace {

TEST(TunnelProxyChoice, UseSystemSSHWinsOverIHateNewSSH)
{
    // Each row seeds the flag with before, applies preferences and expects after. The first row
    // starts at true, so falling back to false instead of keeping the value would show. The second
    // starts at false, so its true can only come from the preference.
    struct Row
    {
        const char *name;
        bool before;
        QVariantMap preferences;
        bool after;
    } rows[] = {
        {"neither key keeps the value", true, {}, true},
        {"iHateNewSSH alone", false, {{"iHateNewSSH", true}}, true},
        {"useSystemSSH NO wins", false, {{"useSystemSSH", false}, {"iHateNewSSH", true}}, false},
        {"useSystemSSH YES", false, {{"useSystemSSH", true}}, true},
    };
    for (const Row &r : rows) {
        TunnelProxy::iHateNewSSH = r.before;
        TunnelProxy::setChoiceFromPreferences(r.preferences);
        EXPECT_EQ(TunnelProxy::iHateNewSSH.load(), r.after) << r.name;
        EXPECT_EQ(::iHateNewSSH.load(), r.after) << r.name << ": the connections read the same flag";
        // With no connection given, the concrete type of the result shows which way the flag sent
        // the choice.
        std::shared_ptr<TunnelProxy> p = TunnelProxy::getTunnelProxyWithBindedConnection(nullptr);
        EXPECT_EQ(dynamic_cast<TunnelProxy_original *>(p.get()) != nullptr, r.after) << r.name;
    }
}

TEST(TunnelProxyChoice, SharingKeepsTheSystemProxyAndCopiesTheLibraryOne)
{
    // A minimal link whose proxy the test can swap. The raw pointer handed out stays owned by the
    // shared_ptr, and is null until the test assigns one.
    struct Conn : TunnelConnectionLink
    {
        std::shared_ptr<TunnelProxy> proxy;
        QString tunnelRemoteHost() const override { return "db"; }
        int tunnelRemotePort() const override { return 1521; }
        TunnelProxy *_tunnelproxy() const override { return proxy.get(); }
    } source, target;
    EXPECT_EQ(TunnelProxy::shareTunnelProxyFromConnection(&source, &target), nullptr);

    source.proxy = std::make_shared<TunnelProxy_original>(&source);
    // Equality of shared_ptr compares addresses, so both connections end up owning the very same
    // object.
    EXPECT_EQ(TunnelProxy::shareTunnelProxyFromConnection(&source, &target), source.proxy);

    source.proxy = std::make_shared<TunnelProxy_SSHMgr>(&source);
    SSHParam param;
    param.host = "jump";
    source.proxy->cacheSSHParam(param, "prod", 3);
    source.proxy->setEntryPort(4000);
    std::shared_ptr<TunnelProxy> copy = TunnelProxy::shareTunnelProxyFromConnection(&source, &target);
    // A library proxy is not shared as it stands: the result is a second object linked to target
    // that carries over the cached name, parameters and entry port.
    ASSERT_NE(copy, source.proxy);
    EXPECT_EQ(copy->lnkConn(), &target);
    EXPECT_EQ(copy->serverName(), "prod");
    EXPECT_EQ(copy->sshParameters()->host, "jump");
    EXPECT_EQ(copy->entryPort(), 4000);
}

TEST(TunnelProxyOriginal, UnmatchedReleaseOnlyLogsAndCacheKeepsItsValues)
{
    TunnelProxy_original proxy;
    proxy.releaseTunnel();
    EXPECT_EQ(proxy.useCount(), 0u);
    SSHParam p;
    p.host = "h";
    proxy.cacheSSHParam(p, "name", 3);
    EXPECT_EQ(proxy.serverName(), "name");
    EXPECT_EQ(proxy.serverType(), 3);
    EXPECT_EQ(proxy.projectUUID(), "");
    // A host that was never set has to be a null QString; an empty text would fail here.
    EXPECT_TRUE(proxy.entryHost().isNull());
    proxy.clearCache();
    EXPECT_FALSE(proxy.sshParameters().has_value());
}

TEST(SSHRubbishBinTest, ErrorsReachEveryProxyOfTheIdentity)
{
    SSHRubbishBin bin;
    const SSHIdentity a{"jump", 22, "joe", "db", 1521};
    const SSHIdentity b{"jump", 22, "joe", "db", 1522};
    // Only the addresses matter: they serve as the keys of three distinct proxies.
    int p1 = 0, p2 = 0, p3 = 0;
    bin.registerSSHRubbishScavenger(&p1, a);
    bin.registerSSHRubbishScavenger(&p2, a);
    bin.registerSSHRubbishScavenger(&p3, b);
    EXPECT_FALSE(bin.rubbishScavengingBy(&p1, a).has_value());

    bin.incomingRubbish("auth failed", a);
    EXPECT_EQ(bin.rubbishScavengingBy(&p1, a), QString("auth failed"));
    EXPECT_EQ(bin.rubbishScavengingBy(&p2, a), QString("auth failed"));
    EXPECT_FALSE(bin.rubbishScavengingBy(&p3, b).has_value());
    EXPECT_FALSE(bin.rubbishScavengingBy(&p1, b).has_value()) << "another identity";

    // Registering again clears the proxy's old text only.
    bin.registerSSHRubbishScavenger(&p1, a);
    EXPECT_FALSE(bin.rubbishScavengingBy(&p1, a).has_value());
    EXPECT_EQ(bin.rubbishScavengingBy(&p2, a), QString("auth failed"));

    bin.removeSSHRubbishScavenger(&p2, a);
    EXPECT_FALSE(bin.rubbishScavengingBy(&p2, a).has_value());
    // p2 is already gone, so this removes the last proxy of the identity, and an error arriving
    // afterwards is not kept for a later lookup.
    bin.removeSSHRubbishScavenger(&p1, a);
    bin.incomingRubbish("late", a);
    EXPECT_FALSE(bin.rubbishScavengingBy(&p1, a).has_value()) << "the identity left the registry";
}

TEST(SSHTunnelPromptKeys, OnlyATextKeyFromUnderOurSshIsServed)
{
    // One output string serves all three refused calls, so the last check shows that none of them
    // wrote to it.
    QString out;
    EXPECT_EQ(GetPasswordByScripting(out, QVariant(42), QVariant("0x1"), "Password:"), -1);
    EXPECT_EQ(GetPasswordByScripting(out, QVariant(), QVariant("0x1"), "Password:"), -1);
    // This test process is not a child of ssh.
    EXPECT_EQ(GetPasswordByScripting(out, QVariant(QByteArray(40, 'a')), QVariant("0x1"), "Password:"), -1);
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
