#pragma once

// What a grid shows of its values and how it orders its rows: text and pictures in cells, the
// contents of Oracle server files, and the sort the user chose.

#include "ui/dialogs/SortManager.h"

#include <cstdint>
#include <memory>

struct GridDisplayState
{
    bool showtextingrid = false;
    bool showimageingrid = false;
    // Oracle server files show their contents when previewed.
    bool previewbfile = false;
    int64_t sortColumnIndex = 0;
    std::unique_ptr<SortManager> sortManager;
};
