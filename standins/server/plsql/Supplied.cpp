#include "standins/server/plsql/Supplied.h"

#include "standins/server/plsql/Charsets.h"
#include "standins/server/plsql/SuppliedCrypto.h"
#include "standins/server/plsql/SuppliedNetwork.h"
#include "standins/server/plsql/SuppliedScheduler.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>

#include <zlib.h>

namespace plsql {

namespace {

using Args = std::vector<Value>;
using Run = Failure (*)(Args &, Value *);

Value arg(const Args &a, size_t i)
{
    return i < a.size() ? a[i] : Value{};
}

// A numeric argument, or `fallback` when it is not given; false for NULL or not a number.
bool numberArg(const Args &a, size_t i, double fallback, double *out)
{
    if (i >= a.size()) {
        *out = fallback;
        return true;
    }
    return !a[i].isNull() && !toNumber(a[i], out);
}

Failure numericError()
{
    return valueError("");
}

std::mt19937_64 &generator()
{
    thread_local std::mt19937_64 g{std::random_device{}()};
    return g;
}

double uniform()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

// LOB lengths and offsets count characters of a CLOB's UTF-8 text; bytes that are no UTF-8 count one each.
std::vector<size_t> characterStarts(const std::string &s)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

std::string characters(const std::string &s, size_t from, size_t count)
{
    const std::vector<size_t> starts = characterStarts(s);
    if (from >= starts.size())
        return {};
    const size_t end = from + count >= starts.size() ? s.size() : starts[from + count];
    return s.substr(starts[from], end - starts[from]);
}

size_t characterCount(const std::string &s)
{
    return characterStarts(s).size();
}

// --- DBMS_RANDOM ----------------------------------------------------------------------------------
Failure randomValue(Args &a, Value *out)
{
    double low = 0, high = 1;
    if (!a.empty() && (!numberArg(a, 0, 0, &low) || !numberArg(a, 1, 1, &high)))
        return numericError();
    *out = Value::num(low + (high - low) * uniform());
    return {};
}

Failure randomString(Args &a, Value *out)
{
    double length = 0;
    if (!numberArg(a, 1, 0, &length))
        return numericError();
    const std::string option = asText(arg(a, 0));
    const char kind =
        option.empty() ? 'U' : static_cast<char>(toupper(static_cast<unsigned char>(option[0])));
    static const std::map<char, std::string> alphabets = {
        {'U', "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {'L', "abcdefghijklmnopqrstuvwxyz"},
        {'A', "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {'X', "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        {'P',
         " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"}};
    auto it = alphabets.find(kind);
    const std::string &letters = it == alphabets.end() ? alphabets.at('U') : it->second;
    std::string s;
    for (double i = 0; i < std::min(length, 4000.0); ++i)
        s += letters[static_cast<size_t>(uniform() * static_cast<double>(letters.size())) % letters.size()];
    *out = Value::str(s);
    return {};
}

Failure randomInteger(Args &, Value *out)
{
    *out = Value::num(static_cast<double>(static_cast<int32_t>(generator()())));
    return {};
}

Failure randomNormal(Args &, Value *out)
{
    *out = Value::num(std::normal_distribution<double>(0.0, 1.0)(generator()));
    return {};
}

Failure randomSeed(Args &a, Value *)
{
    generator().seed(std::hash<std::string>{}(asText(arg(a, 0))));
    return {};
}

// --- UTL_RAW --------------------------------------------------------------------------------------
Failure same(Args &a, Value *out)
{
    *out = arg(a, 0);
    return {};
}

Failure rawLength(Args &a, Value *out)
{
    *out = a.empty() || a[0].isNull() ? Value{} : Value::num(static_cast<double>(asText(a[0]).size()));
    return {};
}

Failure rawConcat(Args &a, Value *out)
{
    std::string s;
    for (const Value &v : a)
        s += asText(v);
    *out = Value::str(s);
    return {};
}

Failure rawSubstr(Args &a, Value *out)
{
    const std::string r = asText(arg(a, 0));
    double position = 0, length = 0;
    if (!numberArg(a, 1, 1, &position))
        return numericError();
    const double size = static_cast<double>(r.size());
    if (position < 0)
        position = size + position + 1;
    if (!numberArg(a, 2, size - position + 1, &length))
        return numericError();
    if (r.empty() || position < 1 || position > size || length < 1 || position + length - 1 > size)
        return valueError("invalid argument");
    *out = Value::str(r.substr(static_cast<size_t>(position) - 1, static_cast<size_t>(length)));
    return {};
}

template <char Op> Failure rawBits(Args &a, Value *out)
{
    if (arg(a, 0).isNull() || arg(a, 1).isNull()) {
        *out = {};
        return {};
    }
    const std::string x = asText(a[0]), y = asText(a[1]);
    const std::string &longer = x.size() >= y.size() ? x : y;
    std::string r = longer;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        const unsigned char p = static_cast<unsigned char>(x[i]), q = static_cast<unsigned char>(y[i]);
        r[i] = static_cast<char>(Op == '&' ? (p & q) : Op == '|' ? (p | q) : (p ^ q));
    }
    *out = Value::str(r);
    return {};
}

// The four bytes of a BINARY_INTEGER, BIG_ENDIAN (1) first unless LITTLE_ENDIAN (2) or MACHINE_ENDIAN (3).
Failure rawFromInteger(Args &a, Value *out)
{
    double n = 0, endian = 1;
    if (!numberArg(a, 0, 0, &n) || !numberArg(a, 1, 1, &endian))
        return numericError();
    const uint32_t bits = static_cast<uint32_t>(static_cast<int64_t>(n));
    std::string r(4, '\0');
    for (int i = 0; i < 4; ++i)
        r[static_cast<size_t>(endian == 1 ? 3 - i : i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    *out = Value::str(r);
    return {};
}

Failure rawToInteger(Args &a, Value *out)
{
    double endian = 1;
    if (arg(a, 0).isNull()) {
        *out = {};
        return {};
    }
    if (!numberArg(a, 1, 1, &endian))
        return numericError();
    const std::string r = asText(a[0]);
    if (r.size() > 4)
        return valueError("invalid argument");
    uint32_t bits = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(r[endian == 1 ? i : r.size() - 1 - i]);
        bits = (bits << 8) | b;
    }
    *out = Value::num(static_cast<double>(static_cast<int32_t>(bits)));
    return {};
}

Failure rawReverse(Args &a, Value *out)
{
    const std::string r = asText(arg(a, 0));
    *out = Value::str(std::string(r.rbegin(), r.rend()));
    return {};
}

// --- UTL_ENCODE -----------------------------------------------------------------------------------
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 in lines of 64 characters, each but the last ended by CR LF, as the server writes it.
Failure base64Encode(Args &a, Value *out)
{
    const std::string r = asText(arg(a, 0));
    std::string s, line;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(r[i])); };
    for (size_t i = 0; i < r.size(); i += 3) {
        const size_t left = r.size() - i;
        const uint32_t n = byte(i) << 16 | (left > 1 ? byte(i + 1) << 8 : 0) | (left > 2 ? byte(i + 2) : 0);
        line += kBase64[(n >> 18) & 0x3F];
        line += kBase64[(n >> 12) & 0x3F];
        line += left > 1 ? kBase64[(n >> 6) & 0x3F] : '=';
        line += left > 2 ? kBase64[n & 0x3F] : '=';
        if (line.size() == 64) {
            s += line + (i + 3 < r.size() ? "\r\n" : "");
            line.clear();
        }
    }
    *out = Value::str(s + line);
    return {};
}

Failure base64Decode(Args &a, Value *out)
{
    const std::string s = asText(arg(a, 0));
    std::string r;
    uint32_t n = 0;
    int bits = 0;
    for (char c : s) {
        const char *at = std::char_traits<char>::find(kBase64, 64, c);
        if (!at)
            continue; // line breaks, padding
        n = (n << 6) | static_cast<uint32_t>(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            r += static_cast<char>((n >> bits) & 0xFF);
        }
    }
    *out = Value::str(r);
    return {};
}

// --- DBMS_LOB -------------------------------------------------------------------------------------
Failure lobLength(Args &a, Value *out)
{
    *out = arg(a, 0).isNull() ? Value{} : Value::num(static_cast<double>(characterCount(asText(a[0]))));
    return {};
}

Failure lobSubstr(Args &a, Value *out)
{
    double amount = 0, offset = 0;
    if (!numberArg(a, 1, 32767, &amount) || !numberArg(a, 2, 1, &offset))
        return numericError();
    if (arg(a, 0).isNull() || amount < 1 || offset < 1) {
        *out = {};
        return {};
    }
    *out = Value::str(characters(asText(a[0]), static_cast<size_t>(offset) - 1, static_cast<size_t>(amount)));
    return {};
}

// READ(lob, amount IN OUT, offset, buffer OUT): the piece at offset, amount set to its length; past the
// end, NO_DATA_FOUND.
Failure lobRead(Args &a, Value *)
{
    double amount = 0, offset = 0;
    if (!numberArg(a, 1, 0, &amount) || !numberArg(a, 2, 1, &offset) || amount < 1 || offset < 1)
        return {21560, "ORA-21560: argument 2 is null, invalid, or out of range"};
    const std::string lob = asText(arg(a, 0));
    if (arg(a, 0).isNull() || static_cast<size_t>(offset) > characterCount(lob))
        return {1403, "ORA-01403: no data found"};
    const std::string piece = characters(lob, static_cast<size_t>(offset) - 1, static_cast<size_t>(amount));
    a[1] = Value::num(static_cast<double>(characterCount(piece)));
    a[3] = Value::str(piece);
    return {};
}

Failure lobInstr(Args &a, Value *out)
{
    double offset = 0, nth = 0;
    if (!numberArg(a, 2, 1, &offset) || !numberArg(a, 3, 1, &nth))
        return numericError();
    if (arg(a, 0).isNull() || arg(a, 1).isNull() || offset < 1 || nth < 1) {
        *out = {};
        return {};
    }
    const std::string s = asText(a[0]), pattern = asText(a[1]);
    const std::vector<size_t> starts = characterStarts(s);
    if (static_cast<size_t>(offset) > starts.size()) {
        *out = Value::num(0);
        return {};
    }
    size_t at = starts[static_cast<size_t>(offset) - 1];
    for (double found = 0;; ++at) {
        at = s.find(pattern, at);
        if (at == std::string::npos) {
            *out = Value::num(0);
            return {};
        }
        if (++found == nth)
            break;
    }
    *out = Value::num(static_cast<double>(characterCount(s.substr(0, at)) + 1));
    return {};
}

Failure lobAppend(Args &a, Value *)
{
    a[0] = Value::str(asText(a[0]) + asText(arg(a, 1)));
    return {};
}

Failure lobWriteAppend(Args &a, Value *)
{
    double amount = 0;
    if (!numberArg(a, 1, 0, &amount))
        return numericError();
    const std::string buffer = asText(arg(a, 2));
    if (amount < 1 || static_cast<size_t>(amount) > characterCount(buffer))
        return {21560, "ORA-21560: argument 2 is null, invalid, or out of range"};
    a[0] = Value::str(asText(a[0]) + characters(buffer, 0, static_cast<size_t>(amount)));
    return {};
}

Failure lobCopy(Args &a, Value *)
{
    double amount = 0, destOffset = 0, srcOffset = 0;
    if (!numberArg(a, 2, 0, &amount) || !numberArg(a, 3, 1, &destOffset) || !numberArg(a, 4, 1, &srcOffset) ||
        amount < 1 || destOffset < 1 || srcOffset < 1)
        return {21560, "ORA-21560: argument 3 is null, invalid, or out of range"};
    std::string dest = asText(a[0]);
    const std::string piece =
        characters(asText(arg(a, 1)), static_cast<size_t>(srcOffset) - 1, static_cast<size_t>(amount));
    const size_t at = static_cast<size_t>(destOffset) - 1;
    if (dest.size() < at)
        dest.resize(at, ' ');
    dest.replace(at, std::min(piece.size(), dest.size() - at), piece);
    a[0] = Value::str(dest);
    return {};
}

Failure chunkSize(Args &, Value *out)
{
    *out = Value::num(8132);
    return {};
}

// CONVERTTOBLOB and CONVERTTOCLOB: the bytes of the text are the BLOB's; the offsets move past them.
Failure lobConvert(Args &a, Value *)
{
    const std::string s = asText(arg(a, 1));
    double destOffset = 0, srcOffset = 0;
    if (!numberArg(a, 3, 1, &destOffset) || !numberArg(a, 4, 1, &srcOffset))
        return numericError();
    a[0] = Value::str(asText(a[0]) + s);
    a[3] = Value::num(destOffset + static_cast<double>(s.size()));
    a[4] = Value::num(srcOffset + static_cast<double>(s.size()));
    if (a.size() > 7)
        a[7] = Value::num(0);
    return {};
}

// --- HTF ------------------------------------------------------------------------------------------
Failure escapeSc(Args &a, Value *out)
{
    std::string s;
    for (char c : asText(arg(a, 0)))
        s += c == '&'   ? "&amp;"
             : c == '"' ? "&quot;"
             : c == '<' ? "&lt;"
             : c == '>' ? "&gt;"
                        : std::string(1, c);
    *out = Value::str(s);
    return {};
}

// --- UTL_COMPRESS -----------------------------------------------------------------------------------
// LZ_COMPRESS(src [, quality 1..9]) writes the gzip format, which LZ_UNCOMPRESS reads back.
Failure lzCompress(Args &a, Value *out)
{
    double quality = 6;
    if (!numberArg(a, 1, 6, &quality) || quality < 1 || quality > 9)
        return {29261, "ORA-29261: bad argument"};
    const std::string in = asText(arg(a, 0));
    z_stream z = {};
    if (deflateInit2(&z, static_cast<int>(quality), Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {29294, "ORA-29294: A data error occurred during compression or uncompression."};
    std::string compressed(deflateBound(&z, static_cast<uLong>(in.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef *>(compressed.data());
    z.avail_out = static_cast<uInt>(compressed.size());
    const int done = deflate(&z, Z_FINISH);
    compressed.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END)
        return {29294, "ORA-29294: A data error occurred during compression or uncompression."};
    *out = Value::str(compressed);
    return {};
}

Failure lzUncompress(Args &a, Value *out)
{
    const std::string in = asText(arg(a, 0));
    z_stream z = {};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return {29294, "ORA-29294: A data error occurred during compression or uncompression."};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string plain;
    int state = Z_OK;
    char buffer[16384];
    while (state == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        state = inflate(&z, Z_NO_FLUSH);
        plain.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (state != Z_STREAM_END)
        return {29294, "ORA-29294: A data error occurred during compression or uncompression."};
    *out = Value::str(plain);
    return {};
}

// --- DBMS_XMLGEN ------------------------------------------------------------------------------------
// CONVERT(text [, ENTITY_ENCODE | ENTITY_DECODE]): the five entities XML escapes, written or read.
Failure xmlConvert(Args &a, Value *out)
{
    static const std::pair<char, const char *> entities[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};
    double flag = 0;
    if (!numberArg(a, 1, 0, &flag))
        return numericError();
    const std::string text = asText(arg(a, 0));
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        bool done = false;
        for (const auto &[c, entity] : entities) {
            if (flag == 0 && text[i] == c) {
                s += entity;
                done = true;
            } else if (flag != 0 && text.compare(i, strlen(entity), entity) == 0) {
                s += c;
                i += strlen(entity) - 1;
                done = true;
            }
            if (done)
                break;
        }
        if (!done)
            s += text[i];
    }
    *out = Value::str(s);
    return {};
}

struct Entry
{
    SuppliedMember member;
    Run run;                    // functions and procedures
    double value;               // constants
    const char *text = nullptr; // a text constant's value
};

const std::map<std::string, Entry> &catalog()
{
    using K = SuppliedMember;
    static const std::map<std::string, Entry> entries = {
        {"DBMS_RANDOM.VALUE", {{K::Function, {}}, randomValue, 0}},
        {"DBMS_RANDOM.STRING", {{K::Function, {}}, randomString, 0}},
        {"DBMS_RANDOM.RANDOM", {{K::Function, {}}, randomInteger, 0}},
        {"DBMS_RANDOM.NORMAL", {{K::Function, {}}, randomNormal, 0}},
        {"DBMS_RANDOM.SEED", {{K::Procedure, {}}, randomSeed, 0}},
        {"DBMS_RANDOM.INITIALIZE", {{K::Procedure, {}}, randomSeed, 0}},
        {"UTL_RAW.CAST_TO_RAW", {{K::Function, {}}, same, 0}},
        {"UTL_RAW.CAST_TO_VARCHAR2", {{K::Function, {}}, same, 0}},
        {"UTL_RAW.LENGTH", {{K::Function, {}}, rawLength, 0}},
        {"UTL_RAW.CONCAT", {{K::Function, {}}, rawConcat, 0}},
        {"UTL_RAW.SUBSTR", {{K::Function, {}}, rawSubstr, 0}},
        {"UTL_RAW.BIT_AND", {{K::Function, {}}, rawBits<'&'>, 0}},
        {"UTL_RAW.BIT_OR", {{K::Function, {}}, rawBits<'|'>, 0}},
        {"UTL_RAW.BIT_XOR", {{K::Function, {}}, rawBits<'^'>, 0}},
        {"UTL_RAW.REVERSE", {{K::Function, {}}, rawReverse, 0}},
        {"UTL_RAW.CAST_FROM_BINARY_INTEGER", {{K::Function, {}}, rawFromInteger, 0}},
        {"UTL_RAW.CAST_TO_BINARY_INTEGER", {{K::Function, {}}, rawToInteger, 0}},
        {"UTL_RAW.BIG_ENDIAN", {{K::Constant, {}}, nullptr, 1}},
        {"UTL_RAW.LITTLE_ENDIAN", {{K::Constant, {}}, nullptr, 2}},
        {"UTL_RAW.MACHINE_ENDIAN", {{K::Constant, {}}, nullptr, 3}},
        {"UTL_ENCODE.BASE64_ENCODE", {{K::Function, {}}, base64Encode, 0}},
        {"UTL_ENCODE.BASE64_DECODE", {{K::Function, {}}, base64Decode, 0}},
        {"DBMS_LOB.GETLENGTH", {{K::Function, {}}, lobLength, 0}},
        {"DBMS_LOB.SUBSTR", {{K::Function, {}}, lobSubstr, 0}},
        {"DBMS_LOB.INSTR", {{K::Function, {}}, lobInstr, 0}},
        {"DBMS_LOB.READ", {{K::Procedure, {1, 3}}, lobRead, 0}},
        // A BFILE's members run over the session's files (SuppliedFiles.h).
        {"DBMS_LOB.FILEOPEN", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.FILECLOSE", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.FILEISOPEN", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_LOB.FILEEXISTS", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_LOB.LOADFROMFILE", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.FILE_READONLY", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_LOB.GETCHUNKSIZE", {{K::Function, {}}, chunkSize, 0}},
        {"DBMS_LOB.APPEND", {{K::Procedure, {0}}, lobAppend, 0}},
        {"DBMS_LOB.WRITEAPPEND", {{K::Procedure, {0}}, lobWriteAppend, 0}},
        {"DBMS_LOB.COPY", {{K::Procedure, {0}}, lobCopy, 0}},
        // A LOB's locator is the session's (SuppliedLobs.h), a BFILE's its files'.
        {"DBMS_LOB.CREATETEMPORARY", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.FREETEMPORARY", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.ISTEMPORARY", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_LOB.OPEN", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.CLOSE", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_LOB.ISOPEN", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_LOB.CONVERTTOBLOB", {{K::Procedure, {0, 3, 4, 6, 7}}, lobConvert, 0}},
        {"DBMS_LOB.CONVERTTOCLOB", {{K::Procedure, {0, 3, 4, 6, 7}}, lobConvert, 0}},
        {"DBMS_LOB.CALL", {{K::Constant, {}}, nullptr, 12}},
        {"DBMS_LOB.SESSION", {{K::Constant, {}}, nullptr, 10}},
        {"DBMS_LOB.LOB_READONLY", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_LOB.LOB_READWRITE", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_LOB.DEFAULT_CSID", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_LOB.DEFAULT_LANG_CTX", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_LOB.NO_WARNING", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_LOB.WARN_INCONVERTIBLE_CHAR", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_LOB.LOBMAXSIZE", {{K::Constant, {}}, nullptr, 18446744073709551615.0}},
        {"HTF.ESCAPE_SC", {{K::Function, {}}, escapeSc, 0}},
        {"DBMS_XMLGEN.CONVERT", {{K::Function, {}}, xmlConvert, 0}},
        {"UTL_HTTP.BEGIN_REQUEST", {{K::Function, {}}, network::denied, 0}},
        {"UTL_HTTP.REQUEST", {{K::Function, {}}, network::denied, 0}},
        {"UTL_HTTP.GET_RESPONSE", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_HTTP.SET_HEADER", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.SET_AUTHENTICATION", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.WRITE_TEXT", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.WRITE_RAW", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.READ_TEXT", {{K::Procedure, {1}}, network::notOpen, 0}},
        {"UTL_HTTP.READ_RAW", {{K::Procedure, {1}}, network::notOpen, 0}},
        {"UTL_HTTP.GET_HEADER", {{K::Procedure, {2, 3}}, network::notOpen, 0}},
        {"UTL_HTTP.GET_HEADER_BY_NAME", {{K::Procedure, {2}}, network::notOpen, 0}},
        {"UTL_HTTP.GET_HEADER_COUNT", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_HTTP.END_RESPONSE", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.END_REQUEST", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_HTTP.SET_PERSISTENT_CONN_SUPPORT", {{K::Procedure, {}}, network::settingOrRequest, 0}},
        {"UTL_HTTP.SET_TRANSFER_TIMEOUT", {{K::Procedure, {}}, network::settingOrRequest, 0}},
        {"UTL_HTTP.GET_PERSISTENT_CONN_COUNT", {{K::Function, {}}, network::noConnections, 0}},
        {"UTL_HTTP.CLOSE_PERSISTENT_CONNS", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_HTTP.SET_PROXY", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_HTTP.SET_WALLET", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_HTTP.SET_DETAILED_EXCP_SUPPORT", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_HTTP.SET_RESPONSE_ERROR_CHECK", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_HTTP.HTTP_OK", {{K::Constant, {}}, nullptr, 200}},
        {"UTL_HTTP.HTTP_UNAUTHORIZED", {{K::Constant, {}}, nullptr, 401}},
        {"UTL_HTTP.HTTP_NOT_FOUND", {{K::Constant, {}}, nullptr, 404}},
        {"UTL_HTTP.HTTP_VERSION_1_0", {{K::Constant, {}}, nullptr, 0, "HTTP/1.0"}},
        {"UTL_HTTP.HTTP_VERSION_1_1", {{K::Constant, {}}, nullptr, 0, "HTTP/1.1"}},
        {"UTL_TCP.OPEN_CONNECTION", {{K::Function, {}}, network::tcpDenied, 0}},
        {"UTL_TCP.CLOSE_CONNECTION", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_TCP.CLOSE_ALL_CONNECTIONS", {{K::Procedure, {}}, network::setting, 0}},
        {"UTL_TCP.WRITE_LINE", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_TCP.WRITE_TEXT", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_TCP.WRITE_RAW", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_TCP.READ_TEXT", {{K::Function, {1}}, network::notOpen, 0}},
        {"UTL_TCP.READ_RAW", {{K::Function, {1}}, network::notOpen, 0}},
        {"UTL_TCP.GET_LINE", {{K::Function, {}}, network::notOpen, 0}},
        {"UTL_TCP.FLUSH", {{K::Procedure, {}}, network::notOpen, 0}},
        {"UTL_TCP.CRLF", {{K::Constant, {}}, nullptr, 0, "\r\n"}},
        {"UTL_URL.ESCAPE", {{K::Function, {}}, network::urlEscape, 0}},
        {"UTL_COMPRESS.LZ_COMPRESS", {{K::Function, {}}, lzCompress, 0}},
        {"UTL_COMPRESS.LZ_UNCOMPRESS", {{K::Function, {}}, lzUncompress, 0}},
        // UTL_FILE runs over the session's open files (SuppliedFiles.h).
        {"UTL_FILE.FOPEN", {{K::Function, {}}, nullptr, 0}},
        {"UTL_FILE.IS_OPEN", {{K::Function, {}}, nullptr, 0}},
        {"UTL_FILE.FCLOSE", {{K::Procedure, {0}}, nullptr, 0}},
        {"UTL_FILE.FCLOSE_ALL", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.PUT", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.PUT_LINE", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.NEW_LINE", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.PUT_RAW", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.FFLUSH", {{K::Procedure, {}}, nullptr, 0}},
        {"UTL_FILE.GET_LINE", {{K::Procedure, {1}}, nullptr, 0}},
        {"UTL_FILE.FGETATTR", {{K::Procedure, {2, 3, 4}}, nullptr, 0}},
        {"UTL_FILE.FREMOVE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.ENTITY_ENCODE", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.ENTITY_DECODE", {{K::Constant, {}}, nullptr, 1}},
        // The contexts run over the session's (SuppliedXmlGen.h).
        // DBMS_SQL's cursors run over the session (SuppliedSql.h).
        {"DBMS_SQL.OPEN_CURSOR", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.PARSE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_SQL.BIND_VARIABLE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_SQL.DEFINE_COLUMN", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_SQL.EXECUTE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.EXECUTE_AND_FETCH", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.FETCH_ROWS", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.COLUMN_VALUE", {{K::Procedure, {2}}, nullptr, 0}},
        {"DBMS_SQL.DESCRIBE_COLUMNS", {{K::Procedure, {1, 2}}, nullptr, 0}},
        {"DBMS_SQL.DESCRIBE_COLUMNS2", {{K::Procedure, {1, 2}}, nullptr, 0}},
        {"DBMS_SQL.DEFINE_ARRAY", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_SQL.LAST_ROW_COUNT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.IS_OPEN", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_SQL.CLOSE_CURSOR", {{K::Procedure, {0}}, nullptr, 0}},
        {"DBMS_SQL.NATIVE", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_SQL.V7", {{K::Constant, {}}, nullptr, 2}},
        {"DBMS_XMLGEN.NEWCONTEXT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.SETBINDVALUE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.SETMAXROWS", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.SETSKIPROWS", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.SETNULLHANDLING", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.GETXML", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.GETXMLTYPE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.GETNUMROWSPROCESSED", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.CLOSECONTEXT", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.NONE", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.DROP_NULLS", {{K::Constant, {}}, nullptr, 0}},
        {"DBMS_XMLGEN.NULL_ATTR", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_XMLGEN.EMPTY_TAG", {{K::Constant, {}}, nullptr, 2}},
        // DBMS_XMLSTORE's contexts write the session's tables (SuppliedXmlStore.h).
        {"DBMS_XMLSTORE.NEWCONTEXT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.SETKEYCOLUMN", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.CLEARKEYCOLUMNLIST", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.SETUPDATECOLUMN", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.CLEARUPDATECOLUMNLIST", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.SETROWTAG", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.INSERTXML", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.UPDATEXML", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.DELETEXML", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLSTORE.CLOSECONTEXT", {{K::Procedure, {}}, nullptr, 0}},
        // DBMS_ASSERT's checks read the dictionary (SuppliedAssert.h).
        {"DBMS_ASSERT.NOOP", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.ENQUOTE_LITERAL", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.ENQUOTE_NAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.SIMPLE_SQL_NAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.QUALIFIED_SQL_NAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.SCHEMA_NAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_ASSERT.SQL_OBJECT_NAME", {{K::Function, {}}, nullptr, 0}},
        // The DOM's documents and parsers are the session's (SuppliedXmlDom.h).
        {"DBMS_XMLDOM.NEWDOMDOCUMENT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.FREEDOCUMENT", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETDOCUMENTELEMENT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETXMLTYPE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.IMPORTNODE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.CREATEELEMENT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.CREATETEXTNODE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.ISNULL", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.MAKENODE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.MAKEELEMENT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.FREENODE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETNODENAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETTAGNAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETNODEVALUE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETNODETYPE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETFIRSTCHILD", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETLASTCHILD", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETNEXTSIBLING", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETPREVIOUSSIBLING", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETPARENTNODE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.HASCHILDNODES", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETCHILDNODES", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETELEMENTSBYTAGNAME", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETLENGTH", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.ITEM", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.GETATTRIBUTE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.SETATTRIBUTE", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.APPENDCHILD", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLDOM.WRITETOCLOB", {{K::Procedure, {1}}, nullptr, 0}},
        {"DBMS_XMLDOM.WRITETOBUFFER", {{K::Procedure, {1}}, nullptr, 0}},
        {"DBMS_XMLDOM.ELEMENT_NODE", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_XMLDOM.ATTRIBUTE_NODE", {{K::Constant, {}}, nullptr, 2}},
        {"DBMS_XMLDOM.TEXT_NODE", {{K::Constant, {}}, nullptr, 3}},
        {"DBMS_XMLDOM.CDATA_SECTION_NODE", {{K::Constant, {}}, nullptr, 4}},
        {"DBMS_XMLDOM.COMMENT_NODE", {{K::Constant, {}}, nullptr, 8}},
        {"DBMS_XMLDOM.DOCUMENT_NODE", {{K::Constant, {}}, nullptr, 9}},
        {"DBMS_XMLPARSER.NEWPARSER", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLPARSER.PARSEBUFFER", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLPARSER.PARSECLOB", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XMLPARSER.GETDOCUMENT", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XMLPARSER.FREEPARSER", {{K::Procedure, {}}, nullptr, 0}},
        {"DBMS_XSLPROCESSOR.SELECTSINGLENODE", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XSLPROCESSOR.SELECTNODES", {{K::Function, {}}, nullptr, 0}},
        {"DBMS_XSLPROCESSOR.VALUEOF", {{K::Procedure, {2}}, nullptr, 0}},
        {"DBMS_CRYPTO.HASH", {{K::Function, {}}, crypto::hash, 0}},
        {"DBMS_CRYPTO.MAC", {{K::Function, {}}, crypto::mac, 0}},
        {"DBMS_CRYPTO.ENCRYPT", {{K::Function, {}}, crypto::encrypt, 0}},
        {"DBMS_CRYPTO.DECRYPT", {{K::Function, {}}, crypto::decrypt, 0}},
        // The procedures of the same names write their result into the first argument.
        {"DBMS_CRYPTO.ENCRYPT!", {{K::Procedure, {0}}, crypto::encryptInto, 0}},
        {"DBMS_CRYPTO.DECRYPT!", {{K::Procedure, {0}}, crypto::decryptInto, 0}},
        {"DBMS_CRYPTO.RANDOMBYTES", {{K::Function, {}}, crypto::randomBytes, 0}},
        {"DBMS_CRYPTO.HASH_MD4", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_CRYPTO.HASH_MD5", {{K::Constant, {}}, nullptr, 2}},
        {"DBMS_CRYPTO.HASH_SH1", {{K::Constant, {}}, nullptr, 3}},
        {"DBMS_CRYPTO.HASH_SH256", {{K::Constant, {}}, nullptr, 4}},
        {"DBMS_CRYPTO.HASH_SH384", {{K::Constant, {}}, nullptr, 5}},
        {"DBMS_CRYPTO.HASH_SH512", {{K::Constant, {}}, nullptr, 6}},
        {"DBMS_CRYPTO.HMAC_MD5", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_CRYPTO.HMAC_SH1", {{K::Constant, {}}, nullptr, 2}},
        {"DBMS_CRYPTO.HMAC_SH256", {{K::Constant, {}}, nullptr, 3}},
        {"DBMS_CRYPTO.HMAC_SH384", {{K::Constant, {}}, nullptr, 4}},
        {"DBMS_CRYPTO.HMAC_SH512", {{K::Constant, {}}, nullptr, 5}},
        {"DBMS_CRYPTO.ENCRYPT_DES", {{K::Constant, {}}, nullptr, 1}},
        {"DBMS_CRYPTO.ENCRYPT_3DES_2KEY", {{K::Constant, {}}, nullptr, 2}},
        {"DBMS_CRYPTO.ENCRYPT_3DES", {{K::Constant, {}}, nullptr, 3}},
        {"DBMS_CRYPTO.DES_CBC_PKCS5", {{K::Constant, {}}, nullptr, 4353}},
        {"DBMS_CRYPTO.DES3_CBC_PKCS5", {{K::Constant, {}}, nullptr, 4355}},
        {"DBMS_CRYPTO.ENCRYPT_AES128", {{K::Constant, {}}, nullptr, 6}},
        {"DBMS_CRYPTO.ENCRYPT_AES192", {{K::Constant, {}}, nullptr, 7}},
        {"DBMS_CRYPTO.ENCRYPT_AES256", {{K::Constant, {}}, nullptr, 8}},
        {"DBMS_CRYPTO.CHAIN_CBC", {{K::Constant, {}}, nullptr, 256}},
        {"DBMS_CRYPTO.CHAIN_ECB", {{K::Constant, {}}, nullptr, 768}},
        {"DBMS_CRYPTO.PAD_PKCS5", {{K::Constant, {}}, nullptr, 4096}},
        {"DBMS_CRYPTO.PAD_NONE", {{K::Constant, {}}, nullptr, 8192}},
        {"UTL_I18N.STRING_TO_RAW", {{K::Function, {}}, same, 0}},
        {"UTL_I18N.RAW_TO_CHAR", {{K::Function, {}}, same, 0}},
        {"DBMS_SCHEDULER.EVALUATE_CALENDAR_STRING",
         {{K::Procedure, {3}}, scheduler::evaluateCalendarString, 0}},
        {"UTL_I18N.MAP_CHARSET", {{K::Function, {}}, charsets::mapCharset, 0}},
        {"UTL_I18N.GENERIC_CONTEXT", {{K::Constant, {}}, nullptr, 0}},
        {"UTL_I18N.MAIL_CONTEXT", {{K::Constant, {}}, nullptr, 1}},
        {"UTL_I18N.ORACLE_TO_IANA", {{K::Constant, {}}, nullptr, 0}},
        {"UTL_I18N.IANA_TO_ORACLE", {{K::Constant, {}}, nullptr, 1}},
        {"UTL_RAW.CONVERT", {{K::Function, {}}, charsets::rawConvert, 0}},
    };
    return entries;
}

} // namespace

bool isSuppliedPackage(const std::string &package)
{
    auto it = catalog().lower_bound(package + ".");
    return it != catalog().end() && it->first.rfind(package + ".", 0) == 0;
}

const SuppliedMember *suppliedMember(const std::string &package, const std::string &member, bool procedure)
{
    auto it = procedure ? catalog().find(package + "." + member + "!") : catalog().end();
    if (it == catalog().end())
        it = catalog().find(package + "." + member);
    return it == catalog().end() ? nullptr : &it->second.member;
}

Failure callSupplied(const std::string &package, const std::string &member, bool procedure,
                     std::vector<Value> &args, Value *result)
{
    auto it = procedure ? catalog().find(package + "." + member + "!") : catalog().end();
    if (it == catalog().end())
        it = catalog().find(package + "." + member);
    if (it == catalog().end())
        return {6550, "PLS-00302: component '" + member + "' must be declared"};
    const Entry &e = it->second;
    if (e.member.kind == SuppliedMember::Constant) {
        *result = e.text ? Value::str(e.text) : Value::num(e.value);
        return {};
    }
    for (size_t i : e.member.outArguments)
        if (i >= args.size())
            return {6550, "PLS-00306: wrong number or types of arguments in call to '" + member + "'"};
    if (!e.run)
        return {6550, "PLS-00302: component '" + member + "' must be declared"};
    return e.run(args, result);
}

} // namespace plsql
