#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The temporary file of a write of <name> is <name>.tmp-XXXXXX (mkstemp's six characters).
const char kTemporarySuffix[] = ".tmp-";
constexpr int kTemporaryRandomLength = 6;
// Older than this, a temporary file belongs to no write still running.
constexpr qint64 kStaleSeconds = 10 * 60;

bool WriteAtomically(const QString &path, const QByteArray &data, int mode, bool keepExistingMode,
                     QString *error = nullptr)
{
    const auto failed = [error](const char *step) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    struct stat st
    {
    };
    if (keepExistingMode && ::stat(target.constData(), &st) == 0)
        mode = int(st.st_mode & 07777);

    // mkstemp makes the file 0600: it stays so until its content is whole.
    QByteArray temp = target + kTemporarySuffix + QByteArray(kTemporaryRandomLength, 'X');
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failed("cannot create a file beside it");
    const char *step = nullptr;
    if (!WriteAll(fd, data) || ::fsync(fd) != 0)
        step = "cannot write";
    else if (::fchmod(fd, mode_t(mode)) != 0)
        step = "cannot set its permissions";
    if (::close(fd) != 0 && !step)
        step = "cannot write";
    if (!step && ::rename(temp.constData(), target.constData()) != 0)
        step = "cannot replace it";
    if (step) {
        const int cause = errno;
        ::unlink(temp.constData());
        errno = cause;
        return failed(step);
    }
    // Make the rename itself durable.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &data, int mode)
{
    return WriteAtomically(path, data, mode, true);
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &data)
{
    return WriteAtomically(path, data, 0600, false);
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return WriteAtomically(path, data, 0600, false, error);
}

void RemoveStaleTemporaryFiles(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1String(kTemporarySuffix);
    QDir folder = target.absoluteDir();
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
    const QFileInfoList candidates =
        folder.entryInfoList({prefix + QString(kTemporaryRandomLength, u'?')}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : candidates) {
        // Only the exact pattern, only plain files of our own, only when no write can still own it.
        if (file.isSymLink() || file.ownerId() != ::geteuid() || file.lastModified().toUTC() >= staleBefore)
            continue;
        QFile::remove(file.absoluteFilePath());
    }
}
