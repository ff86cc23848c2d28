#pragma once

// Downloads of import sources given as http, https or ftp addresses: each into a folder of the job's
// own under the temporary folder, replacing its entry in the job's source list by a bookmark of the
// file. The transfers run on the calling thread's loop (libcurl's multi interface); the first failure
// cancels the others.

#include "transfer/TAdmImportProfile.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

// The address a source text names ("http://", "https://" or "ftp://", any letter case, followed by
// something); none for any other text.
std::optional<QUrl> getURL(const QString &text);
// The name a download is saved under: the last path component without leading dots (else
// "download"), and "x.csv.txt" saved as "x.csv".
QString ImportDownloadFileName(const QString &suggested);
// The name the server suggests in a Content-Disposition header; empty when there is none.
QString SuggestedFileNameFromHeader(const QByteArray &contentDisposition);

class DownloadManager;

class DownloadObject
{
public:
    DownloadObject(const QUrl &url, qsizetype pathIndex, DownloadManager *delegate);
    ~DownloadObject();
    DownloadObject(const DownloadObject &) = delete;
    DownloadObject &operator=(const DownloadObject &) = delete;

    // Adds the transfer to the manager's loop; false when it cannot be made.
    bool download();
    void cancel();
    void *handle() const { return m_download; }
    const QUrl &url() const { return m_url; }

    // The transfer ended: the file is put in place and the manager told.
    void finished(int curlCode);

private:
    static size_t writeData(char *data, size_t size, size_t count, void *self);
    static size_t headerData(char *data, size_t size, size_t count, void *self);
    QString shownAddress() const;

    QUrl m_url;
    qsizetype m_pathindex;
    void *m_download = nullptr;
    QString m_filepath;
    DownloadManager *m_delegate;
    std::unique_ptr<class QFile> m_part;
    QByteArray m_contentDisposition;
    std::vector<char> m_errorBuffer;
};

class DownloadManager
{
public:
    explicit DownloadManager(QList<ImportSourceEntry> *paths);
    ~DownloadManager();
    DownloadManager(const DownloadManager &) = delete;
    DownloadManager &operator=(const DownloadManager &) = delete;

    void addURL(const QUrl &url, qsizetype pathIndex);
    bool download();
    QString getFailMessage() const { return m_fail ? m_failMsg : QString(); }
    // The job's own folder under the temporary folder, made on first use; empty when none can be made.
    QString downloadToDirectory();
    // Seconds without progress after which a transfer fails (30 unless a test shortens it).
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    int timeoutSeconds() const { return m_timeoutSeconds; }
    void *multiHandle() const { return m_multi; }

    void downloadObjectDidFinish(DownloadObject *object, const QString &filePath, qsizetype index);
    void downloadObjectDidFail(DownloadObject *object, const QString &message);
    void downloadObjectDidCancel(DownloadObject *object);

private:
    void drop(DownloadObject *object);

    QList<ImportSourceEntry> *m_paths;
    std::vector<std::unique_ptr<DownloadObject>> m_downloadObjects;
    std::vector<std::unique_ptr<DownloadObject>> m_ended;
    bool m_fail = false;
    QString m_failMsg;
    QString m_directory;
    int m_timeoutSeconds = 30;
    void *m_multi = nullptr;
};
