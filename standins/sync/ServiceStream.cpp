#include "standins/sync/ServiceStream.h"

#include <cstdio>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace syncservice {

ServiceStream::ServiceStream(int fd, SSL_CTX *tls) : m_fd(fd)
{
    // A client that stops sending does not hold its thread for ever.
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (!tls)
        return;
    m_ssl = SSL_new(tls);
    m_ok = m_ssl && SSL_set_fd(m_ssl, fd) == 1 && SSL_accept(m_ssl) == 1;
}

ServiceStream::~ServiceStream()
{
    if (m_ssl) {
        if (m_ok)
            SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

ssize_t ServiceStream::read(char *buffer, size_t size)
{
    if (!m_ok)
        return -1;
    if (!m_ssl)
        return ::recv(m_fd, buffer, size, 0);
    const int n = SSL_read(m_ssl, buffer, int(size));
    return n > 0 ? n : (SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
}

bool ServiceStream::writeAll(const char *bytes, size_t length)
{
    while (m_ok && length > 0) {
        const ssize_t n =
            m_ssl ? SSL_write(m_ssl, bytes, int(length)) : ::send(m_fd, bytes, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes += n;
        length -= size_t(n);
    }
    return m_ok;
}

void ServiceStream::drop()
{
    m_ok = false;
    ::shutdown(m_fd, SHUT_RDWR);
}

SSL_CTX *MakeTlsContext(const std::string &certificate, const std::string &key)
{
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate_chain_file(context, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        std::fprintf(stderr, "cannot load the certificate %s and key %s\n", certificate.c_str(), key.c_str());
        ERR_print_errors_fp(stderr);
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

} // namespace syncservice
