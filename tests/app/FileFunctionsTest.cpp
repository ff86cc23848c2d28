/*
 * Checks gzip packing and unpacking against the system's gzip, text conversion between encodings,
 * and bookmarks that notice when their file was moved or replaced. The tests share one folder
 * under the test home and use file names of their own in it. The gzip functions answer 0 for
 * success and 1 for failure. The conversion functions return a string that the caller must free,
 * and EncodingConvertor returns null when it refuses.
 */
#include "app/FileFunctions.h"
#include "app/SecurityScopedBookmark.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

// mkpath also succeeds when the folder exists, so the tests can run alone or in any order.
QString Folder()
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/files";
    QDir().mkpath(folder);
    return folder;
}

// The same size and seed give the same bytes in each run, as the C++ standard fixes the sequence
// of mt19937, so a failure can be repeated.
QByteArray Sample(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray data;
    data.reserve(size);
    // Half text, half noise: compressible but not trivially.
    for (int i = 0; i < size; ++i)
        data.append(i % 2 ? char('a' + random() % 8) : char(random() & 0xff));
    return data;
}

// The file is closed when it goes out of scope, so the data is on its way out of Qt's buffer
// before the caller hands the path to other code.
void Write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened reads as empty, so a caller expecting emptiness checks the result
// code first.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts this process's descriptors through Linux's /proc. QDir::System is needed because sockets
// and pipes appear there as links without a regular target. Listing the folder takes a descriptor
// too, but it does so in each count, so differences stay right.
int OpenFileCount()
{
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

TEST(Gzip, InteroperatesWithTheSystemGzip)
{
    const QString dir = Folder();
    // Larger than one 1 MiB buffer, so the loops refill and flush.
    const QByteArray data = Sample(2500000, 1);
    Write(dir + "/in.bin", data);
    ASSERT_EQ(gzip_file(QFile::encodeName(dir + "/in.bin"), QFile::encodeName(dir + "/ours.gz")), 0);
    // The shell provides the redirection, and the quotes keep a path with spaces in one piece.
    ASSERT_EQ(QProcess::execute("sh", {"-c", "gzip -dc '" + dir + "/ours.gz' > '" + dir + "/by-system.bin'"}),
              0);
    EXPECT_EQ(Read(dir + "/by-system.bin"), data);

    ASSERT_EQ(QProcess::execute("sh", {"-c", "gzip -c '" + dir + "/in.bin' > '" + dir + "/system.gz'"}), 0);
    ASSERT_EQ(ungzip_file(QFile::encodeName(dir + "/system.gz"), QFile::encodeName(dir + "/by-us.bin")), 0);
    EXPECT_EQ(Read(dir + "/by-us.bin"), data);

    // Empty input still has to produce a complete gzip stream, one that unpacks to zero bytes.
    Write(dir + "/empty", {});
    ASSERT_EQ(gzip_file(QFile::encodeName(dir + "/empty"), QFile::encodeName(dir + "/empty.gz")), 0);
    ASSERT_EQ(ungzip_file(QFile::encodeName(dir + "/empty.gz"), QFile::encodeName(dir + "/empty.out")), 0);
    EXPECT_TRUE(Read(dir + "/empty.out").isEmpty());
}

TEST(Gzip, FailuresAnswerOneAndCloseTheirFiles)
{
    const QString dir = Folder();
    Write(dir + "/plain.txt", "this is not gzip data at all");
    Write(dir + "/whole.bin", Sample(200000, 2));
    ASSERT_EQ(gzip_file(QFile::encodeName(dir + "/whole.bin"), QFile::encodeName(dir + "/whole.gz")), 0);
    // Half of the 200000 bytes are noise, so the packed file is far longer than 5000 bytes. The
    // cut keeps the header and loses the end, which makes the failure come in the middle of
    // unpacking.
    Write(dir + "/truncated.gz", Read(dir + "/whole.gz").left(5000));

    const struct
    {
        const char *name;
        QString input, output;
        // "c" packs, "d" unpacks, and another mode is refused.
        const char *mode;
    } rows[] = {
        {"not gzip", dir + "/plain.txt", dir + "/out1", "d"},
        {"truncated", dir + "/truncated.gz", dir + "/out2", "d"},
        {"missing input", dir + "/none", dir + "/out3", "c"},
        {"output folder missing", dir + "/plain.txt", dir + "/no/such/out", "c"},
        {"bad mode", dir + "/plain.txt", dir + "/out4", "x"},
    };
    // Taken once before the rows, so a descriptor lost on one error path shows up in that row.
    const int before = OpenFileCount();
    for (const auto &row : rows) {
        EXPECT_EQ(handle_gzip_file(QFile::encodeName(row.input), QFile::encodeName(row.output), row.mode), 1)
            << row.name;
        EXPECT_EQ(OpenFileCount(), before) << row.name << ": a file was left open";
    }
}

TEST(Gzip, CallsMayRunAtTheSameTime)
{
    const QString dir = Folder();
    std::vector<QByteArray> inputs;
    for (unsigned i = 0; i < 4; ++i) {
        // Sizes and seeds differ from thread to thread, so state shared between calls would show
        // as mixed or wrongly sized output.
        inputs.push_back(Sample(1500000 + int(i) * 1000, 10 + i));
        Write(dir + QString("/par%1").arg(i), inputs.back());
    }
    std::vector<std::thread> threads;
    // Sized up front, so each thread writes an element of its own and nothing is reallocated
    // meanwhile.
    std::vector<int> results(4, -1);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop changes it while threads run. What is
        // captured by reference outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            const QByteArray in = QFile::encodeName(dir + QString("/par%1").arg(i));
            const QByteArray gz = in + ".gz", out = in + ".out";
            results[i] = gzip_file(in, gz) + ungzip_file(gz, out);
        });
    }
    for (auto &t : threads)
        t.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i], 0);
        EXPECT_EQ(Read(dir + QString("/par%1.out").arg(i)), inputs[i]) << i;
    }
}

TEST(EncodingConvertor, ConvertsAndRefuses)
{
    const struct
    {
        const char *name;
        // Some literals in the rows are split because a hex escape swallows the hex digits after
        // it: "\xdf" followed directly by "e" would be read as one longer escape.
        QByteArray input;
        const char *from, *to;
        const char *expected; // nullptr: refused
    } rows[] = {
        {"latin-1 to utf-8 grows",
         QByteArray("Gr\xfc\xdf"
                    "e"),
         "ISO-8859-1", "UTF-8", "Grüße"},
        {"utf-8 to latin-1", QByteArray("Grüße"), "UTF-8", "ISO-8859-1",
         "Gr\xfc\xdf"
         "e"},
        {"cp1251 cyrillic", QByteArray("\xcf\xf0\xe8"), "CP1251", "UTF-8", "При"},
        {"invalid utf-8",
         QByteArray("a\xff"
                    "b"),
         "UTF-8", "UTF-16LE", nullptr},
        {"unknown encoding", QByteArray("a"), "NO-SUCH", "UTF-8", nullptr},
        {"empty input", QByteArray(), "UTF-8", "UTF-8", nullptr},
    };
    for (const auto &row : rows) {
        char *out = EncodingConvertor(row.input.constData(), size_t(row.input.size()), row.from, row.to);
        if (!row.expected) {
            EXPECT_EQ(out, nullptr) << row.name;
        } else {
            ASSERT_NE(out, nullptr) << row.name;
            EXPECT_STREQ(out, row.expected) << row.name;
        }
        // free accepts null, so the refused rows need no branch of their own.
        std::free(out);
    }
    // One byte per character: 0xe9 is é, which takes two bytes in UTF-8.
    const unsigned char narrow[] = {'A', 0xe9};
    char *text = getCompressedUnicode(narrow, 2);
    EXPECT_STREQ(text, "Aé");
    std::free(text);
    // Two bytes per character, low byte first. The length 4 counts bytes, not characters.
    const unsigned char wide[] = {'O', 0, 'K', 0};
    text = getUncompressedUnicode(wide, 4);
    EXPECT_STREQ(text, "OK");
    std::free(text);
}

TEST(SecurityScopedBookmark, MovedOrReplacedFileIsNoticed)
{
    const QString dir = Folder();
    Write(dir + "/key.pem", "key");
    SecurityScopedBookmark chosen(QUrl::fromLocalFile(dir + "/key.pem"), true);
    ASSERT_FALSE(chosen.bookmarkData().isEmpty());
    EXPECT_TRUE(chosen.fromPowerBox());
    EXPECT_FALSE(chosen.isFileMoved());

    const SecurityScopedBookmark stored = SecurityScopedBookmark::fromBookmarkData(chosen.bookmarkData());
    EXPECT_EQ(stored.url(), chosen.url());
    // The flag given to the constructor does not travel in the bookmark data.
    EXPECT_FALSE(stored.fromPowerBox());

    ASSERT_TRUE(QFile::rename(dir + "/key.pem", dir + "/moved.pem"));
    EXPECT_TRUE(chosen.isFileMoved());
    Write(dir + "/key.pem", "another file under the old name");
    // The old path exists again but names another file, so the answer rests on the file's identity
    // and not on its path alone.
    EXPECT_TRUE(chosen.isFileMoved());
    EXPECT_FALSE(SecurityScopedBookmark::fromBookmarkData(chosen.bookmarkData()).isValid());
    EXPECT_TRUE(SecurityScopedBookmark::fromBookmarkData("garbage").url().isEmpty());
}

} // namespace
