/*
 * Forwards TCP connections made to a loopback port through an SSH session to a remote host and
 * port. openTunnel connects, checks the host key, authenticates and starts the listener on the
 * caller's thread, with the session blocking; it then makes the session non-blocking and hands it
 * to the tunnel's own thread. That thread runs until the tunnel is destroyed or the SSH connection
 * fails. A manager keeps the tunnels by identity, so opening a live one again returns its existing
 * port. The callbacks are shared by all managers and must be registered before an open that needs
 * them.
 */
#include "access/tunnel/vavezadev/vavezadev.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libssh2.h>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Guards the four pointers below. Readers copy what they need under the lock and make the call
// after releasing it, so a prompt that waits for the user, or a callback that registers another
// one, does not block on this mutex.
std::mutex g_callbackLock;
void *g_receiver = nullptr;
vavezadevVerifySSHHostKeyPromptCallback_t g_hostKeyCallback = nullptr;
vavezadevPasswordPromptCallback_t g_passwordCallback = nullptr;
vavezadevErrorWithConnInfoCallback_t g_errorCallback = nullptr;

// The map key of a tunnel: two opens share one only when all six values agree. conn is compared as
// a pointer and not dereferenced, so the same server opened for two connections gives two tunnels.
struct Identity
{
    const void *conn;
    std::string sshHost;
    int sshPort;
    std::string user;
    std::string remoteHost;
    int remotePort;

    // A new field has to go into both ties; otherwise tunnels that differ only in it would count
    // as the same one.
    bool operator<(const Identity &o) const
    {
        return std::tie(conn, sshHost, sshPort, user, remoteHost, remotePort) <
               std::tie(o.conn, o.sshHost, o.sshPort, o.user, o.remoteHost, o.remotePort);
    }
};

// OPENSSL_cleanse is used because a compiler may drop a plain memset of memory that is not read
// again. It has to run before clear, while size still covers the secret.
void wipe(std::string &s)
{
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

void reportError(const char *key, const Identity &id)
{
    vavezadevErrorWithConnInfoCallback_t cb;
    {
        std::lock_guard<std::mutex> g(g_callbackLock);
        cb = g_errorCallback;
    }
    if (cb != nullptr)
        cb(key, id.sshHost.c_str(), id.sshPort, id.user.c_str(), id.remoteHost.c_str(), id.remotePort);
}

// Asks the host program for a password or passphrase; the answer is moved into `out` and wiped.
bool askSecret(const Identity &id, int kind, std::string &out)
{
    vavezadevPasswordPromptCallback_t cb;
    {
        std::lock_guard<std::mutex> g(g_callbackLock);
        cb = g_passwordCallback;
    }
    if (cb == nullptr)
        return false;
    char *answer = nullptr;
    char *r = cb(&answer, id.user.c_str(), id.sshHost.c_str(), id.sshPort, kind);
    if (r == nullptr && answer == nullptr)
        return false;
    // The string may come through the out argument or the return value, and the out argument wins
    // when both are set. Only both being null counts as Cancel; an empty string is an answer.
    char *s = answer != nullptr ? answer : r;
    out.assign(s);
    OPENSSL_cleanse(s, std::strlen(s));
    std::free(s);
    return true;
}

// Returns a connected socket owned by the caller, or -1. The addresses the name resolves to, IPv4
// or IPv6, are tried in the resolver's order until one accepts.
int connectTcp(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    for (addrinfo *ai = res; ai != nullptr; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
            break;
        ::close(fd);
        // Reset so that a failure on the last address returns -1 and not the number of a closed
        // descriptor.
        fd = -1;
    }
    freeaddrinfo(res);
    return fd;
}

// Translates between two separate libssh2 enumerations. An unknown result makes verifyHostKey
// accept the key for this session without storing it.
int knownHostKeyType(int hostKeyType)
{
    switch (hostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
#ifdef LIBSSH2_HOSTKEY_TYPE_ECDSA_256
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
#endif
#ifdef LIBSSH2_HOSTKEY_TYPE_ED25519
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return LIBSSH2_KNOWNHOST_KEY_ED25519;
#endif
    default:
        return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
    }
}

// The ECDSA sizes share one name because this text is only shown in the prompt; the type that gets
// stored comes from knownHostKeyType.
const char *hostKeyTypeName(int hostKeyType)
{
    switch (hostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return "RSA";
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return "DSA";
#ifdef LIBSSH2_HOSTKEY_TYPE_ECDSA_256
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return "ECDSA";
#endif
#ifdef LIBSSH2_HOSTKEY_TYPE_ED25519
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return "ED25519";
#endif
    default:
        return "unknown";
    }
}

std::string knownHostsPath()
{
    const char *home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.ssh/known_hosts";
}

// Checks the server's key against ~/.ssh/known_hosts; an unknown key is put to the user, a changed
// key (or no one to ask) refuses the session.
bool verifyHostKey(LIBSSH2_SESSION *session, const Identity &id)
{
    size_t keyLen = 0;
    int keyType = 0;
    const char *key = libssh2_session_hostkey(session, &keyLen, &keyType);
    if (key == nullptr)
        return false;
    LIBSSH2_KNOWNHOSTS *kh = libssh2_knownhost_init(session);
    if (kh == nullptr)
        return false;
    const std::string path = knownHostsPath();
    // The result is not needed: with no file the collection stays empty, the check below reports
    // the key as not found and the user is asked.
    libssh2_knownhost_readfile(kh, path.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    libssh2_knownhost *found = nullptr;
    const int check =
        libssh2_knownhost_checkp(kh, id.sshHost.c_str(), id.sshPort, key, keyLen,
                                 LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW, &found);
    bool ok = false;
    if (check == LIBSSH2_KNOWNHOST_CHECK_MATCH) {
        ok = true;
    } else if (check == LIBSSH2_KNOWNHOST_CHECK_MISMATCH) {
        reportError("sshhostkeychanged", id);
    } else if (check == LIBSSH2_KNOWNHOST_CHECK_NOTFOUND) {
        void *receiver;
        vavezadevVerifySSHHostKeyPromptCallback_t cb;
        {
            std::lock_guard<std::mutex> g(g_callbackLock);
            receiver = g_receiver;
            cb = g_hostKeyCallback;
        }
        const char *hash = libssh2_hostkey_hash(session, LIBSSH2_HOSTKEY_HASH_SHA256);
        std::string fingerprint = "SHA256:";
        if (hash != nullptr) {
            unsigned char b64[64] = {};
            // 32 hash bytes encode to 44 characters and a terminating NUL, which fits the 64-byte
            // buffer. One of the 44 is '=' padding; stripping it leaves the 43 characters that
            // OpenSSH shows.
            const int n = EVP_EncodeBlock(b64, reinterpret_cast<const unsigned char *>(hash), 32);
            std::string enc(reinterpret_cast<char *>(b64), size_t(n));
            while (!enc.empty() && enc.back() == '=')
                enc.pop_back();
            fingerprint += enc;
        }
        // The known_hosts notation for a host: port 22 gives "host", port 2222 gives
        // "[host]:2222". The same text is shown to the user and stored, so a later check for that
        // port finds the entry.
        const std::string hostText =
            id.sshPort == 22 ? id.sshHost : "[" + id.sshHost + "]:" + std::to_string(id.sshPort);
        if (receiver != nullptr && cb != nullptr &&
            cb(receiver, "sshunknownhostkey", hostText.c_str(), hostKeyTypeName(keyType),
               fingerprint.c_str()) == 1) {
            const int type = knownHostKeyType(keyType);
            if (type != LIBSSH2_KNOWNHOST_KEY_UNKNOWN &&
                libssh2_knownhost_addc(kh, hostText.c_str(), nullptr, key, keyLen, nullptr, 0,
                                       LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | type,
                                       nullptr) == 0) {
                // Cuts the file name off to get the .ssh folder. mkdir fails harmlessly when the
                // folder is already there, and the write puts out the entries read above together
                // with the new key.
                const std::string dir = path.substr(0, path.rfind('/'));
                ::mkdir(dir.c_str(), 0700);
                libssh2_knownhost_writefile(kh, path.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
            }
            // The user's yes counts even when the key could not be stored; the next open then asks
            // again.
            ok = true;
        } else {
            reportError("sshhostkeyrejected", id);
        }
    } else {
        reportError("sshhostkeyrejected", id);
    }
    libssh2_knownhost_free(kh);
    return ok;
}

bool authenticate(LIBSSH2_SESSION *session, const Identity &id, const char *keyPath, const char *password)
{
    // A key is tried first as given (no passphrase when none came); a password is asked when none came.
    // After a refused given secret the user is asked once; a typed secret gets one try.
    std::string secret = password != nullptr ? password : "";
    bool have = password != nullptr || keyPath != nullptr;
    bool typed = false;
    bool ok = false;
    // Traced: a given password that is refused is wiped, the second pass asks, and a refused typed
    // one ends the loop. With no password and no key the first pass already asks, so its refusal
    // ends the loop after one try.
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        if (!have) {
            // Kind 1 asks for the key's passphrase, kind 0 for the account password. Cancel leaves
            // the loop with ok still false, so it is reported like a refusal.
            if (!askSecret(id, keyPath != nullptr ? 1 : 0, secret))
                break;
            have = typed = true;
        }
        int rc;
        if (keyPath != nullptr)
            rc = libssh2_userauth_publickey_fromfile_ex(session, id.user.c_str(), unsigned(id.user.size()),
                                                        nullptr, keyPath, secret.c_str());
        else
            rc = libssh2_userauth_password_ex(session, id.user.c_str(), unsigned(id.user.size()),
                                              secret.c_str(), unsigned(secret.size()), nullptr);
        ok = rc == 0;
        if (!ok && typed)
            break;
        wipe(secret);
        have = false;
    }
    // Needed besides the wipe in the loop, because the breaks skip that one.
    wipe(secret);
    if (!ok)
        reportError(keyPath != nullptr ? "sshbadprivatekey" : "sshauthfailed", id);
    return ok;
}

// One accepted local connection and its SSH channel. channel is null until the server has opened
// it; client becomes -1 once closed, which marks the entry for removal at the end of the pass in
// run.
struct Channel
{
    int client = -1;
    LIBSSH2_CHANNEL *channel = nullptr;
    // Bytes read from the client that the channel has not taken yet. The client is read again only
    // when this is empty, so it holds at most one 16384-byte read and a slow server holds the
    // client back.
    std::string toRemote;
    bool clientEof = false;
};

// Owns the session, the descriptors and the thread. A libssh2 session must not be used by two
// threads at once: the opening thread uses it until loop starts, then only run does, until the
// destructor has joined. A half-built tunnel can be destroyed at any step, which is how openTunnel
// cleans up on failure.
class Tunnel
{
public:
    Identity id;
    LIBSSH2_SESSION *session = nullptr;
    int sshFd = -1;
    int listenFd = -1;
    int wakeFd = -1;
    int localPort = 0;
    std::thread loop;
    std::atomic<bool> stop{false};
    // Set when run has ended; openTunnel then builds a replacement where it would otherwise return
    // this port.
    std::atomic<bool> dead{false};
    bool handshaken = false;

    // The order matters: stop is set before the wake-up so that the loop sees it, the join comes
    // before the session is touched, and the session is freed before sshFd is closed because the
    // disconnect message still goes out over it.
    ~Tunnel()
    {
        stop = true;
        if (wakeFd >= 0) {
            const uint64_t one = 1;
            (void)!::write(wakeFd, &one, sizeof one);
        }
        if (loop.joinable())
            loop.join();
        if (session != nullptr) {
            libssh2_session_set_blocking(session, 1);
            if (handshaken)
                libssh2_session_disconnect(session, "closed");
            libssh2_session_free(session);
        }
        for (int fd : {sshFd, listenFd, wakeFd})
            if (fd >= 0)
                ::close(fd);
    }

    // The thread's loop. Each pass polls, accepts at most one client, moves data both ways for
    // each channel and then removes the finished ones. More waiting clients keep the listener
    // readable and are taken in the next passes.
    void run()
    {
        std::vector<Channel> channels;
        char buf[16384];
        while (!stop) {
            // Fixed slots: 0 wake-up, 1 listener, 2 SSH socket; channel i follows at 3 + i.
            std::vector<pollfd> fds{{wakeFd, POLLIN, 0}, {listenFd, POLLIN, 0}, {sshFd, POLLIN, 0}};
            // Asks for writability only while libssh2 has output waiting. An SSH socket is
            // writable most of the time, so asking always would make poll return at once and spin.
            const int dirs = libssh2_session_block_directions(session);
            if (dirs & LIBSSH2_SESSION_BLOCK_OUTBOUND)
                fds[2].events |= POLLOUT;
            bool pending = false;
            for (const Channel &c : channels) {
                // With no events requested poll still reports hang-up and errors for the client.
                fds.push_back({c.client, short(c.toRemote.empty() && !c.clientEof ? POLLIN : 0), 0});
                pending = pending || c.channel == nullptr || !c.toRemote.empty();
            }
            // Unopened channels and unsent bytes are retried after 10 ms at the latest, since poll
            // does not show every kind of progress inside libssh2. Otherwise a pass starts at
            // least every 200 ms.
            if (::poll(fds.data(), fds.size(), pending ? 10 : 200) < 0 && errno != EINTR)
                break;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    Channel c;
                    c.client = client;
                    channels.push_back(std::move(c));
                }
            }
            for (size_t i = 0; i < channels.size(); ++i) {
                Channel &c = channels[i];
                if (c.channel == nullptr) {
                    c.channel = libssh2_channel_direct_tcpip_ex(session, id.remoteHost.c_str(), id.remotePort,
                                                                "127.0.0.1", localPort);
                    // EAGAIN means the open is still under way and is called again in the next
                    // pass. Any other error, such as a refusal by the server, drops this client
                    // only.
                    if (c.channel == nullptr && libssh2_session_last_errno(session) != LIBSSH2_ERROR_EAGAIN) {
                        ::close(c.client);
                        c.client = -1;
                    }
                    continue;
                }
                // A client accepted in this pass has no poll slot yet. With two older channels fds
                // has 5 entries, so the new one at i = 2 fails 5 < 5 and gets no events.
                const short rev = 3 + i < fds.size() ? fds[3 + i].revents : 0;
                if (c.toRemote.empty() && !c.clientEof && (rev & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(c.client, buf, sizeof buf, 0);
                    if (n > 0)
                        c.toRemote.assign(buf, size_t(n));
                    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                        c.clientEof = true;
                }
                while (!c.toRemote.empty()) {
                    const ssize_t w = libssh2_channel_write(c.channel, c.toRemote.data(), c.toRemote.size());
                    if (w == LIBSSH2_ERROR_EAGAIN)
                        break;
                    if (w < 0) {
                        // Both are set so that the test for a finished client below closes the
                        // channel after a write error.
                        c.clientEof = true;
                        c.toRemote.clear();
                        break;
                    }
                    c.toRemote.erase(0, size_t(w));
                }
                bool closed = false;
                // Reads until libssh2 has nothing more, because data it has already taken from the
                // socket and buffered would not make poll report sshFd again.
                for (;;) {
                    const ssize_t r = libssh2_channel_read(c.channel, buf, sizeof buf);
                    if (r == LIBSSH2_ERROR_EAGAIN)
                        break;
                    if (r <= 0) {
                        closed = r < 0 || libssh2_channel_eof(c.channel);
                        break;
                    }
                    size_t off = 0;
                    // A send may take only part: of 16384 bytes it may take 10000, and the next
                    // turn sends the other 6384. MSG_NOSIGNAL turns a vanished client into an
                    // error instead of a SIGPIPE that would end the process.
                    while (off < size_t(r)) {
                        const ssize_t s = ::send(c.client, buf + off, size_t(r) - off, MSG_NOSIGNAL);
                        if (s <= 0) {
                            closed = true;
                            break;
                        }
                        off += size_t(s);
                    }
                    if (closed)
                        break;
                }
                if (libssh2_channel_eof(c.channel))
                    closed = true;
                if (c.clientEof && c.toRemote.empty())
                    closed = true;
                if (closed) {
                    libssh2_channel_close(c.channel);
                    libssh2_channel_free(c.channel);
                    ::close(c.client);
                    c.client = -1;
                    c.channel = nullptr;
                }
            }
            // Erasing waits until here so that the indexes into fds stay valid during the pass.
            for (auto it = channels.begin(); it != channels.end();)
                it = it->client < 0 ? channels.erase(it) : it + 1;
            // Tested after the channels were served, so data that arrived before the hang-up still
            // reaches the clients.
            if (fds[2].revents & (POLLHUP | POLLERR))
                break;
        }
        for (Channel &c : channels) {
            if (c.channel != nullptr)
                libssh2_channel_free(c.channel);
            if (c.client >= 0)
                ::close(c.client);
        }
        dead = true;
    }
};

// What the opaque handle of the C functions points to. lock guards the map only and is not held
// while connecting, prompting or joining a thread.
struct Manager
{
    std::mutex lock;
    std::map<Identity, std::unique_ptr<Tunnel>> tunnels;
};

// libssh2's set-up (the crypto library's with it) holds megabytes, so it waits for the first tunnel
// rather than the program's start.
void setUpLibssh2()
{
    static std::once_flag once;
    // libssh2_init is not thread-safe, and tunnels may be opened from several threads at once.
    std::call_once(once, [] { libssh2_init(0); });
}

// Returns the listening descriptor and stores its port, or returns -1 and leaves *port alone. The
// zeroed port makes the kernel pick a free one, which getsockname reads back; the loopback address
// keeps other machines out.
int listenLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

extern "C" {

void *createSSHMgr(void)
{
    return new Manager;
}

// Destroys each tunnel still in the map, which stops and joins its thread, so the call returns
// only when those loops have ended.
void deleteSSHMgr(void *mgr)
{
    delete static_cast<Manager *>(mgr);
}

void registerCallbackReceiver(void *receiver)
{
    std::lock_guard<std::mutex> g(g_callbackLock);
    g_receiver = receiver;
}

void registerVerifySSHHostKeyPromptCallback(vavezadevVerifySSHHostKeyPromptCallback_t func)
{
    std::lock_guard<std::mutex> g(g_callbackLock);
    g_hostKeyCallback = func;
}

void registerPasswordPromptCallback(vavezadevPasswordPromptCallback_t func)
{
    std::lock_guard<std::mutex> g(g_callbackLock);
    g_passwordCallback = func;
}

void registerErrorWithConnInfoCallback(vavezadevErrorWithConnInfoCallback_t func)
{
    std::lock_guard<std::mutex> g(g_callbackLock);
    g_errorCallback = func;
}

int openTunnel(void *mgrHandle, const void *conn, const char *sshHost, int sshPort, const char *user,
               const char *privateKeyPath, const char *password, const char *remoteHost, int remotePort)
{
    auto *mgr = static_cast<Manager *>(mgrHandle);
    if (mgr == nullptr || sshHost == nullptr || remoteHost == nullptr)
        return -1;
    // Missing values are normalized here and in closeTunnel in the same way: port 0 and port 22,
    // or a null and an empty user, name the same tunnel.
    const Identity id{conn,       sshHost,   sshPort > 0 ? sshPort : 22, user != nullptr ? user : "",
                      remoteHost, remotePort};
    {
        std::lock_guard<std::mutex> g(mgr->lock);
        auto it = mgr->tunnels.find(id);
        if (it != mgr->tunnels.end() && !it->second->dead)
            return it->second->localPort;
    }

    auto t = std::make_unique<Tunnel>();
    t->id = id;
    t->sshFd = connectTcp(id.sshHost, id.sshPort);
    if (t->sshFd < 0) {
        reportError("sshconnectfailed", id);
        return -1;
    }
    setUpLibssh2();
    t->session = libssh2_session_init();
    if (t->session == nullptr)
        return -1;
    libssh2_session_set_blocking(t->session, 1);
    // 30 seconds, counted for each blocking libssh2 call. The time a user spends in a prompt falls
    // between such calls and does not count.
    libssh2_session_set_timeout(t->session, 30000);
    if (libssh2_session_handshake(t->session, t->sshFd) != 0) {
        reportError("sshhandshakefailed", id);
        return -1;
    }
    t->handshaken = true;
    if (!verifyHostKey(t->session, id))
        return -1;
    if (!authenticate(t->session, id, privateKeyPath != nullptr && *privateKeyPath ? privateKeyPath : nullptr,
                      password))
        return -1;
    t->listenFd = listenLoopback(&t->localPort);
    t->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (t->listenFd < 0 || t->wakeFd < 0) {
        reportError("sshlistenfailed", id);
        return -1;
    }
    // Has to come before the thread starts: in blocking mode one quiet channel would hold up the
    // others in run.
    libssh2_session_set_blocking(t->session, 0);
    // The thread gets the plain pointer because ownership moves into the map below; the object
    // itself stays where it is, and its destructor joins the thread.
    Tunnel *raw = t.get();
    t->loop = std::thread([raw] { raw->run(); });
    const int port = t->localPort;
    // Declared outside the locked block so that a replaced tunnel, dead or opened meanwhile by
    // another thread, is destroyed after the lock is released; its destructor waits for a thread.
    std::unique_ptr<Tunnel> old;
    {
        std::lock_guard<std::mutex> g(mgr->lock);
        old = std::move(mgr->tunnels[id]);
        mgr->tunnels[id] = std::move(t);
    }
    return port;
}

void closeTunnel(void *mgrHandle, const void *conn, const char *sshHost, int sshPort, const char *user,
                 const char *remoteHost, int remotePort)
{
    auto *mgr = static_cast<Manager *>(mgrHandle);
    if (mgr == nullptr || sshHost == nullptr || remoteHost == nullptr)
        return;
    const Identity id{conn,       sshHost,   sshPort > 0 ? sshPort : 22, user != nullptr ? user : "",
                      remoteHost, remotePort};
    // Takes the tunnel out of the map under the lock and lets it be destroyed after the unlock, as
    // joining its thread may take a while. An identity that is not in the map is ignored.
    std::unique_ptr<Tunnel> t;
    {
        std::lock_guard<std::mutex> g(mgr->lock);
        auto it = mgr->tunnels.find(id);
        if (it == mgr->tunnels.end())
            return;
        t = std::move(it->second);
        mgr->tunnels.erase(it);
    }
}

} // extern "C"
