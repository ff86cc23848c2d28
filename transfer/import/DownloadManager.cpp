/*
 * Fetches web and FTP import sources to local files and swaps the matching source entries for
 * bookmarks of those files. Callers add addresses with an index into the source list, then call
 * download(), which starts the transfers and loops on the calling thread until they have ended or
 * one has failed. libcurl passes headers and data to the object's static callbacks, and the loop
 * passes the result to finished(), which names the file and reports to the manager. Objects reach
 * the manager through a plain pointer, so it must outlive them.
 */
#include "transfer/import/DownloadManager.h"

#include "platform/CurlLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Scheme
{
    const char *prefix;
    qsizetype minimumLength; // the text must be longer than this
};
constexpr Scheme kSchemes[] = {{"http://", 7}, {"https://", 8}, {"ftp://", 6}};

} // namespace

std::optional<QUrl> getURL(const QString &text)
{
    for (const Scheme &scheme : kSchemes)
        if (text.startsWith(QLatin1String(scheme.prefix), Qt::CaseInsensitive) &&
            text.size() > scheme.minimumLength) {
            // Tolerant: spaces and other stray characters are encoded, an escape typed as "%20" is kept.
            const QUrl url(text, QUrl::TolerantMode);
            if (url.isValid())
                return url;
        }
    return std::nullopt;
}

QString ImportDownloadFileName(const QString &suggested)
{
    // Both kinds of slash separate, so "a\b/c.csv" gives "c.csv", and a text ending in a slash
    // gives an empty name that becomes "download" below.
    QString name = suggested.section(QRegularExpression("[/\\\\]"), -1);
    // Null characters go first, so that a dot standing behind one is still found as a leading dot.
    name.remove(QChar(0));
    while (name.startsWith('.'))
        name.remove(0, 1);
    if (name.isEmpty())
        return QStringLiteral("download");
    const QFileInfo info(name);
    // Only a name with a second suffix inside loses its ".txt": "x.csv.txt" has the base "x.csv"
    // with suffix "csv" and is cut by 4 characters, while "notes.txt" has the base "notes" without
    // a suffix and stays.
    if (info.suffix().compare("txt", Qt::CaseInsensitive) == 0 &&
        !QFileInfo(info.completeBaseName()).suffix().isEmpty())
        name.chop(4);
    return name;
}

QString SuggestedFileNameFromHeader(const QByteArray &header)
{
    static const QRegularExpression extended(R"re(filename\*\s*=\s*[^']*'[^']*'([^;\s]+))re",
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(R"re(filename\s*=\s*(?:"([^"]*)"|([^;\s]+)))re",
                                          QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(header);
    // The extended form wins when both are sent. For filename*=UTF-8''a%20b.csv the part after the
    // second quote is captured and decoded to "a b.csv". The plain pattern cannot match this form,
    // as the star stands before the equals sign.
    if (const auto match = extended.match(text); match.hasMatch())
        return QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    if (const auto match = plain.match(text); match.hasMatch())
        return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return QString();
}

DownloadObject::DownloadObject(const QUrl &url, qsizetype pathIndex, DownloadManager *delegate)
    : m_url(url), m_pathindex(pathIndex), m_delegate(delegate), m_errorBuffer(CURL_ERROR_SIZE + 1, '\0')
{
}

// Cleans up after any ending. The handle must leave the multi handle before it is freed, so the
// manager's multi handle has to exist still. A part file is deleted here unless finished() has
// moved it into place and cleared m_part.
DownloadObject::~DownloadObject()
{
    if (m_download) {
        Curl()->multi_remove_handle(m_delegate->multiHandle(), m_download);
        Curl()->easy_cleanup(m_download);
    }
    if (m_part) {
        m_part->close();
        m_part->remove();
    }
}

// Creates the part file when the first data arrives. Returning fewer bytes than were given makes
// libcurl abort the transfer with a write error, which is how a missing folder, a failed open or a
// failed write reaches finished().
size_t DownloadObject::writeData(char *data, size_t size, size_t count, void *self)
{
    auto *object = static_cast<DownloadObject *>(self);
    if (!object->m_part) {
        const QString directory = object->m_delegate->downloadToDirectory();
        if (directory.isEmpty())
            return 0;
        // The object's own address makes the name unique among the objects alive at the same time,
        // which share this folder.
        object->m_part = std::make_unique<QFile>(
            QStringLiteral("%1/.part-%2").arg(directory).arg(reinterpret_cast<quintptr>(object)));
        if (!object->m_part->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
    }
    return static_cast<size_t>(object->m_part->write(data, static_cast<qint64>(size * count)));
}

// Called with one header line at a time, not null-terminated, hence the explicit length. With
// redirects the headers of several responses pass here, and the last Content-Disposition seen is
// kept.
size_t DownloadObject::headerData(char *data, size_t size, size_t count, void *self)
{
    auto *object = static_cast<DownloadObject *>(self);
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    if (line.toLower().startsWith("content-disposition:"))
        object->m_contentDisposition = line.mid(20).trimmed();
    return size * count;
}

bool DownloadObject::download()
{
    const CurlFunctions &curl = *Curl(); // the manager has a multi handle, so the library is open
    CURL *easy = curl.easy_init();
    if (!easy) {
        // The manager moves this object to its ended list but does not free it yet, so returning
        // through it is still valid.
        m_delegate->downloadObjectDidFail(this, QStringLiteral("Download cannot be initiated!"));
        return false;
    }
    m_download = easy;
    const QByteArray address = m_url.toEncoded();
    // libcurl reads numeric options as long from a variable argument list, so the int is widened
    // here and the constants carry an L.
    const long timeout = m_delegate->timeoutSeconds();
    curl.easy_setopt(easy, CURLOPT_URL, address.constData());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // An HTTP status of 400 or above ends as an error; otherwise the server's error page would be
    // saved as the import file.
    curl.easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    // A transfer that makes no progress for the time-out fails, as a request time-out does.
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    // libcurl keeps this pointer and not a copy, so the buffer has to live as long as the handle.
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadObject::writeData);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &DownloadObject::headerData);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // The loop in DownloadManager::download() gets the object back from the handle through this
    // pointer.
    curl.easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (curl.multi_add_handle(m_delegate->multiHandle(), easy) != CURLM_OK) {
        m_delegate->downloadObjectDidFail(this, QStringLiteral("Download cannot be initiated!"));
        return false;
    }
    return true;
}

QString DownloadObject::shownAddress() const
{
    // Shown and logged: never the password of the address.
    return m_url.toString(QUrl::RemovePassword);
}

void DownloadObject::cancel()
{
    m_delegate->downloadObjectDidCancel(this);
}

void DownloadObject::finished(int code)
{
    if (code != CURLE_OK) {
        // The buffer starts with a zero byte, so a first byte still zero means that libcurl wrote
        // no details and the general text of the code is used.
        const QString description =
            m_errorBuffer[0] ? QString::fromUtf8(m_errorBuffer.data())
                             : QString::fromUtf8(Curl()->easy_strerror(static_cast<CURLcode>(code)));
        m_delegate->downloadObjectDidFail(
            this, QStringLiteral("Download failed! Error - %1 %2").arg(description, shownAddress()));
        return;
    }
    QString suggested = SuggestedFileNameFromHeader(m_contentDisposition);
    if (suggested.isEmpty())
        suggested = m_url.fileName();
    const QString directory = m_delegate->downloadToDirectory();
    if (directory.isEmpty()) {
        m_delegate->downloadObjectDidFail(this,
                                          QStringLiteral("Download failed! Error - %1 %2")
                                              .arg(QStringLiteral("no temporary folder"), shownAddress()));
        return;
    }
    if (!m_part) { // an empty file
        m_part = std::make_unique<QFile>(
            QStringLiteral("%1/.part-%2").arg(directory).arg(reinterpret_cast<quintptr>(this)));
        m_part->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // Closing writes out buffered data before the file is moved.
    m_part->close();
    // Each source in a folder of its own: two addresses ending in one file name are two files.
    const QString folder = QStringLiteral("%1/%2").arg(directory).arg(m_pathindex);
    // The name is cut to its last component after decoding, so a slash that was percent-encoded in
    // the header is handled too.
    m_filepath = folder + "/" + ImportDownloadFileName(suggested);
    // QFile::rename() does not replace an existing file, so one of the same name is removed first.
    QFile::remove(m_filepath);
    if (!QDir().mkpath(folder) || !m_part->rename(m_filepath)) {
        m_delegate->downloadObjectDidFail(
            this,
            QStringLiteral("Download failed! Error - %1 %2").arg(m_part->errorString(), shownAddress()));
        return;
    }
    // Without this the destructor would delete the finished file, since the QFile now carries its
    // new name.
    m_part.reset();
    m_delegate->downloadObjectDidFinish(this, m_filepath, m_pathindex);
}

DownloadManager::DownloadManager(QList<ImportSourceEntry> *paths) : m_paths(paths)
{
    if (const CurlFunctions *curl = Curl())
        m_multi = curl->multi_init();
}

DownloadManager::~DownloadManager()
{
    // The objects go before the multi handle because their destructors take their transfers out of
    // it.
    m_downloadObjects.clear();
    m_ended.clear();
    if (m_multi)
        Curl()->multi_cleanup(m_multi);
}

QString DownloadManager::downloadToDirectory()
{
    // mkdtemp() replaces the X characters in the pattern with a unique ending. On failure
    // m_directory stays empty, and the next call tries again.
    if (m_directory.isEmpty()) {
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + "/korvane-import-XXXXXX");
        if (mkdtemp(pattern.data()))
            m_directory = QFile::decodeName(pattern);
    }
    return m_directory;
}

// The index serves twice: entry 2 is saved in the subfolder "2", and the bookmark later goes to
// slot 2 of the source list.
void DownloadManager::addURL(const QUrl &url, qsizetype pathIndex)
{
    m_downloadObjects.push_back(std::make_unique<DownloadObject>(url, pathIndex, this));
}

void DownloadManager::drop(DownloadObject *object)
{
    for (auto it = m_downloadObjects.begin(); it != m_downloadObjects.end(); ++it)
        if (it->get() == object) {
            // Freed after the loop's turn: the object may still be on the stack.
            m_ended.push_back(std::move(*it));
            m_downloadObjects.erase(it);
            return;
        }
}

bool DownloadManager::download()
{
    if (m_downloadObjects.empty())
        return true;
    if (!m_multi) {
        m_fail = true;
        m_failMsg = Curl() ? QStringLiteral("Download cannot be initiated!")
                           : QStringLiteral("Download cannot be initiated! Error - %1")
                                 .arg(QString::fromStdString(CurlLibrary::Shared().error()));
        return false;
    }
    m_fail = false;
    // A start that fails drops its object from m_downloadObjects, so the loop runs over a copy of
    // the pointers. After a failure the rest are not started.
    std::vector<DownloadObject *> starting;
    for (const auto &object : m_downloadObjects)
        starting.push_back(object.get());
    for (DownloadObject *object : starting)
        if (!m_fail)
            object->download();
    while (!m_downloadObjects.empty()) {
        if (m_fail) {
            // Cancelling also changes the list, hence another copy. Objects that were never
            // started are dropped the same way.
            std::vector<DownloadObject *> running;
            for (const auto &object : m_downloadObjects)
                running.push_back(object.get());
            for (DownloadObject *object : running)
                object->cancel();
            break;
        }
        int active = 0;
        Curl()->multi_perform(m_multi, &active);
        int queued = 0;
        while (CURLMsg *message = Curl()->multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            DownloadObject *object = nullptr;
            Curl()->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char **>(&object));
            if (object)
                object->finished(message->data.result);
        }
        // No object's method is running at this point, so the ended ones can be freed along with
        // their handles.
        m_ended.clear();
        // Goes back to the loop condition without waiting: an empty list ends the loop, a failure
        // leads to the cancelling branch.
        if (m_downloadObjects.empty() || m_fail)
            continue;
        // Waits at most 50 ms for network activity, then lets the application handle its events,
        // so that it stays responsive during a long download.
        Curl()->multi_poll(m_multi, nullptr, 0, 50, nullptr);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_ended.clear();
    return !m_fail;
}

void DownloadManager::downloadObjectDidFinish(DownloadObject *object, const QString &filePath,
                                              qsizetype index)
{
    // An index outside the list leaves the list unchanged, though the download still counts as
    // finished.
    if (index >= 0 && index < m_paths->size())
        (*m_paths)[index] = SecurityScopedBookmark(QUrl::fromLocalFile(filePath));
    drop(object);
}

void DownloadManager::downloadObjectDidFail(DownloadObject *object, const QString &message)
{
    m_failMsg = message;
    drop(object);
    // Only sets the flag; the loop in download() cancels the other transfers when it sees it.
    m_fail = true;
}

void DownloadManager::downloadObjectDidCancel(DownloadObject *object)
{
    drop(object);
}
