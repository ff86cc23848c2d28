#include "mainwindow/MainWindowRules.h"

#include <QStringList>
#include <algorithm>

MainSplitFrames MainSplitFramesFromSettings(const MainSplitInput &in)
{
    MainSplitFrames frames;
    int x = 0;
    if (in.treeShown) {
        const int wanted = in.connviewwidth.value_or(in.leftWidth);
        const int left = std::clamp(wanted, 0, std::max(0, in.width - in.divider));
        frames.left = QRect(0, 0, left, in.height);
        x = left + in.divider;
    }
    frames.main = QRect(x, in.mainY, std::max(0, in.width - x), in.height);
    if (in.activitylogviewWidth && in.activityShown) {
        const int activity = std::clamp(*in.activitylogviewWidth, 0, frames.main.width());
        frames.main.setWidth(frames.main.width() - activity);
        frames.activity =
            QRect(frames.main.x() + in.divider + frames.main.width(), in.activityY, activity, in.height);
    }
    return frames;
}

ToolbarMigration MigrateModelToolbarItem(const QVariant &modelInToolbar, const QVariant &configuration)
{
    ToolbarMigration migration;
    bool isNumber = false;
    if (modelInToolbar.toInt(&isNumber) == 1 && isNumber)
        return migration;
    migration.runs = true;
    QVariantMap stored = configuration.toMap();
    const QString key = QStringLiteral("TB Item Identifiers");
    if (!stored.contains(key))
        return migration;
    QStringList items = stored.value(key).toStringList();
    const QString model = QStringLiteral("Model");
    if (items.contains(model))
        return migration;
    items.insert(items.size() > 2 ? items.size() - 2 : 0, model);
    stored.insert(key, items);
    migration.configuration = stored;
    return migration;
}

QRect ClampWindowFrame(const QRect &frame, const QRect &available, const QSize &minimum)
{
    if (available.isEmpty())
        return frame;
    QSize size = frame.size().expandedTo(minimum).boundedTo(available.size());
    QRect clamped(frame.topLeft(), size);
    clamped.moveLeft(std::clamp(clamped.left(), available.left(), available.right() - size.width() + 1));
    clamped.moveTop(std::clamp(clamped.top(), available.top(), available.bottom() - size.height() + 1));
    return clamped;
}
