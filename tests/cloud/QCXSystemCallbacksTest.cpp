// The host's system table as the sync centre registers it: digests, compression, locks, semaphores
// and the file work the library asks of the host.

#include "cloud/QCXSystemCallbacks.h"
#include "support/TestHome.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty text, so a comparison with expected bytes fails
// for a missing file without a separate check.
std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path &path, const std::string &bytes)
{
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the next call opens the file. An existing file is cut to nothing first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A text handle that frees itself.
struct DigestText
{
    struct_qcx_string *handle = qcx_string_new();
    ~DigestText() { qcx_string_free(handle); }
    DigestText() = default;
    // The handle is freed in the destructor, so a copy would free it a second time.
    DigestText(const DigestText &) = delete;
    DigestText &operator=(const DigestText &) = delete;
    std::string text() const { return qcx_string_get(handle); }
    bool valid() const { return qcx_string_valid(handle) != 0; }
};

// Every test works in a folder named after itself, so files left by one test cannot satisfy or
// disturb another. Tests use the host's table directly, without a sync centre or a service.
class SystemCallbacks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::path(korvane::test::TestHomePath()) /
              ("system-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    // Symbolic links are removed as links and not followed. The copy test depends on this, as one
    // of its links points back at this very folder.
    void TearDown() override { fs::remove_all(dir); }
    const qcx_callback_system &table = QCXSystemCallbackTable();
    fs::path dir;
};

TEST_F(SystemCallbacks, DigestsOfTextsAndOfFilesWithTheSameBytesAreTheKnownOnes)
{
    // The usual MD5 test texts. The 62-character one fills a 64-byte block so far that its padding
    // needs a second block, and the 80-character one has more than a block of data.
    const struct
    {
        const char *text, *digest;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &vector : vectors) {
        // New handles for each vector, so a call that wrote nothing cannot pass with the digest of
        // the round before.
        DigestText fromText, fromFile;
        table.get_utf8_string_md5(vector.text, fromText.handle);
        EXPECT_EQ(fromText.text(), vector.digest) << '"' << vector.text << '"';
        // The same name serves every vector; WriteAll truncates it, so no bytes of a longer text
        // remain behind a shorter one.
        const fs::path file = dir / "vector";
        WriteAll(file, vector.text);
        EXPECT_EQ(table.get_file_md5(file.c_str(), fromFile.handle), 0);
        EXPECT_EQ(fromFile.text(), vector.digest) << "file of \"" << vector.text << '"';
    }
}

TEST_F(SystemCallbacks, AFileOfSeveralBlocksHasTheDigestMd5sumGives)
{
    std::string bytes;
    // Rows are added until the size reaches 3 MiB and 7 bytes, so the last row may go a little
    // past it. Every 13th row, beginning with the first, ends in a zero byte in place of the
    // comma: a digest that took the data for a C string would stop after one character.
    for (uint64_t i = 0; bytes.size() < (size_t(3) << 20) + 7; ++i)
        bytes += std::to_string(i * 7919) + (i % 13 == 0 ? std::string(1, '\0') : ",");
    const fs::path file = dir / "blocks.bin";
    WriteAll(file, bytes);
    DigestText digest;
    ASSERT_EQ(table.get_file_md5(file.c_str(), digest.handle), 0);
    const std::string command = "md5sum '" + file.string() + "'";
    FILE *out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    // md5sum prints the 32 hex digits first and the path after them. A long path is cut at 63
    // characters, which does no harm because just the first 32 are compared.
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    ::pclose(out);
    EXPECT_EQ(digest.text(), std::string(line, 32));
}

// A file that cannot be read answers 1 and leaves the handle as it was (the library reads no digest
// then); a readable one after it replaces the text.
TEST_F(SystemCallbacks, AFileThatCannotBeReadAnswersOneAndLeavesTheHandleAsItWas)
{
    const fs::path missing = dir / "missing";
    const fs::path folder = dir / "a-folder"; // opens, but every read fails
    fs::create_directories(folder);
    for (const fs::path &path : {missing, folder}) {
        DigestText digest;
        // The handle starts with a valid digest, that of "a", so both clearing it and writing
        // something else would show below.
        qcx_string_set(digest.handle, "0cc175b9c0f1b6a831c399e269772661");
        EXPECT_EQ(table.get_file_md5(path.c_str(), digest.handle), 1) << path;
        EXPECT_EQ(digest.text(), "0cc175b9c0f1b6a831c399e269772661") << path;
        const fs::path empty = dir / "empty";
        WriteAll(empty, "");
        EXPECT_EQ(table.get_file_md5(empty.c_str(), digest.handle), 0) << path;
        EXPECT_EQ(digest.text(), "d41d8cd98f00b204e9800998ecf8427e") << path;
    }
    DigestText untouched;
    qcx_string_set(untouched.handle, "kept");
    // Neither null call may touch the handle; the one comparison at the end covers both. The text
    // call returns nothing, so the handle is the sole sign of what it did.
    table.get_utf8_string_md5(nullptr, untouched.handle);
    EXPECT_EQ(table.get_file_md5(nullptr, untouched.handle), 1);
    EXPECT_EQ(untouched.text(), "kept");
}

TEST_F(SystemCallbacks, GzipOutputIsReadByGzipAndGzipOutputIsReadBack)
{
    std::string bytes;
    // Similar rows that compress well, so the size check below can tell packed output from a plain
    // copy.
    for (uint64_t i = 0; i < 50000; ++i)
        bytes += "row " + std::to_string(i * i) + "\n";
    const fs::path plain = dir / "plain.txt";
    WriteAll(plain, bytes);

    const fs::path ours = dir / "ours.gz";
    ASSERT_EQ(table.gzip_file(plain.c_str(), ours.c_str()), 0);
    EXPECT_LT(fs::file_size(ours), bytes.size());
    const fs::path unpacked = dir / "unpacked.txt";
    // The gzip program reads what the table wrote, and further down the table reads what the
    // program wrote. A mistake made alike in both table functions would pass a round trip between
    // the two but not this.
    ASSERT_EQ(std::system(("gzip -dc '" + ours.string() + "' > '" + unpacked.string() + "'").c_str()), 0);
    EXPECT_EQ(ReadAll(unpacked), bytes);

    const fs::path theirs = dir / "theirs.gz";
    ASSERT_EQ(std::system(("gzip -c '" + plain.string() + "' > '" + theirs.string() + "'").c_str()), 0);
    const fs::path back = dir / "back.txt";
    ASSERT_EQ(table.ungzip_file(theirs.c_str(), back.c_str()), 0);
    EXPECT_EQ(ReadAll(back), bytes);

    // The two kinds of failure have different numbers: -1 when a file is missing or is not gzip
    // data, 1 when a path is null.
    EXPECT_EQ(table.ungzip_file(plain.c_str(), (dir / "not-gzip").c_str()), -1) << "not a gzip file";
    EXPECT_EQ(table.gzip_file((dir / "missing").c_str(), (dir / "x.gz").c_str()), -1);
    EXPECT_EQ(table.gzip_file(nullptr, ours.c_str()), 1);
    EXPECT_EQ(table.ungzip_file(theirs.c_str(), nullptr), 1);
}

TEST_F(SystemCallbacks, ALockTakenTwiceIsFreeForOthersOnlyAfterTwoReleases)
{
    void *lock = nullptr;
    table.create_lock(&lock);
    ASSERT_NE(lock, nullptr);
    table.acquire_lock(lock);
    table.acquire_lock(lock); // the same thread again: no deadlock
    // Written by the other thread and read here while that thread may still be running, hence
    // atomic.
    std::atomic<bool> taken{false};
    std::thread other([&] {
        table.acquire_lock(lock);
        taken = true;
        table.release_lock(lock);
    });
    table.release_lock(lock);
    // Gives the other thread time to reach the lock. Had one release been enough, it would have
    // got through and set the flag by now. A thread that starts late can hide such a mistake but
    // cannot make a correct lock fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken) << "one release of two freed the lock";
    table.release_lock(lock);
    // The join comes before the lock is freed, so nobody holds it or waits for it at that moment.
    other.join();
    EXPECT_TRUE(taken);
    table.free_lock(lock);
    // Null is accepted by all four lock functions; the test passes if they return.
    table.create_lock(nullptr);
    table.acquire_lock(nullptr);
    table.release_lock(nullptr);
    table.free_lock(nullptr);
}

TEST_F(SystemCallbacks, ASemaphoreLetsThroughAsManyWaitsAsItWasSignalled)
{
    void *semaphore = nullptr;
    table.create_semaphore(&semaphore, 1);
    ASSERT_NE(semaphore, nullptr);
    // Takes the count from 1 to 0, so the waiter below has to block until the signal.
    table.wait_semaphore(semaphore); // the initial count
    std::atomic<bool> through{false};
    std::thread waiter([&] {
        table.wait_semaphore(semaphore);
        through = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(through);
    table.signal_semaphore(semaphore);
    // Returns only if the one signal let the waiter through; a lost signal would hang the test
    // here.
    waiter.join();
    EXPECT_TRUE(through);
    table.free_semaphore(semaphore);

    // Starts as a non-null pointer, so a refused creation has to set it to null and cannot just
    // leave it alone.
    void *negative = &semaphore;
    table.create_semaphore(&negative, -1);
    EXPECT_EQ(negative, nullptr) << "no semaphore can start below zero";
}

TEST_F(SystemCallbacks, FoldersAreCreatedWithTheirParentsAndAnExistingOneIsFine)
{
    const fs::path file = dir / "plain-file";
    WriteAll(file, "x");
    // The order matters: the first case makes a/b on its way to a/b/c, and the second then finds
    // it there. The last two fail because a plain file stands at the path itself or at its parent.
    const struct
    {
        fs::path path;
        int32_t result;
    } cases[] = {
        {dir / "a" / "b" / "c", 0},
        {dir / "a" / "b", 0}, // exists already
        {file, 1},
        {file / "below-a-file", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.create_directory(c.path.c_str()), c.result) << c.path;
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    EXPECT_EQ(table.create_directory(nullptr), 1);
}

TEST_F(SystemCallbacks, AMoveNeverReplacesATargetAndMakesMissingParents)
{
    WriteAll(dir / "source", "source bytes");
    WriteAll(dir / "target", "target bytes");
    // The refused move must leave both files as they were, and the source is still needed for the
    // successful move below.
    EXPECT_EQ(table.move_file((dir / "source").c_str(), (dir / "target").c_str()), 1);
    EXPECT_EQ(ReadAll(dir / "source"), "source bytes");
    EXPECT_EQ(ReadAll(dir / "target"), "target bytes");

    const fs::path deep = dir / "x" / "y" / "moved";
    EXPECT_EQ(table.move_file((dir / "source").c_str(), deep.c_str()), 0);
    EXPECT_EQ(ReadAll(deep), "source bytes");
    EXPECT_FALSE(fs::exists(dir / "source"));

    EXPECT_EQ(table.move_file((dir / "missing").c_str(), (dir / "elsewhere").c_str()), 1);
    EXPECT_EQ(table.move_file(nullptr, deep.c_str()), 1);
    // A null on either side is refused before the file is touched, as the last check on the moved
    // file confirms.
    EXPECT_EQ(table.move_file(deep.c_str(), nullptr), 1);
    EXPECT_TRUE(fs::exists(deep));
}

TEST_F(SystemCallbacks, ACopyTakesFilesAndFoldersButNoLinkOutOfThem)
{
    const fs::path outside = dir / "outside.txt";
    WriteAll(outside, "private");
    const fs::path folder = dir / "folder";
    fs::create_directories(folder / "sub");
    WriteAll(folder / "sub" / "kept.txt", "kept");
    fs::create_symlink(outside, folder / "escape.txt");
    // This link points at the parent of the folder being copied. Following it would bring in files
    // from outside and the folder itself again.
    fs::create_directory_symlink(dir, folder / "escape-dir");

    EXPECT_EQ(table.copy_file_directory(folder.c_str(), (dir / "copy").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "copy" / "sub" / "kept.txt"), "kept");
    // symlink_status looks at the link and not at its target. A plain exists would follow a copied
    // link, and one with a dead target would pass as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy" / "escape.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy" / "escape-dir")));

    EXPECT_EQ(table.copy_file_directory((folder / "sub" / "kept.txt").c_str(), (dir / "one.txt").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "one.txt"), "kept");

    const struct
    {
        // A link is refused as the source itself too, not just inside a folder, so its target's
        // text does not reach leaked.txt.
        fs::path source, target;
    } refused[] = {
        {folder / "escape.txt", dir / "leaked.txt"},
        {dir / "missing", dir / "m2"},
        {"", dir / "e"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(table.copy_file_directory(c.source.c_str(), c.target.c_str()), 1) << c.source;
    EXPECT_EQ(table.copy_file_directory(nullptr, (dir / "n").c_str()), 1);
    EXPECT_EQ(table.copy_file_directory(outside.c_str(), nullptr), 1);
    EXPECT_FALSE(fs::exists(dir / "leaked.txt"));
}

TEST_F(SystemCallbacks, TimeTextsAndTheTemporaryFolder)
{
    // Both bounds are cut to whole seconds like the table's answer, so a second that turns in
    // between is allowed for: with bounds of 100 and 101, either is right.
    const auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const int64_t now = table.get_current_unix_time();
    const auto after =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(table.wait_for_seconds(0), 0);

    DigestText network, unknown, folder;
    table.get_localized_format_string("qcxerrnetwork", network.handle);
    EXPECT_NE(network.text(), "qcxerrnetwork");
    EXPECT_FALSE(network.text().empty());
    // An unknown key comes back as its own text, which is why the known key above is checked to
    // differ from its name.
    table.get_localized_format_string("no such key here", unknown.handle);
    EXPECT_EQ(unknown.text(), "no such key here");

    table.get_file_temp_directory(folder.handle);
    // rfind with position 0 tests for a beginning: the temporary folder must lie below the test
    // home.
    EXPECT_EQ(folder.text().rfind(korvane::test::TestHomePath(), 0), 0u) << folder.text();
    // The six characters of the ending include the closing slash.
    EXPECT_EQ(folder.text().substr(folder.text().size() - 6), "/.tmp/");
}

} // namespace
