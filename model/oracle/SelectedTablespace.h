#pragma once

// One tablespace quota of a user as the user model and its designer keep it.

#include <QMetaType>
#include <cstdint>

struct SelectedTablespace
{
    bool unlimited = false;
    int64_t quota = 0;
    // 0 bytes, 1 kilobytes, 2 megabytes, 3 gigabytes (written as megabytes times 1024).
    int64_t unit = 0;
    bool operator==(const SelectedTablespace &) const = default;

    // A quota the server reports in bytes, in the largest unit that holds it whole (10485760 is
    // 10 megabytes, 1000 stays 1000 bytes); -1 is unlimited.
    static SelectedTablespace fromBytes(int64_t bytes)
    {
        SelectedTablespace entry;
        entry.unlimited = bytes == -1;
        entry.quota = entry.unlimited ? 0 : bytes;
        while (entry.quota != 0 && entry.unit < 3 && entry.quota % 1024 == 0) {
            entry.quota /= 1024;
            ++entry.unit;
        }
        return entry;
    }
};
Q_DECLARE_METATYPE(SelectedTablespace)
