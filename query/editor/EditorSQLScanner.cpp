#include "query/editor/EditorSQLScanner.h"

#include "Common/ServerType.h"

#include <cctype>
#include <cstring>
#include <string>

namespace editorsql {

Dialect DialectOfServerType(int serverType)
{
    Dialect d;
    d.hashComments = IsMySQLFamily(serverType);
    d.backtickNames = IsMySQLFamily(serverType);
    d.bracketNames = serverType == kServerTypeSQLServer;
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
// closer (the quote itself) stays inside; brackets and comments have no doubling.
size_t closeOf(std::string_view text, size_t pos, State state)
{
    if (state == State::BlockComment) {
        const size_t at = text.find("*/", pos);
        return at == std::string_view::npos ? at : at + 2;
    }
    const char closer = state == State::String       ? '\''
                        : state == State::QuotedName ? '"'
                        : state == State::Backtick   ? '`'
                                                     : ']';
    const bool doubles = state != State::Bracket;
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
        return Kind::String;
    default:
        return Kind::QuotedName;
    }
}

} // namespace

State Scan(std::string_view text, State state, const Dialect &dialect,
           const std::function<void(const Token &)> &onToken)
{
    size_t pos = 0;
    // A construct left open by the previous text.
    auto finishConstruct = [&](size_t begin, size_t from, State open) -> bool {
        const size_t end = closeOf(text, from, open);
        if (end == std::string_view::npos) {
            onToken(Token{kindOfState(open), begin, text.size(), true});
            pos = text.size();
            return false;
        }
        onToken(Token{kindOfState(open), begin, end, false});
        pos = end;
        return true;
    };
    if (state != State::Default && !finishConstruct(0, 0, state))
        return state;
    while (pos < text.size()) {
        const size_t begin = pos;
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        const unsigned char next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        State open = State::Default;
        if ((c == '-' && next == '-') || (c == '#' && dialect.hashComments)) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            else if (end > pos && text[end - 1] == '\r')
                --end;
            onToken(Token{Kind::LineComment, begin, end});
            pos = end;
            continue;
        }
        if (c == '/' && next == '*')
            open = State::BlockComment;
        else if (c == '\'')
            open = State::String;
        else if (c == '"')
            open = State::QuotedName;
        else if (c == '`' && dialect.backtickNames)
            open = State::Backtick;
        else if (c == '[' && dialect.bracketNames)
            open = State::Bracket;
        if (open != State::Default) {
            if (!finishConstruct(begin, pos + (open == State::BlockComment ? 2 : 1), open))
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
    return State::Default;
}

} // namespace editorsql
