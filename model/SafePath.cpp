/*
 * Turns outside names into single path components and renames files or folders without replacing
 * what stands at the target. The rename looks at both paths first, then takes one of three routes:
 * through a temporary name when both are the same file, by hard link for files, or by plain
 * rename.
 */
#include "model/SafePath.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

QString SafePathComponent(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    // Stays true while characters are being replaced, so "../a" becomes "___a", while "a.b" keeps
    // its dot.
    bool leading = true;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) ||
            (leading && c == QLatin1Char('.'))) {
            safe.append(QLatin1Char('_'));
            continue;
        }
        leading = false;
        safe.append(c);
    }
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    return safe;
}

QString SafeChildPath(const QString &parent, const QString &name)
{
    return parent + QLatin1Char('/') + SafePathComponent(name);
}

namespace {
// lstat does not follow symbolic links, so a link is compared as itself, not as its target. Device
// and inode together identify a file.
bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa
    {
    }, sb{};
    if (::lstat(a.constData(), &sa) != 0 || ::lstat(b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool existsAt(const QByteArray &path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0;
}
} // namespace

bool RenamePathWithoutOverwriting(const QString &from, const QString &to, QString *error, bool *targetTaken)
{
    if (targetTaken)
        *targetTaken = false;
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (!existsAt(src)) {
        if (error)
            *error = QStringLiteral("\"%1\" does not exist.").arg(from);
        return false;
    }
    // Tested after the source check, so a missing source fails even when both names are equal.
    if (from == to)
        return true;
    const bool targetExists = existsAt(dst);
    if (targetExists && !sameFile(src, dst)) {
        if (targetTaken)
            *targetTaken = true;
        if (error)
            *error = QStringLiteral("\"%1\" already exists.").arg(to);
        return false;
    }
    if (targetExists) {
        // Same file under another spelling (a case-insensitive file system): go through a free name.
        const QByteArray middle = QFile::encodeName(from + QStringLiteral(".rename-") +
                                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (std::rename(src.constData(), middle.constData()) != 0 ||
            std::rename(middle.constData(), dst.constData()) != 0) {
            if (error)
                *error = QStringLiteral("\"%1\" could not be renamed.").arg(from);
            return false;
        }
        return true;
    }
    // Linux renameat2(RENAME_NOREPLACE) would close the window between the check and the rename;
    // link + unlink does the same portably for files.
    if (!QFileInfo(from).isDir()) {
        // link fails when the target exists, so a file that appeared since the check above is not
        // replaced. Other failures, such as a file system without hard links, go on to the plain
        // rename.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return true;
        }
        if (existsAt(dst)) {
            if (targetTaken)
                *targetTaken = true;
            if (error)
                *error = QStringLiteral("\"%1\" already exists.").arg(to);
            return false;
        }
    }
    // Folders come straight here, because they cannot be hard-linked.
    if (std::rename(src.constData(), dst.constData()) != 0) {
        if (error)
            *error = QStringLiteral("\"%1\" could not be renamed.").arg(from);
        return false;
    }
    return true;
}
