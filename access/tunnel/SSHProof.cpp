#include "access/tunnel/SSHProof.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <sys/stat.h>

namespace {

constexpr int kPrefixLength = 20;

QByteArray &prefixA()
{
    static QByteArray p("K0rv4neD3sk-tunnelA:", kPrefixLength);
    return p;
}

QByteArray &prefixB()
{
    static QByteArray p("K0rv4neD3sk-shadowB:", kPrefixLength);
    return p;
}

QByteArray fitPrefix(QByteArray p)
{
    p.resize(kPrefixLength, '\0');
    return p;
}

// The user default (data) when set, else the built-in value.
QByteArray settingOr(const char *key, const QByteArray &builtIn)
{
    const QByteArray stored = UserDefaults::standard().value(QString::fromLatin1(key)).toByteArray();
    return stored.isEmpty() ? builtIn : fitPrefix(stored);
}

} // namespace

QByteArray SSHProofPrefixA()
{
    return settingOr("sshProofPrefixA", prefixA());
}

QByteArray SSHProofPrefixB()
{
    return settingOr("sshProofPrefixB", prefixB());
}

void SetSSHProofPrefixes(const QByteArray &a, const QByteArray &b)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("sshProofPrefixA"), fitPrefix(a));
    defaults.setValue(QStringLiteral("sshProofPrefixB"), fitPrefix(b));
    defaults.synchronize();
}

QByteArray one_way_pass_crypt(const QByteArray &text, const QByteArray &prefix)
{
    const QByteArray p = fitPrefix(prefix);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr);
    EVP_DigestUpdate(ctx, p.constData(), p.size());
    EVP_DigestUpdate(ctx, text.constData(), text.size());
    EVP_DigestFinal_ex(ctx, digest, &len);
    EVP_MD_CTX_free(ctx);
    return p + QByteArray(reinterpret_cast<const char *>(digest), int(len)).toHex();
}

QByteArray SSHProofDigits(pid_t pid, const QByteArray &prefix)
{
    const QByteArray text = QByteArray::number(quint32(pid), 16).toUpper().rightJustified(8, '0');
    return one_way_pass_crypt(text, prefix).mid(kPrefixLength);
}

bool SSHProofMatches(const QByteArray &digits, pid_t pid, const QByteArray &prefix)
{
    if (pid <= 0 || digits.size() != 40)
        return false;
    const QByteArray p = fitPrefix(prefix);
    const QByteArray expected =
        one_way_pass_crypt(QByteArray::number(quint32(pid), 16).toUpper().rightJustified(8, '0'), p);
    return CRYPTO_memcmp(expected.constData(), (p + digits).constData(), expected.size()) == 0;
}

QString SSHProofFolder()
{
    return QDir::homePath() + QStringLiteral("/tmp");
}

QString tmpFifoNameForTunnelPID(pid_t pid)
{
    return QStringLiteral("korvane-shadow%1").arg(pid);
}

pid_t ProcParentPid(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // "pid (comm) state ppid ...": comm may hold blanks and parentheses, so read after the last ')'.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const int ppid = fields.at(1).toInt(&ok);
    return ok ? pid_t(ppid) : -1;
}

QString ProcExecutable(pid_t pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

uid_t ProcOwner(pid_t pid, bool *ok)
{
    struct stat st
    {
    };
    const QByteArray path = QStringLiteral("/proc/%1").arg(pid).toLocal8Bit();
    *ok = ::stat(path.constData(), &st) == 0;
    return *ok ? st.st_uid : uid_t(-1);
}
