/*
 * Packs and unpacks whole gzip files through zlib and converts text between encodings through
 * iconv. Both gzip wrappers pass a mode to one routine, which streams the file through two 1 MiB
 * buffers instead of loading it whole. Both Unicode helpers normally end in EncodingConvertor:
 * 8-bit text is first widened to UTF-16LE and then takes the same path as text that already has
 * that form.
 */
#include "app/FileFunctions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kBufferSize = 1u << 20;

struct FileCloser
{
    void operator()(FILE *file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

int Fail(const char *message)
{
    std::printf("%s\n", message);
    std::fflush(stdout);
    return 1;
}

// Ends the zlib stream whatever happens to the caller.
class Stream
{
public:
    // zlib reads its allocator fields at init, and zero there selects the default allocator.
    explicit Stream(bool compress) : m_compress(compress) { std::memset(&z, 0, sizeof z); }
    ~Stream()
    {
        if (m_open)
            m_compress ? deflateEnd(&z) : inflateEnd(&z);
    }
    bool init()
    {
        // Window bits 31 are 15 for a 32 KiB window plus 16, which selects a gzip header and
        // trailer instead of the zlib ones.
        const int rc =
            m_compress ? deflateInit2(&z, 9, Z_DEFLATED, 31, 3, Z_DEFAULT_STRATEGY) : inflateInit2(&z, 31);
        m_open = rc == Z_OK;
        return m_open;
    }
    bool end()
    {
        // Cleared before the End call so that the destructor does not end the stream a second
        // time.
        m_open = false;
        return (m_compress ? deflateEnd(&z) : inflateEnd(&z)) == Z_OK;
    }
    z_stream z;

private:
    bool m_compress;
    bool m_open = false;
};

} // namespace

int handle_gzip_file(const char *inputPath, const char *outputPath, const char *mode)
{
    File in(std::fopen(inputPath, "rb"));
    if (!in)
        return Fail("Failed opening input file!");
    struct stat st
    {
    };
    // Sizes from 2147483648 bytes (2 GiB) up are refused, which also keeps the cast to unsigned
    // below lossless.
    if (::fstat(::fileno(in.get()), &st) != 0 || st.st_size >= (off_t(1) << 31))
        return Fail("File is too large to be processed by this example.");
    // Opening truncates the file, so it waits until the input has been opened and measured.
    File out(std::fopen(outputPath, "wb"));
    if (!out)
        return Fail("Failed opening output file!");
    std::printf("Input file size: %u\n", unsigned(st.st_size));

    const bool compress = mode && (mode[0] == 'c' || mode[0] == 'C');
    const bool decompress = mode && (mode[0] == 'd' || mode[0] == 'D');
    if (!compress && !decompress)
        return Fail("Invalid mode!");
    Stream stream(compress);
    if (!stream.init())
        return Fail(compress ? "deflateInit() failed!" : "inflateInit() failed!");

    // Buffers of this call only: calls may run at the same time.
    std::vector<unsigned char> inBuffer(kBufferSize), outBuffer(kBufferSize);
    z_stream &z = stream.z;
    size_t remaining = size_t(st.st_size);
    z.next_out = outBuffer.data();
    z.avail_out = uInt(kBufferSize);
    for (;;) {
        // Refills only when zlib has used up the previous chunk. A file of 2.5 MiB arrives as 1, 1
        // and 0.5 MiB, and remaining reaches 0 with the last one.
        if (z.avail_in == 0 && remaining > 0) {
            const size_t chunk = remaining < kBufferSize ? remaining : kBufferSize;
            if (std::fread(inBuffer.data(), 1, chunk, in.get()) != chunk)
                return Fail("Failed reading from input file!");
            z.next_in = inBuffer.data();
            z.avail_in = uInt(chunk);
            remaining -= chunk;
        }
        // Once the last chunk is read, deflate gets Z_FINISH on every round until it reports
        // Z_STREAM_END; Z_OK in between means it needs more output room. An empty input starts
        // with Z_FINISH at once and still yields a valid gzip file.
        const int status =
            compress ? deflate(&z, remaining == 0 ? Z_FINISH : Z_NO_FLUSH) : inflate(&z, Z_SYNC_FLUSH);
        if (z.avail_out == 0 || status == Z_STREAM_END) {
            const size_t filled = kBufferSize - z.avail_out;
            if (std::fwrite(outBuffer.data(), 1, filled, out.get()) != filled)
                return Fail("Failed writing to output file!");
            z.next_out = outBuffer.data();
            z.avail_out = uInt(kBufferSize);
        }
        if (status == Z_STREAM_END)
            break;
        // A gzip input that is cut short ends here: with nothing left to read, inflate makes no
        // progress and returns Z_BUF_ERROR.
        if (status != Z_OK) {
            std::printf(compress ? "deflate() failed with status %i!\n"
                                 : "inflate() failed with status %i!\n",
                        status);
            std::fflush(stdout);
            return 1;
        }
    }
    if (!stream.end())
        return Fail(compress ? "deflateEnd() failed!" : "inflateEnd() failed!");
    in.reset();
    // Closed by hand rather than by FileCloser because buffered data may be written only now, and
    // a failure of that write must reach the caller.
    if (std::fclose(out.release()) != 0)
        return Fail("Failed writing to output file!");
    std::fflush(stdout);
    return 0;
}

int gzip_file(const char *inputPath, const char *outputPath)
{
    return handle_gzip_file(inputPath, outputPath, "c");
}

int ungzip_file(const char *inputPath, const char *outputPath)
{
    return handle_gzip_file(inputPath, outputPath, "d");
}

int MacOSVersion()
{
    return 99;
}

char *EncodingConvertor(const char *bytes, size_t length, const char *fromEncoding, const char *toEncoding)
{
    if (!bytes || length == 0 || !fromEncoding || !toEncoding)
        return nullptr;
    iconv_t cd = iconv_open(toEncoding, fromEncoding);
    if (cd == iconv_t(-1))
        return nullptr;
    // A first guess, grown on demand. Three CJK characters in UTF-16LE are 6 bytes but 9 in UTF-8:
    // two of them fill the 6 bytes, 2 input bytes stay, and capacity grows by 8 to 14. The extra
    // byte in each allocation is for the final NUL and is never offered to iconv.
    size_t capacity = length;
    char *buffer = static_cast<char *>(std::malloc(capacity + 1));
    char *in = const_cast<char *>(bytes);
    size_t inLeft = length;
    size_t produced = 0;
    bool ok = buffer != nullptr;
    while (ok && inLeft > 0) {
        // Rebuilt from the offset on each round because realloc may have moved the buffer.
        char *outPtr = buffer + produced;
        size_t outLeft = capacity - produced;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        produced = size_t(outPtr - buffer);
        if (rc != size_t(-1))
            break;
        // An invalid or cut-off sequence fails the whole conversion; what was converted so far is
        // discarded.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // Output full: grow by what is left of the input (at least a few bytes for wide targets).
        capacity += inLeft > 8 ? inLeft : 8;
        // Kept apart from buffer, which stays valid when realloc fails and is freed below.
        char *grown = static_cast<char *>(std::realloc(buffer, capacity + 1));
        if (!grown) {
            ok = false;
            break;
        }
        buffer = grown;
    }
    iconv_close(cd);
    if (!ok) {
        std::free(buffer);
        return nullptr;
    }
    char *result = static_cast<char *>(std::realloc(buffer, produced + 1));
    result = result ? result : buffer;
    result[produced] = '\0';
    return result;
}

char *getCompressedUnicode(const unsigned char *bytes, size_t count)
{
    // The vector starts zeroed and supplies the high bytes: 0xE9 becomes E9 00, which is U+00E9
    // and leaves as C3 A9 in UTF-8.
    std::vector<unsigned char> wide(count * 2);
    for (size_t i = 0; i < count; ++i)
        wide[2 * i] = bytes[i];
    if (count == 0) {
        char *empty = static_cast<char *>(std::calloc(1, 1));
        if (!empty)
            std::fputs("decompress compressed unicode failed! note: out of memory\n", stderr);
        return empty;
    }
    return getUncompressedUnicode(wide.data(), wide.size());
}

char *getUncompressedUnicode(const unsigned char *bytes, size_t length)
{
    // EncodingConvertor answers length 0 with nullptr, so empty text gets its own allocated ""
    // that the caller frees like any other result.
    if (length == 0)
        return static_cast<char *>(std::calloc(1, 1));
    return EncodingConvertor(reinterpret_cast<const char *>(bytes), length, "UTF-16LE", "UTF-8");
}
