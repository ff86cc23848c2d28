/*
 * Feeds the Oracle lexer, parser and token names into the shared grammar test support, to which
 * most functions here simply forward. A text runs either through a lexer alone, for the token
 * dumps, or through an OracleParse, which makes both recognizers and leaves the tree in root. The
 * corpus helpers list and read scripts, blank their SQL*Plus lines and split them into statements.
 */
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include "Common/AntlrTextRange.h"
#include "Common/ConnType.h"
#include "SQLParser/Oracle/OracleGrammarSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SQLParser/Oracle/OracleLexer.h"
#include "SQLParser/Oracle/OracleParser.h"

namespace korvane::test::oracle {

namespace {

bool carriesRange(ANTLR3_UINT32 type)
{
    switch (type) {
    case SCOPE:
    case KEY_FROM:
    case KEY_ON:
    case KEY_USING:
    case KEY_CASE:
    case KEY_WHEN:
    case KEY_BEGIN:
    case KEY_DECLARE:
    case KEY_INSERT:
    case KEY_UPDATE:
    case KEY_DELETE:
        return true;
    default:
        return false;
    }
}

} // namespace

const grammar::Vocabulary &vocabulary()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const grammar::Vocabulary v{OracleParserTokenNames, 221, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::string lexDump(const std::string &text, KParser *engine)
{
    return grammar::withLexer(OracleLexerNew, text, engine, [](pANTLR3_TOKEN_SOURCE source) {
        std::string out;
        grammar::forEachToken(source, [&](pANTLR3_COMMON_TOKEN token) {
            // The blank goes in front of each token but the first, so the dump neither starts nor
            // ends with one.
            if (!out.empty())
                out += ' ';
            out += typeName(token->getType(token)) + ':' + grammar::tokenText(token);
        });
        return out;
    });
}

std::vector<LexedToken> lexTokens(const std::string &text, KParser *engine)
{
    // The stream reads the text in place, so token indexes are addresses; subtracting the address
    // of the first byte turns them into offsets.
    const auto base = reinterpret_cast<ANTLR3_MARKER>(text.data());
    return grammar::withLexer(OracleLexerNew, text, engine, [base](pANTLR3_TOKEN_SOURCE source) {
        std::vector<LexedToken> out;
        grammar::forEachToken(source, [&](pANTLR3_COMMON_TOKEN token) {
            // The stop index names the token's last byte, hence the added one: a three-byte token
            // at offset 4 stops at 6 and is stored as [4, 7).
            out.push_back({typeName(token->getType(token)), size_t(token->getStartIndex(token) - base),
                           size_t(token->getStopIndex(token) - base) + 1, token->getLine(token),
                           token->getCharPositionInLine(token)});
        });
        return out;
    });
}

OracleParse::OracleParse(const std::string &source, KParser *engine, bool parse)
    : GrammarRun(vocabulary(), source, engine, OracleLexerNew, OracleParserNew)
{
    auto *oracleParser = generatedParser<pOracleParser>();
    // With parse false no token has been consumed yet, which lets parseCreateType start its rule
    // at the beginning of the text.
    if (parse)
        root = oracleParser->statements(oracleParser).tree;
}

void OracleParse::parseCreateType()
{
    auto *oracleParser = generatedParser<pOracleParser>();
    root = oracleParser->create_type_statement(oracleParser).tree;
}

bool OracleParse::hasErrorNode() const
{
    return grammar::hasErrorNode(root);
}

std::vector<CaseRow> readCases(const std::string &file)
{
    return grammar::readCases(file);
}

std::string casesFolder()
{
    return grammar::casesFolder("oracle");
}

std::filesystem::path corpora()
{
    return grammar::corpora();
}

std::vector<std::filesystem::path> corpusScripts()
{
    std::vector<std::filesystem::path> files;
    for (const char *folder : {"sample-schemas", "sql-examples"}) {
        const std::vector<std::filesystem::path> below = grammar::sqlFilesBelow(corpora() / folder);
        files.insert(files.end(), below.begin(), below.end());
    }
    // Sorted over both folders together, so the order does not depend on how the file system lists
    // them.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::filesystem::path &file)
{
    return grammar::readFile(file);
}

void forEachStatement(const std::string &text, const std::function<void(uint64_t, const std::string &)> &take)
{
    grammar::forEachStatement(ConnTypeOracle, text, take);
}

std::string withoutSqlPlusLines(const std::string &text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        // The character is taken as unsigned because toupper is undefined for negative values,
        // which bytes above 127 can give.
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (word == "REM" || word == "REMARK" || word == "SET" || word == "PROMPT")
            line.assign(line.size(), ' ');
        // Blanked lines keep their length and newline, so offsets and line numbers still match the
        // input; a last line without a newline gains one.
        out += line + '\n';
    }
    return out;
}

} // namespace korvane::test::oracle
