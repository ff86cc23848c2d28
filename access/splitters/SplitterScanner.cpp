/*
 * Cuts a script into statement ranges without copying text. Scan runs one Scanner over the input,
 * for bytes or UTF-16 units alike: Oracle scripts go token by token through oracleStep, the others
 * character by character through genericStep, guided by the class table in ScanOptions. Both paths
 * report a finished statement to endStatement, which moves the statement start on, and whatever
 * follows the last one becomes the rest. SetUpOptions fills the table for a server type and has to
 * run before SetDelimiter, because it resets the delimiter.
 */
#include "access/splitters/SplitterScanner.h"

#include "Common/OracleAltQuote.h"
#include "Common/ServerType.h"

#include <cstring>
#include <type_traits>

namespace splitter {
namespace {

constexpr size_t kNone = ~size_t(0);

// A plain char may be signed, and a byte such as 0xE9 would then be negative, pass the tests for
// less than 128 and index before the class table. As an unsigned value it is 233.
template <typename C> unsigned Unit(C c)
{
    return static_cast<std::make_unsigned_t<C>>(c);
}

template <typename C> bool IsBlank(C c)
{
    return c == ' ' || c == '\t';
}

template <typename C> bool IsWhite(C c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename C> bool IsOracleTerminator(C c)
{
    return c == '\n' || c == '\r' || c == '.' || c == '/' || c == ';';
}

// Characters outside ASCII become NUL, which matches no letter of a keyword.
template <typename C> char Lower(C c)
{
    const unsigned u = Unit(c);
    if (u >= 'A' && u <= 'Z')
        return char(u - 'A' + 'a');
    return u < 128 ? char(u) : '\0';
}

// The word must be given in lower case, because only the token is folded.
template <typename C> bool TokenIs(const C *token, size_t length, const char *word)
{
    if (std::strlen(word) != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (Lower(token[i]) != word[i])
            return false;
    return true;
}

template <typename C> class Scanner
{
public:
    Scanner(const ScanOptions &options, const C *text, size_t length)
        : m_options(options), m_text(text), m_length(length)
    {
    }

    // Scans from begin to the end once. The result is moved out at the end, so a Scanner serves
    // for a single run.
    ScanResult run(size_t begin)
    {
        m_pos = begin;
        m_stmtStart = begin;
        while (m_pos < m_length) {
            if (m_options.serverType == kServerTypeOracle) {
                if (!oracleStep())
                    break;
            } else {
                genericStep();
            }
        }
        if (m_options.serverType == kServerTypeOracle && m_terminatorState == 2 && m_terminatorPos != kNone) {
            // The end of the text after a terminator line ends the statement as a line end would.
            endStatement(m_stmtStart + m_terminatorPos, m_length - 1, m_length);
        }
        finishRest();
        return std::move(m_result);
    }

private:
    CharClass classOf(size_t pos) const
    {
        const unsigned u = Unit(m_text[pos]);
        return u < 128 ? m_options.classes[u] : Ordinary;
    }

    // A statement from the statement start to textEnd; eos is its last delimiter character.
    void endStatement(size_t textEnd, size_t eos, size_t next)
    {
        // Recorded even when the statement turns out to be empty, so a caller can still tell how
        // far the script has been consumed.
        m_result.lastEOS = eos;
        size_t start = m_stmtStart;
        while (start < textEnd && IsWhite(m_text[start]))
            ++start;
        // An empty statement ("select 1;;" or ";\n/") would only make the server answer an error.
        if (start < textEnd)
            m_result.statements.push_back({start, textEnd - start});
        m_stmtStart = next;
        m_pos = next;
        resetOracleState();
        // Jumping to the end of the text stops the main loop after two statements. m_stmtStart
        // stays behind the second one, so finishRest reports the remaining text as the rest and
        // hasRest tells whether there was more.
        if (m_options.stopOnThirdStatement && m_result.statements.size() >= 2)
            m_pos = m_length;
    }

    // What is left counts as a rest only if it holds more than white space; a script that ends in
    // a delimiter and a line feed has none.
    void finishRest()
    {
        size_t end = m_length;
        if (m_options.serverType == kServerTypeOracle && m_terminatorPos != kNone &&
            m_stmtStart + m_terminatorPos < end)
            end = m_stmtStart + m_terminatorPos;
        size_t start = m_stmtStart;
        while (start < end && IsWhite(m_text[start]))
            ++start;
        m_result.rest = {start, start < end ? end - start : 0};
        m_result.hasRest = start < end;
    }

    // True when only white space stands between the statement start and pos.
    bool atStatementStart(size_t pos) const
    {
        for (size_t i = m_stmtStart; i < pos; ++i)
            if (!IsWhite(m_text[i]))
                return false;
        return true;
    }

    // Takes CR, LF or the pair CRLF as one line end.
    size_t skipLineWithEnd(size_t pos) const
    {
        while (pos < m_length && m_text[pos] != '\n' && m_text[pos] != '\r')
            ++pos;
        if (pos < m_length && m_text[pos] == '\r')
            ++pos;
        if (pos < m_length && m_text[pos] == '\n')
            ++pos;
        return pos;
    }

    size_t skipBlockComment(size_t pos) const
    {
        for (size_t i = pos + 2; i + 1 < m_length; ++i)
            if (m_text[i] == '*' && m_text[i + 1] == '/')
                return i + 2;
        return m_length;
    }

    // A doubled quote stands for the quote itself: in 'it''s' the scan passes the middle pair and
    // stops after the last quote. No escape character applies here.
    size_t skipQuoted(size_t pos) const
    {
        const C open = m_text[pos];
        size_t i = pos + 1;
        while (i < m_length) {
            if (m_text[i] == open) {
                if (i + 1 < m_length && m_text[i + 1] == open) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return m_length;
    }

    // At the quote that ends a token: when the word before it opens an alternative-quote string
    // (q'[...]'), the position after the string (the end of the text when it does not close), else kNone.
    size_t alternativeQuoteEnd(size_t quote) const
    {
        if (quote >= m_length || m_text[quote] != '\'')
            return kNone;
        const C *delimiter = oraclequote::delimiterAfter(m_text + quote, m_text, m_text + m_length);
        if (!delimiter)
            return kNone;
        const C *close = oraclequote::stringEnd(delimiter, m_text + m_length);
        return close ? size_t(close - m_text) : m_length;
    }

    // Doubled quotes need no rule of their own: in 'it''s' the string ends at the second quote and
    // the next step opens another at the third. An escape as the very last character pushes i
    // beyond the text, and the loop then answers m_length.
    size_t skipString(size_t pos) const
    {
        const C open = m_text[pos];
        size_t i = pos + 1;
        while (i < m_length) {
            if (Unit(m_text[i]) == m_options.escapeChar) {
                i += 2;
                continue;
            }
            if (m_text[i] == open)
                return i + 1;
            ++i;
        }
        return m_length;
    }

    // Chopping works by moving the statement start, so it drops comments before a statement and
    // leaves those inside it.
    void afterComment(size_t commentStart, size_t commentEnd)
    {
        if (m_options.chopComments && atStatementStart(commentStart))
            m_stmtStart = commentEnd;
        m_pos = commentEnd;
    }

    // Handles one character, or a whole string or comment, so that delimiters inside those are
    // never seen as statement ends.
    void genericStep()
    {
        const size_t pos = m_pos;
        switch (classOf(pos)) {
        case Delimiter:
            // In SQL Server a delimiter set by SetDelimiter does not split the script; batches end
            // at GO lines.
            if (m_options.serverType == kServerTypeSQLServer) {
                ++m_pos;
                return;
            }
            endStatement(pos, pos, pos + 1);
            return;
        case BlockComment:
            if (m_length - pos >= 2 && m_text[pos + 1] == '*') {
                afterComment(pos, skipBlockComment(pos));
                return;
            }
            break;
        case String:
            m_pos = skipString(pos);
            return;
        case Quoted:
            m_pos = skipQuoted(pos);
            return;
        case LineComment:
            if ((m_text[pos] == '#' && m_options.mySQLCommentStyle) ||
                (m_text[pos] == '-' && pos + 1 < m_length && m_text[pos + 1] == '-')) {
                afterComment(pos, skipLineWithEnd(pos));
                return;
            }
            break;
        case Ordinary:
            if (m_options.serverType == kServerTypeSQLServer && m_text[pos] == '\n' && goLine(pos))
                return;
            break;
        }
        ++m_pos;
    }

    // At the line feed lf: a line holding only "GO" (and an optional count) ends the statement.
    bool goLine(size_t lf)
    {
        size_t i = lf + 1;
        while (i < m_length && IsBlank(m_text[i]))
            ++i;
        // Either case of GO is accepted. A longer word such as GOTO passes here and is turned down
        // below, where the line has to end.
        if (m_length - i < 2 || Lower(m_text[i]) != 'g' || Lower(m_text[i + 1]) != 'o')
            return false;
        i += 2;
        const size_t afterGo = i;
        while (i < m_length && IsBlank(m_text[i]))
            ++i;
        // A count must be separated by a blank: "GO 5" is accepted, "GO5" is not. The count is
        // passed over and not reported.
        if (i > afterGo) {
            const size_t digits = i;
            while (i < m_length && Unit(m_text[i]) >= '0' && Unit(m_text[i]) <= '9')
                ++i;
            if (i > digits)
                while (i < m_length && IsBlank(m_text[i]))
                    ++i;
        }
        // Scripts saved with CRLF line ends have "GO\r\n" lines: the carriage return belongs to the line end.
        if (i + 1 < m_length && m_text[i] == '\r' && m_text[i + 1] == '\n')
            ++i;
        if (i < m_length && m_text[i] != '\n')
            return false;
        // The statement ends before the line feed that precedes GO. In "select 1", line feed, "GO
        // 5", line feed, lf is 8 and scanning goes on at 14.
        endStatement(lf, lf, i < m_length ? i + 1 : m_length);
        return true;
    }

    void resetOracleState()
    {
        m_createStatus = 0;
        m_isPLSQL = false;
        m_terminatorState = 0;
        m_terminatorPos = kNone;
    }

    // Skips blanks and comments; white space, comments and REM lines at the statement start move it.
    // Answers the token length at m_pos (0 at the end of the text).
    size_t locateNextToken()
    {
        for (;;) {
            const bool atStart = m_pos == m_stmtStart;
            if (m_pos >= m_length)
                return 0;
            const C c = m_text[m_pos];
            // At the start of a statement line ends are mere white space. Later they are tokens,
            // because a terminator has to stand on a line of its own.
            if (IsBlank(c) || (atStart && IsWhite(c))) {
                ++m_pos;
                if (atStart)
                    m_stmtStart = m_pos;
                continue;
            }
            if (c == '-' && m_pos + 1 < m_length && m_text[m_pos + 1] == '-') {
                if (atStart) {
                    // The statement start moves with the position, so comments before a statement
                    // are not part of it, whatever chopComments says.
                    m_pos = m_stmtStart = skipLineWithEnd(m_pos);
                } else {
                    // The line end that closes the comment is the next token.
                    while (m_pos < m_length && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                        ++m_pos;
                }
                continue;
            }
            if (c == '/' && m_length - m_pos >= 3 && m_text[m_pos + 1] == '*') {
                m_pos = skipBlockComment(m_pos);
                if (atStart)
                    m_stmtStart = m_pos;
                continue;
            }
            size_t length = tokenLength(m_pos);
            // REM is a comment at the start of a statement; elsewhere it is an ordinary word.
            if (atStart && TokenIs(m_text + m_pos, length, "rem")) {
                m_pos = m_stmtStart = skipLineWithEnd(m_pos);
                continue;
            }
            return length;
        }
    }

    // A terminator character is a token by itself; other tokens run up to a blank, a terminator or
    // a quote. In x='a;b' the first token is "x=" and the quote begins the next.
    size_t tokenLength(size_t pos) const
    {
        if (IsOracleTerminator(m_text[pos]))
            return 1;
        size_t i = pos;
        while (i < m_length && !IsBlank(m_text[i]) && !IsOracleTerminator(m_text[i])) {
            // A quote inside a word (x='a;b') starts a quoted text the token must not swallow.
            if (i > pos && classOf(i) == Quoted)
                break;
            ++i;
        }
        return i - pos;
    }

    // Applies the terminator rules; answers true when the statement ended.
    bool oracleTerminator(size_t tokenStart, bool firstToken)
    {
        const C c = m_text[tokenStart];
        // m_terminatorState is 0 inside a line, 1 right after a line end and 2 after a "." or "/"
        // that stands first on its line.
        if (c == '\n' || c == '\r') {
            // With "end;", a line feed, "/" and another line feed, the first line feed gives state
            // 1, the slash state 2, and the second ends the statement in front of the slash.
            if (m_terminatorState == 2) {
                endStatement(m_stmtStart + m_terminatorPos, tokenStart, tokenStart + 1);
                return true;
            }
            m_terminatorState = 1;
            return false;
        }
        if (c == '.' || c == '/') {
            // A slash between two operands finds state 0 and is plain division. One that opens the
            // statement counts, so a "/" line after "select 1;" ends an empty statement, which
            // endStatement drops.
            if ((m_terminatorState == 0 && firstToken) || m_terminatorState == 1) {
                m_terminatorState = 2;
                m_terminatorPos = tokenStart - m_stmtStart;
            } else {
                m_terminatorState = 0;
                m_terminatorPos = kNone;
            }
            return false;
        }
        // Semicolons inside a PL/SQL block separate its own statements, so such a block ends at a
        // terminator line.
        if (c == ';' && !m_isPLSQL) {
            endStatement(tokenStart, tokenStart, tokenStart + 1);
            return true;
        }
        // Anything else after the "." or "/" shows that the line was not a terminator line.
        m_terminatorState = 0;
        m_terminatorPos = kNone;
        return false;
    }

    // Decides whether the statement is PL/SQL, from its first word, an opening label or a CREATE.
    // m_createStatus is 1 after CREATE, 2 after OR and 3 after REPLACE; a word that does not fit
    // sets it back to 0. Once set, m_isPLSQL lasts until the statement ends.
    void plsqlKeyword(size_t start, size_t length, bool firstToken)
    {
        const C *token = m_text + start;
        if (firstToken && (TokenIs(token, length, "begin") || TokenIs(token, length, "declare") ||
                           (length >= 2 && token[0] == '<' && token[1] == '<'))) {
            m_isPLSQL = true;
        }
        if (TokenIs(token, length, "create")) {
            m_createStatus = 1;
        } else if (m_createStatus == 1 && TokenIs(token, length, "or")) {
            m_createStatus = 2;
        } else if (m_createStatus == 2 && TokenIs(token, length, "replace") &&
                   (start + length >= m_length || IsBlank(m_text[start + length]) ||
                    IsOracleTerminator(m_text[start + length]))) {
            m_createStatus = 3;
        } else if ((m_createStatus == 1 || m_createStatus == 3) &&
                   (TokenIs(token, length, "function") || TokenIs(token, length, "library") ||
                    TokenIs(token, length, "package") || TokenIs(token, length, "procedure") ||
                    TokenIs(token, length, "type") || TokenIs(token, length, "trigger"))) {
            m_isPLSQL = true;
            m_createStatus = 0;
        } else {
            m_createStatus = 0;
        }
    }

    // One token of an Oracle script; false at the end of the text.
    bool oracleStep()
    {
        if (m_pos == m_stmtStart)
            resetOracleState();
        const size_t length = locateNextToken();
        if (length == 0)
            return false;
        const size_t start = m_pos;
        const bool firstToken = start == m_stmtStart;
        // When the statement has ended, endStatement has already set m_pos to the next one, so
        // nothing is added here.
        if (oracleTerminator(start, firstToken))
            return true;
        if (classOf(start) == Quoted) {
            m_pos = skipQuoted(start);
            return true;
        }
        // Terminator characters, line ends among them, are not passed on, so CREATE and OR REPLACE
        // may stand on separate lines without losing the status.
        if (!IsOracleTerminator(m_text[start]))
            plsqlKeyword(start, length, firstToken);
        // The token before the quote may be the q of q'[it's; here]'. Such a string is skipped
        // whole, because its body may hold single quotes and semicolons.
        if (const size_t end = alternativeQuoteEnd(start + length); end != kNone) {
            m_pos = end;
            return true;
        }
        m_pos = start + length;
        return true;
    }

    // Held by reference, so the options must outlive the scanner; Scan uses it within one call.
    const ScanOptions &m_options;
    const C *m_text;
    size_t m_length;
    size_t m_pos = 0;
    size_t m_stmtStart = 0;
    int m_createStatus = 0;
    bool m_isPLSQL = false;
    int m_terminatorState = 0;
    // Counted from m_stmtStart, not from the start of the text; kNone when no terminator is
    // pending.
    size_t m_terminatorPos = kNone;
    ScanResult m_result;
};

} // namespace

// Rebuilds the table, the delimiter and the comment style from nothing, and leaves the other
// options, such as the escape character, as they were.
void SetUpOptions(ScanOptions &options, int32_t serverType)
{
    options.serverType = serverType;
    std::memset(options.classes, Ordinary, sizeof options.classes);
    options.delimiter.clear();
    options.mySQLCommentStyle = false;
    auto set = [&](const char *chars, CharClass cls) {
        for (const char *c = chars; *c; ++c)
            options.classes[static_cast<unsigned char>(*c)] = cls;
    };
    switch (serverType) {
    // Double quotes hold strings with escapes here; in PostgreSQL and SQLite they hold
    // identifiers, where a doubled quote is the escape.
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        set("'\"", String);
        set("`", Quoted);
        set("#-", LineComment);
        set("/", BlockComment);
        set(";", Delimiter);
        options.delimiter = u";";
        options.mySQLCommentStyle = true;
        break;
    case kServerTypePostgreSQL:
    case kServerTypeSQLite:
        set("'", String);
        set("\"", Quoted);
        set("-", LineComment);
        set("/", BlockComment);
        set(";", Delimiter);
        options.delimiter = u";";
        break;
    // oracleStep recognises comments and terminators itself and asks the table just for quotes, so
    // no delimiter is entered.
    case kServerTypeOracle:
        set("'\"", Quoted);
        break;
    // SQL Server comes here as well: goLine finds its batch ends without a class.
    default:
        break;
    }
}

void SetDelimiter(ScanOptions &options, const std::u16string &delimiter)
{
    // The old delimiter loses its class first, or both would split. After a change from ";" to "$"
    // a procedure body full of semicolons stays one statement.
    if (options.delimiter.size() == 1 && options.delimiter[0] < 128 &&
        options.classes[options.delimiter[0]] == Delimiter)
        options.classes[options.delimiter[0]] = Ordinary;
    options.delimiter = delimiter;
    // A character that already has a role, such as a quote, keeps it.
    if (delimiter.size() == 1 && delimiter[0] < 128 && options.classes[delimiter[0]] == Ordinary)
        options.classes[delimiter[0]] = Delimiter;
}

// The offsets in the result count from the start of text, not from begin.
ScanResult Scan(const ScanOptions &options, const char *text, size_t length, size_t begin)
{
    return Scanner<char>(options, text, length).run(begin);
}

// Offsets and lengths count 16-bit units here, not bytes.
ScanResult Scan(const ScanOptions &options, const char16_t *text, size_t length, size_t begin)
{
    return Scanner<char16_t>(options, text, length).run(begin);
}

} // namespace splitter
