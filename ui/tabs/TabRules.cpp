#include "ui/tabs/TabRules.h"

#include <algorithm>
#include <cmath>

TabTarget TargetTabControlViewForAddTab(const TabTargetQuestion &q)
{
    if (q.optionKey)
        return TabTarget::NewWindow;
    switch (q.style) {
    case 0:
    case 3:
        if (q.openInCurrentWindow || !q.hasMain)
            return TabTarget::Current;
        return TabTarget::Main;
    case 1:
        if (q.registeredViews < 2)
            return TabTarget::NewWindow;
        if (q.openInCurrentWindow || q.currentIsMain)
            return TabTarget::Latest;
        return TabTarget::Current;
    default:
        return TabTarget::NewWindow;
    }
}

QList<FileMenuCloseItem> FileMenuCloseItems(int tabCount)
{
    if (tabCount > 1) {
        return {{QStringLiteral("closetab"), QKeySequence(Qt::CTRL | Qt::Key_W), true},
                {QStringLiteral("close"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), false}};
    }
    return {{QStringLiteral("close"), QKeySequence(Qt::CTRL | Qt::Key_W), false}};
}

namespace {
// Moves start so that [start, start + length) lies in [low, high) as far as length allows.
double clampInto(double start, double length, double low, double high)
{
    return std::max(low, std::min(start, high - length));
}
} // namespace

QRect NewTabWindowFrame(const NewTabWindowQuestion &q)
{
    QSizeF size = q.saved ? q.saved->size() : QSizeF(1080, 720);
    if (q.style == 0 && q.tabViewSize.width() > 0 && q.tabViewSize.height() > 0)
        size = q.tabViewSize;
    QPointF origin;
    if (q.saved) {
        origin = q.saved->topLeft();
        if (!q.screen.isEmpty()) {
            origin.setX(
                clampInto(origin.x(), size.width(), q.screen.left(), q.screen.left() + q.screen.width()));
            origin.setY(
                clampInto(origin.y(), size.height(), q.screen.top(), q.screen.top() + q.screen.height()));
        }
    } else {
        origin = QPointF(q.mouse.x() - 0.5 * size.width(), q.mouse.y() - 0.25 * size.height());
    }
    return QRect(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))),
                 QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
}
