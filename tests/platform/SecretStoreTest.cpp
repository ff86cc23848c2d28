/*
 * Takes a file-backed secret store from a missed lookup to removal, with two accounts under one
 * service, and checks that the file is readable and writable by its owner alone.
 */
#include "platform/SecretStore.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tests run without a session bus, so the store uses its own file.
TEST(SecretStore, FallbackFileStoresLooksUpAndRemoves)
{
    ASSERT_FALSE(SecretStore::usesSecretService());
    const QString file = QString::fromStdString(korvane::test::TestHomePath()) + "/app folder/secrets.plist";
    SecretStore store(file);
    // The length is passed because the value holds a NUL: 9 + 1 + 7 = 17 bytes, where a plain C
    // string would end after 9.
    const QByteArray ticket("TGT-1234-\x00-binary", 17);

    QByteArray out = "untouched";
    EXPECT_FALSE(store.lookup("svc", "acct", &out));
    EXPECT_EQ(out, QByteArray("untouched"));

    ASSERT_TRUE(store.store("svc", "acct", ticket));
    ASSERT_TRUE(store.store("svc", "other", "second"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second object on the same path, so a hit cannot come from the first one's members.
    SecretStore again(file);
    ASSERT_TRUE(again.lookup("svc", "acct", &out));
    EXPECT_EQ(out, ticket);
    ASSERT_TRUE(again.store("svc", "acct", "replaced"));
    ASSERT_TRUE(again.lookup("svc", "acct", &out));
    EXPECT_EQ(out, QByteArray("replaced"));

    ASSERT_TRUE(again.remove("svc", "acct"));
    EXPECT_FALSE(again.lookup("svc", "acct", &out));
    ASSERT_TRUE(again.lookup("svc", "other", &out));
    EXPECT_EQ(out, QByteArray("second"));
    // Removing an account that was never stored counts as success.
    EXPECT_TRUE(again.remove("svc", "never stored"));
}

} // namespace
