#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"
#include "SQLSplitter/OracleClientCommands.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cctype>

namespace {

// Lexer id → server type (the lexer table of the editor).
struct LexerEntry
{
    int lexer;
    int serverType;
};
constexpr LexerEntry kLexers[] = {
    {128, kServerTypeMySQL},  {129, kServerTypeSQLServer},  {130, kServerTypeMariaDB},
    {131, kServerTypeSQLite}, {132, kServerTypePostgreSQL}, {133, kServerTypeOracle},
};

constexpr int kFoldBase = 0x400;    // SC_FOLDLEVELBASE
constexpr int kFoldHeader = 0x2000; // SC_FOLDLEVELHEADERFLAG

// Line state: the open construct in bits 0-3, the closer of an open alternative quote in bits 4-11, the
// block depth in bits 12-16, bits 17-18 the Oracle statement's kind (StatementKind), bit 19 a text that
// only the terminator line ends (a Java source's heading, or with bit 27 clear its text or a query's WITH
// FUNCTION and what follows), the fold depth in bits 20-25, then the Oracle declaration state: bit 26 the
// innermost block is in its declarations (DECLARE or a routine's IS/AS, no BEGIN yet), bit 27 a routine's
// heading awaits its IS or AS, bits 28-31 which of block depths 1 to 4 a routine's IS/AS opened.
constexpr int kDepthLimit = 0x1f;
constexpr int kFoldLimit = 0x3f;
constexpr int kRoutineDepths = 4;

// What the Oracle statement's first word made of it. BEGIN is no reserved word of the SQL: in a plain
// statement (a query, DML, most DDL) a word begin is a column, an alias or a table, never a block; only a
// statement that starts a block or creates a stored unit holds blocks.
enum class StatementKind : uint32_t {
    NotStarted,
    Plain,
    Create, // CREATE and its modifiers, the kind of object not named yet
    Unit
};

struct BlockState
{
    int depth = 0;
    int fold = 0;
    bool declarations = false;
    bool routineHeading = false;
    bool toTerminator = false;
    StatementKind statement = StatementKind::NotStarted;
    uint32_t routines = 0;

    bool inTextToTerminator() const { return toTerminator && !routineHeading; }
    // A terminator line of the command-line client ends whatever unit is open.
    void endUnit() { *this = BlockState(); }

    void open(bool withDeclarations, bool routine)
    {
        ++depth;
        ++fold;
        declarations = withDeclarations;
        if (depth <= kRoutineDepths) {
            const uint32_t bit = 1u << (depth - 1);
            routines = routine ? routines | bit : routines & ~bit;
        }
    }
    // A routine's END goes back to the declarations it was declared in.
    void close()
    {
        const bool routine = depth <= kRoutineDepths && (routines & (1u << (depth - 1)));
        --depth;
        fold = std::max(0, fold - 1);
        declarations = routine && depth > 0;
    }
};

int packState(const editorsql::ScanState &state, const BlockState &block)
{
    const uint32_t packed = uint32_t(state.open) | uint32_t(state.closer) << 4 |
                            uint32_t(std::min(block.depth, kDepthLimit)) << 12 |
                            uint32_t(block.statement) << 17 | uint32_t(block.toTerminator) << 19 |
                            uint32_t(std::min(block.fold, kFoldLimit)) << 20 |
                            uint32_t(block.declarations) << 26 | uint32_t(block.routineHeading) << 27 |
                            (block.routines & 0xf) << 28;
    return static_cast<int>(packed);
}

editorsql::ScanState unpackScanState(int packed)
{
    const auto bits = static_cast<uint32_t>(packed);
    return {static_cast<editorsql::State>(bits & 0xf), static_cast<unsigned char>((bits >> 4) & 0xff)};
}

BlockState unpackBlockState(int packed)
{
    const auto bits = static_cast<uint32_t>(packed);
    BlockState block;
    block.depth = static_cast<int>((bits >> 12) & kDepthLimit);
    block.statement = static_cast<StatementKind>((bits >> 17) & 3);
    block.toTerminator = (bits >> 19) & 1;
    block.fold = static_cast<int>((bits >> 20) & kFoldLimit);
    block.declarations = (bits >> 26) & 1;
    block.routineHeading = (bits >> 27) & 1;
    block.routines = (bits >> 28) & 0xf;
    return block;
}

// The word is the lower-case word, letters compared without case.
bool SameWord(std::string_view word, std::string_view lower)
{
    if (word.size() != lower.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) != lower[i])
            return false;
    }
    return true;
}

// The words that open or close blocks, told apart by length first: every word of a long text passes here.
// Some count only after the word before them: TYPE BODY, COMPOUND TRIGGER, JAVA SOURCE, SELF AS.
enum class BlockWord {
    None,
    Declare,
    Routine,
    IsOrAs,
    Begin,
    Case,
    IfOrLoop,
    End,
    Type,
    Body,
    Compound,
    Trigger,
    Java,
    Source,
    Self,
    With
};
struct BlockWordEntry
{
    std::string_view word;
    BlockWord kind;
};
constexpr BlockWordEntry kBlockWords[] = {
    {"is", BlockWord::IsOrAs},        {"as", BlockWord::IsOrAs},         {"if", BlockWord::IfOrLoop},
    {"end", BlockWord::End},          {"case", BlockWord::Case},         {"loop", BlockWord::IfOrLoop},
    {"begin", BlockWord::Begin},      {"declare", BlockWord::Declare},   {"package", BlockWord::Routine},
    {"function", BlockWord::Routine}, {"procedure", BlockWord::Routine}, {"type", BlockWord::Type},
    {"body", BlockWord::Body},        {"compound", BlockWord::Compound}, {"trigger", BlockWord::Trigger},
    {"java", BlockWord::Java},        {"source", BlockWord::Source},     {"self", BlockWord::Self},
    {"with", BlockWord::With},
};

BlockWord BlockWordOf(std::string_view word)
{
    if (word.size() < 2 || word.size() > 9)
        return BlockWord::None;
    for (const BlockWordEntry &e : kBlockWords)
        if (e.word.size() == word.size() && SameWord(word, e.word))
            return e.kind;
    return BlockWord::None;
}

// The timing points of a compound trigger, each a section of its own up to END and the same words.
constexpr std::pair<std::string_view, std::string_view> kTimingPoints[] = {
    {"before", "statement"}, {"after", "statement"}, {"each", "row"}};

bool EndsTimingPoint(std::string_view beforeLast, std::string_view last)
{
    return std::any_of(std::begin(kTimingPoints), std::end(kTimingPoints), [&](const auto &point) {
        return SameWord(beforeLast, point.first) && SameWord(last, point.second);
    });
}

// The letters, digits and "_$#" at the text's start.
std::string_view FirstWord(std::string_view text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](char c) {
        return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    });
    return text.substr(0, static_cast<size_t>(end - text.begin()));
}

// The SQL words a column follows and a block's BEGIN or END never does.
bool WhereAColumnStands(std::string_view previousWord)
{
    static constexpr std::string_view kWords[] = {"select", "set", "where",  "and", "or",     "by",
                                                  "add",    "of",  "modify", "not", "having", "distinct"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view w) { return SameWord(previousWord, w); });
}

// The statement's kind after its next word: an anonymous block and a stored unit created hold blocks,
// the rest is plain.
StatementKind KindAfter(StatementKind kind, BlockWord blockWord, std::string_view word)
{
    static constexpr std::string_view kCreateModifiers[] = {
        "or",      "replace", "editionable", "noneditionable", "and",
        "compile", "resolve", "noforce",     "force",          "public"};
    const auto modifier = [&] {
        return std::any_of(std::begin(kCreateModifiers), std::end(kCreateModifiers),
                           [&](std::string_view m) { return SameWord(word, m); });
    };
    switch (kind) {
    case StatementKind::NotStarted:
        if (blockWord == BlockWord::Begin || blockWord == BlockWord::Declare)
            return StatementKind::Unit;
        return SameWord(word, "create") ? StatementKind::Create : StatementKind::Plain;
    case StatementKind::Create:
        if (blockWord == BlockWord::Routine || blockWord == BlockWord::Type ||
            blockWord == BlockWord::Trigger || blockWord == BlockWord::Java)
            return StatementKind::Unit;
        return modifier() ? StatementKind::Create : StatementKind::Plain;
    default:
        return kind;
    }
}

// The token is the second ">" of a PL/SQL label's ">>".
bool EndsLabel(std::string_view line, const editorsql::Token &t)
{
    return t.end - t.begin == 1 && line[t.begin] == '>' && t.begin > 0 && line[t.begin - 1] == '>';
}

// Nothing but blanks before the token on its line.
bool FirstOnLine(std::string_view line, const editorsql::Token &t)
{
    return std::all_of(line.begin(), line.begin() + t.begin, [](char c) { return c == ' ' || c == '\t'; });
}

// Nothing but blanks beside the token on its line.
bool AloneOnLine(std::string_view line, const editorsql::Token &t)
{
    return FirstOnLine(line, t) && std::all_of(line.begin() + t.end, line.end(), [](char c) {
               return c == ' ' || c == '\t' || c == '\r' || c == '\n';
           });
}

} // namespace

KorvaneSQLLexer::KorvaneSQLLexer(QObject *parent) : QsciLexerCustom(parent)
{
    setLexerId(133);
}

int KorvaneSQLLexer::serverTypeOfLexer(int id)
{
    for (const LexerEntry &e : kLexers)
        if (e.lexer == id)
            return e.serverType;
    return 0;
}

void KorvaneSQLLexer::setLexerId(int id)
{
    m_lexerId = id;
    m_dialect = editorsql::DialectOfServerType(serverTypeOfLexer(id));
}

bool KorvaneSQLLexer::setKeywordSet(int set, const std::string &words)
{
    const int index = set == 7 ? 3 : set;
    if (index < 0 || index > 3)
        return false;
    std::unordered_set<std::string> read;
    size_t pos = 0;
    while (pos < words.size()) {
        size_t end = words.find_first_of(" \n\t\r", pos);
        if (end == std::string::npos)
            end = words.size();
        if (end > pos)
            read.insert(editorsql::LowerAscii(words.substr(pos, end - pos)));
        pos = end + 1;
    }
    if (read == m_sets[index])
        return false;
    m_sets[index] = std::move(read);
    return true;
}

void KorvaneSQLLexer::setFolding(bool fold, bool foldComments)
{
    m_fold = fold;
    m_foldComments = foldComments;
}

QString KorvaneSQLLexer::description(int style) const
{
    switch (style) {
    case Default:
        return "Default";
    case BlockComment:
        return "Comment";
    case LineComment:
        return "Line comment";
    case Number:
        return "Number";
    case Keyword:
        return "Keyword";
    case String:
        return "String";
    case Operator:
        return "Operator";
    case Identifier:
        return "Identifier";
    case QuotedIdentifier:
        return "Quoted identifier";
    case Function:
        return "Function";
    case Aggregate:
        return "Aggregate";
    case KnownIdentifier:
        return "Known identifier";
    case StatementEnd:
        return "Statement end";
    default:
        return QString();
    }
}

int KorvaneSQLLexer::styleOfWord(const std::string &lower) const
{
    if (m_sets[3].count(lower))
        return KnownIdentifier;
    if (m_sets[0].count(lower))
        return Keyword;
    if (m_sets[1].count(lower))
        return Function;
    if (m_sets[2].count(lower))
        return Aggregate;
    return Identifier;
}

// The Scintilla view a run reads from and writes to.
struct KorvaneSQLLexer::Run
{
    QsciScintilla *ed;
    long length;          // the document's
    long start;           // of the first line
    std::string_view all; // from start, with the look-ahead past the last line
    int firstLine;
    int lastLine;
};

int KorvaneSQLLexer::scanLines(const Run &run, int prior, QByteArray *styles)
{
    QsciScintilla *ed = run.ed;
    const std::string_view all = run.all;
    const long start = run.start;
    const long length = run.length;
    const int lines = ed->lines();
    editorsql::ScanState state = unpackScanState(prior);
    BlockState block = unpackBlockState(prior);
    int &foldDepth = block.fold;
    const bool oracle = serverTypeOfLexer(m_lexerId) == kServerTypeOracle;
    // The words just before, back to the last token that is no word, blank or comment.
    BlockWord previous = BlockWord::None;
    std::string_view previousWord;
    std::string_view beforePreviousWord;
    bool afterDot = false;
    bool afterListMark =
        false;               // the last token before, blanks and comments aside, was "(", "," or an operator
    bool clientLine = false; // the line is a client command's
    editorsql::Dialect dialect = m_dialect;
    dialect.remarkHere = [&] { return block.depth == 0 && block.statement == StatementKind::NotStarted; };

    long lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, run.firstLine) - start;
    // The text after the token and the blanks after it, as far as a word of the look-ahead reaches.
    const auto textAfter = [&](const editorsql::Token &t) {
        size_t at = lineStart + t.end;
        while (at < all.size() && (all[at] == ' ' || all[at] == '\t' || all[at] == '\r' || all[at] == '\n'))
            ++at;
        return editorsql::LowerAscii(all.substr(std::min(at, all.size()), 11));
    };
    // The line's text and what it started in, for the token handler made once for every line.
    std::string_view text;
    bool startsInComment = false;
    const std::function<void(const editorsql::Token &)> onToken = [&](const editorsql::Token &t) {
        int style = Default;
        // A script call (@file, @@file) is a client command's line too.
        if (oracle && !clientLine && block.depth == 0 && block.statement == StatementKind::NotStarted &&
            text[t.begin] == '@' && FirstOnLine(text, t))
            clientLine = true;
        const bool terminatorLine = oracle && t.end - t.begin == 1 &&
                                    (text[t.begin] == '/' || text[t.begin] == '.') && AloneOnLine(text, t);
        BlockWord wordKind = BlockWord::None;
        switch (terminatorLine ? editorsql::Kind::Other : t.kind) {
        case editorsql::Kind::LineComment:
            style = LineComment;
            break;
        case editorsql::Kind::BlockComment:
            style = BlockComment;
            if (m_foldComments && t.unterminated && !startsInComment)
                ++foldDepth;
            else if (m_foldComments && startsInComment && t.begin == 0 && !t.unterminated && foldDepth > 0)
                --foldDepth;
            break;
        case editorsql::Kind::String:
            style = String;
            break;
        case editorsql::Kind::QuotedName:
            style = QuotedIdentifier;
            break;
        case editorsql::Kind::Number:
            style = Number;
            break;
        case editorsql::Kind::Word: {
            const std::string_view word = text.substr(t.begin, t.end - t.begin);
            if (styles) {
                const std::string lower = editorsql::LowerAscii(word);
                style = styleOfWord(lower);
                // A qualifier and the member after its dot are names, whatever words they are.
                const size_t next = lineStart + t.end;
                if (style != KnownIdentifier && (afterDot || (next < all.size() && all[next] == '.')))
                    style = Identifier;
            }
            if (oracle && block.inTextToTerminator())
                break; // Java or an inline routine, up to the terminator line
            if (clientLine)
                break;
            // A client command (SET DEFINE OFF, PROMPT ...) takes its line: the statement after it starts on
            // the next one.
            if (oracle && block.depth == 0 && block.statement == StatementKind::NotStarted &&
                FirstOnLine(text, t)) {
                const oracleclient::Command *command = oracleclient::find(word);
                if (command && !oracleclient::isSQLWith(*command, FirstWord(textAfter(t)))) {
                    clientLine = true;
                    break;
                }
            }
            const BlockWord kind = BlockWordOf(word);
            if (oracle && block.depth == 0)
                block.statement = KindAfter(block.statement, kind, word);
            // A qualified word, and a BEGIN or END where a list's item stands, is a column or table named so.
            const size_t following = lineStart + t.end;
            if (afterDot || (following < all.size() && all[following] == '.') ||
                ((kind == BlockWord::Begin || kind == BlockWord::End) &&
                 (afterListMark || WhereAColumnStands(previousWord))))
                break;
            wordKind = kind;
            // Conditional compilation's $IF ... $END and $ERROR ... $END choose text; they open and close
            // none of the blocks around it, so its $END ends no routine and a $IF keeps the declarations.
            if (oracle && t.begin > 0 && text[t.begin - 1] == '$')
                break;
            bool opens = false;
            if (oracle && kind == BlockWord::Declare) {
                block.open(true, false);
                block.routineHeading = false;
            } else if (oracle && kind == BlockWord::Routine && previous == BlockWord::With &&
                       block.depth == 0) {
                // A query's own functions: it runs on to the terminator line, as the splitter reads it.
                block.toTerminator = true;
                ++foldDepth;
            } else if (oracle && (kind == BlockWord::Routine ||
                                  (kind == BlockWord::Body && previous == BlockWord::Type))) {
                block.routineHeading = true;
            } else if (oracle && kind == BlockWord::Trigger && previous == BlockWord::Compound) {
                // The trigger's declarations, then its timing points, up to the trigger's own END.
                block.open(true, true);
                block.routineHeading = false;
            } else if (oracle && kind == BlockWord::Source && previous == BlockWord::Java) {
                block.toTerminator = true;
                block.routineHeading = true;
            } else if (oracle && block.routineHeading && kind == BlockWord::IsOrAs &&
                       previous != BlockWord::Self) {
                if (block.toTerminator) {
                    // The Java text runs on to the terminator line; its own ";" end nothing.
                    ++foldDepth;
                } else if (const std::string after = textAfter(t);
                           SameWord(FirstWord(after), "language") || SameWord(FirstWord(after), "external")) {
                    // A routine whose body lives in Java or C (AS LANGUAGE, IS EXTERNAL): its ";" ends it.
                } else {
                    // A routine's or package's declarations, up to its BEGIN or END.
                    block.open(true, true);
                }
                block.routineHeading = false;
            } else if (oracle && kind == BlockWord::IsOrAs && block.declarations &&
                       EndsTimingPoint(beforePreviousWord, previousWord)) {
                block.open(true, true);
            } else if (oracle && kind == BlockWord::Begin && block.declarations) {
                // The body of the block whose declarations these were.
                block.declarations = false;
                block.routineHeading = false;
            } else if (kind == BlockWord::Begin) {
                block.routineHeading = false;
                // BEGIN; / BEGIN WORK / BEGIN TRANSACTION start a transaction, not a block, where the
                // dialect has them; an Oracle BEGIN always opens one (its first word may be tran_count).
                const std::string after = textAfter(t);
                const std::string_view next = FirstWord(after);
                opens = !(after.empty() || after[0] == ';' ||
                          (!oracle && (next == "work" || next == "transaction" || next == "tran")));
                // In a plain statement begin is a name.
                if (oracle && block.statement != StatementKind::Unit)
                    opens = false;
            } else if (kind == BlockWord::Case) {
                opens = previous != BlockWord::End;
            } else if (oracle && kind == BlockWord::IfOrLoop) {
                // PL/SQL's IF and LOOP stand inside a block; outside one, IF is DDL's IF [NOT] EXISTS.
                opens = previous != BlockWord::End && block.depth > 0;
            } else if (kind == BlockWord::End && block.depth > 0) {
                block.close();
            }
            if (opens)
                block.open(false, false);
            break;
        }
        case editorsql::Kind::Semicolon:
            if (oracle && block.inTextToTerminator()) {
                style = Operator;
                break;
            }
            style = block.depth == 0 ? StatementEnd : Operator;
            if (block.depth == 0)
                block.statement = StatementKind::NotStarted;
            block.routineHeading = false;
            block.toTerminator = false;
            break;
        case editorsql::Kind::OpenParen:
            style = Operator;
            ++foldDepth;
            break;
        case editorsql::Kind::CloseParen:
            style = Operator;
            foldDepth = std::max(0, foldDepth - 1);
            break;
        case editorsql::Kind::Space:
            break;
        default:
            style = Operator;
            // A label stands before the statement it names.
            if (oracle && EndsLabel(text, t) && block.depth == 0)
                block.statement = StatementKind::NotStarted;
            break;
        }
        if (terminatorLine) {
            // The command-line client's "/" or "." line ends whatever unit is open, as the script's
            // splitter ends it there.
            style = StatementEnd;
            block.endUnit();
        }
        if (t.kind == editorsql::Kind::Word) {
            beforePreviousWord = previousWord;
            previousWord = text.substr(t.begin, t.end - t.begin);
            previous = wordKind;
        } else if (t.kind != editorsql::Kind::Space && t.kind != editorsql::Kind::LineComment &&
                   t.kind != editorsql::Kind::BlockComment) {
            previous = BlockWord::None;
            previousWord = beforePreviousWord = {};
        }
        if (styles)
            styles->append(static_cast<qsizetype>(t.end - t.begin), static_cast<char>(style));
        // An Oracle full stop alone on its line ends the statement: no qualifier's dot.
        if (t.kind != editorsql::Kind::Space)
            afterDot = t.kind == editorsql::Kind::Dot && !(oracle && AloneOnLine(text, t));
        if (t.kind != editorsql::Kind::Space && t.kind != editorsql::Kind::LineComment &&
            t.kind != editorsql::Kind::BlockComment)
            afterListMark =
                t.kind == editorsql::Kind::OpenParen || t.kind == editorsql::Kind::Comma ||
                (t.kind == editorsql::Kind::Operator && !terminatorLine && !(oracle && EndsLabel(text, t)));
    };
    for (int line = run.firstLine; line <= run.lastLine; ++line) {
        const long lineEnd =
            line + 1 < lines ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) - start
                             : static_cast<long>(length - start);
        text = all.substr(static_cast<size_t>(lineStart), static_cast<size_t>(lineEnd - lineStart));
        const int foldAtStart = foldDepth;
        startsInComment = state.open == editorsql::State::BlockComment;
        state = editorsql::Scan(text, state, dialect, onToken);
        if (clientLine) {
            clientLine = false;
            block.statement = StatementKind::NotStarted;
            previous = BlockWord::None;
            previousWord = beforePreviousWord = {};
            afterListMark = false;
        }
        prior = packState(state, block);
        if (styles) {
            ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, prior);
            if (m_fold) {
                // A line belongs to the block open at its start; the closing line is the block's last.
                int level = kFoldBase + foldAtStart;
                if (foldDepth > foldAtStart)
                    level |= kFoldHeader;
                ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
            }
        }
        lineStart = lineEnd;
    }
    return prior;
}

KorvaneSQLLexer::Run KorvaneSQLLexer::readLines(int firstLine, int lastLine) const
{
    QsciScintilla *ed = editor();
    Run run{ed, ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 0, {}, firstLine, lastLine};
    run.start = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    // A look-ahead past the last line tells "BEGIN;" (a transaction) from a block opener.
    const long textEnd = std::min<long>(
        run.length, ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine) + 64);
    // The document's own bytes, read in place (valid until the text changes): a long run copies none.
    const auto *bytes = reinterpret_cast<const char *>(ed->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(run.start), textEnd - run.start));
    if (bytes)
        run.all = std::string_view(bytes, static_cast<size_t>(textEnd - run.start));
    return run;
}

int KorvaneSQLLexer::priorState(int line) const
{
    return line > 0 ? static_cast<int>(editor()->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1))
                    : 0;
}

void KorvaneSQLLexer::styleLines(int firstLine, int lastLine, int prior)
{
    const Run run = readLines(firstLine, lastLine);
    QByteArray styles;
    styles.reserve(static_cast<qsizetype>(run.all.size()));
    scanLines(run, prior, &styles);
    QsciScintilla *ed = run.ed;
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(run.start), 0L);
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()),
                      styles.constData());
    m_mostLinesStyledAtOnce = std::max(m_mostLinesStyledAtOnce, lastLine - firstLine + 1);
}

void KorvaneSQLLexer::clipUnstyled()
{
    // Scintilla restyles from the end of styling on; an edit at or above the lines left unstyled moved
    // that end back to it, so what lies past it is Scintilla's again.
    if (m_unstyledFrom >= m_unstyledTo)
        return;
    QsciScintilla *ed = editor();
    const long endStyled = ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    const int endLine =
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, endStyled));
    m_unstyledTo = std::min(m_unstyledTo, endLine);
    keepUnstyledFrom(m_unstyledFrom);
}

bool KorvaneSQLLexer::hasPendingStyling() const
{
    return m_unstyledFrom < m_unstyledTo;
}

void KorvaneSQLLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    clipUnstyled();
    int firstLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // A line left unstyled has no state of its own: the run starts where those lines start.
    if (hasPendingStyling() && firstLine > m_unstyledFrom && firstLine <= m_unstyledTo)
        firstLine = m_unstyledFrom;
    if (lastLine - firstLine < kLinesStyledAtOnce) {
        styleLines(firstLine, lastLine, priorState(firstLine));
        if (hasPendingStyling() && firstLine <= m_unstyledFrom)
            keepUnstyledFrom(lastLine + 1);
        // A text styled from its start (opened, a new language) is styled on ahead; an edit further down
        // is not: a key typed would restyle the rest of a long text each time.
        m_styleAhead = firstLine == 0;
        if (m_styleAhead || hasPendingStyling())
            scheduleSlice();
        return;
    }
    // Far ahead of what is styled (a jump, a long paste): the lines asked for last are the ones shown.
    // Their state at the start follows from a scan of the lines before that writes nothing; those lines
    // are styled in slices between events.
    const int shownFrom = lastLine - kLinesStyledAtOnce + 1;
    const int atShown = scanLines(readLines(firstLine, shownFrom - 1), priorState(firstLine), nullptr);
    styleLines(shownFrom, lastLine, atShown);
    m_unstyledFrom = hasPendingStyling() ? std::min(m_unstyledFrom, firstLine) : firstLine;
    m_unstyledTo = shownFrom;
    m_styleAhead = true;
    scheduleSlice();
}

void KorvaneSQLLexer::scheduleSlice()
{
    if (!m_sliceTimer) {
        m_sliceTimer = new QTimer(this);
        m_sliceTimer->setSingleShot(true);
        connect(m_sliceTimer, &QTimer::timeout, this, [this] { styleSlice(); });
    }
    if (!m_sliceTimer->isActive())
        m_sliceTimer->start(0);
}

void KorvaneSQLLexer::fillUnstyled(int upToLine)
{
    QsciScintilla *ed = editor();
    clipUnstyled();
    if (!ed || !hasPendingStyling() || upToLine < m_unstyledFrom)
        return;
    const int lastLine = std::min(upToLine, m_unstyledTo - 1);
    // Styling moves Scintilla's end of styling; it goes back to where it was, past the lines styled.
    const long endStyled = ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    styleLines(m_unstyledFrom, lastLine, priorState(m_unstyledFrom));
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
    keepUnstyledFrom(lastLine + 1);
}

void KorvaneSQLLexer::keepUnstyledFrom(int line)
{
    m_unstyledFrom = std::max(m_unstyledFrom, line);
    if (m_unstyledFrom >= m_unstyledTo)
        m_unstyledFrom = m_unstyledTo = 0;
}

bool KorvaneSQLLexer::styleAhead()
{
    QsciScintilla *ed = editor();
    if (!ed)
        return false;
    const long endStyled = ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    if (endStyled >= ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
        return false;
    const int firstLine =
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, endStyled));
    styleLines(firstLine, std::min(firstLine + kSliceLines, ed->lines()) - 1, priorState(firstLine));
    return true;
}

void KorvaneSQLLexer::styleSlice()
{
    // The lines left unstyled first, then the text past the end of styling, so that a later jump finds
    // its lines styled.
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    while (more && slice.elapsed() < kSliceMs) {
        if (hasPendingStyling())
            fillUnstyled(m_unstyledFrom + kSliceLines - 1);
        else
            more = m_styleAhead && styleAhead();
    }
    if (more)
        scheduleSlice();
}

void KorvaneSQLLexer::colourise(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    clipUnstyled();
    const int firstLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // The lines left unstyled before the range first, unless the range starts at or above them.
    if (end <= start || firstLine > m_unstyledFrom)
        fillUnstyled(lastLine);
    if (end <= start)
        return;
    styleLines(firstLine, lastLine, priorState(firstLine));
    if (hasPendingStyling() && firstLine <= m_unstyledFrom)
        keepUnstyledFrom(lastLine + 1);
}
