#include "ui/controls/ToolbarLayout.h"

#include <algorithm>

ToolbarRowLayout LayoutToolbarRow(const QList<ToolbarRowEntry> &entries, int boundsWidth,
                                  bool overflowShownNow)
{
    int fixed = 0;
    int flexibleSpaces = 0;
    for (const ToolbarRowEntry &entry : entries) {
        if (entry.kind == ToolbarRowEntry::Button)
            fixed += entry.width;
        else if (entry.kind == ToolbarRowEntry::Space)
            fixed += kToolbarFixedSpaceWidth;
        else
            ++flexibleSpaces;
    }
    const double share = flexibleSpaces ? double(boundsWidth - fixed) / flexibleSpaces : 0;
    const double flexibleStep = std::max(share - 1, 0.0);
    const bool hasRoom = flexibleSpaces ? share - 1 > 0 : boundsWidth - fixed > 0;
    const int reserve = overflowShownNow && !hasRoom ? kToolbarOverflowReserve : 0;

    ToolbarRowLayout layout;
    layout.minimumWidth = fixed;
    double x = 0;
    bool overflowing = false;
    for (const ToolbarRowEntry &entry : entries) {
        layout.x << int(x);
        if (entry.kind == ToolbarRowEntry::Space) {
            layout.visible << true;
            x += kToolbarFixedSpaceWidth;
        } else if (entry.kind == ToolbarRowEntry::FlexibleSpace) {
            layout.visible << true;
            x += flexibleStep;
        } else if (!overflowing && x + entry.width + reserve - 1 < boundsWidth) {
            layout.visible << true;
            x += entry.width;
        } else {
            layout.visible << false;
            overflowing = true;
        }
    }
    layout.overflowShown = overflowing;
    return layout;
}
