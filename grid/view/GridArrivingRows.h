#pragma once

// The rows a load brings, shown at most every kShowEveryMs: a grid that took in every block of a
// hundred rows as it came spent most of a large load laying out and painting its header, and the
// loader, a few blocks ahead at most, waited for it. The first block after a reset shows at once.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class GridArrivingRows
{
public:
    static constexpr int kShowEveryMs = 100;

    GridArrivingRows(QObject *owner, std::function<void()> show);
    // New rows are in the dataset: shown now, or once the interval since the last showing is over.
    void arrived();
    // A new load, or every row shown another way: nothing left to show, the next block shows at once.
    void reset();

private:
    void showNow();

    std::function<void()> m_show;
    QElapsedTimer m_shown;
    QTimer m_later;
};
