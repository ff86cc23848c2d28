/*
 * Turns source text into a flat token list in one pass from left to right. Each turn of tokenize()
 * skips a blank or a comment, or picks a token kind from the character at hand, finds where the
 * token ends and moves the cursor there, counting lines on the way. Unquoted words and bind names
 * are folded to upper case, so a reader can compare them with plain upper-case keywords. The list
 * closes with an End token whatever the input, so it is never empty.
 */
#include "standins/server/plsql/Lexer.h"

#include "Common/OracleAltQuote.h"

#include <cctype>

namespace plsql {

namespace {

// Digits count here, so tokenize() rules them out itself for a word's first character. Bytes with
// the high bit set count too, which keeps a name with multi-byte letters in one token.
bool wordChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           (static_cast<unsigned char>(c) & 0x80);
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<Token> tokenize(const std::string &src)
{
    std::vector<Token> out;
    size_t i = 0;
    int line = 1;
    size_t lineStart = 0;
    // The cursor i moves only through here, so a newline inside a comment or a string literal also
    // updates line and lineStart.
    const auto advanceTo = [&](size_t to) {
        for (; i < to && i < src.size(); ++i)
            if (src[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
    };
    while (i < src.size()) {
        const char c = src[i];
        if (isspace(static_cast<unsigned char>(c))) {
            advanceTo(i + 1);
            continue;
        }
        if (c == '-' && i + 1 < src.size() && src[i + 1] == '-') {
            size_t end = src.find('\n', i);
            advanceTo(end == std::string::npos ? src.size() : end);
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            advanceTo(end == std::string::npos ? src.size() : end + 2);
            continue;
        }
        Token t;
        t.line = line;
        t.column = static_cast<int>(i - lineStart) + 1;
        t.offset = i;
        size_t end = i + 1;
        // Tested before the word branch, which would otherwise take the letter q as the start of a
        // name.
        if (const size_t opener = oraclequote::openerLength(src.data() + i, src.data() + src.size());
            opener) {
            // q'[it's]': the text between the delimiters, quotes and all.
            const char *close = oraclequote::stringEnd(src.data() + i + opener, src.data() + src.size());
            if (!close)
                break;
            end = static_cast<size_t>(close - src.data());
            t.kind = Token::String;
            // For q'[it's]' at offset 0 with an opener of 2, end is 9, so the text is the 4
            // characters from offset 3.
            t.text = src.substr(i + opener + 1, end - 2 - (i + opener + 1));
        } else if (wordChar(c) && !isdigit(static_cast<unsigned char>(c))) {
            while (end < src.size() && wordChar(src[end]))
                ++end;
            t.kind = Token::Word;
            t.text = upper(src.substr(i, end - i));
        } else if (isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && end < src.size() && isdigit(static_cast<unsigned char>(src[end])))) {
            while (end < src.size() && isdigit(static_cast<unsigned char>(src[end])))
                ++end;
            // "1..10" is a range, not a number with a point.
            if (end < src.size() && src[end] == '.' && !(end + 1 < src.size() && src[end + 1] == '.')) {
                ++end;
                while (end < src.size() && isdigit(static_cast<unsigned char>(src[end])))
                    ++end;
            }
            if (end < src.size() && (src[end] == 'e' || src[end] == 'E')) {
                size_t e = end + 1;
                if (e < src.size() && (src[e] == '+' || src[e] == '-'))
                    ++e;
                // The exponent is taken only when a digit follows: 1e5 is one number, while in 1e
                // the number ends before the e.
                if (e < src.size() && isdigit(static_cast<unsigned char>(src[e]))) {
                    end = e;
                    while (end < src.size() && isdigit(static_cast<unsigned char>(src[end])))
                        ++end;
                }
            }
            t.kind = Token::Number;
            t.text = src.substr(i, end - i);
        } else if (c == '\'' || c == '"') {
            std::string text;
            bool closed = false;
            for (; end < src.size(); ++end) {
                if (src[end] == c) {
                    // Only single quotes double up: 'it''s' gives it's, while a quoted name ends
                    // at its next double quote.
                    if (c == '\'' && end + 1 < src.size() && src[end + 1] == '\'') {
                        text += c;
                        ++end;
                        continue;
                    }
                    closed = true;
                    ++end;
                    break;
                }
                text += src[end];
            }
            // Leaves i on the opening quote, so the End token gets that line and column, although
            // its offset is the end of the source.
            if (!closed)
                break;
            t.kind = c == '\'' ? Token::String : Token::Quoted;
            t.text = text;
        } else if (c == ':' && end < src.size() && (wordChar(src[end]) || src[end] == '"')) {
            while (end < src.size() && wordChar(src[end]))
                ++end;
            t.kind = Token::Bind;
            t.text = upper(src.substr(i + 1, end - i - 1));
        } else {
            static const char *pairs[] = {":=", "=>", "..", "||", "<=", ">=", "<>",
                                          "!=", "~=", "^=", "**", "<<", ">>"};
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            for (const char *p : pairs)
                if (src.compare(i, 2, p) == 0) {
                    t.text = p;
                    end = i + 2;
                    break;
                }
        }
        t.length = end - i;
        out.push_back(t);
        advanceTo(end);
    }
    Token last;
    last.kind = Token::End;
    last.line = line;
    last.column = static_cast<int>(i - lineStart) + 1;
    last.offset = src.size();
    out.push_back(last);
    return out;
}

std::string symbolText(const Token &t)
{
    switch (t.kind) {
    case Token::End:
        return "end-of-file";
    case Token::String:
        return "'" + t.text + "'";
    case Token::Bind:
        return ":" + t.text;
    default:
        return t.text;
    }
}

} // namespace plsql
