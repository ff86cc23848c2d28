/*
 * Opens a TCP listener on the loopback address and hands each accepted connection to a detached
 * thread. The serve function owns its descriptor and has to close it, as nothing here does.
 */
#include "standins/http/LoopbackListener.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace standin::http {

int ServeOnLoopback(int port, void (*serve)(int fd), const char *who)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // never reachable from another machine
    addr.sin_port = htons(uint16_t(port));
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(listener, 64) != 0) {
        std::perror(who);
        ::close(listener);
        return 1;
    }
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    // Port 0 lets the system choose, so the number printed is the one read back from the socket;
    // the flush gets it at once to a reader on a pipe.
    std::printf("LISTENING %d\n", ntohs(addr.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            std::thread(serve, fd).detach();
    }
}

} // namespace standin::http
