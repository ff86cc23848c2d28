/*
 * Packs the start of a long text and its full length into one byte array, and unpacks it without
 * copying: the returned pointer refers into raw, which must outlive it.
 */
#include "access/PartialText.h"

#include <cstring>

namespace {

constexpr char kPartialHead[] = "\xFF\xFEpartial ";
// Leaves out the terminating zero, giving 10 bytes. With "abc" and length 5000 the raw form takes
// 10 + 4 + 1 + 3 = 18 bytes.
constexpr size_t kPartialHeadSize = sizeof kPartialHead - 1;

} // namespace

QByteArray PartialText::rawForm(const char *beginning, size_t bytes, uint64_t length)
{
    QByteArray raw(kPartialHead, static_cast<qsizetype>(kPartialHeadSize));
    raw += QByteArray::number(static_cast<qulonglong>(length));
    raw += '\xFF';
    raw.append(beginning, static_cast<qsizetype>(bytes));
    return raw;
}

bool PartialText::fromRawForm(const char *raw, uint64_t rawLength, const char **beginning, uint64_t *bytes,
                              uint64_t *length)
{
    if (rawLength <= kPartialHeadSize || memcmp(raw, kPartialHead, kPartialHeadSize) != 0)
        return false;
    uint64_t n = 0;
    uint64_t at = kPartialHeadSize;
    for (; at < rawLength && raw[at] >= '0' && raw[at] <= '9'; ++at)
        n = n * 10 + static_cast<uint64_t>(raw[at] - '0');
    // At least one digit and the closing 0xFF are required; the outputs stay untouched on failure.
    if (at == kPartialHeadSize || at >= rawLength || raw[at] != '\xFF')
        return false;
    *beginning = raw + at + 1;
    *bytes = rawLength - at - 1;
    *length = n;
    return true;
}
