#include "transfer/import/SourceEncodingCheck.h"

#include "platform/StringEncoding.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Closes the converter whatever way the check ends.
class Converter
{
public:
    explicit Converter(const char *from) : m_cd(iconv_open("UTF-8", from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool valid() const { return m_cd != iconv_t(-1); }
    iconv_t cd() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Where a run of plain ASCII bytes ends: eight bytes at a time while none has its high bit.
char *plainRunEnd(char *from, char *stop)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (uint64_t word = 0; stop - from >= 8; from += 8) {
        std::memcpy(&word, from, sizeof word);
        if (word & kHighBits)
            break;
    }
    while (from < stop && static_cast<unsigned char>(*from) < 0x80)
        ++from;
    return from;
}

int64_t lineEnds(const char *from, const char *stop)
{
    int64_t count = 0;
    while (const void *end = std::memchr(from, '\n', static_cast<size_t>(stop - from))) {
        ++count;
        from = static_cast<const char *>(end) + 1;
    }
    return count;
}

} // namespace

std::optional<int64_t> FirstInvalidLine(const QString &path, uint64_t encoding)
{
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    if (!info || !info->iconvName || std::strncmp(info->iconvName, "UTF-16", 6) == 0 ||
        std::strncmp(info->iconvName, "UTF-32", 6) == 0 || std::strncmp(info->iconvName, "UCS", 3) == 0)
        return std::nullopt;
    Converter converter(info->iconvName);
    const bool utf8 = std::strcmp(info->iconvName, "UTF-8") == 0;
    QFile file(path);
    if (!converter.valid() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    int64_t line = 1;
    QByteArray pending; // the bytes of a sequence a chunk's end cut
    char out[4 * kChunk];
    for (;;) {
        const QByteArray chunk = file.read(kChunk);
        const bool end = chunk.isEmpty();
        QByteArray in = pending + chunk;
        if (end && in.isEmpty())
            return std::nullopt;
        char *from = in.data();
        char *const stop = in.data() + in.size();
        while (from < stop) {
            // In UTF-8 a plain ASCII byte is a whole character: runs of them skip the converter,
            // which only sees the runs between them (where a plain byte ends any sequence).
            if (utf8) {
                char *const run = from;
                from = plainRunEnd(from, stop);
                line += lineEnds(run, from);
                if (from == stop)
                    break;
            }
            char *const segmentEnd =
                utf8 ? std::find_if(from, stop, [](char b) { return static_cast<unsigned char>(b) < 0x80; })
                     : stop;
            size_t left = static_cast<size_t>(segmentEnd - from);
            char *to = out;
            size_t room = sizeof out;
            const char *before = from;
            const size_t done = iconv(converter.cd(), &from, &left, &to, &room);
            line += std::count(before, static_cast<const char *>(from), '\n');
            if (done != size_t(-1) || errno == E2BIG)
                continue;
            // A sequence cut by the chunk's end waits for the next chunk; at the file's end it is bad.
            if (errno == EINVAL && !end && segmentEnd == stop)
                break;
            return line;
        }
        if (end)
            return std::nullopt;
        pending = QByteArray(from, static_cast<qsizetype>(stop - from));
    }
}
