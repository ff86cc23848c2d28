// The Java designer's rules without a server: the change status, the create statements of each
// origin and kind (the upload's temporary table around them, LOB FROM without SELECT before 9.0,
// a BFILE's directory quoted and file a literal), the alter statements in their order, and the
// class name read from a class file.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "designers/objects/JavaDesignRules.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Baseline on which the status and alter cases each make one change. The text equals plainSource
// and the resolver field equals resolver, so an untouched copy counts as unchanged although edited
// is set. kind is left at its default, which the alter cases show to be Source.
JavaDesignState loadedSource()
{
    JavaDesignState s;
    s.edited = true;
    s.origin = JavaOrigin::PlainSource;
    s.editorText = s.plainSource = "class A {}";
    s.resolverField = s.resolver = "((* DEMO))";
    return s;
}

TEST(JavaChangeStatus, OnlyWhatTheServerCanAlterIsAnAlter)
{
    // A status of 0 means nothing to do, 1 means an ALTER is enough and 2 means the object has to
    // be created again.
    const struct
    {
        const char *name;
        // A plain function pointer, so the lambdas in the table can't capture anything; all they
        // need must come in through the state.
        void (*change)(JavaDesignState &);
        int status;
    } cases[] = {
        {"not edited",
         [](JavaDesignState &s) {
             // The text differs here too, which proves that a cleared edited flag wins over any
             // difference in the fields.
             s.edited = false;
             s.editorText = "x";
         },
         0},
        {"nothing changed", [](JavaDesignState &) {}, 0},
        {"only NOFORCE", [](JavaDesignState &s) { s.noForce = true; }, 0},
        {"text changed", [](JavaDesignState &s) { s.editorText += " "; }, 2},
        {"another origin", [](JavaDesignState &s) { s.origin = JavaOrigin::BFILE; }, 2},
        {"resolver changed", [](JavaDesignState &s) { s.resolverField = "((* PUBLIC))"; }, 1},
        {"AUTHID chosen", [](JavaDesignState &s) { s.authid = JavaAuthid::Definer; }, 1},
        {"resolve on", [](JavaDesignState &s) { s.resolve = true; }, 1},
    };
    for (const auto &c : cases) {
        // A fresh state for each row keeps one case's change from leaking into the next. EXPECT_EQ
        // doesn't stop the loop, so the streamed name tells which rows failed.
        JavaDesignState s = loadedSource();
        c.change(s);
        EXPECT_EQ(JavaChangeStatus(s), c.status) << c.name;
    }
}

TEST(JavaCreateSQLs, EachOriginAndKindBuildsItsStatement)
{
    // The second argument is the server version: 110000 takes the current syntax, while 81700 is
    // below 9.0 and takes the old LOB form.
    const auto current = PlainConnection(3, 110000);
    const auto old = PlainConnection(3, 81700);
    const QString table = "\"DEMO\".\"KORVANE$CREATE$JAVA$LOB$TABLE\"";
    const struct
    {
        const char *name;
        void (*set)(JavaDesignState &);
        bool oldServer;
        // Compared as whole strings in order, so the doubled and trailing spaces in the expected
        // text count as well.
        QStringList statements;
    } cases[] = {
        {"typed source, compile, definer",
         [](JavaDesignState &s) {
             s.kind = JavaKind::Source;
             s.origin = JavaOrigin::PlainSource;
             s.editorText = "public class H {}";
             // The same flag is spelled AND COMPILE for a source and AND RESOLVE for a class, as
             // the next case shows.
             s.resolve = true;
             s.authid = JavaAuthid::Definer;
         },
         false,
         {"CREATE OR REPLACE AND COMPILE  JAVA SOURCE  NAMED \"DEMO\".\"H\"  AUTHID DEFINER  AS public class H {} "}},
        {"class uploaded, resolve, noforce, resolver",
         [](JavaDesignState &s) {
             // No origin is set here, so the default is the upload. The content travels through
             // the bind :1 into the temporary table, whose rows must outlive a commit because
             // Oracle commits on DDL, and the CREATE that reads them is DDL. A class gets SCHEMA
             // rather than NAMED, so "H" appears nowhere in the statements.
             s.kind = JavaKind::Class;
             s.filePath = "/tmp/H.class";
             s.resolve = true;
             s.noForce = true;
             s.resolverField = "((* PUBLIC))";
         },
         false,
         {"CREATE GLOBAL TEMPORARY TABLE " + table + " (LOB BLOB) ON COMMIT PRESERVE ROWS",
          "INSERT INTO " + table + " VALUES (:1)",
          "CREATE OR REPLACE AND RESOLVE  NOFORCE  JAVA CLASS  SCHEMA \"DEMO\"  RESOLVER ((* PUBLIC))  USING BLOB "
          "SELECT LOB FROM " +
              table + " ",
          "DROP TABLE " + table}},
        {"resource uploaded to an 8.1.7 server reads LOB FROM without SELECT",
         [](JavaDesignState &s) {
             s.kind = JavaKind::Resource;
             s.filePath = "/tmp/r.properties";
             s.authid = JavaAuthid::CurrentUser;
         },
         true,
         {"CREATE GLOBAL TEMPORARY TABLE " + table + " (LOB BLOB) ON COMMIT PRESERVE ROWS",
          "INSERT INTO " + table + " VALUES (:1)",
          "CREATE OR REPLACE JAVA RESOURCE  NAMED \"DEMO\".\"H\"  AUTHID CURRENT_USER  USING BLOB LOB FROM " +
              table + " ",
          "DROP TABLE " + table}},
        {"BFILE: the directory quoted, the file a literal",
         [](JavaDesignState &s) {
             s.kind = JavaKind::Source;
             s.origin = JavaOrigin::BFILE;
             s.directory = "JAVA_DIR";
             // The quote in the name has to be doubled inside the literal, giving 'it''s.java';
             // left single, it would end the string early.
             s.fileName = "it's.java";
         },
         false,
         {"CREATE OR REPLACE JAVA SOURCE  NAMED \"DEMO\".\"H\"  USING BFILE (\"JAVA_DIR\", 'it''s.java') "}},
        {"BFILE without a file name has no USING",
         [](JavaDesignState &s) {
             s.origin = JavaOrigin::BFILE;
             s.directory = "JAVA_DIR";
         },
         false,
         {"CREATE OR REPLACE JAVA SOURCE  NAMED \"DEMO\".\"H\" "}},
    };
    for (const auto &c : cases) {
        // Starts from a default state, not loadedSource(), so whatever a case leaves unset tests
        // the defaults.
        JavaDesignState s;
        c.set(s);
        EXPECT_EQ(JavaCreateSQLs(s, "DEMO", "H", (c.oldServer ? old : current).get()), c.statements)
            << c.name;
    }
}

TEST(JavaAlterSQLs, TheCompileComesFirstAndOnlySourcesAreAltered)
{
    const auto connection = PlainConnection(3, 110000);
    const QString a = "ALTER JAVA SOURCE \"DEMO\".\"H\"";
    const struct
    {
        const char *name;
        void (*change)(JavaDesignState &);
        // RESOLVER leads the statement and is followed by either AUTHID or COMPILE, not both.
        // Without a new resolver, resolve and AUTHID together become two statements.
        QStringList statements;
    } cases[] = {
        {"only the resolver: compiled with it, which is how the server takes a resolver",
         [](JavaDesignState &s) { s.resolverField = "((* PUBLIC))"; },
         {a + " RESOLVER ((* PUBLIC))  COMPILE "}},
        {"resolve with definer: two statements, the compile first",
         [](JavaDesignState &s) {
             s.resolve = true;
             s.authid = JavaAuthid::Definer;
         },
         {a + " COMPILE ", a + " AUTHID DEFINER"}},
        {"resolve alone", [](JavaDesignState &s) { s.resolve = true; }, {a + " COMPILE "}},
        {"current user without resolve",
         [](JavaDesignState &s) { s.authid = JavaAuthid::CurrentUser; },
         {a + " AUTHID CURRENT_USER "}},
        {"a new resolver with definer",
         [](JavaDesignState &s) {
             // AUTHID takes the place of COMPILE here, so the resolver change stays in a single
             // statement.
             s.resolverField = "((* PUBLIC))";
             s.authid = JavaAuthid::Definer;
         },
         {a + " RESOLVER ((* PUBLIC))  AUTHID DEFINER "}},
        {"a class has none",
         [](JavaDesignState &s) {
             // resolve is on, which would yield a COMPILE for a source; the empty list shows that
             // the kind is checked first.
             s.kind = JavaKind::Class;
             s.resolve = true;
         },
         {}},
    };
    for (const auto &c : cases) {
        JavaDesignState s = loadedSource();
        c.change(s);
        EXPECT_EQ(JavaAlterSQLs(s, "DEMO", "H", connection.get()), c.statements) << c.name;
    }
}

// A class file as a compiler writes it, up to the class's own name: the pool holds a long and a
// double (two entries each) before the class entry, as real ones do.
QByteArray classFile(const QByteArray &name)
{
    // Magic number, then minor version 0 and major version 0x34. All numbers in a class file are
    // big-endian.
    QByteArray b = QByteArray::fromHex("cafebabe00000034");
    b += QByteArray::fromHex("0008");                           // pool count: entries 1..7
    // A reader that counted the long and the double as one entry each would put the name at 3
    // instead of 5, and this_class would then point past the real entries.
    b += QByteArray::fromHex("05") + QByteArray(8, 1);          // 1-2 long
    b += QByteArray::fromHex("06") + QByteArray(8, 2);          // 3-4 double
    // The length takes two bytes with the high one fixed at 0, so the name must stay under 256
    // bytes.
    b += char(1) + QByteArray(1, 0) + char(name.size()) + name; // 5 UTF-8 name
    b += QByteArray::fromHex("070005");                         // 6 class -> 5
    b += QByteArray::fromHex("0c00050005");                     // 7 name and type
    // Access flags, this_class = 6, super_class = 0. The lookup goes from 6 to the class entry,
    // and from there to the name in entry 5.
    b += QByteArray::fromHex("0021") + QByteArray::fromHex("0006") + QByteArray::fromHex("0000");
    return b;
}

TEST(JavaClassFileName, TheClassNamesItselfInItsConstantPool)
{
    EXPECT_EQ(JavaClassFileName(classFile("com/example/Hello")), "com/example/Hello");
    EXPECT_EQ(JavaClassFileName(classFile("H")), "H");
    EXPECT_EQ(JavaClassFileName("not a class file"), "");
    QByteArray cut = classFile("com/example/Hello");
    // The last 11 bytes are the three closing fields (6) and entry 7 (5), so cutting 12 ends the
    // data inside entry 6. The reader must notice the end and return an empty name.
    cut.chop(12);
    EXPECT_EQ(JavaClassFileName(cut), "");
    QByteArray wrongEntry = classFile("H");
    // The third byte from the end is the low byte of this_class, just before the two bytes of
    // super_class. Any change to the tail of classFile() moves it.
    wrongEntry[wrongEntry.size() - 3] = 5; // this_class -> the UTF-8 entry, not a class entry
    EXPECT_EQ(JavaClassFileName(wrongEntry), "");
}

} // namespace
