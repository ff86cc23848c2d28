#pragma once

// The request reader of the stand-in HTTP peers (the tunnel peer, the sync service): the request line
// and headers of one request, then its body, from any byte source (a socket, a TLS session).

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>

namespace standin::http {

// Reads up to the given number of bytes; 0 at the end of the stream, below 0 on an error.
using ReadSome = std::function<ssize_t(char *, size_t)>;

struct RequestHead
{
    std::string method;
    std::string path;                           // without the query
    std::map<std::string, std::string> headers; // lower-case names
    // The value of a header, "" when the request has none.
    std::string header(const std::string &lowerName) const;
    // The declared body length; -1 when there is none or it is not a number.
    long long contentLength() const;
};

// Reads the head of one request (at most maxHeadBytes); the bytes read past it are left in rest.
bool readHead(const ReadSome &read, RequestHead &head, std::string &rest, size_t maxHeadBytes = 65536);
// Reads length body bytes, starting with those already in rest.
bool readBody(const ReadSome &read, std::string &rest, size_t length, std::string &body);

} // namespace standin::http
