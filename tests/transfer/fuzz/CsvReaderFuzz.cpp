// Random bytes and options through the delimited-text reader (transfer/import/csv_reader.c, plain C):
// every record and field it answers must lie inside its record data.

#include "transfer/import/csv_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    csv_handle *h = csv_init();
    if (!h)
        return 0;
    // Every other input splits on a delimiter of two bytes, as a section sign in UTF-8.
    const char twoBytes[] = {'\xC2', static_cast<char>(data[0])};
    if ((data[2] / 3) % 2)
        csv_set_delimiter_bytes(h, twoBytes, 2);
    else
        csv_set_delimiter(h, static_cast<char>(data[0]));
    csv_set_qualifier(h, static_cast<char>(data[1]));
    csv_set_separator(h, data[2] % 3);
    std::vector<char> bytes(data + 3, data + size);
    FILE *file = bytes.empty() ? std::fopen("/dev/null", "rb") : fmemopen(bytes.data(), bytes.size(), "rb");
    csv_attach(h, file);
    size_t total = 0;
    volatile char sink = 0;
    while (const csv_record *record = csv_read(h)) {
        for (uint32_t i = 0; i < record->count; ++i) {
            total += record->fields[i].length;
            if (record->fields[i].length > 0)
                sink = sink ^ record->fields[i].pointer[record->fields[i].length - 1];
        }
        if (total > bytes.size() + 1)
            __builtin_trap(); // fields hold more bytes than the input
    }
    // Rewinding reads the same again.
    csv_rewind(h);
    size_t again = 0;
    while (const csv_record *record = csv_read(h))
        for (uint32_t i = 0; i < record->count; ++i)
            again += record->fields[i].length;
    if (again != total)
        __builtin_trap();
    csv_free(h);
    return 0;
}
