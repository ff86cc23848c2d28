// The Oracle procedure or function without a server: where its name stands in a source, how an
// edited source compares with the routine as loaded, and the text that saves it.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "platform/StringEncoding.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Checks three text operations on Oracle routines that need a connection for its settings but no
// server: finding the name token, comparing two sources and building the save text. The holder
// supplies a schema HR and a connection whose encoding a test can choose, and its routines share
// the same name and type, so only the source text differs between two of them. Each test runs a
// table of cases through one operation. Compare and save texts depend on where the name stands, so
// the first test covers the ground of the other two.
struct RoutineHolder : PlainOracleSchema
{
    explicit RoutineHolder(uint64_t encoding = kStringEncodingUTF8) : PlainOracleSchema("HR", 112000)
    {
        connection->setEncoding(encoding);
    }
    // The name P1 and the type PROCEDURE are set whatever the source says. The save text still
    // follows the source: a text with FUNCTION f yields "HR".f, not P1.
    std::shared_ptr<TAdmStoredProc_oracle> routine(const QString &source) const
    {
        auto r = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(
            TAdmStoredProc::GetInstanceByContext(connection));
        r->setHolder(schema);
        r->setDb("HR");
        r->setName("P1");
        r->setProcedureType("PROCEDURE");
        r->setDefinition(source);
        return r;
    }
};

TEST(OracleRoutine, NameTokenIsTheFirstTokenAfterTheKeywordThatIsNoComment)
{
    // The following column is the token after the name and tells a bare name from a qualified one:
    // hr.p6 gives hr with a dot after it. A name that ends the text is found with an empty
    // following token.
    const struct
    {
        const char *name;
        QString source;
        bool found;
        const char *nameText, *following;
    } cases[] = {
        {"procedure", "CREATE OR REPLACE\nPROCEDURE p1 IS BEGIN NULL; END;", true, "p1", "IS"},
        {"keyword in any case", "create function F2 return number", true, "F2", "return"},
        {"block comment before the name", "CREATE FUNCTION /* the name */ f3 RETURN NUMBER", true, "f3",
         "RETURN"},
        {"line comment before the name", "CREATE PROCEDURE -- next line\n  p4\nIS", true, "p4", "IS"},
        {"the keyword inside a comment does not count", "CREATE /* PROCEDURE x */ PROCEDURE p5 AS", true,
         "p5", "AS"},
        {"qualified", "CREATE PROCEDURE hr.p6 AS", true, "hr", "."},
        {"quoted", "CREATE PROCEDURE \"My Proc\"(a NUMBER) AS", true, "\"My Proc\"", "("},
        {"not ASCII before the name", QString::fromUtf8("-- \xc3\xa9t\xc3\xa9 \xe2\x82\xac\nPROCEDURE p7 IS"),
         true, "p7", "IS"},
        {"name at the very end", "CREATE PROCEDURE p8", true, "p8", ""},
        {"no keyword", "CREATE\n", false, "", ""},
        {"keyword at the end", "CREATE PROCEDURE", false, "", ""},
    };
    // Read in the connection's encoding: a character may take several bytes or be replaced.
    for (const uint64_t encoding : {kStringEncodingUTF8, kStringEncodingISOLatin1}) {
        const RoutineHolder h(encoding);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in encoding " + std::to_string(encoding));
            const RoutineNameToken token = TAdmStoredProc_oracle::FindNameToken(c.source, h.connection.get());
            EXPECT_EQ(token.found, c.found);
            if (!c.found)
                continue;
            // Start and length count characters of the QString, not encoded bytes. In the case
            // with text that is not ASCII, nine characters and "PROCEDURE " precede p7, so start
            // must be 19; its UTF-8 bytes would give 23.
            EXPECT_EQ(c.source.mid(token.start, token.length), QString::fromUtf8(c.nameText));
            EXPECT_EQ(token.following, QString::fromUtf8(c.following));
        }
    }
}

TEST(OracleRoutine, EditedSourcesCompareByTheirPiecesAroundTheName)
{
    const RoutineHolder h;
    const QString loadedText = "CREATE OR REPLACE\nPROCEDURE p1 IS\nBEGIN NULL; END;";
    // A result of -1 means the sources count as equal, 13 that they differ. Spaces and tabs are
    // ignored just before the name and at both ends of the text, but a line end at the end, an
    // extra space inside the head, letter case and comments all count.
    const struct
    {
        const char *name;
        QString edited;
        int result;
    } cases[] = {
        {"the same text", loadedText, -1},
        {"more spaces before the name", "CREATE OR REPLACE\nPROCEDURE     p1 IS\nBEGIN NULL; END;", -1},
        {"a tab before the name", "CREATE OR REPLACE\nPROCEDURE\tp1 IS\nBEGIN NULL; END;", -1},
        {"spaces at both ends", "  CREATE OR REPLACE\nPROCEDURE p1 IS\nBEGIN NULL; END;\t ", -1},
        {"a line end at the end", loadedText + "\n", 13},
        {"letter case in the body", "CREATE OR REPLACE\nPROCEDURE p1 IS\nbegin NULL; END;", 13},
        {"letter case of the name", "CREATE OR REPLACE\nPROCEDURE P1 IS\nBEGIN NULL; END;", 13},
        {"a comment added", "CREATE OR REPLACE\nPROCEDURE p1 IS -- x\nBEGIN NULL; END;", 13},
        {"a space inside the head", "CREATE  OR REPLACE\nPROCEDURE p1 IS\nBEGIN NULL; END;", 13},
        {"no name token in the edit", "CREATE\n", 13},
    };
    const auto loaded = h.routine(loadedText);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh routine is built for each call, so the second comparison cannot profit from
        // anything the first one left behind.
        EXPECT_EQ(h.routine(c.edited)->compare(loaded.get(), h.connection.get()), c.result);
        EXPECT_EQ(h.routine(c.edited)->compare(loaded.get()), c.result) << "on the holder's connection";
    }
    // Two texts without a name token: both cut into empty pieces.
    EXPECT_EQ(h.routine("CREATE\n")->compare(h.routine("CREATE\nsomething else").get(), h.connection.get()),
              -1);
}

TEST(OracleRoutine, SaveTextPutsTheSchemaInPlaceOfABareName)
{
    const RoutineHolder h;
    const QString body = "CREATE OR REPLACE\nPROCEDURE p1 IS\nBEGIN NULL; END;";
    // The quoted schema goes in directly before the name token, and only if no dot follows it,
    // even after a space as in hr . p1. Without a name token the source comes back unchanged.
    const struct
    {
        const char *name;
        QString source;
        bool withLoaded, withSchema;
        QString expected;
    } cases[] = {
        {"new, no schema", body, false, false, body},
        {"new, with schema", body, false, true,
         "CREATE OR REPLACE\nPROCEDURE \"HR\".p1 IS\nBEGIN NULL; END;"},
        {"already qualified", "CREATE OR REPLACE\nPROCEDURE hr.p1 IS\nBEGIN NULL; END;", false, true,
         "CREATE OR REPLACE\nPROCEDURE hr.p1 IS\nBEGIN NULL; END;"},
        {"qualified with spaces around the dot", "CREATE PROCEDURE hr . p1 IS BEGIN NULL; END;", false, true,
         "CREATE PROCEDURE hr . p1 IS BEGIN NULL; END;"},
        {"no name", "CREATE\n", false, true, "CREATE\n"},
        {"not ASCII before the name",
         QString::fromUtf8("CREATE -- \xc3\xa9\xc3\xa9\nFUNCTION f RETURN NUMBER"), false, true,
         QString::fromUtf8("CREATE -- \xc3\xa9\xc3\xa9\nFUNCTION \"HR\".f RETURN NUMBER")},
        {"equal to the loaded", body, true, true, ""},
        {"changed from the loaded", "CREATE OR REPLACE\nPROCEDURE p1 IS\nBEGIN p2; END;", true, false,
         "CREATE OR REPLACE\nPROCEDURE p1 IS\nBEGIN p2; END;"},
    };
    const auto loaded = h.routine(body);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null loaded routine stands for a new one. With a loaded routine of equal source the
        // text is empty, as there is nothing to save.
        EXPECT_EQ(h.routine(c.source)->GetAddChangeSQL(c.withLoaded ? loaded.get() : nullptr, QString(),
                                                       h.connection.get(), c.withSchema),
                  c.expected);
    }
}

} // namespace
