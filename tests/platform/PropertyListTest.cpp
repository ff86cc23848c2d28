/*
 * Checks the conversion of property lists to and from bytes, and the atomic replacement of files
 * under the test home. The first group sends QVariant trees through PlistToData and PlistFromData,
 * or gives the reader hand-built bytes, to fix what is accepted and that a refusal leaves the
 * output alone. The second group writes whole files or streams, where a stream from
 * OpenFileStreamAtomically ends with CommitFileStream or DiscardFileStream, and then inspects
 * content, mode and leftover temporaries. Each file test has its own subfolder, so one test's
 * files stay out of another's listings.
 */
#include "platform/PropertyList.h"
#include "platform/AtomicFile.h"
#include "support/HostilePlists.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The values are picked so that a mix-up of types shows: 2.0 could come back as an integer, true
// as 1, and 1 << 40 does not fit 32 bits. The dates are whole seconds because XML drops fractions,
// and they lie on both sides of 2001, the epoch of binary property lists, so one of them is stored
// as a negative number.
QVariantMap Sample()
{
    QVariantMap nested;
    nested.insert("list", QVariantList{qint64(1), QStringLiteral("two"), 3.5, false});
    nested.insert("empty", QVariantMap());
    QVariantMap root;
    root.insert("text", QStringLiteral("Grüße \"quoted\" <tag> & more"));
    // The length is given because the data starts with a NUL, where a plain C string would end: 3
    // bytes plus the 7 of " binary" make 10.
    root.insert("data", QByteArray("\x00\x01\xff binary", 10));
    root.insert("date", QDateTime(QDate(2026, 12, 16), QTime(14, 3, 7), QTimeZone::utc()));
    root.insert("old date", QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    root.insert("int", qint64(42));
    root.insert("negative", qint64(-7));
    root.insert("big", qint64(1) << 40);
    root.insert("real", 0.25);
    root.insert("whole real", 2.0);
    root.insert("yes", true);
    root.insert("no", false);
    root.insert("nested", nested);
    return root;
}

// Every value comes back with the same type and value: integers, reals, booleans, data and dates
// stay apart in both formats.
TEST(PropertyList, RoundTripKeepsTypesApartInBothFormats)
{
    const QVariantMap sample = Sample();
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        SCOPED_TRACE(format == PlistFormat::Xml ? "xml" : "binary");
        const QByteArray bytes = PlistToData(sample, format);
        ASSERT_FALSE(bytes.isEmpty());
        QVariant back;
        ASSERT_TRUE(PlistFromData(bytes, &back));
        const QVariantMap map = back.toMap();
        // Compared before the loop, which walks the sample's keys and so would not notice an extra
        // one in the result.
        ASSERT_EQ(map.keys(), sample.keys());
        for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // QVariant's == converts between numeric types, so an integer 2 would equal 2.0; the
            // type id has to be compared separately.
            EXPECT_EQ(map.value(it.key()).typeId(), it.value().typeId());
            EXPECT_EQ(map.value(it.key()), it.value());
        }
    }
}

// XML dates are whole seconds by the format; binary keeps the fraction, pass after pass (the form's
// double holds 4 ms as 3999 microseconds: the fuzzer's find).
TEST(PropertyList, BinaryDatesKeepMilliseconds)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(14, 3, 7, 250), QTimeZone::utc());
    QVariant back;
    for (const QDateTime &date : {when, QDateTime(QDate(2026, 12, 18), QTime(7, 53, 36, 4), QTimeZone::utc()),
                                  QDateTime(QDate(2026, 12, 18), QTime(7, 53, 36, 999), QTimeZone::utc()),
                                  QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5, 1), QTimeZone::utc())}) {
        SCOPED_TRACE(date.toString(Qt::ISODateWithMs).toStdString());
        QVariant value = QVariantList{date};
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_TRUE(PlistFromData(PlistToData(value, PlistFormat::Binary), &back));
            EXPECT_EQ(back.toList().value(0).toDateTime(), date) << "pass " << pass;
            // The next pass writes what this one read. A fraction cut off instead of rounded would
            // turn 4 ms into 3, and repeated passes show whether a value keeps drifting.
            value = back;
        }
    }
    ASSERT_TRUE(PlistFromData(PlistToData(QVariantList{when}, PlistFormat::Xml), &back));
    // XML keeps 14:03:07 of 14:03:07.250, so the expected date is the original less its 250 ms.
    EXPECT_EQ(back.toList().value(0).toDateTime(), when.addMSecs(-250));
}

TEST(PropertyList, XmlUsesTheStandardElements)
{
    QVariantMap map;
    map.insert("i", qint64(-3));
    map.insert("r", 1.5);
    map.insert("b", true);
    map.insert("d", QByteArray("ab"));
    // No format is passed, so this also fixes XML as the default of PlistToData.
    const QByteArray xml = PlistToData(map);
    // The real is matched without its closing tag, so trailing zeros after 1.5 are accepted.
    for (const char *element : {"<integer>-3</integer>", "<real>1.5", "<true/>", "<data>", "<key>i</key>"})
        EXPECT_TRUE(xml.contains(element)) << element << "\n" << xml.constData();
}

TEST(PropertyList, RefusesDataThatIsNoPropertyList)
{
    // In turn: no bytes, text of neither format, XML that breaks off inside a dictionary, and the
    // 8-byte binary header followed by just 2 bytes, too few for the trailer a binary list ends
    // with.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a plist at all"),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        QByteArray("bplist00\x01\x02", 10),
    };
    for (const QByteArray &data : cases) {
        // A marker value: a reader that cleared or partly filled out before failing would be
        // caught by the comparison after the call.
        QVariant out = QStringLiteral("untouched");
        EXPECT_FALSE(PlistFromData(data, &out)) << data.constData();
        EXPECT_EQ(out, QStringLiteral("untouched"));
    }
}

// Data that libplist asserts on or recurses through without end is refused like any corrupt file;
// the same shapes within the limits are read.
TEST(PropertyList, RefusesNulBytesDeepNestingAndCyclesAndReadsTheirHarmlessForms)
{
    using namespace korvane::test;
    struct Row
    {
        const char *name;
        QByteArray data;
        bool read;
    };
    // The depth limit is tested at its edge, 512 read and 513 refused, while 5000 empty arrays
    // side by side show that depth counts and not the number of elements. Binary arrays name their
    // members by object index: {0} in the first object points at itself, {7} points past the
    // single object present, and {1, 1, 1, 1} names the empty second array four times, which is
    // sharing and not a cycle. QByteArrayLiteral keeps the bytes behind an embedded NUL.
    const Row rows[] = {
        {"xml string with a NUL byte",
         XmlPlist(QByteArrayLiteral("<dict><key>a</key><string>x\0y</string></dict>")), false},
        {"xml key with a NUL byte",
         XmlPlist(QByteArrayLiteral("<dict><key>a\0b</key><string>xy</string></dict>")), false},
        {"xml, 30,000 nested arrays", NestedXmlArrays(30000), false},
        {"xml, 513 nested arrays", NestedXmlArrays(513), false},
        {"xml, 512 nested arrays", NestedXmlArrays(512), true},
        {"xml, empty arrays side by side",
         XmlPlist(QByteArray("<array>") + QByteArray("<array/>").repeated(5000) + "</array>"), true},
        {"binary, 30,000 nested arrays", NestedBinaryArrays(30000), false},
        {"binary, 300,000 nested arrays", NestedBinaryArrays(300000), false},
        {"binary, 513 nested arrays", NestedBinaryArrays(513), false},
        {"binary, 512 nested arrays", NestedBinaryArrays(512), true},
        {"binary string with a NUL byte", BinaryDictionary("key", QByteArrayLiteral("x\0y")), false},
        {"binary key with a NUL byte", BinaryDictionary(QByteArrayLiteral("k\0y"), "value"), false},
        {"binary dictionary", BinaryDictionary("key", "value"), true},
        {"binary array holding itself", BinaryPlist({BinaryArray({0})}), false},
        {"binary reference past the objects", BinaryPlist({BinaryArray({7})}), false},
        {"binary, one object shared by many", BinaryPlist({BinaryArray({1, 1, 1, 1}), BinaryArray({})}),
         true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QVariant out = QStringLiteral("untouched");
        EXPECT_EQ(PlistFromData(r.data, &out), r.read);
        if (!r.read) {
            EXPECT_EQ(out, QStringLiteral("untouched"));
        }
    }
    QVariant shared;
    ASSERT_TRUE(PlistFromData(BinaryDictionary("key", "value"), &shared));
    // The table checks acceptance alone; this also checks the content that was read.
    EXPECT_EQ(shared, QVariant(QVariantMap{{"key", "value"}}));
    // A reader that judges a NUL in a value itself gets the list; a key with a NUL stays refused.
    QVariant kept;
    EXPECT_TRUE(
        PlistFromData(BinaryDictionary("key", QByteArrayLiteral("x\0y")), &kept, PlistNul::KeptInValues));
    EXPECT_TRUE(kept.toMap().contains("key"));
    EXPECT_FALSE(
        PlistFromData(BinaryDictionary(QByteArrayLiteral("k\0y"), "value"), &kept, PlistNul::KeptInValues));
}

// Values nested deeper than the readers take are not written (libplist's writers recurse as well).
TEST(PropertyList, WritesNoValueNestedDeeperThanItReads)
{
    // Builds depth arrays inside one another, the innermost empty. The loop starts at 1 because
    // the initial list already counts as a level: nested(1) is [] and nested(3) is [[[]]].
    const auto nested = [](int depth) {
        QVariant value = QVariantList();
        for (int i = 1; i < depth; ++i)
            value = QVariantList{value};
        return value;
    };
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        SCOPED_TRACE(format == PlistFormat::Xml ? "xml" : "binary");
        const QByteArray within = PlistToData(nested(512), format);
        QVariant back;
        ASSERT_TRUE(PlistFromData(within, &back));
        EXPECT_EQ(back, nested(512));
        // Empty bytes are the writer's sign of refusal, here one level past the limit.
        EXPECT_TRUE(PlistToData(nested(513), format).isEmpty());
        // The depth is also measured below a dictionary, not just from an outermost array.
        EXPECT_TRUE(PlistToData(QVariantMap{{"deep", nested(30000)}}, format).isEmpty());
    }
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFiles)
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/atomic";
    QDir().mkpath(folder);
    const QString path = folder + "/file.plist";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second and longer"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second and longer"));
    // Temporaries carry the target's name followed by .tmp- and no leading dot, so this listing
    // would show one left behind even without QDir::Hidden.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"file.plist"});

    // A folder that does not exist: failure, nothing written.
    EXPECT_FALSE(WriteFileAtomically(folder + "/missing/file.plist", "x"));
    // The failed write must not have created the parent folder on its way.
    EXPECT_FALSE(QFile::exists(folder + "/missing"));
}

// Returns the permission bits, as 07777 masks the file type out of st_mode, or -1 when stat fails.
// No mode is -1, so a missing file cannot pass for an expected mode.
int ModeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Settings and secrets are their owner's alone, also where an earlier version left them readable;
// other files get the mode asked for and keep the one they have.
TEST(AtomicFile, PrivateFilesAreTheOwnersAloneAndOthersKeepTheirMode)
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/modes";
    QDir().mkpath(folder);
    struct Row
    {
        const char *name;
        int before; // -1: no file before
        bool asPlist;
        int after;
    };
    const Row rows[] = {
        {"new property list", -1, true, 0600},
        {"property list left readable by all", 0644, true, 0600},
        {"new document", -1, false, 0644},
        {"document its owner made private", 0600, false, 0600},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = folder + "/" + r.name;
        if (r.before >= 0) {
            ASSERT_TRUE(WriteFileAtomically(path, "old"));
            // chmod sets the starting mode exactly, since unlike the mode given at creation it is
            // not reduced by the umask.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(r.before)), 0);
        }
        ASSERT_TRUE(r.asPlist ? WritePlistFile(path, QVariantMap{{"k", "v"}})
                              : WriteFileAtomically(path, "new"));
        EXPECT_EQ(ModeOf(path), r.after);
    }
}

// The temporary files of writes of path beside it.
QStringList TemporariesOf(const QString &path)
{
    const QFileInfo target(path);
    // The * accepts any ending, wider than the six letters or digits of the removable rows in the
    // next test, so a temporary with another ending would be counted too.
    return target.absoluteDir().entryList({target.fileName() + ".tmp-*"}, QDir::Files | QDir::Hidden);
}

// Only the temporary files of our own pattern that no running write owns are removed: one a killed
// writer left goes at once, however new, one a live write holds stays, and so does anything else.
TEST(AtomicFile, StaleTemporaryFilesOfTheTargetAreRemovedAndNothingElse)
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/stale";
    QDir().mkpath(folder);
    const QString target = folder + "/preference.plist";
    // A write under way in this process: its temporary file is as new as the others, and locked.
    FILE *stream = OpenFileStreamAtomically(target, false);
    ASSERT_TRUE(stream);
    // Taken before the rows create their files, so the list holds the live write's temporary and
    // none of theirs.
    const QStringList live = TemporariesOf(target);
    struct Row
    {
        const char *name;
        int ageMinutes;
        bool removed;
    };
    // Each kept row departs from the removable shape in one respect: a leading dot, four
    // characters instead of six, a further suffix, another target's name, a hyphen among the six,
    // or no temporary ending at all. Age does not decide, as the two-day-old and the
    // one-minute-old file both go.
    const Row rows[] = {
        {"preference.plist.tmp-a1B2c3", 2 * 24 * 60, true},
        {".preference.plist.tmp-a1B2c3", 2 * 24 * 60, false},
        {"preference.plist.tmp-a1B2", 2 * 24 * 60, false},
        {"preference.plist.tmp-a1B2c3.keep", 2 * 24 * 60, false},
        {"other.plist.tmp-a1B2c3", 2 * 24 * 60, false},
        {"preference.plist.tmp-d4E5f6", 1, true},
        {"preference.plist.tmp-a1B-c3", 2 * 24 * 60, false},
        {"preference.plist", 2 * 24 * 60, false},
    };
    for (const Row &r : rows) {
        QFile file(folder + "/" + r.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("settings");
        // Flushed before the time is set, because bytes written out at closing would move the
        // modification time back to now.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * r.ageMinutes),
                         QFileDevice::FileModificationTime);
    }
    RemoveStaleTemporaryFiles(target);
    // EXPECT_NE holds when a file marked removed is gone or one marked kept is still there.
    for (const Row &r : rows)
        EXPECT_NE(QFileInfo::exists(folder + "/" + r.name), r.removed) << r.name;
    // Stops the test if the list is empty, since live.first() needs an entry.
    ASSERT_EQ(live.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + "/" + live.first())) << "a live write's own file";
    DiscardFileStream(stream);
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + live.first())) << "a discarded write takes its file";
}

// A writer killed with -9 part-way leaves its temporary file beside the target; the next write of the
// target, whole or as a stream, removes it at once and puts its own file in place.
TEST(AtomicFile, TheNextWriteRemovesWhatAKilledWriterLeft)
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/killed";
    QDir().mkpath(folder);
    const QString target = folder + "/exp.csv";
    for (const bool asStream : {false, true}) {
        SCOPED_TRACE(asStream ? "a stream" : "a whole write");
        // The writer has to be a separate process so that it can die without ending the test.
        // SIGKILL runs no destructors or exit handlers, so nothing in the child can tidy up its
        // half-written file.
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            FILE *fp = OpenFileStreamAtomically(target, false);
            if (fp) {
                std::fputs("half a file", fp);
                // Without the flush the text would sit in the stream's buffer and be lost with the
                // process.
                std::fflush(fp);
            }
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        // Waiting ensures that the writer is dead before the next write starts, so its temporary
        // no longer belongs to a running write.
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // This proves the kill but not that the stream was opened, as a child whose open failed
        // dies the same way; the count of temporaries that follows settles it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(TemporariesOf(target).size(), 1) << "the killed writer's file";
        if (asStream) {
            FILE *fp = OpenFileStreamAtomically(target, false);
            ASSERT_TRUE(fp);
            std::fputs("whole", fp);
            // Counted while the stream is still open: a count of one shows that the old temporary
            // went at opening, without waiting for the commit.
            EXPECT_EQ(TemporariesOf(target).size(), 1) << "only the new write's own";
            ASSERT_TRUE(CommitFileStream(fp));
        } else {
            ASSERT_TRUE(WriteFileAtomically(target, "whole"));
        }
        EXPECT_EQ(TemporariesOf(target), QStringList());
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "whole");
    }
}

} // namespace
