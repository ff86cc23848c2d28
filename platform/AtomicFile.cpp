#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

bool WriteAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The temporary file of a write of <name> is <name>.tmp-XXXXXX (mkstemp's six letters and digits).
// Its writer holds an exclusive lock on it until it is renamed or removed; the kernel drops the lock
// when the writer's process ends however it ends, so an unlocked one is left over from a kill.
const char kTemporarySuffix[] = ".tmp-";
constexpr int kTemporaryRandomLength = 6;
// Where the file system takes no locks, only age tells: older than this, no write still runs.
constexpr qint64 kStaleSeconds = 10 * 60;

void SetError(QString *error, const char *what)
{
    if (error)
        *error =
            QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(strerror(errno)));
}

// The mode a write gives the file: an existing file's own unless told otherwise.
mode_t ModeFor(const QByteArray &target, int mode, bool keepExistingMode)
{
    struct stat st
    {
    };
    if (keepExistingMode && ::stat(target.constData(), &st) == 0)
        return mode_t(st.st_mode & 07777);
    return mode_t(mode);
}

bool SameFile(int fd, const QByteArray &path)
{
    struct stat open
    {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// mkstemp makes the file 0600: it stays so until its content is whole. The lock marks it as a write
// under way; a cleanup of another process that took the new file before the lock did removes it, so
// the file is made again then.
int OpenTemporary(const QByteArray &target, QByteArray *temp)
{
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *temp = target + kTemporarySuffix + QByteArray(kTemporaryRandomLength, 'X');
        const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0)
            return fd;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (locked ? SameFile(fd, *temp) : errno != EWOULDBLOCK)
            return fd; // locked, or a file system without locks
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Makes the rename itself durable.
void SyncFolderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The whole temporary file on disk, with its final mode.
bool CompleteOnDisk(int fd, mode_t mode, QString *error)
{
    bool ok = ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
    if (!ok)
        SetError(error, "cannot complete the file");
    return ok;
}

bool RenameInPlace(const QByteArray &temp, const QByteArray &target, QString *error)
{
    if (::rename(temp.constData(), target.constData()) != 0) {
        SetError(error, "cannot put the file in place");
        ::unlink(temp.constData());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool WriteAtomically(const QString &path, const QByteArray &data, int mode, bool keepExistingMode,
                     QString *error)
{
    RemoveStaleTemporaryFiles(path);
    const QByteArray target = QFile::encodeName(path);
    const mode_t finalMode = ModeFor(target, mode, keepExistingMode);
    QByteArray temp;
    int fd = OpenTemporary(target, &temp);
    if (fd < 0) {
        SetError(error, "cannot create a file in the folder");
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok)
        SetError(error, "cannot write the file");
    ok = ok && CompleteOnDisk(fd, finalMode, error);
    if (!ok) {
        ::unlink(temp.constData());
        ::close(fd);
        return false;
    }
    // Still locked while it is renamed: a cleanup beside it never takes a complete file.
    ok = RenameInPlace(temp, target, error);
    ::close(fd);
    return ok;
}

// The process's file mode mask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}

// The streams open through OpenFileStreamAtomically, and where each goes at the end.
struct OpenStream
{
    QByteArray temp; // empty: the stream writes the path itself
    QByteArray target;
    mode_t mode = 0644;
    int lockFd = -1; // holds the temporary file's lock after the stream is closed, until the rename
};
std::mutex g_streamsLock;
std::unordered_map<FILE *, OpenStream> g_streams;

bool CopyContent(const QByteArray &from, int to)
{
    int in = ::open(from.constData(), O_RDONLY);
    if (in < 0)
        return errno == ENOENT;
    // The kernel copies (or shares the blocks) where it can; else block by block.
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, to, nullptr, size_t(1) << 30, 0);
        if (n == 0) {
            ::close(in);
            return true;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                ::close(in);
                return false;
            }
            break;
        }
    }
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAll(to, QByteArray::fromRawData(block, n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

OpenStream TakeStream(FILE *fp)
{
    std::lock_guard<std::mutex> lock(g_streamsLock);
    auto found = g_streams.find(fp);
    if (found == g_streams.end())
        return {};
    OpenStream stream = found->second;
    g_streams.erase(found);
    return stream;
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &data, int mode, QString *error)
{
    return WriteAtomically(path, data, mode, true, error);
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return WriteAtomically(path, data, 0600, false, error);
}

FILE *OpenFileStreamAtomically(const QString &path, bool keepContent, int mode)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty()) {
        errno = ENOENT;
        return nullptr;
    }
    struct stat st
    {
    };
    OpenStream stream;
    stream.target = target;
    FILE *fp = nullptr;
    if (::stat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Nothing to replace: a device or a pipe takes the bytes as they come.
        fp = ::fopen(target.constData(), keepContent ? "a" : "w");
    } else {
        RemoveStaleTemporaryFiles(path);
        // A new file gets the mode a plain open would give it.
        stream.mode = ModeFor(target, int(mode_t(mode) & ~CurrentUmask()), true);
        int fd = OpenTemporary(target, &stream.temp);
        if (fd < 0)
            return nullptr;
        if (keepContent && !CopyContent(target, fd)) {
            const int copyError = errno;
            ::close(fd);
            ::unlink(stream.temp.constData());
            errno = copyError;
            return nullptr;
        }
        stream.lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        fp = stream.lockFd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (!fp) {
            const int openError = errno;
            ::unlink(stream.temp.constData());
            ::close(fd);
            if (stream.lockFd >= 0)
                ::close(stream.lockFd);
            errno = openError;
            return nullptr;
        }
    }
    if (fp) {
        std::lock_guard<std::mutex> lock(g_streamsLock);
        g_streams[fp] = stream;
    }
    return fp;
}

bool CommitFileStream(FILE *fp)
{
    if (!fp)
        return false;
    const OpenStream stream = TakeStream(fp);
    bool ok = ::fflush(fp) == 0 && !::ferror(fp);
    if (stream.temp.isEmpty())
        return (::fclose(fp) == 0) && ok;
    ok = ok && CompleteOnDisk(::fileno(fp), stream.mode, nullptr);
    ok = (::fclose(fp) == 0) && ok;
    if (ok)
        ok = RenameInPlace(stream.temp, stream.target, nullptr);
    else
        ::unlink(stream.temp.constData());
    ::close(stream.lockFd);
    return ok;
}

void DiscardFileStream(FILE *fp)
{
    if (!fp)
        return;
    const OpenStream stream = TakeStream(fp);
    if (!stream.temp.isEmpty())
        ::unlink(stream.temp.constData());
    ::fclose(fp);
    if (stream.lockFd >= 0)
        ::close(stream.lockFd);
}

namespace {

bool IsTemporaryRandomPart(QStringView part)
{
    if (part.size() != kTemporaryRandomLength)
        return false;
    for (QChar c : part)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

// Removes one temporary file when no live write holds it: the lock is free (its writer ended), or,
// where the file system takes no locks, it is old.
void RemoveIfLeftOver(const QFileInfo &file, const QDateTime &staleBefore)
{
    const QByteArray name = QFile::encodeName(file.absoluteFilePath());
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    bool leftOver = false;
    if (ours) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            leftOver = SameFile(fd, name);
        else
            leftOver = errno != EWOULDBLOCK && file.lastModified().toUTC() < staleBefore;
    }
    if (leftOver)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

void RemoveStaleTemporaryFiles(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1String(kTemporarySuffix);
    QDir folder = target.absoluteDir();
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
    const QFileInfoList candidates =
        folder.entryInfoList({prefix + QString(kTemporaryRandomLength, u'?')}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : candidates) {
        // Only the exact pattern, only plain files of our own, only when no write still owns it.
        if (file.isSymLink() || !file.fileName().startsWith(prefix) ||
            !IsTemporaryRandomPart(QStringView(file.fileName()).mid(prefix.size())))
            continue;
        RemoveIfLeftOver(file, staleBefore);
    }
}

void RemoveStaleTemporaryFilesOfFolder(const QString &folder, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        if (!extension.isEmpty())
            patterns << QStringLiteral("*.") + extension + QLatin1String(kTemporarySuffix) +
                            QString(kTemporaryRandomLength, u'?');
    if (folder.isEmpty() || patterns.isEmpty())
        return;
    QStringList targets;
    const qsizetype tail = qsizetype(sizeof kTemporarySuffix - 1) + kTemporaryRandomLength;
    for (const QString &name : QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        if (!targets.contains(name.chopped(tail)))
            targets << name.chopped(tail);
    // Each target's own cleanup keeps to the exact pattern and leaves a live write's file.
    for (const QString &target : targets)
        RemoveStaleTemporaryFiles(QDir(folder).filePath(target));
}

QString MoveUnreadableFileAside(const QString &path)
{
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename refuses a name already taken, so two files of one second each keep their own.
    constexpr int kMaxSameSecond = 1000;
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        const QString aside = n == 1 ? base : base + u'-' + QString::number(n);
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(path, aside))
            return aside;
        if (!QFileInfo::exists(path))
            return {};
    }
    return {};
}
