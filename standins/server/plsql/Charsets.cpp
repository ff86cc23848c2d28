#include "standins/server/plsql/Charsets.h"

#include <iconv.h>

#include <cerrno>

#include <cctype>
#include <cmath>

namespace plsql::charsets {

namespace {

struct Charset
{
    const char *oracle;
    int id;
    const char *iana;  // UTL_I18N's name for it; the first of a name is the one it maps back to
    const char *iconv; // the converter's
};

const Charset kCharsets[] = {
    {"US7ASCII", 1, "US-ASCII", "ASCII"},
    {"WE8ISO8859P1", 31, "ISO-8859-1", "ISO-8859-1"},
    {"EE8ISO8859P2", 32, "ISO-8859-2", "ISO-8859-2"},
    {"WE8ISO8859P15", 46, "ISO-8859-15", "ISO-8859-15"},
    {"EE8MSWIN1250", 170, "WINDOWS-1250", "WINDOWS-1250"},
    {"CL8MSWIN1251", 171, "WINDOWS-1251", "WINDOWS-1251"},
    {"WE8MSWIN1252", 178, "WINDOWS-1252", "WINDOWS-1252"},
    {"UTF8", 871, "UTF-8", "UTF-8"},
    {"AL32UTF8", 873, "UTF-8", "UTF-8"},
    {"AL16UTF16", 2000, "UTF-16BE", "UTF-16BE"},
    {"AL16UTF16LE", 2002, "UTF-16LE", "UTF-16LE"},
};

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

const Charset *byOracleName(const std::string &name)
{
    // The session's own sets, as NLS_CHARSET_ID names them.
    const std::string n = upper(name) == "CHAR_CS"    ? "AL32UTF8"
                          : upper(name) == "NCHAR_CS" ? "AL16UTF16"
                                                      : upper(name);
    for (const Charset &c : kCharsets)
        if (n == c.oracle)
            return &c;
    return nullptr;
}

// The bytes in `to`; a character `to` cannot hold becomes '?', as the server writes it.
bool converted(const std::string &bytes, const Charset &from, const Charset &to, std::string *out)
{
    iconv_t cd = iconv_open(to.iconv, from.iconv);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string result;
    std::string in = bytes;
    char *src = in.data();
    size_t left = in.size();
    char buffer[4096];
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(cd, &src, &left, &dst, &room);
        result.append(buffer, static_cast<size_t>(dst - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // Skip the character the target lacks (a whole UTF-8 sequence when that is the source).
            size_t skip = 1;
            if (std::string(from.iconv) == "UTF-8")
                while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                    ++skip;
            else if (std::string(from.iconv).rfind("UTF-16", 0) == 0)
                skip = std::min<size_t>(2, left);
            src += skip;
            left -= skip;
            std::string mark = "?";
            std::string markOut;
            static const Charset ascii = kCharsets[0];
            if (std::string(to.iconv) != "ASCII" && converted(mark, ascii, to, &markOut))
                mark = markOut;
            result += mark;
        }
    }
    iconv_close(cd);
    *out = result;
    return true;
}

Failure unsupported()
{
    return {1482, "ORA-01482: unsupported character set"};
}

// A character set as UTL_RAW names it: a set's name, or an NLS_LANG text (LANGUAGE_TERRITORY.SET).
const Charset *byNlsName(const std::string &name)
{
    const size_t dot = name.rfind('.');
    return byOracleName(dot == std::string::npos ? name : name.substr(dot + 1));
}

} // namespace

bool function(const std::string &name, const std::vector<Value> &args, Value *out, Failure *error)
{
    if (name == "NLS_CHARSET_ID" && args.size() == 1) {
        const Charset *c = args[0].isNull() ? nullptr : byOracleName(asText(args[0]));
        *out = c ? Value::num(c->id) : Value{};
        return true;
    }
    if (name == "NLS_CHARSET_NAME" && args.size() == 1) {
        double id = 0;
        *out = {};
        if (!args[0].isNull() && !toNumber(args[0], &id))
            for (const Charset &c : kCharsets)
                if (c.id == std::lround(id))
                    *out = Value::str(c.oracle);
        return true;
    }
    if (name == "CONVERT" && (args.size() == 2 || args.size() == 3)) {
        const Charset *to = byOracleName(asText(args[1]));
        const Charset *from = args.size() == 3 ? byOracleName(asText(args[2])) : byOracleName("AL32UTF8");
        std::string text;
        if (!to || !from || !converted(asText(args[0]), *from, *to, &text))
            *error = unsupported();
        else
            *out = args[0].isNull() ? Value{} : Value::str(text);
        return true;
    }
    return false;
}

// MAP_CHARSET(name [, context [, flag]]): ORACLE_TO_IANA (0) or IANA_TO_ORACLE (1); NULL for a set it
// does not know.
Failure mapCharset(std::vector<Value> &args, Value *out)
{
    double flag = 0;
    if (args.size() > 2 && !args[2].isNull() && toNumber(args[2], &flag))
        return valueError("");
    const std::string name = upper(args.empty() ? "" : asText(args[0]));
    *out = {};
    for (const Charset &c : kCharsets)
        if (flag == 0 && name == c.oracle) {
            *out = Value::str(c.iana);
            break;
        } else if (flag != 0 && name == c.iana) {
            *out = Value::str(c.oracle);
            break;
        }
    return {};
}

Failure rawConvert(std::vector<Value> &args, Value *out)
{
    if (args.size() != 3)
        return valueError("invalid argument");
    const Charset *to = byNlsName(asText(args[1])), *from = byNlsName(asText(args[2]));
    std::string bytes;
    if (!to || !from || !converted(asText(args[0]), *from, *to, &bytes))
        return valueError("invalid argument");
    *out = args[0].isNull() ? Value{} : Value::str(bytes);
    return {};
}

} // namespace plsql::charsets
