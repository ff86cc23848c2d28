#include "SQLParser/PostgreSQL/PostgreSQLTriggerTables.h"

#include "Common/ConnType.h"
#include "Common/PossibleIdent.h"

#include <cstring>
#include <memory>

namespace pgtrigger {

namespace {

struct Token
{
    enum Kind { End, Word, QuotedName, Other } kind = End;
    std::string_view text;
};

bool wordStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool wordChar(unsigned char c)
{
    return wordStart(c) || (c >= '0' && c <= '9') || c == '$';
}

// The words, quoted names and single characters of a script; literals, dollar-quoted texts and
// comments are stepped over.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : text(text) {}

    Token next()
    {
        while (at < text.size()) {
            const size_t begin = at;
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                ++at;
            } else if (startsWith("--")) {
                const size_t end = text.find('\n', at);
                at = end == std::string_view::npos ? text.size() : end + 1;
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else if (c == '\'') {
                skipQuoted('\'', false);
            } else if (c == '"') {
                skipQuoted('"', false);
                return {Token::QuotedName, text.substr(begin, at - begin)};
            } else if (c == '$' && skipDollarQuoted()) {
                continue;
            } else if (wordStart(c)) {
                while (at < text.size() && wordChar(static_cast<unsigned char>(text[at])))
                    ++at;
                // E'...' takes backslash escapes.
                if (at - begin == 1 && (c == 'e' || c == 'E') && at < text.size() && text[at] == '\'') {
                    skipQuoted('\'', true);
                    continue;
                }
                return {Token::Word, text.substr(begin, at - begin)};
            } else {
                ++at;
                return {Token::Other, text.substr(begin, 1)};
            }
        }
        return {};
    }

private:
    bool startsWith(std::string_view prefix) const { return text.substr(at, prefix.size()) == prefix; }

    // Block comments nest.
    void skipBlockComment()
    {
        int depth = 0;
        while (at < text.size()) {
            if (startsWith("/*")) {
                ++depth;
                at += 2;
            } else if (startsWith("*/")) {
                at += 2;
                if (--depth == 0)
                    return;
            } else {
                ++at;
            }
        }
    }

    // From the opening quote past the closing one; a doubled quote stands for one.
    void skipQuoted(char quote, bool backslashEscapes)
    {
        for (++at; at < text.size(); ++at) {
            if (backslashEscapes && text[at] == '\\') {
                ++at;
            } else if (text[at] == quote) {
                if (at + 1 < text.size() && text[at + 1] == quote)
                    ++at;
                else
                    break;
            }
        }
        at = at < text.size() ? at + 1 : text.size();
    }

    // $$...$$ or $tag$...$tag$; false, moving nothing, for a $ that opens no tag (a parameter's $1).
    bool skipDollarQuoted()
    {
        size_t end = at + 1;
        if (end < text.size() && wordStart(static_cast<unsigned char>(text[end])))
            while (end < text.size() && wordChar(static_cast<unsigned char>(text[end])) && text[end] != '$')
                ++end;
        if (end >= text.size() || text[end] != '$')
            return false;
        const std::string_view tag = text.substr(at, end - at + 1);
        const size_t close = text.find(tag, end + 1);
        at = close == std::string_view::npos ? text.size() : close + tag.size();
        return true;
    }

    std::string_view text;
    size_t at = 0;
};

bool isKeyword(const Token &t, const char *keyword)
{
    return t.kind == Token::Word && t.text.size() == std::strlen(keyword) &&
           mystr_equal(std::string(t.text).c_str(), keyword);
}

bool isName(const Token &t)
{
    return t.kind == Token::Word || t.kind == Token::QuotedName;
}

std::string dequotedName(const Token &t)
{
    const std::unique_ptr<char[]> out(dequote(std::string(t.text).c_str(), ConnTypePostgreSQL, false));
    return out ? out.get() : std::string();
}

// Reads CREATE [OR REPLACE] [CONSTRAINT] TRIGGER ... ON table ... EXECUTE FUNCTION|PROCEDURE f(, the
// CREATE already read; stops at the statement's semicolon, or at the first token that breaks the form.
class TriggerReader
{
public:
    explicit TriggerReader(Scanner &scanner) : scanner(scanner) {}

    // Whether the statement is such a trigger; table and function receive its names.
    bool read(TableName &table, TableName &function)
    {
        Token t = take();
        if (isKeyword(t, "OR")) {
            if (!isKeyword(take(), "REPLACE"))
                return false;
            t = take();
        }
        if (isKeyword(t, "CONSTRAINT"))
            t = take();
        if (!isKeyword(t, "TRIGGER"))
            return false;
        // ON is reserved: the first one after the trigger's name and events names the table.
        if (!skipTo("ON") || !qualifiedName(take(), table))
            return false;
        if (!skipTo("EXECUTE"))
            return false;
        t = take();
        if (!isKeyword(t, "FUNCTION") && !isKeyword(t, "PROCEDURE"))
            return false;
        return qualifiedName(take(), function) && current.kind == Token::Other && current.text == "(";
    }

    // The statement ended at the last token taken (a semicolon or the end of the script).
    bool atStatementEnd() const { return current.kind == Token::End || current.text == ";"; }

private:
    Token take() { return current = scanner.next(); }

    // From the token at hand on: a table may be followed by EXECUTE at once.
    bool skipTo(const char *keyword)
    {
        int depth = 0;
        for (Token t = current; !atStatementEnd(); t = take()) {
            if (t.kind == Token::Other && t.text == "(")
                ++depth;
            else if (t.kind == Token::Other && t.text == ")")
                --depth;
            else if (depth == 0 && isKeyword(t, keyword))
                return true;
        }
        return false;
    }

    // name [. name], the token after it taken.
    bool qualifiedName(Token first, TableName &out)
    {
        if (!isName(first))
            return false;
        out = {std::string(), dequotedName(first)};
        if (Token t = take(); t.kind == Token::Other && t.text == ".") {
            if (!isName(t = take()))
                return false;
            out = {out.name, dequotedName(t)};
            take();
        }
        return true;
    }

    Scanner &scanner;
    Token current;
};

bool sameName(const std::string &a, const char *b)
{
    return mystr_equal_cs(a.c_str(), b, ConnTypePostgreSQL);
}

} // namespace

std::vector<TableName> TablesOfTriggersExecuting(std::string_view script, const char *functionQualifier,
                                                 const char *functionName)
{
    std::vector<TableName> tables;
    if (!functionName || !functionName[0])
        return tables;
    Scanner scanner(script);
    bool statementStart = true;
    for (Token t = scanner.next(); t.kind != Token::End;) {
        if (!(statementStart && isKeyword(t, "CREATE"))) {
            statementStart = t.kind == Token::Other && t.text == ";";
            t = scanner.next();
            continue;
        }
        TriggerReader reader(scanner);
        TableName table;
        TableName function;
        if (reader.read(table, function) && sameName(function.name, functionName) &&
            (function.qualifier.empty() || !functionQualifier || !functionQualifier[0] ||
             sameName(function.qualifier, functionQualifier))) {
            bool known = false;
            for (const TableName &seen : tables)
                known = known || (sameName(seen.qualifier, table.qualifier.c_str()) &&
                                  sameName(seen.name, table.name.c_str()));
            if (!known)
                tables.push_back(table);
        }
        // The rest of the statement is no statement's start.
        statementStart = reader.atStatementEnd();
        t = scanner.next();
    }
    return tables;
}

} // namespace pgtrigger
