#include "access/tunnel/PortListener.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr char kListenState[] = "0A";

QByteArray readProcFile(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

// The inodes of the sockets listening on port; false when neither table can be read.
bool listeningInodes(quint16 port, QSet<QByteArray> *inodes)
{
    bool readAny = false;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        bool ok = false;
        const QList<QByteArray> lines = readProcFile(QString::fromLatin1(table), &ok).split('\n');
        readAny = readAny || ok;
        // Columns: sl local_address rem_address st tx:rx tr:tm retrnsmt uid timeout inode ...
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() < 10 || fields[3] != kListenState)
                continue;
            const QByteArray &local = fields[1];
            bool hex = false;
            if (local.mid(local.lastIndexOf(':') + 1).toUShort(&hex, 16) == port && hex)
                inodes->insert(fields[9]);
        }
    }
    return readAny;
}

bool holdsSocket(pid_t pid, const QSet<QByteArray> &inodes)
{
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList fds = QDir(fdDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        char target[64];
        const QByteArray path = QFile::encodeName(fdDir + QLatin1Char('/') + fd);
        const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const QByteArray link(target, n);
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8, link.size() - 9)))
            return true;
    }
    return false;
}

pid_t parentOf(const QString &pidText)
{
    bool ok = false;
    const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pidText), &ok);
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, the last ")" ends it.
    const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return rest.size() > 1 ? pid_t(rest[1].toInt()) : -1;
}

// pid and every process below it.
QList<pid_t> processTree(pid_t pid)
{
    QHash<pid_t, QList<pid_t>> children;
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : all) {
        bool numeric = false;
        const pid_t p = pid_t(entry.toInt(&numeric));
        if (numeric)
            children[parentOf(entry)].append(p);
    }
    QList<pid_t> tree{pid};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree[i]);
    return tree;
}

} // namespace

bool PortListenedOnBy(pid_t pid, quint16 port)
{
    QSet<QByteArray> inodes;
    if (!listeningInodes(port, &inodes))
        return true;
    if (inodes.isEmpty() || pid <= 0)
        return false;
    if (holdsSocket(pid, inodes))
        return true;
    const QList<pid_t> tree = processTree(pid);
    return std::any_of(tree.begin() + 1, tree.end(), [&](pid_t p) { return holdsSocket(p, inodes); });
}
