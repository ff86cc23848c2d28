/*
 * Cuts a text at its line feeds and writes each piece as a literal, using the prefix, escapes,
 * suffix and joiner of the style whose tag matches.
 */
#include "query/editor/StringLiteralQuoting.h"

#include <vector>

namespace {

struct LiteralStyle
{
    int tag;
    const char *open;  // before each line
    const char *close; // after each line
    const char *join;  // between the literals of two lines
    bool backslashEscapes;
    char quote;
};

constexpr LiteralStyle kStyles[] = {
    {kQuoteJavaCSharp, "\"", "\\n\"", " +\n", true, '"'}, {kQuoteCCpp, "\"", "\\n\"", "\n", true, '"'},
    {kQuotePHPPerl, "\"", "\\n\"", " .\n", true, '"'},    {kQuoteDelphi, "'", "'#13#10", " +\n", false, '\''},
    {kQuoteObjectiveC, "@\"", "\\n\"", "\n", true, '"'},
};

} // namespace

// With the Java tag, the two lines a and b become "a\n" + and, on the next line, "b". An empty
// text still gives one empty literal, and a text that ends in a line feed gets an empty last
// literal.
std::string QuoteAsStringLiteral(std::string_view text, int languageTag)
{
    const LiteralStyle *style = nullptr;
    for (const LiteralStyle &s : kStyles)
        if (s.tag == languageTag)
            style = &s;
    if (!style)
        return std::string();
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (true) {
        const size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // The carriage return of a CR LF pair is dropped here, since the style's suffix writes the
        // line break.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += style->join;
        out += style->open;
        for (char c : lines[i]) {
            // PHP and Perl expand variables inside double quotes, so $ is escaped too. Delphi has
            // no backslash escapes and doubles the quote: it's becomes 'it''s'.
            if (style->backslashEscapes &&
                (c == '\\' || c == style->quote || (style->tag == kQuotePHPPerl && c == '$')))
                out += '\\';
            else if (!style->backslashEscapes && c == style->quote)
                out += style->quote;
            if (c == '\t' && style->backslashEscapes) {
                out += "\\t";
                continue;
            }
            out += c;
        }
        // The last line carries no line break of its own.
        if (i + 1 == lines.size())
            out += style->quote;
        else
            out += style->close;
    }
    return out;
}
