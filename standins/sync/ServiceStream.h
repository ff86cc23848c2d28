#pragma once

// One accepted connection of the sync service, plain or TLS.

#include <cstddef>
#include <string>
#include <sys/types.h>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace syncservice {

class ServiceStream
{
public:
    // Takes the socket; with a context the TLS handshake runs first (ok() is false when it fails).
    ServiceStream(int fd, SSL_CTX *tls);
    ~ServiceStream();
    ServiceStream(const ServiceStream &) = delete;
    ServiceStream &operator=(const ServiceStream &) = delete;
    bool ok() const { return m_ok; }
    ssize_t read(char *buffer, size_t size);
    bool writeAll(const char *bytes, size_t length);
    bool writeAll(const std::string &bytes) { return writeAll(bytes.data(), bytes.size()); }
    // Ends the connection at once, without an answer.
    void drop();

private:
    int m_fd;
    SSL *m_ssl = nullptr;
    bool m_ok = true;
};

// A server context for the certificate and key files; null (and a message) when they do not load.
SSL_CTX *MakeTlsContext(const std::string &certificate, const std::string &key);

} // namespace syncservice
