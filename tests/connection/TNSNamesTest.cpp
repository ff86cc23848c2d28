#include "connection/TNSNames.h"
#include "connection/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(TNSNames, NamesOfTheFileText)
{
    const struct
    {
        const char *text;
        QStringList names;
        bool result;
    } cases[] = {
        {"ORCL =\n (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(PORT = 1521))\n (CONNECT_DATA = (SERVICE_NAME = orcl)))",
         {"ORCL"},
         true},
        {"MY DB = (x)", {"MYDB"}, true},
        {"# comment\nA=(x)\n#B=(y)\nC=(z)", {"A", "C"}, true},
        {"A = # main\n(DESCRIPTION=(x))", {"(DESCRIPTION"}, true},
        {"X = 1\nB = (y)", {"X"}, true},
        {"=(x)", {}, false},
        {"Q(x)", {"Q"}, true},
        {"A=(x))", {}, false},
        {"A=(x)\r#B=(y)\rC=(z)", {"A"}, true},
        {"A=(x)\nB=(unfinished", {"A"}, true},
        {"\xff\xfe A=(x)", {}, false},
    };
    for (const auto &c : cases) {
        QStringList names;
        EXPECT_EQ(ReadTNSNamesFile(QByteArray(c.text), &names), c.result) << c.text;
        EXPECT_EQ(names, c.names) << c.text;
    }
}

TEST(TNSNames, AMalformedFileEmptiesNamesReadBefore)
{
    QStringList names{"EARLIER"};
    EXPECT_FALSE(ReadTNSNamesFile("A=(x))", &names));
    EXPECT_TRUE(names.isEmpty());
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
    write(home + "/net80/admin/tnsnames.ora", "NET80=(x)");

    QProcessEnvironment env;
    env.insert("TNS_ADMIN", admin + "/");
    env.insert("ORACLE_HOME", home);
    EXPECT_EQ(TNSNamesFileCandidates(env),
              QStringList({admin + "/tnsnames.ora", home + "/network/admin/tnsnames.ora",
                           home + "/net80/admin/tnsnames.ora", "/etc/tnsnames.ora"}));
    // TNS_ADMIN without the file: the ORACLE_HOME paths come next.
    QStringList names;
    EXPECT_TRUE(GetNetServiceName(env, &names));
    EXPECT_EQ(names, QStringList{"NET80"});

    write(home + "/network/admin/tnsnames.ora", "NETWORK=(x)");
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
    EXPECT_EQ(GenerateConnectionName("db1", [&](const QString &n) { return taken.contains(n); }), "db1 3");
    EXPECT_EQ(GenerateConnectionName("db2", [&](const QString &n) { return taken.contains(n); }), "db2");

    for (const char *bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", ".", ".."})
        EXPECT_FALSE(IsValidConnectionName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"Sales", "my db", "...x", "a.b"})
        EXPECT_TRUE(IsValidConnectionName(QString::fromUtf8(good))) << good;

    EXPECT_EQ(ConnectionSavePath("/app", "Sales"), "/app/Sales");
    EXPECT_EQ(ConnectionSavePath("/app", "a/b"), "/app/a:b");
    EXPECT_FALSE(ConnectionSavePath("/app", "..x").contains("/.."));
}
