#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// Proof values that tie an ssh password prompt process to this program and to the ssh child it
// started: prefix + 40 hex digits of SHA-1(prefix + "%08X" of a process id).

// The two 20-byte prefixes (A: the value given to ssh as "CIPHER"; B: the proof file): the user
// defaults "sshProofPrefixA" and "sshProofPrefixB" (data) when set, else the built-in values.
// SetSSHProofPrefixes stores both; the program and its prompt processes read the same defaults.
QByteArray SSHProofPrefixA();
QByteArray SSHProofPrefixB();
// Values of other lengths are padded with zero bytes or cut to 20 bytes.
void SetSSHProofPrefixes(const QByteArray &a, const QByteArray &b);

// 60 bytes: the prefix, then the lower-case hex SHA-1 of (prefix + text).
QByteArray one_way_pass_crypt(const QByteArray &text, const QByteArray &prefix);
// The 40 digits for a process id ("%08X").
QByteArray SSHProofDigits(pid_t pid, const QByteArray &prefix);
bool SSHProofMatches(const QByteArray &digits, pid_t pid, const QByteArray &prefix);

// "<home>/tmp", and "korvane-shadow<pid>" inside it.
QString SSHProofFolder();
QString tmpFifoNameForTunnelPID(pid_t pid);

// Process facts from /proc: the parent of a process (-1 when unknown) and its executable's path.
pid_t ProcParentPid(pid_t pid);
QString ProcExecutable(pid_t pid);
uid_t ProcOwner(pid_t pid, bool *ok);
