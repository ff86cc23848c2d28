#include "query/editor/EditorSQLScanner.h"

#include "Common/OracleAltQuote.h"
#include "Common/ServerType.h"
#include "SQLSplitter/OracleClientCommands.h"

#include <cctype>
#include <cstring>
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

// The word from begin to end is the command-line client's REM or REMARK, first on its line and
// followed by a blank or the line end: the line is a comment.
bool opensRemarkLine(std::string_view text, size_t begin, size_t end)
{
    if (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n')
        return false;
    for (size_t p = begin; p > 0 && text[p - 1] != '\n'; --p)
        if (text[p - 1] != ' ' && text[p - 1] != '\t')
            return false;
    const oracleclient::Command *command = oracleclient::find(text.data() + begin, end - begin);
    return command && command->action == oracleclient::Action::Remark;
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
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

namespace {

bool isWordStart(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool isWordPart(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}
bool isOperatorChar(unsigned char c)
{
    return c != 0 && std::strchr("<>=!|+-*/%^&~:?@", c) != nullptr;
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
        } else if (dialect.alternativeQuotes) {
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
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            while (pos < text.size() && std::strchr(" \t\n\r\f\v", text[pos]) && text[pos] != 0)
                ++pos;
            onToken(Token{Kind::Space, begin, pos});
            continue;
        }
        if (std::isdigit(c) || (c == '.' && std::isdigit(next))) {
            while (pos < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '.'))
                ++pos;
            onToken(Token{Kind::Number, begin, pos});
            continue;
        }
        if (isWordStart(c)) {
            while (pos < text.size() && isWordPart(static_cast<unsigned char>(text[pos])))
                ++pos;
            if (dialect.remarkLines && opensRemarkLine(text, begin, pos)) {
                pos = lineCommentEnd(text, pos);
                onToken(Token{Kind::LineComment, begin, pos});
                continue;
            }
            onToken(Token{Kind::Word, begin, pos});
            continue;
        }
        if (isOperatorChar(c)) {
            // Two-character operators stay whole; any other operator character is a token of its own,
            // so "<=-1" reads as "<=", "-", "1".
            static constexpr const char *kPairs[] = {
                "<=", ">=", "<>", "!=", "||", ":=", "=>", "**", "::", "^=", "~="};
            size_t n = 1;
            for (const char *pair : kPairs)
                if (text.substr(pos, 2) == pair)
                    n = 2;
            pos += n;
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
