#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>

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
// block depth in bits 12-18, the fold depth in bits 19-25, then the Oracle declaration state: bit 26 the
// innermost block is in its declarations (DECLARE or a routine's IS/AS, no BEGIN yet), bit 27 a routine's
// heading awaits its IS or AS, bits 28-31 which of block depths 1 to 4 a routine's IS/AS opened.
constexpr int kDepthLimit = 0x7f;
constexpr int kRoutineDepths = 4;

struct BlockState
{
    int depth = 0;
    int fold = 0;
    bool declarations = false;
    bool routineHeading = false;
    uint32_t routines = 0;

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
                            uint32_t(std::min(block.fold, kDepthLimit)) << 19 |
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
    block.fold = static_cast<int>((bits >> 19) & kDepthLimit);
    block.declarations = (bits >> 26) & 1;
    block.routineHeading = (bits >> 27) & 1;
    block.routines = (bits >> 28) & 0xf;
    return block;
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

void KorvaneSQLLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const int firstLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    start = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    // A look-ahead past the last line tells "BEGIN;" (a transaction) from a block opener.
    const long textEnd =
        std::min<long>(length, ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine) + 64);
    QByteArray bytes(static_cast<int>(textEnd - start) + 1, '\0');
    ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, textEnd, bytes.data());
    bytes.chop(1);
    const std::string_view all(bytes.constData(), static_cast<size_t>(bytes.size()));

    int prior = firstLine > 0
                    ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1))
                    : 0;
    editorsql::ScanState state = unpackScanState(prior);
    BlockState block = unpackBlockState(prior);
    int &foldDepth = block.fold;
    const bool oracle = serverTypeOfLexer(m_lexerId) == kServerTypeOracle;
    std::string previousWord;
    bool afterDot = false;

    startStyling(start);
    for (int line = firstLine; line <= lastLine; ++line) {
        const long lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) - start;
        const long lineEnd =
            line + 1 < ed->lines()
                ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) - start
                : static_cast<long>(length - start);
        const std::string_view text =
            all.substr(static_cast<size_t>(lineStart), static_cast<size_t>(lineEnd - lineStart));
        const int foldAtStart = foldDepth;
        const bool startsInComment = state.open == editorsql::State::BlockComment;
        state = editorsql::Scan(text, state, m_dialect, [&](const editorsql::Token &t) {
            const std::string_view tokenText = text.substr(t.begin, t.end - t.begin);
            int style = Default;
            switch (t.kind) {
            case editorsql::Kind::LineComment:
                style = LineComment;
                break;
            case editorsql::Kind::BlockComment:
                style = BlockComment;
                if (m_foldComments && t.unterminated && !startsInComment)
                    ++foldDepth;
                else if (m_foldComments && startsInComment && t.begin == 0 && !t.unterminated &&
                         foldDepth > 0)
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
                const std::string lower = editorsql::LowerAscii(tokenText);
                style = styleOfWord(lower);
                // A qualifier and the member after its dot are names, whatever words they are.
                const size_t next = lineStart + t.end;
                if (style != KnownIdentifier && (afterDot || (next < all.size() && all[next] == '.')))
                    style = Identifier;
                bool opens = false;
                if (oracle && lower == "declare") {
                    block.open(true, false);
                    block.routineHeading = false;
                } else if (oracle && (lower == "procedure" || lower == "function" || lower == "package" ||
                                      lower == "trigger")) {
                    block.routineHeading = true;
                } else if (oracle && block.routineHeading && (lower == "is" || lower == "as")) {
                    // A routine's or package's declarations, up to its BEGIN or END.
                    block.open(true, true);
                    block.routineHeading = false;
                } else if (oracle && lower == "begin" && block.declarations) {
                    // The body of the block whose declarations these were.
                    block.declarations = false;
                    block.routineHeading = false;
                } else if (lower == "begin") {
                    block.routineHeading = false;
                    // BEGIN; / BEGIN WORK / BEGIN TRANSACTION start a transaction, not a block.
                    size_t at = lineStart + t.end;
                    while (at < all.size() &&
                           (all[at] == ' ' || all[at] == '\t' || all[at] == '\r' || all[at] == '\n'))
                        ++at;
                    const std::string after = editorsql::LowerAscii(all.substr(at, 11));
                    opens = !(at >= all.size() || all[at] == ';' || after.rfind("work", 0) == 0 ||
                              after.rfind("transaction", 0) == 0 || after.rfind("tran", 0) == 0);
                } else if (lower == "case") {
                    opens = previousWord != "end";
                } else if (oracle && (lower == "if" || lower == "loop")) {
                    opens = previousWord != "end";
                } else if (lower == "end" && block.depth > 0) {
                    block.close();
                }
                if (opens)
                    block.open(false, false);
                previousWord = lower;
                break;
            }
            case editorsql::Kind::Semicolon:
                style = block.depth == 0 ? StatementEnd : Operator;
                block.routineHeading = false;
                previousWord.clear();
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
                break;
            }
            setStyling(static_cast<int>(t.end - t.begin), style);
            if (t.kind != editorsql::Kind::Space)
                afterDot = t.kind == editorsql::Kind::Dot;
        });
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, packState(state, block));
        if (m_fold) {
            // A line belongs to the block open at its start; the closing line is the block's last.
            int level = kFoldBase + foldAtStart;
            if (foldDepth > foldAtStart)
                level |= kFoldHeader;
            ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
        }
    }
}
