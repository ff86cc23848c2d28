// Random bytes through the old saved import job's archive reader (transfer/import/OldImportProfile.cpp):
// an archive is read or refused; what is read never holds more text than the reader's budget allows.

#include "transfer/import/OldImportProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte chooses: odd, the rest follows a valid header, so that the objects behind it are
    // reached; even, the rest is the archive.
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 1)
        bytes = std::string(
                    "\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x11TAdmImportProfile\x01\x85", 42) +
                bytes;
    std::string error;
    const auto job = TAdmOldImportProfile::initWithCoder(bytes, &error);
    if (!job)
        return 0;
    size_t total = job->filePath.size() + job->stringQuote.size();
    for (const std::string &component : job->tableName)
        total += component.size();
    for (const ImportMapping &m : job->mappings)
        total += m.targetFieldName.size() + m.sourceFieldName.size();
    for (const ImportField &f : job->fields)
        total += f.name.size() + f.type.size();
    if (total > 4 * bytes.size() + 4096)
        __builtin_trap();
    return 0;
}
