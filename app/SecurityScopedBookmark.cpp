#include "app/SecurityScopedBookmark.h"

#include "platform/PropertyList.h"

#include <QFile>
#include <sys/stat.h>

namespace {

QByteArray MakeBookmark(const QUrl &url, bool readOnly)
{
    if (!url.isLocalFile())
        return {};
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(url.toLocalFile()).constData(), &st) != 0)
        return {};
    return PlistToData(QVariantMap{{"path", url.toLocalFile()},
                                   {"device", qint64(st.st_dev)},
                                   {"inode", qint64(st.st_ino)},
                                   {"readOnly", readOnly}},
                       PlistFormat::Binary);
}

} // namespace

QByteArray bookmark(const QUrl &url)
{
    return MakeBookmark(url, false);
}

QByteArray bookmark_readOnly(const QUrl &url)
{
    return MakeBookmark(url, true);
}

QUrl URLWithOption(const QByteArray &bookmarkData, int)
{
    QVariant value;
    if (!PlistFromData(bookmarkData, &value))
        return {};
    const QVariantMap map = value.toMap();
    const QString path = map.value("path").toString();
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (qint64(st.st_dev) != map.value("device").toLongLong() ||
        qint64(st.st_ino) != map.value("inode").toLongLong())
        return {}; // another file now stands at that path
    return QUrl::fromLocalFile(path);
}

QUrl URL(const QByteArray &bookmarkData)
{
    return URLWithOption(bookmarkData, 0);
}

QUrl SecurityScopedURL(const QByteArray &bookmarkData)
{
    return URLWithOption(bookmarkData, 0);
}

SecurityScopedBookmark::SecurityScopedBookmark(const QUrl &powerBoxURL, bool readOnly)
    : m_url(powerBoxURL), m_bookmarkData(readOnly ? bookmark_readOnly(powerBoxURL) : bookmark(powerBoxURL)),
      m_fromPowerBox(true)
{
}

SecurityScopedBookmark SecurityScopedBookmark::fromBookmarkData(const QByteArray &data)
{
    SecurityScopedBookmark result;
    result.m_bookmarkData = data;
    result.m_url = URL(data);
    return result;
}

SecurityScopedBookmark::SecurityScopedBookmark(const SecurityScopedBookmark &other)
    : m_url(other.m_url), m_bookmarkData(other.m_bookmarkData), m_fromPowerBox(other.m_fromPowerBox)
{
}

SecurityScopedBookmark &SecurityScopedBookmark::operator=(const SecurityScopedBookmark &other)
{
    m_url = other.m_url;
    m_bookmarkData = other.m_bookmarkData;
    m_fromPowerBox = other.m_fromPowerBox;
    m_accessing = false;
    return *this;
}

bool SecurityScopedBookmark::startAccessing()
{
    m_accessing = true;
    return true;
}

void SecurityScopedBookmark::stopAccessing()
{
    m_accessing = false;
}

bool SecurityScopedBookmark::isFileMoved() const
{
    if (m_bookmarkData.isEmpty())
        return true;
    const QUrl resolved = URL(m_bookmarkData);
    return resolved.isEmpty() || resolved.toLocalFile() != m_url.toLocalFile();
}
