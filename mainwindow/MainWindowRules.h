#pragma once

// Rules of the main window's start-up and shut-down that need no window: where the three panes go
// from the saved widths, the one-time "Model" toolbar migration, and keeping a restored frame on
// the screen.

#include <QRect>
#include <QVariant>
#include <optional>

struct MainSplitInput
{
    int width = 0, height = 0, divider = 0; // of the three-pane split
    bool treeShown = true;
    int leftWidth = 0;                // the left pane's own width
    std::optional<int> connviewwidth; // "connviewwidth"
    bool activityShown = false;
    std::optional<int> activitylogviewWidth; // "activitylogviewWidth"
    int mainY = 0, activityY = 0;
};

struct MainSplitFrames
{
    QRect left, main, activity; // an empty activity frame when the pane keeps its own
    bool operator==(const MainSplitFrames &) const = default;
};

// Saved widths are clamped into the split: the tree no wider than the split less its divider, the
// activity pane no wider than what the main area has.
MainSplitFrames MainSplitFramesFromSettings(const MainSplitInput &input);

// "NSToolbar Configuration mainsheettoolbar_oracle" after the migration, or none when it stays as
// it is. The migration runs unless "modelInToolbar" reads as the integer 1.
struct ToolbarMigration
{
    bool runs = false;
    std::optional<QVariantMap> configuration;
};
ToolbarMigration MigrateModelToolbarItem(const QVariant &modelInToolbar, const QVariant &configuration);

// A frame kept inside the available screen area, at least the minimum size.
QRect ClampWindowFrame(const QRect &frame, const QRect &available, const QSize &minimum);
