#include "grid/view/GridArrivingRows.h"

GridArrivingRows::GridArrivingRows(QObject *owner, std::function<void()> show) : m_show(std::move(show))
{
    m_later.setSingleShot(true);
    QObject::connect(&m_later, &QTimer::timeout, owner, [this] { showNow(); });
}

void GridArrivingRows::arrived()
{
    const qint64 since = m_shown.isValid() ? m_shown.elapsed() : kShowEveryMs;
    if (since >= kShowEveryMs) {
        showNow();
        return;
    }
    if (!m_later.isActive())
        m_later.start(static_cast<int>(kShowEveryMs - since));
}

void GridArrivingRows::reset()
{
    m_later.stop();
    m_shown.invalidate();
}

void GridArrivingRows::showNow()
{
    m_later.stop();
    m_shown.start();
    m_show();
}
