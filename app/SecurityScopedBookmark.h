#pragma once

#include <QByteArray>
#include <QUrl>

// Bookmark data of a chosen file. This platform has no security scopes: the data records the file's
// path and its identity (device and inode), and resolves only while that file is still at the path.
QByteArray bookmark(const QUrl &url);
QByteArray bookmark_readOnly(const QUrl &url);
// The URL of bookmark data; an empty URL when it does not resolve (file gone, replaced, or bad data).
QUrl URLWithOption(const QByteArray &bookmarkData, int options);
QUrl URL(const QByteArray &bookmarkData);
QUrl SecurityScopedURL(const QByteArray &bookmarkData);

class SecurityScopedBookmark
{
public:
    // From a URL the user picked (an empty URL gives an invalid object).
    explicit SecurityScopedBookmark(const QUrl &powerBoxURL, bool readOnly = false);
    // From stored data; invalid when the data does not resolve.
    static SecurityScopedBookmark fromBookmarkData(const QByteArray &data);

    bool isValid() const { return m_url.isValid() && !m_url.isEmpty(); }
    QUrl url() const { return m_url; }
    QByteArray bookmarkData() const { return m_bookmarkData; }
    bool fromPowerBox() const { return m_fromPowerBox; }

    bool startAccessing();
    void stopAccessing();
    bool isAccessing() const { return m_accessing; }
    bool isFileMoved() const;

    // A copy keeps URL, data and origin; it is not accessing.
    SecurityScopedBookmark(const SecurityScopedBookmark &other);
    SecurityScopedBookmark &operator=(const SecurityScopedBookmark &other);

private:
    SecurityScopedBookmark() = default;
    QUrl m_url;
    QByteArray m_bookmarkData;
    bool m_fromPowerBox = false;
    bool m_accessing = false;
};
