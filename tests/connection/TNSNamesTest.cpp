/*
 * Feeds fixed tnsnames.ora texts and files to the reader and checks which service names come out,
 * in which order, and what is reported as skipped. Plain texts go straight to ReadTNSNamesText;
 * includes, pipes, links and an oversized file are built in a temporary folder and read through
 * ReadTNSNamesAt. The search for the file to read runs on an environment filled in by the test, so
 * the variables of the machine play no part. The last test covers the rules for connection names
 * and their save folders instead.
 */
#include "connection/TNSNames.h"
#include "connection/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

TEST(TNSNames, NamesOfTheFileTextEntryByEntry)
{
    const struct
    {
        const char *text;
        // Expected names in file order; the lists are compared whole, so order and count matter as
        // well.
        QStringList names;
        // Counts skip lines, not lost names: in "A=(x)\n)\nB=(y)\nC=(z)" the stray parenthesis
        // costs A, which makes one skip.
        int skipped;
    } cases[] = {
        {"ORCL =\n (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(PORT = 1521))\n (CONNECT_DATA = (SERVICE_NAME = orcl)))",
         {"ORCL"},
         0},
        {"MY DB = (x)", {"MYDB"}, 0},
        {"# comment\nA=(x)\n#B=(y)\nC=(z)", {"A", "C"}, 0},
        // A comment inside an entry is only a comment.
        {"A = # main\n(DESCRIPTION=(x))", {"A"}, 0},
        {"X = 1\nB = (y)", {"B"}, 1},
        {"=(x)", {}, 1},
        {"Q(x)", {}, 1},
        {"A=(x))", {}, 1},
        {"A=(x)\r#B=(y)\rC=(z)", {"A", "C"}, 0},
        {"A=(x)\nB=(unfinished", {"A"}, 1},
        {"\xff\xfe A=(x)", {QString::fromLatin1("\xff\xfe") + "A"}, 0},
        // One stray parenthesis, one address commented out, one Latin-1 byte: the rest is kept.
        {"A=(x)\n)\nB=(y)\nC=(z)", {"B", "C"}, 1},
        {"ORCL =\n (DESCRIPTION =\n#  (ADDRESS = (PROTOCOL = TCP)(HOST = a)(PORT = 1521))\n"
         "   (ADDRESS = (PROTOCOL = TCP)(HOST = b)(PORT = 1521))\n (CONNECT_DATA = (SERVICE_NAME = orcl)))\n"
         "TEST = (x)",
         {"ORCL", "TEST"},
         0},
        {"# Z\xfcrich office\nORCL=(x)\nM\xdcNCHEN=(y)", {"ORCL", QString::fromUtf8("M\u00dcNCHEN")}, 0},
        {"\xef\xbb\xbfORCL=(x)", {"ORCL"}, 0},
        // An included file is read from files only; IFILE is never a service name.
        {"IFILE=/nowhere/other.ora\nA=(x)", {"A"}, 1},
        {"A, B = (x)", {"A", "B"}, 0},
        // Nor among the names of one entry.
        {"IFILE, A = (x)\nB, ifile = (y)", {"A", "B"}, 0},
        {"  A = (x)\n  B = (y)", {"A", "B"}, 0},
        {"A = (x) trailing\nB = (y)", {"B"}, 1},
        {"A(B) = (x)\nC = (y)", {"C"}, 1},
    };
    for (const auto &c : cases) {
        // Bytes that are no UTF-8 are taken as Latin-1, and blanks inside a name are dropped:
        // "\xff\xfe A" becomes one name of three characters.
        const TNSNamesReading reading = ReadTNSNamesText(QByteArray(c.text));
        EXPECT_EQ(reading.names, c.names) << c.text;
        EXPECT_EQ(reading.skipped.size(), c.skipped) << c.text << "\n"
                                                     << reading.skipped.join("\n").toStdString();
        QStringList names;
        // The result tells whether a name was found, not whether the whole text was sound:
        // "A=(x)\nB=(unfinished" has one skip and still gives true. The list is new for each case
        // because a name left in it would count too.
        EXPECT_EQ(ReadTNSNamesFile(QByteArray(c.text), &names), !c.names.isEmpty()) << c.text;
    }
}

TEST(TNSNames, ASkippedEntryIsNamedWithItsLineAndWhy)
{
    const TNSNamesReading reading =
        ReadTNSNamesText("A=(x)\n\nBROKEN = (DESCRIPTION = (x)\nC=(y)", "/etc/tnsnames.ora");
    // BROKEN opens two parentheses and closes one, yet C on the next line is read as an entry of
    // its own and not as part of BROKEN's value.
    EXPECT_EQ(reading.names, QStringList({"A", "C"}));
    EXPECT_EQ(reading.skipped, QStringList{"BROKEN (tnsnames.ora, line 3): a \"(\" without its \")\""});
}

TEST(TNSNames, ABadEntryLeavesTheNamesReadBefore)
{
    QStringList names{"EARLIER"};
    // This text alone yields no name and gives false in the table above. It is true here because
    // the list already holds EARLIER.
    EXPECT_TRUE(ReadTNSNamesFile("A=(x))", &names));
    EXPECT_EQ(names, QStringList{"EARLIER"});
}

namespace {

// Makes the parent folders first, so a test can name a file in a folder that does not exist yet.
// The file is closed on return, which brings the text to disk before a reader opens it.
void Write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Included files: relative to the including file, each once, only so deep; only regular files of a
// bounded size are read, so a pipe or an endless device never holds the dialog.
TEST(TNSNames, IncludedFilesAndFilesThatAreNoPlainText)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // The include stands between A and B, so the expected order A, EXTRA, QUOTED, B shows that
    // included names take the place of the IFILE entry.
    Write(d + "/main.ora", "A=(x)\nIFILE = sub/extra.ora\nB=(y)");
    // The path counts from sub, the folder of this file, and not from that of main.ora.
    Write(d + "/sub/extra.ora", "EXTRA=(z)\nIFILE=\"../quoted.ora\"");
    Write(d + "/quoted.ora", "QUOTED=(q)");
    Write(d + "/cycle-a.ora", "CA=(x)\nIFILE=cycle-b.ora");
    // Points back by absolute path while cycle-a.ora uses a relative one, so the repeat cannot be
    // found by comparing the IFILE texts.
    Write(d + "/cycle-b.ora", "CB=(x)\nIFILE=" + (d + "/cycle-a.ora").toUtf8());
    // chain0 is read at depth 0 and chain8 at depth 8. The include of chain9 is the ninth and is
    // refused, which leaves nine names and one skip line.
    for (int i = 0; i < 12; ++i)
        Write(d + QString("/chain%1.ora").arg(i),
              QString("C%1=(x)\nIFILE=chain%2.ora").arg(i).arg(i + 1).toUtf8());
    Write(d + "/missing.ora", "A=(x)\nIFILE=absent.ora");
    // Opening a pipe that has no writer blocks a plain read, so it must be recognised before it is
    // opened that way.
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "/fifo.ora").constData(), 0600), 0);
    Write(d + "/via-fifo.ora", "A=(x)\nIFILE=fifo.ora\nB=(y)");
    ASSERT_TRUE(QFile::link("/dev/zero", d + "/endless.ora"));
    {
        QFile big(d + "/big.ora");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that is refused; resize sets the length
        // without writing the content.
        ASSERT_TRUE(big.resize(kTNSFileLimit + 1));
    }
    const struct
    {
        const char *file;
        QStringList names;
        const char *skipped; // what the one skip line holds, or nullptr for none
    } cases[] = {
        {"main.ora", {"A", "EXTRA", "QUOTED", "B"}, nullptr},
        {"cycle-a.ora", {"CA", "CB"}, "is already read"},
        {"chain0.ora", {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"}, "included more than 8 deep"},
        {"missing.ora", {"A"}, "absent.ora: cannot be opened"},
        {"via-fifo.ora", {"A", "B"}, "fifo.ora: not a regular file"},
        {"fifo.ora", {}, "not a regular file"},
        {"endless.ora", {}, "not a regular file"},
        {"big.ora", {}, "larger than 16 MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const TNSNamesReading reading = ReadTNSNamesAt(d + "/" + c.file);
        EXPECT_EQ(reading.names, c.names);
        // Ends the test on a wrong count, because first() below needs a list that is not empty.
        ASSERT_EQ(reading.skipped.size(), c.skipped ? 1 : 0) << reading.skipped.join("\n").toStdString();
        if (c.skipped) {
            EXPECT_TRUE(reading.skipped.first().contains(c.skipped)) << reading.skipped.first().toStdString();
        }
    }

    // A pipe in TNS_ADMIN is passed over for the next candidate, and said so.
    QProcessEnvironment env;
    env.insert("TNS_ADMIN", d + "/admin");
    env.insert("ORACLE_HOME", d + "/home");
    ASSERT_TRUE(QDir().mkpath(d + "/admin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "/admin/tnsnames.ora").constData(), 0600), 0);
    Write(d + "/home/network/admin/tnsnames.ora", "HOME=(x)");
    QStringList names, skipped;
    EXPECT_TRUE(GetNetServiceName(env, &names, &skipped));
    EXPECT_EQ(names, QStringList{"HOME"});
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped.first().contains("not a regular file"));
}

TEST(TNSNames, TheFirstFileThatOpensIsRead)
{
    QTemporaryDir dir;
    const QString admin = dir.path() + "/admin", home = dir.path() + "/home";
    QDir().mkpath(admin);
    QDir().mkpath(home + "/network/admin");
    QDir().mkpath(home + "/net80/admin");
    auto write = [](const QString &path, const char *text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // At first just the third candidate exists. Each later write adds a file further up the order,
    // so the expected name changes each time.
    write(home + "/net80/admin/tnsnames.ora", "NET80=(x)");

    QProcessEnvironment env;
    // The slash at the end must not be doubled in the candidate path.
    env.insert("TNS_ADMIN", admin + "/");
    env.insert("ORACLE_HOME", home);
    // All four paths are listed although two of the files under the test's folders are not there:
    // candidates follow from the variables, not from the disk.
    EXPECT_EQ(TNSNamesFileCandidates(env),
              QStringList({admin + "/tnsnames.ora", home + "/network/admin/tnsnames.ora",
                           home + "/net80/admin/tnsnames.ora", "/etc/tnsnames.ora"}));
    // TNS_ADMIN without the file: the ORACLE_HOME paths come next.
    QStringList names;
    EXPECT_TRUE(GetNetServiceName(env, &names));
    EXPECT_EQ(names, QStringList{"NET80"});

    write(home + "/network/admin/tnsnames.ora", "NETWORK=(x)");
    // Names are added to what the list holds, so NET80 would otherwise still stand before NETWORK.
    names.clear();
    EXPECT_TRUE(GetNetServiceName(env, &names));
    EXPECT_EQ(names, QStringList{"NETWORK"});

    // The first file that opens is the only one read, even when it names nothing.
    write(admin + "/tnsnames.ora", "# nothing here\n");
    names.clear();
    EXPECT_FALSE(GetNetServiceName(env, &names));
    EXPECT_TRUE(names.isEmpty());
}

TEST(ConnectionRules, NamesAndSaveFolders)
{
    const QStringList taken{"db1", "db1 2"};
    // "db1" and "db1 2" are taken, so the number goes on to 3; a free name comes back without one.
    EXPECT_EQ(GenerateConnectionName("db1", [&](const QString &n) { return taken.contains(n); }), "db1 3");
    EXPECT_EQ(GenerateConnectionName("db2", [&](const QString &n) { return taken.contains(n); }), "db2");

    for (const char *bad :
         {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", ".", "..", "", "a\nb", "a\tb",
          "\u202e"
          "evil",
          "a\u200fb", "\u2066x"})
        EXPECT_FALSE(IsValidConnectionName(QString::fromUtf8(bad))) << bad;
    // Dots are refused as the whole names "." and "..", not as part of a longer name.
    for (const char *good : {"Sales", "my db", "...x", "a.b"})
        EXPECT_TRUE(IsValidConnectionName(QString::fromUtf8(good))) << good;

    // Unwanted characters are dropped, not replaced, so "x\ny" becomes "xy". The result can be
    // empty, which is no valid name, so cleaning does not replace the validity check.
    for (const auto &[outside, cleaned] : {std::pair{"  Sales ", "Sales"}, std::pair{"x\ny", "xy"},
                                           std::pair{"\u202e"
                                                     "evil",
                                                     "evil"},
                                           std::pair{"\x01", ""}})
        EXPECT_EQ(CleanedConnectionName(QString::fromUtf8(outside)), cleaned) << outside;

    EXPECT_EQ(ConnectionSavePath("/app", "Sales"), "/app/Sales");
    // The slash becomes a colon, so the name stays one folder instead of a folder b inside a.
    EXPECT_EQ(ConnectionSavePath("/app", "a/b"), "/app/a:b");
    EXPECT_FALSE(ConnectionSavePath("/app", "..x").contains("/.."));
}
