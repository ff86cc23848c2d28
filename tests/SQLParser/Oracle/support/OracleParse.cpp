#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include "Common/AntlrTextRange.h"
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/ksplitter.h"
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

constexpr ANTLR3_UINT32 kSizeHint = 1025;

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

std::string tokenText(pANTLR3_COMMON_TOKEN token)
{
    pANTLR3_STRING text = token->getText(token);
    return text && text->chars ? std::string(reinterpret_cast<const char *>(text->chars), text->len) : "";
}

void dumpNode(pANTLR3_BASE_TREE node, std::ostringstream &out)
{
    const ANTLR3_UINT32 count = node->getChildCount(node);
    if (node->isNilNode(node)) {
        for (ANTLR3_UINT32 i = 0; i < count; ++i) {
            if (i)
                out << ' ';
            dumpNode(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)), out);
        }
        return;
    }
    pANTLR3_COMMON_TOKEN token = node->getToken(node);
    const ANTLR3_UINT32 type = node->getType(node);
    const std::string name = typeName(type);
    const std::string text = tokenText(token);
    if (count)
        out << '(';
    out << name;
    if (!text.empty() && text != name)
        out << ':' << text;
    if (carriesRange(type) && (type == SCOPE || token->user1 || token->user2)) {
        const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(token);
        out << '[' << r.start << "..";
        if (r.end == korvane::antlr::kOpenEnd)
            out << "open";
        else
            out << r.end;
        out << ']';
        if (korvane::antlr::storedFlag(token))
            out << '/' << korvane::antlr::storedFlag(token);
    }
    for (ANTLR3_UINT32 i = 0; i < count; ++i) {
        out << ' ';
        dumpNode(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)), out);
    }
    if (count)
        out << ')';
}

bool anyErrorNode(pANTLR3_BASE_TREE node)
{
    if (!node->isNilNode(node) && node->getType(node) == 0)
        return true;
    for (ANTLR3_UINT32 i = 0; i < node->getChildCount(node); ++i)
        if (anyErrorNode(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i))))
            return true;
    return false;
}

} // namespace

std::string typeName(ANTLR3_UINT32 type)
{
    if (type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF))
        return "EOF";
    if (type < 220)
        return reinterpret_cast<const char *>(OracleParserTokenNames[type]);
    return "?" + std::to_string(type);
}

std::string lexDump(const std::string &text, KParser *engine)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    pOracleLexer lexer = OracleLexerNew(input);
    lexer->pLexer->rec->state->userp = engine;
    pANTLR3_TOKEN_SOURCE source = lexer->pLexer->rec->state->tokSource;
    std::string out;
    for (pANTLR3_COMMON_TOKEN token = source->nextToken(source);
         token && token->getType(token) != static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
         token = source->nextToken(source)) {
        if (!out.empty())
            out += ' ';
        out += typeName(token->getType(token)) + ':' + tokenText(token);
    }
    lexer->free(lexer);
    input->close(input);
    return out;
}

std::vector<LexedToken> lexTokens(const std::string &text, KParser *engine)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    pOracleLexer lexer = OracleLexerNew(input);
    lexer->pLexer->rec->state->userp = engine;
    pANTLR3_TOKEN_SOURCE source = lexer->pLexer->rec->state->tokSource;
    const auto base = reinterpret_cast<ANTLR3_MARKER>(text.data());
    std::vector<LexedToken> out;
    for (pANTLR3_COMMON_TOKEN token = source->nextToken(source);
         token && token->getType(token) != static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
         token = source->nextToken(source))
        out.push_back({typeName(token->getType(token)), size_t(token->getStartIndex(token) - base),
                       size_t(token->getStopIndex(token) - base) + 1});
    lexer->free(lexer);
    input->close(input);
    return out;
}

OracleParse::OracleParse(const std::string &source, KParser *engine, bool parse) : text(source)
{
    input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    auto *oracleLexer = OracleLexerNew(input);
    lexer = oracleLexer;
    oracleLexer->pLexer->rec->state->userp = engine;
    tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, oracleLexer->pLexer->rec->state->tokSource);
    auto *oracleParser = OracleParserNew(tokens);
    parser = oracleParser;
    oracleParser->pParser->rec->state->userp = engine;
    if (parse)
        root = oracleParser->statements(oracleParser).tree;
}

pANTLR3_PARSER OracleParse::runtimeParser() const
{
    return static_cast<pOracleParser>(parser)->pParser;
}

OracleParse::~OracleParse()
{
    auto *oracleParser = static_cast<pOracleParser>(parser);
    oracleParser->free(oracleParser);
    tokens->free(tokens);
    auto *oracleLexer = static_cast<pOracleLexer>(lexer);
    oracleLexer->free(oracleLexer);
    input->close(input);
}

unsigned OracleParse::errors() const
{
    return static_cast<pOracleParser>(parser)->pParser->rec->state->errorCount;
}

std::string OracleParse::dump() const
{
    if (!root)
        return "-";
    std::ostringstream out;
    dumpNode(root, out);
    return out.str();
}

bool OracleParse::hasErrorNode() const
{
    return root && anyErrorNode(root);
}

std::vector<CaseRow> readCases(const std::string &file)
{
    std::ifstream in(file);
    std::vector<CaseRow> rows;
    std::string line;
    enum { None, Text, Dump } part = None;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) {
            rows.push_back({line.substr(4), "", "", 0, ""});
            part = Text;
        } else if (line == "---" && part == Text) {
            part = Dump;
        } else if (part == Text) {
            rows.back().text += (rows.back().text.empty() ? "" : "\n") + line;
        } else if (part == Dump && line.rfind("errors: ", 0) == 0) {
            rows.back().errors = static_cast<unsigned>(std::stoul(line.substr(8)));
        } else if (part == Dump && !line.empty()) {
            rows.back().expected += (rows.back().expected.empty() ? "" : " ") + line;
            rows.back().lines += line + "\n";
        }
    }
    return rows;
}

std::string casesFolder()
{
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/data/sqlparser/oracle";
}

std::filesystem::path corpora()
{
    if (const char *folder = std::getenv("KORVANE_CORPORA_DIR"))
        return folder;
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / ".." / "shared" / "corpora";
}

std::vector<std::filesystem::path> corpusScripts()
{
    std::vector<std::filesystem::path> files;
    for (const char *folder : {"sample-schemas", "sql-examples"})
        for (const auto &e : std::filesystem::recursive_directory_iterator(corpora() / folder))
            if (e.is_regular_file() && e.path().extension() == ".sql")
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void forEachStatement(const std::string &text, const std::function<void(uint64_t, const std::string &)> &take)
{
    KSplitter *splitter = ksplitter_create(ConnTypeOracle);
    ksplitter_split_statements(splitter, text.data(), text.size());
    const uint64_t count = ksplitter_number_of_statements(splitter);
    for (uint64_t i = 0; i < count; ++i) {
        const SplitStatementRange *r = ksplitter_statement_at(splitter, i);
        if (r->end + 1 > r->start)
            take(i, text.substr(r->start, r->end + 1 - r->start));
    }
    ksplitter_free(splitter);
}

std::string withoutSqlPlusLines(const std::string &text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (word == "REM" || word == "REMARK" || word == "SET" || word == "PROMPT")
            line.assign(line.size(), ' ');
        out += line + '\n';
    }
    return out;
}

} // namespace korvane::test::oracle
