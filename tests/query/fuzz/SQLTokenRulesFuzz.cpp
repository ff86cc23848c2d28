// Reads any text with both rule sets to the end: no read past the closing zero units (ASan), every
// token inside the text, and the end reached.

#include "model/format/SQLTokenRules.h"

#include <cstdlib>
#include <string>

namespace {

bool DecodesShortRuns(const char *, size_t length, void *)
{
    return length >= 2;
}

template <typename Rules, typename Unit>
void ReadAll(const std::basic_string<Unit> &text, bool skip, int serverType)
{
    sqltoken::TokenEngine<Rules> engine;
    // An exact-size copy with its zero units, so that ASan sees a read past them.
    const size_t n = text.size() + 2;
    Unit *buffer = static_cast<Unit *>(std::malloc(n * sizeof(Unit)));
    std::copy(text.begin(), text.end(), buffer);
    buffer[n - 2] = 0;
    buffer[n - 1] = 0;
    sqltoken::TokenOptions<Unit> options;
    options.serverType = serverType;
    options.hexPrefix = {Unit('0'), Unit('x')};
    if constexpr (sizeof(Unit) == 1) {
        options.lineCommentOpeners = {"--", "#"};
        options.decodes = DecodesShortRuns;
    }
    engine.restart(buffer);
    size_t zero = 0;
    while (buffer[zero] != 0)
        ++zero;
    for (size_t guard = 0; guard <= n + 1; ++guard) {
        const sqltoken::TokenSpan t = engine.next(skip, options);
        if (t.end > zero || t.start > t.end + 1)
            std::abort();
        if (t.type == sqltoken::kEnd)
            break;
        if (t.end == t.start && t.type != sqltoken::kEnd)
            std::abort(); // no progress
    }
    engine.skipRemainingComment(sqltoken::kBlockComment);
    engine.skipRemainingComment(sqltoken::kLineComment);
    std::free(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool skip = data[0] & 1;
    const int serverType = (data[0] >> 1) % 7;
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    ReadAll<sqltoken::ByteTokenRules>(bytes, skip, serverType);
    std::u16string units;
    for (size_t i = 1; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    ReadAll<sqltoken::WideTokenRules>(units, skip, serverType);
    return 0;
}
