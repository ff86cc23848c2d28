/*
 * Turns tokens and trees into compact strings that tests compare with expected dumps, checks how
 * tree nodes share tokens, and reads case files and SQL corpora. The dumps name types through a
 * Vocabulary given by the caller, so one set of code serves every dialect. For a corpus,
 * parseCorpusStatements lists the files of each folder, reads each one whole, has the splitter cut
 * it and passes every non-empty statement to the caller's callback. Two further helpers change the
 * conditions a test runs under: the stack size of a thread, and the locale of the calling thread.
 */
#include "tests/SQLParser/support/GrammarParse.h"

#include "Common/AntlrTextRange.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "SQLParser/KParser.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The Clang test sits in
// a nested #if because a preprocessor without __has_feature could not parse the call.
#define KORVANE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_LEAK_CHECKED 1
#endif
#endif
#ifdef KORVANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace korvane::test::grammar {

namespace {

// dumpTokens puts a blank between tokens, so blanks inside a token's text are spelled out to keep
// the borders visible: the text "a b" becomes "a\sb".
std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case ' ':
            out += "\\s";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes one node and recurses into its children, so the call depth follows the depth of the tree.
// A node with children is put in parentheses, a leaf stands bare: "(A B C)".
void dumpNode(const Vocabulary &vocabulary, pANTLR3_BASE_TREE node, std::ostringstream &out)
{
    const ANTLR3_UINT32 count = node->getChildCount(node);
    // A nil node has no token, so it is handled before anything below reads one. Its children are
    // written side by side without parentheses.
    if (node->isNilNode(node)) {
        for (ANTLR3_UINT32 i = 0; i < count; ++i) {
            if (i)
                out << ' ';
            dumpNode(vocabulary, static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)), out);
        }
        return;
    }
    pANTLR3_COMMON_TOKEN token = node->getToken(node);
    const ANTLR3_UINT32 type = node->getType(node);
    const std::string name = typeName(vocabulary, type);
    const std::string text = tokenText(token);
    if (count)
        out << '(';
    out << name;
    // An imaginary node usually has its type name as text; leaving out an equal text prints "NAME"
    // and not "NAME:NAME".
    if (!text.empty() && text != name)
        out << ':' << text;
    // Scope nodes show their range even while it is unset. Other types need a yes from
    // carriesRange, which may be null, and a nonzero user1 or user2.
    const bool ranged =
        type == vocabulary.scopeType ||
        (vocabulary.carriesRange && vocabulary.carriesRange(type) && (token->user1 || token->user2));
    if (ranged) {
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
        dumpNode(vocabulary, static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)), out);
    }
    if (count)
        out << ')';
}

} // namespace

std::string repeated(const std::string &part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

std::unique_ptr<KParser> engineOf(ConnType dialect, int version)
{
    std::unique_ptr<KParser> engine(KParser::NewParser(dialect));
    engine->setVersion(version);
    return engine;
}

std::string typeName(const Vocabulary &vocabulary, ANTLR3_UINT32 type)
{
    // The end-of-input type lies far outside the name table, so without this test it would print
    // as "?" and a huge number.
    if (type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF))
        return "EOF";
    if (type < vocabulary.count)
        return reinterpret_cast<const char *>(vocabulary.names[type]);
    return "?" + std::to_string(type);
}

std::string tokenText(pANTLR3_COMMON_TOKEN token)
{
    pANTLR3_STRING text = token->getText(token);
    // Copies by length, so a zero byte inside the text does not cut it short. A missing string or
    // buffer gives "".
    return text && text->chars ? std::string(reinterpret_cast<const char *>(text->chars), text->len) : "";
}

bool treeHolds(pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type)
{
    if (!tree)
        return false;
    if (!tree->isNilNode(tree) && tree->getType(tree) == type)
        return true;
    // Depth first, ending at the first match; a nil node is never a match itself, but its children
    // are searched.
    for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i)
        if (treeHolds(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), type))
            return true;
    return false;
}

std::vector<ANTLR3_UINT32> streamTypes(pANTLR3_COMMON_TOKEN_STREAM tokens)
{
    std::vector<ANTLR3_UINT32> types;
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    // Walks the stream's buffer directly, since look-ahead would skip the tokens that are off the
    // parser's channel.
    for (ANTLR3_UINT32 i = 0; all && i < all->count; ++i) {
        auto *token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        types.push_back(token->getType(token));
    }
    return types;
}

void forEachToken(pANTLR3_TOKEN_SOURCE source, const std::function<void(pANTLR3_COMMON_TOKEN)> &take)
{
    // This uses up the source: after the loop it stands at the end of input, so a second walk
    // needs a new lexer or a reset.
    for (pANTLR3_COMMON_TOKEN token = source->nextToken(source);
         token && token->getType(token) != static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
         token = source->nextToken(source))
        take(token);
}

std::string dumpTokens(const Vocabulary &vocabulary, pANTLR3_TOKEN_SOURCE source)
{
    std::string out;
    forEachToken(source, [&](pANTLR3_COMMON_TOKEN token) {
        if (!out.empty())
            out += ' ';
        out += typeName(vocabulary, token->getType(token));
        // Channel 0 is the default one and gets no suffix. A blank of type WS on channel 99 is
        // written "WS@99:\s".
        if (token->getChannel(token) != 0)
            out += '@' + std::to_string(token->getChannel(token));
        out += ':' + escaped(tokenText(token));
    });
    return out.empty() ? "-" : out;
}

std::string dumpTree(const Vocabulary &vocabulary, pANTLR3_BASE_TREE root)
{
    // A null tree gives "-", while a nil root without children gives an empty string, so the two
    // stay distinct.
    if (!root)
        return "-";
    std::ostringstream out;
    dumpNode(vocabulary, root, out);
    return out.str();
}

bool hasErrorNode(pANTLR3_BASE_TREE node)
{
    if (!node)
        return false;
    // Error nodes have type 0, but a nil node answers 0 as well; without the nil test every nil
    // root would count as an error.
    if (!node->isNilNode(node) && node->getType(node) == 0)
        return true;
    for (ANTLR3_UINT32 i = 0; i < node->getChildCount(node); ++i)
        if (hasErrorNode(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i))))
            return true;
    return false;
}

namespace {

// Every node of a tree, parents before their children.
void forEachNode(pANTLR3_BASE_TREE root, const std::function<void(pANTLR3_BASE_TREE)> &visit)
{
    // Pending nodes are kept in a vector instead of on the call stack, so very deep trees can be
    // walked. Children are pushed last to first so that the first is popped first; null nodes are
    // skipped.
    std::vector<pANTLR3_BASE_TREE> pending{root};
    while (!pending.empty()) {
        pANTLR3_BASE_TREE node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        visit(node);
        for (ANTLR3_UINT32 i = node->getChildCount(node); i > 0; --i)
            pending.push_back(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i - 1)));
    }
}

} // namespace

std::string markerTokenFaults(const Vocabulary &vocabulary, pANTLR3_BASE_TREE root,
                              const std::set<ANTLR3_UINT32> &markerTypes)
{
    // The sets hold distinct tokens while the counters count nodes, and comparing the two shows
    // sharing. Marker types are tested first, so a scope type listed among them would be judged as
    // a marker.
    std::map<ANTLR3_UINT32, std::set<pANTLR3_COMMON_TOKEN>> markerTokens;
    std::map<ANTLR3_UINT32, size_t> withRange;
    std::set<pANTLR3_COMMON_TOKEN> rangeTokens;
    size_t rangeNodes = 0;
    forEachNode(root, [&](pANTLR3_BASE_TREE node) {
        pANTLR3_COMMON_TOKEN token = node->getToken(node);
        const ANTLR3_UINT32 type = node->getType(node);
        if (token && markerTypes.count(type) != 0) {
            markerTokens[type].insert(token);
            if ((token->user1 | token->user2 | token->user3) != 0)
                ++withRange[type];
        } else if (token && type == vocabulary.scopeType) {
            rangeTokens.insert(token);
            ++rangeNodes;
        }
    });
    std::string faults;
    // Only types found in the tree have an entry, so a marker type that does not occur is no
    // fault.
    for (const auto &[type, tokens] : markerTokens)
        if (tokens.size() != 1)
            faults += typeName(vocabulary, type) + ": " + std::to_string(tokens.size()) + " tokens\n";
    for (const auto &[type, nodes] : withRange)
        faults += typeName(vocabulary, type) + ": " + std::to_string(nodes) + " nodes with a range or flag\n";
    // Two range nodes on one token add two to the node count but one to the set: three nodes over
    // two tokens report "3 nodes, 2 tokens".
    if (rangeTokens.size() != rangeNodes)
        faults += typeName(vocabulary, vocabulary.scopeType) + ": " + std::to_string(rangeNodes) +
                  " nodes, " + std::to_string(rangeTokens.size()) + " tokens\n";
    return faults;
}

size_t emptyChildLists(pANTLR3_BASE_TREE root)
{
    size_t empty = 0;
    forEachNode(root, [&](pANTLR3_BASE_TREE node) {
        // A child count of 0 also holds for a node that never had a list, so the list pointer is
        // tested too.
        if (node->children && node->getChildCount(node) == 0)
            ++empty;
    });
    return empty;
}

std::string ruleRecordDump(const Vocabulary &vocabulary, pANTLR3_BASE_TREE tree, pANTLR3_COMMON_TOKEN first,
                           pANTLR3_COMMON_TOKEN last, pANTLR3_COMMON_TOKEN_STREAM tokens)
{
    auto token = [&](pANTLR3_COMMON_TOKEN t) {
        return t ? typeName(vocabulary, t->getType(t)) + ":" + tokenText(t) : std::string("-");
    };
    // Looks one token ahead without consuming it, so the parser's position stays as the rule left
    // it. Call this before any other rule moves the stream.
    pANTLR3_COMMON_TOKEN next = tokens->tstream->_LT(tokens->tstream, 1);
    const bool atEnd = !next || next->getType(next) == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    return dumpTree(vocabulary, tree) + " | " + token(first) + ".." + token(last) + " | next " +
           (atEnd ? std::string("EOF") : token(next));
}

std::map<std::string, int> readTokensFile(const std::filesystem::path &file)
{
    std::map<std::string, int> numbers;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Literal lines start with a quote and may hold "=" themselves, so they are skipped.
        // "NAME=12" stores 12 under NAME; a value that does not start with a number makes stoi
        // throw.
        const size_t eq = line.rfind('=');
        if (line.empty() || line[0] == '\'' || eq == std::string::npos)
            continue;
        numbers[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    }
    return numbers;
}

std::vector<CaseRow> readCases(const std::string &file)
{
    std::ifstream in(file);
    std::vector<CaseRow> rows;
    std::string line;
    // The part being read decides what a line means. Lines before the first "### " are ignored, so
    // rows.back() is never called on an empty list.
    enum { None, Text, Dump } part = None;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) {
            rows.push_back({line.substr(4), "", "", 0, ""});
            part = Text;
        } else if (line == "---" && part == Text) {
            part = Dump;
        } else if (part == Text) {
            // Lines are joined with a line feed between them and none at the end. Blank lines
            // ahead of the first text vanish, because text is still empty then; later ones are
            // kept.
            rows.back().text += (rows.back().text.empty() ? "" : "\n") + line;
        } else if (part == Dump && line.rfind("errors: ", 0) == 0) {
            // Tested ahead of the general dump line, or the error count would become part of the
            // expected dump.
            rows.back().errors = static_cast<unsigned>(std::stoul(line.substr(8)));
        } else if (part == Dump && !line.empty()) {
            // expected joins the lines with a blank, to match the one-line dumps; indentation is
            // not stripped.
            rows.back().expected += (rows.back().expected.empty() ? "" : " ") + line;
            rows.back().lines += line + "\n";
        }
    }
    return rows;
}

std::string casesFolder(const std::string &dialect)
{
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/data/sqlparser/" + dialect;
}

std::filesystem::path corpora()
{
    // The override is used as it stands; otherwise the path starts from the source directory, or
    // from the working directory if that is unset too.
    if (const char *folder = std::getenv("KORVANE_CORPORA_DIR"))
        return folder;
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / ".." / "shared" / "corpora";
}

std::vector<std::filesystem::path> sqlFilesBelow(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".sql")
            files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes runs visit files, and report failures,
    // in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::filesystem::path &file)
{
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened reads
    // as "".
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void forEachStatement(ConnType dialect, const std::string &text,
                      const std::function<void(uint64_t, const std::string &)> &take)
{
    KSplitter *splitter = ksplitter_create(dialect);
    ksplitter_split_statements(splitter, text.data(), text.size());
    const uint64_t count = ksplitter_number_of_statements(splitter);
    for (uint64_t i = 0; i < count; ++i) {
        const SplitStatementRange *r = ksplitter_statement_at(splitter, i);
        // The range's end is inclusive: start 5 and end 9 give 5 bytes. Empty ranges are skipped,
        // which also keeps the unsigned length from wrapping, and the numbers passed on then have
        // gaps.
        if (r->end + 1 > r->start)
            take(i, text.substr(r->start, r->end + 1 - r->start));
    }
    ksplitter_free(splitter);
}

CorpusCount parseCorpusStatements(
    ConnType dialect, const std::vector<std::filesystem::path> &folders,
    const std::function<bool(const std::string &statement, const std::string &where)> &parse)
{
    CorpusCount count;
    for (const std::filesystem::path &folder : folders) {
        // A folder "x/mysql/queries" is counted under the name "mysql_queries".
        CorpusFolderCount counted{folder.parent_path().filename().string() + "_" +
                                  folder.filename().string()};
        for (const std::filesystem::path &file : sqlFilesBelow(folder)) {
            ++count.files;
            forEachStatement(dialect, readFile(file), [&](uint64_t i, const std::string &statement) {
                const std::string where =
                    file.string() + " statement " + std::to_string(i) + ": " + statement.substr(0, 200);
                // The bool adds 1 for a clean parse and 0 otherwise.
                counted.clean += parse(statement, where);
                ++counted.statements;
            });
        }
        // Totals are taken once all files of the folder are done; a folder without .sql files
        // still gets an entry with zero counts.
        count.statements += counted.statements;
        count.folders.push_back(counted);
    }
    return count;
}

bool runOnStack(size_t bytes, const std::function<void()> &work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    // A frame larger than the default guard page could step over it into other memory.
    pthread_attr_setguardsize(&attributes, 64u << 10);
    pthread_t thread;
    // pthread_create takes a plain function pointer, so the lambda captures nothing and receives
    // work through its argument.
    auto run = [](void *f) -> void * {
        (*static_cast<const std::function<void()> *>(f))();
        return nullptr;
    };
    const bool created =
        pthread_create(&thread, &attributes, run, const_cast<std::function<void()> *>(&work)) == 0;
    // Joining before returning keeps the referenced work alive while the thread uses it. When no
    // thread was created, work has not run and the result is false.
    if (created)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return created;
}

TurkishThreadLocale::TurkishThreadLocale()
{
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") / "locales";
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i tr_TR -f UTF-8 " + (folder / "tr_TR.UTF-8").string() + " >/dev/null 2>&1";
    // Without a built locale, turkish stays null: made() answers false and the destructor has
    // nothing to undo.
    if (std::system(command.c_str()) != 0)
        return;
    // glibc looks for locales in LOCPATH. The variable belongs to the whole process, so it is set
    // only around the newlocale call.
    setenv("LOCPATH", folder.c_str(), 1);
    {
#ifdef KORVANE_LEAK_CHECKED
        // glibc keeps the search path of a LOCPATH lookup for the life of the process.
        __lsan::ScopedDisabler keptByGlibc;
#endif
        turkish = newlocale(LC_ALL_MASK, "tr_TR.UTF-8", static_cast<locale_t>(0));
    }
    unsetenv("LOCPATH");
    // uselocale switches the calling thread alone and returns its former locale, so the object
    // must be destroyed on the thread that made it.
    if (turkish)
        previous = uselocale(turkish);
}

TurkishThreadLocale::~TurkishThreadLocale()
{
    if (!turkish)
        return;
    // The thread has to leave the locale before it is freed, as a locale still in use must not be
    // released.
    uselocale(previous);
    freelocale(turkish);
}

} // namespace korvane::test::grammar
