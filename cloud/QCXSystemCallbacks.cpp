/*
 * Gives the sync library its operating-system services as plain C functions gathered in one table.
 * Locks and semaphores travel as opaque pointers: a map owns the locks, while a semaphore belongs
 * to whoever holds its handle. Creating a lock and freeing either kind goes through the
 * bookkeeping queue, but waiting and releasing use the pointer directly, so a blocked thread does
 * not hold that queue. Texts go back through the string handle the caller passes in.
 */
#include "cloud/QCXSystemCallbacks.h"

#include "app/ApplicationFolders.h"
#include "app/FileFunctions.h"
#include "cloud/QCXCenterShared.h"
#include "platform/Localized.h"

#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <semaphore>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using LibrarySemaphore = std::counting_semaphore<>;

// Keeps every library lock alive from its create call to its free call; changed only on the
// bookkeeping queue.
std::map<void *, std::unique_ptr<std::recursive_mutex>> &LibraryLocks()
{
    static std::map<void *, std::unique_ptr<std::recursive_mutex>> locks;
    return locks;
}

// The digest's 16 bytes as 32 lowercase hexadecimal digits.
std::string HexDigest(const unsigned char *digest, unsigned length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        text.push_back(digits[digest[i] >> 4]);
        text.push_back(digits[digest[i] & 0xf]);
    }
    return text;
}

// One MD5 run: add takes the bytes in as many pieces as needed, and finish closes the run, so it
// is called once and last. The object owns its OpenSSL context and cannot be copied, since two
// owners would free it twice.
struct DigestContext
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    DigestContext() { EVP_DigestInit_ex(context, EVP_md5(), nullptr); }
    ~DigestContext() { EVP_MD_CTX_free(context); }
    DigestContext(const DigestContext &) = delete;
    DigestContext &operator=(const DigestContext &) = delete;
    void add(const void *bytes, size_t length) { EVP_DigestUpdate(context, bytes, length); }
    std::string finish()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        return HexDigest(digest, length);
    }
};

// Files are digested in blocks of this size: large enough for the disk, small beside any file.
constexpr size_t kDigestBlock = size_t(1) << 20;

// The whole-file compressor works one file at a time for the library.
std::mutex &GzipLock()
{
    static std::mutex lock;
    return lock;
}

// Both directions share one lock, held for the whole file, so a second call waits. The result is 1
// for a null path, 0 for success and -1 when the work fails.
int32_t RunGzip(const char *source, const char *target, int (*work)(const char *, const char *))
{
    if (!source || !target)
        return 1;
    std::lock_guard lock(GzipLock());
    return work(source, target) == 0 ? 0 : -1;
}

bool IsLink(const fs::path &path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Looks at the entry itself, so a symbolic link whose target is gone still counts as existing and
// blocks a move onto it.
bool Exists(const fs::path &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A move across file systems: copied without following links and without replacing anything, then
// the source removed.
bool MoveByCopy(const fs::path &source, const fs::path &target)
{
    std::error_code error;
    // Without an overwrite option the copy fails on a file already at the target. Call this only
    // after finding nothing there, since a failure removes the whole target to clear a partial
    // copy.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        fs::remove_all(target, error);
        return false;
    }
    fs::remove_all(source, error);
    return !error;
}

} // namespace

void korvane_sync_create_lock(void **out_lock)
{
    if (!out_lock)
        return;
    // The pointer is handed out before ownership moves into the map, as get() gives null
    // afterwards. The queued work uses this local by reference, so it must have run before the
    // function returns. Being recursive, the mutex can be taken again by its holder, who must
    // release it as often.
    auto lock = std::make_unique<std::recursive_mutex>();
    *out_lock = lock.get();
    runOnQcxMainQueue([&lock] {
        void *key = lock.get();
        LibraryLocks().emplace(key, std::move(lock));
    });
}

void korvane_sync_free_lock(void *lock)
{
    // Erasing destroys the mutex, so no thread may hold it or wait for it by then.
    if (lock)
        runOnQcxMainQueue([lock] { LibraryLocks().erase(lock); });
}

void korvane_sync_acquire_lock(void *lock)
{
    if (lock)
        static_cast<std::recursive_mutex *>(lock)->lock();
}

void korvane_sync_release_lock(void *lock)
{
    if (lock)
        static_cast<std::recursive_mutex *>(lock)->unlock();
}

void korvane_sync_create_semaphore(void **out_semaphore, int32_t initial_value)
{
    if (out_semaphore)
        *out_semaphore = initial_value < 0 ? nullptr : new LibrarySemaphore(initial_value);
}

void korvane_sync_free_semaphore(void *semaphore)
{
    // No map keeps semaphores, so this delete is their only end; no thread may still be waiting on
    // it.
    if (semaphore)
        runOnQcxMainQueue([semaphore] { delete static_cast<LibrarySemaphore *>(semaphore); });
}

void korvane_sync_wait_semaphore(void *semaphore)
{
    if (semaphore)
        static_cast<LibrarySemaphore *>(semaphore)->acquire();
}

void korvane_sync_signal_semaphore(void *semaphore)
{
    if (semaphore)
        static_cast<LibrarySemaphore *>(semaphore)->release();
}

int32_t korvane_sync_wait_for_seconds(int32_t seconds)
{
    // sleep returns the seconds left when a signal handler cuts it short, so 0 means a full wait
    // or nothing to wait for.
    return seconds > 0 ? int32_t(::sleep(unsigned(seconds))) : 0;
}

int64_t korvane_sync_get_current_unix_time(void)
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void korvane_sync_get_utf8_string_md5(const char *text, struct_qcx_string *out)
{
    if (!text || !out)
        return;
    DigestContext digest;
    digest.add(text, std::char_traits<char>::length(text));
    qcx_string_set(out, digest.finish().c_str());
}

int32_t korvane_sync_get_file_md5(const char *path, struct_qcx_string *out)
{
    if (!path || !out)
        return 1;
    // A file that cannot be read leaves the handle as it was: the result tells the caller.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    DigestContext digest;
    std::vector<char> block(kDigestBlock);
    ssize_t n;
    // Only the n bytes just read are digested, as the last block is usually short. The loop ends
    // on 0 at the end of the file and on -1 for an error; the two are told apart after the
    // descriptor is closed.
    while ((n = ::read(fd, block.data(), block.size())) > 0)
        digest.add(block.data(), size_t(n));
    ::close(fd);
    if (n < 0)
        return 1;
    qcx_string_set(out, digest.finish().c_str());
    return 0;
}

int32_t korvane_sync_gzip_file(const char *source, const char *target)
{
    return RunGzip(source, target, gzip_file);
}

int32_t korvane_sync_ungzip_file(const char *source, const char *target)
{
    return RunGzip(source, target, ungzip_file);
}

void korvane_sync_get_localized_format_string(const char *key, struct_qcx_string *out)
{
    if (key && out)
        qcx_string_set(out, Localized(QString::fromUtf8(key)).toUtf8().constData());
}

int32_t korvane_sync_create_directory(const char *path)
{
    if (!path)
        return 1;
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories also returns false for a folder that already exists, so the outcome is
    // judged by what is there now: 0 for a folder, old or new, 1 for a file in its place.
    return fs::is_directory(path, error) ? 0 : 1;
}

void korvane_sync_get_file_temp_directory(struct_qcx_string *out)
{
    if (!out)
        return;
    const QString folder =
        (CompanyApplicationSupportFolder() + "/.tmp/").normalized(QString::NormalizationForm_C);
    qcx_string_set(out, folder.toUtf8().constData());
}

int32_t korvane_sync_move_file(const char *source, const char *target)
{
    if (!source || !target || !Exists(source))
        return 1;
    const fs::path to(target);
    std::error_code error;
    if (to.has_parent_path() && !fs::is_directory(to.parent_path(), error) &&
        (!fs::create_directories(to.parent_path(), error) || error))
        return 1;
    if (::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    // Saved at once, since the system calls inside Exists can overwrite errno.
    const int why = errno;
    if (Exists(to))
        return 1;
    // A file system without the no-replace rename, or a move to another one.
    if (why == EINVAL)
        return std::rename(source, target) == 0 ? 0 : 1;
    return why == EXDEV && MoveByCopy(source, to) ? 0 : 1;
}

int32_t korvane_sync_copy_file_directory(const char *source, const char *target)
{
    if (!source || !target || !*source || !*target || !Exists(source) || IsLink(source) || IsLink(target))
        return 1;
    std::error_code error;
    // Files already at the target are not overwritten; they make the copy fail with 1, and
    // whatever was copied before the failure stays.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    return error ? 1 : 0;
}

const qcx_callback_system &QCXSystemCallbackTable()
{
    // Filled by position, so the order must follow the members of the struct. Acquire and release
    // have the same signature, and swapping them would still compile.
    static const qcx_callback_system table{
        korvane_sync_create_lock,
        korvane_sync_free_lock,
        korvane_sync_acquire_lock,
        korvane_sync_release_lock,
        korvane_sync_create_semaphore,
        korvane_sync_free_semaphore,
        korvane_sync_wait_semaphore,
        korvane_sync_signal_semaphore,
        korvane_sync_wait_for_seconds,
        korvane_sync_get_current_unix_time,
        korvane_sync_get_utf8_string_md5,
        korvane_sync_get_file_md5,
        korvane_sync_gzip_file,
        korvane_sync_ungzip_file,
        korvane_sync_get_localized_format_string,
        korvane_sync_create_directory,
        korvane_sync_get_file_temp_directory,
        korvane_sync_move_file,
        korvane_sync_copy_file_directory,
    };
    return table;
}
