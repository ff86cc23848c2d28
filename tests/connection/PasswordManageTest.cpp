/*
 * Checks StorePassword and RetrievePassword in both of their modes. With a blob pointer the
 * encrypted password goes to the caller; with null it is kept under its two labels in the keychain
 * that InitPasswordManage opened. Both modes depend on the PasswordManagePassKey setting, which is
 * shared by the process, so a test that changes it removes it again. The last test takes the
 * model's way in, through the installed password store.
 */
#include "connection/PasswordManage.h"
#include "model/SavedPasswordStore.h"
#include "platform/UserDefaults.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Encrypts under fixed labels. Other tests read these blobs back with the labels "s" and "a",
// which works because the labels play no part in the encryption.
QByteArray store(const QByteArray &password)
{
    QByteArray blob;
    EXPECT_EQ(StorePassword("korvanetest", "scott", &blob, password.constData(),
                            static_cast<uint32_t>(password.size())),
              0);
    return blob;
}

} // namespace

// Compares with fixed bytes, because a round trip alone would still pass after a change to the key
// or cipher that made passwords already saved unreadable.
TEST(PasswordManage, KnownBlobsOfTheDefaultKeyMaterial)
{
    const struct
    {
        QByteArray password;
        const char *blob;
    } cases[] = {
        {QByteArray(""), "4d05f978d6d6edf89d3a791a7ef25293"},
        {QByteArray("secret"), "ed0f103f51250d76c9f44dee6d74108c"},
        {QString::fromUtf8("pässwörd").toUtf8(), "12d8d9e8fd68b357b225f9bbbccd7073"},
    };
    for (const auto &c : cases) {
        const QByteArray blob = store(c.password);
        EXPECT_EQ(blob.toHex(), QByteArray(c.blob)) << c.password.constData();
        char buffer[128];
        // Starts at a value no case produces, so the empty password passes only if a length of 0
        // is really written.
        uint32_t length = 999;
        ASSERT_EQ(RetrievePassword("korvanetest", "scott", &blob, &length, buffer, sizeof buffer), 0);
        // The length decides where the password ends, not a terminating zero. It counts bytes: the
        // eight letters with two umlauts take ten in UTF-8.
        EXPECT_EQ(QByteArray(buffer, length), c.password);
    }
}

TEST(PasswordManage, BlobSizesCapacityAndBrokenBlobs)
{
    // Blobs come in blocks of 16 bytes and the padding takes at least one byte, so 15 bytes fit
    // into one block while 16 need a second.
    EXPECT_EQ(store(QByteArray(15, 'x')).size(), 16);
    EXPECT_EQ(store(QByteArray(16, 'x')).size(), 32);
    EXPECT_EQ(store("same"), store("same"));

    const QByteArray password("exactly-twenty-bytes");
    const QByteArray blob = store(password);
    char buffer[32];
    memset(buffer, '#', sizeof buffer);
    uint32_t length = 0;
    // A capacity of exactly 20 is enough for 20 bytes, so no room for a terminating zero is
    // required.
    EXPECT_EQ(RetrievePassword("s", "a", &blob, &length, buffer, 20), 0);
    EXPECT_EQ(length, 20u);
    memset(buffer, '#', sizeof buffer);
    // One byte too few must fail without touching anything: the length stays 7 and the buffer
    // keeps its filler, so a caller never sees part of a password.
    length = 7;
    EXPECT_EQ(RetrievePassword("s", "a", &blob, &length, buffer, 19), kPasswordBufferTooSmall);
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(buffer[0], '#');

    // One extra byte makes 17, which is not a whole number of blocks. The length still holds the 7
    // set above.
    const QByteArray broken = store("secret") + 'x';
    EXPECT_NE(RetrievePassword("s", "a", &broken, &length, buffer, sizeof buffer), 0);
    EXPECT_EQ(length, 7u);
}

// A null password is not an empty one: the empty password encrypts to a 16-byte blob, while null
// clears whatever the blob held.
TEST(PasswordManage, AnAbsentPasswordGivesNoBlob)
{
    QByteArray blob("left over");
    EXPECT_EQ(StorePassword("s", "a", &blob, nullptr, 0), 0);
    EXPECT_TRUE(blob.isNull());
}

// The setting takes effect at the next call and is not remembered from the first one, as the blob
// changes with it and changes back once it is removed.
TEST(PasswordManage, ThePassKeySettingChangesTheBlobs)
{
    const QByteArray standard = store("secret");
    UserDefaults::standard().setValue(QStringLiteral("PasswordManagePassKey"),
                                      QStringLiteral("another-key-123"));
    const QByteArray other = store("secret");
    UserDefaults::standard().removeValue(QStringLiteral("PasswordManagePassKey"));
    EXPECT_NE(standard, other);
    EXPECT_EQ(store("secret"), standard);
}

TEST(PasswordManage, KeychainModeReplacesAndRemovesItems)
{
    QTemporaryDir dir;
    const QByteArray file = (dir.path() + "/keychain.plist").toUtf8();
    ASSERT_EQ(InitPasswordManage(file.constData()), 0);
    char buffer[64];
    uint32_t length = 0;
    EXPECT_EQ(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer),
              kPasswordItemNotFound);
    // Storing twice under the same labels replaces the item. The second password is longer, so an
    // old length would show as well.
    EXPECT_EQ(StorePassword("korvaneX", "scott", nullptr, "one", 3), 0);
    EXPECT_EQ(StorePassword("korvaneX", "scott", nullptr, "two!", 4), 0);
    ASSERT_EQ(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer), 0);
    EXPECT_EQ(QByteArray(buffer, length), QByteArray("two!"));
    // In this mode a null password deletes the item.
    EXPECT_EQ(StorePassword("korvaneX", "scott", nullptr, nullptr, 0), 0);
    EXPECT_NE(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer), 0);
    EXPECT_EQ(CleanupPasswordManage(), 0);
}

TEST(PasswordManage, APrivateKeychainOpensOnlyUnderItsPassKey)
{
    QTemporaryDir dir;
    const QByteArray file = (dir.path() + "/private.plist").toUtf8();
    char buffer[64];
    uint32_t length = 0;
    ASSERT_EQ(InitPasswordManage(file.constData()), 0) << "a new keychain takes the pass key";
    ASSERT_EQ(StorePassword("korvaneX", "scott", nullptr, "one", 3), 0);
    ASSERT_EQ(InitPasswordManage(file.constData()), 0) << "and opens again under it";
    EXPECT_EQ(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer), 0);

    UserDefaults::standard().setValue(QStringLiteral("PasswordManagePassKey"),
                                      QStringLiteral("another key 15!"));
    // The messages go to standard output, so the capture has to begin before the call that prints
    // them.
    testing::internal::CaptureStdout();
    EXPECT_EQ(InitPasswordManage(file.constData()), kKeychainAuthFailed);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("keychain loaded from '" + file.toStdString() + "'\n"), std::string::npos);
    EXPECT_NE(printed.find("bad status -25293\n"), std::string::npos);
    // A new marker value, to show that a refused read leaves the caller's length alone.
    length = 77;
    EXPECT_EQ(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer),
              kKeychainInteractionNotAllowed)
        << "locked, not replaced by the default store";
    EXPECT_EQ(length, 77u);
    // This refused write is the reason for the last check, which must still find "one" after the
    // keychain is opened again.
    EXPECT_EQ(StorePassword("korvaneX", "scott", nullptr, "two", 3), kKeychainInteractionNotAllowed);
    QByteArray blob;
    EXPECT_EQ(StorePassword("any", "any", &blob, "x", 1), 0) << "blobs need no keychain";

    // The original pass key has to be back before the keychain is opened again, or it would stay
    // locked.
    UserDefaults::standard().removeValue(QStringLiteral("PasswordManagePassKey"));
    ASSERT_EQ(InitPasswordManage(file.constData()), 0);
    ASSERT_EQ(RetrievePassword("korvaneX", "scott", nullptr, &length, buffer, sizeof buffer), 0);
    EXPECT_EQ(QByteArray(buffer, length), QByteArray("one")) << "the locked keychain was left unchanged";
    EXPECT_EQ(CleanupPasswordManage(), 0);
}

TEST(PasswordManage, TheModelReadsBlobsThroughTheInstalledStore)
{
    InstallPasswordManage();
    QByteArray blob;
    ASSERT_EQ(CurrentSavedPasswordStore().StorePassword("korvanedb", "scott", &blob, "tiger"), 0);
    QString password;
    EXPECT_TRUE(DecryptSavedPassword("korvanedb", "scott", blob, kLoginPasswordBufferSize, &password));
    EXPECT_EQ(password, QStringLiteral("tiger"));
    // "tiger" has five bytes, so a limit of four makes the call fail instead of cutting the
    // password short.
    EXPECT_FALSE(DecryptSavedPassword("korvanedb", "scott", blob, 4, &password));
    // A missing blob is no password, whatever the secret store holds under those labels.
    ASSERT_EQ(StorePassword("korvSSH", "Sales", nullptr, "kept", 4), 0);
    EXPECT_FALSE(DecryptSavedPassword("korvSSH", "Sales", QByteArray(), kSSHPasswordBufferSize, &password));
    // Takes the item out again, so it does not stay in the secret store after the test.
    StorePassword("korvSSH", "Sales", nullptr, nullptr, 0);
    InstallSavedPasswordStore(nullptr);
}
