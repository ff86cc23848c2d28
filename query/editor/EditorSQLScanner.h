#pragma once

// The byte scanner behind the code editor's SQL lexers and its formatter: UTF-8 text in, tokens out,
// resumable at any line start from the state the previous line ended in. Plain C++ without Qt.
//
// State table (one row per state; the first matching column wins):
//   Default:      "--" (and "#" where the dialect has it) to the line end: LineComment; in Oracle
//                 so is a line whose first word is REM, REMARK, PROMPT, PAUSE or a title command (the
//                 command-line client's free text), where the dialect's remarkHere allows;
//                 "/*": BlockComment until "*/"; "'": String until the next lone "'" ("''" stays
//                 inside); in Oracle q'[...]' and its kin (Common/OracleAltQuote.h): AltQuote, a String
//                 until the closing delimiter and a quote; '"': QuotedName until '"' ('""' stays inside); "`"
//                 (MySQL family) and "[" (SQL Server) likewise until their closer; a digit, or "." before a
//                 digit: Number; a letter, "_" or any byte above 127: Word (letters, digits, "_", "$", "#",
//                 bytes above 127); ";" Semicolon; "(" and ")" Paren; "," Comma; "." Dot; blanks Space; one
//                 of <= >= <> != || := => ** :: ^= ~=, or one of the characters <>=!|+-*/%^&~:?@: Operator;
//                 anything else one byte Other.
//   BlockComment, String, QuotedName, Backtick, Bracket, AltQuote: the rest of the construct up to and with
//   its
//                 closer; a construct still open at the end of the scanned text gives a token with
//                 unterminated set and the scan answers that state, so the next line resumes in it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace editorsql {

enum class State : uint8_t { Default = 0, BlockComment, String, QuotedName, Backtick, Bracket, AltQuote };

// Where a scan resumes: the open construct, and for AltQuote the delimiter that closes it.
struct ScanState
{
    ScanState(State s = State::Default, unsigned char closing = 0) : open(s), closer(closing) {}
    State open;
    unsigned char closer;
    bool operator==(const ScanState &) const = default;
};

enum class Kind : uint8_t {
    Space,
    LineComment,
    BlockComment,
    String,
    QuotedName,
    Number,
    Word,
    Semicolon,
    OpenParen,
    CloseParen,
    Comma,
    Dot,
    Operator,
    Other,
};

struct Token
{
    Kind kind;
    size_t begin; // byte offsets into the scanned text
    size_t end;
    bool unterminated = false;
};

struct Dialect
{
    bool hashComments = false; // MySQL family: "#" starts a line comment
    bool backtickNames = false;
    bool bracketNames = false;      // SQL Server
    bool alternativeQuotes = false; // Oracle: q'[...]'
    bool remarkLines = false;       // Oracle: a line opened by the client's REM or REMARK is a comment
    // When set, asked before a line is taken as a remark: such a line only stands where a statement
    // starts, and inside one its first word is a name (a column called prompt).
    std::function<bool()> remarkHere;
};

// The dialect rules of a server type (1 to 6).
Dialect DialectOfServerType(int serverType);

// Scans text from state, calling onToken for every token in order; answers the state at the end.
ScanState Scan(std::string_view text, ScanState state, const Dialect &dialect,
               const std::function<void(const Token &)> &onToken);
// The same for a caller that keeps only the construct (an open AltQuote then resumes as a String).
State Scan(std::string_view text, State state, const Dialect &dialect,
           const std::function<void(const Token &)> &onToken);

// ASCII case folding of a word, for keyword look-ups.
std::string LowerAscii(std::string_view word);

} // namespace editorsql
