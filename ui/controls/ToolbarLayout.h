#pragma once

// Where the entries of an in-window toolbar row go: buttons side by side from x 0, fixed spaces
// 48 wide, flexible spaces sharing the free width (each one point under its share, never below 0),
// and every button from the first that does not fit onward moved to the overflow menu.

#include <QList>

struct ToolbarRowEntry
{
    enum Kind { Button, Space, FlexibleSpace };
    Kind kind = Button;
    int width = 0; // buttons only
};

struct ToolbarRowLayout
{
    QList<int> x;        // per entry; spaces keep the x they start at
    QList<bool> visible; // per entry; a hidden button is in the overflow menu
    bool overflowShown = false;
    int minimumWidth = 0; // buttons and fixed spaces
};

inline constexpr int kToolbarFixedSpaceWidth = 48;
// A button must end this far before the edge while the overflow button is shown and no room is left.
inline constexpr int kToolbarOverflowReserve = 24;

ToolbarRowLayout LayoutToolbarRow(const QList<ToolbarRowEntry> &entries, int boundsWidth,
                                  bool overflowShownNow);
