#include "cloud/QCXRequest.h"

#include "app/CloudServiceAddress.h"
#include "platform/CurlLibrary.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>

namespace {

constexpr size_t kUploadBlock = size_t(1) << 20;

std::string TextOf(const struct_qcx_string *handle)
{
    return std::string(qcx_string_get(handle), qcx_string_length(handle));
}

// The one cookie store of every request, with the locks libcurl asks for.
struct CookieStore
{
    CURLSH *share = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
    CookieStore()
    {
        // Every handle is made after this store, whose construction runs once whichever thread comes
        // first; without libcurl there is no store and no request.
        const CurlFunctions *curl = Curl();
        if (!curl)
            return;
        share = curl->share_init();
        curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl->share_setopt(share, CURLSHOPT_LOCKFUNC, Lock);
        curl->share_setopt(share, CURLSHOPT_UNLOCKFUNC, Unlock);
        curl->share_setopt(share, CURLSHOPT_USERDATA, this);
    }
    static void Lock(CURL *, curl_lock_data data, curl_lock_access, void *store)
    {
        static_cast<CookieStore *>(store)->locks[data].lock();
    }
    static void Unlock(CURL *, curl_lock_data data, void *store)
    {
        static_cast<CookieStore *>(store)->locks[data].unlock();
    }
};

bool IsValidUtf8(const std::string &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

bool IsSuccess(long status)
{
    return status >= 200 && status < 300;
}

std::mutex g_limitsLock;
QCXRequest::Limits g_limits;

std::string DurationText(long milliseconds)
{
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s"
                                    : std::to_string(milliseconds) + " ms";
}

// The URL without its query, for a message.
std::string Shown(const std::string &url)
{
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

void *QCXSharedCookieStore()
{
    static CookieStore store;
    return store.share;
}

bool QCXIsSafeHeaderText(const std::string &text)
{
    return text.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos;
}

QCXRequest::QCXRequest(struct_qcx_url_param *param)
    : m_urlParam(param), m_url(TextOf(param->url)), m_method(TextOf(param->method))
{
    if (m_method.empty())
        m_method = "GET";
}

QCXRequest::~QCXRequest() = default;

bool QCXRequest::prepare(CURL *curl, std::vector<std::string> &headers)
{
    if (m_method == "GET")
        return Curl()->easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    if (m_method != "POST") {
        const bool token =
            std::all_of(m_method.begin(), m_method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        return token && Curl()->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_method.c_str()) == CURLE_OK;
    }
    const std::string contentType = TextOf(m_urlParam->content_type);
    if (!QCXIsSafeHeaderText(contentType))
        return false;
    if (!contentType.empty())
        headers.push_back("Content-Type: " + contentType);
    const std::string body = TextOf(m_urlParam->body);
    countSent(body.size());
    return Curl()->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())) == CURLE_OK &&
           Curl()->easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
}

QCXRequest::Limits QCXRequest::limits()
{
    std::lock_guard lock(g_limitsLock);
    return g_limits;
}

void QCXRequest::setLimits(const Limits &limits)
{
    std::lock_guard lock(g_limitsLock);
    g_limits = limits;
}

size_t QCXRequest::WriteData(char *bytes, size_t size, size_t count, void *request)
{
    auto *self = static_cast<QCXRequest *>(request);
    const size_t length = size * count;
    // Stopped here, before the bytes are kept: returning less than given aborts the transfer.
    if (length > self->m_maxReceived - self->m_received) {
        self->m_errorText = "the answer of " + Shown(self->m_url) + " passed " +
                            std::to_string(self->m_maxReceived) + " bytes; the call was stopped";
        return 0;
    }
    self->m_received += length;
    return self->received(bytes, length) ? length : 0;
}

bool QCXRequest::received(const char *bytes, size_t length)
{
    m_data.append(bytes, length);
    return true;
}

void QCXRequest::finished(long status)
{
    qcx_set_url_response_http_status_code(m_urlParam->response, int32_t(status));
    qcx_set_url_response_body(m_urlParam->response, IsValidUtf8(m_data) ? m_data.c_str() : nullptr);
}

void QCXRequest::fail()
{
    qcx_set_url_response_http_status_code(m_urlParam->response, 406);
}

void QCXRequest::start()
{
    void *cookies = QCXSharedCookieStore();
    if (!cookies) {
        m_errorText = CurlLibrary::Shared().error();
        SystemLog(QStringLiteral("Cloud service: %1").arg(QString::fromStdString(m_errorText)));
        fail();
        m_fetchEnd = true;
        return;
    }
    CURL *curl = Curl()->easy_init();
    std::vector<std::string> headers{"Expect:"};
    bool ready =
        curl && IsAcceptableCloudServiceAddress(QString::fromStdString(m_url)) && prepare(curl, headers);
    curl_slist *list = nullptr;
    for (const std::string &header : headers)
        list = Curl()->slist_append(list, header.c_str());
    const Limits bounds = limits();
    const long totalMilliseconds =
        carriesFiles() ? bounds.transferTotalMilliseconds : bounds.totalMilliseconds;
    m_maxReceived = carriesFiles() ? bounds.maxDownloadBytes : bounds.maxAnswerBytes;
    m_received = 0;
    m_errorText.clear();
    if (ready) {
        Curl()->easy_setopt(curl, CURLOPT_URL, m_url.c_str());
        Curl()->easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMilliseconds);
        Curl()->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl()->easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        Curl()->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        Curl()->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
        Curl()->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl()->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
        Curl()->easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteData);
        Curl()->easy_setopt(curl, CURLOPT_WRITEDATA, this);
        Curl()->easy_setopt(curl, CURLOPT_SHARE, cookies);
        Curl()->easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        m_curl = curl;
        const CURLcode code = Curl()->easy_perform(curl);
        m_curl = nullptr;
        ready = code == CURLE_OK;
        curl_off_t elapsed = 0;
        Curl()->easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &elapsed);
        // libcurl ends both limits with one code: the whole time is what ran out when the call lasted
        // about that long (the clock it keeps may stop a little short of it).
        if (code == CURLE_OPERATION_TIMEDOUT && elapsed / 1000 + 1000 >= totalMilliseconds)
            m_errorText = Shown(m_url) + " did not answer within " + DurationText(totalMilliseconds) +
                          "; the call was stopped";
        else if (!ready && m_errorText.empty())
            m_errorText = Shown(m_url) + ": " + Curl()->easy_strerror(code);
    }
    long status = 0;
    if (ready)
        Curl()->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    Curl()->slist_free_all(list);
    Curl()->easy_cleanup(curl);
    if (ready && status > 0) {
        finished(status);
    } else {
        if (!m_errorText.empty())
            SystemLog(QStringLiteral("Cloud service: %1").arg(QString::fromStdString(m_errorText)));
        fail();
    }
    m_fetchEnd = true;
}

long QCXRequest::responseStatus() const
{
    long status = 0;
    if (m_curl)
        Curl()->easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// ---- downloads ----

QCXDownloadRequest::QCXDownloadRequest(struct_qcx_url_param *param, const QString &saveToPath)
    : QCXRequest(param), m_saveTo(saveToPath),
      m_partial(saveToPath + ".partial-" + QUuid::createUuid().toString(QUuid::Id128).left(12))
{
}

QCXDownloadRequest::~QCXDownloadRequest()
{
    if (m_fileHandle)
        std::fclose(m_fileHandle);
    if (m_opened)
        QFile::remove(m_partial);
}

bool QCXDownloadRequest::prepare(CURL *curl, std::vector<std::string> &)
{
    return Curl()->easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
}

void QCXDownloadRequest::openPartial()
{
    if (m_opened)
        return;
    m_opened = true;
    QDir().mkpath(QFileInfo(m_saveTo).absolutePath());
    m_fileHandle = std::fopen(QFile::encodeName(m_partial).constData(), "wb");
}

bool QCXDownloadRequest::received(const char *bytes, size_t length)
{
    // Only a successful answer's body becomes the file; an error page never replaces it.
    if (!IsSuccess(responseStatus()))
        return true;
    openPartial();
    if (m_fileHandle && std::fwrite(bytes, 1, length, m_fileHandle) != length) {
        std::fclose(m_fileHandle);
        m_fileHandle = nullptr;
        m_writeFailed = true;
    }
    return true;
}

void QCXDownloadRequest::finished(long status)
{
    qcx_set_url_response_http_status_code(urlParam()->response, int32_t(status));
    if (!IsSuccess(status))
        return;
    openPartial();
    const bool closed = m_fileHandle && std::fclose(m_fileHandle) == 0;
    m_fileHandle = nullptr;
    if (closed && !m_writeFailed &&
        std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_saveTo).constData()) == 0)
        m_opened = false; // nothing left to clean up
}

// ---- multipart uploads ----

QCXMultipartFormDataPostRequest::QCXMultipartFormDataPostRequest(struct_qcx_url_param *param)
    : QCXRequest(param)
{
    const std::string crlf = "\r\n";
    m_boundary = "Boundary-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    for (int32_t i = 0; i < param->post_file_count; ++i) {
        const struct_qcx_post_file_param *file = qcx_url_param_arr_post_file_params_get(param, i);
        const std::string name = file ? TextOf(file->field_name) : std::string();
        const std::string path = file ? TextOf(file->file_path) : std::string();
        m_filePathArray.push_back(path);
        const std::string fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        if (!QCXIsSafeHeaderText(name) || !QCXIsSafeHeaderText(fileName))
            m_refused = true;
        char *quoted = qcx_create_text_as_quoted_printable(
            "UTF-8", reinterpret_cast<const unsigned char *>(fileName.data()), fileName.size());
        m_filePartPrefixArray.push_back(crlf + "--" + m_boundary + crlf +
                                        "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
                                        (quoted ? quoted : "") + "\"" + crlf +
                                        "Content-Type: application/octet-stream" + crlf + crlf);
        qcx_create_text_as_quoted_printable_free(quoted);
        struct stat info
        {
        };
        m_fileSizes.push_back(
            ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0);
    }
    m_bodySuffixData = crlf;
    for (int32_t i = 0; i < param->post_param_count; ++i) {
        const struct_qcx_http_param *field = qcx_url_param_arr_post_params_get(param, i);
        if (!field || !qcx_string_valid(field->name) || !qcx_string_valid(field->value) ||
            qcx_string_length(field->name) == 0)
            continue;
        const std::string name = TextOf(field->name);
        if (!QCXIsSafeHeaderText(name))
            m_refused = true;
        m_bodySuffixData += "--" + m_boundary + crlf + "Content-Disposition: form-data; name=\"" + name +
                            "\"" + crlf + crlf + TextOf(field->value) + crlf;
    }
    m_bodySuffixData += "--" + m_boundary + "--" + crlf + crlf;
    for (const std::string &prefix : m_filePartPrefixArray)
        m_length += prefix.size();
    for (uint64_t size : m_fileSizes)
        m_length += size;
    m_length += m_bodySuffixData.size();
}

QCXMultipartFormDataPostRequest::~QCXMultipartFormDataPostRequest()
{
    if (m_uploadStream)
        std::fclose(m_uploadStream);
}

bool QCXMultipartFormDataPostRequest::prepare(CURL *curl, std::vector<std::string> &headers)
{
    if (m_refused)
        return false;
    headers.push_back("Content-Type: multipart/form-data; boundary=\"" + m_boundary + "\"");
    return Curl()->easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK &&
           Curl()->easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody) == CURLE_OK &&
           Curl()->easy_setopt(curl, CURLOPT_READDATA, this) == CURLE_OK &&
           Curl()->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_length)) == CURLE_OK;
}

size_t QCXMultipartFormDataPostRequest::ReadBody(char *buffer, size_t size, size_t count, void *request)
{
    return static_cast<QCXMultipartFormDataPostRequest *>(request)->produce(buffer, size * count);
}

size_t QCXMultipartFormDataPostRequest::produce(char *buffer, size_t room)
{
    size_t given = 0;
    while (given < room) {
        if (m_bufferOffset == m_bufferLimit) {
            if (!refill())
                return CURL_READFUNC_ABORT;
            if (m_bufferLimit == 0)
                break; // the body is complete
        }
        const size_t n = std::min(room - given, m_bufferLimit - m_bufferOffset);
        std::copy_n(m_buffer + m_bufferOffset, n, buffer + given);
        m_bufferOffset += n;
        given += n;
    }
    countSent(given);
    return given;
}

// The next block of the body: a header text, up to a block of a file, the closing text, or nothing
// once the body is complete. False when a file gives fewer bytes than its counted size.
bool QCXMultipartFormDataPostRequest::refill()
{
    const size_t files = m_filePathArray.size();
    const auto isFile = [](size_t part) { return part % 2 == 1; };
    m_bufferOffset = 0;
    for (;;) {
        if (m_part > 0 && m_part <= 2 * files && isFile(m_part - 1) && m_fileLeft > 0) {
            m_bufferOnHeap.resize(kUploadBlock);
            const size_t n = m_uploadStream ? std::fread(m_bufferOnHeap.data(), 1,
                                                         size_t(std::min<uint64_t>(kUploadBlock, m_fileLeft)),
                                                         m_uploadStream)
                                            : 0;
            if (n == 0)
                return false;
            m_fileLeft -= n;
            m_buffer = m_bufferOnHeap.data();
            m_bufferLimit = n;
            return true;
        }
        if (m_part > 0 && m_part <= 2 * files && isFile(m_part - 1)) {
            if (m_uploadStream)
                std::fclose(m_uploadStream);
            m_uploadStream = nullptr;
            ++m_numOfFilePartSent;
        }
        const size_t next = m_part++;
        if (next > 2 * files) {
            m_buffer = nullptr;
            m_bufferLimit = 0;
            return true;
        }
        if (next == 2 * files) {
            m_buffer = m_bodySuffixData.data();
            m_bufferLimit = m_bodySuffixData.size();
            return true;
        }
        if (!isFile(next)) {
            const std::string &prefix = m_filePartPrefixArray[next / 2];
            m_buffer = prefix.data();
            m_bufferLimit = prefix.size();
            return true;
        }
        m_fileLeft = m_fileSizes[next / 2];
        if (m_fileLeft > 0 && !(m_uploadStream = std::fopen(m_filePathArray[next / 2].c_str(), "rb")))
            return false;
    }
}
