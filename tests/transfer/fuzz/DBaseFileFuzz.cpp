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
    // An input whose first byte is 0x4_ (no version a file carries) patches a valid file of two fields
    // and two records instead, so that headers near the valid ones are reached.
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (size > 0 && (data[0] & 0xf0) == 0x40) {
        std::string valid(32, '\0');
        valid[0] = 3;
        valid[4] = 2;
        valid[8] = 97;
        valid[10] = 12;
        std::string name(32, '\0');
        name[0] = 'A';
        name[11] = 'C';
        name[12] = 1;
        name[16] = 8;
        std::string flag(32, '\0');
        flag[0] = 'B';
        flag[11] = 'L';
        flag[12] = 9;
        flag[16] = 3;
        valid += name + flag + "\r" + " 20200105T  " + "*abc     ?  " + "\x1a";
        for (size_t i = 1; i < size; ++i)
            valid[(i - 1) % valid.size()] ^= static_cast<char>(data[i]);
        bytes = valid;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The library's diagnostics go to a sink; libFuzzer and the sanitizers keep their own stream.
    static FILE *sink = std::fopen("/dev/null", "w");
    FILE *const diagnostics = stderr;
    if (sink)
        stderr = sink;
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
            if (++records * static_cast<size_t>(dbf->header.recordLength) > bytes.size())
                __builtin_trap(); // more records than the file holds
        }
        DBF_CloseFile(dbf);
    }
    stderr = diagnostics;
    std::remove(path.c_str());
    return 0;
}
