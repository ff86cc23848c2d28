#include "query/editor/EditorSQLScanner.h"

#include "Common/OracleAltQuote.h"
#include "Common/ServerType.h"
#include "SQLSplitter/OracleClientCommands.h"

#include <string>

namespace editorsql {

namespace {

// Where a comment from pos ends: before the line end (and its carriage return).
size_t lineCommentEnd(std::string_view text, size_t pos)
{
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        return text.size();
    if (end > pos && text[end - 1] == '\r')
        --end;
    return end;
}

// The word from begin to end is a command of the command-line client whose line is free text (REM and
// REMARK, PROMPT, PAUSE, the titles), first on its line and followed by a blank or the line end: the
// line is a comment, and a quote in it opens no string.
bool opensRemarkLine(std::string_view text, size_t begin, size_t end)
{
    // The look-up runs for words of those first letters and lengths alone.
    const char first = static_cast<char>(text[begin] | 0x20);
    if ((first != 'r' && first != 'p' && first != 'b' && first != 't') || end - begin < 3 || end - begin > 9)
        return false;
    if (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n')
        return false;
    for (size_t p = begin; p > 0 && text[p - 1] != '\n'; --p)
        if (text[p - 1] != ' ' && text[p - 1] != '\t')
            return false;
    const oracleclient::Command *command = oracleclient::find(text.data() + begin, end - begin);
    return command && (command->action == oracleclient::Action::Remark || command->textToLineEnd);
}

} // namespace

Dialect DialectOfServerType(int serverType)
{
    Dialect d;
    d.hashComments = IsMySQLFamily(serverType);
    d.backtickNames = IsMySQLFamily(serverType);
    d.bracketNames = serverType == kServerTypeSQLServer;
    d.alternativeQuotes = serverType == kServerTypeOracle;
    d.remarkLines = serverType == kServerTypeOracle;
    return d;
}

std::string LowerAscii(std::string_view word)
{
    std::string lower(word);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return lower;
}

namespace {

// Byte classes, one table look-up a byte: the scanner runs over every line of a long text on the GUI
// thread, and the C library's classifiers cost a call each (and follow the process locale).
enum ByteClass : unsigned char {
    kSpace = 1,
    kDigit = 2,
    kLetter = 4,
    kWordExtra = 8, // "_", "$", "#" and bytes above 127
    kOperatorByte = 16,
};
struct ByteClasses
{
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (const char c : std::string_view(" \t\n\r\f\v"))
            of[static_cast<unsigned char>(c)] |= kSpace;
        for (int c = '0'; c <= '9'; ++c)
            of[c] |= kDigit;
        for (int c = 'a'; c <= 'z'; ++c) {
            of[c] |= kLetter;
            of[c - 'a' + 'A'] |= kLetter;
        }
        for (int c = 0x80; c < 0x100; ++c)
            of[c] |= kWordExtra;
        for (const char c : std::string_view("_$#"))
            of[static_cast<unsigned char>(c)] |= kWordExtra;
        for (const char c : std::string_view("<>=!|+-*/%^&~:?@"))
            of[static_cast<unsigned char>(c)] |= kOperatorByte;
    }
};
constexpr ByteClasses kBytes;

bool is(unsigned char c, int classes)
{
    return (kBytes.of[c] & classes) != 0;
}
bool isWordStart(unsigned char c)
{
    return is(c, kLetter) || c == '_' || c >= 0x80;
}
bool isWordPart(unsigned char c)
{
    return is(c, kLetter | kDigit | kWordExtra);
}

// The two-character operators that stay whole.
constexpr std::string_view kOperatorPairs[] = {
    "<=", ">=", "<>", "!=", "||", ":=", "=>", "**", "::", "^=", "~="};

bool isOperatorPair(unsigned char c, unsigned char next)
{
    for (const std::string_view pair : kOperatorPairs)
        if (static_cast<unsigned char>(pair[0]) == c && static_cast<unsigned char>(pair[1]) == next)
            return true;
    return false;
}

// The end of a quoted construct opened before pos, or npos when it does not close in the text. A doubled
// closer (the quote itself) stays inside; brackets, comments and alternative quotes have no doubling.
size_t closeOf(std::string_view text, size_t pos, const ScanState &state)
{
    if (state.open == State::BlockComment) {
        const size_t at = text.find("*/", pos);
        return at == std::string_view::npos ? at : at + 2;
    }
    if (state.open == State::AltQuote) {
        for (size_t i = pos; i + 1 < text.size(); ++i)
            if (static_cast<unsigned char>(text[i]) == state.closer && text[i + 1] == '\'')
                return i + 2;
        return std::string_view::npos;
    }
    const char closer = state.open == State::String       ? '\''
                        : state.open == State::QuotedName ? '"'
                        : state.open == State::Backtick   ? '`'
                                                          : ']';
    const bool doubles = state.open != State::Bracket;
    for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] != closer)
            continue;
        if (doubles && i + 1 < text.size() && text[i + 1] == closer) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::string_view::npos;
}

Kind kindOfState(State state)
{
    switch (state) {
    case State::BlockComment:
        return Kind::BlockComment;
    case State::String:
    case State::AltQuote:
        return Kind::String;
    default:
        return Kind::QuotedName;
    }
}

} // namespace

State Scan(std::string_view text, State state, const Dialect &dialect,
           const std::function<void(const Token &)> &onToken)
{
    const ScanState resumed = state == State::AltQuote ? ScanState(State::String) : ScanState(state);
    return Scan(text, resumed, dialect, onToken).open;
}

ScanState Scan(std::string_view text, ScanState state, const Dialect &dialect,
               const std::function<void(const Token &)> &onToken)
{
    size_t pos = 0;
    // A construct left open by the previous text.
    auto finishConstruct = [&](size_t begin, size_t from, const ScanState &open) -> bool {
        const size_t end = closeOf(text, from, open);
        if (end == std::string_view::npos) {
            onToken(Token{kindOfState(open.open), begin, text.size(), true});
            pos = text.size();
            return false;
        }
        onToken(Token{kindOfState(open.open), begin, end, false});
        pos = end;
        return true;
    };
    if (state.open != State::Default && !finishConstruct(0, 0, state))
        return state;
    while (pos < text.size()) {
        const size_t begin = pos;
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        const unsigned char next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        ScanState open;
        if ((c == '-' && next == '-') || (c == '#' && dialect.hashComments)) {
            pos = lineCommentEnd(text, pos);
            onToken(Token{Kind::LineComment, begin, pos});
            continue;
        }
        size_t openerLength = 1;
        if (c == '/' && next == '*') {
            open = State::BlockComment;
            openerLength = 2;
        } else if (c == '\'') {
            open = State::String;
        } else if (c == '"') {
            open = State::QuotedName;
        } else if (c == '`' && dialect.backtickNames) {
            open = State::Backtick;
        } else if (c == '[' && dialect.bracketNames) {
            open = State::Bracket;
        } else if (dialect.alternativeQuotes && (c == 'q' || c == 'Q' || c == 'n' || c == 'N')) {
            const auto *p = reinterpret_cast<const unsigned char *>(text.data()) + pos;
            if (const size_t n = oraclequote::openerLength(p, p + (text.size() - pos))) {
                // The search for the closer starts at the opening delimiter itself.
                open = ScanState(State::AltQuote, static_cast<unsigned char>(oraclequote::closerOf(p[n])));
                openerLength = n;
            }
        }
        if (open.open != State::Default) {
            if (!finishConstruct(begin, pos + openerLength, open))
                return open;
            continue;
        }
        if (is(c, kSpace)) {
            while (pos < text.size() && is(static_cast<unsigned char>(text[pos]), kSpace))
                ++pos;
            onToken(Token{Kind::Space, begin, pos});
            continue;
        }
        if (is(c, kDigit) || (c == '.' && is(next, kDigit))) {
            while (pos < text.size() &&
                   (is(static_cast<unsigned char>(text[pos]), kLetter | kDigit) || text[pos] == '.'))
                ++pos;
            onToken(Token{Kind::Number, begin, pos});
            continue;
        }
        if (isWordStart(c)) {
            while (pos < text.size() && isWordPart(static_cast<unsigned char>(text[pos])))
                ++pos;
            if (dialect.remarkLines && opensRemarkLine(text, begin, pos) &&
                (!dialect.remarkHere || dialect.remarkHere())) {
                pos = lineCommentEnd(text, pos);
                onToken(Token{Kind::LineComment, begin, pos});
                continue;
            }
            onToken(Token{Kind::Word, begin, pos});
            continue;
        }
        if (is(c, kOperatorByte)) {
            // Two-character operators stay whole; any other operator character is a token of its own,
            // so "<=-1" reads as "<=", "-", "1".
            pos += isOperatorPair(c, next) ? 2 : 1;
            onToken(Token{Kind::Operator, begin, pos});
            continue;
        }
        Kind kind = Kind::Other;
        switch (c) {
        case ';':
            kind = Kind::Semicolon;
            break;
        case '(':
            kind = Kind::OpenParen;
            break;
        case ')':
            kind = Kind::CloseParen;
            break;
        case ',':
            kind = Kind::Comma;
            break;
        case '.':
            kind = Kind::Dot;
            break;
        default:
            break;
        }
        ++pos;
        onToken(Token{kind, begin, pos});
    }
    return {};
}

} // namespace editorsql
