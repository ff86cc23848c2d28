#pragma once

// The HTTP exchanges the host carries for the sync library, over libcurl: one easy handle per
// request, run to its end on the calling thread. A plain request hands status and answer text back
// to the library; a download writes the body beside its target and renames it over the target when
// complete; a multipart upload streams its files without holding them. Any failure hands 406 back and
// leaves the body alone.

#include "cloud/sync/korvanesync.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

typedef void CURL;

class QCXRequest
{
public:
    // The record's URL and method; a POST also carries the record's content type and body.
    explicit QCXRequest(struct_qcx_url_param *param);
    virtual ~QCXRequest();
    QCXRequest(const QCXRequest &) = delete;
    QCXRequest &operator=(const QCXRequest &) = delete;

    struct_qcx_url_param *urlParam() const { return m_urlParam; }
    bool fetchEnd() const { return m_fetchEnd; }
    // Runs the exchange to its end and hands the outcome to the record's response.
    void start();
    // The body bytes handed to the connection (for an upload: what its Content-Length must equal).
    uint64_t bytesSent() const { return m_bytesSent; }

    // Every request gives up after this long without progress.
    static constexpr long kTimeoutSeconds = 20;

    // What one call may take besides: the bytes of its answer (kept in memory for a plain request,
    // written to the file for a download) and its whole time, so that a service that floods or
    // trickles cannot hold memory or the sync queue without end. Tests narrow them.
    struct Limits
    {
        uint64_t maxAnswerBytes = uint64_t(64) << 20;
        uint64_t maxDownloadBytes = uint64_t(2) << 30;
        long totalMilliseconds = 120 * 1000;          // a plain request
        long transferTotalMilliseconds = 3600 * 1000; // a download or an upload of files
    };
    static Limits limits();
    static void setLimits(const Limits &limits);
    // Why the last run failed before the service's answer was complete, "" when it did not.
    const std::string &errorText() const { return m_errorText; }

protected:
    // Sets what the kind of request adds to the handle; false refuses it before anything is sent.
    virtual bool prepare(CURL *curl, std::vector<std::string> &headers);
    // The answer's bytes as they come.
    virtual bool received(const char *bytes, size_t length);
    // After a transfer that ended without a connection failure: hands the outcome to the library.
    virtual void finished(long status);
    void countSent(size_t length) { m_bytesSent += length; }
    // The status of the answer being received, 0 before its head.
    long responseStatus() const;
    // A download or an upload carries files: it has the larger limits.
    virtual bool carriesFiles() const { return false; }

private:
    void fail();
    static size_t WriteData(char *bytes, size_t size, size_t count, void *request);

    struct_qcx_url_param *m_urlParam;
    std::string m_url, m_method;
    std::string m_data;
    std::string m_errorText;
    uint64_t m_received = 0, m_maxReceived = 0;
    bool m_fetchEnd = false;
    uint64_t m_bytesSent = 0;
    CURL *m_curl = nullptr;
};

class QCXDownloadRequest : public QCXRequest
{
public:
    QCXDownloadRequest(struct_qcx_url_param *param, const QString &saveToPath);
    ~QCXDownloadRequest() override;
    const QString &saveToURL() const { return m_saveTo; }

protected:
    bool carriesFiles() const override { return true; }
    bool prepare(CURL *curl, std::vector<std::string> &headers) override;
    bool received(const char *bytes, size_t length) override;
    void finished(long status) override;

private:
    void openPartial();

    QString m_saveTo, m_partial; // the body goes to the partial file beside the target first
    std::FILE *m_fileHandle = nullptr;
    bool m_opened = false, m_writeFailed = false;
};

class QCXMultipartFormDataPostRequest : public QCXRequest
{
public:
    explicit QCXMultipartFormDataPostRequest(struct_qcx_url_param *param);
    ~QCXMultipartFormDataPostRequest() override;

    const std::vector<std::string> &filePathArray() const { return m_filePathArray; }
    // The declared Content-Length.
    uint64_t contentLength() const { return m_length; }

protected:
    bool carriesFiles() const override { return true; }
    bool prepare(CURL *curl, std::vector<std::string> &headers) override;

private:
    static size_t ReadBody(char *buffer, size_t size, size_t count, void *request);
    size_t produce(char *buffer, size_t room);
    bool refill();

    std::vector<std::string> m_filePathArray;
    std::vector<std::string> m_filePartPrefixArray;
    std::vector<uint64_t> m_fileSizes;
    std::string m_bodySuffixData;
    std::string m_boundary;
    uint64_t m_length = 0;
    bool m_refused = false;
    // Where the body stands: a part (header, file, next header, ..., suffix) and the bytes of it
    // not yet handed out.
    size_t m_part = 0;
    int m_numOfFilePartSent = 0;
    std::FILE *m_uploadStream = nullptr;
    uint64_t m_fileLeft = 0;
    std::vector<char> m_bufferOnHeap;
    const char *m_buffer = nullptr;
    size_t m_bufferOffset = 0, m_bufferLimit = 0;
};

// The cookie store all requests share (a libcurl share handle); the first call sets libcurl up, so
// every handle is made after it.
void *QCXSharedCookieStore();

// True when a header value or multipart name holds nothing that could end or split a header: no
// double quote, CR, LF or NUL.
bool QCXIsSafeHeaderText(const std::string &text);
