#pragma once

// A small SSH tunnel library over libssh2: each open tunnel is a listener on 127.0.0.1 whose
// connections are forwarded through one SSH session to a remote host and port.

#ifdef __cplusplus
extern "C" {
#endif

// Password or key passphrase (kind 0 password, above 0 passphrase). The callback stores a string
// allocated with malloc in *out and returns it, or returns null on Cancel; the library wipes and frees it.
typedef char *(*vavezadevPasswordPromptCallback_t)(char **out, const char *user, const char *host, int port,
                                                   int kind);
// An unknown host key: 1 accept (the key is then added to ~/.ssh/known_hosts), 0 reject.
typedef int (*vavezadevVerifySSHHostKeyPromptCallback_t)(void *receiver, const char *messageKey,
                                                         const char *text1, const char *text2,
                                                         const char *fingerprint);
// A failure of an open, reported with a text key and the identity it concerns.
typedef void (*vavezadevErrorWithConnInfoCallback_t)(const char *errorKey, const char *sshHost, int sshPort,
                                                     const char *user, const char *remoteHost,
                                                     int remotePort);

void *createSSHMgr(void);
void deleteSSHMgr(void *mgr);
void registerCallbackReceiver(void *receiver);
void registerVerifySSHHostKeyPromptCallback(vavezadevVerifySSHHostKeyPromptCallback_t func);
void registerPasswordPromptCallback(vavezadevPasswordPromptCallback_t func);
void registerErrorWithConnInfoCallback(vavezadevErrorWithConnInfoCallback_t func);

// Blocks until the forward listens; returns its port on 127.0.0.1, or a value below 1 on failure.
// Without a registered host-key callback and receiver an unknown host key is refused; a host key that
// differs from the one in known_hosts is always refused.
int openTunnel(void *mgr, const void *conn, const char *sshHost, int sshPort, const char *user,
               const char *privateKeyPath, const char *password, const char *remoteHost, int remotePort);
void closeTunnel(void *mgr, const void *conn, const char *sshHost, int sshPort, const char *user,
                 const char *remoteHost, int remotePort);

#ifdef __cplusplus
}
#endif
