/*
 * Parses one HTTP request from a byte source the caller supplies. readHead reads up to the blank
 * line and hands surplus bytes on through rest; readBody starts from that same rest, so the two
 * run in this order with one buffer between them. The body length comes from contentLength, whose
 * -1 the caller has to replace first.
 */
#include "standins/http/HttpRequestReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace standin::http {

namespace {

std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string RequestHead::header(const std::string &lowerName) const
{
    const auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

long long RequestHead::contentLength() const
{
    const std::string text = header("content-length");
    // strtoll alone would accept blanks, a sign or trailing letters. A number too large for the
    // type sets errno and also gives -1.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    errno = 0;
    const long long length = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 ? length : -1;
}

bool readHead(const ReadSome &read, RequestHead &head, std::string &rest, size_t maxHeadBytes)
{
    std::string data = std::move(rest);
    rest.clear();
    char buf[8192];
    size_t headEnd;
    // Searches all the data each time, so a terminator split between two reads is still found.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // Tested before a read, so a head can pass the limit by up to one buffer.
        if (data.size() > maxHeadBytes)
            return false;
        const ssize_t n = read(buf, sizeof buf);
        if (n <= 0)
            return false;
        data.append(buf, size_t(n));
    }
    const std::string text = data.substr(0, headEnd);
    rest = data.substr(headEnd + 4);
    const size_t lineEnd = text.find("\r\n");
    const std::string requestLine = text.substr(0, lineEnd);
    // GET /a?x=1 HTTP/1.1 gives method GET and path /a; a line with fewer than two spaces is
    // refused.
    const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1)
        return false;
    head.method = requestLine.substr(0, sp1);
    head.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    head.path = head.path.substr(0, head.path.find('?'));
    size_t pos = lineEnd == std::string::npos ? text.size() : lineEnd + 2;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        if (e == std::string::npos)
            e = text.size();
        const std::string line = text.substr(pos, e - pos);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            // For a value of blanks only, find_first_not_of gives npos and erase clears it all.
            value.erase(0, value.find_first_not_of(' '));
            // A repeated header keeps its last value.
            head.headers[lowerCase(line.substr(0, colon))] = value;
        }
        pos = e + 2;
    }
    return true;
}

bool readBody(const ReadSome &read, std::string &rest, size_t length, std::string &body)
{
    body = std::move(rest);
    rest.clear();
    char buf[8192];
    while (body.size() < length) {
        const ssize_t n = read(buf, sizeof buf);
        if (n <= 0)
            return false;
        body.append(buf, size_t(n));
    }
    if (body.size() > length) {
        rest = body.substr(length);
        body.resize(length);
    }
    return true;
}

} // namespace standin::http
