#pragma once

// What the grammar tests of every dialect share: the tree dump, the case-row files, the shared corpora
// and their statements as the engine's splitter cuts them.

#include "Common/ConnType.h"

#include <antlr3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <locale.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KParser;

namespace korvane::test::grammar {

// A grammar's token names and which nodes the dump shows ranges of.
struct Vocabulary
{
    pANTLR3_UINT8 *names = nullptr;
    ANTLR3_UINT32 count = 0;
    ANTLR3_UINT32 scopeType = 0;                        // range nodes: their range always shows
    bool (*carriesRange)(ANTLR3_UINT32 type) = nullptr; // tokens whose range shows once set
};

// A text made of part written times times, for nesting far past the guard.
std::string repeated(const std::string &part, int times);

// An engine of the dialect at a server version.
std::unique_ptr<KParser> engineOf(ConnType dialect, int version);

// Name of a token type ("EOF" for the end of input, "?N" outside the table).
std::string typeName(const Vocabulary &vocabulary, ANTLR3_UINT32 type);
std::string tokenText(pANTLR3_COMMON_TOKEN token);

// Hands every token a lexer's source makes to take, in order, the end of input left out.
void forEachToken(pANTLR3_TOKEN_SOURCE source, const std::function<void(pANTLR3_COMMON_TOKEN)> &take);
// Every token a lexer's source makes, the end of input left out: "TYPE:text", "TYPE@99:text" on the
// hidden channel; blanks and control characters in texts written as \s \t \n \r \f; "-" for none.
std::string dumpTokens(const Vocabulary &vocabulary, pANTLR3_TOKEN_SOURCE source);

// The tree as nested "(NODE child ...)": NODE is TYPE for an imaginary node, TYPE:text for a token;
// range nodes and ranged tokens add [start..end] (end "open" while unset), a set flag "/flag"; a nil
// root lists its children. "-" for no tree.
std::string dumpTree(const Vocabulary &vocabulary, pANTLR3_BASE_TREE root);
// A rule called alone: its tree, then its first and last token and the token after it,
// "TREE | FIRST..LAST | next NEXT" with tokens as TYPE:text ("-" for none, NEXT "EOF" at the end).
std::string ruleRecordDump(const Vocabulary &vocabulary, pANTLR3_BASE_TREE tree, pANTLR3_COMMON_TOKEN first,
                           pANTLR3_COMMON_TOKEN last, pANTLR3_COMMON_TOKEN_STREAM tokens);
// The "NAME=number" lines of a tokens file (literal lines left out).
std::map<std::string, int> readTokensFile(const std::filesystem::path &file);
// Whether a tree holds a node of the type.
bool treeHolds(pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type);
// The types of every token of a token stream, hidden ones included.
std::vector<ANTLR3_UINT32> streamTypes(pANTLR3_COMMON_TOKEN_STREAM tokens);
// Whether any node is a runtime error node.
bool hasErrorNode(pANTLR3_BASE_TREE root);

// What breaks the sharing of marker tokens, "" when nothing: the imaginary nodes of the marker types share
// one token per type, which holds no range or flag (it would show on every node of the type), and every
// range node (the vocabulary's scope type) keeps a token of its own. One "TYPE: ..." line a fault.
std::string markerTokenFaults(const Vocabulary &vocabulary, pANTLR3_BASE_TREE root,
                              const std::set<ANTLR3_UINT32> &markerTypes);
// How many nodes keep a child list with no child in it.
size_t emptyChildLists(pANTLR3_BASE_TREE root);

// Rows of a case file: "### name", the text, a line "---", the expected dump (joined lines), and an
// optional line "errors: N" (none: 0).
struct CaseRow
{
    std::string name;
    std::string text;
    std::string expected;
    unsigned errors = 0; // a line "errors: N" after the dump
    std::string lines;   // the dump's lines as they stand, each ended by a line feed
};
std::vector<CaseRow> readCases(const std::string &file);
// The folder of a dialect's case files in the source tree (tests/data/sqlparser/<dialect>).
std::string casesFolder(const std::string &dialect);

// The shared corpora beside the checkout (KORVANE_CORPORA_DIR overrides).
std::filesystem::path corpora();
// The .sql files below a folder, in path order.
std::vector<std::filesystem::path> sqlFilesBelow(const std::filesystem::path &folder);
std::string readFile(const std::filesystem::path &file);
// Splits a text as the dialect's splitter does and hands each statement, with its number, to take.
void forEachStatement(ConnType dialect, const std::string &text,
                      const std::function<void(uint64_t, const std::string &)> &take);

// Every statement of the .sql files below each folder, split by the dialect's splitter: parse answers
// whether it parsed without a recognition error (where names the file and the statement for a failure
// message). Per folder: how many statements, and how many of them parsed so.
struct CorpusFolderCount
{
    std::string name; // the folder's parent and its own name, joined by "_"
    size_t statements = 0;
    size_t clean = 0;
};
struct CorpusCount
{
    size_t files = 0;
    size_t statements = 0;
    std::vector<CorpusFolderCount> folders;
};
CorpusCount parseCorpusStatements(
    ConnType dialect, const std::vector<std::filesystem::path> &folders,
    const std::function<bool(const std::string &statement, const std::string &where)> &parse);

// Runs work on a thread of its own with a stack of the given size (the editor's parse thread has 8 MiB).
bool runOnStack(size_t bytes, const std::function<void()> &work);

// A tr_TR.UTF-8 locale for the calling thread while it lives, built with localedef in the test's HOME
// (glibc's toupper then folds "i" to the dotted capital, not to "I"). made() is false when it could
// not be built or opened.
class TurkishThreadLocale
{
public:
    TurkishThreadLocale();
    ~TurkishThreadLocale();
    TurkishThreadLocale(const TurkishThreadLocale &) = delete;
    TurkishThreadLocale &operator=(const TurkishThreadLocale &) = delete;
    bool made() const { return turkish != nullptr; }

private:
    locale_t turkish = nullptr;
    locale_t previous = nullptr;
};

} // namespace korvane::test::grammar
