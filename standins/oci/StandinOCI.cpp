// The stand-in client library: the entry points of access/oracle/OracleClientAPI.h, speaking to the
// stand-in server over TCP. It converts values into the byte forms the real library hands to a program
// (VARNUM numbers, 8-byte dates, date-time descriptors, locators, LONG pieces).

#include "access/oracle/OracleClientAPI.h"
#include "standins/oci/StandinCharset.h"
#include "standins/oci/StandinHandles.h"
#include "standins/oci/StandinObjects.h"
#include "standins/wire/NumberText.h"
#include "standins/wire/OraFormat.h"
#include "standins/wire/Wire.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Gives each entry point named by the list C linkage and default visibility, so that a program can
// find it by its plain name even when the library is built with hidden symbols. The definitions
// further down must keep the declared parameters, because two C functions of one name with
// different parameters do not compile.
#define STANDIN_EXPORT_DECL(ret, name, params)                                                               \
    extern "C" __attribute__((visibility("default"))) ret name params;
KRV_OCI_ENTRY_POINTS(STANDIN_EXPORT_DECL)

using standin::Column;
using standin::oraError;
using standin::Value;
using standin::ValueRef;

using namespace standin_oci;

namespace standin_oci {

namespace {

// A number has at most 20 base-100 digits: the significant decimal digits past 41 never show.
constexpr size_t kKeptDigits = 42;

// The bytes of a number of `count` base-100 digits (most significant first, the last not 0) whose first
// digit stands for 100^exponent.
size_t encodePairs(bool negative, long exponent, const int *pairs, size_t count, ub1 *out)
{
    // The first byte carries sign and exponent, and negative numbers store complements so that the
    // bytes sort in numeric order. 123 has the pairs 1 and 23 with exponent 1 and becomes 194, 2,
    // 24; -123 becomes 61, 100, 78, 102.
    size_t n = 0;
    if (negative) {
        out[n++] = static_cast<ub1>(62 - exponent);
        for (size_t k = 0; k < count; ++k)
            out[n++] = static_cast<ub1>(101 - pairs[k]);
        // The closing 102 is larger than any complemented digit and makes a shorter negative
        // number sort after a longer one with the same start. With 20 digits it is left out, so
        // the result never exceeds 21 bytes.
        if (count < 20)
            out[n++] = 102;
    } else {
        out[n++] = static_cast<ub1>(193 + exponent);
        for (size_t k = 0; k < count; ++k)
            out[n++] = static_cast<ub1>(pairs[k] + 1);
    }
    return n;
}

// The bytes of 0.DIGITS x 10^point: `digits` the significant ones (no leading zeros; trailing ones
// allowed), at most kKeptDigits, with room for one more.
size_t encodeNumber(bool negative, char *digits, size_t kept, long point, ub1 *out)
{
    // Trailing zeros carry no value here, as the position is held by point alone: "1200" with
    // point 4 is the same number as "12" with point 4.
    while (kept > 0 && digits[kept - 1] == '0')
        --kept;
    if (kept == 0) {
        // Zero is the single byte 0x80 whatever its sign, so "-0" and "0.00" encode alike.
        out[0] = 0x80;
        return 1;
    }
    // align the decimal point on a base-100 digit boundary
    const char *d = digits;
    char shifted[kKeptDigits + 2];
    // The remainder of a negative number is negative in C++, so 2 is added before testing for odd.
    // 0.05 arrives as "5" with point -1: it is shifted to "05" with point 0, giving the pair 5 at
    // exponent -1 and the bytes 192, 6.
    if (((point % 2) + 2) % 2) {
        shifted[0] = '0';
        memcpy(shifted + 1, digits, kept);
        d = shifted;
        ++kept;
        ++point;
    }
    // Digits past the twentieth pair are dropped, not rounded. A last odd digit counts as tens, so
    // "125" with point 2 (12.5) gives the pairs 12 and 50.
    int pairs[20];
    size_t count = 0;
    for (size_t k = 0; k < kept && count < 20; k += 2)
        pairs[count++] = (d[k] - '0') * 10 + (k + 1 < kept ? d[k + 1] - '0' : 0);
    // Dropping digits after the twentieth pair can leave zero pairs at the end, and encodePairs
    // needs the last one to be other than 0.
    while (count > 0 && pairs[count - 1] == 0)
        --count;
    return encodePairs(negative, point / 2 - 1, pairs, count, out);
}

// The bytes of a whole number other than 0, its base-100 digits taken from it straight.
size_t encodeInteger(int64_t v, ub1 *out)
{
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude does not fit
    // the signed type. At most 19 decimal digits remain, which is why ten pairs are enough.
    uint64_t magnitude = v < 0 ? 0ULL - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    int low[10]; // least significant first
    size_t count = 0;
    for (; magnitude != 0; magnitude /= 100)
        low[count++] = static_cast<int>(magnitude % 100);
    // Zero pairs at the low end are skipped while the exponent still counts them: 10000 gives the
    // low pairs 0, 0, 1, of which only the 1 is written, with exponent 2, as 195, 2. A value of 0
    // would have no pair to stop this loop, so callers must not pass it.
    size_t zeros = 0;
    while (low[zeros] == 0)
        ++zeros;
    int pairs[10];
    for (size_t k = 0; k < count - zeros; ++k)
        pairs[k] = low[count - 1 - k];
    return encodePairs(v < 0, static_cast<long>(count) - 1, pairs, count - zeros, out);
}

} // namespace

size_t numberBytes(std::string_view text, ub1 *out)
{
    // The significant digits past the kept ones are only counted (for the decimal point), so no buffer
    // grows with the text.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // The last slot stays free for the zero that encodeNumber may put in front.
    char digits[kKeptDigits + 2];
    size_t kept = 0;
    bool anyDigit = false;
    long point = -1, significant = 0; // significant: digits after the leading zeros
    long leading = 0;                 // leading zeros before the first significant digit
    for (; i < text.size(); ++i) {
        char c = text[i];
        // Reading stops at the first character that cannot continue the number, a second decimal
        // point included, and whatever follows is ignored: "12abc" gives 12. Only a text without a
        // single digit is refused.
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (significant == 0 && c == '0') {
                ++leading;
                continue;
            }
            if (kept < kKeptDigits)
                digits[kept++] = c;
            ++significant;
        } else if (c == '.' && point < 0) {
            // Counted from the first digit read, leading zeros included; these are taken off again
            // once the whole text is known. For "0.05" point is 1 and leading ends at 2, which
            // leaves -1, that is 0.5 x 10^-1.
            point = leading + significant;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    if (point < 0)
        point = leading + significant;
    // The exponent moves the decimal point: "12.5e1" has the digits 125 and point 2, which becomes
    // 3, hence 125. The copy is needed because strtol wants a terminated string and the view has
    // no terminator.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
        point += strtol(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
    point -= leading;
    return encodeNumber(negative, digits, kept, point, out);
}

size_t valueNumberBytes(const ValueRef &v, ub1 *out)
{
    // Integers and reals give their digits straight to the encoding, without a text to read back.
    char digits[kKeptDigits + 2];
    switch (v.kind) {
    case Value::Integer:
        // Zero goes through encodeNumber, because encodeInteger works only for other values.
        return v.i == 0 ? encodeNumber(false, digits, 0, 0, out) : encodeInteger(v.i, out);
    case Value::Real: {
        bool negative = false;
        int count = 0, exponent = 0;
        // The exponent belongs to the first digit, as in 1.25 x 10^1, while encodeNumber takes
        // 0.DIGITS, so the point lies one further: 12.5 has the digits 125, exponent 1 and point
        // 2. A value without such digits is tried once more through its text.
        if (standin::realDigits15(v.d, negative, digits, count, exponent))
            return encodeNumber(negative, digits, static_cast<size_t>(count), exponent + 1L, out);
        char text[32];
        if (size_t bytes = numberBytes(std::string_view(text, standin::realText(v.d, text)), out))
            return bytes;
        break;
    }
    case Value::Text:
    case Value::Blob:
        if (size_t bytes = numberBytes(v.s, out))
            return bytes;
        break;
    case Value::Null:
    case Value::LobRef:
        break;
    }
    // Reached by null and LOB references too, so the caller gets a valid number in every case and
    // must test for null beforehand.
    return numberBytes("0", out);
}

// The date structure ends at whole seconds, so a fraction or zone in the fields is lost here.
void toOCIDate(const standin::DateTimeFields &f, OCIDate *d)
{
    d->OCIDateYYYY = static_cast<sb2>(f.year);
    d->OCIDateMM = static_cast<ub1>(f.month);
    d->OCIDateDD = static_cast<ub1>(f.day);
    d->OCIDateTime.OCITimeHH = static_cast<ub1>(f.hour);
    d->OCIDateTime.OCITimeMI = static_cast<ub1>(f.minute);
    d->OCIDateTime.OCITimeSS = static_cast<ub1>(f.second);
}

} // namespace standin_oci

namespace {

// Root of the handles. It holds nothing beyond the character sets, which allocate copies into each
// handle made with it as parent.
struct Env : Handle
{
};

// One TCP link to the server and what is known of the session on it. Service contexts point to it
// without owning it, so it must outlive their use.
struct Server : Handle
{
    // Held for a whole request and its answer, so that threads sharing the link cannot read each
    // other's answers.
    std::mutex io;
    int fd = -1;
    standin::FrameReader answers; // of fd
    // Set when a request failed halfway. From then on each call gets ORA-03114 until
    // OCIServerAttach makes a new link.
    bool dead = false;
    std::string host;
    int port = 0;
    // Both come from the login answer: sid names the session in a break request, and banner is the
    // text of OCIServerVersion, empty until a login succeeded.
    uint64_t sid = 0;
    std::string banner;
    ~Server() override
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Credentials in the server's UTF-8, filled by OCIAttrSet and sent when the session begins.
struct Session : Handle
{
    std::string user, password;
};

// Joins a server and a session, neither of them owned. A statement can run only when both are set:
// the server through OCIAttrSet, the session by a successful OCISessionBegin or by OCIAttrSet.
struct SvcCtx : Handle
{
    Server *server = nullptr;
    Session *session = nullptr;
};

// Describes the program's memory for one placeholder. Only the addresses are kept, and the values
// are read at execute, so the buffers must stay valid until then. The statement owns the bind and
// deletes it.
struct Bind : Handle
{
    ub4 pos = 0;
    void *valuep = nullptr;
    sb4 size = 0;
    ub2 dty = 0;
    sb2 *ind = nullptr;
    ub2 *alen = nullptr;
    ub1 csform = SQLCS_IMPLICIT;
    ub2 csid = 0; // OCI_ATTR_CHARSET_ID; 0: the environment's
};

// Describes where the values of one column go. The addresses are the program's and are written
// during a fetch; the statement owns the define itself.
struct Define : Handle
{
    ub4 pos = 0;
    void *valuep = nullptr;
    sb4 size = 0;
    ub2 dty = 0;
    void *ind = nullptr;
    ub2 *rlen = nullptr;
    ub2 *rcode = nullptr;
    // Distance in bytes from one row's slot to the next, 0 meaning that the slots lie directly
    // behind each other.
    ub4 skipValue = 0, skipInd = 0, skipLen = 0, skipCode = 0;
    // The column is delivered in pieces by fetchPieces instead of being placed in valuep.
    bool dynamic = false;
    ub1 csform = SQLCS_IMPLICIT;
    ub2 csid = 0;
    std::unique_ptr<ObjectDefine> object; // OCIDefineObject
    // the piece buffer named by OCIStmtSetPieceInfo
    void *pieceBuf = nullptr;
    ub4 *pieceLen = nullptr;
    sb2 *pieceInd = nullptr;
};

// A column description as a descriptor of its own, holding a copy, so that it outlives a new
// execute of the statement.
struct Param : Handle
{
    Column col;
    Handle *typeRef = nullptr; // made on first request, retired when the parameter is freed
};

struct SvcCtx;

struct Lob : Handle
{
    bool clob = false;
    bool isFile = false;
    std::string data; // the server's bytes: UTF-8 for a CLOB
    std::string dir, file;
    ub1 csform = SQLCS_IMPLICIT;
    bool open = false;
    // A temporary LOB lives in the session until OCILobFreeTemporary; freeing the locator keeps it.
    SvcCtx *temporaryIn = nullptr;
    // A large fetched value stays on the server under this reference (0: the value is in data).
    uint64_t serverRef = 0;
    std::string reading; // what a piecewise read hands out next, in the reader's character set
    size_t readPos = 0;
    // A read of a server-kept value: the next unit (character of a CLOB, byte otherwise, from 1) to ask
    // for, the units still wanted (0: all) and whether the value's end was reached.
    uint64_t nextUnit = 1, unitsLeft = 0;
    bool bounded = false, sourceDone = true;
};

struct DateTime : Handle
{
    standin::DateTimeFields f;
};

struct Interval : Handle
{
    std::string text;
};

// The rows of the server's last answer not fetched yet, in one array of values reused from answer to
// answer: a value's text is a range of the answer, so that buffering a row copies and allocates nothing
// once the first rows came. The answer stays until the rows are all fetched.
class BufferedRows
{
public:
    bool empty() const { return m_head == m_rows; }
    void clear() { m_head = m_rows = 0; }
    // The first row not fetched yet: `columns` values.
    const ValueRef *front() const { return m_values.data() + m_head * m_columns; }
    size_t columns() const { return m_columns; }
    // Once the last row is taken, both indexes go back to 0, so the next batch fills the same
    // array from its start and reuses the memory.
    void popFront()
    {
        if (++m_head == m_rows)
            clear();
    }
    // Room for one more row of `columns` values at the end, to be filled in.
    ValueRef *pushBack(size_t columns)
    {
        // The row width may change only while no row waits, because every row is located by
        // multiplying with it.
        if (empty())
            m_columns = columns;
        // Growing may move the array, so a pointer from front or an earlier pushBack must not be
        // used after this call. The array never shrinks.
        if ((m_rows + 1) * m_columns > m_values.size())
            m_values.resize((m_rows + 1) * m_columns);
        return m_values.data() + m_rows++ * m_columns;
    }

private:
    std::vector<ValueRef> m_values;
    size_t m_columns = 0;
    size_t m_head = 0;
    size_t m_rows = 0;
};

// A statement with its binds, defines, column list and rows under way. Prepare stores the text,
// execute fills the columns and opens the cursor, and fetches drain the buffered rows, asking the
// server again when none are left.
struct Stmt : Handle
{
    std::string sql;
    ub2 stmtType = 0;
    std::map<ub4, Bind *> binds;
    std::map<ub4, Define *> defines;
    std::vector<Column> cols;
    SvcCtx *svc = nullptr;
    // Says whether a fetch may go on; serverDone says only that the server has no further rows,
    // while some may still wait in the buffer.
    bool cursorOpen = false;
    bool serverDone = true;
    BufferedRows buffered;
    std::string answer; // the last batch as it came, kept so that the next one reuses its memory
    // Rows of the latest fetch call; rowCount adds up over all fetches since the execute, or holds
    // the affected rows of a DML statement.
    ub4 rowsFetched = 0;
    ub4 rowCount = 0;
    ub4 dmlErrors = 0; // failed rows of the last array execute in batch-error mode
    // LONG pieces of the row being fetched
    bool piecesActive = false;
    // The row is copied out of the buffer, since its delivery spreads over several fetch calls.
    // The index names the define being served and the offset the bytes of its value already handed
    // out.
    std::vector<Value> pieceRow;
    std::vector<Define *> pieceDefines;
    size_t pieceIndex = 0;
    size_t pieceOffset = 0;
    // Binds and defines end with their statement, so pointers handed out by OCIBindByPos and
    // OCIDefineByPos must not be used after it is freed.
    ~Stmt() override
    {
        for (auto &[pos, b] : binds)
            delete b;
        for (auto &[pos, d] : defines)
            delete d;
    }
};

void clearError(OCIError *errhp)
{
    if (Err *e = as<Err>(errhp, OCI_HTYPE_ERROR)) {
        e->code = 0;
        e->text.clear();
    }
}

sword invalid()
{
    return OCI_INVALID_HANDLE;
}

// The character set a bind, define or LOB call works in: its own id when set, else the environment's
// set of its form.
ub2 charsetOf(const Handle *h, ub2 csid, ub1 form)
{
    if (csid)
        return csid;
    return form == SQLCS_NCHAR ? h->ncharset : h->charset;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// --- where the server is --------------------------------------------------------------------------

// The value of KEY=... inside a connect descriptor.
std::string descriptorValue(const std::string &d, const char *key)
{
    // The search runs on an upper-case copy, so keywords match in any case, while the value is cut
    // from the original at the same positions and keeps its case. The key itself must be given in
    // upper case.
    std::string u = upper(d);
    std::string k = std::string(key);
    size_t pos = 0;
    while ((pos = u.find(k, pos)) != std::string::npos) {
        size_t p = pos + k.size();
        while (p < u.size() && u[p] == ' ')
            ++p;
        // The key must stand at the start or after a parenthesis or blank, and be followed by an
        // equals sign, so that HOST is not found inside a longer word. In "(HOST =
        // db1)(PORT=1521)" HOST gives "db1".
        bool boundary = pos == 0 || u[pos - 1] == '(' || u[pos - 1] == ' ';
        if (boundary && p < u.size() && u[p] == '=') {
            ++p;
            while (p < d.size() && d[p] == ' ')
                ++p;
            size_t end = d.find(')', p);
            std::string v = d.substr(p, end == std::string::npos ? std::string::npos : end - p);
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            return v;
        }
        pos = p;
    }
    return {};
}

// Looks a net service name up in tnsnames.ora (TNS_ADMIN, else ORACLE_HOME/network/admin).
bool resolveServiceName(const std::string &name, std::string &descriptor)
{
    std::vector<std::string> files;
    if (const char *t = getenv("TNS_ADMIN"))
        files.push_back(std::string(t) + "/tnsnames.ora");
    if (const char *h = getenv("ORACLE_HOME"))
        files.push_back(std::string(h) + "/network/admin/tnsnames.ora");
    for (const std::string &f : files) {
        std::ifstream in(f);
        if (!in)
            continue;
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // Entries: NAME[,ALIAS] = (DESCRIPTION=...) with balanced parentheses; '#' starts a comment.
        std::string clean;
        // Comments are removed before entries are read, since a parenthesis or equals sign inside
        // one would upset the matching below. The line end itself is kept.
        bool comment = false;
        for (char c : text) {
            if (c == '#')
                comment = true;
            if (c == '\n')
                comment = false;
            if (!comment)
                clean += c;
        }
        size_t i = 0;
        while (i < clean.size()) {
            while (i < clean.size() && isspace(static_cast<unsigned char>(clean[i])))
                ++i;
            size_t eq = clean.find('=', i);
            if (eq == std::string::npos)
                break;
            std::string names = clean.substr(i, eq - i);
            size_t open = clean.find('(', eq);
            if (open == std::string::npos)
                break;
            int depth = 0;
            // Finds the parenthesis that closes the entry's first one. The body runs from one to
            // the other, both included, and the next entry is looked for behind it.
            size_t j = open;
            for (; j < clean.size(); ++j) {
                if (clean[j] == '(')
                    ++depth;
                else if (clean[j] == ')' && --depth == 0)
                    break;
            }
            std::string body = clean.substr(open, j - open + 1);
            std::stringstream ns(names);
            std::string one;
            while (std::getline(ns, one, ',')) {
                // Line ends and blanks around an alias belong to the file's layout, not to the
                // name.
                one.erase(std::remove_if(one.begin(), one.end(), ::isspace), one.end());
                std::string bare = upper(name);
                std::string entry = upper(one);
                // An entry also matches by the part before its first dot: ORCL.WORLD answers to
                // "orcl". The reverse does not hold, as the name asked for is compared whole.
                if (entry == bare || entry.substr(0, entry.find('.')) == bare) {
                    descriptor = body;
                    return true;
                }
            }
            i = j + 1;
        }
    }
    return false;
}

// One request and its answer; a broken link gives the errors a dropped session gives.
sword roundTrip(Server *srv, OCIError *errhp, const standin::Writer &req, std::string &answer, size_t &bodyAt,
                bool &withInfo)
{
    // The lock spans sending and receiving, because answers carry no mark of their request and are
    // matched by order alone.
    std::lock_guard<std::mutex> lock(srv->io);
    if (srv->fd < 0 || srv->dead)
        return fail(errhp, oraError(3114));
    // After a failure in either direction the stream's position is unknown, and a later answer
    // could be taken for the wrong request. The link is therefore closed for good and not tried
    // again.
    if (!standin::sendFrame(srv->fd, req.bytes()) || !srv->answers.next(answer)) {
        srv->dead = true;
        ::close(srv->fd);
        srv->fd = -1;
        return fail(errhp, oraError(3113));
    }
    standin::Reader r(answer);
    auto status = static_cast<standin::Reply>(r.u8());
    withInfo = false;
    if (status == standin::Reply::Error || status == standin::Reply::Info) {
        int code = static_cast<int>(r.u32());
        std::string text = r.str();
        if (status == standin::Reply::Error)
            return fail(errhp, code, text);
        // Stores the code and text of a warning in the error handle. The error result of fail is
        // dropped on purpose, as the call itself succeeded.
        fail(errhp, code, text);
        withInfo = true;
        // The body starts behind the status byte, the 4-byte code, the 4-byte text length and the
        // text: a warning of 10 bytes puts it at 19.
        bodyAt = 1 + 4 + 4 + text.size();
    } else {
        clearError(errhp);
        bodyAt = 1;
    }
    return withInfo ? OCI_SUCCESS_WITH_INFO : OCI_SUCCESS;
}

// For requests whose answer is read once: the body is copied out without its status part. On an
// error body stays as it was. Fetches call roundTrip directly, to keep the answer in place.
sword call(Server *srv, OCIError *errhp, const standin::Writer &req, std::string &body)
{
    std::string answer;
    size_t at = 0;
    bool info = false;
    sword rc = roundTrip(srv, errhp, req, answer, at, info);
    if (rc == OCI_ERROR)
        return rc;
    body = answer.substr(at);
    return rc;
}

// --- values ---------------------------------------------------------------------------------------

std::string hexUpper(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s;
}

// Binary values show as upper-case hex, two digits a byte, when a program fetches them into a text
// buffer: the bytes 0A FF become "0AFF".
std::string valueText(const Value &v)
{
    if (v.kind == Value::Blob)
        return hexUpper(v.s);
    if (v.kind == Value::Real)
        return standin::numberText(v.d);
    return v.asText();
}

// Text is read as far as it looks like a number, and gives 0 when it does not start with one.
double valueNumber(const ValueRef &v)
{
    if (v.kind == Value::Integer)
        return static_cast<double>(v.i);
    if (v.kind == Value::Real)
        return v.d;
    return strtod(std::string(v.s).c_str(), nullptr);
}

bool valueDateTime(const ValueRef &v, standin::DateTimeFields &f)
{
    return v.kind == Value::Text && standin::parseStoredDateTime(v.s, f);
}

standin::DateTimeFields fromOCIDate(const OCIDate *d)
{
    standin::DateTimeFields f;
    f.year = d->OCIDateYYYY;
    f.month = d->OCIDateMM;
    f.day = d->OCIDateDD;
    f.hour = d->OCIDateTime.OCITimeHH;
    f.minute = d->OCIDateTime.OCITimeMI;
    f.second = d->OCIDateTime.OCITimeSS;
    return f;
}

// The address of row `row` in a program's array, or null when the program gave none, so that
// callers test the result and not the base. With a skip of 24, row 2 lies 48 bytes in.
template <typename T> T *slot(void *base, ub4 skip, ub4 row)
{
    return base ? reinterpret_cast<T *>(static_cast<char *>(base) + static_cast<size_t>(skip) * row)
                : nullptr;
}

// Copies one fetched value into row `row` of a define; answers false when it was truncated.
bool placeValue(Define *d, ub4 row, const ValueRef &v, const Column &col)
{
    // An object's nullness travels in its null structure; the define's indicator skip is the structures'.
    if (d->dty == SQLT_NTY)
        return d->object && placeObject(*d->object, row, v.owned(), col.objectType);
    // Without an explicit skip the indicators form a plain sb2 array. The length and return code
    // arrays below follow the same rule.
    sb2 *ind = slot<sb2>(d->ind, d->skipInd ? d->skipInd : sizeof(sb2), row);
    if (d->dty == SQLT_REF) {
        if (ind)
            *ind = v.isNull() ? OCI_IND_NULL : OCI_IND_NOTNULL;
        return d->object && placeReference(*d->object, row, v.owned(), col.objectType);
    }
    ub2 *rlen = slot<ub2>(d->rlen, d->skipLen ? d->skipLen : sizeof(ub2), row);
    ub2 *rcode = slot<ub2>(d->rcode, d->skipCode ? d->skipCode : sizeof(ub2), row);
    // For these types the program's array holds pointers to descriptors or statement handles, so
    // rows are a pointer's width apart by default, whatever value size was given.
    bool pointerArray = d->dty == SQLT_TIMESTAMP || d->dty == SQLT_TIMESTAMP_TZ ||
                        d->dty == SQLT_TIMESTAMP_LTZ || d->dty == SQLT_CLOB || d->dty == SQLT_BLOB ||
                        d->dty == SQLT_BFILEE || d->dty == SQLT_CFILEE || d->dty == SQLT_RSET ||
                        d->dty == SQLT_CUR;
    ub4 skip = d->skipValue ? d->skipValue : (pointerArray ? sizeof(void *) : static_cast<ub4>(d->size));
    char *dst = slot<char>(d->valuep, skip, row);
    if (rcode)
        *rcode = 0;
    // A null sets the indicator and a length of 0 and leaves the value slot as it was, so the
    // program must look at the indicator first.
    if (v.isNull()) {
        if (ind)
            *ind = OCI_IND_NULL;
        if (rlen)
            *rlen = 0;
        return true;
    }
    if (ind)
        *ind = OCI_IND_NOTNULL;
    if (!dst)
        return true;
    size_t cap = d->size > 0 ? static_cast<size_t>(d->size) : 0;
    // Shared by the text and raw types. "hello" into a 4-byte SQLT_STR slot leaves "hel" and a
    // terminator, length 3, indicator 5 and return code 1406. The indicator holds the full length,
    // so that the program can tell how much room it needs.
    auto copyBytes = [&](std::string_view bytes, bool terminate) {
        size_t room = terminate ? (cap > 0 ? cap - 1 : 0) : cap;
        size_t n = std::min(bytes.size(), room);
        memcpy(dst, bytes.data(), n);
        if (terminate && cap > 0)
            dst[n] = 0;
        if (rlen)
            *rlen = static_cast<ub2>(std::min<size_t>(n, 65535));
        if (n < bytes.size()) {
            if (ind)
                *ind = static_cast<sb2>(std::min<size_t>(bytes.size(), 32767));
            if (rcode)
                *rcode = 1406;
            return false;
        }
        return true;
    };
    switch (d->dty) {
    case SQLT_STR:
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_LNG: {
        // Texts in the server's own set are copied from the value itself: no temporary per value.
        const ub2 cs = charsetOf(d, d->csid, d->csform);
        // Keeps a converted text alive while bytes, a mere view, points into it. It must therefore
        // be declared outside the two branches that fill it.
        std::string other;
        std::string_view bytes = v.s;
        if (v.kind != Value::Text)
            bytes = other = valueText(v.owned());
        // Conversion comes before the copy, because the room in the program's buffer is counted in
        // bytes of its own character set. The inner copy is made first, as bytes may already point
        // into other.
        if (cs != OCI_AL32UTF8_CHARSET_ID)
            bytes = other = standin::serverToClient(cs, std::string(bytes));
        return copyBytes(bytes, d->dty == SQLT_STR);
    }
    case SQLT_BIN:
    case SQLT_LBI:
        return v.kind == Value::Text || v.kind == Value::Blob ? copyBytes(v.s, false)
                                                              : copyBytes(v.owned().asText(), false);
    case SQLT_VBI:
    case SQLT_LVB: {
        // A length prefix (2 bytes for VARRAW, 4 for LONG VARRAW) before the bytes.
        const size_t prefix = d->dty == SQLT_VBI ? 2 : 4;
        const std::string bytes =
            v.kind == Value::Text || v.kind == Value::Blob ? std::string(v.s) : v.owned().asText();
        // Without room for the prefix nothing is written at all. With room, the prefix gives the
        // bytes really stored and not the full length of the value.
        if (cap < prefix)
            return false;
        const size_t n = std::min(bytes.size(), cap - prefix);
        const ub4 length = static_cast<ub4>(n);
        if (prefix == 2) {
            const ub2 shortLength = static_cast<ub2>(n);
            memcpy(dst, &shortLength, 2);
        } else {
            memcpy(dst, &length, 4);
        }
        memcpy(dst + prefix, bytes.data(), n);
        if (rlen)
            *rlen = static_cast<ub2>(std::min<size_t>(n + prefix, 65535));
        return n == bytes.size();
    }
    case SQLT_VNU:
    case SQLT_NUM: {
        ub1 bytes[kNumberBytesMax];
        // Built in a local buffer first, since its size is known only afterwards. SQLT_VNU puts
        // that size in front: 123 is stored as 3, 194, 2, 24, while SQLT_NUM starts with the 194.
        const size_t size = valueNumberBytes(v, bytes);
        size_t off = d->dty == SQLT_VNU ? 1 : 0;
        if (cap < size + off)
            return false;
        if (off)
            dst[0] = static_cast<char>(size);
        memcpy(dst + off, bytes, size);
        if (rlen)
            *rlen = static_cast<ub2>(size + off);
        return true;
    }
    case SQLT_INT:
    case SQLT_UIN: {
        // Integers are taken as they are, because a detour over double would lose digits beyond
        // 2^53. Other kinds are cut toward zero, so 12.9 gives 12.
        int64_t n = v.kind == Value::Integer ? v.i : static_cast<int64_t>(valueNumber(v));
        if (cap >= 8)
            memcpy(dst, &n, 8);
        else {
            int32_t n32 = static_cast<int32_t>(n);
            memcpy(dst, &n32, 4);
        }
        if (rlen)
            *rlen = static_cast<ub2>(cap >= 8 ? 8 : 4);
        return true;
    }
    case SQLT_FLT:
    case SQLT_BFLOAT:
    case SQLT_BDOUBLE: {
        double x = valueNumber(v);
        // SQLT_BFLOAT is 4 bytes wide even when the program's buffer has room for 8.
        if (cap >= 8 && d->dty != SQLT_BFLOAT)
            memcpy(dst, &x, 8);
        else {
            float f = static_cast<float>(x);
            memcpy(dst, &f, 4);
        }
        if (rlen)
            *rlen = static_cast<ub2>(cap >= 8 && d->dty != SQLT_BFLOAT ? 8 : 4);
        return true;
    }
    case SQLT_ODT:
    case SQLT_DAT: {
        standin::DateTimeFields f;
        // A value that does not parse as a date leaves zeros rather than the previous row's date,
        // and is reported to the caller like a truncated one.
        if (!valueDateTime(v, f)) {
            memset(dst, 0, std::min<size_t>(cap, d->dty == SQLT_ODT ? sizeof(OCIDate) : 7));
            return false;
        }
        if (d->dty == SQLT_ODT) {
            OCIDate od{};
            toOCIDate(f, &od);
            memcpy(dst, &od, sizeof od);
            if (rlen)
                *rlen = sizeof od;
        } else {
            // Oracle's 7-byte date: century and year are stored plus 100, and hour, minute and
            // second plus 1. 2024-03-05 14:07:09 becomes 120, 124, 3, 5, 15, 8, 10.
            ub1 b[7] = {static_cast<ub1>(f.year / 100 + 100),
                        static_cast<ub1>(f.year % 100 + 100),
                        static_cast<ub1>(f.month),
                        static_cast<ub1>(f.day),
                        static_cast<ub1>(f.hour + 1),
                        static_cast<ub1>(f.minute + 1),
                        static_cast<ub1>(f.second + 1)};
            memcpy(dst, b, 7);
            if (rlen)
                *rlen = 7;
        }
        return true;
    }
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: {
        // The slot holds a descriptor that the program allocated beforehand. The fields are copied
        // into it, and the slot itself is not changed.
        auto *dt = static_cast<DateTime *>(*reinterpret_cast<void **>(dst));
        if (!dt || dt->magic != kMagic)
            return false;
        standin::DateTimeFields f;
        if (!valueDateTime(v, f))
            return false;
        dt->f = f;
        return true;
    }
    case SQLT_RSET:
    case SQLT_CUR: {
        // The nested cursor's statement; its rows are not served.
        Stmt *nested = as<Stmt>(*reinterpret_cast<void **>(dst), OCI_HTYPE_STMT);
        if (!nested)
            return false;
        const std::string_view tag = standin::kCursorValueTag;
        nested->sql =
            v.s.substr(0, tag.size()) == tag ? std::string(v.s.substr(tag.size())) : v.owned().asText();
        nested->stmtType = OCI_STMT_SELECT;
        nested->cols.clear();
        nested->cursorOpen = false;
        return true;
    }
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_BFILEE:
    case SQLT_CFILEE: {
        // The locator in the slot is reused from row to row, so the state of its previous value
        // (open mark, read position, temporary owner) is reset before the new one goes in.
        auto *lob = static_cast<Lob *>(*reinterpret_cast<void **>(dst));
        if (!lob || lob->magic != kMagic)
            return false;
        lob->clob = d->dty == SQLT_CLOB;
        lob->csform = col.charsetForm;
        lob->open = false;
        lob->temporaryIn = nullptr;
        lob->readPos = 0;
        if (d->dty == SQLT_BFILEE || d->dty == SQLT_CFILEE) {
            // A server file travels as "DIR/name". It is cut at the first slash, so a name may
            // contain further ones; the content is not loaded until the file is opened.
            std::string s = v.owned().asText();
            size_t slash = s.find('/');
            lob->isFile = true;
            lob->dir = s.substr(0, slash);
            lob->file = slash == std::string::npos ? "" : s.substr(slash + 1);
            lob->data.clear();
        } else if (v.kind == Value::LobRef) {
            // Only the reference is kept. The length and the content are asked from the server
            // when the program wants them.
            lob->serverRef = static_cast<uint64_t>(v.i);
            lob->data.clear();
        } else {
            lob->serverRef = 0;
            lob->data =
                v.kind == Value::Text || v.kind == Value::Blob ? std::string(v.s) : v.owned().asText();
        }
        return true;
    }
    default:
        return copyBytes(valueText(v.owned()), false);
    }
}

// A bound value as the server gets it; false when its bytes break the type's length convention.
bool bindValue(const Bind *b, Value &out)
{
    // Starts from a null, so every early return that answers true sends NULL: a null indicator, a
    // missing buffer or a pointer that is no live descriptor.
    out = Value{};
    if (b->ind && *b->ind == OCI_IND_NULL)
        return true;
    if (!b->valuep)
        return true;
    const char *p = static_cast<const char *>(b->valuep);
    // The length given by the program comes before the size of the buffer, because a text without
    // terminator would otherwise take in whatever lies behind it.
    size_t size = b->alen ? *b->alen : (b->size > 0 ? static_cast<size_t>(b->size) : 0);
    const size_t bufferSize = b->size > 0 ? static_cast<size_t>(b->size) : 0;
    auto text = [&](std::string bytes) {
        // A text of no characters is NULL to the server (an empty LOB is not, and is bound otherwise).
        if (bytes.empty())
            return true;
        const ub2 cs = charsetOf(b, b->csid, b->csform);
        out = Value::text(cs == OCI_AL32UTF8_CHARSET_ID ? std::move(bytes)
                                                        : standin::clientToServer(cs, bytes));
        return true;
    };
    switch (b->dty) {
    case SQLT_STR:
        // The terminator is looked for only within the declared size, so a text that fills its
        // buffer completely is taken whole.
        return text(std::string(p, strnlen(p, bufferSize)));
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_VCS:
    case SQLT_LNG:
        return text(std::string(p, size));
    case SQLT_BIN:
    case SQLT_LBI:
        out = Value::blob(std::string(p, size));
        return true;
    case SQLT_VBI:
    case SQLT_LVB: {
        // The buffer starts with the byte count: 2 bytes for VARRAW, 4 for LONG VARRAW.
        const size_t prefix = b->dty == SQLT_VBI ? 2 : 4;
        // Must come before the test below, where the subtraction would otherwise wrap around.
        if (bufferSize < prefix)
            return false;
        ub4 length = 0;
        if (prefix == 2) {
            ub2 shortLength = 0;
            memcpy(&shortLength, p, 2);
            length = shortLength;
        } else {
            memcpy(&length, p, 4);
        }
        // A count larger than the buffer is refused instead of read past its end: with 10 bytes of
        // VARRAW, at most 8 may follow the prefix. Both execute paths turn the refusal into
        // ORA-01460.
        if (length > bufferSize - prefix)
            return false;
        out = Value::blob(std::string(p + prefix, length));
        return true;
    }
    case SQLT_INT:
        // The width is chosen by the declared size, and memcpy is used because the program's
        // buffer need not be aligned for the type.
        if (b->size >= 8) {
            int64_t v;
            memcpy(&v, p, 8);
            out = Value::integer(v);
        } else {
            int32_t v;
            memcpy(&v, p, 4);
            out = Value::integer(v);
        }
        return true;
    case SQLT_FLT:
    case SQLT_BDOUBLE:
        if (b->size >= 8) {
            double v;
            memcpy(&v, p, 8);
            out = Value::real(v);
        } else {
            float v;
            memcpy(&v, p, 4);
            out = Value::real(v);
        }
        return true;
    case SQLT_ODT: {
        OCIDate d;
        memcpy(&d, p, sizeof d);
        out = Value::text(standin::storedDateTime(fromOCIDate(&d), false, false));
        return true;
    }
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: {
        // The bind's buffer holds a pointer to the descriptor, so the fields are read as they
        // stand at execute and not as they were when bound.
        auto *dt = static_cast<const DateTime *>(*reinterpret_cast<void *const *>(p));
        if (dt && dt->magic == kMagic)
            out = Value::text(standin::storedDateTime(dt->f, true, b->dty == SQLT_TIMESTAMP_TZ));
        return true;
    }
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_BFILEE: {
        auto *lob = static_cast<const Lob *>(*reinterpret_cast<void *const *>(p));
        if (!lob || lob->magic != kMagic)
            return true;
        // The order matters: a file goes as its "DIR/name", which placeValue cuts apart again, a
        // value kept by the server goes as its reference without its content moving, and only the
        // rest is sent as data.
        if (lob->isFile)
            out = Value::text(lob->dir + "/" + lob->file);
        else if (lob->serverRef)
            out = Value::lobRef(lob->serverRef);
        else
            out = b->dty == SQLT_CLOB ? Value::text(lob->data) : Value::blob(lob->data);
        return true;
    }
    default:
        return text(std::string(p, size));
    }
}

ub2 statementType(const std::string &sql)
{
    // The kind is the first word past blanks, parentheses and comments, as the server reads it.
    size_t i = 0;
    while (i < sql.size()) {
        if (isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            const size_t end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    // Only letters count, so the word also ends at a parenthesis, a semicolon or a digit.
    size_t j = i;
    while (j < sql.size() && isalpha(static_cast<unsigned char>(sql[j])))
        ++j;
    std::string w = upper(sql.substr(i, j - i));
    static const std::pair<const char *, ub2> kinds[] = {
        {"SELECT", OCI_STMT_SELECT},   {"WITH", OCI_STMT_SELECT},   {"UPDATE", OCI_STMT_UPDATE},
        {"DELETE", OCI_STMT_DELETE},   {"INSERT", OCI_STMT_INSERT}, {"CREATE", OCI_STMT_CREATE},
        {"DROP", OCI_STMT_DROP},       {"ALTER", OCI_STMT_ALTER},   {"BEGIN", OCI_STMT_BEGIN},
        {"DECLARE", OCI_STMT_DECLARE}, {"CALL", OCI_STMT_CALL}};
    for (const auto &[word, kind] : kinds)
        if (w == word)
            return kind;
    return 0;
}

// Rows come from the server in batches; fewer than asked means nothing more waits there.
sword fillBuffer(Stmt *st, OCIError *errhp, ub4 want)
{
    // Having nothing to ask for is no error: the caller sees the buffer still empty and takes that
    // as the end of the rows.
    if (st->serverDone || !st->svc || !st->svc->server)
        return OCI_SUCCESS;
    standin::Writer req;
    // At least 256 rows are asked for, so a program that fetches row by row makes a round trip
    // only once per batch.
    req.u8(static_cast<uint8_t>(standin::Op::Fetch)).u32(std::max<ub4>(want, 256));
    size_t at = 0;
    bool info = false;
    // Overwrites the previous answer, into which the buffered values point. It may therefore be
    // called only when all buffered rows are taken, and both callers test for that.
    sword rc = roundTrip(st->svc->server, errhp, req, st->answer, at, info);
    if (rc == OCI_ERROR) {
        // After a failure no further batch is asked for, so a repeated fetch cannot continue in
        // the middle of a broken result.
        st->serverDone = true;
        return rc;
    }
    standin::Reader r(st->answer, at);
    uint32_t count = r.u32();
    // Taken from the server's own mark and not from the count, so a result that ends exactly with
    // a batch needs no additional request.
    st->serverDone = r.u8() != 0;
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        ValueRef *row = st->buffered.pushBack(st->cols.size());
        for (size_t c = 0; c < st->cols.size(); ++c)
            r.valueInto(row[c]);
    }
    return OCI_SUCCESS;
}

// Counts every byte that does not continue a character: "é" has two bytes and counts as 1.
size_t utf8Chars(const std::string &s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Asks for a server file by directory and name. A missing file is not an error here: the answer is
// OCI_SUCCESS with exists set to false, and the caller decides what that means.
sword loadFile(Lob *lob, SvcCtx *svc, OCIError *errhp, bool wantData, bool &exists)
{
    if (!svc || !svc->server)
        return fail(errhp, oraError(3114));
    standin::Writer req;
    // The last byte says whether the content is wanted, so a test for existence does not move the
    // whole file.
    req.u8(static_cast<uint8_t>(standin::Op::ReadFile)).str(lob->dir).str(lob->file).u8(wantData ? 1 : 0);
    std::string body;
    sword rc = call(svc->server, errhp, req, body);
    if (rc == OCI_ERROR)
        return rc;
    standin::Reader r(body);
    exists = r.u8() != 0;
    std::string data = r.str();
    if (wantData)
        lob->data = data;
    return OCI_SUCCESS;
}

} // namespace

// --- environment and handles ----------------------------------------------------------------------

static void inheritCharsets(Handle *h, const void *parent)
{
    // A parent without the marker leaves the defaults, AL32UTF8 for both sets, in place.
    const auto *p = static_cast<const Handle *>(parent);
    if (p && p->magic == kMagic) {
        h->charset = p->charset;
        h->ncharset = p->ncharset;
    }
}

extern "C" sword OCIEnvNlsCreate(OCIEnv **envp, ub4, void *, void *(*)(void *, size_t),
                                 void *(*)(void *, void *, size_t), void (*)(void *, void *), size_t, void **,
                                 ub2 charset, ub2 ncharset)
{
    if (!envp)
        return invalid();
    // 0 takes the character set of the client's locale, which the stand-in fixes at AL32UTF8.
    if (!charset)
        charset = OCI_AL32UTF8_CHARSET_ID;
    if (!ncharset)
        ncharset = OCI_AL32UTF8_CHARSET_ID;
    // Any other set is refused at once, since no later call could convert its texts; the program
    // gets a null environment.
    if (!standin::knownCharset(charset) || !standin::knownCharset(ncharset)) {
        *envp = nullptr;
        return OCI_ERROR;
    }
    auto *e = new Env;
    e->type = OCI_HTYPE_ENV;
    e->charset = charset;
    e->ncharset = ncharset;
    *envp = reinterpret_cast<OCIEnv *>(e);
    return OCI_SUCCESS;
}

// A new handle of a type the stand-in keeps; null for another.
static Handle *newHandle(ub4 type)
{
    // Binds and defines are missing here because they are made by OCIBindByPos and OCIDefineByPos
    // and belong to their statement, and an environment comes only from OCIEnvNlsCreate.
    switch (type) {
    case OCI_HTYPE_ERROR:
        return new Err;
    case OCI_HTYPE_SVCCTX:
        return new SvcCtx;
    case OCI_HTYPE_STMT:
        return new Stmt;
    case OCI_HTYPE_DESCRIBE:
        return newDescribe();
    case OCI_HTYPE_SERVER:
        return new Server;
    case OCI_HTYPE_SESSION:
        return new Session;
    default:
        return nullptr;
    }
}

// A new descriptor of a type the stand-in keeps; null for another.
static Handle *newDescriptor(ub4 type)
{
    switch (type) {
    case OCI_DTYPE_LOB:
    case OCI_DTYPE_FILE: {
        auto *l = new Lob;
        // One class serves large objects and server files, and the descriptor type alone decides
        // how a new locator starts.
        l->isFile = type == OCI_DTYPE_FILE;
        return l;
    }
    case OCI_DTYPE_TIMESTAMP:
    case OCI_DTYPE_TIMESTAMP_TZ:
    case OCI_DTYPE_TIMESTAMP_LTZ:
        return new DateTime;
    case OCI_DTYPE_INTERVAL_YM:
    case OCI_DTYPE_INTERVAL_DS:
        return new Interval;
    case OCI_DTYPE_PARAM:
        return new Param;
    default:
        return nullptr;
    }
}

// Hands out what `make` makes of the type, with its parent's character sets.
static sword allocate(const void *parent, void **out, ub4 type, Handle *(*make)(ub4))
{
    if (!parent || !out)
        return invalid();
    Handle *h = make(type);
    if (!h)
        return invalid();
    // The type is set here for everything `make` returns; without it as() would refuse the handle
    // in every later call.
    h->type = type;
    inheritCharsets(h, parent);
    *out = h;
    return OCI_SUCCESS;
}

// Frees a handle or descriptor, its mark cleared first.
static sword release(Handle *h)
{
    h->magic = 0;
    // The destructor is virtual, so a statement takes its binds and defines along and a server
    // closes its socket. A server or session still named by a service context is not looked for.
    delete h;
    return OCI_SUCCESS;
}

extern "C" sword OCIHandleAlloc(const void *parenth, void **hndlpp, ub4 type, size_t, void **)
{
    return allocate(parenth, hndlpp, type, newHandle);
}

extern "C" sword OCIHandleFree(void *hndlp, ub4 type)
{
    auto *h = static_cast<Handle *>(hndlp);
    if (!h || h->magic != kMagic || h->type != type)
        return invalid();
    return release(h);
}

extern "C" sword OCIDescriptorAlloc(const void *parenth, void **descpp, ub4 type, size_t, void **)
{
    return allocate(parenth, descpp, type, newDescriptor);
}

extern "C" sword OCIDescriptorFree(void *descp, ub4 type)
{
    // Here only the marker is checked and the type argument is ignored, whereas OCIHandleFree
    // insists on a matching type.
    auto *h = static_cast<Handle *>(descp);
    if (!h || h->magic != kMagic)
        return invalid();
    // A descriptor recognised here is left alone, and the program is still told that the free
    // succeeded.
    if (isTypeParameter(h))
        return OCI_SUCCESS;
    (void)type;
    // The type reference was made for this parameter on demand and the destructor does not touch
    // it, so it has to be given up before the owner goes. The cast finds parameters by their
    // class.
    if (auto *param = dynamic_cast<Param *>(h))
        retireColumnTypeRef(param->typeRef);
    return release(h);
}

// --- sessions -------------------------------------------------------------------------------------

extern "C" sword OCIServerAttach(OCIServer *srvhp, OCIError *errhp, const OraText *dblink, sb4 dblink_len,
                                 ub4)
{
    Server *srv = as<Server>(srvhp, OCI_HTYPE_SERVER);
    if (!srv)
        return invalid();
    std::string link = dblink ? std::string(reinterpret_cast<const char *>(dblink),
                                            dblink_len > 0 ? static_cast<size_t>(dblink_len) : 0)
                              : std::string();
    // Some callers count the terminator in the length; left in place, it would become part of the
    // host or service name.
    while (!link.empty() && link.back() == '\0')
        link.pop_back();
    std::string descriptor;
    std::string host, port;
    // The descriptor form is tested first, because a descriptor may itself contain the slash or
    // colon that marks the short form. A plain name is looked up in tnsnames.ora, with ORA-12154
    // when it is not there.
    if (!link.empty() && link[0] == '(') {
        descriptor = link;
    } else if (link.find('/') != std::string::npos || link.find(':') != std::string::npos) {
        // host[:port][/service]
        std::string hp = link.substr(0, link.find('/'));
        if (hp.rfind("//", 0) == 0)
            hp = hp.substr(2);
        // "db1:1522/orcl" gives host db1 and port 1522, and "db1/orcl" gives port 1521. The
        // service behind the slash is not used for connecting.
        host = hp.substr(0, hp.find(':'));
        port = hp.find(':') == std::string::npos ? "1521" : hp.substr(hp.find(':') + 1);
    } else if (!resolveServiceName(link, descriptor)) {
        return fail(errhp, oraError(12154));
    }
    if (!descriptor.empty()) {
        host = descriptorValue(descriptor, "HOST");
        port = descriptorValue(descriptor, "PORT");
        if (port.empty())
            port = "1521";
    }
    if (host.empty())
        return fail(errhp, oraError(12545));
    // The new connection is made before the old one is touched, so an attach that fails leaves an
    // existing link in use.
    int fd = standin::connectTo(host, atoi(port.c_str()));
    if (fd < 0)
        return fail(errhp, oraError(12541));
    std::lock_guard<std::mutex> lock(srv->io);
    if (srv->fd >= 0)
        ::close(srv->fd);
    srv->fd = fd;
    // The frame reader has to change together with the descriptor; otherwise it would go on
    // reading for the link just closed.
    srv->answers.reset(fd);
    srv->dead = false;
    srv->host = host;
    srv->port = atoi(port.c_str());
    clearError(errhp);
    return OCI_SUCCESS;
}

extern "C" sword OCIServerDetach(OCIServer *srvhp, OCIError *errhp, ub4)
{
    Server *srv = as<Server>(srvhp, OCI_HTYPE_SERVER);
    if (!srv)
        return invalid();
    // Waits for a call in progress on another thread, so the descriptor is not closed under it.
    // Detaching twice is allowed, and later requests get ORA-03114.
    std::lock_guard<std::mutex> lock(srv->io);
    if (srv->fd >= 0)
        ::close(srv->fd);
    srv->fd = -1;
    clearError(errhp);
    return OCI_SUCCESS;
}

// Serves both the start of a session and a password change, which is a login that carries a new
// password as well. On success the server's session number and banner are kept for OCIBreak and
// OCIServerVersion.
static sword login(SvcCtx *svc, OCIError *errhp, const std::string &user, const std::string &password,
                   const std::string *newPassword, ub4 mode)
{
    if (!svc->server)
        return fail(errhp, oraError(3114));
    standin::Writer req;
    // The flag says whether a new password follows, so an empty new password can be told from
    // none; the string itself is sent in both cases.
    req.u8(static_cast<uint8_t>(standin::Op::Login)).str(user).str(password).u8(newPassword ? 1 : 0);
    req.str(newPassword ? *newPassword : std::string()).u32(mode);
    std::string body;
    sword rc = call(svc->server, errhp, req, body);
    if (rc == OCI_ERROR)
        return rc;
    standin::Reader r(body);
    svc->server->sid = r.u64();
    svc->server->banner = r.str();
    return rc;
}

extern "C" sword OCISessionBegin(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt, ub4 mode)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    Session *ses = as<Session>(usrhp, OCI_HTYPE_SESSION);
    if (!svc || !ses)
        return invalid();
    // The stand-in knows no operating-system accounts: external credentials log in as nobody.
    bool external = credt == OCI_CRED_EXT;
    sword rc = login(svc, errhp, external ? std::string() : ses->user,
                     external ? std::string() : ses->password, nullptr, mode);
    // A login with a warning also counts as a session. After a failed one the context keeps what
    // it had, and without a session a statement is refused with ORA-03114.
    if (rc != OCI_ERROR)
        svc->session = ses;
    return rc;
}

extern "C" sword OCISessionEnd(OCISvcCtx *svchp, OCIError *errhp, OCISession *, ub4)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (!svc)
        return invalid();
    // Over a lost or closed link no logoff can be sent, but the session is still taken off the
    // context, so a program can always clean up.
    if (svc->server && svc->server->fd >= 0 && !svc->server->dead) {
        standin::Writer req;
        req.u8(static_cast<uint8_t>(standin::Op::Logoff));
        std::string body;
        call(svc->server, errhp, req, body);
    }
    svc->session = nullptr;
    return OCI_SUCCESS;
}

extern "C" sword OCIPasswordChange(OCISvcCtx *svchp, OCIError *errhp, const OraText *user_name,
                                   ub4 usernm_len, const OraText *opasswd, ub4 opasswd_len,
                                   const OraText *npasswd, ub4 npasswd_len, ub4 mode)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (!svc)
        return invalid();
    // The privilege travels in bits of its own; the session-begin modes mean something else here.
    if (mode & ~(OCI_AUTH | OCI_CPW_SYSDBA | OCI_CPW_SYSOPER))
        return fail(errhp, oraError(24300));
    // Converts before sending, as the request carries the server's UTF-8 while the program's bytes
    // are in the character set of the service context.
    auto text = [&](const OraText *p, ub4 n) {
        return p ? standin::clientToServer(svc->charset, std::string(reinterpret_cast<const char *>(p), n))
                 : std::string();
    };
    std::string newPassword = text(npasswd, npasswd_len);
    Session *ses = svc->session;
    std::string user = text(user_name, usernm_len);
    // Translates the two privilege bits of this call into those a login takes. OCI_AUTH is
    // accepted, but adds nothing to the request.
    const ub4 privilege =
        ((mode & OCI_CPW_SYSDBA) ? OCI_SYSDBA : 0) | ((mode & OCI_CPW_SYSOPER) ? OCI_SYSOPER : 0);
    sword rc = login(svc, errhp, user, text(opasswd, opasswd_len), &newPassword, privilege);
    // Keeps the session handle in step with the server, so that beginning a session again with the
    // same handle uses the new password. Without a session on the context there is nothing to
    // update.
    if (rc != OCI_ERROR && ses) {
        ses->password = newPassword;
        svc->session = ses;
    }
    return rc;
}

#ifndef STANDIN_LEGACY_CLIENT
// A full round trip with an empty task: its result shows whether the link still works, and a
// broken one gives ORA-03113 and is closed by roundTrip.
extern "C" sword OCIPing(OCISvcCtx *svchp, OCIError *errhp, ub4)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->server)
        return invalid();
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::Ping));
    std::string body;
    return call(svc->server, errhp, req, body);
}
#endif

// The server behind a service context or a server handle.
static Server *serverOf(void *hndlp)
{
    // The handle may be of either type, and as() answers null for the wrong one, so trying both in
    // turn is enough. A context without a server also gives null.
    if (SvcCtx *svc = as<SvcCtx>(hndlp, OCI_HTYPE_SVCCTX))
        return svc->server;
    return as<Server>(hndlp, OCI_HTYPE_SERVER);
}

// Meant to be called from another thread while a statement runs. It leaves the io lock alone,
// since roundTrip holds that until the very call to be interrupted has ended.
extern "C" sword OCIBreak(void *hndlp, OCIError *errhp)
{
    Server *srv = serverOf(hndlp);
    if (!srv)
        return invalid();
    // The break travels on a connection of its own: the session's link is busy with the call.
    int fd = standin::connectTo(srv->host, srv->port);
    if (fd < 0)
        return fail(errhp, oraError(12541));
    standin::Writer req;
    // The session number tells the server whose call to stop, because the new connection has no
    // session of its own. The answer is awaited, so on success the server has taken the request.
    req.u8(static_cast<uint8_t>(standin::Op::Break)).u64(srv->sid);
    std::string answer;
    bool ok = standin::sendFrame(fd, req.bytes()) && standin::recvFrame(fd, answer);
    ::close(fd);
    return ok ? OCI_SUCCESS : fail(errhp, oraError(3113));
}

extern "C" sword OCIServerVersion(void *hndlp, OCIError *errhp, OraText *bufp, ub4 bufsz, ub1)
{
    Server *srv = serverOf(hndlp);
    if (!srv || !bufp || bufsz == 0)
        return invalid();
    // The banner arrives with the login, so before one there is no version to report. A text
    // longer than the buffer is cut, with one byte kept for the terminator.
    if (srv->banner.empty())
        return fail(errhp, oraError(1012));
    size_t n = std::min<size_t>(srv->banner.size(), bufsz - 1);
    memcpy(bufp, srv->banner.data(), n);
    bufp[n] = 0;
    return OCI_SUCCESS;
}

#ifndef STANDIN_LEGACY_CLIENT
// Reports client 11.2.0.4.0. All five results are written without a test, so the program must pass
// an address for each.
extern "C" void OCIClientVersion(sword *major_version, sword *minor_version, sword *update_num,
                                 sword *patch_num, sword *port_update_num)
{
    *major_version = 11;
    *minor_version = 2;
    *update_num = 0;
    *patch_num = 4;
    *port_update_num = 0;
}
#endif

extern "C" sword OCIErrorGet(void *hndlp, ub4 recordno, OraText *, sb4 *errcodep, OraText *bufp, ub4 bufsiz,
                             ub4 type)
{
    if (type != OCI_HTYPE_ERROR)
        return OCI_NO_DATA;
    Err *e = as<Err>(hndlp, OCI_HTYPE_ERROR);
    if (!e)
        return invalid();
    // There is a single record per handle, so a program that loops over the record numbers gets it
    // at 1 and OCI_NO_DATA at 2. Code 0 means that the last call left no error.
    if (recordno != 1 || e->code == 0)
        return OCI_NO_DATA;
    if (errcodep)
        *errcodep = e->code;
    if (bufp && bufsiz > 0) {
        size_t n = std::min<size_t>(e->text.size(), bufsiz - 1);
        memcpy(bufp, e->text.data(), n);
        bufp[n] = 0;
    }
    return OCI_SUCCESS;
}

extern "C" sword OCINlsCharSetIdToName(void *, oratext *buf, size_t buflen, ub2 id)
{
    constexpr ub2 kUS7ASCIICharsetId = 1;
    const char *name = id == OCI_UTF8_CHARSET_ID       ? "UTF8"
                       : id == OCI_AL32UTF8_CHARSET_ID ? "AL32UTF8"
                       : id == kUS7ASCIICharsetId      ? "US7ASCII"
                                                       : "";
    // The buffer needs room for the terminator as well: "UTF8" wants at least 5 bytes. An unknown
    // id ends here too, through its empty name.
    if (!*name || !buf || buflen <= strlen(name))
        return OCI_ERROR;
    strcpy(reinterpret_cast<char *>(buf), name);
    return OCI_SUCCESS;
}

// --- attributes -----------------------------------------------------------------------------------

extern "C" sword OCIAttrSet(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype,
                            OCIError *errhp)
{
    auto *h = static_cast<Handle *>(trgthndlp);
    if (!h || h->magic != kMagic)
        return invalid();
    // The handle is cast by the type the caller names, while only the marker has been checked, so
    // that type must be the one the handle was made with.
    switch (trghndltyp) {
    case OCI_HTYPE_SVCCTX: {
        auto *svc = static_cast<SvcCtx *>(h);
        // as() gives null for anything but a live handle of the right type, so setting a null
        // attribute takes the server or session off the context.
        if (attrtype == OCI_ATTR_SERVER)
            svc->server = as<Server>(attributep, OCI_HTYPE_SERVER);
        else if (attrtype == OCI_ATTR_SESSION)
            svc->session = as<Session>(attributep, OCI_HTYPE_SESSION);
        else
            break;
        return OCI_SUCCESS;
    }
    case OCI_HTYPE_SESSION: {
        auto *ses = static_cast<Session *>(h);
        // Stored in the server's UTF-8, ready for the login request. The length comes from size,
        // so no terminator is needed.
        std::string v =
            standin::clientToServer(h->charset, std::string(static_cast<const char *>(attributep), size));
        if (attrtype == OCI_ATTR_USERNAME)
            ses->user = v;
        else if (attrtype == OCI_ATTR_PASSWORD)
            ses->password = v;
        else
            break;
        return OCI_SUCCESS;
    }
    case OCI_HTYPE_BIND:
    case OCI_HTYPE_DEFINE:
        if (attrtype == OCI_ATTR_CHARSET_FORM) {
            ub1 form = *static_cast<ub1 *>(attributep);
            if (trghndltyp == OCI_HTYPE_BIND)
                static_cast<Bind *>(h)->csform = form;
            else
                static_cast<Define *>(h)->csform = form;
            return OCI_SUCCESS;
        }
        if (attrtype == OCI_ATTR_CHARSET_ID) {
            // The id overrides the environment's set for this bind or define alone, and charsetOf
            // gives it precedence over the form. A set that cannot be converted is refused with
            // ORA-12715.
            ub2 id = *static_cast<ub2 *>(attributep);
            if (!standin::knownCharset(id))
                return fail(errhp, oraError(12715));
            if (trghndltyp == OCI_HTYPE_BIND)
                static_cast<Bind *>(h)->csid = id;
            else
                static_cast<Define *>(h)->csid = id;
            return OCI_SUCCESS;
        }
        break;
    default:
        break;
    }
    return fail(errhp, oraError(24315));
}

extern "C" sword OCIAttrGet(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep, ub4 attrtype,
                            OCIError *errhp)
{
    auto *h = static_cast<Handle *>(const_cast<void *>(trgthndlp));
    if (!h || h->magic != kMagic || !attributep)
        return invalid();
    // Attributes of described types and objects are offered first, and the function says by its
    // result whether it dealt with the request, leaving the outcome in rc.
    if (sword rc = OCI_SUCCESS; objectAttrGet(h, trghndltyp, attributep, sizep, attrtype, errhp, rc))
        return rc;
    // Writes exactly as many bytes as the type of v has, so the cast at each call fixes the width
    // the program must provide. A wider one would overwrite what lies behind the program's
    // variable.
    auto put = [&](auto v) {
        memcpy(attributep, &v, sizeof v);
        if (sizep)
            *sizep = sizeof v;
        return OCI_SUCCESS;
    };
    if (trghndltyp == OCI_HTYPE_STMT) {
        auto *st = static_cast<Stmt *>(h);
        switch (attrtype) {
        case OCI_ATTR_STMT_TYPE:
            return put(static_cast<ub2>(st->stmtType));
        case OCI_ATTR_PARAM_COUNT:
            return put(static_cast<ub4>(st->cols.size()));
        case OCI_ATTR_ROW_COUNT:
            return put(static_cast<ub4>(st->rowCount));
        case OCI_ATTR_ROWS_FETCHED:
            return put(static_cast<ub4>(st->rowsFetched));
        case OCI_ATTR_NUM_DML_ERRORS:
            return put(static_cast<ub4>(st->dmlErrors));
        default:
            break;
        }
    } else if (trghndltyp == OCI_HTYPE_ERROR) {
        if (attrtype == OCI_ATTR_DML_ROW_OFFSET)
            return put(static_cast<ub4>(static_cast<Err *>(h)->rowOffset));
    } else if (trghndltyp == OCI_DTYPE_PARAM) {
        const Column &c = static_cast<Param *>(h)->col;
        switch (attrtype) {
        case OCI_ATTR_DATA_TYPE:
            return put(static_cast<ub2>(c.type));
        case OCI_ATTR_DATA_SIZE:
            // The attribute has only 16 bits, so a larger size is held at the limit and not
            // wrapped: 70000 reads as 65535 and not as 4464.
            return put(static_cast<ub2>(std::min<uint32_t>(c.size, 65535)));
        case OCI_ATTR_CHAR_SIZE:
            return put(static_cast<ub2>(std::min<uint32_t>(c.charSize, 65535)));
        case OCI_ATTR_CHAR_USED:
            return put(static_cast<ub1>(c.charUsed));
        case OCI_ATTR_PRECISION:
            return put(static_cast<sb2>(c.precision));
        case OCI_ATTR_SCALE:
            return put(static_cast<sb1>(c.scale));
        case OCI_ATTR_IS_NULL:
            return put(static_cast<ub1>(c.nullable));
        case OCI_ATTR_CHARSET_FORM:
            return put(static_cast<ub1>(c.charsetForm));
        case OCI_ATTR_CHARSET_ID:
            return put(charsetOf(h, 0, c.charsetForm));
        case OCI_ATTR_REF_TDO: {
            auto *param = static_cast<Param *>(h);
            // Made once and kept, so asking again returns the same reference. It lives as long as
            // the parameter and is given up in OCIDescriptorFree.
            if (!param->typeRef)
                param->typeRef = newColumnTypeRef(c.objectType);
            if (param->typeRef)
                return put(reinterpret_cast<OCIRef *>(param->typeRef));
            break;
        }
        case OCI_ATTR_NAME:
            *static_cast<const char **>(attributep) = c.name.c_str();
            // The name is handed out as a pointer into the parameter, valid until the descriptor
            // is freed, and its length comes through sizep.
            if (sizep)
                *sizep = static_cast<ub4>(c.name.size());
            return OCI_SUCCESS;
        default:
            break;
        }
    }
    return fail(errhp, oraError(24315));
}

extern "C" sword OCIParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos)
{
    if (sword rc = OCI_SUCCESS; parmdpp && objectParamGet(hndlp, htype, errhp, parmdpp, pos, rc))
        return rc;
    if (htype == OCI_HTYPE_ERROR) {
        // The failed rows of an array execute, from 0: copied into the error handle the caller made.
        Err *from = as<Err>(hndlp, OCI_HTYPE_ERROR);
        Err *to = parmdpp ? as<Err>(*parmdpp, OCI_HTYPE_ERROR) : nullptr;
        if (!from || !to)
            return invalid();
        // Row errors are counted from 0 here, whereas the columns of a statement further down are
        // counted from 1.
        if (pos >= from->rowErrors.size())
            return fail(errhp, oraError(24334));
        const Err::RowError &row = from->rowErrors[pos];
        to->code = row.code;
        to->text = row.text;
        to->rowOffset = row.row;
        return OCI_SUCCESS;
    }
    Stmt *st = htype == OCI_HTYPE_STMT ? as<Stmt>(hndlp, OCI_HTYPE_STMT) : nullptr;
    if (!st || !parmdpp)
        return invalid();
    if (pos < 1 || pos > st->cols.size())
        return fail(errhp, oraError(24334));
    // A new descriptor for every call, which the program must free with OCIDescriptorFree. The
    // column is copied into it.
    auto *p = new Param;
    p->type = OCI_DTYPE_PARAM;
    p->col = st->cols[pos - 1];
    // Converted in the copy only; the statement's own list keeps the server's bytes.
    p->col.name = standin::serverToClient(st->charset, p->col.name);
    *parmdpp = p;
    return OCI_SUCCESS;
}

// --- statements -----------------------------------------------------------------------------------

extern "C" sword OCIStmtPrepare(OCIStmt *stmtp, OCIError *errhp, const OraText *stmt, ub4 stmt_len, ub4, ub4)
{
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!st)
        return invalid();
    st->sql =
        standin::clientToServer(st->charset, std::string(reinterpret_cast<const char *>(stmt), stmt_len));
    st->stmtType = statementType(st->sql);
    // Without columns OCIDefineByPos refuses every position, so defines made for a new text have
    // to wait for its execute. Binds and defines of the previous text stay in the statement.
    st->cols.clear();
    st->cursorOpen = false;
    clearError(errhp);
    return OCI_SUCCESS;
}

extern "C" sword OCIBindByPos(OCIStmt *stmtp, OCIBind **bindp, OCIError *errhp, ub4 position, void *valuep,
                              sb4 value_sz, ub2 dty, void *indp, ub2 *alenp, ub2 *, ub4, ub4 *, ub4)
{
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!st)
        return invalid();
    if (position < 1)
        return fail(errhp, oraError(1036));
    // A reference into the map: the first bind of a position fills the empty slot, and a later one
    // reuses the handle. The program's pointer thus stays valid, and a character set chosen on it
    // remains in force.
    Bind *&b = st->binds[position];
    if (!b) {
        b = new Bind;
        b->type = OCI_HTYPE_BIND;
        inheritCharsets(b, st);
    }
    b->pos = position;
    b->valuep = valuep;
    b->size = value_sz;
    b->dty = dty;
    b->ind = static_cast<sb2 *>(indp);
    b->alen = alenp;
    if (bindp)
        *bindp = reinterpret_cast<OCIBind *>(b);
    return OCI_SUCCESS;
}

// The room a text bind's buffer gives a value (0: any), so that the server refuses a longer OUT value
// as the real server does instead of the text being cut here.
static uint32_t bindRoom(const Bind *b)
{
    const bool text = b && b->valuep && b->size > 0 &&
                      (b->dty == SQLT_STR || b->dty == SQLT_CHR || b->dty == SQLT_AFC || b->dty == SQLT_VCS);
    // A 31-byte SQLT_STR buffer has room for 30 bytes, as one is kept for the terminator. Other
    // text types use the whole buffer.
    return text ? static_cast<uint32_t>(b->size) - (b->dty == SQLT_STR ? 1 : 0) : 0;
}

// One DML statement for `iters` rows of array binds from row `rowoff` on: element i of a bind is i
// value sizes past its first, with its own indicator and length. Without batch errors the first
// failed row ends the execute and the row count says how many rows before it were done; with them
// every row runs and the failed ones are read from the error handle.
static sword executeArray(SvcCtx *svc, Stmt *st, OCIError *errhp, ub4 iters, ub4 rowoff, ub4 mode)
{
    // The map is ordered, so its last key is the highest position bound. Positions are sent
    // without gaps: with 1 and 3 bound, three values go out and the second is a null.
    const ub4 count = st->binds.empty() ? 0 : st->binds.rbegin()->first;
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::ExecArray))
        .str(st->sql)
        .u8((mode & OCI_COMMIT_ON_SUCCESS) ? 1 : 0)
        .u8((mode & OCI_BATCH_ERRORS) ? 1 : 0)
        .u32(iters)
        .u32(count);
    // Values go out row by row and within a row by position, and the server can tell them apart
    // only by this order and the two counts sent before.
    for (ub4 row = rowoff; row < rowoff + iters; ++row)
        for (ub4 pos = 1; pos <= count; ++pos) {
            auto it = st->binds.find(pos);
            Value v;
            if (it != st->binds.end()) {
                const Bind *b = it->second;
                // Works on a copy whose addresses are moved to the row, so the program's bind is
                // not changed. With 8-byte values row 3 is read 24 bytes in, with the fourth
                // indicator and length.
                Bind element = *b;
                const size_t skip = b->size > 0 ? static_cast<size_t>(b->size) : 0;
                if (b->valuep)
                    element.valuep = static_cast<char *>(b->valuep) + row * skip;
                element.ind = b->ind ? b->ind + row : nullptr;
                element.alen = b->alen ? b->alen + row : nullptr;
                if (!bindValue(&element, v))
                    return fail(errhp, oraError(1460));
            }
            req.value(v);
        }
    for (ub4 pos = 1; pos <= count; ++pos) {
        auto it = st->binds.find(pos);
        req.u32(bindRoom(it == st->binds.end() ? nullptr : it->second));
    }
    st->svc = svc;
    std::string answer;
    size_t at = 0;
    bool info = false;
    const sword rc = roundTrip(svc->server, errhp, req, answer, at, info);
    // Reads the status, code and text only to get past them, as roundTrip has already stored them.
    // The failed row counts from the start of this request, so rowoff is added: row 2 of a call
    // with rowoff 10 is reported as 12.
    if (rc == OCI_ERROR) {
        // The rows done before the failed one follow the error.
        standin::Reader r(answer);
        r.u8();
        r.u32();
        r.str();
        const uint64_t done = r.u64();
        const uint32_t failedRow = r.u32();
        // An answer without this tail, as after a broken link, gives a row count of 0.
        st->rowCount = r.ok() ? static_cast<ub4>(done) : 0;
        if (Err *e = as<Err>(errhp, OCI_HTYPE_ERROR); e && r.ok())
            e->rowOffset = rowoff + failedRow;
        return rc;
    }
    standin::Reader r(answer, at);
    st->rowCount = static_cast<ub4>(r.u64());
    const uint32_t failed = r.u32();
    Err *e = as<Err>(errhp, OCI_HTYPE_ERROR);
    // Every record is read even without an error handle, but kept only with one. The list was
    // emptied by OCIStmtExecute, so the count below covers this execute alone.
    for (uint32_t i = 0; i < failed && r.ok(); ++i) {
        Err::RowError row;
        row.row = rowoff + r.u32();
        row.code = static_cast<sb4>(r.u32());
        row.text = r.str();
        if (e)
            e->rowErrors.push_back(std::move(row));
    }
    st->dmlErrors = e ? static_cast<ub4>(e->rowErrors.size()) : 0;
    return rc;
}

extern "C" sword OCIStmtExecute(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters, ub4 rowoff,
                                const OCISnapshot *, OCISnapshot *, ub4 mode)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!svc || !st)
        return invalid();
    if (!svc->server || !svc->session)
        return fail(errhp, oraError(3114));
    // Row errors of an earlier execute would otherwise still be readable after this one.
    if (Err *e = as<Err>(errhp, OCI_HTYPE_ERROR)) {
        e->rowErrors.clear();
        e->rowOffset = 0;
    }
    st->dmlErrors = 0;
    // A single row in batch-error mode takes this way too, because only the array request can ask
    // for batch errors. A query never does, whatever iters says.
    if (st->stmtType != OCI_STMT_SELECT && (iters > 1 || rowoff > 0 || (mode & OCI_BATCH_ERRORS))) {
        st->cursorOpen = false;
        st->buffered.clear();
        st->piecesActive = false;
        st->rowsFetched = 0;
        st->rowCount = 0;
        return executeArray(svc, st, errhp, iters, rowoff, mode);
    }
    ub4 count = st->binds.empty() ? 0 : st->binds.rbegin()->first;
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::Exec))
        .str(st->sql)
        .u8((mode & OCI_COMMIT_ON_SUCCESS) ? 1 : 0)
        .u32(count);
    // The binds are read before the old cursor is dropped, so a value refused with ORA-01460
    // leaves the rows of the previous execute fetchable.
    for (ub4 pos = 1; pos <= count; ++pos) {
        auto it = st->binds.find(pos);
        Value v;
        if (it != st->binds.end() && !bindValue(it->second, v))
            return fail(errhp, oraError(1460));
        req.value(v);
    }
    for (ub4 pos = 1; pos <= count; ++pos) {
        auto it = st->binds.find(pos);
        // The rooms follow all values in a block of their own, one for each position, with 0 for
        // those that are unbound or not text.
        req.u32(bindRoom(it == st->binds.end() ? nullptr : it->second));
    }
    std::string body;
    // Cleared before the request, so that a failed execute leaves no rows of the previous one
    // behind.
    st->cursorOpen = false;
    st->buffered.clear();
    st->piecesActive = false;
    st->rowsFetched = 0;
    st->rowCount = 0;
    sword rc = call(svc->server, errhp, req, body);
    if (rc == OCI_ERROR)
        return rc;
    st->svc = svc;
    standin::Reader r(body);
    st->rowCount = static_cast<ub4>(r.u64());
    uint32_t ncols = r.u32();
    st->cols.clear();
    for (uint32_t i = 0; i < ncols; ++i)
        st->cols.push_back(r.column());
    uint32_t nout = r.u32();
    for (uint32_t i = 0; i < nout && r.ok(); ++i) {
        uint32_t pos = r.u32();
        Value v = r.value();
        // The value has already been read at this point. It must be taken from the answer even
        // when no buffer waits for it, or the next position would be read from the wrong place.
        auto it = st->binds.find(pos);
        if (it == st->binds.end() || !it->second->valuep || it->second->size <= 0)
            continue;
        Bind *b = it->second;
        std::string text = v.asText();
        size_t n = std::min<size_t>(text.size(), static_cast<size_t>(b->size) - 1);
        memcpy(b->valuep, text.data(), n);
        static_cast<char *>(b->valuep)[n] = 0;
        if (b->alen)
            *b->alen = static_cast<ub2>(n);
        if (b->ind)
            *b->ind = v.isNull() ? OCI_IND_NULL : OCI_IND_NOTNULL;
    }
    // The execute brings only the column list; the first batch of rows is asked for by the first
    // fetch.
    if (st->stmtType == OCI_STMT_SELECT) {
        st->cursorOpen = true;
        st->serverDone = false;
    }
    return rc;
}

extern "C" sword OCIDefineByPos(OCIStmt *stmtp, OCIDefine **defnp, OCIError *errhp, ub4 position,
                                void *valuep, sb4 value_sz, ub2 dty, void *indp, ub2 *rlenp, ub2 *rcodep,
                                ub4 mode)
{
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!st)
        return invalid();
    // The column list comes from the execute, so a define made earlier is refused with ORA-01007.
    if (position < 1 || position > st->cols.size())
        return fail(errhp, oraError(1007));
    Define *&d = st->defines[position];
    if (!d) {
        d = new Define;
        d->type = OCI_HTYPE_DEFINE;
        inheritCharsets(d, st);
    }
    d->pos = position;
    d->valuep = valuep;
    d->size = value_sz;
    d->dty = dty;
    d->ind = indp;
    d->rlen = rlenp;
    d->rcode = rcodep;
    // A new define drops the skips of an old one, so OCIDefineArrayOfStruct has to be called after
    // this function each time.
    d->skipValue = d->skipInd = d->skipLen = d->skipCode = 0;
    d->dynamic = (mode & OCI_DYNAMIC_FETCH) != 0;
    if (defnp)
        *defnp = reinterpret_cast<OCIDefine *>(d);
    return OCI_SUCCESS;
}

extern "C" sword OCIDefineArrayOfStruct(OCIDefine *defnp, OCIError *, ub4 pvskip, ub4 indskip, ub4 rlskip,
                                        ub4 rcskip)
{
    Define *d = as<Define>(defnp, OCI_HTYPE_DEFINE);
    if (!d)
        return invalid();
    d->skipValue = pvskip;
    d->skipInd = indskip;
    d->skipLen = rlskip;
    d->skipCode = rcskip;
    return OCI_SUCCESS;
}

extern "C" sword OCIDefineObject(OCIDefine *defnp, OCIError *errhp, const OCIType *type, void **pgvpp, ub4 *,
                                 void **indpp, ub4 *)
{
    Define *d = as<Define>(defnp, OCI_HTYPE_DEFINE);
    if (!d)
        return invalid();
    // Only object and reference columns take this second step. Until it is done, placeValue has
    // nowhere to put them and reports the row as truncated.
    if ((d->dty != SQLT_NTY && d->dty != SQLT_REF) || !type || !pgvpp)
        return fail(errhp, oraError(1007));
    d->object = std::make_unique<ObjectDefine>();
    d->object->objects = pgvpp;
    d->object->nullStructs = indpp;
    return OCI_SUCCESS;
}

static sword fetchPieces(Stmt *st, OCIError *errhp)
{
    // The first call for a row takes it from the buffer and asks for a buffer by OCI_NEED_DATA.
    // The program then alternates OCIStmtGetPieceInfo, OCIStmtSetPieceInfo and a fetch until the
    // row is complete. Each such call delivers one row at most.
    if (!st->piecesActive) {
        if (st->buffered.empty()) {
            sword rc = fillBuffer(st, errhp, 1);
            if (rc == OCI_ERROR)
                return rc;
        }
        if (st->buffered.empty()) {
            st->rowsFetched = 0;
            st->cursorOpen = false;
            return OCI_NO_DATA;
        }
        st->pieceRow.clear();
        // Owned copies, because the buffered values only point into the answer and this row is
        // still needed in later calls.
        for (size_t c = 0; c < st->buffered.columns(); ++c)
            st->pieceRow.push_back(st->buffered.front()[c].owned());
        st->buffered.popFront();
        st->pieceDefines.clear();
        // The ordinary columns are placed at once, in row 0, so they are already there while the
        // pieces are fetched. Dynamic ones are queued in order of position.
        for (auto &[pos, d] : st->defines) {
            if (pos > st->pieceRow.size())
                continue;
            if (d->dynamic) {
                d->pieceBuf = nullptr;
                st->pieceDefines.push_back(d);
            } else {
                placeValue(d, 0, st->pieceRow[pos - 1], st->cols[pos - 1]);
            }
        }
        st->pieceIndex = 0;
        st->pieceOffset = 0;
        st->piecesActive = !st->pieceDefines.empty();
        if (st->piecesActive)
            return OCI_NEED_DATA;
        st->rowsFetched = 1;
        st->rowCount += 1;
        return OCI_SUCCESS;
    }
    Define *d = st->pieceDefines[st->pieceIndex];
    const Value &v = st->pieceRow[d->pos - 1];
    std::string bytes =
        v.isNull() ? std::string() : (v.kind == Value::Blob || v.kind == Value::Text ? v.s : v.asText());
    if (d->pieceBuf && d->pieceLen) {
        // A 10-byte value read through a 4-byte buffer arrives as 4, 4 and 2 bytes, and the
        // program's length variable is set to each in turn.
        size_t n = std::min<size_t>(bytes.size() - st->pieceOffset, *d->pieceLen);
        memcpy(d->pieceBuf, bytes.data() + st->pieceOffset, n);
        *d->pieceLen = static_cast<ub4>(n);
        if (d->pieceInd)
            *d->pieceInd = v.isNull() ? OCI_IND_NULL : OCI_IND_NOTNULL;
        st->pieceOffset += n;
        // A buffer serves for one piece. Without a new OCIStmtSetPieceInfo the next fetch copies
        // nothing and asks for data again.
        d->pieceBuf = nullptr;
    }
    // A null or empty value counts as finished at once, after a piece of length 0 if a buffer was
    // given. The next queued column then starts from its beginning.
    if (st->pieceOffset >= bytes.size()) {
        ++st->pieceIndex;
        st->pieceOffset = 0;
    }
    if (st->pieceIndex < st->pieceDefines.size())
        return OCI_NEED_DATA;
    st->piecesActive = false;
    st->rowsFetched = 1;
    st->rowCount += 1;
    return OCI_SUCCESS;
}

extern "C" sword OCIStmtFetch2(OCIStmt *stmtp, OCIError *errhp, ub4 nrows, ub2, sb4, ub4)
{
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!st)
        return invalid();
    clearError(errhp);
    st->rowsFetched = 0;
    // A statement that has columns has been read to its end, which is OCI_NO_DATA; one without
    // columns has nothing to fetch at all.
    if (!st->cursorOpen)
        return st->cols.empty() ? fail(errhp, oraError(24374)) : OCI_NO_DATA;
    // One dynamic column turns the whole fetch into the piecewise kind, and nrows no longer
    // counts.
    for (auto &[pos, d] : st->defines)
        if (d->dynamic)
            return fetchPieces(st, errhp);
    // A cursor column's slots hold statement handles the program allocated before the define.
    for (auto &[pos, d] : st->defines)
        if (d->dty == SQLT_RSET || d->dty == SQLT_CUR)
            for (ub4 r = 0; r < nrows; ++r) {
                // Checked for all rows before the first one is taken, so a missing handle loses no
                // row.
                void **handle = slot<void *>(d->valuep, d->skipValue ? d->skipValue : sizeof(void *), r);
                if (!handle || !as<Stmt>(*handle, OCI_HTYPE_STMT))
                    return fail(errhp, oraError(1008));
            }
    // The defines in position order, walked for every row without the map's steps.
    const std::vector<std::pair<ub4, Define *>> defines(st->defines.begin(), st->defines.end());
    ub4 rows = 0;
    bool truncated = false;
    while (rows < nrows) {
        if (st->buffered.empty()) {
            sword rc = fillBuffer(st, errhp, nrows - rows);
            if (rc == OCI_ERROR) {
                // Rows placed before the failure stay valid in the program's arrays and are
                // counted, but the cursor is closed.
                st->rowsFetched = rows;
                st->rowCount += rows;
                st->cursorOpen = false;
                return rc;
            }
            if (st->buffered.empty())
                break;
        }
        // Points into the buffer, so it may be used only until popFront.
        const ValueRef *row = st->buffered.front();
        // A value that does not fit marks the fetch but does not stop it: the rest of the row and
        // the rows after it are still delivered. A define beyond the last column is passed over.
        for (const auto &[pos, d] : defines)
            if (pos <= st->buffered.columns() && !placeValue(d, rows, row[pos - 1], st->cols[pos - 1]))
                truncated = true;
        st->buffered.popFront();
        ++rows;
    }
    st->rowsFetched = rows;
    st->rowCount += rows;
    // The last rows come together with OCI_NO_DATA, so the program has to read the number fetched
    // even then. 25 rows taken 10 at a time give 10, 10 and then 5 with OCI_NO_DATA.
    if (rows < nrows) {
        st->cursorOpen = false;
        return OCI_NO_DATA;
    }
    if (truncated) {
        fail(errhp, oraError(24345));
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

extern "C" sword OCIStmtGetPieceInfo(OCIStmt *stmtp, OCIError *errhp, void **hndlpp, ub4 *typep, ub1 *in_outp,
                                     ub4 *iterp, ub4 *idxp, ub1 *piecep)
{
    Stmt *st = as<Stmt>(stmtp, OCI_HTYPE_STMT);
    if (!st)
        return invalid();
    // Meaningful only between an OCI_NEED_DATA and the fetch that follows it. The handle given out
    // is the define whose piece is due, and the program passes it on to OCIStmtSetPieceInfo.
    if (!st->piecesActive || st->pieceIndex >= st->pieceDefines.size())
        return fail(errhp, oraError(24352));
    *hndlpp = st->pieceDefines[st->pieceIndex];
    *typep = OCI_HTYPE_DEFINE;
    *in_outp = OCI_PARAM_OUT;
    *iterp = 0;
    *idxp = 0;
    *piecep = st->pieceOffset == 0 ? OCI_FIRST_PIECE : OCI_NEXT_PIECE;
    return OCI_SUCCESS;
}

extern "C" sword OCIStmtSetPieceInfo(void *hndlp, ub4 type, OCIError *errhp, const void *bufp, ub4 *alenp,
                                     ub1, const void *indp, ub2 *)
{
    Define *d = type == OCI_HTYPE_DEFINE ? as<Define>(hndlp, OCI_HTYPE_DEFINE) : nullptr;
    if (!d)
        return fail(errhp, oraError(24352));
    // Only the addresses are noted: the bytes, the length and the indicator are written by the
    // next fetch, so the three must stay valid until then.
    d->pieceBuf = const_cast<void *>(bufp);
    d->pieceLen = alenp;
    d->pieceInd = static_cast<sb2 *>(const_cast<void *>(indp));
    return OCI_SUCCESS;
}

// --- large objects and server files ---------------------------------------------------------------

static Lob *asLob(const OCILobLocator *p)
{
    // Accepts both descriptor types that are built on Lob, which as() could not do, as it compares
    // with a single one.
    auto *h = static_cast<Handle *>(static_cast<void *>(const_cast<OCILobLocator *>(p)));
    if (!h || h->magic != kMagic || (h->type != OCI_DTYPE_LOB && h->type != OCI_DTYPE_FILE))
        return nullptr;
    return static_cast<Lob *>(h);
}

// The server counts the temporary LOBs of each session, as its V$TEMPORARY_LOBS shows them.
static sword noteTemporaryLob(SvcCtx *svc, OCIError *errhp, bool cached, int delta)
{
    if (!svc->server || !svc->session)
        return fail(errhp, oraError(3114));
    // The change is sent as an unsigned number, so -1 travels as 0xFFFFFFFF.
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::TemporaryLob))
        .u8(cached ? 1 : 0)
        .u32(static_cast<uint32_t>(delta));
    std::string body;
    return call(svc->server, errhp, req, body);
}

extern "C" sword OCILobCreateTemporary(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub2, ub1 csfrm,
                                       ub1 lobtype, boolean cache, OCIDuration)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    Lob *lob = asLob(locp);
    if (!svc || !lob || lob->type != OCI_DTYPE_LOB)
        return invalid();
    if (lobtype != OCI_TEMP_BLOB && lobtype != OCI_TEMP_CLOB)
        return fail(errhp, oraError(24801));
    // The server is told first, so when it refuses, the locator keeps the value it had.
    sword rc = noteTemporaryLob(svc, errhp, cache != 0, 1);
    if (rc == OCI_ERROR)
        return rc;
    lob->clob = lobtype == OCI_TEMP_CLOB;
    lob->csform = csfrm;
    lob->isFile = false;
    lob->open = false;
    lob->temporaryIn = svc;
    lob->serverRef = 0;
    lob->data.clear();
    return OCI_SUCCESS;
}

extern "C" sword OCILobFreeTemporary(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    Lob *lob = asLob(locp);
    if (!svc || !lob)
        return invalid();
    // Only a locator filled by OCILobCreateTemporary can be freed this way, and only once:
    // afterwards temporaryIn is null and a second call gets ORA-22275.
    if (!lob->temporaryIn)
        return fail(errhp, oraError(22275));
    sword rc = noteTemporaryLob(svc, errhp, true, -1);
    lob->temporaryIn = nullptr;
    lob->open = false;
    lob->data.clear();
    return rc;
}

extern "C" sword OCILobOpen(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub1)
{
    Lob *lob = asLob(locp);
    if (!lob)
        return invalid();
    if (lob->open)
        return fail(errhp, oraError(22293));
    if (lob->isFile) {
        bool exists = false;
        // The whole file is loaded on opening, and later reads are served from this copy. A file
        // that changes on the server meanwhile does not change what is read.
        sword rc = loadFile(lob, as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX), errhp, true, exists);
        if (rc == OCI_ERROR)
            return rc;
        // A missing file leaves the locator closed, so reading it is refused as well.
        if (!exists)
            return fail(errhp, oraError(22288, {"FILEOPEN"}));
    }
    lob->open = true;
    lob->readPos = 0;
    return OCI_SUCCESS;
}

extern "C" sword OCILobClose(OCISvcCtx *, OCIError *errhp, OCILobLocator *locp)
{
    Lob *lob = asLob(locp);
    if (!lob)
        return invalid();
    // Closing changes only the mark; the loaded data stays with the locator.
    if (!lob->open)
        return fail(errhp, oraError(22289));
    lob->open = false;
    return OCI_SUCCESS;
}

extern "C" sword OCILobCharSetId(OCIEnv *, OCIError *, const OCILobLocator *locp, ub2 *csid)
{
    Lob *lob = asLob(locp);
    if (!lob || !csid)
        return invalid();
    *csid = lob->clob ? charsetOf(lob, 0, lob->csform) : 0;
    return OCI_SUCCESS;
}

extern "C" sword OCILobCharSetForm(OCIEnv *, OCIError *, const OCILobLocator *locp, ub1 *csfrm)
{
    Lob *lob = asLob(locp);
    if (!lob || !csfrm)
        return invalid();
    *csfrm = lob->clob ? lob->csform : 0;
    return OCI_SUCCESS;
}

// The length of a value the server keeps, or a piece of it: `units` characters of a CLOB (bytes
// otherwise) from `from` on, as the server's bytes (UTF-8 for a CLOB).
static sword serverLobLength(OCISvcCtx *svchp, OCIError *errhp, const Lob *lob, uint64_t &length)
{
    // The locator stores only the reference, so the caller's service context must lead to the
    // server that keeps the value. On an error length stays untouched.
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->server)
        return fail(errhp, oraError(3114));
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::LobLength)).u64(lob->serverRef);
    std::string body;
    sword rc = call(svc->server, errhp, req, body);
    if (rc != OCI_ERROR)
        length = standin::Reader(body).u64();
    return rc;
}

static sword serverLobPiece(OCISvcCtx *svchp, OCIError *errhp, const Lob *lob, uint64_t from, uint64_t units,
                            std::string &bytes, uint64_t &got, uint64_t &length)
{
    SvcCtx *svc = as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->server)
        return fail(errhp, oraError(3114));
    standin::Writer req;
    req.u8(static_cast<uint8_t>(standin::Op::LobRead)).u64(lob->serverRef).u64(from).u64(units);
    std::string body;
    sword rc = call(svc->server, errhp, req, body);
    if (rc == OCI_ERROR)
        return rc;
    standin::Reader r(body);
    // The answer gives the total length, then the number of units in this piece, then its bytes.
    // For a CLOB the units are characters, so the byte count can be larger.
    length = r.u64();
    got = r.u64();
    bytes = r.str();
    return rc;
}

extern "C" sword OCILobGetLength(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *lenp)
{
    Lob *lob = asLob(locp);
    if (!lob || !lenp)
        return invalid();
    // The unit is the same as for a local value: characters for a CLOB and bytes for the rest, so
    // "né" has the length 2 although it takes 3 bytes.
    if (lob->serverRef) {
        uint64_t length = 0;
        sword rc = serverLobLength(svchp, errhp, lob, length);
        if (rc != OCI_ERROR)
            *lenp = static_cast<ub4>(length);
        return rc;
    }
    *lenp = static_cast<ub4>(lob->clob ? utf8Chars(lob->data) : lob->data.size());
    return OCI_SUCCESS;
}

// The first `units` characters of a CLOB's text (bytes of anything else) from the 1-based unit
// `offset` on; 0 units: to the end.
static std::string localLobUnits(const Lob *lob, oraub8 offset, oraub8 units)
{
    const std::string &data = lob->data;
    // Walks `count` units on from a byte position that must be the start of a character, and stops
    // at the end of the data.
    auto unitEnd = [&](size_t pos, oraub8 count) {
        // The count is limited to the size of the data first, so that a huge amount cannot
        // overflow the sum.
        if (!lob->clob)
            return std::min<size_t>(data.size(), pos + std::min<oraub8>(count, data.size()));
        while (pos < data.size() && count > 0) {
            ++pos;
            while (pos < data.size() && (static_cast<unsigned char>(data[pos]) & 0xC0) == 0x80)
                ++pos;
            --count;
        }
        return pos;
    };
    // In "aéb", offset 2 with 1 unit starts at byte 1 and ends at byte 3, which gives "é". An
    // offset behind the end gives an empty text.
    const size_t from = unitEnd(0, offset > 0 ? offset - 1 : 0);
    const size_t to = units == 0 ? data.size() : unitEnd(from, units);
    return data.substr(from, to - from);
}

extern "C" sword OCILobRead2(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                             oraub8 *char_amtp, oraub8 offset, void *bufp, oraub8 bufl, ub1 piece, void *,
                             OCICallbackLobRead2, ub2 csid, ub1 csfrm)
{
    // A server-kept value is asked for this many units at a time.
    constexpr uint64_t kServerPieceUnits = 262144;
    Lob *lob = asLob(locp);
    if (!lob || !bufp || !byte_amtp)
        return invalid();
    // A character LOB's amount is counted in characters: the library reads and writes char_amtp.
    if (lob->clob && !char_amtp)
        return fail(errhp, oraError(24801));
    if (lob->isFile && !lob->open)
        return fail(errhp, oraError(22289, {"FILEREAD"}));
    const ub2 readerCharset = charsetOf(lob, csid, csfrm ? csfrm : lob->csform);
    // Only a CLOB has a character set; the bytes of other values pass unchanged.
    auto toReader = [&](const std::string &bytes) {
        return lob->clob ? standin::serverToClient(readerCharset, bytes) : bytes;
    };
    // A first or only piece sets up the whole read in the locator. OCI_NEXT_PIECE goes on from
    // there, and its offset and amount are not looked at, so reads of two positions cannot be
    // mixed on one locator.
    if (piece == OCI_FIRST_PIECE || piece == OCI_ONE_PIECE) {
        if (offset == 0)
            return fail(errhp, oraError(24801));
        // The amount: characters of a CLOB when given, else bytes; 0 reads to the end.
        const oraub8 amount = lob->clob && *char_amtp ? *char_amtp : *byte_amtp;
        lob->bounded = amount != 0;
        lob->unitsLeft = amount;
        lob->nextUnit = offset;
        lob->readPos = 0;
        lob->reading.clear();
        lob->sourceDone = lob->serverRef == 0;
        // A local value is converted in one go, while for one kept by the server the buffer starts
        // empty and is filled on demand.
        if (!lob->serverRef)
            lob->reading = toReader(localLobUnits(lob, offset, amount));
    } else if (piece != OCI_NEXT_PIECE) {
        return fail(errhp, oraError(24801));
    }
    // Fills the reading buffer from the server when it is used up.
    auto refill = [&]() -> sword {
        if (lob->sourceDone || lob->readPos < lob->reading.size())
            return OCI_SUCCESS;
        // A bounded read never asks for more than is still wanted: 300000 units are fetched as
        // 262144 and then 37856.
        const uint64_t units = lob->bounded ? std::min(lob->unitsLeft, kServerPieceUnits) : kServerPieceUnits;
        std::string bytes;
        uint64_t got = 0, length = 0;
        sword rc = serverLobPiece(svchp, errhp, lob, lob->nextUnit, units, bytes, got, length);
        if (rc == OCI_ERROR)
            return rc;
        lob->reading = toReader(bytes);
        lob->readPos = 0;
        lob->nextUnit += got;
        if (lob->bounded)
            lob->unitsLeft -= std::min(lob->unitsLeft, got);
        // Ends on an empty piece too, as a server that sends nothing more would otherwise be asked
        // forever.
        lob->sourceDone = got == 0 || lob->nextUnit > length || (lob->bounded && lob->unitsLeft == 0);
        return OCI_SUCCESS;
    };
    size_t written = 0;
    oraub8 characters = 0;
    char *out = static_cast<char *>(bufp);
    // One call may empty the reading buffer several times over, so a large program buffer is
    // filled across several server pieces.
    while (written < bufl) {
        if (refill() == OCI_ERROR)
            return OCI_ERROR;
        const std::string &from = lob->reading;
        if (lob->readPos >= from.size())
            break;
        // Stepping back drops the started character from this piece and leaves it for the next
        // one: with 2 bytes of room, "aé" gives only "a". When not even one character fits,
        // nothing is written.
        size_t n = std::min<size_t>(from.size() - lob->readPos, bufl - written);
        if (lob->clob && lob->readPos + n < from.size())
            while (n > 0 && (static_cast<unsigned char>(from[lob->readPos + n]) & 0xC0) == 0x80)
                --n; // never split a character between pieces
        if (n == 0)
            break;
        memcpy(out + written, from.data() + lob->readPos, n);
        characters += lob->clob ? utf8Chars(from.substr(lob->readPos, n)) : n;
        lob->readPos += n;
        written += n;
    }
    *byte_amtp = written;
    if (char_amtp)
        *char_amtp = characters;
    // OCI_NEED_DATA tells the program to come back with OCI_NEXT_PIECE. A read in one piece ends
    // with OCI_SUCCESS, and the two amounts say how much arrived.
    const bool more = lob->readPos < lob->reading.size() || !lob->sourceDone;
    return more && piece != OCI_ONE_PIECE ? OCI_NEED_DATA : OCI_SUCCESS;
}

extern "C" sword OCILobWrite2(OCISvcCtx *, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                              oraub8 *char_amtp, oraub8 offset, void *bufp, oraub8 buflen, ub1, void *,
                              OCICallbackLobWrite2, ub2 csid, ub1 csfrm)
{
    Lob *lob = asLob(locp);
    if (!lob || lob->isFile || !byte_amtp)
        return invalid();
    if (lob->clob && !char_amtp)
        return fail(errhp, oraError(24801));
    // A selected value is read-only: writing it needs its row locked (SELECT ... FOR UPDATE).
    if (lob->serverRef)
        return fail(errhp, oraError(22920));
    std::string bytes(static_cast<const char *>(bufp), buflen);
    if (lob->clob)
        bytes = standin::clientToServer(charsetOf(lob, csid, csfrm ? csfrm : lob->csform), bytes);
    size_t at = offset > 0 ? static_cast<size_t>(offset - 1) : 0;
    // Writing behind the end fills the gap first, with blanks in a CLOB and zero bytes otherwise:
    // "abc" written at offset 6 grows by two blanks before the new text.
    if (lob->data.size() < at)
        lob->data.resize(at, lob->clob ? ' ' : '\0');
    // Overwrites only as much as is there and appends the rest, so data behind the written range
    // is kept.
    lob->data.replace(at, std::min<size_t>(bytes.size(), lob->data.size() - at), bytes);
    *byte_amtp = buflen;
    if (char_amtp)
        *char_amtp = lob->clob ? utf8Chars(bytes) : buflen;
    return OCI_SUCCESS;
}

// Buffering is never enabled on a locator here, and flushing an unbuffered locator is refused.
extern "C" sword OCILobFlushBuffer(OCISvcCtx *, OCIError *errhp, OCILobLocator *locp, ub4)
{
    return asLob(locp) ? fail(errhp, oraError(22276)) : invalid();
}

extern "C" sword OCILobFileSetName(OCIEnv *, OCIError *, OCILobLocator **filepp, const OraText *dir_alias,
                                   ub2 d_length, const OraText *filename, ub2 f_length)
{
    Lob *lob = filepp ? asLob(*filepp) : nullptr;
    if (!lob)
        return invalid();
    // Turns the locator into a file locator whatever it was. The names are only stored, and
    // whether the file exists shows when it is opened or asked for.
    lob->isFile = true;
    lob->dir.assign(reinterpret_cast<const char *>(dir_alias), d_length);
    lob->file.assign(reinterpret_cast<const char *>(filename), f_length);
    return OCI_SUCCESS;
}

extern "C" sword OCILobFileGetName(OCIEnv *, OCIError *errhp, const OCILobLocator *filep, OraText *dir_alias,
                                   ub2 *d_length, OraText *filename, ub2 *f_length)
{
    Lob *lob = asLob(filep);
    if (!lob || !d_length || !f_length)
        return invalid();
    // The lengths carry the room on the way in and the size on the way out. Both are checked
    // before anything is written, and no terminator is added.
    if (lob->dir.size() > *d_length || lob->file.size() > *f_length)
        return fail(errhp, oraError(24801));
    memcpy(dir_alias, lob->dir.data(), lob->dir.size());
    memcpy(filename, lob->file.data(), lob->file.size());
    *d_length = static_cast<ub2>(lob->dir.size());
    *f_length = static_cast<ub2>(lob->file.size());
    return OCI_SUCCESS;
}

extern "C" sword OCILobFileOpen(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *filep, ub1 mode)
{
    Lob *lob = asLob(filep);
    // The general open and close do the work; these calls only make sure that the locator stands
    // for a file.
    if (!lob || !lob->isFile)
        return invalid();
    return OCILobOpen(svchp, errhp, filep, mode);
}

extern "C" sword OCILobFileClose(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *filep)
{
    Lob *lob = asLob(filep);
    if (!lob || !lob->isFile)
        return invalid();
    return OCILobClose(svchp, errhp, filep);
}

extern "C" sword OCILobFileExists(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *filep, boolean *flag)
{
    Lob *lob = asLob(filep);
    if (!lob || !flag)
        return invalid();
    bool exists = false;
    // Asks without loading the content, so the file need not be open. When the request itself
    // fails, the flag is 0 and the error comes as the result.
    sword rc = loadFile(lob, as<SvcCtx>(svchp, OCI_HTYPE_SVCCTX), errhp, false, exists);
    *flag = exists ? 1 : 0;
    return rc;
}

// --- dates, times, texts and raw values -----------------------------------------------------------

static std::string textArg(const OraText *p, size_t n)
{
    return p ? std::string(reinterpret_cast<const char *>(p), n) : std::string();
}

// A date or timestamp as text in the caller's buffer, ORA-01801 when it does not fit; no string per value.
static sword writeFormatted(OCIError *errhp, const standin::DateTimeFields &f, const OraText *fmt,
                            ub1 fmt_length, const char *defaultFormat, int fsprec, ub4 *buf_size,
                            OraText *buf)
{
    if (!buf_size || !buf)
        return invalid();
    const std::string_view format =
        fmt ? std::string_view(reinterpret_cast<const char *>(fmt), fmt_length) : defaultFormat;
    // Usual formats fit the local array. Only a format whose greatest possible length exceeds it
    // costs an allocation, decided before formatting because formatWithFormatInto is given no
    // limit.
    char local[1024];
    std::string spare;
    char *text = local;
    if (standin::formattedLengthBound(format) > sizeof local) {
        spare.resize(standin::formattedLengthBound(format));
        text = spare.data();
    }
    const size_t n = standin::formatWithFormatInto(f, format, fsprec, text);
    // The terminator needs a byte too: the 19 characters of "2024-03-05 14:07:09" want a buffer of
    // 20. The size handed back does not count it.
    if (n >= *buf_size)
        return fail(errhp, oraError(1801));
    memcpy(buf, text, n);
    buf[n] = 0;
    *buf_size = static_cast<ub4>(n);
    return OCI_SUCCESS;
}

extern "C" sword OCIDateFromText(OCIError *err, const oratext *date_str, ub4 d_str_length, const oratext *fmt,
                                 ub1 fmt_length, const oratext *, ub4, OCIDate *date)
{
    standin::DateTimeFields f;
    std::string text = textArg(date_str, d_str_length);
    std::string format = fmt ? textArg(fmt, fmt_length) : "YYYY-MM-DD HH24:MI:SS";
    // The target is written only after the text was parsed, so a failure leaves the program's date
    // as it was.
    if (!date || !standin::parseWithFormat(text, format, f))
        return fail(err, oraError(1861));
    toOCIDate(f, date);
    return OCI_SUCCESS;
}

extern "C" sword OCIDateToText(OCIError *err, const OCIDate *date, const oratext *fmt, ub1 fmt_length,
                               const oratext *, ub4, ub4 *buf_size, oratext *buf)
{
    if (!date)
        return invalid();
    // A precision of 0 is passed because this date type has no fraction of a second.
    return writeFormatted(err, fromOCIDate(date), fmt, fmt_length, "YYYY-MM-DD HH24:MI:SS", 0, buf_size, buf);
}

static DateTime *asDateTime(const void *p)
{
    // All three timestamp types share one class, so the type has to be compared with each of them.
    auto *h = static_cast<Handle *>(const_cast<void *>(p));
    if (!h || h->magic != kMagic ||
        (h->type != OCI_DTYPE_TIMESTAMP && h->type != OCI_DTYPE_TIMESTAMP_TZ &&
         h->type != OCI_DTYPE_TIMESTAMP_LTZ))
        return nullptr;
    return static_cast<DateTime *>(h);
}

extern "C" sword OCIDateTimeFromText(void *, OCIError *err, const OraText *date_str, size_t dstr_length,
                                     const OraText *fmt, ub1 fmt_length, const OraText *, size_t,
                                     OCIDateTime *datetime)
{
    DateTime *dt = asDateTime(datetime);
    if (!dt)
        return invalid();
    standin::DateTimeFields f;
    std::string format = fmt ? textArg(fmt, fmt_length) : "YYYY-MM-DD HH24:MI:SS.FF";
    // Without a format the text is read with fractional seconds. The descriptor changes only when
    // parsing succeeds.
    if (!standin::parseWithFormat(textArg(date_str, dstr_length), format, f))
        return fail(err, oraError(1861));
    dt->f = f;
    return OCI_SUCCESS;
}

extern "C" sword OCIDateTimeToText(void *, OCIError *err, const OCIDateTime *date, const OraText *fmt,
                                   ub1 fmt_length, ub1 fsprec, const OraText *, size_t, ub4 *buf_size,
                                   OraText *buf)
{
    DateTime *dt = asDateTime(date);
    if (!dt)
        return invalid();
    return writeFormatted(err, dt->f, fmt, fmt_length, "YYYY-MM-DD HH24:MI:SS.FF", fsprec, buf_size, buf);
}

extern "C" sword OCIDateTimeConstruct(void *, OCIError *err, OCIDateTime *datetime, sb2 yr, ub1 mnth, ub1 dy,
                                      ub1 hr, ub1 mm, ub1 ss, ub4 fsec, OraText *timezone,
                                      size_t timezone_length)
{
    DateTime *dt = asDateTime(datetime);
    if (!dt)
        return invalid();
    // Everything is gathered in a local copy and stored after the last check, so a refused value
    // leaves the descriptor unchanged.
    standin::DateTimeFields f;
    f.year = yr;
    f.month = mnth;
    f.day = dy;
    f.hour = hr;
    f.minute = mm;
    f.second = ss;
    f.nanos = fsec;
    if (timezone && timezone_length > 0) {
        // The zone is "[+|-]HH:MM" of exactly the length given: no terminator counted, no other form.
        std::string tz(reinterpret_cast<const char *>(timezone), timezone_length);
        // The cast to unsigned char is needed because isdigit is undefined for negative values,
        // which bytes above 0x7F would otherwise give.
        auto digit = [&](size_t i) { return isdigit(static_cast<unsigned char>(tz[i])) != 0; };
        bool shaped = tz.size() == 6 && (tz[0] == '+' || tz[0] == '-') && digit(1) && digit(2) &&
                      tz[3] == ':' && digit(4) && digit(5);
        if (!shaped || !standin::parseZone(tz, f.zoneMinutes))
            return fail(err, oraError(1857));
        // A plain TIMESTAMP keeps no zone.
        f.hasZone = dt->type != OCI_DTYPE_TIMESTAMP;
    }
    // Also catches values that the unsigned parameters let through, such as month 0 or hour 24,
    // and answers with ORA-01858.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 ||
        f.second > 59)
        return fail(err, oraError(1858));
    dt->f = f;
    return OCI_SUCCESS;
}

namespace {
// Strings and raws of object attributes: a length followed by the bytes.
struct VarBytes
{
    // The bytes follow the length in the same block, and the array of one element only marks where
    // they start. The real extent is given by length, so nothing may be read beyond it.
    ub4 length;
    ub1 bytes[1];
};
} // namespace

extern "C" OraText *OCIStringPtr(OCIEnv *, const OCIString *vs)
{
    // The pointer leads into the value itself and not to a copy, so it is valid only as long as
    // the string is. The size has to be asked for separately.
    return vs ? const_cast<ub1 *>(reinterpret_cast<const VarBytes *>(vs)->bytes) : nullptr;
}

extern "C" ub4 OCIStringSize(OCIEnv *, const OCIString *vs)
{
    return vs ? reinterpret_cast<const VarBytes *>(vs)->length : 0;
}

extern "C" ub1 *OCIRawPtr(OCIEnv *, const OCIRaw *raw)
{
    // Shares the layout of strings, so the same structure serves here.
    return raw ? const_cast<ub1 *>(reinterpret_cast<const VarBytes *>(raw)->bytes) : nullptr;
}

extern "C" ub4 OCIRawSize(OCIEnv *, const OCIRaw *raw)
{
    return raw ? reinterpret_cast<const VarBytes *>(raw)->length : 0;
}

extern "C" sword OCIIntervalToText(void *, OCIError *err, const OCIInterval *inter, ub1, ub1, OraText *buffer,
                                   size_t buflen, size_t *resultlen)
{
    auto *h = static_cast<Handle *>(static_cast<void *>(const_cast<OCIInterval *>(inter)));
    if (!h || h->magic != kMagic || !buffer)
        return invalid();
    const std::string &t = static_cast<Interval *>(h)->text;
    // The text must fit together with its terminator, otherwise ORA-01873 is given and the buffer
    // stays as it was. The two precision arguments have no influence on the text.
    if (t.size() >= buflen)
        return fail(err, oraError(1873));
    memcpy(buffer, t.c_str(), t.size() + 1);
    if (resultlen)
        *resultlen = t.size();
    return OCI_SUCCESS;
}
