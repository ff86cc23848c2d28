#pragma once

#include <QString>
#include <QVariant>
#include <sys/types.h>

// The password prompt role of the program's executable (ssh runs it as SSH_ASKPASS with "TUNNEL_ID"
// set) and the per-user local socket through which it asks the running program.

// Environment variable naming the running program's local socket.
inline constexpr const char *kTunnelSocketVariable = "TUNNEL_SOCKET";

// main's prompt role: answers one question on standard output; returns the exit status.
int SSHTunnelPromptMain(int argc, char **argv);

// Prompt process: proof checks, then the request to the running program. 0: out holds the answer.
int GetPasswordByScripting(QString &out, const QVariant &key, const QVariant &tunnelId,
                           const QString &phrase);
// The parent is ssh, its parent is the program whose "CIPHER" proof is candidate; writes that pid.
bool VerifyAncestorIsKorvane(const QByteArray &candidate, pid_t *outPid);
// The proof file content matches the parent (ssh) process.
bool VerifyParentProcessIsSSH(const QByteArray &proof);
// A yes/no question: the last character other than white space (the first never skipped) is "?".
bool IsYesNoQuestion(const QByteArray &question);

// The running program's side: listens on a per-user local socket (created on first use, main thread)
// and answers with SSHTunnel::AnswerPromptRequest after reading the peer's credentials.
namespace SSHPasswordService {
QString ensureListening();
void shutdown();
// Client side, used by the prompt process. Returns the status; answer filled on 0.
int request(const QString &socketName, bool confirm, const QString &tunnelId, const QString &phrase,
            QString &answer);
} // namespace SSHPasswordService
