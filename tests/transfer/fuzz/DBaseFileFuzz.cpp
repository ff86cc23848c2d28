// Random bytes as a dBASE table file (transfer/dbase/dbase_file.c, plain C): a file opens or is refused,
// and every record and field read of an opened one stays inside its record.

#include "transfer/dbase/dbase_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = "/tmp/dbase_file_fuzz." + std::to_string(getpid()) + ".dbf";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::FILE *quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;
    DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
    if (dbf) {
        const int skip = size > 0 ? data[0] & 1 : 0;
        size_t records = 0;
        while (DBF_NextRecord(dbf, skip)) {
            if (!skip)
                DBF_ReadDeletedFlag(dbf);
            char text[DBF_STRING_BUFFER_SIZE];
            for (int i = 0; i < dbf->nFields + 1; ++i) {
                if (i % 3 == 0)
                    DBF_ReadString(text, dbf, i);
                else if (i % 3 == 1)
                    DBF_ReadInteger(dbf, i);
                else
                    DBF_ReadDouble(dbf, i);
            }
            if (++records * static_cast<size_t>(dbf->header.recordLength) > size)
                __builtin_trap(); // more records than the file holds
        }
        DBF_CloseFile(dbf);
    }
    std::remove(path.c_str());
    return 0;
}
