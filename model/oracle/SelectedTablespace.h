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
};
Q_DECLARE_METATYPE(SelectedTablespace)
