// A stand-in for the HTTP tunnel script on a web server: takes the multipart POST of the HTTP tunnel
// socket, runs the statements on the stand-in Oracle server named by the form's host and port, and
// answers in the tunnel's binary format. The path of the URL selects a behaviour:
//   /tunnel         the protocol as it should be        /auth          Basic authentication first
//   /empty          an empty page                      /html          an HTML error page
//   /wrongmagic     a wrong magic number               /errtrunc      a cut error message (main header)
//   /qtrunc         a cut query result header          /qerrtrunc     a cut error message (query result)
//   /qinfotrunc     cut query information              /rowsnotlast   rows in a result that is not the last
//   /nocontinuation no continuation byte               /conntrunc     a connect answer without its texts
//   /slow           the answer after --slow-ms
// Usage: korvane-httptunnel-peer [--port N] [--auth USER:PASSWORD] [--slow-ms N]; prints "LISTENING <port>".
// A test peer, not a tunnel script for production use.

#include "standins/http/HttpRequestReader.h"
#include "standins/http/LoopbackListener.h"
#include "standins/wire/Wire.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The expected credentials as USER:PASSWORD, not encoded. This and g_slowMs are written by main
// before the first connection thread starts and only read afterwards, so they need no lock.
std::string g_auth;
int g_slowMs = 3000;

struct Request
{
    std::string path;
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;
};

// Reads head and body from the socket through one callback; bytes that arrive together with the
// head travel to the body in rest. False means the connection ended or the head was malformed, and
// req may then be partly filled.
bool readRequest(int fd, Request &req)
{
    const standin::http::ReadSome read = [fd](char *buf, size_t size) { return ::recv(fd, buf, size, 0); };
    standin::http::RequestHead head;
    std::string rest;
    if (!standin::http::readHead(read, head, rest))
        return false;
    req.path = head.path;
    req.headers = head.headers;
    const long long length = head.contentLength();
    // Without a usable length the body is taken as empty, so the form has no fields.
    return standin::http::readBody(read, rest, length < 0 ? 0 : size_t(length), req.body);
}

// Splits the form body into name and value pairs. At the top of each round pos stands on a
// delimiter; a missing boundary gives an empty map, and a part that is cut short ends the loop
// with the fields found so far.
std::map<std::string, std::string> parseMultipart(const Request &req)
{
    std::map<std::string, std::string> fields;
    const std::string type = req.headers.count("content-type") ? req.headers.at("content-type") : "";
    const size_t b = type.find("boundary=");
    if (b == std::string::npos)
        return fields;
    // Everything after "boundary=" up to the end of the header is taken as the boundary, and in
    // the body two dashes stand before it.
    const std::string delimiter = "--" + type.substr(b + 9);
    size_t pos = req.body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        // Two dashes right after a delimiter mark the closing one.
        if (req.body.compare(pos, 2, "--") == 0)
            break;
        pos += 2; // CRLF
        const size_t headEnd = req.body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos)
            break;
        const std::string head = req.body.substr(pos, headEnd - pos);
        // The line break before a delimiter belongs to the delimiter, not to the value, so line
        // breaks inside a statement survive. Searching from the first value byte also finds the
        // end of an empty value.
        const size_t next = req.body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos)
            break;
        const size_t n = head.find("name=\"");
        if (n != std::string::npos) {
            const size_t q = head.find('"', n + 6);
            fields[head.substr(n + 6, q - n - 6)] = req.body.substr(headEnd + 4, next - headEnd - 4);
        }
        // Skips only the line break, so that pos is on the delimiter again as the loop expects.
        pos = next + 2;
    }
    return fields;
}

// Collects six bits per character and emits a byte whenever eight are there. Characters outside
// the alphabet, such as line breaks and the padding, are skipped: TWE= gives M after two
// characters and a after three, and the two bits left over are dropped.
std::string base64Decode(const std::string &in)
{
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        const size_t v = chars.find(c);
        if (v == std::string::npos)
            continue;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xff));
        }
    }
    return out;
}

// Turns three bytes into four characters; a remainder of one byte ends in two padding signs and
// one of two bytes in a single sign, so "Ma" becomes TWE=.
std::string base64Encode(const std::string &in)
{
    static const char *chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out.push_back(chars[(v >> s) & 63]);
    }
    if (i < in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        if (i + 1 < in.size())
            v |= uint8_t(in[i + 1]) << 8;
        out.push_back(chars[(v >> 18) & 63]);
        out.push_back(chars[(v >> 12) & 63]);
        out.push_back(i + 1 < in.size() ? chars[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// ---- the binary answer ----

void be32(std::string &o, uint32_t v)
{
    // Most significant byte first: 942 is written as 00 00 03 AE.
    for (int s = 24; s >= 0; s -= 8)
        o.push_back(char((v >> s) & 0xff));
}

// Writes a text with its length in front. One byte holds lengths up to 253; 254 announces a
// four-byte length and 255 is left for null, so a text of 254 bytes becomes FE 00 00 00 FE and
// then its bytes. An empty text is a single zero byte and thus differs from null.
void lpv(std::string &o, const std::string &v)
{
    if (v.size() <= 253) {
        o.push_back(char(v.size()));
    } else {
        o.push_back(char(254));
        be32(o, uint32_t(v.size()));
    }
    o += v;
}

void lpvNull(std::string &o)
{
    o.push_back(char(255));
}

// The 16 bytes at the start of an answer: magic number, a zero byte, version, error code and six
// zero bytes. With an error code other than 0, the error text has to follow.
std::string mainHeader(int32_t error, uint32_t magic = 1111)
{
    std::string o;
    be32(o, magic);
    o.push_back(char(0));
    o.push_back(char(201)); // protocol version 201
    be32(o, uint32_t(error));
    o.append(6, '\0');
    return o;
}

// The 32 bytes before each statement's result: five numbers and twelve zero bytes. The caller adds
// what follows: an error or information text when fields is 0, otherwise the column descriptions
// and then the values.
std::string resultHeader(int32_t error, uint32_t affected, uint32_t fields, uint32_t rows)
{
    std::string o;
    be32(o, uint32_t(error));
    be32(o, affected);
    be32(o, 0);
    be32(o, fields);
    be32(o, rows);
    o.append(12, '\0');
    return o;
}

using ServerError = standin::OraError;

class StandinSession
{
public:
    ~StandinSession()
    {
        // The descriptor is also open after a refused login, so the logoff is sent then too. The
        // reply is awaited before closing, but its content does not matter.
        if (m_fd >= 0) {
            standin::Writer w;
            w.u8(uint8_t(standin::Op::Logoff));
            std::string reply;
            if (standin::sendFrame(m_fd, w.bytes()))
                standin::recvFrame(m_fd, reply);
            ::close(m_fd);
        }
    }

    // Connects and logs in with the form's fields, using defaults for absent ones. On success the
    // banner is filled, on failure err: 12541 when no connection is made, 3113 when the exchange
    // breaks off, otherwise the code and text the server sent.
    bool login(const std::map<std::string, std::string> &f, std::string *banner, ServerError *err)
    {
        const std::string host = f.count("host") ? f.at("host") : "127.0.0.1";
        const int port = f.count("port") ? std::atoi(f.at("port").c_str()) : 1521;
        m_fd = standin::connectTo(host, port);
        if (m_fd < 0) {
            *err = standin::oraError(12541);
            return false;
        }
        standin::Writer w;
        w.u8(uint8_t(standin::Op::Login)).str(f.count("login") ? f.at("login") : "");
        w.str(f.count("password") ? f.at("password") : "").u8(0).str("").u32(0);
        std::string reply;
        if (!standin::sendFrame(m_fd, w.bytes()) || !standin::recvFrame(m_fd, reply)) {
            *err = standin::oraError(3113);
            return false;
        }
        // The reader moves forward with each call, so fields have to be taken in the order they
        // were sent, including the number before the banner that is not used.
        standin::Reader r(reply);
        if (r.u8() == uint8_t(standin::Reply::Error)) {
            err->code = static_cast<int>(r.u32());
            err->text = r.str();
            return false;
        }
        r.u64();
        *banner = r.str();
        return true;
    }

    // One statement's query result in the tunnel format; false after an error result.
    bool run(const std::string &sql, std::string &out)
    {
        standin::Writer w;
        w.u8(uint8_t(standin::Op::Exec)).str(sql).u8(1).u32(0);
        std::string reply;
        if (!standin::sendFrame(m_fd, w.bytes()) || !standin::recvFrame(m_fd, reply)) {
            // A lost connection is reported like a failed statement, as a result header with its
            // code and text, so the client still gets a well-formed answer.
            const standin::OraError lost = standin::oraError(3113);
            out += resultHeader(lost.code, 0, 0, 0);
            lpv(out, lost.text);
            return false;
        }
        standin::Reader r(reply);
        if (r.u8() == uint8_t(standin::Reply::Error)) {
            const uint32_t code = r.u32();
            out += resultHeader(int32_t(code), 0, 0, 0);
            lpv(out, r.str());
            return false;
        }
        const uint64_t affected = r.u64();
        const uint32_t ncols = r.u32();
        std::vector<standin::Column> cols;
        for (uint32_t i = 0; i < ncols; ++i)
            cols.push_back(r.column());
        // A statement without columns yields no rows to fetch: its result is the affected count
        // and an empty information text.
        if (ncols == 0) {
            out += resultHeader(0, uint32_t(affected), 0, 0);
            lpv(out, "");
            return true;
        }
        // The header states the row count ahead of the rows, and the count is known only after the
        // last fetch, so the rows are gathered apart and appended later.
        std::string rows;
        uint32_t count = 0;
        // Asks for up to 500 rows at a time. Each reply holds the number of rows, a flag that is
        // not 0 on the last batch, and then the values.
        for (bool done = false; !done;) {
            standin::Writer f;
            f.u8(uint8_t(standin::Op::Fetch)).u32(500);
            if (!standin::sendFrame(m_fd, f.bytes()) || !standin::recvFrame(m_fd, reply))
                break;
            standin::Reader fr(reply);
            if (fr.u8() == uint8_t(standin::Reply::Error))
                break;
            const uint32_t n = fr.u32();
            done = fr.u8() != 0;
            // Values come as one flat sequence, so 2 rows of 3 columns are 6 values, and they are
            // passed on in the order received.
            for (uint32_t i = 0; i < n * ncols; ++i) {
                const standin::Value v = fr.value();
                if (v.isNull())
                    lpvNull(rows);
                else
                    lpv(rows, v.asText());
            }
            count += n;
        }
        out += resultHeader(0, 0, ncols, count);
        // Each column is its name, a second text left empty, the type number and eight zero bytes.
        for (const standin::Column &c : cols) {
            lpv(out, c.name);
            lpv(out, "");
            be32(out, c.type);
            out.append(8, '\0');
        }
        out += rows;
        return true;
    }

private:
    int m_fd = -1;
};

// "a.b.c" from a banner such as "... Release 12.1.0.2.0 - ...".
std::string versionOf(const std::string &banner)
{
    for (size_t i = 0; i < banner.size(); ++i) {
        // Tries only at the first digit of a number. In "12c Release 12.1.0.2.0" the first 12
        // fails because no dot follows, and the second gives 12.1.0.
        if (!std::isdigit(static_cast<unsigned char>(banner[i])) ||
            (i > 0 && std::isdigit(static_cast<unsigned char>(banner[i - 1]))))
            continue;
        int parts[3];
        int consumed = 0;
        if (std::sscanf(banner.c_str() + i, "%d.%d.%d%n", &parts[0], &parts[1], &parts[2], &consumed) == 3)
            return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
    }
    // A banner without three dotted numbers still has to give a version, since the connect answer
    // needs one.
    return "12.1.0";
}

// Builds the whole answer to one form. It logs in for any action; a refused login becomes a main
// header with the error, still sent with HTTP status 200. Action C answers with three texts, and
// any other action runs the statements. The session ends on return, so the logoff comes before the
// answer is sent.
std::string tunnelAnswer(const std::map<std::string, std::string> &f)
{
    const std::string action = f.count("actn") ? f.at("actn") : "";
    StandinSession session;
    std::string banner;
    ServerError err;
    if (!session.login(f, &banner, &err)) {
        std::string o = mainHeader(int32_t(err.code));
        lpv(o, err.text);
        return o;
    }
    std::string o = mainHeader(0);
    if (action == "C") {
        lpv(o, "127.0.0.1 via TCP/IP");
        lpv(o, "10");
        lpv(o, versionOf(banner));
        return o;
    }
    const bool b64 = f.count("encodeBase64") && f.at("encodeBase64") == "1";
    // Statements are numbered from 0 without gaps: with q[0] and q[2] present, only q[0] runs.
    for (int i = 0;; ++i) {
        auto it = f.find("q[" + std::to_string(i) + "]");
        if (it == f.end())
            break;
        // A byte 1 between two results says that another follows. It is written before every
        // result but the first, so none is left at the end.
        if (i > 0)
            o.push_back(char(1));
        // The error result is already in the answer, and the statements after it are not run.
        if (!session.run(b64 ? base64Decode(it->second) : it->second, o))
            break;
    }
    return o;
}

// Builds the damaged answers from fixed bytes, without contacting the server. A mode not listed
// here gets the main header alone.
std::string brokenAnswer(const std::string &mode)
{
    std::string o = mainHeader(0);
    if (mode == "errtrunc") {
        o = mainHeader(942);
        // Announces a text of 50 bytes and sends three.
        o.push_back(char(50));
        o += "ORA";
    } else if (mode == "qtrunc") {
        // Ten bytes where a result header takes 32.
        o.append(10, '\0');
    } else if (mode == "qerrtrunc") {
        o += resultHeader(942, 0, 0, 0);
        // The result header is complete; the error text announces 30 bytes and has two.
        o.push_back(char(30));
        o += "OR";
    } else if (mode == "qinfotrunc") {
        o += resultHeader(0, 0, 0, 0);
        // Announces nine bytes of information text and sends one.
        o.push_back(char(9));
        o += "x";
    } else if (mode == "rowsnotlast") {
        // A result with one column, followed by byte 1 and a further result.
        o += resultHeader(0, 0, 1, 0);
        lpv(o, "X");
        lpv(o, "");
        be32(o, 1);
        o.append(8, '\0');
        o.push_back(char(1));
        o += resultHeader(0, 0, 0, 0);
        lpv(o, "");
    } else if (mode == "nocontinuation") {
        o += resultHeader(0, 0, 0, 0);
        lpv(o, "");
        // A 0 stands where tunnelAnswer writes 1 between two results.
        o.push_back(char(0));
        o += resultHeader(0, 0, 0, 0);
        lpv(o, "");
    }
    return o;
}

// Sends a complete response. The body may hold zero bytes, so its length comes from the string's
// size; each line in extra has to bring its own line end, because the blank line follows directly.
void reply(int fd, int status, const std::string &reason, const std::string &type, const std::string &body,
           const std::string &extra = "")
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                       extra + "\r\n";
    const std::string all = head + body;
    size_t off = 0;
    while (off < all.size()) {
        // send may accept only part of the data, so the loop goes on from off. When the client has
        // gone the rest is dropped, and MSG_NOSIGNAL keeps that from raising a signal.
        const ssize_t n = ::send(fd, all.data() + off, all.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        off += size_t(n);
    }
}

// Handles one connection on its own thread, one request per connection, and closes fd on every
// path.
void serve(int fd)
{
    Request req;
    if (!readRequest(fd, req)) {
        ::close(fd);
        return;
    }
    // Only the last path segment counts, so /a/tunnel also selects tunnel; without a slash, rfind
    // gives npos, adding 1 wraps to 0 and the whole path is used.
    std::string mode = req.path.substr(req.path.rfind('/') + 1);
    const std::string binary = "application/octet-stream";
    if (mode == "auth") {
        const std::string expected = "Basic " + base64Encode(g_auth);
        // Header names were stored in lower case, hence this key. The value has to match exactly,
        // including the word Basic; a match goes on as an ordinary tunnel request.
        if (!req.headers.count("authorization") || req.headers["authorization"] != expected) {
            reply(fd, 401, "Unauthorized", "text/html", "<html><body>401 Unauthorized</body></html>",
                  "WWW-Authenticate: Basic realm=\"tunnel\"\r\n");
            ::close(fd);
            return;
        }
        mode = "tunnel";
    }
    if (mode == "slow") {
        // The wait comes before login and statements, so their effects are delayed along with the
        // answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(g_slowMs));
        mode = "tunnel";
    }
    const std::map<std::string, std::string> fields = parseMultipart(req);
    if (mode == "empty") {
        reply(fd, 200, "OK", "text/html", "");
    } else if (mode == "html") {
        reply(fd, 500, "Internal Server Error", "text/html",
              "<html><head><title>500 Internal Server Error</title></head><body>Fatal error</body></html>");
    } else if (mode == "wrongmagic") {
        std::string o = tunnelAnswer(fields);
        // Raises the last byte of the magic number, 1111 to 1112 (57 to 58 in hexadecimal); the
        // rest remains a real answer.
        o[3] = char(o[3] + 1);
        reply(fd, 200, "OK", binary, o);
    } else if (mode == "conntrunc") {
        // A success header without the three texts that a connect answer carries.
        reply(fd, 200, "OK", binary, mainHeader(0));
    } else if (mode == "tunnel") {
        reply(fd, 200, "OK", binary, tunnelAnswer(fields));
    } else {
        reply(fd, 200, "OK", binary, brokenAnswer(mode));
    }
    ::close(fd);
}

} // namespace

// Each option takes the next argument as its value, and a missing value reads as empty, which atoi
// turns into 0. An unknown option prints the usage and returns 2. Without --port the port is 0, so
// the system picks one.
int main(int argc, char **argv)
{
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--port")
            port = std::atoi(v.c_str()), ++i;
        else if (a == "--auth")
            g_auth = v, ++i;
        else if (a == "--slow-ms")
            g_slowMs = std::atoi(v.c_str()), ++i;
        else {
            std::fprintf(stderr,
                         "usage: korvane-httptunnel-peer [--port N] [--auth USER:PASSWORD] [--slow-ms N]\n");
            return 2;
        }
    }
    // Writing to a connection the other side has closed would otherwise end the whole process,
    // with all its threads, wherever the write lacks MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    return standin::http::ServeOnLoopback(port, serve, "httptunnel peer");
}
