// Oracle scripts holding alternative-quote strings (q'[...]') split where the server splits them, through
// the cheap path and through the cutter alone.
#include "tests/SQLSplitter/CheapPathCheck.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kOracleDialect = 3;

std::vector<std::string> altQuoteStatements(KSplitter &s, const std::string &text)
{
    std::vector<std::string> out;
    for (const auto &[start, end] : splittest::split(s, text))
        out.push_back(text.substr(start, end - start + 1));
    return out;
}

// The script around a case's text, and the statements it must give: the two around the text when its
// strings close, else one to the end of the script.
struct AltQuoteScript
{
    const char *form;
    std::string head, tail, rest;
};

const AltQuoteScript kForms[] = {
    {"plain statement", "SELECT ", " FROM dual", ";\nSELECT 2 FROM dual;\n"},
    {"block", "BEGIN\n  x := ", ";\nEND;\n", "/\nSELECT 2 FROM dual;\n"},
};

TEST(OracleAltQuoteSplit, StringsEndWhereTheServerEndsThem)
{
    for (const altquote::Case &c : altquote::cases()) {
        for (const AltQuoteScript &form : kForms) {
            const std::string text = form.head + c.text + form.tail + form.rest;
            std::vector<std::string> expected = {text};
            if (c.strings.back().closed)
                expected = {form.head + c.text + form.tail, "\nSELECT 2 FROM dual", "\n"};
            for (bool cheapPath : {true, false}) {
                std::unique_ptr<KSplitter> splitter = splittest::make(kOracleDialect, cheapPath);
                EXPECT_EQ(altQuoteStatements(*splitter, text), expected)
                    << c.name << ", " << form.form << (cheapPath ? "" : ", cutter alone");
            }
            splittest::expectSameCuts(kOracleDialect, text, c.name);
        }
    }
}

TEST(OracleAltQuoteSplit, ThreeUnitsEndedBySlashesGiveThreeStatements)
{
    // The middle unit's strings: quotes that pair up under a plain string's rule too, and an odd number
    // of them, which that rule would leave open over every later "/" line.
    const char *const middles[] = {
        "  RETURN q'[ o.owner = ']'||f(x)||q'[' ]';\n",
        "  RETURN q'{it's}';\n",
    };
    for (const char *middle : middles) {
        const std::string units[] = {
            "CREATE OR REPLACE PROCEDURE p1 IS\nBEGIN\n  NULL;\nEND;\n",
            std::string("CREATE OR REPLACE FUNCTION f2(x NUMBER) RETURN VARCHAR2 IS\nBEGIN\n") + middle +
                "END;\n",
            "CREATE OR REPLACE PACKAGE p3 IS\n  c CONSTANT VARCHAR2(3) := 'it''s';\nEND;\n",
        };
        const std::string script = units[0] + "/\n" + units[1] + "/\n" + units[2] + "/\n";
        for (bool cheapPath : {true, false}) {
            std::unique_ptr<KSplitter> splitter = splittest::make(kOracleDialect, cheapPath);
            EXPECT_EQ(altQuoteStatements(*splitter, script),
                      (std::vector<std::string>{units[0], "\n" + units[1], "\n" + units[2], "\n"}))
                << middle << (cheapPath ? "" : "cutter alone");
        }
        splittest::expectSameCuts(kOracleDialect, script, middle);
    }
}

} // namespace
